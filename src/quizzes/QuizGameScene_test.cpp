/*
 * Plays whole picture quizzes on a simulated screen and checks which pictures are dealt, which is
 * named and when, and how presses and taps are answered. A test usually constructs Quiz, which
 * stores the settings, writes a category's list and pictures as memory files, fixes the draws by a
 * queue or a seed, and then opens the scene, which reads all of these. Each written picture has
 * its own path as its node name and shares that path with its voice up to the extension. The named
 * card is therefore found by matching the effect log against the cards, and a test that clears the
 * log has to find it first.
 */
#include "quizzes/QuizGameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/StoredSettings.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/Harness.h"
#include "shell/TestMenuScene.h"
#include "testing/CardTesting.h"
#include "testing/GameTesting.h"
#include "testing/MenuTesting.h"

namespace tandorel {
namespace {

using engine::Vec2;
using testing::countEffects;
using testing::now;
using testing::timeOfLastEffect;

// Inset by 40 points left and right and 20 at top and bottom of the 1280 x 720 screen. The
// position checks below use the full screen, so a layout that followed the safe area would miss
// them: slot 3 would stand near x 930.6 instead of 949.9.
const engine::Rect kSafeArea{40, 20, 1200, 680};

// Pictures are numbered from 0, so in a list made by numberedPictures() the number is also the
// index that a draw picks.
std::string picturePath(const std::string& category, int i) {
    return "res/items/" + category + "/p" + std::to_string(i) + ".csb";
}

// Swaps the last four characters for the sound's extension: res/items/animal/p3.csb gives
// res/items/animal/p3.mp3. The path must end in a dot and three letters.
std::string voiceOf(const std::string& picture) {
    return picture.substr(0, picture.size() - 4) + ".mp3";
}

// A node file whose root is named by its own path, so that a card shows
// which picture it holds.
void writePicture(const std::string& path, int width, int height) {
    // The size given here is what the card code measures when it scales the picture; 0 by 0 stands
    // in for a picture that measures nothing.
    engine::FileUtils::instance().addMemoryFile(
        path, "{\"root\": {\"name\": \"" + path + "\", \"size\": [" + std::to_string(width) + ", " +
                  std::to_string(height) + "]}}");
}

// The list of a category with these pictures, each of the given size.
void writeCategory(const std::string& category, const std::vector<std::string>& pictures,
                   int width = 300, int height = 150) {
    // Entries keep the order of the given pictures. Tests that queue draws depend on it, since a
    // draw picks by place in the list.
    std::vector<std::string> entries;
    for (const std::string& p : pictures) {
        writePicture(p, width, height);
        entries.push_back("name=\"x\" name_vi=\"C o n\" file=\"" + p + "\"");
    }
    testing::writeItemList("res/items/" + category + "/" + category + ".xml", entries);
}

// A count of 0 gives an empty list.
std::vector<std::string> numberedPictures(const std::string& category, int count) {
    std::vector<std::string> pictures;
    for (int i = 0; i < count; ++i)
        pictures.push_back(picturePath(category, i));
    return pictures;
}

// Six pictures in every category.
void writeAllCategories() {
    for (std::string_view c : QuizGameScene::quizCategories)
        writeCategory(std::string(c), numberedPictures(std::string(c), 6));
}

// The nodes belong to the running scene, so the pointers hold only as long as that scene does.
// Cards and mascot are children of the same board, which lets tests move one onto another by
// copying its position.
struct Question {
    engine::Node* board = nullptr;
    std::vector<engine::Node*> cards;  // by slot
    engine::Node* mascot = nullptr;
};

// Looks for the node that has both the first card and the mascot as direct children. Where no such
// node exists the board stays null and the cards stay empty, so callers check the card count
// before they index.
Question readQuestion(const engine::testing::Harness& harness) {
    Question q;
    q.board = harness.find([](const engine::Node& n) {
        return n.getChildByTag(QuizGameScene::kCardTag) != nullptr &&
               n.getChildByTag(GameFrame::kMascotTag) != nullptr;
    });
    if (q.board == nullptr)
        return q;
    // Card tags run upwards from kCardTag without a gap, and the first missing tag ends the list.
    // That is how three or four cards are counted for a short category.
    for (int slot = 0; auto* card = q.board->getChildByTag(QuizGameScene::kCardTag + slot); ++slot)
        q.cards.push_back(card);
    q.mascot = q.board->getChildByTag(GameFrame::kMascotTag);
    return q;
}

// Works because writePicture() names the root by its path; the card must hold a picture child.
std::string pictureOn(const engine::Node* card) {
    return card->getChildByTag(QuizGameScene::kPictureTag)->getName();
}

// The slot whose picture was named; -1 when no card's name was heard.
int namedSlot(const Question& q) {
    // Goes through the log from its start and stops at the first effect that is the voice of a
    // card. The intro and the wrong or right sounds match no card and are passed over.
    for (const std::string& heard : engine::AudioEngine::instance().effectsPlayed()) {
        for (size_t slot = 0; slot < q.cards.size(); ++slot) {
            if (heard == voiceOf(pictureOn(q.cards[slot])))
                return static_cast<int>(slot);
        }
    }
    return -1;
}

// A quiz opened from the test menu's page (or, in play mode, by the games
// button), its answers open.
class Quiz {
  public:
    // The defaults give test mode with the intro already heard, so no intro delays the name. The
    // settings are stored here and not in open(), so a test can still change one, as the voice
    // switch is changed in the timing test.
    explicit Quiz(int32_t page, bool playMode = false, bool introHeardBefore = true)
        : harness({1280, 720}, kSafeArea) {
        testing::registerLogicAtlases();
        writeSetting(settings::kTestPage, page);
        writeSetting(settings::kGameStart, playMode);
        writeSetting(settings::kQuizIntroPlayed, introHeardBefore);
    }
    // Lists, seeds and queued draws must be in place before this call, because the pictures are
    // dealt while the scene is created. The time is taken right after the start, and naming times
    // are measured from it.
    void open(bool waitForAnswers = true) {
        harness.runScene(QuizGameScene::createScene());
        opened = now();
        // Without an intro the name comes at 0.7 s and the answers are open by 1.3 s. In play mode
        // the intro moves the name to 3.2 s, so after this wait the cards can be read but not yet
        // answered.
        if (waitForAnswers)
            harness.advanceSeconds(1.3);
        question = readQuestion(harness);
    }
    // The winning sound follows the right tap with a delay, so the tests let 0.4 s pass before
    // they expect it.
    bool won() const { return countEffects("res/snd/win.wav") > 0; }

