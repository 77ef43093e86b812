#pragma once

#include <cstdint>
#include <ctime>
#include <memory>

namespace engine {

// A moment of the wall clock.
struct WallTime {
    int64_t seconds = 0;
    int64_t microseconds = 0;  // 0 to 999999
};

// Where the time of day and the date come from; tests install their own.
class ClockSource {
  public:
    virtual ~ClockSource() = default;
    virtual WallTime now() const = 0;
    // The local calendar time of now().
    virtual std::tm localTime() const = 0;
};

WallTime wallClock();
std::tm localTime();

// Installs a clock for every later reading; null restores the system clock.
void setClockSource(std::shared_ptr<ClockSource> source);

}  // namespace engine
