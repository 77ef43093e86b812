/*
 * Runs a word puzzle as a small state machine held in `wordState`, which lets touches act only in
 * `kPlaying`. `init` builds the page once through `createGame`, which reads the topic's words into
 * `wordItems` and hands the first to `createItemAtIndex`; the arrows call that method again for
 * other words. Tiles, letters, shadows and picture are children of `gameNode`, so a new word
 * starts by emptying that node. Touch handlers find letters and tiles by tag and index rather than
 * by kept pointers, and a successful drop changes both tags to take the pair out of play. The last
 * letter placed moves the state to `kWordComplete` and has the word spoken once more.
 */
#include "learning/LearningGame.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/AdmobHelper.h"
#include "app/BackKey.h"
#include "app/GameApp.h"
#include "app/MusicToggle.h"
#include "app/Navigation.h"
#include "app/SceneFactory.h"
#include "app/StoredSettings.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/input/Listeners.h"
#include "engine/nodes/Button.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/NodeFile.h"
#include "engine/scene/Director.h"
#include "learning/ItemList.h"

namespace tandorel {
namespace {

// What the page is doing, as `wordState` holds it.
constexpr int32_t kCreated = 1;
constexpr int32_t kBuilding = 2;
constexpr int32_t kPlaying = 3;
// Touches do nothing in this state; paging to another word leads back to `kPlaying`.
constexpr int32_t kWordComplete = 4;

constexpr double kFadeSeconds = 0.5;
constexpr double kSpeakWordDelay = 0.2;
// Falls between the start of the letters' flight at 1.0 s and its end at 1.5 s, so a letter can be
// taken while it still moves.
constexpr double kStartPlayingDelay = 1.1;
constexpr double kFlightDelay = 1.0;
constexpr double kFlightSeconds = 0.5;
constexpr float kSpinDegrees = 360;
constexpr double kReturnSeconds = 0.2;
constexpr double kWordCompleteDelay = 1.0;
constexpr float kPictureTimelineSpeed = 0.7f;

constexpr const char* kSeaTopic = "ocean";
constexpr const char* kSeaBackground = "res/bg_sea.png";
constexpr const char* kBackground = "res/bg_game.png";
constexpr const char* kBoardPicture = "res/board_letter.png";
constexpr const char* kFont = "fonts/victoria.ttf";
constexpr const char* kClick = "res/snd/button.mp3";
constexpr const char* kLetterSoundStem = "res/items/Alphabet/char_";
constexpr std::string_view kGap = "-";
constexpr int kTileFrames = 20;

// Z orders on the layer.
constexpr int kBackgroundZ = 0;
constexpr int kBoardZ = 1;
constexpr int kHomeZ = 3;
constexpr int kGameNodeZ = 3;
constexpr int kButtonZ = 10;
// Z orders in `gameNode`.
constexpr int kTileZ = 1;
constexpr int kShadowZ = 3;
constexpr int kPictureZ = 3;
constexpr int kPlacedLetterZ = 4;
constexpr int kLetterZ = 5;
constexpr int kSlidLetterZ = 100;

// Tags in `gameNode`, plus the token's index.
constexpr int kTileTag = 50;
constexpr int kLetterTag = 100;
constexpr int kFilledTileTag = 150;
// The four bases lie 50 apart, so the ranges stay disjoint for words of up to 50 tokens. Token 3
// has tile 53 and letter 103; once filled and placed they become 153 and 203, and searches by the
// first two bases no longer find them.
constexpr int kPlacedLetterTag = 200;

// Sizes, in parts of the visible height H or width W.
constexpr float kHomeHeight = 0.1f;
constexpr float kArrowHeight = 0.12f;
// A little over half, so the arrow clears the edge: one 100 wide has its centre 52 from the safe
// area's side, leaving a margin of 2.
constexpr float kArrowInset = 0.52f;  // of the arrow's own width
constexpr float kMusicHeight = 0.09f;
constexpr float kBoardHeight = 0.45f;
// With H = 320 a board of full height 144 has its centre 53 below the top edge and reaches 19
// above it. A board only 80 high takes half its height, 40, instead and ends flush with the edge.
constexpr float kBoardTopDrop = 53.0f / 320.0f;
// Left and bottom are distances from the board's centre. The band runs from 0.443 to 0.071 of the
// board's height below the centre, and evenly 0.47 of its width to either side.
constexpr float kTileBandLeft = 0.47f, kTileBandBottom = 0.443f;
constexpr float kTileBandWidth = 0.94f, kTileBandHeight = 0.372f;
constexpr float kTileInSlot = 0.9f;
constexpr float kFontInTile = 1.1f;
constexpr float kLetterDrop = 0.05f;  // of the tile's height
constexpr int kOutlineDivisor = 25;
constexpr float kFlightLeft = 0.05f, kFlightWidth = 0.9f;
constexpr float kFlightBottom = 0.1f, kFlightHeight = 0.5f;
constexpr float kPictureSize = 0.5f;
constexpr float kPictureY = 0.3f;
constexpr float kPictureTapHalfSide = 0.18f;
constexpr float kTapDistance = 1.0f / 25.0f;

constexpr engine::Color4 kShadowText{100, 100, 100, 150};
constexpr engine::Color4 kShadowOutline{160, 160, 160, 150};
constexpr engine::Color4 kLetterOutline{255, 255, 255, 255};

// The letters of the alphabet with their sound's code and every form they
// take with a tone mark; unused form slots are empty.
struct LetterSound {
    std::string_view code;
    std::array<std::string_view, 6> upperForms;
    std::array<std::string_view, 6> lowerForms;
};
// Row order decides which sound a token of several letters gets, because the search stops at the
// first row that matches. F, J, W and Z have no row, so a token made of these alone has no sound.
constexpr std::array<LetterSound, 29> kLetterSounds{{
    {"a1", {"A", "Á", "À", "Ả", "Ã", "Ạ"}, {"a", "á", "à", "ả", "ã", "ạ"}},
    {"a2", {"Ă", "Ắ", "Ằ", "Ẳ", "Ẵ", "Ặ"}, {"ă", "ắ", "ằ", "ẳ", "ẵ", "ặ"}},
    {"a3", {"Â", "Ấ", "Ầ", "Ẩ", "Ẫ", "Ậ"}, {"â", "ấ", "ầ", "ẩ", "ẫ", "ậ"}},
    {"b", {"B"}, {"b"}},
    {"c", {"C"}, {"c"}},
    {"d", {"D"}, {"d"}},
    {"d2", {"Đ"}, {"đ"}},
    {"e1", {"E", "É", "È", "Ẻ", "Ẽ", "Ẹ"}, {"e", "é", "è", "ẻ", "ẽ", "ẹ"}},
    {"e2", {"Ê", "Ế", "Ề", "Ể", "Ễ", "Ệ"}, {"ê", "ế", "ề", "ể", "ễ", "ệ"}},
    {"g", {"G"}, {"g"}},
    {"h", {"H"}, {"h"}},
    {"i", {"I", "Í", "Ì", "Ỉ", "Ĩ", "Ị"}, {"i", "í", "ì", "ỉ", "ĩ", "ị"}},
    {"k", {"K"}, {"k"}},
    {"l", {"L"}, {"l"}},
    {"m", {"M"}, {"m"}},
    {"n", {"N"}, {"n"}},
    {"o1", {"O", "Ó", "Ò", "Ỏ", "Õ", "Ọ"}, {"o", "ó", "ò", "ỏ", "õ", "ọ"}},
    {"o2", {"Ô", "Ố", "Ồ", "Ổ", "Ỗ", "Ộ"}, {"ô", "ố", "ồ", "ổ", "ỗ", "ộ"}},
    {"o3", {"Ơ", "Ớ", "Ờ", "Ở", "Ỡ", "Ợ"}, {"ơ", "ớ", "ờ", "ở", "ỡ", "ợ"}},
    {"p", {"P"}, {"p"}},
    {"q", {"Q"}, {"q"}},
    {"r", {"R"}, {"r"}},
    {"s", {"S"}, {"s"}},
    {"t", {"T"}, {"t"}},
    {"u1", {"U", "Ú", "Ù", "Ủ", "Ũ", "Ụ"}, {"u", "ú", "ù", "ủ", "ũ", "ụ"}},
    {"u2", {"Ư", "Ứ", "Ừ", "Ử", "Ữ", "Ự"}, {"ư", "ứ", "ừ", "ử", "ữ", "ự"}},
    {"v", {"V"}, {"v"}},
    {"x", {"X"}, {"x"}},
    {"y", {"Y", "Ý", "Ỳ", "Ỷ", "Ỹ", "Ỵ"}, {"y", "ý", "ỳ", "ỷ", "ỹ", "ỵ"}},
}};

// The first letter, in table order, one of whose forms occurs in the token.
const LetterSound* letterWithFormIn(const std::string& token, bool upperCase) {
    for (const LetterSound& letter : kLetterSounds) {
        for (std::string_view form : upperCase ? letter.upperForms : letter.lowerForms) {
            // Searching for an empty string succeeds at position 0, so without the first test an
            // unused slot would match every token.
            if (!form.empty() && token.find(form) != std::string::npos)
                return &letter;
        }
    }
    return nullptr;
}

// The sound beside a picture; none for a name too short to hold the extension.
std::string soundBeside(const std::string& picture) {
    constexpr size_t kExtension = 4;
    // Four characters are cut whatever they are, so the name must end in a dot and three letters:
    // "cat.csb" becomes "cat.mp3".
    if (picture.size() < kExtension)
        return {};
    return picture.substr(0, picture.size() - kExtension) + ".mp3";
}

// An empty path is how `soundBeside` reports that there is no sound, and it is passed over here.
void playEffect(const std::string& path) {
    if (!path.empty())
        GameApp::playSound(path, true);
}

std::string topicForPage(int32_t page) {
    // A stored page outside the table falls back to the first topic, which keeps the index below
    // within bounds.
    if (page < 0 || page >= static_cast<int32_t>(LearningGame::learnTopics.size()))
        return std::string(LearningGame::learnTopics[0]);
    return std::string(LearningGame::learnTopics[page]);
}

// A button scaled so that its height is the given one.
engine::RefPtr<engine::Button> buttonOfHeight(const std::string& normal, const std::string& pressed,
                                              float height) {
    auto button = engine::Button::create(normal, pressed);
    // One factor serves both axes, so the proportions stay; the picture must have a height above
    // zero.
    button->setScale(height / button->getContentSize().height);
    return button;
}

// Reacts to the touch's end event alone, so pressing, moving and cancelling do not run the
// handler.
void onEnded(engine::Button& button, std::function<void()> handler) {
    button.addTouchEventListener(
        [handler = std::move(handler)](engine::Button*, engine::Button::TouchEvent event) {
            if (event == engine::Button::TouchEvent::Ended)
                handler();
        });
}

// The size as drawn, in the parent's units. The absolute values matter for the mirrored arrow,
// whose negative x scale would otherwise give a negative width and push it past the edge.
engine::Size scaledSize(const engine::Node& node) {
    const engine::Size size = node.getContentSize();
    return {size.width * std::abs(node.getScaleX()), size.height * std::abs(node.getScaleY())};
}

}  // namespace

engine::RefPtr<engine::Scene> LearningGame::createScene() {
    return sceneWithLayer<LearningGame>();
}

// "c á" gives "C" and "á", while a lone "c" stays "c". The result has at least one token, since an
// empty name yields one empty token, and two spaces in a row yield an empty token between them.
std::vector<std::string> LearningGame::tokensOf(const std::string& nameVi) {
    std::vector<std::string> tokens;
    size_t from = 0;
    for (size_t space = nameVi.find(' '); space != std::string::npos;
         space = nameVi.find(' ', from)) {
        tokens.push_back(nameVi.substr(from, space - from));
        from = space + 1;
    }
    tokens.push_back(nameVi.substr(from));
    // A word of one tile keeps its letter as written.
    if (tokens.size() > 1) {
        // Both rows share their positions, so the index found in the lower row picks the capital
        // in the upper one. A first letter outside the lower row, such as one with a tone mark,
        // stays as written.
        const auto& lower = keyboardTable[1];
        auto found = std::find(lower.begin(), lower.end(), tokens.front());
        if (found != lower.end())
            tokens.front() = keyboardTable[0][found - lower.begin()];
    }
    return tokens;
}

std::string LearningGame::isRed(int, const std::string& token) {
    // The whole table is tried with capitals before any small letter: "Th" gives "t", although "h"
    // comes earlier in the table.
    const LetterSound* letter = letterWithFormIn(token, true);
    if (letter == nullptr)
        letter = letterWithFormIn(token, false);
    if (letter == nullptr)
        return {};
    // The ".csb" ending is there to be swapped by `soundBeside`; "ế" gives the stem plus "e2.csb",
    // and so the sound "e2.mp3".
    return kLetterSoundStem + std::string(letter->code) + ".csb";
}

bool LearningGame::init() {
    wordState = kCreated;
    if (!Layer::init())
        return false;
    visibleSize = engine::Director::instance().getVisibleSize();
    safeArea = GameApp::getSafeAreaRect();
    createGame();

    auto touches = engine::TouchListener::create();
    touches->onBegan = [this](engine::Touch& touch) { return onTouchBegan(touch); };
    touches->onMoved = [this](engine::Touch& touch) { onTouchMoved(touch); };
    touches->onEnded = [this](engine::Touch& touch) { onTouchEnded(touch); };
    // A cancelled touch ends like a lifted finger, so a held letter is either placed or sent back
    // and never stays selected.
    touches->onCancelled = [this](engine::Touch& touch) { onTouchEnded(touch); };
    addTouchListener(touches);
    auto keys = engine::KeyboardListener::create();
    keys->onReleased = [this](engine::KeyCode key) {
        if (isBackKey(key))
            backToLearnMenu();
    };
    addKeyboardListener(keys);

    showAds = true;
    AdmobHelper::loadInterstitial();
    return true;
}

void LearningGame::createGame() {
    wordState = kBuilding;
    topic = topicForPage(readSetting(settings::kLearnPage));

    auto background = engine::Sprite::create(topic == kSeaTopic ? kSeaBackground : kBackground);
    const engine::Size backgroundSize = background->getContentSize();
    // Each axis has its own factor, so the picture covers the whole view, stretched where its
    // proportions differ.
    background->setScale(visibleSize.width / backgroundSize.width,
                         visibleSize.height / backgroundSize.height);
    background->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    addChild(background, kBackgroundZ);

    addButtons();
    // Sets `tileRect`, which the first word's layout reads, so it has to come before
    // `createItemAtIndex`.
    addLetterBoard();

    gameNode = engine::Node::create();
    addChild(gameNode, kGameNodeZ);

    // The entries are handed over during this call, so `wordItems` is complete when the first word
    // is shown. Values are copied into the item because an entry does not outlive its callback.
    readItemList("res/items/" + topic + "/" + topic + ".xml", "item",
                 [this](const ItemEntry& entry) {
                     _ItemInfo item;
                     item.name = entry.attribute("name");
                     item.name_vi = entry.attribute("name_vi");
                     item.tokens = tokensOf(item.name_vi);
                     item.file = entry.attribute("file");
                     wordItems.push_back(std::move(item));
                 });
    createItemAtIndex(0);
}

void LearningGame::addButtons() {
    const float h = visibleSize.height;
    const engine::Vec2 safeTopLeft{safeArea.minX(), safeArea.maxY()};

    auto homeButton = buttonOfHeight("res/btn_home.png", "res/btn_homes.png", kHomeHeight * h);
    const engine::Size home = scaledSize(*homeButton);
    homeButton->setPosition(safeTopLeft.x + home.width / 2, safeTopLeft.y - home.height / 2);
    onEnded(*homeButton, [this] { backToLearnMenu(); });
    addChild(homeButton, kHomeZ);

    auto nextItemButton =
        buttonOfHeight("res/btn_previous.png", "res/btn_previouss.png", kArrowHeight * h);
    // Mirrored, the arrow points forward.
    nextItemButton->setScaleX(-nextItemButton->getScaleX());
    nextItemButton->setPosition(safeArea.maxX() - kArrowInset * scaledSize(*nextItemButton).width,
                                safeArea.midY());
    onEnded(*nextItemButton, [this] { showNextItem(); });
    addChild(nextItemButton, kButtonZ);

    auto previousItemButton =
        buttonOfHeight("res/btn_previous.png", "res/btn_previouss.png", kArrowHeight * h);
    previousItemButton->setPosition(
        safeArea.minX() + kArrowInset * scaledSize(*previousItemButton).width, safeArea.midY());
    onEnded(*previousItemButton, [this] { showPreviousItem(); });
    addChild(previousItemButton, kButtonZ);

    auto musicButton = createMusicToggle();
    musicButton->setScale(kMusicHeight * h / musicButton->getContentSize().height);
    // Placed by the home button's size, so the two corners match.
    musicButton->setPosition(safeArea.maxX() - home.width / 2, safeTopLeft.y - home.height / 2);
    addChild(musicButton, kButtonZ);
}

void LearningGame::addLetterBoard() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    letterBoard = engine::Sprite::create(kBoardPicture);
    const engine::Size size = letterBoard->getContentSize();
    // The smaller factor wins, so the board is neither higher than 0.45 H nor wider than the view.
    letterBoard->setScale(std::min(kBoardHeight * h / size.height, w / size.width));
    const engine::Size board = scaledSize(*letterBoard);
    // A tall board reaches over the top edge; a low one hangs from it.
    letterBoard->setPosition(w / 2, h - std::min(kBoardTopDrop * h, board.height / 2));
    addChild(letterBoard, kBoardZ);

