// Drawing order among many siblings: a parent of 10,000 children whose z
// orders change, read back in drawing order after each change, as a game does
// when it lifts a dragged piece above the others or moves a card behind its
// neighbours. The node's size is printed as a counter of each run: every
// child of a large tree carries it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/scene/Node.h"

namespace {

using engine::Node;
using engine::RefPtr;

// Z orders spread over a few layers, as a scene's pieces are.
constexpr int kLayers = 8;

// A small fixed-sequence generator, so that every run moves the same children.
struct Sequence {
    uint32_t state = 12345;
    uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

struct Siblings {
    explicit Siblings(int count) : parent(Node::create()) {
        Sequence sequence;
        for (int i = 0; i < count; ++i) {
            auto child = Node::create();
            parent->addChild(child, static_cast<int>(sequence.next() % kLayers));
            children.push_back(child.get());
        }
        parent->getChildren();
    }
    RefPtr<Node> parent;
    std::vector<Node*> children;
};

void count(benchmark::State& state, int children) {
    state.counters["children"] = children;
    state.counters["node_bytes"] = sizeof(Node);
}

// One child takes a new z, then the children are read.
void ChangeOneZOrderThenRead(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Siblings siblings(n);
    Sequence sequence;
    for (auto _ : state) {
        Node* moved = siblings.children[sequence.next() % siblings.children.size()];
        moved->setLocalZOrder(static_cast<int>(sequence.next() % kLayers));
        benchmark::DoNotOptimize(siblings.parent->getChildren().data());
    }
    count(state, n);
}

// A child is lifted to the top, above every other, and read: the dragged piece.
void RaiseOneToTopThenRead(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Siblings siblings(n);
    Sequence sequence;
    for (auto _ : state) {
        Node* moved = siblings.children[sequence.next() % siblings.children.size()];
        moved->setLocalZOrder(kLayers);
        benchmark::DoNotOptimize(siblings.parent->getChildren().data());
        moved->setLocalZOrder(static_cast<int>(sequence.next() % kLayers));
    }
    count(state, n);
}

// Every child takes a new z, then the children are read once.
void ChangeEveryZOrderThenRead(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Siblings siblings(n);
    Sequence sequence;
    for (auto _ : state) {
        for (Node* child : siblings.children)
            child->setLocalZOrder(static_cast<int>(sequence.next() % kLayers));
        benchmark::DoNotOptimize(siblings.parent->getChildren().data());
    }
    count(state, n);
}

// The children read and walked with nothing changed, as each drawn frame does.
void ReadUnchanged(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Siblings siblings(n);
    for (auto _ : state) {
        int sum = 0;
        for (const auto& child : siblings.parent->getChildren())
            sum += child->getLocalZOrder();
        benchmark::DoNotOptimize(sum);
    }
    count(state, n);
}

}  // namespace

BENCHMARK(ChangeOneZOrderThenRead)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RaiseOneToTopThenRead)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ChangeEveryZOrderThenRead)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadUnchanged)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
