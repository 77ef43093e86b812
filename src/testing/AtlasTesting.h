#pragma once

// Sprite atlases for the tests of the scenes that take their pictures from
// the sprite-frame cache.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/testing/TestPng.h"

namespace tandorel::testing {

struct FrameSize {
    std::string name;
    int width, height;
};

// An atlas of frames of known sizes, all cut from one small texture, in the
// sprite-frame cache.
inline void registerAtlas(const std::string& stem, const std::vector<FrameSize>& frames) {
    std::string plist =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>";
    for (const FrameSize& f : frames) {
        const std::string size = std::to_string(f.width) + "," + std::to_string(f.height);
        plist += "<key>" + f.name + "</key><dict><key>frame</key><string>{{0,0},{" + size +
                 "}}</string></dict>";
    }
    plist += "</dict></dict></plist>";
    auto& files = engine::FileUtils::instance();
    files.addMemoryFile(stem + ".plist", plist);
    files.addMemoryFile(stem + ".png", engine::testing::solidPng(4, 4));
    ASSERT_EQ(engine::SpriteFrameCache::instance().addSpriteFramesWithFile(stem + ".plist"),
              engine::AtlasResult::Added)
        << stem;
}

}  // namespace tandorel::testing
