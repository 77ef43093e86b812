/*
 * Builds the counting test in a simulated screen with in-memory content and checks it from the
 * drawn patterns to the end dialog. The Counting fixture registers the atlases and lists, fixes
 * the first random draws, opens the scene and then finds its nodes by tag or by picture name. Most
 * cases move a simulated clock to a moment of the round, tap, and compare nodes and the log of
 * sounds played. Content must be registered and draws queued before the scene is created, because
 * creating it already builds the round. Times after an answer are measured from the tap that gave
 * it.
 */
#include "quizzes/CountingGameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/StoredSettings.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Button.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/testing/Harness.h"
#include "shell/GameRegistry.h"
#include "shell/StartMenuScene.h"
#include "shell/TestMenuScene.h"
#include "testing/AtlasTesting.h"
#include "testing/GameTesting.h"
#include "testing/MenuTesting.h"

namespace tandorel {
namespace {

using engine::Vec2;
using testing::buttonShowing;
using testing::countEffects;
using testing::now;
using testing::pageShown;
using testing::showsEndDialog;
using testing::timeOfLastEffect;

// With kFourByThree this brings out both sides of a cell size that is the smaller of two. For
// seven objects this screen gives 1280 / 5 = 256 against 720 * 5 / 18 = 200, so the height
// decides; on 1024 x 768 it is 204.8 against 213.3, so the width does.
constexpr engine::Size kWide{1280, 720};
constexpr engine::Size kFourByThree{1024, 768};
// A phone held upright: three objects in a row are wider than the screen
// and overlap.
constexpr engine::Size kUpright{720, 1280};

// The effect log stamps a sound with the start of the frame that played it.
constexpr double kSoundSlack = 0.05;

// The words of number v stand at index v - 1, so their order is part of the data. From eleven on
// an entry has two words parted by a space, and each word becomes a wagon of its own.
const std::vector<std::string> kNumberWords{
    "một",      "hai",      "ba",       "bốn",      "năm",       "sáu",      "bảy",
    "tám",      "chín",     "mười",     "mười một", "mười hai",  "mười ba",  "mười bốn",
    "mười lăm", "mười sáu", "mười bảy", "mười tám", "mười chín", "hai mươi",
};

// The first picture is twice as wide as it is high, the second square.
constexpr const char* kApple = "res/items/fruit/apple.csb";
// Being square, it fills its cell both ways, so a test can compare width and height alike with the
// cell size. It is picture 1 of the default list, the index to hand to open().
constexpr const char* kFish = "res/items/ocean/fish.csb";
constexpr const char* kAppleName = "res/items/fruit/apple.mp3";
constexpr const char* kFishName = "res/items/ocean/fish.mp3";

// Position in the vector is what ties words to a number: the first element belongs to 1. Words go
// into the attribute as they are, so one holding a quote, an ampersand or a less-than sign would
// break the XML.
std::string numberList(const std::vector<std::string>& words) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<numbers>\n";
    for (const std::string& w : words)
        xml += "  <pos name=\"" + w + "\"/>\n";
    return xml + "</numbers>\n";
}

// The order of the files gives the picture indexes that open() queues as its first draw. An empty
// vector gives a root without items.
std::string nameList(const std::vector<std::string>& files) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<names>\n";
    for (const std::string& f : files)
        xml += "  <item file=\"" + f + "\"/>\n";
    return xml + "</names>\n";
}

// An editor node file of that size, centred on where it stands.
std::string nodeFile(int width, int height) {
    // The centred anchor makes getPosition() the middle of the object, which lets tests compare
    // positions directly with the slots of a layout.
    return R"({"root": {"type": "Node", "name": "object", "anchor": [0.5, 0.5], "size": [)" +
           std::to_string(width) + ", " + std::to_string(height) + "]}}";
}

// The two lists as the test's content holds them; none is a missing file.
struct Content {
    // The defaults make a complete round possible, so a test names just the list it wants to
    // spoil, as in {.names = file}. No value means the file is not there at all, while an empty
    // string is a file that exists and holds nothing.
    std::optional<std::string> numbers = numberList(kNumberWords);
    std::optional<std::string> names = nameList({kApple, kFish});
};

// The number frames are 100 x 120; the train's locomotive 300 x 200, its
// wagon 240 x 160 and its wheel 50 x 50.
void registerContent(const Content& content) {
    std::vector<testing::FrameSize> numbers;
    // Both families of frames must cover 1 to 20, since a button shows wnumber_ at rest and
    // wnumbers_ while pressed, and the numbers offered can be any in that range.
    for (int v = 1; v <= 20; ++v) {
        numbers.push_back({"wnumber_" + std::to_string(v) + ".png", 100, 120});
        numbers.push_back({"wnumbers_" + std::to_string(v) + ".png", 100, 120});
    }
    testing::registerAtlas("res/count/number", numbers);
    testing::registerAtlas("res/count/train", {{"train_locomotive.png", 300, 200},
                                               {"train_body.png", 240, 160},
                                               {"train_wheel.png", 50, 50}});
    auto& files = engine::FileUtils::instance();
    // Twice as wide as high, this picture shows that the longer side is fitted to the cell: in a
    // cell of 360 it comes out 360 x 180.
    files.addMemoryFile(kApple, nodeFile(200, 100));
    files.addMemoryFile(kFish, nodeFile(100, 100));
    // Skipping the call is what produces the missing-file cases; registering an empty string
    // instead would test a different path.
    if (content.numbers)
        files.addMemoryFile("res/count/number.xml", *content.numbers);
    if (content.names)
        files.addMemoryFile("res/count/name.xml", *content.names);
}

