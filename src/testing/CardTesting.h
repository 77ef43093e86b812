#pragma once

// Helpers for the tests of the picture quiz and the card game: their card
// and mascot atlases, and item lists written in memory.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "testing/AtlasTesting.h"

namespace tandorel::testing {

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
