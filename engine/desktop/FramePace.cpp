/*
 * Turns frame end times into waits against one running due time.
 */
#include "engine/desktop/FramePace.h"

namespace engine::desktop {

double FramePace::waitAfterFrame(double now, double interval) {
    if (!started_) {
        next_ = now;
        started_ = true;
    }
    next_ += interval;
    if (now < next_)
        return next_ - now;
    // With interval 1, due 2 but ended 4: next due 5, not 3.
    next_ = now;
    return 0;
}

}  // namespace engine::desktop
