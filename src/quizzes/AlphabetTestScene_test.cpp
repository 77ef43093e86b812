/*
 * Plays the letter test on a headless screen and checks what a child would see and hear.
 * LetterQuestion fixes the letter and the kind by queueing the scene's first two draws, runs the
 * scene, and reads the slots, the caption, the sounds and the host's calls from outside, without
 * the scene's private state. Time moves only when a test advances it, so the tests name moments in
 * seconds from the question's start; many wait until 2.1 s because touch opens at about 2.0 s. The
 * layout tests need no scene and call the static layout functions directly.
 */
#include "quizzes/AlphabetTestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/AdmobHelper.h"
#include "app/StoredSettings.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"
#include "shell/GameRegistry.h"
#include "shell/TestMenuScene.h"
#include "testing/GameTesting.h"
#include "testing/HostMethods.h"
#include "testing/MenuTesting.h"

namespace tandorel {
namespace {

using engine::Rect;
using engine::Vec2;
using Harness = engine::testing::Harness;
using testing::countEffects;
using testing::now;

constexpr engine::Size kScreen{1280, 720};
// Smaller than the screen on all four sides, while the expected positions are worked out from the
// full 1280 x 720. A layout that used the safe area by mistake would miss them.
const engine::Rect kSafeArea{40, 20, 1200, 680};
// Actions and sounds take effect at whole frames, so expected times are given a tolerance of a
// frame or two.
constexpr double kFrame = 1.0 / 60;

constexpr int kFindLetter = AlphabetTestScene::kFindLetter;
constexpr int kWithLetter = AlphabetTestScene::kFindPictureWithLetter;
constexpr int kWithoutLetter = AlphabetTestScene::kFindPictureWithoutLetter;
// Letter numbers in the Vietnamese alphabet, where Ă and Â come between A and B, which makes B
// number 3.
constexpr int kA = 0, kB = 3, kI = 11, kK = 12, kQ = 20;

// On 1280 x 720 the caption area's middle line is at 0.7729 H; letters stand
// in cells of 180 (scale 0.72) and pictures in cells of 158.4 (scale 0.6336).
constexpr float kCaptionMiddle = 0.7729f * 720;
constexpr float kLetterScale = 0.72f;
constexpr float kPictureScale = 0.6336f;

// The glyphs of the fixture atlas are 40 high and 20 to 40 wide, by number.
float glyphWidth(int glyph) {
    // Uneven on purpose of the checks on length and centring: glyph 100 is 20 wide and glyph 102
    // is 30, so a row measured with the wrong glyphs ends in the wrong place.
    return 20.0f + 5.0f * static_cast<float>(glyph % 5);
}
constexpr float kGlyphHeight = 40;

// Writes a sprite sheet list with four frames for each glyph number, plain and red in both
// families, for example wchar_102_red.png with a size of 30 x 40. All the frames lie over one
// another at the corner of a 64 x 64 picture, as the tests look at names and sizes and not at
// pixels.
std::string glyphAtlas() {
    std::string frames;
    for (const char* family : {"char_", "wchar_"}) {
        for (int g = 0; g < 127; ++g) {
            for (const char* red : {"", "_red"}) {
                frames += "<key>" + std::string(family) + std::to_string(g) + red +
                          ".png</key><dict><key>frame</key><string>{{0,0},{" +
                          std::to_string(static_cast<int>(glyphWidth(g))) + ",40}}</string></dict>";
            }
        }
    }
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>)" +
           frames +
           R"(</dict><key>metadata</key><dict><key>format</key><integer>2</integer>)"
           R"(<key>textureFileName</key><string>char_text.png</string>)"
           R"(<key>size</key><string>{64,64}</string></dict></dict></plist>)";
}

// A choice's node file: a square of the given side, placed by its centre and
// named for its own path, so that a test can read what a slot shows.
std::string choiceFile(const std::string& path, float side) {
    // The side is in the file's own units, before the scene scales it: 250 at a scale of 0.72 is
    // 180 on the screen, one letter cell.
    const std::string s = std::to_string(side);
    return R"({"root": {"type": "Node", "name": ")" + path + R"(", "size": [)" + s + ", " + s +
           R"(], "anchor": [0.5, 0.5]}})";
}

// The very tables the scene reads, so expectations follow the data; the tests that must pin the
// data itself spell out paths and numbers.
const AlphabetTables& tables() {
    return AlphabetTables::letterTest();
}

// The word of a picture's node file; empty for a letter's own.
std::string wordOf(const std::string& path) {
    // Searches the example columns from 1 on. Column 0 holds the letters' own files, so for one of
    // those the loops run out and the empty string is returned.
    for (int letter = 0; letter < kLetterCount; ++letter) {
        for (int j = 1; j <= kExamplesPerLetter; ++j) {
            if (tables().getCharName(letter, j) == path)
                return tables().getCharNameVi(letter, j);
        }
    }
    return {};
}

// Splits at spaces instead of walking over the characters, because a letter such as ữ takes
// several bytes in UTF-8 and must stay in one piece.
std::vector<std::string> tokensOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> tokens;
    for (std::string token; std::getline(in, token, ' ');)
        tokens.push_back(token);
    return tokens;
}

// The cast is unchecked, so this may be called only on a row of glyphs, whose children are all
// sprites.
std::vector<engine::Sprite*> glyphsOf(const engine::Node& row) {
    std::vector<engine::Sprite*> glyphs;
    for (const auto& child : row.getChildren())
        glyphs.push_back(static_cast<engine::Sprite*>(child.get()));
    return glyphs;
}

