/*
 * Builds one question about one letter and judges the taps on its six choices. init lays out the
 * board, draws a letter and hands it to createTestWithIndex, which draws the kind, fills and
 * shuffles six entries and starts the pop-ins, the caption and the voices. An entry is a letter
 * number in the letter question and a picture number in the two others; questionKind tells which.
 * Touch is closed while a question is built, opens once the last choice has grown, closes in
 * judgeTap on a hit and reopens in finishAnswer after a wrong tap.
 */
#include "quizzes/AlphabetTestScene.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/GameApp.h"
#include "app/SceneFactory.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/nodes/NodeFile.h"
#include "engine/nodes/ParticleSystem.h"
#include "learning/GlyphText.h"
#include "quizzes/frame/TestFrameSettings.h"

namespace tandorel {
namespace {

using engine::Vec2;

constexpr const char* kBoardPicture = "res/board_letter.png";
constexpr int kBoardZ = 1;
constexpr int kChoiceZ = 1;
constexpr int kTextZ = 10;
constexpr int kFlowerZ = 119;

// The board fills the top three tenths of the screen; the caption area lies
// inside its frame.
constexpr float kBoardHeightOfScreen = 0.3f;
constexpr float kBoardDropLimit = 56.0f / 320;  // of the screen's height
// Half of kCaptionWidthOfBoard: the two must change together, or the caption area is no longer
// centred on the board.
constexpr float kCaptionLeftOfBoard = 0.47f;
constexpr float kCaptionBelowCentre = 0.443f;
constexpr float kCaptionWidthOfBoard = 0.94f;
constexpr float kCaptionHeightOfBoard = 0.372f;

// The choices' cells, by kind: letters are larger; pictures stand higher, to
// leave room for their words below them.
struct ChoiceRow {
    float cellOfScreen;
    // With 0.5 a cell's lower edge stands exactly on the gap; 0.7 raises its centre by a further
    // fifth of a cell.
    float lowerRowLift;  // in cells, above the lower gap
};
constexpr ChoiceRow kLetterChoices{0.25f, 0.5f};
constexpr ChoiceRow kPictureChoices{0.22f, 0.7f};
// A choice's node file is drawn for a cell this many units across.
constexpr float kChoiceDesignSize = 250;

// Indexed by QuestionKind, as kCaptions is too, so both lists must keep the order of that enum.
constexpr const char* kQuestionVoices[] = {
    "res/snd/question/q_5.mp3",  // find the letter
    "res/snd/question/q_6.mp3",  // the picture with the letter
    "res/snd/question/q_7.mp3",  // the picture without it
};
constexpr const char* kNameSoundExtension = ".mp3";

// The caption of each kind, in glyph tokens; "**" stands for the tested
// letter, written as a red capital.
struct CaptionRow {
    std::string_view text;
    std::string_view glyphFamily;
};
constexpr CaptionRow kCaptions[] = {
    {"T ì m - C h ữ - ** - T r o n g - C á c - C h ữ - C á i - S a u", "char_"},
    {"T r o n g - C á c - H ì n h - S a u - H ì n h - N à o - C ó - C h ữ - **", "wchar_"},
    {"T r o n g - C á c - H ì n h - S a u - H ì n h - N à o - K h ô n g - C ó - C h ữ - **",
     "wchar_"},
};
constexpr std::string_view kLetterToken = "**";
// Indexed by letter number, in the numbering the tables use: 0 is A, 3 is B, 12 is K and 28 is Y.
constexpr std::string_view kCapitalLetters[kLetterCount] = {
    "A", "Ă", "Â", "B", "C", "D", "Đ", "E", "Ê", "G", "H", "I", "K", "L", "M",
    "N", "O", "Ô", "Ơ", "P", "Q", "R", "S", "T", "U", "Ư", "V", "X", "Y",
};
constexpr engine::Color3 kCaptionColor{190, 230, 250};
constexpr engine::Color3 kTestedLetterColor{240, 0, 0};
constexpr float kCaptionWidthOfScreen = 0.9f;
constexpr float kCaptionLeftOfScreen = 0.05f;

// The words under the pictures.
constexpr std::string_view kWordFamily = "wchar_";
constexpr engine::Color3 kWordColor{0, 0, 240};
constexpr float kWordGlyphDrop = -0.3f;  // of a glyph's height
constexpr float kWordScaleOfPicture = 0.8f;
constexpr float kWordBelowSlot = 0.6f;  // in cells

// Pictures are numbered letter by letter, so picture 48 is letter 12, example 1. The splits by / 4
// and % 4 + 1 further down rest on kExamplesPerLetter being 4.
constexpr int kPictureCount = kLetterCount * kExamplesPerLetter;

// The question's timetable, in seconds from its start.
constexpr double kPopInterval = 0.3;
// Longer than the interval, so neighbours overlap: slot 1 starts at 0.3 s while slot 0 grows until
// 0.5 s. The last choice starts at 1.5 s and is in at 2.0 s, when touch opens.
constexpr double kPopSeconds = 0.5;
constexpr double kWordPopSeconds = 0.5;
constexpr double kQuestionVoiceDelay = 0.2;
// From the question voice to the letter's name.
constexpr double kLetterNameAfterFindLetter = 1.07;
constexpr double kLetterNameAfterPictureQuestion = 3.4;

// The answer: the tapped choice pulses; the right one lets flowers burst and,
// a little later, ends the game.
constexpr float kPulseScale = 1.5f;
constexpr double kPulseGrowSeconds = 0.2;
constexpr double kPulseBackSeconds = 0.4;
// Follows the pulse of the right choice, so the game ends 0.2 + 0.4 + 0.5 = 1.1 s after the tap; a
// wrong tap is over after 0.6 s.
constexpr double kRightAnswerRest = 0.5;
constexpr int kFlowerBursts = 25;
constexpr double kFlowerInterval = 0.08;
constexpr int kFlowerParticles = 230;
constexpr float kFlowerSeconds = 1.0f;
constexpr float kFlowerLife = 1.5f;
constexpr float kFlowerSpeed = 120;
constexpr float kFlowerScaleHeight = 640;  // the bursts are drawn for a screen this high
constexpr int kRightSounds = 3;
constexpr const char* kWrongSound = "snd/wrong_0.mp3";
constexpr const char* kWinSound = "snd/win.wav";

// A node file's sound beside it: the path without ".csb".
std::string soundBeside(const std::string& nodeFile, const char* extension) {
    // Cuts the last four characters, so the path must end in an extension of that length:
    // char_d2.csb becomes char_d2.mp3.
    return nodeFile.substr(0, nodeFile.size() - 4) + extension;
}

// Searches the first count entries and no further. The candidate itself already sits at index
// count, so a wider search would find it and refuse each draw.
bool drawnBefore(const std::array<int, AlphabetTestScene::kChoices>& entries, int count,
                 int entry) {
    return std::find(entries.begin(), entries.begin() + count, entry) != entries.begin() + count;
}

}  // namespace

// Stretches each axis by its own factor, so the picture's proportions are not kept: 400 x 100 on a
// 1280 x 720 screen is scaled by 3.2 and 2.16, with its centre at (640, 612).
AlphabetTestScene::BoardLayout AlphabetTestScene::boardLayout(engine::Size visibleSize,
                                                              engine::Size boardPicture) {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    BoardLayout layout;
    layout.scale = {w / boardPicture.width, kBoardHeightOfScreen * h / boardPicture.height};
    const float boardWidth = w;
    const float boardHeight = kBoardHeightOfScreen * h;
    const float drop = std::min(kBoardDropLimit * h, boardHeight / 2);
    layout.centre = {w / 2, h - drop};
    layout.captionRect = {layout.centre.x - kCaptionLeftOfBoard * boardWidth,
                          layout.centre.y - kCaptionBelowCentre * boardHeight,
                          kCaptionWidthOfBoard * boardWidth, kCaptionHeightOfBoard * boardHeight};
    return layout;
}

// Shares out evenly what the cells leave free: four gaps across, and three from the screen's
// bottom up to the caption area. Letters on 1280 x 720 have cells of 180, gaps of (1280 - 540) / 4
// = 185 and row gaps of (516.3 - 360) / 3 = 52.1. The gaps are not clamped, so on a screen
// narrower than three cells they turn negative and the columns overlap.
AlphabetTestScene::ChoiceLayout AlphabetTestScene::choiceLayout(engine::Size visibleSize,
                                                                const engine::Rect& captionRect,
                                                                int questionKind) {
    const ChoiceRow& row = questionKind == kFindLetter ? kLetterChoices : kPictureChoices;
    const float w = visibleSize.width;
    ChoiceLayout layout;
    const float c = row.cellOfScreen * visibleSize.height;
    const float gap = (w - 3 * c) / 4;
    const float rowGap = (captionRect.origin.y - 2 * c) / 3;
    const float columns[] = {w / 2 - (c + gap), w / 2, w / 2 + (c + gap)};
    // For letters this gives 90 + 52.1 = 142.1 and 270 + 104.2 = 374.2.
    const float rows[] = {row.lowerRowLift * c + rowGap, (row.lowerRowLift + 1) * c + 2 * rowGap};
    for (int slot = 0; slot < kChoices; ++slot)
        layout.slots[slot] = {columns[slot % 3], rows[slot / 3]};
    layout.cell = c;
    layout.choiceScale = c / kChoiceDesignSize;
    return layout;
}

engine::RefPtr<engine::Scene> AlphabetTestScene::createScene() {
    return sceneWithLayer<AlphabetTestScene>();
}

engine::RefPtr<AlphabetTestScene> AlphabetTestScene::create() {
    return engine::createNode<AlphabetTestScene>();
}

AlphabetTestScene::AlphabetTestScene()
    // The scene claims every touch and judges it when it ends.
    : frame(*this,
            testFrameSettings(TestGame::AlphabetTest, kEntry.name, &AlphabetTestScene::createScene,
                              {.ended = [this](engine::Touch& t) { judgeTap(t); }})) {}

// The order matters: createTestWithIndex places the choices by captionRect, which buildBoard sets,
// and puts them into the game node, which has to be there by then. When the base class fails,
// nothing is built.
bool AlphabetTestScene::init() {
    if (!Layer::init())
        return false;
    frame.readScreen();
    frame.buildBackground();
    frame.addGameNode();
    frame.buildButtons();
    buildBoard();
    // The scene's first draw; the kind is the second. The remainder is taken while the number is
    // unsigned, so the index is 0 to 28 and cannot be negative.
    const uint32_t letter = engine::random32();
    createTestWithIndex(static_cast<int>(letter % kLetterCount));
    frame.attachListeners();
    // The interstitial is asked for only once the question stands.
    frame.requestInterstitial();
    return true;
}

void AlphabetTestScene::buildBoard() {
    auto board = engine::Sprite::create(kBoardPicture);
    const BoardLayout layout = boardLayout(frame.getVisibleSize(), board->getContentSize());
    board->setScaleX(layout.scale.x);
    board->setScaleY(layout.scale.y);
    board->setPosition(layout.centre);
    // A bare pointer: the board lives on as a child of the layer, outside the game node, so
    // clearing a question leaves it standing.
    letterBoard = board.get();
    addChild(board, kBoardZ);
    captionRect = layout.captionRect;
    auto& audio = engine::AudioEngine::instance();
    for (const char* voice : kQuestionVoices)
        audio.preloadEffect(voice);
}

// Silences and clears what an earlier question left before it builds the new one. Its draws come
// in a fixed order: the kind, the entries, then the shuffle.
void AlphabetTestScene::createTestWithIndex(int letterIndex) {
    engine::AudioEngine::instance().stopAllEffects();
    frame.setTouchable(false);
    // Set before the entries are drawn, because pictureHasLetter compares against it.
    currentLetter = letterIndex;
    frame.getGameNode().removeAllChildren(true);
    const uint32_t kind = engine::random32();
    questionKind = static_cast<int>(kind % 3);

    std::array<int, kChoices> entries{};
    if (questionKind == kFindLetter)
        drawLetterChoices(entries);
    else
        drawPictureChoices(entries);
    shuffle(entries);
    // The draws put the right choice at index 0 and let no second one in, so exactly one entry
    // passes here. It is looked up after the shuffle because the swaps do not track it.
    for (int slot = 0; slot < kChoices; ++slot) {
        const bool right =
            questionKind == kFindLetter
                ? entries[slot] == currentLetter
                : pictureHasLetter(entries[slot]) == (questionKind == kFindPictureWithLetter);
        if (right)
            answerSlot = slot;
    }
    popInChoices(entries);
    scheduleQuestionVoices(drawCaption());
}

void AlphabetTestScene::drawLetterChoices(std::array<int, kChoices>& entries) {
    entries[0] = currentLetter;
    for (int k = 1; k < kChoices; ++k) {
        do {
            const uint32_t draw = engine::random32();
            entries[k] = static_cast<int>(draw % kLetterCount);
        } while (drawnBefore(entries, k, entries[k]));
    }
}

// The draws repeat until they find what they look for; every letter is in at
// least five of the example words and missing from at least five, so they
// always do.
void AlphabetTestScene::drawPictureChoices(std::array<int, kChoices>& entries) {
    // The right picture must agree with this flag and the five others must not, so the first loop
    // draws again on != and the second on ==.
    const bool rightHasLetter = questionKind == kFindPictureWithLetter;
    do {
        const uint32_t draw = engine::random32();
        entries[0] = static_cast<int>(draw % kPictureCount);
    } while (pictureHasLetter(entries[0]) != rightHasLetter);
    // K, for one, is in just five of the words. Asked for the picture without it, this loop has to
    // go on until it has drawn all five of them.
    for (int k = 1; k < kChoices; ++k) {
        do {
            const uint32_t draw = engine::random32();
            entries[k] = static_cast<int>(draw % kPictureCount);
        } while (pictureHasLetter(entries[k]) == rightHasLetter ||
                 drawnBefore(entries, k, entries[k]));
    }
}

bool AlphabetTestScene::pictureHasLetter(int picture) const {
    return isRed(currentLetter, getCharNameVi(picture / 4, picture % 4 + 1));
}

// Takes exactly six draws, one for each slot, and swaps the slot with any of the six, itself
// included: a 5 drawn for slot 0 exchanges the first and the last entry.
void AlphabetTestScene::shuffle(std::array<int, kChoices>& entries) {
    for (int k = 0; k < kChoices; ++k) {
        const uint32_t draw = engine::random32();
        std::swap(entries[k], entries[draw % kChoices]);
    }
}

void AlphabetTestScene::popInChoices(const std::array<int, kChoices>& entries) {
    const ChoiceLayout layout = choiceLayout(frame.getVisibleSize(), captionRect, questionKind);
    engine::Node& gameNode = frame.getGameNode();
    for (int slot = 0; slot < kChoices; ++slot) {
        const int entry = entries[slot];
        auto choice = engine::NodeFile::load(questionKind == kFindLetter
                                                 ? getCharName(entry, 0)
                                                 : getCharName(entry / 4, entry % 4 + 1));
        choice->setPosition(layout.slots[slot]);
        choice->setScale(0);
        gameNode.addChild(choice, kChoiceZ, kChoiceTag + slot);
        engine::RefPtr<engine::Action> shown;
        if (questionKind == kFindLetter) {
            shown = engine::CallFunc::create([this, slot] { onChoiceShown(slot); });
        } else {
            const engine::Node* picture = choice.get();
            // layout and entries are copied, as the callback runs after this method has returned.
            // The picture can stay a bare pointer, being the very node that runs the action.
            shown = engine::CallFunc::create([this, slot, layout, picture, entries] {
                drawChoiceWords(slot, layout, *picture, entries);
            });
        }
        // EaseBackOut overshoots the scale and then settles on it. The callback comes after that,
        // so it finds the choice at its final size.
        choice->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kPopInterval * slot),
             engine::EaseBackOut::create(engine::ScaleTo::create(kPopSeconds, layout.choiceScale)),
             shown}));
    }
}

