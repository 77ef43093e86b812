/*
 * Builds four tiles that each show a number beside an empty slot, with a row of loose number
 * labels to drag into them. createNewGame draws distinct numbers into pieces, shuffles the tile
 * and label values separately and adds the nodes pair by pair. The frame handles the dragging and
 * calls back through the lambdas of the constructor: slotOf finds the slot for a label, and
 * placeLabel settles a right drop and hands it to the frame to count. Values are stored from 0,
 * while pictures, labels and voices use the value plus 1.
 */
#include "games/MatchNumberGame.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/GameApp.h"
#include "app/SceneFactory.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "games/frame/ColorTable.h"

namespace tandorel {
namespace {

// The instruction in every language of the frame's table; the game shows
// entry 2, its Vietnamese sentence.
constexpr std::array<std::string_view, 12> kInstructionTexts{
    "حرّك الرقم المناسب إلى المكان الفارغ.",
    "Mova o número certo para o espaço vazio.",
    "Di chuyển số thích hợp vào chổ trống.",
    "عدد مناسب را به جای خالی ببرید.",
    "Déplace le bon nombre dans la case vide.",
    "Schiebe die passende Zahl in das leere Feld.",
    "あう すうじを あいている ところに うごかそう。",
    "알맞은 숫자를 빈칸으로 옮겨요.",
    "Перенеси подходящее число в пустую клетку.",
    "把合适的数字移到空格里。",
    "Mueve el número adecuado al espacio vacío.",
    "把合適的數字移到空格裡。",
};

constexpr const char* kTilePicture = "res/pattern/bg_num.png";
constexpr const char* kSlotPicture = "res/pattern/bg_num_front.png";
constexpr const char* kNumberPicturePrefix = "res/pattern/num_";
constexpr const char* kNumberVoicePrefix = "res/items/number/read_";
constexpr const char* kLabelFont = "res/fonts/aachenb.ttf";

// The last colour is a light blue here, where the others have black.
constexpr engine::Color3 kLastColor{0, 220, 255};
constexpr engine::Color3 kNumberTint{60, 0, 0};
constexpr engine::Color4 kLabelColor{255, 0, 0, 255};
constexpr engine::Color4 kLabelOutline{240, 240, 240, 200};
constexpr int kLabelOutlineWidth = 8;
constexpr int kLabelFontSize = 100;
// Labels are sized as two digits, so that every number is drawn alike.
constexpr const char* kLabelSizingText = "00";
constexpr float kLabelOfSlot = 0.8f;

constexpr int kTileZ = 10;
constexpr int kSlotZ = 11;
constexpr int kNumberPictureZ = 12;
constexpr int kLabelZ = 20;
constexpr int kPlacedLabelZ = 20;

constexpr double kGrowSeconds = 1.0;
constexpr double kRevealSeconds = 0.6;
constexpr double kNumberVoiceDelay = 0.03;
constexpr double kRightSoundAfterVoice = 0.6;
constexpr int kSparkleTypes = 3;
// A placed label sits this part of its height below the slot's centre.
constexpr float kPlacedDrop = 0.1f;

// A tile's shape, as the tile picture is drawn.
constexpr double kTileWidth = 400, kTileHeight = 140;
// Two tiles and the step between them take 2.2 tile widths, so fitting 2.8 to the screen leaves
// 0.3 of a tile free on either side.
constexpr double kScreenInTiles = 2.8;
constexpr float kCellOfScreen = 0.25f;
// One cell plus one step each way: 1 + 1.2 and 1 + 1.1. They must follow kColumnStep and kRowStep.
constexpr double kGridWidthInCells = 2.2, kGridHeightInCells = 2.1;
constexpr double kColumnStep = 1.2, kRowStep = 1.1;

}  // namespace

// Pure arithmetic on the sizes given, with the tile and slot pictures measured unscaled. The
// worked numbers below take a screen of 1120 x 640, a tile picture of 400 x 140 and a slot picture
// 120 wide.
MatchNumberGame::RoundLayout MatchNumberGame::roundLayout(engine::Size visibleSize,
                                                          engine::Size tilePicture,
                                                          engine::Size slotPicture) {
    const float width = visibleSize.width;
    const float height = visibleSize.height;
    RoundLayout layout;
    // The tile height at which 2.8 tiles fill the width: 1120 / 2.8 = 400 wide, so 140 high. A
    // quarter of the screen height, 160, is the other limit, and the smaller wins.
    const float fitted = static_cast<float>(width / kScreenInTiles * kTileHeight / kTileWidth);
    layout.cellHeight = std::min(fitted, kCellOfScreen * height);
    layout.cellWidth = static_cast<float>(layout.cellHeight * kTileWidth / kTileHeight);
    const double c = layout.cellHeight;
    const double cw = layout.cellWidth;
    // Six tenths of the spare height go below the grid, where the row of labels needs room: the
    // origin is (120, 207.6).
    layout.gridRect = {static_cast<float>((width - kGridWidthInCells * cw) * 0.5),
                       static_cast<float>((height - kGridHeightInCells * c) * 0.6),
                       layout.cellWidth, layout.cellHeight};
    // Halfway between the grid's top, 207.6 + 294 = 501.6, and the screen's top: 640 - 0.2 * 346 =
    // 570.8.
    layout.instructionY = static_cast<float>(height - 0.2 * (height - kGridHeightInCells * c));
    layout.itemScale = layout.cellHeight / tilePicture.height;

    const double x0 = layout.gridRect.origin.x;
    const double y0 = layout.gridRect.origin.y;
    const float s = layout.itemScale;
    const float slotWidth = slotPicture.width * s;
    // Equal gaps between the labels and at both edges, each label being allotted a slot's width:
    // (1120 - 480) / 5 = 128.
    const float gap = (width - kPairs * slotWidth) / (kPairs + 1);
    for (int j = 0; j < kPairs; ++j) {
        // Pairs 0 and 1 form the lower row, 2 and 3 the upper one. The tile centres are at x 320
        // and 800.
        engine::Vec2 tile{static_cast<float>(x0 + 0.5 * cw + kColumnStep * cw * (j % 2)),
                          static_cast<float>(y0 + 0.5 * c + kRowStep * c * (j / 2))};
        layout.tiles[j] = tile;
        // Right-aligned in the tile's grown extent.
        layout.slots[j] = {tile.x + 0.5f * tilePicture.width * s - 0.5f * slotWidth, tile.y};
        // The label centres come to x 188, 436, 684 and 932, at half the height of the strip below
        // the grid.
        layout.labels[j] = {gap + 0.5f * slotWidth + (gap + slotWidth) * j,
                            static_cast<float>(0.5 * y0)};
    }
    return layout;
}

engine::RefPtr<engine::Scene> MatchNumberGame::createScene() {
    return sceneWithLayer<MatchNumberGame>();
}

// Labels take the tags 101 to 104 and slots 151 to 154, so the two ranges stay apart; both bases
// are read back from the settings wherever a tag is set or decoded. The lambdas look at pieces
// only when called, so they see the current round.
MatchNumberGame::MatchNumberGame()
    : frame(*this, {
                       .gameName = kEntry.name,
                       .createScene = &MatchNumberGame::createScene,
                       .roundVoice = std::string(kEntry.voice),
                       .instructionTexts = kInstructionTexts,
                       .pieceTagBase = 101,
                       .targetTagBase = 151,
                       .placedTagOffset = 200,
                       .pieceCounts = {kPairs, kPairs},
                       .drag = {
                           .pieceCount = [this] { return static_cast<int>(pieces.size()); },
                           .targetOf = [this](int label) { return slotOf(label); },
                           .isRightDrop =
                               [](const engine::Node& label, const engine::Node& slot) {
                                   // Label and slot are both children of the game node, so their
                                   // coordinates compare directly. The label's position has to lie
                                   // in the slot; a mere overlap of the two is not enough.
                                   return slot.getBoundingBox().containsPoint(label.getPosition());
                               },
                           .rightAction = [this](int, engine::Node& label,
                                                 engine::Node& slot) { placeLabel(label, slot); },
                       },
                   }) {
    for (size_t k = 0; k < colorTable.size(); ++k)
        colorTable[k] = kColorTable[k].color;
    // Overrides the ninth colour, which the tile of number 9 and the slot of number 8 use.
    colorTable.back() = kLastColor;
}

bool MatchNumberGame::init() {
    if (!Layer::init())
        return false;
    frame.buildFrame();
    createNewGame();
    frame.attachListeners();
    return true;
}

void MatchNumberGame::createNewGame() {
    frame.beginRound();
    // drawNumbers fills pieces only up to kPairs, so entries left in it would be played again.
    pieces.clear();
    drawNumbers(frame.isEasyRound() ? kEasyNumbers : kNumbers);
    shuffle();

    // These two sprites only supply their picture sizes for the layout and are not added to any
    // node.
    auto tile = engine::Sprite::create(kTilePicture);
    auto slot = engine::Sprite::create(kSlotPicture);
    RoundLayout layout =
        roundLayout(frame.getVisibleSize(), tile->getContentSize(), slot->getContentSize());
    for (int j = 0; j < static_cast<int>(pieces.size()); ++j)
        buildPair(j, layout);
    frame.finishRound(layout.instructionY);
}

// Draws again whenever a value is taken, so range must be at least kPairs or the loop never ends.
// The two ranges in use are 5 and 9.
void MatchNumberGame::drawNumbers(int range) {
    while (static_cast<int>(pieces.size()) < kPairs) {
        int v = static_cast<int>(engine::random32() % static_cast<uint32_t>(range));
        bool taken = false;
        for (const TileAndLabel& entry : pieces)
            taken = taken || entry.targetValue == v;
        if (!taken)
            pieces.push_back({v, v});
    }
}

// Swaps the tile values and the label values independently. Both columns remain an arrangement of
// the same four distinct numbers, so each label still has exactly one tile.
void MatchNumberGame::shuffle() {
    const uint32_t n = static_cast<uint32_t>(pieces.size());
    for (uint32_t j = 0; j < n; ++j) {
        uint32_t tile = engine::random32() % n;
        std::swap(pieces[tile].targetValue, pieces[j].targetValue);
        uint32_t label = engine::random32() % n;
        std::swap(pieces[label].pieceValue, pieces[j].pieceValue);
    }
}

void MatchNumberGame::buildPair(int j, const RoundLayout& layout) {
    engine::Node& gameNode = frame.getGameNode();
    const int v = pieces[j].targetValue;

    auto tile = engine::Sprite::create(kTilePicture);
    // Number 9 has v = 8: its tile takes the last colour and its slot, one further on, wraps round
    // to the first.
    tile->setColor(colorTable[v % colorTable.size()]);
    tile->setPosition(layout.tiles[j]);
    // The tile starts at nothing and pops in, while slot and number already have their full scale
    // but are transparent until it has grown.
    tile->setScale(0);
    gameNode.addChild(tile, kTileZ);
    // The round's first tile sets the size of every tile, slot and number.
    if (frame.getItemScale() < 0)
        frame.setItemScale(layout.itemScale);
    const float scale = frame.getItemScale();

    auto slot = engine::Sprite::create(kSlotPicture);
    slot->setColor(colorTable[(v + 1) % colorTable.size()]);
    slot->setOpacity(0);
    slot->setPosition(layout.slots[j]);
    slot->setScale(scale);
    // The tag carries the pair's index, which placeLabel reads back.
    gameNode.addChild(slot, kSlotZ, frame.getSettings().targetTagBase + j);

    // The scale is set before the position, which needs the number's scaled width. The tile's own
    // box is still empty at scale 0, so its left edge is reckoned from its content size.
    auto number = engine::Sprite::create(kNumberPicturePrefix + std::to_string(v + 1) + ".png");
    number->setColor(kNumberTint);
    number->setOpacity(0);
    number->setScale(scale);
    // Left-aligned in the tile's grown extent.
    number->setPosition(layout.tiles[j].x - 0.5f * tile->getContentSize().width * scale +
                            0.5f * number->getBoundingBox().size.width,
                        layout.tiles[j].y);
    gameNode.addChild(number, kNumberPictureZ);

    // The ease overshoots the final scale a little and settles back. The callback holds slot and
    // number by value because it runs a second after this method has returned.
    tile->runAction(engine::Sequence::create({
        engine::EaseBackOut::create(engine::ScaleTo::create(kGrowSeconds, scale)),
        // revealTile: the slot and the number show once their tile has popped in.
        engine::CallFunc::create([slot, number] {
            slot->runAction(engine::FadeIn::create(kRevealSeconds));
            number->runAction(engine::FadeIn::create(kRevealSeconds));
        }),
    }));

    auto label = engine::Label::createWithTTF(kLabelSizingText, kLabelFont, kLabelFontSize);
    label->setTextColor(kLabelColor);
    label->enableOutline(kLabelOutline, kLabelOutlineWidth);
    // Measured while the text is still the sizing text: a slot 120 wide and a text 160 wide give
    // 0.8 * 120 / 160 = 0.6. Setting the real number any earlier would make the scale depend on
    // its digits.
    label->setScale(kLabelOfSlot * slot->getBoundingBox().size.width /
                    label->getContentSize().width);
    label->setPosition(layout.labels[j]);
    gameNode.addChild(label, kLabelZ, frame.getSettings().pieceTagBase + j);
    label->setString(std::to_string(pieces[j].pieceValue + 1));
}

// Matches by value, since after the shuffle the label's index says nothing about its tile. The
// null result is for a value that no tile has, which the drawing rules out.
engine::Node* MatchNumberGame::slotOf(int label) const {
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
        if (pieces[i].targetValue == pieces[label].pieceValue)
            return frame.target(i);
    }
    return nullptr;
}

void MatchNumberGame::placeLabel(engine::Node& label, engine::Node& slot) {
    label.setLocalZOrder(kPlacedLabelZ);
    // The position is set before countRightDrop, which is handed it as the label's place.
    label.setPosition(slot.getPosition() -
                      engine::Vec2(0, kPlacedDrop * label.getBoundingBox().size.height));
    // Undoes the tagging of buildPair: tag 153 is pair 2. The voice reads the tile's number, which
    // a right drop makes the label's number too.
    const int slotNumber = slot.getTag() - frame.getSettings().targetTagBase;
    frame.countRightDrop(
        label, label.getPosition(),
        {kNumberVoicePrefix + std::to_string(pieces[slotNumber].targetValue + 1) + ".mp3",
         kNumberVoiceDelay, kRightSoundAfterVoice});
}

}  // namespace tandorel
