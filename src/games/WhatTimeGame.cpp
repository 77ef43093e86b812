/*
 * Runs a clock-reading quiz: a dial shows a full hour, and the child taps the tile bearing its
 * number. A round draws the hour, computes a layout from the picture sizes, then builds the clock,
 * the dial and the tiles, which fade in on a common timetable. The tiles' hours are kept in
 * pieces, whose index also gives a tile's position and node tags. Touches press and release tiles
 * through the frame's selected index, and lifting the finger judges the selected one. Hours are
 * stored from 0, so value i stands for hour i + 1.
 */
#include "games/WhatTimeGame.h"

#include <algorithm>
#include <string>

#include "app/GameApp.h"
#include "app/SceneFactory.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/nodes/Label.h"
#include "games/frame/Grow.h"

namespace tandorel {
namespace {

// The question in every language of the frame's table; the game shows
// entry 2, its Vietnamese sentence.
constexpr std::array<std::string_view, 12> kInstructionTexts{
    "كم الساعة؟",
    "Que horas o relógio mostra?",
    "Đồng hồ chỉ mấy giờ?",
    "ساعت چند را نشان می‌دهد؟",
    "Quelle heure indique l'horloge ?",
    "Wie spät zeigt die Uhr?",
    "とけいは なんじを さしているかな？",
    "시계는 몇 시를 가리키나요?",
    "Который час показывают часы?",
    "钟表指向几点？",
    "¿Qué hora marca el reloj?",
    "鐘錶指向幾點？",
};

constexpr const char* kFacePicture = "res/clock/clock2_bg.png";
constexpr const char* kCenterDiscPicture = "res/clock/clock2_center2.png";
constexpr const char* kCenterCapPicture = "res/clock/clock2_center.png";
constexpr const char* kHourHandPicture = "res/clock/clock_hour.png";
constexpr const char* kMinuteHandPicture = "res/clock/clock_minute.png";
// One hour mark of the dial; the tiles are the same picture.
constexpr const char* kMarkPicture = "res/clock/clock2_hour.png";
constexpr const char* kNumberFont = "res/fonts/aachenb.ttf";
constexpr int kNumberFontSize = 100;
// A number label is measured with two digits before it shows its own.
constexpr const char* kMeasuringText = "00";

constexpr std::array<engine::Color3, 7> kCenterColors{{
    {150, 40, 140},
    {120, 255, 0},
    {250, 240, 30},
    {247, 147, 30},
    {237, 28, 36},
    {245, 35, 170},
    {135, 135, 135},
}};

// The colour of the mark of hour i + 1, and of every tile of that hour.
constexpr std::array<engine::Color3, WhatTimeGame::kHours> kDialColors{{
    {255, 0, 0},
    {255, 120, 0},
    {255, 205, 0},
    {185, 255, 0},
    {50, 255, 0},
    {0, 255, 200},
    {0, 90, 255},
    {10, 0, 255},
    {85, 0, 255},
    {160, 0, 255},
    {255, 0, 255},
    {255, 0, 145},
}};

constexpr engine::Color4 kDialNumberColor{255, 255, 255, 255};
constexpr engine::Color4 kTileNumberColor{230, 230, 230, 255};

// These counts set both the number of x positions in the layout and, through pieceCounts, the
// number of hours drawn. The two must agree, since buildTiles indexes the positions by the entries
// of pieces.
constexpr int kTiles = 4, kEasyTiles = 2;
// The frame gets the tile base as its piece base and the label base as its target base. In this
// game frame.piece(l) is therefore tile l, and frame.target(l) the number on it.
constexpr int kTileTagBase = 151, kTileLabelTagBase = 101;

// Local z orders in gameNode.
constexpr int kFaceZ = 1, kMarkZ = 5, kNumberZ = 6, kCenterDiscZ = 7, kHourHandZ = 8,
              kMinuteHandZ = 9, kCenterCapZ = 10;

constexpr double kClockOfScreenHeight = 0.65;
constexpr double kInstructionBand = 0.25;
constexpr float kHandScaleOfClock = 0.8f;
constexpr float kHourHandAnchorY = 0.05f, kMinuteHandAnchorY = 0.1f;
// A mark's outer end lies this many face-picture units from the centre.
constexpr float kMarkReach = 120;
constexpr float kDialNumberWidthOfFace = 0.1f;
constexpr float kDialNumberReachOfFace = 0.35f;
constexpr float kDialNumberShiftLeft = 0.04f;
constexpr float kTileNumberWidthOfTile = 0.75f;
constexpr double kTileNumberDrop = 0.2;

// The round's timetable, from its start.
constexpr double kFadeSeconds = 0.6;
// Mark i starts to fade in at 1.0 + 0.2 * i seconds, so the twelfth starts at 3.2 and is fully
// visible at 3.8, together with the hands.
constexpr double kFirstMarkDelay = 1.0, kMarkInterval = 0.2;
constexpr double kTileDelay = 3.0;
constexpr double kHandDelay = 3.2;
// From a right tap to the spoken hour, and from it to the right sound and the end.
constexpr double kHourSoundDelay = 0.03;
constexpr double kRightSoundAfterHour = 0.9;
constexpr double kShrinkSeconds = 0.5;
constexpr int kSparkleTypes = 3;

// The opacity is cleared at once, as the node would otherwise be visible during the delay.
void fadeInAfter(engine::Node& node, double delay) {
    node.setOpacity(0);
    node.runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::FadeIn::create(kFadeSeconds)}));
}

