#pragma once
// The salon mini-game (activity 5): the frame shared by its four sub-levels (girl, buttons, progress
// bar, touch dispatch, touch-end rule, looped tool sound, completion sequence, next sub-level).
// The sub-level chosen by RSCENENO fills in the content, the steps and the hints.
#include <array>
#include <memory>
#include <string>

#include "engine/core/action.h"
#include "engine/core/events.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "game/shell/host_bridge.h"
#include "game/toolkit/rub_meter.h"
#include "game/shell/looped_sound.h"
#include "game/shell/reward_lock.h"
#include "game/shell/sublevel_registry.h"

namespace eng {
class Sprite;
class ProgressTimer;
}  // namespace eng

class SaloonView;

// A sub-level's part of the scene. The frame calls it; it works on the frame's flags and nodes.
class SalonLevel {
 public:
  explicit SalonLevel(SaloonView& view) : view_(view) {}
  virtual ~SalonLevel() = default;
  SalonLevel(const SalonLevel&) = delete;
  SalonLevel& operator=(const SalonLevel&) = delete;

  // Builds the sub-level's content after the frame's elements.
  virtual void Build() = 0;
  // Delay of the first AllTouchSet.
  virtual float StartDelay() const = 0;
  virtual void TouchBegan(eng::Vec2 /*p*/) {}
  virtual void TouchMoved(eng::Vec2 /*p*/) {}
  virtual void MoveBack() {}
  virtual void ShowHint() {}
  virtual void DoneAction() {}
  virtual void PnlBtnTouched(eng::ui::Button* /*sender*/, eng::ui::TouchEventType /*type*/) {}
  // The frame's unlock pop-up exists: a sub-level with locked items puts its badges on the lock.
  virtual void RestoreLocks() {}

 protected:
  SaloonView& view_;
};

class SaloonView : public eng::Layer, public LumaDexRewardListener {
 public:
  static constexpr float kReturnSeconds = 0.5f;

  SaloonView();
  ~SaloonView() override;
  static std::unique_ptr<eng::Scene> createScene();
  std::string className() const override { return "SaloonView"; }
  bool init() override;

  // ---- the frame's operations ----
  void AllTouchSet();
  void moveBack();
  void PnlBtnTouched(eng::ui::Button* sender, eng::ui::TouchEventType type);
  void ScheduleAllTouchSet(float delay);

  // ---- listener operations ----
  void onRewardAdLoaded() override {}
  void onRewardAdFailedToLoad() override {}
  void onUserEarnedReward() override;

  // ---- services for the sub-levels ----
  // Where the progress bar of a rubbing step stands while it is in play.
  static constexpr eng::Vec2 kBarPlace{512, 700};
  // A tool flies onto its slot in 0.5 s and is parked; the slot is ready again
  // 0.5 s later when `slotReadyAgain` is set. `then` runs when the tool is parked.
  static eng::Vec2 SlotHome(const eng::Node* tool, const eng::Node* slot);
  void ReturnToSlot(eng::Node* tool, eng::Node* slot, bool slotReadyAgain, std::function<void()> then = {});
  // Cheer, sound and the three particle systems at the screen centre.
  void RunCompletionSequence();
  // The next button appears after `delay` s and pulses.
  void ShowNextButtonAfter(float delay);
  void ShowNextButton();
  bool Landscape() const;

  // ---- state (the names the game's description uses) ----
  bool touchLock = false;
  bool leaving = false;
  bool returning = false;
  std::array<bool, 11> done{};
  std::array<bool, 11> held{};  // held[1..10]
  int stepCounter = 0;
  int selectedCategory = 0;
  // The working tool's looped sound.
  LoopedSound loopSound;
  int appliedCount = 0;

  // ---- nodes (owned by the layer) ----
  eng::Sprite* background = nullptr;
  eng::Sprite* chair = nullptr;
  eng::Sprite* table = nullptr;
  eng::Sprite* probe = nullptr;
  eng::Sprite* bigProbe = nullptr;
  eng::Sprite* levelButton = nullptr;
  eng::Sprite* moreGamesButton = nullptr;
  eng::Sprite* nextButton = nullptr;
  eng::Sprite* doneButton = nullptr;
  eng::ProgressTimer* progressBar = nullptr;
  // The rubbing tools' meter: the progress bar and the looped tool sound.
  RubMeter rubMeter{progressBar, loopSound};
  eng::Sprite* dimmer = nullptr;
  eng::Sprite* girl = nullptr;
  // The unlock pop-up of the reward-locked colours (built in every sub-level, opened in the face one).
  rewardlock::RewardLock lock;
  std::array<eng::Sprite*, 2> lashes{};
  std::array<eng::Sprite*, 2> closedEyes{};

  // The girl of a sub-level: scale, position, z-order, breathing; her face parts and blinking; the
  // hair last when `withHair`.
  void BuildGirl(float scale, eng::Vec2 position, int z, bool breathing, bool withHair);
  // Only the girl sprite (anchored at her feet) and her breathing; the sub-level adds her parts.
  void BuildGirlSprite(float scale, eng::Vec2 position, int z, bool breathing);
  // Eyes close for 0.2 s once a second: what shows while they are open hides while they are closed.
  static eng::ActionPtr Blink(bool showsWhenClosed);
  void BuildProgressBar();
  void BuildDimmer(int z);
  SalonLevel* level() const { return level_.get(); }
  // Installs the sub-level the view hands its touches, hints and returns to.
  void AdoptLevel(std::unique_ptr<SalonLevel> level) { level_ = std::move(level); }

 private:
  bool TouchBegan(eng::Touch* touch);
  void TouchMoved(eng::Touch* touch);
  void TouchEnded(eng::Touch* touch);
  void BackKey(int code);
  void BuildFrame();
  void BuildUnlockPopup();
  bool LevelButtonTouched(eng::Vec2 p);
  bool NextButtonTouched(eng::Vec2 p);
  bool DoneButtonTouched(eng::Vec2 p);

  std::unique_ptr<SalonLevel> level_;
};

namespace salon {
// Changes a node's opacity by `delta`, kept within 0..255 (the layers a tool rubs on).
void AddOpacity(eng::Node* node, int delta);

// Each sub-level registers its factory by RSCENENO from its own unit.
using LevelFactory = std::unique_ptr<SalonLevel> (*)(SaloonView& view);
using Levels = SubLevelRegistry<LevelFactory>;
}  // namespace salon