// One letter test on its own headless screen, with every letter and picture
// node file, the board and the glyph atlas in memory. The test chooses the
// letter and the kind (the scene's first two draws); the draws after them
// come from the seed unless queued.
class LetterQuestion {
  public:
    // Everything the scene reads has to be in place before runScene in the last lines: the files,
    // the glyph frames, the voice setting and the random numbers. laterDraws continue the queue
    // after the letter and the kind, first for the entries and then for the shuffle. choiceSide
    // changes the size of the choices' boxes without touching the layout, which lets a test make
    // them overlap.
    LetterQuestion(int letter, int kind, std::vector<uint32_t> laterDraws = {}, uint32_t seed = 1,
                   float choiceSide = 250, bool voiceOn = true, engine::Size screen = kScreen)
        : host(harness.registerHost(HostActivityClassName, testing::kHostMethods)),
          letter(letter),
          kind(kind) {
        // A screen of another size gets a safe area that covers all of it.
        if (screen != kScreen)
            harness.setScreen(screen, {{0, 0}, screen});
        auto& files = engine::FileUtils::instance();
        // Covers all the letters and columns, since a seeded draw may pick any of them.
        for (int l = 0; l < kLetterCount; ++l) {
            for (int j = 0; j < kLetterColumns; ++j) {
                const std::string path = tables().getCharName(l, j);
                files.addMemoryFile(path, choiceFile(path, choiceSide));
            }
        }
        // The size matters: from 400 x 100 follow the board scales of 3.2 and 2.16 that a test
        // expects on 1280 x 720.
        files.addMemoryFile("res/board_letter.png", engine::testing::solidPng(400, 100));
        files.addMemoryFile("res/char_text.png", engine::testing::solidPng(64, 64));
        files.addMemoryFile("res/char_text.plist", glyphAtlas());
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile("res/char_text.plist");
        writeSetting(settings::kVoiceEnabled, voiceOn);

        // init draws the letter first and createTestWithIndex the kind second; in the other order
        // the question would be a different one.
        std::vector<uint32_t> draws{static_cast<uint32_t>(letter), static_cast<uint32_t>(kind)};
        draws.insert(draws.end(), laterDraws.begin(), laterDraws.end());
        harness.setRandomSeed(seed);
        harness.queueRandomNumbers(draws);
        harness.runScene(AlphabetTestScene::createScene());
        // Taken once the scene is running, so all times in the tests count from the question and
        // not from the harness's own start.
        start = now();
    }

    // runUntil works from this, so its argument is a moment and not a duration: runUntil(2.1)
    // after runUntil(1.9) advances 0.2 s. The moments in a test therefore have to rise.
    double elapsed() const { return now() - start; }
    // Runs the question on to `seconds` after it started.
    void runUntil(double seconds) { harness.advanceSeconds(seconds - elapsed()); }

    // Recognises the game node by its child tagged for slot 0, so it needs no access to the
    // scene's members. The result is null when there is no such child, and the methods below use
    // it unchecked.
    engine::Node* gameNode() const {
        return harness.find([](const engine::Node& n) {
            return n.getChildByTag(AlphabetTestScene::kChoiceTag) != nullptr;
        });
    }
    engine::Node* choice(int slot) const {
        return gameNode()->getChildByTag(AlphabetTestScene::kChoiceTag + slot);
    }
    std::string shownOn(int slot) const { return choice(slot)->getName(); }
    std::vector<std::string> shown() const {
        std::vector<std::string> all;
        for (int slot = 0; slot < AlphabetTestScene::kChoices; ++slot)
            all.push_back(shownOn(slot));
        return all;
    }
    // The slot the child must tap, read off what the slots show.
    int answerSlot() const {
        // Works the answer out anew from the node names and the tables, so a scene that judged by
        // a wrong slot would be caught. For pictures it takes the first slot whose word has the
        // letter, or lacks it, as the kind asks.
        for (int slot = 0; slot < AlphabetTestScene::kChoices; ++slot) {
            const bool right =
                kind == kFindLetter
                    ? shownOn(slot) == tables().getCharName(letter, 0)
                    : tables().isRed(letter, wordOf(shownOn(slot))) == (kind == kWithLetter);
            if (right)
                return slot;
        }
        return -1;
    }
    // Counts nth down on the wrong slots alone. With the answer in slot 1, nth 0 gives slot 0 and
    // nth 1 gives slot 2. There are five wrong slots, so nth runs from 0 to 4 and a higher one
    // gives -1.
    int wrongSlot(int nth = 0) const {
        for (int slot = 0; slot < AlphabetTestScene::kChoices; ++slot) {
            if (slot != answerSlot() && nth-- == 0)
                return slot;
        }
        return -1;
    }
    // Uses a position inside the game node as a point on the screen, which holds as long as the
    // game node is neither moved nor scaled.
    void tapSlot(int slot) { harness.tap(choice(slot)->getPosition()); }

    // The caption first, then the words under the pictures once they are drawn.
    std::vector<engine::Node*> rows() const {
        // The choices carry tags, the caption and the words do not, and that is what tells them
        // apart here. New untagged children of the game node would show up as rows.
        std::vector<engine::Node*> found;
        for (const auto& child : gameNode()->getChildren()) {
            if (child->getTag() == engine::Node::kNoTag &&
                dynamic_cast<engine::ParticleSystem*>(child.get()) == nullptr)
                found.push_back(child.get());
        }
        return found;
    }
    std::vector<engine::ParticleSystem*> flowerBursts() const {
        std::vector<engine::ParticleSystem*> bursts;
        // The scene's first child is the test's layer, and the flowers are its direct children, so
        // the search goes no deeper.
        for (const auto& child : harness.scene()->getChildren().front()->getChildren()) {
            auto* system = dynamic_cast<engine::ParticleSystem*>(child.get());
            // The celebration's fireworks come from the particle file, not the flower emitter.
            if (system && system->getTotalParticles() == 230)
                bursts.push_back(system);
        }
        return bursts;
    }
    long interstitialsShown() const {
        auto calls = host->calls();
        return std::count_if(calls.begin(), calls.end(),
                             [](const auto& c) { return c.method == "showInterstitial"; });
    }
    // The effects played since the question started, in order.
    static std::vector<std::string> effects() {
        return engine::AudioEngine::instance().effectsPlayed();
    }
    // When the effect was last played, from the question's start; -1 for never.
    double playedAt(const std::string& path) const {
        double t = testing::timeOfLastEffect(path);
        return t < 0 ? -1 : t - start;
    }

