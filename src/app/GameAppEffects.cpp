#include "app/GameApp.h"
#include "engine/Director.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/TextureCache.h"

namespace tandorel {
namespace {

struct SparkleStyle {
    const char* picture;
    const char* sound;
};
// The particle file's sparkle, by a random number modulo 3.
constexpr SparkleStyle kSparkles[] = {
    {"res/effect/sign1.png", "res/effect/shine1.mp3"},
    {"res/effect/sign2.png", "res/effect/shine2.mp3"},
    {"res/effect/sign3.png", "res/effect/shine3.mp3"},
};

}  // namespace

void GameApp::effectAtPoint(engine::Vec2 position, engine::Node* parent, int z, int kind) {
    engine::Size visible = engine::Director::instance().getVisibleSize();
    uint32_t r = engine::random32();
    if (kind == 1) {
        const char* picture = r % 2 == 1 ? "res/effect/sign3.png" : "res/effect/sign1.png";
        auto flower = engine::ParticleSystem::createFlower(3000);
        flower->setDuration(0.1f);
        flower->setLife(0.4f);
        flower->setSpeed(220);
        flower->setGravity({0, -300});
        flower->setPosition(position);
        parent->addChild(flower, z);
        flower->setScale(visible.height / 800);
        flower->setBlendMode(engine::BlendMode::PremultipliedAlpha);
        flower->setStartColor({50, 50, 50, 250});
        flower->setStartColorVariance({255, 255, 255, 255});
        flower->setEndColor({255, 255, 255, 0});
        flower->setEndColorVariance({255, 255, 255, 100});
        playSound("res/snd/magic.mp3", true);
        flower->setTexture(engine::TextureCache::instance().addImage(picture));
        return;
    }
    auto sparkle = engine::ParticleSystem::create("res/effect/particle.plist");
    const SparkleStyle& style = kSparkles[r % 3];
    playSound(style.sound, true);
    sparkle->setScale(0.7f);
    sparkle->setDuration(0.5f);
    sparkle->setPosition(position);
    sparkle->setAutoRemoveOnFinish(true);
    sparkle->setTexture(engine::TextureCache::instance().addImage(style.picture));
    parent->addChild(sparkle, z);
}

}  // namespace tandorel