    // Declared first, so it is destroyed last and outlives the node pointers held in the question.
    engine::testing::Harness harness;
    Question question;
    double opened = 0;
};

// Pages 0 to 17 index quizCategories; 18, 25 and -1 lie outside and lead to a draw. Play mode
// draws even when a valid page is stored, and leaves 18 behind, one past the last index, while
// test mode leaves the stored value alone.
TEST(QuizCategory, TheStoredPageNamesTheCategoryAndAnyOtherValueDrawsOne) {
    struct Case {
        int32_t page;
        bool playMode;
        const char* category;
        int32_t storedAfter;
    };
    // The draw answers 31: 31 mod 18 is 13, food.
    const Case cases[] = {
        {0, false, "animal", 0}, {8, false, "Alphabet", 8}, {17, false, "place", 17},
        {18, false, "food", 18}, {25, false, "food", 25},   {-1, false, "food", -1},
        {3, true, "food", 18},   {0, true, "food", 18},
    };
    for (const Case& c : cases) {
        Quiz quiz(c.page, c.playMode);
        writeAllCategories();
        // Queued before the scene opens, so that the choice of category takes it. With a valid
        // page no category is drawn.
        quiz.harness.queueRandomNumbers({31});
        quiz.open();
        ASSERT_EQ(quiz.question.cards.size(), 5u) << c.page;
        const std::string folder = std::string("res/items/") + c.category + "/";
        // Finding the folder at position 0 is a prefix check, so a picture of another category
        // fails it.
        for (engine::Node* card : quiz.question.cards)
            EXPECT_EQ(pictureOn(card).rfind(folder, 0), 0u) << c.page << " " << pictureOn(card);
        EXPECT_EQ(readSetting(settings::kTestPage), c.storedAfter) << c.page;
    }
}

// A picture is scaled by its longer side to 0.6 of the card frame's width. Letter pictures count
// as 360 points whatever their real size, so one 720 points wide comes out at 1.2 frame widths.
TEST(QuizCards, PicturesFillTheirCardsAndTheLetterPicturesAreMeasuredAsFixed) {
    struct Case {
        const char* name;
        int32_t page;
        int width, height;
        double measured;  // 0: the picture keeps scale 1
    };
    const Case cases[] = {
        {"wide", 0, 300, 150, 300},
        // A picture that measures nothing, as a missing file does.
        {"no size", 0, 0, 0, 0},
        {"tall", 0, 100, 400, 400},
        {"letters", 8, 720, 100, 360},
        {"small letters", 8, 90, 120, 360},
    };
    // The files are written anew for each case because the size under test is part of the picture
    // file.
    for (const Case& c : cases) {
        Quiz quiz(c.page);
        const std::string category(QuizGameScene::quizCategories[c.page]);
        writeCategory(category, numberedPictures(category, 5), c.width, c.height);
        quiz.open();
        ASSERT_EQ(quiz.question.cards.size(), 5u) << c.name;
        // 1280 x 720: a card is 256 points wide, min(720 / 2.75, 1280 / 5).
        const float cardScale = 256 / testing::kCardFrameWidth;
        for (size_t slot = 0; slot < 5; ++slot) {
            engine::Node* card = quiz.question.cards[slot];
            EXPECT_FLOAT_EQ(card->getScale(), cardScale) << c.name;
            EXPECT_EQ(card->getLocalZOrder(), 10) << c.name;
            engine::Node* picture = card->getChildByTag(QuizGameScene::kPictureTag);
            EXPECT_FLOAT_EQ(picture->getScale(),
                            c.measured == 0
                                ? 1.0f
                                : static_cast<float>(0.6 * testing::kCardFrameWidth / c.measured))
                << c.name;
            EXPECT_EQ(picture->getPosition(), Vec2(100, 125)) << c.name;
            EXPECT_EQ(picture->getLocalZOrder(), 1) << c.name;
        }
        // Slots are laid out on 1334 x 750 points and stretched to the screen: 990 and 200 become
        // about 949.9 and 192.
        const Vec2 slot3{990.0f / 1334 * 1280, 200.0f / 750 * 720};
        EXPECT_NEAR(quiz.question.cards[3]->getPositionX(), slot3.x, 1e-3) << c.name;
        EXPECT_NEAR(quiz.question.cards[3]->getPositionY(), slot3.y, 1e-3) << c.name;
    }
}

// Exactly five pictures of the list may be shown, so each correct deal holds all five. A rejected
// picture or a repeated one would push one of them out.
TEST(QuizCards, NoRejectedPictureAndNoPictureTwiceOverManySeeds) {
    // Five pictures that may be shown, one of them only ending like a
    // rejected one, among rejected ones of two folders.
    const std::vector<std::string> shown{"res/items/body/hand.csb", "res/items/body/swordfish.csb",
                                         "res/items/body/eye.csb", "res/items/body/hair.csb",
                                         "res/items/body/nose.csb"};
    std::vector<std::string> list{"res/items/body/face.csb", "res/items/ocean/fish.csb",
                                  "res/items/body/toe.csb", "res/items/body/mouth.csb"};
    // Puts the allowed pictures between the rejected ones, which then stand at both ends of the
    // list. The swordfish stays allowed because the rejected pattern begins with a slash:
    // /fish.csb is not part of its path.
    list.insert(list.begin() + 2, shown.begin(), shown.end());
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        Quiz quiz(5);
        writeCategory("body", list);
        quiz.harness.setRandomSeed(seed);
        // The cards are there as soon as the scene runs, so there is no need to wait for the
        // answers.
        quiz.open(false);
        Question q = readQuestion(quiz.harness);
        std::vector<std::string> pictures;
        for (engine::Node* card : q.cards)
            pictures.push_back(pictureOn(card));
        // The shuffle makes the slot order differ by seed; sorting both sides compares just which
        // pictures were dealt.
        std::sort(pictures.begin(), pictures.end());
        std::vector<std::string> expected = shown;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(pictures, expected) << seed;
    }
}

// Draws that deal a known question from the animal list of
// openKnownQuestion(): the picks p3, the rejected face (7), p3 again, p6, p0, p5
// and p1, then the five swaps of the shuffle.
const std::vector<uint32_t> kKnownDraws{3, 7, 3, 6, 0, 5, 1, 2, 0, 4, 4, 1};
// Where those draws put the pictures, by slot; p3, picked first, is named.
const std::vector<int> kKnownSlots{6, 5, 1, 3, 0};
// The picks in order are 3, 6, 0, 5, 1. Swapping slot 0 with 2, 1 with 0, 2 with 4, 3 with 4 and 4
// with 1 gives 0 6 3 5 1, then 6 0 3 5 1, 6 0 1 5 3, 6 0 1 3 5 and at last 6 5 1 3 0, where p3
// stands in slot 3.
constexpr int kKnownNamedSlot = 3;

// Opens the animal quiz on seven pictures and the rejected face, dealt by
// kKnownDraws.
void openKnownQuestion(Quiz& quiz) {
    // The face has to be the eighth entry, because draw 7 must hit it. A change to the length or
    // order of this list gives the queued draws another meaning.
    std::vector<std::string> list = numberedPictures("animal", 7);
    list.push_back("res/items/animal/face.csb");
    writeCategory("animal", list);
    quiz.harness.queueRandomNumbers(kKnownDraws);
    quiz.open();
}

// Checks the whole deal against the trace, then that the voice heard belongs to the first pick and
// that its card wins.
TEST(QuizCards, TheFirstPicturePickedIsNamedAndTheShuffleTakesItToItsSlot) {
    Quiz quiz(0);
    openKnownQuestion(quiz);
    const Question& q = quiz.question;
    ASSERT_EQ(q.cards.size(), 5u);
    for (size_t slot = 0; slot < 5; ++slot)
        EXPECT_EQ(pictureOn(q.cards[slot]), picturePath("animal", kKnownSlots[slot])) << slot;
    EXPECT_EQ(namedSlot(q), kKnownNamedSlot);
    quiz.harness.tap(q.cards[kKnownNamedSlot]);
    quiz.harness.advanceSeconds(0.4);
    EXPECT_TRUE(quiz.won());
}

TEST(QuizTouches, WhereCardsOverlapTheLowerSlotIsJudgedAndPulsedFirst) {
    Quiz quiz(0);
    openKnownQuestion(quiz);
    const Question& q = quiz.question;
    ASSERT_EQ(namedSlot(q), kKnownNamedSlot);
    engine::Node* named = q.cards[kKnownNamedSlot];
    // Taken before any card is moved. The named card stays in place through the test, so this
    // point serves for both overlaps.
    const Vec2 there = engine::testing::Harness::screenCenter(named);

    // Slot 1 under the named card, which is drawn over it: slot 1 decides.
    q.cards[1]->setPosition(named->getPosition());
    quiz.harness.press(there);
    EXPECT_NE(q.cards[1]->getActionByTag(QuizGameScene::kPulseActionTag), nullptr);
    EXPECT_EQ(named->getActionByTag(QuizGameScene::kPulseActionTag), nullptr);
    // The finger moves on while slot 1 pulses: the next card under it pulses.
    quiz.harness.move(there + Vec2(2, 2));
    EXPECT_NE(named->getActionByTag(QuizGameScene::kPulseActionTag), nullptr);
    // A moving finger passes over cards that already pulse, but the judging of the tap does not:
    // slot 1 is still the first card here, and the tap is wrong.
    quiz.harness.release(there + Vec2(2, 2));
    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 1);
    // Long enough for a win to have shown itself, and for the pulses to end before the next
    // overlap.
    quiz.harness.advanceSeconds(1);
    EXPECT_FALSE(quiz.won());

