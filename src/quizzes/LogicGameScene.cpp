/*
 * Runs a matching game in which the player drags cards from a stack onto dark silhouettes of the
 * same pictures. A new game draws a category and loads its items, picks distinct pictures,
 * scatters silhouettes over a three-column grid and deals one card for each. Index j ties
 * everything together: cardItems[j] names the picture, and the tags of card j and silhouette j are
 * built from it. Touches run through pickUp, follow and drop, and drop ends in either placeCard or
 * sendBack. These methods share stackCount, whose size counts the cards not yet placed and whose
 * minus sign means the top one is in hand.
 */
#include "quizzes/LogicGameScene.h"

#include <algorithm>
#include <cmath>

#include "app/GameApp.h"
#include "app/SceneFactory.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/nodes/Sprite.h"
#include "learning/ItemList.h"
#include "quizzes/Mascot.h"
#include "quizzes/frame/TestFrameSettings.h"

namespace tandorel {
namespace {

constexpr double kInstructionDelay = 0.3;
constexpr const char* kSilhouetteFrame = "logic_front.png";
constexpr const char* kCardFrame = "logic_back.png";
constexpr const char* kPopSound = "res/snd/pop.mp3";
constexpr const char* kPickUpSound = "res/snd/button.mp3";
constexpr const char* kMissSound = "res/snd/wrongs.mp3";

constexpr engine::Color3 kSilhouetteTint{65, 65, 65};
constexpr engine::Color3 kFaceDownTint{200, 200, 200};
constexpr engine::Color3 kFaceUp = engine::kWhite;

// The mascot stops under the stack, this part of the screen up.
constexpr float kMascotStopOfScreenHeight = 0.25f;

// A placed card covers its silhouette but stays below the stack's layer, so a card still being
// dragged passes over the cards already placed. The picture's value counts inside its parent card
// or silhouette only.
constexpr int kSilhouetteZ = 10;
constexpr int kPlacedCardZ = 11;
constexpr int kStackZ = 12;
constexpr int kPictureZ = 1;

// The grid is at most this part of the screen's height, and of the width
// right of the first third; a card is the grid's side over this.
constexpr double kGridHeightOfScreen = 0.8;
// Dividing by 3.5 and not 3 makes a card 6/7 of a cell wide, which leaves a gap between
// neighbours.
constexpr double kCardsPerGridSide = 3.5;
constexpr double kPictureOfCard = 1.2 * 0.5;
// Despite the name, this factor is applied to the card size from the layout, not to the width of a
// grid cell.
constexpr float kDealtCardOfCell = 0.95f;

constexpr double kGrowSeconds = 1.0;
// Card j leaves for the stack j steps after the first and tilts a little
// after leaving.
constexpr double kDealStep = 0.1;
constexpr double kDealSeconds = 0.5;
constexpr double kTiltAfterLeaving = 0.3;
constexpr double kTiltSeconds = 0.2;
// A tilt is drawn from -10 to 9 degrees.
constexpr uint32_t kTiltSpread = 20;
constexpr int kTiltLowest = -10;
// Counted from the start of the deal. Card j lands after 0.1 * j + 0.5 seconds, so a card with an
// index above 7 would still be flying when touches open.
constexpr double kTouchOpensAfter = 1.2;
constexpr double kHalfTurnSeconds = 0.2;
// A missed card flies back at this many seconds per screen width.
constexpr double kReturnSecondsPerWidth = 0.3;
constexpr uint32_t kSparkleTypes = 3;
// The deal's flight and tilt, which a pick-up stops.
constexpr int kDealActionTag = 12;

// Each word is also the base name of an item list, so a new category needs an XML file of the same
// name.
constexpr std::array<std::string_view, 12> kLogicCategories{
    "animal", "bird",  "ocean",      "flower", "food",  "fruit",
    "life",   "music", "occupation", "school", "shape", "traffic",
};

// The remainder is 0 to 19 and is cast to int before the negative offset is added, because
// unsigned arithmetic would wrap around. A remainder of 3 gives -7 degrees.
float drawTilt() {
    return static_cast<float>(static_cast<int>(engine::random32() % kTiltSpread) + kTiltLowest);
}

// The scale at which a picture fills its card or silhouette.
float pictureScale(const engine::Node& holder, const engine::Node& picture) {
    // The longer side decides, so the whole picture fits. With a holder 200 wide and a picture of
    // 100 by 150, the scale is 0.6 * 200 / 150 = 0.8. The holder's unscaled size is the right
    // measure because a child is scaled along with its parent.
    const engine::Size size = picture.getContentSize();
    return static_cast<float>(kPictureOfCard * holder.getContentSize().width /
                              std::max(size.width, size.height));
}

}  // namespace

// Cells are numbered row by row from the grid's origin. Cell 5 is column 2, row 1, so its centre
// lies 2.5 cells across and 1.5 cells up from the origin.
engine::Vec2 LogicGameScene::Layout::cellCenter(int p) const {
    const float c = gridCell.size.width;
    return {gridCell.origin.x + (0.5f + static_cast<float>(p % 3)) * c,
            gridCell.origin.y + (0.5f + static_cast<float>(p / 3)) * c};
}

LogicGameScene::Layout LogicGameScene::layout(engine::Size visibleSize) {
    const double w = visibleSize.width;
    const double h = visibleSize.height;
    // On a 1200 by 800 screen the side is min(640, 800) = 640. The grid then starts at x = 400 +
    // (800 - 640) / 2 = 480 and y = 160 / 10 = 16, and a card is about 183 wide.
    const double side = std::min(kGridHeightOfScreen * h, 2 * w / 3);
    const double cell = side / 3;
    Layout l;
    l.gridCell = {static_cast<float>(w / 3 + (2 * w / 3 - side) / 2),
                  static_cast<float>((h - side) / 10), static_cast<float>(cell),
                  static_cast<float>(cell)};
    l.cardSize = static_cast<float>(side / kCardsPerGridSide);
    // The stack is centred in the space left of the grid, level with the middle of the third row.
    l.stack = {l.gridCell.origin.x / 2, static_cast<float>(l.gridCell.origin.y + 2.5 * cell)};
    return l;
}

engine::RefPtr<engine::Scene> LogicGameScene::createScene() {
    return sceneWithLayer<LogicGameScene>();
}

LogicGameScene::LogicGameScene()
    : logicCategories(kLogicCategories),
      frame(*this, testFrameSettings(TestGame::CardGame, kEntry.name, &LogicGameScene::createScene,
                                     {
                                         .began = [this](engine::Touch& t) { pickUp(t); },
                                         .moved = [this](engine::Touch& t) { follow(t); },
                                         .ended = [this](engine::Touch& t) { drop(t); },
                                     })) {}

bool LogicGameScene::init() {
    if (!Layer::init())
        return false;
    frame.readScreen();
    frame.requestInterstitial();
    frame.buildBackground();
    frame.buildButtons();
    frame.addGameNode();
    // Needs the game node and the visible size from the frame, so it follows the calls that set
    // the frame up.
    createNewGame();
    frame.attachListeners();
    frame.speakAfter(kInstructionDelay, std::string(kEntry.voice));
    return true;
}

void LogicGameScene::createNewGame() {
    category = std::string(logicCategories[engine::random32() % logicCategories.size()]);
    getItemName();
    // Touches stay closed while the old nodes are removed and the new cards fly in; the delayed
    // action at the end opens them again.
    frame.setTouchable(false);
    engine::Node& gameNode = frame.getGameNode();
    gameNode.removeAllChildren();

    pickPictures();
    if (cardItems.empty()) {
        frame.leaveForMenu();
        return;
    }
    const std::array<int, kGridCells> cells = placeSilhouettes();
    const Layout l = layout(frame.getVisibleSize());
    // dealCard reads stackPosition as the target of its flight, so both members are set before the
    // loop.
    gridCell = l.gridCell;
    stackPosition = l.stack;
    for (int j = 0; j < static_cast<int>(cardItems.size()); ++j) {
        addSilhouette(j, l.cellCenter(cells[j]), l.cardSize);
        // The silhouette must be added first, because its content width sets the scale of the
        // card.
        dealCard(j, l.cardSize, silhouetteOf(j)->getContentSize().width);
    }
    stackCount = static_cast<int>(cardItems.size());

    const float h = frame.getVisibleSize().height;
    addMascot(gameNode, frame.getVisibleSize(),
              {gridCell.origin.x / 2, kMascotStopOfScreenHeight * h});
    gameNode.runAction(
        engine::Sequence::create({engine::DelayTime::create(kTouchOpensAfter),
                                  engine::CallFunc::create([this] { frame.setTouchable(true); })}));
}

// Loads the whole item list of the current category, so category must be set before the call. The
// "name" attribute later serves as the sprite frame name and "snd" as the sound to play.
void LogicGameScene::getItemName() {
    logicItems.clear();
    readItemList("res/itemss/" + category + ".xml", "item", [this](const ItemEntry& entry) {
        logicItems.push_back(
            {entry.attribute("name"), entry.attribute("name_vi"), entry.attribute("snd")});
    });
}

void LogicGameScene::pickPictures() {
    cardItems.clear();
    // A short list deals as many cards as it has, so that the draw ends.
    const size_t cards = std::min<size_t>(kCardCount, logicItems.size());
    const auto count = static_cast<uint32_t>(logicItems.size());
    // Draws again whenever an index is already taken, so no picture appears twice. With an empty
    // list the loop never starts, which also keeps the remainder by zero from being computed.
    while (cardItems.size() < cards) {
        const auto r = static_cast<int>(engine::random32() % count);
        if (std::find(cardItems.begin(), cardItems.end(), r) == cardItems.end())
            cardItems.push_back(r);
    }
}

std::array<int, LogicGameScene::kGridCells> LogicGameScene::placeSilhouettes() {
    // Every entry is filled, also for a short list, so that each silhouette
    // there is finds a cell of its own.
    std::array<int, kGridCells> table;
    // The value -1 marks a free entry, since the numbers stored are 0 and up.
    table.fill(-1);
    for (int j = 0; j < kGridCells; ++j) {
        const auto k = static_cast<int>(engine::random32() % kGridCells);
        for (int step = 0; step < kGridCells; ++step) {
            // Starts at a random entry and walks on to the first free one, wrapping from the last
            // to entry 0. There are as many entries as numbers, so each j finds a place. The
            // result holds each number once, which is why the caller can read table[j] as the cell
            // of silhouette j.
            int& entry = table[(k + step) % kGridCells];
            if (entry == -1) {
                entry = j;
                break;
            }
        }
    }
    return table;
}

void LogicGameScene::addSilhouette(int j, engine::Vec2 center, float cardSize) {
    auto silhouette = engine::Sprite::createWithSpriteFrameName(kSilhouetteFrame);
    silhouette->setScale(0);
    silhouette->setPosition(center);
    frame.getGameNode().addChild(silhouette, kSilhouetteZ, kSilhouetteTag + j);
    const engine::Size content = silhouette->getContentSize();
    // Grows from nothing to the layout's card size, overshooting a little before it settles.
    silhouette->runAction(engine::EaseBackOut::create(
        engine::ScaleTo::create(kGrowSeconds, cardSize / content.width)));

    // The picture is sized and placed in the silhouette's unscaled units, so it grows with the
    // silhouette and needs no action of its own.
    auto picture = engine::Sprite::createWithSpriteFrameName(logicItems[cardItems[j]].name);
    picture->setScale(pictureScale(*silhouette, *picture));
    picture->setPosition(content.width / 2, content.height / 2);
    silhouette->addChild(picture, kPictureZ, kPictureTag);
    picture->setColor(kSilhouetteTint);
}

void LogicGameScene::dealCard(int j, float cardSize, float silhouetteWidth) {
    const engine::Size size = frame.getVisibleSize();
    auto card = engine::Sprite::createWithSpriteFrameName(kCardFrame);
    card->setScale(kDealtCardOfCell * cardSize / silhouetteWidth);
    card->setPosition(-size.width / 3, size.height);
    frame.getGameNode().addChild(card, kStackZ, kCardTag + j);
    card->setColor(kFaceDownTint);

    auto picture = engine::Sprite::createWithSpriteFrameName(logicItems[cardItems[j]].name);
    const float pictureHeightScale = pictureScale(*card, *picture);
    // Zero width hides the picture while the card lies face down. The height keeps the full scale,
    // from which turnFaceUp later restores the width.
    picture->setScale(0, pictureHeightScale);
    const engine::Size content = card->getContentSize();
    picture->setPosition(content.width / 2, content.height / 2);
    card->addChild(picture, kPictureZ, kPictureTag);
    // The last card dealt is the top of the stack and lies face up.
    if (j == static_cast<int>(cardItems.size()) - 1) {
        picture->setScaleX(pictureHeightScale);
        card->setColor(kFaceUp);
    }

    // Card 4 leaves at 0.4 seconds, starts to tilt at 0.7 and both lands and finishes tilting at
    // 0.9.
    const double leaves = kDealStep * j;
    auto deal = engine::Spawn::create({
        engine::Sequence::create({
            engine::DelayTime::create(leaves),
            engine::MoveTo::create(kDealSeconds, stackPosition),
            engine::CallFunc::create([] { GameApp::playSound(kPopSound, true); }),
        }),
        engine::Sequence::create({
            engine::DelayTime::create(leaves + kTiltAfterLeaving),
            engine::RotateTo::create(kTiltSeconds, drawTilt()),
        }),
    });
    // The tag lets pickUp stop flight, sound and tilt together.
    deal->setTag(kDealActionTag);
    card->runAction(deal);
}

void LogicGameScene::showEffectAtPoint(engine::Vec2 point, int type) {
    frame.showEffectAtPoint(point, type);
}

engine::Node* LogicGameScene::cardOf(int j) const {
    return frame.getGameNode().getChildByTag(kCardTag + j);
}

engine::Node* LogicGameScene::silhouetteOf(int j) const {
    return frame.getGameNode().getChildByTag(kSilhouetteTag + j);
}

// Turns the sign of stackCount into an index: -5 means card 4 is in hand, and zero or more gives
// -1 for no card.
int LogicGameScene::heldIndex() const {
    return stackCount < 0 ? -stackCount - 1 : -1;
}

void LogicGameScene::pickUp(engine::Touch& touch) {
    // Refuses when the stack is used up and also when a card is already held, so a second touch
    // cannot take another one.
    if (stackCount <= 0)
        return;
    engine::Node* top = cardOf(stackCount - 1);
    if (top == nullptr || !top->getBoundingBox().containsPoint(touch.getLocation()))
        return;
    // Marks the top card as held without losing the count; a miss simply flips the sign back.
    stackCount = -stackCount;
    // A card still flying in from the deal stops there, so that the flight
    // does not pull it out of the child's hand.
    top->stopActionByTag(kDealActionTag);
    top->setRotation(0);
    GameApp::playSound(kPickUpSound, true);
}

void LogicGameScene::follow(engine::Touch& touch) {
    // Moves by the touch's change in position, so the card keeps its offset from the finger and
    // does not jump to centre on it.
    if (engine::Node* card = heldIndex() >= 0 ? cardOf(heldIndex()) : nullptr)
        card->setPosition(card->getPosition() + touch.getDelta());
}

void LogicGameScene::drop(engine::Touch& touch) {
    const int j = heldIndex();
    if (j < 0) {
        // Nothing held: a tap on a silhouette, or on the card lying on it,
        // says its picture's name.
        for (int k = 0; k < static_cast<int>(cardItems.size()); ++k) {
            engine::Node* silhouette = silhouetteOf(k);
            if (silhouette && silhouette->getBoundingBox().containsPoint(touch.getLocation()))
                GameApp::playSound(logicItems[cardItems[k]].snd, true);
        }
        return;
    }
    engine::Node* card = cardOf(j);
    engine::Node* silhouette = silhouetteOf(j);
    // A hit needs the centre of the card's own silhouette inside the card's box. Dropping it on
    // any other silhouette counts as a miss.
    if (card && silhouette && card->getBoundingBox().containsPoint(silhouette->getPosition()))
        placeCard(*card, *silhouette, j);
    else if (card)
        sendBack(*card);
}

void LogicGameScene::placeCard(engine::Node& card, engine::Node& silhouette, int j) {
    card.setPosition(silhouette.getPosition());
    card.setRotation(drawTilt());
    card.setLocalZOrder(kPlacedCardZ);
    const int type = static_cast<int>(engine::random32() % kSparkleTypes);
    showEffectAtPoint(card.getPosition(), type);
    GameApp::playSound(logicItems[cardItems[j]].snd, true);
    // With stackCount at -5, card 4 was held: four cards remain and card 3, which is placedFrom -
    // 2, becomes the new top. At -1 the last card has been placed, so the count reaches 0 and the
    // game ends.
    const int placedFrom = -stackCount;
    stackCount = placedFrom - 1;
    if (placedFrom > 1) {
        if (engine::Node* next = cardOf(placedFrom - 2))
            turnFaceUp(*next);
        return;
    }
    // The gate stays open: the silhouettes still say their names.
    frame.gameover();
}

void LogicGameScene::turnFaceUp(engine::Node& card) {
    // Both scales are read before the turn starts, because the first half shrinks the width to
    // zero and the second must grow it back. Colour and picture change at that narrow moment, when
    // the switch cannot be seen.
    const float scaleX = card.getScaleX();
    const float scaleY = card.getScaleY();
    card.runAction(engine::Sequence::create({
        engine::ScaleTo::create(kHalfTurnSeconds, 0, scaleY),
        engine::CallFunc::create([&card] {
            card.setColor(kFaceUp);
            if (engine::Node* picture = card.getChildByTag(kPictureTag))
                picture->setScaleX(picture->getScaleY());
        }),
        engine::ScaleTo::create(kHalfTurnSeconds, scaleX, scaleY),
    }));
}

void LogicGameScene::sendBack(engine::Node& card) {
    GameApp::playSound(kMissSound, true);
    card.setRotation(drawTilt());
    // Closed until the card has landed, so it cannot be grabbed in flight. The callback at the end
    // of the sequence reopens touches, so this action has to run to its end.
    frame.setTouchable(false);
    const engine::Vec2 away = card.getPosition() - stackPosition;
    // The time grows with the distance, which keeps the speed the same: 600 units on a screen 1200
    // wide take 0.15 seconds.
    const double seconds =
        std::hypot(away.x, away.y) * kReturnSecondsPerWidth / frame.getVisibleSize().width;
    card.runAction(engine::Sequence::create({
        engine::MoveTo::create(seconds, stackPosition),
        engine::CallFunc::create([this] { frame.setTouchable(true); }),
    }));
    // The card counts as the top of the stack again at once. It stays face up, so no turn is
    // needed.
    stackCount = -stackCount;
}

}  // namespace tandorel
