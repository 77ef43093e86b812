#include "games/DirtyClothGame.h"

#include <algorithm>
#include <string>

#include "app/SceneFactory.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "games/frame/ColorTable.h"
#include "games/frame/Grow.h"

namespace tandorel {
namespace {

// The instruction in every language of the frame's table; the game shows
// entry 2, its Vietnamese sentence.
constexpr std::array<std::string_view, 12> kInstructionTexts{
    "ضع كل القمصان المتسخة في السلة.",
    "Coloque todas as camisas sujas no cesto.",
    "Bỏ tất cả áo bẩn vào giỏ.",
    "همه لباس‌های کثیف را در سبد بگذارید.",
    "Mets toutes les chemises sales dans le panier.",
    "Lege alle schmutzigen Hemden in den Korb.",
    "よごれた ふくを ぜんぶ かごに いれよう。",
    "더러운 옷을 모두 바구니에 넣어요.",
    "Положи все грязные рубашки в корзину.",
    "把所有脏衣服放进篮子里。",
    "Pon todas las camisas sucias en la cesta.",
    "把所有髒衣服放進籃子裡。",
};

constexpr const char* kShirtPicture = "res/hang/shirt.png";
constexpr const char* kDirtPicture = "res/dirty/dirty.png";
constexpr const char* kBasketPicture = "res/dirty/basket.png";
constexpr const char* kBasketFrontPicture = "res/dirty/basket_front.png";
// The two parts of each pattern set, by set.
constexpr std::array<std::array<const char*, 2>, 2> kPatternParts{{
    {"res/hang/shirt_11.png", "res/hang/shirt_12.png"},
    {"res/hang/shirt_21.png", "res/hang/shirt_22.png"},
}};
// One shirt in this many is patterned.
constexpr uint32_t kPatternOdds = 3;

// Both counts are whole rows of kColumns, two rows and one. The row heights below are fitted to
// that, so a new count needs new heights.
constexpr int kShirts = 12;
constexpr int kEasyShirts = 6;

constexpr int kShirtZ = 10;
// Above the basket front and every lying shirt while dragged.
constexpr int kPickedZ = 20;
// The order from back to front is lying shirts 10, basket 17, sinking shirt 18, basket front 19,
// dragged shirt 20.
constexpr int kBasketZ = 17;
// Between the basket and its front, so that a placed shirt drops behind the edge.
constexpr int kSunkShirtZ = 18;
constexpr int kBasketFrontZ = 19;
// A dirty shirt lies under its dirt; its pattern parts over the shirt.
constexpr int kUnderDirtZ = -1;
constexpr int kFirstPartZ = 1, kSecondPartZ = 2;
// Moves a placed shirt's tag out of the loose pieces' range: shirt 1 goes from 152 to 352.
constexpr int kPlacedTagOffset = 200;

constexpr double kPlaceSeconds = 0.6;
// Half of kPlaceSeconds, so the shirt changes its level in mid-jump. It has to stay shorter than
// the jump, or the shirt would land in front of the basket's edge.
constexpr double kSinkDelay = 0.3;
constexpr float kJumpHeightOfScreen = 0.4f;
// A placed shirt lands this part of the basket's height below its centre.
constexpr float kLandingDepth = 0.3f;
// The sparkle of a right drop rises this part of the shirt's height above it.
constexpr float kSparkleRise = 0.4f;
constexpr uint32_t kSparkleTypes = 3;

// A cell is this wide for this height.
constexpr float kCellWidthUnits = 68, kCellHeightUnits = 72;
// The cell is fitted to this many columns across, and this many cells up.
constexpr float kScreenWidthInCells = 7;
constexpr double kScreenHeightInCells = 4.5, kEasyScreenHeightInCells = 3.5;
// The height the rows take, in cells, and the grid's width.
constexpr double kRowsHeight = 2.3, kEasyRowsHeight = 1.2;
// Six columns one step apart take 5 * 1.1 + 1 = 6.5 cells, so this depends on kColumns and kStep.
constexpr double kGridWidthInCells = 6.5;
constexpr double kStep = 1.1;
// Parts of the height the rows leave over: below them, and the band above
// them that holds the instruction.
constexpr double kBelowRows = 0.65;
constexpr double kInstructionBand = 0.4;
// The basket's place and height, in cells and in parts of the space below the rows.
constexpr double kBasketYInCells = 0.6, kBasketYOfSpace = 0.5;
constexpr double kBasketHeightInCells = 1.1, kBasketHeightOfSpace = 0.9;

// Codes 0 to 8 are clean and 9 to 17 dirty; code 13 is the dirty shirt of colour 4.
bool isDirty(int code) {
    return code >= DirtyClothGame::kColorCount;
}

// In the node's own unscaled units, which is what a child's position is measured in; the node's
// scale then applies to the child as well.
engine::Vec2 contentCentre(const engine::Node& node) {
    engine::Size size = node.getContentSize();
    return {0.5f * size.width, 0.5f * size.height};
}

}  // namespace

// Uses nothing but its arguments, so the same size and difficulty give the same places. A 1280 by
// 720 screen in a full round has cells 160 high, 352 left over beside the rows, y0 at 228.8 and
// the instruction at 649.6.
DirtyClothGame::RoundLayout DirtyClothGame::roundLayout(engine::Size visibleSize, bool easy) {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    RoundLayout layout;
    const float byHeight =
        static_cast<float>(h / (easy ? kEasyScreenHeightInCells : kScreenHeightInCells));
    // The smaller of the two fits wins, so the grid overflows neither way: at 1280 by 720 the
    // width would allow 193.6, but 720 / 4.5 allows 160.
    layout.cell = std::min(w / kScreenWidthInCells * kCellHeightUnits / kCellWidthUnits, byHeight);
    layout.cellWidth = layout.cell * kCellWidthUnits / kCellHeightUnits;
    const float c = layout.cell;
    const float cw = layout.cellWidth;
    const double leftOver = h - (easy ? kEasyRowsHeight : kRowsHeight) * c;
    const float x0 = static_cast<float>((w - kGridWidthInCells * cw) * 0.5);
    const float y0 = static_cast<float>(leftOver * kBelowRows);
    layout.gridOrigin = {x0, y0};
    // The term is negative: it goes down from the top edge by half the instruction's band, to the
    // band's middle.
    layout.instructionY = static_cast<float>(h + leftOver * -kInstructionBand * 0.5);

    const int shirts = easy ? kEasyShirts : kShirts;
    for (int i = 0; i < shirts; ++i) {
        const double column = i % kColumns;
        // The division is done in whole numbers before it becomes a double. Shirt 7 gets column 1
        // and row 1, and row 0 is the lowest.
        const double row = i / kColumns;
        layout.shirts.push_back({static_cast<float>(x0 + 0.5 * cw + kStep * cw * column),
                                 static_cast<float>(y0 + 0.5 * c + kStep * c * row)});
    }
    // The cell sets the basket's place and height while there is room: 96 and 176 for a cell of
    // 160. With little space under the rows the parts of y0 take over, and the basket then reaches
    // from 0.05 to 0.95 of that space.
    layout.basket = {0.5f * w,
                     static_cast<float>(std::min(kBasketYInCells * c, kBasketYOfSpace * y0))};
    layout.basketHeight =
        static_cast<float>(std::min(kBasketHeightInCells * c, kBasketHeightOfSpace * y0));
    return layout;
}

engine::RefPtr<engine::Scene> DirtyClothGame::createScene() {
    return sceneWithLayer<DirtyClothGame>();
}

DirtyClothGame::DirtyClothGame()
    : frame(*this,
            {
                .gameName = kEntry.name,
                .createScene = &DirtyClothGame::createScene,
                .roundVoice = std::string(kEntry.voice),
                .instructionTexts = kInstructionTexts,
                .pickZ = ZRule::set(kPickedZ),
                .returnZ = ZRule::set(kShirtZ),
                .placedTagOffset = kPlacedTagOffset,
                .pieceCounts = {kShirts, kEasyShirts},
                .drag = {
                    .pieceCount = [this] { return static_cast<int>(pieces.size()); },
                    .targetOf = [this](int index) { return basketFor(index); },
                    .isRightDrop =
                        [](const engine::Node& piece, const engine::Node& basketNode) {
                            return basketNode.getBoundingBox().containsPoint(piece.getPosition());
                        },
                    .rightAction =
                        [this](int, engine::Node& piece, engine::Node& basketNode) {
                            rightAction(piece, basketNode);
                        },
                },
            }) {
    for (size_t k = 0; k < colorTable.size(); ++k)
        colorTable[k] = kColorTable[k].color;
}

// The listeners come last, when the pieces and the basket that their callbacks use exist. If the
// base layer fails, nothing is built.
bool DirtyClothGame::init() {
    if (!Layer::init())
        return false;
    frame.buildFrame();
    createNewGame();
    frame.attachListeners();
    return true;
}

void DirtyClothGame::createNewGame() {
    frame.beginRound();
    // The layout and the piece count must come from the same difficulty, because layout.shirts is
    // indexed by piece number below.
    RoundLayout layout = roundLayout(frame.getVisibleSize(), frame.isEasyRound());
    drawShirts(frame.roundPieceCount());
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
        buildShirt(i, layout.shirts[i], layout.cellWidth);

    engine::Node& board = frame.getGameNode();
    auto basketSprite = engine::Sprite::create(kBasketPicture);
    // Taken from the back picture and used for the front too, so that the two pictures keep their
    // sizes relative to each other.
    const float basketScale = layout.basketHeight / basketSprite->getContentSize().height;
    basketSprite->setPosition(layout.basket);
    // A plain pointer that outlives the local reference, so it holds for as long as the board
    // keeps the node. The next round overwrites it.
    basket = basketSprite.get();
    board.addChild(basketSprite, kBasketZ);
    growTo(*basket, basketScale);

    auto front = engine::Sprite::create(kBasketFrontPicture);
    front->setPosition(layout.basket);
    board.addChild(front, kBasketFrontZ);
    growTo(*front, basketScale);

    frame.finishRound(layout.instructionY);
}

// Takes one random number per shirt, and one more if none came out dirty. The count must be above
// zero, since it is a divisor below.
void DirtyClothGame::drawShirts(int count) {
    dirtyCount = 0;
    pieces.clear();
    for (int i = 0; i < count; ++i) {
        int code = static_cast<int>(engine::random32() % kCodeCount);
        pieces.push_back(code);
        if (isDirty(code))
            ++dirtyCount;
    }
    // A round has something to carry: one shirt, chosen at random, turns dirty.
    if (dirtyCount < 1) {
        dirtyCount = 1;
        // Adding kColorCount makes the shirt dirty and keeps its colour: code 4 becomes 13.
        pieces[engine::random32() % static_cast<uint32_t>(count)] += kColorCount;
    }
}

// The node that carries the tag is the one that gets dragged. A clean shirt is that node itself;
// for a dirty one it is the dirt, with the shirt as its child.
void DirtyClothGame::buildShirt(int i, engine::Vec2 position, float cellWidth) {
    const int code = pieces[i];
    const int color = code % kColorCount;
    engine::Node& board = frame.getGameNode();
    const int tag = frame.getSettings().pieceTagBase + i;

    auto shirt = engine::Sprite::create(kShirtPicture);
    shirt->setColor(colorTable[color]);
    if (!isDirty(code)) {
        shirt->setPosition(position);
        board.addChild(shirt, kShirtZ, tag);
        growTo(*shirt, cellWidth / shirt->getContentSize().width);
    } else {
        auto dirt = engine::Sprite::create(kDirtPicture);
        dirt->setPosition(position);
        board.addChild(dirt, kShirtZ, tag);
        // The dirt is fitted to the cell and the shirt gets no scale of its own, so it grows,
        // moves and shrinks with its parent.
        growTo(*dirt, cellWidth / dirt->getContentSize().width);
        shirt->setPosition(contentCentre(*dirt));
        dirt->addChild(shirt, kUnderDirtZ);
    }
    addPattern(*shirt, color);
}

// Takes one random number for a plain shirt and at least four for a patterned one. The parts are
// children of the shirt, so they follow it with or without dirt.
void DirtyClothGame::addPattern(engine::Sprite& shirt, int color) {
    uint32_t r = engine::random32();
    if (r % kPatternOdds != 0)
        return;
    uint32_t p = engine::random32();
    const auto& parts = kPatternParts[p % 2];
    const uint32_t colors = static_cast<uint32_t>(colorTable.size());
    int a = static_cast<int>(engine::random32() % colors);
    // Drawing again leaves the other colours equally likely. Both loops can end because the table
    // has more entries than the three colours needed.
    while (a == color)
        a = static_cast<int>(engine::random32() % colors);
    int b = static_cast<int>(engine::random32() % colors);
    while (b == a || b == color)
        b = static_cast<int>(engine::random32() % colors);

    const engine::Vec2 centre = contentCentre(shirt);
    auto first = engine::Sprite::create(parts[0]);
    first->setColor(colorTable[a]);
    first->setPosition(centre);
    shirt.addChild(first, kFirstPartZ);
    auto second = engine::Sprite::create(parts[1]);
    second->setColor(colorTable[b]);
    second->setPosition(centre);
    shirt.addChild(second, kSecondPartZ);
}

// Null tells the frame that the shirt has no target, so a clean shirt goes back even from the
// middle of the basket.
engine::Node* DirtyClothGame::basketFor(int index) const {
    // Clean shirts have no place to go.
    return isDirty(pieces[index]) ? basket : nullptr;
}

void DirtyClothGame::rightAction(engine::Node& piece, engine::Node& basketNode) {
    const float h = frame.getVisibleSize().height;
    const engine::Vec2 landing =
        basketNode.getPosition() -
        engine::Vec2(0, kLandingDepth * basketNode.getBoundingBox().size.height);
    // Both points are worked out before the actions start, since the shrinking would change the
    // shirt's bounding box.
    const engine::Vec2 sparkle =
        piece.getPosition() + engine::Vec2(0, kSparkleRise * piece.getBoundingBox().size.height);
    piece.runAction(engine::Spawn::create(
        {engine::EaseBackIn::create(engine::ScaleTo::create(kPlaceSeconds, 0)),
         engine::JumpTo::create(kPlaceSeconds, landing, kJumpHeightOfScreen * h, 1)}));
    // Runs beside the jump as an action of its own. Until it fires the shirt keeps its dragging
    // level, in front of the basket.
    piece.runAction(engine::Sequence::create(
        {engine::DelayTime::create(kSinkDelay),
         engine::CallFunc::create([this, &piece] { sinkIntoBasket(piece); })}));
    // Counted at the drop and not at the landing, so the last dirty shirt ends the round while it
    // is still in the air.
    --dirtyCount;
    int type = static_cast<int>(engine::random32() % kSparkleTypes);
    frame.showEffectAtPoint(sparkle, type, 1);
    piece.runAction(
        engine::Sequence::create({engine::DelayTime::create(GameFrame::kRightSoundDelay),
                                  engine::CallFunc::create([this] { frame.playRightSound(); })}));
    if (dirtyCount <= 0)
        frame.gameover();
}

// From here the basket's front covers the shirt while the basket itself stays behind it.
void DirtyClothGame::sinkIntoBasket(engine::Node& piece) {
    piece.setLocalZOrder(kSunkShirtZ);
}

}  // namespace tandorel
