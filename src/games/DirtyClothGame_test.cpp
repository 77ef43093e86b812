/*
 * Plays the game in a test harness with plain one-colour pictures and checks what a player would
 * see and hear. The Game fixture sets the difficulty, seed and queued random numbers, runs the
 * scene for a second and collects the round's nodes in a Round. The tests then compare those nodes
 * with roundLayout(), or press, drag and let time pass and look at positions, levels, tags and the
 * log of played sounds. Queued numbers have to follow the order in which the game draws: the shirt
 * codes, one more if no shirt is dirty, then the patterns.
 */
#include "games/DirtyClothGame.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/StoredSettings.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"
#include "games/frame/ColorTable.h"
#include "shell/GameRegistry.h"

namespace tandorel {
namespace {

using engine::Vec2;

// With heights of 60 and 70, the centres expected below are (25, 30) in a shirt and (35, 35) in
// the dirt.
constexpr float kShirtWidth = 50, kDirtWidth = 70;
// The basket's scale is its layout height over this: 176 / 80 = 2.2 in a full round at 1280 by
// 720.
constexpr float kBasketHeight = 80;
constexpr const char* kDirt = "res/dirty/dirty.png";
constexpr const char* kShirt = "res/hang/shirt.png";

// Shirt and dirt of different widths, so that the scale shows which one set it.
void registerPictures() {
    auto& files = engine::FileUtils::instance();
    files.addMemoryFile(kShirt, engine::testing::solidPng(static_cast<int>(kShirtWidth), 60));
    files.addMemoryFile(kDirt, engine::testing::solidPng(static_cast<int>(kDirtWidth), 70));
    files.addMemoryFile("res/dirty/basket.png",
                        engine::testing::solidPng(100, static_cast<int>(kBasketHeight)));
    files.addMemoryFile("res/dirty/basket_front.png", engine::testing::solidPng(100, 40));
    for (const char* part : {"res/hang/shirt_11.png", "res/hang/shirt_12.png",
                             "res/hang/shirt_21.png", "res/hang/shirt_22.png"})
        files.addMemoryFile(part, engine::testing::solidPng(20, 20));
}

// Turns a tint back into the colour's index, which is the shirt's code without the dirt. A tint
// outside the table gives -1, so tests can tell a wrong colour from colour 0.
int colorNumber(engine::Color3 tint) {
    for (size_t k = 0; k < kColorTable.size(); ++k) {
        if (kColorTable[k].color == tint)
            return static_cast<int>(k);
    }
    return -1;
}

// Gives null for a null node as well as for one that is no sprite, so callers can pass on a
// lookup's result unchecked.
const engine::Sprite* spriteOf(const engine::Node* node) {
    return dynamic_cast<const engine::Sprite*>(node);
}

// The picture tells dirty from clean here, since the tags of both kinds come from the same run of
// numbers.
bool isDirt(const engine::Node* piece) {
    return spriteOf(piece) && spriteOf(piece)->getPictureName() == kDirt;
}

// The shirt of a piece: the piece itself, or the shirt under its dirt.
const engine::Sprite* shirtOf(const engine::Node* piece) {
    if (!isDirt(piece))
        return spriteOf(piece);
    // Looks for the shirt's picture among the children, so it does not depend on their order.
    for (const auto& child : piece->getChildren()) {
        const engine::Sprite* s = spriteOf(child.get());
        if (s && s->getPictureName() == kShirt)
            return s;
    }
    return nullptr;
}

struct Round {
    engine::Node* gameNode = nullptr;
    std::vector<engine::Sprite*> pieces;  // by tag 151 + i
    engine::Sprite* basket = nullptr;
    engine::Sprite* front = nullptr;
};

// Collects the nodes of a fresh round. The pointers do not own anything and hold while the scene
// keeps its nodes.
Round readRound(const engine::testing::Harness& harness) {
    Round round;
    auto* label = harness.find(
        [](const engine::Node& n) { return dynamic_cast<const engine::Label*>(&n) != nullptr; });
    // The instruction's label is a child of the game node, which makes it a way in without access
    // to the game's private members. Without a label the round stays empty and the tests' checks
    // on size or null fail.
    round.gameNode = label ? label->getParent() : nullptr;
    if (!round.gameNode)
        return round;
    // Stops at the first missing tag. It therefore has to run before a drop: a placed shirt's new
    // tag would leave a gap and hide the shirts after it.
    for (int i = 0; auto* n = round.gameNode->getChildByTag(151 + i); ++i)
        round.pieces.push_back(static_cast<engine::Sprite*>(n));
    // The basket and its front carry no tag, so they are found by their pictures.
    for (const auto& child : round.gameNode->getChildren()) {
        auto* s = dynamic_cast<engine::Sprite*>(child.get());
        if (s && s->getPictureName() == "res/dirty/basket.png")
            round.basket = s;
        if (s && s->getPictureName() == "res/dirty/basket_front.png")
            round.front = s;
    }
    return round;
}

// A running game together with its nodes. The harness is declared first because the round points
// into the scene that it runs.
struct Game {
    // A round from a seed, or from queued draws ahead of it.
    explicit Game(bool easy = true, std::vector<uint32_t> draws = {}, uint32_t seed = 3)
        : harness({1280, 720}) {
        // Pictures, difficulty and random numbers have to be in place before the scene is created,
        // since the game draws and builds its first round in init().
        registerPictures();
        writeSetting(settings::kEasyRounds, easy);
        harness.setRandomSeed(seed);
        harness.queueRandomNumbers(std::move(draws));
        harness.runScene(DirtyClothGame::createScene());
        // As long as the pieces take to grow in. Sooner, scales and bounding boxes would still be
        // below their final values.
        harness.advanceSeconds(1.0);
        round = readRound(harness);
    }
    engine::testing::Harness harness;
    Round round;
};

// Easy shirts of these codes, none of them patterned.
std::vector<uint32_t> plainShirts(std::vector<uint32_t> codes) {
    // The game draws the codes first and then one number per shirt for its pattern; 1 is not
    // divisible by 3, so the shirt stays plain. One of the codes must be 9 or more, or the game
    // would take the first 1 to choose the shirt that turns dirty.
    std::vector<uint32_t> draws = codes;
    draws.insert(draws.end(), codes.size(), 1);
    return draws;
}

// Checks the rules that hold whatever is drawn: the number of shirts, one dirty shirt at least,
// sizes fitted to the cell, and patterns in colours that differ from each other and from the
// shirt.
TEST(DirtyClothRound, KeepsItsRulesOverManySeeds) {
    int patterned = 0;
    for (bool easy : {false, true}) {
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            Game game(easy, {}, seed);
            const Round& round = game.round;
            const size_t m = easy ? 6 : 12;
            // Stops the test on a wrong count, as the checks that follow would say little about
            // such a round.
            ASSERT_EQ(round.pieces.size(), m) << seed << easy;
            ASSERT_NE(round.basket, nullptr);
            ASSERT_NE(round.front, nullptr);
            const float cellWidth = DirtyClothGame::roundLayout({1280, 720}, easy).cellWidth;
            int dirty = 0;
            for (engine::Sprite* piece : round.pieces) {
                const engine::Sprite* shirt = shirtOf(piece);
                ASSERT_NE(shirt, nullptr) << seed;
                const int color = colorNumber(shirt->getColor());
                EXPECT_GE(color, 0) << seed;
                EXPECT_EQ(piece->getLocalZOrder(), 10) << seed;
                if (isDirt(piece)) {
                    ++dirty;
                    EXPECT_EQ(shirt->getLocalZOrder(), -1) << seed;
                    // The dirt is the piece here, so its width sets the scale; a scale made from
                    // the shirt's 50 would come out larger and fail.
                    EXPECT_FLOAT_EQ(piece->getScale(), cellWidth / kDirtWidth) << seed;
                    EXPECT_EQ(shirt->getPosition(), Vec2(35, 35)) << seed;
                } else {
                    EXPECT_FLOAT_EQ(piece->getScale(), cellWidth / kShirtWidth) << seed;
                }
                // A pattern: two parts of one set, of two colours other than the shirt's.
                std::vector<int> partColors;
                std::string set;
                for (const auto& child : shirt->getChildren()) {
                    const engine::Sprite* part = spriteOf(child.get());
                    ASSERT_NE(part, nullptr);
                    partColors.push_back(colorNumber(part->getColor()));
                    // Takes the two digits after the common start of the name. The parts 11 and 12
                    // join to "1112", so one string shows both the set and the order of the parts.
                    set += part->getPictureName().substr(std::string("res/hang/shirt_").size(), 2);
                    EXPECT_EQ(part->getPosition(), Vec2(25, 30)) << seed;
                }
                if (partColors.empty())
                    continue;
                ++patterned;
                ASSERT_EQ(partColors.size(), 2u) << seed;
                EXPECT_TRUE(set == "1112" || set == "2122") << seed << " " << set;
                EXPECT_NE(partColors[0], partColors[1]) << seed;
                EXPECT_NE(partColors[0], color) << seed;
                EXPECT_NE(partColors[1], color) << seed;
            }
            // Holds even when the draw gave clean shirts throughout, because the game then turns
            // one of them dirty.
            EXPECT_GE(dirty, 1) << seed << easy;
        }
    }
    // Makes sure that the pattern checks above ran at all. With 1080 shirts and odds of one in
    // three, about 360 patterned ones can be expected.
    EXPECT_GT(patterned, 0);
}

TEST(DirtyClothRound, ARoundDrawnCleanTurnsOneShirtDirtyInItsOwnColour) {
    // Six clean codes make the game draw once more: 22 % 6 = 4, so shirt 4 goes from code 4 to 13
    // and keeps colour 4.
    std::vector<uint32_t> draws{0, 1, 2, 3, 4, 5, /* the shirt turned dirty */ 22};
    // One number per shirt for the pattern, none of which gives a pattern.
    draws.insert(draws.end(), 6, 1);
    Game game(true, draws);
    ASSERT_EQ(game.round.pieces.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(isDirt(game.round.pieces[i]), i == 4) << i;
        EXPECT_EQ(colorNumber(shirtOf(game.round.pieces[i])->getColor()), i) << i;
    }
}

// Compares the layout with fixed numbers, so a changed constant shows up here even though the
// other tests take their expectations from roundLayout().
TEST(DirtyClothRound, LayoutFollowsTheCellSize) {
    struct Case {
        const char* name;
        engine::Size screen;
        bool easy;
        float cell, cellWidth, x0, y0, instructionY;
        Vec2 first, sixth, last, basket;
        float basketHeight;
    };
    // The first and last case are bound by height, 720 / 4.5 = 160 and 500 / 4.5 = 111.1. The easy
    // one is bound by width, as 720 / 3.5 = 205.7 is more than the 193.6 that seven columns allow.
    // It has a single row, so its sixth and last shirts are the same.
    const Case cases[] = {
        {"height-bound",
         {1280, 720},
         false,
         160,
         151.11111f,
         148.88889f,
         228.8f,
         649.6f,
         {224.44444f, 308.8f},
         {1055.55556f, 308.8f},
         {1055.55556f, 484.8f},
         {640, 96},
         176},
        {"width-bound easy",
         {1280, 720},
         true,
         193.61345f,
         182.85715f,
         45.71427f,
         316.98151f,
         622.46722f,
         {137.14285f, 413.78824f},
         {1142.85718f, 413.78824f},
         {1142.85718f, 413.78824f},
         {640, 116.16807f},
         212.97479f},
        {"low screen",
         {1280, 500},
         false,
         111.11111f,
         104.93827f,
         298.95062f,
         158.88889f,
         451.11111f,
         {351.41975f, 214.44444f},
         {928.58025f, 214.44444f},
         {928.58025f, 336.66667f},
         {640, 66.66667f},
         122.22223f},
    };
    for (const Case& c : cases) {
        auto l = DirtyClothGame::roundLayout(c.screen, c.easy);
        // The layout mixes float and double, so the values are compared with a small tolerance.
        EXPECT_NEAR(l.cell, c.cell, 1e-3) << c.name;
        EXPECT_NEAR(l.cellWidth, c.cellWidth, 1e-3) << c.name;
        EXPECT_NEAR(l.gridOrigin.x, c.x0, 1e-3) << c.name;
        EXPECT_NEAR(l.gridOrigin.y, c.y0, 1e-3) << c.name;
        EXPECT_NEAR(l.instructionY, c.instructionY, 1e-3) << c.name;
        EXPECT_NEAR(l.basketHeight, c.basketHeight, 1e-3) << c.name;
        ASSERT_EQ(l.shirts.size(), c.easy ? 6u : 12u) << c.name;
        // The first shirt, the end of the lowest row, the end of the top row and the basket fix
        // the origin and the step both ways.
        const std::pair<Vec2, Vec2> points[] = {{l.shirts[0], c.first},
                                                {l.shirts[5], c.sixth},
                                                {l.shirts.back(), c.last},
                                                {l.basket, c.basket}};
        for (size_t p = 0; p < std::size(points); ++p) {
            EXPECT_NEAR(points[p].first.x, points[p].second.x, 1e-3) << c.name << " point " << p;
            EXPECT_NEAR(points[p].first.y, points[p].second.y, 1e-3) << c.name << " point " << p;
        }
    }
}

TEST(DirtyClothGame, TheBasketStandsAtItsPlaceWithTheFrontOverIt) {
    Game game(false);
    auto l = DirtyClothGame::roundLayout({1280, 720}, false);
    ASSERT_NE(game.round.basket, nullptr);
    ASSERT_NE(game.round.front, nullptr);
    for (const engine::Sprite* s : {game.round.basket, game.round.front}) {
        // The front has the same place and scale as the basket; an offset would show as a gap when
        // a shirt sinks between them.
        EXPECT_EQ(s->getPosition(), l.basket) << s->getPictureName();
        EXPECT_FLOAT_EQ(s->getScale(), l.basketHeight / kBasketHeight) << s->getPictureName();
    }
    // Levels 17 and 19 leave 18 free for a shirt that sinks in.
    EXPECT_EQ(game.round.basket->getLocalZOrder(), 17);
    EXPECT_EQ(game.round.front->getLocalZOrder(), 19);
    // Without a tag the basket cannot be taken for a piece when pieces are looked up by tag.
    EXPECT_EQ(game.round.basket->getTag(), engine::Node::kNoTag);
}

TEST(DirtyClothGame, ShowsTheVietnameseInstructionAndSpeaksTheRoundVoice) {
    Game game(false);
    auto* label = static_cast<engine::Label*>(game.harness.find(
        [](const engine::Node& n) { return dynamic_cast<const engine::Label*>(&n) != nullptr; }));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Bỏ tất cả áo bẩn vào giỏ.");
    // 720 less half of the instruction's band: 352 * 0.4 / 2 = 70.4.
    EXPECT_NEAR(label->getPositionY(), 649.6f, 1e-3);
    EXPECT_EQ(label->getParent()->getLocalZOrder(), 99);
    // The whole log is compared, so another sound in the first second would fail the test too.
    EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed(),
              std::vector<std::string>{"res/snd/DirtyClothGame.mp3"});
}

