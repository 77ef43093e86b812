#pragma once

// Helpers for the tests of the games: what a child would hear, see and when.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Color.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/scene/Director.h"
#include "engine/testing/Harness.h"
#include "games/frame/ColorTable.h"

namespace tandorel::testing {

// The game colour number of a tint; -1 for none.
inline int colorNumber(engine::Color3 tint) {
    for (int k = 0; k < static_cast<int>(kColorTable.size()); ++k) {
        if (kColorTable[k].color == tint)
            return k;
    }
    return -1;
}

// The round's instruction line (its parent is the round's node); none when there is none.
inline engine::Label* instruction(const engine::testing::Harness& harness) {
    return static_cast<engine::Label*>(harness.find([](const engine::Node& n) {
        return dynamic_cast<const engine::Label*>(&n) != nullptr && n.getLocalZOrder() == 100;
    }));
}

inline int countEffects(const std::string& path) {
    auto played = engine::AudioEngine::instance().effectsPlayed();
    return static_cast<int>(std::count(played.begin(), played.end(), path));
}

// The time of the last play of this effect; -1 when it was never played.
inline double timeOfLastEffect(const std::string& path) {
    double time = -1;
    for (const auto& e : engine::AudioEngine::instance().log()) {
        if (e.kind == engine::AudioLogEntry::Kind::PlayEffect && e.path == path)
            time = e.time;
    }
    return time;
}

// The first effect played whose path begins so; empty when none was.
inline std::string firstEffectStartingWith(const std::string& stem) {
    for (const std::string& path : engine::AudioEngine::instance().effectsPlayed()) {
        if (path.rfind(stem, 0) == 0)
            return path;
    }
    return {};
}

inline double now() {
    return engine::Director::instance().getTotalTime();
}

// Whether the end dialog's dim layer is up.
inline bool showsEndDialog(const engine::testing::Harness& harness) {
    return harness.find([](const engine::Node& n) {
        return dynamic_cast<const engine::ColorLayer*>(&n) && n.getLocalZOrder() == 1000;
    }) != nullptr;
}

}  // namespace tandorel::testing
