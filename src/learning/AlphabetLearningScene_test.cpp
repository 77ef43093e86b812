/*
 * Drives the letter cards on a test engine with a 1280 x 720 screen and compares them with a
 * timeline worked out by hand. The fixture supplies node files of known sizes for letter a, opens
 * the scene and counts time from there, while its helpers find nodes by tag or picture and read
 * the audio log. Tests run the clock to just before and onto a due moment, so a step that comes
 * too early or too late shows up. Sounds are the main witness of what the page did, with scales,
 * positions and recorded host calls beside them. Most tests call open() first; settings that
 * matter to a page are written before it.
 */
#include "learning/AlphabetLearningScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AdmobHelper.h"
#include "app/StoredSettings.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Button.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/testing/Harness.h"
#include "shell/MainMenuScene.h"
#include "testing/MenuTesting.h"

namespace tandorel {
namespace {

using engine::Vec2;

// On a 1280 x 720 screen a scale unit is 720 / 320 = 2.25: the letter grows
// to 1.575 and settles at 0.9, a picture grows to 1.2375 and settles at
// 0.675. The letter's node file is 800 x 400 and the pictures' 200 x 200, so
// that the settled letter (256..976, 360..720) overlaps picture 3
// (704..839, 570.375..705.375).
constexpr float kUnit = 2.25f;
constexpr float kLetterSettled = 0.4f * kUnit;
constexpr float kPictureSettled = 0.3f * kUnit;
// The length of one engine frame, used to look just before an event and to allow for the log's
// time stamps.
constexpr double kFrame = 1.0 / 60;

constexpr const char* kClick = "res/snd/button.mp3";
constexpr const char* kLetterAName = "res/items/Alphabet/char_a1.mp3";
constexpr const char* kLetterAPhrase = "res/items/Alphabet/char_a1_q4.mp3";
// Paths without an extension, because the same stem names both the node file and the spoken sound.
const char* const kLetterAPictures[] = {"res/items/ocean/fish", "res/items/life/knife",
                                        "res/items/life/pan", "res/items/life/tshirt2"};

const Vec2 kOnLetterOnly{300, 400};
const Vec2 kOnLetterAndPicture3{750, 600};
const Vec2 kOnPicture1{1150, 640};
const Vec2 kOnPicture2{1150, 280};
const Vec2 kOnPicture4{750, 280};
const Vec2 kOnNothing{600, 100};

std::string nodeFileOfSize(float width, float height) {
    // A minimal node file: one root whose size is all the page needs for its bounding box.
    // std::to_string writes 800 as 800.000000, which is still a valid JSON number.
    return R"({"root": {"type": "Node", "name": "picture", "size": [)" + std::to_string(width) +
           ", " + std::to_string(height) + "]}}";
}

class LetterCards : public ::testing::Test {
  protected:
    LetterCards() : host(harness.registerHost(HostActivityClassName, testing::kHostMethods)) {}

    void SetUp() override {
        // Only letter a gets files with sizes, so tests that aim at a node by coordinates do so on
        // its page.
        auto& files = engine::FileUtils::instance();
        files.addMemoryFile("res/items/Alphabet/char_a1.csb", nodeFileOfSize(800, 400));
        for (const char* picture : kLetterAPictures)
            files.addMemoryFile(std::string(picture) + ".csb", nodeFileOfSize(200, 200));
    }

    void open() {
        harness.runScene(AlphabetLearningScene::createScene());
        // Taken after the scene has started, so that zero is the page's own start and not the
        // engine's.
        start = engine::Director::instance().getTotalTime();
    }
    double elapsed() const { return engine::Director::instance().getTotalTime() - start; }
    // Runs the page on to `seconds` after it opened.
    void runUntil(double seconds) { harness.advanceSeconds(seconds - elapsed()); }

