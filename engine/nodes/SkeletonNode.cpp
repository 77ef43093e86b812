/*
 * Builds a skeleton node from parsed data and plays its animations on independent tracks. Each
 * track holds a current entry and a queue: setAnimation replaces both, addAnimation appends, and
 * the frame update advances the time and hands over to the next entry when it is due. Played time
 * grows without wrapping and is folded into the cycle or capped at the duration only when read,
 * which lets the hand-over be computed in the current entry's own time.
 */
#include "engine/nodes/SkeletonNode.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/scene/Action.h"

namespace engine {

// The anchor is minus the box origin over its size: a width of 193 with origin -96.5 gives 0.5. An
// empty side gives 0 instead of a division by zero. The box is read from data_ because the
// parameter has been moved from.
SkeletonNode::SkeletonNode(SkeletonData data) : data_(std::move(data)) {
    const Rect& box = data_.bounds;
    setContentSize(box.size);
    // Where the origin lies in the box, so that the position is the origin.
    setAnchorPoint({box.size.width > 0 ? -box.origin.x / box.size.width : 0,
                    box.size.height > 0 ? -box.origin.y / box.size.height : 0});
}

RefPtr<SkeletonNode> SkeletonNode::create(const std::string& jsonFile, const std::string& atlasFile,
                                          float scale) {
    const FileUtils& files = FileUtils::instance();
    std::optional<SkeletonData> data = SkeletonData::parse(
        files.getDataFromFile(jsonFile), files.getDataFromFile(atlasFile), atlasFile, scale);
    // Failed parsing falls back to default data, so callers get a node either way. Textures are
    // pushed in page order, which keeps their indices equal to the page indices.
    auto node = createNode<SkeletonNode>(data.value_or(SkeletonData{}));
    for (const AtlasPage& page : node->data_.pages)
        node->pageTextures_.push_back(TextureCache::instance().addImage(page.picture));
    return node;
}

std::vector<PartPose> SkeletonNode::getCurrentPose() const {
    return data_.pose(getCurrentAnimationName(0), getCurrentAnimationTime(0));
}

std::optional<float> SkeletonNode::getAnimationDuration(const std::string& name) const {
    return data_.animationDuration(name);
}

bool SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    std::optional<float> duration = data_.animationDuration(name);
    if (!duration || track < 0)
        return false;
    // Looked up only after the checks, since operator[] creates a missing track and a refused call
    // must change nothing.
    Track& t = tracks_[track];
    t.current = Entry{name, *duration, loop, 0, 0};
    t.queue.clear();
    t.waited = 0;
    return true;
}

bool SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
    std::optional<float> duration = data_.animationDuration(name);
    if (!duration || track < 0)
        return false;
    Track& t = tracks_[track];
    if (t.queue.empty())
        t.waited = 0;
    // Written so that a delay that is not a number counts as none.
    t.queue.push_back({name, *duration, loop, delay > 0 ? delay : 0, 0});
    // Only the head of the queue has a start time. Later entries get theirs when the one before
    // them takes over.
    if (t.current && t.queue.size() == 1)
        scheduleNext(t);
    return true;
}

void SkeletonNode::clearTracks() {
    tracks_.clear();
}

std::string SkeletonNode::getCurrentAnimationName(int track) const {
    auto it = tracks_.find(track);
    if (it == tracks_.end() || !it->second.current)
        return "";
    return it->second.current->name;
}

float SkeletonNode::getCurrentAnimationTime(int track) const {
    auto it = tracks_.find(track);
    if (it == tracks_.end() || !it->second.current)
        return 0;
    const Entry& entry = *it->second.current;
    if (!entry.loop)
        return static_cast<float>(std::min<double>(entry.time, entry.duration));
    // fmod by a zero duration would give NaN, so an empty loop reads as 0.
    return entry.duration > 0 ? static_cast<float>(std::fmod(entry.time, entry.duration)) : 0;
}

void SkeletonNode::onEnter() {
    Node::onEnter();
    // A clean-up on an earlier removal dropped the update; a skeleton added
    // again carries on.
    scheduleUpdate();
}

void SkeletonNode::update(float dt) {
    for (auto& [index, track] : tracks_)
        advanceTrack(track, dt);
}

// Needs a current entry and a non-empty queue. A loop of 2 s at time 2.5 ends its cycle at
// (floor(1.25) + 1) x 2 = 4. A single play of 2 s already at 3 counts as ending at 3, so the next
// entry waits only its delay.
void SkeletonNode::scheduleNext(Track& track) {
    const Entry& current = *track.current;
    double end = current.time;
    if (!current.loop) {
        end = std::max<double>(current.duration, current.time);
    } else if (current.duration > 0) {
        end = (std::floor(current.time / current.duration) + 1) * current.duration;
    }
    track.nextStartsAt = end + track.queue.front().delay;
}

void SkeletonNode::advanceTrack(Track& track, double dt) {
    if (track.current) {
        track.current->time += dt;
    } else if (!track.queue.empty()) {
        track.waited += dt;
        double late = track.waited - track.queue.front().delay;
        if (late + kTimeEpsilon < 0)
            return;
        track.current = std::move(track.queue.front());
        track.queue.pop_front();
        track.current->time = std::max(0.0, late);
        track.waited = 0;
        if (!track.queue.empty())
            scheduleNext(track);
    }
    // Several short entries may end within one frame.
    while (track.current && !track.queue.empty() &&
           track.current->time + kTimeEpsilon >= track.nextStartsAt) {
        // Measured before the current entry is replaced, because both times belong to the outgoing
        // one. At 2.01 against a start of 2 the next entry begins at 0.01; the epsilon can make
        // this slightly negative, hence the clamp.
        double late = track.current->time - track.nextStartsAt;
        track.current = std::move(track.queue.front());
        track.queue.pop_front();
        track.current->time = std::max(0.0, late);
        if (!track.queue.empty())
            scheduleNext(track);
    }
}

}  // namespace engine
