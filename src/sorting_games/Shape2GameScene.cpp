#include "sorting_games/Shape2GameScene.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "app/SceneFactory.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "games/frame/Grow.h"
#include "sorting_games/ShapeSorting.h"

namespace tandorel {
namespace {

using shape_sorting::kCodeBase;
using shape_sorting::kWaitingZ;
using shape_sorting::shapeOf;

// Indexed by the settings' langIndex, so the order must follow the language rows: 0 is Vietnamese,
// 1 is English.
constexpr std::array<std::string_view, 2> kInstructionTexts{
    "Di chuyển đồ vật vào thùng chứa hình dạng thích hợp",
    "Drag each object in the matching shape on basket.",
};

// Object pictures of each shape, shape 1 to shape 7.
constexpr std::array<int, Shape2GameScene::kShapeCount> kModelCounts{7, 8, 6, 8, 7, 6, 5};

constexpr const char* kBoxPicture = "res/shape/shape_box.png";
constexpr const char* kFontFolder = "res/fonts/";
constexpr float kInstructionFontSize = 100;
constexpr engine::Color4 kInstructionColor{255, 20, 20, 255};

constexpr int kModelTagOffset = 10;  // a box's model picture: box tag + 10
constexpr int kPlacedTagOffset = 20;

constexpr int kInstructionZ = 100;
constexpr int kBoxZ = 17;
// A placed object sinks under its box's model picture but stays over the box.
constexpr int kInBoxZ = 18;
constexpr int kModelZ = 19;

// Cell size from the screen, and the grid in cells.
constexpr float kCellsHigh = 5;
constexpr float kCellsWide = 8;
constexpr float kColumnStep = 1.6f;
constexpr float kRowStep = 1.4f;
// Follows from the column step: four steps of 1.6 plus one cell give 7.4. The height below is one
// step of 1.4 plus one cell, 2.4. Change these together with the steps or the grid is no longer
// centred.
constexpr float kGridWidth = 7.4f;
constexpr float kGridHeight = 2.4f;
constexpr float kGridRise = 0.65f;
constexpr float kLabelBand = 0.35f;
constexpr float kLabelWidthOfScreen = 0.75f;
constexpr float kLabelHeightOfScreen = 0.1f;
constexpr float kBoxHeightOfCell = 1.1f;
constexpr float kBoxHeightOfGridBase = 0.9f;
constexpr float kBoxRowOfCell = 0.6f;
constexpr float kBoxRowOfGridBase = 0.5f;
constexpr float kObjectHeightWeight = 1.2f;

constexpr double kTouchOpens = 2.0;
constexpr double kGrowSeconds = 1.0;
constexpr double kJumpSeconds = 1.0;
constexpr float kJumpHeightOfScreen = 0.4f;
constexpr float kTurn = 360;
constexpr double kFirstRoundRelease = 0.01;
constexpr double kSecondRoundRelease = 0.6;
constexpr double kReleaseStep = 0.2;
constexpr double kSideStepSeconds = 0.5;
constexpr double kDropSeconds = 0.6;
constexpr float kDropBelowBox = 0.3f;
constexpr double kSinkAfter = 0.3;
constexpr double kRemoveAfterSink = 0.7;
constexpr float kSparkleAboveObject = 0.4f;

int modelOf(int code) {
    return code % kCodeBase;
}

// File names count from 1: code 35 gives "res/shape/shape4_6.png".
std::string objectPicture(int code) {
    return "res/shape/shape" + std::to_string(shapeOf(code) + 1) + "_" +
           std::to_string(modelOf(code) + 1) + ".png";
}

std::string modelPicture(int shape) {
    return "res/shape/imodel" + std::to_string(shape + 1) + ".png";
}

}  // namespace

// Index 7 is column 2, row 1, so its centre lies 0.5 + 3.2 = 3.7 cells right of the grid origin
// and 0.5 + 1.4 = 1.9 cells above it.
engine::Vec2 Shape2GameScene::Layout::cellCentre(int i) const {
    const int c = i % kColumns;
    const int r = i / kColumns;
    return {gridOrigin.x + 0.5f * cell + kColumnStep * cell * c,
            gridOrigin.y + 0.5f * cell + kRowStep * cell * r};
}

// The n boxes leave n + 1 equal gaps, the outer two at the screen edges. With a width of 1280 and
// three boxes of 200 the gap is 170, and slot 1 is centred at 170 + 100 + 370 = 640, the middle of
// the screen.
engine::Vec2 Shape2GameScene::Layout::boxSlot(int s, int n, float screenWidth) const {
    const float gap = (screenWidth - n * boxWidth) / (n + 1);
    return {gap + boxWidth / 2 + s * (gap + boxWidth), boxRowY};
}

Shape2GameScene::Layout Shape2GameScene::roundLayout(engine::Size visibleSize,
                                                     engine::Size boxPicture) {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    Layout layout;
    // The tighter direction decides: 1280 by 720 gives min(144, 160) = 144.
    const float u = std::min(h / kCellsHigh, w / kCellsWide);
    layout.cell = u;
    // The grid is centred sideways, and 65% of the free height goes below it, where the boxes
    // stand. At 1280 by 720 the origin is (107.2, 243.36).
    layout.gridOrigin = {(w - kGridWidth * u) / 2, kGridRise * (h - kGridHeight * u)};
    const float y0 = layout.gridOrigin.y;
    // Both limits keep the boxes clear of the grid. The centre is at most 0.5 of y0 and half the
    // height at most 0.45, so a box's top stays below 0.95 of y0.
    const float boxHeight = std::min(kBoxHeightOfCell * u, kBoxHeightOfGridBase * y0);
    layout.boxScale = boxHeight / boxPicture.height;
    layout.boxWidth = boxPicture.width * layout.boxScale;
    layout.boxRowY = std::min(kBoxRowOfCell * u, kBoxRowOfGridBase * y0);
    // The middle of the band above the grid, which gets the remaining 35% of the free height.
    // kLabelBand and kGridRise must therefore add up to 1.
    layout.instructionY = h - kLabelBand * (h - kGridHeight * u) / 2;
    return layout;
}

engine::RefPtr<engine::Scene> Shape2GameScene::createScene() {
    return sceneWithLayer<Shape2GameScene>();
}

Shape2GameScene::Shape2GameScene()
    : modelCounts(kModelCounts.begin(), kModelCounts.end()), frame(*this, [this] {
          FrameSettings settings = shape_sorting::frameSettings(
              frame, chosenShapes, objectCodes,
              [this](engine::Node& object, engine::Node& box) { rightDrop(object, box); });
          settings.gameName = kEntry.name;
          settings.createScene = &Shape2GameScene::createScene;
          settings.roundVoice = kEntry.voice;
          settings.startDelay = kTouchOpens;
          settings.placedTagOffset = kPlacedTagOffset;
          return settings;
      }()) {}

bool Shape2GameScene::init() {
    if (!Layer::init())
        return false;
    frame.buildFrame();
    createNewGame();
    frame.attachListeners();
    return true;
}

void Shape2GameScene::createNewGame() {
    // Read before beginRound, so the choice of round rests on the state the last round left.
    const bool first = frame.isFirstRound();
    frame.beginRound();
    // Only measured for the layout, never added to the scene; addBox creates the boxes that are
    // shown.
    auto box = engine::Sprite::create(kBoxPicture);
    const Layout layout = roundLayout(frame.getVisibleSize(), box->getContentSize());
    if (first)
        buildFirstRound(layout);
    else
        buildSecondRound(layout);
    frame.finishRound(layout.instructionY);
}

void Shape2GameScene::buildFirstRound(const Layout& layout) {
    chosenShapes.clear();
    objectCodes.clear();
    for (int j = 0; j < 2; ++j) {
        shape_sorting::drawNewShape(chosenShapes, kShapeCount);
        shape_sorting::drawCodes(objectCodes, chosenShapes.back(), modelCounts[chosenShapes.back()],
                                 kObjectsPerShape);
    }
    shape_sorting::shuffleCodes(objectCodes);
    addInstruction(layout);
    const float w = frame.getVisibleSize().width;
    for (int j = 0; j < 2; ++j) {
        const engine::Vec2 at = layout.boxSlot(j, 2, w);
        engine::Node* box = addBox(j, at, 0);
        growTo(*box, layout.boxScale);
        addModel(j, at, layout.boxScale);
        int rank = 0;
        for (int i = 0; i < static_cast<int>(objectCodes.size()); ++i) {
            if (shapeOf(objectCodes[i]) != chosenShapes[j])
                continue;
            engine::Node* object = addObject(i, at, layout);
            jumpToCell(*object, i, kFirstRoundRelease + kReleaseStep * rank, layout);
            ++rank;
        }
    }
}

void Shape2GameScene::buildSecondRound(const Layout& layout) {
    shape_sorting::drawNewShape(chosenShapes, kShapeCount);
    objectCodes.clear();
    for (int shape : chosenShapes)
        shape_sorting::drawCodes(objectCodes, shape, modelCounts[shape], kObjectsPerShape);
    shape_sorting::shuffleCodes(objectCodes);
    const float w = frame.getVisibleSize().width;
    const engine::Vec2 middle = layout.boxSlot(1, 3, w);
    engine::Node* box = addBox(2, middle, 0);
    growTo(*box, layout.boxScale);
    engine::Node* model = addModel(2, middle, 0);
    growTo(*model, layout.boxScale);
    const std::pair<int, int> steps[] = {{0, 0}, {1, 2}};
    for (auto [j, slot] : steps) {
        const engine::Vec2 to{layout.boxSlot(slot, 3, w).x, middle.y};
        for (engine::Node* node : {frame.target(j), frame.target(j + kModelTagOffset)}) {
            if (node != nullptr)
                node->runAction(
                    engine::EaseBackOut::create(engine::MoveTo::create(kSideStepSeconds, to)));
        }
    }
    const int shown = std::min(static_cast<int>(objectCodes.size()), kCellCount);
    for (int i = 0; i < shown; ++i) {
        engine::Node* object = addObject(i, middle, layout);
        jumpToCell(*object, i, kSecondRoundRelease + kReleaseStep * i, layout);
    }
}

void Shape2GameScene::addInstruction(const Layout& layout) {
    const FrameSettings& settings = frame.getSettings();
    const LanguageRow& language = settings.languages[settings.langIndex];
    auto label = engine::Label::createWithTTF(std::string(kInstructionTexts[settings.langIndex]),
                                              kFontFolder + std::string(language.fontName),
                                              kInstructionFontSize);
    label->setTextColor(kInstructionColor);
    const engine::Size visible = frame.getVisibleSize();
    const engine::Size text = label->getContentSize();
    // Taking the smaller ratio keeps the text within both 75% of the screen's width and 10% of its
    // height.
    label->setScale(std::min(kLabelWidthOfScreen * visible.width / text.width,
                             kLabelHeightOfScreen * visible.height / text.height));
    label->setPosition(visible.width / 2, layout.instructionY);
    frame.getGameNode().addChild(label, kInstructionZ);
}

engine::Node* Shape2GameScene::addBox(int j, engine::Vec2 at, float scale) {
    auto box = engine::Sprite::create(kBoxPicture);
    box->setPosition(at);
    box->setScale(scale);
    // The tag is what ties box j to frame.target(j), and through it to the drop check.
    frame.getGameNode().addChild(box, kBoxZ, frame.getSettings().targetTagBase + j);
    return box.get();
}

// chosenShapes must already hold entry j, so shapes are drawn before models are added.
engine::Node* Shape2GameScene::addModel(int j, engine::Vec2 at, float scale) {
    auto model = engine::Sprite::create(modelPicture(chosenShapes[j]));
    model->setPosition(at);
    model->setScale(scale);
    frame.getGameNode().addChild(model, kModelZ,
                                 frame.getSettings().targetTagBase + kModelTagOffset + j);
    return model.get();
}

engine::Node* Shape2GameScene::addObject(int i, engine::Vec2 at, const Layout& layout) {
    auto object = engine::Sprite::create(objectPicture(objectCodes[i]));
    // A negative item scale means it is not set yet. The first object made sets it and later ones
    // share it, so pictures keep their relative sizes. In a cell of 144, a 200 by 200 picture
    // gives 144 / max(200, 240) = 0.6.
    if (frame.getItemScale() < 0) {
        const engine::Size size = object->getContentSize();
        frame.setItemScale(layout.cell / std::max(size.width, kObjectHeightWeight * size.height));
    }
    object->setPosition(at);
    object->setScale(0);
    frame.getGameNode().addChild(object, kWaitingZ, frame.getSettings().pieceTagBase + i);
    return object.get();
}

// Call after addObject, which makes sure the item scale read here is set. Jump, full turn and
// growth each last one second, so the object lands upright and at full size.
void Shape2GameScene::jumpToCell(engine::Node& object, int i, double delay, const Layout& layout) {
    const float height = kJumpHeightOfScreen * frame.getVisibleSize().height;
    object.runAction(engine::Sequence::create({
        engine::DelayTime::create(delay),
        engine::Spawn::create({
            engine::JumpTo::create(kJumpSeconds, layout.cellCentre(i), height, 1),
            engine::RotateBy::create(kJumpSeconds, kTurn),
            engine::EaseBackOut::create(
                engine::ScaleTo::create(kGrowSeconds, frame.getItemScale())),
        }),
    }));
}

void Shape2GameScene::rightDrop(engine::Node& object, engine::Node& box) {
    const engine::Vec2 where = object.getPosition();
    const engine::Rect objectBox = object.getBoundingBox();
    const engine::Rect boxBox = box.getBoundingBox();
    const float height = kJumpHeightOfScreen * frame.getVisibleSize().height;
    const engine::Vec2 into{box.getPositionX(),
                            box.getPositionY() - kDropBelowBox * boxBox.size.height};
    object.runAction(engine::Spawn::create({
        engine::EaseBackIn::create(engine::ScaleTo::create(kDropSeconds, 0)),
        engine::JumpTo::create(kDropSeconds, into, height, 1),
    }));
    object.runAction(engine::Sequence::create({
        engine::DelayTime::create(kSinkAfter),
        engine::CallFunc::create([&object] { object.setLocalZOrder(kInBoxZ); }),
        engine::DelayTime::create(kRemoveAfterSink),
        engine::RemoveSelf::create(),
    }));
    const int placed = frame.getPlacedCount() + 1;
    frame.setPlacedCount(placed);
    frame.showRightSparkle({where.x, where.y + kSparkleAboveObject * objectBox.size.height});
    shape_sorting::playRightSoundSoon(frame, object);
    const int count = static_cast<int>(objectCodes.size());
    if (placed + kCellCount <= count) {
        const int next = placed + kCellCount - 1;
        auto refill = engine::Sprite::create(objectPicture(objectCodes[next]));
        refill->setPosition(frame.getPickUpPosition());
        frame.getGameNode().addChild(refill, kWaitingZ, frame.getSettings().pieceTagBase + next);
        growTo(*refill, frame.getItemScale());
    }
    if (placed < count)
        return;
    if (frame.isFirstRound()) {
        shape_sorting::switchRound(frame, [this] { createNewGame(); });
    } else {
        frame.gameover();
    }
}

}  // namespace tandorel
