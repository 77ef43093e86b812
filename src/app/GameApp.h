#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Application.h"
#include "engine/scene/Node.h"

namespace tandorel {

// The tag of the house-advertising panel on a scene's layer.
inline constexpr int adsPanelTag = 1234;

// The one application object of the process, and the holder of the services
// every scene calls: sounds, voices, the sparkle effect, the safe area, the
// music controls and the house-advertising panel. The services need no
// instance.
class GameApp : public engine::Application {
  public:
    ~GameApp() override;
    // The start hook: prepares the window view, the frame rate and the
    // search path, and runs the splash.
    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
    engine::SurfaceAttributes surfaceAttributes() const override;

    // An effect (isEffect) always plays; otherwise the file is the looping
    // background music, which plays only while the music switch is on.
    static void playSound(std::string path, bool isEffect);
    // An effect that plays only while the voice switch is on.
    static void playVoice(std::string path);
    // A short sparkle with its sound at a point of the parent: kind 1 a
    // flower burst, any other kind the sparkle of the particle file.
    static void effectAtPoint(engine::Vec2 position, engine::Node* parent, int z, int kind);
    // The window view's safe area with the larger horizontal inset cut to 60 %
    // of itself, never below the smaller one.
    static engine::Rect getSafeAreaRect();
    // The house-advertising panel, added to the parent and sliding in; none
    // when no app of its table qualifies (then nothing is added).
    static engine::Node* createAdsNode(engine::Node* parent);
    static void stopSound();
    static void pauseSound();
    static void resumeSound();
};

// The engine's entry for the app: makes the process's one GameApp (ending a
// previous one first) and keeps it until the process ends.
GameApp& nativeEntry();

}  // namespace tandorel
