#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/Listeners.h"

namespace engine::desktop {

// A scripted session: what a child does, step by step, and when to take a
// screenshot. One step a line ("wait", "tap", "drag", "key", "shot"); "#"
// starts a comment. A coordinate is in points from the lower-left corner, or
// a percentage of the screen ("50%").
struct TourStep {
    enum class Kind { Wait, Tap, Drag, Key, Shot };
    // A coordinate given as points or as a part of the screen's side.
    struct Coordinate {
        float value = 0;
        bool fraction = false;
        float resolve(float side) const { return fraction ? value * side : value; }
    };

    Kind kind = Kind::Wait;
    double seconds = 0;
    Coordinate x, y, toX, toY;
    KeyCode key = KeyCode::Escape;
    std::string name;

    Vec2 from(Size screen) const { return {x.resolve(screen.width), y.resolve(screen.height)}; }
    Vec2 to(Size screen) const { return {toX.resolve(screen.width), toY.resolve(screen.height)}; }
};

class TourScript {
  public:
    static constexpr double kDefaultDragSeconds = 0.3;

    // The steps of a script's text. An error names the first line it cannot
    // read and says what the step must look like, or, for a line that is no
    // step at all, which steps there are.
    struct Parsed {
        std::optional<std::vector<TourStep>> steps;
        std::string error;
    };
    static Parsed parse(const std::string& text);

    // The names a "key" step takes.
    static std::vector<std::string> keyNames();
};

// What a run does for the steps of a script it plays.
struct TourPlayback {
    // Moves of a drag, one a frame at most.
    static constexpr int kDragSteps = 10;

    Size screen;
    // The frames that many seconds take.
    std::function<int(double seconds)> framesFor;
    std::function<void(int frames)> runFrames;
    std::function<void(Vec2)> touchBegan;
    std::function<void(Vec2)> touchMoved;
    std::function<void(Vec2)> touchEnded;
    std::function<void(KeyCode)> keyPressed;
    std::function<void(KeyCode)> keyReleased;
    // Takes the named screenshot; false when it cannot.
    std::function<bool(const std::string& name)> shot;
    // True once the run is over: the steps left are not played.
    std::function<bool()> finished;
};

// Plays steps one after another: a tap is a press, a frame, a release and a
// frame; a drag presses, moves in up to kDragSteps steps spread over its
// time, and releases; a key is pressed for one frame. Answers false when a
// screenshot could not be taken, which ends the playing.
bool playTour(const std::vector<TourStep>& steps, const TourPlayback& playback);

}  // namespace engine::desktop
