// Removal, unscheduling and scene replacement at 1,000, 10,000 and 100,000
// nodes holding actions and timers: each should cost about ten times more for
// ten times the nodes. The time is taken around the operation alone; building
// the nodes and freeing what is left are not timed, and the caches are
// emptied before each operation, so that a small tree is not timed warm from
// its building while a large one comes cold from memory.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/testing/Harness.h"

namespace {

using namespace engine;

constexpr const char* kTimerKey = "tick";
constexpr int kActionTag = 5;

enum class Holds { Nothing, Action, Timer, ActionAndTimer };

// A layer of `count` nodes in the running scene, each tagged with its number
// and holding what is asked.
RefPtr<Node> busyLayer(Scene& scene, int count, Holds holds) {
    auto layer = Node::create();
    scene.addChild(layer);
    for (int i = 0; i < count; ++i) {
        auto node = Node::create();
        if (holds == Holds::Action || holds == Holds::ActionAndTimer)
            node->runAction(RotateBy::create(1000, 360))->setTag(kActionTag);
        if (holds == Holds::Timer || holds == Holds::ActionAndTimer)
            node->schedule([](float) {}, 0.5f, kTimerKey);
        layer->addChild(node, 0, i);
    }
    return layer;
}

// Larger than the processor's caches.
constexpr size_t kEvictionBytes = 64u << 20;

// Seconds that `work` takes, started with cold caches.
double timed(const std::function<void()>& work) {
    // Read, not written: dirty lines would be written back during the timing.
    static const std::vector<char> eviction(kEvictionBytes, 1);
    long sum = 0;
    for (size_t i = 0; i < eviction.size(); i += 64)
        sum += eviction[i];
    benchmark::DoNotOptimize(sum);
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Builds a fresh layer for every iteration and times `work` on it. The
// layer's children are held outside the timing as well, so that what is timed
// is the removal and not the freeing of the nodes.
void onFreshLayers(benchmark::State& state, Holds holds,
                   const std::function<void(Node& layer, const std::vector<RefPtr<Node>>&)>& work) {
    testing::Harness harness;
    auto scene = Scene::create();
    harness.runScene(scene);
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto layer = busyLayer(*scene, count, holds);
        harness.advanceFrames(1);
        std::vector<RefPtr<Node>> children = layer->getChildren();
        state.SetIterationTime(timed([&] { work(*layer, children); }));
        layer->removeFromParent();
        layer = nullptr;
        children.clear();
        harness.advanceFrames(1);
    }
    state.counters["nodes"] = count;
}

void removeOneByOne(Node&, const std::vector<RefPtr<Node>>& children) {
    for (const auto& child : children)
        child->removeFromParent();
}

void RemoveFromParentOneByOne(benchmark::State& state) {
    onFreshLayers(state, Holds::Nothing, removeOneByOne);
}

void RemoveFromParentWithActionsAndTimers(benchmark::State& state) {
    onFreshLayers(state, Holds::ActionAndTimer, removeOneByOne);
}

void RemoveAllChildrenWithActions(benchmark::State& state) {
    onFreshLayers(state, Holds::Action, [](Node& layer, auto&) { layer.removeAllChildren(); });
}

void RemoveAllChildrenWithTimers(benchmark::State& state) {
    onFreshLayers(state, Holds::Timer, [](Node& layer, auto&) { layer.removeAllChildren(); });
}

void UnscheduleEach(benchmark::State& state) {
    onFreshLayers(state, Holds::Timer, [](Node&, const std::vector<RefPtr<Node>>& children) {
        for (const auto& child : children)
            child->unschedule(kTimerKey);
    });
}

void StopActionEach(benchmark::State& state) {
    onFreshLayers(state, Holds::Action, [](Node&, const std::vector<RefPtr<Node>>& children) {
        for (const auto& child : children)
            child->stopAction(child->getActionByTag(kActionTag));
    });
}

void GetActionByTagEach(benchmark::State& state) {
    onFreshLayers(state, Holds::Action, [](Node&, const std::vector<RefPtr<Node>>& children) {
        for (const auto& child : children)
            benchmark::DoNotOptimize(child->getActionByTag(kActionTag));
    });
}

void GetChildByTagEach(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    onFreshLayers(state, Holds::Nothing, [count](Node& layer, auto&) {
        for (int tag = 0; tag < count; ++tag)
            benchmark::DoNotOptimize(layer.getChildByTag(tag));
    });
}

// Every node removes itself by its own action, all in the one frame timed.
void RemoveSelfInOneFrame(benchmark::State& state) {
    testing::Harness harness;
    auto scene = Scene::create();
    harness.runScene(scene);
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto layer = busyLayer(*scene, count, Holds::Timer);
        for (const auto& child : layer->getChildren())
            child->runAction(RemoveSelf::create());
        state.SetIterationTime(timed([&] { harness.advanceFrames(1); }));
        layer->removeFromParent();
        layer = nullptr;
        harness.advanceFrames(1);
    }
    state.counters["nodes"] = count;
}

