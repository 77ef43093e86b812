// The cost of one frame with 10,000 nodes, each running a sequence of actions.
#include <benchmark/benchmark.h>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/testing/Harness.h"

namespace {

// Only the frame loop is timed; the scene and its nodes are built once, before it.
void FrameWithBusyNodes(benchmark::State& state) {
    using namespace engine;
    testing::Harness harness;
    auto scene = Scene::create();
    harness.runScene(scene);
    const int count = static_cast<int>(state.range(0));
    int calls = 0;
    for (int i = 0; i < count; ++i) {
        auto node = Node::create();
        // Lays the nodes out in rows of 100, one unit apart: node 1234 lands at (34, 12).
        node->setPosition(static_cast<float>(i % 100), static_cast<float>(i / 100));
        // One round lasts 0.5 + 0.3 + 0.4 + 0.2 = 1.4 seconds; repeating it forever keeps every
        // node busy however many frames are timed.
        node->runAction(RepeatForever::create(Sequence::create({
            MoveBy::create(0.5, {10, 0}),
            EaseBackOut::create(ScaleTo::create(0.3, 1.5f)),
            RotateBy::create(0.4, 30),
            FadeTo::create(0.2, 128),
            CallFunc::create([&calls] { ++calls; }),
        })));
        scene->addChild(node);
    }
    // One frame outside the timing, so that first-frame work is not counted.
    harness.advanceFrames(1);
    for (auto _ : state)
        harness.advanceFrames(1);
    state.counters["nodes"] = count;
    benchmark::DoNotOptimize(calls);
}

}  // namespace

BENCHMARK(FrameWithBusyNodes)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
