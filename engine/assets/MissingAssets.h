#pragma once

#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Every asset the app asked for and the engine did not find, each once: a
// file that could not be read, a picture or frame shown as a placeholder, a
// sound that is not there, a font that labels measure without. Read by
// whoever checks an asset folder against the scenes; nothing here changes
// what the engine does about a missing asset. Safe from any thread.
class MissingAssets {
  public:
    enum class Kind { File, Picture, SpriteFrame, Sound, Font };
    struct Entry {
        Kind kind;
        std::string name;
        auto operator<=>(const Entry&) const = default;
    };

    static MissingAssets& instance();

    // An empty name is not recorded: nothing was asked for.
    void record(Kind kind, std::string_view name);
    // In order of kind, then name.
    std::vector<Entry> entries() const;
    void clear();

    static std::string_view kindName(Kind kind);

  private:
    MissingAssets() = default;

    mutable std::mutex mutex_;
    std::set<Entry> entries_;
};

}  // namespace engine