    const engine::Vec2 center = letterBoard->getPosition();
    tileRect = {center.x - kTileBandLeft * board.width, center.y - kTileBandBottom * board.height,
                kTileBandWidth * board.width, kTileBandHeight * board.height};
}

void LearningGame::createItemAtIndex(int index) {
    // Cancels a pending last speaking of the word before.
    stopAllActions();
    wordState = kBuilding;
    // With an empty list the page stays in `kBuilding`. That keeps the touch handlers from reading
    // `wordItems[currentItem]`, which would not exist.
    if (index < 0 || index >= static_cast<int>(wordItems.size()))
        return;

    gameNode->removeAllChildren();
    currentItem = index;
    _ItemInfo& item = wordItems[index];
    // Words come round again when paging. A count carried over would lower the number of letters
    // needed, and the word would complete too early.
    item.dashCount = 0;

    const int n = static_cast<int>(item.tokens.size());
    const auto g = static_cast<float>(std::count(item.name_vi.begin(), item.name_vi.end(), '-'));
    // A gap takes half a slot: "b - c" has three tokens and one gap, so 2.5 slots. The gaps are
    // counted in the text, so the sum fits the row when each hyphen is a token of its own.
    const float slots = static_cast<float>(n) - g / 2;
    float w = tileRect.size.width / slots;
    float x = tileRect.minX();
    // A random start with consecutive frames gives neighbouring tiles different pictures; from 18
    // the row runs 18, 19, 0, 1.
    const uint32_t firstFrame = engine::random32() % kTileFrames;

    for (int i = 0; i < n; ++i) {
        const std::string& token = item.tokens[i];
        if (token == kGap) {
            item.dashCount += 1;
            x += w / 2;
            continue;
        }
        // Uses the token's index, gaps included, so that tile, letter and token share one number.
        auto tile = engine::Sprite::createWithSpriteFrameName(
            "bg_letter_" + std::to_string((firstFrame + i) % kTileFrames) + ".png");
        const engine::Size frame = tile->getContentSize();
        tile->setScale(
            std::min(kTileInSlot * w / frame.width, tileRect.size.height / frame.height));
        const engine::Size tileSize = scaledSize(*tile);
        if (i == 0) {
            // The first tile sets the slot and centres the row on the screen.
            w = tileSize.width / kTileInSlot;
            x = (visibleSize.width - slots * w) / 2;
        }
        const engine::Vec2 tileCenter{x + w / 2, tileRect.midY()};
        tile->setPosition(tileCenter);
        gameNode->addChild(tile, kTileZ, kTileTag + i);
        addLetter(i, token, tileCenter, tileSize.height);
        x += w;
    }

    // Measured from the same moment as the letters' delays, so play opens 0.4 s before they land.
    gameNode->runAction(engine::Sequence::create({
        engine::DelayTime::create(kStartPlayingDelay),
        engine::CallFunc::create([this] { startPlaying(); }),
    }));
    addPicture(item);
    placedCount = 0;
    // Drops any selection from the word before, whose index would otherwise point at a letter of
    // the new one.
    selectedIndex = -1;
    gameNode->runAction(engine::Sequence::create({
        engine::DelayTime::create(kSpeakWordDelay),
        engine::CallFunc::create([this] { speakWord(); }),
    }));
}

