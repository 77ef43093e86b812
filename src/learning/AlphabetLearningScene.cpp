/*
 * Shows one letter page at a time and lets timed actions on the page's nodes do the work. init
 * lays out the background, an empty gameNode and the buttons, then createCharWithIndex fills
 * gameNode with the letter and its pictures and queues their growing, speaking and moving. When
 * the last picture has settled, drawExampleWords adds the words and opens touch through
 * `touchable`, which a tap closes again for the length of its pulse. The callbacks carry just a
 * column number and look up `currentLetter` when they fire, so a page's actions must be gone
 * before another letter is shown; clearing gameNode sees to that.
 */
#include "learning/AlphabetLearningScene.h"

#include <optional>

#include "app/AdmobHelper.h"
#include "app/BackKey.h"
#include "app/GameApp.h"
#include "app/MusicToggle.h"
#include "app/Navigation.h"
#include "app/SceneFactory.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/NodeFile.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "learning/GlyphText.h"

namespace tandorel {
namespace {

constexpr const char* kBackground = "res/bg_game.png";
constexpr const char* kHomeNormal = "res/btn_home.png";
constexpr const char* kHomePressed = "res/btn_homes.png";
constexpr const char* kArrowNormal = "res/btn_previous.png";
constexpr const char* kArrowPressed = "res/btn_previouss.png";
constexpr const char* kClick = "res/snd/button.mp3";
constexpr const char* kNameSoundExtension = ".mp3";
constexpr const char* kPhraseSoundExtension = "_q4.mp3";
constexpr const char* kGlyphFamily = "char_";

constexpr int kBackgroundZ = 0;
constexpr int kGameNodeZ = 1;
constexpr int kButtonZ = 10;
constexpr int kPageNodeZ = 1;
constexpr int kWordZ = 10;

// Button heights as parts of the screen's height, and their places in
// button widths and heights from the safe area's edges.
constexpr float kHomeHeight = 0.1f;
constexpr float kHomeInset = 0.6f;
constexpr float kMusicHeight = 0.09f;
constexpr float kMusicFromLeft = 1.8f;  // home-button widths
constexpr float kArrowHeight = 0.12f;
constexpr float kArrowInset = 0.52f;

// Scales of a page's nodes are multiples of a screen this many units high.
constexpr float kScaleUnitHeight = 320;
constexpr float kLetterGrownScale = 0.7f;
constexpr float kLetterSettledScale = 0.4f;
constexpr float kPictureGrownScale = 0.55f;
constexpr float kPictureSettledScale = 0.3f;

// The page's timeline, in seconds.
constexpr double kGrowSeconds = 0.5;
constexpr double kShrinkSeconds = 0.5;
constexpr double kMoveSeconds = 0.5;
// The letter sets off for its slot while it is still growing.
constexpr double kLetterMoveDelay = 0.5;
constexpr double kLetterPhraseDelay = 1.5;
// Picture j starts growing at kFirstPictureDelay + j * kPictureInterval.
constexpr double kFirstPictureDelay = 3.0;
// Multiplied by j, which starts at 1 for pictures, so the first one grows at 3.0 + 1.3 = 4.3 s and
// the fourth at 3.0 + 5.2 = 8.2 s. Growing and shrinking take 1 s together, which leaves 0.3 s of
// rest before the next picture.
constexpr double kPictureInterval = 1.3;
constexpr double kWordPopSeconds = 0.5;
constexpr double kPulseGrowSeconds = 0.2;
constexpr double kPulseBackSeconds = 0.4;
constexpr float kPulseScale = 1.5f;

// Slots as parts of the visible width and height; the pictures' row is
// raised by kSlotRaise of the height.
struct Slot {
    // Fractions of the visible size, not of the safe area. A slot's position in kSlots is its
    // column number, the same j that picks the node's tag and its table entry, so reordering the
    // slots moves other pictures.
    float x;
    float y;
    bool raised;
};
constexpr std::array<Slot, kLetterColumns> kSlots{{
    {0.2f, 0.5f, false},   // the letter
    {0.85f, 0.75f, true},  // picture 1
    {0.85f, 0.25f, true},  // picture 2
    {0.55f, 0.75f, true},  // picture 3
    {0.55f, 0.25f, true},  // picture 4
}};
// On a screen 720 high this is 30.375, which puts the upper pictures at 540 + 30.375 = 570.375.
constexpr float kSlotRaise = 0.0421875f;

constexpr int kLastPicture = kExamplesPerLetter;
constexpr engine::Color3 kGlyphTint{190, 190, 190};
constexpr float kGlyphHeightShare = -0.3f;
// A word is drawn at this part of its picture's scale, this part of the
// screen's height below the picture's slot.
constexpr float kWordScaleOfPicture = 0.85f;
constexpr float kWordDrop = 0.1921875f;

// A sound beside a node file: the file's path without its ".csb".
std::string soundBeside(const std::string& nodeFile, const char* extension) {
    // Cuts exactly four characters, so the path must end in a four-character extension:
    // "res/items/ocean/fish.csb" with ".mp3" becomes "res/items/ocean/fish.mp3".
    return nodeFile.substr(0, nodeFile.size() - 4) + extension;
}

engine::Size scaledSize(const engine::Node& node) {
    return node.getBoundingBox().size;
}

void scaleToHeight(engine::Node& node, float height) {
    // Works from the unscaled content size, so an earlier scale does not matter, and sets both
    // axes alike. The content height must not be zero, or the division gives no usable scale.
    node.setScale(height / node.getContentSize().height);
}

engine::Button::Handler onRelease(std::function<void()> action) {
    // The action is moved into the handler, which keeps it for as long as the button holds the
    // handler. Only Ended runs it, so pressing and sliding cause nothing by themselves.
    return [action = std::move(action)](engine::Button*, engine::Button::TouchEvent event) {
        if (event == engine::Button::TouchEvent::Ended)
            action();
    };
}

}  // namespace

engine::RefPtr<engine::Scene> AlphabetLearningScene::createScene() {
    return sceneWithLayer<AlphabetLearningScene>();
}

std::array<engine::Vec2, kLetterColumns> AlphabetLearningScene::letterSlots(engine::Size visible) {
    std::array<engine::Vec2, kLetterColumns> slots;
    for (size_t j = 0; j < kSlots.size(); ++j) {
        // For picture 1 on a 1280 x 720 screen: x = 0.85 * 1280 = 1088 and y = 0.75 * 720 + 30.375
        // = 570.375. The letter's slot is not raised and stays at y = 360.
        float raise = kSlots[j].raised ? kSlotRaise * visible.height : 0;
        slots[j] = {kSlots[j].x * visible.width, kSlots[j].y * visible.height + raise};
    }
    return slots;
}

bool AlphabetLearningScene::init() {
    if (!Layer::init())
        return false;
    // Both areas must be known before buildButtons and createCharWithIndex, which compute
    // positions and scales from them.
    visibleSize = engine::Director::instance().getVisibleSize();
    safeArea = GameApp::getSafeAreaRect();
    showAds = true;
    AdmobHelper::loadInterstitial();

    // The background covers the screen and keeps its proportions.
    auto background = engine::Sprite::create(kBackground);
    engine::Size picture = background->getContentSize();
    float widthScale = visibleSize.width / picture.width;
    float heightScale = visibleSize.height / picture.height;
    // The larger ratio wins. A 1000 x 750 picture on a 1280 x 720 screen gives 1.28 and 0.96; at
    // 1.28 it is 960 high and overhangs by 120 above and below, while 0.96 would leave bare strips
    // at the sides.
    background->setScale(widthScale > heightScale ? widthScale : heightScale);
    background->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    addChild(background, kBackgroundZ);

    auto node = engine::Node::create();
    // A plain pointer to a node that the layer's child list keeps alive. The page gets a node of
    // its own so that it can be emptied without touching the background or the buttons.
    gameNode = node.get();
    addChild(node, kGameNodeZ);

    buildButtons();
    createCharWithIndex(0);

    auto touches = engine::TouchListener::create();
    // Returning true claims the touch; a listener that declines it here would not be told of its
    // end. A cancelled touch is then handled just like a lifted finger.
    touches->onBegan = [](engine::Touch&) { return true; };
    touches->onEnded = [this](engine::Touch& t) { onTouchEnded(t); };
    touches->onCancelled = [this](engine::Touch& t) { onTouchEnded(t); };
    addTouchListener(touches);
    auto keys = engine::KeyboardListener::create();
    keys->onReleased = [this](engine::KeyCode key) { onKeyReleased(key); };
    addKeyboardListener(keys);
    return true;
}

void AlphabetLearningScene::buildButtons() {
    const engine::Rect& safe = safeArea;
    float h = visibleSize.height;

    auto home = engine::Button::create(kHomeNormal, kHomePressed);
    scaleToHeight(*home, kHomeHeight * h);
    engine::Size homeSize = scaledSize(*home);
    home->setPosition(safe.minX() + kHomeInset * homeSize.width,
                      safe.maxY() - kHomeInset * homeSize.height);
    home->addTouchEventListener(onRelease([this] { backToLearnMenu(true); }));
    homeButton = home.get();
    addChild(home, kButtonZ);

    auto music = createMusicToggle();
    scaleToHeight(*music, kMusicHeight * h);
    // Measured in home-button widths, not in the music button's own, so the gap between the two
    // follows the home button's size: with a home button 72 wide, the centre lies 129.6 from the
    // safe edge.
    music->setPosition(safe.minX() + kMusicFromLeft * homeSize.width,
                       safe.maxY() - kHomeInset * homeSize.height);
    musicButton = music.get();
    addChild(music, kButtonZ);

    auto next = engine::Button::create(kArrowNormal, kArrowPressed);
    scaleToHeight(*next, kArrowHeight * h);
    // Read before the mirroring and used for both arrows, which share one picture and one height.
    engine::Size arrowSize = scaledSize(*next);
    // The arrow picture points back; mirrored, it points on.
    next->setScaleX(-next->getScaleX());
    next->setPosition(safe.maxX() - kArrowInset * arrowSize.width, safe.midY());
    next->addTouchEventListener(onRelease([this] { showNextLetter(); }));
    nextLetterButton = next.get();
    addChild(next, kButtonZ);

    auto previous = engine::Button::create(kArrowNormal, kArrowPressed);
    scaleToHeight(*previous, kArrowHeight * h);
    previous->setPosition(safe.minX() + kArrowInset * arrowSize.width, safe.midY());
    previous->addTouchEventListener(onRelease([this] { showPreviousLetter(); }));
    previousLetterButton = previous.get();
    addChild(previous, kButtonZ);
}

void AlphabetLearningScene::createCharWithIndex(int letterIndex) {
    engine::AudioEngine::instance().stopAllEffects();
    touchable = false;
    // Set before any node is built, because the speaking and drawing callbacks use it to find
    // their sounds and words.
    currentLetter = letterIndex;
    // With clean-up, so that the old page's voices and callbacks still to
    // come go with its nodes.
    gameNode->removeAllChildren(true);

    const std::array<engine::Vec2, kLetterColumns> slots = letterSlots(visibleSize);
    // Turns the scale constants into real scales: at a height of 720 the unit is 2.25, so the
    // letter grows to 0.7 * 2.25 = 1.575 and settles at 0.9.
    float unit = visibleSize.height / kScaleUnitHeight;
    for (int j = 0; j < kLetterColumns; ++j) {
        auto node = engine::NodeFile::load(getCharName(letterIndex, j));
        node->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        // Nodes wait at scale 0 in the middle of the screen, unseen until their grow step begins.
        node->setScale(0);
        gameNode->addChild(node, kPageNodeZ, kLetterTag + j);

        bool letter = j == 0;
        auto grow = engine::ScaleTo::create(
            kGrowSeconds, (letter ? kLetterGrownScale : kPictureGrownScale) * unit);
        auto shrink = engine::ScaleTo::create(
            kShrinkSeconds, (letter ? kLetterSettledScale : kPictureSettledScale) * unit);
        auto move = engine::MoveTo::create(kMoveSeconds, slots[j]);
        auto speak = engine::CallFunc::create([this, j] { speakPicture(j); });
        auto draw = engine::CallFunc::create([this, j] { drawExampleWords(j); });
        if (letter) {
            // The letter runs three sequences side by side: grow, speak and shrink here, the
            // phrase at 1.5 s, and the move. The closing draw step does nothing for j = 0, as
            // drawExampleWords acts on the last picture alone.
            node->runAction(engine::Sequence::create({grow, speak, shrink, draw}));
            node->runAction(engine::Sequence::create(
                {engine::DelayTime::create(kLetterPhraseDelay),
                 engine::CallFunc::create([this] { speakLetterPhrase(); })}));
            node->runAction(
                engine::Sequence::create({engine::DelayTime::create(kLetterMoveDelay), move}));
        } else {
            double start = kFirstPictureDelay + kPictureInterval * j;
            node->runAction(engine::Sequence::create(
                {engine::DelayTime::create(start), grow, speak, shrink, draw}));
            // The two delays add up to the moment the picture is fully grown, so it travels to its
            // slot during the same half second in which it shrinks. For picture 4 that is from 8.7
            // to 9.2 s.
            node->runAction(engine::Sequence::create(
                {engine::DelayTime::create(start), engine::DelayTime::create(kGrowSeconds), move}));
        }
    }
}

void AlphabetLearningScene::speakPicture(int j) {
    GameApp::playSound(soundBeside(getCharName(currentLetter, j), kNameSoundExtension), true);
}

void AlphabetLearningScene::speakLetterPhrase() {
    GameApp::playSound(soundBeside(getCharName(currentLetter, 0), kPhraseSoundExtension), true);
}

// Called at the end of each node's sequence, but only the last picture's call passes the test. Its
// shrink step is over by then, so the scale read below is the settled one, which all pictures
// share; at a height of 720 the words get 0.85 * 0.675 = 0.57375.
void AlphabetLearningScene::drawExampleWords(int j) {
    if (j != kLastPicture)
        return;
    touchable = true;
    const std::array<engine::Vec2, kLetterColumns> slots = letterSlots(visibleSize);
    float scale = kWordScaleOfPicture * gameNode->getChildByTag(kLetterTag + j)->getScale();
    for (int picture = 1; picture <= kExamplesPerLetter; ++picture)
        drawExampleWord(picture, slots, scale);
}

void AlphabetLearningScene::drawExampleWord(int picture,
                                            const std::array<engine::Vec2, kLetterColumns>& slots,
                                            float scale) {
    auto word = engine::Node::create();
    gameNode->addChild(word, kWordZ);
    GlyphLookup lookOf = [this](const std::string& token) -> std::optional<GlyphLook> {
        // A token the tables do not know comes back as -1 and gets no look. For the others isRed
        // picks the red frame when the token is a form of the page's letter.
        int glyph = getCharIndex(token);
        if (glyph == -1)
            return std::nullopt;
        return GlyphLook{glyphFrameName(kGlyphFamily, glyph, isRed(currentLetter, token)),
                         kGlyphTint};
    };
    float length =
        drawGlyphRow(*word, getCharNameVi(currentLetter, picture), lookOf, kGlyphHeightShare);
    engine::Vec2 slot = slots[picture];
    // The row runs to the right from the word's origin, so half its scaled length is taken off to
    // centre it on the slot's x. A length of 560 at scale 0.57375 moves the origin 160.65 to the
    // left.
    word->setPosition(slot.x - 0.5f * length * scale, slot.y - kWordDrop * visibleSize.height);
    word->setScale(0);
    // Ease-back-out overshoots the target scale a little before it comes to rest, which makes the
    // word pop.
    word->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(kWordPopSeconds, scale)));
}

