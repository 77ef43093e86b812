#include "quizzes/CountingGameScene.h"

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
#include "engine/nodes/NodeFile.h"
#include "learning/ItemList.h"
#include "quizzes/frame/TestFrameSettings.h"

namespace tandorel {
namespace {

using engine::Vec2;

constexpr const char* kNumberList = "res/count/number.xml";
constexpr const char* kNameList = "res/count/name.xml";
// An object's picture is an editor node file; its spoken name has the same
// path with this extension in place of the picture's.
constexpr std::string_view kPictureExtension = ".csb";
constexpr const char* kNameExtension = ".mp3";

constexpr const char* kWrongSound = "res/snd/wrong_0.mp3";
constexpr int kRightSounds = 3;
constexpr const char* kTrainBeginSound = "res/snd/train_begin.mp3";
constexpr const char* kTrainRollSound = "res/snd/train_0.mp3";
constexpr const char* kTrainLeaveSound = "res/snd/train_1.mp3";

constexpr const char* kLocomotiveFrame = "train_locomotive.png";
constexpr const char* kWagonFrame = "train_body.png";
constexpr const char* kWheelFrame = "train_wheel.png";
constexpr const char* kWagonFont = "fonts/aachenb.ttf";

// The question, by the round's random bit, and when the object's name follows it.
struct Question {
    const char* voice;
    double nameAfter;
};
constexpr std::array<Question, 2> kQuestions{{
    {"res/snd/question/q_4.mp3", 1.85},
    {"res/snd/question/q_3.mp3", 1.17},
}};

// Layer orders.
constexpr int kObjectZ = 10;
constexpr int kBadgeZ = 10;
constexpr int kNumberButtonZ = 10;
constexpr int kCarZ = 1;
constexpr int kWheelZ = 1;
constexpr int kWagonLabelZ = 11;

// The round's timetable, from its building.
constexpr double kFlyInSeconds = 1.0;
constexpr float kFlyInTurn = 720;
constexpr double kTouchOpensAfter = 2.5;

// From the right answer on.
constexpr double kButtonsLeaveAfter = 1.0;
constexpr double kButtonShrinkSeconds = 0.5;
constexpr double kTrainAfterButtons = 0.4;

// The train's timetable, from its building.
constexpr double kTrainBeginAfter = 1.5;
constexpr double kTrainRollAfterBegin = 1.0;
constexpr double kTrainDriveSeconds = 2.0;
constexpr double kTrainStandSeconds = 2.0;
constexpr double kTrainLeaveSeconds = 2.0;
constexpr double kWheelsStartAfter = 2.5;
constexpr int kWheelTurns = 20;
constexpr double kWheelTurnSeconds = 0.1;
constexpr float kWheelTurnDegrees = 45;
constexpr double kWheelsRestSeconds = 2.0;
constexpr double kObjectShrinkSeconds = 0.5;
constexpr double kGameoverAfterShrink = 0.5;

// A badge is this part of its object's longer side high.
constexpr float kBadgeOfObject = 1.2f / 3;
// The number buttons: 0.9 of the bottom sixth high, in the second to the
// sixth of seven equal slots across the screen.
constexpr float kButtonOfScreenHeight = 0.15f;
constexpr int kButtonSlots = 6;
// The cars: an eighth of the screen high, each taking this many heights
// across when the train must fit the width.
constexpr float kCarOfScreenHeight = 1.0f / 8;
constexpr float kCarWidthInHeights = 1.2f;
// Wheels along a car, as parts of its width.
constexpr std::array<float, 2> kLocomotiveWheels{0.32f, 0.76f};
constexpr std::array<float, 2> kWagonWheels{0.26f, 0.74f};
// The word on a wagon: its size and height as parts of the wagon's.
constexpr double kWagonFontOfHeight = 0.77 * 2 / 3;
constexpr float kWagonLabelHeight = 0.5625f;
// Colour channels: a light tint for a wagon, a dark colour for its word.
constexpr uint32_t kHalfChannel = 128;

// The cell size of an arrangement: a part of the screen's height or, where
// `widthParts` is given, the smaller of that and the screen's width over it.
struct CellRule {
    double ofHeight;
    double widthParts = 0;
};

// The pattern of one number: K columns, R levels, the cell size, and the
// (column, level) of each object; fractional values lie between two columns
// or levels.
struct Arrangement {
    int columns;
    int levels;
    CellRule cell;
    std::array<Vec2, CountingGameScene::kMaxCount> spots;
};

constexpr CellRule kHalfHeight{1.0 / 2};
constexpr CellRule kThirdHeight{1.0 / 3};
constexpr CellRule kTwoLevelsOfFour{5.0 / 18, 5};
constexpr CellRule kThreeLevelsOfFour{5.0 / 24, 5};
constexpr CellRule kThreeLevelsOfFive{5.0 / 24, 6};
constexpr CellRule kFourLevelsOfFive{1.0 / 6, 6};

// One row per number, 1 to 20.
constexpr std::array<Arrangement, CountingGameScene::kMaxCount> kArrangements{{
    {1, 1, kHalfHeight, {{{0, 0}}}},
    {2, 1, kThirdHeight, {{{0, 0}, {1, 0}}}},
    {3, 1, kThirdHeight, {{{0, 0}, {1, 0}, {2, 0}}}},
    {2, 2, kThirdHeight, {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}}},
    // The five of a die.
    {3, 2, kThirdHeight, {{{0, 0}, {2, 0}, {1, 0.5f}, {0, 1}, {2, 1}}}},
    {3, 2, kThirdHeight, {{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}}},
    {4, 2, kTwoLevelsOfFour, {{{0.5f, 0}, {1.5f, 0}, {2.5f, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}}},
    {4, 2, kTwoLevelsOfFour, {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}}},
    {4,
     3,
     kThreeLevelsOfFour,
     {{{1, 0}, {2, 0}, {0.5f, 1}, {1.5f, 1}, {2.5f, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}}}},
    {4,
     3,
     kThreeLevelsOfFour,
     {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0.75f, 1}, {2.25f, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}}}},
    {4,
     3,
     kThreeLevelsOfFour,
     {{{0, 0},
       {1, 0},
       {2, 0},
       {3, 0},
       {0.5f, 1},
       {1.5f, 1},
       {2.5f, 1},
       {0, 2},
       {1, 2},
       {2, 2},
       {3, 2}}}},
    {4,
     3,
     kThreeLevelsOfFour,
     {{{0, 0},
       {1, 0},
       {2, 0},
       {3, 0},
       {0, 1},
       {1, 1},
       {2, 1},
       {3, 1},
       {0, 2},
       {1, 2},
       {2, 2},
       {3, 2}}}},
    {5,
     3,
     kThreeLevelsOfFive,
     {{{0, 0},
       {1, 0.5f},
       {2, 0},
       {3, 0.5f},
       {4, 0},
       {0, 1},
       {2, 1},
       {4, 1},
       {0, 2},
       {1, 1.5f},
       {2, 2},
       {3, 1.5f},
       {4, 2}}}},
    {5,
     3,
     kThreeLevelsOfFive,
     {{{0, 0},
       {1, 0},
       {2, 0},
       {3, 0},
       {4, 0},
       {0.5f, 1},
       {1.5f, 1},
       {2.5f, 1},
       {3.5f, 1},
       {0, 2},
       {1, 2},
       {2, 2},
       {3, 2},
       {4, 2}}}},
    {5,
     3,
     kThreeLevelsOfFive,
     {{{0, 0},
       {1, 0},
       {2, 0},
       {3, 0},
       {4, 0},
       {0, 1},
       {1, 1},
       {2, 1},
       {3, 1},
       {4, 1},
       {0, 2},
       {1, 2},
       {2, 2},
       {3, 2},
       {4, 2}}}},
    {5,
     4,
     kFourLevelsOfFive,
     {{{0, 0},
       {1, 0},
       {2, 0},
       {3, 0},
       {4, 0},
       {0.75f, 1},
       {2, 1},
       {3.25f, 1},
       {0.75f, 2},
       {2, 2},
       {3.25f, 2},
       {0, 3},
       {1, 3},
       {2, 3},
       {3, 3},
       {4, 3}}}},
    {5,
     4,
     kFourLevelsOfFive,
     {{{0, 0},
       {1, 0},
       {2, 0},
       {3, 0},
       {4, 0},
       {0.5f, 1},
       {1.5f, 1},
       {2.5f, 1},
       {3.5f, 1},
       {1, 2},
       {2, 2},
       {3, 2},
       {0, 3},
       {1, 3},
       {2, 3},
       {3, 3},
       {4, 3}}}},
    {5,
     4,
     kFourLevelsOfFive,
     {{{0, 0},
       {1, 0},
       {2, 0},
       {3, 0},
       {4, 0},
       {0.5f, 1},
       {1.5f, 1},
       {2.5f, 1},
       {3.5f, 1},
       {0.5f, 2},
       {1.5f, 2},
       {2.5f, 2},
       {3.5f, 2},
       {0, 3},
       {1, 3},
       {2, 3},
       {3, 3},
       {4, 3}}}},
    {5,
     4,
     kFourLevelsOfFive,
     {{{0, 0},
       {1, 0},
       {2, 0.5f},
       {3, 0},
       {4, 0},
       {0, 1},
       {1, 1},
       {2, 1.5f},
       {3, 1},
       {4, 1},
       {0, 2},
       {1, 2},
       {3, 2},
       {4, 2},
       {0, 3},
       {1, 3},
       {2, 2.5f},
       {3, 3},
       {4, 3}}}},
    {5, 4, kFourLevelsOfFive, {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {1, 1},
                                {2, 1}, {3, 1}, {4, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2},
                                {4, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}}},
}};