    // Slot 4 drawn over the named card: the named card, the lower slot, decides and wins.
    q.cards[1]->setPosition(0, 0);
    q.cards[4]->setPosition(named->getPosition());
    quiz.harness.tap(there);
    // The count stays at 1: had slot 4 been judged, a second wrong sound would have been heard.
    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 1);
    quiz.harness.advanceSeconds(0.4);
    EXPECT_TRUE(quiz.won());
}

// Guards against a target that keeps to some slots: over 40 seeds each of the five slots has to be
// the named one at least once.
TEST(QuizAnswers, TheNamedCardStandsOnEverySlotOverSeedsAndWinsWhenTapped) {
    std::set<int> slots;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Quiz quiz(0);
        writeCategory("animal", numberedPictures("animal", 8));
        quiz.harness.setRandomSeed(seed);
        quiz.open();
        const int slot = namedSlot(quiz.question);
        ASSERT_GE(slot, 0) << seed;
        slots.insert(slot);
        quiz.harness.tap(quiz.question.cards[slot]);
        EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 0) << seed;
        quiz.harness.advanceSeconds(0.4);
        EXPECT_TRUE(quiz.won()) << seed;
    }
    EXPECT_EQ(slots, (std::set<int>{0, 1, 2, 3, 4}));
}

// Taps the four wrong cards in four rounds, 16 wrong taps in all, and checks that none of them
// wins, ends the game or closes the touch. After that the right card must still win, and after the
// win nothing more is judged.
TEST(QuizAnswers, WrongTapsOnlySoundWrongAnyNumberOfTimesThenTheNamedCardWins) {
    Quiz quiz(1);
    writeCategory("fruit", numberedPictures("fruit", 7));
    quiz.harness.setRandomSeed(7);
    quiz.open();
    const Question& q = quiz.question;
    const int named = namedSlot(q);
    ASSERT_GE(named, 0);
    int wrongTaps = 0;
    for (int round = 0; round < 4; ++round) {
        for (int slot = 0; slot < 5; ++slot) {
            if (slot == named)
                continue;
            quiz.harness.tap(q.cards[slot]);
            ++wrongTaps;
            // Lets the pulse of the tapped card run out before the next tap.
            quiz.harness.advanceSeconds(0.5);
        }
    }
    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), wrongTaps);
    // More time than the end dialog needs after a real win, which the end of this test gives 2.88
    // s in three steps, so a late win from a wrong tap would show here.
    quiz.harness.advanceSeconds(3);
    EXPECT_FALSE(quiz.won());
    EXPECT_FALSE(testing::showsEndDialog(quiz.harness));
    EXPECT_EQ(q.cards[named]->getOpacity(), 255);

    auto& audio = engine::AudioEngine::instance();
    // Emptied so that the log after the tap must hold the right sound alone. The named slot was
    // found earlier, since its voice is gone from the log now.
    audio.clearLog();
    // The draw for the right sound answers 4: 4 mod 3 is 1.
    quiz.harness.queueRandomNumbers({4});
    const float scale = q.cards[named]->getScale();
    quiz.harness.tap(q.cards[named]);
    EXPECT_EQ(audio.effectsPlayed(), std::vector<std::string>{"res/snd/right_2.mp3"});
    // The card grows towards four times its size until the celebration
    // shrinks it, 0.3 s after the win, and fades with its picture.
    quiz.harness.advanceSeconds(0.28);
    // The growth adds three times the starting scale per second. About 0.27 s of it gives 1.81
    // times the start, with a margin of 0.05 for the frame steps.
    EXPECT_NEAR(q.cards[named]->getScale(), scale + 3 * scale * 0.27f, 0.05 * scale);
    quiz.harness.advanceSeconds(0.6);
    EXPECT_EQ(q.cards[named]->getOpacity(), 0);
    EXPECT_EQ(q.cards[named]->getChildByTag(QuizGameScene::kPictureTag)->getOpacity(), 0);
    // The picture is lifted from order 1 to 100 within its card when the card wins.
    EXPECT_EQ(q.cards[named]->getChildByTag(QuizGameScene::kPictureTag)->getLocalZOrder(), 100);
    EXPECT_TRUE(quiz.won());
    // Touch is closed for good: another card is not judged.
    audio.clearLog();
    // The remainder wraps slot 4 round to slot 0, so this is a card other than the named one for
    // each value of named.
    quiz.harness.tap(q.cards[(named + 1) % 5]);
    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 0);
    quiz.harness.advanceSeconds(2);
    EXPECT_TRUE(testing::showsEndDialog(quiz.harness));
}

