#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/Listeners.h"
#include "engine/scene/Scheduler.h"

namespace engine {

class Action;
class Renderer;
class SpriteFrame;
struct RunningAction;

// A node of the scene graph. Plain nodes are placed by their lower-left
// corner (anchor 0, 0) and have no size until one is set. Rotation is in
// degrees, clockwise. A parent owns its children; removing a node stops its
// actions and timers and those of its children.
class Node : public Ref {
  public:
    static constexpr int kNoTag = -1;

    Node();
    static RefPtr<Node> create();
    // How many nodes exist in the process (for leak checks).
    static size_t liveCount();

    // Second phase of creation; subclasses build themselves here.
    virtual bool init() { return true; }

    // --- Tree ---------------------------------------------------------------
    void addChild(RefPtr<Node> child);
    void addChild(RefPtr<Node> child, int localZ);
    void addChild(RefPtr<Node> child, int localZ, int tag);
    // With cleanup the child's actions and timers stop for good; without, a
    // child re-added elsewhere carries on with them.
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    // Direct children only; the first in drawing order wins. Among many
    // children the tags are indexed at the first lookup, so that later ones
    // do not walk the others.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Children in drawing order: by local z, then by insertion.
    const std::vector<RefPtr<Node>>& getChildren() const;
    size_t getChildrenCount() const { return children_.size() - removedChildren_; }
    Node* getParent() const { return parent_; }
    // The root of the tree this node is in.
    Node* root();

    // --- Geometry -------------------------------------------------------------
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPoint() const { return anchor_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx, scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    // The x scale; read getScaleY for the other axis.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }
    Size getContentSize() const { return contentSize_; }
    // The box around the content after anchor, scale and rotation, in the
    // parent's coordinates.
    Rect getBoundingBox() const;
    Transform nodeToParentTransform() const;
    Transform nodeToWorldTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;

    // --- Looks and identity -------------------------------------------------
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    void setTag(int tag);
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // True when this node and all its ancestors are visible.
    bool isVisibleOnScreen() const;
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3 c) { color_ = c; }
    Color3 getColor() const { return color_; }
    // Frame animations call this on the node they play on; sprites show the frame.
    virtual void setDisplayFrame(const RefPtr<SpriteFrame>&) {}

    // --- Actions --------------------------------------------------------------
    // Starts an action on this node; its first step comes in the next frame.
    Action* runAction(RefPtr<Action> action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    int getNumberOfRunningActions() const;

    // --- Timers and updates ---------------------------------------------------
    // Calls update(dt) once a frame with the given priority (lower first).
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float) {}
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    // Repeats forever every `interval` seconds (0: every frame).
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // --- Input ------------------------------------------------------------------
    // Listeners with this node's scene-graph priority: the node drawn last is
    // asked first. They hear only while the node is in the running scene.
    void addTouchListener(RefPtr<TouchListener> listener);
    void addKeyboardListener(RefPtr<KeyboardListener> listener);
    void removeAllListeners();
    const std::vector<RefPtr<TouchListener>>& touchListeners() const;
    const std::vector<RefPtr<KeyboardListener>>& keyboardListeners() const;

    // --- Life cycle ---------------------------------------------------------------
    // True while the node is part of the scene the director shows.
    bool isRunning() const { return running_; }
    // True while the node's scene is paused (an outgoing scene during a fade).
    bool isPaused() const { return paused_; }
    // Actions, timers and updates of this node advance only while this holds.
    bool isActive() const { return running_ && !paused_; }
    virtual void onEnter();
    virtual void onExit();
    // Stops this node's and its children's actions and timers.
    virtual void cleanup();
    void setPausedRecursive(bool paused);

    // Draws this node's own content; the desktop back end calls it.
    virtual void draw(Renderer&, const Transform&, uint8_t /*opacity*/) {}

  protected:
    // Nodes live on the heap and die with their last reference.
    ~Node() override;

  private:
    friend class ActionManager;
    friend class Scheduler;
    // Drops the places of removed children and restores the drawing order.
    void tidyChildren() const;
    void detachChild(Node* child, bool cleanup);
    void indexTag(Node* child) const;
    void unindexTag(Node* child) const;

    // What few nodes carry (input listeners, timers and updates, a tag
    // index), kept aside so that the many plain nodes of a large tree stay small.
    struct Extras {
        Scheduler::Registrations scheduled;
        // Tagged children by tag, once a lookup among many children asked.
        std::unique_ptr<std::unordered_multimap<int, Node*>> childrenByTag;
        std::vector<RefPtr<TouchListener>> touchListeners;
        std::vector<RefPtr<KeyboardListener>> keyboardListeners;
    };
    Extras& extras();
    std::unordered_multimap<int, Node*>* childrenByTag() const {
        return extras_ ? extras_->childrenByTag.get() : nullptr;
    }
    // Puts the one child whose z changed since the list was last in order,
    // standing at `place`, where it belongs, without sorting the others.
    void placeMovedChild(size_t place) const;
    // Numbers each child with its place after the list was rearranged.
    void numberPlaces() const;

    Vec2 position_;
    Vec2 anchor_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    Size contentSize_;
    int localZ_ = 0;
    int tag_ = kNoTag;
    unsigned long long arrival_ = 0;
    std::string name_;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3 color_ = kWhite;
    bool running_ = false;
    bool paused_ = false;
    mutable bool childrenNeedSort_ = false;
    // The children's places are numbered anew only when a removal needs them.
    mutable bool placesStale_ = false;
    int actionCount_ = 0;
    // This node's actions in the order they were started (the action
    // manager's entries, chained here so that stopping them touches no others).
    RunningAction* firstAction_ = nullptr;
    RunningAction* lastAction_ = nullptr;

    Node* parent_ = nullptr;
    // Where this node stands in its parent's list of children.
    mutable size_t placeInParent_ = 0;
    // Removed children leave an empty place until the list is next read, so
    // that a removal does not shift the others.
    mutable std::vector<RefPtr<Node>> children_;
    mutable size_t removedChildren_ = 0;
    // While the children wait for sorting: the one child whose z changed, or
    // none when more changed.
    mutable Node* movedChild_ = nullptr;
    std::unique_ptr<Extras> extras_;
};

// The root of what the director shows; its size is the visible size.
class Scene : public Node {
  public:
    static RefPtr<Scene> create();
    bool init() override;
};

// A full-screen container placed by its lower-left corner.
class Layer : public Node {
  public:
    static RefPtr<Layer> create();
    bool init() override;
};

// Creates and initialises a node of type T; none when init() fails.
template <class T, class... Args>
RefPtr<T> createNode(Args&&... args) {
    RefPtr<T> node(new T(std::forward<Args>(args)...));
    if (!node->init())
        return nullptr;
    return node;
}

}  // namespace engine
