#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/SkeletonData.h"
#include "engine/assets/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

// A skeletal animation on the stage. Its position is the skeleton's origin:
// the anchor is set where the origin lies in the skeleton's box, so the
// content size is the box (times the load scale) and the bounding box is the
// box where the skeleton stands. Animations play on numbered tracks and
// advance once a frame while the node is in the running scene.
//
// Files that are missing or unreadable give an empty skeleton: size 0, no
// animations, nothing to play.
class SkeletonNode : public Node {
  public:
    explicit SkeletonNode(SkeletonData data);

    // Reads the skeleton and its atlas through the search path; scale
    // multiplies the skeleton's lengths (not its times).
    static RefPtr<SkeletonNode> create(const std::string& jsonFile, const std::string& atlasFile,
                                       float scale);

    // Plays the named animation on the track at once, in place of whatever
    // the track played or had queued. An unknown name (or a negative track)
    // changes nothing and answers false.
    bool setAnimation(int track, const std::string& name, bool loop);
    // Queues the named animation on the track: it starts `delay` seconds
    // (0 or more) after the one before it ends, a looping one at the end of
    // its cycle then under way. On an idle track it starts after the delay.
    // An unknown name (or a negative track) changes nothing and answers false.
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    // Stops every track and forgets what was queued.
    void clearTracks();

    // The animation the track shows, or "" when it shows none. A finished
    // animation that is not looping stays shown on its last moment.
    std::string getCurrentAnimationName(int track) const;
    // Seconds into the animation the track shows: within the cycle for a
    // looping one, at most its duration otherwise; 0 when it shows none.
    float getCurrentAnimationTime(int track) const;
    // How long the named animation lasts, or none when there is none.
    std::optional<float> getAnimationDuration(const std::string& name) const;

    // The skeleton as read: its box, animations and atlas pages.
    const SkeletonData& getSkeletonData() const { return data_; }
    // Where the parts are drawn now: as track 0's animation puts them at its
    // time, or their setup while it shows none.
    std::vector<PartPose> getCurrentPose() const;
    // The atlas pages' pictures by page, loaded when the skeleton was made
    // through the search path; none for a page whose picture is missing.
    const std::vector<RefPtr<Texture>>& getPageTextures() const { return pageTextures_; }

    void onEnter() override;
    void update(float dt) override;

  private:
    struct Entry {
        std::string name;
        float duration = 0;
        bool loop = false;
        float delay = 0;
        double time = 0;  // seconds played
    };
    struct Track {
        std::optional<Entry> current;
        std::deque<Entry> queue;
        double waited = 0;        // on an idle track, seconds the next entry has waited
        double nextStartsAt = 0;  // when the next entry takes over, in the current one's time
    };
    static void scheduleNext(Track& track);
    static void advanceTrack(Track& track, double dt);

    SkeletonData data_;
    std::vector<RefPtr<Texture>> pageTextures_;
    std::map<int, Track> tracks_;
};

}  // namespace engine
