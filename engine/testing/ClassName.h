#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/scene/Node.h"

namespace engine::testing {

// The plain name of a node's class, without its namespaces ("StartMenuScene").
inline std::string className(const Node& node) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 ? name.get() : typeid(node).name();
    size_t colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace engine::testing