// The distractors of a number are drawn from nine numbers starting here:
// 1 to 9 for the small numbers, the number's own neighbourhood in the
// middle, 12 to 20 for the large ones.
int lowestChoice(int count) {
    if (count < 5)
        return 1;
    if (count <= 16)
        return count - 4;
    return 12;
}
constexpr uint32_t kChoiceRange = 9;

// The number of objects a round shows for a count asked for: one when the
// count has no pattern.
int roundCount(int count) {
    return count >= 1 && count <= CountingGameScene::kMaxCount ? count : 1;
}

std::string numberFrame(int number) {
    return "wnumber_" + std::to_string(number) + ".png";
}

std::string pressedNumberFrame(int number) {
    return "wnumbers_" + std::to_string(number) + ".png";
}

std::string numberReading(int number) {
    return "res/items/number/read_" + std::to_string(number) + ".mp3";
}

std::string rightSound(uint32_t pick) {
    return "res/snd/right_" + std::to_string(pick) + ".mp3";
}

std::string nameVoice(const std::string& picture) {
    return picture.substr(0, picture.size() - kPictureExtension.size()) + kNameExtension;
}

// The pieces of a text cut at every single space: two spaces in a row give
// an empty piece between them.
std::vector<std::string> splitAtSpaces(const std::string& text) {
    std::vector<std::string> pieces;
    size_t from = 0;
    for (size_t space = text.find(' '); space != std::string::npos; space = text.find(' ', from)) {
        pieces.push_back(text.substr(from, space - from));
        from = space + 1;
    }
    pieces.push_back(text.substr(from));
    return pieces;
}

