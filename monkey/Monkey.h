#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace tandorel::monkey {

struct Options {
    uint32_t seed = 1;
    int events = 1000;
    engine::Size screen{1280, 720};
    // The asset folder's parent ("res" inside it); empty: no assets at all.
    std::string assetRoot;
    bool printEvents = false;
};

struct Report {
    uint32_t seed = 0;
    int events = 0;
    long frames = 0;
    double simulatedSeconds = 0;
    size_t peakNodes = 0;
    // The most actions, updates and timers registered in any one frame.
    size_t peakFrameWork = 0;
    std::map<std::string, int> scenesVisited;  // layer class -> frames shown
    std::map<std::string, int> hostCalls;      // host method -> calls
    std::vector<std::string> failures;
    std::vector<std::string> eventLog;
};

// Boots the app through its start hook on the headless harness and sends it
// a stream of random events drawn from the seed: taps (mostly on buttons, so
// that it leaves and enters scenes often), the home button with the back key
// and two buttons in one frame, drags, long presses, flicks, back keys,
// pauses, trips to the background and back, and the host's native calls from
// a thread of its own. Checks every frame and the end state: among them,
// that nothing but a start menu's own nodes is alive whenever one has just
// been entered. It makes no scene it does not show.
Report run(const Options& options);

// The scenes the monkey must reach, over many seeds: the shell's, every game
// of the build and the scenes behind the menus' pages. Answered without
// making any of them.
std::set<std::string> scenesToVisit();

}  // namespace tandorel::monkey
