#pragma once

#include "engine/base/Color.h"
#include "games/frame/FrameSettings.h"

namespace tandorel {

// The two ways the games of the second series set out their buttons.
enum class SecondFrameVersion {
    ButtonsInARow,     // the voice button left of the music button
    ButtonsInAColumn,  // the voice button under the music button
};

// The light green gradient behind the season and weather games.
inline constexpr Gradient kMeadowGradient{{180, 255, 180, 255}, {230, 255, 230, 255}};

// The frame settings every game of the second series shares: Vietnamese and
// English with entry 0 shown, pieces tagged from 251 and targets from 101,
// a picked piece raised by 50 and a returned one lowered by 50, no tag
// change on a right drop (the games move placed pieces out of the round's
// node), the buttons placed by the home button's box, the instruction line
// near the top of the safe area, the home button leaving with its click
// first, and an unset piece scale at every round's start. A game adds its
// name, scene, voice, sentences and its own differences.
FrameSettings secondFrameSettings(SecondFrameVersion version);

}  // namespace tandorel
