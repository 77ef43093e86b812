#include "games/ColorPatternGame.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/GameApp.h"
#include "app/SceneFactory.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/nodes/Sprite.h"
#include "games/frame/ColorTable.h"
#include "games/frame/Grow.h"

namespace tandorel {
namespace {

// The instruction in every language of the frame's table; the game shows
// entry 2, its Vietnamese sentence.
constexpr std::array<std::string_view, 12> kInstructionTexts{
    "رتّب الألوان بنفس ترتيب الجهة اليسرى.",
    "Organize as cores na mesma ordem da esquerda.",
    "Sắp xếp màu sắc theo thứ tự bên trái.",
    "رنگ‌ها را به ترتیب سمت چپ بچینید.",
    "Range les couleurs dans l'ordre de gauche.",
    "Ordne die Farben wie links an.",
    "ひだりと おなじ じゅんばんに いろを ならべよう。",
    "왼쪽과 같은 순서로 색깔을 놓아요.",
    "Разложи цвета в том же порядке, что и слева.",
    "按照左边的顺序排列颜色。",
    "Ordena los colores como a la izquierda.",
    "按照左邊的順序排列顏色。",
};

constexpr const char* kSquarePicture = "res/pattern/square.png";
constexpr const char* kShadowPicture = "res/pattern/square_shadow.png";
constexpr const char* kColorNameFolder = "res/items/color/";

// These counts must equal rows times columns, 3 * 3 and 2 * 3, because `buildCell` uses an index
// into `pieces` to read the layout lists.
constexpr int kPatternCells = 9;
constexpr int kEasyPatternCells = 6;

constexpr int kBoardZ = 10;
constexpr int kPlacedZ = 20;
// Added to the tag of a placed square, so that loose square 3 goes from 101 + 3 = 104 to 304.
constexpr int kPlacedTagOffset = 200;

// From a right drop to the colour's name.
constexpr double kColorNameDelay = 0.03;

// The screen is this many cells wide, and this many cells high above the
// pattern's rows.
constexpr float kScreenWidthInCells = 10;
constexpr float kScreenHeightInCells = 5, kEasyScreenHeightInCells = 4;
constexpr int kRows = 3, kEasyRows = 2;
// The two grids with the gap between them.
constexpr float kBoardWidthInCells = 8;
// The empty grid's first column, in cells from the pattern's first.
constexpr double kEmptyGridOffset = 5;
// The loose row starts this many cells in from the board's left edge.
constexpr double kEasyLooseRowIndent = 1.5;
// Parts of the height left over by the grids: below them, and the band
// above them that holds the instruction.
constexpr double kBelowGrids = 0.6;
constexpr double kInstructionBand = 0.4;

}  // namespace

ColorPatternGame::RoundLayout ColorPatternGame::roundLayout(engine::Size visibleSize, bool easy) {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    RoundLayout layout;
    // The tighter screen side decides: 1280 x 720 gives min(128, 144) = 128, and 1280 x 500 gives
    // min(128, 100) = 100.
    layout.cell = std::min(w / kScreenWidthInCells,
                           h / (easy ? kEasyScreenHeightInCells : kScreenHeightInCells));
    layout.rows = easy ? kEasyRows : kRows;
    const float c = layout.cell;
    // At least two cells of height remain in both difficulties, since h is at least rows + 2
    // cells. That makes y0 at least 1.2 cells, enough for the loose row to fit below the grids.
    const float leftOver = h - layout.rows * c;
    const float x0 = (w - kBoardWidthInCells * c) * 0.5f;
    const float y0 = static_cast<float>(leftOver * kBelowGrids);
    layout.gridOrigin = {x0, y0};
    layout.instructionY = static_cast<float>(h + leftOver * -kInstructionBand * 0.5);

    const int cells = layout.rows * kColumns;
    const double e = easy ? kEasyLooseRowIndent : 0;
    for (int i = 0; i < cells; ++i) {
        const double column = i % kColumns;
        // The integer division must happen before the conversion to double, or the rows would
        // slant. Row 0 is the lowest: on a normal 1280 x 720 round, cell 5 has column 2 and row 1,
        // so its pattern square is at (448, 393.6).
        const double row = i / kColumns;
        const double y = y0 + 0.5 * c + row * c;
        layout.patternSquares.push_back(
            {static_cast<float>(x0 + 0.5 * c + column * c), static_cast<float>(y)});
        layout.emptyCells.push_back(
            {static_cast<float>(x0 + (kEmptyGridOffset + 0.5) * c + column * c),
             static_cast<float>(y)});
        // There is no half-cell shift here, so nine squares have their centres from the board's
        // left edge to its right edge, 8 cells apart. In an easy round the six centres run from
        // 1.5 to 6.5 cells, which is again centred on the board.
        layout.looseSquares.push_back(
            {static_cast<float>(x0 + (i + e) * c), static_cast<float>(0.5 * y0)});
    }
    return layout;
}

engine::RefPtr<engine::Scene> ColorPatternGame::createScene() {
    return sceneWithLayer<ColorPatternGame>();
}

ColorPatternGame::ColorPatternGame()
    : frame(*this,
            {
                .gameName = kEntry.name,
                .createScene = &ColorPatternGame::createScene,
                .roundVoice = std::string(kEntry.voice),
                .instructionTexts = kInstructionTexts,
                .pieceTagBase = 101,
                .targetTagBase = 151,
                .returnZ = ZRule::set(kBoardZ),
                .placedTagOffset = kPlacedTagOffset,
                .pieceCounts = {kPatternCells, kEasyPatternCells},
                .drag = {
                    .pieceCount = [this] { return static_cast<int>(pieces.size()); },
                    .targetOf = [this](int index) { return frame.target(patternCellOf(index)); },
                    .isRightDrop =
                        [](const engine::Node& square, const engine::Node& emptyCell) {
                            return emptyCell.getBoundingBox().containsPoint(square.getPosition());
                        },
                    .rightAction =
                        [this](int index, engine::Node& square, engine::Node& emptyCell) {
                            rightAction(index, square, emptyCell);
                        },
                },
            }) {
    for (int d = 0; d < kPatternCells; ++d)
        pieces.push_back({d, d});
    for (size_t k = 0; k < colorTable.size(); ++k)
        colorTable[k] = kColorTable[k].color;
}

bool ColorPatternGame::init() {
    if (!Layer::init())
        return false;
    frame.buildFrame();
    createNewGame();
    // Listeners are attached after the first round has been built, so the board and `pieces` are
    // already filled when they start.
    frame.attachListeners();
    return true;
}

void ColorPatternGame::createNewGame() {
    frame.beginRound();
    // The normal round uses every colour, so it only reorders the constructor's cells.
    if (frame.isEasyRound())
        drawEasyColors();
    shuffleColors();
    RoundLayout layout = roundLayout(frame.getVisibleSize(), frame.isEasyRound());
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
        buildCell(i, layout);
    frame.finishRound(layout.instructionY);
}

// Draws again whenever a colour is already taken, so the six colours differ. The loop can end
// because there are nine colours to choose from. Both fields get the same colour, which leaves all
// the mixing to `shuffleColors`.
void ColorPatternGame::drawEasyColors() {
    pieces.clear();
    const uint32_t colors = static_cast<uint32_t>(colorTable.size());
    for (int i = 0; i < kEasyPatternCells; ++i) {
        int d = static_cast<int>(engine::random32() % colors);
        while (std::any_of(pieces.begin(), pieces.end(),
                           [d](const ColorPair& p) { return p.pattern == d; }))
            d = static_cast<int>(engine::random32() % colors);
        pieces.push_back({d, d});
    }
}

void ColorPatternGame::shuffleColors() {
    const uint32_t n = static_cast<uint32_t>(pieces.size());
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t r = engine::random32() % n;
        // Swaps one field only, and the next swap draws its own partner. This separates the two
        // orders while each field keeps exactly the colours it had.
        std::swap(pieces[i].pattern, pieces[r].pattern);
        r = engine::random32() % n;
        std::swap(pieces[i].piece, pieces[r].piece);
    }
}

