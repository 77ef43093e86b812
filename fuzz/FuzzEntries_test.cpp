#include "fuzz/FuzzEntries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"

namespace tandorel::fuzz {

// A reader is named by its name in the test's listing.
void PrintTo(const Entry& entry, std::ostream* out) {
    *out << entry.name;
}

namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

fs::path folderOf(const Entry& entry) {
    return fs::path(FUZZ_REGRESSIONS) / entry.name;
}

// The readers that some input has made fail.
std::vector<Entry> readersThatFailed() {
    std::vector<Entry> readers;
    for (const Entry& entry : entries()) {
        if (fs::exists(folderOf(entry)))
            readers.push_back(entry);
    }
    return readers;
}

class FuzzRegressions : public ::testing::TestWithParam<Entry> {};

// Every input that ever made a reader fail, kept in its reader's folder, is
// read again through the same entry point the fuzzer drives.
TEST_P(FuzzRegressions, EveryInputThatEverFailedIsReadSafely) {
    for (const auto& file : fs::directory_iterator(folderOf(GetParam()))) {
        SCOPED_TRACE(file.path().string());
        engine::testing::Harness harness;
        prepare();
        GetParam().run(readBytes(file.path()));
    }
}

TEST(FuzzRegressions, EveryFolderOfInputsBelongsToAReader) {
    for (const auto& folder : fs::directory_iterator(FUZZ_REGRESSIONS)) {
        EXPECT_NE(findEntry(folder.path().filename().string()), nullptr) << folder.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzRegressions, ::testing::ValuesIn(readersThatFailed()),
                         [](const ::testing::TestParamInfo<Entry>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tandorel::fuzz
