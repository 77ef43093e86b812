#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Finds and reads the app's files: the asset root, the search path through
// which "res/x.png" and "x.png" name one file once "res" is on it, the writable
// data folder, and an in-memory overlay for tests. Safe from any thread.
class FileUtils {
  public:
    // The one instance.
    static FileUtils& instance();

    // The folder that relative search paths are resolved against, at lookup
    // time. Empty (the default) means the working directory.
    void setAssetRoot(const std::string& folder);
    std::string assetRoot() const;
    // The asset root a user's folder names: the folder itself when it holds
    // "res", its parent when it is "res" itself; empty when neither is so.
    static std::string assetRootOf(const std::string& given);

    // Appends a folder to the search path; relative ones lie under the asset
    // root. The default path holds only the root itself, written "".
    void addSearchPath(const std::string& path);
    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> searchPaths() const;

    // The full path of an existing file, in memory or on disk: an absolute name
    // as it is, otherwise the name under each search path in order, the first
    // that exists winning. Empty when there is no such file.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    // The whole file's bytes; empty when the file is missing or unreadable.
    std::string getDataFromFile(const std::string& name) const;

    // The folder where the app may write its data (a setting; empty until set).
    void setWritablePath(const std::string& folder);
    std::string getWritablePath() const;

    // Registers a file in memory. A relative path lies under the asset root as
    // it is now. A memory file hides a disk file of the same full path and is
    // found through the same search rules.
    void addMemoryFile(const std::string& path, std::string bytes);
    void clearMemoryFiles();

    // Back to the defaults: no root, the root alone on the path, no writable
    // folder, no memory files.
    void reset();

  private:
    FileUtils();
    std::string underRoot(const std::string& path) const;
    bool existsLocked(const std::string& fullPath) const;

    mutable std::mutex mutex_;
    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    std::map<std::string, std::string> memoryFiles_;
};

}  // namespace engine
