/*
 * Turns the program's arguments into a CommandLine or a one-line error. parse() walks the words
 * once from left to right, fills in the seeds and options as it goes and stops at the first word
 * it can't use. The asset folder is settled after the walk, since --res may come anywhere on the
 * line.
 */
#include "monkey/CommandLine.h"

#include <limits>
#include <type_traits>

#include "engine/assets/FileUtils.h"
#include "engine/base/NumberText.h"

namespace tandorel::monkey {
namespace {

template <typename Number>
bool readWhole(const std::string& text, Number& out) {
    if (!engine::readWholeNumber(text, out))
        return false;
    // A signed type can hold -5, which is refused here; for unsigned types the test is left out at
    // compile time.
    if constexpr (std::is_signed_v<Number>)
        return out >= 0;
    return true;
}

// "1,2,3": at least one seed, none empty.
bool readSeeds(const std::string& text, std::vector<uint32_t>& out) {
    // Gathered apart, so out keeps its old seeds when a later piece fails.
    std::vector<uint32_t> seeds;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        uint32_t seed = 0;
        // Without a further comma the length is huge and substr stops at the end of the text. For
        // "3," the second round starts at the text's length, which substr answers with an empty
        // piece rather than an exception.
        if (!readWhole(text.substr(start, comma - start), seed))
            return false;
        seeds.push_back(seed);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    out = std::move(seeds);
    return true;
}

}  // namespace

CommandLine::Parsed CommandLine::parse(const std::vector<std::string>& arguments,
                                       const std::string& sampleAssets) {
    CommandLine line;
    std::string assets;
    auto fail = [](std::string message) { return Parsed{std::nullopt, std::move(message)}; };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h") {
            line.help = true;
            continue;
        }
        if (name == "--print-events") {
            line.options.printEvents = true;
            continue;
        }
        // Checked before the value is looked for, so a mistyped last option is reported as
        // unknown, not as lacking a value.
        if (name != "--seeds" && name != "--seed" && name != "--events" && name != "--res")
            return fail("unknown option: " + name);
        if (i + 1 >= arguments.size())
            return fail(name + " needs a value");
        // Takes the next word whatever it looks like: --seed --help reads --help as the seed and
        // fails.
        const std::string& value = arguments[++i];
        if (name == "--seeds" && !readSeeds(value, line.seeds))
            return fail("--seeds needs whole numbers from 0 to 4294967295 apart by commas: " +
                        value);
        uint32_t seed = 0;
        if (name == "--seed" && !readWhole(value, seed))
            return fail("--seed needs a whole number from 0 to 4294967295: " + value);
        if (name == "--seed")
            line.seeds = {seed};
        if (name == "--events" && !readWhole(value, line.options.events))
            return fail("--events needs a whole number from 0 to " +
                        std::to_string(std::numeric_limits<int>::max()) + ": " + value);
        if (name == "--res")
            assets = value;
    }
    // Help needs no asset folder, so it is answered before one is looked for; a bad argument
    // anywhere on the line still fails first.
    if (line.help)
        return {line, ""};
    if (assets.empty()) {
        line.options.assetRoot = engine::FileUtils::assetRootOf(sampleAssets);
        if (line.options.assetRoot.empty())
            return fail("the build's sample asset folder is not at " + sampleAssets +
                        ": give one with --res DIR");
    } else {
        line.options.assetRoot = engine::FileUtils::assetRootOf(assets);
        if (line.options.assetRoot.empty())
            return fail("--res needs a folder that holds \"res\", or \"res\" itself: " + assets);
    }
    return {line, ""};
}

// The defaults named here are plain text and must be kept in step with CommandLine and Options.
std::string CommandLine::usage() {
    return "tandorel_monkey [options]\n"
           "\n"
           "Boots the app headless and sends it random events from a seed, checking it\n"
           "after every frame. A failing seed prints its events; the same seed and event\n"
           "count replay them.\n"
           "\n"
           "Options:\n"
           "  --seed N          one seed (default 1)\n"
           "  --seeds N,N,...   several seeds, one run each; together they must reach\n"
           "                    every scene of the build\n"
           "  --events N        events per seed (default 1000)\n"
           "  --res DIR         the asset folder \"res\" (or the folder holding it); the\n"
           "                    build's sample unless given\n"
           "  --print-events    print each event on standard error as it is sent\n"
           "  --help            this text\n";
}

}  // namespace tandorel::monkey
