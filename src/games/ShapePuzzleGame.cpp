/*
 * Runs rounds of a shadow-matching puzzle on top of GameFrame, which is given callbacks that find
 * the shadow for a piece, judge a drop and carry out a right one. A round draws distinct shape
 * numbers, shuffles shadows and shapes apart, then places both from one computed layout. The
 * vector pieces ties these steps together: its index selects the screen slot and the node tag,
 * while the two numbers in an entry select the pictures. A match therefore goes by shape number,
 * not by index.
 */
#include "games/ShapePuzzleGame.h"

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
#include "games/frame/Grow.h"

namespace tandorel {
namespace {

// The instruction in every language of the frame's table; the game shows
// entry 2, its Vietnamese sentence.
constexpr std::array<std::string_view, 12> kInstructionTexts{
    "حرّك الأشكال إلى أماكنها الصحيحة.",
    "Mova as formas para o lugar certo.",
    "Di chuyển các hình vào đúng vị trí.",
    "شکل‌ها را به جای درستشان ببرید.",
    "Déplace les formes à la bonne place.",
    "Schiebe die Formen an die richtige Stelle.",
    "かたちを ただしい ばしょに うごかそう。",
    "도형을 알맞은 자리로 옮겨요.",
    "Перенеси фигуры на свои места.",
    "把图形移到正确的位置。",
    "Mueve las figuras a su lugar correcto.",
    "把圖形移到正確的位置。",
};

constexpr const char* kPictureFolder = "res/shape2/";
constexpr const char* kShadowSuffix = "_shadow.png";
constexpr const char* kNameFolder = "res/items/shape/";

// Shape j carries tag 101 + j and shadow j carries 151 + j, so ten pairs take 101 to 110 and 151
// to 160 without meeting. The frame receives the same two bases, and addPair has to tag its nodes
// by them.
constexpr int kPieceTagBase = 101;
constexpr int kTargetTagBase = 151;
constexpr int kShadowZ = 10;
constexpr int kShapeZ = 11;
constexpr int kPlacedShapeZ = 20;

constexpr int kSparkleTypes = 3;

constexpr double kNameDelay = 0.03;
constexpr double kRightSoundAfterName = 0.8;

// Columns of the grid the cell is fitted to, and of the grid itself.
constexpr float kFitColumns = 6, kEasyFitColumns = 4;
constexpr int kColumns = 5, kEasyColumns = 3;
// The grid's width in cell widths; the easy grid stands a little left of the middle.
constexpr double kGridWidthInCells = 5.4, kEasyGridWidthInCells = 3.3;
constexpr float kScreenInCells = 5.5f;
constexpr float kCellWidthInHeights = 2.0f;
// Two rows of one cell height each plus the gap of 0.1 cell that kStep leaves between them.
constexpr double kPlayAreaInCells = 2.1;
constexpr double kGridRise = 0.7;
constexpr double kInstructionDrop = 0.15;
constexpr double kStep = 1.1;
// The shape rows stand at these parts of the height under the shadows.
constexpr double kFirstShapeRow = 0.21, kShapeRowStep = 0.42;

// The shape number must be an index into shapeNames, 0 to 10. Shape 2 with kShadowSuffix gives
// "res/shape2/heart_shadow.png".
std::string shapeFile(int shape, const char* suffix) {
    return kPictureFolder + std::string(ShapePuzzleGame::shapeNames[shape]) + suffix;
}

}  // namespace

// Worked example for 1200 x 660 and a full round: the height allows 660 / 5.5 = 120 and the width
// 1200 / 6 / 2 = 100, so the cell is 100 high and 200 wide. The grid is 1080 wide, which puts its
// origin at x 60 and y 0.7 * (660 - 210) = 315, and the instruction at 660 - 0.15 * 450 = 592.5.
ShapePuzzleGame::RoundLayout ShapePuzzleGame::roundLayout(engine::Size visibleSize, bool easy) {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    RoundLayout layout;
    const float c = std::min(h / kScreenInCells, w / (easy ? kEasyFitColumns : kFitColumns) * 0.5f);
    layout.cellHeight = c;
    const double cw = kCellWidthInHeights * c;
    const double gridWidth = (easy ? kEasyGridWidthInCells : kGridWidthInCells) * cw;
    const float x0 = static_cast<float>((w - gridWidth) * 0.5);
    const float y0 = static_cast<float>((h - kPlayAreaInCells * c) * kGridRise);
    layout.gridOrigin = {x0, y0};
    layout.instructionY = static_cast<float>(h - kInstructionDrop * (h - kPlayAreaInCells * c));

    const int columns = easy ? kEasyColumns : kColumns;
    const int pairs = easy ? kPairsPerEasyRound : kPairsPerRound;
    for (int j = 0; j < pairs; ++j) {
        const int col = j % columns;
        // Rows fill from the bottom up: in a full round pairs 0 to 4 form the lower row and 5 to 9
        // the upper one.
        const int row = j / columns;
        // Half a cell leads from the grid's edge to the middle of the first column. In the 1200 x
        // 660 example the columns stand at 160, 380, 600, 820 and 1040.
        const double x = x0 + 0.5 * cw + kStep * cw * col;
        layout.shadows.emplace_back(static_cast<float>(x),
                                    static_cast<float>(y0 + 0.5 * c + kStep * c * row));
        // A shape shares its column with the shadow of the same index, but its height is a
        // fraction of y0, so it stays under the grid. With y0 at 315 the rows lie at about 66 and
        // 198.
        layout.shapes.emplace_back(
            static_cast<float>(x),
            static_cast<float>(y0 * kFirstShapeRow + y0 * kShapeRowStep * row));
    }
    return layout;
}

engine::RefPtr<engine::Scene> ShapePuzzleGame::createScene() {
    return sceneWithLayer<ShapePuzzleGame>();
}

// The callbacks capture this and read pieces when they are called, so they follow each new round.
// The member pieces is declared before frame and is therefore destroyed after it, which keeps it
// alive as long as the frame holds these callbacks.
ShapePuzzleGame::ShapePuzzleGame()
    : frame(*this,
            {
                .gameName = kEntry.name,
                .createScene = &ShapePuzzleGame::createScene,
                .roundVoice = std::string(kEntry.voice),
                .instructionTexts = kInstructionTexts,
                .pieceTagBase = kPieceTagBase,
                .targetTagBase = kTargetTagBase,
                .placedTagOffset = 200,
                .pieceCounts = {kPairsPerRound, kPairsPerEasyRound},
                .drag = {
                    .pieceCount = [this] { return static_cast<int>(pieces.size()); },
                    .targetOf = [this](int piece) { return shadowOf(piece); },
                    .isRightDrop =
                        [](const engine::Node& shape, const engine::Node& shadow) {
                            // What counts is the shape's own position, a single point, and not an
                            // overlap of the two pictures.
                            return shadow.getBoundingBox().containsPoint(shape.getPosition());
                        },
                    .rightAction = [this](
                                       int piece, engine::Node& shape,
                                       engine::Node& shadow) { rightAction(piece, shape, shadow); },
                },
            }) {}

bool ShapePuzzleGame::init() {
    if (!Layer::init())
        return false;
    // The frame is built before the round because addPair puts its nodes into the frame's game
    // node; the listeners come last, when a round is already in place.
    frame.buildFrame();
    createNewGame();
    frame.attachListeners();
    return true;
}

void ShapePuzzleGame::createNewGame() {
    frame.beginRound();
    // drawShapes only tops the vector up to the wanted count, so entries left from the last round
    // would be played again.
    pieces.clear();
    drawShapes(frame.roundPieceCount());
    shufflePairs();
    RoundLayout layout = roundLayout(frame.getVisibleSize(), frame.isEasyRound());
    for (int j = 0; j < static_cast<int>(pieces.size()); ++j)
        addPair(j, layout);
    frame.finishRound(layout.instructionY);
}

// Draws again whenever a number is already taken. This ends only while count is at most
// kShapeCount; the largest round needs 10 of the 11.
void ShapePuzzleGame::drawShapes(int count) {
    while (static_cast<int>(pieces.size()) < count) {
        const int32_t s = static_cast<int32_t>(engine::random32() % kShapeCount);
        bool drawn = std::any_of(pieces.begin(), pieces.end(),
                                 [s](const ShapePair& pair) { return pair.targetValue == s; });
        if (!drawn)
            pieces.push_back({s, s});
    }
}

// Swaps shadow numbers only with shadow numbers and shape numbers only with shape numbers. Both
// columns thus keep the same set of distinct numbers, and each shape still has exactly one shadow.
void ShapePuzzleGame::shufflePairs() {
    const uint32_t count = static_cast<uint32_t>(pieces.size());
    for (uint32_t j = 0; j < count; ++j) {
        const uint32_t shadow = engine::random32() % count;
        std::swap(pieces[shadow].targetValue, pieces[j].targetValue);
        const uint32_t shape = engine::random32() % count;
        std::swap(pieces[shape].pieceValue, pieces[j].pieceValue);
    }
}

void ShapePuzzleGame::addPair(int j, const RoundLayout& layout) {
    engine::Node& gameNode = frame.getGameNode();
    auto shadow = engine::Sprite::create(shapeFile(pieces[j].targetValue, kShadowSuffix));
    shadow->setPosition(layout.shadows[j]);
    gameNode.addChild(shadow, kShadowZ, kTargetTagBase + j);
    // The round's first shadow sets the size of every picture.
    if (frame.getItemScale() < 0)
        frame.setItemScale(layout.cellHeight / shadow->getContentSize().height);
    growTo(*shadow, frame.getItemScale());

    auto shape = engine::Sprite::create(shapeFile(pieces[j].pieceValue, ".png"));
    shape->setPosition(layout.shapes[j]);
    shape->setScale(frame.getItemScale());
    gameNode.addChild(shape, kShapeZ, kPieceTagBase + j);
}

// Searches by shape number because the shuffle has parted the indices: if piece 0 is shape 4 and
// entry 3 has shadow 4, the answer is target 3.
engine::Node* ShapePuzzleGame::shadowOf(int piece) const {
    const int32_t shape = pieces[piece].pieceValue;
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
        if (pieces[i].targetValue == shape)
            return frame.target(i);
    }
    return nullptr;
}

void ShapePuzzleGame::rightAction(int piece, engine::Node& shape, engine::Node& shadow) {
    shape.setLocalZOrder(kPlacedShapeZ);
    // Snaps the shape onto the shadow first, so that the position passed on below is the shadow's
    // and not the point of the drop.
    shape.setPosition(shadow.getPosition());
    // The shadow found is the one of the shape's own name, so the name is the piece's.
    const int name = pieces[piece].pieceValue;
    frame.countRightDrop(
        shape, shape.getPosition(),
        {kNameFolder + std::string(shapeNames[name]) + ".mp3", kNameDelay, kRightSoundAfterName});
}

}  // namespace tandorel