    AlphabetLearningScene* cards() const {
        return testing::pageShown<AlphabetLearningScene>(harness);
    }
    // The letter (j = 0) or picture j of the page shown.
    engine::Node* pageNode(int j) const {
        return harness.find([j](const engine::Node& n) {
            return n.getTag() == AlphabetLearningScene::kLetterTag + j;
        });
    }
    // The page's container is not exposed, so it is reached through the letter, which is a direct
    // child. A page must be shown, as pageNode(0) is followed without a check.
    engine::Node* gameNode() const { return pageNode(0)->getParent(); }
    // The word nodes under the pictures, in the pictures' order.
    std::vector<engine::Node*> wordNodes() const {
        std::vector<engine::Node*> words;
        for (const auto& child : gameNode()->getChildren()) {
            // Letter and pictures carry the tags 100 to 104 and the words are added without one,
            // so a missing tag marks a word.
            if (child->getTag() == engine::Node::kNoTag)
                words.push_back(child.get());
        }
        return words;
    }
    // The arrow on that side of the screen.
    engine::Button* arrow(bool next) const {
        // Both arrows show the same picture, the next one mirrored, so the picture cannot tell
        // them apart. The side can: x = 640 is the middle of the screen.
        for (engine::Node* n : harness.findAll([](const engine::Node& node) {
                 auto* button = dynamic_cast<const engine::Button*>(&node);
                 return button &&
                        button->getNormalPicture()->getPictureName() == "res/btn_previous.png";
             })) {
            if ((n->getPositionX() > 640) == next)
                return static_cast<engine::Button*>(n);
        }
        return nullptr;
    }
    // The effects played after the first `from` of them.
    static std::vector<std::string> effectsSince(size_t from) {
        auto played = engine::AudioEngine::instance().effectsPlayed();
        // The clamp keeps the start of the range from passing its end if `from` is larger than the
        // number of effects played.
        return {played.begin() + static_cast<long>(std::min(from, played.size())), played.end()};
    }
    // When the effect was first played, counted from the page's start; the
    // log stamps an effect with the time at which the frame that played it
    // began, so an effect due at t is stamped t - kFrame.
    double firstPlayed(const std::string& path) const {
        for (const auto& entry : engine::AudioEngine::instance().log()) {
            if (entry.kind == engine::AudioLogEntry::Kind::PlayEffect && entry.path == path)
                return entry.time - start;
        }
        // No page event has a time of -1, so this value can stand for an effect that has not been
        // played.
        return -1;
    }
    // Whether the last play of the effect was cut.
    bool lastPlayWasCut(const std::string& path) const {
        bool cut = false;
        for (const auto& entry : engine::AudioEngine::instance().log()) {
            // Overwritten at each play of the path, so the last one decides. A path that was never
            // played gives false.
            if (entry.kind == engine::AudioLogEntry::Kind::PlayEffect && entry.path == path)
                cut = entry.cut;
        }
        return cut;
    }
    long interstitialsShown() const {
        // Counts over all host calls since the harness registered the host, so a test compares
        // running totals.
        auto calls = host->calls();
        return std::count_if(calls.begin(), calls.end(),
                             [](const auto& c) { return c.method == "showInterstitial"; });
    }

