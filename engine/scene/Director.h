#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/scene/ActionManager.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/View.h"

namespace engine {

class Renderer;

// Shows one scene at a time and runs the frame. Main thread only, but for
// the input queue, which the host may fill from its own thread.
class Director {
  public:
    static Director& instance();

    // Ends every scene and forgets all state (tests start each case from here).
    void reset();

    // --- Screen, set by the host ------------------------------------------------
    void setScreen(Size visibleSize, Rect safeArea);
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return {}; }
    Rect getScreenSafeArea() const { return safeArea_; }
    View* getView() const { return view_.get(); }
    void setView(RefPtr<View> view) { view_ = std::move(view); }

    // --- Frame rate and statistics --------------------------------------------------
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    // A stopped director does not advance: frames pass without effect.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // --- Scenes -------------------------------------------------------------------
    // Shows the first scene at once. With a scene already running, the one
    // given is dropped: cleaned up like a removed node and let go.
    void runWithScene(RefPtr<Scene> scene);
    // Asks for the scene to be replaced at the end of the frame, through a fade
    // of the given length (0: no fade). The latest request wins: a scene it
    // supersedes is never shown and is dropped like one refused above. While
    // pictures are still loading, the fade holds at black before its middle.
    // Once the outgoing scene is freed, the textures nothing holds any more
    // leave the texture cache.
    void replaceScene(RefPtr<Scene> scene, float fadeSeconds = 0);
    // The scene whose clock runs: during a fade, the incoming one.
    Scene* getRunningScene() const { return running_.get(); }
    // The scene fading out, or none.
    Scene* getOutgoingScene() const { return outgoing_.get(); }
    bool isInTransition() const { return outgoing_ != nullptr; }
    // Darkness of the fade's black cover, 0 (none) to 1 (black).
    float fadeCover() const;
    // How far the fade has gone, 0 at its start to 1 at its end; 0 with none.
    // The first half shows the outgoing scene, the second the incoming one.
    float fadeProgress() const;
    bool hasPendingScene() const { return pending_ != nullptr; }

    // --- Input, queued until the next frame -------------------------------------------
    void queueTouchBegan(int id, Vec2 location);
    void queueTouchMoved(int id, Vec2 location);
    void queueTouchEnded(int id, Vec2 location);
    void queueTouchCancelled(int id, Vec2 location);
    void queueKeyPressed(KeyCode key);
    void queueKeyReleased(KeyCode key);

    // --- The frame ------------------------------------------------------------------
    // One frame: input, main-thread tasks, updates, timers, actions, the scene
    // change, then drawing.
    void step();
    uint64_t getFrameCount() const { return frame_; }
    // Seconds of frames run since the reset.
    double getTotalTime() const { return totalTime_; }
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    EventDispatcher& getEventDispatcher() { return dispatcher_; }

  private:
    Director() = default;
    enum class InputKind { Began, Moved, Ended, Cancelled, KeyPressed, KeyReleased };
    struct InputEvent {
        InputKind kind;
        int id = 0;
        Vec2 location;
        KeyCode key = KeyCode::Other;
    };
    void queue(InputEvent e);
    void deliverInput();
    void advanceScenes(double dt, bool picturesLate);
    void endScene(RefPtr<Scene>& scene);
    void dropScene(RefPtr<Scene>& scene);

    Size visibleSize_{1280, 720};
    Rect safeArea_{0, 0, 1280, 720};
    RefPtr<View> view_;
    double interval_ = 1.0 / 60;
    bool displayStats_ = true;
    bool animating_ = true;

    RefPtr<Scene> running_;
    RefPtr<Scene> outgoing_;
    RefPtr<Scene> pending_;
    float pendingFade_ = 0;
    double fadeLength_ = 0;
    double fadeElapsed_ = 0;

    std::mutex inputMutex_;
    std::vector<InputEvent> input_;

    uint64_t frame_ = 0;
    double totalTime_ = 0;
    Renderer* renderer_ = nullptr;
    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher dispatcher_;
};

}  // namespace engine