void AlphabetTestScene::onChoiceShown(int slot) {
    if (slot == kChoices - 1)
        frame.setTouchable(true);
}

void AlphabetTestScene::drawChoiceWords(int slot, const ChoiceLayout& layout,
                                        const engine::Node& picture,
                                        const std::array<int, kChoices>& pictures) {
    if (slot != kChoices - 1)
        return;
    frame.setTouchable(true);
    // The picture has finished growing, so this is 0.8 x 0.6336 = 0.507 on a screen 720 high; read
    // during the growth it would be wrong.
    const float scale = kWordScaleOfPicture * picture.getScale();
    for (int j = 0; j < kChoices; ++j) {
        const int p = pictures[j];
        drawChoiceWord(getCharNameVi(p / 4, p % 4 + 1), layout.slots[j], layout.cell, scale);
    }
}

// The glyphs run to the right from the row's position, so half the scaled length is taken off to
// centre the word under its picture. That length is known only once drawGlyphRow has run, which is
// why the row is placed after it is filled.
void AlphabetTestScene::drawChoiceWord(const std::string& word, Vec2 slot, float cell,
                                       float scale) {
    auto row = engine::Node::create();
    frame.getGameNode().addChild(row, kTextZ);
    // The letters of the tested letter are not marked: that is the question.
    const GlyphLookup lookOf = [this](const std::string& token) -> std::optional<GlyphLook> {
        const int glyph = getCharIndex(token);
        if (glyph == -1)
            return std::nullopt;
        return GlyphLook{glyphFrameName(kWordFamily, glyph, false), kWordColor};
    };
    const float length = drawGlyphRow(*row, word, lookOf, kWordGlyphDrop);
    row->setPosition(slot.x - 0.5f * length * scale, slot.y - kWordBelowSlot * cell);
    row->setScale(0);
    row->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(kWordPopSeconds, scale)));
}

