/*
 * Keeps bool, integer and double values under string keys in memory and saves them as one
 * checksummed text file. setDataFolder picks the folder and loads its file; the setters change
 * only memory, and flush writes everything out. serialize and parse mirror each other, so a change
 * to the format must be made in both. A file that cannot be read or parsed is renamed aside, and
 * the store starts empty.
 */
#include "engine/KeyValueStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace engine {
namespace {

namespace fs = std::filesystem;

// parse demands exactly this start, so changing it makes existing files count as unreadable.
constexpr std::string_view kHeader = "tandorel-store 1\n";
constexpr std::string_view kTrailerWord = "end";
constexpr std::string_view kCorruptSuffix = ".corrupt";
constexpr std::string_view kNewFileSuffix = ".new";

// CRC-32 as in zip and PNG (reflected polynomial 0xEDB88320).
constexpr std::array<uint32_t, 256> makeCrcTable() {
    // Each entry is the effect of one byte value after eight single-bit steps, which lets crc32
    // take a byte per lookup.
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
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Eight digits and the closing zero fill the buffer. Leading zeros are kept, as parse insists on
// eight digits: 255 gives "000000ff".
std::string hex8(uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

// to_chars ignores the locale and writes a double in the shortest form that reads back as the same
// value, so 0.1 is saved as "0.1".
template <class Number>
void appendNumber(std::string& out, Number value) {
    char text[64];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    out.append(text, end);
}

// One line per entry: the key "a" holding true becomes "b 1:a 1". The key's length in bytes comes
// before it, so a key may hold spaces, colons and newlines without being escaped.
std::string serialize(const KeyValueStore::Entries& entries) {
    std::string out(kHeader);
    for (const auto& [key, value] : entries) {
        // Indexed by the variant's alternative, so the letters must keep the order of the types in
        // Value and agree with the cases in parseValue.
        static constexpr char kTypeLetters[] = {'b', 'i', 'd'};
        out += kTypeLetters[value.index()];
        out += ' ';
        appendNumber(out, key.size());
        out += ':';
        out += key;
        out += ' ';
        std::visit(
            [&out](auto v) {
                // to_chars does not accept bool, so it needs its own branch.
                if constexpr (std::is_same_v<decltype(v), bool>) {
                    out += v ? '1' : '0';
                } else {
                    appendNumber(out, v);
                }
            },
            value);
        out += '\n';
    }
    // Taken before the trailer is added, so it covers the header and the entries, the same bytes
    // parse checks.
    const uint32_t checksum = crc32(out);
    out += kTrailerWord;
    out += ' ';
    appendNumber(out, entries.size());
    out += ' ';
    out += hex8(checksum);
    out += '\n';
    return out;
}

// Reads a number that must fill the text exactly.
template <class Number>
bool parseWhole(std::string_view text, Number& value, int base = 10) {
    // "12x" fails because reading stops before the end, and a number out of range fails through
    // the error code. On failure the value may already have been changed, so callers must not use
    // it.
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    std::from_chars_result result;
    // The floating-point from_chars takes no base.
    if constexpr (std::is_floating_point_v<Number>) {
        (void)base;
        result = std::from_chars(text.data(), end, value);
    } else {
        result = std::from_chars(text.data(), end, value, base);
    }
    return result.ec == std::errc() && result.ptr == end;
}

// Splits off the text up to the next delimiter, consuming the delimiter.
bool takeUntil(std::string_view& rest, char delimiter, std::string_view& taken) {
    // Without a delimiter nothing is consumed and `rest` stays as it was.
    const size_t at = rest.find(delimiter);
    if (at == std::string_view::npos)
        return false;
    taken = rest.substr(0, at);
    rest.remove_prefix(at + 1);
    return true;
}

// An unknown letter or a text that does not fit its type gives nothing, which makes parse refuse
// the whole file.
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
            if (parseWhole(text, value))
                return value;
            return std::nullopt;
        }
        case 'd': {
            double value = 0;
            if (parseWhole(text, value))
                return value;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// Checks from the outside in: header, trailer, checksum, then the entries. Any failure refuses the
// whole file, so a caller never sees part of the entries.
std::optional<KeyValueStore::Entries> parse(std::string_view content) {
    if (!content.starts_with(kHeader) || !content.ends_with('\n'))
        return std::nullopt;

    // The trailer is the last line; a key may hold newlines, the trailer never does.
    const size_t lastBreak = content.rfind('\n', content.size() - 2);
    // The search began before the final newline. For a store with no entries it finds the header's
    // own newline; a file with the header alone has no second newline and is refused.
    if (lastBreak == std::string_view::npos || lastBreak + 1 < kHeader.size())
        return std::nullopt;
    // Keeps its last newline, which the checksum was computed over.
    const std::string_view body = content.substr(0, lastBreak + 1);
    std::string_view trailer = content.substr(lastBreak + 1);

    std::string_view word, countText, checksumText;
    size_t count = 0;
    uint32_t checksum = 0;
    if (!takeUntil(trailer, ' ', word) || word != kTrailerWord)
        return std::nullopt;
    if (!takeUntil(trailer, ' ', countText) || !parseWhole(countText, count))
        return std::nullopt;
    // Lower case only, so that no altered byte of the file leaves it valid.
    if (!takeUntil(trailer, '\n', checksumText) || checksumText.size() != 8 ||
        checksumText.find_first_not_of("0123456789abcdef") != std::string_view::npos ||
        !parseWhole(checksumText, checksum, 16) || !trailer.empty()) {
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
        if (!takeUntil(rest, ':', lengthText) || !parseWhole(lengthText, keyLength)) {
            return std::nullopt;
        }
        // The length is compared first, so a huge one never indexes past the end. For "a 1" and
        // length 1, the character at index 1 must be the space after the key.
        if (keyLength >= rest.size() || rest[keyLength] != ' ')
            return std::nullopt;
        std::string key(rest.substr(0, keyLength));
        rest.remove_prefix(keyLength + 1);
        if (!takeUntil(rest, '\n', valueText))
            return std::nullopt;
        auto value = parseValue(typeText[0], valueText);
        // emplace reports a key that is already there, so a file with a duplicate key is refused.
        if (!value || !entries.emplace(std::move(key), *value).second)
            return std::nullopt;
    }
    if (entries.size() != count)
        return std::nullopt;
    return entries;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take only part of the bytes, so the loop goes on with the remainder; a call
        // interrupted by a signal is tried again.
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

bool syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    // close comes first in the expression so that it runs even when the sync failed.
    return ::close(fd) == 0 && synced;
}

// Writes the content to a file beside the target and renames it over the
// target, so that the target holds either its old or its new content.
bool replaceFile(const std::string& folder, const std::string& path, std::string_view content) {
    std::error_code error;
    // A folder that already exists is no error here.
    fs::create_directories(folder, error);
    if (error)
        return false;

    const std::string newPath = path + std::string(kNewFileSuffix);
    // O_TRUNC empties a leftover from a write that was cut short earlier.
    const int fd = ::open(newPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // The content must reach the disk before the rename; otherwise a power loss could leave the
    // target's name on a file with missing content.
    bool written = writeAll(fd, content) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(newPath.c_str(), path.c_str()) != 0) {
        ::unlink(newPath.c_str());
        return false;
    }
    // Without this the rename itself may not survive a power loss.
    return syncFolder(folder);
}

// Moves an unreadable file out of the way under a name no earlier kept file has.
void keepAside(const std::string& path) {
    // Tries "x.corrupt", then "x.corrupt.1", "x.corrupt.2" and so on, as rename would silently
    // replace an existing file.
    for (int attempt = 0;; ++attempt) {
        std::string target = path + std::string(kCorruptSuffix);
        if (attempt > 0)
            target += "." + std::to_string(attempt);
        std::error_code error;
        // The link itself is examined, so even a link leading nowhere counts as a taken name.
        if (fs::exists(fs::symlink_status(target, error)))
            continue;
        fs::rename(path, target, error);
        if (error) {
            std::fprintf(stderr, "store: cannot keep unreadable %s aside: %s\n", path.c_str(),
                         error.message().c_str());
        } else {
            std::fprintf(stderr, "store: %s could not be read; kept as %s\n", path.c_str(),
                         target.c_str());
        }
        return;
    }
}

}  // namespace

KeyValueStore& KeyValueStore::instance() {
    static KeyValueStore store;
    return store;
}

// A value stored as another type gives the default, with no conversion: an entry set by setInt is
// not seen by getDouble.
template <class T>
T KeyValueStore::get(const std::string& key, T defaultValue) const {
    const auto found = entries_.find(key);
    if (found == entries_.end())
        return defaultValue;
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : defaultValue;
}

bool KeyValueStore::getBool(const std::string& key, bool defaultValue) const {
    return get(key, defaultValue);
}

int32_t KeyValueStore::getInt(const std::string& key, int32_t defaultValue) const {
    return get(key, defaultValue);
}

double KeyValueStore::getDouble(const std::string& key, double defaultValue) const {
    return get(key, defaultValue);
}

// Replaces a value of any type under the key, so one key holds one type at a time. Nothing reaches
// the disk until flush.
void KeyValueStore::setBool(const std::string& key, bool value) {
    entries_[key] = value;
}

void KeyValueStore::setInt(const std::string& key, int32_t value) {
    entries_[key] = value;
}

void KeyValueStore::setDouble(const std::string& key, double value) {
    entries_[key] = value;
}

// Rewrites the whole file on each call. It also returns false when only the folder sync after the
// rename failed, in which case the file already has the new content.
bool KeyValueStore::flush() {
    if (folder_.empty())
        return false;
    const std::string path = filePath();
    if (replaceFile(folder_, path, serialize(entries_)))
        return true;
    std::fprintf(stderr, "store: cannot write %s\n", path.c_str());
    return false;
}

// Drops the values in memory without saving them, so flush first to keep them, and choose the
// folder before setting any.
void KeyValueStore::setDataFolder(const std::string& folder) {
    folder_ = folder;
    entries_.clear();
    if (folder_.empty())
        return;

    const std::string path = filePath();
    std::error_code error;
    // Does not follow links, so a link leading nowhere goes on to be kept aside. With no file at
    // all the store simply starts empty.
    const auto status = fs::symlink_status(path, error);
    if (!fs::exists(status))
        return;
    if (auto loaded = readFile(path)) {
        entries_ = std::move(*loaded);
    } else {
        // Moved away so that the next flush does not overwrite it.
        keepAside(path);
    }
}

std::string KeyValueStore::filePath() const {
    if (folder_.empty())
        return {};
    return (fs::path(folder_) / kFileName).string();
}

std::optional<KeyValueStore::Entries> KeyValueStore::readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return std::nullopt;
    return parse(content);
}

}  // namespace engine
