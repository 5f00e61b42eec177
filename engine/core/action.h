#pragma once
// Timed actions. Every action is stepped with the frame time; an action that finishes inside a
// frame hands the rest of that frame to whatever follows it (sequences, repeats), so long chains
// stay exactly in phase with the virtual clock.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace eng {

class Action {
 public:
  virtual ~Action() = default;
  // Binds the action to its node and resets it; "to" actions read their start values here.
  virtual void start(Node* target);
  // Advances by dt seconds. Returns the unused part of dt (>= 0) when the action finishes in this
  // step, or a negative value while it still runs.
  virtual double step(double dt) = 0;
  // Called when the action is removed before it finished; composites forward it.
  virtual void stop();
  virtual double duration() const { return 0; }

  bool isDone() const { return done_; }
  bool isStopped() const { return stopped_; }
  Node* target() const { return target_; }
  int tag() const { return tag_; }
  void setTag(int t) { tag_ = t; }

 protected:
  Node* target_ = nullptr;
  bool done_ = false;
  bool stopped_ = false;
  int tag_ = kNoTag;

 private:
  friend class Scheduler;
  uint64_t bornTick_ = 0;  // first frame that steps it
};

using ActionPtr = std::unique_ptr<Action>;

// An action with a duration that maps its progress t (0..1) onto the node.
class IntervalAction : public Action {
 public:
  explicit IntervalAction(double duration) : duration_(duration < 0 ? 0 : duration) {}
  void start(Node* target) override;
  double step(double dt) override;
  double duration() const override { return duration_; }
  double elapsed() const { return elapsed_; }
  // t may leave 0..1 under overshooting eases.
  virtual void update(float t) = 0;

 protected:
  double duration_;
  double elapsed_ = 0;
};

// An action that happens at once, in the step it starts.
class InstantAction : public Action {
 public:
  double step(double dt) override;
  virtual void execute() = 0;
};

// ---- composites ----
class Sequence : public Action {
 public:
  explicit Sequence(std::vector<ActionPtr> actions);
  void start(Node* target) override;
  double step(double dt) override;
  void stop() override;
  double duration() const override { return duration_; }

 private:
  std::vector<ActionPtr> actions_;
  size_t index_ = 0;
  bool childStarted_ = false;
  double duration_ = 0;
};

class Spawn : public Action {
 public:
  explicit Spawn(std::vector<ActionPtr> actions);
  void start(Node* target) override;
  double step(double dt) override;
  void stop() override;
  double duration() const override { return duration_; }

 private:
  std::vector<ActionPtr> actions_;
  std::vector<char> finished_;
  double duration_ = 0;
  double elapsed_ = 0;
};

// Runs its action `times` times; kRepeatForever (4294967295) never ends.
class Repeat : public Action {
 public:
  Repeat(ActionPtr action, unsigned times);
  void start(Node* target) override;
  double step(double dt) override;
  void stop() override;
  double duration() const override;
  unsigned completed() const { return count_; }

 private:
  ActionPtr inner_;
  unsigned times_;
  unsigned count_ = 0;
  bool innerStarted_ = false;
  bool forever_;
};

// Runs its action on another node, as a step of this one's (a chain on one node that moves
// another at its time, made once instead of at every pass). The other node must outlive it.
class Targeted : public Action {
 public:
  Targeted(Node* other, ActionPtr action) : other_(other), inner_(std::move(action)) {}
  void start(Node* target) override;
  double step(double dt) override;
  void stop() override;
  double duration() const override { return inner_ ? inner_->duration() : 0; }

 private:
  Node* other_;
  ActionPtr inner_;
};

class Speed : public Action {
 public:
  Speed(ActionPtr action, double speed) : inner_(std::move(action)), speed_(speed) {}
  void start(Node* target) override;
  double step(double dt) override;
  void stop() override;
  double duration() const override { return speed_ > 0 ? inner_->duration() / speed_ : 0; }
  void setSpeed(double s) { speed_ = s; }

 private:
  ActionPtr inner_;
  double speed_;
};

// Eases map the progress of the action they wrap.
enum class EaseKind { ElasticOut, BackIn, BackOut, BackInOut, BounceOut, SineIn, SineOut, SineInOut };
float easeValue(EaseKind kind, float t, float period = 0.3f);