// The label still holds the measuring text on return. Callers scale it first and set the real
// number afterwards, so one-digit and two-digit numbers get the same letter size.
engine::RefPtr<engine::Label> numberLabel(engine::Color4 color) {
    auto label = engine::Label::createWithTTF(kMeasuringText, kNumberFont, kNumberFontSize);
    label->setTextColor(color);
    return label;
}

void scaleBy(engine::Node& node, double factor) {
    node.setScale(static_cast<float>(node.getScale() * factor));
}

}  // namespace

// Worked example for 1000 x 800 with a face picture 650 high: the clock is 520 high, its centre is
// (500, 400) and its scale 520 / 650 = 0.8. The strips above and below are 140 high each, so the
// instruction stands at 800 - 0.25 * 280 = 730 and the tiles at 70.
WhatTimeGame::RoundLayout WhatTimeGame::roundLayout(engine::Size visibleSize, bool easy,
                                                    engine::Size facePicture,
                                                    engine::Size markPicture) {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    RoundLayout layout;
    const float g = static_cast<float>(kClockOfScreenHeight * h);
    layout.clockSize = g;
    layout.centre = engine::Vec2((w - g) / 2, (h - g) / 2) + engine::Vec2(g / 2, g / 2);
    layout.clockScale = g / facePicture.height;
    layout.instructionY = static_cast<float>(h - kInstructionBand * (h - g));
    // Tiles one tile width apart, centred, halfway down the strip under the clock.
    layout.tileY = (h - g) / 4;
    const int n = easy ? kEasyTiles : kTiles;
    // The tile uses the mark picture at the clock's scale. A picture 100 wide at scale 0.8 gives
    // 80, and on a screen 1000 wide four tiles then stand at 260, 420, 580 and 740, two at 420 and
    // 580.
    const float tile = markPicture.width * layout.clockScale;
    for (int l = 0; l < n; ++l)
        layout.tileX.push_back(w / 2 - tile * (n - 1) + 2 * tile * l);
    return layout;
}

engine::RefPtr<engine::Scene> WhatTimeGame::createScene() {
    return sceneWithLayer<WhatTimeGame>();
}

// The tap callbacks forward to this object's own touch methods. The start delay has to stay longer
// than the fade timetable if the hands are to be fully visible by then.
WhatTimeGame::WhatTimeGame()
    : centerColors(kCenterColors),
      dialColors(kDialColors),
      frame(*this, {
                       .gameName = kEntry.name,
                       .createScene = &WhatTimeGame::createScene,
                       .roundVoice = std::string(kEntry.voice),
                       .instructionTexts = kInstructionTexts,
                       .pieceTagBase = kTileTagBase,
                       .targetTagBase = kTileLabelTagBase,
                       // The hands have appeared by 3.8 s.
                       .startDelay = 4.0,
                       .pieceCounts = {kTiles, kEasyTiles},
                       .voiceButton = VoiceButtonPlace::LeftOfMusic,
                       .tap = TapRules{
                           .began = [this](engine::Touch& t) { touchBegan(t); },
                           .moved = [this](engine::Touch& t) { touchMoved(t); },
                           .ended = [this](engine::Touch& t) { touchEnded(t); },
                       },
                   }) {}

