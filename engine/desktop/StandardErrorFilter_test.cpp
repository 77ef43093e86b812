/*
 * Checks the filter from outside: standard error is sent to a named temporary file, the filter
 * runs inside that, and the file is read back as the text a user would have seen. The filter
 * therefore saves and restores a descriptor that is itself already redirected.
 */
#include "engine/desktop/StandardErrorFilter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace engine::desktop {
namespace {

namespace fs = std::filesystem;

// What the code writes to standard error, read back from a file it goes to.
std::string standardErrorOf(const std::function<void()>& code) {
    std::string path = (fs::temp_directory_path() / "stderr-filter-XXXXXX").string();
    // mkstemp replaces the X's in place, so path holds the real file name afterwards, for reading
    // and removing.
    int file = mkstemp(path.data());
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    dup2(file, STDERR_FILENO);
    code();
    // Pushes out buffered text while the descriptor still leads to the file.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    close(file);
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(path);
    return text;
}

TEST(StandardErrorFilterTest, DropsOnlyTheLinesThatBeginWithAPrefix) {
    std::string written = standardErrorOf([] {
        filterStandardError(
            [] {
                std::fputs("ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default\n",
                           stderr);
                std::cerr << "cannot open the sound device\n";
                // A library that writes to the descriptor itself.
                const char raw[] = "ALSA lib conf.c:5180: error\n";
                (void)!write(STDERR_FILENO, raw, sizeof raw - 1);
                // The prefix stands inside this line, not at its start, so the line must stay.
                std::cerr << "an error of ours that mentions ALSA lib\n";
                std::fputs("last line without an end", stderr);
            },
            {"ALSA lib "});
    });
    EXPECT_EQ(written,
              "cannot open the sound device\n"
              "an error of ours that mentions ALSA lib\n"
              "last line without an end");
}

TEST(StandardErrorFilterTest, StandardErrorIsItselfAgainAfterwards) {
    std::string written = standardErrorOf([] {
        filterStandardError([] { std::fputs("ALSA lib noise\n", stderr); }, {"ALSA lib "});
        // Begins with the dropped prefix, yet must come through, because filtering ends with the
        // call.
        std::fputs("ALSA lib after the filter\n", stderr);
    });
    EXPECT_EQ(written, "ALSA lib after the filter\n");
}

}  // namespace
}  // namespace engine::desktop
