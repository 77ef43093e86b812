#include "games/ColorPairGame.h"

#include <algorithm>
#include <utility>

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
    "حرّك الأشياء إلى السلة ذات اللون المناسب.",
    "Mova os objetos para o cesto da cor certa.",
    "Di chuyển đồ vật vào thùng có màu sắc thích hợp.",
    "اشیا را به سبدی با رنگ مناسب ببرید.",
    "Déplace les objets dans le panier de la bonne couleur.",
    "Lege die Sachen in den Korb mit der passenden Farbe.",
    "ものを おなじ いろの かごに いれよう。",
    "물건을 알맞은 색깔의 바구니에 넣어요.",
    "Перенеси предметы в корзину подходящего цвета.",
    "把东西放进颜色相同的篮子里。",
    "Mueve los objetos a la cesta del color adecuado.",
    "把東西放進顏色相同的籃子裡。",
};

// Garment pictures by kind.
constexpr std::array<const char*, ColorPairGame::kGarmentKinds> kGarmentPictures{
    "res/hang/shirt.png", "res/hang/short.png", "res/hang/socks.png"};
constexpr const char* kBasketPicture = "res/dirty/box.png";
constexpr const char* kBasketFrontPicture = "res/dirty/box_front.png";

// Times kGarmentKinds these give nine and six garments, the counts slotCell is laid out for; a
// change here needs a change there.
constexpr int kColorsPerRound = 3;
constexpr int kColorsPerEasyRound = 2;

// The z orders apply among the children of the game node. The gap between basket and front has to
// stay, as a placed garment goes in between.
constexpr int kGarmentZ = 10;
constexpr int kBasketZ = 17;
// Between the basket and its front, so that a placed garment drops behind the edge.
constexpr int kSunkGarmentZ = 18;
constexpr int kBasketFrontZ = 19;

constexpr double kPlaceSeconds = 0.6;
// Half of kPlaceSeconds, so the garment changes its z order midway through its flight.
constexpr double kSinkDelay = 0.3;
constexpr float kJumpHeightOfScreen = 0.4f;
// A placed garment lands this part of the basket's height below its centre.
constexpr float kLandingDepth = 0.3f;
// The sparkle of a right drop rises this part of the garment's height above it.
constexpr float kSparkleRise = 0.4f;

// The cell's width to its height.
constexpr float kCellAspect = 68.0f / 72.0f;
// Columns of the grid the cell size is fitted to, and the grid's width in cells.
constexpr float kGridColumns = 7, kEasyGridColumns = 5;
// Five columns a step of 1.3 apart span 4 * 1.3 + 1 = 6.2 cells, and three columns 2 * 1.3 + 1 =
// 3.6. These follow kColumnStep and must change with it.
constexpr float kGridWidthInCells = 6.2f, kEasyGridWidthInCells = 3.6f;
constexpr float kScreenInCells = 4.2f;
// Two rows a step of 1.2 apart: 1.2 + 1 = 2.2 cells.
constexpr float kPlayAreaInCells = 2.2f;
constexpr float kColumnStep = 1.3f, kRowStep = 1.2f;

// Column and row of a slot: the easy round fills a 3 x 2 grid; the normal
// one lays nine garments out as an X lying on its side.
engine::Vec2 slotCell(int slot, bool easy) {
    if (easy)
        return {static_cast<float>(slot % 3), static_cast<float>(slot / 3)};
    // The one slot that stands between the two rows.
    if (slot == 2)
        return {2, 0.5f};
    // Slot 2 has taken column 2 for both rows, so the lower-numbered slots of the second row count
    // on as usual and those after 6 skip a column: slot 6 gives column 1, slot 7 gives 8 % 5 = 3,
    // both in row 1.
    int column = (slot > 6 ? slot + 1 : slot) % 5;
    return {static_cast<float>(column), static_cast<float>(slot / 5)};
}

}  // namespace

