#pragma once

#include <functional>
#include <string>

#include "engine/desktop/DesktopOptions.h"
#include "engine/scene/Application.h"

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
// Escape and Backspace are the back key, closing the window quits. A script
// plays offscreen, or in the window when asked, where the window then only
// shows it; without a display a run is offscreen and, with no script, looks at
// the started app for a few seconds. A played session's frames follow one
// another as fast as they run (in the window at the frame rate), the app's
// clock moves on by one frame's time a frame, and its screenshots are
// written; offscreen only the frames a screenshot takes are drawn. A window
// run paces itself at the frame rate. A seed makes the app's random numbers
// the same in every run. The run ends when the window closes, the app quits
// or the session ends, and answers the process's exit code: 0, 2 when the
// script cannot be read, or 1 when the run could not start.
int runDesktop(const DesktopOptions& options, const DesktopApp& app);

// True when neither an X nor a Wayland display is set.
bool hasNoDisplay();

}  // namespace engine::desktop
