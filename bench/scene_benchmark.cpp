// Every scene of the app on the sample asset folder, headless: how long it
// takes to build, cold (its pictures, atlases and fonts not yet loaded, the
// shared art the splash loads already there) and warm (the fastest of several
// builds after one that loaded everything), and its worst and median frame
// while a child plays it: pictures dragged onto pictures (or onto themselves:
// a tap), from a fixed seed, for ten seconds or until the scene leads
// elsewhere. The frames that handle the touches are timed with the others.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AppScenes.h"
#include "engine/nodes/Sprite.h"

namespace {

using engine::Director;
using engine::Node;
using engine::RefPtr;
using engine::Scene;
using engine::Vec2;

constexpr double kPlaySeconds = 10;
// A child's moves during the play: a drag of this many frames, then a pause.
constexpr int kDragFrames = 12;
constexpr int kPauseFrames = 18;
// Warm builds timed after the one that loads what the scene needs.
constexpr int kWarmBuilds = 10;

using tandorel::bench::BootedApp;
using tandorel::bench::SceneEntry;

BootedApp& app() {
    static BootedApp booted;
    static const bool started = (booted.boot(), true);
    benchmark::DoNotOptimize(started);
    return booted;
}

double secondsOf(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds one build of the scene takes.
double buildOnce(const SceneEntry& entry) {
    RefPtr<Scene> scene;
    double seconds = secondsOf([&] { scene = entry.create(); });
    // Never shown: its actions and timers are stopped as the director
    // stops those of a scene it ends, so that they do not pile up.
    scene->cleanup();
    return seconds;
}

void BuildSceneCold(benchmark::State& state, const SceneEntry& entry) {
    app();
    for (auto _ : state) {
        BootedApp::makeCold();
        state.SetIterationTime(buildOnce(entry));
    }
    BootedApp::makeCold();
}

// The fastest of several builds once a first one has loaded everything: the
// others carry the machine's other work, not the scene's.
void BuildSceneWarm(benchmark::State& state, const SceneEntry& entry) {
    app();
    for (auto _ : state) {
        buildOnce(entry);
        double fastest = buildOnce(entry);
        for (int i = 1; i < kWarmBuilds; ++i)
            fastest = std::min(fastest, buildOnce(entry));
        state.SetIterationTime(fastest);
    }
}

// The scene the director shows; another one once the play has led elsewhere.
Scene* runningScene() {
    return Director::instance().getRunningScene();
}

std::vector<Node*> visiblePictures(engine::testing::Harness& harness) {
    return harness.findAll([](const Node& n) {
        return dynamic_cast<const engine::Sprite*>(&n) != nullptr && n.isVisibleOnScreen();
    });
}

void PlayScene(benchmark::State& state, const SceneEntry& entry) {
    auto& harness = app().harness();
    for (auto _ : state) {
        state.PauseTiming();
        app().show(entry.create());
        const Scene* played = runningScene();
        auto nodes = harness.findAll([](const Node&) { return true; });
        state.counters["nodes"] = static_cast<double>(nodes.size());
        std::mt19937 random(BootedApp::kSeed);
        std::vector<double> frames;
        const int total = static_cast<int>(kPlaySeconds / harness.frameInterval());
        auto frame = [&] { frames.push_back(secondsOf([&] { harness.advanceFrames(1); })); };
        state.ResumeTiming();
        while (static_cast<int>(frames.size()) < total && runningScene() == played) {
            auto pictures = visiblePictures(harness);
            if (pictures.size() >= 2) {
                Vec2 from =
                    engine::testing::Harness::screenCenter(pictures[random() % pictures.size()]);
                Vec2 to =
                    engine::testing::Harness::screenCenter(pictures[random() % pictures.size()]);
                // Each touch is handled in a frame of its own.
                frames.push_back(secondsOf([&] { harness.press(from); }));
                for (int step = 1; step <= kDragFrames && runningScene() == played; ++step) {
                    Vec2 at = from + (to - from) * (static_cast<float>(step) / kDragFrames);
                    frames.push_back(secondsOf([&] { harness.move(at); }));
                }
                frames.push_back(secondsOf([&] { harness.release(to); }));
            }
            for (int i = 0; i < kPauseFrames && runningScene() == played; ++i)
                frame();
        }
        state.PauseTiming();
        std::sort(frames.begin(), frames.end());
        state.counters["frames"] = static_cast<double>(frames.size());
        state.counters["median_us"] = frames.empty() ? 0 : frames[frames.size() / 2] * 1e6;
        state.counters["worst_us"] = frames.empty() ? 0 : frames.back() * 1e6;
        app().show(tandorel::StartMenuScene::createScene());
        state.ResumeTiming();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    app();
    static const std::vector<SceneEntry> scenes = tandorel::bench::allScenes();
    for (const SceneEntry& entry : scenes) {
        benchmark::RegisterBenchmark(("Build/" + entry.name + "/cold").c_str(), BuildSceneCold,
                                     entry)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark(("Build/" + entry.name + "/warm").c_str(), BuildSceneWarm,
                                     entry)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    for (const SceneEntry& entry : scenes) {
        benchmark::RegisterBenchmark(("Play/" + entry.name).c_str(), PlayScene, entry)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
