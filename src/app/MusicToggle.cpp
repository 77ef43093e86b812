/*
 * Builds a button whose only lasting state is the stored music flag. showState reads the flag to
 * choose a picture pair; the touch listener flips the flag, reads it back to choose between
 * playing and stopping, and then calls showState so that the pictures follow.
 */
#include "app/MusicToggle.h"

#include "app/GameApp.h"
#include "app/StoredSettings.h"

namespace tandorel {
namespace {

struct TogglePictures {
    const char* normal;
    const char* pressed;
};
constexpr TogglePictures kMusicOn{"btn_soundon.png", "btn_soundons.png"};
constexpr TogglePictures kMusicOff{"btn_soundoff.png", "btn_soundoffs.png"};

void showState(engine::Button* button) {
    const TogglePictures& pictures = readSetting(settings::kMusicEnabled) ? kMusicOn : kMusicOff;
    button->loadTextures(pictures.normal, pictures.pressed, "");
}

}  // namespace

engine::RefPtr<engine::Button> createMusicToggle(std::function<bool()> isActive) {
    auto button = engine::Button::create("");
    showState(button.get());
    // The listener gets the button as its argument and captures only `isActive`, so the button
    // holds no reference to itself.
    button->addTouchEventListener([isActive](engine::Button* b, engine::Button::TouchEvent event) {
        if (event != engine::Button::TouchEvent::Ended)
            return;
        // An empty `isActive` counts as active.
        if (isActive && !isActive())
            return;
        writeSetting(settings::kMusicEnabled, !readSetting(settings::kMusicEnabled));
        if (readSetting(settings::kMusicEnabled)) {
            GameApp::playSound("res/snd/button.mp3", true);
            GameApp::playSound("res/snd/music.mp3", false);
        } else {
            GameApp::stopSound();
        }
        showState(b);
    });
    return button;
}

}  // namespace tandorel
