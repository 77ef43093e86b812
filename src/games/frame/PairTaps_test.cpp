/*
 * Plays rounds of two pairing games on a test engine and checks the tap-two rules by what shows
 * from outside: effect sounds, scales, tags and running actions. A Dealt starts one game with a
 * fixed seed and runs it up to the gate, then readRound collects the pieces by tag into a Round.
 * The tests never read the kinds: Round tells partners from strangers by comparing the strings
 * lookOf makes, and taps are aimed at the pieces' positions. Pictures, stored setting and seed
 * have to be in place before the scene is created. Each test loops over kGames, so both games
 * answer to the same rules.
 */
#include "games/frame/PairTaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/StoredSettings.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"
#include "games/FlipFlopsGame.h"
#include "games/MatchClothGame.h"
#include "testing/GameTesting.h"

namespace tandorel {
namespace {

using engine::Vec2;
using testing::colorNumber;
using testing::countEffects;
using testing::instruction;
using testing::now;
using testing::showsEndDialog;
using testing::timeOfLastEffect;

// The pairing games, each with pictures of known sizes that do not overlap
// on a 1280 x 720 screen.
struct PairGame {
    const char* name;
    engine::RefPtr<engine::Scene> (*createScene)();
    // Has to run before createScene, so that the scene finds pictures of these sizes; Dealt keeps
    // that order.
    void (*registerPictures)();
};

void matchClothPictures() {
    auto& files = engine::FileUtils::instance();
    files.addMemoryFile("res/hang/shirt.png", engine::testing::solidPng(50, 80));
    files.addMemoryFile("res/hang/short.png", engine::testing::solidPng(60, 40));
}

void flipFlopsPictures() {
    engine::FileUtils::instance().addMemoryFile("res/hang/sandal.png",
                                                engine::testing::solidPng(60, 100));
}

const PairGame kGames[] = {
    {"MatchClothGame", &MatchClothGame::createScene, &matchClothPictures},
    {"FlipFlopsGame", &FlipFlopsGame::createScene, &flipFlopsPictures},
};

// What the two pieces of a pair share: the colour of the piece and the
// pictures (garment names aside) and colours drawn over it.
std::string lookOf(const engine::Sprite& piece) {
    // Only colours, child pictures and child z-orders go into the string. Scale, position and tag
    // stay out, so two pieces can still be compared after they have been found, shrunk to 0 and
    // given new tags.
    std::string look = std::to_string(piece.getColor().r) + "," +
                       std::to_string(piece.getColor().g) + "," +
                       std::to_string(piece.getColor().b);
    for (const auto& child : piece.getChildren()) {
        // The cast is unchecked, so a piece may hold sprites only; a child of another type would
        // be read as a sprite it is not.
        auto* part = static_cast<const engine::Sprite*>(child.get());
        std::string name = part->getPictureName();
        // Both garment names have five letters, which is why a fixed length of 5 fits the
        // replacement. A shirt picture and a short picture of one pattern then give the same name,
        // and the two halves of a pair compare equal.
        for (const char* garment : {"shirt", "short"}) {
            if (auto at = name.find(garment); at != std::string::npos)
                name.replace(at, 5, "piece");
        }
        look += " " + name + "@" + std::to_string(part->getLocalZOrder()) + ":" +
                std::to_string(part->getColor().r) + "," + std::to_string(part->getColor().g) +
                "," + std::to_string(part->getColor().b);
    }
    return look;
}

struct Round {
    std::vector<engine::Sprite*> pieces;  // by index

    // Returns the lowest other index with the same look, or -1 if there is none. This relies on no
    // two pairs of a round looking alike, since a third piece with that look could be returned in
    // place of the partner.
    int partnerOf(int i) const {
        for (int j = 0; j < static_cast<int>(pieces.size()); ++j) {
            if (j != i && lookOf(*pieces[j]) == lookOf(*pieces[i]))
                return j;
        }
        return -1;
    }
    // The first piece after `i` of another pair.
    int strangerOf(int i) const {
        // The search wraps round the end: with 8 pieces and i = 6 it tries 7, 0, 1 and so on up to
        // 5. It gives -1 only when all the other pieces look like piece i.
        for (int j = 1; j < static_cast<int>(pieces.size()); ++j) {
            int k = (i + j) % static_cast<int>(pieces.size());
            if (lookOf(*pieces[k]) != lookOf(*pieces[i]))
                return k;
        }
        return -1;
    }
};

Round readRound(const engine::testing::Harness& harness) {
    Round round;
    // The pieces carry no name to search for, so the parent they share with the first label found
    // serves as the way in. Without a label the round stays empty, which the first test asserts
    // against.
    auto* label = harness.find(
        [](const engine::Node& n) { return dynamic_cast<const engine::Label*>(&n) != nullptr; });
    if (label == nullptr)
        return round;
    // Index i is the piece tagged 151 + i, and the first absent tag ends the loop. The round must
    // therefore be read before a pair is found: found pieces get raised tags, and the gap they
    // leave would cut the list short.
    for (int i = 0; auto* n = label->getParent()->getChildByTag(151 + i); ++i)
        round.pieces.push_back(static_cast<engine::Sprite*>(n));
    return round;
}

// One game of the table on a fresh engine, dealt with a seed and run for
// `opened` seconds (at 1 s the gate opens and the pieces have grown).
struct Dealt {
    Dealt(const PairGame& game, uint32_t seed, double opened = 1.0, bool easy = false) {
        // The harness member is constructed before this body runs, so the pictures, the setting
        // and the seed all reach the engine that the scene will use. The round is read last, once
        // the scene has dealt and built its pieces.
        game.registerPictures();
        writeSetting(settings::kEasyRounds, easy);
        harness.setRandomSeed(seed);
        harness.runScene(game.createScene());
        harness.advanceSeconds(opened);
        round = readRound(harness);
    }
    void tap(int i) { harness.tap(round.pieces[i]->getPosition()); }
    engine::Sprite& piece(int i) const { return *round.pieces[i]; }