    // Must stay ahead of host: members are initialised in the order of their declaration, and host
    // is made by a call on the harness.
    Harness harness{kScreen, kSafeArea};
    std::shared_ptr<engine::RecordingHost> host;
    int letter;
    int kind;
    double start = 0;
};

// The shares follow from the constants of the layout: the centre is half of 0.3 below the top, so
// at 0.85, and the caption area reaches down to 0.85 - 0.443 x 0.3 = 0.7171 of the height. The
// second screen has other proportions, which tells shares of the width from shares of the height.
TEST(LetterTestLayout, TheBoardFillsTheTopOfTheScreenWithTheCaptionAreaInsideIt) {
    for (engine::Size screen : {engine::Size{1280, 720}, engine::Size{2400, 1080}}) {
        const float w = screen.width;
        const float h = screen.height;
        auto board = AlphabetTestScene::boardLayout(screen, {400, 100});
        EXPECT_FLOAT_EQ(board.scale.x, w / 400) << w;
        EXPECT_FLOAT_EQ(board.scale.y, 0.3f * h / 100) << w;
        EXPECT_FLOAT_EQ(board.centre.x, w / 2) << w;
        EXPECT_FLOAT_EQ(board.centre.y, 0.85f * h) << w;
        const engine::Rect& caption = board.captionRect;
        EXPECT_NEAR(caption.minX(), 0.03f * w, 1e-3) << w;
        EXPECT_NEAR(caption.maxX(), 0.97f * w, 1e-3) << w;
        EXPECT_NEAR(caption.minY(), 0.7171f * h, 1e-3) << w;
        EXPECT_NEAR(caption.maxY(), 0.8287f * h, 1e-3) << w;
    }
}

// The two picture kinds must give the same layout, so the third case repeats the numbers of the
// second.
TEST(LetterTestLayout, ChoicesStandInTwoRowsOfThreeUnderTheCaption) {
    struct Case {
        int kind;
        float cell, scale;
        float x[3];
        float lowerY, upperY;
    };
    // Letters: gaps of 185 across and 52.104 between the rows; pictures:
    // 201.2 across and 66.504 between, each row 0.2 cells higher.
    const Case cases[] = {
        {kFindLetter, 180, kLetterScale, {275, 640, 1005}, 142.104f, 374.208f},
        {kWithLetter, 158.4f, kPictureScale, {280.4f, 640, 999.6f}, 177.384f, 402.288f},
        {kWithoutLetter, 158.4f, kPictureScale, {280.4f, 640, 999.6f}, 177.384f, 402.288f},
    };
    const engine::Rect caption = AlphabetTestScene::boardLayout(kScreen, {400, 100}).captionRect;
    for (const Case& c : cases) {
        auto layout = AlphabetTestScene::choiceLayout(kScreen, caption, c.kind);
        EXPECT_NEAR(layout.cell, c.cell, 1e-3) << c.kind;
        EXPECT_NEAR(layout.choiceScale, c.scale, 1e-5) << c.kind;
        // Slots count along the lower row first, so slot 4 is compared with the middle column and
        // the upper row.
        for (int slot = 0; slot < 6; ++slot) {
            EXPECT_NEAR(layout.slots[slot].x, c.x[slot % 3], 1e-3) << c.kind << " slot " << slot;
            EXPECT_NEAR(layout.slots[slot].y, slot < 3 ? c.lowerY : c.upperY, 1e-2)
                << c.kind << " slot " << slot;
        }
    }
}

// One letter question and one picture question are enough here, as the two picture kinds share
// their layout.
TEST(LetterTest, BuildsTheBoardAndChoicesWhereTheLayoutSaysAndAsksForAnInterstitialLast) {
    for (int kind : {kFindLetter, kWithLetter}) {
        LetterQuestion q(kB, kind);
        auto* board = static_cast<engine::Sprite*>(q.harness.find([](const engine::Node& n) {
            auto* s = dynamic_cast<const engine::Sprite*>(&n);
            return s && s->getPictureName() == "res/board_letter.png";
        }));
        ASSERT_NE(board, nullptr);
        EXPECT_FLOAT_EQ(board->getScaleX(), 3.2f);
        EXPECT_FLOAT_EQ(board->getScaleY(), 2.16f);
        EXPECT_NEAR(board->getPositionX(), 640, 1e-3);
        EXPECT_NEAR(board->getPositionY(), 612, 1e-3);
        EXPECT_EQ(board->getLocalZOrder(), 1);
        EXPECT_EQ(q.gameNode()->getLocalZOrder(), 10);

        std::vector<engine::RecordedHostCall> loaded{{"loadInterstitial", "()V", {}}};
        // Compares the whole list of calls, so any other call to the host while the question is
        // built fails the test too.
        EXPECT_EQ(q.host->calls(), loaded);
        // The three question voices are ready before the first is needed.
        std::vector<std::string> preloaded;
        for (const auto& e : engine::AudioEngine::instance().log()) {
            if (e.kind == engine::AudioLogEntry::Kind::PreloadEffect)
                preloaded.push_back(e.path);
        }
        EXPECT_EQ(preloaded,
                  (std::vector<std::string>{"res/snd/question/q_5.mp3", "res/snd/question/q_6.mp3",
                                            "res/snd/question/q_7.mp3"}));

        // The last choice is in at 2.0 s; the extra tenth leaves room for whole frames.
        q.runUntil(2.1);
        auto layout = AlphabetTestScene::choiceLayout(
            kScreen, AlphabetTestScene::boardLayout(kScreen, {400, 100}).captionRect, kind);
        for (int slot = 0; slot < 6; ++slot) {
            engine::Node* choice = q.choice(slot);
            // Exact equality works because the scene gets its positions from the same function
            // with the same screen and the same 400 x 100 board.
            EXPECT_EQ(choice->getPosition(), layout.slots[slot]) << kind << " " << slot;
            EXPECT_FLOAT_EQ(choice->getScale(), layout.choiceScale) << kind << " " << slot;
            EXPECT_EQ(choice->getLocalZOrder(), 1);
        }
    }
}