TEST(DirtyClothGame, APickedShirtIsDrawnOverTheBasketFrontAndEveryOtherShirt) {
    // Code 10 is a dirty shirt of colour 1, which makes piece 1 the one to carry.
    Game game(true, plainShirts({0, 10, 2, 3, 4, 5}));
    engine::Sprite* shirt = game.round.pieces[1];
    game.harness.press(shirt->getPosition());
    // The press alone lifts the shirt to the top level, before it has moved.
    EXPECT_EQ(shirt->getLocalZOrder(), 20);
    game.harness.move(game.round.basket->getPosition());
    EXPECT_GT(shirt->getLocalZOrder(), game.round.front->getLocalZOrder());
}

// The three ways to miss: a shirt without a target, a place outside the basket, and no move at
// all. They must end alike, with the shirt back at its place, level and tag and one wrong sound.
TEST(DirtyClothGame, OnlyADirtyShirtOnTheBasketIsARightDrop) {
    struct Case {
        const char* name;
        int shirt;  // 1 is dirty, 0 clean
        Vec2 (*where)(const Round&, const engine::Sprite&);
    };
    const Case cases[] = {
        {"clean shirt on the basket", 0,
         [](const Round& r, const engine::Sprite&) { return r.basket->getPosition(); }},
        {"dirty shirt beside the basket", 1,
         [](const Round& r, const engine::Sprite&) {
             engine::Rect box = r.basket->getBoundingBox();
             // Five units past the right edge at half height: just outside the box, though the
             // shirt's picture still overlaps the basket.
             return box.origin + Vec2(box.size.width + 5, 0.5f * box.size.height);
         }},
        {"dirty shirt let go where it lies", 1,
         [](const Round&, const engine::Sprite& s) { return s.getPosition(); }},
    };
    for (const Case& c : cases) {
        Game game(true, plainShirts({0, 10, 2, 3, 4, 5}));
        engine::Sprite* shirt = game.round.pieces[c.shirt];
        const Vec2 start = shirt->getPosition();
        // Drops the round voice played at the start, so that the log below holds the drop's sounds
        // and nothing else.
        engine::AudioEngine::instance().clearLog();
        game.harness.drag(start, c.where(game.round, *shirt));
        EXPECT_NEAR((shirt->getPosition() - start).length(), 0, 1e-3) << c.name;
        EXPECT_EQ(shirt->getLocalZOrder(), 10) << c.name;
        // The old tag shows that the shirt still counts as loose and was not marked as placed.
        EXPECT_EQ(shirt->getTag(), 151 + c.shirt) << c.name;
        EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed(),
                  std::vector<std::string>{"res/snd/wrong_0.mp3"})
            << c.name;
    }
}

