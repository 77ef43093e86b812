/*
 * Puts the background, the buttons and a node for the round's pieces on a game's layer, turns
 * touches into drags or hands them to a tap game, and runs the win sequence and the ways out.
 * buildFrame comes first, because the other steps rely on the screen sizes, gameNode and
 * difficulty it stores. A round then goes from beginRound, which empties the board, through the
 * game's own building to finishRound. The flag touchable gates play in between: beginRound shuts
 * it and a delayed action from finishRound opens it. A right drop reaches the game's rightAction;
 * countRightDrop keeps the score, and the last piece starts gameover, which leads to the end
 * dialog.
 */
#include "games/frame/GameFrame.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/AdmobHelper.h"
#include "app/BackKey.h"
#include "app/GameApp.h"
#include "app/Navigation.h"
#include "app/StoredSettings.h"
#include "app/StretchedBackground.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "games/frame/EndDialog.h"

namespace tandorel {
namespace {

constexpr const char* kHomeNormal = "res/btn_home.png";
constexpr const char* kHomePressed = "res/btn_homes.png";
constexpr const char* kMusicOnNormal = "res/btn_soundon.png";
constexpr const char* kMusicOnPressed = "res/btn_soundons.png";
constexpr const char* kMusicOffNormal = "res/btn_soundoff.png";
constexpr const char* kMusicOffPressed = "res/btn_soundoffs.png";
constexpr const char* kVoiceOnNormal = "res/menu/btn_voice_on.png";
constexpr const char* kVoiceOnPressed = "res/menu/btn_voice_ons.png";
constexpr const char* kVoiceOffNormal = "res/menu/btn_voice_off.png";
constexpr const char* kVoiceOffPressed = "res/menu/btn_voice_offs.png";
constexpr const char* kClick = "res/snd/button.mp3";
// The same click as the test menu's way back names it.
constexpr const char* kTestMenuClick = "snd/button.mp3";
constexpr const char* kMusic = "res/snd/music.mp3";
constexpr const char* kWinSound = "res/snd/win.wav";
constexpr const char* kMagicSound = "res/snd/magic.mp3";
constexpr const char* kSoundFolder = "res/snd";
// Ends in a slash, unlike kSoundFolder, whose file stems such as "/right_" bring their own.
constexpr const char* kFontFolder = "res/fonts/";

// The frame's buttons are this part of the screen's height tall; the home
// row stands this many button sizes in from the safe area's corners.
constexpr float kButtonHeightOfScreen = 0.1f;
// With the centre 0.6 of a button in from the edge and half a button reaching back towards it, a
// tenth of the button's size stays free.
constexpr float kCornerInset = 0.6f;
// One button width more than kCornerInset, so buttons of equal width stand edge to edge on the
// row.
constexpr float kLeftOfMusic = 1.6f;

// The line is drawn at this size and then scaled to its box, so a change here alters the sharpness
// of the letters, not the size on the screen.
constexpr int kInstructionFontSize = 100;
constexpr engine::Color4 kInstructionColor{255, 20, 20, 255};
constexpr float kInstructionWidthOfScreen = 0.75f;
constexpr float kInstructionHeightOfScreen = 0.1f;
// The line near the top of the safe area: its centre's height and its
// largest size, as parts of the safe area.
constexpr float kTopInstructionHeight = 0.945f;
constexpr float kTopInstructionWidthOfArea = 0.7f;
constexpr float kTopInstructionHeightOfArea = 0.08f;

constexpr int kSparkleTypes = 3;

// The flower burst of a right move.
constexpr int kFlowerParticles = 3000;
constexpr const char* kFlowerOddTexture = "res/effect/sign3.png";
constexpr const char* kFlowerEvenTexture = "res/effect/sign1.png";
constexpr float kFlowerSeconds = 0.1f;
constexpr float kFlowerLife = 0.4f;
constexpr float kFlowerSpeed = 220;
constexpr engine::Vec2 kFlowerGravity{0, -300};
// The burst is drawn for a screen this high.
constexpr float kFlowerScaleHeight = 800;

// The sparkle of the particle file, by type; a type outside 0 to 2 takes the last row.
struct SparkleRow {
    const char* texture;
    const char* sound;
};
// The last row is the fallback. showEffectAtPoint takes the known types to be all rows before it,
// so a new type has to be inserted ahead of that row.
constexpr std::array<SparkleRow, 4> kSparkles{{
    {"res/effect/sign1.png", "res/effect/shine1.mp3"},
    {"res/effect/sign2.png", "res/effect/shine2.mp3"},
    {"res/effect/sign3.png", "res/effect/shine3.mp3"},
    {"res/effect/sign1.png", "res/effect/shine0.mp3"},
}};
constexpr const char* kSparkleFile = "res/effect/particle.plist";
constexpr float kSparkleScale = 0.7f;
constexpr float kSparkleSeconds = 0.5f;
constexpr int kFireworkKind = 0;

// Draws n from 0 to count - 1, so count must be above zero. With the stem "/right_" and a count of
// 3 the result is one of res/snd/right_0.mp3 to res/snd/right_2.mp3.
std::string numberedSound(const char* stem, int count) {
    uint32_t n = engine::random32() % static_cast<uint32_t>(count);
    return std::string(kSoundFolder) + stem + std::to_string(n) + ".mp3";
}

void replaceScene(engine::RefPtr<engine::Scene> scene) {
    engine::Director::instance().replaceScene(std::move(scene), GameFrame::kFadeSeconds);
}

void setSwitchPictures(engine::Button& button, bool on, const char* onNormal, const char* onPressed,
                       const char* offNormal, const char* offPressed) {
    button.loadTextures(on ? onNormal : offNormal, on ? onPressed : offPressed, "");
}

// The content size is the unscaled picture, so one scale on both axes gives the wanted height: on
// a screen 800 high a picture 200 high gets 0.1 * 800 / 200 = 0.4 and stands 80 high. The caller
// still has to add and place the button.
engine::RefPtr<engine::Button> frameButton(const char* normal, const char* pressed, float h) {
    auto button = engine::Button::create(normal, pressed);
    button->setScale(kButtonHeightOfScreen * h / button->getContentSize().height);
    return button;
}

// A button handler that acts only when the touch is released on the button.
engine::Button::Handler onRelease(std::function<void(engine::Button&)> action) {
    // The action is moved into the returned handler, since the handler is called long after
    // onRelease has returned.
    return [action = std::move(action)](engine::Button* button, engine::Button::TouchEvent event) {
        if (event == engine::Button::TouchEvent::Ended)
            action(*button);
    };
}

}  // namespace

// Keeps the layer's address, and the handlers and actions made below capture this. The frame must
// therefore stay at one address, and outlive every call that the layer, its buttons or its
// listeners can still make.
GameFrame::GameFrame(engine::Layer& layer, FrameSettings settings)
    : layer(&layer), settings(std::move(settings)) {}

// readScreen has to run before the background and the buttons, which are sized from visibleSize
// and safeArea. Listeners are not attached here; that is the separate step attachListeners.
void GameFrame::buildFrame() {
    readScreen();
    requestInterstitial();
    // Read once, so a change of the stored difficulty does not reach a game that is already built.
    isEasy = readSetting(settings::kEasyRounds);
    buildBackground();
    buildButtons();
    addGameNode();
    // Marks the piece scale as unset. beginRound puts the mark back only when itemScaleEveryRound
    // is set; otherwise a scale chosen in one round carries over to the next.
    itemScale = -1;
}

void GameFrame::readScreen() {
    visibleSize = engine::Director::instance().getVisibleSize();
    safeArea = GameApp::getSafeAreaRect();
}

// The ad is requested when the game is built but shown only in gameover, which asks showAds first.
void GameFrame::requestInterstitial() {
    showAds = true;
    AdmobHelper::loadInterstitial();
}

// gameNode is a plain pointer, and it is the layer that keeps the node alive, so rounds empty this
// node but must not remove it. Standing at the layer's origin, it gives its children the same
// coordinates as the layer.
void GameFrame::addGameNode() {
    auto node = engine::Node::create();
    node->setPosition(0, 0);
    gameNode = node.get();
    layer->addChild(node, settings.gameNodeZ);
}

void GameFrame::buildBackground() {
    // A gradient wins over the picture: the picture, its fit and its tag are not looked at, and
    // nothing gets kBackgroundTag.
    if (const std::optional<Gradient>& gradient = settings.background.gradient) {
        auto gradientLayer = engine::GradientLayer::create(gradient->start, gradient->end);
        gradientLayer->setContentSize(visibleSize);
        gradientLayer->setPosition(0, 0);
        layer->addChild(gradientLayer, kBackgroundZ);
        return;
    }
    const BackgroundStyle& style = settings.background;
    const int tag = style.tagged ? kBackgroundTag : engine::Node::kNoTag;
    if (style.fit == BackgroundFit::Stretch) {
        addStretchedBackground(layer, std::string(style.picture), visibleSize, kBackgroundZ, tag);
        return;
    }
    auto background = engine::Sprite::create(std::string(style.picture));
    const engine::Size picture = background->getContentSize();
    // The larger ratio leaves no gap. On a 1200 by 800 screen a 600 by 600 picture has the ratios
    // 2 and 1.33; scale 2 makes it 1200 by 1200, and being centred it overlaps by 200 at the top
    // and at the bottom.
    background->setScale(static_cast<float>(std::max(double(visibleSize.width) / picture.width,
                                                     double(visibleSize.height) / picture.height)));
    background->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    layer->addChild(background, kBackgroundZ, tag);
}

// The returned pointers are plain ones to buttons that the layer holds. With ownButtons set,
// homeButton, buttonLayout and voiceButton are never read.
GameFrame::Buttons GameFrame::buildButtons() {
    if (settings.ownButtons)
        return buildOwnButtons(*settings.ownButtons);
    const float h = visibleSize.height;
    const HomeButtonStyle& style = settings.homeButton;

    auto home = engine::Button::create(kHomeNormal, kHomePressed);
    home->setScale9Enabled(style.nineSlice);
    engine::Size homePicture = home->getContentSize();
    home->setScale(kButtonHeightOfScreen * h /
                   (style.fitWidth ? homePicture.width : homePicture.height));
    // Measured after scaling, so the inset counts in sizes as seen on the screen. An 80 by 80 box
    // with an inset of 0.6 has its centre 48 in from the left edge and 48 below the top of the
    // safe area.
    engine::Size homeBox = home->getBoundingBox().size;
    home->setPosition(
        safeArea.origin.x + style.cornerInset * homeBox.width,
        safeArea.origin.y + safeArea.size.height - style.cornerInset * homeBox.height);
    layer->addChild(home, style.z);
    home->addTouchEventListener(onRelease([this](engine::Button&) { goHome(); }));

    Buttons buttons{home.get(), nullptr, nullptr};
    // Both buttons are added with kSoundButtonZ, so the order of these calls alone decides which
    // lies on top. placeButtons reads the boxes of all three buttons and must follow.
    if (settings.buttonLayout == ButtonLayout::HomeButtonBox) {
        buttons.voice = addVoiceButton();
        buttons.music = addMusicButton();
    } else {
        buttons.music = addMusicButton();
        buttons.voice = addVoiceButton();
    }
    placeButtons(buttons);
    return buttons;
}

// The picture follows the stored setting at this moment; later changes are drawn by toggleMusic on
// the same button. The position is left to placeButtons.
engine::Button* GameFrame::addMusicButton() {
    bool musicOn = readSetting(settings::kMusicEnabled);
    auto music = frameButton(musicOn ? kMusicOnNormal : kMusicOffNormal,
                             musicOn ? kMusicOnPressed : kMusicOffPressed, visibleSize.height);
    layer->addChild(music, kSoundButtonZ);
    music->addTouchEventListener(onRelease([this](engine::Button& b) { toggleMusic(b); }));
    return music.get();
}

engine::Button* GameFrame::addVoiceButton() {
    bool voiceOn = readSetting(settings::kVoiceEnabled);
    auto voice = frameButton(voiceOn ? kVoiceOnNormal : kVoiceOffNormal,
                             voiceOn ? kVoiceOnPressed : kVoiceOffPressed, visibleSize.height);
    layer->addChild(voice, kSoundButtonZ);
    voice->addTouchEventListener(onRelease([this](engine::Button& b) { toggleVoice(b); }));
    return voice.get();
}

// All three buttons are made and scaled before any is placed, because the game's place function
// gets their final boxes together. It is called without a test, so an own layout must supply it.
GameFrame::Buttons GameFrame::buildOwnButtons(const OwnButtonLayout& own) {
    const double h = visibleSize.height;
    auto make = [h](const char* normal, const char* pressed, const ButtonLook& look) {
        auto button = engine::Button::create(normal, pressed);
        button->setScale9Enabled(look.nineSlice);
        button->setScale(
            static_cast<float>(look.heightOfScreen * h / button->getContentSize().height));
        return button;
    };
    const bool musicOn = readSetting(settings::kMusicEnabled);
    const bool voiceOn = readSetting(settings::kVoiceEnabled);
    auto home = make(kHomeNormal, kHomePressed, own.home);
    auto music = make(musicOn ? kMusicOnNormal : kMusicOffNormal,
                      musicOn ? kMusicOnPressed : kMusicOffPressed, own.music);
    auto voice = make(voiceOn ? kVoiceOnNormal : kVoiceOffNormal,
                      voiceOn ? kVoiceOnPressed : kVoiceOffPressed, own.voice);

    const ButtonPlaces places =
        own.place({visibleSize, safeArea, home->getBoundingBox().size, music->getBoundingBox().size,
                   voice->getBoundingBox().size});
    home->setPosition(places.home);
    music->setPosition(places.music);
    voice->setPosition(places.voice);
    layer->addChild(home, own.home.z);
    layer->addChild(music, own.music.z);
    layer->addChild(voice, own.voice.z);
    home->addTouchEventListener(onRelease([this](engine::Button&) { goHome(); }));
    music->addTouchEventListener(onRelease([this](engine::Button& b) { toggleMusic(b); }));
    voice->addTouchEventListener(onRelease([this](engine::Button& b) { toggleVoice(b); }));
    return {home.get(), music.get(), voice.get()};
}

// The home button must already stand in its place, since its height sets the row for the others.
void GameFrame::placeButtons(Buttons buttons) {
    const float right = safeArea.origin.x + safeArea.size.width;
    const float rowY = buttons.home->getPosition().y;
    const bool byHome = settings.buttonLayout == ButtonLayout::HomeButtonBox;
    const engine::Size homeBox = buttons.home->getBoundingBox().size;
    // With HomeButtonBox the home button's box stands in for both, so music and voice line up by
    // it even when their own pictures have other proportions.
    const engine::Size musicBox = byHome ? homeBox : buttons.music->getBoundingBox().size;
    const engine::Size voiceBox = byHome ? homeBox : buttons.voice->getBoundingBox().size;

    buttons.music->setPosition(right - kCornerInset * musicBox.width, rowY);
    switch (settings.voiceButton) {
        case VoiceButtonPlace::UnderMusic:
            buttons.voice->setPosition(right - kCornerInset * voiceBox.width,
                                       rowY - voiceBox.height);
            break;
        case VoiceButtonPlace::UnderMusicByWidth:
            buttons.voice->setPosition(right - kCornerInset * voiceBox.width,
                                       rowY - voiceBox.width);
            break;
        case VoiceButtonPlace::LeftOfMusic:
            // With a right edge at 1200 and boxes 80 wide, music stands at 1200 - 48 = 1152 and
            // voice at 1200 - 128 = 1072, one width apart.
            buttons.voice->setPosition(right - kLeftOfMusic * voiceBox.width, rowY);
            break;
    }
}

// The choice between taps and drags is made once, here. The tap handlers read settings.tap again
// at each event, so it must not be cleared afterwards.
void GameFrame::attachListeners() {
    auto touch = engine::TouchListener::create();
    if (settings.tap)
        hearTaps(*touch);
    else
        hearDrags(*touch);
    layer->addTouchListener(touch);
    attachKeyListener();
}

void GameFrame::attachKeyListener() {
    auto keys = engine::KeyboardListener::create();
    keys->onReleased = [this](engine::KeyCode key) {
        if (isBackKey(key))
            backKey();
    };
    layer->addKeyboardListener(keys);
}

// A drag game has to fill in pieceCount, targetOf, isRightDrop and rightAction: they are called
// without a test, and an empty std::function throws when called.
void GameFrame::hearDrags(engine::TouchListener& listener) {
    listener.onBegan = [this](engine::Touch& t) { return touchBegan(t); };
    listener.onMoved = [this](engine::Touch& t) { touchMoved(t); };
    listener.onEnded = [this](engine::Touch& t) { touchEnded(t); };
    // The system taking a drag away lets go of the piece where it is.
    listener.onCancelled = [this](engine::Touch& t) { touchEnded(t); };
}

void GameFrame::hearTaps(engine::TouchListener& listener) {
    listener.onBegan = [this](engine::Touch& t) {
        passTap(settings.tap->began, t);
        // Claimed even while the gate is shut, because only a claimed touch goes on to report its
        // moves and its end.
        return true;
    };
    listener.onMoved = [this](engine::Touch& t) { passTap(settings.tap->moved, t); };
    listener.onEnded = [this](engine::Touch& t) { passTap(settings.tap->ended, t); };
    listener.onCancelled = [this](engine::Touch& t) { passTap(settings.tap->ended, t); };
}

void GameFrame::passTap(const std::function<void(engine::Touch&)>& handler, engine::Touch& touch) {
    // The gate is asked at every event, not only when the touch begins: a
    // finger already down when the gate opens counts from then on.
    if (touchable && handler)
        handler(touch);
}

// Comes before the game adds the round's pieces, as emptying gameNode afterwards would take them
// away again.
void GameFrame::beginRound() {
    const bool fullStart = firstRound || !settings.firstRoundStartOnly;
    if (settings.itemScaleEveryRound)
        itemScale = -1;
    if (fullStart && !settings.roundVoice.empty())
        GameApp::playVoice(settings.roundVoice);
    // Stays shut until the delayed enableTouch of finishRound, so pieces that are still being put
    // out cannot be dragged or tapped.
    touchable = false;
    if (fullStart)
        gameNode->removeAllChildren();
}

// The last step of setting up a round. It resets the score and the held piece (-1 means none),
// then opens the touch gate after startDelay seconds.
void GameFrame::finishRound(float instructionY) {
    if (!settings.instructionTexts.empty())
        showInstruction(instructionY);
    placedCount = 0;
    selectedIndex = -1;
    gameNode->runAction(
        engine::Sequence::create({engine::DelayTime::create(settings.startDelay),
                                  engine::CallFunc::create([this] { enableTouch(); })}));
}

void GameFrame::finishRound() {
    finishRound(safeArea.origin.y + kTopInstructionHeight * safeArea.size.height);
}

// langIndex must be valid in both instructionTexts and languages, since the sentence comes from
// one and its font from the other; neither index is checked.
void GameFrame::showInstruction(float y) {
    auto label = engine::Label::createWithTTF(
        std::string(settings.instructionTexts[settings.langIndex]),
        kFontFolder + std::string(language().fontName), kInstructionFontSize);
    label->setTextColor(kInstructionColor);
    engine::Size text = label->getContentSize();
    switch (settings.instructionPlace) {
        case InstructionPlace::AcrossScreen:
            label->setPosition(0.5f * visibleSize.width, y);
            // The smaller ratio keeps the line inside both limits. On a 1200 by 800 screen a text
            // of 1800 by 100 gives 900 / 1800 = 0.5 and 80 / 100 = 0.8; scale 0.5 makes it 900 by
            // 50. A short sentence can also be enlarged, as nothing caps the scale at 1.
            label->setScale(
                std::min(kInstructionWidthOfScreen * visibleSize.width / text.width,
                         kInstructionHeightOfScreen * visibleSize.height / text.height));
            break;
        case InstructionPlace::TopOfSafeArea:
            label->setPosition(safeArea.origin.x + 0.5f * safeArea.size.width, y);
            label->setScale(
                std::min(kTopInstructionWidthOfArea * safeArea.size.width / text.width,
                         kTopInstructionHeightOfArea * safeArea.size.height / text.height));
            break;
    }
    gameNode->addChild(label, kInstructionZ);
}

void GameFrame::enableTouch() {
    touchable = true;
}

int GameFrame::roundPieceCount() const {
    return isEasy ? settings.pieceCounts.easy : settings.pieceCounts.normal;
}

// Looks the piece up by tag and gives null when none carries it. With the default values piece 2
// has tag 153 and, once placed, 173. A round must not have more pieces than placedTagOffset: the
// piece with index 20 would have tag 171, the same as piece 0 after it was placed.
engine::Node* GameFrame::piece(int index) const {
    return gameNode->getChildByTag(settings.pieceTagBase + index);
}

// With the default bases the target numbers may run from 0 to 49; number 50 would be tag 151,
// which belongs to piece 0.
engine::Node* GameFrame::target(int number) const {
    return gameNode->getChildByTag(settings.targetTagBase + number);
}

const LanguageRow& GameFrame::language() const {
    return settings.languages[settings.langIndex];
}

bool GameFrame::touchBegan(engine::Touch& touch) {
    if (!touchable)
        return true;
    // Every piece under the finger is raised; the last one found is dragged.
    int count = settings.drag.pieceCount();
    // A placed piece is skipped here, because its raised tag makes piece(i) return null.
    for (int i = 0; i < count; ++i) {
        engine::Node* p = piece(i);
        if (p != nullptr && p->getBoundingBox().containsPoint(touch.getLocation())) {
            p->setLocalZOrder(settings.pickZ.apply(p->getLocalZOrder()));
            selectedIndex = i;
            // Overwritten together with selectedIndex, so it belongs to the piece that is really
            // dragged. wrongDrop sends the piece back here.
            pickUpPosition = p->getPosition();
        }
    }
    return true;
}

void GameFrame::touchMoved(engine::Touch& touch) {
    if (!touchable || selectedIndex < 0)
        return;
    // Moving by the finger's step, not to the finger's point, keeps the spot where the piece was
    // gripped under the finger.
    if (engine::Node* p = piece(selectedIndex))
        p->setPosition(p->getPosition() + touch.getDelta());
}

// A drop counts as right only if piece and target are both there and the game's test agrees; a
// missing target is treated like a wrong drop.
void GameFrame::touchEnded(engine::Touch&) {
    if (!touchable || selectedIndex < 0)
        return;
    int index = selectedIndex;
    engine::Node* p = piece(index);
    engine::Node* t = settings.drag.targetOf(index);
    if (p != nullptr && t != nullptr && settings.drag.isRightDrop(*p, *t)) {
        // Raised before rightAction runs, so within that action piece(index) no longer finds this
        // piece. The game has to use the reference it is given.
        p->setTag(p->getTag() + settings.placedTagOffset);
        settings.drag.rightAction(index, *p, *t);
    } else {
        wrongDrop(p);
    }
    // Cleared after right and wrong drops alike, so moves that come before the next pick-up do
    // nothing.
    selectedIndex = -1;
}

void GameFrame::wrongDrop(engine::Node* p) {
    playWrongSound();
    // A piece the game has taken away meanwhile has nowhere to go back to.
    if (p == nullptr)
        return;
    // The piece followed only the moves, so the way back is taken from where
    // it was picked up, not from where the finger lifted or was cancelled.
    p->setPosition(pickUpPosition);
    // When both rules are shifts, the return has to undo the pick-up: a piece at 10 goes to 90
    // with shift(80) and back to 10 with shift(-80). The default rules set 90 and then 10,
    // whatever the piece had before.
    p->setLocalZOrder(settings.returnZ.apply(p->getLocalZOrder()));
}

// To be called once for each right drop. The score is compared with the current length of the
// game's piece list, so that list must keep its full length while pieces are being placed: with 3
// pieces the third call starts gameover.
void GameFrame::countRightDrop(engine::Node& piece, engine::Vec2 sparklePoint) {
    ++placedCount;
    showRightSparkle(sparklePoint);
    piece.runAction(
        engine::Sequence::create({engine::DelayTime::create(kRightSoundDelay),
                                  engine::CallFunc::create([this] { playRightSound(); })}));
    if (placedCount == settings.drag.pieceCount())
        gameover();
}

// Speaks the piece's name first and plays the answer sound only when rightSoundAfter is given.
// That wait counts from the start of the name: a delay of 0.5 and a rightSoundAfter of 1.0 give
// the name at 0.5 and the answer at 1.5 seconds.
void GameFrame::countRightDrop(engine::Node& piece, engine::Vec2 sparklePoint,
                               const SpokenName& name) {
    ++placedCount;
    showRightSparkle(sparklePoint);
    std::vector<engine::RefPtr<engine::Action>> steps{
        engine::DelayTime::create(name.delay),
        engine::CallFunc::create([sound = name.sound] { GameApp::playSound(sound, true); }),
    };
    if (name.rightSoundAfter) {
        steps.push_back(engine::DelayTime::create(*name.rightSoundAfter));
        steps.push_back(engine::CallFunc::create([this] { playRightSound(); }));
    }
    piece.runAction(engine::make<engine::Sequence>(std::move(steps)));
    // Holds for every call from the last piece on, so one call too many would start gameover a
    // second time.
    if (placedCount >= settings.drag.pieceCount())
        gameover();
}

void GameFrame::showRightSparkle(engine::Vec2 point) {
    int type = static_cast<int>(engine::random32() % kSparkleTypes);
    showEffectAtPoint(point, type, 1);
}

// Waits on gameNode itself and not on a piece, so a tap game without pieces to place can use it
// too.
void GameFrame::playRightSoundSoon() {
    gameNode->runAction(
        engine::Sequence::create({engine::DelayTime::create(kRightSoundDelay),
                                  engine::CallFunc::create([this] { playRightSound(); })}));
}

void GameFrame::playRightSound() {
    GameApp::playSound(numberedSound("/right_", language().rightSoundCount), true);
}

// The default language row has one wrong sound, so the draw gives 0 each time and
// res/snd/wrong_0.mp3 is played.
void GameFrame::playWrongSound() {
    GameApp::playSound(numberedSound("/wrong_", language().wrongSoundCount), true);
}

void GameFrame::showEffectAtPoint(engine::Vec2 point, int type) {
    showEffectAtPoint(point, type, 0);
}

// The voice name is moved into the action, because the caller's string may be gone when the delay
// is over. The action runs on the layer, so it does not depend on any piece of the round.
void GameFrame::speakAfter(double delay, std::string voice) {
    layer->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay),
         engine::CallFunc::create([voice = std::move(voice)] { GameApp::playVoice(voice); })}));
}

