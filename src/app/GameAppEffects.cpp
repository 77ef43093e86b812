/*
 * Shows one particle effect with its sound at a point of the caller's node. A single random number
 * picks the look in both branches: kind 1 builds a flower burst in code, and any other kind loads
 * the particle file and takes picture and sound from one table row. Either way the parent node
 * receives the effect as a child.
 */
#include <iterator>

#include "app/GameApp.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Random.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/scene/Director.h"

namespace tandorel {
namespace {

// Picture and sound share a row, so one index cannot pair a sign with another sign's sound.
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

// The flower burst: a short puff that falls away, scaled for a screen this
// many units high.
constexpr int kFlowerParticles = 3000;
constexpr float kFlowerSeconds = 0.1f;
constexpr float kFlowerLifeSeconds = 0.4f;
constexpr float kFlowerSpeed = 220;
constexpr engine::Vec2 kFlowerGravity{0, -300};
constexpr float kFlowerScreenHeight = 800;
constexpr engine::Color4F kFlowerStartColor{50, 50, 50, 250};
constexpr engine::Color4F kFlowerStartColorVariance{255, 255, 255, 255};
constexpr engine::Color4F kFlowerEndColor{255, 255, 255, 0};
constexpr engine::Color4F kFlowerEndColorVariance{255, 255, 255, 100};
constexpr const char* kFlowerSound = "res/snd/magic.mp3";

constexpr const char* kSparkleFile = "res/effect/particle.plist";
constexpr float kSparkleScale = 0.7f;
constexpr float kSparkleSeconds = 0.5f;

}  // namespace

void GameApp::effectAtPoint(engine::Vec2 position, engine::Node* parent, int z, int kind) {
    engine::Size visible = engine::Director::instance().getVisibleSize();
    // Drawn once, before the branch, so both kinds choose from the same number.
    uint32_t r = engine::random32();
    if (kind == 1) {
        // Only the first and third signs are used here: 7 is odd and gives sign3, 8 gives sign1.
        const char* picture = r % 2 == 1 ? "res/effect/sign3.png" : "res/effect/sign1.png";
        auto flower = engine::ParticleSystem::createFlower(kFlowerParticles);
        flower->setDuration(kFlowerSeconds);
        flower->setLife(kFlowerLifeSeconds);
        flower->setSpeed(kFlowerSpeed);
        flower->setGravity(kFlowerGravity);
        flower->setPosition(position);
        parent->addChild(flower, z);
        // A visible height of 720 gives a scale of 720 / 800 = 0.9.
        flower->setScale(visible.height / kFlowerScreenHeight);
        flower->setBlendMode(engine::BlendMode::PremultipliedAlpha);
        flower->setStartColor(kFlowerStartColor);
        flower->setStartColorVariance(kFlowerStartColorVariance);
        flower->setEndColor(kFlowerEndColor);
        flower->setEndColorVariance(kFlowerEndColorVariance);
        playSound(kFlowerSound, true);
        flower->setTexture(engine::TextureCache::instance().addImage(picture));
        // The burst is not told to remove itself, so its node stays under the parent until
        // something else removes it.
        return;
    }
    auto sparkle = engine::ParticleSystem::create(kSparkleFile);
    // For example 5 % 3 = 2 takes the third row.
    const SparkleStyle& style = kSparkles[r % std::size(kSparkles)];
    playSound(style.sound, true);
    sparkle->setScale(kSparkleScale);
    sparkle->setDuration(kSparkleSeconds);
    sparkle->setPosition(position);
    // Unlike the flower, the sparkle's node leaves the parent by itself when it has finished.
    sparkle->setAutoRemoveOnFinish(true);
    sparkle->setTexture(engine::TextureCache::instance().addImage(style.picture));
    parent->addChild(sparkle, z);
}

}  // namespace tandorel