engine::RefPtr<engine::Action> wheelTurns() {
    return engine::Repeat::create(engine::RotateBy::create(kWheelTurnSeconds, kWheelTurnDegrees),
                                  kWheelTurns);
}

}  // namespace

CountingGameScene::RoundLayout CountingGameScene::roundLayout(engine::Size visibleSize, int count) {
    const double w = visibleSize.width;
    const double h = visibleSize.height;
    count = roundCount(count);
    const Arrangement& row = kArrangements[count - 1];
    double c = row.cell.ofHeight * h;
    if (row.cell.widthParts > 0)
        c = std::min(c, w / row.cell.widthParts);
    const int k = row.columns;
    const int r = row.levels;

    RoundLayout layout;
    layout.cellSize = static_cast<float>(c);
    // Equal gaps between the columns across the whole width, and between the
    // levels from the top of the buttons' sixth to the top of the screen.
    const double columnGap = (w - k * c) / (k + 1);
    const double levelGap = (5 * h / 6 - r * c) / (r + 1);
    for (int i = 0; i < count; ++i) {
        const Vec2 spot = row.spots[i];
        const double x = (spot.x + 1) * columnGap + (spot.x + 0.5) * c;
        const double y = h / 6 + (spot.y + 1) * levelGap + (spot.y + 0.5) * c;
        layout.slots.push_back({static_cast<float>(x), static_cast<float>(y)});
    }

    const float u = kButtonOfScreenHeight * visibleSize.height;
    layout.buttonHeight = u;
    for (int j = 0; j < kChoiceCount; ++j)
        layout.buttonPlaces[j] = {u / 2 + (j + 1) * (visibleSize.width - u) / kButtonSlots,
                                  visibleSize.height / 12};
    return layout;
}

float CountingGameScene::carHeight(engine::Size visibleSize, int words) {
    const float h = kCarOfScreenHeight * visibleSize.height;
    const float across = kCarWidthInHeights * (words + 1);
    return across * h > visibleSize.width ? visibleSize.width / across : h;
}

