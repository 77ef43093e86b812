/*
 * Drives the process-wide store against real files: tests set values, flush or reload, then check
 * memory through the getters and the disk through readFile or raw bytes. The tests share one
 * store, so the fixture points it at an emptied folder before a test and detaches it afterwards,
 * which also discards the entries in memory. Helpers stand in for bad surroundings: a file-size
 * limit acts as a full disk, a pipe collects standard error, and odd things are put where a
 * regular file belongs. The last test forks a writer, kills it after a varying delay, and checks
 * that the file holds one whole state.
 */
#include "engine/platform/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/FormatFixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Replaces earlier content. The temporary stream is closed at the end of the statement, so the
// bytes can be read back by the next one.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Gives every test an empty data folder of its own and leaves the store
// without one afterwards.
class KeyValueStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test programs running at the same time apart, the test name keeps
        // tests apart: process 71 running KeysAreCaseSensitive gets
        // "store-71-KeysAreCaseSensitive".
        folder_ = fs::temp_directory_path() /
                  ("store-" + std::to_string(::getpid()) + "-" + test->name());
        // Process ids are reused, so a run that died early may have left a folder of this name
        // with files in it.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Has to follow the emptying of the folder: this call loads whatever file it finds, and
        // replaces the entries the preceding test left in memory.
        store().setDataFolder(folder_.string());
    }
    void TearDown() override {
        store().setDataFolder("");
        fs::remove_all(folder_);
    }

    // Static, so that lambdas which do not capture the fixture, such as failTimes and the writer
    // threads, can call it.
    static KeyValueStore& store() { return KeyValueStore::instance(); }
    fs::path storeFile() const { return folder_ / KeyValueStore::kFileName; }

    // A valid file holding one entry of each type.
    std::string validFile() {
        store().setBool("sound_music_enable", false);
        store().setInt("curr_test_scene", 18);
        store().setDouble("timeToShowAds_ver3", 4600.5);
        // An ASSERT returns without a value and so cannot stand in a function that returns a
        // string; the expectation records the failure and the test goes on.
        EXPECT_TRUE(store().flush());
        return readBytes(storeFile());
    }

    fs::path folder_;
};

