#pragma once
// Touch and key listeners attached to nodes. Touches go to the running scene only, the node drawn
// on top first; a swallowing listener that claims a touch keeps it from those below. One touch at
// a time: while a finger is down, further fingers are ignored.
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class Node;
class Scene;

struct Touch {
  int id = 0;
  Vec2 location;           // design (world) coordinates
  Vec2 previousLocation;
  Vec2 startLocation;
  Vec2 getLocation() const { return location; }
};

class TouchListener {
 public:
  std::function<bool(Touch*)> onTouchBegan;
  std::function<void(Touch*)> onTouchMoved;
  std::function<void(Touch*)> onTouchEnded;
  std::function<void(Touch*)> onTouchCancelled;
  void setSwallowTouches(bool s) { swallow = s; }
  void setEnabled(bool e) { enabled = e; }
  bool swallow = false;
  bool enabled = true;
  Node* node() const { return node_; }

 private:
  friend class EventDispatcher;
  Node* node_ = nullptr;
  bool removed_ = false;
};

// The platform back key is reported as this code.
constexpr int kKeyBack = 6;

class KeyListener {
 public:
  std::function<void(int)> onKeyPressed;
  std::function<void(int)> onKeyReleased;
  bool enabled = true;
  Node* node() const { return node_; }

 private:
  friend class EventDispatcher;
  Node* node_ = nullptr;
  bool removed_ = false;
};

class EventDispatcher {
 public:
  // Listeners live as long as their node (or until removed).
  TouchListener* addTouchListener(std::unique_ptr<TouchListener> l, Node* node);
  KeyListener* addKeyListener(std::unique_ptr<KeyListener> l, Node* node);
  // A swallowing one-by-one listener on the node with the given handlers (any may be empty).
  TouchListener* addSwallowingTouchListener(Node* node, std::function<bool(Touch*)> began,
                                            std::function<void(Touch*)> moved, std::function<void(Touch*)> ended,
                                            std::function<void(Touch*)> cancelled = nullptr);
  void removeListener(TouchListener* l);
  void removeListener(KeyListener* l);
  void removeListenersFor(Node* node);
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }

  // Input from the platform, in design coordinates.
  void touchBegan(Vec2 p);
  void touchMoved(Vec2 p);
  void touchEnded(Vec2 p);
  void touchCancelled(Vec2 p);
  void keyPressed(int code);
  void keyReleased(int code);
  bool isTouchDown() const { return touchDown_; }

  size_t listenerCount() const;

 private:
  // The listeners a new touch is offered to, in order (valid until the next touch begins).
  const std::vector<TouchListener*>& touchListenersInPriority(Scene* scene);
  bool reachable(Node* node, Scene* scene) const;
  void compact();
  void finishTouch(Vec2 p, bool cancelled);
  void dispatchKey(int code, std::function<void(int)> KeyListener::*handler);
  template <class F>
  void deliver(F&& f);
  // claimed_ as it is when a delivery starts (handlers may remove listeners or end the touch).
  const std::vector<TouchListener*>& snapshotClaimed();

  std::vector<std::unique_ptr<TouchListener>> touch_;
  std::vector<std::unique_ptr<KeyListener>> keys_;
  std::vector<TouchListener*> claimed_;
  // The snapshots, one per nesting depth of deliveries, reused so that a move allocates nothing
  // (a deque: growing it keeps the outer deliveries' snapshots where they are).
  std::deque<std::vector<TouchListener*>> snapshots_;
  // touchListenersInPriority's buffers.
  struct Ranked {
    int drawnAt;
    size_t added;
    TouchListener* listener;
  };
  std::vector<std::pair<const Node*, int>> drawOrder_;
  std::vector<Ranked> ranked_;
  std::vector<TouchListener*> priority_;
  Touch current_;
  bool touchDown_ = false;
  bool enabled_ = true;
  int dispatching_ = 0;
  int nextTouchId_ = 0;
};

}  // namespace eng