// Takes the digits between the first underscore and the first dot: in "wnumbers_14.png" they start
// at 9 and end before 11, giving 14. It suits number frames only, as std::stoi throws when no
// digits stand there.
int numberOf(const engine::Sprite* picture) {
    const std::string& name = picture->getPictureName();
    const size_t digits = name.find('_') + 1;
    return std::stoi(name.substr(digits, name.find('.') - digits));
}

// The counting test on a screen, as a child meets it.
class Counting {
  public:
    // The harness is a member and so exists before this body runs; the content is in place once
    // the fixture is built, and a test may create a scene straight away.
    explicit Counting(engine::Size screen = kWide, const Content& content = {})
        : harness(screen, {0, 0, screen.width, screen.height}) {
        registerContent(content);
    }

    // Opens the test with `count` objects of picture `item`; the later draws
    // come from the seed.
    void open(int count, uint32_t seed = 1, uint32_t item = 0) {
        // The seed and the queue must be set before createScene(), which already draws. The count
        // is queued one lower because the draw starts from zero: open(7) queues 6 and gets seven
        // objects. Draws beyond these two, such as the starting places and the distractors, follow
        // from the seed, so a seed repeats a round exactly.
        harness.setRandomSeed(seed);
        harness.queueRandomNumbers({item, static_cast<uint32_t>(count - 1)});
        harness.runScene(CountingGameScene::createScene());
        start = now();
    }
    double elapsed() const { return now() - start; }
    // Takes a moment counted from the opening, not a duration: at 1.1 s, runUntil(2.6) advances
    // 1.5 s. The moment should not lie in the past, or the difference turns negative.
    void runUntil(double seconds) { harness.advanceSeconds(seconds - elapsed()); }

    // Looked up afresh on each call, since the page may have changed. It is null once another page
    // is shown, and the accessors below dereference it, so they need the test still on screen.
    CountingGameScene* scene() const { return pageShown<CountingGameScene>(harness); }
    engine::Node* object(int i) const {
        return scene()->getChildByTag(CountingGameScene::kObjectTag + i);
    }
    // Stops at the first tag without a node. Twenty objects use tags 100 to 119, and the gap
    // before the number buttons at 130 ends the search in time. Objects that have shrunk to
    // nothing are still found while they stay on the layer.
    std::vector<engine::Node*> objects() const {
        std::vector<engine::Node*> found;
        for (int i = 0; engine::Node* o = object(i); ++i)
            found.push_back(o);
        return found;
    }
    // The number on a counted object's badge; 0 when it has none.
    int badgeOn(int i) const {
        // The badge is looked for among the object's own children, not on the layer. The object
        // must exist; a missing badge stays null through the cast and becomes 0.
        auto* badge =
            static_cast<engine::Sprite*>(object(i)->getChildByTag(CountingGameScene::kBadgeTag));
        return badge ? numberOf(badge) : 0;
    }
    engine::Button* numberButton(int j) const {
        return static_cast<engine::Button*>(
            scene()->getChildByTag(CountingGameScene::kNumberButtonTag + j));
    }
    int numberOn(int j) const { return numberOf(numberButton(j)->getNormalPicture()); }
    std::vector<int> buttonNumbers() const {
        std::vector<int> numbers;
        for (int j = 0; j < CountingGameScene::kChoiceCount; ++j)
            numbers.push_back(numberOn(j));
        return numbers;
    }
    // Finds a button by the number it shows, because the places are shuffled. The -1 for a number
    // not on offer must not be passed on to numberButton(), where it would ask for a tag outside
    // the buttons' range.
    int buttonWith(int number) const {
        for (int j = 0; j < CountingGameScene::kChoiceCount; ++j) {
            if (numberOn(j) == number)
                return j;
        }
        return -1;
    }
    // The answer is taken from the objects on the screen rather than remembered from open(), so
    // rounds set up directly through the queue work too.
    int rightButton() const { return buttonWith(static_cast<int>(objects().size())); }
    // Button 1 serves unless it holds the answer, and then button 2 does, so the result differs
    // from the right button in each case.
    int wrongButton() const { return rightButton() == 1 ? 2 : 1; }
    // Searched by picture name through the whole tree, as the cars are not direct children of the
    // layer. Null until the train has been built, which tests use to tell when that happens.
    engine::Sprite* locomotive() const {
        return static_cast<engine::Sprite*>(harness.find([](const engine::Node& n) {
            auto* s = dynamic_cast<const engine::Sprite*>(&n);
            return s && s->getPictureName() == "train_locomotive.png";
        }));
    }
    // The train's wagons, left to right on the screen.
    std::vector<engine::Sprite*> wagons() const {
        std::vector<engine::Sprite*> found;
        for (engine::Node* n : harness.findAll([](const engine::Node& node) {
                 auto* s = dynamic_cast<const engine::Sprite*>(&node);
                 return s && s->getPictureName() == "train_body.png";
             }))
            found.push_back(static_cast<engine::Sprite*>(n));
        // The tree's order says nothing about places on the screen. Sorting by centre makes index
        // m the wagon of word m and puts the rearmost wagon first.
        std::sort(found.begin(), found.end(), [](engine::Node* a, engine::Node* b) {
            return engine::testing::Harness::screenCenter(a).x <
                   engine::testing::Harness::screenCenter(b).x;
        });
        return found;
    }
    // The wheels are sprites, so the first label among the children is the word. Null when a wagon
    // has none.
    static engine::Label* wordOn(const engine::Node* wagon) {
        for (const auto& child : wagon->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child.get()))
                return label;
        }
        return nullptr;
    }
    // Taps the right number once the gate is open; answers when it was tapped.
    double answerRightly() {
        // Taps are ignored at 2.3 s and taken at 2.55 s, so 2.6 s is just past the gate. The
        // maximum keeps a round that is already further on from being sent backwards.
        runUntil(std::max(elapsed(), 2.6));
        harness.tap(numberButton(rightButton()));
        // A reading of the clock itself, not the time since the opening: compare it with now(),
        // not with elapsed().
        return now();
    }

    engine::testing::Harness harness;
    double start = 0;
};

