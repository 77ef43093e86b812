#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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
    HomeButtonStyle homeButton{};
    VoiceButtonPlace voiceButton = VoiceButtonPlace::UnderMusic;
    HomeOrder homeOrder = HomeOrder::StartMenuFirst;
    DragRules drag = {};
    // Set for a game of taps: touches go to it and `drag` is never asked.
    std::optional<TapRules> tap = std::nullopt;
};

}  // namespace tandorel
