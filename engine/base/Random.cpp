/*
 * Keeps one replaceable generator behind the draws: while it is empty, arc4random, which needs no
 * seed, answers.
 */
#include "engine/base/Random.h"

#include <stdlib.h>

#include <utility>

namespace engine {
namespace {
std::function<uint32_t()>& generator() {
    // Built on first use, so a draw made during static initialisation finds it ready.
    static std::function<uint32_t()> g;
    return g;
}
}  // namespace

uint32_t random32() {
    auto& g = generator();
    if (g)
        return g();
    return arc4random();
}

uint32_t remainderOrZero(uint32_t drawn, uint32_t n) {
    return n == 0 ? 0 : drawn % n;
}

uint32_t randomBelow(uint32_t n) {
    return remainderOrZero(random32(), n);
}

void setRandomGenerator(std::function<uint32_t()> g) {
    generator() = std::move(g);
}

}  // namespace engine
