#include "engine/actions/Animate.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

void Animate::start(Node* target) {
    IntervalAction::start(target);
    shown_ = -1;
}

void Animate::update(float t) {
    if (frames_.empty())
        return;
    int count = static_cast<int>(frames_.size());
    // The last frame holds for its own time; progress 1 shows it too.
    int index = std::min(count - 1, static_cast<int>(t * static_cast<float>(count)));
    if (index == shown_)
        return;
    shown_ = index;
    target_->setDisplayFrame(frames_[static_cast<size_t>(index)]);
}

}  // namespace engine
