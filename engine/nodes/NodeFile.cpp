/*
 * Builds a live node tree from a parsed node file and plays the file's timeline on such a tree.
 * Loading the tree and creating the timeline each read the file on their own; what joins them is
 * the path of names stored in each track. Starting a timeline resolves those paths into bound
 * nodes. Each step until the end then adds scaled time, turns it into a frame and writes the
 * tracks' values into the nodes.
 */
#include "engine/nodes/NodeFile.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/assets/FileUtils.h"
#include "engine/assets/MissingAssets.h"
#include "engine/assets/TextureCache.h"
#include "engine/nodes/Sprite.h"

namespace engine {
namespace {

// A file that is there but cannot be read (empty, cut short, not a node file)
// is noted as a missing one is, so that what it leaves blank has a name.
std::optional<NodeFileData> readNodeFile(const std::string& path) {
    std::optional<NodeFileData> data =
        NodeFileData::parse(FileUtils::instance().getDataFromFile(path));
    if (!data)
        MissingAssets::instance().record(MissingAssets::Kind::File, path);
    return data;
}

RefPtr<Node> createBareNode(const NodeData& data) {
    switch (data.type) {
        case NodeType::Layer:
            return Layer::create();
        case NodeType::Sprite:
            if (!data.picture.file.empty())
                return Sprite::create(data.picture.file);
            if (!data.picture.spriteFrame.empty())
                return Sprite::createWithSpriteFrameName(data.picture.spriteFrame);
            return Sprite::create();
        case NodeType::Node:
            break;
    }
    return Node::create();
}

// The parser bounds the depth, so the recursion is bounded too.
RefPtr<Node> buildNode(const NodeData& data) {
    RefPtr<Node> node = createBareNode(data);
    node->setName(data.name);
    node->setTag(data.tag);
    node->setPosition(data.position);
    node->setAnchorPoint(data.anchor);
    node->setScale(data.scaleX, data.scaleY);
    node->setRotation(data.rotation);
    // Without a size in the file the node keeps the one it was created with, such as a sprite's
    // picture size.
    if (data.contentSize)
        node->setContentSize(*data.contentSize);
    node->setLocalZOrder(data.localZ);
    node->setVisible(data.visible);
    node->setOpacity(data.opacity);
    node->setColor(data.color);
    for (const NodeData& child : data.children)
        node->addChild(buildNode(child));
    return node;
}

// The node at a path of names below root ("bg_scene_1/star"; "" is root
// itself), or none.
Node* findByPath(Node* root, std::string_view path) {
    // For "bg_scene_1/star" the first round looks up bg_scene_1 and leaves "star"; the second
    // finds no slash, takes the whole rest as the name and empties the path, which ends the loop.
    // A name that is not found makes node null and ends it too.
    Node* node = root;
    while (node && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        node = node->getChildByName(std::string(name));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node;
}

void showPicture(Node& node, const SpritePicture& picture) {
    auto* sprite = dynamic_cast<Sprite*>(&node);
    if (!sprite)
        return;
    if (!picture.spriteFrame.empty()) {
        sprite->setSpriteFrame(picture.spriteFrame);
    } else if (!picture.file.empty()) {
        // A picture that cannot be loaded leaves the sprite marked missing.
        sprite->setTexture(TextureCache::instance().addImage(picture.file));
    }
}

}  // namespace

// --- Loading ------------------------------------------------------------------------------

RefPtr<Node> NodeFile::load(const std::string& path) {
    std::optional<NodeFileData> data = readNodeFile(path);
    if (!data)
        return Node::create();
    return buildNode(data->root);
}

RefPtr<NodeFile::Timeline> NodeFile::createTimeline(const std::string& path) {
    std::optional<NodeFileData> data = readNodeFile(path);
    return make<Timeline>(data ? std::move(data->timeline) : TimelineData{});
}

// --- Timeline -----------------------------------------------------------------------------

void NodeFile::Timeline::gotoFrameAndPlay(float startFrame, bool loop) {
    startFrame_ = startFrame;
    loop_ = loop;
    playedTime_ = 0;
    done_ = false;
    if (target_)
        showFrame(data_.frameAtTime(0, startFrame_, speed_, loop_));
}

void NodeFile::Timeline::start(Node* target) {
    // The base class goes first because bindTracks() searches below target_. Start frame, loop and
    // speed are kept, so values set before the action runs still count.
    Action::start(target);
    playedTime_ = 0;
    done_ = false;
    bindTracks();
    showFrame(data_.frameAtTime(0, startFrame_, speed_, loop_));
}

void NodeFile::Timeline::bindTracks() {
    bound_.clear();
    for (const TimelineTrack& track : data_.tracks) {
        // A tree changed since it was loaded may lack some nodes; their
        // tracks do nothing.
        Node* node = findByPath(target_, track.nodePath);
        // The track pointer leads into data_, whose tracks must not change while bound. The
        // retained node stays alive even if it leaves the tree meanwhile.
        if (node)
            bound_.push_back({&track, retained(node), std::nullopt});
    }
}

void NodeFile::Timeline::stop() {
    bound_.clear();
    Action::stop();
}

void NodeFile::Timeline::showFrame(float frame) {
    frame_ = frame;
    for (BoundTrack& bound : bound_) {
        TimelineValue value = bound.track->valueAt(frame);
        Node& node = *bound.node;
        switch (bound.track->property) {
            case TimelineProperty::Position:
                node.setPosition(std::get<Vec2>(value));
                break;
            case TimelineProperty::Scale: {
                Vec2 scale = std::get<Vec2>(value);
                node.setScale(scale.x, scale.y);
                break;
            }
            case TimelineProperty::Rotation:
                node.setRotation(std::get<float>(value));
                break;
            case TimelineProperty::Opacity:
                // Clamping comes before the cast, as 300 would not fit in eight bits; rounding
                // makes 199.6 into 200 rather than 199.
                node.setOpacity(static_cast<uint8_t>(
                    std::lround(std::clamp(std::get<float>(value), 0.f, 255.f))));
                break;
            case TimelineProperty::Visible:
                node.setVisible(std::get<bool>(value));
                break;
            case TimelineProperty::Picture: {
                // Set only on a change: looking a picture up every frame is waste.
                const SpritePicture& picture = std::get<SpritePicture>(value);
                // An empty shownPicture differs from every picture, so the first one is always
                // set.
                if (bound.shownPicture != picture) {
                    showPicture(node, picture);
                    bound.shownPicture = picture;
                }
                break;
            }
        }
    }
}

float NodeFile::Timeline::framesToEnd(float frame) const {
    return speed_ > 0 ? data_.duration - frame : frame;
}

// Returns the part of dt left over once the timeline has ended, in seconds, or 0 while it still
// runs.
double NodeFile::Timeline::advance(double dt) {
    if (done_)
        return dt;
    // Speed is applied as time passes, so a new speed affects only the time to come and the shown
    // frame does not jump. That is why frameAtTime() gets a speed of 1 here.
    playedTime_ += dt * speed_;
    showFrame(data_.frameAtTime(playedTime_, startFrame_, 1, loop_));
    if (loop_ || speed_ == 0)
        return 0;
    if (!(data_.duration > 0)) {
        done_ = true;
        return dt;
    }
    // How far the unclamped frame has gone past the end, in frames.
    const double framesPerSecond = data_.frameRate * std::fabs(speed_);
    const double frame = startFrame_ + playedTime_ * data_.frameRate;
    // With 120 frames at 60 a second and speed 0.5, framesPerSecond is 30; an unclamped frame of
    // 121.5 is 1.5 beyond, which gives back 0.05 seconds. Playing backwards, the end is frame 0,
    // so frame -3 is 3 beyond.
    const double beyond = speed_ > 0 ? frame - data_.duration : -frame;
    // Summed steps can land a hair short of the end; the tolerance, turned from seconds into
    // frames, counts that as finished. The value may then be slightly negative, hence the max
    // below.
    if (beyond + kTimeEpsilon * framesPerSecond < 0)
        return 0;
    done_ = true;
    return std::max(0.0, beyond / framesPerSecond);
}

double NodeFile::Timeline::duration() const {
    if (loop_ || speed_ == 0)
        return -1;
    if (!(data_.duration > 0))
        return 0;
    const float start = std::clamp(startFrame_, 0.0f, data_.duration);
    return std::max(0.0f, framesToEnd(start)) / (data_.frameRate * std::fabs(speed_));
}

}  // namespace engine
