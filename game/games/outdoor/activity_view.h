#pragma once
// The outdoor activity: the frame its four stages share (seaside backdrop, buttons, tools picked
// by tapping them and flown back to where they were picked up, hint dispatcher, completion
// sequence, the reward pop-up). Each stage is a unit of its own that supplies data (drag steps,
// hints) and small step routines, and registers itself by RSCENENO.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/core/events.h"
#include "engine/core/node.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "game/shell/looped_sound.h"
#include "game/shell/sublevel_registry.h"
#include "game/shell/host_bridge.h"
#include "game/shell/reward_lock.h"
#include "game/toolkit/seaside.h"

class ActivityView;

namespace outdoor {

// held[1..6], done[1..6] and the tools, 1-based.
constexpr int kFlags = 6;

// A point a hint starts, passes or ends at, worked out by the stage when the hint is shown.
struct HintPoint {
  eng::Vec2 (*at)(const ActivityView&, int arg) = nullptr;
  int arg = 0;
};

enum class HintKind { Move, DoubleMove, Scale };

// Hint table row: shown when done[done] is the first clear flag of the table whose condition
// holds (no condition: always).
struct HintRow {
  int done;
  bool (*when)(const ActivityView&);
  HintKind kind;
  HintPoint a, b, c;
};

// A step whose tool is picked by tapping it and dragged: the tool and the probe follow the
// finger at their offsets. On every move either `moved` runs (steps with more than one target)
// or the probe is tested against `target`, and a hit sets done[done] and runs `onHit`.
struct DragStep {
  int done;
  int held;
  int tool;                 // ActivityView::tool index
  const char* heldImage;    // image while held (null: unchanged)
  const char* restImage;    // image restored once a put-back tool is home (null: unchanged)
  eng::Vec2 toolOffset;
  eng::Vec2 probeOffset;
  eng::Rect (*target)(const ActivityView&);
  void (*onHit)(ActivityView&, const DragStep&);
  void (*moved)(ActivityView&, const DragStep&);
  // Extra work when the tool is put back unused (a looped sound to stop, a shadow to show).
  void (*putBack)(ActivityView&, const DragStep&);
};

class Stage {
 public:
  virtual ~Stage() = default;
  virtual void build(ActivityView& v) = 0;
  // Taps that are not tool picks; the touch is in layer space.
  virtual void touchBegan(ActivityView&, eng::Vec2) {}
  virtual std::span<const DragStep> dragSteps() const { return {}; }
  virtual std::span<const HintRow> hints() const { return {}; }
  // When no hint row matches.
  virtual void noHint(ActivityView&) {}
  // Decoration panel buttons.
  virtual void panelButtonTouched(ActivityView&, eng::ui::Button*, eng::ui::TouchEventType) {}
  // The reward pop-up opens over the stage / has faded out again.
  virtual void rewardPopupOpening(ActivityView&) {}
  virtual void rewardPopupClosed(ActivityView&) {}
};

using StageFactory = std::unique_ptr<Stage> (*)();
// Stages register themselves by RSCENENO (Stages::add from the stage's unit).
using Stages = SubLevelRegistry<StageFactory>;

}  // namespace outdoor

class ActivityView : public eng::Layer, public LumaDexRewardListener {
 public:
  ActivityView();
  ~ActivityView() override;
  static std::unique_ptr<eng::Scene> createScene();
  std::string className() const override { return "ActivityView"; }
  bool init() override;

  void AllTouchSet();
  void moveBack();
  bool onTouchBegan(eng::Touch* t);
  void onTouchMoved(eng::Touch* t);
  void onTouchEnded(eng::Touch* t);
  void onKeyReleased(int key);
  void PnlObTouched(eng::ui::Button* sender, eng::ui::TouchEventType type);

  void onRewardAdLoaded() override {}
  void onRewardAdFailedToLoad() override {}
  void onUserEarnedReward() override;

  // ---- helpers for the stages ----
  void scheduleAllTouchSet(double delay);
  void runCompletionSequence();
  // Flies tool k back to the saved position in 0.5 s (turning back to 0 degrees); `then` runs
  // once it is there.
  void sendToolHome(int k, const char* restImage, std::function<void()> then = nullptr);
  // Sets the leaving flag and replaces the scene with a fresh ActivityView (the next stage).
  void rebuild();
  outdoor::Stage* stage() const { return stage_.get(); }

  // ---- state (names as the stages' scripts use them) ----
  seaside::Backdrop backdrop;
  eng::Sprite* probe = nullptr;
  eng::Sprite* probeLarge = nullptr;
  bool touchLock = true;
  bool leaving = false;
  eng::Sprite* levelButton = nullptr;
  eng::Sprite* moreGamesButton = nullptr;
  eng::Sprite* nextButton = nullptr;
  eng::Sprite* cloud[6] = {};
  eng::Vec2 S[4], E[4];  // stage 1's trench start and end points
  eng::Vec2 savedPosition;
  int n = 1;
  uint8_t held[outdoor::kFlags + 1] = {};
  uint8_t done[outdoor::kFlags + 1] = {};
  uint8_t returning = 0;
  // The working tool's looped sound.
  LoopedSound loopSound;
  eng::Sprite* tool[outdoor::kFlags + 1] = {};
  // The pop-up of the locked items; its pending item is the chosen (category, item).
  rewardlock::RewardLock rewardLock;

 private:
  void buildBackdrop();
  void buildButtons();
  void buildRewardPopup();
  bool tapButtons(eng::Vec2 p);
  bool tryPick(eng::Vec2 p);
  const outdoor::DragStep* heldStep() const;
  bool earlierStepsDone(int doneIndex) const;
  void showHint(const outdoor::HintRow& r);

  std::unique_ptr<outdoor::Stage> stage_;
};