ColorPairGame::RoundLayout ColorPairGame::roundLayout(engine::Size visibleSize, bool easy,
                                                      engine::Size basketPicture) {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    RoundLayout layout;
    float columns = easy ? kEasyGridColumns : kGridColumns;
    // The tighter axis decides. On 1190 x 840 the width allows 1190 / 7 / (68 / 72) = 180 and the
    // height 840 / 4.2 = 200, so the cell is 180 high and 170 wide.
    layout.cell = std::min(w / columns / kCellAspect, h / kScreenInCells);
    layout.cellWidth = layout.cell * kCellAspect;
    const float c = layout.cell;
    const float cw = layout.cellWidth;
    float gridWidth = (easy ? kEasyGridWidthInCells : kGridWidthInCells) * cw;
    // The height the grid leaves free is split 65 to 35 below and above it, and the instruction is
    // centred in the upper part. With h = 840 and c = 180, 444 is free: the grid starts at 288.6
    // and the text stands at 840 - 77.7 = 762.3.
    layout.gridOrigin = {(w - gridWidth) / 2, 0.65f * (h - kPlayAreaInCells * c)};
    layout.instructionY = h - 0.35f * (h - kPlayAreaInCells * c) / 2;

    const int colors = easy ? kColorsPerEasyRound : kColorsPerRound;
    // The origin is the grid's corner, but nodes are placed by their centres, hence the half cell.
    const engine::Vec2 first = layout.gridOrigin + engine::Vec2(cw / 2, c / 2);
    for (int slot = 0; slot < colors * kGarmentKinds; ++slot) {
        engine::Vec2 cell = slotCell(slot, easy);
        layout.slots.push_back(first +
                               engine::Vec2(kColumnStep * cw * cell.x, kRowStep * c * cell.y));
    }

    const float y0 = layout.gridOrigin.y;
    // Together with basketY below, the two limits keep a full-sized basket between the screen's
    // bottom edge and the grid: its top reaches at most 0.95 * y0.
    layout.basketHeight = std::min(1.1f * c, 0.9f * y0);
    float basketWidth = layout.basketHeight * (basketPicture.width / basketPicture.height);
    // Equal gaps at both edges and between the baskets. Three baskets 396 wide on 1190 leave gaps
    // of (1190 - 1188) / 4 = 0.5, so the first centre is at 198.5.
    float gap = (w - colors * basketWidth) / (colors + 1);
    for (int m = 0; m < colors; ++m)
        layout.basketX.push_back(gap + basketWidth / 2 + m * (gap + basketWidth));
    layout.basketY = std::min(0.6f * c, 0.5f * y0);
    return layout;
}

engine::RefPtr<engine::Scene> ColorPairGame::createScene() {
    return sceneWithLayer<ColorPairGame>();
}

ColorPairGame::ColorPairGame()
    : frame(
          *this,
          {
              .gameName = kEntry.name,
              .createScene = &ColorPairGame::createScene,
              .roundVoice = std::string(kEntry.voice),
              .instructionTexts = kInstructionTexts,
              .returnZ = ZRule::set(kGarmentZ),
              .pieceCounts = {kColorsPerRound * kGarmentKinds, kColorsPerEasyRound * kGarmentKinds},
              .drag = {
                  .pieceCount = [this] { return static_cast<int>(pieces.size()); },
                  .targetOf = [this](int slot) { return basketOf(slot); },
                  .isRightDrop =
                      [](const engine::Node& garment, const engine::Node& basket) {
                          return basket.getBoundingBox().containsPoint(garment.getPosition());
                      },
                  .rightAction = [this](int, engine::Node& garment,
                                        engine::Node& basket) { rightAction(garment, basket); },
              },
          }) {
    for (int k = 0; k < kColorCount; ++k)
        colorTable[k] = kColorTable[k].color;
}

bool ColorPairGame::init() {
    if (!Layer::init())
        return false;
    frame.buildFrame();
    createNewGame();
    frame.attachListeners();
    return true;
}

// Clearing `pieces` has to come before drawGarments, which appends to it and takes any colour
// already there as used.
void ColorPairGame::createNewGame() {
    frame.beginRound();
    pieces.clear();
    const bool easy = frame.isEasyRound();
    drawGarments(frame.roundPieceCount() / kGarmentKinds);

    // Made only to learn the picture's size; it is never added to a parent.
    auto basket = engine::Sprite::create(kBasketPicture);
    RoundLayout layout = roundLayout(frame.getVisibleSize(), easy, basket->getContentSize());
    int basketNumber = 0;
    // Scanning in slot order numbers the baskets by their shirts, so they stand left to right as
    // the shirts come in the slots.
    for (size_t slot = 0; slot < pieces.size(); ++slot) {
        // A colour's garments and basket are built with its shirt.
        if (pieces[slot] < kColorCount)
            buildColor(static_cast<int>(slot), layout, basketNumber++);
    }
    frame.finishRound(layout.instructionY);
}

