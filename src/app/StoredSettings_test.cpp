/*
 * Checks the defaults seen with nothing stored, and that a write reaches the file without any
 * further step. The second test compares the file's contents with what was written, not the
 * store's answers.
 */
#include "app/StoredSettings.h"

#include <gtest/gtest.h>

#include "engine/platform/KeyValueStore.h"
#include "engine/testing/Harness.h"
#include "shell/GameRegistry.h"

namespace tandorel {
namespace {

TEST(StoredSettings, AFreshInstallHasMusicVoicesAndEveryGameOn) {
    engine::testing::Harness harness;
    EXPECT_TRUE(readSetting(settings::kMusicEnabled));
    EXPECT_TRUE(readSetting(settings::kVoiceEnabled));
    EXPECT_FALSE(readSetting(settings::kEasyRounds));
    EXPECT_EQ(readSetting(settings::kLearnPage), 0);
    EXPECT_EQ(readSetting(settings::kTestPage), 18);
    for (std::string_view name : gameSceneNames)
        EXPECT_TRUE(isGameOn(std::string(name))) << name;
}

TEST(StoredSettings, EveryWriteIsOnDiskAtOnce) {
    engine::testing::Harness harness;
    // Each value written differs from its default, so a default cannot pass for a stored value.
    writeSetting(settings::kMusicEnabled, false);
    writeSetting(settings::kLearnPage, 5);
    setGameOn("ShapeGameScene", false);
    // The file is read back apart from the live store, so a write without its flush would show up
    // here.
    auto onDisk = engine::KeyValueStore::readFile(engine::KeyValueStore::instance().filePath());
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_EQ(onDisk->at("sound_music_enable"), engine::KeyValueStore::Value(false));
    EXPECT_EQ(onDisk->at("curr_learn_scene"), engine::KeyValueStore::Value(int32_t{5}));
    EXPECT_EQ(onDisk->at("ShapeGameScene"), engine::KeyValueStore::Value(false));
}

}  // namespace
}  // namespace tandorel
