/*
 * Steps particle systems through a test harness and checks how they emit, move, colour, finish and
 * repeat. The systems come from definition files held in memory or from the built-in flower, and
 * they advance once they join a running scene. Expected numbers rest on sixty frames a second. The
 * file and texture caches are shared by the whole process, so the fixture resets them around each
 * test, while the repeatability test builds its own harness for each run.
 */
#include "engine/nodes/ParticleSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/testing/FormatFixture.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

constexpr const char* kSparkleFile = "res/effect/particle.plist";

class ParticleSystemTest : public ::testing::Test {
  protected:
    // Resets before adding, so the definition stays in place and no picture cached by an earlier
    // test is reused.
    void SetUp() override {
        FileUtils::instance().reset();
        TextureCache::instance().reset();
        FileUtils::instance().addMemoryFile(kSparkleFile, formatFixture("particle.plist"));
        scene = Scene::create();
        harness.runScene(scene);
    }
    void TearDown() override {
        TextureCache::instance().reset();
        FileUtils::instance().reset();
    }

    testing::Harness harness;
    RefPtr<Scene> scene;
};

// A definition with one particle born in the first frame, nothing random
// about it.
std::string singleParticleDefinition(const std::string& extraKeys) {
    // A rate of 60 owes one particle in a frame of 1/60 s, and the total of 1 leaves no room for a
    // second while it lives. Angle 90 throws it straight up.
    return R"(<plist version="1.0"><dict>
        <key>totalParticles</key><integer>1</integer>
        <key>emissionRate</key><real>60</real>
        <key>life</key><real>1</real>
        <key>angle</key><real>90</real>
        <key>speed</key><real>100</real>
        )" +
           extraKeys + "</dict></plist>";
}

TEST_F(ParticleSystemTest, HugeDefinitionsHoldAndGiveBirthToNoMoreThanThePhoneLimits) {
    struct Case {
        const char* count;
        const char* rate;
    };
    // 2147483647 is the largest 32-bit int, and 1e30 a second is far more than an int can count.
    // The rate 3e8 asks for 3e8 / 60 = 5,000,000 births a frame, exactly that case's total.
    const Case cases[] = {{"2147483647", "1e30"}, {"5000000", "1e30"}, {"5000000", "3e8"}};
    constexpr int kMost = ParticleDefinition::kMostParticles;
    constexpr int kPerFrame = ParticleDefinition::kMostBornPerFrame;
    for (const Case& c : cases) {
        const std::string name = std::string("res/effect/") + c.count + "-" + c.rate + ".plist";
        FileUtils::instance().addMemoryFile(
            name, std::string(R"(<plist version="1.0"><dict><key>totalParticles</key><integer>)") +
                      c.count + "</integer><key>emissionRate</key><real>" + c.rate +
                      "</real><key>life</key><real>100</real></dict></plist>");
        auto system = ParticleSystem::create(name);
        scene->addChild(system);
        harness.advanceFrames(1);
        // The per-frame limit cuts the first frame short and the second fills the rest, so
        // kMostParticles must lie between one and two times kMostBornPerFrame. The life of 100 s
        // keeps deaths out of the count.
        EXPECT_EQ(system->getParticleCount(), kPerFrame) << name << ": the first frame";
        harness.advanceFrames(1);
        EXPECT_EQ(system->getParticleCount(), kMost) << name << ": the second frame";
        harness.advanceFrames(3);
        EXPECT_EQ(system->getParticleCount(), kMost) << name << ": full";
        system->removeFromParent();
    }
}

// The limit applies at creation and in the setter alike, and a count below it is kept as given.
TEST_F(ParticleSystemTest, AnEmitterMadeInCodeKeepsTheLimitsToo) {
    auto flower = ParticleSystem::createFlower(1 << 30);
    EXPECT_EQ(flower->getTotalParticles(), ParticleDefinition::kMostParticles);
    flower->setTotalParticles(5000000);
    EXPECT_EQ(flower->getTotalParticles(), ParticleDefinition::kMostParticles);
    flower->setTotalParticles(3000);
    EXPECT_EQ(flower->getTotalParticles(), 3000);
}

