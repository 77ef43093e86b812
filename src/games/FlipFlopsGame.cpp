/*
 * Deals pairs of tinted sandals into a grid of two rows and passes the child's taps on to
 * pairTaps. A round takes its positions from roundLayout; dealPairs then calls back with the two
 * piece indices of a pair, and buildPair makes both sandals through addSandal and addPart. The
 * vector pieces, shared with pairTaps, holds the kinds, from which base colour and pattern are
 * worked out. Strap and pattern colours are drawn afresh and live only on the sprites.
 */
#include "games/FlipFlopsGame.h"

#include <algorithm>
#include <string>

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
    "اختر صندلين متناسبين ليكوّنا زوجًا.",
    "Escolha 2 chinelos que formam um par.",
    "Chọn 2 chiếc dép thích hợp để tạo thành một đôi.",
    "دو دمپایی مناسب را برای ساختن یک جفت انتخاب کنید.",
    "Choisis 2 sandales qui vont ensemble pour faire une paire.",
    "Wähle 2 passende Sandalen, die ein Paar bilden.",
    "ペアに なる サンダルを 2つ えらぼう。",
    "짝이 맞는 샌들 2개를 골라요.",
    "Выбери 2 сандалии, которые составляют пару.",
    "选出能配成一双的2只拖鞋。",
    "Elige 2 sandalias que formen un par.",
    "選出能配成一雙的2隻拖鞋。",
};

constexpr const char* kSandalPicture = "res/hang/sandal.png";
constexpr const char* kStrapPicture = "res/hang/sandal_front.png";
// "res/hang/sandal_" + pattern + ".png", for the patterns 1 to 3.
constexpr const char* kPatternStem = "res/hang/sandal_";

// Both rows must come out full: 2 * 7 sandals over 7 columns and 2 * 5 over 5 columns each give
// two rows.
constexpr int kPairs = 7, kEasyPairs = 5;
constexpr int kSandalZ = 10;
// Order inside one sandal: the strap covers the pattern, although buildPair adds the strap first.
constexpr int kPatternZ = 1, kStrapZ = 2;

// A cell is this many units wide and high.
constexpr float kCellWidthUnits = 80, kCellHeightUnits = 124;
// Columns the cell size is fitted to, columns of the grid and its width in
// cells (the normal grid's 9.1 is wider than its 7 columns, so it sits left
// of the middle).
constexpr float kFitColumns = 10, kEasyFitColumns = 7;
constexpr int kColumns = 7, kEasyColumns = 5;
constexpr float kGridWidthInCells = 9.1f, kEasyGridWidthInCells = 6.2f;
constexpr float kScreenHeightInCells = 3;
constexpr float kGridHeightInCells = 2.1f;
constexpr double kColumnStep = 1.3, kRowStep = 1.1;

// The part is a child centred on the sandal's content size, so it moves and grows with the sandal
// and needs no scale of its own. Each picture is flipped by itself, so pass the flag the sandal
// was made with.
void addPart(engine::Node& sandal, const std::string& picture, engine::Color3 tint, int z,
             bool mirrored) {
    auto part = engine::Sprite::create(picture);
    part->setColor(tint);
    part->setFlippedX(mirrored);
    engine::Size size = sandal.getContentSize();
    part->setPosition(0.5f * size.width, 0.5f * size.height);
    sandal.addChild(part, z);
}

}  // namespace

FlipFlopsGame::RoundLayout FlipFlopsGame::roundLayout(engine::Size visibleSize, bool easy) {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    RoundLayout layout;
    const float columns = easy ? kEasyFitColumns : kFitColumns;
    // The tighter of the height and width limits wins. A normal round at 1200 by 600 takes
    // min(200, 1200 / 10 * 1.55 = 186), so a cell is 186 high and 120 wide.
    layout.cellHeight =
        std::min(h / kScreenHeightInCells, w / columns * kCellHeightUnits / kCellWidthUnits);
    layout.cellWidth = layout.cellHeight * kCellWidthUnits / kCellHeightUnits;
    const float c = layout.cellHeight;
    const float cw = layout.cellWidth;
    const float span = easy ? kEasyGridWidthInCells : kGridWidthInCells;
    // Only a fifth of the spare height goes below the grid, leaving the rest above for the
    // instruction. The same screen gives the origin (54, 41.88).
    layout.gridOrigin = {(w - span * cw) * 0.5f, (h - kGridHeightInCells * c) * 0.2f};
    // The factors multiply to -0.44, so the line sits 44% of the spare height below the top edge:
    // 600 - 0.44 * 209.4, about 507.9.
    layout.instructionY =
        static_cast<float>(h + (h - static_cast<double>(kGridHeightInCells) * c) * -0.8 * 0.55);
    const int gridColumns = easy ? kEasyColumns : kColumns;
    const int count = 2 * (easy ? kEasyPairs : kPairs);
    for (int j = 0; j < count; ++j) {
        // Slots are centres, hence the half cell. Piece 8 of the normal grid is column 1, row 1: x
        // = 54 + 60 + 156 = 270.
        double x = layout.gridOrigin.x + 0.5 * cw + kColumnStep * cw * (j % gridColumns);
        double y = layout.gridOrigin.y + 0.5 * c + kRowStep * c * (j / gridColumns);
        layout.slots.push_back({static_cast<float>(x), static_cast<float>(y)});
    }
    return layout;
}