engine::Node& AlphabetTestScene::drawCaption() {
    const CaptionRow& caption = kCaptions[questionKind];
    auto row = engine::Node::create();
    frame.getGameNode().addChild(row, kTextZ);
    const GlyphLookup lookOf = [this,
                                &caption](const std::string& token) -> std::optional<GlyphLook> {
        const bool letter = token == kLetterToken;
        const int glyph =
            getCharIndex(letter ? std::string(kCapitalLetters[currentLetter]) : token);
        if (glyph == -1)
            return std::nullopt;
        return GlyphLook{glyphFrameName(caption.glyphFamily, glyph, letter),
                         letter ? kTestedLetterColor : kCaptionColor};
    };
    const float length = drawGlyphRow(*row, caption.text, lookOf, 0);
    // Whatever its length, the caption spans the same width; a longer one is
    // written smaller.
    const engine::Size visible = frame.getVisibleSize();
    // The length is in unscaled units: on a screen 1280 wide, a run of 1440 gets 1152 / 1440 =
    // 0.8.
    row->setScale(kCaptionWidthOfScreen * visible.width / length);
    row->setPosition(kCaptionLeftOfScreen * visible.width,
                     captionRect.origin.y + captionRect.size.height / 2);
    return *row;
}

// Runs as an action of the caption, a node of this question. The second wait counts from the start
// of the question's voice, not from its end, so it must be long enough for the name not to talk
// over it.
void AlphabetTestScene::scheduleQuestionVoices(engine::Node& caption) {
    if (questionKind == kFindLetter) {
        caption.runAction(engine::Sequence::create({
            engine::DelayTime::create(kQuestionVoiceDelay),
            engine::CallFunc::create([this] { playFindLetterQuestion(); }),
            engine::DelayTime::create(kLetterNameAfterFindLetter),
            engine::CallFunc::create([this] { playLetterName(); }),
        }));
        return;
    }
    const bool withLetter = questionKind == kFindPictureWithLetter;
    caption.runAction(engine::Sequence::create({
        engine::DelayTime::create(kQuestionVoiceDelay),
        engine::CallFunc::create([this, withLetter] { playPictureQuestion(withLetter); }),
        engine::DelayTime::create(kLetterNameAfterPictureQuestion),
        engine::CallFunc::create([this] { playLetterName(); }),
    }));
}

