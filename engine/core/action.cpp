/*
 * Runs timed changes on nodes, alone or nested in composites. An action is started on a target and
 * then stepped with frame time; step returns a negative number while it is still running, and
 * otherwise the part of the time it did not use. Composites pass that remainder to the next child,
 * so chains do not lose time at frame borders. Interval actions turn elapsed time into a fraction
 * from 0 to 1 for update, which an ease can bend first. A child's callback may stop its parent
 * during a step, so composites check stopped_ after stepping a child.
 */
#include "engine/core/action.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace eng {

namespace {
// Frame times are sums of 1/60; an action of 0.5 s must end on the 30th frame.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

// Clears the state of an earlier run, so the same object can be started again, as Repeat does.
// Overrides call this before setting up their own state.
void Action::start(Node* target) {
  target_ = target;
  done_ = false;
  stopped_ = false;
}

// Sets a flag and leaves done_ alone: a stopped action has not finished.
void Action::stop() { stopped_ = true; }

// ---- interval / instant ----

void IntervalAction::start(Node* target) {
  Action::start(target);
  elapsed_ = 0;
}

// The last update gets exactly 1, so the end value is reached whatever the frame times were. With
// a duration of 0.5 and 0.52 elapsed, 0.02 is handed back; the max covers an end reached slightly
// early through the epsilon. A zero duration ends here, before the division below.
double IntervalAction::step(double dt) {
  elapsed_ += dt;
  if (elapsed_ + kTimeEpsilon >= duration_) {
    update(1.0f);
    done_ = true;
    return std::max(0.0, elapsed_ - duration_);
  }
  update(static_cast<float>(elapsed_ / duration_));
  return -1;
}

// Uses no time, so the whole dt goes on to whatever follows.
double InstantAction::step(double dt) {
  execute();
  done_ = true;
  return dt;
}

// ---- composites ----

Sequence::Sequence(std::vector<ActionPtr> actions) : actions_(std::move(actions)) {
  // Null entries are dropped here, which lets step and stop use the children without checks.
  actions_.erase(std::remove(actions_.begin(), actions_.end(), nullptr), actions_.end());
  for (const auto& a : actions_) duration_ += a->duration();
}

void Sequence::start(Node* target) {
  Action::start(target);
  index_ = 0;
  childStarted_ = false;
}

// One step can cross several children. With children of 0.1 and 0.2 s and a dt of 0.15, the first
// returns 0.05 and the second starts and advances by 0.05 in the same call. An empty sequence
// finishes at once and returns all of dt.
double Sequence::step(double dt) {
  double remaining = dt;
  while (index_ < actions_.size()) {
    Action* a = actions_[index_].get();
    if (!childStarted_) {
      // Started when its turn comes, not with the sequence, so a tween reads the values the
      // earlier children left on the node.
      a->start(target_);
      childStarted_ = true;
    }
    const double left = a->step(remaining);
    if (stopped_) return -1;
    if (left < 0) return -1;
    remaining = left;
    ++index_;
    childStarted_ = false;
  }
  done_ = true;
  return remaining;
}

void Sequence::stop() {
  Action::stop();
  // Just the child in progress is told; finished children and those not yet started have nothing
  // to interrupt.
  if (childStarted_ && index_ < actions_.size()) actions_[index_]->stop();
}

Spawn::Spawn(std::vector<ActionPtr> actions) : actions_(std::move(actions)) {
  actions_.erase(std::remove(actions_.begin(), actions_.end(), nullptr), actions_.end());
  for (const auto& a : actions_) duration_ = std::max(duration_, a->duration());
  // One flag per child, at the same index. A finished child is skipped until the next start clears
  // the flags.
  finished_.assign(actions_.size(), 0);
}

void Spawn::start(Node* target) {
  Action::start(target);
  elapsed_ = 0;
  std::fill(finished_.begin(), finished_.end(), 0);
  for (auto& a : actions_) a->start(target);
}

// The children run side by side, so each unfinished one gets the full dt. The spawn ends with its
// longest child, and the remainder comes from its own clock against that longest duration.
double Spawn::step(double dt) {
  elapsed_ += dt;
  bool all = true;
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (finished_[i]) continue;
    if (actions_[i]->step(dt) >= 0) {
      finished_[i] = 1;
    } else {
      all = false;
    }
    // Checked inside the loop, so that children after the one that caused the stop are not stepped
    // any more.
    if (stopped_) return -1;
  }
  if (!all) return -1;
  done_ = true;
  return std::max(0.0, elapsed_ - duration_);
}

