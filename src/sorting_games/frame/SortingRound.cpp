/*
 * Runs a sorting round in which loose pieces from a grid are dragged onto three target pictures.
 * `build` computes the layout and fills the scene; after that the frame calls the drag rules, and
 * each right drop refills the freed cell, moves the piece onto its picture and, at the last piece,
 * starts the end. The game's two lists drive it all: a piece's index leads to its code, the code
 * to its kind and spot, and the kind's place among the chosen ones to the target. The lists must
 * be filled before `build`, and their order must then stay as it is.
 */
#include "sorting_games/frame/SortingRound.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/GameApp.h"
#include "app/StoredSettings.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/nodes/Sprite.h"
#include "games/frame/Grow.h"
#include "sorting_games/frame/Reparent.h"

namespace tandorel {
namespace {

// Parts of the safe area: the target pictures' largest width and height, and
// the height at which their tops stand.
constexpr float kTargetWidthOfArea = 0.3f;
constexpr float kTargetHeightOfArea = 0.6f;
constexpr float kTargetTop = 0.88f;
// A cell's largest side, as parts of a target's width and of the grid's band.
constexpr float kCellOfTarget = 0.35f;
constexpr float kCellOfGrid = 0.8f;
// The rows fill at most this part of the band.
constexpr float kRowsOfGrid = 0.9f;

constexpr int kPieceZ = 10;
constexpr int kTargetZ = 17;
// The middle picture lies over its neighbours. When the width sets the target size, the gaps are
// 0.025 of the width, while a pulse to 1.2 adds 0.03 on each side, so a pulsing picture reaches
// past the gap.
constexpr int kMiddleTargetZ = 18;
// A piece on its target's picture, from its number; a placed piece comes
// there from its raised z minus this.
constexpr int kSpotZ = 35;
// Piece number 4 waits at z 14; with a pick raise of 50 it is dropped at 64, and 64 - 25 = 39 is
// kSpotZ + 4, the same z as a piece drawn there from the start.
constexpr int kPlacedZDrop = 25;

constexpr double kPlaceSeconds = 0.6;
constexpr double kShrinkSeconds = 0.6;
constexpr double kShrinkDelay = 1.5;
constexpr double kPulseSeconds = 0.5;
constexpr float kPulseScale = 1.2f;
constexpr double kQuietFirstAnnouncementWait = 1.1;
constexpr double kAnnouncementInterval = 1.2;

float largerSide(engine::Size size) {
    return std::max(size.width, size.height);
}

}  // namespace

SortingRound::Layout SortingRound::roundLayout(engine::Rect safeArea) {
    const float w = safeArea.size.width;
    const float h = safeArea.size.height;
    Layout layout;
    layout.area = safeArea;
    // A safe area of 1000 x 600 gives targets of min(300, 360) = 300, a band of 528 - 300 = 228,
    // cells of min(105, 182.4) = 105, 8 columns, 1 row and target gaps of 25.
    layout.targetSize = std::min(kTargetWidthOfArea * w, kTargetHeightOfArea * h);
    layout.gridHeight = kTargetTop * h - layout.targetSize;
    layout.cell = std::min(kCellOfTarget * layout.targetSize, kCellOfGrid * layout.gridHeight);
    // One column fewer than would fit leaves at least a cell's width to share out as gaps. A cell
    // is at most 0.105 of the width, so there are at least 8 columns.
    layout.columns = static_cast<int>(std::trunc(w / layout.cell)) - 1;
    // A cell is at most 0.8 of the band and the rows may fill 0.9 of it, so at least one row fits.
    layout.rows = static_cast<int>(std::trunc(kRowsOfGrid * layout.gridHeight / layout.cell));
    layout.visibleCount = layout.columns * layout.rows;
    layout.gapX = (w - layout.cell * layout.columns) / (layout.columns + 1);
    layout.gapY = (layout.gridHeight - layout.cell * layout.rows) / (layout.rows + 1);
    layout.targetGap = (w - kTargetCount * layout.targetSize) / (kTargetCount + 1);
    return layout;
}

engine::Vec2 SortingRound::Layout::cellCentre(int j) const {
    const int column = j % columns;
    const int row = j / columns;
    // Left of a cell's centre lie column + 1 gaps and column + 1/2 cells: in the 1000 x 600
    // example, column 2 is centred at 3 * 17.8 + 2.5 * 105, about 316 from the area's left edge.
    return {area.origin.x + gapX * (column + 1) + cell * (2 * column + 1) / 2,
            area.origin.y + gapY * (row + 1) + cell * (2 * row + 1) / 2};
}

engine::Vec2 SortingRound::Layout::targetCentre(int k) const {
    return {area.origin.x + targetGap * (k + 1) + targetSize * (2 * k + 1) / 2,
            area.origin.y + kTargetTop * area.size.height - targetSize / 2};
}

SortingRound::SortingRound(GameFrame& frame, SortingTable table, std::vector<int>& pieceCodes,
                           std::vector<int>& chosenTargets)
    : frame(&frame), table(table), pieceCodes(&pieceCodes), chosenTargets(&chosenTargets) {}

DragRules SortingRound::dragRules() {
    // The rules capture `this`, so the round must stay at the same address for as long as the
    // frame uses them.
    return {
        .pieceCount = [this] { return pieceCount(); },
        .targetOf = [this](int index) { return targetOf(index); },
        .isRightDrop =
            [](const engine::Node& piece, const engine::Node& target) {
                return target.getBoundingBox().containsPoint(piece.getPosition());
            },
        .rightAction = [this](int index, engine::Node& piece,
                              engine::Node& target) { rightAction(index, piece, target); },
    };
}

void SortingRound::startAnnouncements() {
    // The switch is read once, here. With the voice off the three names start at 1.1, 2.3 and 3.5
    // seconds.
    const double firstWait = readSetting(settings::kVoiceEnabled) ? table.firstAnnouncementWait
                                                                  : kQuietFirstAnnouncementWait;
    frame->getGameNode().runAction(engine::Sequence::create({
        engine::DelayTime::create(firstWait),
        engine::CallFunc::create([this] { announceTarget(0); }),
        engine::DelayTime::create(kAnnouncementInterval),
        engine::CallFunc::create([this] { announceTarget(1); }),
        engine::DelayTime::create(kAnnouncementInterval),
        engine::CallFunc::create([this] { announceTarget(2); }),
    }));
}

void SortingRound::shufflePieces() {
    std::vector<int>& codes = *pieceCodes;
    const uint32_t n = static_cast<uint32_t>(codes.size());
    for (uint32_t j = 0; j < n; ++j) {
        // The draw covers the whole list, so an entry may stay put or move more than once. An
        // empty list never reaches the modulo.
        uint32_t k = engine::random32() % n;
        std::swap(codes[j], codes[k]);
    }
}

void SortingRound::build() {
    layout = roundLayout(frame->getSafeArea());
    // Pieces beyond the grid stay in the list until `rightAction` shows them.
    const int shown = std::min(pieceCount(), layout.visibleCount);
    for (int j = 0; j < shown; ++j)
        showPiece(j, layout.cellCentre(j));

    engine::Node& gameNode = frame->getGameNode();
    for (int k = 0; k < kTargetCount; ++k) {
        // `chosenTargets` needs at least three entries, each a valid index into the table's
        // targets.
        const int kind = (*chosenTargets)[k];
        const SortingTarget& target = table.targets[kind];
        auto picture =
            engine::Sprite::create(std::string(table.folder) + std::string(target.name) + ".png");
        picture->setPosition(layout.targetCentre(k));
        gameNode.addChild(picture, k == 1 ? kMiddleTargetZ : kTargetZ,
                          frame->getSettings().targetTagBase + k);
        growTo(*picture, layout.targetSize / picture->getContentSize().width);
        for (int spot = 0; spot < static_cast<int>(target.spots.size()); ++spot) {
            const int code = kCodeBase * kind + spot;
            // A code in the piece list is loose, so its spot stays empty for the child to fill.
            // Kind 2, spot 5 is looked up as 205.
            if (std::find(pieceCodes->begin(), pieceCodes->end(), code) != pieceCodes->end())
                continue;
            auto drawn = engine::Sprite::create(piecePicture(code));
            // Spots are in the picture's own pixels, so a child at scale 1 fits there and grows
            // along with the picture.
            drawn->setPosition(target.spots[spot]);
            picture->addChild(drawn, spot + kSpotZ);
        }
    }
}

void SortingRound::showPiece(int index, engine::Vec2 at) {
    const int code = (*pieceCodes)[index];
    auto piece = engine::Sprite::create(piecePicture(code));
    piece->setPosition(at);
    // The piece number sets the z, so higher numbers lie on top, while the tag carries the place
    // in the piece list.
    frame->getGameNode().addChild(piece, code % kCodeBase + kPieceZ,
                                  frame->getSettings().pieceTagBase + index);
    // Every piece fills its cell, whatever the size of its picture.
    growTo(*piece, layout.cell / largerSide(piece->getContentSize()));
}

std::string SortingRound::piecePicture(int code) const {
    const SortingTarget& target = table.targets[code / kCodeBase];
    // Code 205 gives the name of target kind 2 followed by "_5.png".
    return std::string(table.folder) + std::string(target.name) + "_" +
           std::to_string(code % kCodeBase) + ".png";
}

engine::Node* SortingRound::targetOf(int index) const {
    const int kind = (*pieceCodes)[index] / kCodeBase;
    // With chosen kinds {4, 2, 0}, code 205 has kind 2 and belongs to target 1; a kind that was
    // not chosen has no target.
    auto at = std::find(chosenTargets->begin(), chosenTargets->end(), kind);
    if (at == chosenTargets->end())
        return nullptr;
    return frame->target(static_cast<int>(at - chosenTargets->begin()));
}

void SortingRound::rightAction(int index, engine::Node& piece, engine::Node& target) {
    // Counted first, because both the refill and the end test below work with the new count.
    frame->setPlacedCount(frame->getPlacedCount() + 1);
    const int placed = frame->getPlacedCount();
    // This must come before the piece moves onto the target, which changes its position to the
    // target's space.
    frame->showRightSparkle(piece.getPosition());
    // The next piece takes the freed cell at the cell's size: the dropped
    // piece's own box is off while that piece is still popping in.
    if (placed + layout.visibleCount <= pieceCount())
        showPiece(placed + layout.visibleCount - 1, frame->getPickUpPosition());
    moveOntoTarget(index, piece, target);
    frame->playRightSoundSoon();
    if (placed >= pieceCount()) {
        // The delay of 1.5 seconds outlasts the last piece's flight of 0.6, so that piece is on
        // its spot before the pictures shrink.
        frame->getGameNode().runAction(
            engine::Sequence::create({engine::DelayTime::create(kShrinkDelay),
                                      engine::CallFunc::create([this] { shrinkTargets(); })}));
        frame->gameover();
    }
}

void SortingRound::moveOntoTarget(int index, engine::Node& piece, engine::Node& target) {
    const int code = (*pieceCodes)[index];
    const engine::Vec2 spot = table.targets[code / kCodeBase].spots[code % kCodeBase];
    // The cleanup stops a pop-in that is still running, which would otherwise compete with the
    // scaling below. The new actions must therefore start after this call, and their scale and
    // spot are in the picture's own space.
    reparentInPlace(piece, target, piece.getLocalZOrder() - kPlacedZDrop, true);
    piece.runAction(engine::ScaleTo::create(kPlaceSeconds, 1));
    piece.runAction(engine::MoveTo::create(kPlaceSeconds, spot));
}

void SortingRound::announceTarget(int k) {
    const SortingTarget& target = table.targets[(*chosenTargets)[k]];
    GameApp::playSound(std::string(table.folder) + "snd_" + std::string(target.name) + ".mp3",
                       true);
    if (engine::Node* picture = frame->target(k)) {
        // The pulse ends on the scale read here, for example 0.5 to 0.6 and back. Started while
        // the picture is still growing, it would leave it at that passing size.
        const float scale = picture->getScale();
        picture->runAction(
            engine::Sequence::create({engine::ScaleTo::create(kPulseSeconds, kPulseScale * scale),
                                      engine::ScaleTo::create(kPulseSeconds, scale)}));
    }
}

void SortingRound::shrinkTargets() {
    for (int k = 0; k < kTargetCount; ++k) {
        if (engine::Node* picture = frame->target(k)) {
            // The back ease swells the picture slightly before it shrinks. Removal comes last in
            // the sequence and takes the pieces along, as they are its children by now.
            picture->runAction(engine::Sequence::create(
                {engine::EaseBackIn::create(engine::ScaleTo::create(kShrinkSeconds, 0)),
                 engine::RemoveSelf::create()}));
        }
    }
}

}  // namespace tandorel