// --- The patterns -------------------------------------------------------------------------

TEST(CountingLayout, EveryPatternIsSymmetricAndHoldsItsObjectsApartAboveTheButtons) {
    // The third screen is wider than 16:9, about 2.17 to 1, so patterns are also checked where
    // there is far more width than the height can use.
    for (engine::Size screen : {kWide, kFourByThree, engine::Size{2340, 1080}}) {
        for (int n = 1; n <= CountingGameScene::kMaxCount; ++n) {
            const auto layout = CountingGameScene::roundLayout(screen, n);
            const std::string row =
                std::to_string(int(screen.width)) + " wide, n = " + std::to_string(n);
            ASSERT_EQ(layout.slots.size(), static_cast<size_t>(n)) << row;
            // Slots are centres, and a picture's longer side is the cell size, so a square of that
            // side around the slot covers any picture put there.
            const float half = layout.cellSize / 2;
            // Every pattern is drawn the same both ways round.
            for (const Vec2 p : layout.slots) {
                // Each object needs a partner at the same height mirrored about the middle: on a
                // 1280 screen one at 260 needs one at 1020. An object at 640 is its own partner.
                const bool mirrored =
                    std::any_of(layout.slots.begin(), layout.slots.end(), [&](Vec2 q) {
                        return std::abs(q.x - (screen.width - p.x)) < 1e-2 &&
                               std::abs(q.y - p.y) < 1e-2;
                    });
                EXPECT_TRUE(mirrored) << row << ", at " << p.x << ", " << p.y;
            }
            for (size_t i = 0; i < layout.slots.size(); ++i) {
                const Vec2 p = layout.slots[i];
                EXPECT_GE(p.x - half, 0) << row << ", object " << i;
                EXPECT_LE(p.x + half, screen.width + 1e-3) << row << ", object " << i;
                // The bottom sixth belongs to the number buttons. On 1280 x 720 that is 120
                // points, and the buttons, 108 high and centred at 60, reach up to 114.
                EXPECT_GE(p.y - half, screen.height / 6 - 1e-3) << row << ", object " << i;
                EXPECT_LE(p.y + half, screen.height + 1e-3) << row << ", object " << i;
                // Comparing with earlier objects takes each pair once. A cell's distance on one
                // axis is enough: in the five pattern a corner at (260, 280) and the middle at
                // (640, 420) are 140 apart in height, less than the cell of 240, but 380 apart in
                // width.
                for (size_t k = 0; k < i; ++k) {
                    const Vec2 q = layout.slots[k];
                    const bool apart = std::abs(p.x - q.x) >= layout.cellSize - 1e-3 ||
                                       std::abs(p.y - q.y) >= layout.cellSize - 1e-3;
                    EXPECT_TRUE(apart) << row << ", objects " << k << " and " << i;
                }
            }
        }
    }
}

TEST(CountingLayout, TheCellIsTheSmallerOfItsRowsTwoSizes) {
    struct Case {
        engine::Size screen;
        int n;
        float cell;
    };
    // The square screen is there for the width's side of fifteen objects: 1024 / 6 is about 170.7,
    // smaller than the 213.3 that 5/24 of its height would give. On the other two screens that
    // share of the height decides, with 150 and 160.
    const Case cases[] = {
        {kWide, 1, 360},
        {kWide, 5, 240},
        // Seven and eight: a fifth of the width on 4:3, 5/18 of the height on 16:9.
        {kFourByThree, 7, 204.8f},
        {kFourByThree, 8, 204.8f},
        {kWide, 7, 200},
        {kWide, 8, 200},
        {kWide, 12, 150},
        {kFourByThree, 12, 160},
        {kWide, 15, 150},
        {kFourByThree, 15, 160},
        {engine::Size{1024, 1024}, 15, 1024.0f / 6},
        {kWide, 20, 120},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CountingGameScene::roundLayout(c.screen, c.n).cellSize, c.cell)
            << c.screen.width << " x " << c.screen.height << ", n = " << c.n;
}

TEST(CountingRound, OneObjectFliesInSpinningAndSettlesHalfTheScreenHighInTheMiddle) {
    Counting test;
    test.open(1);
    engine::Node* object = test.object(0);
    ASSERT_EQ(test.objects().size(), 1u);
    const Vec2 from = object->getPosition();
    // Only the position is tested, so the object's centre lies outside the screen while part of
    // its picture may still reach in.
    EXPECT_FALSE(from.x >= 0 && from.x < 1280 && from.y >= 0 && from.y < 720)
        << from.x << ", " << from.y;
    test.runUntil(0.5);
    // Halfway through the flight one of two turns is done. The 15 degrees allow for the frame on
    // which the clock stops, about 0.02 s at 720 degrees a second.
    EXPECT_NEAR(object->getRotation(), 360, 15);
    test.runUntil(1.1);
    EXPECT_NEAR(object->getRotation(), 720, 1e-3);
    const engine::Rect box = engine::testing::Harness::screenBox(object);
    // The 200 x 100 picture: its longer side is half the screen's height.
    EXPECT_NEAR(box.size.width, 360, 1e-2);
    EXPECT_NEAR(box.size.height, 180, 1e-2);
    EXPECT_NEAR(box.midX(), 640, 1e-2);
    // 420 is the middle of the space above the buttons' strip, which runs from 120 to 720.
    EXPECT_NEAR(box.midY(), 7 * 720 / 12.0, 1e-2);
    EXPECT_EQ(object->getLocalZOrder(), 10);
}

