#pragma once

#include <functional>
#include <string_view>

#include "engine/base/Geometry.h"
#include "engine/nodes/Button.h"
#include "engine/scene/Node.h"

namespace tandorel {

// The "Thoát Game?" board shown by the back key of the start menu and the
// parents' menu: rate the app, cancel, or exit. A tap on one of its buttons
// clears the dim cover at once, shrinks the board and then closes it; the
// pages differ only in what they do when the shrink ends.
class QuitDialog : public engine::Node {
  public:
    // The tag of the dialog on its page, and of the dim cover inside it.
    static constexpr int quitDialogTag = 1000;
    static constexpr int kZOrder = 100;
    static constexpr float kShrinkSeconds = 0.5f;
    // The app's own store page, where a parent may rate it.
    static constexpr std::string_view appStoreId = "qrb.vesperan.Tandorel";

    enum class Choice { Rate, Cancel, Exit };
    // Runs when the shrink ends, before the dialog acts on the choice.
    using ShrinkEnded = std::function<void(Choice)>;

    // A dialog covering a screen of the given size; `onShrinkEnded` runs once,
    // after the shrink that the first tap on any of its buttons starts. Rate
    // then opens the app's store page and removes the dialog; cancel removes
    // it; exit removes it and then asks the host to quit.
    static engine::RefPtr<QuitDialog> create(engine::Size visibleSize, ShrinkEnded onShrinkEnded);

    // Opens a dialog on the page, or removes the open one at once (its shrink,
    // if running, never ends). Answers whether a dialog is open afterwards.
    static bool showOrRemove(engine::Node* page, engine::Size visibleSize,
                             ShrinkEnded onShrinkEnded);

    // Use create(); the constructor only keeps what init() builds from.
    QuitDialog(engine::Size visibleSize, ShrinkEnded onShrinkEnded);
    bool init() override;

  private:
    void addChoiceButton(const char* normal, const char* pressed, engine::Vec2 position,
                         Choice choice);
    void close(Choice choice);
    void finish(Choice choice);

    engine::Size visibleSize;
    ShrinkEnded onShrinkEnded;
    // Set by the first tap: the buttons stay on screen while the board
    // shrinks, and a second tap there must not close the dialog again.
    bool closing = false;
};

}  // namespace tandorel
