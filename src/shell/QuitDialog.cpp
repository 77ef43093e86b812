/*
 * Builds the quit board in its own units around the screen's centre and carries out the choice
 * made on it. A page opens or removes it through showOrRemove(), which finds an open dialog by its
 * tag. A tap on a button goes to close(), which locks out further taps and starts the shrink; the
 * end of that action calls finish(), which tells the page first and then acts on the choice.
 * Removing the dialog before the shrink ends cuts this path, so neither the page nor the host
 * hears of the choice.
 */
#include "shell/QuitDialog.h"

#include <string>

#include "app/AdmobHelper.h"
#include "app/GameApp.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"

namespace tandorel {
namespace {

// The board is drawn in units of which the screen's height holds this many.
constexpr float kUnitsPerScreenHeight = 480;
constexpr engine::Color4 kDimColor{0, 0, 0, 100};
constexpr const char* kBoardPicture = "res/lumabloom/bg_review.png";
constexpr const char* kTitle = "Thoát Game?";
constexpr const char* kTitleFont = "fonts/aachenb.ttf";
constexpr int kTitleFontSize = 100;
constexpr engine::Color4 kTitleColor{138, 11, 80, 240};
// In board units: on a screen 720 high the scale is 1.5, so the title is 450 pixels wide.
constexpr float kTitleWidth = 300;
constexpr engine::Vec2 kTitlePosition{0, 50};
constexpr const char* kRateSound = "res/snd/yes.mp3";

constexpr int kDimZ = 0;
constexpr int kBoardZ = 1;
constexpr int kButtonZ = 2;
constexpr int kTitleZ = 10;

}  // namespace

QuitDialog::QuitDialog(engine::Size visibleSize, ShrinkEnded onShrinkEnded)
    : visibleSize(visibleSize), onShrinkEnded(std::move(onShrinkEnded)) {}

engine::RefPtr<QuitDialog> QuitDialog::create(engine::Size visibleSize, ShrinkEnded onShrinkEnded) {
    return engine::createNode<QuitDialog>(visibleSize, std::move(onShrinkEnded));
}

// When a dialog is already open, the callback passed in is dropped unused; the open dialog has
// kept the one it was created with.
bool QuitDialog::showOrRemove(engine::Node* page, engine::Size visibleSize,
                              ShrinkEnded onShrinkEnded) {
    if (engine::Node* open = page->getChildByTag(quitDialogTag)) {
        page->removeChild(open);
        return false;
    }
    page->addChild(create(visibleSize, std::move(onShrinkEnded)), kZOrder, quitDialogTag);
    return true;
}

bool QuitDialog::init() {
    if (!Node::init())
        return false;
    // On 1280 x 720 this is 1.5. The children below inherit it, so their positions and sizes are
    // in units from the screen's centre.
    const float scale = visibleSize.height / kUnitsPerScreenHeight;
    setPosition(visibleSize.width / 2, visibleSize.height / 2);
    setScale(scale);

    // Dividing by the scale cancels the one inherited from the dialog: on 1280 x 720 the cover is
    // 853.33 x 480 units and starts at (-426.67, -240), which lands on the screen's corner.
    auto dim = engine::ColorLayer::create(kDimColor,
                                          {visibleSize.width / scale, visibleSize.height / scale});
    dim->setPosition(-visibleSize.width / (2 * scale), -visibleSize.height / (2 * scale));
    addChild(dim, kDimZ, quitDialogTag);

    auto board = engine::Sprite::create(kBoardPicture);
    board->setPosition(0, 0);
    addChild(board, kBoardZ);

    auto title = engine::Label::createWithTTF(kTitle, kTitleFont, kTitleFontSize);
    title->setTextColor(kTitleColor);
    // Scaled from the measured width, so the title fills 300 units whatever the font makes of the
    // text.
    title->setScale(kTitleWidth / title->getContentSize().width);
    title->setPosition(kTitlePosition);
    addChild(title, kTitleZ);

    addChoiceButton("res/lumabloom/btn_review.png", "res/lumabloom/btn_reviews.png", {80, -75},
                    Choice::Rate);
    addChoiceButton("res/lumabloom/btn_cancel.png", "res/lumabloom/btn_cancels.png", {170, 115},
                    Choice::Cancel);
    addChoiceButton("res/lumabloom/btn_exit.png", "res/lumabloom/btn_exits.png", {-95, -75},
                    Choice::Exit);
    return true;
}

void QuitDialog::addChoiceButton(const char* normal, const char* pressed, engine::Vec2 position,
                                 Choice choice) {
    auto button = engine::Button::create(normal, pressed);
    button->setPosition(position);
    // The listener may hold a plain this, because the button is a child of the dialog. Reacting to
    // Ended alone keeps the earlier events of the same tap from choosing.
    button->addTouchEventListener([this, choice](engine::Button*, engine::Button::TouchEvent e) {
        if (e == engine::Button::TouchEvent::Ended)
            close(choice);
    });
    addChild(button, kButtonZ);
}

void QuitDialog::close(Choice choice) {
    if (closing)
        return;
    closing = true;
    // The cover is a child, so it would shrink along with the board if it stayed.
    removeChildByTag(quitDialogTag);
    if (choice == Choice::Rate)
        GameApp::playSound(kRateSound, true);
    // The action runs on the dialog itself, so it stops when the dialog is removed, and finish()
    // is then not called. The back easing swells the board slightly before it shrinks to 0.
    runAction(engine::Sequence::create({
        engine::EaseBackIn::create(engine::ScaleTo::create(kShrinkSeconds, 0)),
        engine::CallFunc::create([this, choice] { finish(choice); }),
    }));
}

void QuitDialog::finish(Choice choice) {
    // Removing the dialog would free it before the steps after the removal.
    engine::RefPtr<QuitDialog> keep(this);
    // Runs while the dialog is still on its page. The check is needed because calling an empty
    // std::function throws.
    if (onShrinkEnded)
        onShrinkEnded(choice);
    switch (choice) {
        case Choice::Rate:
            AdmobHelper::showMoreApp(std::string(appStoreId));
            removeFromParent();
            break;
        case Choice::Cancel:
            removeFromParent();
            break;
        case Choice::Exit:
            removeFromParent();
            AdmobHelper::quitApp();
            break;
    }
}

}  // namespace tandorel