TEST(CountingRound, EveryObjectStartsOffTheScreen) {
    // Ten seeds with twenty objects each give two hundred random starting places, covering far
    // more draws than the four traced cases below.
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        Counting test;
        test.open(20, seed);
        for (engine::Node* object : test.objects()) {
            const Vec2 p = object->getPosition();
            EXPECT_FALSE(p.x >= 0 && p.x < 1280 && p.y >= 0 && p.y < 720)
                << seed << ": " << p.x << ", " << p.y;
        }
    }
}

// Fixes the order in which an object uses its random numbers as well as their meaning. Adding,
// dropping or reordering a draw moves the expected places here and also shifts the later draws of
// any round built from a queue.
TEST(CountingRound, AnObjectStartsBesideTheScreenOnAnEvenDrawAndAboveOrBelowItOnAnOddOne) {
    // The four draws of an object, a, r, s and u, in that order.
    struct Case {
        const char* name;
        uint32_t a, r, s, u;
        Vec2 start;
    };
    // Large draws show the wrapping. In the second case r = 1380 leaves 100 beyond 1280, the even
    // s picks the left side, so x = -1280 + 100, and u = 2200 leaves 40 beyond 2160, so y = 40 -
    // 720. For an odd a the roles change: r places x within three widths, s gives the distance and
    // u picks above when odd, below when even.
    const Case cases[] = {
        {"right of the screen", 0, 100, 1, 1000, {1280 + 100, 1000 - 720}},
        {"left of it", 2, 1280 + 100, 2, 2160 + 40, {-1280 + 100, 40 - 720}},
        {"above it", 1, 3000, 720 + 30, 3, {3000 - 1280, 720 + 30}},
        {"below it", 3, 3840 + 5, 700, 4, {5 - 1280, -720 + 700}},
    };
    for (const Case& c : cases) {
        Counting test;
        test.harness.setRandomSeed(1);
        // The first two zeros choose picture 0 and a count of one, so the four case values go to
        // that single object.
        test.harness.queueRandomNumbers({0, 0, c.a, c.r, c.s, c.u});
        test.harness.runScene(CountingGameScene::createScene());
        ASSERT_EQ(test.objects().size(), 1u) << c.name;
        EXPECT_EQ(test.object(0)->getPosition(), c.start) << c.name;
    }
}

TEST(CountingRound, FiveFormTheFiveOfADie) {
    Counting test;
    test.open(5);
    test.runUntil(1.1);
    // The corners of a 3 x 2 grid of 240-point cells, and its middle.
    const Vec2 expected[] = {{260, 280}, {1020, 280}, {640, 420}, {260, 560}, {1020, 560}};
    ASSERT_EQ(test.objects().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(test.object(i)->getPositionX(), expected[i].x, 1e-3) << i;
        EXPECT_NEAR(test.object(i)->getPositionY(), expected[i].y, 1e-3) << i;
    }
}

TEST(CountingRound, SevenAndEightTakeTheirCellFromTheScreensShape) {
    struct Case {
        engine::Size screen;
        int n;
        float cell;
    };
    for (const Case& c : {Case{kFourByThree, 7, 204.8f}, Case{kFourByThree, 8, 204.8f},
                          Case{kWide, 7, 200}, Case{kWide, 8, 200}}) {
        Counting test(c.screen);
        // Picture 1 is the square one, so both sides of the box must equal the cell. This checks
        // the objects as drawn, where the layout tests check only the computed size.
        test.open(c.n, 1, 1);
        test.runUntil(1.1);
        ASSERT_EQ(test.objects().size(), static_cast<size_t>(c.n));
        for (engine::Node* object : test.objects()) {
            const engine::Rect box = engine::testing::Harness::screenBox(object);
            EXPECT_NEAR(box.size.width, c.cell, 1e-2) << c.screen.width << ", n = " << c.n;
            EXPECT_NEAR(box.size.height, c.cell, 1e-2) << c.screen.width << ", n = " << c.n;
        }
    }
}

TEST(CountingRound, TheQuestionIsFollowedByTheObjectsNameAfterItsOwnPause) {
    std::map<std::string, double> pauses;
    // The question is drawn at random, so seeds are tried until both have turned up, with 40 as a
    // bound that ends the loop if one never does.
    for (uint32_t seed = 1; pauses.size() < 2 && seed <= 40; ++seed) {
        Counting test;
        test.open(4, seed, 1);
        test.runUntil(2.2);
        std::vector<std::string> played = engine::AudioEngine::instance().effectsPlayed();
        ASSERT_EQ(played.size(), 2u) << seed;
        EXPECT_EQ(played[1], kFishName) << seed;
        // Measured between the two sounds, so the check does not depend on when the question
        // itself starts.
        pauses[played[0]] = timeOfLastEffect(kFishName) - timeOfLastEffect(played[0]);
    }
    ASSERT_EQ(pauses.size(), 2u);
    // Reading a key that was never stored yields 0, so a round that asked some other question
    // fails here as well.
    EXPECT_NEAR(pauses["res/snd/question/q_3.mp3"], 1.17, kSoundSlack);
    EXPECT_NEAR(pauses["res/snd/question/q_4.mp3"], 1.85, kSoundSlack);
}

// --- The number buttons ----------------------------------------------------------------------

