#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "monkey/Monkey.h"

namespace tandorel::monkey {

// What a monkey run is asked to do, from its command line.
struct CommandLine {
    std::vector<uint32_t> seeds{1};
    // The seed in each is set per run; the asset folder is the sample's
    // unless --res names another.
    Options options;
    bool help = false;

    // Reads the arguments after the program's name. `sampleAssets` is the
    // folder holding the build's sample "res". An error is one line that
    // names the argument it could not use.
    struct Parsed;
    static Parsed parse(const std::vector<std::string>& arguments, const std::string& sampleAssets);

    // What each option does, for --help.
    static std::string usage();
};

struct CommandLine::Parsed {
    std::optional<CommandLine> commandLine;
    std::string error;
};

}  // namespace tandorel::monkey
