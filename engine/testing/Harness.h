#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/input/Listeners.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/testing/RecordingHost.h"
#include "engine/testing/TemporaryFolder.h"

namespace engine::testing {

// A clock that tests set and that runs on with the frames. Its local time is
// its own reading taken as the local calendar, whatever the machine's zone.
// Readable from any thread, as the host's threads read the time too.
class FakeClock : public ClockSource {
  public:
    WallTime now() const override;
    std::tm localTime() const override;
    void set(int64_t microsecondsSinceEpoch) { micros_ = microsecondsSinceEpoch; }
    // Sets the local date and time (year as in 2026, month 1..12).
    void setLocal(int year, int month, int day, int hour, int minute, int second);
    void advance(double seconds);
    int64_t micros() const { return micros_.load(); }

  private:
    std::atomic<int64_t> micros_{0};
    double fraction_ = 0;
};

// Runs the engine headless for one test: a visible size and safe area, frames
// on demand, touches and keys as a child would make them, and ways to find
// what is on the screen. Each harness starts the engine from a clean state and
// leaves it clean. Its asset root is an empty folder of its own, so that what
// a test reads is what it lays out, in memory or in a folder it names, never
// what lies in the working folder.
class Harness {
  public:
    explicit Harness(Size visibleSize = {1280, 720});
    Harness(Size visibleSize, Rect safeArea);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // --- Starting -------------------------------------------------------------------
    void runScene(RefPtr<Scene> scene);
    // Asks the application for its surface and calls its start hook.
    bool boot(Application& app);
    void setScreen(Size visibleSize, Rect safeArea);

    // --- Time -------------------------------------------------------------------------
    void advanceFrames(int frames = 1);
    // Runs the frames that fill the given time (rounded to the nearest frame).
    void advanceSeconds(double seconds);
    // Runs frames until the condition holds, at most maxSeconds; answers whether it held.
    bool advanceUntil(const std::function<bool()>& condition, double maxSeconds = 10);
    double frameInterval() const;
    // Called after every frame the harness runs, whatever ran it.
    void setFrameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }
    FakeClock& clock() { return *clock_; }

    // --- Touches (each event is delivered in a frame of its own, but inside inOneFrame) -----
    void press(Vec2 point);
    void move(Vec2 point);
    void release(Vec2 point);
    void cancel(Vec2 point);
    void tap(Vec2 point);
    // Press at `from`, move in equal steps to `to`, release there.
    void drag(Vec2 from, Vec2 to, int steps = 10);
    void tap(const Node* node) { tap(screenCenter(node)); }

    // --- Keys ---------------------------------------------------------------------------
    void pressKey(KeyCode key);
    void releaseKey(KeyCode key);
    // Press and release of the phone's back key.
    void backKey(KeyCode key = KeyCode::Escape);

    // Delivers every touch and key that `events` makes in one frame, run
    // after them, as when a child's two hands land at once (the home button
    // and the back key, two buttons in quick succession).
    void inOneFrame(const std::function<void()>& events);

    // --- Finding nodes ------------------------------------------------------------------------
    Scene* scene() const;
    // Follows tags from the running scene down, one level per tag.
    Node* findByTagPath(std::initializer_list<int> tags) const;
    // The first node in the running scene, in drawing order, that satisfies the test.
    Node* find(const std::function<bool(const Node&)>& test) const;
    Node* findByName(const std::string& name) const;
    std::vector<Node*> findAll(const std::function<bool(const Node&)>& test) const;
    // A node's box on the screen, through all its parents.
    static Rect screenBox(const Node* node);
    static Vec2 screenCenter(const Node* node);

    // --- Services -------------------------------------------------------------------------
    // The folder of this harness's own key-value store, fresh for each harness.
    std::string dataFolder() const { return dataFolder_.path().string(); }
    // Registers a host class under the class path that records every call; by
    // default it has the given methods.
    std::shared_ptr<RecordingHost> registerHost(const std::string& classPath,
                                                std::vector<RecordingHost::Method> methods);
    // Registers a host class of the test's own under the class path, until
    // the harness ends.
    void registerHostClass(const std::string& classPath, std::shared_ptr<HostClass> host);

    // --- Random numbers -----------------------------------------------------------------------
    void setRandomSeed(uint32_t seed);
    // The next draws answer these numbers in order, then go on from the seed.
    void queueRandomNumbers(std::vector<uint32_t> numbers);

  private:
    void start(Size visibleSize, Rect safeArea);
    // Ends an input event: runs its frame, unless inOneFrame holds it.
    void deliver();

    std::shared_ptr<FakeClock> clock_;
    struct RandomState;
    std::shared_ptr<RandomState> random_;
    std::function<void()> frameObserver_;
    TemporaryFolder dataFolder_{"tandorel-test"};
    // Relative names would otherwise resolve in the working folder, where a
    // build's sample "res" may lie and hide the files a test lays out itself.
    TemporaryFolder assetFolder_{"tandorel-assets"};
    std::vector<std::string> hostClassPaths_;
    int nextTouchId_ = 1;
    int activeTouch_ = 0;
    bool holdingFrame_ = false;
};

}  // namespace engine::testing