TEST(CountingChoices, TheDistractorsLieAroundTheNumberAllDifferAndTheAnswerIsNeverFirst) {
    struct Case {
        int n;
        int lowest, highest;
    };
    // The numbers come from a window of nine, four either side of the answer, moved to stay within
    // 1 to 20. For 10 it is 6 to 14; for 3 it would be -1 to 7 and becomes 1 to 9; for 18 it would
    // be 14 to 22 and becomes 12 to 20.
    for (const Case& c : {Case{3, 1, 9}, Case{10, 6, 14}, Case{18, 12, 20}}) {
        std::set<int> distractors;
        std::set<int> answerPlaces;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            Counting test;
            test.open(c.n, seed);
            const std::vector<int> numbers = test.buttonNumbers();
            EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), 5u)
                << c.n << ", seed " << seed;
            EXPECT_EQ(std::count(numbers.begin(), numbers.end(), c.n), 1) << c.n;
            for (int v : numbers) {
                EXPECT_GE(v, c.lowest) << c.n << ", seed " << seed;
                EXPECT_LE(v, c.highest) << c.n << ", seed " << seed;
                if (v != c.n)
                    distractors.insert(v);
            }
            answerPlaces.insert(test.rightButton());
        }
        // Nine numbers less the answer leave eight. Forty rounds show 160 distractors, enough for
        // each of the eight to appear, so a window that is too narrow fails here.
        EXPECT_EQ(distractors.size(), 8u) << c.n;
        EXPECT_EQ(answerPlaces, (std::set<int>{1, 2, 3, 4})) << c.n;
    }
}

TEST(CountingChoices, ADrawnNumberAlreadyShownIsDrawnAgainAndTheAnswerSwapsWithTheFirstButton) {
    Counting test;
    test.harness.setRandomSeed(1);
    // One object and its four draws; then the distractors from 1 to 9 (1 and
    // 5 twice), and the answer's place: it changes with the second distractor.
    test.harness.queueRandomNumbers({0, 0, 0, 0, 0, 0, 0, 4, 1, 4, 8, 2, 1});
    test.harness.runScene(CountingGameScene::createScene());
    EXPECT_EQ(test.buttonNumbers(), (std::vector<int>{2, 5, 1, 9, 3}));
    test.runUntil(2.6);
    engine::AudioEngine::instance().clearLog();
    // Button 0 now shows 2 and button 2 shows the answer. A single wrong sound from both taps
    // proves that the right place moved along with the number.
    test.harness.tap(test.numberButton(0));
    test.harness.tap(test.numberButton(2));
    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 1);
}

TEST(CountingChoices, TheButtonsStandInTheMiddleFiveOfSevenSlotsAlongTheBottom) {
    Counting test;
    test.open(6);
    // 0.15 of 720 is 108 points; the slots are (1280 - 108) / 6 apart.
    for (int j = 0; j < 5; ++j) {
        engine::Button* button = test.numberButton(j);
        const engine::Rect box = engine::testing::Harness::screenBox(button);
        EXPECT_NEAR(box.size.height, 108, 1e-3) << j;
        // Slot 0 would be centred half a button in from the left edge, at 54, and is left free,
        // hence j + 1. The first button stands at about 249.3 and the last at about 1030.7,
        // leaving slot 6 free as well.
        EXPECT_NEAR(box.midX(), 54 + (j + 1) * (1280 - 108) / 6.0f, 1e-3) << j;
        EXPECT_NEAR(box.midY(), 60, 1e-3) << j;
        EXPECT_TRUE(button->isScale9Enabled());
        EXPECT_EQ(button->getPressedPicture()->getPictureName(),
                  "wnumbers_" + std::to_string(test.numberOn(j)) + ".png");
    }
}

// --- Counting and answering ---------------------------------------------------------------------

TEST(CountingTaps, EachTapBadgesTheObjectWithTheNextNumberAndSpeaksIt) {
    Counting test;
    test.open(3);
    test.runUntil(2.6);
    auto& audio = engine::AudioEngine::instance();
    audio.clearLog();

    // Starting with the last object shows that badges follow the order of the taps, not the
    // objects' indexes.
    test.harness.tap(test.object(2));
    EXPECT_EQ(test.badgeOn(2), 1);
    // The badge sits on the object's origin, 0.4 of its longer side high.
    engine::Node* badge = test.object(2)->getChildByTag(CountingGameScene::kBadgeTag);
    EXPECT_EQ(badge->getPosition(), Vec2(0, 0));
    EXPECT_EQ(badge->getLocalZOrder(), 10);
    // The size holds on the screen although the badge is a child of a scaled object: the 200-wide
    // picture is enlarged by 1.2 to fill 240, so the badge's own scale has to make up for it.
    EXPECT_NEAR(engine::testing::Harness::screenBox(badge).size.height, 0.4 * 240, 1e-2);
    // Tapped again, a counted object counts no more.
    test.harness.tap(test.object(2));
    // A tap that meets no object must not use up a number, or object 0 would be badged 3 instead
    // of 2.
    test.harness.tap(Vec2{640, 690});
    test.harness.tap(test.object(0));
    EXPECT_EQ(test.badgeOn(0), 2);
    EXPECT_EQ(test.badgeOn(1), 0);
    EXPECT_EQ(audio.effectsPlayed(), (std::vector<std::string>{"res/items/number/read_1.mp3",
                                                               "res/items/number/read_2.mp3"}));
}

TEST(CountingTaps, OneTapOnTwoOverlappingObjectsCountsBoth) {
    Counting test(kUpright);
    test.open(2);
    test.runUntil(2.6);
    engine::AudioEngine::instance().clearLog();
    const engine::Rect left = engine::testing::Harness::screenBox(test.object(0));
    const engine::Rect right = engine::testing::Harness::screenBox(test.object(1));
    // The test means nothing unless the two boxes overlap, so it stops here if a change of layout
    // parts them.
    ASSERT_LT(right.minX(), left.maxX());
    // The middle of the shared strip lies in both boxes. The lower index is counted first, and
    // both numbers are spoken for the one tap.
    test.harness.tap(Vec2{(right.minX() + left.maxX()) / 2, left.midY()});
    EXPECT_EQ(test.badgeOn(0), 1);
    EXPECT_EQ(test.badgeOn(1), 2);
    EXPECT_EQ(
        engine::AudioEngine::instance().effectsPlayed(),
        (std::vector<std::string>{"res/items/number/read_1.mp3", "res/items/number/read_2.mp3"}));
}

