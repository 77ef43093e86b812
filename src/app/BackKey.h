#pragma once

#include "engine/input/Listeners.h"

namespace tandorel {

// Every scene takes the escape key and backspace alike as the back key.
inline bool isBackKey(engine::KeyCode key) {
    return key == engine::KeyCode::Escape || key == engine::KeyCode::Backspace;
}

}  // namespace tandorel
