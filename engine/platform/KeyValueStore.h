#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The persistent key-value store: bool, 32-bit int and double values under
// case-sensitive string keys, kept in one file in the user's data folder.
//
// Safe from any thread: one lock serialises reads, writes and flushes, so a
// thread that writes and flushes has its value on disk when flush returns,
// whatever the main thread is doing.
//
// The file is text. A header line, one line per entry, and a trailer line
// that gives the number of entries and the CRC-32 of every byte before it:
//
//     tandorel-store 1
//     b 18:sound_music_enable 1
//     i 15:curr_test_scene 18
//     d 18:timeToShowAds_ver3 4600
//     end 3 18eb4622
//
// An entry is its type letter (b, i, d), the length of the key in bytes, a
// colon, the key, a space and the value: 0 or 1, a decimal integer, or the
// shortest decimal that reads back as the same double. The length lets a key
// hold any bytes. A file that breaks any of these rules, lacks its trailer or
// fails its checksum is not a store: it is kept aside and the store starts
// empty. Only regular files are read or replaced: a folder, a pipe or a
// symbolic link at the store's path is kept aside in the same way.
//
// A flush never edits the file in place: it writes the whole store to a new
// file beside it, syncs that to disk, renames it over the old one and syncs
// the folder, so that a crash at any moment leaves either the old or the new
// content. A left-over new file of any kind is replaced.
//
// A flush that fails is said once on standard error, and again only when
// the failure changes or after a flush has succeeded; the store goes on
// working in memory and the last good file stays as it was.
class KeyValueStore {
  public:
    using Value = std::variant<bool, int32_t, double>;
    using Entries = std::map<std::string, Value>;

    // The name of the store's file inside the data folder.
    static constexpr const char* kFileName = "settings.store";

    // The store of the process; created empty, with no data folder, on first use.
    static KeyValueStore& instance();

    // The value under the key, or the default when the key was never written
    // or holds a value of another type.
    bool getBool(const std::string& key, bool defaultValue) const;
    int32_t getInt(const std::string& key, int32_t defaultValue) const;
    double getDouble(const std::string& key, double defaultValue) const;

    // Sets the key to the value, whatever type it held before. In memory
    // only until the next flush.
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int32_t value);
    void setDouble(const std::string& key, double value);

    // Puts the whole store on disk, atomically. Answers false when the new
    // content could not be made safe on disk; the file then holds the content
    // of this flush or of the last one that succeeded, whole, and the values
    // in memory are unchanged. Without a data folder there is nowhere to
    // write: answers false.
    bool flush();

    // Makes the folder the user's data folder and loads the store from its
    // file, replacing everything in memory. A missing file gives an empty
    // store; a file that cannot be read is renamed to the file name plus
    // ".corrupt" (or ".corrupt.1", ".corrupt.2"... when that is taken, so
    // that no kept file is ever overwritten) and the store starts empty. An
    // empty path leaves the store without a data folder, empty.
    void setDataFolder(const std::string& folder);

    // The file the store loads from and flushes to; empty without a data folder.
    std::string filePath() const;

    // A copy of every entry in memory with its type.
    Entries entries() const;

    // Reads a store file on its own, without touching the store. None when the
    // file is missing, is not a regular file or is not a whole, valid store
    // file. Never blocks on a pipe.
    static std::optional<Entries> readFile(const std::string& path);

    // The entries of a store file's bytes; none when they are not a whole,
    // valid store file.
    static std::optional<Entries> parse(std::string_view content);

  private:
    KeyValueStore() = default;

    template <class T>
    T get(const std::string& key, T defaultValue) const;
    std::string filePathLocked() const;
    bool flushLocked();
    void reportFailure(const std::string& message);

    mutable std::mutex mutex_;
    std::string folder_;
    Entries entries_;
    // The failure last said on standard error; empty while flushes succeed.
    std::string reportedFailure_;
};

}  // namespace engine