TEST_F(KeyValueStoreTest, ReadsBackEachTypeAsWritten) {
    store().setBool("flag", true);
    store().setInt("lowest", std::numeric_limits<int32_t>::min());
    store().setInt("highest", std::numeric_limits<int32_t>::max());
    // Compared exactly below, with no tolerance: one third has no finite binary form, so any
    // rounding on the way would show.
    store().setDouble("third", 1.0 / 3.0);
    EXPECT_TRUE(store().getBool("flag", false));
    EXPECT_EQ(store().getInt("lowest", 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store().getInt("highest", 0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store().getDouble("third", 0.0), 1.0 / 3.0);
}

TEST_F(KeyValueStoreTest, KeyNeverWrittenReadsAsTheDefaultPassed) {
    // Asking with both defaults shows that the answer is the argument passed and not a fixed
    // value.
    EXPECT_TRUE(store().getBool("sound_music_enable", true));
    EXPECT_FALSE(store().getBool("sound_music_enable", false));
    EXPECT_EQ(store().getInt("curr_test_scene", 18), 18);
    EXPECT_EQ(store().getInt("curr_test_scene", 0), 0);
    EXPECT_EQ(store().getDouble("timeToShowAds_ver3", -2.5), -2.5);
    // Reading a missing key must not create an entry, as indexing a map would.
    EXPECT_TRUE(store().entries().empty());
}

TEST_F(KeyValueStoreTest, KeysAreCaseSensitive) {
    store().setInt("GameStart", 5);
    EXPECT_EQ(store().getInt("gamestart", 7), 7);
    EXPECT_EQ(store().getInt("GameStart", 7), 5);
}

TEST_F(KeyValueStoreTest, KeyOfAnotherTypeReadsAsTheDefault) {
    store().setBool("b", true);
    store().setInt("i", 1);
    store().setDouble("d", 1.0);
    // The defaults differ from what a conversion would give: true read as an int would be 1, not
    // 9, and the int 1 read as a bool would be true, not false.
    EXPECT_EQ(store().getInt("b", 9), 9);
    EXPECT_EQ(store().getDouble("b", 9.0), 9.0);
    EXPECT_FALSE(store().getBool("i", false));
    EXPECT_EQ(store().getDouble("i", 9.0), 9.0);
    EXPECT_FALSE(store().getBool("d", false));
    EXPECT_EQ(store().getInt("d", 9), 9);
}

TEST_F(KeyValueStoreTest, WriteOfAnotherTypeReplacesTheValueAndItsType) {
    store().setInt("key", 3);
    store().setBool("key", true);
    EXPECT_EQ(store().entries().at("key"), KeyValueStore::Value(true));
    // The default 0 tells apart the two ways to go wrong: the old value would read as 3, a
    // converted bool as 1.
    EXPECT_EQ(store().getInt("key", 0), 0);
}

TEST_F(KeyValueStoreTest, FlushedEntriesSurviveAReload) {
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    store().setBool("on", true);
    store().setBool("off", false);
    store().setInt("negative", -42);
    // The smallest positive double; a text form with too few digits or a reader that drops
    // subnormals would turn it into another value or zero.
    store().setDouble("tiny", 5e-324);
    store().setDouble("infinite", -std::numeric_limits<double>::infinity());
    store().setDouble("nan", notANumber);
    // Keys may hold any bytes, the format's own separators included.
    store().setInt("with space: and\nnewline\nend 1 00000000", 7);
    // An empty key is a key like others; by the file format its entry is "i 0: 8".
    store().setInt("", 8);
    store().setBool("Đi học", true);
    ASSERT_TRUE(store().flush());
    const auto written = store().entries();

    // Detaching empties the memory first, so whatever is found after the second call has come from
    // the file.
    store().setDataFolder("");
    store().setDataFolder(folder_.string());
    ASSERT_EQ(store().entries().size(), written.size());
    for (const auto& [key, value] : written) {
        ASSERT_TRUE(store().entries().contains(key)) << key;
        const auto loaded = store().entries().at(key);
        // Checks the type by itself, because the comparison of values is skipped for the NaN
        // entry.
        EXPECT_EQ(loaded.index(), value.index()) << key;
        // A NaN is unequal to itself, so comparing the two values would fail even after a perfect
        // reload; isnan checks it below.
        if (key != "nan") {
            EXPECT_EQ(loaded, value) << key;
        }
    }
    EXPECT_TRUE(std::isnan(store().getDouble("nan", 0.0)));
    EXPECT_EQ(store().getDouble("tiny", 0.0), 5e-324);
}

TEST_F(KeyValueStoreTest, UnflushedWritesAreNotOnDisk) {
    store().setInt("flushed", 1);
    ASSERT_TRUE(store().flush());
    store().setInt("pending", 2);
    // Reads the file apart from the store, so the pending value still in memory cannot show up in
    // the result.
    const auto onDisk = KeyValueStore::readFile(store().filePath());
    ASSERT_TRUE(onDisk);
    EXPECT_TRUE(onDisk->contains("flushed"));
    EXPECT_FALSE(onDisk->contains("pending"));
}

TEST_F(KeyValueStoreTest, ReadsTheFormatAsDocumented) {
    // The example of the format's documentation.
    writeBytes(storeFile(), formatFixture("settings.store"));
    // SetUp loaded the folder while it was still empty; the file written since is picked up only
    // by loading again.
    store().setDataFolder(folder_.string());
    // Comparing the maps compares types too: an int 4600 in place of the double 4600.0 would fail.
    const KeyValueStore::Entries expected = {{"sound_music_enable", true},
                                             {"curr_test_scene", int32_t{18}},
                                             {"timeToShowAds_ver3", 4600.0}};
    EXPECT_EQ(store().entries(), expected);
}

TEST_F(KeyValueStoreTest, MissingFileGivesAnEmptyStoreAndKeepsNothingAside) {
    store().setDataFolder((folder_ / "not yet made").string());
    EXPECT_TRUE(store().entries().empty());
    store().setInt("first", 1);
    EXPECT_TRUE(store().flush()) << "the data folder is made on the first flush";
    EXPECT_TRUE(KeyValueStore::readFile(store().filePath()));
    // One directory entry means the store file alone: no ".corrupt" file was kept for the missing
    // file and no new file is left from the flush.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "not yet made"), {}), 1);
}

TEST_F(KeyValueStoreTest, EveryTruncationOfAValidFileIsRejected) {
    const std::string whole = validFile();
    // Shows that the uncut file is accepted, so the rejections below are due to the cut.
    ASSERT_TRUE(KeyValueStore::readFile(storeFile().string()));
    // Runs from the empty file up to a file that lacks just its last byte; the whole length is
    // left out because it is valid.
    for (size_t length = 0; length < whole.size(); ++length) {
        writeBytes(storeFile(), whole.substr(0, length));
        EXPECT_FALSE(KeyValueStore::readFile(storeFile().string())) << "cut to " << length;
    }
}

TEST_F(KeyValueStoreTest, EveryFlippedBitOfAValidFileIsRejected) {
    const std::string whole = validFile();
    for (size_t at = 0; at < whole.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string garbled = whole;
            // The flips reach the trailer as well. Flipping bit 5 of a checksum digit "e" (0x65)
            // gives "E" (0x45), the same number in hexadecimal, so a reader that accepts either
            // case would fail here.
            garbled[at] = static_cast<char>(garbled[at] ^ (1 << bit));
            writeBytes(storeFile(), garbled);
            EXPECT_FALSE(KeyValueStore::readFile(storeFile().string()))
                << "byte " << at << " bit " << bit;
        }
    }
}

TEST_F(KeyValueStoreTest, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string whole = validFile();
    struct Case {
        const char* name;
        std::string content;
    };
    // Built from the bytes in memory, as the loop deletes the file that validFile wrote.
    const Case cases[] = {
        {"empty", ""},
        {"garbage", "\x89PNG\r\n\x1a\n not a store at all"},
        {"truncated", whole.substr(0, whole.size() / 2)},
        {"trailing bytes", whole + "x"},
    };
    for (const auto& row : cases) {
        // Also clears the ".corrupt" file of the preceding case; otherwise the next one would be
        // kept as ".corrupt.1" and the check of its content would read the wrong file.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        writeBytes(storeFile(), row.content);
        store().setDataFolder(folder_.string());
        EXPECT_TRUE(store().entries().empty()) << row.name;
        EXPECT_FALSE(fs::exists(storeFile())) << row.name;
        EXPECT_EQ(readBytes(storeFile().string() + ".corrupt"), row.content) << row.name;
        // The valid file held false under this key, so true can only be the default: nothing was
        // salvaged from the damaged content.
        EXPECT_TRUE(store().getBool("sound_music_enable", true)) << row.name;
    }
}

TEST_F(KeyValueStoreTest, EarlierKeptFilesAreNeverOverwritten) {
    const std::string kept = storeFile().string() + ".corrupt";
    // None of these is a valid store, so each load moves the file away and frees the path for the
    // next. The first takes the plain ".corrupt" name, the later ones the numbers 1 and 2.
    for (const char* content : {"first", "second", "third"}) {
        writeBytes(storeFile(), content);
        store().setDataFolder(folder_.string());
    }
    EXPECT_EQ(readBytes(kept), "first");
    EXPECT_EQ(readBytes(kept + ".1"), "second");
    EXPECT_EQ(readBytes(kept + ".2"), "third");
}

// Makes every write beyond a few bytes fail, as a full disk would, for as
// long as it lives; permissions would not stop a test run as root.
class FullDisk {
  public:
    FullDisk() {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it
        // lets the write fail with an error instead, so this must be in place before the limit
        // drops.
        previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = saved_;
        // Lowers the soft limit and leaves the hard one, because a process without privileges may
        // raise the soft limit back but never the hard one.
        tiny.rlim_cur = kBytesThatFit;
        ::setrlimit(RLIMIT_FSIZE, &tiny);
    }
    // Undoes the constructor in reverse: the limit is lifted before the signal gets its old
    // handling back, so no write can meet the limit with the default action in force.
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, previousHandler_);
    }
    // A copy's destructor would lift the limit while the original is still meant to hold it.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    // Less than the 17 bytes of the header line, so even the flush of an empty store fails.
    static constexpr rlim_t kBytesThatFit = 8;
    rlimit saved_{};
    sighandler_t previousHandler_ = SIG_DFL;
};

