#include "engine/platform/KeyValueStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "engine/base/NumberText.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The writer starts with this exact text and the reader demands it, so after a change here files
// written before are refused and kept aside.
constexpr std::string_view kHeader = "tandorel-store 1\n";
constexpr std::string_view kTrailerWord = "end";
constexpr std::string_view kCorruptSuffix = ".corrupt";
constexpr std::string_view kNewFileSuffix = ".new";

// CRC-32 as in zip and PNG (reflected polynomial 0xEDB88320).
constexpr std::array<uint32_t, 256> makeCrcTable() {
    // Entry n is what the byte n becomes after eight single-bit steps, which lets crc32 take a
    // whole byte at a time.
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

uint32_t crc32(std::string_view bytes) {
    static constexpr auto table = makeCrcTable();
    // Starting from all ones and inverting at the end belong to the standard form; "123456789"
    // gives cbf43926. The bytes are read as unsigned so that those from 0x80 up index the table
    // correctly.
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Pads with zeros, as the reader insists on eight digits: 0x1a2b becomes "00001a2b". The ninth
// char is for the closing null.
std::string hex8(uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

template <class Number>
void appendNumber(std::string& out, Number value) {
    // Ample room for a 64-bit integer or a double. Without a precision, to_chars writes the
    // shortest text that reads back as the same double, so values survive saving and loading.
    char text[64];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    out.append(text, end);
}

// Each entry is a type letter, the key's length, the key and the value: a true "flag" becomes "b
// 4:flag 1". The length lets a key contain spaces, colons or line breaks without being escaped.
std::string serialize(const KeyValueStore::Entries& entries) {
    std::string out(kHeader);
    for (const auto& [key, value] : entries) {
        // Indexed by the variant's alternative, so the letters must stay in the order of the types
        // in Value and agree with parseValue.
        static constexpr char kTypeLetters[] = {'b', 'i', 'd'};
        out += kTypeLetters[value.index()];
        out += ' ';
        appendNumber(out, key.size());
        out += ':';
        out += key;
        out += ' ';
        std::visit(
            [&out](auto v) {
                // Booleans need a branch of their own because to_chars does not accept them.
                if constexpr (std::is_same_v<decltype(v), bool>) {
                    out += v ? '1' : '0';
                } else {
                    appendNumber(out, v);
                }
            },
            value);
        out += '\n';
    }
    // Taken before the trailer is added, so it covers the header and the entries; the reader
    // computes it over the same bytes.
    const uint32_t checksum = crc32(out);
    out += kTrailerWord;
    out += ' ';
    appendNumber(out, entries.size());
    out += ' ';
    out += hex8(checksum);
    out += '\n';
    return out;
}

// Splits off the text up to the next delimiter, consuming the delimiter.
bool takeUntil(std::string_view& rest, char delimiter, std::string_view& taken) {
    // Given "4:flag 1" and a colon, it takes "4" and leaves "flag 1". When the delimiter is
    // missing, both views stay as they were.
    const size_t at = rest.find(delimiter);
    if (at == std::string_view::npos)
        return false;
    taken = rest.substr(0, at);
    rest.remove_prefix(at + 1);
    return true;
}

std::optional<KeyValueStore::Value> parseValue(char type, std::string_view text) {
    switch (type) {
        case 'b':
            if (text == "0")
                return false;
            if (text == "1")
                return true;
            return std::nullopt;
        case 'i': {
            int32_t value = 0;
            if (readWholeNumber(text, value))
                return value;
            return std::nullopt;
        }
        case 'd': {
            double value = 0;
            if (readWholeNumber(text, value))
                return value;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

std::optional<KeyValueStore::Entries> parseContent(std::string_view content) {
    if (!content.starts_with(kHeader) || !content.ends_with('\n'))
        return std::nullopt;

    // The trailer is the last line; a key may hold newlines, the trailer never does.
    const size_t lastBreak = content.rfind('\n', content.size() - 2);
    if (lastBreak == std::string_view::npos || lastBreak + 1 < kHeader.size())
        return std::nullopt;
    const std::string_view body = content.substr(0, lastBreak + 1);
    std::string_view trailer = content.substr(lastBreak + 1);

    std::string_view word, countText, checksumText;
    size_t count = 0;
    uint32_t checksum = 0;
    if (!takeUntil(trailer, ' ', word) || word != kTrailerWord)
        return std::nullopt;
    if (!takeUntil(trailer, ' ', countText) || !readWholeNumber(countText, count))
        return std::nullopt;
    // Lower case only, so that no altered byte of the file leaves it valid.
    if (!takeUntil(trailer, '\n', checksumText) || checksumText.size() != 8 ||
        checksumText.find_first_not_of("0123456789abcdef") != std::string_view::npos ||
        !readWholeNumber(checksumText, checksum, 16) || !trailer.empty()) {
        return std::nullopt;
    }
    if (crc32(body) != checksum)
        return std::nullopt;

    KeyValueStore::Entries entries;
    std::string_view rest = body.substr(kHeader.size());
    while (!rest.empty()) {
        std::string_view typeText, lengthText, valueText;
        size_t keyLength = 0;
        if (!takeUntil(rest, ' ', typeText) || typeText.size() != 1)
            return std::nullopt;
        if (!takeUntil(rest, ':', lengthText) || !readWholeNumber(lengthText, keyLength)) {
            return std::nullopt;
        }
        if (keyLength >= rest.size() || rest[keyLength] != ' ')
            return std::nullopt;
        std::string key(rest.substr(0, keyLength));
        rest.remove_prefix(keyLength + 1);
        if (!takeUntil(rest, '\n', valueText))
            return std::nullopt;
        auto value = parseValue(typeText[0], valueText);
        if (!value || !entries.emplace(std::move(key), *value).second)
            return std::nullopt;
    }
    if (entries.size() != count)
        return std::nullopt;
    return entries;
}

bool writeAll(int fd, std::string_view bytes) {
    // write may take fewer bytes than offered, so the loop goes on with the remainder; a call
    // interrupted by a signal is tried again.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool readAll(int fd, std::string& bytes) {
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        // Zero is the end of the file. On an error the bytes may hold a part of the content, which
        // the caller must not use.
        if (count == 0)
            return true;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.append(buffer, static_cast<size_t>(count));
    }
}

// The last system error in words, as in "No space left on device".
std::string lastError() {
    return std::generic_category().message(errno);
}

// Unknown means that the path could not be looked at, for example for lack of permission. Callers
// must not take it for Missing, since something may be there.
enum class PathKind { Missing, Regular, Other, Unknown };

// What lies at the path itself; a symbolic link is not followed.
PathKind kindOf(const std::string& path) {
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0)
        return errno == ENOENT ? PathKind::Missing : PathKind::Unknown;
    return S_ISREG(status.st_mode) ? PathKind::Regular : PathKind::Other;
}

bool syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The result is kept so that the folder is closed whether or not the sync worked.
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// Clears the way for a new file: whatever a crash or anything else left
// under the name, a file, a folder or a pipe, goes. Answers what went wrong,
// or nothing.
std::string removeLeftOver(const std::string& path) {
    // lstat looks at a symbolic link itself, so the link is removed and what it points to stays.
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0)
        return errno == ENOENT ? std::string() : "cannot look at " + path + ": " + lastError();
    // unlink does not remove a folder, so a folder goes with its contents through remove_all.
    if (S_ISDIR(status.st_mode)) {
        std::error_code error;
        fs::remove_all(path, error);
        return error ? "cannot remove the left-over " + path + ": " + error.message()
                     : std::string();
    }
    // A name that vanished since the look above is as good as removed.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return "cannot remove the left-over " + path + ": " + lastError();
    return {};
}

// Writes the content to a file beside the target and renames it over the
// target, so that the target holds either its old or its new content.
// Answers what went wrong, or nothing.
std::string replaceFile(const std::string& folder, const std::string& path,
                        std::string_view content) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return "cannot make the folder " + folder + ": " + error.message();
    // A rename would silently replace a link or a pipe at the target, so this is checked before
    // anything is written.
    if (kindOf(path) == PathKind::Other)
        return path + " is not a regular file and is left as it is";

    // The new file lies in the same folder because a rename replaces the target in one step only
    // within one file system.
    const std::string newPath = path + std::string(kNewFileSuffix);
    if (std::string failure = removeLeftOver(newPath); !failure.empty())
        return failure;
    // A fresh regular file of our own: nothing that appeared under the name
    // in the meantime is opened.
    const int fd =
        ::open(newPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return "cannot write " + newPath + ": " + lastError();
    // The data is synced before the rename; otherwise a power loss could leave the final name on a
    // file whose content did not reach the disk.
    bool written = writeAll(fd, content) && ::fsync(fd) == 0;
    // The message is built before close, which may overwrite errno.
    std::string failure = written ? std::string() : "cannot write " + newPath + ": " + lastError();
    // close can report a write error too, but an earlier failure is the one worth keeping.
    if (::close(fd) != 0 && failure.empty())
        failure = "cannot write " + newPath + ": " + lastError();
    if (failure.empty() && ::rename(newPath.c_str(), path.c_str()) != 0)
        failure = "cannot replace " + path + ": " + lastError();
    // Each failure up to here leaves the target with its old content, so only the new file has to
    // be cleaned up.
    if (!failure.empty()) {
        ::unlink(newPath.c_str());
        return failure;
    }
    // Without this the rename itself may not survive a power loss.
    if (!syncFolder(folder))
        return "cannot sync the folder " + folder + ": " + lastError();
    return {};
}

// Moves an unreadable file out of the way under a name no earlier kept file
// has. After this many kept files the file is left where it is.
constexpr int kMostKeptFiles = 1000;

// Tries the path with ".corrupt", then ".corrupt.1", and so on up to ".corrupt.999".
void keepAside(const std::string& path) {
    for (int attempt = 0; attempt < kMostKeptFiles; ++attempt) {
        std::string target = path + std::string(kCorruptSuffix);
        if (attempt > 0)
            target += "." + std::to_string(attempt);
        // A name that cannot be looked at also counts as taken, so an earlier kept file is not
        // overwritten.
        if (kindOf(target) != PathKind::Missing)
            continue;
        std::error_code error;
        fs::rename(path, target, error);
        if (error) {
            std::fprintf(stderr, "store: cannot keep unreadable %s aside: %s\n", path.c_str(),
                         error.message().c_str());
        } else {
            std::fprintf(stderr, "store: %s could not be read; kept as %s\n", path.c_str(),
                         target.c_str());
        }
        // One free name gets one try: if the rename fails, it is reported and no further names are
        // tried.
        return;
    }
    std::fprintf(stderr, "store: %s could not be read and is left as it is\n", path.c_str());
}

}  // namespace

KeyValueStore& KeyValueStore::instance() {
    static KeyValueStore store;
    return store;
}

template <class T>
T KeyValueStore::get(const std::string& key, T defaultValue) const {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(key);
    if (found == entries_.end())
        return defaultValue;
    // An entry of another type gives the default and is not converted: after setInt with 1,
    // getBool on that key still answers its default.
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : defaultValue;
}

bool KeyValueStore::getBool(const std::string& key, bool defaultValue) const {
    // The default's type picks the type that get looks for, so it has to be exactly the stored
    // one.
    return get(key, defaultValue);
}

int32_t KeyValueStore::getInt(const std::string& key, int32_t defaultValue) const {
    return get(key, defaultValue);
}

double KeyValueStore::getDouble(const std::string& key, double defaultValue) const {
    return get(key, defaultValue);
}

void KeyValueStore::setBool(const std::string& key, bool value) {
    std::lock_guard lock(mutex_);
    // Replaces a value of another type under the same key as well, so the last setter decides
    // which getter finds it.
    entries_[key] = value;
}

void KeyValueStore::setInt(const std::string& key, int32_t value) {
    std::lock_guard lock(mutex_);
    entries_[key] = value;
}

void KeyValueStore::setDouble(const std::string& key, double value) {
    std::lock_guard lock(mutex_);
    entries_[key] = value;
}

// The copy is made under the lock, so the caller can walk it while other threads go on writing.
KeyValueStore::Entries KeyValueStore::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

bool KeyValueStore::flush() {
    std::lock_guard lock(mutex_);
    // Turns exceptions, such as running out of memory while serializing, into a reported failure.
    // The lock is taken outside the try, so it is still held when reportFailure runs.
    try {
        return flushLocked();
    } catch (const std::exception& error) {
        reportFailure(std::string("cannot write the store: ") + error.what());
        return false;
    }
}

bool KeyValueStore::flushLocked() {
    if (folder_.empty())
        return false;
    const std::string path = filePathLocked();
    // The file is written with the lock held, so getters and setters on other threads wait for the
    // disk.
    const std::string failure = replaceFile(folder_, path, serialize(entries_));
    if (!failure.empty()) {
        reportFailure(failure);
        return false;
    }
    // Said once after a failure. Forgetting the message also lets the same failure be reported if
    // it comes back.
    if (!reportedFailure_.empty()) {
        std::fprintf(stderr, "store: %s is written again\n", path.c_str());
        reportedFailure_.clear();
    }
    return true;
}

void KeyValueStore::reportFailure(const std::string& message) {
    // A full or read-only disk fails every write the same way: once is enough.
    if (message == reportedFailure_)
        return;
    reportedFailure_ = message;
    std::fprintf(stderr, "store: %s; the settings are kept in memory only\n", message.c_str());
}

void KeyValueStore::setDataFolder(const std::string& folder) {
    std::lock_guard lock(mutex_);
    // Failures of the previous folder do not silence the same message for the new one.
    reportedFailure_.clear();
    try {
        folder_ = folder;
        // Cleared before loading, so nothing carries over between folders. Changes that were not
        // flushed are dropped here, so a caller who wants them must flush first.
        entries_.clear();
        if (folder_.empty())
            return;
        const std::string path = filePathLocked();
        // No file yet is the normal first start: the store stays empty and nothing is reported.
        if (kindOf(path) == PathKind::Missing)
            return;
        if (auto loaded = readFile(path)) {
            entries_ = std::move(*loaded);
        } else {
            // Moved away so that the next flush does not overwrite content that someone may still
            // want to recover.
            keepAside(path);
        }
    } catch (const std::exception& error) {
        // Keeps a failed load from leaving entries behind; the store then starts empty.
        entries_.clear();
        std::fprintf(stderr, "store: cannot load the store in %s: %s\n", folder.c_str(),
                     error.what());
    }
}

std::string KeyValueStore::filePath() const {
    std::lock_guard lock(mutex_);
    return filePathLocked();
}

std::string KeyValueStore::filePathLocked() const {
    if (folder_.empty())
        return {};
    return (fs::path(folder_) / kFileName).string();
}

std::optional<KeyValueStore::Entries> KeyValueStore::readFile(const std::string& path) {
    // Not blocking lets a pipe be opened and seen for what it is.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status;
    std::string content;
    // The type is checked on the opened file and not on the path, so what was checked is what is
    // read. The checks stop at the first failure, and the file is closed either way.
    const bool read = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && readAll(fd, content);
    ::close(fd);
    if (!read)
        return std::nullopt;
    return parseContent(content);
}

// Gives callers the file format's reader for text in memory; it touches neither the disk nor the
// store's entries.
std::optional<KeyValueStore::Entries> KeyValueStore::parse(std::string_view content) {
    return parseContent(content);
}

}  // namespace engine
