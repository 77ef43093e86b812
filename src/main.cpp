// The app on a workstation: in a window, or offscreen without a display.
#include <iostream>
#include <string>
#include <vector>

#include "app/AdmobHelper.h"
#include "app/GameApp.h"
#include "engine/desktop/DesktopRun.h"

int main(int argc, char** argv) {
    using engine::desktop::DesktopOptions;
    auto parsed = DesktopOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    // An option it cannot use is one line: the help is a command away.
    if (!parsed.options) {
        std::cerr << "tandorel: " << parsed.error << " (--help lists the options)\n";
        return DesktopOptions::kUnusableExitCode;
    }
    if (parsed.options->help) {
        std::cout << "tandorel [options]\n\n" << DesktopOptions::usage();
        return 0;
    }
    engine::desktop::DesktopApp app{
        "tandorel", tandorel::HostActivityClassName, TANDOREL_SAMPLE_ASSETS,
        []() -> engine::Application& { return tandorel::nativeEntry(); }};
    return engine::desktop::runDesktop(*parsed.options, app);
}