// Mode 1 gives the flower burst and any other mode the sparkle by type. The burst goes on the
// layer and outlasts an emptied gameNode; the sparkle is a child of gameNode and is cleared with
// the round.
void GameFrame::showEffectAtPoint(engine::Vec2 point, int type, int mode) {
    if (mode == 1) {
        auto emitter = engine::ParticleSystem::createFlower(kFlowerParticles);
        uint32_t pick = engine::random32();
        const char* texture = pick % 2 == 1 ? kFlowerOddTexture : kFlowerEvenTexture;
        emitter->setDuration(kFlowerSeconds);
        emitter->setLife(kFlowerLife);
        emitter->setSpeed(kFlowerSpeed);
        emitter->setGravity(kFlowerGravity);
        emitter->setPosition(point);
        layer->addChild(emitter, kSparkleZ);
        // Keeps the burst in proportion to the screen: a height of 1200 gives a scale of 1.5.
        emitter->setScale(visibleSize.height / kFlowerScaleHeight);
        emitter->setBlendMode(engine::BlendMode::PremultipliedAlpha);
        // Byte values on the emitter's 0-to-1 scale, as the effect has always had them.
        emitter->setStartColor({50, 50, 50, 250});
        emitter->setStartColorVariance({255, 255, 255, 255});
        emitter->setEndColor({255, 255, 255, 0});
        emitter->setEndColorVariance({255, 255, 255, 100});
        GameApp::playSound(kMagicSound, true);
        emitter->setTexture(engine::TextureCache::instance().addImage(texture));
        return;
    }
    // With four rows the known types are those below 3: type 2 takes its own row, while 3 and -1
    // both end up on the last one.
    const bool known = type >= 0 && type < static_cast<int>(kSparkles.size()) - 1;
    const SparkleRow& row = kSparkles[known ? type : kSparkles.size() - 1];
    auto sparkle = engine::ParticleSystem::create(kSparkleFile);
    sparkle->setTexture(engine::TextureCache::instance().addImage(row.texture));
    sparkle->setScale(kSparkleScale);
    sparkle->setDuration(kSparkleSeconds);
    sparkle->setPosition(point);
    // Without this, finished sparkles would pile up in gameNode until the next round empties it.
    sparkle->setAutoRemoveOnFinish(true);
    gameNode->addChild(sparkle, kRoundSparkleZ);
    GameApp::playSound(row.sound, true);
}

