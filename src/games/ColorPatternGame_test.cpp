/*
 * Plays the game in a simulated 1280 x 720 window and checks the nodes and sounds that result.
 * `Game` starts a seeded round and lets it grow in, `readBoard` collects its sprites, and
 * `rightCellFor` works out the correct target from colours and positions alone, without using the
 * game's private lookup. The tests then drag squares and compare positions, tags, z-orders and the
 * audio log. Layout numbers are checked directly through `roundLayout`, with no scene.
 */
#include "games/ColorPatternGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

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

constexpr float kShadowHeight = 64;

// The square smaller than its shadow, so that the scale shows which one set it.
void registerPictures() {
    // Pictures are registered in memory under the paths the game loads, so this has to run before
    // a scene is created.
    auto& files = engine::FileUtils::instance();
    files.addMemoryFile("res/pattern/square.png", engine::testing::solidPng(56, 56));
    files.addMemoryFile("res/pattern/square_shadow.png",
                        engine::testing::solidPng(64, static_cast<int>(kShadowHeight)));
}

// Turns a tint back into its colour number, or -1 for a tint that is not in the table, which the
// round test checks for.
int colorNumber(engine::Color3 tint) {
    for (size_t k = 0; k < kColorTable.size(); ++k) {
        if (kColorTable[k].color == tint)
            return static_cast<int>(k);
    }
    return -1;
}

// The pointers are borrowed from the scene, so a board is usable only while the harness that runs
// that scene is alive.
struct Board {
    engine::Node* gameNode = nullptr;
    std::vector<engine::Sprite*> loose;       // by tag 101 + i
    std::vector<engine::Sprite*> emptyCells;  // by tag 151 + i
    std::vector<engine::Sprite*> pattern;     // the untagged coloured squares
};

// Finds the game node as the parent of the instruction label. Without a label the board comes back
// empty, which the size checks or null checks in the tests then report.
Board readBoard(const engine::testing::Harness& harness) {
    Board board;
    auto* label = harness.find(
        [](const engine::Node& n) { return dynamic_cast<const engine::Label*>(&n) != nullptr; });
    board.gameNode = label ? label->getParent() : nullptr;
    if (!board.gameNode)
        return board;
    // Counts up until a tag is missing. A placed square has a tag from 301 up, so the board has to
    // be read before any square is dropped correctly.
    for (int i = 0; auto* n = board.gameNode->getChildByTag(101 + i); ++i)
        board.loose.push_back(static_cast<engine::Sprite*>(n));
    for (int i = 0; auto* n = board.gameNode->getChildByTag(151 + i); ++i)
        board.emptyCells.push_back(static_cast<engine::Sprite*>(n));
    // These squares have no tag, so tag and picture name tell them apart from the loose ones and
    // from the shadows. They come in child order, and tests that need a certain cell search by
    // position.
    for (const auto& child : board.gameNode->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (sprite && sprite->getTag() == engine::Node::kNoTag &&
            sprite->getPictureName() == "res/pattern/square.png")
            board.pattern.push_back(sprite);
    }
    return board;
}

// The empty cell at the place the loose square's colour has in the pattern.
engine::Sprite* rightCellFor(const Board& board, const engine::Sprite& loose, float cell) {
    for (engine::Sprite* p : board.pattern) {
        if (p->getColor() != loose.getColor())
            continue;
        // The empty grid is the pattern moved five cells to the right. With a cell of 128, a
        // pattern square at x = 192 belongs to the empty cell at x = 832. The comparison below
        // allows for float rounding.
        Vec2 place = p->getPosition() + Vec2(5 * cell, 0);
        for (engine::Sprite* e : board.emptyCells) {
            if ((e->getPosition() - place).length() < 1e-3f)
                return e;
        }
    }
    return nullptr;
}

// Setting and seed are written before `runScene`, because the round is drawn while the scene is
// being created. The one second that follows is the growing time, so scales and bounding boxes are
// final when the board is read.
struct Game {
    explicit Game(bool easy = false, uint32_t seed = 5) : harness({1280, 720}) {
        registerPictures();
        writeSetting(settings::kEasyRounds, easy);
        harness.setRandomSeed(seed);
        harness.runScene(ColorPatternGame::createScene());
        harness.advanceSeconds(1.0);
        board = readBoard(harness);
        cell = ColorPatternGame::roundLayout({1280, 720}, easy).cell;
    }
    engine::testing::Harness harness;
    Board board;
    float cell = 0;
};