class Ease : public Action {
 public:
  Ease(ActionPtr action, EaseKind kind, float period = 0.3f);
  void start(Node* target) override;
  double step(double dt) override;
  void stop() override;
  double duration() const override { return inner_->duration(); }

 private:
  ActionPtr inner_;
  IntervalAction* tween_;  // the inner action when it maps progress directly
  EaseKind kind_;
  float period_;
  double elapsed_ = 0;
  double innerTime_ = 0;
};

// ---- tweens ----
class MoveTo : public IntervalAction {
 public:
  MoveTo(double d, Vec2 to) : IntervalAction(d), to_(to) {}
  void start(Node* t) override;
  void update(float t) override;

 private:
  Vec2 from_, to_;
};

// "By" actions add to what the node has, so several running on one node compose.
class MoveBy : public IntervalAction {
 public:
  MoveBy(double d, Vec2 by) : IntervalAction(d), by_(by) {}
  void start(Node* t) override;
  void update(float t) override;

 private:
  Vec2 by_, start_, previous_;
};

class JumpBy : public IntervalAction {
 public:
  JumpBy(double d, Vec2 by, float height, int jumps)
      : IntervalAction(d), by_(by), height_(height), jumps_(jumps) {}
  void start(Node* t) override;
  void update(float t) override;

 protected:
  Vec2 by_, start_, previous_;
  float height_;
  int jumps_;
};

class JumpTo : public JumpBy {
 public:
  JumpTo(double d, Vec2 to, float height, int jumps) : JumpBy(d, {}, height, jumps), to_(to) {}
  void start(Node* t) override;

 private:
  Vec2 to_;
};

class ScaleTo : public IntervalAction {
 public:
  ScaleTo(double d, float sx, float sy) : IntervalAction(d), toX_(sx), toY_(sy) {}
  void start(Node* t) override;
  void update(float t) override;

 protected:
  float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

class ScaleBy : public ScaleTo {
 public:
  ScaleBy(double d, float sx, float sy) : ScaleTo(d, sx, sy), byX_(sx), byY_(sy) {}
  void start(Node* t) override;

 private:
  float byX_, byY_;
};

enum class Axis { Z, X, Y };

class RotateTo : public IntervalAction {
 public:
  RotateTo(double d, float degrees, Axis axis = Axis::Z) : IntervalAction(d), to_(degrees), axis_(axis) {}
  void start(Node* t) override;
  void update(float t) override;

 private:
  float from_ = 0, diff_ = 0, to_;
  Axis axis_;
};

class RotateBy : public IntervalAction {
 public:
  RotateBy(double d, float degrees, Axis axis = Axis::Z) : IntervalAction(d), by_(degrees), axis_(axis) {}
  void start(Node* t) override;
  void update(float t) override;

 private:
  float by_, applied_ = 0;
  Axis axis_;
};

class FadeTo : public IntervalAction {
 public:
  FadeTo(double d, int opacity) : IntervalAction(d), to_(opacity) {}
  void start(Node* t) override;
  void update(float t) override;

 private:
  int from_ = 255, to_;
};

class DelayTime : public IntervalAction {
 public:
  explicit DelayTime(double d) : IntervalAction(d) {}
  void update(float) override {}
};

// Anything with a percentage (progress bars) can be driven by ProgressTo.
class ProgressTarget {
 public:
  virtual ~ProgressTarget() = default;
  virtual float percentage() const = 0;
  virtual void setPercentage(float p) = 0;
};

class ProgressFromTo : public IntervalAction {
 public:
  ProgressFromTo(double d, float from, float to, bool fromCurrent)
      : IntervalAction(d), from_(from), to_(to), fromCurrent_(fromCurrent) {}
  void start(Node* t) override;
  void update(float t) override;