void AlphabetTestScene::playFindLetterQuestion() {
    GameApp::playVoice(kQuestionVoices[kFindLetter]);
}

void AlphabetTestScene::playPictureQuestion(bool withLetter) {
    GameApp::playVoice(
        kQuestionVoices[withLetter ? kFindPictureWithLetter : kFindPictureWithoutLetter]);
}

void AlphabetTestScene::playLetterName() {
    GameApp::playVoice(soundBeside(getCharName(currentLetter, 0), kNameSoundExtension));
}

void AlphabetTestScene::judgeTap(const engine::Touch& touch) {
    engine::Node& gameNode = frame.getGameNode();
    // The choices' bounding boxes are in the space of their parent, so the point has to be as
    // well.
    const Vec2 point = gameNode.convertToNodeSpace(touch.getLocation());
    // Where boxes overlap, the lower slot is the one tapped.
    int slot = 0;
    engine::Node* choice = nullptr;
    for (; slot < kChoices; ++slot) {
        choice = gameNode.getChildByTag(kChoiceTag + slot);
        if (choice != nullptr && choice->getBoundingBox().containsPoint(point))
            break;
    }
    if (slot == kChoices)
        return;
    // Closed before the pulse starts: a second tap in mid-pulse would take the swollen scale for
    // the resting one and shrink back to that.
    frame.setTouchable(false);

    const bool right = slot == answerSlot;
    if (right) {
        // An action of its own on the game node, so the bursts, 2 s in all, overlap the pulse
        // instead of waiting for it.
        gameNode.runAction(engine::Repeat::create(
            engine::Sequence::create({engine::DelayTime::create(kFlowerInterval),
                                      engine::CallFunc::create([this] { flowerBurst(); })}),
            kFlowerBursts));
        const uint32_t draw = engine::random32();
        GameApp::playSound("snd/right_" + std::to_string(draw % kRightSounds) + ".mp3", true);
        GameApp::playSound(kWinSound, true);
    } else {
        GameApp::playSound(kWrongSound, true);
    }

    const float scale = choice->getScale();
    // Both targets are absolute scales: a letter goes from 0.72 to 1.08 and back. The steps are a
    // vector because the right answer adds one.
    std::vector<engine::RefPtr<engine::Action>> pulse{
        engine::ScaleTo::create(kPulseGrowSeconds, kPulseScale * scale),
        engine::ScaleTo::create(kPulseBackSeconds, scale),
    };
    if (right)
        pulse.push_back(engine::DelayTime::create(kRightAnswerRest));
    pulse.push_back(engine::CallFunc::create([this, slot] { finishAnswer(slot); }));
    choice->runAction(engine::make<engine::Sequence>(std::move(pulse)));
}