// Lays a coloured letter over a grey copy on the tile, then sends the coloured one off. Only the
// letter gets a tag, so touches cannot pick up the shadow.
void LearningGame::addLetter(int i, const std::string& token, engine::Vec2 tileCenter,
                             float tileHeight) {
    const int fontSize = static_cast<int>(kFontInTile * tileHeight);
    // Whole-number division: size 110 gives an outline of 4, and a size below 25 gives 0.
    const int outline = fontSize / kOutlineDivisor;
    const engine::Vec2 center{tileCenter.x, tileCenter.y - kLetterDrop * tileHeight};

    auto letter = engine::Label::createWithTTF(token, kFont, fontSize);
    const auto red = static_cast<uint8_t>(engine::random32() % 256);
    const auto green = static_cast<uint8_t>(engine::random32() % 256);
    const auto blue = static_cast<uint8_t>(engine::random32() % 256);
    letter->setTextColor({red, green, blue, 255});
    letter->setPosition(center);
    gameNode->addChild(letter, kLetterZ, kLetterTag + i);
    letter->enableOutline(kLetterOutline, outline);

    // Stays on the tile, so that the tile shows its letter in grey once the letter has gone.
    auto shadow = engine::Label::createWithTTF(token, kFont, fontSize);
    shadow->setTextColor(kShadowText);
    shadow->setPosition(center);
    gameNode->addChild(shadow, kShadowZ);
    shadow->enableOutline(kShadowOutline, outline);

    const float w = visibleSize.width;
    const float h = visibleSize.height;
    // The letter's centre lands between 5% and 95% of the width and, below, between 10% and 60% of
    // the height, which keeps it on screen.
    const float targetX =
        kFlightLeft * w +
        static_cast<float>(engine::randomBelow(static_cast<uint32_t>(kFlightWidth * w)));
    const float targetY =
        kFlightBottom * h +
        static_cast<float>(engine::randomBelow(static_cast<uint32_t>(kFlightHeight * h)));
    // Turning and moving are two actions with equal delay and length, so they run side by side and
    // finish together.
    letter->runAction(engine::Sequence::create({
        engine::DelayTime::create(kFlightDelay),
        engine::RotateBy::create(kFlightSeconds, kSpinDegrees),
    }));
    letter->runAction(engine::Sequence::create({
        engine::DelayTime::create(kFlightDelay),
        engine::MoveTo::create(kFlightSeconds, {targetX, targetY}),
    }));
}