TEST(ColorPatternRound, KeepsItsRulesOverManySeeds) {
    for (bool easy : {false, true}) {
        for (uint32_t seed = 1; seed <= 100; ++seed) {
            Game game(easy, seed);
            const Board& board = game.board;
            const size_t n = easy ? 6 : 9;
            ASSERT_EQ(board.loose.size(), n) << seed << easy;
            ASSERT_EQ(board.emptyCells.size(), n) << seed << easy;
            ASSERT_EQ(board.pattern.size(), n) << seed << easy;

            // Multisets keep duplicates, so comparing them also catches a colour that appears
            // twice in one row and once in the other. Copying into a set drops duplicates, so a
            // set of size n proves the colours distinct.
            std::multiset<int> patternColors, looseColors;
            for (engine::Sprite* p : board.pattern)
                patternColors.insert(colorNumber(p->getColor()));
            for (engine::Sprite* l : board.loose)
                looseColors.insert(colorNumber(l->getColor()));
            // Distinct colours, each once in the pattern and once in the loose row.
            EXPECT_EQ(std::set<int>(patternColors.begin(), patternColors.end()).size(), n) << seed;
            EXPECT_EQ(patternColors, looseColors) << seed << easy;
            EXPECT_FALSE(patternColors.count(-1)) << seed;
            if (!easy) {
                // Nine cells and nine colours leave no choice, so a normal round must show each
                // colour number once.
                EXPECT_EQ(patternColors, (std::multiset<int>{0, 1, 2, 3, 4, 5, 6, 7, 8})) << seed;
            }

            for (engine::Sprite* s : board.loose) {
                // The expected scale is 128 / 64 = 2. Had the 56-pixel square set it, the result
                // would be about 2.29.
                EXPECT_FLOAT_EQ(s->getScale(), game.cell / kShadowHeight) << seed;
                EXPECT_EQ(s->getLocalZOrder(), 10) << seed;
                EXPECT_NE(rightCellFor(board, *s, game.cell), nullptr) << seed;
            }
        }
    }
}

// Forty rounds of nine cells give 360 comparisons. About 40 matches are expected and 90 would
// fail, whereas shuffling both rows together would give 360.
TEST(ColorPatternRound, ThePatternAndTheLooseRowAreShuffledApart) {
    int sameColorAtSamePlace = 0, cells = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Game game(false, seed);
        auto layout = ColorPatternGame::roundLayout({1280, 720}, false);
        for (int i = 0; i < 9; ++i) {
            // Looks the pattern square up by its place, since its index in `board.pattern` is not
            // promised to be its cell number. The loose squares were read by tag, so `loose[i]` is
            // number i.
            auto at = std::find_if(
                game.board.pattern.begin(), game.board.pattern.end(), [&](engine::Sprite* p) {
                    return (p->getPosition() - layout.patternSquares[i]).length() < 1e-3f;
                });
            ASSERT_NE(at, game.board.pattern.end()) << seed << " cell " << i;
            sameColorAtSamePlace += (*at)->getColor() == game.board.loose[i]->getColor();
            ++cells;
        }
    }
    // Independent shuffles agree about one cell in nine.
    EXPECT_LT(sameColorAtSamePlace, cells / 4);
}

TEST(ColorPatternRound, LayoutFollowsTheCellSize) {
    struct Case {
        const char* name;
        engine::Size screen;
        bool easy;
        float cell, x0, y0, instructionY;
        Vec2 pattern0, pattern5, empty0, empty5, loose0, looseLast;
    };
    // The width sets the cell in the first and last case, the height in the second: 500 / 5 = 100
    // is less than 1280 / 10 = 128. There 200 of the height is left over, so y0 = 0.6 * 200 = 120
    // and the instruction is at 500 - 0.2 * 200 = 460.
    const Case cases[] = {
        {"width-bound",
         {1280, 720},
         false,
         128,
         128,
         201.6f,
         652.8f,
         {192, 265.6f},
         {448, 393.6f},
         {832, 265.6f},
         {1088, 393.6f},
         {128, 100.8f},
         {1152, 100.8f}},
        {"height-bound",
         {1280, 500},
         false,
         100,
         240,
         120,
         460,
         {290, 170},
         {490, 270},
         {790, 170},
         {990, 270},
         {240, 60},
         {1040, 60}},
        {"easy",
         {1280, 720},
         true,
         128,
         128,
         278.4f,
         627.2f,
         {192, 342.4f},
         {448, 470.4f},
         {832, 342.4f},
         {1088, 470.4f},
         {320, 139.2f},
         {960, 139.2f}},
    };
    for (const Case& c : cases) {
        auto l = ColorPatternGame::roundLayout(c.screen, c.easy);
        EXPECT_NEAR(l.cell, c.cell, 1e-3) << c.name;
        EXPECT_NEAR(l.gridOrigin.x, c.x0, 1e-3) << c.name;
        EXPECT_NEAR(l.gridOrigin.y, c.y0, 1e-3) << c.name;
        EXPECT_NEAR(l.instructionY, c.instructionY, 1e-3) << c.name;
        const size_t n = c.easy ? 6 : 9;
        ASSERT_EQ(l.patternSquares.size(), n) << c.name;
        ASSERT_EQ(l.emptyCells.size(), n) << c.name;
        ASSERT_EQ(l.looseSquares.size(), n) << c.name;
        // Cell 5 is the third column of the second row, so it checks both directions at once and
        // exists in both difficulties. The last loose square is number 8 or 5, which checks the
        // indent of the easy row.
        const std::pair<Vec2, Vec2> points[] = {
            {l.patternSquares[0], c.pattern0}, {l.patternSquares[5], c.pattern5},
            {l.emptyCells[0], c.empty0},       {l.emptyCells[5], c.empty5},
            {l.looseSquares[0], c.loose0},     {l.looseSquares.back(), c.looseLast}};
        for (size_t p = 0; p < std::size(points); ++p) {
            EXPECT_NEAR(points[p].first.x, points[p].second.x, 1e-3) << c.name << " point " << p;
            EXPECT_NEAR(points[p].first.y, points[p].second.y, 1e-3) << c.name << " point " << p;
        }
    }
}

