/*
 * Keeps the node tree, works out its transforms and walks it for drawing. A node added to a
 * running parent is entered at once; a removed one is exited, cleaned up and handed to the
 * director for later destruction. Actions and timers are stored in the node, but starting and
 * stopping them goes through the director's scheduler. Drawing passes each node's world matrix
 * down to its children, in an order that is sorted again only after a change.
 */
#include "engine/core/node.h"

#include <algorithm>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/render/render_queue.h"

namespace eng {

namespace {
uint64_t nextArrival() {
  static uint64_t counter = 0;
  return ++counter;
}
}  // namespace

Node::Node() : arrival_(nextArrival()) {}

Node::~Node() {
  // Children first, so that they unregister while this node is still whole.
  children_.clear();
  // The scheduler and dispatcher hold plain pointers to nodes, so they must forget this one before
  // its memory goes. A node that never registered skips both calls.
  if (schedulerSlot_ >= 0 || !actions_.empty() || !timers_.empty()) Director::get().scheduler().untrack(this);
  if (hasListeners_) Director::get().eventDispatcher().removeListenersFor(this);
}

Scene* Node::scene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  // Null when the topmost ancestor is not a Scene, as in a detached subtree.
  return const_cast<Scene*>(dynamic_cast<const Scene*>(n));
}

void Node::attachChild(std::unique_ptr<Node> child, int z, bool setTagToo, int tag) {
  if (!child) return;
  Node* raw = child.get();
  raw->parent_ = this;
  raw->z_ = z;
  // A fresh number on every attach puts a child that is added again after its siblings of equal
  // z-order.
  raw->arrival_ = nextArrival();
  if (setTagToo) raw->tag_ = tag;
  children_.push_back(std::move(child));
  sortDirty_ = true;
  // Comes last, so that onEnter finds the parent link and child list in place. Under a parent that
  // is not running, the child waits for the parent's own onEnter.
  if (running_) raw->onEnter();
}

// Common part of detaching and removing. Looks at direct children only and returns null for any
// other node.
std::unique_ptr<Node> Node::takeChild(Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<Node> owned = std::move(*it);
  children_.erase(it);
  sortDirty_ = true;
  // The child has left the list by now, but its parent link holds until onExit returns.
  if (owned->running_) owned->onExit();
  owned->parent_ = nullptr;
  return owned;
}

std::unique_ptr<Node> Node::detachChild(Node* child) { return takeChild(child); }

void Node::removeChild(Node* child) {
  std::unique_ptr<Node> owned = takeChild(child);
  if (!owned) return;
  owned->cleanup();
  // Destruction waits because the caller may be the node itself, through removeFromParent or one
  // of its own callbacks.
  Director::get().deferDestroy(std::move(owned));
}

void Node::removeFromParent() {
  if (parent_) parent_->removeChild(this);
}

void Node::removeChildByTag(int tag) {
  if (Node* c = getChildByTag(tag)) removeChild(c);
}

// Taking from the back shifts no other child, and looping until the list is empty also removes
// children that an onExit adds.
void Node::removeAllChildren() {
  while (!children_.empty()) removeChild(children_.back().get());
}

// The first match in insertion order wins; kNoTag finds the first untagged child.
Node* Node::getChildByTag(int tag) const {
  for (const auto& c : children_)
    if (c->tag_ == tag) return c.get();
  return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

bool Node::isEffectivelyVisible() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->visible_) return false;
  return true;
}

// Clamped before narrowing: 300 becomes 255 instead of wrapping to 44.
void Node::setOpacity(int o) { opacity_ = static_cast<uint8_t>(std::clamp(o, 0, 255)); }

void Node::setLocalZOrder(int z) {
  if (z_ == z) return;
  z_ = z;
  if (parent_) parent_->sortDirty_ = true;
}

