#pragma once

// Helpers for the tests of the menu pages: the host activity's methods, and
// finding what a child would see.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Button.h"
#include "engine/nodes/Label.h"
#include "engine/testing/Harness.h"
#include "engine/testing/RecordingHost.h"
#include "testing/HostMethods.h"

namespace tandorel::testing {

inline engine::RecordedHostCall showMoreAppCall(const std::string& storeId) {
    return {"showMoreApp", "(Ljava/lang/String;)V", {storeId}};
}
inline engine::RecordedHostCall quitAppCall() {
    return {"quitApp", "()V", {}};
}

// The button in the running scene whose normal picture has this name.
inline engine::Button* buttonShowing(const engine::testing::Harness& harness,
                                     const std::string& picture) {
    return static_cast<engine::Button*>(harness.find([&](const engine::Node& n) {
        auto* button = dynamic_cast<const engine::Button*>(&n);
        return button && button->getNormalPicture()->getPictureName() == picture;
    }));
}

inline std::vector<engine::Label*> labelsReading(const engine::testing::Harness& harness,
                                                 const std::string& text) {
    std::vector<engine::Label*> labels;
    for (engine::Node* n : harness.findAll([&](const engine::Node& node) {
             auto* label = dynamic_cast<const engine::Label*>(&node);
             return label && label->getString() == text;
         })) {
        labels.push_back(static_cast<engine::Label*>(n));
    }
    return labels;
}

// The page the running scene holds, when it is of type L.
template <class L>
L* pageShown(const engine::testing::Harness& harness) {
    engine::Scene* scene = harness.scene();
    if (scene == nullptr || scene->getChildren().empty())
        return nullptr;
    return dynamic_cast<L*>(scene->getChildren().front().get());
}

inline long timesPlayed(const std::string& path) {
    auto played = engine::AudioEngine::instance().effectsPlayed();
    return std::count(played.begin(), played.end(), path);
}

}  // namespace tandorel::testing
