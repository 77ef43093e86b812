// The monkey program as a user runs it: its exit codes, its errors and the
// command the README gives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Finished {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file);
    return {(std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()};
}

// Runs the monkey with these arguments and waits for it.
Finished runMonkey(const std::vector<std::string>& arguments) {
    std::string pattern = (fs::temp_directory_path() / "monkey-run-XXXXXX").string();
    fs::path folder = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
    std::string outPath = (folder / "out").string(), errPath = (folder / "err").string();

    std::vector<std::string> words{MONKEY_COMMAND};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    Finished finished;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
        finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    finished.out = contentsOf(outPath);
    finished.err = contentsOf(errPath);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return finished;
}

TEST(MonkeyProgramTest, BadOptionOrValueIsOneLineAndExitTwo) {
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
        EXPECT_EQ(run.err.rfind("tandorel_monkey: ", 0), 0u) << shown << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << shown << ": " << run.err;
    }
}

TEST(MonkeyProgramTest, HelpListsTheOptions) {
    Finished run = runMonkey({"--help"});
    EXPECT_EQ(run.exitCode, 0);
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
        if (program.size() < 22 || program.substr(program.size() - 22) != "monkey/tandorel_monkey")
            continue;
        for (std::string word; words >> word;)
            arguments.push_back(word);
        break;
    }
    ASSERT_FALSE(arguments.empty()) << "the README runs the monkey with arguments";
    auto events = std::find(arguments.begin(), arguments.end(), "--events");
    ASSERT_TRUE(events != arguments.end() && events + 1 != arguments.end());
    *(events + 1) = "300";

    Finished run = runMonkey(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("\n1 passed, 0 failed\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("StartMenuScene"), std::string::npos) << "it got past the splash";
}

}  // namespace
