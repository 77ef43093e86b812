#pragma once

#include <functional>

#include "engine/nodes/Button.h"

namespace tandorel {

// The music switch of the menus: a button showing the stored state, which
// flips the stored switch when a touch ends on it; turning it on clicks and
// starts the music, turning it off stops the music without a click. A
// toggle given `isActive` does nothing while it answers false.
engine::RefPtr<engine::Button> createMusicToggle(std::function<bool()> isActive = {});

}  // namespace tandorel