TEST(ColorPatternGame, ShowsTheVietnameseInstructionAndSpeaksTheRoundVoice) {
    Game game;
    auto* label = static_cast<engine::Label*>(game.harness.find(
        [](const engine::Node& n) { return dynamic_cast<const engine::Label*>(&n) != nullptr; }));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Sắp xếp màu sắc theo thứ tự bên trái.");
    EXPECT_EQ(label->getPosition(), Vec2(640, 652.8f));
    EXPECT_EQ(label->getParent()->getLocalZOrder(), 99);
    // Compares the whole log, so any further sound in the first second would also fail.
    EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed(),
              std::vector<std::string>{"res/snd/ColorPatternGame.mp3"});
}

TEST(ColorPatternGame, EveryOtherReleaseIsAWrongDrop) {
    struct Case {
        // A plain function pointer is enough because none of the lambdas below captures anything.
        const char* name;
        // Where the square is let go, from the board and the square.
        Vec2 (*where)(const Board&, const engine::Sprite&, engine::Sprite& right);
    };
    const Case cases[] = {
        {"another colour's empty cell",
         [](const Board& b, const engine::Sprite&, engine::Sprite& right) {
             // Takes the first empty cell, or the second when the first happens to be the right
             // one, so the target is wrong for any seed.
             return (b.emptyCells[0] == &right ? b.emptyCells[1] : b.emptyCells[0])->getPosition();
         }},
        {"its colour's pattern square",
         [](const Board& b, const engine::Sprite& s, engine::Sprite&) {
             return (*std::find_if(
                         b.pattern.begin(), b.pattern.end(),
                         [&](engine::Sprite* p) { return p->getColor() == s.getColor(); }))
                 ->getPosition();
         }},
        {"the empty space",
         [](const Board&, const engine::Sprite&, engine::Sprite&) { return Vec2(640, 20); }},
        {"where it lies",
         [](const Board&, const engine::Sprite& s, engine::Sprite&) { return s.getPosition(); }},
    };
    for (const Case& c : cases) {
        // A new game for each case keeps the outcome of one drop from affecting the next.
        Game game;
        engine::Sprite* square = game.board.loose[3];
        engine::Sprite* right = rightCellFor(game.board, *square, game.cell);
        ASSERT_NE(right, nullptr);
        const Vec2 start = square->getPosition();
        // Clears the round voice from the log, leaving only what the drop itself plays.
        engine::AudioEngine::instance().clearLog();
        game.harness.drag(start, c.where(game.board, *square, *right));
        EXPECT_NEAR((square->getPosition() - start).length(), 0, 1e-3) << c.name;
        EXPECT_EQ(square->getLocalZOrder(), 10) << c.name;
        // The tag is still 101 + 3, so the square counts as loose and can be dragged again.
        EXPECT_EQ(square->getTag(), 104) << c.name;
        EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed(),
                  std::vector<std::string>{"res/snd/wrong_0.mp3"})
            << c.name;
    }
}