// The lines the store writes to standard error while `action` runs. They
// go through a pipe, which a full disk does not stop.
template <class Action>
std::vector<std::string> storeMessages(Action action) {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    std::string captured;
    // Drains the pipe while the action runs. A pipe holds a limited number of bytes, and with
    // nobody reading, a talkative action would block for good.
    std::thread reader([&captured, in = ends[0]] {
        char buffer[512];
        // Ends when the last write end is closed. That happens when standard error is put back
        // below, since ends[1] itself was closed right after being duplicated.
        for (ssize_t n; (n = ::read(in, buffer, sizeof buffer)) > 0;)
            captured.append(buffer, static_cast<size_t>(n));
    });
    // Sends text buffered earlier to the real standard error, so it is not counted among the
    // action's messages.
    std::fflush(stderr);
    const int savedStderr = ::dup(STDERR_FILENO);
    ::dup2(ends[1], STDERR_FILENO);
    ::close(ends[1]);
    action();
    std::fflush(stderr);
    ::dup2(savedStderr, STDERR_FILENO);
    ::close(savedStderr);
    // Must come before the captured text is used, as the thread appends to it until it ends, and
    // before the read end is closed under it.
    reader.join();
    ::close(ends[0]);

    std::istringstream lines(captured);
    std::vector<std::string> messages;
    for (std::string line; std::getline(lines, line);) {
        // Skips lines from other sources, such as the test framework's own output.
        if (line.starts_with("store: "))
            messages.push_back(line);
    }
    return messages;
}

