#pragma once

#include <cstddef>
#include <functional>

namespace engine::testing {

// The largest single request made of operator new, on any thread, while the
// action runs: a test shows with it that a refused input cost no large
// allocation. A program that calls it has its global operator new and delete
// (all but the over-aligned forms) replaced by a watching pair on malloc and
// free.
size_t largestAllocationDuring(const std::function<void()>& action);

}  // namespace engine::testing