bool WhatTimeGame::init() {
    if (!Layer::init())
        return false;
    // The clock and tiles go into the frame's game node, so the frame is built before the first
    // round, and the listeners are attached once that round exists.
    frame.buildFrame();
    createNewGame();
    frame.attachListeners();
    return true;
}

void WhatTimeGame::createNewGame() {
    frame.beginRound();
    // Drawn before anything is built, because the hour hand's angle and the set of tile hours both
    // depend on it.
    hour = static_cast<int32_t>(engine::random32() % kHours);
    // These two sprites serve only to read the picture sizes and are not added to the scene.
    engine::Size face = engine::Sprite::create(kFacePicture)->getContentSize();
    engine::Size mark = engine::Sprite::create(kMarkPicture)->getContentSize();
    RoundLayout layout = roundLayout(frame.getVisibleSize(), frame.isEasyRound(), face, mark);
    buildClock(layout);
    buildDial(layout, face);
    drawTileHours(frame.roundPieceCount());
    buildTiles(layout);
    frame.finishRound(layout.instructionY);
}

// Parts are centred on the clock and grow to its scale. The returned reference relies on the game
// node holding the new child, because the local pointer ends here.
engine::Sprite& WhatTimeGame::addClockPart(const char* picture, const RoundLayout& layout, int z) {
    auto part = engine::Sprite::create(picture);
    part->setPosition(layout.centre);
    frame.getGameNode().addChild(part, z);
    growTo(*part, layout.clockScale);
    return *part;
}

// Unlike the other clock parts, a hand has its final scale at once and fades in late. The anchor
// lies near the hand's lower end and sits on the clock's centre, so a rotation swings the hand
// around that point.
engine::Sprite& WhatTimeGame::addHand(const char* picture, const RoundLayout& layout, float anchorY,
                                      int z) {
    auto hand = engine::Sprite::create(picture);
    hand->setScale(kHandScaleOfClock * layout.clockScale);
    hand->setPosition(layout.centre);
    hand->setAnchorPoint({0.5f, anchorY});
    frame.getGameNode().addChild(hand, z);
    fadeInAfter(*hand, kHandDelay);
    return *hand;
}

void WhatTimeGame::buildClock(const RoundLayout& layout) {
    clockFace = &addClockPart(kFacePicture, layout, kFaceZ);
    frame.setItemScale(layout.clockScale);
    engine::Sprite& disc = addClockPart(kCenterDiscPicture, layout, kCenterDiscZ);
    // The disc's colour is picked at random and has no bearing on the answer.
    disc.setColor(centerColors[engine::random32() % centerColors.size()]);
    // The z orders put the disc under both hands and this cap over them, so it covers the point
    // where they turn.
    addClockPart(kCenterCapPicture, layout, kCenterCapZ);
    // Hour 12 points straight up.
    addHand(kHourHandPicture, layout, kHourHandAnchorY, kHourHandZ)
        .setRotation(static_cast<float>((360 * hour + 360) / kHours));
    // The minute hand gets no rotation and points straight up, so the clock shows a full hour. The
    // hour hand above is at 30 degrees per hour: a stored hour of 2 gives (720 + 360) / 12 = 90
    // degrees, three o'clock.
    minuteHand = &addHand(kMinuteHandPicture, layout, kMinuteHandAnchorY, kMinuteHandZ);
}