engine::RefPtr<engine::Scene> FlipFlopsGame::createScene() {
    return sceneWithLayer<FlipFlopsGame>();
}

// The tap rule names pairTaps, which is constructed after frame, so no tap may arrive before the
// constructor ends; init attaches the listeners last. pieces must stay declared ahead of pairTaps,
// which is handed it here.
FlipFlopsGame::FlipFlopsGame()
    : frame(*this,
            {
                .gameName = kEntry.name,
                .createScene = &FlipFlopsGame::createScene,
                .roundVoice = std::string(kEntry.voice),
                .instructionTexts = kInstructionTexts,
                .pieceCounts = {2 * kPairs, 2 * kEasyPairs},
                .voiceButton = VoiceButtonPlace::UnderMusicByWidth,
                .tap = TapRules{.ended = [this](engine::Touch& t) { pairTaps.tapEnded(t); }},
            }),
      pairTaps(frame, pieces, kKindCount) {
    for (int k = 0; k < kColorCount; ++k)
        colorTable[k] = kColorTable[k].color;
}

bool FlipFlopsGame::init() {
    if (!Layer::init())
        return false;
    frame.buildFrame();
    createNewGame();
    frame.attachListeners();
    return true;
}

void FlipFlopsGame::createNewGame() {
    frame.beginRound();
    RoundLayout layout = roundLayout(frame.getVisibleSize(), frame.isEasyRound());
    // The kinds must be in pieces before the callback runs, because buildPair reads them there.
    pairTaps.dealPairs(frame.roundPieceCount() / 2, [&](int leftIndex, int rightIndex) {
        buildPair(leftIndex, rightIndex, layout);
    });
    frame.finishRound(layout.instructionY);
}

void FlipFlopsGame::buildPair(int leftIndex, int rightIndex, const RoundLayout& layout) {
    const int32_t k = pieces[leftIndex];
    // A kind packs two values: k = 22 gives base colour 22 % 9 = 4 and pattern 22 / 9 = 2. Only
    // the left index is read, as a right kind is offset by kKindCount.
    const int base = k % kColorCount;
    // Drawn once and used for both sandals, so the partners look alike.
    const int strap = PairTaps::drawColorOtherThan({base});
    engine::Node& left = addSandal(leftIndex, layout, colorTable[base], false);
    addPart(left, kStrapPicture, colorTable[strap], kStrapZ, false);
    engine::Node& right = addSandal(rightIndex, layout, colorTable[base], true);
    addPart(right, kStrapPicture, colorTable[strap], kStrapZ, true);
    const int pattern = k / kColorCount;
    if (pattern == 0)
        return;
    // Differs from both colours already used, so the pattern stands out from the sandal and its
    // strap.
    const int patternColor = PairTaps::drawColorOtherThan({strap, base});
    const std::string picture = kPatternStem + std::to_string(pattern) + ".png";
    addPart(left, picture, colorTable[patternColor], kPatternZ, false);
    addPart(right, picture, colorTable[patternColor], kPatternZ, true);
}

// The index picks both the slot and the tag, so it must be below the round's 14 or 10 slots. The
// returned reference lets buildPair add parts to a sandal that already hangs in the game node.
engine::Node& FlipFlopsGame::addSandal(int index, const RoundLayout& layout, engine::Color3 tint,
                                       bool mirrored) {
    auto sandal = engine::Sprite::create(kSandalPicture);
    sandal->setColor(tint);
    sandal->setFlippedX(mirrored);
    sandal->setPosition(layout.slots[index]);
    frame.getGameNode().addChild(sandal, kSandalZ, frame.getSettings().pieceTagBase + index);
    // The round's first sandal sets the size of every sandal.
    if (frame.getItemScale() < 0)
        frame.setItemScale(layout.cellHeight / sandal->getContentSize().height);
    growTo(*sandal, frame.getItemScale());
    return *sandal;
}

}  // namespace tandorel