// Returns a cache of plain pointers that a later call may rebuild, so don't keep the reference
// across changes to the children.
const std::vector<Node*>& Node::sortedChildren() const {
  if (sortDirty_ || sorted_.size() != children_.size()) {
    sorted_.clear();
    // As much room as the children have: a child added where the list has room (one removed
    // before it) allocates nothing here either.
    sorted_.reserve(children_.capacity());
    for (const auto& c : children_) sorted_.push_back(c.get());
    // std::sort is not stable; the arrival number breaks ties and so keeps insertion order.
    std::sort(sorted_.begin(), sorted_.end(), [](const Node* a, const Node* b) {
      return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
    sortDirty_ = false;
  }
  return sorted_;
}

// ---- geometry ----

Mat4 Node::nodeToParentTransform() const {
  const Vec2 ap = anchorPointInPoints();
  Vec2 pos = position_;
  // Cancels the anchor shift of an untransformed node: at 100 by 50 with a centred anchor it adds
  // (50, 25), so the position names the lower-left corner while rotation and scale still work
  // about the centre.
  if (ignoreAnchor_) pos += ap;
  // translate(pos) * rot3D * rotate/skew/scale * translate(-anchor)
  const float r = degToRad(rotation_);
  const float cr = std::cos(r), sr = std::sin(r);
  Mat4 m;
  // Clockwise rotation on screen with y up: x' = x cos + y sin, y' = -x sin + y cos.
  m.m[0] = cr * scaleX_;
  m.m[1] = -sr * scaleX_;
  m.m[4] = sr * scaleY_;
  m.m[5] = cr * scaleY_;
  if (skewX_ != 0 || skewY_ != 0) {
    Mat4 skew;
    skew.m[1] = std::tan(degToRad(skewY_));
    skew.m[4] = std::tan(degToRad(skewX_));
    // Multiplied on the right, the skew acts before scale and rotation. A skewX of 45 degrees
    // moves (0, 10) to (10, 10).
    m = m * skew;
  }
  // Chosen so that the anchor lands on the origin. The 3-D rotation below then turns about the
  // anchor, which is why the position is added only after it.
  m.m[12] = -(m.m[0] * ap.x + m.m[4] * ap.y);
  m.m[13] = -(m.m[1] * ap.x + m.m[5] * ap.y);
  if (rotX_ != 0 || rotY_ != 0) {
    Mat4 r3 = Mat4::rotationY(rotY_) * Mat4::rotationX(rotX_);
    m = r3 * m;
  }
  m.m[12] += pos.x;
  m.m[13] += pos.y;
  return m;
}

Mat4 Node::nodeToWorldTransform() const {
  Mat4 m = nodeToParentTransform();
  // Each ancestor multiplies from the left, so the node's own transform acts first and the root's
  // last.
  for (const Node* p = parent_; p; p = p->parent_) m = p->nodeToParentTransform() * m;
  return m;
}

Mat4 Node::worldToNodeTransform() const {
  Mat4 inv;
  // A zero scale on the node or an ancestor leaves no inverse; inv then stays the identity and
  // points convert to themselves.
  nodeToWorldTransform().inverse(inv);
  return inv;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().transformPoint(world); }

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().transformPoint(local); }

Rect Node::boundingBox() const { return nodeToParentTransform().transformRect(Rect(0, 0, size_.width, size_.height)); }

// Starts from the virtual boundingBox(), so overrides count. Boxing a box again can give more than
// the tightest fit when ancestors are rotated.
Rect Node::worldBoundingBox() const {
  const Rect local = boundingBox();
  if (!parent_) return local;
  return parent_->nodeToWorldTransform().transformRect(local);
}

// ---- actions ----

Action* Node::runAction(std::unique_ptr<Action> action) {
  if (!action) return nullptr;
  Action* raw = action.get();
  Director::get().scheduler().addAction(this, std::move(action));
  // The caller gets no ownership; the pointer is good only as long as the action is kept.
  return raw;
}

void Node::stopAllActions() { Director::get().scheduler().removeAllActions(this); }

void Node::stopAction(Action* action) { Director::get().scheduler().removeAction(this, action); }

std::unique_ptr<Action> Node::takeAction(Action* action) { return Director::get().scheduler().takeAction(this, action); }

void Node::stopActionByTag(int tag) {
  if (Action* a = getActionByTag(tag)) stopAction(a);
}

// Finished actions and empty slots may still be in the list and are passed over.
Action* Node::getActionByTag(int tag) const {
  for (const auto& a : actions_)
    if (a && !a->isDone() && a->tag() == tag) return a.get();
  return nullptr;
}

int Node::numberOfRunningActions() const {
  int n = 0;
  for (const auto& a : actions_)
    if (a && !a->isDone()) ++n;
  return n;
}

// ---- timers ----

void Node::schedule(std::function<void(float)> fn, std::string key, double interval, unsigned repeat, double delay) {
  std::unique_ptr<Timer> t = Director::get().scheduler().newTimer();
  t->key = std::move(key);
  t->fn = std::move(fn);
  t->interval = interval < 0 ? 0 : interval;
  t->repeat = repeat;
  t->delay = delay;
  // A delay of zero or less skips the waiting phase.
  t->inDelay = delay > 0;
  Director::get().scheduler().addTimer(this, std::move(t));
}

void Node::scheduleOnce(std::function<void(float)> fn, std::string key, double delay) {
  // Repeat 0 means no runs after the first.
  schedule(std::move(fn), std::move(key), 0, 0, delay);
}

void Node::unschedule(std::string_view key) { Director::get().scheduler().removeTimer(this, key); }

void Node::unscheduleAllCallbacks() {
  Director::get().scheduler().removeAllTimers(this);
  unscheduleUpdate();
}

bool Node::isScheduled(std::string_view key) const {
  // A timer marked removed no longer counts, even while it is still in the list.
  for (const auto& t : timers_)
    if (t && !t->removed && t->key == key) return true;
  return false;
}

void Node::scheduleUpdate() {
  wantsUpdate_ = true;
  Director::get().scheduler().track(this);
}

// Only clears the flag; the scheduler goes on tracking the node.
void Node::unscheduleUpdate() { wantsUpdate_ = false; }

// ---- lifecycle ----

void Node::onEnter() {
  running_ = true;
  resume();
  // Goes by index because a child's onEnter may add children here, and the vector's growth would
  // invalidate iterators.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->onEnter();
}

void Node::onExit() {
  running_ = false;
  pause();
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->onExit();
}

void Node::pause() { paused_ = true; }
void Node::resume() { paused_ = false; }

// Covers the whole subtree but leaves listeners alone; those go in the destructor.
void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  for (auto& c : children_) c->cleanup();
}

// ---- drawing ----

void Node::visit(RenderQueue& queue, const Mat4& parentWorld) {
  // A hidden node hides its whole subtree, whatever the children's own flags.
  if (!visible_) return;
  const Mat4 world = parentWorld * nodeToParentTransform();
  const auto& kids = sortedChildren();
  size_t i = 0;
  // Children with negative z-order draw beneath this node, the rest above it: with -1, 0 and 2 the
  // order is -1, the node, 0, 2.
  for (; i < kids.size() && kids[i]->z_ < 0; ++i) kids[i]->visit(queue, world);
  draw(queue, world);
  for (; i < kids.size(); ++i) kids[i]->visit(queue, world);
}

// ---- Layer / Scene ----

Layer::Layer() {
  setIgnoreAnchorForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::get().visibleSize());
}

bool Layer::init() {
  setContentSize(Director::get().visibleSize());
  return true;
}

Scene::Scene() {
  setIgnoreAnchorForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::get().visibleSize());
}

std::string Scene::layerClassName() const {
  // First by insertion, not by z-order.
  if (children().empty()) return "Scene";
  return children().front()->className();
}

}  // namespace eng
