/*
 * Drives the one AudioEngine through its public calls and checks the headless log, the music state
 * and the calls that reach an installed back end. The fixture puts its own clock behind the
 * engine's time source, so a test moves time with at() and never has to wait for an effect to end.
 * The engine is a singleton that outlives each test, so it is reset both before and after. Most
 * tests run headless and read the log; one installs a back end that writes each call down as a
 * string.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

using Kind = AudioLogEntry::Kind;
using Paths = std::vector<std::string>;

class AudioEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        audio().reset();
        // Must follow the reset, which drops the time source. The lambda reads time_ at each call,
        // so at() takes effect without installing it again.
        audio().setTimeSource([this] { return time_; });
    }
    // The time source holds a pointer to this fixture, so it has to be dropped before the fixture
    // goes; the engine lives on.
    void TearDown() override { audio().reset(); }

    static AudioEngine& audio() { return AudioEngine::instance(); }
    void at(double time) { time_ = time; }

  private:
    double time_ = 0;
};

TEST_F(AudioEngineTest, LogKeepsEveryCallInOrderWithItsTime) {
    at(0.5);
    audio().preloadEffect("res/snd/question/q_5.mp3");
    audio().setBackgroundMusicVolume(0.5f);
    audio().playBackgroundMusic("res/snd/music.mp3");
    at(1.25);
    // The ids are kept to compare with the log: the test relies on them being different, not on
    // their values.
    const unsigned click = audio().playEffect("res/snd/button.mp3");
    const unsigned looping = audio().playEffect("res/snd/wrong_0.mp3", true, 1.5f, -0.5f, 0.25f);
    at(2);
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    audio().stopAllEffects();
    at(3);
    audio().stopBackgroundMusic();

    struct Expected {
        Kind kind;
        double time;
        std::string path;
    };
    // One row for each call above, in call order. Calls without a file leave the path empty, and
    // calls made between two at() steps share a time.
    const std::vector<Expected> expected = {
        {Kind::PreloadEffect, 0.5, "res/snd/question/q_5.mp3"},
        {Kind::SetMusicVolume, 0.5, ""},
        {Kind::PlayMusic, 0.5, "res/snd/music.mp3"},
        {Kind::PlayEffect, 1.25, "res/snd/button.mp3"},
        {Kind::PlayEffect, 1.25, "res/snd/wrong_0.mp3"},
        {Kind::PauseMusic, 2, ""},
        {Kind::ResumeMusic, 2, ""},
        {Kind::StopAllEffects, 2, ""},
        {Kind::StopMusic, 3, ""},
    };
    const std::vector<AudioLogEntry>& log = audio().log();
    // Stops the test on a mismatch, since the loop and the checks after it index the log directly.
    ASSERT_EQ(log.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log[i].kind, expected[i].kind) << "entry " << i;
        // Exact comparison is fine here: 0.5, 1.25, 2 and 3 have exact binary forms and are passed
        // through without arithmetic.
        EXPECT_EQ(log[i].time, expected[i].time) << "entry " << i;
        EXPECT_EQ(log[i].path, expected[i].path) << "entry " << i;
    }

    EXPECT_FLOAT_EQ(log[1].volume, 0.5f);
    EXPECT_TRUE(log[2].loop) << "music loops unless told otherwise";
    EXPECT_EQ(log[3].effectId, click);
    EXPECT_FALSE(log[3].loop);
    EXPECT_EQ(log[3].pitch, 1.0f);
    EXPECT_EQ(log[3].pan, 0.0f);
    EXPECT_EQ(log[3].gain, 1.0f);
    EXPECT_EQ(log[4].effectId, looping);
    EXPECT_NE(looping, click);
    EXPECT_TRUE(log[4].loop);
    EXPECT_EQ(log[4].pitch, 1.5f);
    EXPECT_EQ(log[4].pan, -0.5f);
    EXPECT_EQ(log[4].gain, 0.25f);
}

// An effect is cut when its start plus its length lies after the stop. At the stop at 1.2, "long"
// (0 + 2 = 2) and "late" (0.5 + 1 = 1.5) are cut, and "looping" has no end, so it is cut too.
// "short" ended at 1.0 and stays heard.
TEST_F(AudioEngineTest, StopAllCutsOnlyTheEffectsStillSounding) {
    audio().setEffectLength("long.mp3", 2.0);
    at(0);
    audio().playEffect("short.mp3");  // default length: over at 1.0
    audio().playEffect("long.mp3");
    audio().playEffect("looping.mp3", true);
    at(0.2);
    // The boundary case: 0.2 + 1.0 ends exactly at the stop at 1.2, which counts as finished, not
    // cut.
    audio().playEffect("ends-with-the-stop.mp3");
    at(0.5);
    audio().playEffect("late.mp3");
    at(1.2);
    audio().stopAllEffects();
    at(1.3);
    audio().playEffect("after.mp3");
    at(5);
    audio().stopAllEffects();  // "after" ended long ago; nothing is cut twice

    EXPECT_EQ(audio().effectsPlayed(), (Paths{"short.mp3", "long.mp3", "looping.mp3",
                                              "ends-with-the-stop.mp3", "late.mp3", "after.mp3"}));
    // Played lists all six, cut or not; heard leaves out the three that the first stop silenced.
    EXPECT_EQ(audio().effectsHeard(), (Paths{"short.mp3", "ends-with-the-stop.mp3", "after.mp3"}));
}

// All three calls carry the time 4, so the time alone cannot tell the clicks apart: the order of
// the calls decides which one is cut.
TEST_F(AudioEngineTest, ClickBeforeAStopAllInTheSameFrameIsCutAndAClickAfterItIsHeard) {
    at(4);
    audio().playEffect("res/snd/button.mp3");
    audio().stopAllEffects();
    audio().playEffect("res/snd/button.mp3");
    // The stop has an entry of its own between the clicks, so they sit at 0 and 2.
    ASSERT_EQ(audio().log().size(), 3u);
    EXPECT_TRUE(audio().log()[0].cut);
    EXPECT_FALSE(audio().log()[2].cut);
    EXPECT_EQ(audio().effectsHeard(), Paths{"res/snd/button.mp3"});
}

// The rows are one continuous script, not separate cases: each starts in the state the row before
// it left, so moving or removing a row changes what the later ones check.
TEST_F(AudioEngineTest, MusicPlaysUntilStoppedAndPausedMusicIsNotPlaying) {
    enum class Step { Play, Pause, Resume, Stop };
    struct Row {
        const char* name;
        Step step;
        bool playingAfter;
    };
    // The last three rows show that stopping paused music forgets it: a resume afterwards finds
    // nothing to carry on, just as after stopping music that plays.
    const std::vector<Row> rows = {
        {"pause with no music", Step::Pause, false},
        {"resume with no music", Step::Resume, false},
        {"play", Step::Play, true},
        {"resume while playing", Step::Resume, true},
        {"pause", Step::Pause, false},
        {"pause again", Step::Pause, false},
        {"resume", Step::Resume, true},
        {"stop", Step::Stop, false},
        {"resume after stop", Step::Resume, false},
        {"play again", Step::Play, true},
        {"pause before a stop", Step::Pause, false},
        {"stop paused music", Step::Stop, false},
        {"resume stopped music", Step::Resume, false},
    };
    EXPECT_FALSE(audio().isBackgroundMusicPlaying()) << "at start";
    for (const Row& row : rows) {
        switch (row.step) {
            case Step::Play:
                audio().playBackgroundMusic("res/snd/music.mp3");
                break;
            case Step::Pause:
                audio().pauseBackgroundMusic();
                break;
            case Step::Resume:
                audio().resumeBackgroundMusic();
                break;
            case Step::Stop:
                audio().stopBackgroundMusic();
                break;
        }
        EXPECT_EQ(audio().isBackgroundMusicPlaying(), row.playingAfter) << row.name;
    }
}

// The engine never decides on its own to keep music that plays: the log shows
// every start, so a caller that forgets to ask first is caught.
TEST_F(AudioEngineTest, PlayingMusicWhileItPlaysStartsItAgain) {
    audio().playBackgroundMusic("res/snd/music.mp3");
    audio().playBackgroundMusic("res/snd/music.mp3");
    int starts = 0;
    // The comparison adds 1 for a PlayMusic entry and 0 for another kind. Two plays of the same
    // file must give two starts.
    for (const AudioLogEntry& entry : audio().log())
        starts += entry.kind == Kind::PlayMusic;
    EXPECT_EQ(starts, 2);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, MusicVolumeIsKeptWithinZeroAndOneAcrossMusic) {
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 1.0f);
    audio().setBackgroundMusicVolume(0.5f);
    audio().playBackgroundMusic("res/snd/music.mp3");
    audio().stopBackgroundMusic();
    // Playing and stopping music in between leaves the volume as it was set.
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 0.5f);
    // Values outside the range end at its nearer limit: 1.5 is kept as 1 and -0.5 as 0.
    audio().setBackgroundMusicVolume(1.5f);
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 1.0f);
    audio().setBackgroundMusicVolume(-0.5f);
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 0.0f);
}

// Writes into a list that the test owns, because the engine takes ownership of the back end and
// the test keeps no pointer to it.
class RecordingBackend : public AudioBackend {
  public:
    explicit RecordingBackend(std::vector<std::string>& calls) : calls_(calls) {}
    void playEffect(const std::string& path, bool loop, float pitch, float pan,
                    float gain) override {
        // std::to_string gives a float six decimals, so a pitch of 1 reads "1.000000" in the
        // expected lines.
        calls_.push_back("effect " + path + (loop ? " loop " : " once ") + std::to_string(pitch) +
                         " " + std::to_string(pan) + " " + std::to_string(gain));
    }
    void stopAllEffects() override { calls_.push_back("stop effects"); }
    void preloadEffect(const std::string& path) override { calls_.push_back("preload " + path); }
    void playBackgroundMusic(const std::string& path, bool loop) override {
        calls_.push_back("music " + path + (loop ? " loop" : " once"));
    }
    void stopBackgroundMusic() override { calls_.push_back("stop music"); }
    void pauseBackgroundMusic() override { calls_.push_back("pause music"); }
    void resumeBackgroundMusic() override { calls_.push_back("resume music"); }
    void setBackgroundMusicVolume(float volume) override {
        calls_.push_back("volume " + std::to_string(volume));
    }

  private:
    std::vector<std::string>& calls_;
};

TEST_F(AudioEngineTest, BackEndIsToldWhatToPlayAndIsSparedWhatChangesNothing) {
    std::vector<std::string> calls;
    // Set before the back end is there, so it goes to the log, and the back end learns of it only
    // when it is installed.
    audio().setBackgroundMusicVolume(0.5f);
    audio().setBackend(std::make_unique<RecordingBackend>(calls));
    audio().resumeBackgroundMusic();  // nothing paused
    audio().playEffect("res/snd/button.mp3", false, 1.0f, 0.0f, 1.0f);
    audio().preloadEffect("res/snd/question/q_6.mp3");
    audio().playBackgroundMusic("res/snd/music.mp3");
    audio().pauseBackgroundMusic();
    audio().pauseBackgroundMusic();  // already paused
    audio().resumeBackgroundMusic();
    audio().stopAllEffects();
    audio().stopBackgroundMusic();

    // Neither the resume with nothing paused nor the second pause has a line here: the engine
    // filters them by its own music state before the back end is called.
    const Paths expected = {
        "volume 0.500000",  // handed over on installing
        "effect res/snd/button.mp3 once 1.000000 0.000000 1.000000",
        "preload res/snd/question/q_6.mp3",
        "music res/snd/music.mp3 loop",
        "pause music",
        "resume music",
        "stop effects",
        "stop music",
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(audio().log().size(), 1u) << "only the volume, set while headless, is logged";
}

// Changes the length, volume, music, log and ids first, so that a value surviving the reset would
// show.
TEST_F(AudioEngineTest, ResetStartsAfresh) {
    audio().setEffectLength("long.mp3", 10);
    audio().setBackgroundMusicVolume(0.2f);
    audio().playBackgroundMusic("res/snd/music.mp3");
    audio().playEffect("long.mp3");
    audio().reset();

    EXPECT_TRUE(audio().log().empty());
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(audio().playEffect("long.mp3"), 1u);
    EXPECT_EQ(audio().log()[0].time, 0.0) << "the time source is gone";
    // At 1.5 the effect, started at 0 with the default length of 1, is over and stays heard; with
    // the earlier length of 10 the stop would have cut it.
    audio().setTimeSource([] { return 1.5; });
    audio().stopAllEffects();
    EXPECT_EQ(audio().effectsHeard(), Paths{"long.mp3"}) << "its length is the default again";
}

}  // namespace
}  // namespace engine