void Spawn::stop() {
  Action::stop();
  for (size_t i = 0; i < actions_.size(); ++i)
    if (!finished_[i]) actions_[i]->stop();
}

Repeat::Repeat(ActionPtr action, unsigned times)
    : inner_(std::move(action)), times_(times), forever_(times == kRepeatForever) {}

double Repeat::duration() const { return inner_ ? inner_->duration() * static_cast<double>(times_) : 0; }

void Repeat::start(Node* target) {
  Action::start(target);
  count_ = 0;
  innerStarted_ = false;
}

double Repeat::step(double dt) {
  if (!inner_) {
    done_ = true;
    return dt;
  }
  double remaining = dt;
  // An inner action without duration runs once per frame, so "forever" cannot spin a frame.
  const bool instant = inner_->duration() <= 0;
  bool ranOne = false;
  while (forever_ || count_ < times_) {
    // Ends the frame after one run of an instant action. Three instant repeats therefore take
    // three steps, the third one finishing.
    if (instant && ranOne) return -1;
    if (!innerStarted_) {
      inner_->start(target_);
      innerStarted_ = true;
    }
    const double left = inner_->step(remaining);
    if (stopped_) return -1;
    if (left < 0) return -1;
    remaining = left;
    innerStarted_ = false;
    ranOne = true;
    // An endless repeat leaves the counter alone, so it cannot overflow.
    if (!forever_) ++count_;
  }
  done_ = true;
  return remaining;
}

void Repeat::stop() {
  Action::stop();
  if (inner_ && innerStarted_) inner_->stop();
}

// The inner action works on other_, while target_ stays the node this action was started on.
// other_ is a plain pointer, so that node must outlive the run.
void Targeted::start(Node* target) {
  Action::start(target);
  if (inner_) inner_->start(other_);
}

double Targeted::step(double dt) {
  const double left = inner_ ? inner_->step(dt) : dt;
  if (left < 0) return -1;
  done_ = true;
  return left;
}

void Targeted::stop() {
  Action::stop();
  if (inner_) inner_->stop();
}

void Speed::start(Node* target) {
  Action::start(target);
  inner_->start(target);
}

// Time is scaled on the way in and scaled back on the way out. At speed 2 a dt of 0.1 gives the
// inner action 0.2, and 0.04 left over there is 0.02 here. A speed of 0 or less holds the action
// still and keeps the division away from zero.
double Speed::step(double dt) {
  if (speed_ <= 0) return -1;
  const double left = inner_->step(dt * speed_);
  if (left < 0 || stopped_) return -1;
  done_ = true;
  return left / speed_;
}

void Speed::stop() {
  Action::stop();
  inner_->stop();
}

// ---- eases ----

namespace {
// Four parabolas with low points at 0, 0.75, 0.9375 and 0.984375. Each piece reaches 1 at its
// right edge, where the next begins, so the curve has no jumps.
float bounceTime(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}
}  // namespace

// Maps linear progress to eased progress. The back and elastic kinds leave the range 0 to 1 on
// purpose: BackIn at 0.5 gives about -0.088, a pull backwards before the move.
float easeValue(EaseKind kind, float t, float period) {
  constexpr float kOvershoot = 1.70158f;
  switch (kind) {
    case EaseKind::ElasticOut: {
      // The ends are returned exactly, because the decaying wave can still be off by up to about
      // 0.001 at t = 1.
      if (t <= 0 || t >= 1) return t;
      const float s = period / 4;
      return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / period) + 1;
    }
    case EaseKind::BackIn:
      return t * t * ((kOvershoot + 1) * t - kOvershoot);
    case EaseKind::BackOut:
      t -= 1;
      return t * t * ((kOvershoot + 1) * t + kOvershoot) + 1;
    case EaseKind::BackInOut: {
      const float o = kOvershoot * 1.525f;
      // Doubling t lets each half use its own curve; the two meet at 0.5.
      t *= 2;
      if (t < 1) return (t * t * ((o + 1) * t - o)) / 2;
      t -= 2;
      return (t * t * ((o + 1) * t + o)) / 2 + 1;
    }
    case EaseKind::BounceOut:
      return bounceTime(t);
    case EaseKind::SineIn:
      return -std::cos(t * kPi / 2) + 1;
    case EaseKind::SineOut:
      return std::sin(t * kPi / 2);
    case EaseKind::SineInOut:
      return -0.5f * (std::cos(kPi * t) - 1);
  }
  return t;
}