TEST(LetterTest, ChoicesPopInOneAfterAnotherAndTapsBeforeTheLastIsInAreIgnored) {
    LetterQuestion q(kA, kFindLetter);
    // Slot 0 has been growing since the start, while slot 1 waits until 0.3 s.
    q.runUntil(0.2);
    EXPECT_GT(q.choice(0)->getScale(), 0);
    EXPECT_EQ(q.choice(1)->getScale(), 0);
    // Slot 3 starts at 0.9 s and is full at 1.4 s, while slot 5 starts at 1.5 s, so this moment
    // lies between the two.
    q.runUntil(1.45);
    EXPECT_FLOAT_EQ(q.choice(3)->getScale(), kLetterScale);
    EXPECT_EQ(q.choice(5)->getScale(), 0);

    // The right letter has long been in, but touch opens only with the last.
    q.runUntil(1.9);
    // The check of the scale below needs an answer that is fully grown, so the seed must not put
    // it in slot 5, which is still growing at 1.9 s. An accepted tap would have started a pulse or
    // a sound.
    q.tapSlot(q.answerSlot());
    q.tapSlot(q.wrongSlot());
    EXPECT_EQ(countEffects("snd/wrong_0.mp3"), 0);
    EXPECT_EQ(countEffects("snd/win.wav"), 0);
    EXPECT_FLOAT_EQ(q.choice(q.answerSlot())->getScale(), kLetterScale);

    // Just past 2.0 s: the same kind of tap that was ignored above is now taken.
    q.runUntil(2.05);
    q.tapSlot(q.wrongSlot());
    EXPECT_EQ(countEffects("snd/wrong_0.mp3"), 1);
}

// Since 7 and 29 have no common factor, the first 29 seeds test 29 different letters, the whole
// alphabet. The set counts distinct paths, so six means that no letter is shown twice.
TEST(LetterTest, FindTheLetterShowsSixDistinctLettersWithTheTestedOneOnceAndNoWords) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        const int letter = static_cast<int>(seed * 7 % kLetterCount);
        LetterQuestion q(letter, kFindLetter, {}, seed);
        const std::vector<std::string> shown = q.shown();
        EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), 6u) << seed;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), tables().getCharName(letter, 0)), 1)
            << seed;
        for (const std::string& path : shown)
            EXPECT_EQ(path.rfind("res/items/Alphabet/char_", 0), 0u) << path;
        // Half a second after the moment at which a picture question would have added its words.
        q.runUntil(2.5);
        EXPECT_EQ(q.rows().size(), 1u) << "only the caption, seed " << seed;
    }
}

// As 11 and 29 share no factor, the 30 seeds go through the whole alphabet for both kinds.
// Counting the words that hold the letter shows both that the right picture is there and that no
// second one is.
TEST(LetterTest, PictureQuestionsShowSixDistinctPicturesOfWhichOneIsTheOddOne) {
    for (int kind : {kWithLetter, kWithoutLetter}) {
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            const int letter = static_cast<int>(seed * 11 % kLetterCount);
            LetterQuestion q(letter, kind, {}, seed);
            const std::vector<std::string> shown = q.shown();
            EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), 6u) << seed;
            int withLetter = 0;
            for (const std::string& path : shown) {
                // An empty word would mean that a letter's own file had got into a picture
                // question.
                ASSERT_FALSE(wordOf(path).empty()) << path;
                withLetter += tables().isRed(letter, wordOf(path));
            }
            EXPECT_EQ(withLetter, kind == kWithLetter ? 1 : 5) << kind << " seed " << seed;
        }
    }
}

// K and Q are in just five of the words each, so the scene has no choice of wrong pictures and
// must find all five by drawing again and again. This is the hardest case for those loops: one
// missing word would leave them without an end.
TEST(LetterTest, WithoutKOrQTheWrongPicturesAreAlwaysTheFiveWhoseWordsHoldIt) {
    struct Case {
        int letter;
        std::set<std::string> withTheLetter;
    };
    const Case cases[] = {
        {kK,
         {"res/items/food/cake.csb", "res/items/food/lollipop.csb", "res/items/school/scissor.csb",
          "res/items/fruit/starfruit.csb", "res/items/animal/monkey.csb"}},
        {kQ,
         {"res/items/fruit/tangerines.csb", "res/items/life/fan.csb", "res/items/school/book.csb",
          "res/items/bird/raven.csb", "res/items/life/ball.csb"}},
    };
    for (const Case& c : cases) {
        // Collected over all twelve seeds, to show that the right picture and the order still vary
        // although the five wrong pictures cannot.
        std::set<std::string> rightPictures;
        std::set<std::vector<std::string>> orders;
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            LetterQuestion q(c.letter, kWithoutLetter, {}, seed);
            std::set<std::string> wrong;
            for (int slot = 0; slot < 6; ++slot) {
                if (slot != q.answerSlot())
                    wrong.insert(q.shownOn(slot));
            }
            EXPECT_EQ(wrong, c.withTheLetter) << c.letter << " seed " << seed;
            rightPictures.insert(q.shownOn(q.answerSlot()));
            orders.insert(q.shown());
        }
        EXPECT_GT(rightPictures.size(), 1u) << c.letter;
        EXPECT_GT(orders.size(), 1u) << c.letter;
    }
}

