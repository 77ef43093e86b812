// The monkey program as a user runs it: its exit codes, its errors and the
// command the README gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/RunProgram.h"
#include "engine/testing/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

// The exit code starts at -1, which is neither 0, 1 nor 2, the codes the monkey itself returns, so
// a result that was never filled in matches no expectation here.
struct Finished {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Reads the whole file, line ends included. A file that cannot be opened gives an empty string and
// no error, so callers must check for emptiness where it matters.
std::string contentsOf(const fs::path& file) {
    std::ifstream in(file);
    return {(std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()};
}

// Runs the monkey with these arguments and waits for it.
Finished runMonkey(const std::vector<std::string>& arguments) {
    // Both output files lie in a folder local to this call, so their text is copied into the
    // result before the function returns.
    engine::testing::TemporaryFolder folder("monkey-run");
    std::string outPath = (folder.path() / "out").string();
    std::string errPath = (folder.path() / "err").string();

    std::vector<std::string> words{MONKEY_COMMAND};
    words.insert(words.end(), arguments.begin(), arguments.end());
    Finished finished;
    finished.exitCode = engine::testing::runProgram(words, outPath, errPath);
    finished.out = contentsOf(outPath);
    finished.err = contentsOf(errPath);
    return finished;
}

TEST(MonkeyProgramTest, BadOptionOrValueIsOneLineAndExitTwo) {
    // Among the rows are the values just outside a range: 4294967296 is one more than a uint32_t
    // seed can hold, and 99999999999 is too large for a 32-bit event count. The two lists have an
    // empty item, one in the middle and one at the end.
    const std::vector<std::string> rows[] = {
        {"--seed", "x"},
        {"--seed"},
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--seeds", "1,,2"},
        {"--seeds", "1,2,"},
        {"--events", "many"},
        {"--events", "-5"},
        {"--events", "99999999999"},
        {"--res", "/nowhere/at/all"},
        {"--res"},
        {"--frobnicate"},
        {"--events", "10", "extra"},
    };
    for (const auto& arguments : rows) {
        std::string shown;
        for (const auto& word : arguments)
            shown += " " + word;
        Finished run = runMonkey(arguments);
        EXPECT_EQ(run.exitCode, 2) << shown << "\n" << run.err;
        EXPECT_EQ(run.out, "") << shown;
        // Searching backwards from position 0 can match only at the very start, so the result is 0
        // just when the error begins with the program's name.
        EXPECT_EQ(run.err.rfind("tandorel_monkey: ", 0), 0u) << shown << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << shown << ": " << run.err;
    }
}

TEST(MonkeyProgramTest, HelpListsTheOptions) {
    Finished run = runMonkey({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    // The blank after "--seed" keeps it from being found inside "--seeds", so each of the two
    // needs its own entry in the help.
    for (const char* option : {"--seed ", "--seeds ", "--events ", "--res ", "--print-events"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

// The README's command as it stands, with fewer events so that it is quick:
// without --res it plays on the build's sample folder and passes.
TEST(MonkeyProgramTest, ReadmeCommandPasses) {
    std::istringstream readme(contentsOf(README_FILE));
    std::vector<std::string> arguments;
    for (std::string line; std::getline(readme, line);) {
        std::istringstream words(line);
        std::string program;
        words >> program;
        // The suffix is 22 characters long, so a path such as ./build/monkey/tandorel_monkey
        // matches whatever folder comes before it. The length is tested first because size() - 22
        // would wrap round on a shorter word, and substr would throw.
        if (program.size() < 22 || program.substr(program.size() - 22) != "monkey/tandorel_monkey")
            continue;
        for (std::string word; words >> word;)
            arguments.push_back(word);
        // The first matching line decides, even if it has no arguments.
        break;
    }
    ASSERT_FALSE(arguments.empty()) << "the README runs the monkey with arguments";
    // The value after --events is overwritten below, so both the option and a word after it must
    // exist first.
    auto events = std::find(arguments.begin(), arguments.end(), "--events");
    ASSERT_TRUE(events != arguments.end() && events + 1 != arguments.end());
    *(events + 1) = "300";

    Finished run = runMonkey(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // The count also requires the command to run exactly one seed. With one seed, scenes that were
    // not reached do not count as a failure, so 300 events are enough.
    EXPECT_NE(run.out.find("\n1 passed, 0 failed\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("StartMenuScene"), std::string::npos) << "it got past the splash";
}

}  // namespace
