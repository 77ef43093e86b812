#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// Every random draw of the system goes through here: a uniform 32-bit number
// from the C library unless a test has installed its own generator.
uint32_t random32();

// A drawn number brought into 0 .. n - 1; 0 when n is 0, as when a range comes
// from a screen side under one point or from a list that is empty.
uint32_t remainderOrZero(uint32_t drawn, uint32_t n);

// One draw brought into 0 .. n - 1. The draw is made also when n is 0 (and 0
// answered), so that the draws after it stay the same.
uint32_t randomBelow(uint32_t n);

// Installs a generator for every later draw; an empty function restores the
// C library's.
void setRandomGenerator(std::function<uint32_t()> generator);

}  // namespace engine
