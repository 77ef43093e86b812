/*
 * Keeps a tree of reference-counted nodes in drawing order and passes geometry, pause and
 * life-cycle state through it. Adding, removing or changing z only marks the child list as untidy;
 * the next read through getChildren() closes the holes and restores order, so many changes in a
 * row cost one pass. Entering and leaving the running scene walk down the tree from parent to
 * children. Actions and timers are handed to the Director's managers with the node as owner, and
 * cleanup() withdraws them.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include "engine/input/Listeners.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {
// Raised in the constructor and lowered in the destructor, so nodes of subclasses count too.
std::atomic<size_t> liveNodes{0};

// Below this many children a tag lookup walks them rather than index them.
constexpr size_t kIndexTagsFrom = 16;

// Insertion order across the whole tree; only its order matters.
unsigned long long nextArrival() {
    // A plain integer, unlike the atomic liveNodes, so adding and reordering nodes belongs on one
    // thread. The first value handed out is 1.
    static unsigned long long counter = 0;
    return ++counter;
}
}  // namespace

RefPtr<Node> Node::create() {
    return createNode<Node>();
}

Node::Node() {
    ++liveNodes;
}

size_t Node::liveCount() {
    return liveNodes.load();
}

Node::~Node() {
    --liveNodes;
    // A child may outlive its parent if someone else holds a reference, so its back pointer is
    // cleared here. Removed children leave null entries, hence the test.
    for (auto& child : children_) {
        if (child)
            child->parent_ = nullptr;
    }
}

// --- Tree -------------------------------------------------------------------------

void Node::addChild(RefPtr<Node> child) {
    // Read before the call, because the child is moved in the argument list and arguments are
    // evaluated in no fixed order.
    int z = child ? child->localZ_ : 0;
    addChild(std::move(child), z);
}

void Node::addChild(RefPtr<Node> child, int localZ) {
    int tag = child ? child->tag_ : kNoTag;
    addChild(std::move(child), localZ, tag);
}

void Node::addChild(RefPtr<Node> child, int localZ, int tag) {
    // Nothing is reported when the child is null, is this node or already has a parent; to move a
    // node, remove it from its old parent first.
    if (!child || child->parent_ != nullptr || child.get() == this)
        return;
    child->parent_ = this;
    child->localZ_ = localZ;
    child->tag_ = tag;
    child->arrival_ = nextArrival();
    child->placeInParent_ = children_.size();
    // The newest arrival goes last among its z: appended after a child of no
    // greater z, the list stays in drawing order.
    if (childrenNeedSort_) {
        // With another change already pending, shifting one child is no longer known to be enough,
        // so the next read sorts fully.
        movedChild_ = nullptr;
    } else if (!children_.empty()) {
        const RefPtr<Node>& last = children_.back();
        // After a last child of z 3, a new z 3 or 4 keeps the order, while z 2 needs a sort. An
        // empty last place has no z to compare with, so it counts as unsorted.
        if (!last || last->localZ_ > localZ)
            childrenNeedSort_ = true;
    }
    Node* added = child.get();
    children_.push_back(std::move(child));
    indexTag(added);
    // Pausing comes before onEnter(), so that enter handlers already see the right state. The
    // child is in the list and the tag index by then, so handlers can look it up.
    if (paused_)
        added->setPausedRecursive(true);
    if (running_)
        added->onEnter();
}

void Node::detachChild(Node* child, bool cleanup) {
    // The list may hold the last reference; this one keeps the child alive through its handlers
    // and until the bookkeeping below is done.
    RefPtr<Node> keep(child);
    if (child->running_)
        child->onExit();
    if (cleanup)
        child->cleanup();
    // Exiting may already have taken it out.
    if (child->parent_ != this)
        return;
    unindexTag(child);
    child->parent_ = nullptr;
    // Holes do not shift anyone, so the numbers stay right from one removal to the next. Only a
    // tidied list needs a new pass, which makes a run of removals cheap.
    if (placesStale_)
        numberPlaces();
    children_[child->placeInParent_] = nullptr;
    ++removedChildren_;
    // The others are still in order.
    if (child == movedChild_) {
        movedChild_ = nullptr;
        childrenNeedSort_ = false;
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr || child->parent_ != this)
        return;
    detachChild(child, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_)
        parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // The children are taken out first, so handlers that run below see an empty parent, and a
    // child they add goes into the new list without disturbing this loop.
    auto old = std::move(children_);
    children_.clear();
    removedChildren_ = 0;
    childrenNeedSort_ = false;
    movedChild_ = nullptr;
    placesStale_ = false;
    if (extras_)
        extras_->childrenByTag.reset();
    for (auto& child : old) {
        if (!child)
            continue;
        if (child->running_)
            child->onExit();
        if (cleanup)
            child->cleanup();
        child->parent_ = nullptr;
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::tidyChildren() const {
    if (removedChildren_ == 0 && !childrenNeedSort_)
        return;
    if (removedChildren_ > 0) {
        // Must come before any ordering, since the comparisons below read every entry without a
        // null test.
        std::erase(children_, nullptr);
        removedChildren_ = 0;
    }
    if (childrenNeedSort_ && movedChild_ != nullptr) {
        // At its recorded place while that still holds it, else found among
        // the pointers alone, so that no other child is touched.
        size_t from = movedChild_->placeInParent_;
        if (from >= children_.size() || children_[from].get() != movedChild_)
            from = static_cast<size_t>(
                std::find(children_.begin(), children_.end(), movedChild_) - children_.begin());
        placeMovedChild(from);
    } else if (childrenNeedSort_) {
        // Sorted by keys gathered in one pass, not by reaching into every
        // node at each comparison; a merge sort, for a list that is mostly in
        // order already.
        struct Key {
            int z;
            unsigned long long arrival;
            size_t place;
        };
        std::vector<Key> keys;
        keys.reserve(children_.size());
        for (size_t i = 0; i < children_.size(); ++i)
            keys.push_back({children_[i]->localZ_, children_[i]->arrival_, i});
        // Arrival numbers are unique, so no two keys tie: (z 0, arrival 9) goes before (z 1,
        // arrival 2), which goes before (z 1, arrival 5).
        std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            return a.z != b.z ? a.z < b.z : a.arrival < b.arrival;
        });
        std::vector<RefPtr<Node>> sorted;
        sorted.reserve(children_.size());
        for (const Key& key : keys)
            sorted.push_back(std::move(children_[key.place]));
        children_ = std::move(sorted);
    }
    childrenNeedSort_ = false;
    movedChild_ = nullptr;
    // Entries may have shifted, even if only holes were closed; the next removal renumbers before
    // it trusts a place.
    placesStale_ = true;
}

void Node::placeMovedChild(size_t place) const {
    const Node& moved = *movedChild_;
    auto before = [&moved](const RefPtr<Node>& other) {
        return other->localZ_ != moved.localZ_ ? other->localZ_ < moved.localZ_
                                               : other->arrival_ < moved.arrival_;
    };
    // With z values 0, 1, 2, 3, changing the second to 5 finds no later sibling that stays behind
    // it, and the rotation gives 0, 2, 3, 5. The binary search is valid only because all the
    // others are in order.
    auto from = children_.begin() + static_cast<std::ptrdiff_t>(place);
    // The others are in order: the moved child goes where they stop drawing
    // before it, on whichever side of its old place that is.
    if (from != children_.begin() && !before(*(from - 1))) {
        auto to = std::partition_point(children_.begin(), from, before);
        std::rotate(to, from, from + 1);
    } else if (from + 1 != children_.end() && before(*(from + 1))) {
        auto to = std::partition_point(from + 1, children_.end(), before);
        std::rotate(from, from + 1, to);
    }
}

void Node::numberPlaces() const {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i])
            children_[i]->placeInParent_ = i;
    }
    placesStale_ = false;
}

// The reference is to the live list: adding a child may reallocate it. Loops that call handlers
// therefore copy it first, as onEnter() does.
const std::vector<RefPtr<Node>>& Node::getChildren() const {
    tidyChildren();
    return children_;
}

Node::Extras& Node::extras() {
    if (!extras_)
        extras_ = std::make_unique<Extras>();
    return *extras_;
}

void Node::indexTag(Node* child) const {
    if (auto* index = childrenByTag(); index != nullptr && child->tag_ != kNoTag)
        index->emplace(child->tag_, child);
}

// Finds the entry by the child's current tag, so it must run before that tag changes. Several
// children may share a tag; only the entry for this child goes.
void Node::unindexTag(Node* child) const {
    auto* index = childrenByTag();
    if (index == nullptr || child->tag_ == kNoTag)
        return;
    auto [first, last] = index->equal_range(child->tag_);
    for (auto it = first; it != last; ++it) {
        if (it->second == child) {
            index->erase(it);
            return;
        }
    }
}

Node* Node::getChildByTag(int tag) const {
    // Untagged children are not in the index, so a search for kNoTag always walks. Once built, the
    // index is used even if the count falls below the threshold again.
    if (tag == kNoTag || (childrenByTag() == nullptr && getChildrenCount() < kIndexTagsFrom)) {
        for (const auto& child : getChildren()) {
            if (child->tag_ == tag)
                return child.get();
        }
        return nullptr;
    }
    if (childrenByTag() == nullptr) {
        // The index is a cache built on demand, which is why a const lookup may create it. From
        // then on addChild(), detachChild() and setTag() keep it current.
        const_cast<Node*>(this)->extras().childrenByTag =
            std::make_unique<std::unordered_multimap<int, Node*>>();
        for (const auto& child : children_) {
            if (child)
                indexTag(child.get());
        }
    }
    // The index keeps no drawing order among equal tags, so the smallest z wins, then the earliest
    // arrival: z 0 with arrival 9 beats z 2 with arrival 5.
    Node* first = nullptr;
    auto [from, to] = childrenByTag()->equal_range(tag);
    for (auto it = from; it != to; ++it) {
        Node* child = it->second;
        if (first == nullptr || child->localZ_ < first->localZ_ ||
            (child->localZ_ == first->localZ_ && child->arrival_ < first->arrival_))
            first = child;
    }
    return first;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& child : getChildren()) {
        if (child->name_ == name)
            return child.get();
    }
    return nullptr;
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return n;
}

void Node::setTag(int tag) {
    if (tag == tag_)
        return;
    // Taken out under the old tag and put back under the new one; both calls do nothing if the
    // parent has no index.
    if (parent_)
        parent_->unindexTag(this);
    tag_ = tag;
    if (parent_)
        parent_->indexTag(this);
}

void Node::setLocalZOrder(int z) {
    localZ_ = z;
    // A node given a new z goes after its new siblings of that z.
    arrival_ = nextArrival();
    if (parent_ == nullptr)
        return;
    // One changed child can be shifted into place; a second, different one clears movedChild_ and
    // forces a full sort. Changing the same child again keeps the cheap path.
    if (!parent_->childrenNeedSort_) {
        parent_->childrenNeedSort_ = true;
        parent_->movedChild_ = this;
    } else if (parent_->movedChild_ != this) {
        parent_->movedChild_ = nullptr;
    }
}

// --- Geometry -------------------------------------------------------------------------

Transform Node::nodeToParentTransform() const {
    double radians = rotation_ * std::numbers::pi / 180.0;
    float cosine = static_cast<float>(std::cos(radians));
    float sine = static_cast<float>(std::sin(radians));
    // The anchor is a fraction of the size: 0.5, 0.5 on a 100 by 50 node is the point 50, 25.
    Vec2 anchorInPoints{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    // Clockwise rotation with y up: (x, y) -> (x cos + y sin, -x sin + y cos).
    Transform t;
    t.a = cosine * scaleX_;
    t.b = -sine * scaleX_;
    t.c = sine * scaleY_;
    t.d = cosine * scaleY_;
    // Chosen so that the anchor lands on position_. For that node at 200, 100 with scale 2 and no
    // rotation, the offset is 200 - 100 = 100 and 100 - 50 = 50.
    t.tx = position_.x - (t.a * anchorInPoints.x + t.c * anchorInPoints.y);
    t.ty = position_.y - (t.b * anchorInPoints.x + t.d * anchorInPoints.y);
    return t;
}

Transform Node::nodeToWorldTransform() const {
    Transform t = nodeToParentTransform();
    // Each ancestor is applied on the left, nearest first. Nothing is cached, so the cost grows
    // with depth.
    for (const Node* p = parent_; p != nullptr; p = p->parent_)
        t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return nodeToWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

bool Node::isVisibleOnScreen() const {
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (!n->visible_)
            return false;
    }
    return true;
}

// --- Actions ------------------------------------------------------------------------------

Action* Node::runAction(RefPtr<Action> action) {
    if (!action)
        return nullptr;
    // Taken before the move empties `action`. The caller gets a plain pointer that does not keep
    // the action alive.
    Action* raw = action.get();
    Director::instance().getActionManager().add(this, std::move(action));
    return raw;
}

void Node::stopAction(Action* action) {
    // An action that belongs to another node is left alone. The pointer is read here, so it must
    // still refer to a living action.
    if (action && action->target() == this)
        Director::instance().getActionManager().remove(action);
}

void Node::stopActionByTag(int tag) {
    Director::instance().getActionManager().removeByTag(this, tag);
}

void Node::stopAllActions() {
    Director::instance().getActionManager().removeAllFrom(this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::instance().getActionManager().getByTag(this, tag);
}

int Node::getNumberOfRunningActions() const {
    return actionCount_;
}

// --- Timers ---------------------------------------------------------------------------------

void Node::scheduleUpdate(int priority) {
    // The callback captures a bare pointer and does not keep the node alive. Calling through
    // update() reaches the subclass's override.
    Director::instance().getScheduler().scheduleUpdate(this, priority,
                                                       [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    Director::instance().getScheduler().unscheduleUpdate(this);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    Director::instance().getScheduler().scheduleOnce(this, key, std::move(callback), delay);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    Director::instance().getScheduler().schedule(this, key, std::move(callback), interval);
}

void Node::unschedule(const std::string& key) {
    Director::instance().getScheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::instance().getScheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    Director::instance().getScheduler().unscheduleAllFor(this);
}

// --- Input ----------------------------------------------------------------------------------

void Node::addTouchListener(RefPtr<TouchListener> listener) {
    if (listener)
        extras().touchListeners.push_back(std::move(listener));
}

void Node::addKeyboardListener(RefPtr<KeyboardListener> listener) {
    if (listener)
        extras().keyboardListeners.push_back(std::move(listener));
}

void Node::removeAllListeners() {
    // Returns early rather than create the extras just to empty them.
    if (!extras_)
        return;
    extras_->touchListeners.clear();
    extras_->keyboardListeners.clear();
}

const std::vector<RefPtr<TouchListener>>& Node::touchListeners() const {
    // One shared empty list lets nodes without listeners return a reference without allocating
    // extras.
    static const std::vector<RefPtr<TouchListener>> none;
    return extras_ ? extras_->touchListeners : none;
}

const std::vector<RefPtr<KeyboardListener>>& Node::keyboardListeners() const {
    static const std::vector<RefPtr<KeyboardListener>> none;
    return extras_ ? extras_->keyboardListeners : none;
}

// --- Life cycle -------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so a child added by a handler enters at once through
    // addChild(). The loop then skips it, along with children that a sibling's handler took out.
    // Overrides must call this version, or the node and its children do not become running.
    running_ = true;
    auto children = getChildren();
    for (auto& child : children) {
        if (child->parent_ == this && !child->running_)
            child->onEnter();
    }
}

void Node::onExit() {
    // Cleared first, so a child added during the exit does not enter. The test below spares
    // children that a handler already removed, since detachChild() has made them exit.
    running_ = false;
    auto children = getChildren();
    for (auto& child : children) {
        if (child->running_)
            child->onExit();
    }
}

void Node::cleanup() {
    // Independent of running_, so a subtree that never entered is cleaned too. Listeners stay
    // registered on the node.
    stopAllActions();
    unscheduleAllCallbacks();
    auto children = getChildren();
    for (auto& child : children)
        child->cleanup();
}

void Node::setPausedRecursive(bool paused) {
    paused_ = paused;
    // No handlers run here, so the list is walked in place, holes included, without copying or
    // tidying it.
    for (auto& child : children_) {
        if (child)
            child->setPausedRecursive(paused);
    }
}

// --- Scene and layer ------------------------------------------------------------------------

RefPtr<Scene> Scene::create() {
    return createNode<Scene>();
}

bool Scene::init() {
    // Read once at creation; a later change of the visible size does not resize this node.
    setContentSize(Director::instance().getVisibleSize());
    return true;
}

RefPtr<Layer> Layer::create() {
    return createNode<Layer>();
}

bool Layer::init() {
    setContentSize(Director::instance().getVisibleSize());
    return true;
}

}  // namespace engine
