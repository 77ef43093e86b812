/*
 * Shows a box marked with one model among a grid of shapes, and the player taps the shapes
 * belonging to that model. buildRound picks the model, builds the box, draws the shape codes into
 * pieces and places one node per code, tagged by its index. The touch handlers keep the
 * highlighted shape in selectedIndex and, when the touch ends, compare its code with currentModel:
 * a right shape jumps into the box, a wrong one loses its highlight, and the rabbit reacts to
 * both. When no code of the model is left, the frame's gameover is called after a short delay.
 */
#include "games/ShapeGameScene.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/GameApp.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/input/Listeners.h"
#include "engine/nodes/ParticleSystem.h"

namespace tandorel {
namespace {

using engine::Vec2;

// The number of variants of each model, by model - 1.
constexpr std::array<int, ShapeGameScene::kModelCount> kShapesPerModel{7, 8, 6, 8, 7, 6, 5};

constexpr const char* kBoxPicture = "res/shape/box.png";
constexpr const char* kBoxFrontPicture = "res/shape/box1.png";
constexpr const char* kRabbitSkeleton = "res/menu/ConTho.json";
constexpr const char* kRabbitAtlas = "res/menu/ConTho.atlas";
constexpr const char* kRabbitPause = "Pause";
constexpr const char* kRabbitWin = "Win";
constexpr const char* kRabbitLose = "Lose";
constexpr int kRabbitTrack = 0;
constexpr float kRabbitLoadScale = 0.6f;
// The rabbit is drawn for a screen this many times 250 points high.
constexpr float kRabbitHeightOfScreen = 0.6f;
constexpr float kRabbitDesignHeight = 250;
constexpr float kRabbitY = 20;

constexpr double kIntroductionDelay = 0.2;
// A right tap's cheer, by a draw of 0, 1 or 2.
constexpr std::array<const char*, 3> kRightSounds{"res/snd/right_1.mp3", "res/snd/right_2.mp3",
                                                  "res/snd/right_0.mp3"};
constexpr const char* kCollectSound = "res/snd/fishing/right.mp3";
constexpr const char* kWrongSound = "res/snd/wrong_0.mp3";
constexpr const char* kTouchSparkle = "res/effect/touchex.plist";

// Z orders count among siblings. The game node and the rabbit have theirs on the layer, while box,
// shapes and sparkles are ordered inside the game node.
constexpr int kGameNodeZ = 1;
constexpr int kBoxZ = 1;
constexpr int kModelZ = 1;
constexpr int kModelTag = 10;
constexpr int kShapeZ = 10;
// Inside the box: before its back, behind its front.
constexpr int kCollectedShapeZ = 20;
// Must stay above kCollectedShapeZ, or collected shapes would show in front of the box.
constexpr int kBoxFrontZ = 100;
constexpr int kTouchSparkleZ = 100;
constexpr int kRabbitZ = 111;
// Also given to the frame as its piece tag base, so that frame.piece(i) finds the shape
// placeShapes added for pieces[i].
constexpr int kShapeTagBase = 100;

// The box takes up to this part of the screen's width and height.
constexpr float kBoxOfScreen = 0.3f;
constexpr float kBoxX = 0.35f;
// Slightly over half its height, so the box stands 0.05 of its height above the screen's bottom
// edge.
constexpr float kBoxYOfItsHeight = 0.55f;
constexpr Vec2 kModelOnFront{0.5f, 0.42f};

// The music and voice buttons stand in a column under the home button.
constexpr float kMusicBelowHome = 1.1f;
constexpr float kVoiceBelowHome = 2.1f;

constexpr double kFirstBuildDelay = 0.01;
constexpr double kGrowSeconds = 0.5;
constexpr float kHighlight = 1.2f;
constexpr double kJumpSeconds = 1.0;
constexpr float kJumpHeightOfScreen = 0.5f;
constexpr float kCollectedShrink = 0.4f;
// The sparkle of a collected shape rises this part of the front's height above it.
constexpr float kSparkleRise = 0.4f;
constexpr double kGameoverDelay = 0.8;
constexpr double kAfterGameover = 2.0;

// The grid: the screen holds 4.5 cells high and 5.5 wide; four columns and
// three rows with equal gaps around them.
constexpr float kScreenInCellsHigh = 4.5f, kScreenInCellsWide = 5.5f;
constexpr int kColumns = 4, kRows = 3;
// Column and row of each slot, rows from the bottom.
constexpr std::array<std::pair<int, int>, ShapeGameScene::kShapeCount> kSlotCells{
    {{2, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}}};

// A code is model * kCodeBase + variant, so division and remainder take it apart: model 3, variant
// 5 gives "res/shape/shape3_5.png". kCodeBase must be above 8, the largest variant, or variants
// would spill over into the next model.
std::string shapePicture(int code) {
    const int model = code / ShapeGameScene::kCodeBase;
    const int variant = code % ShapeGameScene::kCodeBase;
    return "res/shape/shape" + std::to_string(model) + "_" + std::to_string(variant) + ".png";
}

bool holds(const std::vector<int>& codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

// The slots leave out cells (0, 0), (1, 0) and (0, 1), the bottom-left corner where box and rabbit
// stand.
ShapeGameScene::RoundLayout ShapeGameScene::roundLayout(engine::Size visibleSize) {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    RoundLayout layout;
    // On a 1100 x 900 screen both limits give a cell of 200. As the screen holds at least 5.5 by
    // 4.5 cells, 1.5 cells are left over each way and the gaps are always positive.
    const float c = std::min(h / kScreenInCellsHigh, w / kScreenInCellsWide);
    layout.cell = c;
    const float gapX = (w - kColumns * c) / (kColumns + 1);
    const float gapY = (h - kRows * c) / (kRows + 1);
    for (int i = 0; i < kShapeCount; ++i) {
        const auto [column, row] = kSlotCells[i];
        // In the example the gaps are 60 across and 75 up, so slot 0, column 2 of the bottom row,
        // is centred at (680, 175).
        layout.slots[i] = {gapX + c / 2 + column * (c + gapX), gapY + c / 2 + row * (c + gapY)};
    }
    return layout;
}

engine::RefPtr<ShapeGameScene> ShapeGameScene::create() {
    return engine::createNode<ShapeGameScene>();
}

// If create gives no layer, the scene is returned empty.
engine::RefPtr<engine::Scene> ShapeGameScene::createScene() {
    auto scene = engine::Scene::create();
    if (auto layer = create())
        scene->addChild(layer);
    return scene;
}

// With no round voice or instruction text in the settings, init speaks the introduction itself.
// The offset of 0 for placed pieces suits the lookup of shapes by their tags.
ShapeGameScene::ShapeGameScene()
    : shapesPerModel(kShapesPerModel),
      frame(*this, {
                       .gameName = kEntry.name,
                       .createScene = &ShapeGameScene::createScene,
                       // The introduction is spoken once, and there is no instruction line.
                       .roundVoice = {},
                       .instructionTexts = {},
                       .gameNodeZ = kGameNodeZ,
                       .pieceTagBase = kShapeTagBase,
                       // A collected shape keeps its tag.
                       .placedTagOffset = 0,
                       .pieceCounts = {kShapeCount, kShapeCount},
                       // Shapes are tapped by the game's own touch rules.
                       .drag = {},
                   }) {}

bool ShapeGameScene::init() {
    if (!Layer::init())
        return false;
    // The order matters: addRabbit and the layout use the visible size, createNewGame runs its
    // action on the game node, and buildBox later moves the rabbit.
    frame.readScreen();
    frame.requestInterstitial();
    frame.buildBackground();
    buildButtons();
    frame.addGameNode();
    addRabbit();
    createNewGame();

    auto touch = engine::TouchListener::create();
    touch->onBegan = [this](engine::Touch& t) { return touchBegan(t); };
    touch->onMoved = [this](engine::Touch& t) { touchMoved(t); };
    touch->onEnded = [this](engine::Touch& t) { touchEnded(t); };
    // A cancelled touch is handled like a lifted finger, so selectedIndex does not stay set for
    // the next touch.
    touch->onCancelled = [this](engine::Touch& t) { touchEnded(t); };
    addTouchListener(touch);
    frame.attachKeyListener();

    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kIntroductionDelay),
         engine::CallFunc::create([] { GameApp::playVoice(std::string(kEntry.voice)); })}));
    return true;
}