TEST(DirtyClothGame, ADirtyShirtJumpsIntoTheBasketBehindItsFront) {
    // Codes 10 and 13 make two shirts dirty, so the round is not yet won when the first one is in
    // the basket.
    Game game(true, plainShirts({0, 10, 2, 3, 13, 5}));
    engine::Sprite* shirt = game.round.pieces[1];
    engine::Sprite* basket = game.round.basket;
    // Near the basket's corner still counts: only the shirt's centre has to lie in it.
    const Vec2 drop = basket->getBoundingBox().origin + Vec2(1, 1);
    engine::AudioEngine::instance().clearLog();
    game.harness.drag(shirt->getPosition(), drop);
    // 151 + 1 plus the offset of 200 for a placed shirt.
    EXPECT_EQ(shirt->getTag(), 352);
    // Right after the drop the shirt is still in front of the basket; it goes behind the edge
    // later, in mid-jump.
    EXPECT_EQ(shirt->getLocalZOrder(), 20);
    // The effect's sound comes at once. The right sound follows after a delay, so it is not in the
    // log yet.
    EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed(),
              std::vector<std::string>{"res/snd/magic.mp3"});
    game.harness.advanceSeconds(0.3);
    // 0.3 seconds is the sinking delay, half the jump: the level is now between basket 17 and
    // front 19.
    EXPECT_EQ(shirt->getLocalZOrder(), 18);
    auto played = engine::AudioEngine::instance().effectsPlayed();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_TRUE(played[1].starts_with("res/snd/right_")) << played[1];
    // 0.7 seconds after the drop in all, past the 0.6 that the jump and the shrinking take.
    game.harness.advanceSeconds(0.4);
    EXPECT_EQ(shirt->getScale(), 0);
    EXPECT_NEAR(shirt->getPositionX(), basket->getPositionX(), 1e-3);
    EXPECT_NEAR(shirt->getPositionY(),
                basket->getPositionY() - 0.3f * basket->getBoundingBox().size.height, 1e-3);

    // In the basket for good: a touch there moves nothing, and the round goes on.
    game.harness.drag(shirt->getPosition(), {640, 700});
    EXPECT_NEAR(shirt->getPositionX(), basket->getPositionX(), 1e-3);
    EXPECT_EQ(shirt->getTag(), 352);
    // Longer than the 2.8 seconds after which the winning test expects the win sound, so a win
    // declared too early would be in the log.
    game.harness.advanceSeconds(3.0);
    auto afterwards = engine::AudioEngine::instance().effectsPlayed();
    EXPECT_EQ(std::count(afterwards.begin(), afterwards.end(), "res/snd/win.wav"), 0);
}