// Things that can lie at a path instead of a regular file.
struct OddThing {
    const char* name;
    void (*make)(const fs::path& at, const fs::path& folder);
};

// Has the form of a store without entries, so that a link to it is refused for being a link and
// not for the content behind it.
constexpr const char* kEmptyStore = "tandorel-store 1\nend 0 592731d5\n";

// The link has to stay last: the tests empty the folder at the start of each turn, and after the
// loop they read the "elsewhere" file that the last turn made.
const OddThing kOddThings[] = {
    {"an empty folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }},
    {"a folder with files",
     [](const fs::path& at, const fs::path&) {
         fs::create_directories(at / "inner");
         writeBytes(at / "inner" / "file", "x");
     }},
    {"a pipe",
     [](const fs::path& at, const fs::path&) { EXPECT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
    {"a link to a store file elsewhere",
     [](const fs::path& at, const fs::path& folder) {
         writeBytes(folder / "elsewhere", kEmptyStore);
         fs::create_symlink(folder / "elsewhere", at);
     }},
};

TEST_F(KeyValueStoreTest, AnythingButARegularFileAtThePathIsKeptAsideAndNeverBlocks) {
    for (const OddThing& thing : kOddThings) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        thing.make(storeFile(), folder_);
        // Opening a pipe for reading normally waits for a writer. There is none here, so a plain
        // open would hang the test at this line.
        EXPECT_FALSE(KeyValueStore::readFile(storeFile().string())) << thing.name;
        store().setDataFolder(folder_.string());
        EXPECT_TRUE(store().entries().empty()) << thing.name;
        const fs::path kept = storeFile().string() + ".corrupt";
        // symlink_status looks at the link itself; without it the check would follow the link and
        // report on its target.
        EXPECT_TRUE(fs::exists(fs::symlink_status(kept))) << thing.name << " is not kept aside";
        EXPECT_FALSE(fs::exists(fs::symlink_status(storeFile()))) << thing.name;
        store().setInt("n", 5);
        EXPECT_TRUE(store().flush()) << thing.name;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(storeFile()))) << thing.name;
        const auto onDisk = KeyValueStore::readFile(storeFile().string());
        ASSERT_TRUE(onDisk) << thing.name;
        // The odd thing was loaded as an empty store, so "n" is the single entry.
        EXPECT_EQ(onDisk->size(), 1u) << thing.name;
    }
    // What a link pointed at is not touched.
    EXPECT_EQ(readBytes(folder_ / "elsewhere"), kEmptyStore);
}

TEST_F(KeyValueStoreTest, ALeftOverNewFileOfAnyKindIsReplaced) {
    const fs::path newFile = storeFile().string() + ".new";
    for (const OddThing& thing : kOddThings) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        store().setDataFolder(folder_.string());
        thing.make(newFile, folder_);
        std::vector<std::string> messages;
        // The first flush meets the odd thing; the next two show that it is gone for good and that
        // a flush leaves nothing in the way of its successor.
        for (int32_t n = 1; n <= 3; ++n) {
            store().setInt("n", n);
            messages = storeMessages([&] { EXPECT_TRUE(store().flush()) << thing.name; });
            // The streamed part is evaluated only when the expectation fails, so front() is never
            // called on an empty vector.
            EXPECT_TRUE(messages.empty()) << thing.name << ": " << messages.front();
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(newFile))) << thing.name;
        const auto onDisk = KeyValueStore::readFile(storeFile().string());
        ASSERT_TRUE(onDisk) << thing.name;
        EXPECT_EQ(onDisk->at("n"), KeyValueStore::Value(int32_t{3})) << thing.name;
    }
    EXPECT_EQ(readBytes(folder_ / "elsewhere"), kEmptyStore) << "a flush wrote through the link";
}

