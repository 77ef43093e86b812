#include "games/frame/PairTaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/StoredSettings.h"
#include "engine/AudioEngine.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"
#include "games/MatchClothGame.h"

namespace tandorel {
namespace {

using engine::Vec2;

// The pairing games, each with pictures of known sizes that do not overlap
// on a 1280 x 720 screen.
struct PairGame {
    const char* name;
    engine::RefPtr<engine::Scene> (*createScene)();
    void (*registerPictures)();
};

void matchClothPictures() {
    auto& files = engine::FileUtils::instance();
    files.addMemoryFile("res/hang/shirt.png", engine::testing::solidPng(50, 80));
    files.addMemoryFile("res/hang/short.png", engine::testing::solidPng(60, 40));
}

const PairGame kGames[] = {
    {"MatchClothGame", &MatchClothGame::createScene, &matchClothPictures},
};

// What the two pieces of a pair share: the colour of the piece and the
// pictures (garment names aside) and colours drawn over it.
std::string lookOf(const engine::Sprite& piece) {
    std::string look = std::to_string(piece.getColor().r) + "," +
                       std::to_string(piece.getColor().g) + "," +
                       std::to_string(piece.getColor().b);
    for (const auto& child : piece.getChildren()) {
        auto* part = static_cast<const engine::Sprite*>(child.get());
        std::string name = part->getPictureName();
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

    int partnerOf(int i) const {
        for (int j = 0; j < static_cast<int>(pieces.size()); ++j) {
            if (j != i && lookOf(*pieces[j]) == lookOf(*pieces[i]))
                return j;
        }
        return -1;
    }
    // The first piece after `i` of another pair.
    int strangerOf(int i) const {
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
    auto* label = harness.find(
        [](const engine::Node& n) { return dynamic_cast<const engine::Label*>(&n) != nullptr; });
    if (label == nullptr)
        return round;
    for (int i = 0; auto* n = label->getParent()->getChildByTag(151 + i); ++i)
        round.pieces.push_back(static_cast<engine::Sprite*>(n));
    return round;
}

int countEffects(const std::string& path) {
    auto played = engine::AudioEngine::instance().effectsPlayed();
    return static_cast<int>(std::count(played.begin(), played.end(), path));
}

double timeOfLastEffect(const std::string& path) {
    double time = -1;
    for (const auto& e : engine::AudioEngine::instance().log()) {
        if (e.kind == engine::AudioLogEntry::Kind::PlayEffect && e.path == path)
            time = e.time;
    }
    return time;
}

double now() {
    return engine::Director::instance().getTotalTime();
}

bool isRightSound(const std::string& path) {
    return path == "res/snd/right_0.mp3" || path == "res/snd/right_1.mp3" ||
           path == "res/snd/right_2.mp3";
}

// One game of the table, dealt with a fixed seed and waited until taps count.
class PairTapsTest : public ::testing::Test {
  protected:
    void start(const PairGame& game, uint32_t seed = 5) {
        game.registerPictures();
        harness.setRandomSeed(seed);
        harness.runScene(game.createScene());
        harness.advanceSeconds(1.0);
        round = readRound(harness);
        itemScale = round.pieces.empty() ? 0 : round.pieces.front()->getScale();
    }
    void tapPiece(int i) { harness.tap(round.pieces[i]->getPosition()); }

    engine::testing::Harness harness{{1280, 720}};
    Round round;
    float itemScale = 0;
};

TEST_F(PairTapsTest, TapsBeforeTheGateOpensOrWhileAPairIsJudgedChangeNothing) {
    for (const PairGame& game : kGames) {
        game.registerPictures();
        harness.setRandomSeed(5);
        harness.runScene(game.createScene());
        harness.advanceSeconds(0.9);
        round = readRound(harness);
        ASSERT_FALSE(round.pieces.empty()) << game.name;
        tapPiece(0);
        EXPECT_EQ(countEffects(PairTaps::kClick), 0) << game.name;

        harness.advanceSeconds(0.1);
        tapPiece(0);
        tapPiece(round.strangerOf(0));
        const int third = round.strangerOf(round.strangerOf(0));
        tapPiece(third);  // within the 0.4 s of judging
        EXPECT_EQ(countEffects(PairTaps::kClick), 2) << game.name;
        EXPECT_EQ(round.pieces[third]->getNumberOfRunningActions(), 0) << game.name;
    }
}

TEST_F(PairTapsTest, EmptyGroundAndTheSelectedPieceAreNotTaps) {
    for (const PairGame& game : kGames) {
        start(game);
        tapPiece(0);
        harness.tap({5, 5});
        tapPiece(0);
        harness.advanceSeconds(0.1);
        EXPECT_EQ(countEffects(PairTaps::kClick), 1) << game.name;
        // Still pulsing, on and on.
        harness.advanceSeconds(2.0);
        EXPECT_GT(round.pieces[0]->getScale(), itemScale) << game.name;
        EXPECT_EQ(round.pieces[0]->getNumberOfRunningActions(), 1) << game.name;
        harness.advanceSeconds(0.3);
        EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 0) << game.name;
    }
}

TEST_F(PairTapsTest, ARightPairInEitherOrderShrinksAwayWithTwoSparkles) {
    for (const PairGame& game : kGames) {
        for (bool partnerFirst : {false, true}) {
            engine::testing::Harness h({1280, 720});
            game.registerPictures();
            h.setRandomSeed(9);
            h.runScene(game.createScene());
            h.advanceSeconds(1.0);
            Round r = readRound(h);
            const int first = partnerFirst ? r.partnerOf(0) : 0;
            const int second = partnerFirst ? 0 : r.partnerOf(0);
            ASSERT_GE(r.partnerOf(0), 0) << game.name;
            engine::Sprite* a = r.pieces[first];
            engine::Sprite* b = r.pieces[second];
            h.tap(a->getPosition());
            h.tap(b->getPosition());
            const double tapped = now() - h.frameInterval();
            h.advanceFrames(1);
            EXPECT_EQ(countEffects(PairTaps::kClick), 2) << game.name;
            EXPECT_EQ(countEffects("res/snd/magic.mp3"), 2) << game.name;
            auto played = engine::AudioEngine::instance().effectsPlayed();
            auto right = std::find_if(played.begin(), played.end(), isRightSound);
            ASSERT_NE(right, played.end()) << game.name;
            EXPECT_NEAR(timeOfLastEffect(*right), tapped + h.frameInterval(), 1e-9) << game.name;
            EXPECT_EQ(a->getTag(), 151 + first + second + 52) << game.name;
            EXPECT_EQ(b->getTag(), 151 + second + 52) << game.name;
            h.advanceSeconds(0.3);
            EXPECT_EQ(a->getScale(), 0) << game.name;
            EXPECT_EQ(b->getScale(), 0) << game.name;

            // The next tap counts at once, and the found pieces are found no more.
            h.tap(a->getPosition());
            h.tap(b->getPosition());
            EXPECT_EQ(countEffects(PairTaps::kClick), 2) << game.name;
            const int next = r.strangerOf(0);
            h.tap(r.pieces[next]->getPosition());
            EXPECT_EQ(countEffects(PairTaps::kClick), 3) << game.name;
        }
    }
}

TEST_F(PairTapsTest, AWrongPairPulsesOnceThenSoundsWrongAndSpringsBack) {
    for (const PairGame& game : kGames) {
        start(game);
        const int stranger = round.strangerOf(0);
        tapPiece(0);
        harness.advanceSeconds(0.1);
        tapPiece(stranger);
        const double tapped = now() - harness.frameInterval();
        harness.advanceSeconds(0.2);
        EXPECT_GT(round.pieces[stranger]->getScale(), itemScale) << game.name;
        EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 0) << game.name;
        harness.advanceSeconds(0.25);
        EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 1) << game.name;
        EXPECT_NEAR(timeOfLastEffect("res/snd/wrong_0.mp3"), tapped + 0.4 + harness.frameInterval(),
                    harness.frameInterval() + 1e-9)
            << game.name;
        for (int i : {0, stranger}) {
            EXPECT_FLOAT_EQ(round.pieces[i]->getScale(), itemScale) << game.name;
            EXPECT_EQ(round.pieces[i]->getNumberOfRunningActions(), 0) << game.name;
            EXPECT_EQ(round.pieces[i]->getTag(), 151 + i) << game.name;
        }
        // Nothing stays selected: the piece first tapped is a first tap again.
        tapPiece(0);
        EXPECT_EQ(round.pieces[0]->getNumberOfRunningActions(), 1) << game.name;
        EXPECT_EQ(round.pieces[stranger]->getNumberOfRunningActions(), 0) << game.name;
    }
}

TEST_F(PairTapsTest, APieceOfTheSameColourButAnotherPairIsNoMatch) {
    for (const PairGame& game : kGames) {
        // A seed whose round has two pairs of one colour, told apart by their pattern.
        for (uint32_t seed = 1; seed < 200; ++seed) {
            engine::testing::Harness h({1280, 720});
            game.registerPictures();
            h.setRandomSeed(seed);
            h.runScene(game.createScene());
            h.advanceSeconds(1.0);
            Round r = readRound(h);
            int first = -1, second = -1;
            for (int i = 0; i < static_cast<int>(r.pieces.size()) && first < 0; ++i) {
                for (int j = 0; j < static_cast<int>(r.pieces.size()); ++j) {
                    if (r.pieces[i]->getColor() == r.pieces[j]->getColor() &&
                        lookOf(*r.pieces[i]) != lookOf(*r.pieces[j])) {
                        first = i, second = j;
                        break;
                    }
                }
            }
            if (first < 0)
                continue;
            h.tap(r.pieces[first]->getPosition());
            h.tap(r.pieces[second]->getPosition());
            h.advanceSeconds(0.5);
            EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 1) << game.name << " seed " << seed;
            EXPECT_EQ(countEffects("res/snd/magic.mp3"), 0) << game.name << " seed " << seed;
            return;
        }
        ADD_FAILURE() << game.name << ": no round with two pairs of one colour";
    }
}

