#pragma once
// The scene graph: nodes own their children; everything else holds plain non-owning pointers.
// A removed node is destroyed at the end of the frame, once no running action, timer or listener
// can reach it; its actions, timers and listeners die with it.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class Action;
class RenderQueue;
class Scene;
struct Timer;

constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();
constexpr int kNoTag = -1;

class Node {
 public:
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  static std::unique_ptr<Node> create() { return std::make_unique<Node>(); }

  // Class name shown by scene dumps and scene queries ("MainScreen", "Sprite", ...).
  virtual std::string className() const { return "Node"; }
  // Image file a node shows, for dumps (sprites); empty otherwise.
  virtual std::string imageFile() const { return {}; }

  // ---- hierarchy ----
  // Adds a child keeping its own z-order; the parent owns it. Returns the child.
  template <class T>
  T* addChild(std::unique_ptr<T> child) {
    T* raw = child.get();
    attachChild(std::unique_ptr<Node>(std::move(child)), raw ? raw->localZOrder() : 0, false, kNoTag);
    return raw;
  }
  template <class T>
  T* addChild(std::unique_ptr<T> child, int z) {
    T* raw = child.get();
    attachChild(std::unique_ptr<Node>(std::move(child)), z, false, kNoTag);
    return raw;
  }
  template <class T>
  T* addChild(std::unique_ptr<T> child, int z, int tag) {
    T* raw = child.get();
    attachChild(std::unique_ptr<Node>(std::move(child)), z, true, tag);
    return raw;
  }
  // Removal stops the child's actions and timers; it is destroyed at the end of the frame.
  void removeFromParent();
  void removeChild(Node* child);
  void removeChildByTag(int tag);
  void removeAllChildren();
  // Takes a child out without cleaning it up, for moving it to another parent.
  std::unique_ptr<Node> detachChild(Node* child);

  Node* getChildByTag(int tag) const;
  Node* getChildByName(std::string_view name) const;
  // Children in insertion order (drawing sorts them by z-order, then insertion).
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Node* parent() const { return parent_; }
  Scene* scene() const;

  // ---- properties ----
  Vec2 position() const { return position_; }
  float positionX() const { return position_.x; }
  float positionY() const { return position_.y; }
  void setPosition(Vec2 p) { position_ = p; }
  void setPosition(float x, float y) { position_ = {x, y}; }
  void setPositionX(float x) { position_.x = x; }
  void setPositionY(float y) { position_.y = y; }

  Vec2 anchorPoint() const { return anchor_; }
  void setAnchorPoint(Vec2 a) { anchor_ = a; }
  Vec2 anchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
  // Layers and scenes are placed by their lower-left corner whatever their anchor.
  bool ignoresAnchorForPosition() const { return ignoreAnchor_; }
  void setIgnoreAnchorForPosition(bool v) { ignoreAnchor_ = v; }

  Size contentSize() const { return size_; }
  virtual void setContentSize(Size s) { size_ = s; }

  // Uniform scale reads the horizontal factor.
  float scale() const { return scaleX_; }
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  void setScale(float s) { scaleX_ = scaleY_ = s; }
  void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
  void setScaleX(float s) { scaleX_ = s; }
  void setScaleY(float s) { scaleY_ = s; }

  // Degrees; positive turns clockwise on screen (y points up).
  float rotation() const { return rotation_; }
  void setRotation(float d) { rotation_ = d; }
  // 3-D rotations about the x (horizontal) and y (vertical) axes, degrees.
  float rotation3DX() const { return rotX_; }
  float rotation3DY() const { return rotY_; }
  void setRotation3DX(float d) { rotX_ = d; }
  void setRotation3DY(float d) { rotY_ = d; }
  float skewX() const { return skewX_; }
  float skewY() const { return skewY_; }
  void setSkewX(float d) { skewX_ = d; }
  void setSkewY(float d) { skewY_ = d; }

  bool isVisible() const { return visible_; }
  virtual void setVisible(bool v) { visible_ = v; }
  // Visible and every ancestor visible.
  bool isEffectivelyVisible() const;

  // Opacity applies to this node only; children keep theirs (scenes use it as a state marker).
  uint8_t opacity() const { return opacity_; }
  virtual void setOpacity(int o);
  Color3B color() const { return color_; }
  virtual void setColor(Color3B c) { color_ = c; }

