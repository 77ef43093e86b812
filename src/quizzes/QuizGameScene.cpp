/*
 * Runs a quiz that shows up to five picture cards, speaks the name of one and waits for the child
 * to tap it. A round is built in a fixed order: category, item list, picked pictures, shuffled
 * target, cards, mascot, and then a timed sequence that says the name and opens the touches.
 * cardItems holds indices into quizItems by slot and targetSlot marks the right one, so drawing
 * and judging both go by slot. A finger that is down pulses the cards, and lifting it is judged; a
 * right answer closes the touches and hands over to the frame.
 */
#include "quizzes/QuizGameScene.h"

#include <algorithm>

#include "app/GameApp.h"
#include "app/SceneFactory.h"
#include "app/StoredSettings.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/nodes/NodeFile.h"
#include "engine/nodes/Sprite.h"
#include "learning/ItemList.h"
#include "quizzes/Mascot.h"
#include "quizzes/frame/TestFrameSettings.h"

namespace tandorel {
namespace {

constexpr const char* kWrongSound = "res/snd/wrong_0.mp3";
// By the draw of a right answer.
constexpr std::array<const char*, 3> kRightSounds{"res/snd/right_1.mp3", "res/snd/right_2.mp3",
                                                  "res/snd/right_0.mp3"};
constexpr const char* kCardFrame = "logic_back.png";

// The card slots' centres as parts of the screen, in slot order.
constexpr std::array<engine::Vec2, QuizGameScene::kCardCount> kCardPlaces{{
    {290.0f / 1334, 560.0f / 750},
    {750.0f / 1334, 590.0f / 750},
    {590.0f / 1334, 270.0f / 750},
    {990.0f / 1334, 200.0f / 750},
    {1170.0f / 1334, 500.0f / 750},
}};
// A card is at most this part of the screen's height, and of its width.
constexpr double kCardHeightDivisor = 2.75;
constexpr double kCardWidthDivisor = 5;
constexpr double kGrowSeconds = 1.0;
// A picture fills this part of its card; the letter pictures are all
// measured as this wide, whatever their own size.
constexpr double kPictureOfCard = 1.2 * 0.5;
// Stands in for the picture's own box when the category is Alphabet, so letters keep their sizes
// relative to one another.
constexpr double kLetterPictureSize = 360;
constexpr int kCardZ = 10;
constexpr int kPictureZ = 1;
constexpr int kAnsweredPictureZ = 100;

constexpr engine::Vec2 kMascotStopOfScreen{0.16f, 0.25f};

constexpr double kIntroDelay = 0.3;
// From the question's building to the target's name, and after an intro
// that is heard.
constexpr double kNamingDelay = 0.7;
constexpr double kNamingDelayAfterIntro = 3.2;
// The touches open 0.7 + 0.5 = 1.2 s after the round is built, or 3.2 + 0.5 = 3.7 s when an intro
// is heard, so the cards, which grow for 1.0 s, have reached full size by then.
constexpr double kAnswersOpenAfterName = 0.5;

constexpr float kPulseGrowth = 1.3f;
constexpr double kPulseHalfSeconds = 0.2;

constexpr double kAnswerDelay = 0.01;
constexpr float kAnswerGrowth = 4;
constexpr double kAnswerGrowSeconds = 1.0;
constexpr double kAnswerFadeSeconds = 0.8;

// A picture is turned down when one of the fragments occurs anywhere in its path, not just in the
// file name.
bool isRejected(const std::string& file) {
    return std::any_of(
        QuizGameScene::rejectedPictures.begin(), QuizGameScene::rejectedPictures.end(),
        [&file](std::string_view fragment) { return file.find(fragment) != std::string::npos; });
}

std::string soundBeside(const std::string& picture) {
    // The lists always name a ".csb" file; a shorter name has no voice.
    return picture.size() < 4 ? std::string() : picture.substr(0, picture.size() - 4) + ".mp3";
}

}  // namespace

engine::RefPtr<engine::Scene> QuizGameScene::createScene() {
    return sceneWithLayer<QuizGameScene>();
}

// A finger sliding onto a card pulses it just as a press does; an answer is given only by lifting
// the finger.
QuizGameScene::QuizGameScene()
    : cardPositions(kCardPlaces.begin(), kCardPlaces.end()),
      frame(*this, testFrameSettings(TestGame::Quiz, kEntry.name, &QuizGameScene::createScene,
                                     {
                                         .began = [this](engine::Touch& t) { pulseCard(t); },
                                         .moved = [this](engine::Touch& t) { pulseCard(t); },
                                         .ended = [this](engine::Touch& t) { judgeTap(t); },
                                     })) {}

// The order matters. The screen must be read before cards are sized by it, the game node must
// exist before createNewGame fills it, and decideOnIntro must come before createNewGame because
// nameTarget takes its delay from introPending.
bool QuizGameScene::init() {
    if (!Layer::init())
        return false;
    frame.readScreen();
    frame.requestInterstitial();
    frame.buildBackground();
    frame.buildButtons();
    frame.addGameNode();
    frame.attachListeners();
    decideOnIntro();
    createNewGame();
    return true;
}

void QuizGameScene::decideOnIntro() {
    // Once after the test button, and every time in play mode.
    if (readSetting(settings::kQuizIntroPlayed) && !readSetting(settings::kGameStart))
        return;
    // Makes nameTarget wait longer, so that the name does not talk over the intro; openAnswers
    // takes it back.
    introPending = true;
    writeSetting(settings::kQuizIntroPlayed, true);
    frame.speakAfter(kIntroDelay, std::string(kEntry.voice));
}

void QuizGameScene::createNewGame() {
    chooseCategory();
    getItemName();
    engine::Node& gameNode = frame.getGameNode();
    gameNode.removeAllChildren();
    frame.setTouchable(false);

    pickPictures();
    // Checked before a target is placed, because targetSound looks up an entry of cardItems and
    // there would be none.
    if (cardItems.empty()) {
        frame.leaveForMenu();
        return;
    }
    placeTarget();

    const engine::Size size = frame.getVisibleSize();
    // The smaller limit wins: on a 1334 x 750 screen the height allows 272.7 and the width 266.8,
    // so the card is 266.8 wide.
    const float cardSize = static_cast<float>(
        std::min(size.height / kCardHeightDivisor, size.width / kCardWidthDivisor));
    for (int slot = 0; slot < static_cast<int>(cardItems.size()); ++slot)
        addCard(slot, cardSize);
    addMascot(gameNode, size,
              {kMascotStopOfScreen.x * size.width, kMascotStopOfScreen.y * size.height});
    nameTarget();
}

// Play mode stores a page one past the last category, which counts as out of range and so leads to
// a draw. A stored page of 2 picks the third category.
void QuizGameScene::chooseCategory() {
    if (readSetting(settings::kGameStart))
        writeSetting(settings::kTestPage, static_cast<int32_t>(quizCategories.size()));
    // Compared unsigned, so that a negative page draws too.
    auto index = static_cast<uint32_t>(readSetting(settings::kTestPage, 0));
    if (index >= quizCategories.size())
        index = engine::random32() % static_cast<uint32_t>(quizCategories.size());
    category = std::string(quizCategories[index]);
}

void QuizGameScene::getItemName() {
    quizItems.clear();
    readItemList(
        "res/items/" + category + "/" + category + ".xml", "item", [this](const ItemEntry& entry) {
            std::string file = entry.attribute("file");
            std::string sound = soundBeside(file);
            quizItems.push_back({std::move(file), entry.attribute("name_vi"), std::move(sound)});
        });
}

void QuizGameScene::pickPictures() {
    cardItems.clear();
    // A short list deals as many cards as it has pictures to show, so that
    // the draw below always ends.
    const auto usable =
        static_cast<size_t>(std::count_if(quizItems.begin(), quizItems.end(),
                                          [](const _QuizItem& q) { return !isRejected(q.file); }));
    const size_t cards = std::min<size_t>(kCardCount, usable);
    const auto count = static_cast<uint32_t>(quizItems.size());
    // Draws again for a repeat or a rejected picture. When nothing is usable, cards is 0 and the
    // loop is skipped, so the draw never divides by a count of zero.
    while (cardItems.size() < cards) {
        const auto r = static_cast<int>(engine::random32() % count);
        if (std::find(cardItems.begin(), cardItems.end(), r) != cardItems.end())
            continue;
        if (isRejected(quizItems[r].file))
            continue;
        cardItems.push_back(r);
    }
}

void QuizGameScene::placeTarget() {
    // The target is the first picture picked; the shuffle takes it along.
    targetSlot = 0;
    const auto cards = static_cast<uint32_t>(cardItems.size());
    for (int i = 0; i < static_cast<int>(cards); ++i) {
        const auto k = static_cast<int>(engine::random32() % cards);
        // The target's slot follows the swap. With the target in slot 0, i = 0 and k = 3 move it
        // to 3; then i = 1 and k = 3 bring it to 1.
        if (targetSlot == k)
            targetSlot = i;
        else if (targetSlot == i)
            targetSlot = k;
        std::swap(cardItems[i], cardItems[k]);
    }
}

void QuizGameScene::addCard(int slot, float cardSize) {
    const engine::Size size = frame.getVisibleSize();
    auto card = engine::Sprite::createWithSpriteFrameName(kCardFrame);
    card->setScale(0);
    card->setPosition(cardPositions[slot].x * size.width, cardPositions[slot].y * size.height);
    frame.getGameNode().addChild(card, kCardZ, kCardTag + slot);
    const engine::Size cardContent = card->getContentSize();
    card->runAction(engine::EaseBackOut::create(
        engine::ScaleTo::create(kGrowSeconds, cardSize / cardContent.width)));

    // Still, not animated: the card shows the picture as drawn.
    auto picture = engine::NodeFile::load(quizItems[cardItems[slot]].file);
    // At scale 1 the bounding box gives the picture's own size, from which the scale below is
    // worked out. In a card 300 wide a picture measuring 200 gets 0.6 * 300 / 200 = 0.9. The
    // card's scale comes on top, so the picture grows with it.
    picture->setScale(1);
    const engine::Size box = picture->getBoundingBox().size;
    const double measured =
        category == "Alphabet" ? kLetterPictureSize : std::max(box.width, box.height);
    // A picture that measures nothing (its file is missing) keeps scale 1.
    if (measured > 0)
        picture->setScale(static_cast<float>(kPictureOfCard * cardContent.width / measured));
    picture->setPosition(cardContent.width / 2, cardContent.height / 2);
    card->addChild(picture, kPictureZ, kPictureTag);
}

void QuizGameScene::nameTarget() {
    // With the voice turned off there is no intro to wait for, even if one is pending.
    const bool afterIntro = introPending && readSetting(settings::kVoiceEnabled);
    frame.getGameNode().runAction(engine::Sequence::create({
        engine::DelayTime::create(afterIntro ? kNamingDelayAfterIntro : kNamingDelay),
        engine::CallFunc::create([this] { GameApp::playSound(targetSound(), true); }),
        engine::DelayTime::create(kAnswersOpenAfterName),
        engine::CallFunc::create([this] { openAnswers(); }),
    }));
}

void QuizGameScene::openAnswers() {
    frame.setTouchable(true);
    introPending = false;
}

const std::string& QuizGameScene::targetSound() const {
    return quizItems[cardItems[targetSlot]].sound;
}

// With skipPulsing a card in mid-pulse is passed over and the search goes on, so a card in a
// higher slot under the same point can be found. Null means that nothing fits.
engine::Node* QuizGameScene::cardAt(engine::Vec2 location, bool skipPulsing) const {
    // Where cards overlap, the lower slot decides.
    for (int slot = 0; slot < static_cast<int>(cardItems.size()); ++slot) {
        engine::Node* card = frame.getGameNode().getChildByTag(kCardTag + slot);
        if (card == nullptr || !card->getBoundingBox().containsPoint(location))
            continue;
        if (skipPulsing && card->getActionByTag(kPulseActionTag) != nullptr)
            continue;
        return card;
    }
    return nullptr;
}

void QuizGameScene::pulseCard(engine::Touch& touch) {
    engine::Node* card = cardAt(touch.getLocation(), true);
    if (card == nullptr)
        return;
    // Taken as the size to return to, which is why a card already pulsing is skipped: read in
    // mid-pulse it could be up to 1.3 times too large, and repeated touches would leave the card
    // bigger.
    const float scale = card->getScale();
    auto pulse = engine::Sequence::create({
        engine::ScaleTo::create(kPulseHalfSeconds, kPulseGrowth * scale),
        engine::EaseBackOut::create(engine::ScaleTo::create(kPulseHalfSeconds, scale)),
    });
    pulse->setTag(kPulseActionTag);
    card->runAction(pulse);
}

void QuizGameScene::judgeTap(engine::Touch& touch) {
    // Pulsing cards count here, since the press that begins a tap has just set the card pulsing
    // and a quick tap would otherwise find nothing.
    if (engine::Node* card = cardAt(touch.getLocation(), false)) {
        if (card->getTag() == kCardTag + targetSlot)
            answerRight(*card);
        else
            GameApp::playSound(kWrongSound, true);
    }
    // The mascot says the name again, also after the right answer.
    engine::Node* mascot = frame.getGameNode().getChildByTag(GameFrame::kMascotTag);
    if (mascot != nullptr && mascot->getBoundingBox().containsPoint(touch.getLocation()))
        GameApp::playSound(targetSound(), true);
}

void QuizGameScene::answerRight(engine::Node& card) {
    const uint32_t r = engine::random32() % kRightSounds.size();
    // The growth, the card's fade and the picture's fade are separate actions started together, so
    // they overlap; the fades end at 0.81 s, before the growth at 1.01 s.
    card.runAction(engine::Sequence::create(
        {engine::DelayTime::create(kAnswerDelay),
         engine::ScaleTo::create(kAnswerGrowSeconds, kAnswerGrowth * card.getScale())}));
    card.runAction(engine::Sequence::create(
        {engine::DelayTime::create(kAnswerDelay), engine::FadeOut::create(kAnswerFadeSeconds)}));
    if (engine::Node* picture = card.getChildByTag(kPictureTag)) {
        picture->setLocalZOrder(kAnsweredPictureZ);
        picture->runAction(engine::Sequence::create({engine::DelayTime::create(kAnswerDelay),
                                                     engine::FadeOut::create(kAnswerFadeSeconds)}));
    }
    GameApp::playSound(kRightSounds[r], true);
    // Closed before the frame takes over, so the answer cannot be judged a second time.
    frame.setTouchable(false);
    frame.gameover();
}

}  // namespace tandorel
