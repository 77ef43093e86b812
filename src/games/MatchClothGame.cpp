/*
 * Deals a grid of shirts and shorts in which each shirt has one pair of shorts with the same
 * colours and overlays. createNewGame opens a round with the frame, works out the layout and has
 * pairTaps deal the pairs; in the callback buildPair reads the pair's kind from pieces and adds
 * both garments to the game node. Ended touches go from the frame through the constructor's lambda
 * to pairTaps. The frame's item scale, fixed by the first garment of a round, is shared by the
 * others.
 */
#include "games/MatchClothGame.h"

#include <algorithm>

#include "app/SceneFactory.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/Sprite.h"
#include "games/frame/ColorTable.h"
#include "games/frame/Grow.h"

namespace tandorel {
namespace {

// The instruction in every language of the frame's table; the game shows
// entry 2, its Vietnamese sentence.
constexpr std::array<std::string_view, 12> kInstructionTexts{
    "اختر القميص والسروال القصير من اللون نفسه.",
    "Escolha a camisa e o calção da mesma cor.",
    "Chọn áo và quần có màu sắc giống nhau.",
    "پیراهن و شلوارک هم‌رنگ را انتخاب کنید.",
    "Choisis la chemise et le short de la même couleur.",
    "Wähle Hemd und Hose mit der gleichen Farbe.",
    "おなじ いろの シャツと ズボンを えらぼう。",
    "같은 색깔의 셔츠와 바지를 골라요.",
    "Выбери рубашку и шорты одного цвета.",
    "选出颜色相同的衣服和裤子。",
    "Elige la camisa y el pantalón del mismo color.",
    "選出顏色相同的衣服和褲子。",
};

constexpr const char* kShirtPicture = "res/hang/shirt.png";
constexpr const char* kShortsPicture = "res/hang/short.png";

// The two overlays of a patterned shirt and of its shorts, by pattern 1 and 2.
struct PatternRow {
    const char* shirtFirst;
    const char* shirtSecond;
    const char* shortsFirst;
    const char* shortsSecond;
};
// Pattern p is found at entry p - 1; pattern 0 is a plain garment and has no row here.
constexpr std::array<PatternRow, 2> kPatterns{{
    {"res/hang/shirt_11.png", "res/hang/shirt_12.png", "res/hang/short_11.png",
     "res/hang/short_12.png"},
    {"res/hang/shirt_21.png", "res/hang/shirt_22.png", "res/hang/short_21.png",
     "res/hang/short_22.png"},
}};

constexpr int kPairs = 9, kEasyPairs = 6;
constexpr int kGarmentZ = 10;
constexpr int kFirstOverlayZ = 1, kSecondOverlayZ = 2;
// A shirt is this part of a cell high; the shorts share its scale.
constexpr double kShirtHeightOfCell = 0.8;

// Columns the cell size is fitted to, columns of the grid and its width in cells.
constexpr float kFitColumns = 7, kEasyFitColumns = 5;
// 18 garments in six columns or 12 in four make three rows either way, which kGridHeightInCells
// relies on.
constexpr int kColumns = 6, kEasyColumns = 4;
// One whole cell plus kStep for each further column: 1 + 5 * 1.1 = 6.5 and 1 + 3 * 1.1 = 4.3. The
// height is reckoned alike, 1 + 2 * 1.1 = 3.2, so these must change along with kStep or the column
// counts.
constexpr float kGridWidthInCells = 6.5f, kEasyGridWidthInCells = 4.3f;
constexpr float kCellOfScreenHeight = 0.25f;
constexpr float kGridHeightInCells = 3.2f;
constexpr double kStep = 1.1;

// The overlay is a child of the garment, so it moves and scales with it; its position is counted
// in the garment's unscaled content size.
void addOverlay(engine::Node& garment, const char* picture, engine::Color3 tint, int z) {
    auto overlay = engine::Sprite::create(picture);
    overlay->setColor(tint);
    engine::Size size = garment.getContentSize();
    overlay->setPosition(0.5f * size.width, 0.5f * size.height);
    garment.addChild(overlay, z);
}

}  // namespace

MatchClothGame::RoundLayout MatchClothGame::roundLayout(engine::Size visibleSize, bool easy) {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    RoundLayout layout;
    // The tighter of height and width decides: on a 1400 x 800 screen both 0.25 * 800 and 1400 / 7
    // give a cell of 200.
    layout.cell = std::min(kCellOfScreenHeight * h, w / (easy ? kEasyFitColumns : kFitColumns));
    const float c = layout.cell;
    const float span = easy ? kEasyGridWidthInCells : kGridWidthInCells;
    // Centred across, with a fifth of the spare height below the grid. For the 1400 x 800 screen
    // that is (50, 32).
    layout.gridOrigin = {(w - span * c) * 0.5f, (h - kGridHeightInCells * c) * 0.2f};
    // Halfway between the grid's top and the screen's top: the grid ends at 32 + 640 = 672, and
    // 800 - 0.4 * 160 = 736.
    layout.instructionY =
        static_cast<float>(h + (h - static_cast<double>(kGridHeightInCells) * c) * -0.8 * 0.5);
    const int columns = easy ? kEasyColumns : kColumns;
    const int count = 2 * (easy ? kEasyPairs : kPairs);
    for (int j = 0; j < count; ++j) {
        // Slots run left to right from the bottom row up; slot 7 of the wide grid is column 1, row
        // 1, at (370, 352) in the example.
        double x = layout.gridOrigin.x + 0.5 * c + kStep * c * (j % columns);
        double y = layout.gridOrigin.y + 0.5 * c + kStep * c * (j / columns);
        layout.slots.push_back({static_cast<float>(x), static_cast<float>(y)});
    }
    return layout;
}

engine::RefPtr<engine::Scene> MatchClothGame::createScene() {
    return sceneWithLayer<MatchClothGame>();
}

// pairTaps is built from frame and pieces, so both must stay declared ahead of it in the class.
MatchClothGame::MatchClothGame()
    : frame(*this,
            {
                .gameName = kEntry.name,
                .createScene = &MatchClothGame::createScene,
                .roundVoice = std::string(kEntry.voice),
                .instructionTexts = kInstructionTexts,
                .pieceCounts = {2 * kPairs, 2 * kEasyPairs},
                .tap = TapRules{.ended = [this](engine::Touch& t) { pairTaps.tapEnded(t); }},
            }),
      pairTaps(frame, pieces, kKindCount) {
    for (int k = 0; k < kColorCount; ++k)
        colorTable[k] = kColorTable[k].color;
}

bool MatchClothGame::init() {
    if (!Layer::init())
        return false;
    frame.buildFrame();
    createNewGame();
    frame.attachListeners();
    return true;
}

void MatchClothGame::createNewGame() {
    frame.beginRound();
    RoundLayout layout = roundLayout(frame.getVisibleSize(), frame.isEasyRound());
    pairTaps.dealPairs(frame.roundPieceCount() / 2, [&](int shirtIndex, int shortsIndex) {
        buildPair(shirtIndex, shortsIndex, layout);
    });
    frame.finishRound(layout.instructionY);
}

// The kind k holds both looks: k % 9 is the base colour and k / 9 the pattern. Kind 14 is colour 5
// with pattern 1, so kinds 5, 14 and 23 share a base colour and differ only in their overlays.
void MatchClothGame::buildPair(int shirtIndex, int shortsIndex, const RoundLayout& layout) {
    const int32_t k = pieces[shirtIndex];
    const int base = k % kColorCount;
    // The shirt has to be added before the shorts, because addGarment takes the round's scale from
    // the first picture it is given.
    engine::Node& shirt = addGarment(kShirtPicture, shirtIndex, layout, colorTable[base]);
    engine::Node& shorts = addGarment(kShortsPicture, shortsIndex, layout, colorTable[base]);
    const int pattern = k / kColorCount;
    if (pattern == 0)
        return;
    // Excluding base, then both earlier colours, keeps the overlays distinct from the garment and
    // from each other. Both are drawn once and used for shirt and shorts alike, or the pair would
    // not match.
    const int first = PairTaps::drawColorOtherThan({base});
    const int second = PairTaps::drawColorOtherThan({first, base});
    const PatternRow& row = kPatterns[pattern - 1];
    addOverlay(shirt, row.shirtFirst, colorTable[first], kFirstOverlayZ);
    addOverlay(shirt, row.shirtSecond, colorTable[second], kSecondOverlayZ);
    addOverlay(shorts, row.shortsFirst, colorTable[first], kFirstOverlayZ);
    addOverlay(shorts, row.shortsSecond, colorTable[second], kSecondOverlayZ);
}

// Expects index to be a slot of the layout. A negative item scale means none is set yet; a shirt
// 400 high in a cell of 200 then gives 0.8 * 200 / 400 = 0.4.
engine::Node& MatchClothGame::addGarment(const char* picture, int index, const RoundLayout& layout,
                                         engine::Color3 tint) {
    auto garment = engine::Sprite::create(picture);
    garment->setColor(tint);
    garment->setPosition(layout.slots[index]);
    // The tag ties the node to its entry in pieces.
    frame.getGameNode().addChild(garment, kGarmentZ, frame.getSettings().pieceTagBase + index);
    // The round's first shirt sets the size of every garment.
    if (frame.getItemScale() < 0)
        frame.setItemScale(static_cast<float>(kShirtHeightOfCell * layout.cell /
                                              garment->getContentSize().height));
    growTo(*garment, frame.getItemScale());
    return *garment;
}

}  // namespace tandorel
