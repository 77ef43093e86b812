/*
 * Plays the word puzzle on a simulated screen and checks what the child would see and hear. A test
 * puts word lists and pictures into the file system, queues the random numbers the page will draw,
 * opens the scene, then moves time on and sends touches or keys. Results are read back from the
 * node tree, the sounds played and the calls recorded by the host. The setup steps must come
 * before the scene is created, because the page takes its words, colours and topic from them.
 * Positions are exact figures for a 1280 x 720 screen, so a change to the layout has to be worked
 * through here too.
 */
#include "learning/LearningGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/AdmobHelper.h"
#include "app/StoredSettings.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Button.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"
#include "shell/MainMenuScene.h"
#include "testing/HostMethods.h"
#include "testing/MenuTesting.h"

namespace tandorel {
namespace {

using engine::Vec2;
using testing::timesPlayed;

// On a 1280 x 720 screen the 1000 x 400 board is scaled by 0.81 and stands
// at (640, 600.75); its tile band is 761.4 x 120.528 from (259.3, 457.218).
// The 100 x 100 tiles are scaled by the band's height, so every tile is
// 120.528 high, every slot 133.92 wide and every letter 132 points.
constexpr float kTileY = 517.482f;
// A letter's centre stands a twentieth of the tile's height below the tile's centre: 517.482 -
// 0.05 * 120.528 = 511.4556. A letter put back must come to this height, not to kTileY.
constexpr float kLetterY = 511.4556f;
// The band's height over the tile picture's height: 120.528 / 100.
constexpr float kTileScale = 1.20528f;
constexpr const char* kFishVoice = "res/items/animal/fish.mp3";
constexpr const char* kGoldfishVoice = "res/items/animal/goldfish.mp3";
constexpr const char* kClick = "res/snd/button.mp3";

// The bytes are fetched by their place in the fixture folder so that a test can register them
// again under the path the game asks for, as words.xml becomes the animal topic's list.
std::string fixtureBytes(const std::string& name) {
    return engine::FileUtils::instance().getDataFromFile(std::string(APP_TEST_FIXTURES) +
                                                         "/items/" + name);
}

// The random numbers of one letter: its colour, then its flight's x and y
// before they are reduced to the screen (0.05 W + x % 1152, 0.1 H + y % 360).
std::vector<uint32_t> letterDraws(uint32_t flightX, uint32_t flightY) {
    // Flight numbers below 1152 and 360 pass through the remainder unchanged, so the number for a
    // wanted landing point is that point less 64 across and less 72 up: 36 lands at x = 100, and
    // 100 lands at y = 172.
    return {10, 20, 30, flightX, flightY};
}

// Nodes are found by tags built on the token's number i: 50 + i is a free tile, 100 + i a letter
// still loose, 150 + i a filled tile and 200 + i a letter put back. A gap uses up a number but has
// no tile or letter.
class SpellTheWord : public ::testing::Test {
  protected:
    // Leaves the word list out on purpose of the tests that need a page without words; the others
    // call addWords or openOnFish themselves.
    void SetUp() override {
        auto& files = engine::FileUtils::instance();
        files.setAssetRoot(APP_TEST_FIXTURES);
        files.addMemoryFile("res/board_letter.png", engine::testing::solidPng(1000, 400));
        files.addMemoryFile("res/items/animal/fish.csb", fixtureBytes("fish.csb"));
        host = harness.registerHost(HostActivityClassName, testing::kHostMethods);
    }

    // Registers the list for "animal", the topic a page takes when no learn page is stored. It has
    // to be called before the scene is created. The list holds three words, in this order: "C á",
    // "C o n - C á" and "- O n g".
    void addWords() {
        engine::FileUtils::instance().addMemoryFile("res/items/animal/animal.xml",
                                                    fixtureBytes("words.xml"));
    }

    // Opens the page on its first word, "C á", with the letters flying to
    // (364, 172) and (764, 172), and lets them land.
    void openOnFish() {
        addWords();
        // The first number drawn for a word picks the tile frame, and each further tile takes the
        // next frame: 3 gives bg_letter_3.png and then bg_letter_4.png. The five numbers of each
        // letter follow, letter by letter.
        std::vector<uint32_t> draws{3};
        for (uint32_t x : {300u, 700u}) {
            const auto letter = letterDraws(x, 100);
            draws.insert(draws.end(), letter.begin(), letter.end());
        }
        harness.queueRandomNumbers(draws);
        harness.runScene(LearningGame::createScene());
        // Two seconds cover the one second of rest and the flight after it. The word has been
        // spoken once by then, so counts of kFishVoice in the tests that start here begin at 1,
        // not 0.
        harness.advanceSeconds(2.0);
    }

