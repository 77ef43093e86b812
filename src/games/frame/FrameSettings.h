#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "games/frame/FrameLanguages.h"

namespace tandorel {

// How a piece's local z changes when it is picked up or sent back: set to a
// value, shifted by an amount from where it is, or left alone.
struct ZRule {
    enum class Kind { Keep, Set, Shift };
    Kind kind = Kind::Keep;
    int amount = 0;

    static constexpr ZRule keep() { return {Kind::Keep, 0}; }
    static constexpr ZRule set(int z) { return {Kind::Set, z}; }
    static constexpr ZRule shift(int by) { return {Kind::Shift, by}; }
    // The z a piece at `z` gets under this rule.
    constexpr int apply(int z) const {
        switch (kind) {
            case Kind::Set:
                return amount;
            case Kind::Shift:
                return z + amount;
            case Kind::Keep:
                break;
        }
        return z;
    }
};

// Where the voice button stands, from the music button's place on the home row.
enum class VoiceButtonPlace {
    UnderMusic,         // one voice-button height below the music button
    UnderMusicByWidth,  // one voice-button width below it
    LeftOfMusic,        // on the home row, left of the music button
};

// Which box the music and voice buttons are placed by, and which of the two
// is made first (the one made later is drawn over the other and asked first
// for a touch).
enum class ButtonLayout {
    OwnBoxes,       // each by its own box; the music button first
    HomeButtonBox,  // both by the home button's box; the voice button first
};

// Where the instruction line stands and how large it may grow.
enum class InstructionPlace {
    // Centred across the screen at the height the round gives; at most
    // three quarters of the screen wide and a tenth of it high.
    AcrossScreen,
    // Centred near the top of the safe area; at most 0.7 of its width and
    // 0.08 of its height.
    TopOfSafeArea,
};

// The order in which the home button (and the back key) leaves for the start
// menu.
enum class HomeOrder {
    StartMenuFirst,  // build the start menu, stop the effects, fade, then click
    ClickFirst,      // stop the effects, click, build the start menu, fade
};

// How the home button is sized and how far it stands in from the safe area's
// top-left corner.
struct HomeButtonStyle {
    bool nineSlice = true;
    // A tenth of the screen's height wide instead of high.
    bool fitWidth = false;
    // Its centre lies this many of its own widths and heights in from the corner.
    float cornerInset = 0.6f;
    // Its local z on the layer.
    int z = 10;
};

// A two-colour gradient over the whole screen, in the platform's default direction.
struct Gradient {
    engine::Color4 start;
    engine::Color4 end;
};

// How the background picture is fitted to the screen.
enum class BackgroundFit {
    Stretch,  // each axis scaled to the screen's
    Cover,    // one scale on both axes, large enough to cover the screen
};

// What lies behind a game: the picture fitted to the screen (tagged as the
// frame's background unless told otherwise) or, when a gradient is given,
// that gradient instead.
struct BackgroundStyle {
    std::string_view picture = "res/bg_game.png";
    std::optional<Gradient> gradient = std::nullopt;
    BackgroundFit fit = BackgroundFit::Stretch;
    bool tagged = true;
};

// One frame button as a game with its own button layout sizes it: its height
// as a part of the screen's (in double precision, like the scale it gives),
// whether its picture is nine-sliced, and its z on the layer.
struct ButtonLook {
    double heightOfScreen = 0.1;
    bool nineSlice = false;
    int z = 10;
};

// The three frame buttons' boxes once scaled, and the screen they stand on.
struct ButtonBoxes {
    engine::Size visibleSize;
    engine::Rect safeArea;
    engine::Size home;
    engine::Size music;
    engine::Size voice;
};

// Where the three frame buttons' centres stand.
struct ButtonPlaces {
    engine::Vec2 home;
    engine::Vec2 music;
    engine::Vec2 voice;
};

// A game that sets its three buttons out its own way: they are made home,
// music, voice in that order, each sized by its look, then placed by `place`.
struct OwnButtonLayout {
    ButtonLook home;
    ButtonLook music;
    ButtonLook voice;
    ButtonPlaces (*place)(const ButtonBoxes& boxes) = nullptr;
};

// Where the home button, the back key and the end dialog lead.
enum class Routing {
    // Always to the start menu; next offers a random other game.
    StartMenu,
    // By the stored play or test mode: in play mode as StartMenu; in test
    // mode home and menu lead to the test menu and next repeats the test.
    Test,
};

// How the end dialog's menu button leaves.
enum class MenuOrder {
    ClickFirst,  // click, build the start menu, fade
    AsHome,      // exactly as the home button
    // As the home button in play mode; in test mode stop the effects, build
    // the test menu, fade, then click.
    AsHomeClickLastInTestMode,
};

// What the win celebration clears off `gameNode` besides its fireworks.
struct CelebrationExtras {
    // The nodes of these tags that are there shrink away.
    std::vector<int> shrinkingTags;
    // The mascot (tag kMascotTag), when it is there, walks off the top right.
    bool mascotLeaves = false;
};

// Pieces in a round, by difficulty.
struct PieceCounts {
    int normal;
    int easy;
};

// What a drag game tells the frame about its pieces and targets.
struct DragRules {
    // The length of the round's piece list.
    std::function<int()> pieceCount;
    // The target that piece `index` belongs in; none when it is not there.
    std::function<engine::Node*(int index)> targetOf;
    // Whether the piece, let go where it is, lies rightly on its target.
    std::function<bool(const engine::Node& piece, const engine::Node& target)> isRightDrop;
    // What a right drop does once the frame has raised the piece's tag.
    std::function<void(int index, engine::Node& piece, engine::Node& target)> rightAction;
};

// What a tap game tells the frame. The frame claims every touch when it
// begins and, while the touch gate is open, hands the touch's events to these;
// a touch the system cancels ends like a lifted one. An empty handler does
// nothing.
struct TapRules {
    std::function<void(engine::Touch&)> began = {};
    std::function<void(engine::Touch&)> moved = {};
    std::function<void(engine::Touch&)> ended = {};
};

// The values in which one game's frame differs from another's.
struct FrameSettings {
    // The game's class name: the next game is never this one while another is on.
    std::string_view gameName;
    // Builds a new scene of the game (replay, and the next game when none other).
    engine::RefPtr<engine::Scene> (*createScene)() = nullptr;
    // Spoken at the start of every round; empty for none.
    std::string roundVoice;
    std::span<const LanguageRow> languages = kFrameLanguages;
    // One sentence per language; empty when the game shows no instruction.
    std::span<const std::string_view> instructionTexts;
    int langIndex = kFrameLanguageIndex;
    InstructionPlace instructionPlace = InstructionPlace::AcrossScreen;
    int gameNodeZ = 99;
    int pieceTagBase = 151;
    int targetTagBase = 101;
    // Seconds from the start of a round until touches count.
    double startDelay = 1.0;
    ZRule pickZ = ZRule::set(90);
    ZRule returnZ = ZRule::set(10);
    // Added to a rightly placed piece's tag, so that no later touch finds it.
    int placedTagOffset = 20;
    PieceCounts pieceCounts{0, 0};
    // Whether every round starts with the piece scale unset, not only the first.
    bool itemScaleEveryRound = false;
    // Whether the round voice is spoken and `gameNode` emptied only while the
    // scene is in its first round; later rounds keep what the first one left.
    bool firstRoundStartOnly = false;
    BackgroundStyle background{};
    HomeButtonStyle homeButton{};
    ButtonLayout buttonLayout = ButtonLayout::OwnBoxes;
    VoiceButtonPlace voiceButton = VoiceButtonPlace::UnderMusic;
    HomeOrder homeOrder = HomeOrder::StartMenuFirst;
    // Set for a game that sizes and places its buttons itself; the home
    // button's style, the layout and the voice button's place are then unused.
    std::optional<OwnButtonLayout> ownButtons = std::nullopt;
    Routing routing = Routing::StartMenu;
    MenuOrder menuOrder = MenuOrder::ClickFirst;
    CelebrationExtras celebrationExtras = {};
    DragRules drag = {};
    // Set for a game of taps: touches go to it and `drag` is never asked.
    std::optional<TapRules> tap = std::nullopt;
};

}  // namespace tandorel
