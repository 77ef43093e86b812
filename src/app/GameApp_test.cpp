/*
 * Checks the app's safe-area arithmetic, sound switches, particle effects, start-up and background
 * handling. Each test, or each row of a table, builds its own Harness, prepares settings, pictures
 * or random numbers, calls GameApp and then reads the outcome from the engine's singletons.
 * Several checks compare the whole audio log, so they count on that log being empty when a Harness
 * starts.
 */
#include "app/GameApp.h"

#include <gtest/gtest.h>

#include "app/StoredSettings.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"
#include "shell/SplashScreen.h"

namespace tandorel {
namespace {

using Kind = engine::AudioLogEntry::Kind;

// Reduces the audio log to the order of its calls, so that a test can compare the complete
// sequence, volume changes included.
std::vector<Kind> audioKinds() {
    std::vector<Kind> kinds;
    for (const auto& e : engine::AudioEngine::instance().log())
        kinds.push_back(e.kind);
    return kinds;
}

// Only the larger inset shrinks. With 40 on the left and 0 on the right, 40 x 0.6 = 24 becomes x
// and the width is 1000 - 24 = 976. With 40 and 30, 24 would fall below the other inset, so 30 is
// used on both sides and 940 is left.
TEST(GameApp, SafeAreaCutsTheLargerInsetToSixtyPercentButNotBelowTheOther) {
    struct Case {
        const char* name;
        float left, right;  // insets of the view's safe area on a 1000-wide screen
        float x, width;
    };
    const Case cases[] = {
        {"no cut-out", 0, 0, 0, 1000}, {"symmetric", 30, 30, 30, 940},
        {"left only", 40, 0, 24, 976}, {"left larger, right kept", 40, 30, 30, 940},
        {"right only", 0, 50, 0, 970}, {"right larger, left kept", 20, 25, 20, 960},
    };
    for (const Case& c : cases) {
        // The insets become a rectangle: 40 and 30 give x 40 and width 930. The vertical values 12
        // and 500 are there to show that they pass through unchanged.
        engine::Rect view{c.left, 12, 1000 - c.left - c.right, 500};
        engine::testing::Harness harness({1000, 600}, view);
        engine::Rect r = GameApp::getSafeAreaRect();
        EXPECT_FLOAT_EQ(r.origin.x, c.x) << c.name;
        EXPECT_FLOAT_EQ(r.size.width, c.width) << c.name;
        EXPECT_FLOAT_EQ(r.origin.y, 12) << c.name;
        EXPECT_FLOAT_EQ(r.size.height, 500) << c.name;
    }
}

// Three paths are told apart: a sound played as an effect ignores both switches, a voice needs the
// voice switch, and a sound played as music needs the music switch. All four combinations of the
// switches are covered.
TEST(GameApp, EffectsAlwaysPlayAndMusicOnlyWithItsSwitch) {
    struct Case {
        bool musicOn;
        bool voiceOn;
        std::vector<std::string> effects;  // heard after a click, a voice and the music
        bool musicPlays;
    };
    const Case cases[] = {
        {true, true, {"res/snd/button.mp3", "res/snd/ColorPairGame.mp3"}, true},
        {false, true, {"res/snd/button.mp3", "res/snd/ColorPairGame.mp3"}, false},
        {true, false, {"res/snd/button.mp3"}, true},
        {false, false, {"res/snd/button.mp3"}, false},
    };
    for (const Case& c : cases) {
        engine::testing::Harness harness;
        // Both switches are written before the first sound, because the calls below are expected
        // to obey them.
        writeSetting(settings::kMusicEnabled, c.musicOn);
        writeSetting(settings::kVoiceEnabled, c.voiceOn);
        GameApp::playSound("res/snd/button.mp3", true);
        GameApp::playVoice("res/snd/ColorPairGame.mp3");
        GameApp::playSound("res/snd/music.mp3", false);
        auto& audio = engine::AudioEngine::instance();
        EXPECT_EQ(audio.effectsPlayed(), c.effects) << c.musicOn << c.voiceOn;
        EXPECT_EQ(audio.isBackgroundMusicPlaying(), c.musicPlays);
        if (!c.musicOn) {
            // Not even the volume is touched.
            for (Kind k : audioKinds())
                EXPECT_EQ(k, Kind::PlayEffect);
        }
    }
}

// The second request sets the volume again but adds no second PlayMusic entry, so the track keeps
// running instead of jumping back to its start.
TEST(GameApp, MusicAlreadyPlayingIsNotRestarted) {
    engine::testing::Harness harness;
    GameApp::playSound("res/snd/music.mp3", false);
    GameApp::playSound("res/snd/music.mp3", false);
    EXPECT_EQ(audioKinds(),
              (std::vector<Kind>{Kind::SetMusicVolume, Kind::PlayMusic, Kind::SetMusicVolume}));
    EXPECT_FLOAT_EQ(engine::AudioEngine::instance().getBackgroundMusicVolume(), 0.5f);
    // Entry 0 is the volume change, which comes before the music starts, so the play call is entry
    // 1.
    const auto& play = engine::AudioEngine::instance().log()[1];
    EXPECT_TRUE(play.loop);
    EXPECT_EQ(play.path, "res/snd/music.mp3");
}

TEST(GameApp, EffectsPlayOnceAtNeutralPitchPanAndGain) {
    engine::testing::Harness harness;
    GameApp::playSound("res/snd/win.wav", true);
    const auto& e = engine::AudioEngine::instance().log().back();
    EXPECT_FALSE(e.loop);
    // Exact comparison is fine here, since 1 and 0 have exact float values and nothing is
    // calculated.
    EXPECT_EQ(e.pitch, 1.0f);
    EXPECT_EQ(e.pan, 0.0f);
    EXPECT_EQ(e.gain, 1.0f);
}

// For the sparkle the remainder modulo 3 decides: 3, 4 and 5 leave 0, 1 and 2. For kind 1 only odd
// or even counts, the second sign never appears and the sound is fixed.
TEST(GameApp, SparklePictureAndSoundFollowTheRandomNumber) {
    struct Case {
        int kind;
        uint32_t random;
        const char* picture;
        const char* sound;
        bool removesItself;
    };
    const Case cases[] = {
        {0, 3, "res/effect/sign1.png", "res/effect/shine1.mp3", true},
        {0, 4, "res/effect/sign2.png", "res/effect/shine2.mp3", true},
        {0, 5, "res/effect/sign3.png", "res/effect/shine3.mp3", true},
        {2, 4, "res/effect/sign2.png", "res/effect/shine2.mp3", true},  // any other kind is kind 0
        {1, 7, "res/effect/sign3.png", "res/snd/magic.mp3", false},     // odd: the third sign
        {1, 8, "res/effect/sign1.png", "res/snd/magic.mp3", false},
    };
    for (const Case& c : cases) {
        engine::testing::Harness harness;
        // All three signs are registered, not just the expected one, so a wrong choice shows up as
        // a different texture and not as a missing picture.
        for (const char* sign :
             {"res/effect/sign1.png", "res/effect/sign2.png", "res/effect/sign3.png"}) {
            engine::FileUtils::instance().addMemoryFile(sign, engine::testing::solidPng(8, 8));
        }
        auto scene = engine::Scene::create();
        harness.runScene(scene);
        // Queued just before the call, so that the effect's own draw is the one that takes it.
        harness.queueRandomNumbers({c.random});
        GameApp::effectAtPoint({100, 200}, scene.get(), 119, c.kind);
        // This has to stop the test on failure, because the next line takes the first child
        // without looking.
        ASSERT_EQ(scene->getChildrenCount(), 1u);
        auto* effect = dynamic_cast<engine::ParticleSystem*>(scene->getChildren().front().get());
        ASSERT_NE(effect, nullptr);
        std::string label = std::to_string(c.kind) + "/" + std::to_string(c.random);
        EXPECT_EQ(effect->getLocalZOrder(), 119) << label;
        EXPECT_EQ(effect->getPosition(), engine::Vec2(100, 200)) << label;
        ASSERT_NE(effect->getTexture(), nullptr) << label;
        // Compares texture pointers, which relies on the cache returning the same texture when
        // asked for the same path again.
        EXPECT_EQ(effect->getTexture(), engine::TextureCache::instance().addImage(c.picture))
            << label;
        EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed(),
                  std::vector<std::string>{c.sound})
            << label;
        EXPECT_EQ(effect->isAutoRemoveOnFinish(), c.removesItself) << label;
    }
}

// No random number is queued, because none of the values checked here depends on which sign is
// drawn.
TEST(GameApp, FlowerBurstKeepsItsColoursAsGivenAndScalesWithTheScreen) {
    engine::testing::Harness harness({1280, 720});
    auto scene = engine::Scene::create();
    harness.runScene(scene);
    GameApp::effectAtPoint({10, 10}, scene.get(), 5, 1);
    auto* flower = dynamic_cast<engine::ParticleSystem*>(scene->getChildren().front().get());
    ASSERT_NE(flower, nullptr);
    // The visible height is 720, so the scale is 0.9; the width of 1280 plays no part.
    EXPECT_FLOAT_EQ(flower->getScale(), 720.0f / 800);
    EXPECT_EQ(flower->getStartColor(), (engine::Color4F{50, 50, 50, 250}));
    EXPECT_EQ(flower->getEndColorVariance(), (engine::Color4F{255, 255, 255, 100}));
    EXPECT_EQ(flower->getTotalParticles(), 3000);
    EXPECT_FLOAT_EQ(flower->getDuration(), 0.1f);
    // It stays after its burst.
    harness.advanceSeconds(3);
    // The burst lasts 0.1 seconds and its particles are given a life of 0.4, so three seconds are
    // well past both.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

// The surface attributes are read before the boot, and everything about the director, the search
// paths and the scene after it, since the boot is what sets those up.
TEST(GameApp, StartHookPreparesTheDirectorAndRunsTheSplash) {
    engine::testing::Harness harness;
    auto& app = nativeEntry();
    engine::SurfaceAttributes a = app.surfaceAttributes();
    // Packing the seven values into one vector makes a failure print all of them together.
    EXPECT_EQ((std::vector<int>{a.redBits, a.greenBits, a.blueBits, a.alphaBits, a.depthBits,
                                a.stencilBits, a.multisamplingCount}),
              (std::vector<int>{8, 8, 8, 8, 24, 8, 0}));
    EXPECT_TRUE(harness.boot(app));
    auto& director = engine::Director::instance();
    ASSERT_NE(director.getView(), nullptr);
    EXPECT_EQ(director.getView()->getName(), "Tandorel");
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0f / 60);
    auto paths = engine::FileUtils::instance().searchPaths();
    // Only the last search path is pinned; others may stand before it.
    EXPECT_EQ(paths.back(), "res");
    ASSERT_NE(harness.scene(), nullptr);
    EXPECT_NE(dynamic_cast<SplashScreen*>(harness.scene()->getChildren().front().get()), nullptr);
    // Compares addresses: the running application must be the very object that nativeEntry
    // returned.
    EXPECT_EQ(engine::Application::instance(), &app);
}

// Going to the background must stop the director, and coming back must start it again, without a
// single audio call on either side.
TEST(GameApp, BackgroundStopsTheFramesAndLeavesTheMusicAlone) {
    engine::testing::Harness harness;
    auto& app = nativeEntry();
    harness.boot(app);
    GameApp::playSound("res/snd/music.mp3", false);
    // Taken after the music has started, so any later growth of the log could only come from the
    // two life-cycle calls.
    size_t logged = engine::AudioEngine::instance().log().size();
    app.didEnterBackground();
    EXPECT_FALSE(engine::Director::instance().isAnimating());
    app.willEnterForeground();
    EXPECT_TRUE(engine::Director::instance().isAnimating());
    EXPECT_EQ(engine::AudioEngine::instance().log().size(), logged);
    EXPECT_TRUE(engine::AudioEngine::instance().isBackgroundMusicPlaying());
}

}  // namespace
}  // namespace tandorel