    // Finds the word's node as the parent of the first label in the tree, so it gives nullptr when
    // no word is shown. It is looked up afresh on each call, since an arrow changes the word.
    engine::Node* gameNode() const {
        engine::Node* letter = harness.find([](const engine::Node& n) {
            return dynamic_cast<const engine::Label*>(&n) != nullptr;
        });
        return letter ? letter->getParent() : nullptr;
    }
    // Gives nullptr both when no word is shown and when no child carries the tag, so a missing tag
    // alone does not prove that a word is on the page.
    engine::Node* byTag(int tag) const {
        engine::Node* node = gameNode();
        return node ? node->getChildByTag(tag) : nullptr;
    }
    // The letters still to be put back, in token order.
    std::string lettersShown() const {
        std::string word;
        // The limit of 50 keeps the search within tags 100 to 149; from 150 on the tags belong to
        // filled tiles. Gaps and letters put back have no label in this range and are skipped.
        for (int i = 0; i < 50; ++i) {
            if (auto* letter = dynamic_cast<engine::Label*>(byTag(100 + i)))
                word += (word.empty() ? "" : " ") + letter->getString();
        }
        return word;
    }
    // Drags the letter of token i onto the tile of token j.
    void dragLetterOntoTile(int i, int j) {
        // Both must still be free: once a letter is put back or a tile filled, its tag has changed
        // and the lookup finds nothing. The letter must also be at rest, because the drag starts
        // from its present position.
        harness.drag(byTag(100 + i)->getPosition(), byTag(50 + j)->getPosition());
    }
    // Counts the requests to show an advertisement only; the loadInterstitial call made when the
    // page opens is left out.
    long interstitialsShown() const {
        auto calls = host->calls();
        return std::count_if(calls.begin(), calls.end(),
                             [](const auto& call) { return call.method == "showInterstitial"; });
    }