  int tag() const { return tag_; }
  void setTag(int t) { tag_ = t; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

  int localZOrder() const { return z_; }
  void setLocalZOrder(int z);

  // ---- geometry ----
  Mat4 nodeToParentTransform() const;
  Mat4 nodeToWorldTransform() const;
  Mat4 worldToNodeTransform() const;
  Vec2 convertToNodeSpace(Vec2 world) const;
  Vec2 convertToWorldSpace(Vec2 local) const;
  // Axis-aligned box of the transformed content rectangle, in the parent's space.
  virtual Rect boundingBox() const;
  // The same box in world (design) coordinates.
  Rect worldBoundingBox() const;

  // ---- actions ----
  Action* runAction(std::unique_ptr<Action> action);
  void stopAllActions();
  void stopAction(Action* action);
  // Stops a running action and hands it back instead of dropping it: runAction starts it again
  // from its beginning (a chain made once and run again and again). Null when the node does not
  // run it. Not for an action that is being stepped right now.
  std::unique_ptr<Action> takeAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  int numberOfRunningActions() const;

  // ---- timers ----
  // interval 0 = every frame; repeat = extra runs after the first (kRepeatForever = forever).
  // A key names the callback so that it can be unscheduled or rescheduled; scheduling an existing
  // key replaces it.
  void schedule(std::function<void(float)> fn, std::string key, double interval = 0,
                unsigned repeat = kRepeatForever, double delay = 0);
  void scheduleOnce(std::function<void(float)> fn, std::string key, double delay);
  void unschedule(std::string_view key);
  void unscheduleAllCallbacks();
  bool isScheduled(std::string_view key) const;
  // Calls update(dt) every frame.
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float /*dt*/) {}

  // ---- lifecycle ----
  // Entering/leaving the running scene resumes/pauses actions, timers and listeners.
  virtual void onEnter();
  virtual void onExit();
  bool isRunning() const { return running_; }
  void pause();
  void resume();
  bool isPaused() const { return paused_; }
  // Stops actions and timers of this node and its descendants.
  void cleanup();

  // ---- drawing ----
  virtual void visit(RenderQueue& queue, const Mat4& parentWorld);
  virtual void draw(RenderQueue& /*queue*/, const Mat4& /*world*/) {}
  // Children sorted for drawing (z-order, then insertion order).
  const std::vector<Node*>& sortedChildren() const;

 protected:
  void attachChild(std::unique_ptr<Node> child, int z, bool setTag, int tag);

 private:
  friend class Scheduler;
  friend class EventDispatcher;

  std::unique_ptr<Node> takeChild(Node* child);

  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  mutable std::vector<Node*> sorted_;
  mutable bool sortDirty_ = false;

  Vec2 position_;
  Vec2 anchor_;
  Size size_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0, rotX_ = 0, rotY_ = 0, skewX_ = 0, skewY_ = 0;
  bool visible_ = true;
  bool ignoreAnchor_ = false;
  uint8_t opacity_ = 255;
  Color3B color_;
  int tag_ = kNoTag;
  std::string name_;
  int z_ = 0;
  uint64_t arrival_ = 0;

  bool running_ = false;
  bool paused_ = true;

  // Owned by this node, stepped by the scheduler.
  std::vector<std::unique_ptr<Action>> actions_;
  std::vector<std::unique_ptr<Timer>> timers_;
  bool wantsUpdate_ = false;
  int schedulerSlot_ = -1;
  bool hasListeners_ = false;
};

// A layer fills the visible area and is placed by its lower-left corner.
class Layer : public Node {
 public:
  Layer();
  static std::unique_ptr<Layer> create() { return std::make_unique<Layer>(); }
  std::string className() const override { return "Layer"; }
  // Base initialisation; scene layers call it first in their build step.
  virtual bool init();
};

// The root of what is on screen.
class Scene : public Node {
 public:
  Scene();
  static std::unique_ptr<Scene> create() { return std::make_unique<Scene>(); }
  std::string className() const override { return "Scene"; }
  // The class of the scene's first child (its layer), or "Scene" when it has none.
  std::string layerClassName() const;
  // A design size of its own that the view shows while this scene runs (View::setSceneDesign);
  // none: the base design.
  void setOwnDesign(std::optional<Size> design) { ownDesign_ = design; }
  const std::optional<Size>& ownDesign() const { return ownDesign_; }

 private:
  std::optional<Size> ownDesign_;
};

}  // namespace eng