void ShapeGameScene::buildButtons() {
    GameFrame::Buttons buttons = frame.buildButtons();
    const Vec2 home = buttons.home->getPosition();
    const float homeWidth = buttons.home->getBoundingBox().size.width;
    const float voiceHeight = buttons.voice->getBoundingBox().size.height;
    // Music is spaced by the home button's width and voice by its own height: with all of them 100
    // in size and home at y 700, they stand at 590 and 490.
    buttons.music->setPosition(home.x, home.y - kMusicBelowHome * homeWidth);
    buttons.voice->setPosition(home.x, home.y - kVoiceBelowHome * voiceHeight);
}

void ShapeGameScene::addRabbit() {
    auto skeleton = engine::SkeletonNode::create(kRabbitSkeleton, kRabbitAtlas, kRabbitLoadScale);
    skeleton->setAnimation(kRabbitTrack, kRabbitPause, true);
    // This x only serves until buildBox places the rabbit beside the box.
    skeleton->setPosition(0.5f * getContentSize().width, kRabbitY);
    // On a screen 750 high the scale is 0.6 * 750 / 250 = 1.8.
    skeleton->setScale(kRabbitHeightOfScreen * frame.getVisibleSize().height / kRabbitDesignHeight);
    rabbit = skeleton.get();
    addChild(skeleton, kRabbitZ);
}