// Runs on the layer, so the steps go on whatever happens to the pieces. The second wait counts
// from the start of the celebration, not from its last firework.
void GameFrame::gameover() {
    if (showAds)
        AdmobHelper::showInterstitial();
    layer->runAction(engine::Sequence::create({
        engine::DelayTime::create(kCelebrationDelay),
        engine::CallFunc::create([this] { celebrateWin(); }),
        engine::DelayTime::create(kEndDialogAfterCelebration),
        engine::CallFunc::create([this] { showEndDialog(); }),
    }));
}

void GameFrame::celebrateWin() {
    GameApp::playSound(kWinSound, true);
    // Each firework gets its own action, all started together with growing delays: the first comes
    // at once, the fourth after three intervals.
    for (int i = 0; i < kFireworkCount; ++i) {
        layer->runAction(
            engine::Sequence::create({engine::DelayTime::create(kFireworkInterval * i),
                                      engine::CallFunc::create([this] { spawnFirework(); })}));
    }
    clearBoardForCelebration();
}

// Tags without a node are passed over, so a game may list nodes that appear only in some rounds.
// The shrunk nodes stay children of gameNode at scale 0, and their tags can still be found.
void GameFrame::clearBoardForCelebration() {
    const CelebrationExtras& extras = settings.celebrationExtras;
    for (int tag : extras.shrinkingTags) {
        if (engine::Node* node = gameNode->getChildByTag(tag))
            node->runAction(
                engine::EaseBackIn::create(engine::ScaleTo::create(kShrinkAwaySeconds, 0)));
    }
    if (!extras.mascotLeaves)
        return;
    if (engine::Node* mascot = gameNode->getChildByTag(kMascotTag)) {
        engine::Vec2 exit{kMascotExitOfScreen.x * visibleSize.width,
                          kMascotExitOfScreen.y * visibleSize.height};
        mascot->runAction(
            engine::EaseBackIn::create(engine::MoveTo::create(kMascotExitSeconds, exit)));
    }
}

