#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tandorel {

// Everything that outlives a scene or a launch is one of these keys in the
// engine's key-value store. A read always passes a default, and the same key
// is read with different defaults in different places: each key below carries
// the default of its main reader, and the readers with another default say so.
// Every write is followed at once by a flush.
struct BoolSetting {
    const char* key;
    bool defaultValue;
};
struct IntSetting {
    const char* key;
    int32_t defaultValue;
};
struct DoubleSetting {
    const char* key;
    double defaultValue;
};

namespace settings {

inline constexpr BoolSetting kMusicEnabled{"sound_music_enable", true};
inline constexpr BoolSetting kVoiceEnabled{"sound_voice_enable", true};
// True: play mode (a game from the games button); false: test mode.
inline constexpr BoolSetting kGameStart{"GameStart", false};
// The quiz's introduction has played since the test button was last pressed.
inline constexpr BoolSetting kQuizIntroPlayed{"QuizGameScene2", false};
inline constexpr BoolSetting kEasyRounds{"isGameEasy", false};
// Written by the start menu, read by nobody for what the child sees; the
// games read it with 2 and the word puzzles with 1.
inline constexpr IntSetting kLanguage{"curr_lang", 2};
inline constexpr IntSetting kLearnPage{"curr_learn_scene", 0};
// The test menu's default; the quiz reads it with 0.
inline constexpr IntSetting kTestPage{"curr_test_scene", 18};
// A first tap of the panel's download button waits for its second.
inline constexpr BoolSetting kAdsTouched{"ads_touched_time", false};
// Kept for the host activity; nothing here reads them.
inline constexpr BoolSetting kLoadAdsFalse{"loadAdsFalse", false};
inline constexpr DoubleSetting kTimeToShowAds{"timeToShowAds_ver3", 0};
inline constexpr IntSetting kDayShowReview{"DAY_SHOW_REVIEW", 0};
inline constexpr BoolSetting kWasReview{"WasReview", false};

// A game's on/off flag is keyed by its name; on unless switched off.
inline constexpr bool kGameOnByDefault = true;

enum class Type { Bool, Int, Double };
struct Row {
    const char* key;
    Type type;
};
// The fixed keys with their types (the game flags come from the registry).
std::span<const Row> table();

}  // namespace settings

bool readSetting(const BoolSetting& s);
bool readSetting(const BoolSetting& s, bool defaultValue);
int32_t readSetting(const IntSetting& s);
int32_t readSetting(const IntSetting& s, int32_t defaultValue);
// Writes and flushes at once, so that the change is on disk before the
// scene's next step.
void writeSetting(const BoolSetting& s, bool value);
void writeSetting(const IntSetting& s, int32_t value);
void writeSetting(const DoubleSetting& s, double value);

// A game's on/off flag.
bool isGameOn(const std::string& gameName);
void setGameOn(const std::string& gameName, bool on);

}  // namespace tandorel