TEST(CountingTaps, NeitherObjectsNorNumbersActBeforeTheGateOpens) {
    Counting test;
    test.open(4);
    test.runUntil(2.3);
    engine::AudioEngine::instance().clearLog();
    test.harness.tap(test.object(0));
    // Had this early answer been taken, the round would be over and the later tap on object 0
    // would leave no badge. The badge checked at the end therefore covers this tap too.
    test.harness.tap(test.numberButton(test.rightButton()));
    EXPECT_EQ(test.badgeOn(0), 0);
    EXPECT_TRUE(engine::AudioEngine::instance().effectsPlayed().empty());
    test.runUntil(2.55);
    test.harness.tap(test.object(0));
    EXPECT_EQ(test.badgeOn(0), 1);
}

TEST(CountingAnswer, CountingEveryObjectAndWrongNumbersDoNotEndTheRound) {
    Counting test;
    test.open(4);
    test.runUntil(2.6);
    for (int i = 0; i < 4; ++i)
        test.harness.tap(test.object(i));
    test.harness.tap(test.numberButton(test.wrongButton()));
    // The same button again: a wrong number stays tappable and sounds each time.
    test.harness.tap(test.numberButton(test.wrongButton()));
    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 2);
    // The end dialog follows an answer within 13.25 s, so by 20 s a round ended by the taps above
    // would have shown it.
    test.runUntil(20);
    EXPECT_FALSE(showsEndDialog(test.harness));
    EXPECT_EQ(countEffects("res/snd/win.wav"), 0);
    EXPECT_EQ(test.locomotive(), nullptr);
    // 0.9 is the buttons' resting scale, so they have not begun to shrink away.
    EXPECT_FLOAT_EQ(test.numberButton(0)->getScale(), 0.9f);
    // The round still takes the right number.
    test.harness.tap(test.numberButton(test.rightButton()));
    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 2);
    test.runUntil(test.elapsed() + 1.5);
    EXPECT_NE(test.locomotive(), nullptr);
}

TEST(CountingAnswer, TheRightNumberRunsTheTrainThroughToTheEndOfTheGame) {
    Counting test;
    test.open(7);
    const double tapped = test.answerRightly();
    const auto since = [tapped](const char* sound) { return timeOfLastEffect(sound) - tapped; };
    // The search may match only at position 0, which makes this a test for the prefix; the rest of
    // the name is left open.
    EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed().back().rfind("res/snd/right_", 0),
              0u);
    // Nothing counts once the answer is given.
    test.harness.tap(test.object(0));
    EXPECT_EQ(test.badgeOn(0), 0);

    // The buttons shrink away from 1.0 s on; the train is built at 1.4 s.
    test.harness.advanceUntil([&] { return now() >= tapped + 1.3; });
    EXPECT_LT(test.numberButton(0)->getScale(), 0.9f);
    EXPECT_EQ(test.locomotive(), nullptr);
    test.harness.advanceUntil([&] { return now() >= tapped + 1.45; });
    ASSERT_NE(test.locomotive(), nullptr);
    test.harness.advanceUntil([&] { return now() >= tapped + 1.6; });
    for (int j = 0; j < 5; ++j)
        EXPECT_FLOAT_EQ(test.numberButton(j)->getScale(), 0) << j;

    // Just past 10.4 s, when the game ends, but before the win sound, which has to come by 10.72
    // s. The log holds the whole run by now: the train sets off at 2.9 s, the number is read at
    // 5.9 s while it stands, and it leaves at 7.9 s.
    test.harness.advanceUntil([&] { return now() >= tapped + 10.45; });
    EXPECT_NEAR(since("res/snd/train_begin.mp3"), 2.9, kSoundSlack);
    EXPECT_NEAR(since("res/snd/train_0.mp3"), 3.9, kSoundSlack);
    EXPECT_NEAR(since("res/items/number/read_7.mp3"), 5.9, kSoundSlack);
    EXPECT_NEAR(since("res/snd/train_1.mp3"), 7.9, kSoundSlack);
    // The train has left and the objects have shrunk away; the game is not over yet.
    EXPECT_GT(engine::testing::Harness::screenBox(test.wagons().front()).minX(), 1280);
    for (engine::Node* object : test.objects())
        EXPECT_FLOAT_EQ(object->getScale(), 0);
    EXPECT_EQ(countEffects("res/snd/win.wav"), 0);
    test.harness.advanceUntil([&] { return now() >= tapped + 10.4 + 0.32; });
    EXPECT_EQ(countEffects("res/snd/win.wav"), 1);
    test.harness.advanceUntil([&] { return now() >= tapped + 10.4 + 2.85; });
    EXPECT_TRUE(showsEndDialog(test.harness));
}

// Checks that a car's two wheels stand at these points across it, in its own
// units, each resting on the car's bottom edge (the wheel is 50 high).
void expectWheelsAt(const engine::Node* car, std::vector<float> across, const char* name) {
    // Expects the points in ascending order, as the found ones are sorted before comparing. A
    // failed size check returns from this helper only, so the calling test goes on with its next
    // line.
    std::vector<float> found;
    for (const auto& child : car->getChildren()) {
        auto* wheel = dynamic_cast<const engine::Sprite*>(child.get());
        if (wheel == nullptr || wheel->getPictureName() != "train_wheel.png")
            continue;
        EXPECT_FLOAT_EQ(wheel->getPositionY(), 25) << name;
        found.push_back(wheel->getPositionX());
    }
    std::sort(found.begin(), found.end());
    ASSERT_EQ(found.size(), across.size()) << name;
    for (size_t k = 0; k < found.size(); ++k)
        EXPECT_NEAR(found[k], across[k], 1e-3) << name << ", wheel " << k;
}

