/*
 * Drives the engine's shared singletons for one test at a time. start() resets them and installs a
 * fake clock, a seeded random source and private folders; the destructor resets them again and
 * takes those sources back out. Time moves through advanceFrames(), which pushes the clock on by
 * one interval and then steps the Director. An input call queues its event with the Director and
 * ends in deliver(), which runs the frame that handles it unless inOneFrame() is holding frames
 * back.
 */
#include "engine/testing/Harness.h"

#include <cmath>
#include <deque>
#include <random>

#include "engine/assets/FileUtils.h"
#include "engine/assets/MissingAssets.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/MainThread.h"
#include "engine/base/Random.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MessageBox.h"
#include "engine/scene/EventDispatcher.h"

namespace engine::testing {

// --- FakeClock -----------------------------------------------------------------------------

WallTime FakeClock::now() const {
    // One load serves both fields, so a clock moved by another thread can't mix two readings:
    // 1500000 gives {1, 500000}.
    const int64_t micros = micros_.load();
    return {micros / 1000000, micros % 1000000};
}

std::tm FakeClock::localTime() const {
    std::time_t seconds = static_cast<std::time_t>(micros_.load() / 1000000);
    std::tm result{};
    // gmtime_r adds no zone offset, and setLocal() packs with its counterpart timegm, so a date
    // comes back as it was set on any machine.
    gmtime_r(&seconds, &result);
    return result;
}

void FakeClock::setLocal(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    micros_ = static_cast<int64_t>(timegm(&t)) * 1000000;
    fraction_ = 0;
}

void FakeClock::advance(double seconds) {
    // Carries the part of a microsecond that micros_ can't hold into the next call, so frames
    // don't drift. Steps of 1/60 s are 16666.67 micros: the first adds 16666 and keeps 0.67, the
    // second adds 16667.
    double micros = seconds * 1e6 + fraction_;
    double whole = std::floor(micros);
    fraction_ = micros - whole;
    micros_.fetch_add(static_cast<int64_t>(whole));
}

// --- Harness -------------------------------------------------------------------------------

struct Harness::RandomState {
    std::mt19937 generator;
    std::deque<uint32_t> queued;
    uint32_t next() {
        // Queued numbers leave the generator untouched, so its sequence resumes where it stood
        // once they run out.
        if (!queued.empty()) {
            uint32_t n = queued.front();
            queued.pop_front();
            return n;
        }
        return generator();
    }
};

Harness::Harness(Size visibleSize) {
    start(visibleSize, {0, 0, visibleSize.width, visibleSize.height});
}

Harness::Harness(Size visibleSize, Rect safeArea) {
    start(visibleSize, safeArea);
}

void Harness::start(Size visibleSize, Rect safeArea) {
    markMainThread();
    Director::instance().reset();
    FileUtils::instance().reset();
    // Comes after the reset, which would clear the root again.
    FileUtils::instance().setAssetRoot(assetFolder_.path().string());
    TextureCache::instance().reset();
    SpriteFrameCache::instance().removeAll();
    MissingAssets::instance().clear();
    Director::instance().setScreen(visibleSize, safeArea);
    clock_ = std::make_shared<FakeClock>();
    clock_->setLocal(2026, 6, 15, 10, 0, 0);
    setClockSource(clock_);
    random_ = std::make_shared<RandomState>();
    random_->generator.seed(1);
    // The lambda shares ownership of the state, so the installed generator sees later
    // setRandomSeed() and queueRandomNumbers() calls.
    setRandomGenerator([state = random_] { return state->next(); });

    KeyValueStore::instance().setDataFolder(dataFolder());
    AudioEngine::instance().reset();
    AudioEngine::instance().setTimeSource([] { return Director::instance().getTotalTime(); });
    clearShownMessageBoxes();
}

Harness::~Harness() {
    Director::instance().reset();
    TextureCache::instance().reset();
    SpriteFrameCache::instance().removeAll();
    FileUtils::instance().reset();
    for (const auto& path : hostClassPaths_)
        HostBridge::instance().unregisterHostClass(path);
    AudioEngine::instance().reset();
    clearShownMessageBoxes();
    // The folders themselves go with the members, after the store has let go.
    KeyValueStore::instance().setDataFolder("");
    setRandomGenerator(nullptr);
    setClockSource(nullptr);
}

std::shared_ptr<RecordingHost> Harness::registerHost(const std::string& classPath,
                                                     std::vector<RecordingHost::Method> methods) {
    auto host = std::make_shared<RecordingHost>(std::move(methods));
    registerHostClass(classPath, host);
    return host;
}

void Harness::registerHostClass(const std::string& classPath, std::shared_ptr<HostClass> host) {
    HostBridge::instance().registerHostClass(classPath, std::move(host));
    // Remembered so that the destructor can unregister it; the bridge outlives this harness.
    hostClassPaths_.push_back(classPath);
}

void Harness::setScreen(Size visibleSize, Rect safeArea) {
    Director::instance().setScreen(visibleSize, safeArea);
}

void Harness::runScene(RefPtr<Scene> scene) {
    Director::instance().runWithScene(std::move(scene));
}

bool Harness::boot(Application& app) {
    app.surfaceAttributes();
    return app.didFinishLaunching();
}

double Harness::frameInterval() const {
    return Director::instance().getAnimationInterval();
}

void Harness::advanceFrames(int frames) {
    auto& director = Director::instance();
    for (int i = 0; i < frames; ++i) {
        // The clock moves first, so code run by the step already reads the new frame's time. The
        // interval is read afresh each round, so a change made during a frame counts from the next
        // one.
        clock_->advance(director.getAnimationInterval());
        director.step();
        if (frameObserver_)
            frameObserver_();
    }
}

void Harness::advanceSeconds(double seconds) {
    // At 1/60 s a frame, 0.5 s runs 30 frames, while 0.005 s is 0.3 of a frame and runs none.
    advanceFrames(static_cast<int>(std::lround(seconds / frameInterval())));
}

bool Harness::advanceUntil(const std::function<bool()>& condition, double maxSeconds) {
    // Rounds up, so a short limit still gets a frame: 0.01 s at 1/60 s is 0.6, hence 1. The
    // condition is tried before each frame and once after the last, so one that already holds
    // costs no frame.
    int limit = static_cast<int>(std::ceil(maxSeconds / frameInterval()));
    for (int i = 0; i < limit; ++i) {
        if (condition())
            return true;
        advanceFrames(1);
    }
    return condition();
}

void Harness::deliver() {
    if (!holdingFrame_)
        advanceFrames(1);
}

void Harness::inOneFrame(const std::function<void()>& events) {
    // deliver() runs nothing while this is set, so events pile up in the Director's queue until
    // the one frame below.
    holdingFrame_ = true;
    events();
    holdingFrame_ = false;
    advanceFrames(1);
}

void Harness::press(Vec2 point) {
    // Later move(), release() and cancel() calls act on this id, so a second press takes them over
    // from the first finger.
    activeTouch_ = nextTouchId_++;
    Director::instance().queueTouchBegan(activeTouch_, point);
    deliver();
}

void Harness::move(Vec2 point) {
    Director::instance().queueTouchMoved(activeTouch_, point);
    deliver();
}

void Harness::release(Vec2 point) {
    Director::instance().queueTouchEnded(activeTouch_, point);
    deliver();
}

void Harness::cancel(Vec2 point) {
    Director::instance().queueTouchCancelled(activeTouch_, point);
    deliver();
}

void Harness::tap(Vec2 point) {
    press(point);
    release(point);
}

void Harness::drag(Vec2 from, Vec2 to, int steps) {
    press(from);
    // The cast keeps the division from truncating to 0. From x 0 to 100 in 4 steps the moves land
    // on 25, 50, 75 and 100.
    for (int i = 1; i <= steps; ++i)
        move(from + (to - from) * (static_cast<float>(i) / steps));
    release(to);
}

void Harness::pressKey(KeyCode key) {
    Director::instance().queueKeyPressed(key);
    deliver();
}

void Harness::releaseKey(KeyCode key) {
    Director::instance().queueKeyReleased(key);
    deliver();
}

void Harness::backKey(KeyCode key) {
    pressKey(key);
    releaseKey(key);
}

Scene* Harness::scene() const {
    return Director::instance().getRunningScene();
}

Node* Harness::findByTagPath(std::initializer_list<int> tags) const {
    // An empty list answers the scene itself; a tag without a child ends the walk with null.
    Node* node = scene();
    for (int tag : tags) {
        if (node == nullptr)
            return nullptr;
        node = node->getChildByTag(tag);
    }
    return node;
}

std::vector<Node*> Harness::findAll(const std::function<bool(const Node&)>& test) const {
    std::vector<Node*> nodes;
    std::vector<Node*> matches;
    if (scene() == nullptr)
        return matches;
    collectInDrawingOrder(scene(), false, nodes);
    for (Node* n : nodes) {
        if (test(*n))
            matches.push_back(n);
    }
    return matches;
}

Node* Harness::find(const std::function<bool(const Node&)>& test) const {
    auto all = findAll(test);
    return all.empty() ? nullptr : all.front();
}

Node* Harness::findByName(const std::string& name) const {
    return find([&](const Node& n) { return n.getName() == name; });
}

Rect Harness::screenBox(const Node* node) {
    Size size = node->getContentSize();
    // The content rectangle starts at (0, 0) in the node's own space, and the transform carries it
    // to the screen. The node must not be null.
    return node->nodeToWorldTransform().applyToRect({0, 0, size.width, size.height});
}

Vec2 Harness::screenCenter(const Node* node) {
    return screenBox(node).center();
}

void Harness::setRandomSeed(uint32_t seed) {
    random_->generator.seed(seed);
    // Left in place, queued numbers would be drawn before the new seed's first one.
    random_->queued.clear();
}

void Harness::queueRandomNumbers(std::vector<uint32_t> numbers) {
    random_->queued.insert(random_->queued.end(), numbers.begin(), numbers.end());
}

}  // namespace engine::testing
