#pragma once
// The doctor activity: the frame shared by its three treatments (backdrop, girl, buttons, the
// step machine with its tool panel, completion sequence). Each treatment is a unit of its own
// that supplies its rows (drag steps, tap steps, hints) and small step routines.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/core/action.h"
#include "engine/core/events.h"
#include "engine/core/node.h"
#include "engine/render/progress.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "game/shell/looped_sound.h"
#include "game/shell/sublevel_registry.h"
#include "game/toolkit/hint_rows.h"
#include "game/toolkit/seaside.h"
#include "game/toolkit/step_machine.h"

class MedicalView;

namespace doctor {

constexpr int kTools = 5;

using Machine = steps::StepMachine<MedicalView, steps::Home::Slot>;
using DragStep = steps::DragRow<MedicalView>;
using TapStep = steps::TapRow<MedicalView>;
using HintRow = hint::Row<MedicalView>;
using Script = steps::Script<MedicalView>;

// Places the treatments' tables name: slot k's place on screen, the target point P[k], tool k.
std::optional<eng::Vec2> SlotAt(const MedicalView& v, int k);
std::optional<eng::Vec2> PointAt(const MedicalView& v, int k);
std::optional<eng::Vec2> ToolAt(const MedicalView& v, int k);

constexpr hint::Point<MedicalView> fixed(float x, float y) { return hint::Fixed<MedicalView>(x, y); }
constexpr hint::Point<MedicalView> slot(int k) { return {SlotAt, k, {}}; }
constexpr hint::Point<MedicalView> point(int k) { return {PointAt, k, {}}; }
constexpr hint::Point<MedicalView> tool(int k) { return {ToolAt, k, {}}; }
// A w x h target centred on P[k].
constexpr steps::Area<MedicalView> aroundPoint(int k, float w, float h) { return steps::Around(PointAt, k, w, h); }
constexpr steps::Area<MedicalView> rect(float x, float y, float w, float h) {
  return steps::Rect<MedicalView>(x, y, w, h);
}

// A treatment: it builds its nodes and hands the frame's step machine its rows.
class SubLevel {
 public:
  virtual ~SubLevel() = default;
  virtual void build(MedicalView& v) = 0;
  virtual Script script() const = 0;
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
  eng::Vec2 slotPosition(int k) const { return machine_.slotPosition(k); }
  // Sends tool k to its slot in 0.5 s, parks it and shows the slot: dimmed (128) after use, at
  // full opacity after a put-back. `then` runs once the tool is parked.
  void returnTool(int k, bool used, std::function<void()> then = nullptr);
  void scheduleAllTouchSet(double delay);
  void runCompletionSequence();
  void setGirlSlotAlpha(const std::string& slot, float alpha);
  float girlSlotAlpha(const std::string& slot) const;  // 0 for a slot the girl lacks
  // The girl's slots of what other treatments show, hidden at once.
  void hideGirlSlots(std::span<const char* const> slots);
  // The tool panel comes in from the left to its place, in 0.5 s after 0.5 s.
  void bringInPanel();
  // The girl's slots `format` with 1..count fade out together: 20 times, every 0.05 s, their
  // alpha drops by 0.05 (never below 0).
  void fadeGirlSlots(const char* format, int count);
  // The dimmer behind the close-ups: "BlackBg.png" over the visible area at z, transparent.
  void addDimmer(int z);
  // The close-up opens: after 0.5 s "ZoomIn2.mp3" while it grows to full size in 0.5 s.
  static eng::ActionPtr popupOpening();
  // The close-up shuts: "ZoomOut1.mp3" while it shrinks to nothing in 0.5 s.
  static eng::ActionPtr popupClosing();
  // The treatment being played (null when RSCENENO names none).
  doctor::SubLevel* treatment() const { return subLevel_.get(); }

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
  // The rubbing tools' meter: the progress bar and the looped tool sound.
  RubMeter rubMeter{progressBar, loopSound};

 private:
  void buildBackdrop();
  void buildGirl();
  void buildButtons();
  void buildProgressBar();

  std::unique_ptr<doctor::SubLevel> subLevel_;
  doctor::Machine machine_{*this};
};