// Wins rounds with some shirts dirty, with none clean and with a seeded draw in a full round.
TEST(DirtyClothGame, CarryingEveryDirtyShirtWinsOnceAndTheCleanOnesStay) {
    struct Case {
        const char* name;
        bool easy;
        std::vector<uint32_t> draws;
    };
    // In the first case codes 10, 17 and 9 are dirty, with colours 1, 8 and 0. They include both
    // ends of the dirty range.
    const Case cases[] = {
        {"some dirty", true, plainShirts({0, 10, 2, 17, 4, 9})},
        {"all dirty", true, plainShirts({9, 10, 11, 12, 13, 14})},
        {"from a seed", false, {}},
    };
    for (const Case& c : cases) {
        Game game(c.easy, c.draws);
        // Keeps the clean shirts' places from before the win, to show that neither the other drags
        // nor the end of the round moves them.
        std::vector<std::pair<engine::Sprite*, Vec2>> clean;
        for (engine::Sprite* piece : game.round.pieces) {
            // The pointers were collected before the first drag, so the changed tags of placed
            // shirts do not disturb the loop.
            if (isDirt(piece))
                game.harness.drag(piece->getPosition(), game.round.basket->getPosition());
            else
                clean.push_back({piece, piece->getPosition()});
        }
        game.harness.advanceSeconds(2.8);
        auto* dim = game.harness.find([](const engine::Node& n) {
            // The end of the round lays a colour layer over the screen at this level, and it is
            // looked for by type and level together.
            return dynamic_cast<const engine::ColorLayer*>(&n) && n.getLocalZOrder() == 1000;
        });
        EXPECT_NE(dim, nullptr) << c.name;
        auto played = engine::AudioEngine::instance().effectsPlayed();
        // Exactly one: the shirts placed before the last must not win, and the last must not win
        // twice.
        EXPECT_EQ(std::count(played.begin(), played.end(), "res/snd/win.wav"), 1) << c.name;
        for (auto [piece, at] : clean) {
            EXPECT_EQ(piece->getPosition(), at) << c.name;
            // Loose tags stay below 163 and placed ones start at 351, so this tells that no clean
            // shirt was marked as placed.
            EXPECT_LT(piece->getTag(), 200) << c.name;
        }
    }
}

// Opens the game by its name through the registry and expects the game's layer as the scene's
// first child.
TEST(DirtyClothGame, TheRegistryOpensIt) {
    engine::testing::Harness harness;
    auto scene = createGameScene("DirtyClothGame");
    ASSERT_NE(scene, nullptr);
    // The next line takes the first child, which needs a list that is not empty.
    ASSERT_FALSE(scene->getChildren().empty());
    EXPECT_NE(dynamic_cast<DirtyClothGame*>(scene->getChildren().front().get()), nullptr);
}

}  // namespace
}  // namespace tandorel
