#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/Color.h"
#include "engine/Node.h"
#include "engine/Touch.h"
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

// The order in which the home button (and the back key) leaves.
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

// What lies behind a game: the picture stretched over the screen (tagged as
// the frame's background) or, when a gradient is given, that gradient instead.
struct BackgroundStyle {
    std::string_view picture = "res/bg_game.png";
    std::optional<Gradient> gradient = std::nullopt;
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
    DragRules drag = {};
    // Set for a game of taps: touches go to it and `drag` is never asked.
    std::optional<TapRules> tap = std::nullopt;
};

}  // namespace tandorel