// Draws 0, 1 and 2 give right_1, right_2 and right_0, so the sound's number is not the draw
// itself.
TEST(QuizAnswers, RightSoundByTheDraw) {
    const char* const bySound[] = {"res/snd/right_1.mp3", "res/snd/right_2.mp3",
                                   "res/snd/right_0.mp3"};
    for (uint32_t draw = 0; draw < 3; ++draw) {
        Quiz quiz(0);
        writeCategory("animal", numberedPictures("animal", 5));
        quiz.open();
        // Queued after the quiz is open; earlier, the dealing of the cards would have used it up.
        quiz.harness.queueRandomNumbers({draw});
        quiz.harness.tap(quiz.question.cards[namedSlot(quiz.question)]);
        EXPECT_EQ(countEffects(bySound[draw]), 1) << draw;
    }
}

// The intro delays the name from 0.7 s to 3.2 s, but only if it can be heard. With the voice off
// it is still scheduled and marked as played, yet makes no sound and costs no time, while the name
// itself is still spoken.
TEST(QuizTiming, TheNameComesAfterTheIntroOnlyWhenTheIntroIsHeard) {
    struct Case {
        const char* name;
        bool introHeardBefore;
        bool playMode;
        bool voiceOn;
        bool introScheduled;
        double naming;
    };
    const Case cases[] = {
        {"test mode, first quiz", false, false, true, true, 3.2},
        {"test mode, intro heard before", true, false, true, false, 0.7},
        {"play mode, every time", true, true, true, true, 3.2},
        {"voice off", false, false, false, true, 0.7},
    };
    for (const Case& c : cases) {
        Quiz quiz(0, c.playMode, c.introHeardBefore);
        writeSetting(settings::kVoiceEnabled, c.voiceOn);
        writeAllCategories();
        quiz.open(false);
        Question q = readQuestion(quiz.harness);
        // Before the answers open, a tap neither pulses, nor is judged, nor
        // repeats the name.
        quiz.harness.advanceSeconds(c.naming + 0.3);
        quiz.harness.tap(q.cards[0]);
        quiz.harness.tap(q.cards[1]);
        quiz.harness.tap(q.mascot);
        EXPECT_EQ(q.cards[0]->getActionByTag(QuizGameScene::kPulseActionTag), nullptr) << c.name;
        EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 0) << c.name;
        EXPECT_FALSE(quiz.won()) << c.name;
        quiz.harness.advanceSeconds(0.5);

        const int named = namedSlot(q);
        ASSERT_GE(named, 0) << c.name;
        const std::string voice = voiceOf(pictureOn(q.cards[named]));
        // One hearing also shows that the early tap on the mascot did not repeat the name.
        EXPECT_EQ(countEffects(voice), 1) << c.name;
        EXPECT_NEAR(timeOfLastEffect(voice) - quiz.opened, c.naming, 0.02) << c.name;
        // The intro is heard 0.3 s in only while the voice switch is on.
        const double intro = timeOfLastEffect("res/snd/quiz.mp3");
        if (c.introScheduled && c.voiceOn)
            EXPECT_NEAR(intro - quiz.opened, 0.3, 0.02) << c.name;
        else
            EXPECT_EQ(intro, -1) << c.name;
        EXPECT_EQ(readSetting(settings::kQuizIntroPlayed), true) << c.name;
        // Now the answers are open.
        quiz.harness.tap(q.cards[(named + 1) % 5]);
        EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 1) << c.name;
    }
}

