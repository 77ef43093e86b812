#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine::desktop {

// Runs `work` with the process's standard error caught, then writes back
// every line of it but those that begin with one of `dropped`: for a library
// that reports on standard error what the run then says in its own words.
// When standard error cannot be caught, `work` runs with it as it is. Only
// for the main thread while no other thread writes to standard error.
void filterStandardError(const std::function<void()>& work,
                         const std::vector<std::string>& dropped);

}  // namespace engine::desktop