void LearningGame::addPicture(const _ItemInfo& item) {
    auto picture = engine::NodeFile::load(item.file);
    const engine::Rect box = picture->getBoundingBox();
    const float larger = std::max(box.size.width, box.size.height);
    // A picture that measures nothing (its file is missing) keeps its scale.
    if (larger > 0) {
        // The box already includes the scale set in the file, so the factor multiplies that scale.
        // With H = 600 and a box of 200 by 400 it is 300 / 400 = 0.75.
        const float factor = kPictureSize * visibleSize.height / larger;
        picture->setScale(picture->getScaleX() * factor, picture->getScaleY() * factor);
    }
    picture->setPosition(visibleSize.width / 2, kPictureY * visibleSize.height);
    auto timeline = engine::NodeFile::createTimeline(item.file);
    picture->runAction(timeline);
    timeline->gotoFrameAndPlay(0, true);
    timeline->setTimeSpeed(kPictureTimelineSpeed);
    gameNode->addChild(picture, kPictureZ);
}

void LearningGame::speakWord() {
    playEffect(soundBeside(wordItems[currentItem].file));
}

void LearningGame::startPlaying() {
    wordState = kPlaying;
}

void LearningGame::gameover() {
    speakWord();
}

void LearningGame::backToLearnMenu() {
    if (showAds)
        AdmobHelper::showInterstitial();
    GameApp::playSound(kClick, true);
    engine::Director::instance().replaceScene(createLearnMenuScene(), kFadeSeconds);
}