// The sizes are cut to whole numbers before the draw, so the point falls on whole coordinates
// counted from the layer's origin.
void GameFrame::spawnFirework() {
    uint32_t x = engine::randomBelow(static_cast<uint32_t>(visibleSize.width));
    uint32_t y = engine::randomBelow(static_cast<uint32_t>(visibleSize.height));
    GameApp::effectAtPoint({static_cast<float>(x), static_cast<float>(y)}, layer, kFireworkZ,
                           kFireworkKind);
}

// The three callbacks are matched to EndDialog::Choices by position alone: menu, replay, next.
// They share one type, so a swapped pair would still compile.
void GameFrame::showEndDialog() {
    EndDialog::show(
        *layer, visibleSize,
        {[this] { backToMenu(); }, [this] { replayGame(); }, [this] { playNextGame(); }});
}

void GameFrame::playClick() {
    GameApp::playSound(kClick, true);
}

// True only for a game with Routing::Test while kGameStart is stored as false; with
// Routing::StartMenu the stored mode makes no difference. The setting is read at each call, so the
// answer can change while the game is on.
bool GameFrame::inTestMode() const {
    return settings.routing == Routing::Test && !readSetting(settings::kGameStart);
}

void GameFrame::leaveToTestMenu() {
    engine::AudioEngine::instance().stopAllEffects();
    // Played after stopAllEffects, which would otherwise cut it off.
    GameApp::playSound(kTestMenuClick, true);
    replaceScene(createTestMenuScene());
}