void WhatTimeGame::buildDial(const RoundLayout& layout, engine::Size face) {
    const float s = layout.clockScale;
    for (int i = 0; i < kHours; ++i) {
        const double delay = kFirstMarkDelay + kMarkInterval * i;
        // One twelfth of a turn per hour; the last mark, for hour 12, gets 360 degrees and stands
        // at the top.
        const float rotation = 30.0f * (i + 1);

        auto mark = engine::Sprite::create(kMarkPicture);
        mark->setScale(s);
        mark->setColor(dialColors[i]);
        const float h = mark->getContentSize().height;
        // Measured before the rotation is set, as the bounding box of a turned picture has a
        // different height. Since b is s * h, the anchor below comes to 1 - kMarkReach / h: a
        // picture 40 high gets -2, so it spans 80 to 120 units from the centre.
        const float b = mark->getBoundingBox().size.height;
        // Turned about the centre, with its outer end kMarkReach units out.
        mark->setAnchorPoint({0.5f, 0.5f - s * (kMarkReach - h / 2) / b});
        mark->setPosition(layout.centre);
        mark->setRotation(rotation);
        frame.getGameNode().addChild(mark, kMarkZ);
        fadeInAfter(*mark, delay);

        auto number = numberLabel(kDialNumberColor);
        // Makes the two measuring digits a tenth of the scaled face's width: a face 650 wide at
        // scale 0.8 gives 52.
        number->setScale(kDialNumberWidthOfFace * face.width * s / number->getContentSize().width);
        // Also taken before the rotation. The anchor derived from it puts the label's middle 0.35
        // of the face's height from the centre, and the later rotation carries the number around
        // the dial, tilting it with its mark.
        engine::Size box = number->getBoundingBox().size;
        number->setAnchorPoint(
            {0.5f, 0.5f - kDialNumberReachOfFace * face.height * s / box.height});
        // The shift is applied to the position and not to the anchor, so it goes left on the
        // screen for every hour, whatever the rotation.
        number->setPosition(layout.centre - engine::Vec2(kDialNumberShiftLeft * box.width, 0));
        frame.getGameNode().addChild(number, kNumberZ);
        number->setRotation(rotation);
        number->setString(std::to_string(i + 1));
        fadeInAfter(*number, delay);
    }
}

// Starts with the right hour, which guarantees exactly one right tile, and adds further hours that
// aren't yet present. The loop ends only while tiles is at most kHours. For hour 2 and four tiles
// the result may be 7, 2, 0, 10, shown as 8, 3, 1 and 11.
void WhatTimeGame::drawTileHours(int tiles) {
    pieces.assign(1, hour);
    while (static_cast<int>(pieces.size()) < tiles) {
        int32_t k = static_cast<int32_t>(engine::random32() % kHours);
        if (std::find(pieces.begin(), pieces.end(), k) == pieces.end())
            pieces.push_back(k);
    }
    // Without this shuffle the right hour would always be on the first tile.
    for (size_t j = 0; j < pieces.size(); ++j) {
        size_t other = engine::random32() % pieces.size();
        std::swap(pieces[j], pieces[other]);
    }
}

void WhatTimeGame::buildTiles(const RoundLayout& layout) {
    for (size_t l = 0; l < pieces.size(); ++l) {
        const int tag = static_cast<int>(l);
        auto tile = engine::Sprite::create(kMarkPicture);
        tile->setScale(layout.clockScale);
        // The tile has the colour of its hour's mark on the dial, so colour as well as number
        // links the two.
        tile->setColor(dialColors[pieces[l]]);
        tile->setPosition(layout.tileX[l], layout.tileY);
        frame.getGameNode().addChild(tile, kMarkZ, kTileTagBase + tag);
        fadeInAfter(*tile, kTileDelay);

        auto number = numberLabel(kTileNumberColor);
        number->setScale(kTileNumberWidthOfTile * tile->getBoundingBox().size.width /
                         number->getContentSize().width);
        // The number sits below the tile's middle by a fifth of its own height, measured while it
        // still shows two digits.
        const double drop = kTileNumberDrop * number->getBoundingBox().size.height;
        number->setPosition(tile->getPositionX(), static_cast<float>(tile->getPositionY() - drop));
        frame.getGameNode().addChild(number, kNumberZ, kTileLabelTagBase + tag);
        number->setString(std::to_string(pieces[l] + 1));
        fadeInAfter(*number, kTileDelay);
    }
}