    // Declared before the host, because members are initialised in this order and the host is
    // registered with the harness.
    engine::testing::Harness harness;
    std::shared_ptr<engine::RecordingHost> host;
    double start = 0;
};

TEST_F(LetterCards, LoadsAnInterstitialWhenItOpens) {
    open();
    // Compares the whole list, so it also shows that opening the page shows no interstitial and
    // makes no other host call.
    std::vector<engine::RecordedHostCall> loaded{{"loadInterstitial", "()V", {}}};
    EXPECT_EQ(host->calls(), loaded);
}

TEST_F(LetterCards, TheLetterAndEachPictureGrowAreNamedAndSettleOnTime) {
    open();
    const auto slots = AlphabetLearningScene::letterSlots({1280, 720});
    struct Row {
        int j;
        std::string name;
        // For picture j this is 3.0 + 1.3 * j + 0.5: picture 1 is named at 4.8 s and picture 4 at
        // 8.7 s.
        double named;  // grown at this moment; settled half a second later
        float grownScale;
        float settledScale;
    };
    const Row rows[] = {
        {0, kLetterAName, 0.5, 0.7f * kUnit, kLetterSettled},
        {1, std::string(kLetterAPictures[0]) + ".mp3", 4.8, 0.55f * kUnit, kPictureSettled},
        {2, std::string(kLetterAPictures[1]) + ".mp3", 6.1, 0.55f * kUnit, kPictureSettled},
        {3, std::string(kLetterAPictures[2]) + ".mp3", 7.4, 0.55f * kUnit, kPictureSettled},
        {4, std::string(kLetterAPictures[3]) + ".mp3", 8.7, 0.55f * kUnit, kPictureSettled},
    };
    // The rows must stay in order of time, as the clock only runs forward. One row's last look,
    // such as 5.3 s for picture 1, comes before the next one's first, just under 5.6 s.
    for (const Row& row : rows) {
        SCOPED_TRACE("node " + std::to_string(row.j));
        engine::Node* node = pageNode(row.j);
        ASSERT_NE(node, nullptr);
        runUntil(row.named - 0.5 - kFrame);
        EXPECT_EQ(node->getScale(), 0);
        EXPECT_EQ(node->getPosition(), (Vec2{640, 360}));
        EXPECT_EQ(firstPlayed(row.name), -1);
        runUntil(row.named);
        EXPECT_FLOAT_EQ(node->getScale(), row.grownScale);
        EXPECT_EQ(node->getPosition(), (Vec2{640, 360}));
        // An effect due at the named moment is played by the frame that ends there, and the log
        // holds that frame's beginning.
        EXPECT_NEAR(firstPlayed(row.name), row.named - kFrame, 1e-6);
        runUntil(row.named + 0.5);
        EXPECT_FLOAT_EQ(node->getScale(), row.settledScale);
        EXPECT_FLOAT_EQ(node->getPositionX(), slots[row.j].x);
        EXPECT_FLOAT_EQ(node->getPositionY(), slots[row.j].y);
    }
    EXPECT_NEAR(firstPlayed(kLetterAPhrase), 1.5 - kFrame, 1e-6);
    // Nothing but the five names and the phrase, in the order of the timeline.
    std::vector<std::string> heard{kLetterAName, kLetterAPhrase};
    for (const char* picture : kLetterAPictures)
        heard.push_back(std::string(picture) + ".mp3");
    // The phrase is due at 1.5 s, between the letter's name at 0.5 s and the first picture's at
    // 4.8 s, so it comes second.
    EXPECT_EQ(effectsSince(0), heard);
}

TEST_F(LetterCards, SlotsStandOnTheLeftAndInATwoByTwoBlockOnTheRight) {
    const auto slots = AlphabetLearningScene::letterSlots({1280, 720});
    // The halves of the block differ by 0.5 * 720 = 360 in height. The raise adds 30.375 to the
    // pictures' rows and nothing to the letter's.
    const Vec2 expected[] = {
        {256, 360}, {1088, 570.375f}, {1088, 210.375f}, {704, 570.375f}, {704, 210.375f}};
    for (size_t j = 0; j < slots.size(); ++j) {
        EXPECT_FLOAT_EQ(slots[j].x, expected[j].x) << j;
        EXPECT_FLOAT_EQ(slots[j].y, expected[j].y) << j;
    }
}

TEST_F(LetterCards, WordsAppearWhenTheLastPictureHasSettledWithTheLettersFormsInRed) {
    open();
    // Picture 4 starts at 8.2 s, grows until 8.7 s and shrinks until 9.2 s. One frame earlier
    // there must be no word, and at 9.2 s all four are there.
    runUntil(9.2 - kFrame);
    EXPECT_TRUE(wordNodes().empty());
    runUntil(9.2);
    ASSERT_EQ(wordNodes().size(), 4u);
    runUntil(9.7);

    // Missing glyph frames are 100 x 100, so a letter takes 106 and a gap 30.
    struct Word {
        std::vector<std::string> frames;
        float length;
    };
    // Lengths follow from 106 for a letter and 30 for the gap: five letters make 530 + 30 = 560,
    // six make 666 and seven make 772.
    const Word words[] = {
        // "C o n - C á"
        {{"char_93.png", "char_46.png", "char_45.png", "char_93.png", "char_1_red.png"}, 560},
        // "C o n - D a o"
        {{"char_93.png", "char_46.png", "char_45.png", "char_94.png", "char_0_red.png",
          "char_46.png"},
         666},
        // "C á i - C h ả o"
        {{"char_93.png", "char_1_red.png", "char_36.png", "char_93.png", "char_35.png",
          "char_3_red.png", "char_46.png"},
         772},
        // "C á i - Á o"
        {{"char_93.png", "char_1_red.png", "char_36.png", "char_120_red.png", "char_46.png"}, 560},
    };
    const auto slots = AlphabetLearningScene::letterSlots({1280, 720});
    const float scale = 0.85f * kPictureSettled;
    const std::vector<engine::Node*> nodes = wordNodes();
    for (int w = 0; w < 4; ++w) {
        SCOPED_TRACE("word " + std::to_string(w + 1));
        engine::Node* word = nodes[w];
        EXPECT_EQ(word->getLocalZOrder(), 10);
        EXPECT_FLOAT_EQ(word->getScale(), scale);
        EXPECT_FLOAT_EQ(word->getPositionX(), slots[w + 1].x - 0.5f * words[w].length * scale);
        EXPECT_FLOAT_EQ(word->getPositionY(), slots[w + 1].y - 0.1921875f * 720);
        std::vector<std::string> frames;
        for (const auto& glyph : word->getChildren()) {
            frames.push_back(static_cast<engine::Sprite*>(glyph.get())->getPictureName());
            EXPECT_EQ(glyph->getColor(), (engine::Color3{190, 190, 190}));
            // The glyphs are placed at -0.3 of their height, which is -30 for frames 100 high.
            EXPECT_FLOAT_EQ(glyph->getPositionY(), -30);
        }
        EXPECT_EQ(frames, words[w].frames);
        // A glyph 100 wide is centred 50 into its 106, so the last centre lies 56 before the end.
        // For a length of 560 that is 504, which is 4 * 106 + 30 + 50.
        EXPECT_FLOAT_EQ(word->getChildren().back()->getPositionX(), words[w].length - 56);
    }
}

TEST_F(LetterCards, ATapNamesTheFirstNodeUnderTheFingerAgainAndPulsesIt) {
    struct Case {
        const char* where;
        Vec2 point;
        int j;  // -1: nothing is named
        const char* name;
    };
    // Held in named strings because Case stores bare pointers; c_str() of a temporary would dangle
    // by the time the loop reads it.
    const std::string fish = std::string(kLetterAPictures[0]) + ".mp3";
    const std::string knife = std::string(kLetterAPictures[1]) + ".mp3";
    const std::string tshirt = std::string(kLetterAPictures[3]) + ".mp3";
    const Case cases[] = {
        {"letter", kOnLetterOnly, 0, kLetterAName},
        // Where the letter and picture 3 overlap the letter, of the lower tag, wins.
        {"letter over picture 3", kOnLetterAndPicture3, 0, kLetterAName},
        {"picture 1", kOnPicture1, 1, fish.c_str()},
        {"picture 2", kOnPicture2, 2, knife.c_str()},
        {"picture 4", kOnPicture4, 4, tshirt.c_str()},
        {"nothing", kOnNothing, -1, nullptr},
    };
    open();
    // Touch opens at 9.2 s, so from here on a tap counts.
    runUntil(9.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        size_t before = engine::AudioEngine::instance().effectsPlayed().size();
        harness.tap(c.point);
        if (c.j == -1) {
            EXPECT_TRUE(effectsSince(before).empty());
            continue;
        }
        EXPECT_EQ(effectsSince(before), std::vector<std::string>{c.name});
        engine::Node* node = pageNode(c.j);
        float settled = c.j == 0 ? kLetterSettled : kPictureSettled;
        // The growing half of the pulse takes 0.2 s and ends at 1.5 times the resting scale. The
        // tolerance of 0.02 allows for a frame on either side of the peak.
        harness.advanceSeconds(0.2);
        EXPECT_NEAR(node->getScale(), 1.5f * settled, 0.02f);
        // While it pulses no other tap is heard.
        harness.tap(kOnPicture1);
        EXPECT_EQ(effectsSince(before).size(), 1u);
        // Completes the 0.6 s of the pulse. The exact comparison then shows that the node is back
        // at its settled scale and that the next case starts with touch on.
        harness.advanceSeconds(0.4);
        EXPECT_FLOAT_EQ(node->getScale(), settled);
    }
    // The pulse over, taps are heard again.
    size_t before = engine::AudioEngine::instance().effectsPlayed().size();
    harness.tap(kOnPicture1);
    EXPECT_EQ(effectsSince(before), std::vector<std::string>{fish});
}

TEST_F(LetterCards, ATapBeforeTheLastPictureHasSettledIsNotHeard) {
    open();
    // The letter itself has been at rest since 1.0 s, so the only thing that holds the tap back is
    // the last picture, which settles at 9.2 s.
    runUntil(9.1);
    size_t before = engine::AudioEngine::instance().effectsPlayed().size();
    harness.tap(kOnLetterOnly);
    EXPECT_TRUE(effectsSince(before).empty());
    EXPECT_FLOAT_EQ(pageNode(0)->getScale(), kLetterSettled);
}

TEST_F(LetterCards, ArrowsPageRoundTheAlphabetAndEachTurnShowsAnInterstitial) {
    struct Step {
        bool next;
        const char* letterName;
    };
    // The steps build on each other: from index 0 back to 28 and 27, then on to 28, 0 and 1. The
    // alphabet's end is thus crossed in both directions.
    const Step steps[] = {
        {false, "res/items/Alphabet/char_y.mp3"},  // back from a
        {false, "res/items/Alphabet/char_x.mp3"},  // back from y
        {true, "res/items/Alphabet/char_y.mp3"},   // on from x
        {true, "res/items/Alphabet/char_a1.mp3"},  // on from y
        {true, "res/items/Alphabet/char_a2.mp3"},  // on from a
    };
    open();
    long shown = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.letterName);
        size_t before = engine::AudioEngine::instance().effectsPlayed().size();
        harness.tap(arrow(step.next));
        EXPECT_EQ(interstitialsShown(), ++shown);
        // Just past the 0.5 s at which a new letter is named and well before its phrase at 1.5 s,
        // so exactly the click and the name are expected.
        harness.advanceSeconds(0.6);
        EXPECT_EQ(effectsSince(before), (std::vector<std::string>{kClick, step.letterName}));
    }
}