// Used by the home button, the back key and two of the menu orders. Test mode is settled first, so
// homeOrder only matters on the way to the start menu.
void GameFrame::goHome() {
    if (inTestMode()) {
        leaveToTestMenu();
        return;
    }
    auto& audio = engine::AudioEngine::instance();
    switch (settings.homeOrder) {
        case HomeOrder::StartMenuFirst: {
            auto menu = createStartMenuScene();
            audio.stopAllEffects();
            replaceScene(std::move(menu));
            // After the replacement, so the click is heard over the fade.
            playClick();
            break;
        }
        case HomeOrder::ClickFirst:
            // Stopping has to come before the click, or the click would be silenced as well.
            audio.stopAllEffects();
            playClick();
            replaceScene(createStartMenuScene());
            break;
    }
}

void GameFrame::leaveForMenu() {
    // Run by the layer, so that the fade which brings this scene in does not
    // overtake the one that takes it away again.
    layer->runAction(engine::CallFunc::create(
        [this] { replaceScene(inTestMode() ? createTestMenuScene() : createStartMenuScene()); }));
}

// The new value is stored first and then read back, so the sound and the pictures both follow what
// the settings hold.
void GameFrame::toggleMusic(engine::Button& button) {
    writeSetting(settings::kMusicEnabled, !readSetting(settings::kMusicEnabled));
    if (readSetting(settings::kMusicEnabled)) {
        playClick();
        GameApp::playSound(kMusic, false);
    } else {
        GameApp::stopSound();
    }
    setSwitchPictures(button, readSetting(settings::kMusicEnabled), kMusicOnNormal, kMusicOnPressed,
                      kMusicOffNormal, kMusicOffPressed);
}

