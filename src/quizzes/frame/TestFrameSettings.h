#pragma once

#include "games/frame/FrameSettings.h"

namespace tandorel {

// The cards of a round, tagged from these and cleared off the board by the
// celebration: the quiz's five, the card game's nine silhouettes and its
// nine cards.
inline constexpr int kQuizCardTag = 101;
inline constexpr int kQuizCardCount = 5;
inline constexpr int kCardGameSilhouetteTag = 101;
inline constexpr int kCardGameCardTag = 151;
inline constexpr int kCardGameCardCount = 9;

// The three tests and the card game, which share one set of frame settings.
enum class TestGame {
    AlphabetTest,
    CountingTest,
    Quiz,
    CardGame,
};

// The frame settings in which the tests and the card game differ from the
// other games and from one another: where home, the back key and the end
// dialog lead (the tests by the stored play or test mode, the card game always
// to the start menu), the background, the round node's z, the buttons' sizes,
// places and z, the menu button's order and what the celebration clears off
// the board. A game adds its name, its scene and its touch handlers.
FrameSettings testFrameSettings(TestGame game);

// The same, completed with the game's name, its scene and its touch handlers.
FrameSettings testFrameSettings(TestGame game, std::string_view gameName,
                                engine::RefPtr<engine::Scene> (*createScene)(), TapRules tap);

}  // namespace tandorel
