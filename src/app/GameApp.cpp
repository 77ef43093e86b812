/*
 * Brings the app up and gives the scenes their sound and layout services. nativeEntry makes the
 * application object, didFinishLaunching sets up the director and runs the splash, and the two
 * foreground hooks stop and restart the director's animation. The static services keep no state
 * here: they work on the director and audio singletons, and playSound and playVoice read the
 * stored switches anew on each call.
 */
#include "app/GameApp.h"

#include <algorithm>
#include <memory>

#include "app/NativeMethods.h"
#include "app/Navigation.h"
#include "app/StoredSettings.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"

namespace tandorel {
namespace {

constexpr const char* kWindowName = "Tandorel";
constexpr float kFramesPerSecond = 60;
constexpr float kMusicVolume = 0.5f;
// The side with a cut-out keeps this part of its inset.
constexpr double kCutOutInsetKept = 0.6;

}  // namespace

GameApp::~GameApp() = default;

engine::SurfaceAttributes GameApp::surfaceAttributes() const {
    return {8, 8, 8, 8, 24, 8, 0};
}

bool GameApp::didFinishLaunching() {
    auto& director = engine::Director::instance();
    // A re-created activity keeps the view it already has.
    if (director.getView() == nullptr)
        director.setView(engine::View::create(kWindowName));
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0f / kFramesPerSecond);
    // Comes before the splash is created, so that the first scene's files can already be found
    // through it.
    engine::FileUtils::instance().addSearchPath("res");
    director.runWithScene(createSplashScene());
    return true;
}

void GameApp::didEnterBackground() {
    engine::Director::instance().stopAnimation();
}

void GameApp::willEnterForeground() {
    engine::Director::instance().startAnimation();
}

void GameApp::playSound(std::string path, bool isEffect) {
    auto& audio = engine::AudioEngine::instance();
    if (isEffect) {
        // Read and ignored: effects are never muted.
        readSetting(settings::kMusicEnabled);
        audio.playEffect(path, false, 1.0f, 0.0f, 1.0f);
        return;
    }
    // With the switch off this only declines to start; music already playing goes on until
    // stopSound or pauseSound.
    if (!readSetting(settings::kMusicEnabled))
        return;
    audio.setBackgroundMusicVolume(kMusicVolume);
    // Moving between the menus never restarts the music.
    if (!audio.isBackgroundMusicPlaying())
        audio.playBackgroundMusic(path, true);
}

void GameApp::playVoice(std::string path) {
    if (!readSetting(settings::kVoiceEnabled))
        return;
    engine::AudioEngine::instance().playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

engine::Rect GameApp::getSafeAreaRect() {
    auto& director = engine::Director::instance();
    engine::Rect r =
        director.getView() ? director.getView()->getSafeAreaRect() : director.getScreenSafeArea();
    // Both insets are taken before the rectangle changes. In a width of 1280, insets of 100 left
    // and 0 right give x = 60 and width 1220; 50 and 40 give x = 40, as 30 would fall below the
    // smaller side. Equal insets stay as they are.
    float width = director.getVisibleSize().width;
    float left = r.origin.x;
    float right = width - r.origin.x - r.size.width;
    if (left > right) {
        r.origin.x =
            static_cast<float>(std::max(kCutOutInsetKept * left, static_cast<double>(right)));
        r.size.width = width - r.origin.x - right;
    } else if (left < right) {
        float kept =
            static_cast<float>(std::max(kCutOutInsetKept * right, static_cast<double>(left)));
        r.size.width = width - r.origin.x - kept;
    }
    return r;
}

void GameApp::stopSound() {
    engine::AudioEngine::instance().stopBackgroundMusic();
}

void GameApp::pauseSound() {
    engine::AudioEngine::instance().pauseBackgroundMusic();
}

void GameApp::resumeSound() {
    engine::AudioEngine::instance().resumeBackgroundMusic();
}

GameApp& nativeEntry() {
    registerNativeMethods();
    static std::unique_ptr<GameApp> app;
    // Assignment alone would build the new app while the old one still lived. References from an
    // earlier call dangle from here on.
    app.reset();
    app = std::make_unique<GameApp>();
    return *app;
}

}  // namespace tandorel
