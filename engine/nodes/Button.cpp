/*
 * Turns touches into button events through one swallowing listener, set up in the constructor. The
 * listener's callbacks use hitTest to update the highlight and pass the event to the handler
 * through notify. The highlight, with the enabled flag, also decides which picture is shown.
 */
#include "engine/nodes/Button.h"

#include "engine/input/Listeners.h"

namespace engine {

Button::Button() {
    setAnchorPoint({0.5f, 0.5f});
    auto listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [this](Touch& touch) {
        // Checked only when a touch begins: a button disabled or hidden during a claimed touch
        // still hears the rest of it.
        if (!enabled_ || !isVisibleOnScreen() || !hitTest(touch.getLocation()))
            return false;
        highlighted_ = true;
        notify(TouchEvent::Began);
        return true;
    };
    listener->onMoved = [this](Touch& touch) {
        highlighted_ = hitTest(touch.getLocation());
        notify(TouchEvent::Moved);
    };
    listener->onEnded = [this](Touch& touch) {
        // Members are changed before notify, since the handler may remove the button and it can be
        // gone once notify returns.
        highlighted_ = false;
        notify(hitTest(touch.getLocation()) ? TouchEvent::Ended : TouchEvent::Canceled);
    };
    listener->onCancelled = [this](Touch&) {
        highlighted_ = false;
        notify(TouchEvent::Canceled);
    };
    addTouchListener(listener);
}

RefPtr<Button> Button::create(const std::string& normal, const std::string& pressed,
                              const std::string& disabled, PictureSource source) {
    auto button = createNode<Button>();
    button->loadTextures(normal, pressed, disabled, source);
    return button;
}

RefPtr<Sprite> Button::makePicture(const std::string& name, PictureSource source) const {
    if (name.empty())
        return nullptr;
    return source == PictureSource::File ? Sprite::create(name)
                                         : Sprite::createWithSpriteFrameName(name);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, PictureSource source) {
    // normal_ is never null after this, which the content size below and getShownPicture rely on.
    normal_ = makePicture(normal, source);
    if (!normal_)
        normal_ = Sprite::create();
    pressed_ = makePicture(pressed, source);
    disabled_ = makePicture(disabled, source);
    setContentSize(normal_->getContentSize());
}

bool Button::hitTest(Vec2 screenPoint) const {
    // A button scaled to nothing, on its own or through a parent, covers no
    // point: it is not there to be pressed (one that is still growing in).
    if (nodeToWorldTransform().determinant() == 0)
        return false;
    Vec2 local = convertToNodeSpace(screenPoint);
    Size size = getContentSize();
    return Rect{0, 0, size.width, size.height}.containsPoint(local);
}

const Sprite* Button::getShownPicture() const {
    // A disabled button without a picture of its own goes on to the checks below.
    if (!enabled_ && disabled_)
        return disabled_.get();
    if (highlighted_ && pressed_)
        return pressed_.get();
    return normal_.get();
}

void Button::notify(TouchEvent event) {
    if (!handler_)
        return;
    // The handler may remove the button; it lives until the handler returns.
    RefPtr<Button> keep(this);
    // Calls a copy, so the handler can set another handler without destroying the function that is
    // running.
    Handler handler = handler_;
    handler(this, event);
}

}  // namespace engine