void ColorPatternGame::buildCell(int i, const RoundLayout& layout) {
    engine::Node& board = frame.getGameNode();
    const FrameSettings& settings = frame.getSettings();

    auto shadow = engine::Sprite::create(kShadowPicture);
    shadow->setPosition(layout.patternSquares[i]);
    board.addChild(shadow, kBoardZ);
    // The round's first shadow sets the size of every square.
    if (frame.getItemScale() < 0)
        frame.setItemScale(layout.cell / shadow->getContentSize().height);
    // The scale comes from the shadow's height, so a square picture smaller than its shadow stays
    // smaller on the board. With a cell of 128 and a shadow 64 high, it is 2.
    const float scale = frame.getItemScale();
    growTo(*shadow, scale);

    auto square = engine::Sprite::create(kSquarePicture);
    square->setColor(colorTable[pieces[i].pattern]);
    square->setPosition(layout.patternSquares[i]);
    board.addChild(square, kBoardZ);
    growTo(*square, scale);

    auto emptyCell = engine::Sprite::create(kShadowPicture);
    emptyCell->setPosition(layout.emptyCells[i]);
    // Tagged by cell number so that the frame can look it up as a target. The pattern's shadow and
    // square above get no tag and therefore are not targets.
    board.addChild(emptyCell, kBoardZ, settings.targetTagBase + i);
    growTo(*emptyCell, scale);

    auto loose = engine::Sprite::create(kSquarePicture);
    loose->setColor(colorTable[pieces[i].piece]);
    loose->setPosition(layout.looseSquares[i]);
    board.addChild(loose, kBoardZ, settings.pieceTagBase + i);
    growTo(*loose, scale);
}

// Goes from the loose square's colour to the cell showing it in the pattern. If square 0 has
// colour 4 and `pieces[7].pattern` is 4, the result is 7. A match exists as long as both fields
// hold the same colours; without one the result would be `pieces.size()`, which is no valid cell.
int ColorPatternGame::patternCellOf(int index) const {
    const int color = pieces[index].piece;
    auto cell = std::find_if(pieces.begin(), pieces.end(),
                             [color](const ColorPair& p) { return p.pattern == color; });
    return static_cast<int>(cell - pieces.begin());
}

void ColorPatternGame::rightAction(int index, engine::Node& square, engine::Node& emptyCell) {
    const int cell = patternCellOf(index);
    square.setLocalZOrder(kPlacedZ);
    // Snaps the square to the cell before `countRightDrop`, which is passed the square's position
    // and so gets the cell's centre instead of the release point.
    square.setPosition(emptyCell.getPosition());
    // The colour's name, and no right sound.
    frame.countRightDrop(
        square, square.getPosition(),
        {kColorNameFolder + std::string(kColorTable[pieces[cell].pattern].nameVoice),
         kColorNameDelay, std::nullopt});
}

}  // namespace tandorel