TEST_F(PairTapsTest, FindingEveryPairEndsTheGameOnce) {
    for (const PairGame& game : kGames) {
        for (bool easy : {false, true}) {
            engine::testing::Harness h({1280, 720});
            game.registerPictures();
            writeSetting(settings::kEasyRounds, easy);
            h.setRandomSeed(13);
            h.runScene(game.createScene());
            h.advanceSeconds(1.0);
            Round r = readRound(h);
            std::vector<bool> found(r.pieces.size());
            for (int i = 0; i < static_cast<int>(r.pieces.size()); ++i) {
                if (found[i])
                    continue;
                int partner = r.partnerOf(i);
                ASSERT_GE(partner, 0) << game.name;
                found[i] = found[partner] = true;
                h.tap(r.pieces[i]->getPosition());
                h.tap(r.pieces[partner]->getPosition());
                h.advanceFrames(1);
            }
            const int clicks = countEffects(PairTaps::kClick);
            EXPECT_EQ(clicks, static_cast<int>(r.pieces.size())) << game.name;
            h.advanceSeconds(2.8);
            auto* dim = h.find([](const engine::Node& n) {
                return dynamic_cast<const engine::ColorLayer*>(&n) && n.getLocalZOrder() == 1000;
            });
            EXPECT_NE(dim, nullptr) << game.name << easy;
            EXPECT_EQ(countEffects("res/snd/win.wav"), 1) << game.name << easy;
        }
    }
}

}  // namespace
}  // namespace tandorel
