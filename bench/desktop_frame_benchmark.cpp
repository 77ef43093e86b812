// The cost of one frame of the start menu drawn offscreen at 1280 x 720 with
// SDL's software renderer, on the sample asset folder.
#include <benchmark/benchmark.h>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/desktop/OffscreenSurface.h"
#include "engine/desktop/SdlRenderer.h"
#include "engine/testing/Harness.h"
#include "shell/StartMenuScene.h"

namespace {

void StartMenuFrameOffscreen(benchmark::State& state) {
    using namespace engine;
    testing::Harness harness({1280, 720});
    auto& files = FileUtils::instance();
    files.setAssetRoot(TANDOREL_SAMPLE_ASSETS);
    files.addSearchPath("res");
    TextureCache::instance().setKeepPixels(true);
    SpriteFrameCache::instance().addSpriteFramesWithFile("res/lumabloom/parent/more.plist");
    desktop::OffscreenSurface surface(1280, 720);
    desktop::SdlRenderer renderer(surface.renderer());
    Director::instance().setRenderer(&renderer);
    harness.runScene(tandorel::StartMenuScene::createScene());
    harness.advanceFrames(2);  // pictures and texts are made once, before the timing
    for (auto _ : state)
        Director::instance().step();
    Director::instance().setRenderer(nullptr);
    SpriteFrameCache::instance().removeAll();
    TextureCache::instance().reset();
    files.reset();
}
BENCHMARK(StartMenuFrameOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
