/*
 * Turns asset names into full paths and reads the bytes behind them, from disk or from files
 * registered in memory. A relative name is tried under each search folder in turn, and each
 * relative folder is itself taken under the asset root. Memory files are looked up before the
 * disk, under the same normalized full path. One mutex guards the root, search paths, writable
 * path and memory files; underRoot and existsLocked take no lock themselves, so their callers must
 * already hold it.
 */
#include "engine/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/MissingAssets.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

bool isAbsolute(const std::string& path) {
    return fs::path(path).is_absolute();
}

// Works on the text alone, without touching the disk: "a/./b/../c" gives "a/c". Memory files are
// found only because both storing and looking up pass through here.
std::string normal(const fs::path& path) {
    return path.lexically_normal().string();
}
}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils fileUtils;
    return fileUtils;
}

// The single empty entry stands for the asset root itself; with no entry at all, no relative name
// would be found.
FileUtils::FileUtils() : searchPaths_{""} {}

void FileUtils::setAssetRoot(const std::string& folder) {
    std::lock_guard lock(mutex_);
    root_ = folder;
}

std::string FileUtils::assetRoot() const {
    std::lock_guard lock(mutex_);
    return root_;
}

void FileUtils::addSearchPath(const std::string& path) {
    std::lock_guard lock(mutex_);
    searchPaths_.push_back(path);
}

// Replaces the initial empty entry too, so the root itself is searched afterwards only if the new
// list names it.
void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard lock(mutex_);
    searchPaths_ = paths;
}

std::vector<std::string> FileUtils::searchPaths() const {
    std::lock_guard lock(mutex_);
    return searchPaths_;
}

// Reads root_ without locking. With root "/game", "img/a.png" gives "/game/img/a.png"; an absolute
// path ignores the root.
std::string FileUtils::underRoot(const std::string& path) const {
    if (isAbsolute(path))
        return normal(path);
    return normal(fs::path(root_) / path);
}

bool FileUtils::existsLocked(const std::string& fullPath) const {
    if (memoryFiles_.contains(fullPath))
        return true;
    // The overload taking an error code reports a failed lookup as false instead of throwing. A
    // folder is not a regular file, so it does not count as existing.
    std::error_code error;
    return fs::is_regular_file(fullPath, error);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty())
        return {};
    std::lock_guard lock(mutex_);
    // An absolute name skips the search paths, but may still name a memory file.
    if (isAbsolute(name)) {
        std::string full = normal(name);
        return existsLocked(full) ? full : std::string();
    }
    // The first folder holding the name wins, so the order of searchPaths_ decides between files
    // of the same name.
    for (const std::string& folder : searchPaths_) {
        std::string full = normal(fs::path(underRoot(folder)) / name);
        if (existsLocked(full))
            return full;
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

// An empty result may mean a missing file, a failed read or a file with no bytes; only a name that
// resolves to no path is recorded as missing.
std::string FileUtils::getDataFromFile(const std::string& name) const {
    std::string full = fullPathForFilename(name);
    if (full.empty()) {
        MissingAssets::instance().record(MissingAssets::Kind::File, name);
        return {};
    }
    {
        // The bytes are copied while the lock is held, so clearing the memory files meanwhile
        // cannot pull them away.
        std::lock_guard lock(mutex_);
        auto found = memoryFiles_.find(full);
        if (found != memoryFiles_.end())
            return found->second;
    }
    // Read outside the lock: a worker reading a large atlas must not stall
    // the main thread's lookups.
    std::ifstream in(full, std::ios::binary);
    if (!in)
        return {};
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A read error partway drops the bytes read so far, so no caller gets a shortened file.
    if (in.bad())
        return {};
    return bytes;
}

void FileUtils::setWritablePath(const std::string& folder) {
    std::lock_guard lock(mutex_);
    writablePath_ = folder;
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard lock(mutex_);
    return writablePath_;
}

// The key is fixed with the root of this moment: a later setAssetRoot does not move files already
// added.
void FileUtils::addMemoryFile(const std::string& path, std::string bytes) {
    std::lock_guard lock(mutex_);
    memoryFiles_[underRoot(path)] = std::move(bytes);
}

void FileUtils::clearMemoryFiles() {
    std::lock_guard lock(mutex_);
    memoryFiles_.clear();
}

void FileUtils::reset() {
    std::lock_guard lock(mutex_);
    root_.clear();
    searchPaths_ = {""};
    writablePath_.clear();
    memoryFiles_.clear();
}

}  // namespace engine