void AlphabetTestScene::finishAnswer(int slot) {
    if (slot == answerSlot) {
        // The touch stays closed: the question has been answered.
        frame.gameover();
        return;
    }
    frame.setTouchable(true);
}

// Adds one burst straight to the layer, above the game node. It is not removed here, so the bursts
// of a right answer gather among the layer's children.
void AlphabetTestScene::flowerBurst() {
    const engine::Size visible = frame.getVisibleSize();
    auto flowers = engine::ParticleSystem::createFlower(kFlowerParticles);
    flowers->setDuration(kFlowerSeconds);
    flowers->setLife(kFlowerLife);
    flowers->setSpeed(kFlowerSpeed);
    // The cast drops the fraction: 1280 gives 0 to 1279, while a screen narrower than one unit
    // passes 0, which randomBelow has to accept.
    const uint32_t x = engine::randomBelow(static_cast<uint32_t>(visible.width));
    const uint32_t y = engine::randomBelow(static_cast<uint32_t>(visible.height));
    flowers->setPosition(static_cast<float>(x), static_cast<float>(y));
    flowers->setScale(visible.height / kFlowerScaleHeight);
    addChild(flowers, kFlowerZ);
}

std::string AlphabetTestScene::getCharName(int letterIndex, int j) const {
    return tables.getCharName(letterIndex, j);
}

// This scene passes j from 1 to 4, the examples; column 0 of getCharName is the letter's own node
// file.
std::string AlphabetTestScene::getCharNameVi(int letterIndex, int j) const {
    return tables.getCharNameVi(letterIndex, j);
}

// Gives -1 for a token without a glyph, which both glyph lookups above turn into no look at all.
int AlphabetTestScene::getCharIndex(std::string text) const {
    return tables.getCharIndex(std::move(text));
}

bool AlphabetTestScene::isRed(int letterIndex, std::string text) const {
    return tables.isRed(letterIndex, std::move(text));
}

}  // namespace tandorel
