#pragma once
// Outdoor stage 4, after the sand boxes: the four full boxes are pressed onto the castle one by one
// (box 4 twice, for two towers) and lifted off, leaving sand shapes; then a panel of 15
// decorations, each put on the castle with a tap.
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "game/games/outdoor/activity_view.h"
#include "game/toolkit/category_picker.h"

namespace outdoor {

class SandCastle : public Stage {
 public:
  static constexpr int kBox = 1;  // tool[kBox] is the current box
  static constexpr int kPlaces = 5;
  static constexpr int kDecorations = 15;
  static constexpr eng::Vec2 kBoxPlace{435, 95};

  void build(ActivityView& v) override;
  Script script() const override;
  void noHint(ActivityView& v) override;
  void panelButtonTouched(ActivityView& v, eng::ui::Button* sender, eng::ui::TouchEventType type) override;

  // The place the current box goes to: place n, or place 5 once place 4 shows (box 4's second use).
  int targetPlace(const ActivityView& v) const;

  eng::Sprite* place[kPlaces + 1] = {};
  eng::Sprite* box[5] = {};
  eng::Sprite* boxSand[5] = {};
  eng::Sprite* decoration[kDecorations + 1] = {};
  eng::Sprite* panel = nullptr;
  picker::CategoryPicker decorations;  // one list of 15
};

}  // namespace outdoor