engine::RefPtr<engine::Scene> CountingGameScene::createScene() {
    return sceneWithLayer<CountingGameScene>();
}

engine::RefPtr<CountingGameScene> CountingGameScene::create() {
    return engine::createNode<CountingGameScene>();
}

CountingGameScene::CountingGameScene()
    : frame(*this,
            testFrameSettings(TestGame::CountingTest, kEntry.name, &CountingGameScene::createScene,
                              {.ended = [this](engine::Touch& t) { countTap(t); }})) {}

bool CountingGameScene::init() {
    if (!Layer::init())
        return false;
    frame.readScreen();
    frame.requestInterstitial();
    createGame();
    return true;
}

void CountingGameScene::createGame() {
    readLists();
    frame.addGameNode();
    frame.buildBackground();
    if (itemFiles.empty()) {
        // Nothing to count.
        frame.leaveForMenu();
    } else {
        const uint32_t item = engine::random32() % static_cast<uint32_t>(itemFiles.size());
        const uint32_t count = engine::random32() % kMaxCount + 1;
        createItem(static_cast<int>(item), static_cast<int>(count));
    }
    frame.buildButtons();
    frame.attachListeners();
}

void CountingGameScene::readLists() {
    readItemList(kNumberList, "pos", [this](const ItemEntry& entry) {
        numberWords.push_back(splitAtSpaces(entry.attribute("name")));
    });
    readItemList(kNameList, "item", [this](const ItemEntry& entry) {
        // A name without the picture's extension gives no voice to speak.
        std::string file = entry.attribute("file");
        if (file.size() >= kPictureExtension.size())
            itemFiles.push_back(std::move(file));
    });
}

void CountingGameScene::createItem(int index, int count) {
    count = roundCount(count);
    frame.setTouchable(false);
    tapCount = 0;
    itemIndex = index;
    objectCount = count;
    const RoundLayout layout = roundLayout(frame.getVisibleSize(), count);
    cellSize = layout.cellSize;
    objectSlots = layout.slots;
    for (int i = 0; i < count; ++i)
        addObject(i);
    drawChoices();
    addNumberButtons(layout);
    askQuestion();
}

void CountingGameScene::addObject(int i) {
    auto object = engine::NodeFile::load(itemFiles[itemIndex]);
    const engine::Size screen = frame.getVisibleSize();
    const float w = screen.width;
    const float h = screen.height;
    const uint32_t wholeW = static_cast<uint32_t>(w);
    const uint32_t wholeH = static_cast<uint32_t>(h);
    const uint32_t a = engine::random32();
    const uint32_t r = engine::random32();
    const uint32_t s = engine::random32();
    const uint32_t u = engine::random32();
    // Off the screen: beside it when a is even, above or below it when odd.
    Vec2 start;
    if (a % 2 == 0) {
        start = {(s % 2 == 1 ? w : -w) + static_cast<float>(engine::remainderOrZero(r, wholeW)),
                 static_cast<float>(engine::remainderOrZero(u, 3 * wholeH)) - h};
    } else {
        start = {static_cast<float>(engine::remainderOrZero(r, 3 * wholeW)) - w,
                 (u % 2 == 1 ? h : -h) + static_cast<float>(engine::remainderOrZero(s, wholeH))};
    }
    object->setPosition(start);
    const engine::Size box = object->getBoundingBox().size;
    const float longer = std::max(box.width, box.height);
    // A picture that could not be read has no size to fit.
    if (longer > 0)
        object->setScale(cellSize / longer);
    addChild(object, kObjectZ, kObjectTag + i);
    object->runAction(engine::Spawn::create({engine::MoveTo::create(kFlyInSeconds, objectSlots[i]),
                                             engine::RotateBy::create(kFlyInSeconds, kFlyInTurn)}));
}

void CountingGameScene::drawChoices() {
    std::vector<int> choices{objectCount};
    const int lowest = lowestChoice(objectCount);
    while (choices.size() < kChoiceCount) {
        const int v = static_cast<int>(engine::random32() % kChoiceRange) + lowest;
        if (std::find(choices.begin(), choices.end(), v) == choices.end())
            choices.push_back(v);
    }
    // The answer never stands on the first button.
    const uint32_t k = engine::random32() % (kChoiceCount - 1);
    std::swap(choices[0], choices[k + 1]);
    std::copy(choices.begin(), choices.end(), choiceNumbers.begin());
    answerButton = static_cast<int>(k) + 1;
}

