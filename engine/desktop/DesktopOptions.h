#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine::desktop {

// How a desktop run is set up, from its command line.
struct DesktopOptions {
    // The screen the app lays itself out on, in points.
    Size screen{1280, 720};
    // Points of the left edge a simulated cut-out takes from the safe area.
    float cutOut = 0;
    // The asset folder "res" (or a folder holding one); empty for the sample.
    std::string assets;
    // Package ids the host answers as installed.
    std::vector<std::string> installed;
    // Draws into memory instead of a window.
    bool offscreen = false;
    // Plays the script in a window, so that its session can be watched; a
    // script otherwise always plays offscreen.
    bool window = false;
    // A session to play instead of the user's input.
    std::string script;
    // Seeds the app's random numbers, so that a session replays exactly; the
    // C library's numbers without it.
    std::optional<uint32_t> seed;
    // Where the session's screenshots go.
    std::string screenshots;
    // Offscreen, draws every frame rather than only those a screenshot
    // takes: the same screenshots, slower.
    bool drawEveryFrame = false;
    bool help = false;

    // The safe area the cut-out leaves.
    Rect safeArea() const;

    // Reads the arguments after the program's name; an error is one line
    // that names the argument it could not use.
    struct Parsed;
    // The exit code of a run whose options cannot be used.
    static constexpr int kUnusableExitCode = 2;
    static Parsed parse(const std::vector<std::string>& arguments);

    // What each option does, for --help.
    static std::string usage();
};

struct DesktopOptions::Parsed {
    std::optional<DesktopOptions> options;
    std::string error;
};

}  // namespace engine::desktop