TEST_F(LetterCards, ATurnedPageDropsWhatTheOldPageHadStillToSayAndKeepsTouchOff) {
    open();
    runUntil(9.5);
    harness.tap(kOnPicture1);  // pulsing: touch is off for 0.6 s
    harness.tap(arrow(true));
    double turned = elapsed();
    // The fish's name, still sounding, is cut with the click.
    EXPECT_TRUE(lastPlayWasCut(std::string(kLetterAPictures[0]) + ".mp3"));

    // Counted after the turn, which leaves the fish's name and the click out. By 9.0 s the new
    // page has said all it has to say, as its last picture is named at 8.7 s.
    size_t before = engine::AudioEngine::instance().effectsPlayed().size();
    runUntil(turned + 9.0);
    // Letter ă's page speaks only its own names: the letter's, its phrase, four pictures.
    std::vector<std::string> heard = effectsSince(before);
    ASSERT_EQ(heard.size(), 6u);
    EXPECT_EQ(heard[0], "res/items/Alphabet/char_a2.mp3");
    EXPECT_EQ(heard[1], "res/items/Alphabet/char_a2_q4.mp3");
    EXPECT_EQ(heard[2], "res/items/animal/zebra.mp3");
    // The old pulse would have switched touch back on 0.6 s after its tap. That this tap stays
    // silent shows that its callback went away with the old page.
    harness.tap(kOnPicture1);
    EXPECT_EQ(effectsSince(before).size(), 6u);
    EXPECT_TRUE(wordNodes().empty());

    runUntil(turned + 9.3);
    EXPECT_EQ(wordNodes().size(), 4u);
}

