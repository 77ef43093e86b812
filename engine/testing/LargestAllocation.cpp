/*
 * Sends the plain, array and nothrow forms of operator new through take, which notes the largest
 * size while a measurement is on and then calls malloc. largestAllocationDuring switches the
 * measurement on around its action. Both share the two atomics below, so only one measurement can
 * run at a time.
 */
#include "engine/testing/LargestAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> watching{false};
std::atomic<size_t> largest{0};

void* take(std::size_t size) noexcept {
    if (watching.load(std::memory_order_relaxed)) {
        size_t seen = largest.load();
        // A failed exchange reloads seen, so the loop ends once this size is stored or another
        // thread has stored one at least as large.
        while (size > seen && !largest.compare_exchange_weak(seen, size)) {
        }
    }
    // malloc may answer null for zero bytes, which callers here would take for a failure.
    return std::malloc(size ? size : 1);
}

void* takeOrThrow(std::size_t size) {
    if (void* memory = take(size))
        return memory;
    throw std::bad_alloc();
}

// Out of the compiler's sight, as it takes a replaced pair for a mismatched one.
[[gnu::noinline]] void giveBack(void* memory) noexcept {
    std::free(memory);
}

}  // namespace

void* operator new(std::size_t size) {
    return takeOrThrow(size);
}
void* operator new[](std::size_t size) {
    return takeOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return take(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return take(size);
}
void operator delete(void* memory) noexcept {
    giveBack(memory);
}
void operator delete[](void* memory) noexcept {
    giveBack(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    giveBack(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    giveBack(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    giveBack(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    giveBack(memory);
}

namespace engine::testing {

size_t largestAllocationDuring(const std::function<void()>& action) {
    // Cleared before watching starts, so an earlier measurement's size cannot count.
    largest = 0;
    watching = true;
    action();
    watching = false;
    return largest;
}

}  // namespace engine::testing
