/*
 * Runs a drag game in which each shirt belongs on the hanger of its colour. createNewGame draws
 * distinct colours, shuffles the hangers' side of them, and builds both rows from the positions in
 * roundLayout. The frame handles the dragging and calls back into hangerOf for a shirt's target
 * and hangShirt for a right drop. All of them share pieces, whose index j is also the offset of
 * shirt j and hanger j from their tag bases.
 */
#include "games/HangClothGame.h"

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
    "علّق القمصان على الشمّاعات ذات اللون نفسه.",
    "Pendure as camisas nos cabides da mesma cor.",
    "Treo những chiếc áo lên móc có màu sắc giống nhau.",
    "پیراهن‌ها را به چوب‌لباسی‌های هم‌رنگ آویزان "
    "کنید.",
    "Accroche les chemises aux cintres de la même couleur.",
    "Häng die Hemden an die Bügel mit der gleichen Farbe.",
    "シャツを おなじ いろの ハンガーに かけよう。",
    "셔츠를 같은 색깔의 옷걸이에 걸어요.",
    "Повесь рубашки на вешалки того же цвета.",
    "把衬衫挂到颜色相同的衣架上。",
    "Cuelga las camisas en las perchas del mismo color.",
    "把襯衫掛到顏色相同的衣架上。",
};

constexpr const char* kShirtPicture = "res/hang/shirt.png";
constexpr const char* kHangerPicture = "res/hang/hanger.png";
constexpr const char* kColorNameFolder = "res/items/color/";

constexpr int kRowZ = 10;
constexpr double kColorNameDelay = 0.03;
constexpr double kRightSoundAfterName = 0.6;
constexpr int kSparkleTypes = 3;
// The sparkle of a hung shirt rises this part of the shirt's height above it.
constexpr float kSparkleRise = 0.4f;

// A cell's width to its height, as the shirt picture is drawn.
constexpr float kCellAspect = 68.0f / 72.0f;
// Columns the cell size is fitted to, and the row's width in cells.
constexpr float kColumns = 7, kEasyColumns = 5;
// Widths follow from the column step: six shirts take 5 * 1.1 + 1 = 6.5 cells and three take 2 *
// 1.1 + 1 = 3.2. Change them together with the shirt counts to keep the row centred.
constexpr double kRowInCells = 6.5, kEasyRowInCells = 3.2;
constexpr double kColumnStep = 1.1;
constexpr float kCellOfScreen = 0.25f;
// The hangers' row hangs from this many cells above the shirts' row.
constexpr double kHangerTopInCells = 2.8;

}  // namespace

// Takes the picture sizes as arguments, so it needs no sprites or game state. The shirt picture's
// width must not be zero, as the item scale is divided by it.
HangClothGame::RoundLayout HangClothGame::roundLayout(engine::Size visibleSize, bool easy,
                                                      engine::Size shirtPicture,
                                                      engine::Size hangerPicture) {
    const float width = visibleSize.width;
    const float height = visibleSize.height;
    RoundLayout layout;
    const float fitted = width / (easy ? kEasyColumns : kColumns) / kCellAspect;
    const float quarter = kCellOfScreen * height;
    // The cell height is limited by the width and by a quarter of the height. A normal round at
    // 1400 by 800 compares 1400 / 7 / (68 / 72), about 211.8, with 200 and takes 200, which makes
    // the cell about 188.9 wide.
    layout.cell = fitted < quarter ? fitted : quarter;
    layout.cellWidth = layout.cell * kCellAspect;
    const double c = layout.cell;
    const double w = layout.cellWidth;
    // The factors multiply to -0.4125, so the line sits that part of the spare height below the
    // top edge: 800 - 0.4125 * (800 - 520) = 684.5.
    layout.instructionY = static_cast<float>(height + (height - 2.6 * c) * -0.75 * 0.55);

    const double x0 = (width - (easy ? kEasyRowInCells : kRowInCells) * w) * 0.5;
    // A quarter of the spare height stays below the shirts: (800 - 540) * 0.25 = 65, which puts
    // the shirts' centres at 65 + 100 = 165.
    const double y0 = (height - 2.7 * c) * 0.25;
    layout.row = {static_cast<float>(x0), static_cast<float>(y0), layout.cellWidth, layout.cell};
    const int count = easy ? kEasyShirts : kShirts;
    for (int j = 0; j < count; ++j)
        layout.shirtX.push_back(
            static_cast<float>(layout.row.origin.x + 0.5 * w + kColumnStep * w * j));
    layout.shirtY = static_cast<float>(layout.row.origin.y + 0.5 * c);
    // Fits the shirt to the cell's width; hangers take the same scale, so the two pictures keep
    // their relative size.
    layout.itemScale = layout.cellWidth / shirtPicture.width;
    // A hanger's centre lies one scaled hanger below the top of its row.
    layout.hangerY = static_cast<float>(layout.row.origin.y + kHangerTopInCells * c -
                                        hangerPicture.height * layout.itemScale);
    return layout;
}

engine::RefPtr<engine::Scene> HangClothGame::createScene() {
    return sceneWithLayer<HangClothGame>();
}