// Holds one finger down through the whole test, so the pulses come from the press and the moves,
// and a single judgement comes at the release.
TEST(QuizTouches, APressPulsesTheCardOnceAndAFingerSlidingOverCardsPulsesEach) {
    Quiz quiz(0);
    writeCategory("animal", numberedPictures("animal", 5));
    quiz.open();
    const Question& q = quiz.question;
    const float scale = q.cards[0]->getScale();
    quiz.harness.press(engine::testing::Harness::screenCenter(q.cards[0]));
    quiz.harness.advanceSeconds(0.2);
    // The pulse peaks at 1.3 times the card's scale after 0.2 s and is back by 0.45 s. A second
    // pulse started by the small move at 0.2 s would still be running then.
    EXPECT_NEAR(q.cards[0]->getScale(), 1.3f * scale, 0.02f * scale);
    // Moving on the same card while it pulses does not start another pulse.
    quiz.harness.move(engine::testing::Harness::screenCenter(q.cards[0]) + Vec2(2, 2));
    quiz.harness.advanceSeconds(0.25);
    EXPECT_NEAR(q.cards[0]->getScale(), scale, 1e-4);
    EXPECT_EQ(q.cards[0]->getActionByTag(QuizGameScene::kPulseActionTag), nullptr);
    // Sliding to another card pulses it too; the tap is judged where the
    // finger lifts, on empty space here.
    quiz.harness.move(engine::testing::Harness::screenCenter(q.cards[4]));
    EXPECT_NE(q.cards[4]->getActionByTag(QuizGameScene::kPulseActionTag), nullptr);
    quiz.harness.release({640, 10});
    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 0);
    EXPECT_FALSE(quiz.won());
}

