/*
 * Builds the end-of-game dialog straight onto a layer and keeps no object of its own: what remains
 * afterwards is the dim cover, three buttons and their handlers. Scaling comes first, since the
 * positions depend on the scaled menu button and the growing-in on each button's final scale. A
 * press goes through one shared form of handler, which checks the layer, locks the buttons and
 * then runs the caller's choice.
 */
#include "games/frame/EndDialog.h"

#include <array>

#include "app/GameApp.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/ColorLayer.h"

namespace tandorel {
namespace {

constexpr float kButtonHeightOfScreen = 0.3f;
// Replay and next stand this many menu-button widths left and right of it.
constexpr float kButtonSpacing = 1.5f;

// Takes the button's present scale as the size to grow to, so the caller must have set the final
// scale first. The ease overshoots that size a little before settling on it.
void growIn(engine::Button& button, double delay) {
    float scale = button.getScale();
    button.setScale(0);
    button.runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::EaseBackOut::create(engine::ScaleTo::create(
                                               EndDialog::kButtonGrowSeconds, scale))}));
}

}  // namespace

void EndDialog::show(engine::Node& layer, engine::Size visibleSize, Choices choices) {
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    auto dim = engine::ColorLayer::create(kDimColor, visibleSize);
    dim->setPosition(0, 0);
    layer.addChild(dim, kDimZ);

    auto menuButton = engine::Button::create("res/menu/btn_menu.png");
    auto replayButton = engine::Button::create("res/menu/btn_replay.png");
    auto nextButton = engine::Button::create("res/menu/btn_next.png");
    // All three take the menu picture's scale, whatever their own sizes.
    float scale = kButtonHeightOfScreen * h / menuButton->getContentSize().height;
    for (engine::Button* b : {menuButton.get(), replayButton.get(), nextButton.get()})
        b->setScale(scale);
    // Measured after scaling. With a menu box 200 wide on a screen 1000 wide, the three centres
    // stand at 200, 500 and 800.
    float mw = menuButton->getBoundingBox().size.width;
    menuButton->setPosition(0.5f * w, 0.5f * h);
    replayButton->setPosition(0.5f * w - kButtonSpacing * mw, 0.5f * h);
    nextButton->setPosition(0.5f * w + kButtonSpacing * mw, 0.5f * h);

    std::array<engine::Button*, 3> buttons{menuButton.get(), replayButton.get(), nextButton.get()};
    // The handlers keep a reference to the layer and plain button pointers, so all of these must
    // still exist when a press arrives.
    auto handlerFor = [&layer, buttons](std::function<void()> choice) {
        return [&layer, buttons, choice = std::move(choice)](engine::Button*,
                                                             engine::Button::TouchEvent event) {
            if (event != engine::Button::TouchEvent::Ended)
                return;
            if (layer.getChildByTag(adsPanelTag) != nullptr)
                return;
            for (engine::Button* b : buttons)
                b->setEnabled(false);
            choice();
        };
    };
    menuButton->addTouchEventListener(handlerFor(std::move(choices.backToMenu)));
    replayButton->addTouchEventListener(handlerFor(std::move(choices.replayGame)));
    nextButton->addTouchEventListener(handlerFor(std::move(choices.playNextGame)));
    layer.addChild(menuButton, kButtonZ);
    layer.addChild(replayButton, kButtonZ);
    layer.addChild(nextButton, kButtonZ);

    // The cover starts fully clear and fades up to the tint's own alpha, 100 of 255.
    dim->setOpacity(0);
    dim->runAction(engine::FadeTo::create(kDimFadeSeconds, kDimColor.a));
    growIn(*replayButton, kReplayGrowDelay);
    growIn(*menuButton, kMenuGrowDelay);
    growIn(*nextButton, kNextGrowDelay);
}

}  // namespace tandorel
