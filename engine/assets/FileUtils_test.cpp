/*
 * Checks name lookup, reading, resetting and concurrent use of FileUtils against real files in a
 * temporary folder and files registered in memory. The tests share the one process-wide instance,
 * so each has to set up its own root and search path from the defaults. Files on disk carry short
 * distinct contents, which lets a test tell which copy was read.
 */
#include "engine/assets/FileUtils.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/testing/TestPng.h"

namespace engine {
namespace {
using testing::TemporaryFolder;
using testing::writeFile;

// Resetting on both sides keeps settings from leaking in from earlier users of the instance or out
// to later ones.
class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override { files.reset(); }
    void TearDown() override { files.reset(); }

    FileUtils& files = FileUtils::instance();
    TemporaryFolder folder{"file-utils"};
};

TEST_F(FileUtilsTest, ResolvesBareAndResNamesToTheSameFile) {
    const auto& root = folder.path();
    writeFile(root / "res/btn_home.png", "home");
    writeFile(root / "res/fonts/aachenb.ttf", "font");
    writeFile(root / "top.png", "top");
    writeFile(root / "dup.png", "root copy");
    writeFile(root / "res/dup.png", "res copy");
    writeFile(root / "res/shadowed.png", "disk");
    // A directory with a picture's name: lookup must skip it, as the folder.png row expects.
    std::filesystem::create_directories(root / "res/folder.png");
    // Added before the root is set: relative entries resolve at lookup time.
    files.addSearchPath("res");
    files.setAssetRoot(root.string());
    // Unlike the search path, memory files are resolved when added, so these lines must follow
    // setAssetRoot.
    files.addMemoryFile("res/mem.png", "memory");
    files.addMemoryFile("res/shadowed.png", "memory");

    struct Row {
        const char* name;
        const char* expected;  // under the root; empty: not found
    };
    // The rows keep bare pointers from c_str, so these strings need names that outlive the table.
    const std::string absoluteHome = (root / "res/btn_home.png").string();
    const std::string absoluteMissing = (root / "res/nothing.png").string();
    const Row rows[] = {
        {"res/btn_home.png", "res/btn_home.png"},
        {"btn_home.png", "res/btn_home.png"},
        {"fonts/aachenb.ttf", "res/fonts/aachenb.ttf"},
        {"res/fonts/aachenb.ttf", "res/fonts/aachenb.ttf"},
        {"res//btn_home.png", "res/btn_home.png"},
        {"top.png", "top.png"},
        {"dup.png", "dup.png"},  // the root comes first on the path
        {"res/dup.png", "res/dup.png"},
        {"mem.png", "res/mem.png"},
        {"res/mem.png", "res/mem.png"},
        {"shadowed.png", "res/shadowed.png"},
        {"missing.png", ""},
        {"res/missing.png", ""},
        {"folder.png", ""},
        {"", ""},
        {absoluteHome.c_str(), "res/btn_home.png"},
        {absoluteMissing.c_str(), ""},
    };
    for (const Row& row : rows) {
        // Tests the first character: an empty expectation stays empty instead of turning into the
        // root folder's path.
        std::string expected = *row.expected ? (root / row.expected).string() : "";
        EXPECT_EQ(files.fullPathForFilename(row.name), expected) << "name: " << row.name;
        EXPECT_EQ(files.isFileExist(row.name), !expected.empty()) << "name: " << row.name;
    }
}

// The same lookup fails and then succeeds with only the search path changed, which also shows that
// an earlier miss is not remembered.
TEST_F(FileUtilsTest, BareNamesNeedResOnThePath) {
    writeFile(folder.path() / "res/btn_home.png", "home");
    files.setAssetRoot(folder.path().string());
    EXPECT_EQ(files.fullPathForFilename("btn_home.png"), "");
    EXPECT_EQ(files.searchPaths(), std::vector<std::string>{""});
    files.addSearchPath("res");
    EXPECT_EQ(files.fullPathForFilename("btn_home.png"),
              (folder.path() / "res/btn_home.png").string());
    EXPECT_EQ(files.searchPaths(), (std::vector<std::string>{"", "res"}));
}

TEST_F(FileUtilsTest, ReadsWholeFilesFromDiskAndMemory) {
    // The explicit length of 14 is needed because the data contains zero bytes, where a plain C
    // string would end.
    const std::string binary("\x89PNG\0\r\n\x1a\n\0\0end", 14);
    writeFile(folder.path() / "res/binary.dat", binary);
    writeFile(folder.path() / "res/shadowed.txt", "disk");
    files.setAssetRoot(folder.path().string());
    files.addSearchPath("res");
    files.addMemoryFile("res/shadowed.txt", "memory");

    EXPECT_EQ(files.getDataFromFile("binary.dat"), binary);
    EXPECT_EQ(files.getDataFromFile("res/shadowed.txt"), "memory");
    EXPECT_EQ(files.getDataFromFile("missing.txt"), "");

    // With the overlay gone, the same full path falls through to the copy on disk.
    files.clearMemoryFiles();
    EXPECT_EQ(files.getDataFromFile("shadowed.txt"), "disk");
}

// Covers both ways of reading: large.bin goes through the buffer sized in advance, while the empty
// file and the one under /proc report size 0 and are read in chunks. The /proc name is absolute,
// so the asset root plays no part in finding it.
TEST_F(FileUtilsTest, ReadsLargeEmptyAndSizelessFilesWhole) {
    std::string large(3'000'017, '\0');
    // The pattern repeats every 251 bytes, which does not divide 64 KiB, so a lost or repeated
    // block of that size would shift the contents and fail the comparison.
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 7919 % 251);
    writeFile(folder.path() / "large.bin", large);
    writeFile(folder.path() / "empty.txt", "");
    files.setAssetRoot(folder.path().string());

