#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/NodeFileData.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"

namespace engine {

// Editor node files: a tree of nodes laid out in the editor, and the
// timeline that animates it.
class NodeFile {
  public:
    // Plays a node file's timeline on the root loaded from the same file,
    // setting each animated property of each node, found by its path of
    // names, to the keyframes' value at the current frame. Unless told
    // otherwise it plays once from frame 0 at speed 1.
    class Timeline : public Action {
      public:
        explicit Timeline(TimelineData data) : data_(std::move(data)) {}

        // Plays from startFrame; a looping timeline wraps round and never
        // ends, any other ends on its last frame. Applies the start frame at
        // once when the timeline is already running on a node.
        void gotoFrameAndPlay(float startFrame, bool loop);
        // Frames advance at frameRate * speed per second; a speed of 0 stands
        // still, a negative one plays backwards (and, not looping, ends at
        // frame 0).
        void setTimeSpeed(float speed) { speed_ = speed; }
        float getTimeSpeed() const { return speed_; }
        // The frame shown now, fractions allowed.
        float getCurrentFrame() const { return frame_; }

        // Binds the tracks to the nodes under target and shows the start frame.
        void start(Node* target) override;
        double advance(double dt) override;
        bool isDone() const override { return done_; }
        void stop() override;
        // Seconds from the start frame to the last one; negative (endless)
        // when looping or standing still.
        double duration() const override;

      private:
        struct BoundTrack {
            const TimelineTrack* track;
            RefPtr<Node> node;
            std::optional<SpritePicture> shownPicture;
        };
        void bindTracks();
        void showFrame(float frame);
        // Frames still to play until the end, at the current speed.
        float framesToEnd(float frame) const;

        TimelineData data_;
        std::vector<BoundTrack> bound_;
        float startFrame_ = 0;
        bool loop_ = false;
        float speed_ = 1;
        double playedTime_ = 0;  // seconds, each already multiplied by its speed
        float frame_ = 0;
        bool done_ = false;
    };

    // The node tree of a node file read through the search path: nodes,
    // sprites and layers with their names, tags, geometry and looks. Pictures
    // that cannot be found show the sprite placeholder. A missing or
    // unreadable file gives an empty plain node (no name, no size, no
    // children), never none, so it can always be added and searched; the
    // file is noted among the missing assets.
    static RefPtr<Node> load(const std::string& path);

    // The timeline of the same file, to run on the root load() gave. A
    // missing or unreadable file, or one without a timeline, gives a timeline
    // of no length that animates nothing.
    static RefPtr<Timeline> createTimeline(const std::string& path);
};

}  // namespace engine
