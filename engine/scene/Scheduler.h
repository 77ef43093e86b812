#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/EntryList.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

// Per-frame updates and timers. A target that is a node advances only while
// the node is active (in the running scene, not paused); other targets always
// do. A registration keeps its target alive until it is removed. Each target's
// registrations are indexed by the target, so removing them costs only as
// many steps as the target has.
class Scheduler {
    struct Update;
    struct Timer;

  public:
    using Callback = std::function<void(float)>;

    // What one target has registered. A node keeps its own, so that finding
    // a node's registrations looks nothing up; other targets' are indexed.
    struct Registrations {
        Update* update = nullptr;
        Timer* firstTimer = nullptr;
        Timer* lastTimer = nullptr;
        bool empty() const { return update == nullptr && firstTimer == nullptr; }
    };

    // One update per target, run every frame in order of priority (lower
    // first; equal priorities in the order registered).
    void scheduleUpdate(Ref* target, int priority, Callback callback);
    void unscheduleUpdate(Ref* target);
    bool hasUpdate(const Ref* target) const;

    // A timer under a key, unique per target: it fires every `interval`
    // seconds (0: every frame), `repeat` + 1 times in all, or for ever with
    // kRepeatForever, the first time after `delay` + `interval`.
    static constexpr unsigned kRepeatForever = ~0u;
    void schedule(Ref* target, const std::string& key, Callback callback, float interval,
                  unsigned repeat = kRepeatForever, float delay = 0);
    // Fires once, `delay` seconds from now.
    void scheduleOnce(Ref* target, const std::string& key, Callback callback, float delay);
    void unschedule(const Ref* target, const std::string& key);
    bool isScheduled(const Ref* target, const std::string& key) const;
    void unscheduleAllFor(const Ref* target);

    // Called by the director as a frame begins; registrations made during a
    // frame first run in the next one.
    void beginFrame(uint64_t frame) { currentFrame_ = frame; }
    // Runs the updates, then the timers.
    void tick(double dt);
    void clear();
    // Registered updates and timers (a measure of a frame's work).
    size_t size() const { return updateCount_ + timerCount_; }

  private:
    // Removed entries stay, marked, until the frame's run of callbacks ends:
    // the callback under way may be theirs, and it runs from its entry.
    struct Update {
        RefPtr<Ref> target;
        Node* node;
        int priority;
        uint64_t startFrame;
        Callback callback;
        size_t place = 0;
        bool removed = false;
    };
    struct Timer {
        RefPtr<Ref> target;
        Node* node;
        std::string key;
        Callback callback;
        double interval;
        double delay;
        unsigned repeat;
        unsigned fired = 0;
        double elapsed = 0;
        bool waitingForDelay;
        uint64_t startFrame;
        // The target's timers are chained in the order registered.
        Timer* previousOfTarget = nullptr;
        Timer* nextOfTarget = nullptr;
        size_t place = 0;
        bool removed = false;
    };

    static bool active(Node* node);
    void retireUpdate(Update& update);
    void retireTimer(Timer& timer);
    void compact();
    // The target's registrations; none when it has none.
    Registrations* find(const Ref* target) const;
    Registrations& obtain(Ref* target);
    void dropTimer(const Ref* target, Registrations& own, Timer& timer);
    void forgetIfEmpty(const Ref* target, Registrations& own);
    static void forgetAll(Ref& target);

    // By priority, each in the order registered.
    std::map<int, EntryList<Update>> updates_;
    EntryList<Timer> timers_;
    // Targets that are not nodes.
    std::unordered_map<const Ref*, Registrations> byTarget_;
    size_t updateCount_ = 0;
    size_t timerCount_ = 0;
    uint64_t currentFrame_ = 0;
    bool ticking_ = false;
};

}  // namespace engine