void AlphabetLearningScene::onTouchEnded(engine::Touch& touch) {
    if (!touchable)
        return;
    engine::Vec2 point = gameNode->convertToNodeSpace(touch.getLocation());
    // Columns are tried in rising order and the first hit ends the search, so the letter wins
    // wherever its box overlaps a picture's.
    for (int j = 0; j < kLetterColumns; ++j) {
        engine::Node* node = gameNode->getChildByTag(kLetterTag + j);
        if (node == nullptr || !node->getBoundingBox().containsPoint(point))
            continue;
        // Stays off for the 0.6 s of the pulse. A tap during it would read a grown scale as the
        // resting one, and the node would end up larger than before. If the page is turned
        // meanwhile, the reopening callback goes with the node and touch stays off for the new
        // page.
        touchable = false;
        speakPicture(j);
        float scale = node->getScale();
        node->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(kPulseGrowSeconds, kPulseScale * scale),
             engine::ScaleTo::create(kPulseBackSeconds, scale),
             engine::CallFunc::create([this] { touchable = true; })}));
        return;
    }
}

void AlphabetLearningScene::onKeyReleased(engine::KeyCode key) {
    if (isBackKey(key))
        backToLearnMenu(false);
}

void AlphabetLearningScene::backToLearnMenu(bool stopEffects) {
    if (showAds)
        AdmobHelper::showInterstitial();
    // Must come before the click is played, or the click would be silenced along with the names.
    if (stopEffects)
        engine::AudioEngine::instance().stopAllEffects();
    GameApp::playSound(kClick, true);
    engine::Director::instance().replaceScene(createLearnMenuScene(), kFadeSeconds);
}

