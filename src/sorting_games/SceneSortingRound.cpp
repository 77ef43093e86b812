/*
 * Runs a sorting round with a large scene picture at either side and a column of loose pieces
 * between them. A round draws its pieces, shows as many as the column holds, and draws the
 * remaining pieces into the scenes at their spots. A right drop moves the piece into its scene,
 * puts the next waiting piece in the free place and, after the last one, shrinks the scenes away.
 * Pieces are known by their index in pieceCodes, which also gives their node tag, while scene tags
 * follow the random sceneOrder. Both lists must therefore be filled before anything is placed or
 * looked up.
 */
#include "sorting_games/SceneSortingRound.h"

#include <algorithm>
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
#include "sorting_games/frame/SecondFrameSettings.h"

namespace tandorel {
namespace {

constexpr const char* kPictureFolder = "res/weather/";

// The first announcement waits for the instruction voice when voices are on.
constexpr double kFirstAnnouncementDelay = 3.0;
constexpr double kFirstAnnouncementDelayWithoutVoice = 1.1;
// Counted from the first announcement. It is longer than the full pulse of twice 0.5 seconds, so
// the first scene is back at its size before the second is named.
constexpr double kSecondAnnouncementDelay = 1.2;
constexpr double kPulseSeconds = 0.5;
constexpr float kPulseScale = 1.2f;

constexpr double kFlySeconds = 0.6;
// Longer than the 0.6 seconds of flight, so the last piece has been in its spot for 0.9 seconds
// when the scenes start to shrink.
constexpr double kShrinkDelay = 1.5;
constexpr double kShrinkSeconds = 0.6;

// A placed piece stands this much lower in its scene than it was raised to
// while dragged.
constexpr int kSinkIntoScene = 25;
// Over the round's node, unlike the first series' home button.
constexpr int kHomeButtonZ = 100;

// Scene 1 with piece 3 has the code 103; division and remainder by 100 give the two numbers back.
// Piece numbers must stay below 100.
constexpr int kCodeBase = 100;

// The column takes at most a fifth of the screen's height, and four fifths
// of a fifth of its width, per place.
constexpr double kCellOfWidth = 0.2 * 0.8;
constexpr double kCellOfHeight = 0.2;
// Two scenes of 0.4 leave a fifth of the width for the column, whose cells take at most 0.16 of
// it.
constexpr double kSceneWidthOfScreen = 0.4;

int sceneOf(int code) {
    return code / kCodeBase;
}

int pieceOf(int code) {
    return code % kCodeBase;
}

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

float largerSide(engine::Size size) {
    return std::max(size.width, size.height);
}

}  // namespace

// Fits square cells into the height, keeping one cell's worth or more for the gaps. On a 1000 by
// 1000 screen the cell is min(160, 200) = 160, 6.25 cells would fit, n is cut to 6, and 5 places
// are shown with 6 gaps of (1000 - 800) / 6, about 33.3.
SceneSortingRound::Column SceneSortingRound::columnLayout(engine::Size visibleSize) {
    const double w = visibleSize.width;
    const double h = visibleSize.height;
    Column column;
    column.cell = static_cast<float>(std::min(w * kCellOfWidth, h * kCellOfHeight));
    const int n = static_cast<int>(visibleSize.height / column.cell);
    column.visibleCount = n - 1;
    column.gap = (visibleSize.height - column.cell * column.visibleCount) / n;
    return column;
}

// Gives the centre of place i, counted from y = 0: i + 1 gaps and i and a half cells. With a cell
// of 216 and a gap of 43.2, place 0 is at 151.2 and place 1 at 410.4.
engine::Vec2 SceneSortingRound::Column::place(engine::Size visibleSize, int i) const {
    return {visibleSize.width / 2, gap * (i + 1) + cell * (2 * i + 1) / 2};
}

// Stretches the picture to the full height and 0.4 of the width, each side on its own. A 400 by
// 400 picture on a 1920 by 1080 screen gets the scales 1.92 and 2.7, and its centre is at x = 384
// on the left or 1536 on the right.
SceneSortingRound::ScenePlacement SceneSortingRound::scenePlacement(engine::Size visibleSize,
                                                                    engine::Size picture,
                                                                    bool left) {
    ScenePlacement placement;
    placement.scaleX = static_cast<float>(kSceneWidthOfScreen * visibleSize.width / picture.width);
    placement.scaleY = visibleSize.height / picture.height;
    const float halfWidth = 0.5f * picture.width * placement.scaleX;
    placement.centre = {left ? halfWidth : visibleSize.width - halfWidth,
                        0.5f * visibleSize.height};
    return placement;
}

// The drag rules capture the round by reference and read pieceCodes when they are called, not now.
// The settings can thus be made before any piece is drawn, but the round must live as long as they
// are used.
FrameSettings SceneSortingRound::frameSettings(const GameEntry& game,
                                               engine::RefPtr<engine::Scene> (*createScene)(),
                                               SceneSortingRound& round) {
    FrameSettings settings = secondFrameSettings(SecondFrameVersion::ButtonsInAColumn);
    settings.gameName = game.name;
    settings.createScene = createScene;
    settings.roundVoice = game.voice;
    settings.background.gradient = kMeadowGradient;
    settings.homeButton.z = kHomeButtonZ;
    settings.drag = {
        .pieceCount = [&round] { return static_cast<int>(round.pieceCodes.size()); },
        .targetOf = [&round](int index) { return round.targetOf(index); },
        .isRightDrop =
            [](const engine::Node& piece, const engine::Node& target) {
                // The piece's position point decides, not an overlap of pictures. Both nodes are
                // children of the game node, so the position and the box share the same
                // coordinates.
                return target.getBoundingBox().containsPoint(piece.getPosition());
            },
        .rightAction = [&round](int index, engine::Node& piece,
                                engine::Node& target) { round.rightDrop(index, piece, target); },
    };
    return settings;
}

// Only the addresses are kept, so the frame and the table must outlive the round.
SceneSortingRound::SceneSortingRound(GameFrame& frame, const SceneSortingTable& table)
    : frame(&frame), table(&table) {}

void SceneSortingRound::build() {
    const double firstDelay = readSetting(settings::kVoiceEnabled)
                                  ? kFirstAnnouncementDelay
                                  : kFirstAnnouncementDelayWithoutVoice;
    const int first = table->announcementOrder[0];
    const int second = table->announcementOrder[1];
    frame->getGameNode().runAction(engine::Sequence::create({
        engine::DelayTime::create(firstDelay),
        engine::CallFunc::create([this, first] { announce(first); }),
        engine::DelayTime::create(kSecondAnnouncementDelay),
        engine::CallFunc::create([this, second] { announce(second); }),
    }));
    // The order matters: the column needs the piece codes, the scene tags need sceneOrder, and
    // preDraw() looks up the scene pictures by those tags. The announcements queued above run
    // later, when the pictures are there.
    drawPieces();
    buildColumn();
    buildScenes();
    preDraw();
}

void SceneSortingRound::drawPieces() {
    sceneOrder.clear();
    pieceCodes.clear();
    for (int k = 0; k < kSceneCount; ++k) {
        int scene = static_cast<int>(engine::random32() % kSceneCount);
        // A scene already drawn is drawn again, so sceneOrder ends up holding each scene index
        // once.
        while (contains(sceneOrder, scene))
            scene = static_cast<int>(engine::random32() % kSceneCount);
        sceneOrder.push_back(scene);
        for (int j = 0; j < kLoosePiecesPerScene; ++j) {
            int code = scene * kCodeBase + static_cast<int>(engine::random32() % kPiecesPerScene);
            // Ends only if a scene has at least kLoosePiecesPerScene different pieces to offer.
            while (contains(pieceCodes, code))
                code = scene * kCodeBase + static_cast<int>(engine::random32() % kPiecesPerScene);
            pieceCodes.push_back(code);
        }
    }
    // Mixes the scenes' pieces, which were added in groups. Swapping keeps every code in the list
    // exactly once.
    for (size_t i = 0; i < pieceCodes.size(); ++i) {
        size_t other = engine::random32() % pieceCodes.size();
        std::swap(pieceCodes[i], pieceCodes[other]);
    }
}

void SceneSortingRound::buildColumn() {
    const engine::Size screen = frame->getVisibleSize();
    const Column column = columnLayout(screen);
    // Kept for later drops: refill() finds the next piece from the count, and placeScale() sizes
    // it by the cell.
    visibleCount = column.visibleCount;
    columnCell = column.cell;
    const int shown = std::min(static_cast<int>(pieceCodes.size()), visibleCount);
    for (int i = 0; i < shown; ++i) {
        const int code = pieceCodes[i];
        auto piece = engine::Sprite::create(piecePicture(code));
        piece->setPosition(column.place(screen, i));
        frame->getGameNode().addChild(piece, kColumnZ + pieceOf(code),
                                      frame->getSettings().pieceTagBase + i);
        growTo(*piece, placeScale(*piece));
    }
}

void SceneSortingRound::buildScenes() {
    const engine::Size screen = frame->getVisibleSize();
    // The side depends on the scene's index in the table, not on sceneOrder, which only affects
    // the tag.
    for (int scene : {kLeftScene, kRightScene}) {
        auto picture = engine::Sprite::create(std::string(table->scenes[scene].picture));
        ScenePlacement placement =
            scenePlacement(screen, picture->getContentSize(), scene == kLeftScene);
        picture->setScale(placement.scaleX, placement.scaleY);
        picture->setPosition(placement.centre);
        frame->getGameNode().addChild(picture, kSceneZ, sceneTag(scene));
    }
}

void SceneSortingRound::preDraw() {
    for (int scene = 0; scene < kSceneCount; ++scene) {
        engine::Node* picture = frame->getGameNode().getChildByTag(sceneTag(scene));
        for (int p = 0; p < kPiecesPerScene; ++p) {
            const int code = scene * kCodeBase + p;
            if (contains(pieceCodes, code))
                continue;
            auto piece = engine::Sprite::create(piecePicture(code));
            // Spots are in the picture's own unscaled coordinates, so the table holds for any
            // screen size.
            piece->setPosition(table->scenes[scene].spots[p]);
            // Shown at the scene's height scale, without its sideways stretch.
            piece->setScale(picture->getScaleY() / picture->getScaleX(), 1);
            picture->addChild(piece, kSpotZ + p);
        }
    }
}

void SceneSortingRound::announce(int scene) {
    GameApp::playSound(std::string(table->scenes[scene].announcement), true);
    engine::Node* picture = frame->getGameNode().getChildByTag(sceneTag(scene));
    // The scenes remove themselves at the end of a round, so a late announcement may find no
    // picture; its sound has been started by then.
    if (picture == nullptr)
        return;
    const float sx = picture->getScaleX();
    const float sy = picture->getScaleY();
    // The two scales are pulsed separately because the picture is stretched unevenly: 1.92 and 2.7
    // grow to 2.304 and 3.24 and return.
    picture->runAction(engine::Sequence::create({
        engine::ScaleTo::create(kPulseSeconds, kPulseScale * sx, kPulseScale * sy),
        engine::ScaleTo::create(kPulseSeconds, sx, sy),
    }));
}

// The index must be a valid place in pieceCodes; it is not checked here.
engine::Node* SceneSortingRound::targetOf(int index) const {
    return frame->getGameNode().getChildByTag(sceneTag(sceneOf(pieceCodes[index])));
}

void SceneSortingRound::rightDrop(int index, engine::Node& piece, engine::Node& target) {
    const int code = pieceCodes[index];
    // Counted first, because refill() and the test for the end both work from the new count.
    frame->setPlacedCount(frame->getPlacedCount() + 1);
    // The sparkle needs the position in the game node, so it comes before flyIntoScene() gives the
    // piece a new parent.
    frame->showRightSparkle(piece.getPosition());
    refill(frame->getPickUpPosition());
    flyIntoScene(piece, target, code);
    frame->playRightSoundSoon();
    if (frame->getPlacedCount() >= kLoosePieces) {
        frame->getGameNode().runAction(engine::Sequence::create({
            engine::DelayTime::create(kShrinkDelay),
            engine::CallFunc::create([this] { shrinkScenes(); }),
        }));
        frame->gameover();
    }
}

void SceneSortingRound::refill(engine::Vec2 place) {
    // Finds the first piece not yet shown. With 4 places, indexes 0 to 3 are on screen at the
    // start, so the first drop brings in 1 + 4 - 1 = 4. Past the end of the list the place stays
    // empty.
    const int next = frame->getPlacedCount() + visibleCount - 1;
    if (next >= static_cast<int>(pieceCodes.size()))
        return;
    const int code = pieceCodes[next];
    auto piece = engine::Sprite::create(piecePicture(code));
    piece->setPosition(place);
    frame->getGameNode().addChild(piece, kColumnZ + pieceOf(code),
                                  frame->getSettings().pieceTagBase + next);
    // A refill ends at the size of every other piece, not at the dropped
    // one's, which is smaller while that piece is still popping in.
    growTo(*piece, placeScale(*piece));
}

// Fits the picture's longer side to the cell: with a cell of 216, a 300 by 150 picture gets 0.72.
// The content size ignores the node's current scale, so a growing piece gives the same result.
float SceneSortingRound::placeScale(const engine::Node& piece) const {
    return columnCell / largerSide(piece.getContentSize());
}

void SceneSortingRound::flyIntoScene(engine::Node& piece, engine::Node& scene, int code) {
    // Its grow-in stops here, so that it cannot undo the scale it flies to.
    reparentInPlace(piece, scene, piece.getLocalZOrder() - kSinkIntoScene, true);
    piece.setRotation(0);
    const int s = sceneOf(code);
    // Scale and target are relative to the scene, the piece's new parent. With scene scales of
    // 1.92 and 2.7 the piece ends at 1.40625 by 1, which shows as 2.7 both ways. A pulse enlarges
    // both scene scales alike and leaves this ratio unchanged.
    piece.runAction(engine::Spawn::create({
        engine::ScaleTo::create(kFlySeconds, scene.getScaleY() / scene.getScaleX(), 1),
        engine::MoveTo::create(kFlySeconds, table->scenes[s].spots[pieceOf(code)]),
    }));
}

// The tags run from targetTagBase without gaps, so sceneOrder is not needed here. Placed and
// drawn-in pieces are children of the scenes and shrink and vanish with them.
void SceneSortingRound::shrinkScenes() {
    for (int k = 0; k < kSceneCount; ++k) {
        engine::Node* scene =
            frame->getGameNode().getChildByTag(frame->getSettings().targetTagBase + k);
        if (scene == nullptr)
            continue;
        scene->runAction(engine::Sequence::create({
            engine::EaseBackIn::create(engine::ScaleTo::create(kShrinkSeconds, 0)),
            engine::RemoveSelf::create(),
        }));
    }
}

// The offset is the scene's place in sceneOrder: if that starts with 1, 0, scene 1 has the base
// tag and scene 0 the next. A scene not in the list would get the tag just after the last one.
int SceneSortingRound::sceneTag(int scene) const {
    const auto at = std::find(sceneOrder.begin(), sceneOrder.end(), scene) - sceneOrder.begin();
    return frame->getSettings().targetTagBase + static_cast<int>(at);
}

// Code 103 gives the folder, the name of scene 1, an underscore and 3.png; the number has no
// leading zeros.
std::string SceneSortingRound::piecePicture(int code) const {
    return kPictureFolder + std::string(table->scenes[sceneOf(code)].name) + "_" +
           std::to_string(pieceOf(code)) + ".png";
}

}  // namespace tandorel