void LearningGame::showNextItem() {
    GameApp::playSound(kClick, true);
    const int count = static_cast<int>(wordItems.size());
    // The remainder needs a count above zero, so a topic without words only plays the click here.
    // With five words, index 4 goes on to 0.
    if (count > 0)
        createItemAtIndex((currentItem + 1) % count);
    if (showAds)
        AdmobHelper::showInterstitial();
}

void LearningGame::showPreviousItem() {
    GameApp::playSound(kClick, true);
    const int count = static_cast<int>(wordItems.size());
    // Adding the count first keeps the sum from going negative: with five words, index 0 gives 4 %
    // 5 = 4, where -1 % 5 would be -1 and be turned down.
    if (count > 0)
        createItemAtIndex((currentItem + count - 1) % count);
    if (showAds)
        AdmobHelper::showInterstitial();
}

// Where letters overlap, the lowest token index wins, not the one drawn on top. Needs a valid
// `currentItem`, which `kPlaying` guarantees.
int LearningGame::letterAt(engine::Vec2 point) const {
    const int n = static_cast<int>(wordItems[currentItem].tokens.size());
    for (int i = 0; i < n; ++i) {
        const engine::Node* letter = gameNode->getChildByTag(kLetterTag + i);
        if (letter != nullptr && letter->getBoundingBox().containsPoint(point))
            return i;
    }
    return -1;
}

