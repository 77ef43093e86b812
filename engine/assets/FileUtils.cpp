/*
 * Turns asset names into full paths and hands out file bytes, either from a map held in memory or
 * from disk. A name is joined to each search folder in turn, and the normalized result is both the
 * key into the memory map and the path tried on disk. One mutex guards the root, the search paths,
 * the writable folder and the memory files. The private helpers take no lock themselves and rely
 * on the public methods that call them to hold it.
 */
#include "engine/assets/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

#include "engine/assets/MissingAssets.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

bool isAbsolute(const std::string& path) {
    return fs::path(path).is_absolute();
}

std::string normal(const fs::path& path) {
    return path.lexically_normal().string();
}

// Reads up to `size` bytes into `out`, fewer at the end of the file; false on
// an error.
bool readInto(int fd, char* out, size_t size, size_t& done) {
    done = 0;
    while (done < size) {
        ssize_t got = ::read(fd, out + done, size - done);
        // A signal can interrupt a read before it delivers anything; that is no failure, so the
        // same range is asked for again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return true;
}

// The file's bytes as they are when it is opened: its size is taken first, so
// that a whole picture or atlas comes in one read.
std::string readWholeFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat status {};
    std::string bytes;
    bool read = false;
    // A directory can be opened for reading too; anything but a regular file leaves `read` false
    // and yields an empty string.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        if (status.st_size > 0) {
            bytes.resize(static_cast<size_t>(status.st_size));
            size_t done = 0;
            read = readInto(fd, bytes.data(), bytes.size(), done);
            // Fewer bytes arrive if the file shrank after its size was taken; the zero-filled tail
            // is cut off.
            bytes.resize(done);
        } else {
            // Some files tell no size until they are read.
            constexpr size_t kChunk = 64 * 1024;
            size_t done = kChunk;
            read = true;
            // A chunk that comes back short marks the end. A 100 KiB file gives 64 and then 36
            // KiB; one of exactly 64 KiB needs a second round that gives 0.
            while (read && done == kChunk) {
                size_t before = bytes.size();
                bytes.resize(before + kChunk);
                read = readInto(fd, bytes.data() + before, kChunk, done);
                bytes.resize(before + done);
            }
        }
    }
    ::close(fd);
    // An error midway drops what was already read, so a caller gets no partial file.
    if (!read)
        bytes.clear();
    return bytes;
}
}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils fileUtils;
    return fileUtils;
}

FileUtils::FileUtils() : searchPaths_{""} {}

std::string FileUtils::assetRootOf(const std::string& given) {
    namespace fs = std::filesystem;
    if (given.empty())
        return "";
    std::error_code error;
    fs::path folder(given);
    if (fs::is_directory(folder / "res", error))
        return folder.string();
    fs::path normal = fs::absolute(folder, error).lexically_normal();
    // A trailing slash leaves an empty last component: "/app/res/" becomes "/app/res" here, so
    // that its name compares equal to "res" and the answer is "/app".
    if (normal.filename().empty())
        normal = normal.parent_path();
    if (normal.filename() == "res" && fs::is_directory(normal, error))
        return normal.parent_path().string();
    return "";
}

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

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard lock(mutex_);
    searchPaths_ = paths;
}

std::vector<std::string> FileUtils::searchPaths() const {
    std::lock_guard lock(mutex_);
    return searchPaths_;
}

// The caller holds mutex_, because root_ is read here. Normalizing makes "res/../x.png" and
// "x.png" meet in one map key.
std::string FileUtils::underRoot(const std::string& path) const {
    if (isAbsolute(path))
        return normal(path);
    return normal(fs::path(root_) / path);
}

bool FileUtils::existsLocked(const std::string& fullPath) const {
    if (memoryFiles_.contains(fullPath))
        return true;
    std::error_code error;
    return fs::is_regular_file(fullPath, error);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty())
        return {};
    // Held over the whole search, so that one lookup sees a single state of root and search paths.
    // The mutex is not recursive, hence existsLocked() below.
    std::lock_guard lock(mutex_);
    if (isAbsolute(name)) {
        std::string full = normal(name);
        return existsLocked(full) ? full : std::string();
    }
    for (const std::string& folder : searchPaths_) {
        // With root "/app", folder "res" and name "x.png" this gives "/app/res/x.png"; an absolute
        // folder ignores the root.
        std::string full = normal(fs::path(underRoot(folder)) / name);
        if (existsLocked(full))
            return full;
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::string FileUtils::getDataFromFile(const std::string& name) const {
    // This call takes and releases the lock itself, so it must come before the lock below.
    std::string full = fullPathForFilename(name);
    if (full.empty()) {
        MissingAssets::instance().record(MissingAssets::Kind::File, name);
        return {};
    }
    {
        std::lock_guard lock(mutex_);
        auto found = memoryFiles_.find(full);
        if (found != memoryFiles_.end())
            return found->second;
    }
    // Read outside the lock: a worker reading a large atlas must not stall
    // the main thread's lookups.
    return readWholeFile(full);
}

void FileUtils::setWritablePath(const std::string& folder) {
    std::lock_guard lock(mutex_);
    writablePath_ = folder;
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard lock(mutex_);
    return writablePath_;
}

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