void CountingGameScene::addNumberButtons(const RoundLayout& layout) {
    for (int j = 0; j < kChoiceCount; ++j) {
        const int v = choiceNumbers[j];
        auto button = engine::Button::create(numberFrame(v), pressedNumberFrame(v), "",
                                             engine::PictureSource::SpriteFrame);
        button->setScale9Enabled(true);
        button->setScale(layout.buttonHeight / button->getContentSize().height);
        button->setPosition(layout.buttonPlaces[j]);
        addChild(button, kNumberButtonZ, kNumberButtonTag + j);
        button->addTouchEventListener(
            [this, j](engine::Button* pressed, engine::Button::TouchEvent event) {
                if (event == engine::Button::TouchEvent::Ended)
                    onNumberChosen(j, *pressed);
            });
    }
}

void CountingGameScene::askQuestion() {
    const uint32_t bit = engine::random32() % 2;
    const Question& question = kQuestions[bit];
    GameApp::playVoice(question.voice);
    runAction(engine::Sequence::create({engine::DelayTime::create(question.nameAfter),
                                        engine::CallFunc::create([this] { speakItemName(); })}));
    runAction(
        engine::Sequence::create({engine::DelayTime::create(kTouchOpensAfter),
                                  engine::CallFunc::create([this] { frame.enableTouch(); })}));
}

void CountingGameScene::speakItemName() {
    GameApp::playVoice(nameVoice(itemFiles[itemIndex]));
}

void CountingGameScene::countTap(const engine::Touch& touch) {
    // One tap counts every uncounted object under the finger, in tag order.
    for (int i = 0; i < objectCount; ++i) {
        engine::Node* object = getChildByTag(kObjectTag + i);
        if (object == nullptr || object->getChildByTag(kBadgeTag) != nullptr ||
            !object->getBoundingBox().containsPoint(touch.getLocation()))
            continue;
        ++tapCount;
        auto badge = engine::Sprite::createWithSpriteFrameName(numberFrame(tapCount));
        badge->setPosition(0, 0);
        // The object's longer side in its own units, so that the badge keeps
        // its part of it on the screen.
        const engine::Size own = object->getContentSize();
        badge->setScale(std::max(own.width, own.height) * kBadgeOfObject /
                        badge->getContentSize().height);
        object->addChild(badge, kBadgeZ, kBadgeTag);
        GameApp::playSound(numberReading(tapCount), true);
    }
}

void CountingGameScene::onNumberChosen(int j, engine::Button& button) {
    if (!frame.isTouchable())
        return;
    if (j != answerButton) {
        GameApp::playSound(kWrongSound, true);
        return;
    }
    frame.setTouchable(false);
    const uint32_t pick = engine::random32() % kRightSounds;
    GameApp::playSound(rightSound(pick), true);
    button.runAction(
        engine::Sequence::create({engine::DelayTime::create(kButtonsLeaveAfter),
                                  engine::CallFunc::create([this] { dismissNumberButtons(); }),
                                  engine::DelayTime::create(kTrainAfterButtons),
                                  engine::CallFunc::create([this] { createTrain(objectCount); })}));
}

void CountingGameScene::dismissNumberButtons() {
    for (int j = 0; j < kChoiceCount; ++j) {
        if (engine::Node* button = getChildByTag(kNumberButtonTag + j))
            button->runAction(
                engine::EaseBackIn::create(engine::ScaleTo::create(kButtonShrinkSeconds, 0)));
    }
}

