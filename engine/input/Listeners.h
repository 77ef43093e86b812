#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/input/Touch.h"

namespace engine {

// Hears one touch at a time. Answering true to onBegan claims the touch: the
// listener then hears its moves and its end or cancel. A swallowing listener
// that claims a touch hides it from the listeners behind it.
class TouchListener : public Ref {
  public:
    static RefPtr<TouchListener> create() { return make<TouchListener>(); }

    std::function<bool(Touch&)> onBegan;
    std::function<void(Touch&)> onMoved;
    std::function<void(Touch&)> onEnded;
    std::function<void(Touch&)> onCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool swallowsTouches() const { return swallow_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

  private:
    bool swallow_ = false;
    bool enabled_ = true;
};

// Key codes the system tells apart; the phone's back key arrives as Escape.
enum class KeyCode { Escape, Backspace, Enter, Space, Left, Right, Up, Down, Letter, Other };

class KeyboardListener : public Ref {
  public:
    static RefPtr<KeyboardListener> create() { return make<KeyboardListener>(); }

    std::function<void(KeyCode)> onPressed;
    std::function<void(KeyCode)> onReleased;
};

}  // namespace engine
