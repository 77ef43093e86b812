// What the engine notes when an asset the app asks for is not there.
#include "engine/assets/MissingAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"

namespace {

using engine::MissingAssets;
using Kind = MissingAssets::Kind;

// Gives each test one picture and one sound held in memory under "res/", with "res" as a search
// path, so the same asset can be asked for with or without its folder.
class MissingAssetsTest : public ::testing::Test {
  protected:
    MissingAssetsTest() {
        auto& files = engine::FileUtils::instance();
        files.addSearchPath("res");
        files.addMemoryFile("res/here.png", engine::testing::solidPng(4, 4));
        files.addMemoryFile("res/here.mp3", "sound");
    }
    static std::vector<MissingAssets::Entry> entries() {
        return MissingAssets::instance().entries();
    }
    // As a member it is built before the constructor's body runs, so the harness is in place when
    // the files are added.
    engine::testing::Harness harness_;
};

TEST_F(MissingAssetsTest, NotesWhatTheAppAskedForAndDidNotFind) {
    struct Row {
        const char* what;
        std::function<void()> ask;
        MissingAssets::Entry expected;
    };
    const Row rows[] = {
        {"picture",
         [] { engine::Sprite::create("res/gone.png"); },
         {Kind::Picture, "res/gone.png"}},
        {"frame",
         [] { engine::Sprite::createWithSpriteFrameName("gone_frame.png"); },
         {Kind::SpriteFrame, "gone_frame.png"}},
        {"effect",
         [] { engine::AudioEngine::instance().playEffect("res/snd/gone.mp3"); },
         {Kind::Sound, "res/snd/gone.mp3"}},
        {"music",
         [] { engine::AudioEngine::instance().playBackgroundMusic("res/snd/tune.mp3"); },
         {Kind::Sound, "res/snd/tune.mp3"}},
        {"font",
         [] { engine::Label::createWithTTF("a", "fonts/gone.ttf", 20); },
         {Kind::Font, "fonts/gone.ttf"}},
        {"file",
         [] { engine::FileUtils::instance().getDataFromFile("res/items/gone.xml"); },
         {Kind::File, "res/items/gone.xml"}},
        {"atlas",
         [] { engine::SpriteFrameCache::instance().addSpriteFramesWithFile("res/gone.plist"); },
         {Kind::File, "res/gone.plist"}},
    };
    for (const Row& row : rows) {
        // Clearing before each request keeps a note left by an earlier row from satisfying this
        // one.
        MissingAssets::instance().clear();
        row.ask();
        auto noted = entries();
        // Looks for the entry instead of comparing the whole list, because one request can leave
        // several: a missing picture also notes the file it would have been read from.
        EXPECT_NE(std::find(noted.begin(), noted.end(), row.expected), noted.end()) << row.what;
    }
}

// Asks by full path and by search path. The record is not cleared first, so the test also needs it
// to start out empty.
TEST_F(MissingAssetsTest, WhatIsThereIsNotNoted) {
    engine::Sprite::create("res/here.png");
    engine::Sprite::create("here.png");
    engine::AudioEngine::instance().playEffect("here.mp3");
    engine::AudioEngine::instance().preloadEffect("res/here.mp3");
    engine::FileUtils::instance().getDataFromFile("res/here.png");
    EXPECT_TRUE(entries().empty());
}

// Six requests leave three entries, since repeats fall together in the set. The sound is asked for
// first yet comes last, because entries sort by the order of the kinds' declaration: file,
// picture, sprite frame, sound, font.
TEST_F(MissingAssetsTest, EachNameOnceInOrderOfKind) {
    for (int i = 0; i < 3; ++i) {
        engine::AudioEngine::instance().playEffect("b.mp3");
        engine::Sprite::create("a.png");
    }
    auto noted = entries();
    ASSERT_EQ(noted.size(), 3u);  // the picture, the file it was read from, the sound
    EXPECT_EQ(noted[0], (MissingAssets::Entry{Kind::File, "a.png"}));
    EXPECT_EQ(noted[1], (MissingAssets::Entry{Kind::Picture, "a.png"}));
    EXPECT_EQ(noted[2], (MissingAssets::Entry{Kind::Sound, "b.mp3"}));
}

}  // namespace