// Returns the first tile whose box contains the point, or -1. Passing -1 as skipped leaves no tile
// out. The box follows the current scale, so a pressed tile covers a different area from a resting
// one.
int WhatTimeGame::tileAt(engine::Vec2 point, int skipped) const {
    for (int l = 0; l < static_cast<int>(pieces.size()); ++l) {
        engine::Node* tile = frame.piece(l);
        if (l != skipped && tile != nullptr && tile->getBoundingBox().containsPoint(point))
            return l;
    }
    return -1;
}

// The growth multiplies the current scale of the tile and its number, so each press needs exactly
// one releaseTile to undo it; a second press would enlarge them further.
void WhatTimeGame::pressTile(int tile) {
    frame.setSelectedIndex(tile);
    for (engine::Node* n : {frame.piece(tile), frame.target(tile)}) {
        if (n != nullptr)
            scaleBy(*n, kPressGrowth);
    }
}

void WhatTimeGame::releaseTile(int tile) {
    for (engine::Node* n : {frame.piece(tile), frame.target(tile)}) {
        if (n != nullptr)
            scaleBy(*n, 1 / kPressGrowth);
    }
}

void WhatTimeGame::touchBegan(const engine::Touch& touch) {
    if (pieces.empty())
        return;
    int tile = tileAt(touch.getLocation(), -1);
    if (tile >= 0)
        pressTile(tile);
}

// Lets the finger slide between tiles: leaving the pressed tile releases and deselects it, and the
// search below can then press another one in the same move.
void WhatTimeGame::touchMoved(const engine::Touch& touch) {
    int selected = frame.getSelectedIndex();
    engine::Node* pressed = selected >= 0 ? frame.piece(selected) : nullptr;
    if (pressed != nullptr && !pressed->getBoundingBox().containsPoint(touch.getLocation())) {
        releaseTile(selected);
        frame.setSelectedIndex(-1);
    }
    // The selected tile is skipped, because it would otherwise be pressed and enlarged again on
    // every move within it.
    int tile = tileAt(touch.getLocation(), frame.getSelectedIndex());
    if (tile >= 0)
        pressTile(tile);
}

// Judges the tile that is still selected, without looking at where the touch ended. A finger that
// slid off all tiles has cleared the selection, so nothing is judged.
void WhatTimeGame::touchEnded(const engine::Touch&) {
    int selected = frame.getSelectedIndex();
    if (selected < 0)
        return;
    // Released before the judgement, so a wrong tile is back at its normal size and a right one
    // starts shrinking from there.
    releaseTile(selected);
    judgeTile(selected);
    frame.setSelectedIndex(-1);
}

// A wrong tile only plays a sound and leaves the round open for another try. The right one starts
// the closing sequence.
void WhatTimeGame::judgeTile(int tile) {
    if (pieces[tile] != hour) {
        frame.playWrongSound();
        return;
    }
    engine::Node* piece = frame.piece(tile);
    // The back-in easing makes the tile and its number swell slightly before they shrink to
    // nothing.
    for (engine::Node* n : {piece, frame.target(tile)})
        n->runAction(engine::EaseBackIn::create(engine::ScaleTo::create(kShrinkSeconds, 0)));
    int type = static_cast<int>(engine::random32() % kSparkleTypes);
    frame.showEffectAtPoint(piece->getPosition(), type, 1);
    // Touches are turned off at once, because the round goes on for almost a second and a further
    // tap could start the ending again.
    frame.setTouchable(false);
    // The sequence runs on the clock face, which stays in place while the tile shrinks. The hour
    // is spoken after 0.03 seconds, and the right sound and the end follow at 0.93.
    clockFace->runAction(engine::Sequence::create({
        engine::DelayTime::create(kHourSoundDelay),
        engine::CallFunc::create([this] { playHourSound(); }),
        engine::DelayTime::create(kRightSoundAfterHour),
        engine::CallFunc::create([this] { playRightAndEnd(); }),
    }));
}

// The file number is the hour as shown, not as stored: a stored 0 plays "res/snd/1clock.mp3".
void WhatTimeGame::playHourSound() {
    GameApp::playSound("res/snd/" + std::to_string(hour + 1) + "clock.mp3", true);
}

void WhatTimeGame::playRightAndEnd() {
    frame.playRightSound();
    frame.gameover();
}

}  // namespace tandorel
