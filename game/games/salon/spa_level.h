#pragma once
// The step machine of the spa sub-levels: a pop-up with two limbs, a column of tool slots, tools
// dragged onto limbs or nails, the clipper walked from nail to nail, a colour list and a brush.
// A sub-level builds its nodes into SpaNodes and hands over its step table.
#include <array>
#include <optional>
#include <vector>
#include <span>

#include "game/games/salon/saloon_view.h"
#include "game/games/salon/spa_steps.h"
#include "game/toolkit/hint_rows.h"

namespace eng {
class ParticleSystem;
namespace ui {
class ScrollView;
}
}  // namespace eng

namespace salon {

struct SpaNodes {
  eng::Sprite* popup = nullptr;
  std::array<eng::Sprite*, kLimbs> limbs{};
  std::array<std::array<eng::Sprite*, kLimbLayerCount>, kLimbs> limbLayers{};
  std::array<std::array<eng::Sprite*, kNailLayerCount>, kNails> nailLayers{};
  std::array<eng::Sprite*, kNails> nailPoints{};
  std::array<eng::Sprite*, kLimbs> hitAreas{};
  std::array<eng::Sprite*, kSlots + 1> slots{};  // slots[1..6]
  std::array<eng::Sprite*, kMaxTools> tools{};
  std::array<eng::ParticleSystem*, kLimbs> water{};
  eng::ParticleSystem* shower = nullptr;   // on the shower tool
  eng::ParticleSystem* bubbles = nullptr;  // on the soap sponge (feet)
  eng::Sprite* padWet = nullptr;           // the cotton pad's wet look
  eng::ui::ScrollView* colourList = nullptr;
  std::array<eng::ui::Button*, 6> colourButtons{};
};

class SpaLevel : public SalonLevel {
 public:
  SpaLevel(SaloonView& view, SpaTable table);

  void TouchBegan(eng::Vec2 p) override;
  void TouchMoved(eng::Vec2 p) override;
  void MoveBack() override;
  void ShowHint() override;
  void DoneAction() override;
  void PnlBtnTouched(eng::ui::Button* sender, eng::ui::TouchEventType type) override;

  const SpaNodes& nodes() const { return n_; }
  // The first step whose done flag is clear; null when all are done.
  const SpaStep* ActiveStep() const;
  // Whether a target of a rubbing step can still be worked on.
  bool Workable(const SpaStep& step, int target) const;

 protected:
  // Sub-level specifics.
  virtual bool HitsOpening(eng::Vec2 p) const = 0;
  // Shows the painted result on the small limbs when the done button closes the pop-up.
  virtual void ShowResult() = 0;
  // What the painting finish shows on the small limbs for a colour.
  virtual void ShowPaintedColour(int colour) = 0;

  // Builders shared by the spa sub-levels.
  eng::Sprite* AddLayer(eng::Node* parent, const std::string& file, int z, int opacity);
  void BuildNailPoints(const std::array<eng::Vec2, kNails>& points);
  void BuildHitAreas(const char* file, eng::Vec2 first, eng::Vec2 second);
  void BuildColourList(const char* buttonFile, int firstButton, int count, float innerHeight, float firstY);
  void BuildWater(eng::Vec2 first, eng::Vec2 second);
  // The two close-up limbs on the pop-up with their layers (the second limb mirrored).
  void BuildLimbs(const char* file, const std::array<eng::Vec2, kLimbs>& at, std::span<const LimbLayerSpec> layers,
                  std::span<const NailLayerSpec> nailLayers);
  // Slots 1..6 ("%i" = slot number) on the pop-up.
  void BuildSlots(const char* fileFormat, std::span<const SlotSpec, kSlots> specs);
  // The tools, parked, in their table's order; the shower carries its stopped particles.
  void BuildTools(std::span<const char* const> files, int shower);

  SpaNodes n_;
  SpaTable table_;
  const SpaConstants& c_;

 private:
  const SpaStep* StepOf(int k) const;
  eng::Sprite* ToolOf(const SpaStep& step) const;
  const PaintBrush& Brush() const;
  int TargetCount(const SpaStep& step) const;
  eng::Node* Target(const SpaStep& step, int i) const;
  eng::Sprite*& LayerOf(const SpaStep& step, int target, uint8_t layer);
  LayerRule RuleOf(const SpaStep& step) const;

  void Open();
  bool PickFromSlot(const SpaStep& step, eng::Vec2 p);
  bool PickFromScene(const SpaStep& step, eng::Vec2 p);
  void Grab(const SpaStep& step, eng::Vec2 p);
  void Rub(const SpaStep& step);
  bool WorkTarget(const SpaStep& step, int target);
  void FinishTarget(const SpaStep& step, int target);
  void StartToolFx(const SpaStep& step);
  void StopToolFx(const SpaStep& step);
  void EndStep(const SpaStep& step);
  void RunFollowUp(const FollowUp& f);
  void Pour(const SpaStep& step);
  void PlaceClipper(const SpaStep& step);
  void ClipNail();
  void FinishClipping();
  void ChooseColour(int colour);
  void FinishPainting();
  void SendToRest(const SpaStep& step, eng::Sprite* tool, std::function<void()> then);
  int FirstWorkable(const SpaStep& step) const;

  // The hint rows: the opening tap, then one per step as its table entry describes it.
  std::vector<hint::Row<SpaLevel>> BuildHints() const;
  static std::optional<eng::Vec2> ToolAt(const SpaLevel& level, int tool);
  static std::optional<eng::Vec2> SlotAt(const SpaLevel& level, int slot);
  // The first limb (else the last) or target (nails: none when all are done) that step k works.
  static std::optional<eng::Vec2> LimbToWork(const SpaLevel& level, int k);
  static std::optional<eng::Vec2> TargetToWork(const SpaLevel& level, int k);
  static eng::Node* Popup(const SpaLevel& level);

  std::vector<hint::Row<SpaLevel>> hints_;
};

}  // namespace salon