// Switching off cuts every effect that is playing, not only speech, and therefore makes no click;
// switching on is confirmed by one.
void GameFrame::toggleVoice(engine::Button& button) {
    writeSetting(settings::kVoiceEnabled, !readSetting(settings::kVoiceEnabled));
    if (readSetting(settings::kVoiceEnabled))
        playClick();
    else
        engine::AudioEngine::instance().stopAllEffects();
    setSwitchPictures(button, readSetting(settings::kVoiceEnabled), kVoiceOnNormal, kVoiceOnPressed,
                      kVoiceOffNormal, kVoiceOffPressed);
}

void GameFrame::backToMenu() {
    switch (settings.menuOrder) {
        // This order goes to the start menu without asking for test mode. A game with
        // Routing::Test needs one of the other two orders for its menu button to reach the test
        // menu.
        case MenuOrder::ClickFirst:
            playClick();
            replaceScene(createStartMenuScene());
            break;
        case MenuOrder::AsHome:
            goHome();
            break;
        case MenuOrder::AsHomeClickLastInTestMode:
            if (!inTestMode()) {
                goHome();
                break;
            }
            engine::AudioEngine::instance().stopAllEffects();
            replaceScene(createTestMenuScene());
            playClick();
            break;
    }
}

// A replay is a whole new scene, so nothing of the finished game has to be reset. createScene is
// called without a test and must be set; playNextGame relies on it too.
void GameFrame::replayGame() {
    playClick();
    replaceScene(settings.createScene());
}

void GameFrame::playNextGame() {
    playClick();
    std::vector<std::string_view> candidates = switchedOnGames(settings.gameName);
    // Also cuts the click.
    engine::AudioEngine::instance().stopAllEffects();
    engine::RefPtr<engine::Scene> scene;
    // In test mode the same test comes again.
    if (!candidates.empty() && !inTestMode()) {
        uint32_t r = engine::random32();
        // The remainder keeps the index inside the list: a draw of 7 with 3 candidates takes
        // number 1.
        scene = createGameScene(candidates[r % candidates.size()]);
    }
    // Reached without a scene in test mode, when no other game is available, or when
    // createGameScene returned none; the same game then starts again.
    if (!scene)
        scene = settings.createScene();
    replaceScene(std::move(scene));
}

// While the advertising panel is open, the key only closes it; the next press leaves the game.
void GameFrame::backKey() {
    if (layer->getChildByTag(adsPanelTag) != nullptr) {
        layer->removeChildByTag(adsPanelTag, true);
        return;
    }
    goHome();
}

}  // namespace tandorel
