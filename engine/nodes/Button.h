#pragma once

#include <functional>
#include <string>

#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"

namespace engine {

// Where a button's pictures come from.
enum class PictureSource { File, SpriteFrame };

// A button placed by its centre, sized by its normal picture. It claims and
// swallows a touch that begins inside it while it and all its ancestors are
// visible and it is enabled; its handler then hears Began, Moved, and Ended
// when the touch lifts inside it or Canceled when it lifts outside.
class Button : public Node {
  public:
    enum class TouchEvent { Began, Moved, Ended, Canceled };
    using Handler = std::function<void(Button*, TouchEvent)>;

    Button();
    // A pressed or disabled picture left empty shows the normal one.
    static RefPtr<Button> create(const std::string& normal, const std::string& pressed = "",
                                 const std::string& disabled = "",
                                 PictureSource source = PictureSource::File);

    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, PictureSource source = PictureSource::File);
    // Nine-slice drawing stretches the picture's middle; the content size stays
    // the picture's size.
    void setScale9Enabled(bool on) { scale9_ = on; }
    bool isScale9Enabled() const { return scale9_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void addTouchEventListener(Handler handler) { handler_ = std::move(handler); }
    // True while a claimed touch is over the button.
    bool isHighlighted() const { return highlighted_; }
    // Whether a screen point lies on the button (edges included).
    bool hitTest(Vec2 screenPoint) const;

    // The pictures shown in each state; the pressed and disabled ones fall
    // back to the normal one.
    const Sprite* getNormalPicture() const { return normal_.get(); }
    const Sprite* getPressedPicture() const { return pressed_.get(); }
    const Sprite* getDisabledPicture() const { return disabled_.get(); }
    // The picture for the button's present state.
    const Sprite* getShownPicture() const;

  private:
    RefPtr<Sprite> makePicture(const std::string& name, PictureSource source) const;
    void notify(TouchEvent event);

    RefPtr<Sprite> normal_;
    RefPtr<Sprite> pressed_;
    RefPtr<Sprite> disabled_;
    Handler handler_;
    bool scale9_ = false;
    bool enabled_ = true;
    bool highlighted_ = false;
};

}  // namespace engine
