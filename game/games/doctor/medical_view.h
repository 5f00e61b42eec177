#pragma once
// The doctor activity: the frame shared by its three treatments (backdrop, girl, buttons, tool
// panel mechanics, hint dispatcher, completion sequence). Each treatment is a unit of its own that
// supplies data (drag steps, hints, the put-back order) and small step routines.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/events.h"
#include "engine/core/node.h"
#include "engine/render/progress.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "game/shell/looped_sound.h"
#include "game/shell/sublevel_registry.h"
#include "game/toolkit/seaside.h"

class MedicalView;

namespace doctor {

constexpr int kTools = 5;

// A point a hint starts or ends at.
struct HintPoint {
  enum Kind { None, Fixed, Slot, P, Tool } kind = None;
  int index = 0;  // slot, P or tool number
  eng::Vec2 at;   // Fixed
};
constexpr HintPoint fixed(float x, float y) { return {HintPoint::Fixed, 0, {x, y}}; }
constexpr HintPoint slot(int k) { return {HintPoint::Slot, k, {}}; }
constexpr HintPoint point(int k) { return {HintPoint::P, k, {}}; }
constexpr HintPoint tool(int k) { return {HintPoint::Tool, k, {}}; }

enum class HintKind { Move, DoubleMove, Scale };

// Hint table row: shown when done[done] is the first clear flag of the table.
struct HintRow {
  int done;
  HintKind kind;
  HintPoint a, b, c;
};

// A step whose tool is taken from a panel slot, dragged and dropped on a target.
struct DragStep {
  int done;            // done flag this step sets
  int slot;            // slot and tool number
  int held;            // held flag of the tool
  eng::Vec2 toolOffset;
  eng::Vec2 probeOffset;
  // Target rectangle: 80 x 80 around P[targetP] when targetP > 0, else `target`.
  int targetP;
  eng::Rect target;
  bool scrubbing;      // a tool with a looped sound
  void (*onHit)(MedicalView&);
};

class SubLevel {
 public:
  virtual ~SubLevel() = default;
  virtual void build(MedicalView& v) = 0;
  // Tap steps (the drag steps are handled by the frame); the touch is in layer space.
  virtual void touchBegan(MedicalView& v, eng::Vec2 p) = 0;
  virtual const DragStep* dragSteps(size_t& count) const = 0;
  virtual const HintRow* hints(size_t& count) const = 0;
};

using SubLevelFactory = std::unique_ptr<SubLevel> (*)();
// Treatments register themselves by RSCENENO (SubLevels::add from the treatment's unit).
using SubLevels = SubLevelRegistry<SubLevelFactory>;

}  // namespace doctor

class MedicalView : public eng::Layer {
 public:
  MedicalView();
  ~MedicalView() override;
  static std::unique_ptr<eng::Scene> createScene();
  std::string className() const override { return "MedicalView"; }
  bool init() override;

  void CloudAnimation(float dt);
  void CharAnimation();
  void AllTouchSet();
  void moveBack();

  bool onTouchBegan(eng::Touch* t);
  void onTouchMoved(eng::Touch* t);
  void onTouchEnded(eng::Touch* t);
  void onKeyReleased(int key);

  // ---- helpers for the treatments ----
  // A slot's position in layer space (panel space -> world -> layer).
  eng::Vec2 slotPosition(int k) const;
  // Sends tool k to its slot in 0.5 s, parks it and shows the slot: dimmed (128) after use, at
  // full opacity after a put-back. `then` runs once the tool is parked.
  void returnTool(int k, bool used, std::function<void()> then = nullptr);
  void scheduleAllTouchSet(double delay);
  void runCompletionSequence();
  void setGirlSlotAlpha(const std::string& slot, float alpha);

  // ---- state (names as the treatments' scripts use them) ----
  seaside::Backdrop backdrop;
  eng::Sprite* probe = nullptr;
  eng::Sprite* probeLarge = nullptr;
  bool touchLock = true;
  eng::Sprite* levelButton = nullptr;
  eng::Sprite* moreGamesButton = nullptr;
  eng::Sprite* nextButton = nullptr;
  int n = 1;
  uint8_t held[8] = {};
  uint8_t done[9] = {};
  uint8_t returning = 0;
  // The working tool's looped sound.
  LoopedSound loopSound;
  eng::Sprite* cloud[6] = {};
  eng::SkeletonNode* girl = nullptr;
  eng::Vec2 P[5];
  eng::Sprite* panel = nullptr;
  eng::Sprite* tool[doctor::kTools + 1] = {};
  eng::Sprite* slot[doctor::kTools + 1] = {};
  eng::Sprite* dimmer = nullptr;
  eng::Sprite* popup = nullptr;
  eng::ProgressTimer* progressBar = nullptr;

 private:
  void buildBackdrop();
  void buildGirl();
  void buildButtons();
  bool tryPick(eng::Vec2 p);
  const doctor::DragStep* heldStep() const;
  eng::Rect targetOf(const doctor::DragStep& s) const;
  eng::Vec2 resolve(const doctor::HintPoint& hp) const;
  bool earlierStepsDone(int doneIndex) const;

  std::unique_ptr<doctor::SubLevel> subLevel_;
};
