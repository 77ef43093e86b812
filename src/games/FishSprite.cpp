#include "games/FishSprite.h"

#include <cmath>
#include <cstdint>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"

namespace tandorel {
namespace {

constexpr double kPi = 3.141592653589793;

// A path's heading starts up to this many degrees before the line from its
// start to its end and ends up to as many after it.
constexpr uint32_t kTurnRange = 20;
// Paths last from kShortestFlight seconds to kFlightRange - 1 more.
constexpr uint32_t kFlightRange = 20;
constexpr uint32_t kShortestFlight = 5;
// How far the second control point of a path may lie off its midpoint.
constexpr uint32_t kBendX = 50;
constexpr uint32_t kBendY = 150;
constexpr uint32_t kLift = 300;
constexpr int kCatchRange = 10;

// A random coordinate from -length/2 to 3 length/2, one whole step at a time.
float aroundLength(float length) {
    const uint32_t range = 2 * static_cast<uint32_t>(length);
    const uint32_t step = engine::randomBelow(range);
    return static_cast<float>(step) - 0.5f * length;
}

// A coordinate inside the screen moved half the screen's length outwards, past
// the nearer edge or onto it.
float pushOut(float value, float length) {
    return value >= 0.5f * length ? value + 0.5f * length : value - 0.5f * length;
}

}  // namespace

engine::RefPtr<FishSprite> FishSprite::createFish() {
    return engine::createNode<FishSprite>();
}

engine::RefPtr<FishSprite> FishSprite::createFish(engine::RefPtr<engine::SpriteFrame> frame) {
    auto fish = createFish();
    if (fish)
        fish->addChild(engine::Sprite::createWithSpriteFrame(std::move(frame)));
    return fish;
}

void FishSprite::addPath() {
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    const engine::Vec2 a = getRandomPositionOutOfBox(screen);
    const engine::Vec2 b = getRandomPositionOutOfBox(screen);
    const float heading = std::atan2(a.y - b.y, b.x - a.x);
    const double middle = static_cast<double>(heading) * 180 / kPi - 180;
    const uint32_t before = engine::random32() % kTurnRange;
    const auto startAngle = static_cast<float>(middle - before);
    const uint32_t after = engine::random32() % kTurnRange;
    const auto endAngle = static_cast<float>(middle + after);
    const uint32_t seconds = engine::random32() % kFlightRange;
    const auto duration = static_cast<float>(seconds + kShortestFlight);
    moveWithParabola(*this, a, b, startAngle, endAngle, duration);
}

engine::Vec2 FishSprite::getRandomPositionOutOfBox(engine::Size size) {
    const float w = size.width;
    const float h = size.height;
    float x = aroundLength(w);
    float y = aroundLength(h);
    if (x > 0 && x < w && y > 0 && y < h) {
        if (engine::random32() % 2 == 1)
            y = pushOut(y, h);
        else
            x = pushOut(x, w);
    }
    return {x, y};
}

void FishSprite::moveWithParabola(engine::Node& sprite, engine::Vec2 from, engine::Vec2 to,
                                  float startAngle, float endAngle, float duration) {
    const uint32_t bendX = engine::random32() % kBendX;
    const uint32_t bendY = engine::random32() % kBendY;
    const int half = static_cast<int>(sprite.getContentSize().height * 0.5);

    const uint32_t scatterX = engine::random32() % (2 * kStartScatter);
    const uint32_t scatterY = engine::random32() % (2 * kStartScatter);
    sprite.setPosition(from.x - kStartScatter + static_cast<float>(scatterX),
                       from.y - kStartScatter + static_cast<float>(scatterY));
    sprite.setRotation(startAngle);

    const uint32_t lift = engine::random32() % kLift;
    const engine::Vec2 bend{
        static_cast<float>((to.x + bendX - from.x) * 0.5 + from.x),
        static_cast<float>((to.y + bendY - from.y) * 0.5 + from.y + lift),
    };
    const engine::BezierPath path{from, bend, {to.x - kEndShiftLeft, to.y + half}};
    sprite.runAction(engine::Sequence::create({
        engine::Spawn::create({engine::BezierTo::create(duration, path),
                               engine::RotateTo::create(duration, endAngle)}),
        engine::CallFunc::create([this] { animationFinished(); }),
    }));
}

void FishSprite::animationFinished() {
    addPath();
}

bool FishSprite::randomCatch(int n) {
    caught = static_cast<int>(engine::random32() % kCatchRange) >= n;
    return caught;
}

}  // namespace tandorel