// Only schedules the round: when this returns there is no box and pieces is not yet drawn.
void ShapeGameScene::createNewGame() {
    frame.getGameNode().runAction(
        engine::Sequence::create({engine::DelayTime::create(kFirstBuildDelay),
                                  engine::CallFunc::create([this] { buildRound(); })}));
}

void ShapeGameScene::buildRound() {
    frame.enableTouch();
    selectedIndex = -1;
    // Models count from 1. Box and codes both depend on this draw, so it comes before them, and
    // placeShapes needs the codes.
    currentModel = static_cast<int>(engine::random32() % kModelCount) + 1;
    buildBox();
    drawCodes();
    placeShapes();
}

void ShapeGameScene::buildBox() {
    const engine::Size screen = frame.getVisibleSize();
    engine::Node& gameNode = frame.getGameNode();
    auto box = engine::Sprite::create(kBoxPicture);
    const engine::Size picture = box->getContentSize();
    // The smaller ratio keeps the box within both limits: on a 1000 x 600 screen a picture of 400
    // x 300 gets min(0.75, 0.6) = 0.6.
    box->setScale(std::min(kBoxOfScreen * screen.width / picture.width,
                           kBoxOfScreen * screen.height / picture.height));
    gameNode.addChild(box, kBoxZ);
    // Has to follow setScale, since the y is taken from the scaled height.
    box->setPosition(kBoxX * screen.width, kBoxYOfItsHeight * box->getBoundingBox().size.height);

    auto front = engine::Sprite::create(kBoxFrontPicture);
    // The front copies the back's scale and position so that the two pictures line up with the
    // shapes between them.
    front->setScale(box->getScale());
    front->setPosition(box->getPosition());
    gameNode.addChild(front, kBoxFrontZ);
    auto model = engine::Sprite::create("res/shape/model" + std::to_string(currentModel) + ".png");
    const engine::Size frontSize = front->getContentSize();
    model->setPosition(kModelOnFront.x * frontSize.width, kModelOnFront.y * frontSize.height);
    // As a child of the front, the model is placed in the front's unscaled picture size and
    // shrinks with it.
    front->addChild(model, kModelZ, kModelTag);
    // rightTap aims its jump at this node, so it must be the front of the current round.
    boxFront = front.get();

    // Midway between the screen's left edge and the box.
    rabbit->setPositionX((box->getPositionX() - 0.5f * box->getBoundingBox().size.width) / 2);
}