void AlphabetLearningScene::showNextLetter() {
    turnToLetter((currentLetter + 1) % kLetterCount);
}

void AlphabetLearningScene::showPreviousLetter() {
    // Adding kLetterCount first keeps the left side from going negative, since % keeps the sign in
    // C++. From letter 0 of 29 this gives 28, where -1 % 29 would stay -1 and be no valid index.
    turnToLetter((currentLetter + kLetterCount - 1) % kLetterCount);
}

void AlphabetLearningScene::turnToLetter(int letterIndex) {
    GameApp::playSound(kClick, true);
    createCharWithIndex(letterIndex);
    if (showAds)
        AdmobHelper::showInterstitial();
}

// Column 0 is the letter itself and 1 to 4 are its pictures. The name is a node file's path, from
// which soundBeside derives the sounds.
std::string AlphabetLearningScene::getCharName(int letterIndex, int j) const {
    return tables.getCharName(letterIndex, j);
}

std::string AlphabetLearningScene::getCharNameVi(int letterIndex, int j) const {
    return tables.getCharNameVi(letterIndex, j);
}

int AlphabetLearningScene::getCharIndex(std::string text) const {
    return tables.getCharIndex(std::move(text));
}

bool AlphabetLearningScene::isRed(int letterIndex, std::string text) const {
    return tables.isRed(letterIndex, std::move(text));
}

}  // namespace tandorel
