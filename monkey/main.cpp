// The monkey: random input over the whole app, from a seed.
//
//   tandorel_monkey [--seeds 1,2,3] [--seed N] [--events N] [--res DIR] [--print-events]
//
// Exits non-zero when a seed fails, after printing its events, which the same
// seed and event count replay exactly.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "monkey/Monkey.h"

namespace {

std::vector<uint32_t> parseSeeds(const std::string& list) {
    std::vector<uint32_t> seeds;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ','))
        seeds.push_back(static_cast<uint32_t>(std::stoul(item)));
    return seeds;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tandorel::monkey;
    Options options;
    std::vector<uint32_t> seeds{1};
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--seeds")
            seeds = parseSeeds(value());
        else if (arg == "--seed")
            seeds = {static_cast<uint32_t>(std::stoul(value()))};
        else if (arg == "--events")
            options.events = std::stoi(value());
        else if (arg == "--res")
            options.assetRoot = value();
        else if (arg == "--print-events")
            options.printEvents = true;
        else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 2;
        }
    }

    std::set<std::string> expected = scenesToVisit();
    std::set<std::string> visited;
    bool failed = false;
    for (uint32_t seed : seeds) {
        options.seed = seed;
        Report r = run(options);
        std::printf(
            "seed %u: %d events, %ld frames, %.1f simulated minutes, peak %zu nodes, peak frame "
            "work %zu\n",
            r.seed, r.events, r.frames, r.simulatedSeconds / 60, r.peakNodes, r.peakFrameWork);
        std::printf("  scenes:");
        for (const auto& [name, frames] : r.scenesVisited) {
            std::printf(" %s (%d frames)", name.c_str(), frames);
            visited.insert(name);
        }
        std::printf("\n  host calls:");
        for (const auto& [method, count] : r.hostCalls)
            std::printf(" %s %d", method.c_str(), count);
        std::printf("\n");
        if (!r.failures.empty()) {
            failed = true;
            for (const auto& f : r.failures)
                std::printf("  FAILED %s\n", f.c_str());
            std::printf("  replay: tandorel_monkey --seed %u --events %d --print-events\n", seed,
                        options.events);
            for (const auto& e : r.eventLog)
                std::printf("    %s\n", e.c_str());
        }
    }
    for (const auto& name : scenesMissed(expected, visited, seeds.size())) {
        failed = true;
        std::printf("FAILED: no seed reached %s\n", name.c_str());
    }
    std::printf("%zu passed, %zu failed\n", failed ? seeds.size() - 1 : seeds.size(),
                failed ? size_t{1} : size_t{0});
    return failed ? 1 : 0;
}