TEST_F(KeyValueStoreTest, ThreadsThatWriteAndFlushAtOnceLoseNothing) {
    constexpr int kThreads = 4;
    constexpr int32_t kWritesEach = 20;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread has a key of its own, so the value found under it can come from that thread
        // alone.
        threads.emplace_back([t] {
            const std::string key = "thread_" + std::to_string(t);
            for (int32_t n = 1; n <= kWritesEach; ++n) {
                store().setInt(key, n);
                EXPECT_TRUE(store().flush());
                // What a thread has flushed is on disk when flush returns.
                const auto onDisk = KeyValueStore::readFile(store().filePath());
                ASSERT_TRUE(onDisk);
                // Another thread may have replaced the file since this flush, but a flush writes
                // the whole store, and in it this key still holds n because its one writer is
                // waiting here.
                EXPECT_EQ(onDisk->at(key), KeyValueStore::Value(n));
            }
        });
    }
    // The main thread reads and writes meanwhile, as a scene would.
    for (int i = 0; i < kThreads * kWritesEach; ++i) {
        // Adds contention on the lock; the value itself is not checked.
        store().setBool("sound_music_enable", i % 2 == 0);
        (void)store().getInt("thread_0", 0);
        (void)store().entries();
    }
    for (auto& thread : threads)
        thread.join();
    ASSERT_TRUE(store().flush());
    const auto onDisk = KeyValueStore::readFile(store().filePath());
    ASSERT_TRUE(onDisk);
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(onDisk->at("thread_" + std::to_string(t)), KeyValueStore::Value(kWritesEach))
            << t;
    }
}

TEST_F(KeyValueStoreTest, FailedFlushKeepsTheLastGoodFileAndTheValuesInMemory) {
    store().setInt("n", 1);
    ASSERT_TRUE(store().flush());
    const std::string good = readBytes(storeFile());
    {
        // Lives in a block of its own, so the disk has room again before the flush that must
        // succeed.
        FullDisk full;
        store().setInt("n", 2);
        EXPECT_FALSE(store().flush());
    }
    EXPECT_EQ(store().getInt("n", 0), 2);
    EXPECT_EQ(readBytes(storeFile()), good);
    EXPECT_FALSE(fs::exists(storeFile().string() + ".new")) << "the part-written file is left";
    EXPECT_TRUE(store().flush()) << "the store goes on once the disk has room";
    EXPECT_EQ(KeyValueStore::readFile(storeFile().string())->at("n"), KeyValueStore::Value(2));
}

TEST_F(KeyValueStoreTest, AFailingSaveIsSaidOnceAndAgainOnlyWhenItChangesOrAfterItRecovers) {
    // The last reported failure is kept in the shared store and may stem from an earlier test. A
    // successful flush clears it, so the count below starts afresh.
    ASSERT_TRUE(store().flush());
    auto failTimes = [](int times) {
        for (int i = 0; i < times; ++i) {
            store().setInt("n", i);
            EXPECT_FALSE(store().flush());
        }
    };
    std::vector<std::string> messages = storeMessages([&] {
        FullDisk full;
        failTimes(20);
    });
    ASSERT_EQ(messages.size(), 1u) << "one line for twenty failed saves";
    EXPECT_NE(messages[0].find(storeFile().string()), std::string::npos) << messages[0];

    // Another cause of failure is another line.
    messages = storeMessages([&] {
        // No flush has succeeded since the twenty failures, so these two fail in the known way and
        // add no line.
        FullDisk full;
        failTimes(2);
        fs::remove(storeFile());
        // The size limit does not stop a folder from being made. The disk is still full, so the
        // new message is expected only if the thing at the path is examined before the write
        // fails.
        fs::create_directory(storeFile());
        failTimes(3);
        // Clears the path, as the next step needs a flush that succeeds.
        fs::remove(storeFile());
    });
    ASSERT_EQ(messages.size(), 1u) << "the same full disk is not said again, the folder is";
    EXPECT_NE(messages[0].find("not a regular file"), std::string::npos) << messages[0];

    // After a save that worked, the next failure is said again.
    messages = storeMessages([&] {
        EXPECT_TRUE(store().flush());
        // Declared after the good flush, since the limit holds from this point to the end of the
        // lambda.
        FullDisk full;
        failTimes(3);
    });
    EXPECT_EQ(messages.size(), 2u) << "the recovery, then the new failure";
}

