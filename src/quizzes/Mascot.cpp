/*
 * Puts the walking mascot on a game's node. One call gathers the frames the atlas has, builds the
 * sprite, scales it to the screen's height and starts two actions that run side by side: an
 * endless loop of the frames and a single walk to the stopping point. The caller gets a reference
 * to a sprite that is a child of the game node.
 */
#include "quizzes/Mascot.h"

#include <string>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/nodes/Sprite.h"
#include "games/frame/GameFrame.h"

namespace tandorel {
namespace {

constexpr int kFrameCount = 36;
constexpr double kSecondsPerFrame = 0.2;
constexpr const char* kFrameStem = "halloween_";
constexpr double kHeightOfScreen = 1.2 / 3;
// Where it starts, as parts of the screen: left of it, on the bottom edge.
constexpr engine::Vec2 kStartOfScreen{-0.25f, 0};
constexpr double kWalkInSeconds = 1.0;
constexpr int kMascotZ = 20;

std::string frameName(int n) {
    return kFrameStem + std::to_string(n) + ".png";
}

}  // namespace

engine::Node& addMascot(engine::Node& gameNode, engine::Size visibleSize, engine::Vec2 stopAt) {
    std::vector<engine::RefPtr<engine::SpriteFrame>> frames;
    for (int n = 0; n < kFrameCount; ++n) {
        // An atlas that lacks some frames plays the ones it has.
        if (auto frame = engine::SpriteFrameCache::instance().getSpriteFrameByName(frameName(n)))
            frames.push_back(std::move(frame));
    }
    // The sprite starts on the last frame, 35, whose height also sets the scale for the whole
    // animation; on a screen 720 high it comes out 288 tall.
    auto mascot = engine::Sprite::createWithSpriteFrameName(frameName(kFrameCount - 1));
    mascot->setScale(static_cast<float>(double(visibleSize.height) * kHeightOfScreen /
                                        mascot->getContentSize().height));
    if (!frames.empty()) {
        mascot->runAction(engine::RepeatForever::create(
            engine::Animate::create(std::move(frames), kSecondsPerFrame)));
    }
    mascot->setFlippedX(true);
    mascot->setPosition(kStartOfScreen.x * visibleSize.width,
                        kStartOfScreen.y * visibleSize.height);
    gameNode.addChild(mascot, kMascotZ, GameFrame::kMascotTag);
    // A separate action, since nothing placed after an endless loop in a sequence would ever run.
    mascot->runAction(engine::MoveTo::create(kWalkInSeconds, stopAt));
    return *mascot;
}

}  // namespace tandorel