// The drag callbacks read pieces when they are called, not now, so frame can be built while pieces
// is still empty and later rounds need no new settings.
HangClothGame::HangClothGame()
    : colorTable(kColorTable),
      frame(*this,
            {
                .gameName = kEntry.name,
                .createScene = &HangClothGame::createScene,
                .roundVoice = std::string(kEntry.voice),
                .instructionTexts = kInstructionTexts,
                // A shirt sent back stays above the others, as it was dragged.
                .returnZ = ZRule::keep(),
                .placedTagOffset = 200,
                .pieceCounts = {kShirts, kEasyShirts},
                .drag = {
                    .pieceCount = [this] { return static_cast<int>(pieces.size()); },
                    .targetOf = [this](int shirt) { return hangerOf(shirt); },
                    .isRightDrop =
                        [](const engine::Node& shirt, const engine::Node& hanger) {
                            // The shirt's box has to cover the hanger's centre; a mere overlap of
                            // the pictures is not enough. Colour plays no part here, as hangerOf
                            // compares it.
                            return shirt.getBoundingBox().containsPoint(hanger.getPosition());
                        },
                    .rightAction = [this](int, engine::Node& shirt,
                                          engine::Node& hanger) { hangShirt(shirt, hanger); },
                },
            }) {}

bool HangClothGame::init() {
    if (!Layer::init())
        return false;
    frame.buildFrame();
    createNewGame();
    frame.attachListeners();
    return true;
}

void HangClothGame::createNewGame() {
    frame.beginRound();
    // drawColors only fills up to the count, so entries left from an earlier round would keep
    // their old colours.
    pieces.clear();
    drawColors(frame.roundPieceCount());
    // Has to come before the sprites are made, because their tints are read from pieces.
    shuffleHangers();

    // These two serve only to measure the pictures; the sprites on screen are made by addGrowing.
    auto shirt = engine::Sprite::create(kShirtPicture);
    auto hanger = engine::Sprite::create(kHangerPicture);
    RoundLayout layout = roundLayout(frame.getVisibleSize(), frame.isEasyRound(),
                                     shirt->getContentSize(), hanger->getContentSize());
    const int pieceTags = frame.getSettings().pieceTagBase;
    const int targetTags = frame.getSettings().targetTagBase;
    // The layout must hold at least as many x values as there are pieces; both counts come from
    // kShirts and kEasyShirts.
    for (int j = 0; j < static_cast<int>(pieces.size()); ++j) {
        addGrowing(kShirtPicture, pieces[j].shirtColor, {layout.shirtX[j], layout.shirtY},
                   pieceTags + j, layout.itemScale);
        addGrowing(kHangerPicture, pieces[j].hangerColor, {layout.shirtX[j], layout.hangerY},
                   targetTags + j, layout.itemScale);
    }
    frame.finishRound(layout.instructionY);
}

void HangClothGame::drawColors(int count) {
    const uint32_t colors = static_cast<uint32_t>(colorTable.size());
    // Repeated colours are thrown away and drawn again: for a count of 3, the draws 5, 5, 1, 8
    // leave the colours 5, 1 and 8. The count must not exceed the number of colours, or the loop
    // would never end.
    while (static_cast<int>(pieces.size()) < count) {
        int k = static_cast<int>(engine::random32() % colors);
        bool taken = false;
        for (const ShirtAndHanger& entry : pieces)
            taken = taken || entry.shirtColor == k;
        if (!taken)
            pieces.push_back({k, k});
    }
}

// Swaps only the hanger colours, so every shirt still has exactly one hanger of its colour. A
// hanger may end up above its own shirt.
void HangClothGame::shuffleHangers() {
    const uint32_t n = static_cast<uint32_t>(pieces.size());
    for (uint32_t j = 0; j < n; ++j) {
        uint32_t r = engine::random32() % n;
        std::swap(pieces[r].hangerColor, pieces[j].hangerColor);
    }
}

void HangClothGame::addGrowing(const char* picture, int colorNumber, engine::Vec2 position, int tag,
                               float scale) {
    auto sprite = engine::Sprite::create(picture);
    sprite->setColor(colorTable[colorNumber].color);
    sprite->setPosition(position);
    frame.getGameNode().addChild(sprite, kRowZ, tag);
    growTo(*sprite, scale);
}

// With shirt colours 4, 7, 2 and hanger colours 2, 4, 7, shirt 0 finds hanger 1. The result is
// null when the frame has no node for the matching hanger, so callers must allow for that.
engine::Node* HangClothGame::hangerOf(int shirt) const {
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
        if (pieces[i].hangerColor != pieces[shirt].shirtColor)
            continue;
        if (engine::Node* hanger = frame.target(i))
            return hanger;
    }
    return nullptr;
}

void HangClothGame::hangShirt(engine::Node& shirt, engine::Node& hanger) {
    // The bounding box includes the scale, unlike the content size, so this is the height on
    // screen.
    const float shirtHeight = shirt.getBoundingBox().size.height;
    // Puts the shirt's top edge at the hanger's centre: a shirt 200 high on a hanger at y = 500
    // moves to y = 400.
    shirt.setPosition(hanger.getPositionX(), hanger.getPositionY() - 0.5f * shirtHeight);
    // Undoes the tag given in createNewGame, so hanger tags must stay unchanged while shirts can
    // be hung.
    const int hangerNumber = hanger.getTag() - frame.getSettings().targetTagBase;
    const GameColor& color = colorTable[pieces[hangerNumber].hangerColor];
    // The sparkle is placed from the shirt's new position, so the move has to come first; in the
    // example it appears at 400 + 0.4 * 200 = 480.
    frame.countRightDrop(
        shirt, shirt.getPosition() + engine::Vec2(0, kSparkleRise * shirtHeight),
        {kColorNameFolder + std::string(color.nameVoice), kColorNameDelay, kRightSoundAfterName});
}

}  // namespace tandorel