TEST(CountingTrain, TheWagonsCarryTheWordsLeftToRightBehindTheLocomotive) {
    struct Case {
        const char* name;
        int n;
        std::string words;
        float carHeight;
    };
    const std::string twelveWords = "a b c d e f g h i j k l";
    // Ninety is an eighth of 720, which holds while the cars fit: four cars of 108 take 432
    // points. Twelve words and the locomotive would need 13 * 108 = 1404, more than 1280, so the
    // height drops to about 82.05.
    const Case cases[] = {
        {"one word", 1, "một", 90},
        {"three words", 3, "một trăm ba", 90},
        // Thirteen cars of 1.2 heights each fill the width.
        {"twelve words", 2, twelveWords, 1280 / (1.2f * 13)},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = kNumberWords;
        // Only the words change. The count, the buttons' pictures and the spoken number still
        // follow c.n, so a short round can carry a long train.
        words[c.n - 1] = c.words;
        Counting test(kWide, {.numbers = numberList(words)});
        test.open(c.n);
        const double tapped = test.answerRightly();
        // The train stands in the middle while the number is read.
        test.harness.advanceUntil([&] { return now() >= tapped + 6.5; });
        const std::vector<engine::Sprite*> wagons = test.wagons();
        const std::vector<std::string> expected = [&] {
            std::vector<std::string> pieces;
            size_t from = 0;
            for (size_t at; (at = c.words.find(' ', from)) != std::string::npos; from = at + 1)
                pieces.push_back(c.words.substr(from, at - from));
            pieces.push_back(c.words.substr(from));
            return pieces;
        }();
        ASSERT_EQ(wagons.size(), expected.size()) << c.name;
        engine::Sprite* locomotive = test.locomotive();
        const engine::Rect front = engine::testing::Harness::screenBox(locomotive);
        const engine::Rect back = engine::testing::Harness::screenBox(wagons.front());
        EXPECT_NEAR(front.size.height, c.carHeight, 1e-3) << c.name;
        // The train runs from the rear wagon's left edge to the locomotive's right edge, and its
        // middle may lie from 0 to 2 points right of the screen's.
        EXPECT_NEAR((back.minX() + front.maxX()) / 2, 640 + 1, 1) << c.name;
        EXPECT_NEAR(front.minY(), 0, 1e-3) << c.name;
        for (size_t m = 0; m < wagons.size(); ++m) {
            engine::Label* word = Counting::wordOn(wagons[m]);
            ASSERT_NE(word, nullptr) << c.name;
            EXPECT_EQ(word->getString(), expected[m]) << c.name << ", wagon " << m;
            EXPECT_EQ(word->getFontFile(), "fonts/aachenb.ttf");
            // 0.77 x 2/3 of the wagon's 160 points.
            EXPECT_EQ(word->getFontSize(), 82);
            const engine::Color3 tint = wagons[m]->getColor();
            // Colours may vary from wagon to wagon, so only their halves are fixed: light paint
            // with dark ink keeps the word readable whatever the colours are.
            EXPECT_TRUE(tint.r >= 128 && tint.g >= 128 && tint.b >= 128) << c.name;
            const engine::Color4 ink = word->getTextColor();
            EXPECT_TRUE(ink.r < 128 && ink.g < 128 && ink.b < 128) << c.name;
            // One word and two wheels; another child would show up here.
            EXPECT_EQ(wagons[m]->getChildrenCount(), 3u) << c.name;
            // The word a little above the middle of the wagon's 240 x 160, the
            // wheels under a quarter of it in from each end.
            EXPECT_EQ(word->getPosition(), Vec2(120, 90)) << c.name;
            expectWheelsAt(wagons[m], {62.4f, 177.6f}, c.name);
            // At the locomotive's scale: 160 of its 200 points.
            EXPECT_NEAR(engine::testing::Harness::screenBox(wagons[m]).size.height,
                        0.8f * c.carHeight, 1e-3)
                << c.name;
        }
        // The locomotive is at the right end and the train leaves to the right, so the words trail
        // it and still read from left to right.
        EXPECT_LT(engine::testing::Harness::screenCenter(wagons.back()).x, front.midX()) << c.name;
        EXPECT_EQ(locomotive->getChildrenCount(), 2u) << c.name;
        // Unlike a wagon's, these wheels are not placed evenly: of 300 units, 96 lie left of the
        // first and 72 right of the second.
        expectWheelsAt(locomotive, {96, 228}, c.name);
    }
}

// --- Leaving
// --------------------------------------------------------------------------------------

enum class Leave { Home, Menu };

TEST(CountingMenu, InTestModeHomeClicksFirstAndTheMenuButtonClicksOverTheFade) {
    for (Leave way : {Leave::Home, Leave::Menu}) {
        Counting test;
        // Written before the test opens. False stands for test mode, in which both ways out lead
        // to the test menu.
        writeSetting(settings::kGameStart, false);
        test.open(2);
        const double tapped = test.answerRightly();
        test.harness.advanceUntil([&] { return now() >= tapped + 10.4 + 2.8 + 1.2; }, 20);
        auto& audio = engine::AudioEngine::instance();
        // At 60 seconds the reading cannot run out by itself during the check, so its absence at
        // the end has to come from the stop.
        audio.setEffectLength("res/items/number/read_2.mp3", 60);
        audio.clearLog();
        // A sound still playing when the child leaves.
        audio.playEffect("res/items/number/read_2.mp3");
        const char* click = way == Leave::Home ? "snd/button.mp3" : "res/snd/button.mp3";
        engine::Button* button = buttonShowing(
            test.harness, way == Leave::Home ? "res/btn_home.png" : "res/menu/btn_menu.png");
        ASSERT_NE(button, nullptr);
        test.harness.tap(button);
        test.harness.advanceSeconds(0.6);
        EXPECT_NE(pageShown<TestMenuScene>(test.harness), nullptr);
        std::vector<engine::AudioLogEntry::Kind> order;
        for (const engine::AudioLogEntry& e : audio.log()) {
            // Keeps only the stop, the start of the music and this button's click. The two buttons
            // use different click files, so the other one's sound would not be counted.
            if (e.kind == engine::AudioLogEntry::Kind::StopAllEffects ||
                e.kind == engine::AudioLogEntry::Kind::PlayMusic || e.path == click)
                order.push_back(e.kind);
        }
        using Kind = engine::AudioLogEntry::Kind;
        // The test menu starts the music as it is built.
        const std::vector<Kind> expected =
            way == Leave::Home
                ? std::vector<Kind>{Kind::StopAllEffects, Kind::PlayEffect, Kind::PlayMusic}
                : std::vector<Kind>{Kind::StopAllEffects, Kind::PlayMusic, Kind::PlayEffect};
        EXPECT_EQ(order, expected) << (way == Leave::Home ? "home" : "menu");
        EXPECT_EQ(audio.effectsHeard(), std::vector<std::string>{click});
    }
}