TEST_F(ParticleSystemTest, SparkleFromItsDefinitionRemovesItselfWhenFinished) {
    auto sparkle = ParticleSystem::create(kSparkleFile);
    sparkle->setDuration(0.5f);
    sparkle->setAutoRemoveOnFinish(true);
    scene->addChild(sparkle, 100);

    harness.advanceSeconds(0.25);
    EXPECT_TRUE(sparkle->isEmitting());
    EXPECT_GT(sparkle->getParticleCount(), 0);

    // Emission stops at 0.5 s; the last particles live at most 0.7 s more.
    harness.advanceSeconds(0.5);
    // At 0.75 s emission is over, but a particle born just before 0.5 s lives at least 0.3 s, so
    // the system must still have its parent.
    EXPECT_FALSE(sparkle->isEmitting());
    EXPECT_EQ(sparkle->getParent(), scene.get());
    // The last death comes by 0.5 + 0.7 = 1.2 s, within the 1.25 s this wait reaches. The local
    // reference keeps the removed system alive for the checks.
    ASSERT_TRUE(harness.advanceUntil([&] { return sparkle->getParent() == nullptr; }, 0.5));
    EXPECT_TRUE(sparkle->isFinished());
    EXPECT_EQ(sparkle->getParticleCount(), 0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    harness.advanceFrames(3);  // nothing is left that could still step
}

TEST_F(ParticleSystemTest, FlowerBurstStaysOnItsParentWhenFinished) {
    auto flower = ParticleSystem::createFlower(3000);
    flower->setDuration(0.1f);
    flower->setLife(0.4f);
    flower->setSpeed(220);
    flower->setGravity({0, -300});
    scene->addChild(flower, 119);

    harness.advanceSeconds(0.1);
    EXPECT_GT(flower->getParticleCount(), 0);
    EXPECT_LE(flower->getParticleCount(), 3000);
    // The flower's life variance of 1 s stays: the last particles die by 1.5 s.
    harness.advanceSeconds(1.5);
    EXPECT_TRUE(flower->isFinished());
    EXPECT_EQ(flower->getParent(), scene.get());
}

TEST_F(ParticleSystemTest, NeverHoldsMoreThanItsTotal) {
    auto sparkle = ParticleSystem::create(kSparkleFile);
    sparkle->setTotalParticles(10);
    scene->addChild(sparkle);
    // 240 a second fill ten places in three frames; none dies before 0.3 s.
    harness.advanceSeconds(0.2);
    // A rate of 240 gives 4 particles a frame, so the count goes 4, 8, 10, the total cutting off
    // two.
    EXPECT_EQ(sparkle->getParticleCount(), 10);
    // No frame runs before the next check, so the setter itself must drop the six surplus
    // particles.
    sparkle->setTotalParticles(4);
    EXPECT_EQ(sparkle->getParticleCount(), 4);
}

// Plays one run in its own harness, seeded before the system exists. The particles are returned as
// a copy, made before the system that owns them is destroyed.
std::vector<ParticleSystem::Particle> particlesAfterHalfASecond(uint32_t seed) {
    testing::Harness harness;
    harness.setRandomSeed(seed);
    FileUtils::instance().addMemoryFile(kSparkleFile, formatFixture("particle.plist"));
    auto scene = Scene::create();
    harness.runScene(scene);
    auto sparkle = ParticleSystem::create(kSparkleFile);
    scene->addChild(sparkle);
    harness.advanceSeconds(0.5);
    return sparkle->getParticles();
}

// Compares colour and size too, index by index and without tolerance, so the order must match as
// well. Checking the lengths first keeps b[i] in range.
bool samePositions(const std::vector<ParticleSystem::Particle>& a,
                   const std::vector<ParticleSystem::Particle>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].position != b[i].position || a[i].color != b[i].color || a[i].size != b[i].size)
            return false;
    }
    return true;
}

TEST(ParticleSystemRepeatability, SameSeedGivesTheSameParticles) {
    auto first = particlesAfterHalfASecond(7);
    auto again = particlesAfterHalfASecond(7);
    auto other = particlesAfterHalfASecond(8);
    // Two empty lists would compare as the same, and the next check would then prove nothing.
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(samePositions(first, again));
    EXPECT_FALSE(samePositions(first, other));
}