// First draws the least number of shapes of the current model, then fills up from all models, so a
// round may hold more of them than that least number.
void ShapeGameScene::drawCodes() {
    pieces.clear();
    const uint32_t variants = static_cast<uint32_t>(shapesPerModel[currentModel - 1]);
    // Redraws on a repeat, so kModelShapesAtLeast must not exceed the smallest variant count, 5
    // for model 7; otherwise the loop would never end.
    while (static_cast<int>(pieces.size()) < kModelShapesAtLeast) {
        const int variant = static_cast<int>(engine::random32() % variants) + 1;
        // Comparing variants alone is enough, because up to here every code in pieces is of
        // currentModel.
        const bool taken = std::any_of(pieces.begin(), pieces.end(),
                                       [variant](int code) { return code % kCodeBase == variant; });
        if (!taken)
            pieces.push_back(currentModel * kCodeBase + variant);
    }
    while (static_cast<int>(pieces.size()) < kShapeCount) {
        const int model = static_cast<int>(engine::random32() % kModelCount) + 1;
        const uint32_t modelVariants = static_cast<uint32_t>(shapesPerModel[model - 1]);
        const int variant = static_cast<int>(engine::random32() % modelVariants) + 1;
        const int code = model * kCodeBase + variant;
        // Compares the whole code: the same variant of another model is a different shape. There
        // are 47 codes to draw from.
        if (!holds(pieces, code))
            pieces.push_back(code);
    }
    // Without this the guaranteed shapes of the model would always take the first slots, next to
    // the box.
    for (int i = 0; i < kShapeCount; ++i) {
        const uint32_t other = engine::random32() % kShapeCount;
        std::swap(pieces[i], pieces[other]);
    }
}

void ShapeGameScene::placeShapes() {
    const RoundLayout layout = roundLayout(frame.getVisibleSize());
    for (int i = 0; i < kShapeCount; ++i) {
        auto shape = engine::Sprite::create(shapePicture(pieces[i]));
        const engine::Size picture = shape->getContentSize();
        // Fits the longer side to the cell: a 300 x 200 picture in a cell of 200 gets 0.667 and
        // comes out 200 x 133.
        const float scale = layout.cell / std::max(picture.width, picture.height);
        shape->setPosition(layout.slots[i]);
        frame.getGameNode().addChild(shape, kShapeZ, kShapeTagBase + i);
        shape->setScale(0);
        shape->runAction(engine::ScaleTo::create(kGrowSeconds, scale));
    }
}

// Returns the lowest index whose box holds the point, or -1; passing -1 as skipped leaves no shape
// out. The point is compared with boxes in game node coordinates without conversion, so the game
// node must not be moved or scaled.
int ShapeGameScene::shapeUnder(Vec2 point, int skipped) const {
    for (int i = 0; i < kShapeCount; ++i) {
        const engine::Node* shape = frame.piece(i);
        if (i != skipped && shape != nullptr && shape->getBoundingBox().containsPoint(point))
            return i;
    }
    return -1;
}

bool ShapeGameScene::touchBegan(engine::Touch& touch) {
    // Returning true still claims the touch while touch is off; the later handlers check for
    // themselves and do nothing.
    if (!frame.isTouchable())
        return true;
    const int hit = shapeUnder(touch.getLocation(), -1);
    if (hit >= 0) {
        selectedIndex = hit;
        engine::Node* shape = frame.piece(hit);
        shape->setScale(shape->getScale() * kHighlight);
    }
    return true;
}

void ShapeGameScene::touchMoved(engine::Touch& touch) {
    // Once the finger has slid onto bare ground selectedIndex is -1, and this return keeps the
    // rest of the touch from highlighting anything.
    if (!frame.isTouchable() || selectedIndex < 0)
        return;
    engine::Node* selected = frame.piece(selectedIndex);
    if (selected == nullptr || selected->getBoundingBox().containsPoint(touch.getLocation()))
        return;
    // The highlight follows the finger from the shape it left to the next one.
    selected->setScale(selected->getScale() / kHighlight);
    const int left = selectedIndex;
    selectedIndex = shapeUnder(touch.getLocation(), left);
    if (selectedIndex >= 0) {
        engine::Node* shape = frame.piece(selectedIndex);
        shape->setScale(shape->getScale() * kHighlight);
    }
}

