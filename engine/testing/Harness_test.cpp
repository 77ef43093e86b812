/*
 * Checks that a harness reads assets from folders a test names, not from the process's working
 * folder, and that the FileUtils singleton comes out of it reset. InFolder switches the working
 * folder for the length of a scope, so the first test can plant decoy files there.
 */
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/FileUtils.h"
#include "engine/testing/TestPng.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// Runs the test from the given folder, as a developer runs a test program
// from the build folder, and goes back to where it was.
class InFolder {
  public:
    // The old folder is saved in the initializer, before the body switches away from it.
    explicit InFolder(const fs::path& folder) : previous_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~InFolder() {
        // The error-code overload reports failure without throwing, as a destructor must not
        // throw.
        std::error_code ignored;
        fs::current_path(previous_, ignored);
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    fs::path previous_;
};

TEST(HarnessFiles, TheWorkingFolderIsNotReadWhateverTheName) {
    TemporaryFolder working("harness-working");
    writeFile(working.path() / "res/button.png", "from the working folder");
    writeFile(working.path() / "res/laid.png", "from the working folder");
    writeFile(working.path() / "top.png", "from the working folder");
    // Declared after `working`, so it is destroyed first and the process has left the folder
    // before that is removed.
    InFolder here(working.path());

    Harness harness;
    auto& files = FileUtils::instance();
    files.addSearchPath("res");
    files.addMemoryFile("laid.png", "laid out by the test");

    struct Row {
        const char* name;
        const char* bytes;  // empty: not found
    };
    const Row rows[] = {
        {"button.png", ""},   {"res/button.png", ""},
        {"top.png", ""},      {"laid.png", "laid out by the test"},
        {"res/laid.png", ""},
    };
    // An empty string expects both no such file and empty data. laid.png lies in memory as well as
    // in the working folder, and the memory bytes must win.
    for (const Row& row : rows) {
        EXPECT_EQ(files.isFileExist(row.name), row.bytes[0] != '\0') << row.name;
        EXPECT_EQ(files.getDataFromFile(row.name), row.bytes) << row.name;
    }
}

TEST(HarnessFiles, AFolderTheTestNamesIsReadAndNothingIsLeftForTheNextTest) {
    TemporaryFolder assets("harness-assets");
    writeFile(assets.path() / "res/button.png", "from the test's folder");
    // Kept outside the scope, to check after the harness has ended that its folder is gone.
    std::string harnessRoot;
    {
        Harness harness;
        harnessRoot = FileUtils::instance().assetRoot();
        EXPECT_TRUE(fs::is_directory(harnessRoot));
        EXPECT_TRUE(fs::is_empty(harnessRoot));
        FileUtils::instance().setAssetRoot(assets.path().string());
        FileUtils::instance().addSearchPath("res");
        EXPECT_EQ(FileUtils::instance().getDataFromFile("button.png"), "from the test's folder");
    }
    EXPECT_EQ(FileUtils::instance().assetRoot(), "");
    EXPECT_EQ(FileUtils::instance().searchPaths(), std::vector<std::string>{""});
    EXPECT_FALSE(fs::exists(harnessRoot)) << harnessRoot;

    Harness next;
    EXPECT_NE(FileUtils::instance().assetRoot(), harnessRoot);
    EXPECT_FALSE(FileUtils::instance().isFileExist("button.png"));
}

}  // namespace
}  // namespace engine::testing