    EXPECT_EQ(files.getDataFromFile("large.bin"), large);
    EXPECT_TRUE(files.isFileExist("empty.txt"));
    EXPECT_EQ(files.getDataFromFile("empty.txt"), "");
    // A file that tells no size until it is read.
    EXPECT_EQ(files.getDataFromFile("/proc/self/status").rfind("Name:", 0), 0u);
}

TEST_F(FileUtilsTest, ResetForgetsEverySetting) {
    files.setAssetRoot(folder.path().string());
    // Neither folder exists, which does not matter: the paths are stored without being checked.
    files.setSearchPaths({"res", "other"});
    files.setWritablePath("/tmp/data");
    files.addMemoryFile("a.txt", "a");
    EXPECT_EQ(files.getWritablePath(), "/tmp/data");

    files.reset();
    EXPECT_EQ(files.assetRoot(), "");
    EXPECT_EQ(files.searchPaths(), std::vector<std::string>{""});
    EXPECT_EQ(files.getWritablePath(), "");
    // The absolute name bypasses the cleared root and search path. Nothing was written to disk
    // there, so only a leftover memory file could make it exist.
    EXPECT_FALSE(files.isFileExist((folder.path() / "a.txt").string()));
}

// Meaningful under ThreadSanitizer: a worker reads while the main thread
// registers files and changes the path.
TEST_F(FileUtilsTest, WorkerReadsWhileTheMainThreadRegisters) {
    files.setAssetRoot(folder.path().string());
    files.addMemoryFile("res/atlas.plist", "atlas");
    files.addSearchPath("res");
    // Each read must find the atlas: the new entries have other keys, and the added folders come
    // after "res", so the first match stays the same.
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i)
            EXPECT_EQ(files.getDataFromFile("atlas.plist"), "atlas");
    });
    for (int i = 0; i < 200; ++i) {
        files.addMemoryFile("res/extra" + std::to_string(i) + ".png", "x");
        files.addSearchPath("more");
    }
    // Joining before the test ends keeps the worker from running into TearDown's reset, which
    // would remove the atlas.
    worker.join();
}

}  // namespace
}  // namespace engine