// Stops at the first seed by which all six slots have held the answer and allows forty at the
// most. A shuffle that left some slot out would use them up and fail the comparison.
TEST(LetterTest, EverySlotCanHoldTheAnswer) {
    for (int kind : {kFindLetter, kWithLetter, kWithoutLetter}) {
        std::set<int> slots;
        for (uint32_t seed = 1; seed <= 40 && slots.size() < 6; ++seed)
            slots.insert(LetterQuestion(kI, kind, {}, seed).answerSlot());
        EXPECT_EQ(slots, (std::set<int>{0, 1, 2, 3, 4, 5})) << kind;
    }
}

TEST(LetterTest, DrawsComeOneByOneInTheirOrderAndRepeatUntilTheyFit) {
    struct Case {
        const char* name;
        int letter, kind;
        std::vector<uint32_t> draws;  // after the letter and the kind
        std::vector<std::string> slots;
    };
    const Case cases[] = {
        // Letters: 3 (b), 3 again, 5 (d), 12 (k, the tested one), 7 (e), 9
        // (g), 11 (i); then the shuffle swaps entry 0 with 5 and leaves the
        // rest, so the tested letter lands in the last slot.
        {"letters",
         kK,
         kFindLetter,
         {3, 3, 5, 12, 7, 9, 11, 5, 1, 2, 3, 4, 5},
         {"res/items/Alphabet/char_i.csb", "res/items/Alphabet/char_b.csb",
          "res/items/Alphabet/char_d.csb", "res/items/Alphabet/char_e1.csb",
          "res/items/Alphabet/char_g.csb", "res/items/Alphabet/char_k.csb"}},
        // Pictures without k: the cake (48) has it, the fish (0) not; then the
        // five with k, the cake twice; the shuffle leaves every entry in place.
        {"pictures",
         kK,
         kWithoutLetter,
         {48, 0, 48, 48, 49, 50, 51, 45, 0, 1, 2, 3, 4, 5},
         {"res/items/ocean/fish.csb", "res/items/food/cake.csb", "res/items/food/lollipop.csb",
          "res/items/school/scissor.csb", "res/items/fruit/starfruit.csb",
          "res/items/animal/monkey.csb"}},
        // Pictures with b: the fish has none, the cow (12) has it; then
        // pictures without it, skipping the ball (13) and the cabbage (5),
        // which have it; the shuffle swaps the first two.
        {"pictures with the letter",
         kB,
         kWithLetter,
         {0, 12, 13, 1, 2, 3, 4, 5, 6, 1, 1, 2, 3, 4, 5},
         {"res/items/life/knife.csb", "res/items/animal/cow.csb", "res/items/life/pan.csb",
          "res/items/life/tshirt2.csb", "res/items/animal/zebra.csb",
          "res/items/animal/snake.csb"}},
    };
    // The queue ends with the six numbers of the shuffle. One draw more or fewer before them would
    // hand the swaps the wrong numbers, so the order of the slots also proves how many draws were
    // made.
    for (const Case& c : cases) {
        LetterQuestion q(c.letter, c.kind, c.draws);
        EXPECT_EQ(q.shown(), c.slots) << c.name;
    }
}

TEST(LetterTest, ATapOutsideEveryChoiceDoesNothingAndTouchStaysOpen) {
    LetterQuestion q(kA, kFindLetter);
    q.runUntil(2.1);
    // The voices at 0.2 s and 1.27 s have been played by now, so a change in the count could come
    // only from the taps.
    const size_t before = LetterQuestion::effects().size();
    q.harness.tap(Vec2{640, 258});  // between the rows
    q.harness.tap(Vec2{60, 400});   // left of the left column
    EXPECT_EQ(LetterQuestion::effects().size(), before);
    q.tapSlot(q.wrongSlot());
    EXPECT_EQ(countEffects("snd/wrong_0.mp3"), 1);
}

TEST(LetterTest, WhereChoicesOverlapTheLowerSlotIsTheOneTapped) {
    // 600-unit squares at scale 0.72 are 432 across: the point between the
    // first two columns of both rows lies in slots 0, 1, 3 and 4.
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        LetterQuestion q(kA, kFindLetter, {}, seed, 600);
        q.runUntil(2.1);
        // Halfway between columns 275 and 640 and between rows 142.1 and 374.2. Slot 2 begins at
        // 1005 - 216 = 789 and is out of reach.
        q.harness.tap(Vec2{457.5f, 258.2f});
        // By now 0.2 s have passed, about the peak of the pulse, so the choice that took the tap
        // stands out by its size.
        q.runUntil(2.3);
        EXPECT_GT(q.choice(0)->getScale(), kLetterScale) << seed;
        for (int slot : {1, 3, 4})
            EXPECT_FLOAT_EQ(q.choice(slot)->getScale(), kLetterScale) << seed << " " << slot;
        EXPECT_EQ(countEffects("snd/wrong_0.mp3"), q.answerSlot() == 0 ? 0 : 1) << seed;
    }
}