TEST_F(ParticleSystemTest, UnreadableDefinitionGivesAnEmptySystemThatFinishesAtOnce) {
    std::string sparkle = formatFixture("particle.plist");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"missing", ""},
        {"not xml", "totalParticles = 120"},
        {"cut short", sparkle.substr(0, sparkle.size() / 2)},
        {"wrong kind of value", "<plist><dict><key>life</key><string>long</string></dict></plist>"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string file = std::string("res/effect/") + row.name + ".plist";
        if (!row.bytes.empty())
            FileUtils::instance().addMemoryFile(file, row.bytes);
        // Two systems from the same file differ only in the removal setting, so that alone decides
        // which one leaves.
        auto removing = ParticleSystem::create(file);
        auto staying = ParticleSystem::create(file);
        ASSERT_TRUE(removing && staying);
        EXPECT_EQ(removing->getTotalParticles(), 0);
        EXPECT_TRUE(removing->isFinished());
        removing->setAutoRemoveOnFinish(true);
        scene->addChild(removing);
        scene->addChild(staying);
        harness.advanceFrames(2);
        EXPECT_EQ(removing->getParent(), nullptr);
        EXPECT_EQ(staying->getParent(), scene.get());
        EXPECT_EQ(staying->getParticleCount(), 0);
        staying->removeFromParent();
    }
}

// Values far above 1 must come back unchanged, because clamping applies to the particles and not
// to these settings.
TEST_F(ParticleSystemTest, KeepsColoursExactlyAsGiven) {
    auto flower = ParticleSystem::createFlower(3000);
    flower->setStartColor({50, 50, 50, 250});
    flower->setStartColorVariance({255, 255, 255, 255});
    flower->setEndColor({255, 255, 255, 0});
    flower->setEndColorVariance({255, 255, 255, 100});
    flower->setBlendMode(BlendMode::PremultipliedAlpha);
    EXPECT_EQ(flower->getStartColor(), (Color4F{50, 50, 50, 250}));
    EXPECT_EQ(flower->getStartColorVariance(), (Color4F{255, 255, 255, 255}));
    EXPECT_EQ(flower->getEndColor(), (Color4F{255, 255, 255, 0}));
    EXPECT_EQ(flower->getEndColorVariance(), (Color4F{255, 255, 255, 100}));
    EXPECT_EQ(flower->getBlendMode(), BlendMode::PremultipliedAlpha);
}

TEST_F(ParticleSystemTest, ParticleColoursOnTheByteScaleSaturate) {
    FileUtils::instance().addMemoryFile("bright.plist", singleParticleDefinition(""));
    auto system = ParticleSystem::create("bright.plist");
    system->setStartColor({50, 50, 50, 250});
    system->setEndColor({255, 255, 255, 0});
    scene->addChild(system);
    harness.advanceFrames(1);
    ASSERT_EQ(system->getParticleCount(), 1);
    EXPECT_EQ(system->getParticles()[0].color, (Color4F{1, 1, 1, 1}));
    harness.advanceSeconds(0.5);
    // The end colour clamps to (1, 1, 1, 0), so over a life of 1 s alpha falls from 1 to 0 and is
    // 0.5 halfway, while red stays at 1. Unclamped, alpha would fall from 250 and be 125 here.
    EXPECT_NEAR(system->getParticles()[0].color.a, 0.5f, 1e-4);
    EXPECT_NEAR(system->getParticles()[0].color.r, 1, 1e-4);
}

TEST_F(ParticleSystemTest, ParticlesFlyWithTheirSpeedAndFallWithGravity) {
    // Emission ends at 0.1 s, so no new particle takes the place of the one that dies.
    FileUtils::instance().addMemoryFile(
        "throw.plist", singleParticleDefinition(
                           "<key>duration</key><real>0.1</real>"
                           "<key>gravity</key><array><real>0</real><real>-100</real></array>"
                           "<key>startSize</key><real>40</real><key>endSize</key><real>0</real>"));
    auto system = ParticleSystem::create("throw.plist");
    system->setPosition(640, 360);
    scene->addChild(system);
    harness.advanceFrames(1);  // born at the system's centre
    harness.advanceSeconds(0.5);
    ASSERT_EQ(system->getParticleCount(), 1);
    const ParticleSystem::Particle& p = system->getParticles()[0];
    // Up at 100 points a second against a pull of 100: about 100 t - 50 t^2.
    EXPECT_NEAR(p.position.x, 0, 1e-3);
    // 100 x 0.5 - 50 x 0.25 = 37.5. Summing the motion frame by frame can miss this by about 0.4,
    // which the tolerance of 1 allows for.
    EXPECT_NEAR(p.position.y, 37.5f, 1);
    EXPECT_NEAR(p.size, 20, 1e-3);
    harness.advanceSeconds(0.5);
    EXPECT_EQ(system->getParticleCount(), 0);
}

}  // namespace
}  // namespace engine
