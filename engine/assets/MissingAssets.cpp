/*
 * Keeps one process-wide sorted set of the assets that were asked for and not found. The set drops
 * repeats, and recording, listing and clearing each take the same mutex.
 */
#include "engine/assets/MissingAssets.h"

namespace engine {

MissingAssets& MissingAssets::instance() {
    static MissingAssets instance;
    return instance;
}

void MissingAssets::record(Kind kind, std::string_view name) {
    if (name.empty())
        return;
    std::lock_guard lock(mutex_);
    entries_.insert({kind, std::string(name)});
}

std::vector<MissingAssets::Entry> MissingAssets::entries() const {
    std::lock_guard lock(mutex_);
    // Copied under the lock, so the caller's list stays as it is while other threads record.
    return {entries_.begin(), entries_.end()};
}

void MissingAssets::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

std::string_view MissingAssets::kindName(Kind kind) {
    switch (kind) {
        case Kind::File:
            return "file";
        case Kind::Picture:
            return "picture";
        case Kind::SpriteFrame:
            return "sprite frame";
        case Kind::Sound:
            return "sound";
        case Kind::Font:
            return "font";
    }
    // Reached only by a value that is none of the enumerators.
    return "asset";
}

}  // namespace engine