    engine::testing::Harness harness{{1280, 720}};
    Round round;
};

TEST(PairTaps, TapsBeforeTheGateOpensOrWhileAPairIsJudgedChangeNothing) {
    for (const PairGame& game : kGames) {
        // 0.9 s leaves the gate shut, so the first tap has to pass without a click; the 0.1 s
        // further on brings the same round to the 1 s at which taps count.
        Dealt d(game, 5, 0.9);
        ASSERT_FALSE(d.round.pieces.empty()) << game.name;
        d.tap(0);
        EXPECT_EQ(countEffects(PairTaps::kClick), 0) << game.name;

        d.harness.advanceSeconds(0.1);
        d.tap(0);
        // A stranger makes a wrong pair, whose judging lasts long enough for a third tap to fall
        // inside it. A right pair would already be settled in the next frame.
        const int stranger = d.round.strangerOf(0);
        d.tap(stranger);
        const int third = d.round.strangerOf(stranger);
        d.tap(third);  // within the 0.4 s of judging
        EXPECT_EQ(countEffects(PairTaps::kClick), 2) << game.name;
        EXPECT_EQ(d.piece(third).getNumberOfRunningActions(), 0) << game.name;
    }
}

TEST(PairTaps, EmptyGroundAndTheSelectedPieceAreNotTaps) {
    for (const PairGame& game : kGames) {
        Dealt d(game, 5);
        // Read before the first tap, because a selected piece pulses and its scale no longer tells
        // its resting size.
        const float itemScale = d.piece(0).getScale();
        d.tap(0);
        d.harness.tap({5, 5});
        d.tap(0);
        EXPECT_EQ(countEffects(PairTaps::kClick), 1) << game.name;
        // Still pulsing, on and on.
        d.harness.advanceSeconds(2.0);
        // Two seconds are many times kPulseSeconds, so a pulse that ran just once would have ended
        // and left no action. A count of 1 also shows that the second tap on the piece did not add
        // another pulse.
        EXPECT_EQ(d.piece(0).getNumberOfRunningActions(), 1) << game.name;
        d.harness.advanceSeconds(0.1);
        EXPECT_GT(d.piece(0).getScale(), itemScale) << game.name;
        EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 0) << game.name;
    }
}

TEST(PairTaps, ARightPairInEitherOrderShrinksAwayWithTwoSparkles) {
    for (const PairGame& game : kGames) {
        for (bool partnerFirst : {false, true}) {
            Dealt d(game, 9);
            ASSERT_GE(d.round.partnerOf(0), 0) << game.name;
            // Taps the same two pieces in both orders, since a pair is judged by the distance
            // between the kinds and not by which half was tapped first.
            const int first = partnerFirst ? d.round.partnerOf(0) : 0;
            const int second = partnerFirst ? 0 : d.round.partnerOf(0);
            engine::Sprite& a = d.piece(first);
            engine::Sprite& b = d.piece(second);
            d.tap(first);
            d.tap(second);
            // One frame interval before the present clock. Adding the interval back below gives
            // the clock as it stands here, so the right sound is expected in the very next frame,
            // which advanceFrames(1) runs.
            const double tapped = now() - d.harness.frameInterval();
            d.harness.advanceFrames(1);
            EXPECT_EQ(countEffects(PairTaps::kClick), 2) << game.name;
            EXPECT_EQ(countEffects("res/snd/magic.mp3"), 2) << game.name;
            const std::string right = testing::firstEffectStartingWith("res/snd/right_");
            ASSERT_FALSE(right.empty()) << game.name;
            EXPECT_NEAR(timeOfLastEffect(right), tapped + d.harness.frameInterval(), 1e-9)
                << game.name;
            // The first piece's tag grows by the second's index as well as by 52. With first = 3
            // and second = 0 the tags become 206 and 203; with first = 0 both pieces end up with
            // the same tag.
            EXPECT_EQ(a.getTag(), 151 + first + second + 52) << game.name;
            EXPECT_EQ(b.getTag(), 151 + second + 52) << game.name;
            d.harness.advanceSeconds(0.3);
            EXPECT_EQ(a.getScale(), 0) << game.name;
            EXPECT_EQ(b.getScale(), 0) << game.name;

            // Found pieces are found no more, and the next tap counts at once.
            d.tap(first);
            d.tap(second);
            EXPECT_EQ(countEffects(PairTaps::kClick), 2) << game.name;
            // Piece 0 has been found by now, yet its stranger can still be looked up because the
            // look does not depend on scale or tag.
            d.tap(d.round.strangerOf(0));
            EXPECT_EQ(countEffects(PairTaps::kClick), 3) << game.name;
        }
    }
}

TEST(PairTaps, AWrongPairPulsesOnceThenSoundsWrongAndSpringsBack) {
    for (const PairGame& game : kGames) {
        Dealt d(game, 5);
        const float itemScale = d.piece(0).getScale();
        const int stranger = d.round.strangerOf(0);
        d.tap(0);
        // Lets the first piece get partway into its pulse before the second tap, so that springing
        // back has to restore the resting scale from a piece caught in motion.
        d.harness.advanceSeconds(0.1);
        d.tap(stranger);
        const double tapped = now() - d.harness.frameInterval();
        d.harness.advanceSeconds(0.2);
        EXPECT_GT(d.piece(stranger).getScale(), itemScale) << game.name;
        EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 0) << game.name;
        // Brings the time since the second tap to about 0.45 s, just past the 0.4 s of judging.
        // The check at 0.2 s fell inside it, when the tapped piece was still grown and nothing had
        // sounded.
        d.harness.advanceSeconds(0.25);
        EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 1) << game.name;
        EXPECT_NEAR(timeOfLastEffect("res/snd/wrong_0.mp3"),
                    tapped + 0.4 + d.harness.frameInterval(), d.harness.frameInterval() + 1e-9)
            << game.name;
        for (int i : {0, stranger}) {
            EXPECT_FLOAT_EQ(d.piece(i).getScale(), itemScale) << game.name;
            EXPECT_EQ(d.piece(i).getNumberOfRunningActions(), 0) << game.name;
            EXPECT_EQ(d.piece(i).getTag(), 151 + i) << game.name;
        }
        // Nothing stays selected: the piece first tapped is a first tap again.
        d.tap(0);
        EXPECT_EQ(d.piece(0).getNumberOfRunningActions(), 1) << game.name;
        EXPECT_EQ(d.piece(stranger).getNumberOfRunningActions(), 0) << game.name;
    }
}