 private:
  float from_, to_;
  bool fromCurrent_;
};

// Anything that can show a named image frame (sprites) can run a frame animation.
class FrameTarget {
 public:
  virtual ~FrameTarget() = default;
  virtual void showFrame(const std::string& file) = 0;
  virtual const std::string& currentFrame() const = 0;
};

struct FrameAnimation {
  std::vector<std::string> frames;  // image files
  double delayPerFrame = 0.1;
  unsigned loops = 1;
  bool restoreOriginalFrame = false;
};

class Animate : public IntervalAction {
 public:
  // Loads one frame's image and returns what keeps it loaded (the image layer installs it).
  using FrameLoader = std::shared_ptr<void> (*)(const std::string& file);
  static void setFrameLoader(FrameLoader loader);
  // Every frame's image is loaded (and held) when the action is made, so that the frames of a
  // running animation switch images without loading any.
  explicit Animate(FrameAnimation anim);
  void start(Node* t) override;
  void update(float t) override;
  void stop() override;

 private:
  FrameAnimation anim_;
  std::vector<std::shared_ptr<void>> held_;
  std::string original_;
  int shown_ = -1;
};

// ---- instants ----
class CallFunc : public InstantAction {
 public:
  explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
  void execute() override;

 private:
  std::function<void()> fn_;
};

class Place : public InstantAction {
 public:
  explicit Place(Vec2 p) : p_(p) {}
  void execute() override { target_->setPosition(p_); }

 private:
  Vec2 p_;
};

class SetVisible : public InstantAction {
 public:
  explicit SetVisible(bool v) : v_(v) {}
  void execute() override { target_->setVisible(v_); }

 private:
  bool v_;
};

class RemoveSelf : public InstantAction {
 public:
  void execute() override { target_->removeFromParent(); }
};

// ---- builders: short names for scene scripts ----
namespace act {
ActionPtr moveTo(double d, Vec2 to);
ActionPtr moveBy(double d, Vec2 by);
ActionPtr jumpTo(double d, Vec2 to, float height, int jumps);
ActionPtr jumpBy(double d, Vec2 by, float height, int jumps);
ActionPtr scaleTo(double d, float s);
ActionPtr scaleTo(double d, float sx, float sy);
ActionPtr scaleBy(double d, float s);
ActionPtr scaleBy(double d, float sx, float sy);
ActionPtr rotateTo(double d, float degrees);
ActionPtr rotateBy(double d, float degrees);
ActionPtr rotateXTo(double d, float degrees);
ActionPtr rotateYTo(double d, float degrees);
ActionPtr rotateXBy(double d, float degrees);
ActionPtr rotateYBy(double d, float degrees);
ActionPtr fadeIn(double d);
ActionPtr fadeOut(double d);
ActionPtr fadeTo(double d, int opacity);
ActionPtr delay(double d);
ActionPtr progressTo(double d, float percent);
ActionPtr progressFromTo(double d, float from, float to);
ActionPtr animate(FrameAnimation anim);
ActionPtr place(Vec2 p);
ActionPtr show();
ActionPtr hide();
ActionPtr removeSelf();
ActionPtr call(std::function<void()> fn);
ActionPtr repeat(ActionPtr a, unsigned times);
ActionPtr repeatForever(ActionPtr a);
ActionPtr speed(ActionPtr a, double s);
ActionPtr targeted(Node* other, ActionPtr a);
ActionPtr ease(ActionPtr a, EaseKind kind, float period = 0.3f);
ActionPtr elasticOut(ActionPtr a, float period = 0.3f);
ActionPtr backIn(ActionPtr a);
ActionPtr backOut(ActionPtr a);
ActionPtr backInOut(ActionPtr a);
ActionPtr bounceOut(ActionPtr a);
ActionPtr sineOut(ActionPtr a);
ActionPtr sequence(std::vector<ActionPtr> actions);
ActionPtr spawn(std::vector<ActionPtr> actions);

// The actions as a list, in order (an initializer list cannot hold move-only actions).
template <class... A>
std::vector<ActionPtr> listOf(A&&... a) {
  std::vector<ActionPtr> v;
  v.reserve(sizeof...(a));
  (v.push_back(std::forward<A>(a)), ...);
  return v;
}
template <class... A>
ActionPtr seq(A&&... a) {
  return sequence(listOf(std::forward<A>(a)...));
}
template <class... A>
ActionPtr together(A&&... a) {
  return spawn(listOf(std::forward<A>(a)...));
}
}  // namespace act

}  // namespace eng