TEST(ColorPatternGame, ARightDropSnapsInAndSpeaksTheColourInsteadOfARightSound) {
    Game game;
    engine::Sprite* square = game.board.loose[3];
    engine::Sprite* right = rightCellFor(game.board, *square, game.cell);
    ASSERT_NE(right, nullptr);
    // Near the cell's corner still counts: only the square's centre has to lie on it.
    engine::Rect box = right->getBoundingBox();
    engine::AudioEngine::instance().clearLog();
    // One unit inside the corner puts the square's centre 63 units from the cell's centre on each
    // axis, with a cell of 128.
    game.harness.drag(square->getPosition(), box.origin + Vec2(1, 1));
    // 101 + 3 plus the placed offset of 200.
    EXPECT_EQ(square->getTag(), 304);
    EXPECT_EQ(square->getLocalZOrder(), 20);
    EXPECT_EQ(square->getPosition(), right->getPosition());
    EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed(),
              std::vector<std::string>{"res/snd/magic.mp3"});

    // The colour's name is delayed by 0.03 s, so it is missing from the first check and needs time
    // to pass before the second.
    game.harness.advanceSeconds(0.5);
    const std::string name =
        "res/items/color/" + std::string(kColorTable[colorNumber(square->getColor())].nameVoice);
    EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed(),
              (std::vector<std::string>{"res/snd/magic.mp3", name}));

    // Placed for good: a touch on it moves nothing.
    game.harness.drag(square->getPosition(), {640, 20});
    EXPECT_EQ(square->getPosition(), right->getPosition());
    EXPECT_EQ(square->getLocalZOrder(), 20);
}

TEST(ColorPatternGame, FillingTheGridWinsOnceAndColourNamesIgnoreTheVoiceSwitch) {
    for (bool easy : {false, true}) {
        // Builds the harness by hand instead of using `Game`, because the voice switch also has to
        // be written before the scene is created.
        engine::testing::Harness harness({1280, 720});
        registerPictures();
        writeSetting(settings::kEasyRounds, easy);
        writeSetting(settings::kVoiceEnabled, false);
        harness.setRandomSeed(9);
        harness.runScene(ColorPatternGame::createScene());
        harness.advanceSeconds(1.0);
        Board board = readBoard(harness);
        const float cell = ColorPatternGame::roundLayout({1280, 720}, easy).cell;
        // The pointers read before the first drop stay usable although each right drop changes the
        // square's tag.
        for (engine::Sprite* s : board.loose) {
            engine::Sprite* right = rightCellFor(board, *s, cell);
            ASSERT_NE(right, nullptr) << easy;
            harness.drag(s->getPosition(), right->getPosition());
        }
        harness.advanceSeconds(2.8);
        auto* dim = harness.find([](const engine::Node& n) {
            return dynamic_cast<const engine::ColorLayer*>(&n) && n.getLocalZOrder() == 1000;
        });
        EXPECT_NE(dim, nullptr) << easy;
        auto played = engine::AudioEngine::instance().effectsPlayed();
        EXPECT_EQ(std::count(played.begin(), played.end(), "res/snd/win.wav"), 1) << easy;
        // With the voice off the round voice must not play, yet the count below still expects one
        // colour name for every square.
        EXPECT_EQ(std::count(played.begin(), played.end(), "res/snd/ColorPatternGame.mp3"), 0);
        auto names = std::count_if(played.begin(), played.end(), [](const std::string& p) {
            return p.starts_with("res/items/color/");
        });
        EXPECT_EQ(names, static_cast<long>(board.loose.size())) << easy;
        // The last drop starts gameover at once: its colour name 0.03 s later,
        // the win sound 0.3 s after the drop.
        const auto& log = engine::AudioEngine::instance().log();
        // Searches from the back to get the name that belongs to the last drop, as every earlier
        // drop has logged one too.
        auto lastName = std::find_if(log.rbegin(), log.rend(), [](const auto& entry) {
            return entry.path.starts_with("res/items/color/");
        });
        auto win = std::find_if(log.begin(), log.end(),
                                [](const auto& entry) { return entry.path == "res/snd/win.wav"; });
        // Both iterators are dereferenced next, so a missing sound has to stop the test here.
        ASSERT_TRUE(lastName != log.rend() && win != log.end()) << easy;
        // 0.3 - 0.03 = 0.27, with a tolerance of 0.02 s.
        EXPECT_NEAR(win->time - lastName->time, 0.27, 0.02) << easy;
    }
}

// Opens the game by its name, as a string, and expects the game layer to be the scene's first
// child. The asserts come first because `front()` on an empty list is undefined.
TEST(ColorPatternGame, TheRegistryOpensIt) {
    engine::testing::Harness harness;
    auto scene = createGameScene("ColorPatternGame");
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(scene->getChildren().empty());
    EXPECT_NE(dynamic_cast<ColorPatternGame*>(scene->getChildren().front().get()), nullptr);
}

}  // namespace
}  // namespace tandorel