// The index must come from `letterAt`, since the letter is used without a check for null.
void LearningGame::takeLetter(int index) {
    selectedIndex = index;
    // A letter still flying or on its way back would be pulled out of the
    // child's hand by its own movement: it stops, upright, where it is.
    engine::Node* letter = gameNode->getChildByTag(kLetterTag + index);
    letter->stopAllActions();
    letter->setRotation(0);
}

bool LearningGame::onTouchBegan(engine::Touch& touch) {
    if (wordState != kPlaying)
        return true;
    const int index = letterAt(gameNode->convertToNodeSpace(touch.getLocation()));
    if (index >= 0)
        takeLetter(index);
    maxTouchDistance = 0;
    return true;
}

void LearningGame::onTouchMoved(engine::Touch& touch) {
    if (wordState != kPlaying)
        return;
    // Keeps the farthest distance, not the last one, so a finger that wanders off and returns does
    // not count as a tap.
    maxTouchDistance =
        std::max(maxTouchDistance, (touch.getLocation() - touch.getStartLocation()).length());
    const engine::Vec2 point = gameNode->convertToNodeSpace(touch.getLocation());
    // A touch that began beside the letters picks up the first one it slides over. That letter is
    // raised above the others and starts to follow with the next move.
    if (selectedIndex < 0) {
        const int index = letterAt(point);
        if (index >= 0) {
            takeLetter(index);
            gameNode->getChildByTag(kLetterTag + index)->setLocalZOrder(kSlidLetterZ);
        }
        return;
    }
    if (engine::Node* letter = gameNode->getChildByTag(kLetterTag + selectedIndex)) {
        const engine::Vec2 previous = gameNode->convertToNodeSpace(touch.getPreviousLocation());
        // Adding the finger's step, instead of jumping to its position, keeps the letter at the
        // same offset from the finger.
        letter->setPosition(letter->getPosition() + (point - previous));
    }
}

