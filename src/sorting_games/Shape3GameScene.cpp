#include "sorting_games/Shape3GameScene.h"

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
#include "games/frame/Grow.h"
#include "sorting_games/ShapeSorting.h"
#include "sorting_games/frame/Reparent.h"

namespace tandorel {
namespace {

using shape_sorting::kCodeBase;
using shape_sorting::kWaitingZ;
using shape_sorting::shapeOf;

// Shape numbers 0 to 3 name their pictures.
constexpr std::array<std::string_view, Shape3GameScene::kShapeCount> kShapeNames{
    "circle", "square", "star", "triangle"};

// From the ship's centre, in the ship picture's pixels; door 2 is the highest.
constexpr std::array<engine::Vec2, 3> kDoorOffsets{{{0, -64}, {0, 51}, {0, 160}}};

// Fractions of the screen, laid out on a 1334 x 750 screen.
constexpr float kSpotWidth = 1334;
constexpr float kSpotHeight = 750;
// The index is the spot number, and y counts from the bottom. Spot 0 falls at about (282, 144) on
// a 1920 x 1080 screen.
constexpr std::array<engine::Vec2, Shape3GameScene::kSpotCount> kSpots{{
    {196 / kSpotWidth, 100 / kSpotHeight},
    {90 / kSpotWidth, 330 / kSpotHeight},
    {330 / kSpotWidth, 360 / kSpotHeight},
    {176 / kSpotWidth, 566 / kSpotHeight},
    {430 / kSpotWidth, 610 / kSpotHeight},
    {900 / kSpotWidth, 640 / kSpotHeight},
    {990 / kSpotWidth, 400 / kSpotHeight},
    {1170 / kSpotWidth, 590 / kSpotHeight},
    {1240 / kSpotWidth, 270 / kSpotHeight},
    {1040 / kSpotWidth, 100 / kSpotHeight},
}};

constexpr const char* kShipPicture = "res/shape3/spaceship.png";
constexpr const char* kBackground = "res/menu/bg_shape.png";

constexpr int kModels = 10;
// A round needs at least kSpotCount codes, as createNewGame fills every spot, and at most three
// shapes, as there are three door offsets. The first round has 2 x 5 = 10 and no refills; the
// second has 3 x 6 = 18 and so eight refills.
constexpr int kFirstRoundShapes = 2;
constexpr int kFirstRoundPerShape = 5;
constexpr int kSecondRoundShapes = 3;
constexpr int kSecondRoundPerShape = 6;
// Larger than the eighteen shapes of a round, so that the tag of a placed shape cannot meet that
// of a waiting one.
constexpr int kPlacedTagOffset = 30;
constexpr uint32_t kFullTurn = 360;

constexpr int kShipZ = 1;
constexpr int kDoorZ = 17;

constexpr float kShipHeightOfScreen = 0.9f;
constexpr float kShipWidthOfScreen = 0.4f;
constexpr float kShapeOfShip = 0.8f;

constexpr double kPostSeconds = 0.6;
constexpr float kPostTurn = 1800;
// Must not be shorter than kPostSeconds, or a shape would vanish before it has shrunk into its
// door.
constexpr double kRemoveAfter = 1.5;
constexpr double kShrinkSeconds = 0.6;
constexpr double kFlightAfter = 0.6;
constexpr double kFlightSeconds = 2.5;
constexpr double kTiltSeconds = 1.8;
constexpr float kFlightSideways = 0.6f;
constexpr float kFlightUp = 1.1f;
constexpr float kTilt = 70;

std::string shapePicture(int code) {
    return "res/shape3/" + std::string(kShapeNames[shapeOf(code)]) + "_" +
           std::to_string(code % kCodeBase) + ".png";
}

std::string doorPicture(int shape) {
    return "res/shape3/box_" + std::string(kShapeNames[shape]) + ".png";
}

}  // namespace

// Takes the smaller of the scales that height and width allow, so the ship keeps within both. For
// a 400 x 600 picture on 1920 x 1080 these are 1.62 and 1.92, giving 1.62.
float Shape3GameScene::shipScale(engine::Size visibleSize, engine::Size shipPicture) {
    return std::min(kShipHeightOfScreen * visibleSize.height / shipPicture.height,
                    kShipWidthOfScreen * visibleSize.width / shipPicture.width);
}

engine::Vec2 Shape3GameScene::spot(engine::Size visibleSize, int j) {
    return {visibleSize.width * kSpots[j].x, visibleSize.height * kSpots[j].y};
}

engine::Vec2 Shape3GameScene::doorOffset(int d) {
    return kDoorOffsets[d];
}

engine::RefPtr<engine::Scene> Shape3GameScene::createScene() {
    return sceneWithLayer<Shape3GameScene>();
}

Shape3GameScene::Shape3GameScene()
    : frame(*this, [this] {
          FrameSettings settings = shape_sorting::frameSettings(
              frame, chosenShapes, objectCodes,
              [this](engine::Node& shape, engine::Node& door) { rightDrop(shape, door); });
          settings.gameName = kEntry.name;
          settings.createScene = &Shape3GameScene::createScene;
          settings.roundVoice = kEntry.voice;
          settings.background.picture = kBackground;
          settings.placedTagOffset = kPlacedTagOffset;
          return settings;
      }()) {}

bool Shape3GameScene::init() {
    if (!Layer::init())
        return false;
    // The frame has to be built before the round, which adds its nodes to the frame's game node.
    // Listeners come last, when there is a complete round to touch.
    frame.buildFrame();
    createNewGame();
    frame.attachListeners();
    return true;
}

void Shape3GameScene::createNewGame() {
    const bool first = frame.isFirstRound();
    frame.beginRound();
    const engine::Size screen = frame.getVisibleSize();
    if (first) {
        auto ship = engine::Sprite::create(kShipPicture);
        // Set before any shape or door is added, since both are sized by it. The second round
        // makes no ship and relies on the value kept here.
        shipScaleNow = shipScale(screen, ship->getContentSize());
        ship->setScale(shipScaleNow);
        ship->setPosition(screen.width / 2, screen.height / 2);
        frame.getGameNode().addChild(ship, kShipZ);
        spaceship = ship.get();
        chooseShapes(kFirstRoundShapes, kFirstRoundPerShape);
    } else {
        // The swap below changes only which door a shape gets: {0, 2, 1} becomes {1, 2, 0}. The
        // codes carry their shape number themselves and stay valid.
        chooseShapes(kSecondRoundShapes, kSecondRoundPerShape);
        // The square never gets the highest door.
        if (chosenShapes[2] == kSquare)
            std::swap(chosenShapes[0], chosenShapes[2]);
    }
    // Uses up codes 0 to 9; any later ones are brought in by rightDrop.
    for (int j = 0; j < kSpotCount; ++j)
        addShape(j, spot(screen, j));
    addDoors(static_cast<int>(chosenShapes.size()));
    frame.finishRound();
}

void Shape3GameScene::chooseShapes(int shapes, int perShape) {
    objectCodes.clear();
    chosenShapes.clear();
    for (int k = 0; k < shapes; ++k) {
        shape_sorting::drawNewShape(chosenShapes, kShapeCount);
        shape_sorting::drawCodes(objectCodes, chosenShapes.back(), kModels, perShape);
    }
    shape_sorting::shuffleCodes(objectCodes);
}

void Shape3GameScene::addShape(int i, engine::Vec2 at) {
    auto shape = engine::Sprite::create(shapePicture(objectCodes[i]));
    shape->setPosition(at);
    frame.getGameNode().addChild(shape, kWaitingZ, frame.getSettings().pieceTagBase + i);
    growTo(*shape, kShapeOfShip * shipScaleNow);
    shape->setRotation(static_cast<float>(engine::random32() % kFullTurn));
}

void Shape3GameScene::addDoors(int count) {
    const engine::Vec2 centre = spaceship->getPosition();
    for (int d = 0; d < count; ++d) {
        auto door = engine::Sprite::create(doorPicture(chosenShapes[d]));
        door->setPosition(centre + kDoorOffsets[d] * shipScaleNow);
        frame.getGameNode().addChild(door, kDoorZ, frame.getSettings().targetTagBase + d);
        growTo(*door, shipScaleNow);
    }
}

void Shape3GameScene::rightDrop(engine::Node& shape, engine::Node& door) {
    shape.runAction(engine::Spawn::create({
        engine::ScaleTo::create(kPostSeconds, 0),
        engine::RotateBy::create(kPostSeconds, kPostTurn),
        engine::MoveTo::create(kPostSeconds, door.getPosition()),
    }));
    shape.runAction(engine::Sequence::create({
        engine::DelayTime::create(kRemoveAfter),
        engine::RemoveSelf::create(),
    }));
    const int placed = frame.getPlacedCount() + 1;
    frame.setPlacedCount(placed);
    shape_sorting::playRightSoundSoon(frame, shape);
    const int count = static_cast<int>(objectCodes.size());
    if (placed + kSpotCount <= count)
        addShape(placed + kSpotCount - 1, frame.getPickUpPosition());
    if (placed < count)
        return;
    if (frame.isFirstRound()) {
        shape_sorting::switchRound(frame, [this] { createNewGame(); });
        shrinkDoors();
    } else {
        frame.getGameNode().runAction(engine::Sequence::create({
            engine::DelayTime::create(kFlightAfter),
            engine::CallFunc::create([this] { flyOff(); }),
        }));
        frame.gameover();
    }
}

void Shape3GameScene::shrinkDoors() {
    for (int d = 0; d < static_cast<int>(chosenShapes.size()); ++d) {
        // A door that is no longer in the round's node is passed over.
        engine::Node* door = frame.target(d);
        if (door == nullptr)
            continue;
        door->runAction(engine::Sequence::create({
            engine::EaseBackIn::create(engine::ScaleTo::create(kShrinkSeconds, 0)),
            engine::RemoveSelf::create(),
        }));
    }
}

void Shape3GameScene::flyOff() {
    // The doors go into the ship where they stand, at the size they show,
    // and fly and turn with it from there.
    for (int d = 0; d < static_cast<int>(chosenShapes.size()); ++d) {
        if (engine::Node* door = frame.target(d))
            reparentInPlace(*door, *spaceship, door->getLocalZOrder(), false);
    }
    // One sign serves both the sideways flight and the tilt, so the ship leans the way it goes. On
    // a 1920 x 1080 screen it moves 1152 to that side and 1188 up.
    const float side = engine::random32() % 2 == 1 ? -1.0f : 1.0f;
    const engine::Size screen = frame.getVisibleSize();
    spaceship->runAction(engine::Spawn::create({
        engine::MoveBy::create(kFlightSeconds,
                               {kFlightSideways * side * screen.width, kFlightUp * screen.height}),
        engine::RotateTo::create(kTiltSeconds, side * kTilt),
    }));
}

}  // namespace tandorel
