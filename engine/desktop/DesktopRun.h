#pragma once

#include <functional>
#include <string>

#include "engine/Application.h"
#include "engine/desktop/DesktopOptions.h"

namespace engine::desktop {

// What a desktop run needs to know of the app it runs.
struct DesktopApp {
    // The window's title and the name of the app's data folder.
    std::string name;
    // The class path the app calls its host activity under.
    std::string hostClassPath;
    // The folder holding the sample "res", used when no asset folder is given.
    std::string sampleAssets;
    // Makes the one application object; the run then asks it for its surface
    // and calls its start hook.
    std::function<Application&()> create;
};

// Runs an app on the workstation. In a window: the mouse is the one touch,
// Escape and Backspace are the back key, closing the window quits. Offscreen
// (asked for, or when there is no display): the frames are drawn in memory,
// the script's session is played frame by frame and its screenshots written.
// The run ends when the window closes, the app quits or the script ends, and
// answers the process's exit code (0, or 1 when it could not start).
int runDesktop(const DesktopOptions& options, const DesktopApp& app);

// True when neither an X nor a Wayland display is set.
bool hasNoDisplay();

}  // namespace engine::desktop
