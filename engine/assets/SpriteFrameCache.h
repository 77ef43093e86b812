#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/assets/SpriteFrame.h"
#include "engine/base/Ref.h"

namespace engine {

// What adding an atlas came to.
enum class AtlasResult {
    Added,           // every frame of the atlas is in the cache
    TextureMissing,  // the atlas's texture is not loaded (or, on the main thread, not loadable)
    Unreadable,      // the atlas file is missing or malformed
};

// Every sprite frame of the atlases added so far, by frame name. Safe from
// any thread; textures are never made off the main thread.
class SpriteFrameCache {
  public:
    // The one instance.
    static SpriteFrameCache& instance();

    // Reads an atlas definition and adds all its frames, or none of them. The
    // texture must be in the texture cache; on the main thread a missing one
    // is loaded now, on any other thread the atlas is not added.
    AtlasResult addSpriteFramesWithFile(const std::string& atlasPath);

    // The frame of that name, or none.
    RefPtr<SpriteFrame> getSpriteFrameByName(const std::string& name) const;

    // Forgets every frame; frames still in use live on.
    void removeAll();
    size_t frameCount() const;

  private:
    SpriteFrameCache() = default;

    mutable std::mutex mutex_;
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
};

}  // namespace engine
