#pragma once
// The outdoor activity: the frame its four stages share (seaside backdrop, buttons, the step
// machine whose tools are picked by tapping them and fly back to where they were picked up,
// completion sequence, the reward pop-up). Each stage is a unit of its own that supplies its rows
// (drag steps, tap steps, hints) and small step routines, and registers itself by RSCENENO.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/core/action.h"
#include "engine/core/events.h"
#include "engine/core/node.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "game/shell/looped_sound.h"
#include "game/shell/sublevel_registry.h"
#include "game/shell/host_bridge.h"
#include "game/shell/reward_lock.h"
#include "game/toolkit/hint_rows.h"
#include "game/toolkit/seaside.h"
#include "game/toolkit/step_machine.h"

class ActivityView;

namespace outdoor {

// The stages by RSCENENO.
enum StageNo : int { kSandBoxesStage = 1, kClayStage = 2, kBoatStage = 3, kCastleStage = 4 };

// held[1..6], done[1..6] and the tools, 1-based.
constexpr int kFlags = 6;

using Machine = steps::StepMachine<ActivityView, steps::Home::SavedPosition>;
using DragStep = steps::DragRow<ActivityView>;
using TapStep = steps::TapRow<ActivityView>;
using HintRow = hint::Row<ActivityView>;
using HintPoint = hint::Point<ActivityView>;
using Script = steps::Script<ActivityView>;

// Tool k's position, for hint and target tables.
std::optional<eng::Vec2> ToolAt(const ActivityView& v, int k);

class Stage {
 public:
  virtual ~Stage() = default;
  virtual void build(ActivityView& v) = 0;
  // The rows the frame's step machine plays.
  virtual Script script() const { return {}; }
  // When no hint row matches.
  virtual void noHint(ActivityView&) {}
  // Decoration panel buttons.
  virtual void panelButtonTouched(ActivityView&, eng::ui::Button*, eng::ui::TouchEventType) {}
  // The reward pop-up is built: a stage with locked items puts its badges on it.
  virtual void attachLock(ActivityView&, rewardlock::RewardLock&) {}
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
  // A tap on a form pressed onto its place (a sand box, the clay mould) lifts it: input locks, it
  // rises by its own height in 1 s, the burst plays on the `shape` it leaves, it shows `image`
  // again and `then` runs on it.
  void liftForm(eng::Sprite* form, eng::Node* shape, std::string image, eng::ActionPtr then);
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
  eng::ProgressTimer* progressBar = nullptr;  // a rubbing stage's bar
  // The rubbing tools' meter: the progress bar and the looped tool sound.
  RubMeter rubMeter{progressBar, loopSound};
  eng::Sprite* tool[outdoor::kFlags + 1] = {};
  // The pop-up of the locked items; its pending item is the chosen (category, item).
  rewardlock::RewardLock rewardLock;

 private:
  void buildBackdrop();
  void buildButtons();
  void buildRewardPopup();
  bool tapButtons(eng::Vec2 p);

  std::unique_ptr<outdoor::Stage> stage_;
  outdoor::Machine machine_{*this};
};
