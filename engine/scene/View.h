#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// The window view the director draws into. Its size and safe area are set by
// the host: the phone's screen, the desktop window, or a test.
class View : public Ref {
  public:
    explicit View(std::string name) : name_(std::move(name)) {}
    static RefPtr<View> create(const std::string& name) { return make<View>(name); }

    const std::string& getName() const { return name_; }
    // The part of the screen free of cut-outs, in points from the lower-left corner.
    Rect getSafeAreaRect() const;

  private:
    std::string name_;
};

}  // namespace engine