// tween_ is a borrowed view of inner_, null when the inner action is a composite. It reads inner_
// because the parameter has been moved from by then, so inner_ must stay declared before tween_.
Ease::Ease(ActionPtr action, EaseKind kind, float period)
    : inner_(std::move(action)), tween_(dynamic_cast<IntervalAction*>(inner_.get())), kind_(kind), period_(period) {}

void Ease::start(Node* target) {
  Action::start(target);
  elapsed_ = 0;
  innerTime_ = 0;
  inner_->start(target);
}

double Ease::step(double dt) {
  const double d = inner_->duration();
  elapsed_ += dt;
  const bool finished = elapsed_ + kTimeEpsilon >= d;
  const float t = finished ? 1.0f : static_cast<float>(elapsed_ / d);
  const float eased = easeValue(kind_, t, period_);
  if (tween_) {
    // Drives update directly and bypasses the tween's step, so its own clock does not move. The
    // eased value may lie outside 0 to 1, which is what makes a move overshoot.
    tween_->update(finished ? 1.0f : eased);
  } else {
    // Composites only run forward: they are advanced to the eased time.
    const double want = finished ? d : std::clamp(static_cast<double>(eased), 0.0, 1.0) * d;
    // Feeds the inner action just the gain in eased time. With a duration of 2 and an eased value
    // of 0.25 the goal is 0.5; if 0.3 was already given, it gets 0.2. When the curve dips, the
    // action waits until the goal passes the time already given.
    if (want > innerTime_) {
      inner_->step(want - innerTime_);
      innerTime_ = want;
    }
    if (stopped_) return -1;
  }
  if (!finished) return -1;
  done_ = true;
  return std::max(0.0, elapsed_ - d);
}

void Ease::stop() {
  Action::stop();
  inner_->stop();
}

// ---- tweens ----

void MoveTo::start(Node* t) {
  IntervalAction::start(t);
  from_ = t->position();
}
// Computed from fixed end points, so movement from elsewhere is overwritten, unlike in MoveBy.
void MoveTo::update(float t) { target_->setPosition(from_ + (to_ - from_) * t); }

void MoveBy::start(Node* t) {
  IntervalAction::start(t);
  start_ = previous_ = t->position();
}
void MoveBy::update(float t) {
  // Whatever else moved the node since the last frame is kept.
  const Vec2 current = target_->position();
  // Shifts the origin by the outside movement. Moving by 10 from 0, the node is at 5 halfway; if
  // something pushes it to 8, the origin becomes 3 and the move ends at 13.
  start_ += current - previous_;
  const Vec2 next = start_ + by_ * t;
  target_->setPosition(next);
  previous_ = next;
}

void JumpBy::start(Node* t) {
  IntervalAction::start(t);
  start_ = previous_ = t->position();
}
void JumpBy::update(float t) {
  // frac is the place within the current hop, and 4 * frac * (1 - frac) peaks at 1 in its middle.
  // With two jumps of height 20, t = 0.25 gives frac 0.5 and a lift of 20. At t = 1 it is 0, so
  // the node lands on the end point.
  const float frac = std::fmod(t * jumps_, 1.0f);
  const float y = height_ * 4 * frac * (1 - frac) + by_.y * t;
  const float x = by_.x * t;
  const Vec2 current = target_->position();
  start_ += current - previous_;
  const Vec2 next = start_ + Vec2{x, y};
  target_->setPosition(next);
  previous_ = next;
}

void JumpTo::start(Node* t) {
  JumpBy::start(t);
  // The offset depends on where the node is now, so it is worked out anew on each start.
  by_ = to_ - t->position();
}

void ScaleTo::start(Node* t) {
  IntervalAction::start(t);
  fromX_ = t->scaleX();
  fromY_ = t->scaleY();
}
void ScaleTo::update(float t) {
  target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
}

void ScaleBy::start(Node* t) {
  ScaleTo::start(t);
  // Needs the scales that ScaleTo::start has just read: from 2 with a factor of 1.5 the goal is 3.
  toX_ = fromX_ * byX_;
  toY_ = fromY_ * byY_;
}

namespace {
float rotationOf(const Node* n, Axis a) {
  return a == Axis::Z ? n->rotation() : a == Axis::X ? n->rotation3DX() : n->rotation3DY();
}
void setRotationOf(Node* n, Axis a, float v) {
  if (a == Axis::Z) n->setRotation(v);
  else if (a == Axis::X) n->setRotation3DX(v);
  else n->setRotation3DY(v);
}
}  // namespace