TEST_F(LetterCards, APageTurnedWhileItIsBuiltLeavesNothingOfTheOldPage) {
    open();
    // By 2.0 s letter a has spoken its name and its phrase, but its pictures are still waiting for
    // their turns. The run to 12.0 s covers the times at which they would have spoken and the
    // whole of the new page.
    runUntil(2.0);
    harness.tap(arrow(false));
    runUntil(12.0);
    for (const char* picture : kLetterAPictures)
        EXPECT_EQ(firstPlayed(std::string(picture) + ".mp3"), -1) << picture;
    EXPECT_EQ(testing::timesPlayed("res/items/Alphabet/char_y_q4.mp3"), 1);
    EXPECT_EQ(wordNodes().size(), 4u);
    // The letter, four pictures and four words make nine; anything left over from the old page
    // would raise the count.
    EXPECT_EQ(gameNode()->getChildrenCount(), 9u);
}

TEST_F(LetterCards, NamesPlayAlsoWithTheVoiceSwitchOff) {
    // Written before the page opens, so the names of the timeline and the one called up by a tap
    // are all spoken with the switch off.
    writeSetting(settings::kVoiceEnabled, false);
    open();
    runUntil(9.5);
    harness.tap(kOnLetterOnly);
    // Once from the timeline at 0.5 s and once from the tap.
    EXPECT_EQ(testing::timesPlayed(kLetterAName), 2);
    EXPECT_EQ(testing::timesPlayed(kLetterAPhrase), 1);
    EXPECT_EQ(testing::timesPlayed(std::string(kLetterAPictures[3]) + ".mp3"), 1);
}

