#pragma once
// The cooking activity: one scene for the six dishes. It builds what every dish shares (sky,
// water, clouds, backdrop, the girl, table, probes, Level and Next buttons), runs the girl's idle
// loop, the step machine through which every tool is grabbed, dragged, dropped or sent home, the
// hint refresh, the completion show and the way out. The dish of RSCENENO adds its elements and
// drives the step machine with its tables.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/events.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "game/games/cooking/cooking_dish.h"
#include "game/shell/looped_sound.h"

namespace eng {
class SkeletonNode;
class Sprite;
}  // namespace eng

class FoodDish : public eng::Layer {
 public:
  static std::unique_ptr<eng::Scene> createScene();
  std::string className() const override { return "FoodDish"; }
  bool init() override;

  // ---- the step machine's state ----
  static constexpr int kMaxSteps = 15;
  static constexpr int kReturningFlag = 30;
  // Flag k: the tool of step k is taken; flag k + 15: step k is done; flag 30: a tool is flying home.
  std::array<uint8_t, 32> stepFlags{};
  uint8_t touchLock = 1;
  uint8_t leaving = 0;
  eng::Vec2 startPos;
  int itemIndex = 0;
  int subStep = 0;
  int tally = 0;
  eng::Vec2 spotTable[5][5] = {};
  // The working tool's looped sound.
  LoopedSound loopSound;

  uint8_t& taken(int k) { return stepFlags[k]; }
  uint8_t& done(int k) { return stepFlags[k + kMaxSteps]; }
  // Clears the taken and done flags of steps first..last, so they are offered again.
  void ClearSteps(int first, int last);
  // The lowest step not done yet, or -1 when the dish offers none.
  int NextStep() const;

  void AllTouchSet();
  void CharAnimation();
  void moveBack();
  void ScheduleAllTouchSet(double delay);

  // ---- services for the dishes ----
  cooking::Dish* dish() const { return dish_.get(); }
  eng::SkeletonNode* girl() const { return girl_; }
  eng::Sprite* table() const { return table_; }
  eng::Sprite* dragProbe() const { return dragProbe_; }
  eng::Sprite* dragProbeLarge() const { return dragProbeLarge_; }
  eng::Sprite* nextButton() const { return nextButton_; }
  eng::Sprite* levelButton() const { return levelButton_; }
  // The standard success burst with a voice, on the scene layer.
  void Burst(eng::Vec2 at);
  // The girl laughs; the idle loop resumes when the laugh ends; the Next button after 2 s; cheer
  // and particles at once.
  void CompletionShow();
  void LaughThenIdle();
  void ShowNextButtonLater();
  void CheerAndParticles();
  void StopIdleLoop();
  // A point of a dish table in the layer's space (null when its element is missing).
  std::optional<eng::Vec2> Locate(const cooking::Spot& spot);

  // Input, also driven directly by tests.
  bool onTouchBegan(eng::Touch* touch);
  void onTouchMoved(eng::Touch* touch);
  void onTouchEnded(eng::Touch* touch);
  void onKeyReleased(int code);

 private:
  static eng::Vec2 ScreenCentre();
  void BuildBackdrop();
  void BuildGirl();
  void BuildButtons();
  bool PressLevel(eng::Vec2 p);
  bool PressNext(eng::Vec2 p);

  // The step machine's phases.
  void Grab(eng::Vec2 p);
  void Drag(eng::Vec2 p);
  void Drop(int k, eng::Node* tool);
  void ShowHint(int k);
  int HeldStep() const;
  void ApplyLook(eng::Node* tool, const cooking::Look& look);

  std::unique_ptr<cooking::Dish> dish_;
  eng::Node* held_ = nullptr;  // the tool of the held step
  eng::SkeletonNode* girl_ = nullptr;
  eng::Sprite* table_ = nullptr;
  eng::Sprite* dragProbe_ = nullptr;
  eng::Sprite* dragProbeLarge_ = nullptr;
  eng::Sprite* levelButton_ = nullptr;
  eng::Sprite* moreGamesButton_ = nullptr;
  eng::Sprite* nextButton_ = nullptr;
};