void RotateTo::start(Node* t) {
  IntervalAction::start(t);
  from_ = rotationOf(t, axis_);
  if (axis_ == Axis::Z) {
    // The 2-D turn takes the short way round.
    from_ = std::fmod(from_, 360.0f);
    // Going from 350 to 10 the difference is -340, which becomes 20: the node turns forward to 370
    // instead of almost all the way back.
    diff_ = to_ - from_;
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
  } else {
    // The X and Y axes turn by the plain difference, so a full turn or more is possible.
    diff_ = to_ - from_;
  }
}
void RotateTo::update(float t) { setRotationOf(target_, axis_, from_ + diff_ * t); }

void RotateBy::start(Node* t) {
  IntervalAction::start(t);
  applied_ = 0;
}
void RotateBy::update(float t) {
  // Adds just the part not yet applied: for a turn of 90, t = 0.5 wants 45, and with 30 applied it
  // adds 15. Rotation from other sources is kept.
  const float want = by_ * t;
  setRotationOf(target_, axis_, rotationOf(target_, axis_) + (want - applied_));
  applied_ = want;
}

void FadeTo::start(Node* t) {
  IntervalAction::start(t);
  from_ = t->opacity();
}
// Rounded, because a plain cast would cut 254.99 to 254.
void FadeTo::update(float t) { target_->setOpacity(static_cast<int>(std::lround(from_ + (to_ - from_) * t))); }

void ProgressFromTo::start(Node* t) {
  IntervalAction::start(t);
  // Replaces the given start value by the target's own. A target that shows no progress keeps the
  // given value, and update then does nothing.
  if (fromCurrent_) {
    if (auto* p = dynamic_cast<ProgressTarget*>(t)) from_ = p->percentage();
  }
}
void ProgressFromTo::update(float t) {
  if (auto* p = dynamic_cast<ProgressTarget*>(target_)) p->setPercentage(from_ + (to_ - from_) * t);
}

namespace {
// Shared by all animations and read in the Animate constructor, so it must be set before they are
// built.
Animate::FrameLoader gFrameLoader = nullptr;
}  // namespace

void Animate::setFrameLoader(FrameLoader loader) { gFrameLoader = loader; }

// The base is initialised before anim is moved into the member, so the frame count is still there
// to read. Four frames of 0.1 s with 2 loops last 0.8 s; 0 loops count as 1.
Animate::Animate(FrameAnimation anim)
    : IntervalAction(anim.delayPerFrame * static_cast<double>(anim.frames.size()) * std::max(1u, anim.loops)),
      anim_(std::move(anim)) {
  if (!gFrameLoader) return;
  held_.reserve(anim_.frames.size());
  // Keeps what the loader returns for as long as the action lives.
  for (const std::string& f : anim_.frames) held_.push_back(gFrameLoader(f));
}

void Animate::start(Node* t) {
  IntervalAction::start(t);
  // No frame has index -1, so the first update shows one for certain.
  shown_ = -1;
  // Only an animation that restores its target's frame keeps a copy of its name.
  if (!anim_.restoreOriginalFrame) return;
  if (auto* f = dynamic_cast<FrameTarget*>(t)) original_ = f->currentFrame();
}

void Animate::update(float t) {
  auto* f = dynamic_cast<FrameTarget*>(target_);
  const int n = static_cast<int>(anim_.frames.size());
  if (!f || n == 0) return;
  const unsigned loops = std::max(1u, anim_.loops);
  // Position counted in frames over all loops: with 4 frames and 2 loops, t = 0.625 gives 5, which
  // is frame 1 of the second loop. At t = 1 the remainder would be 0, the first frame, so the last
  // one is chosen explicitly.
  const double pos = std::clamp(static_cast<double>(t), 0.0, 1.0) * n * loops;
  int index = static_cast<int>(pos) % n;
  if (t >= 1.0f) index = n - 1;
  if (index != shown_) {
    f->showFrame(anim_.frames[index]);
    shown_ = index;
  }
  if (t >= 1.0f && anim_.restoreOriginalFrame && !original_.empty()) f->showFrame(original_);
}

// An animation cut short puts the original frame back as well, since its final update will not
// come.
void Animate::stop() {
  IntervalAction::stop();
  auto* f = dynamic_cast<FrameTarget*>(target_);
  if (f && anim_.restoreOriginalFrame && !original_.empty()) f->showFrame(original_);
}

void CallFunc::execute() {
  if (fn_) fn_();
}