// Seven attempts go through the five wrong slots and come back to the first two, so a choice that
// has already been tapped must answer again. The count of the sounds rises by one each time.
TEST(LetterTest, WrongTapsBuzzAndPulseAsOftenAsTheChildTriesThenTheRightOneWins) {
    LetterQuestion q(kB, kWithLetter);
    q.runUntil(2.1);
    for (int attempt = 0; attempt < 7; ++attempt) {
        const int slot = q.wrongSlot(attempt % 5);
        q.tapSlot(slot);
        const double tapped = q.elapsed();
        EXPECT_EQ(countEffects("snd/wrong_0.mp3"), attempt + 1);
        // The choice grows by half in 0.2 s and is back 0.4 s later.
        q.runUntil(tapped + 0.2 + kFrame);
        // The peak is 1.5 x 0.6336 = 0.9504. One frame later the choice may already be shrinking,
        // hence the wide tolerance.
        EXPECT_NEAR(q.choice(slot)->getScale(), 1.5f * kPictureScale, 0.02f) << attempt;
        // The pulse takes 0.2 + 0.4 = 0.6 s. After it the choice must be back at its exact scale,
        // or repeated taps would make it grow or shrink bit by bit.
        q.runUntil(tapped + 0.65);
        EXPECT_FLOAT_EQ(q.choice(slot)->getScale(), kPictureScale) << attempt;
    }
    EXPECT_EQ(countEffects("snd/win.wav"), 0);
    EXPECT_EQ(q.shown().size(), 6u);
    q.tapSlot(q.answerSlot());
    EXPECT_EQ(countEffects("snd/win.wav"), 1);
}

// A width or height of 0.5 becomes 0 when it is cut to a whole number, the smallest range a
// burst's position can be drawn from. The answer must still bring its full number of bursts.
TEST(LetterTest, TheRightAnswersFlowersBurstOnAScreenOfAPointOrLess) {
    // Screens a point wide or less lay the choices of a row on one another, so
    // that a tap finds the first; these keep the answer apart.
    const engine::Size screens[] = {{1, 1}, {0.5f, 0.5f}, {1280, 0.5f}, {1280, 1}};
    for (engine::Size screen : screens) {
        LetterQuestion q(kA, kFindLetter, {}, 1, 250, true, screen);
        q.runUntil(2.1);
        q.tapSlot(q.answerSlot());
        // Longer than the 25 x 0.08 = 2 s that the bursts take.
        q.runUntil(q.elapsed() + 2.5);
        EXPECT_EQ(countEffects("snd/win.wav"), 1) << screen.width << "x" << screen.height;
        const auto bursts = q.flowerBursts();
        EXPECT_EQ(bursts.size(), 25u) << screen.width << "x" << screen.height;
        for (const engine::ParticleSystem* burst : bursts) {
            // Positions are whole numbers, so on a screen of a point or less this leaves nothing
            // but 0.
            EXPECT_LT(burst->getPositionX(), std::max(1.0f, screen.width));
            EXPECT_LT(burst->getPositionY(), std::max(1.0f, screen.height));
        }
    }
}

// Tries the right choice at 0.3 s and a wrong one at 0.5 s, both inside the 0.6 s pulse. Neither
// may be heard nor stored up for later; the tap at 0.65 s is judged as usual.
TEST(LetterTest, TapsDuringAPulseAreIgnoredAndTheNextIsTaken0Point6SecondsLater) {
    LetterQuestion q(kA, kFindLetter);
    q.runUntil(2.1);
    q.tapSlot(q.wrongSlot());
    const double tapped = q.elapsed();
    q.runUntil(tapped + 0.3);
    q.tapSlot(q.answerSlot());
    q.runUntil(tapped + 0.5);
    q.tapSlot(q.wrongSlot(1));
    EXPECT_EQ(countEffects("snd/wrong_0.mp3"), 1);
    EXPECT_EQ(countEffects("snd/win.wav"), 0);
    q.runUntil(tapped + 0.65);
    q.tapSlot(q.answerSlot());
    EXPECT_EQ(countEffects("snd/win.wav"), 1);
}

// Presses on a wrong choice and cancels over the right one. The win shows that the place where the
// touch ends decides, not the one where it began, and that a cancel counts as an end.
TEST(LetterTest, ACancelledTouchIsJudgedWhereTheSystemTookItAway) {
    LetterQuestion q(kA, kFindLetter);
    q.runUntil(2.1);
    q.harness.press(q.choice(q.wrongSlot())->getPosition());
    q.harness.cancel(q.choice(q.answerSlot())->getPosition());
    EXPECT_EQ(countEffects("snd/wrong_0.mp3"), 0);
    EXPECT_EQ(countEffects("snd/win.wav"), 1);
}

