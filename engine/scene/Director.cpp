#include "engine/scene/Director.h"

#include <algorithm>

#include "engine/assets/TextureCache.h"
#include "engine/base/MainThread.h"
#include "engine/scene/Renderer.h"

namespace engine {

Director& Director::instance() {
    static Director director;
    return director;
}

Rect View::getSafeAreaRect() const {
    return Director::instance().getScreenSafeArea();
}

void Director::reset() {
    endScene(outgoing_);
    endScene(running_);
    dropScene(pending_);
    actions_.clear();
    scheduler_.clear();
    dispatcher_.dropTouch();
    {
        std::lock_guard lock(inputMutex_);
        input_.clear();
    }
    discardMainThreadTasks();
    view_ = nullptr;
    interval_ = 1.0 / 60;
    displayStats_ = true;
    animating_ = true;
    fadeLength_ = fadeElapsed_ = 0;
    frame_ = 0;
    totalTime_ = 0;
    renderer_ = nullptr;
    scheduler_.beginFrame(0);
    actions_.beginFrame(0);
}

void Director::setScreen(Size visibleSize, Rect safeArea) {
    visibleSize_ = visibleSize;
    safeArea_ = safeArea;
}

void Director::endScene(RefPtr<Scene>& scene) {
    if (!scene)
        return;
    // The slot is emptied before the scene's hooks run, so code they call no longer finds the
    // scene there; this local reference keeps it alive until both are done.
    RefPtr<Scene> ending = std::move(scene);
    scene = nullptr;
    if (ending->isRunning())
        ending->onExit();
    ending->cleanup();
}

// A scene still held in another slot is let go without cleanup. Asking twice for the same
// replacement makes the old and new requests equal, and a cleanup would then hit the scene about
// to be shown.
void Director::dropScene(RefPtr<Scene>& scene) {
    if (!scene)
        return;
    RefPtr<Scene> dropped = std::move(scene);
    // Emptied before the comparisons below: when the slot passed in is pending_ itself, it would
    // otherwise match its own scene and skip the cleanup.
    scene = nullptr;
    // Never shown, but its building may have started actions and timers,
    // which hold its nodes: they stop as on a removal, so that it is freed.
    if (dropped != running_ && dropped != outgoing_ && dropped != pending_)
        dropped->cleanup();
}

void Director::runWithScene(RefPtr<Scene> scene) {
    if (running_) {
        dropScene(scene);
        return;
    }
    if (!scene)
        return;
    running_ = std::move(scene);
    running_->onEnter();
}

void Director::replaceScene(RefPtr<Scene> scene, float fadeSeconds) {
    if (!scene)
        return;
    // The latest request wins; the one it supersedes is never shown.
    std::swap(pending_, scene);
    pendingFade_ = fadeSeconds;
    // After the swap this holds the superseded request, or null if none was waiting.
    dropScene(scene);
}

float Director::fadeCover() const {
    if (!outgoing_ || fadeLength_ <= 0)
        return 0;
    // The cover rises to 1 at mid-fade and falls again: in a 2 s fade, 0.5 s gives 0.5, 1 s gives
    // 1 and 1.5 s gives 0.5.
    double half = fadeLength_ / 2;
    double t = fadeElapsed_ < half ? fadeElapsed_ / half : (fadeLength_ - fadeElapsed_) / half;
    return static_cast<float>(std::clamp(t, 0.0, 1.0));
}

float Director::fadeProgress() const {
    if (!outgoing_ || fadeLength_ <= 0)
        return 0;
    return static_cast<float>(std::clamp(fadeElapsed_ / fadeLength_, 0.0, 1.0));
}

void Director::queue(InputEvent e) {
    std::lock_guard lock(inputMutex_);
    input_.push_back(e);
}

void Director::queueTouchBegan(int id, Vec2 p) {
    queue({InputKind::Began, id, p});
}
void Director::queueTouchMoved(int id, Vec2 p) {
    queue({InputKind::Moved, id, p});
}
void Director::queueTouchEnded(int id, Vec2 p) {
    queue({InputKind::Ended, id, p});
}
void Director::queueTouchCancelled(int id, Vec2 p) {
    queue({InputKind::Cancelled, id, p});
}
void Director::queueKeyPressed(KeyCode key) {
    queue({InputKind::KeyPressed, 0, {}, key});
}
void Director::queueKeyReleased(KeyCode key) {
    queue({InputKind::KeyReleased, 0, {}, key});
}

void Director::deliverInput() {
    std::vector<InputEvent> events;
    {
        std::lock_guard lock(inputMutex_);
        // Taking the whole queue at once keeps the lock from being held while events are handled;
        // events queued meanwhile wait for the next frame.
        events.swap(input_);
    }
    for (const auto& e : events) {
        // Nothing reaches either scene while one fades into the other.
        if (isInTransition()) {
            dispatcher_.dropTouch();
            continue;
        }
        Scene* scene = running_.get();
        switch (e.kind) {
            case InputKind::Began:
                dispatcher_.touchBegan(scene, e.id, e.location);
                break;
            case InputKind::Moved:
                dispatcher_.touchMoved(e.id, e.location);
                break;
            case InputKind::Ended:
                dispatcher_.touchEnded(e.id, e.location);
                break;
            case InputKind::Cancelled:
                dispatcher_.touchCancelled(e.id, e.location);
                break;
            case InputKind::KeyPressed:
                dispatcher_.keyPressed(scene, e.key);
                break;
            case InputKind::KeyReleased:
                dispatcher_.keyReleased(scene, e.key);
                break;
        }
    }
}

void Director::advanceScenes(double dt, bool picturesLate) {
    if (outgoing_) {
        const double middle = fadeLength_ / 2;
        // The incoming scene shows from the middle of the fade, and never
        // before its pictures are in: until then the screen stays black, held
        // a moment before the middle, still on the outgoing side.
        const double held = middle - kTimeEpsilon;
        if (picturesLate && fadeElapsed_ < middle)
            fadeElapsed_ = std::min(fadeElapsed_ + dt, held);
        else
            fadeElapsed_ += dt;
        if (fadeElapsed_ + kTimeEpsilon >= fadeLength_) {
            endScene(outgoing_);
            TextureCache::instance().removeUnusedTextures();
        }
    }
    if (!pending_ || outgoing_)
        return;

    RefPtr<Scene> incoming = std::move(pending_);
    pending_ = nullptr;
    dispatcher_.dropTouch();
    if (pendingFade_ > 0 && running_) {
        outgoing_ = std::move(running_);
        outgoing_->setPausedRecursive(true);
        fadeLength_ = pendingFade_;
        fadeElapsed_ = 0;
    } else {
        endScene(running_);
    }
    running_ = std::move(incoming);
    running_->onEnter();
    // A fade lets the outgoing scene's pictures go once it is over.
    if (!outgoing_)
        TextureCache::instance().removeUnusedTextures();
}

void Director::step() {
    if (!animating_)
        return;
    ++frame_;
    scheduler_.beginFrame(frame_);
    actions_.beginFrame(frame_);
    deliverInput();
    runMainThreadTasks();
    // Counted before the updates, so that a run that waits for loading
    // between frames never sees a fade held; the renderer waits for what the
    // updates ask for.
    const bool picturesLate = TextureCache::instance().isLoadingPictures();
    scheduler_.tick(interval_);
    actions_.tick(interval_);
    advanceScenes(interval_, picturesLate);
    totalTime_ += interval_;
    if (renderer_)
        renderer_->drawFrame(*this);
}

}  // namespace engine
