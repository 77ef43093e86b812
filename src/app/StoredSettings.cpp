/*
 * Puts typed reads and writes over the engine's one key-value store. The short readers hand the
 * setting's own default to the longer ones, so each type asks the store in one place, and the
 * writers flush before they return. Game flags bypass the setting structs and go by name.
 */
#include "app/StoredSettings.h"

#include <array>

#include "engine/platform/KeyValueStore.h"

namespace tandorel {
namespace settings {
namespace {
// The type is written by hand beside each key and has to agree with the setting's struct; nothing
// here checks it.
constexpr std::array kTable{
    Row{kMusicEnabled.key, Type::Bool},    Row{kVoiceEnabled.key, Type::Bool},
    Row{kGameStart.key, Type::Bool},       Row{kQuizIntroPlayed.key, Type::Bool},
    Row{kEasyRounds.key, Type::Bool},      Row{kLanguage.key, Type::Int},
    Row{kLearnPage.key, Type::Int},        Row{kTestPage.key, Type::Int},
    Row{kAdsTouched.key, Type::Bool},      Row{kLoadAdsFalse.key, Type::Bool},
    Row{kTimeToShowAds.key, Type::Double}, Row{kDayShowReview.key, Type::Int},
    Row{kWasReview.key, Type::Bool},
};
}  // namespace

std::span<const Row> table() {
    return kTable;
}

}  // namespace settings

namespace {
engine::KeyValueStore& store() {
    return engine::KeyValueStore::instance();
}
}  // namespace

bool readSetting(const BoolSetting& s) {
    return readSetting(s, s.defaultValue);
}
bool readSetting(const BoolSetting& s, bool defaultValue) {
    return store().getBool(s.key, defaultValue);
}
int32_t readSetting(const IntSetting& s) {
    return readSetting(s, s.defaultValue);
}
int32_t readSetting(const IntSetting& s, int32_t defaultValue) {
    return store().getInt(s.key, defaultValue);
}

void writeSetting(const BoolSetting& s, bool value) {
    store().setBool(s.key, value);
    store().flush();
}

void writeSetting(const IntSetting& s, int32_t value) {
    store().setInt(s.key, value);
    store().flush();
}

void writeSetting(const DoubleSetting& s, double value) {
    store().setDouble(s.key, value);
    store().flush();
}

// The bare name is the key, in the same store as the fixed keys, so a game must not be named like
// one of them.
bool isGameOn(const std::string& gameName) {
    return store().getBool(gameName, settings::kGameOnByDefault);
}

void setGameOn(const std::string& gameName, bool on) {
    store().setBool(gameName, on);
    store().flush();
}

}  // namespace tandorel