// A tap can reach the mascot and a card together: the mascot repeats the name whatever the card's
// answer is.
TEST(QuizTouches, TheMascotSaysTheNameAgainAlsoOverTheRightCard) {
    Quiz quiz(0);
    writeCategory("animal", numberedPictures("animal", 5));
    quiz.open();
    const Question& q = quiz.question;
    const int named = namedSlot(q);
    const std::string voice = voiceOf(pictureOn(q.cards[named]));
    EXPECT_EQ(q.mascot->getPosition(), Vec2(0.16f * 1280, 0.25f * 720));
    quiz.harness.tap(q.mascot);
    // The first hearing is the naming at the start, the second is this tap.
    EXPECT_EQ(countEffects(voice), 2);
    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 0);
    // Moved under the finger with the right card: the tap wins and names it once more.
    q.mascot->setPosition(q.cards[named]->getPosition());
    quiz.harness.tap(q.cards[named]);
    EXPECT_EQ(countEffects(voice), 3);
    quiz.harness.advanceSeconds(0.4);
    EXPECT_TRUE(quiz.won());
}

TEST(QuizShortLists, AShortListDealsTheCardsItHasAndAnEmptyOneGoesBackToTheMenu) {
    // The flag written tells an empty list from a missing file, as both rows have no pictures.
    struct Case {
        const char* name;
        std::vector<std::string> list;  // none: no file at all
        bool written;
        size_t cards;
    };
    const Case cases[] = {
        {"three pictures", numberedPictures("ocean", 3), true, 3},
        {"four, one rejected",
         {picturePath("ocean", 0), "res/items/ocean/fish.csb", picturePath("ocean", 1),
          picturePath("ocean", 2)},
         true,
         3},
        {"one picture", numberedPictures("ocean", 1), true, 1},
        {"only rejected pictures",
         {"res/items/ocean/fish.csb", "res/items/ocean/ship.csb"},
         true,
         0},
        {"empty list", {}, true, 0},
        {"no list", {}, false, 0},
    };
    for (const Case& c : cases) {
        Quiz quiz(4);
        if (c.written)
            writeCategory("ocean", c.list);
        quiz.open(false);
        if (c.cards == 0) {
            // Nothing to ask: the scene goes back to the test menu.
            quiz.harness.advanceSeconds(1.5);
            EXPECT_NE(testing::pageShown<TestMenuScene>(quiz.harness), nullptr) << c.name;
            continue;
        }
        quiz.harness.advanceSeconds(1.3);
        Question q = readQuestion(quiz.harness);
        // The deal must stop at the number of allowed pictures instead of drawing on for five; a
        // rejected one does not count, so four entries with a fish give three cards.
        ASSERT_EQ(q.cards.size(), c.cards) << c.name;
        const int named = namedSlot(q);
        ASSERT_GE(named, 0) << c.name;
        quiz.harness.tap(q.cards[named]);
        quiz.harness.advanceSeconds(0.4);
        EXPECT_TRUE(quiz.won()) << c.name;
    }
}

