/*
 * Catches what a callback writes to standard error in an unnamed temporary file, then copies that
 * file back to the real one, leaving out lines that begin with a given prefix. The swap is made on
 * the descriptor, so raw write() calls are caught as well as stdio output.
 */
#include "engine/desktop/StandardErrorFilter.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace engine::desktop {
namespace {

// Puts the real standard error back however `work` ends.
class Caught {
  public:
    Caught() {
        // Text buffered earlier belongs to the real standard error, so it must leave before the
        // descriptor changes.
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = file_ != nullptr ? dup(STDERR_FILENO) : -1;
        if (saved_ >= 0 && dup2(fileno(file_), STDERR_FILENO) < 0) {
            close(saved_);
            saved_ = -1;
        }
    }
    ~Caught() {
        restore();
        if (file_ != nullptr)
            std::fclose(file_);
    }
    Caught(const Caught&) = delete;
    Caught& operator=(const Caught&) = delete;

    bool isCatching() const { return saved_ >= 0; }

    // Ends the catching and answers the file with what was caught.
    std::FILE* restore() {
        // The destructor calls this again after an explicit restore; saved_ at -1 then makes it do
        // nothing.
        if (saved_ >= 0) {
            // Still goes to the temporary file, as the descriptor is not put back yet.
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
            std::rewind(file_);
        }
        return file_;
    }

  private:
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

bool startsWithAny(std::string_view line, const std::vector<std::string>& prefixes) {
    for (const std::string& prefix : prefixes) {
        if (line.substr(0, prefix.size()) == prefix)
            return true;
    }
    return false;
}

}  // namespace

void filterStandardError(const std::function<void()>& work,
                         const std::vector<std::string>& dropped) {
    Caught caught;
    if (!caught.isCatching()) {
        work();
        return;
    }
    work();
    std::FILE* file = caught.restore();
    char* line = nullptr;
    size_t capacity = 0;
    for (ssize_t length; (length = getline(&line, &capacity, file)) > 0;) {
        // The length includes the newline, so a last line without one is written back unchanged.
        if (!startsWithAny({line, static_cast<size_t>(length)}, dropped))
            std::fwrite(line, 1, static_cast<size_t>(length), stderr);
    }
    std::free(line);
    std::fflush(stderr);
}

}  // namespace engine::desktop
