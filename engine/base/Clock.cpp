/*
 * Answers the time of day and the local date through one shared, replaceable source, which starts
 * as the system clock on first use.
 */
#include "engine/base/Clock.h"

#include <sys/time.h>

#include <utility>

namespace engine {
namespace {
class SystemClock : public ClockSource {
  public:
    WallTime now() const override {
        timeval tv{};
        gettimeofday(&tv, nullptr);
        return {tv.tv_sec, tv.tv_usec};
    }
    std::tm localTime() const override {
        std::time_t t = std::time(nullptr);
        std::tm result{};
        // Fills the caller's own buffer, unlike localtime(), whose static result other calls
        // overwrite.
        localtime_r(&t, &result);
        return result;
    }
};

std::shared_ptr<ClockSource>& current() {
    static std::shared_ptr<ClockSource> source = std::make_shared<SystemClock>();
    return source;
}
}  // namespace

WallTime wallClock() {
    return current()->now();
}
std::tm localTime() {
    return current()->localTime();
}

void setClockSource(std::shared_ptr<ClockSource> source) {
    // Null becomes a new system clock, so the readers above need no check.
    current() = source ? std::move(source) : std::make_shared<SystemClock>();
}

}  // namespace engine
