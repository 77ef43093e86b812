#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// Every random draw of the system goes through here: a uniform 32-bit number
// from the C library unless a test has installed its own generator.
uint32_t random32();

// Installs a generator for every later draw; an empty function restores the
// C library's.
void setRandomGenerator(std::function<uint32_t()> generator);

}  // namespace engine
