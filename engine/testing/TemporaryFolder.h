/*
 * Makes a uniquely named folder with mkdtemp and ties its life to a non-copyable object.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace engine::testing {

// A fresh empty folder under the system's temporary folder, removed with the object.
class TemporaryFolder {
  public:
    explicit TemporaryFolder(const std::string& name) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
        // mkdtemp writes the real suffix over the X's in place, so pattern then holds the folder's
        // name; on failure path_ stays empty.
        if (mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace engine::testing