void ShapeGameScene::touchEnded(engine::Touch& touch) {
    if (!frame.isTouchable())
        return;
    if (selectedIndex >= 0) {
        if (engine::Node* shape = frame.piece(selectedIndex)) {
            if (pieces[selectedIndex] / kCodeBase == currentModel) {
                // Marked before rightTap, which asks modelShapesLeft whether this was the last
                // one. kCollected divided by kCodeBase must therefore equal no model.
                pieces[selectedIndex] = kCollected;
                rightTap(*shape);
            } else {
                wrongTap(*shape);
            }
        }
    }
    // Reset whether the tap was right, wrong or on no shape, so the next touch starts without a
    // selection.
    selectedIndex = -1;
    showEffectAtPoint(touch.getLocation(), 0);
}

// Expects a shape that still has its highlight, and starts two actions on it that run side by side
// for the same second: the jump and the shrinking.
void ShapeGameScene::rightTap(engine::Node& shape) {
    rabbitPlays(kRabbitWin);
    const uint32_t cheer = engine::random32() % kRightSounds.size();
    GameApp::playSound(kRightSounds[cheer], true);
    GameApp::playSound(kCollectSound, true);
    shape.setLocalZOrder(kCollectedShapeZ);
    const Vec2 into = boxFront->getPosition();
    // Fixed now and captured by value for the sparkle that shows when the jump lands.
    const Vec2 sparkle = into + Vec2(0, kSparkleRise * boxFront->getBoundingBox().size.height);
    const float height = kJumpHeightOfScreen * frame.getVisibleSize().height;
    shape.runAction(engine::Sequence::create({
        engine::JumpTo::create(kJumpSeconds, into, height, 1),
        engine::CallFunc::create([this, sparkle] { frame.showEffectAtPoint(sparkle, 0, 1); }),
    }));
    // The current scale includes the highlight: a shape resting at 0.5 stands at 0.6 and shrinks
    // to 0.24, a little under half its resting size.
    shape.runAction(engine::ScaleTo::create(kJumpSeconds, kCollectedShrink * shape.getScale()));
    if (!modelShapesLeft()) {
        // Runs on the game node, not on the shape. gameover comes 0.8 seconds after the tap, when
        // the last shape still has 0.2 seconds of its jump to go.
        frame.getGameNode().runAction(engine::Sequence::create({
            engine::DelayTime::create(kGameoverDelay),
            engine::CallFunc::create([this] { frame.gameover(); }),
            engine::DelayTime::create(kAfterGameover),
        }));
    }
}

void ShapeGameScene::wrongTap(engine::Node& shape) {
    GameApp::playSound(kWrongSound, true);
    rabbitPlays(kRabbitLose);
    // Divides out the factor that touchBegan or touchMoved applied; without it each wrong tap
    // would leave the shape 1.2 times larger.
    shape.setScale(shape.getScale() / kHighlight);
}

// Clearing the tracks cuts off a reaction still playing. The new one plays once, and the queued
// pause animation then loops until the next tap.
void ShapeGameScene::rabbitPlays(const char* animation) {
    rabbit->clearTracks();
    rabbit->setAnimation(kRabbitTrack, animation, false);
    rabbit->addAnimation(kRabbitTrack, kRabbitPause, true);
}

// Collected entries hold kCollected instead of a shape code, so they no longer count here.
bool ShapeGameScene::modelShapesLeft() const {
    return std::any_of(pieces.begin(), pieces.end(),
                       [this](int code) { return code / kCodeBase == currentModel; });
}

void ShapeGameScene::showEffectAtPoint(Vec2 point, int) {
    auto sparkle = engine::ParticleSystem::create(kTouchSparkle);
    // The point is used as a game node position just as shapeUnder does, so the sparkle appears
    // under the finger.
    sparkle->setPosition(point);
    frame.getGameNode().addChild(sparkle, kTouchSparkleZ);
}

}  // namespace tandorel