// Goes through the menu instead of Quiz::open(), so the harness's quiz fields stay unset and the
// question is read here after the change of scene.
TEST(QuizFromTheTestMenu, ATappedPageOpensTheQuizOfItsCategory) {
    struct Case {
        int32_t page;
        const char* category;
    };
    for (const Case& c : {Case{3, "occupation"}, Case{0, "animal"}, Case{16, "school"}}) {
        Quiz quiz(c.page);
        engine::FileUtils::instance().setAssetRoot(APP_TEST_FIXTURES);
        writeAllCategories();
        quiz.harness.runScene(TestMenuScene::createScene());
        // The page in the middle of the menu.
        quiz.harness.tap({640, 414});
        // The first part covers the change from the menu to the quiz, the second is the same wait
        // that open() uses.
        quiz.harness.advanceSeconds(0.6 + 1.3);
        ASSERT_NE(testing::pageShown<QuizGameScene>(quiz.harness), nullptr) << c.page;
        Question q = readQuestion(quiz.harness);
        ASSERT_EQ(q.cards.size(), 5u) << c.page;
        EXPECT_EQ(pictureOn(q.cards[0]).rfind(std::string("res/items/") + c.category + "/", 0), 0u)
            << c.page;
    }
}

}  // namespace
}  // namespace tandorel
