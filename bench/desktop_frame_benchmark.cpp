// One frame of each scene of the app drawn offscreen at 1280 x 720 with SDL's
// software renderer, on the sample asset folder: the app is booted through
// its start hook, and each scene is shown and drawn twice before the timing,
// so that its pictures and texts are made.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AppScenes.h"
#include "engine/assets/TextureCache.h"
#include "engine/desktop/OffscreenSurface.h"
#include "engine/desktop/SdlRenderer.h"
#include "engine/scene/Director.h"

namespace {

using tandorel::bench::BootedApp;
using tandorel::bench::SceneEntry;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFramesBeforeTiming = 2;

struct OffscreenApp {
    OffscreenApp() : surface(kWidth, kHeight), renderer(surface) {
        engine::TextureCache::instance().setKeepPixels(true);
        engine::Director::instance().setRenderer(&renderer);
        app.boot();
    }
    ~OffscreenApp() { engine::Director::instance().setRenderer(nullptr); }

    BootedApp app;
    engine::desktop::OffscreenSurface surface;
    engine::desktop::SdlRenderer renderer;
};

OffscreenApp& offscreen() {
    static OffscreenApp app;
    return app;
}

void FrameOffscreen(benchmark::State& state, const SceneEntry& entry) {
    auto& app = offscreen().app;
    app.show(entry.create());
    app.harness().advanceFrames(kFramesBeforeTiming);
    for (auto _ : state)
        app.harness().advanceFrames(1);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    offscreen();
    static const std::vector<SceneEntry> scenes = tandorel::bench::allScenes();
    for (const SceneEntry& entry : scenes) {
        benchmark::RegisterBenchmark(("FrameOffscreen/" + entry.name).c_str(), FrameOffscreen,
                                     entry)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