TEST_F(LetterCards, HomeButtonAndBackKeyOpenTheLearnMenuAfterAnInterstitial) {
    enum class Way { Home, Escape, Backspace };
    struct Case {
        Way way;
        const char* name;
        bool cutsTheLettersName;
    };
    const Case cases[] = {
        {Way::Home, "home button", true},
        {Way::Escape, "back key", false},
        {Way::Backspace, "backspace", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each way leaves the page, so each gets an engine, a host and an audio log of its own,
        // and nothing carries over from the case before.
        engine::testing::Harness own;
        auto ownHost = own.registerHost(HostActivityClassName, testing::kHostMethods);
        own.runScene(AlphabetLearningScene::createScene());
        own.advanceSeconds(0.6);  // the letter's name sounds
        if (c.way == Way::Home)
            own.tap(testing::buttonShowing(own, "res/btn_home.png"));
        else
            own.backKey(c.way == Way::Escape ? engine::KeyCode::Escape
                                             : engine::KeyCode::Backspace);
        EXPECT_EQ(ownHost->calls().back().method, "showInterstitial");
        // Unlike effectsPlayed, this leaves out sounds that were cut, so the letter's name is
        // missing after the home button and present after the keys.
        auto heard = engine::AudioEngine::instance().effectsHeard();
        EXPECT_EQ(std::count(heard.begin(), heard.end(), kLetterAName),
                  c.cutsTheLettersName ? 0 : 1);
        // The click has to survive in all three cases, which holds only if the effects are stopped
        // before it starts.
        EXPECT_EQ(heard.back(), kClick);
        // Outlasts the fade of 0.5 s, so that the menu is the page shown.
        own.advanceSeconds(0.6);
        EXPECT_NE(testing::pageShown<MainMenuScene>(own), nullptr);
    }
}

TEST_F(LetterCards, OtherKeysDoNothing) {
    open();
    harness.backKey(engine::KeyCode::Enter);
    // Waits longer than a scene change takes, so that a change set off by the key would be over
    // and would show.
    harness.advanceSeconds(0.6);
    EXPECT_NE(cards(), nullptr);
    EXPECT_EQ(testing::timesPlayed(kClick), 0);
}

TEST_F(LetterCards, TheMusicButtonSwitchesTheStoredMusicAndItsPictures) {
    open();
    engine::Node* music = testing::buttonShowing(harness, "btn_soundon.png");
    ASSERT_NE(music, nullptr);
    harness.tap(music);
    EXPECT_FALSE(readSetting(settings::kMusicEnabled));
    EXPECT_FALSE(engine::AudioEngine::instance().isBackgroundMusicPlaying());
    // Compares with the node found at first: the same button changes its picture and is not
    // replaced by another one.
    EXPECT_EQ(testing::buttonShowing(harness, "btn_soundoff.png"), music);
    harness.tap(music);
    EXPECT_TRUE(readSetting(settings::kMusicEnabled));
    EXPECT_TRUE(engine::AudioEngine::instance().isBackgroundMusicPlaying());
    EXPECT_EQ(testing::buttonShowing(harness, "btn_soundon.png"), music);
    EXPECT_EQ(testing::timesPlayed(kClick), 1);
}

TEST_F(LetterCards, ButtonsStandInTheCornersAndAtTheSidesOfTheSafeArea) {
    // This safe area spans x from 40 to 1240 and y from 20 to 700, with its middle at y = 360. Its
    // margins differ from zero, so a button placed by the screen's edges would miss the expected
    // points.
    engine::testing::Harness own({1280, 720}, {40, 20, 1200, 680});
    own.runScene(AlphabetLearningScene::createScene());
    // The missing pictures are 100 x 100: home 72 high, music 64.8, arrows 86.4.
    struct Case {
        const char* picture;
        Vec2 centre;
        float scaleX;
    };
    // The home button is 72 wide, so its inset is 0.6 * 72 = 43.2 and the music button stands at
    // 1.8 * 72 = 129.6. Both share the home button's height offset, though the music button is
    // smaller.
    const Case cases[] = {
        {"res/btn_home.png", {40 + 43.2f, 700 - 43.2f}, 0.72f},
        {"btn_soundon.png", {40 + 129.6f, 700 - 43.2f}, 0.648f},
    };
    for (const Case& c : cases) {
        engine::Node* button = testing::buttonShowing(own, c.picture);
        ASSERT_NE(button, nullptr) << c.picture;
        EXPECT_FLOAT_EQ(button->getPositionX(), c.centre.x) << c.picture;
        EXPECT_FLOAT_EQ(button->getPositionY(), c.centre.y) << c.picture;
        EXPECT_FLOAT_EQ(button->getScaleX(), c.scaleX) << c.picture;
    }
    std::vector<engine::Node*> arrows = own.findAll([](const engine::Node& node) {
        auto* button = dynamic_cast<const engine::Button*>(&node);
        return button && button->getNormalPicture()->getPictureName() == "res/btn_previous.png";
    });
    ASSERT_EQ(arrows.size(), 2u);
    // The order in which findAll returns the arrows is not relied on; after sorting by x the first
    // is the left one. Their inset is 0.52 * 86.4 = 44.928.
    std::sort(arrows.begin(), arrows.end(),
              [](auto* a, auto* b) { return a->getPositionX() < b->getPositionX(); });
    EXPECT_FLOAT_EQ(arrows[0]->getPositionX(), 40 + 44.928f);
    EXPECT_FLOAT_EQ(arrows[0]->getPositionY(), 360);
    EXPECT_FLOAT_EQ(arrows[0]->getScaleX(), 0.864f);
    EXPECT_FLOAT_EQ(arrows[1]->getPositionX(), 1240 - 44.928f);
    EXPECT_FLOAT_EQ(arrows[1]->getPositionY(), 360);
    EXPECT_FLOAT_EQ(arrows[1]->getScaleX(), -0.864f);  // mirrored: it points on
}

TEST_F(LetterCards, TheLookupsAreTheLetterCardsOwn) {
    open();
    // Letter 16 and its fourth picture are followed through all four lookups: the node file, the
    // word beneath it, the index of one of the word's tokens and whether that token is drawn in
    // red.
    EXPECT_EQ(cards()->getCharName(16, 4), "res/items/animal/bunny.csb");
    EXPECT_EQ(cards()->getCharNameVi(16, 4), "C o n - T h ỏ");
    EXPECT_EQ(cards()->getCharIndex("ỏ"), 49);
    EXPECT_TRUE(cards()->isRed(16, "ỏ"));
}

}  // namespace
}  // namespace tandorel