// Follows one right answer from the tap to the end dialog and checks at several moments that
// nothing happens twice.
TEST(LetterTest, TheRightTapSoundsTogetherBurstsFlowersAndEndsTheGameOnce) {
    LetterQuestion q(kQ, kWithoutLetter);
    q.runUntil(2.1);
    q.tapSlot(q.answerSlot());
    const double tapped = q.elapsed();
    const std::string right = testing::firstEffectStartingWith("snd/right_");
    EXPECT_TRUE(right == "snd/right_0.mp3" || right == "snd/right_1.mp3" ||
                right == "snd/right_2.mp3")
        << right;
    // Played in the same frame, so the two sounds start together.
    EXPECT_EQ(q.playedAt(right), q.playedAt("snd/win.wav"));
    EXPECT_EQ(countEffects("snd/wrong_0.mp3"), 0);

    // A burst every 0.08 s: a dozen in the first second, 25 in all.
    q.runUntil(tapped + 1.0);
    // 1.0 / 0.08 is 12.5, so twelve are out, give or take the one due about now.
    EXPECT_NEAR(static_cast<double>(q.flowerBursts().size()), 12, 1);
    EXPECT_EQ(q.interstitialsShown(), 0);
    q.harness.advanceUntil([&] { return q.interstitialsShown() > 0; });
    // The pulse of 0.6 s and the rest of 0.5 s come before the game ends and the interstitial
    // shows. The bursts are then only about half done.
    EXPECT_NEAR(q.elapsed() - tapped, 1.1, 2 * kFrame);

    // Touch stays closed: the choices answer no more taps.
    for (int slot = 0; slot < 6; ++slot)
        q.tapSlot(slot);
    // Past the last burst, due 2 s after the tap, so the count is final and shows that the end of
    // the game did not cut the series short.
    q.runUntil(tapped + 2.2);
    std::vector<engine::ParticleSystem*> bursts = q.flowerBursts();
    EXPECT_EQ(bursts.size(), 25u);
    for (engine::ParticleSystem* burst : bursts) {
        EXPECT_EQ(burst->getLocalZOrder(), 119);
        EXPECT_FLOAT_EQ(burst->getScale(), 720.0f / 640);
        // A second of flowers that live a second and a half, flying out at 120.
        EXPECT_FLOAT_EQ(burst->getDuration(), 1.0f);
        EXPECT_FLOAT_EQ(burst->getLife(), 1.5f);
        EXPECT_FLOAT_EQ(burst->getSpeed(), 120);
        EXPECT_TRUE(engine::Rect(0, 0, 1280, 720).containsPoint(burst->getPosition()));
    }
    q.runUntil(tapped + 6);
    EXPECT_TRUE(testing::showsEndDialog(q.harness));
    EXPECT_EQ(q.interstitialsShown(), 1);
    // Two different paths, counted apart: the tap plays snd/win.wav, and the other is heard by the
    // time the end dialog is up.
    EXPECT_EQ(countEffects("res/snd/win.wav"), 1);
    EXPECT_EQ(countEffects("snd/win.wav"), 1);
    EXPECT_EQ(countEffects("snd/wrong_0.mp3"), 0);
    // Still 25 after the flowers have faded, since finished bursts stay in the layer, and no tap
    // after the answer has added more.
    EXPECT_EQ(q.flowerBursts().size(), 25u);
}

// The letter's name follows the question by 1.07 s or by 3.4 s, counted from the voice at 0.2 s,
// which gives 1.27 and 3.6.
TEST(LetterTest, TheQuestionIsSpokenAtItsTimesUnlessTheVoiceIsOff) {
    struct Case {
        int kind;
        const char* question;
        double nameAt;
    };
    const Case cases[] = {
        {kFindLetter, "res/snd/question/q_5.mp3", 1.27},
        {kWithLetter, "res/snd/question/q_6.mp3", 3.6},
        {kWithoutLetter, "res/snd/question/q_7.mp3", 3.6},
    };
    const std::string name = "res/items/Alphabet/char_d2.mp3";
    for (const Case& c : cases) {
        // Letter 6 is Đ, whose own node file is char_d2, and its name lies beside that file.
        LetterQuestion q(6, c.kind);
        q.runUntil(4);
        // The log stamps a sound with the start of the frame that played it.
        EXPECT_NEAR(q.playedAt(c.question), 0.2, 2 * kFrame) << c.kind;
        EXPECT_NEAR(q.playedAt(name), c.nameAt, 2 * kFrame) << c.kind;
        // The whole list is compared, so the order counts and no other sound may have been played.
        EXPECT_EQ(LetterQuestion::effects(), (std::vector<std::string>{c.question, name}));
    }
    for (const Case& c : cases) {
        LetterQuestion q(6, c.kind, {}, 1, 250, false);
        q.runUntil(4);
        EXPECT_TRUE(LetterQuestion::effects().empty()) << c.kind;
        // The answer sounds play whatever the switch says.
        q.tapSlot(q.wrongSlot());
        // Waits out the 0.6 s pulse of the wrong tap, since touch is closed until then.
        q.runUntil(4.7);
        q.tapSlot(q.answerSlot());
        EXPECT_EQ(countEffects("snd/wrong_0.mp3"), 1) << c.kind;
        EXPECT_EQ(countEffects("snd/win.wav"), 1) << c.kind;
    }
}