    // The second group is the safe area, x from 40 to 1240 and y from 10 to 710. The corner
    // buttons follow from it: the 72-point home button has its centre at 40 + 36 = 76 and 710 - 36
    // = 674.
    engine::testing::Harness harness{{1280, 720}, {40, 10, 1200, 700}};
    std::shared_ptr<engine::RecordingHost> host;
};

TEST(SpellTheWordTokens, CutAtEverySpaceWithTheFirstLetterInUpperCase) {
    struct Case {
        const char* nameVi;
        std::vector<std::string> tokens;
    };
    // Only a first token found in the lower row of keyboardTable changes: "đ" does, while "ch" and
    // "ả" are not in the table and stay. Empty tokens count as tiles, so "a " has two and its
    // letter goes up, but in " a" the first token is the empty one and the "a" stays small.
    const Case cases[] = {
        {"C o n - C á", {"C", "o", "n", "-", "C", "á"}},
        {"c o n", {"C", "o", "n"}},
        {"đ u", {"Đ", "u"}},
        {"ư a", {"Ư", "a"}},
        // A word of one tile keeps its letter as written.
        {"a", {"a"}},
        {"ch a", {"ch", "a"}},
        {"ả o", {"ả", "o"}},
        {"C  á", {"C", "", "á"}},
        {" a", {"", "a"}},
        {"a ", {"A", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LearningGame::tokensOf(c.nameVi), c.tokens) << '"' << c.nameVi << '"';
}

TEST(SpellTheWordLetterSounds, TheEarliestLetterOfTheAlphabetFoundInTheTokenSounds) {
    struct Case {
        const char* token;
        const char* picture;
    };
    // Tone marks do not matter but the letter's own shape does: "ắ" sounds as ă (a2) and "Ậ" as â
    // (a3). The order is the alphabet's and not the token's, so "nh" gives h, which comes before
    // n.
    const Case cases[] = {
        {"a", "res/items/Alphabet/char_a1.csb"},
        {"Ạ", "res/items/Alphabet/char_a1.csb"},
        {"ắ", "res/items/Alphabet/char_a2.csb"},
        {"Ậ", "res/items/Alphabet/char_a3.csb"},
        {"đ", "res/items/Alphabet/char_d2.csb"},
        {"ở", "res/items/Alphabet/char_o3.csb"},
        {"Ự", "res/items/Alphabet/char_u2.csb"},
        {"ỵ", "res/items/Alphabet/char_y.csb"},
        {"ch", "res/items/Alphabet/char_c.csb"},
        {"nh", "res/items/Alphabet/char_h.csb"},
        // Upper-case forms are looked for first.
        {"aB", "res/items/Alphabet/char_b.csb"},
        {"f", ""},
        {"7", ""},
        {"-", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LearningGame::isRed(0, c.token), c.picture) << c.token;
}

TEST(SpellTheWordTopics, TheStoredLearnPageNamesTheTopic) {
    struct Case {
        int32_t page;  // -100: nothing stored
        const char* topic;
        const char* background;
    };
    // Pages 0 to 17 are valid. Both neighbours of that range, -1 and 18, fall back to the first
    // topic, and of the topics tried here only ocean has a background of its own.
    const Case cases[] = {
        {-100, "animal", "res/bg_game.png"}, {0, "animal", "res/bg_game.png"},
        {4, "ocean", "res/bg_sea.png"},      {9, "color", "res/bg_game.png"},
        {17, "place", "res/bg_game.png"},    {18, "animal", "res/bg_game.png"},
        {-1, "animal", "res/bg_game.png"},
    };
    for (const Case& c : cases) {
        engine::testing::Harness harness;
        // Each topic's list holds one word: the topic's name as one tile.
        for (std::string_view topic : LearningGame::learnTopics) {
            const std::string name(topic);
            engine::FileUtils::instance().addMemoryFile(
                "res/items/" + name + "/" + name + ".xml",
                "<list><item name=\"x\" name_vi=\"" + name + "\" file=\"x.csb\"/></list>");
        }
        // Must be written before the scene is created, since the topic is chosen as the page
        // opens.
        if (c.page != -100)
            writeSetting(settings::kLearnPage, c.page);
        harness.runScene(LearningGame::createScene());
        // Two labels, because a letter is drawn together with a shadow of the same text. A word of
        // one tile keeps its spelling, so the label reads exactly as the topic's name.
        EXPECT_EQ(testing::labelsReading(harness, c.topic).size(), 2u) << c.page;
        // Takes the first sprite the search meets, so this depends on the background coming before
        // every other sprite in the tree.
        const auto* background = static_cast<const engine::Sprite*>(harness.find(
            [](const engine::Node& n) { return dynamic_cast<const engine::Sprite*>(&n); }));
        EXPECT_EQ(background->getPictureName(), c.background) << c.page;
        EXPECT_FLOAT_EQ(background->getScaleX(), 12.8f) << c.page;
        EXPECT_FLOAT_EQ(background->getScaleY(), 7.2f) << c.page;
    }
}

TEST_F(SpellTheWord, ButtonsStandInTheCornersAndAtTheSidesOfTheSafeArea) {
    openOnFish();
    struct Case {
        const char* picture;
        float scaleX;
        Vec2 center;
        int z;
    };
    // The music button is placed by the home button's size, 72 x 72.
    const Case cases[] = {
        {"res/btn_home.png", 0.72f, {76, 674}, 3},
        {"res/btn_previous.png", -0.864f, {1195.072f, 360}, 10},
        {"res/btn_previous.png", 0.864f, {84.928f, 360}, 10},
        {"btn_soundon.png", 0.648f, {1204, 674}, 10},
    };
    for (const Case& c : cases) {
        // The two arrows share one picture and the next arrow is mirrored by a negative x scale,
        // so the picture's name alone would find both; the sign of the scale tells them apart.
        auto buttons = harness.findAll([&](const engine::Node& n) {
            auto* b = dynamic_cast<const engine::Button*>(&n);
            return b && b->getNormalPicture()->getPictureName() == c.picture &&
                   (b->getScaleX() < 0) == (c.scaleX < 0);
        });
        ASSERT_EQ(buttons.size(), 1u) << c.picture << " " << c.scaleX;
        EXPECT_FLOAT_EQ(buttons[0]->getScaleX(), c.scaleX) << c.picture;
        EXPECT_NEAR(buttons[0]->getPositionX(), c.center.x, 1e-3) << c.picture;
        EXPECT_NEAR(buttons[0]->getPositionY(), c.center.y, 1e-3) << c.picture;
        EXPECT_EQ(buttons[0]->getLocalZOrder(), c.z) << c.picture;
    }
    auto* board = harness.find([](const engine::Node& n) {
        auto* s = dynamic_cast<const engine::Sprite*>(&n);
        return s && s->getPictureName() == "res/board_letter.png";
    });
    ASSERT_NE(board, nullptr);
    EXPECT_FLOAT_EQ(board->getScale(), 0.81f);
    EXPECT_NEAR(board->getPositionX(), 640, 1e-3);
    EXPECT_NEAR(board->getPositionY(), 600.75, 1e-3);
}

TEST_F(SpellTheWord, AWordStandsOnTilesCentredOnTheScreenUnderItsPicture) {
    addWords();
    harness.queueRandomNumbers({3, 10, 20, 30, 300, 100, 40, 50, 60, 700, 100});
    harness.runScene(LearningGame::createScene());
    // One frame is enough to build the page, and the letters are still on their tiles because they
    // do not leave before one second.
    harness.advanceFrames(1);

    struct Case {
        int token;
        const char* letter;
        float x;
        const char* frame;
        engine::Color4 color;
    };
    // Two slots centred on 640 start at 640 - 133.92 = 506.08, which puts the centres at 506.08 +
    // 66.96 = 573.04 and at 706.96.
    const Case cases[] = {
        {0, "C", 573.04f, "bg_letter_3.png", {10, 20, 30, 255}},
        {1, "á", 706.96f, "bg_letter_4.png", {40, 50, 60, 255}},
    };
    for (const Case& c : cases) {
        auto* tile = dynamic_cast<engine::Sprite*>(byTag(50 + c.token));
        ASSERT_NE(tile, nullptr) << c.letter;
        EXPECT_EQ(tile->getPictureName(), c.frame) << c.letter;
        EXPECT_FLOAT_EQ(tile->getScale(), kTileScale) << c.letter;
        EXPECT_NEAR(tile->getPositionX(), c.x, 1e-3) << c.letter;
        EXPECT_NEAR(tile->getPositionY(), kTileY, 1e-3) << c.letter;
        EXPECT_EQ(tile->getLocalZOrder(), 1) << c.letter;

        auto* letter = dynamic_cast<engine::Label*>(byTag(100 + c.token));
        ASSERT_NE(letter, nullptr) << c.letter;
        EXPECT_EQ(letter->getString(), c.letter);
        EXPECT_EQ(letter->getFontFile(), "fonts/victoria.ttf");
        EXPECT_EQ(letter->getFontSize(), 132) << c.letter;
        EXPECT_EQ(letter->getTextColor(), c.color) << c.letter;
        EXPECT_EQ(letter->getOutlineColor(), (engine::Color4{255, 255, 255, 255})) << c.letter;
        EXPECT_EQ(letter->getOutlineWidth(), 5) << c.letter;
        EXPECT_NEAR(letter->getPositionX(), c.x, 1e-3) << c.letter;
        EXPECT_NEAR(letter->getPositionY(), kLetterY, 1e-3) << c.letter;
        EXPECT_EQ(letter->getLocalZOrder(), 5) << c.letter;

        auto shadows = testing::labelsReading(harness, c.letter);
        ASSERT_EQ(shadows.size(), 2u) << c.letter;
        // Letter and shadow read the same, so the shadow is whichever of the two is not the tagged
        // letter. It lies at depth 3, between the tile at 1 and the letter at 5.
        engine::Label* shadow = shadows[0] == letter ? shadows[1] : shadows[0];
        EXPECT_EQ(shadow->getTextColor(), (engine::Color4{100, 100, 100, 150})) << c.letter;
        EXPECT_EQ(shadow->getOutlineColor(), (engine::Color4{160, 160, 160, 150})) << c.letter;
        EXPECT_EQ(shadow->getPosition(), letter->getPosition()) << c.letter;
        EXPECT_EQ(shadow->getLocalZOrder(), 3) << c.letter;
    }

    // The 200 x 100 picture grows to half the screen's height across.
    auto* picture = harness.findByName("fish");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getParent(), gameNode());
    EXPECT_FLOAT_EQ(picture->getScale(), 1.8f);
    EXPECT_NEAR(picture->getPositionX(), 640, 1e-3);
    EXPECT_NEAR(picture->getPositionY(), 216, 1e-3);
    EXPECT_EQ(picture->getLocalZOrder(), 3);
}

TEST_F(SpellTheWord, GapsTakeHalfASlotAndARowOpeningWithOneStartsAtTheBandsEdge) {
    openOnFish();
    struct Case {
        const char* word;
        std::vector<std::pair<int, float>> tiles;  // token, centre x
        int absentTile;
    };
    // "C o n - C á" takes 5.5 slots of 133.92, or 736.56, so it starts at 640 - 368.28 = 271.72
    // with its first centre at 338.68; the gap moves the second "C" on by 66.96 more. "- O n g"
    // instead fills the band from 259.3 with slots of 761.4 / 3.5 = 217.543, so "O" is centred one
    // whole slot in, at 476.843.
    const Case cases[] = {
        {"C o n C á", {{0, 338.68f}, {1, 472.6f}, {2, 606.52f}, {4, 807.4f}, {5, 941.32f}}, 53},
        {"O n g", {{1, 476.8429f}, {2, 694.3857f}, {3, 911.9286f}}, 50},
    };
    for (const Case& c : cases) {
        harness.tap(Vec2{1195.072f, 360});
        harness.advanceFrames(1);
        EXPECT_EQ(lettersShown(), c.word);
        for (auto [token, x] : c.tiles) {
            ASSERT_NE(byTag(50 + token), nullptr) << c.word << " " << token;
            EXPECT_NEAR(byTag(50 + token)->getPositionX(), x, 1e-3) << c.word << " " << token;
        }
        EXPECT_EQ(byTag(c.absentTile), nullptr) << c.word;
    }
}

TEST_F(SpellTheWord, TheLettersSpinOffTheirTilesAfterOneSecond) {
    addWords();
    harness.queueRandomNumbers({3, 10, 20, 30, 300, 100, 40, 50, 60, 700, 100});
    harness.runScene(LearningGame::createScene());
    // The three moments tested are 0.95 s, before the flight, 1.25 s, in the middle of it, and
    // 1.65 s, after landing. Changing the rest or the flight time means moving these steps as
    // well.
    harness.advanceSeconds(0.95);
    EXPECT_NEAR(byTag(100)->getPositionX(), 573.04, 1e-3);
    EXPECT_NEAR(byTag(100)->getPositionY(), kLetterY, 1e-3);
    EXPECT_FLOAT_EQ(byTag(100)->getRotation(), 0);
    harness.advanceSeconds(0.3);
    EXPECT_GT(byTag(100)->getRotation(), 0);
    EXPECT_LT(byTag(100)->getRotation(), 360);
    harness.advanceSeconds(0.4);
    EXPECT_EQ(byTag(100)->getPosition(), (Vec2{364, 172}));
    EXPECT_EQ(byTag(101)->getPosition(), (Vec2{764, 172}));
    EXPECT_FLOAT_EQ(byTag(100)->getRotation(), 360);
}

TEST_F(SpellTheWord, ThePictureLoopsItsTimelineAtSevenTenthsSpeed) {
    addWords();
    harness.runScene(LearningGame::createScene());
    auto* body = harness.findByName("body");
    ASSERT_NE(body, nullptr);
    // 60 frames a second at 0.7: 42 frames a second, wrapping at 60.
    harness.advanceSeconds(1.0);
    EXPECT_NEAR(body->getPositionX(), 42, 1);
    // After two seconds 84 frames have run, and 84 - 60 = 24. The tolerance of one frame allows
    // for time moving in whole steps.
    harness.advanceSeconds(1.0);
    EXPECT_NEAR(body->getPositionX(), 24, 1);
}

TEST_F(SpellTheWord, TheWordIsSpokenJustAfterItIsShown) {
    addWords();
    harness.runScene(LearningGame::createScene());
    // The speaking is due between 0.15 and 0.25 seconds after the word appears; the two counts
    // hold it inside that span.
    harness.advanceSeconds(0.15);
    EXPECT_EQ(timesPlayed(kFishVoice), 0);
    harness.advanceSeconds(0.1);
    EXPECT_EQ(timesPlayed(kFishVoice), 1);
}

TEST_F(SpellTheWord, ARightDropPutsTheLetterOnItsTileAndSpeaksItsName) {
    openOnFish();
    dragLetterOntoTile(0, 0);
    EXPECT_EQ(timesPlayed("res/items/Alphabet/char_c.mp3"), 1);
    // A right drop moves both nodes on by 100: the letter from 100 to 200 and the tile from 50 to
    // 150. The old tags must be gone, or the letter could be taken again and the tile filled
    // twice.
    EXPECT_EQ(byTag(100), nullptr);
    EXPECT_EQ(byTag(50), nullptr);
    ASSERT_NE(byTag(200), nullptr);
    ASSERT_NE(byTag(150), nullptr);
    EXPECT_NEAR(byTag(200)->getPositionX(), 573.04, 1e-3);
    // The letter was released at the tile's centre, 517.482, and has already settled at its own
    // height without a further wait.
    EXPECT_NEAR(byTag(200)->getPositionY(), kLetterY, 1e-3);
    // One below the loose letters at 5, so that a letter dragged across a finished tile passes
    // over the one lying there.
    EXPECT_EQ(byTag(200)->getLocalZOrder(), 4);
    EXPECT_EQ(lettersShown(), "á");
}

TEST_F(SpellTheWord, AWrongDropSendsTheLetterBackToWhereTheTouchBegan) {
    openOnFish();
    // The touch starts 10 and 5 points off the letter's centre, which makes the two possible ways
    // back differ: the centre must end at (374, 177), where the finger began, and not at (364,
    // 172).
    const Vec2 start = byTag(100)->getPosition() + Vec2{10, 5};
    struct Case {
        const char* name;
        Vec2 to;
    };
    const Case cases[] = {
        {"onto the tile of another letter", byTag(51)->getPosition()},
        {"beside the row", {1100, 500}},
    };
    // The second round finds the letter's centre already at start, where the first round left it,
    // so it relies on the 0.25 seconds that let the letter fly back.
    for (const Case& c : cases) {
        const size_t soundsBefore = engine::AudioEngine::instance().effectsPlayed().size();
        harness.drag(start, c.to);
        EXPECT_EQ(byTag(100)->getLocalZOrder(), 5) << c.name;
        harness.advanceSeconds(0.25);
        EXPECT_EQ(byTag(100)->getPosition(), start) << c.name;
        EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed().size(), soundsBefore) << c.name;
        EXPECT_NE(byTag(50), nullptr) << c.name;
        EXPECT_NE(byTag(51), nullptr) << c.name;
    }
}

TEST_F(SpellTheWord, ALetterTakenByTheTouchKeepsItsPlaceInTheStackAndOneSlidOntoRisesAbove) {
    openOnFish();
    harness.press(byTag(100)->getPosition());
    harness.move(byTag(100)->getPosition() + Vec2{0, 40});
    EXPECT_EQ(byTag(100)->getLocalZOrder(), 5);
    harness.release(byTag(100)->getPosition());

    // This press lands 128 points above the letter's centre and takes nothing. The move to y = 200
    // then reaches the letter, which rises to 100 but does not jump to the finger. Only the next
    // move carries it, by the finger's own step of (36, 20), from (764, 172) to (800, 192).
    harness.press({764, 300});
    harness.move({764, 200});
    EXPECT_EQ(byTag(101)->getLocalZOrder(), 100);
    EXPECT_EQ(byTag(101)->getPosition(), (Vec2{764, 172}));
    harness.move({800, 220});
    EXPECT_EQ(byTag(101)->getPosition(), (Vec2{800, 192}));
    harness.release({800, 220});
}

TEST_F(SpellTheWord, TheWordIsSpokenOnceMoreASecondAfterEveryLetterIsBack) {
    openOnFish();
    // The last letter goes first, as the word may be completed in any order.
    dragLetterOntoTile(1, 1);
    dragLetterOntoTile(0, 0);
    EXPECT_EQ(timesPlayed("res/items/Alphabet/char_a1.mp3"), 1);
    harness.advanceSeconds(0.9);
    EXPECT_EQ(timesPlayed(kFishVoice), 1);
    harness.advanceSeconds(0.2);
    EXPECT_EQ(timesPlayed(kFishVoice), 2);
    // The long wait shows that the word is spoken a single time on completion and does not repeat.
    harness.advanceSeconds(3);
    EXPECT_EQ(timesPlayed(kFishVoice), 2);
}

TEST_F(SpellTheWord, ALetterOfTwoTilesGoesOntoTheFirstFreeOneAndGapsAreNotWaitedFor) {
    openOnFish();
    // "C o n - C á", its letters flying to x = 100, 300, 500, 700 and 900.
    std::vector<uint32_t> draws{0};
    // Five sets of numbers for six tokens, because the gap draws none. A set too many or too few
    // would shift the flights of the letters after it.
    for (uint32_t x : {36u, 236u, 436u, 636u, 836u}) {
        const auto letter = letterDraws(x, 100);
        draws.insert(draws.end(), letter.begin(), letter.end());
    }
    harness.queueRandomNumbers(draws);
    harness.tap(Vec2{1195.072f, 360});
    harness.advanceSeconds(2.0);
    ASSERT_EQ(lettersShown(), "C o n C á");

    dragLetterOntoTile(4, 0);
    // The letter keeps its own number and the tile keeps its own, so token 4 on tile 0 gives the
    // tags 204 and 150, not a matching pair.
    EXPECT_NE(byTag(204), nullptr);
    EXPECT_NE(byTag(150), nullptr);
    EXPECT_NEAR(byTag(204)->getPositionX(), 338.68, 1e-3);
    // Its own tile's letter now finds no free tile under it but its own.
    harness.drag(byTag(100)->getPosition(), byTag(150)->getPosition());
    harness.advanceSeconds(0.25);
    EXPECT_NE(byTag(100), nullptr);
    // Tile 4 was left free when its "C" went to tile 0, so the two equal letters end up exchanged
    // and the word still counts as complete.
    dragLetterOntoTile(0, 4);
    EXPECT_NE(byTag(154), nullptr);
    for (int i : {1, 2, 5})
        dragLetterOntoTile(i, i);
    EXPECT_EQ(lettersShown(), "");
    harness.advanceSeconds(1.1);
    // Once when the word was shown and once on completion. Had the gap at token 3 been waited for,
    // the second would not come.
    EXPECT_EQ(timesPlayed(kGoldfishVoice), 2);
}

TEST_F(SpellTheWord, ALetterTakenWhileFlyingStaysWhereTheChildPutsIt) {
    addWords();
    // The C flies 80 points straight down, so that early in its flight it
    // still covers its tile's centre.
    harness.queueRandomNumbers({3, 10, 20, 30, 509, 359, 40, 50, 60, 700, 100});
    // The landing point is (64 + 509, 72 + 359) = (573, 431), about 80 below the starting height
    // of 511.4556.
    harness.runScene(LearningGame::createScene());
    harness.advanceSeconds(1.15);
    // A tap without movement is a take and a drop in one, so a letter still over its tile is put
    // back at once.
    harness.tap(byTag(100)->getPosition());
    ASSERT_NE(byTag(200), nullptr);
    // Long enough for the flight to have ended. If taking the letter did not stop the flight, it
    // would by now have been carried down to y = 431.
    harness.advanceSeconds(1.0);
    EXPECT_NEAR(byTag(200)->getPositionX(), 573.04, 1e-3);
    EXPECT_NEAR(byTag(200)->getPositionY(), kLetterY, 1e-3);
    // The spin may end on any whole turn; what matters is that the letter stands upright.
    EXPECT_FLOAT_EQ(std::fmod(byTag(200)->getRotation(), 360.0f), 0);
}

TEST_F(SpellTheWord, LettersCannotBeTakenBeforeTheWordIsInPlay) {
    addWords();
    harness.runScene(LearningGame::createScene());
    harness.advanceSeconds(0.5);
    // At half a second the letters still rest on their tiles, so the drag of 200 points must leave
    // the letter where it is.
    harness.drag(byTag(100)->getPosition(), byTag(100)->getPosition() + Vec2{0, -200});
    EXPECT_NEAR(byTag(100)->getPositionY(), kLetterY, 1e-3);
}

TEST_F(SpellTheWord, ATapOnThePictureSpeaksTheWordAgainButADragDoesNot) {
    openOnFish();
    struct Case {
        const char* name;
        Vec2 from, to;
        long timesSpoken;
    };
    // H / 25 is 28.8 points.
    const Case cases[] = {
        {"tap in the middle", {640, 216}, {640, 216}, 2},
        {"a short slide near the corner", {520, 100}, {530, 110}, 3},
        {"a slide of 30 points", {640, 216}, {640, 246}, 3},
        {"a tap beside the picture", {640, 350}, {640, 350}, 3},
    };
    // The cases share one page, so timesSpoken is a running total that starts from the 1 of the
    // opening. The touch area is a box about the picture's centre (640, 216): a point (120, 116)
    // away is inside, one 134 above is outside. The corner slide is about 14 points long, under
    // the limit of 28.8.
    for (const Case& c : cases) {
        harness.drag(c.from, c.to, 4);
        EXPECT_EQ(timesPlayed(kFishVoice), c.timesSpoken) << c.name;
    }
}

TEST_F(SpellTheWord, TheArrowsWrapAtBothEnds) {
    openOnFish();
    struct Case {
        Vec2 arrow;
        const char* word;
    };
    const Vec2 next{1195.072f, 360};
    const Vec2 previous{84.928f, 360};
    const Case cases[] = {
        {previous, "O n g"}, {next, "C á"},       {next, "C o n C á"},     {next, "O n g"},
        {next, "C á"},       {previous, "O n g"}, {previous, "C o n C á"},
    };
    long clicks = 0;
    // Each case goes on from the word the one before it left, so the order of the rows matters.
    for (const Case& c : cases) {
        harness.tap(c.arrow);
        harness.advanceFrames(1);
        EXPECT_EQ(lettersShown(), c.word);
        // The count goes up inside this check, and the next check compares with the new value; the
        // two must keep this order. Each press gives one click and one request for an
        // advertisement, also when the list wraps.
        EXPECT_EQ(timesPlayed(kClick), ++clicks) << c.word;
        EXPECT_EQ(interstitialsShown(), clicks) << c.word;
    }
}

TEST_F(SpellTheWord, AnArrowPressedJustAfterTheWordIsCompleteCancelsItsLastSpeaking) {
    openOnFish();
    dragLetterOntoTile(0, 0);
    dragLetterOntoTile(1, 1);
    harness.advanceSeconds(0.5);
    // Half a second after the last drop the speaking of the finished word is still to come, and
    // changing the word must drop it. The fish then stays at its one opening speaking, and the
    // goldfish gets its own.
    harness.tap(Vec2{1195.072f, 360});
    harness.advanceSeconds(2);
    EXPECT_EQ(timesPlayed(kFishVoice), 1);
    EXPECT_EQ(timesPlayed(kGoldfishVoice), 1);
}

TEST_F(SpellTheWord, APictureThatMeasuresNothingKeepsItsScale) {
    openOnFish();
    harness.tap(Vec2{1195.072f, 360});
    harness.advanceFrames(1);
    ASSERT_EQ(lettersShown(), "C o n C á");
    const auto& children = gameNode()->getChildren();
    // The picture has no name to search by here. Tiles carry tags and the shadows are labels, so
    // the child that is neither a label nor tagged is the picture.
    auto picture = std::find_if(children.begin(), children.end(), [](const auto& child) {
        return dynamic_cast<const engine::Label*>(child.get()) == nullptr && child->getTag() == -1;
    });
    ASSERT_NE(picture, children.end());
    // Fitting a picture to a width means dividing by its own width, which is zero here, so the
    // scale has to stay at 1.
    EXPECT_FLOAT_EQ((*picture)->getScaleX(), 1);
    EXPECT_FLOAT_EQ((*picture)->getScaleY(), 1);
}

TEST_F(SpellTheWord, WithoutAListThePageShowsNoWordAndItsArrowsStillClick) {
    harness.runScene(LearningGame::createScene());
    // Waits past the times at which a word would be spoken and its letters would fly, so that
    // those steps are also tried with no word.
    harness.advanceSeconds(1.5);
    EXPECT_EQ(gameNode(), nullptr);
    harness.tap(Vec2{1195.072f, 360});
    harness.tap(Vec2{84.928f, 360});
    harness.advanceSeconds(1.5);
    EXPECT_EQ(gameNode(), nullptr);
    EXPECT_EQ(timesPlayed(kClick), 2);
    EXPECT_EQ(interstitialsShown(), 2);
}

TEST_F(SpellTheWord, TheMusicButtonSwitchesTheBackgroundMusic) {
    openOnFish();
    auto& audio = engine::AudioEngine::instance();
    harness.tap(Vec2{1204, 674});
    EXPECT_FALSE(readSetting(settings::kMusicEnabled));
    // Switching off is silent and switching on clicks, so the count moves only with the second
    // tap. The button's picture shows the state the music is in now.
    EXPECT_EQ(timesPlayed(kClick), 0);
    EXPECT_NE(testing::buttonShowing(harness, "btn_soundoff.png"), nullptr);
    harness.tap(Vec2{1204, 674});
    EXPECT_TRUE(readSetting(settings::kMusicEnabled));
    EXPECT_EQ(timesPlayed(kClick), 1);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_NE(testing::buttonShowing(harness, "btn_soundon.png"), nullptr);
    harness.tap(Vec2{1204, 674});
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

// Leaving replaces the page, so each way out gets its own harness and host; that is why this test
// does not use the fixture. No word list is added, which also shows that leaving does not need a
// word.
TEST(SpellTheWordLeaving, HomeAndTheBackKeyOpenTheLearnMenu) {
    enum class Way { HomeButton, Escape, Backspace };
    for (Way way : {Way::HomeButton, Way::Escape, Way::Backspace}) {
        engine::testing::Harness own({1280, 720}, {40, 10, 1200, 700});
        engine::FileUtils::instance().setAssetRoot(APP_TEST_FIXTURES);
        auto ownHost = own.registerHost(HostActivityClassName, testing::kHostMethods);
        own.runScene(LearningGame::createScene());
        own.advanceSeconds(0.5);
        if (way == Way::HomeButton)
            own.tap(Vec2{76, 674});
        else
            own.backKey(way == Way::Escape ? engine::KeyCode::Escape : engine::KeyCode::Backspace);
        EXPECT_EQ(timesPlayed(kClick), 1) << static_cast<int>(way);
        EXPECT_EQ(ownHost->calls().back().method, "showInterstitial") << static_cast<int>(way);
        // The click and the advertisement come at once, but the learn menu is looked for only
        // after 0.6 seconds, when the change of scene has had time to happen.
        own.advanceSeconds(0.6);
        EXPECT_NE(testing::pageShown<MainMenuScene>(own), nullptr) << static_cast<int>(way);
    }
}

TEST_F(SpellTheWord, OtherKeysDoNothing) {
    openOnFish();
    harness.backKey(engine::KeyCode::Enter);
    // The same wait as for the keys that do leave, so that a delayed change of scene would be
    // noticed.
    harness.advanceSeconds(0.6);
    EXPECT_NE(testing::pageShown<LearningGame>(harness), nullptr);
}

TEST_F(SpellTheWord, AnInterstitialIsLoadedWhenThePageOpens) {
    openOnFish();
    // Compares the whole record of calls, so it also shows that nothing is displayed merely by
    // opening the page and letting the letters land. "()V" is the JNI signature of a method with
    // no arguments and no result.
    EXPECT_EQ(host->calls(),
              (std::vector<engine::RecordedHostCall>{{"loadInterstitial", "()V", {}}}));
}

}  // namespace
}  // namespace tandorel
