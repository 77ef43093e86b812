#pragma once

// Helpers for the tests of scenes that take their pictures from atlases: an
// atlas written in memory, the card and mascot atlases of the picture quiz
// and the card game, and item lists written in memory.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"

namespace tandorel::testing {

struct FrameSize {
    std::string name;
    int width, height;
};

// An atlas of frames of known sizes, all cut from one small texture, added
// to the sprite-frame cache.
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

// The cards' faces and backs and the mascot's frames as the splash loads
// them: cards 200 x 250, the mascot 150 x 300.
inline constexpr float kCardFrameWidth = 200, kCardFrameHeight = 250;
inline constexpr float kMascotFrameHeight = 300;
inline void registerLogicAtlases() {
    registerAtlas("res/logic/game_logic",
                  {{"logic_back.png", 200, 250}, {"logic_front.png", 200, 250}});
    std::vector<FrameSize> mascot;
    for (int n = 0; n < 36; ++n)
        mascot.push_back({"halloween_" + std::to_string(n) + ".png", 150, 300});
    registerAtlas("res/logic/logic_halloween", mascot);
}

// An item list whose entries are the given attribute strings, each written
// inside one empty `item` element.
inline void writeItemList(const std::string& path, const std::vector<std::string>& entries) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<items>\n";
    for (const std::string& attributes : entries)
        xml += "  <item " + attributes + "/>\n";
    xml += "</items>\n";
    engine::FileUtils::instance().addMemoryFile(path, xml);
}

}  // namespace tandorel::testing