// Measures the glyphs' boxes on the screen instead of trusting the row's scale. The margins are
// 0.05 x 1280 = 64 on the left and the same on the right.
TEST(LetterTest, TheCaptionSpansNineTenthsOfTheScreenWhateverItsLength) {
    struct Case {
        int kind;
        const char* family;
        size_t glyphs;
    };
    // The short caption in the letter glyphs, the two picture captions in the
    // word glyphs; the longest is written smallest.
    const Case cases[] = {
        {kFindLetter, "char_", 24}, {kWithLetter, "wchar_", 28}, {kWithoutLetter, "wchar_", 33}};
    // Compared for the last case alone: its caption and the one before are drawn in the same
    // family and differ by the five glyphs of one word.
    float previousScale = 0;
    for (const Case& c : cases) {
        LetterQuestion q(kK, c.kind);
        engine::Node* caption = q.rows().front();
        const std::vector<engine::Sprite*> glyphs = glyphsOf(*caption);
        // The hyphens between words draw no glyph, so the counts are those of the letters: in the
        // first caption 3 + 3 + 1 + 5 + 3 + 3 + 3 + 3 = 24, the tested letter counting as one.
        ASSERT_EQ(glyphs.size(), c.glyphs) << c.kind;
        const float scale = caption->getScale();
        const Rect first = Harness::screenBox(glyphs.front());
        const Rect last = Harness::screenBox(glyphs.back());
        EXPECT_NEAR(first.minX(), 0.05f * 1280, 1e-2) << c.kind;
        // The run ends 6 units after the last glyph.
        EXPECT_NEAR(last.maxX() + 6 * scale, 0.95f * 1280, 1e-2) << c.kind;
        EXPECT_NEAR(first.midY(), kCaptionMiddle, 1e-2) << c.kind;
        EXPECT_EQ(caption->getLocalZOrder(), 10);
        if (c.kind == kWithoutLetter) {
            EXPECT_LT(scale, previousScale);
        }
        previousScale = scale;

        int red = 0;
        for (engine::Sprite* glyph : glyphs) {
            const std::string& frame = glyph->getPictureName();
            // rfind with position 0 finds the family at the very beginning or not at all, which
            // keeps char_ from matching inside wchar_.
            EXPECT_EQ(frame.rfind(c.family, 0), 0u) << frame;
            EXPECT_FALSE(glyph->isMissing()) << frame;
            if (frame.find("_red") != std::string::npos) {
                ++red;
                // The capital K.
                EXPECT_EQ(frame, std::string(c.family) + "102_red.png");
                EXPECT_EQ(glyph->getColor(), (engine::Color3{240, 0, 0}));
            } else {
                EXPECT_EQ(glyph->getColor(), (engine::Color3{190, 230, 250})) << frame;
            }
        }
        EXPECT_EQ(red, 1) << c.kind;
        // The tested letter is last in the picture captions and third in the other.
        EXPECT_NE(
            glyphs[c.kind == kFindLetter ? 6 : glyphs.size() - 1]->getPictureName().find("_red"),
            std::string::npos)
            << c.kind;
    }
}

// The words are all drawn when the last picture is in, at about 2.0 s, and grow for half a second,
// so they are absent at 1.95 s and full at 2.7 s.
TEST(LetterTest, WordsPopInUnderTheirPicturesAsTouchOpens) {
    LetterQuestion q(kA, kWithLetter, {}, 5);
    q.runUntil(1.95);
    EXPECT_EQ(q.rows().size(), 1u);
    q.runUntil(2.7);
    std::vector<engine::Node*> rows = q.rows();
    // The caption and six words. The words were added slot by slot, so row slot + 1 belongs to the
    // picture of that slot.
    ASSERT_EQ(rows.size(), 7u);
    const float wordScale = 0.8f * kPictureScale;
    for (int slot = 0; slot < 6; ++slot) {
        engine::Node* word = rows[slot + 1];
        const Vec2 at = q.choice(slot)->getPosition();
        const std::vector<engine::Sprite*> glyphs = glyphsOf(*word);
        EXPECT_FLOAT_EQ(word->getScale(), wordScale) << slot;
        EXPECT_EQ(word->getLocalZOrder(), 10);
        // On this screen the word sits 95.04 below the centre of its picture, a distance in cells
        // that does not depend on the word.
        EXPECT_NEAR(word->getPositionY(), at.y - 0.6f * 158.4f, 1e-2) << slot;
        // Centred under the picture, the spacing after the last glyph included.
        const Rect first = Harness::screenBox(glyphs.front());
        const Rect last = Harness::screenBox(glyphs.back());
        EXPECT_NEAR((first.minX() + last.maxX() + 6 * wordScale) / 2, at.x, 1e-2) << slot;

        // The glyphs spell the picture's word, none of them marked.
        std::vector<std::string> expected;
        for (const std::string& token : tokensOf(wordOf(q.shownOn(slot)))) {
            // The hyphen parts words and leaves no sprite, so it must not be expected among the
            // frames.
            if (token != "-")
                expected.push_back("wchar_" + std::to_string(tables().getCharIndex(token)) +
                                   ".png");
        }
        std::vector<std::string> frames;
        for (engine::Sprite* glyph : glyphs) {
            frames.push_back(glyph->getPictureName());
            EXPECT_EQ(glyph->getColor(), (engine::Color3{0, 0, 240}));
            // The glyphs hang 0.3 x 40 = 12 units below the row's own position.
            EXPECT_FLOAT_EQ(glyph->getPositionY(), -0.3f * kGlyphHeight);
        }
        EXPECT_EQ(frames, expected) << slot;
    }
}

// Reaches the scene by its registered name and by a tap in the menu, the two ways that do not call
// createScene of the test directly.
TEST(LetterTest, OpensFromTheRegistryAndFromTheTestMenusLetterPage) {
    {
        // The inner block ends this harness before the next one is made, so there are never two at
        // a time.
        Harness harness(kScreen, kSafeArea);
        auto scene = createGameScene("AlphabetTestScene");
        ASSERT_NE(scene, nullptr);
        harness.runScene(scene);
        EXPECT_NE(testing::pageShown<AlphabetTestScene>(harness), nullptr);
    }
    Harness harness;
    engine::FileUtils::instance().setAssetRoot(APP_TEST_FIXTURES);
    // Written before the menu is created, so that it opens on the letter test's page and the tap
    // below lands on it.
    writeSetting(settings::kTestPage, 8);
    harness.runScene(TestMenuScene::createScene());
    // The fixture carousel puts the stored page's centre here.
    harness.tap(Vec2{640, 414});
    harness.advanceSeconds(0.6);
    EXPECT_NE(testing::pageShown<AlphabetTestScene>(harness), nullptr);
}

}  // namespace
}  // namespace tandorel
