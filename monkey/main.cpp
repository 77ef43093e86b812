// The monkey: random input over the whole app, from a seed.
//
//   tandorel_monkey [--seeds 1,2,3] [--seed N] [--events N] [--res DIR] [--print-events]
//
// Exits 1 when a seed fails, after printing its events, which the same seed
// and event count replay exactly; 2, after one line, when the command line
// cannot be used.
#include <cstdio>
#include <string>
#include <vector>

#include "monkey/CommandLine.h"
#include "monkey/Monkey.h"

int main(int argc, char** argv) {
    using namespace tandorel::monkey;
    auto parsed =
        CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), TANDOREL_SAMPLE_ASSETS);
    if (!parsed.commandLine) {
        std::fprintf(stderr, "tandorel_monkey: %s (--help lists the options)\n",
                     parsed.error.c_str());
        return 2;
    }
    if (parsed.commandLine->help) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }
    Options options = parsed.commandLine->options;
    const std::vector<uint32_t>& seeds = parsed.commandLine->seeds;

    std::set<std::string> expected = scenesToVisit();
    std::set<std::string> visited;
    size_t failedSeeds = 0;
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
            ++failedSeeds;
            for (const auto& f : r.failures)
                std::printf("  FAILED %s\n", f.c_str());
            std::printf("  replay: tandorel_monkey --seed %u --events %d --print-events\n", seed,
                        options.events);
            for (const auto& e : r.eventLog)
                std::printf("    %s\n", e.c_str());
        }
    }
    // Several seeds together must reach every scene; what one seed misses
    // is only told.
    bool judgeScenes = seeds.size() > 1;
    std::string missed;
    for (const auto& name : expected) {
        if (visited.count(name))
            continue;
        if (judgeScenes)
            std::printf("FAILED: no seed reached %s\n", name.c_str());
        missed += (missed.empty() ? "" : ", ") + name;
    }
    if (!judgeScenes && !missed.empty())
        std::printf("  not reached by this seed: %s\n", missed.c_str());
    bool missedScene = judgeScenes && !missed.empty();
    size_t failed = failedSeeds + (missedScene ? 1 : 0);
    std::printf("%zu passed, %zu failed\n", seeds.size() - failedSeeds, failed);
    return failed > 0 ? 1 : 0;
}