// Shows a fresh scene of `count` busy nodes and lets it run a frame.
void showBusyScene(testing::Harness& harness, int count, Holds holds) {
    auto busy = Scene::create();
    busyLayer(*busy, count, holds);
    Director::instance().replaceScene(busy);
    harness.advanceFrames(2);
}

// The frame that replaces a scene of `count` busy nodes by an empty one.
void replaceScene(benchmark::State& state, Holds holds) {
    testing::Harness harness;
    harness.runScene(Scene::create());
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        showBusyScene(harness, count, holds);
        state.SetIterationTime(timed([&] {
            Director::instance().replaceScene(Scene::create());
            harness.advanceFrames(1);
        }));
    }
    state.counters["nodes"] = count;
}

// For comparison, a frame of the same busy scene that replaces nothing: it
// steps every action or timer once, work that is plainly linear, and shows
// how much of the growth at 100,000 nodes comes from the tree outgrowing the
// caches.
void plainFrame(benchmark::State& state, Holds holds) {
    testing::Harness harness;
    harness.runScene(Scene::create());
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        showBusyScene(harness, count, holds);
        state.SetIterationTime(timed([&] { harness.advanceFrames(1); }));
        Director::instance().replaceScene(Scene::create());
        harness.advanceFrames(1);
    }
    state.counters["nodes"] = count;
}

void FrameWithActions(benchmark::State& state) {
    plainFrame(state, Holds::Action);
}

void FrameWithTimers(benchmark::State& state) {
    plainFrame(state, Holds::Timer);
}

void ReplaceSceneWithActions(benchmark::State& state) {
    replaceScene(state, Holds::Action);
}

void ReplaceSceneWithTimers(benchmark::State& state) {
    replaceScene(state, Holds::Timer);
}

}  // namespace

// Each size runs a fixed number of times, so that the large ones finish in a
// few seconds. The fastest repetition stands for the size: on a shared
// machine the others carry other programs' time.
void atThreeSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(9);
    benchmark->ComputeStatistics("min", [](const std::vector<double>& times) {
        return *std::min_element(times.begin(), times.end());
    });
    benchmark->ReportAggregatesOnly(true);
}

#define AT_THREE_SIZES(name)                                         \
    BENCHMARK(name)->Arg(1000)->Iterations(40)->Apply(atThreeSizes); \
    BENCHMARK(name)->Arg(10000)->Iterations(8)->Apply(atThreeSizes); \
    BENCHMARK(name)->Arg(100000)->Iterations(2)->Apply(atThreeSizes)

AT_THREE_SIZES(RemoveFromParentOneByOne);
AT_THREE_SIZES(RemoveFromParentWithActionsAndTimers);
AT_THREE_SIZES(RemoveAllChildrenWithActions);
AT_THREE_SIZES(RemoveAllChildrenWithTimers);
AT_THREE_SIZES(ReplaceSceneWithActions);
AT_THREE_SIZES(ReplaceSceneWithTimers);
AT_THREE_SIZES(RemoveSelfInOneFrame);
AT_THREE_SIZES(UnscheduleEach);
AT_THREE_SIZES(StopActionEach);
AT_THREE_SIZES(GetActionByTagEach);
AT_THREE_SIZES(GetChildByTagEach);
AT_THREE_SIZES(FrameWithActions);
AT_THREE_SIZES(FrameWithTimers);

int main(int argc, char** argv) {
    // The allocator keeps what it got from the system, so that a large tree's
    // timing does not take in the kernel mapping fresh pages for it or taking
    // them back: that is the same for any bookkeeping.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    tandorel::bench::BenchReport report;
    report.printGrowth();
    return tandorel::bench::runWithReport(argc, argv, report);
}
