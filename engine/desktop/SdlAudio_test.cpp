/*
 * Runs the sound back end on a silent device, alone and behind AudioEngine, using sound files that
 * do not exist.
 */
#include "engine/desktop/SdlAudio.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioEngine.h"

namespace engine::desktop {
namespace {

// SDL's dummy driver plays into nothing, so the test needs no sound card.
std::unique_ptr<SdlAudio> openSilentDevice() {
    // SDL reads the variable when its audio subsystem starts, so it has to be set before open().
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return SdlAudio::open();
}

TEST(SdlAudioTest, MissingSoundFilesAreSilent) {
    auto audio = openSilentDevice();
    if (!audio)
        GTEST_SKIP() << "SDL could not open even its dummy sound device";
    audio->playEffect("res/snd/nowhere.mp3", false, 1, 0, 1);
    // The second call finds the null that the first one cached.
    audio->playEffect("res/snd/nowhere.mp3", true, 1, -1, 0.5f);
    audio->playBackgroundMusic("res/snd/no-music.mp3", true);
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    EXPECT_EQ(audio->effectsSounding(), 0);
}

TEST(SdlAudioTest, AudioEngineKeepsItsBookkeepingWithTheBackEnd) {
    auto audio = openSilentDevice();
    if (!audio)
        GTEST_SKIP() << "SDL could not open even its dummy sound device";
    auto& engine = AudioEngine::instance();
    engine.reset();
    engine.setBackend(std::move(audio));
    engine.playBackgroundMusic("res/snd/no-music.mp3");
    // The file is missing, so the back end plays nothing; the engine still answers from its own
    // record of what was asked for.
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    engine.stopBackgroundMusic();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    engine.reset();
}

}  // namespace
}  // namespace engine::desktop
