#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tandorel {

// One word of a topic, as its item list gives it.
struct _ItemInfo {
    std::string name;
    // One letter tile each, in reading order; "-" stands for the gap between two words.
    std::vector<std::string> tokens;
    std::string name_vi;
    // The picture, an editor node file; the word's voice lies beside it.
    std::string file;
    // The gaps met while the word was last laid out.
    int32_t dashCount = 0;
};

}  // namespace tandorel