// --- Lists that cannot make a round ------------------------------------------------------------

struct ListCase {
    const char* name;
    std::optional<std::string> file;
};

// A fade from a blank scene to the test, as a menu opens it.
void openFromAMenu(Counting& test) {
    // The fade needs a running scene to start from. The test is created while that blank scene is
    // still shown, so it finds out that it has no picture before its own fade has begun.
    test.harness.runScene(engine::Scene::create());
    test.harness.advanceFrames(1);
    engine::Director::instance().replaceScene(CountingGameScene::createScene(), 0.5f);
}

TEST(CountingContent, WithNoPictureToCountTheTestGoesBackToTheMenuOfItsMode) {
    const ListCase cases[] = {
        {"missing", std::nullopt},
        {"empty", ""},
        {"a root without items", "<names/>"},
        {"only other elements", "<names><picture file=\"res/items/fruit/apple.csb\"/></names>"},
        {"truncated", "<names><item file=\"res/items/fru"},
        {"broken", "not a list at all"},
        {"an item with text inside", "<names><item file=\"res/a.csb\">apple</item></names>"},
        {"items without a picture", "<names><item/><item file=\"a\"/></names>"},
    };
    for (const ListCase& c : cases) {
        for (bool playMode : {false, true}) {
            Counting test(kWide, {.names = c.file});
            writeSetting(settings::kGameStart, playMode);
            openFromAMenu(test);
            // Still inside the half-second fade: the test is on the screen, without a round. A
            // second later the menu has to have taken its place.
            test.harness.advanceSeconds(0.3);
            CountingGameScene* shown = test.scene();
            ASSERT_NE(shown, nullptr) << c.name;
            EXPECT_TRUE(test.objects().empty()) << c.name;
            EXPECT_EQ(shown->getChildByTag(CountingGameScene::kNumberButtonTag), nullptr) << c.name;
            test.harness.advanceSeconds(1.0);
            if (playMode)
                EXPECT_NE(pageShown<StartMenuScene>(test.harness), nullptr) << c.name;
            else
                EXPECT_NE(pageShown<TestMenuScene>(test.harness), nullptr) << c.name;
            // Nobody pressed a button, so leaving this way makes no click of either kind.
            EXPECT_EQ(countEffects("res/snd/button.mp3") + countEffects("snd/button.mp3"), 0)
                << c.name;
        }
    }
}

TEST(CountingContent, ANumberWithoutWordsStillPlaysAndRidesOnTheLocomotiveAlone) {
    // Six entries end just short of the seven being counted, and the seven used at the end of this
    // test reach it exactly. Together they fix both sides of the bounds check on the list.
    std::vector<std::string> six(kNumberWords.begin(), kNumberWords.begin() + 6);
    std::vector<std::string> seven(kNumberWords.begin(), kNumberWords.begin() + 7);
    const ListCase cases[] = {
        {"missing", std::nullopt},
        {"empty", ""},
        {"truncated", "<numbers><pos name=\"một\"/><pos na"},
        {"broken", "<<<"},
        {"six numbers", numberList(six)},
    };
    for (const ListCase& c : cases) {
        Counting test(kWide, {.numbers = c.file});
        test.open(7);
        // The count may not be limited by the length of the word list: seven objects come even
        // when no words could be read.
        ASSERT_EQ(test.objects().size(), 7u) << c.name;
        const double tapped = test.answerRightly();
        test.harness.advanceUntil([&] { return now() >= tapped + 6.5; });
        ASSERT_NE(test.locomotive(), nullptr) << c.name;
        EXPECT_TRUE(test.wagons().empty()) << c.name;
        EXPECT_NEAR(engine::testing::Harness::screenBox(test.locomotive()).midX(), 641, 1)
            << c.name;
        EXPECT_EQ(countEffects("res/items/number/read_7.mp3"), 1) << c.name;
        // The dialog is due 13.25 s after the answer, just as with wagons, so a train without
        // words must not shorten or stall the run.
        test.harness.advanceUntil([&] { return now() >= tapped + 13.3; });
        EXPECT_TRUE(showsEndDialog(test.harness)) << c.name;
    }
    // A list that ends with the number drawn has its words.
    Counting test(kWide, {.numbers = numberList(seven)});
    test.open(7);
    const double tapped = test.answerRightly();
    test.harness.advanceUntil([&] { return now() >= tapped + 6.5; });
    ASSERT_EQ(test.wagons().size(), 1u);
    EXPECT_EQ(Counting::wordOn(test.wagons().front())->getString(), "bảy");
}

TEST(CountingRegistry, TheRegistryOpensTheCountingTestByName) {
    // The fixture is needed although open() is not called: making the scene reads the lists and
    // atlases it registers.
    Counting test;
    auto scene = createGameScene("CountingGameScene");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<CountingGameScene*>(scene->getChildren().front().get()), nullptr);
}

}  // namespace
}  // namespace tandorel