void LearningGame::onTouchEnded(engine::Touch& touch) {
    if (wordState != kPlaying)
        return;
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    // A square of side 0.36 H around the picture's centre, whatever the picture's own shape; with
    // H = 1000 it spans 120 to 480 in height.
    const engine::Rect pictureSquare{w / 2 - kPictureTapHalfSide * h,
                                     kPictureY * h - kPictureTapHalfSide * h,
                                     2 * kPictureTapHalfSide * h, 2 * kPictureTapHalfSide * h};
    if (selectedIndex < 0 && maxTouchDistance < kTapDistance * h &&
        pictureSquare.containsPoint(touch.getLocation()))
        speakWord();
    if (selectedIndex >= 0) {
        if (engine::Node* letter = gameNode->getChildByTag(kLetterTag + selectedIndex))
            dropLetter(*letter, gameNode->convertToNodeSpace(touch.getStartLocation()));
    }
    // Needed after a miss, where `dropLetter` leaves the selection standing.
    selectedIndex = -1;
}

void LearningGame::dropLetter(engine::Node& letter, engine::Vec2 touchStart) {
    const _ItemInfo& item = wordItems[currentItem];
    const std::string& token = item.tokens[selectedIndex];
    const int n = static_cast<int>(item.tokens.size());
    for (int i = 0; i < n; ++i) {
        // Compares the text, not the index, so in a word with the same letter twice either copy
        // fits either tile.
        if (item.tokens[i] != token)
            continue;
        engine::Node* tile = gameNode->getChildByTag(kTileTag + i);
        // The tile's centre must lie inside the letter's box; merely touching the tile's edge is
        // not enough. A tile already filled has lost this tag and comes back as null.
        if (tile == nullptr || !letter.getBoundingBox().containsPoint(tile->getPosition()))
            continue;
        playEffect(soundBeside(isRed(0, token)));
        letter.setLocalZOrder(kPlacedLetterZ);
        // The same drop as in `addLetter`, so the placed letter covers its grey shadow exactly.
        letter.setPosition(tile->getPositionX(),
                           tile->getPositionY() - kLetterDrop * scaledSize(*tile).height);
        // Has to happen before `selectedIndex` is cleared, as the new tag is built from it.
        letter.setTag(kPlacedLetterTag + selectedIndex);
        tile->setTag(kFilledTileTag + i);
        selectedIndex = -1;
        placedCount += 1;
        // Gaps have no letter to place: three tokens with one gap are complete after two letters.
        if (placedCount >= n - item.dashCount) {
            wordState = kWordComplete;
            // Runs on the layer, not on `gameNode`, so that `stopAllActions` in
            // `createItemAtIndex` can cancel it when the child pages on within the second.
            runAction(engine::Sequence::create({
                engine::DelayTime::create(kWordCompleteDelay),
                engine::CallFunc::create([this] { gameover(); }),
            }));
        }
        return;
    }
    letter.setLocalZOrder(kLetterZ);
    // The letter goes back to where the finger first came down, which is near its old place but,
    // for a letter picked up by sliding, the start of the slide.
    letter.runAction(engine::MoveTo::create(kReturnSeconds, touchStart));
}

}  // namespace tandorel