void CountingGameScene::createTrain(int count) {
    engine::Node& train = frame.getGameNode();
    train.removeAllChildren();
    frame.setTouchable(false);
    train.setPosition(0, 0);
    // A number the list has no words for rides on the locomotive alone.
    static const std::vector<std::string> kNoWords;
    const bool known = count >= 1 && count <= static_cast<int>(numberWords.size());
    const std::vector<std::string>& words = known ? numberWords[count - 1] : kNoWords;
    const int m = static_cast<int>(words.size());
    const engine::Size screen = frame.getVisibleSize();
    const float h = carHeight(screen, m);

    auto locomotive = engine::Sprite::createWithSpriteFrameName(kLocomotiveFrame);
    const float scale = h / locomotive->getContentSize().height;
    locomotive->setScale(scale);
    const float l = locomotive->getBoundingBox().size.width;
    locomotive->setPosition(-l / 2, h / 2);
    train.addChild(locomotive, kCarZ, kLocomotiveTag);
    trainLength = l;
    addWheels(*locomotive, kLocomotiveWheels, true);

    // Wagon 0 is hitched to the locomotive and carries the last word, so
    // that the words read left to right.
    for (int i = 0; i < m; ++i) {
        auto wagon = engine::Sprite::createWithSpriteFrameName(kWagonFrame);
        wagon->setScale(scale);
        const float b = wagon->getBoundingBox().size.width;
        wagon->setPosition(-(l + (2 * i + 1) * b / 2), h / 2);
        train.addChild(wagon, kCarZ, kWagonTag + i);
        trainLength += b;
        const uint32_t red = kHalfChannel + engine::random32() % kHalfChannel;
        const uint32_t green = kHalfChannel + engine::random32() % kHalfChannel;
        const uint32_t blue = kHalfChannel + engine::random32() % kHalfChannel;
        wagon->setColor(
            {static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue)});
        addWheels(*wagon, kWagonWheels, false);

        const engine::Size own = wagon->getContentSize();
        auto word = engine::Label::createWithTTF(words[m - 1 - i], kWagonFont,
                                                 static_cast<int>(kWagonFontOfHeight * own.height));
        const uint32_t inkRed = engine::random32() % kHalfChannel;
        const uint32_t inkGreen = engine::random32() % kHalfChannel;
        const uint32_t inkBlue = engine::random32() % kHalfChannel;
        word->setTextColor({static_cast<uint8_t>(inkRed), static_cast<uint8_t>(inkGreen),
                            static_cast<uint8_t>(inkBlue), 255});
        word->setPosition(0.5f * own.width, kWagonLabelHeight * own.height);
        wagon->addChild(word, kWagonLabelZ);
    }

    // In from the left until the train stands in the middle, where the
    // number is read; then it stands a while and leaves.
    const float middle = trainLength / 2 + screen.width / 2;
    train.runAction(engine::Sequence::create({
        engine::DelayTime::create(kTrainBeginAfter),
        engine::CallFunc::create([] { GameApp::playSound(kTrainBeginSound, true); }),
        engine::DelayTime::create(kTrainRollAfterBegin),
        engine::CallFunc::create([] { GameApp::playSound(kTrainRollSound, true); }),
        engine::MoveTo::create(kTrainDriveSeconds, {middle, 0}),
        engine::CallFunc::create([count] { GameApp::playSound(numberReading(count), true); }),
        engine::MoveTo::create(kTrainStandSeconds, {middle + 1, 0}),
        engine::CallFunc::create([this] { departTrain(); }),
    }));
}

void CountingGameScene::addWheels(engine::Sprite& car, std::array<float, 2> across,
                                  bool locomotive) {
    const float width = car.getContentSize().width;
    for (size_t k = 0; k < across.size(); ++k) {
        auto wheel = engine::Sprite::createWithSpriteFrameName(kWheelFrame);
        wheel->setPosition(across[k] * width, wheel->getContentSize().height / 2);
        car.addChild(wheel, kWheelZ);
        // The locomotive's back wheel whistles as the train sets off again.
        const bool whistles = locomotive && k == 1;
        std::vector<engine::RefPtr<engine::Action>> steps{
            engine::DelayTime::create(kWheelsStartAfter),
            wheelTurns(),
            engine::DelayTime::create(kWheelsRestSeconds),
        };
        if (whistles)
            steps.push_back(
                engine::CallFunc::create([] { GameApp::playSound(kTrainLeaveSound, true); }));
        steps.push_back(wheelTurns());
        wheel->runAction(engine::make<engine::Sequence>(std::move(steps)));
    }
}

void CountingGameScene::departTrain() {
    const float away = trainLength + frame.getVisibleSize().width;
    frame.getGameNode().runAction(
        engine::Sequence::create({engine::MoveBy::create(kTrainLeaveSeconds, {away, 0}),
                                  engine::CallFunc::create([this] { clearObjects(); })}));
}

void CountingGameScene::clearObjects() {
    for (int i = 0; i < objectCount; ++i) {
        if (engine::Node* object = getChildByTag(kObjectTag + i))
            object->runAction(
                engine::EaseBackIn::create(engine::ScaleTo::create(kObjectShrinkSeconds, 0)));
    }
    frame.getGameNode().runAction(
        engine::Sequence::create({engine::DelayTime::create(kGameoverAfterShrink),
                                  engine::CallFunc::create([this] { frame.gameover(); })}));
}

}  // namespace tandorel
