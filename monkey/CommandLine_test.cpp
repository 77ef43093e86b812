/*
 * Runs CommandLine::parse() on whole argument lists against real folders and checks what comes
 * out. The fixture lays out two folders that each hold an empty res: one is passed as the build's
 * sample, the other is named with --res. A table covers lines that parse; a separate test covers a
 * sample folder that isn't there.
 */
#include "monkey/CommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/testing/TemporaryFolder.h"

namespace tandorel::monkey {
namespace {

namespace fs = std::filesystem;

// A folder with an empty "res" in it, standing for the build's sample.
class CommandLineTest : public ::testing::Test {
  protected:
    CommandLineTest() {
        fs::create_directories(fs::path(folder_) / "sample" / "res");
        fs::create_directories(fs::path(folder_) / "other" / "res");
    }
    std::string path(const char* part) const { return (fs::path(folder_) / part).string(); }

    engine::testing::TemporaryFolder temporary_{"monkey-line"};
    // Declared after temporary_, since members are initialized in that order and this one reads
    // its path.
    std::string folder_ = temporary_.path().string();
};

TEST_F(CommandLineTest, ReadsEachOption) {
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        std::function<bool(const CommandLine&)> holds;
    };
    // The lambdas below capture these by reference, so they must outlive the rows.
    const std::string sample = path("sample"), other = path("other");
    const Row rows[] = {
        {"defaults: seed 1 on the sample",
         {},
         [&](const CommandLine& c) {
             return c.seeds == std::vector<uint32_t>{1} && c.options.events == 1000 &&
                    c.options.assetRoot == sample && !c.options.printEvents && !c.help;
         }},
        {"one seed",
         {"--seed", "4294967295", "--events", "0"},
         [](const CommandLine& c) {
             // The largest value a 32-bit seed can take, and the smallest event count.
             return c.seeds == std::vector<uint32_t>{4294967295u} && c.options.events == 0;
         }},
        {"several seeds",
         {"--seeds", "3,1,4", "--print-events"},
         [](const CommandLine& c) {
             return c.seeds == std::vector<uint32_t>{3, 1, 4} && c.options.printEvents;
         }},
        {"the last of --seed and --seeds holds",
         {"--seeds", "3,1,4", "--seed", "9"},
         [](const CommandLine& c) { return c.seeds == std::vector<uint32_t>{9}; }},
        {"another folder holding res",
         {"--res", other},
         [&](const CommandLine& c) { return c.options.assetRoot == other; }},
        {"the folder res itself",
         {"--res", other + "/res/"},
         [&](const CommandLine& c) { return c.options.assetRoot == other; }},
        {"help", {"--events", "5", "--help"}, [](const CommandLine& c) { return c.help; }},
    };
    for (const Row& row : rows) {
        auto parsed = CommandLine::parse(row.arguments, sample);
        // ASSERT stops here on an error, since the next line would dereference an empty optional.
        ASSERT_TRUE(parsed.commandLine) << row.name << ": " << parsed.error;
        EXPECT_TRUE(row.holds(*parsed.commandLine)) << row.name;
    }
}

TEST_F(CommandLineTest, WithoutTheSampleItAsksForAFolder) {
    auto parsed = CommandLine::parse({}, path("nowhere"));
    ASSERT_FALSE(parsed.commandLine);
    // Looks for the option's name only, so the wording of the message may change.
    EXPECT_NE(parsed.error.find("--res"), std::string::npos) << parsed.error;
    // With --res given, the missing sample is never looked at.
    EXPECT_TRUE(CommandLine::parse({"--res", path("other")}, path("nowhere")).commandLine);
}

}  // namespace
}  // namespace tandorel::monkey