TEST_F(KeyValueStoreTest, WithoutDataFolderNothingIsWritten) {
    // Drops the folder that SetUp gave the store.
    store().setDataFolder("");
    store().setInt("n", 1);
    EXPECT_EQ(store().filePath(), "");
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(store().getInt("n", 0), 1);
}

// One state of the writer below: every key derived from the one counter.
constexpr int kCounterKeys = 64;

// For n = 3 the 64 counters hold 3, "odd" is true and "half" is 3.5, so a mixture of two states
// gives itself away. The calls are separate, not one atomic step; the child has one thread, so no
// flush falls between them.
void writeState(KeyValueStore& store, int32_t n) {
    for (int k = 0; k < kCounterKeys; ++k)
        store.setInt("counter_" + std::to_string(k), n);
    store.setBool("odd", n % 2 == 1);
    store.setDouble("half", n + 0.5);
}

// The counter of a state written by writeState, or -1 when the entries are
// not one such state.
int32_t counterOf(const KeyValueStore::Entries& entries) {
    // The 64 counters plus "odd" and "half" make 66 entries.
    if (entries.size() != kCounterKeys + 2)
        return -1;
    const auto* first = std::get_if<int32_t>(&entries.at("counter_0"));
    if (first == nullptr)
        return -1;
    const int32_t n = *first;
    for (int k = 0; k < kCounterKeys; ++k) {
        const auto found = entries.find("counter_" + std::to_string(k));
        if (found == entries.end() || found->second != KeyValueStore::Value(n))
            return -1;
    }
    if (entries.at("odd") != KeyValueStore::Value(n % 2 == 1))
        return -1;
    if (entries.at("half") != KeyValueStore::Value(n + 0.5))
        return -1;
    return n;
}

// The child of the crash test: flushes rising states until it is killed. It
// signals once its first state is on disk. Nothing of the test framework runs
// here, and it leaves by _exit so that no exit handler of the parent's runs.
[[noreturn]] void runWriter(const std::string& folder, int readyPipe) {
    constexpr int32_t kMostFlushes = 20000;  // ends the child if the kill never comes
    auto& store = KeyValueStore::instance();
    // The child has its own copy of the store after the fork, so this does not move the parent's.
    store.setDataFolder(folder);
    for (int32_t n = 1; n <= kMostFlushes; ++n) {
        writeState(store, n);
        // The exit codes tell the parent what went wrong: 2 for a failed flush, 3 for a signal
        // that could not be sent.
        if (!store.flush())
            ::_exit(2);
        // Sent after the flush, so once the parent has read the byte there is a complete file to
        // find.
        if (n == 1 && ::write(readyPipe, "r", 1) != 1)
            ::_exit(3);
    }
    ::_exit(0);
}

TEST_F(KeyValueStoreTest, WriterKilledAtAnyMomentLeavesOneWholeEarlierState) {
    constexpr int kRuns = 50;
    constexpr int kLongestDelayMicroseconds = 4000;
    // The fixed seed repeats the same delays from run to run; where in a flush the kill lands
    // still depends on scheduling.
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> delays(0, kLongestDelayMicroseconds);

    for (int run = 0; run < kRuns; ++run) {
        const fs::path folder = folder_ / ("run" + std::to_string(run));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        // The threads of the other tests have been joined by now, so nobody holds the store's lock
        // and the child's copy of it is free.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            runWriter(folder.string(), ready[1]);
        }
        ::close(ready[1]);
        char signal = 0;
        // If the child dies before signalling, this returns 0 instead of waiting for ever, because
        // the parent has already closed its own write end.
        const bool started = ::read(ready[0], &signal, 1) == 1;
        ::close(ready[0]);
        if (started)
            ::usleep(static_cast<useconds_t>(delays(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is gone, so the file can no longer change while it is read. The
        // check of started comes after it, so that a failure leaves no child behind.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(started) << "run " << run << ": the writer failed before its first flush";
        // Two endings are fine: killed by the signal, or all flushes done before it came.
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "run " << run << ": the writer failed, status " << status;

        const auto onDisk = KeyValueStore::readFile((folder / KeyValueStore::kFileName).string());
        ASSERT_TRUE(onDisk) << "run " << run << ": the file does not read back whole";
        // State 1 was on disk before the kill, so at least 1 is expected; counterOf gives -1 for a
        // mixture.
        EXPECT_GE(counterOf(*onDisk), 1) << "run " << run << ": not one state of the writer";
    }
}

}  // namespace
}  // namespace engine