// ---- builders ----
namespace act {
ActionPtr moveTo(double d, Vec2 to) { return std::make_unique<MoveTo>(d, to); }
ActionPtr moveBy(double d, Vec2 by) { return std::make_unique<MoveBy>(d, by); }
ActionPtr jumpTo(double d, Vec2 to, float h, int j) { return std::make_unique<JumpTo>(d, to, h, j); }
ActionPtr jumpBy(double d, Vec2 by, float h, int j) { return std::make_unique<JumpBy>(d, by, h, j); }
ActionPtr scaleTo(double d, float s) { return std::make_unique<ScaleTo>(d, s, s); }
ActionPtr scaleTo(double d, float sx, float sy) { return std::make_unique<ScaleTo>(d, sx, sy); }
ActionPtr scaleBy(double d, float s) { return std::make_unique<ScaleBy>(d, s, s); }
ActionPtr scaleBy(double d, float sx, float sy) { return std::make_unique<ScaleBy>(d, sx, sy); }
ActionPtr rotateTo(double d, float deg) { return std::make_unique<RotateTo>(d, deg, Axis::Z); }
ActionPtr rotateBy(double d, float deg) { return std::make_unique<RotateBy>(d, deg, Axis::Z); }
ActionPtr rotateXTo(double d, float deg) { return std::make_unique<RotateTo>(d, deg, Axis::X); }
ActionPtr rotateYTo(double d, float deg) { return std::make_unique<RotateTo>(d, deg, Axis::Y); }
ActionPtr rotateXBy(double d, float deg) { return std::make_unique<RotateBy>(d, deg, Axis::X); }
ActionPtr rotateYBy(double d, float deg) { return std::make_unique<RotateBy>(d, deg, Axis::Y); }
ActionPtr fadeIn(double d) { return std::make_unique<FadeTo>(d, 255); }
ActionPtr fadeOut(double d) { return std::make_unique<FadeTo>(d, 0); }
ActionPtr fadeTo(double d, int o) { return std::make_unique<FadeTo>(d, o); }
ActionPtr delay(double d) { return std::make_unique<DelayTime>(d); }
// The 0 is a placeholder: the flag makes start read the current percentage.
ActionPtr progressTo(double d, float p) { return std::make_unique<ProgressFromTo>(d, 0.0f, p, true); }
ActionPtr progressFromTo(double d, float from, float to) { return std::make_unique<ProgressFromTo>(d, from, to, false); }
ActionPtr animate(FrameAnimation anim) { return std::make_unique<Animate>(std::move(anim)); }
ActionPtr place(Vec2 p) { return std::make_unique<Place>(p); }
ActionPtr show() { return std::make_unique<SetVisible>(true); }
ActionPtr hide() { return std::make_unique<SetVisible>(false); }
ActionPtr removeSelf() { return std::make_unique<RemoveSelf>(); }
ActionPtr call(std::function<void()> fn) { return std::make_unique<CallFunc>(std::move(fn)); }
ActionPtr repeat(ActionPtr a, unsigned times) { return std::make_unique<Repeat>(std::move(a), times); }
ActionPtr repeatForever(ActionPtr a) { return std::make_unique<Repeat>(std::move(a), kRepeatForever); }
ActionPtr speed(ActionPtr a, double s) { return std::make_unique<Speed>(std::move(a), s); }
ActionPtr targeted(Node* other, ActionPtr a) { return std::make_unique<Targeted>(other, std::move(a)); }
// The ease takes ownership of the action. Of the kinds, ElasticOut alone uses the period.
ActionPtr ease(ActionPtr a, EaseKind k, float period) { return std::make_unique<Ease>(std::move(a), k, period); }
ActionPtr elasticOut(ActionPtr a, float period) { return ease(std::move(a), EaseKind::ElasticOut, period); }
ActionPtr backIn(ActionPtr a) { return ease(std::move(a), EaseKind::BackIn); }
ActionPtr backOut(ActionPtr a) { return ease(std::move(a), EaseKind::BackOut); }
ActionPtr backInOut(ActionPtr a) { return ease(std::move(a), EaseKind::BackInOut); }
ActionPtr bounceOut(ActionPtr a) { return ease(std::move(a), EaseKind::BounceOut); }
ActionPtr sineOut(ActionPtr a) { return ease(std::move(a), EaseKind::SineOut); }
ActionPtr sequence(std::vector<ActionPtr> actions) { return std::make_unique<Sequence>(std::move(actions)); }
ActionPtr spawn(std::vector<ActionPtr> actions) { return std::make_unique<Spawn>(std::move(actions)); }
}  // namespace act

}  // namespace eng