// Colour k yields the codes k, k + 8 and k + 16, so colour 5 gives 5, 13 and 21.
void ColorPairGame::drawGarments(int colors) {
    const uint32_t n = static_cast<uint32_t>(colorTable.size());
    for (int i = 0; i < colors; ++i) {
        uint32_t k = engine::random32() % n;
        // Redraws until the colour is new. k is below n, so it can only match a shirt's code, and
        // the loop ends because a round needs at most three of the eight colours.
        while (std::find(pieces.begin(), pieces.end(), k) != pieces.end())
            k = engine::random32() % n;
        pieces.push_back(k);
        pieces.push_back(k + n);
        pieces.push_back(k + 2 * n);
    }
    // Swaps each place with a random one, possibly itself, so the codes are rearranged but none is
    // lost or doubled.
    for (size_t j = 0; j < pieces.size(); ++j) {
        size_t other = engine::random32() % pieces.size();
        std::swap(pieces[j], pieces[other]);
    }
}

// `slot` has to hold a shirt, so that its code is the colour number itself.
void ColorPairGame::buildColor(int slot, const RoundLayout& layout, int basketNumber) {
    const uint32_t k = pieces[slot];
    const uint32_t n = static_cast<uint32_t>(colorTable.size());
    const engine::Color3 color = colorTable[k];
    // The shirt, kind 0, has to come first: addGarment takes the round's scale from the first
    // garment it is given.
    for (uint32_t kind = 0; kind < kGarmentKinds; ++kind) {
        // The search always succeeds, as drawGarments adds all three kinds of a colour. Shorts and
        // socks may lie before or after the shirt.
        int at = static_cast<int>(std::find(pieces.begin(), pieces.end(), k + kind * n) -
                                  pieces.begin());
        addGarment(kGarmentPictures[kind], at, layout.slots[at], static_cast<int>(k), layout.cell);
    }

    engine::Vec2 place{layout.basketX[basketNumber], layout.basketY};
    auto basket = engine::Sprite::create(kBasketPicture);
    basket->setColor(color);
    basket->setPosition(place);
    float basketScale = layout.basketHeight / basket->getContentSize().height;
    // The tag carries the colour number, by which basketOf finds the basket again.
    frame.getGameNode().addChild(basket, kBasketZ, frame.getSettings().targetTagBase + k);
    growTo(*basket, basketScale);

    // The front shares the basket's tint, place and scale so that the two cover each other; it
    // gets no tag, as drops are tested against the basket alone.
    auto front = engine::Sprite::create(kBasketFrontPicture);
    front->setColor(color);
    front->setPosition(place);
    frame.getGameNode().addChild(front, kBasketFrontZ);
    growTo(*front, basketScale);
}

void ColorPairGame::addGarment(const char* picture, int slot, engine::Vec2 position, int color,
                               float cell) {
    auto garment = engine::Sprite::create(picture);
    garment->setColor(colorTable[color]);
    garment->setPosition(position);
    frame.getGameNode().addChild(garment, kGarmentZ, frame.getSettings().pieceTagBase + slot);
    // The round's first shirt sets the size of every garment.
    if (frame.getItemScale() < 0)
        frame.setItemScale(cell / garment->getContentSize().height);
    // One scale for all kinds keeps the pictures' relative sizes: shorts drawn half as high as the
    // shirt stay half as high.
    growTo(*garment, frame.getItemScale());
}

// The remainder strips the kind from the code: 13 % 8 = 5, the same basket as for codes 5 and 21.
engine::Node* ColorPairGame::basketOf(int slot) const {
    return frame.target(static_cast<int>(pieces[slot] % colorTable.size()));
}

void ColorPairGame::rightAction(engine::Node& garment, engine::Node& basket) {
    const float h = frame.getVisibleSize().height;
    engine::Vec2 landing =
        basket.getPosition() - engine::Vec2(0, kLandingDepth * basket.getBoundingBox().size.height);
    // Worked out before the actions start to move and shrink the garment.
    engine::Vec2 sparkle = garment.getPosition() +
                           engine::Vec2(0, kSparkleRise * garment.getBoundingBox().size.height);
    garment.runAction(engine::Spawn::create(
        {engine::EaseBackIn::create(engine::ScaleTo::create(kPlaceSeconds, 0)),
         engine::JumpTo::create(kPlaceSeconds, landing, kJumpHeightOfScreen * h, 1)}));
    // Runs beside the flight, on the garment itself, so the captured reference is used only while
    // the garment is there to run it.
    garment.runAction(engine::Sequence::create(
        {engine::DelayTime::create(kSinkDelay),
         engine::CallFunc::create([this, &garment] { sinkIntoBasket(garment); })}));
    frame.countRightDrop(garment, sparkle);
}

// Until now the garment keeps the z order it was picked up with, above both basket pictures.
void ColorPairGame::sinkIntoBasket(engine::Node& garment) {
    garment.setLocalZOrder(kSunkGarmentZ);
}

}  // namespace tandorel