TEST(PairTaps, APieceOfTheSameColourButAnotherPairIsNoMatch) {
    for (const PairGame& game : kGames) {
        // A seed whose round has two pairs of one colour, told apart by their pattern.
        bool found = false;
        // Tries seeds 1 to 199 with a fresh game for each and stops at the first fitting round;
        // `found` ends all three loops at once, so one wrong pair is judged per game.
        for (uint32_t seed = 1; seed < 200 && !found; ++seed) {
            Dealt d(game, seed);
            const int n = static_cast<int>(d.round.pieces.size());
            for (int i = 0; i < n && !found; ++i) {
                for (int j = 0; j < n && !found; ++j) {
                    // Equal colours with different looks are wanted. The second condition also
                    // rules out i == j, as a piece looks like itself.
                    if (d.piece(i).getColor() != d.piece(j).getColor() ||
                        lookOf(d.piece(i)) == lookOf(d.piece(j)))
                        continue;
                    found = true;
                    d.tap(i);
                    d.tap(j);
                    d.harness.advanceSeconds(0.5);
                    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 1) << game.name << seed;
                    EXPECT_EQ(countEffects("res/snd/magic.mp3"), 0) << game.name << seed;
                }
            }
        }
        EXPECT_TRUE(found) << game.name << ": no round with two pairs of one colour";
    }
}

TEST(PairTaps, FindingEveryPairEndsTheGameOnce) {
    for (const PairGame& game : kGames) {
        for (bool easy : {false, true}) {
            Dealt d(game, 13, 1.0, easy);
            // Marks pieces by index once their pair is tapped, so that the loop does not tap a
            // found piece when it reaches the partner's index.
            std::vector<bool> found(d.round.pieces.size());
            for (int i = 0; i < static_cast<int>(found.size()); ++i) {
                if (found[i])
                    continue;
                const int partner = d.round.partnerOf(i);
                ASSERT_GE(partner, 0) << game.name;
                found[i] = found[partner] = true;
                d.tap(i);
                d.tap(partner);
                // One frame is enough for a right pair to be judged; without it the next first tap
                // would fall into the judging and be ignored.
                d.harness.advanceFrames(1);
            }
            // Each piece is tapped exactly once, so the clicks must equal the pieces. A lower
            // count would mean that a tap was swallowed.
            EXPECT_EQ(countEffects(PairTaps::kClick), static_cast<int>(found.size())) << game.name;
            d.harness.advanceSeconds(2.8);
            EXPECT_TRUE(showsEndDialog(d.harness)) << game.name << easy;
            EXPECT_EQ(countEffects("res/snd/win.wav"), 1) << game.name << easy;
        }
    }
}

}  // namespace
}  // namespace tandorel
