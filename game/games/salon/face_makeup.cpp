// Sub-level 2 of the salon: face make-up. A close-up of the girl's face, six make-up categories on
// tabs, each with its scrolling list of colours; the chosen colour's tool slides in and is rubbed
// over its face part until the colour is on. Eye colour is applied at once, without a tool. Some
// colours are locked behind a rewarded video. The next button shows after the fourth application.
#include <array>
#include <vector>

#include "engine/core/action.h"
#include "engine/render/progress.h"
#include "engine/render/sprite.h"
#include "engine/ui/scroll_view.h"
#include "game/games/salon/face_makeup.h"
#include "game/shell/format_name.h"
#include "game/shell/globals.h"
#include "game/shell/scene_kit.h"
#include "game/toolkit/category_picker.h"
#include "game/toolkit/generator.h"
#include "game/toolkit/tool_drag.h"

namespace salon::face {

namespace {

// Where a chosen tool waits, and where it returns after a release or a finished application.
constexpr eng::Vec2 kToolRest{805, 365};
// Opacity at which a side counts as done; FinishSide then sets it to the full 255. At 5 per move
// this takes 50 working moves.
constexpr int kFinished = 250;
constexpr int kApplicationsBeforeNext = 4;

// Where a category works: its hit areas and the layers they colour.
enum class Part : uint8_t { EyeShadow, Liner, Lashes, EyeColour, Lips, Cheeks };

// One row per category, looked up by a number starting at 1. Row order must agree with the tab
// order, the list numbers and kEyeColour, as the same number indexes all of them.
struct Category {
  Part part;
  const char* colourFile;  // "%i" = colour: the layer it paints (and, for liner, lashes and lips, the
                           // base part's look once applied)
  const char* sound;
  // Places the probe relative to the finger; the probe, not the finger, is what has to meet a hit
  // area.
  eng::Vec2 probeOffset;
  int perMove;             // opacity the colour gains per working move
  float barPerMove;
  int eyesWhileHeld;       // EyeBlinkAni state while the tool is held
  bool baseTakesColour;    // liner, lashes, lips: the base part wears the colour once applied
};
// perMove and barPerMove are matched so that the bar gains 100 in all. A two-sided tool needs 250
// / 5 = 50 moves a side, so 2 x 50 x 1 = 100; the lips need 250 / 2 = 125 moves, and 125 x 0.8 =
// 100. Change the two values together.
constexpr Category kCategoryTable[kCategories] = {
    {Part::EyeShadow, "TQD_200621_V52FaceUse1%i.png", "TQD_200621_BrushSnd.mp3", {-60, 110}, 5, 1, kClosed, false},
    {Part::Liner, "TQD_200621_V52FaceUse2%i.png", "TQD_200621_TowelSnd.mp3", {-70, 130}, 5, 1, kOpen, true},
    {Part::Lashes, "TQD_200621_V52FaceUse3%i.png", "TQD_200621_TowelSnd.mp3", {-80, 130}, 5, 1, kOpen, true},
    {Part::EyeColour, "TQD_200621_V52FaceUse4%i.png", nullptr, {}, 0, 0, kBlinking, false},
    {Part::Lips, "TQD_200621_V52FaceUse5%i.png", "TQD_200621_LipstickSnd.mp3", {-70, 110}, 2, 0.8f, kBlinking, true},
    {Part::Cheeks, "TQD_200621_V52FaceUse6%i.png", "TQD_200621_BrushSnd.mp3", {-40, 50}, 5, 1, kBlinking, false},
};
const Category& CategoryOf(int c) { return kCategoryTable[c - 1]; }

// The girl's face parts, in the girl texture's coordinates, in drawing order.
enum class Role : uint8_t { Other, Eyeball, Shadow, Liner, Lashes, Closed, ClosedShadow, Lips };
// role decides which node pointer BuildFace stores the sprite in, and side which of the two eyes
// it belongs to. Parts with Role::Other are drawn but not kept.
struct FacePart {
  const char* file;
  eng::Vec2 at;
  int z;
  bool mirrored;
  Role role;
  int side;
  bool hidden;
  int opacity;
};
// Side 1 repeats side 0 with mirrored images. The closed-eye parts start hidden and both kinds of
// eye shadow start at opacity 0, so the face begins open-eyed and without make-up.
constexpr FacePart kFaceParts[] = {
    {"TQD_200621_V5CharEBack.png", {309, 1273}, -1, false, Role::Other, 0, false, 255},
    {"TQD_200621_V5CharEBall0.png", {303, 1270}, -1, false, Role::Eyeball, 0, false, 255},
    {"TQD_200621_V52FaceUse11.png", {308, 1272}, 0, false, Role::Shadow, 0, false, 0},
    {"TQD_200621_V5CharELiner0.png", {311, 1273}, 0, false, Role::Liner, 0, false, 255},
    {"TQD_200621_V5CharELesh0.png", {308, 1272}, 0, false, Role::Lashes, 0, false, 255},
    {"TQD_200621_V5CharEBlink0.png", {308, 1274}, 0, false, Role::Closed, 0, true, 255},
    {"TQD_200621_V52FaceUse11B.png", {308, 1274}, 0, false, Role::ClosedShadow, 0, true, 0},
    {"TQD_200621_V5CharEBack.png", {188, 1273}, -1, true, Role::Other, 1, false, 255},
    {"TQD_200621_V5CharEBall0.png", {195, 1270}, -1, true, Role::Eyeball, 1, false, 255},
    {"TQD_200621_V52FaceUse11.png", {189, 1272}, 0, true, Role::Shadow, 1, false, 0},
    {"TQD_200621_V5CharELiner0.png", {187, 1273}, 0, true, Role::Liner, 1, false, 255},
    {"TQD_200621_V5CharELesh0.png", {189, 1272}, 0, true, Role::Lashes, 1, false, 255},
    {"TQD_200621_V5CharEBlink0.png", {188, 1275}, 0, true, Role::Closed, 1, true, 255},
    {"TQD_200621_V52FaceUse11B.png", {188, 1275}, 0, true, Role::ClosedShadow, 1, true, 0},
    {"TQD_200621_V5CharHair.png", {223, 1179}, 0, false, Role::Other, 0, false, 255},
    {"TQD_200621_V5CharLips.png", {250, 1175}, 0, false, Role::Lips, 0, false, 255},
    {"TQD_200621_V5CharEBrow.png", {250, 1316}, 0, false, Role::Other, 0, false, 255},
};

struct HitArea {
  const char* file;
  eng::Vec2 at;
};
// Placed in the view's coordinates, unlike the face parts. The order must match the area constants
// that SidesOf uses as indices.
constexpr HitArea kHitAreas[kAreaCount] = {
    {"TQD_200621_V52FaceUse51.png", {514, 408}}, {"TQD_200621_V52FaceUse61.png", {579, 464}},
    {"TQD_200621_V52FaceUse61.png", {458, 464}}, {"TQD_200621_V52FaceUse11B.png", {574, 513}},
    {"TQD_200621_V52FaceUse11B.png", {456, 513}}};
constexpr eng::Vec2 kBlush[kSides] = {{312, 1227}, {196, 1227}};

// The heights go together: 840 holds eight rows of 105, and the first button's centre lies half a
// row below the top, at 840 - 52.5 = 787.5.
picker::ListSpec ColourLists() {
  picker::ListSpec s;
  s.buttonImage = "TQD_200621_V52PnlUse%i%i.png";
  s.buttonBackground = "TQD_200621_V52PanelBtn.png";
  s.viewSize = {110, 415};
  s.innerSize = {110, 840};
  s.at = {11, 14};
  s.firstButton = {55, 787.5f};
  s.rowStep = 105;
  s.hiding = picker::ListHiding::Hidden;
  s.revealSeconds = 0.5f;
  return s;
}

// One side a tool works on: the hit area and the layers the rubbing changes.
struct Side {
  eng::Sprite* area = nullptr;
  eng::Sprite* colour = nullptr;     // rises to 250, then is set to 255
  eng::Sprite* alongside = nullptr;  // rises with it (the closed eye's shadow)
  eng::Sprite* base = nullptr;       // fades as the colour rises (liner, lashes)
};

// Drives the make-up level. Choosing a colour prepares transparent layers and brings in the tool;
// a touch picks it up, each move rubs, and the last finished side sends it back and makes the
// colour permanent. held[1] means the tool is in hand and done[1] that it is returning after a
// finished application. touchLock stays set from pick-up until the tool is back, which keeps tabs
// and colours from changing under it.
class FaceMakeup : public FaceLevel {
 public:
  explicit FaceMakeup(SaloonView& view) : FaceLevel(view) {}

  const FaceNodes& nodes() const override { return n_; }
  const picker::CategoryPicker& colours() const override { return picker_; }

  // Long enough for the opening sequence: the panel is in place and its list starts scrolling at
  // 2.5 s, and the scroll takes another 0.25 s.
  float StartDelay() const override { return 2.75f; }

  void Build() override {
    view_.probe->setScale(0.5f);
    view_.selectedCategory = 1;
    // The order matters: EyeBlinkAni works on the eye sprites that BuildFace stores, and
    // BuildColourLayers attaches to the lips, liners and lashes made there.
    BuildFace();
    EyeBlinkAni(kBlinking);
    BuildColourLayers();
    for (int a = 0; a < kAreaCount; ++a) {
      n_.areas[a] = Gen.GetSprite(&view_, 0.7f, kHitAreas[a].file, kHitAreas[a].at);
      // The areas are never shown; their boxes serve as targets for the probe.
      n_.areas[a]->setVisible(false);
    }
    n_.panel = Gen.GetSprite(&view_, 1.0f, "TQD_200621_V52Panel.png", kParkPosition, 2);
    // Touches pass through the view and come back by PnlBtnTouched to the picker, which calls
    // ChooseColour unless touch is locked.
    picker_.buildLists(n_.panel, ColourLists(), kCategories, kColours,
                       [this](eng::ui::Button* b, eng::ui::TouchEventType t) { view_.PnlBtnTouched(b, t); });
    picker_.onChoose([this] { return !view_.touchLock; }, [this](int c, int i) { ChooseColour(c, i); });
    BuildTabs();
    for (int c = 1; c <= kCategories; ++c) {
      // Eye colour has no tool, so its entry stays unfilled; code that walks or indexes the tools
      // has to check for null.
      if (c == kEyeColour) continue;
      n_.tools[c] = Gen.GetSprite(&view_, 1.0f, FormatName("TQD_200621_V52Use%i1.png", c), kParkPosition, 1);
      // Puts the pivot a quarter of the way up the tool, so that point sits under the finger and
      // the tilt turns around it.
      n_.tools[c]->setAnchorPoint({0.5f, 0.25f});
    }
    view_.BuildProgressBar();
    eng::ui::ScrollView* first = picker_.list(1);
    view_.background->runAction(
        eng::act::seq(eng::act::delay(2.5), eng::act::call([first] { first->scrollToTop(0.25f, true); })));
    Gen.ObjEntryEffect(n_.panel, {950.0f + ToolPosI5, 425}, 2, 0.5f, 2, true);
    view_.BuildDimmer(5);
  }

  // Badges on every colour; those stored as unlocked for good, or every one when no video has
  // loaded in this run, stay hidden.
  void RestoreLocks() override {
    picker_.attachLock(view_.lock);
    view_.lock.refreshBadges();
  }

  void TouchBegan(eng::Vec2 p) override {
    if (view_.touchLock) return;
    // Tabs are tested in world space and take precedence; the tool is tested in the view's own
    // space. A result of 0 means no tab was hit.
    if (int tab = picker_.readyTabAt(view_.convertToWorldSpace(p))) {
      PressTab(tab);
      return;
    }
    PickTool(p);
  }

  void TouchMoved(eng::Vec2 p) override {
    // touchLock is not tested here because PickTool sets it for the whole drag. done[1] stops a
    // finger that is still down from rubbing while the tool returns.
    if (!view_.held[1] || view_.done[1]) return;
    const Category& cat = CategoryOf(view_.selectedCategory);
    tooldrag::FollowFinger(n_.tools[view_.selectedCategory], p, {0, 0}, view_.probe, cat.probeOffset);
    Rub(cat);
  }

  // Handles a tool let go before its colour is finished. Opacities and stepCounter are left alone,
  // so picking the tool up again continues where the rubbing stopped.
  void MoveBack() override {
    if (!view_.held[1] || view_.done[1]) return;
    EyeBlinkAni(kBlinking);
    view_.held[1] = false;
    view_.ScheduleAllTouchSet(0.5f);
    view_.rubMeter.stopSound();
    eng::Sprite* tool = n_.tools[view_.selectedCategory];
    tool->stopAllActions();
    tool->runAction(eng::act::seq(
        eng::act::together(eng::act::rotateTo(0.5, 0), eng::act::moveTo(0.5, kToolRest)),
        eng::act::call([tool] { tool->setLocalZOrder(1); })));
  }

  void PnlBtnTouched(eng::ui::Button* sender, eng::ui::TouchEventType type) override {
    picker_.buttonTouched(sender, type);
  }

  // Switches the open and closed eye parts in opposition. In the blinking state each part gets its
  // own Blink action; otherwise one group is shown and the other hidden. A state outside kBlinking
  // to kClosed changes nothing.
  void EyeBlinkAni(int state) override {
    if (state < kBlinking || state > kClosed) return;
    for (int s = 0; s < kSides; ++s) {
      eng::Sprite* open[] = {n_.lashes[s], n_.shadow[s]};
      eng::Sprite* closed[] = {view_.closedEyes[s], n_.closedShadow[s]};
      for (eng::Sprite* n : open) {
        // Ends an earlier blink first; otherwise it would go on toggling the part against the new
        // state.
        n->stopAllActions();
        if (state == kBlinking) n->runAction(SaloonView::Blink(false));
        else n->setVisible(state == kOpen);
      }
      for (eng::Sprite* n : closed) {
        n->stopAllActions();
        if (state == kBlinking) n->runAction(SaloonView::Blink(true));
        else n->setVisible(state == kClosed);
      }
    }
  }

 private:
  void BuildFace() {
    view_.BuildGirlSprite(1.03f, {512, -800}, 0, true);
    for (const FacePart& part : kFaceParts) {
      eng::Sprite* s = Gen.GetSprite(view_.girl, 1.0f, part.file, part.at, part.z, part.opacity);
      if (part.mirrored) s->setScaleX(-1);
      s->setVisible(!part.hidden);
      switch (part.role) {
        case Role::Eyeball: n_.eyeballs[part.side] = s; break;
        case Role::Shadow: n_.shadow[part.side] = s; break;
        case Role::Liner: n_.liners[part.side] = s; break;
        // The lashes are stored twice because the view keeps its own pointer to them; the closed
        // eyes are kept in the view alone.
        case Role::Lashes: n_.lashes[part.side] = view_.lashes[part.side] = s; break;
        case Role::Closed: view_.closedEyes[part.side] = s; break;
        case Role::ClosedShadow: n_.closedShadow[part.side] = s; break;
        case Role::Lips: n_.lips = s; break;
        case Role::Other: break;
      }
    }
  }

  // Adds a fully transparent layer centred on the part it colours. For liner and lashes the part
  // fades to 0 while this layer rises, so the part's opacity must not carry over to its children.
  eng::Sprite* AddColourLayer(eng::Node* on, const std::string& file) {
    return Gen.GetSprite(on, 1.0f, file, Gen.GetCenter(on), 0, 0);
  }

  void BuildColourLayers() {
    n_.lipColour = AddColourLayer(n_.lips, "TQD_200621_V52FaceUse51.png");
    for (int s = 0; s < kSides; ++s)
      n_.blush[s] = Gen.GetSprite(view_.girl, 1.0f, "TQD_200621_V52FaceUse61.png", kBlush[s], 0, 0);
    for (int s = 0; s < kSides; ++s) n_.linerColour[s] = AddColourLayer(n_.liners[s], "TQD_200621_V52FaceUse21.png");
    for (int s = 0; s < kSides; ++s) n_.lashColour[s] = AddColourLayer(n_.lashes[s], "TQD_200621_V52FaceUse31.png");
  }

  void BuildTabs() {
    std::vector<eng::Node*> tabs;
    for (int i = 1; i <= kCategories; ++i) {
      eng::Sprite* tab = Gen.GetSprite(&view_, 1.0f, FormatName("TQD_200621_V52PnlTool%i.png", i), kParkPosition, 1);
      // Spaces the tabs 160 apart from x = 100 to 900, each starting 0.25 s after the one before.
      Gen.ObjEntryEffect(tab, {100.0f + 160 * (i - 1), 150}, 4, 0.5f, 0.25f * i, true);
      // The push order gives the tab number, which PressTab uses directly as the category.
      tabs.push_back(tab);
    }
    picker_.setTabs(std::move(tabs), {150, picker::TabPress::Bounce});
  }

  // The sides a category's tool works on.
  std::array<Side, kSides> SidesOf(int category) const {
    // Returns pointers by value, so changes made through a copied Side reach the real sprites.
    // Lips fill just the first entry and eye colour neither, so loops must stop at SideCount.
    switch (CategoryOf(category).part) {
      case Part::EyeShadow:
        return {{{n_.areas[kRightEye], n_.shadow[0], n_.closedShadow[0]}, {n_.areas[kLeftEye], n_.shadow[1], n_.closedShadow[1]}}};
      case Part::Liner:
        return {{{n_.areas[kRightEye], n_.linerColour[0], nullptr, n_.liners[0]},
                 {n_.areas[kLeftEye], n_.linerColour[1], nullptr, n_.liners[1]}}};
      case Part::Lashes:
        return {{{n_.areas[kRightEye], n_.lashColour[0], nullptr, n_.lashes[0]},
                 {n_.areas[kLeftEye], n_.lashColour[1], nullptr, n_.lashes[1]}}};
      case Part::Lips: return {{{n_.areas[kLipsArea], n_.lipColour}, {}}};
      case Part::Cheeks: return {{{n_.areas[kRightCheek], n_.blush[0]}, {n_.areas[kLeftCheek], n_.blush[1]}}};
      case Part::EyeColour: break;
    }
    return {};
  }
  // Not meant for eye colour: it would give 2 while SidesOf returns empty sides. ChooseColour and
  // PickTool both leave before that can happen.
  int SideCount(int category) const { return CategoryOf(category).part == Part::Lips ? 1 : kSides; }

  // Switches to another category and sends away every tool along with the progress bar, so a
  // colour has to be chosen again before rubbing.
  void PressTab(int tab) {
    view_.touchLock = true;
    picker_.pressTab(tab);
    view_.selectedCategory = tab;
    view_.ScheduleAllTouchSet(0.5f);
    for (eng::Sprite* tool : n_.tools)
      if (tool) Gen.ObjExitEffect(tool, 2, 0.5f, 0, false);
    Gen.ObjExitEffect(view_.progressBar, 3, 0.5f, 0, true);
  }

  // Eye colour is put straight on both eyeballs. For the other categories this starts a fresh
  // application: tool at its rest place, meter and side counter at 0, and layers ready in the new
  // colour.
  void ChooseColour(int category, int colour) {
    PlayEffect("Tap Button.mp3");
    if (category == kEyeColour) {
      // The delay action on the background serves purely as a timer: while it runs, further
      // choices change the colour without another burst.
      if (view_.background->numberOfRunningActions() == 0) {
        view_.background->runAction(eng::act::delay(0.5));  // at most one burst every 0.5 s
        Gen.PlayCompPar(&view_, {512, 512}, true);
      }
      for (eng::Sprite* eyeball : n_.eyeballs) eyeball->setTexture(FormatName(CategoryOf(category).colourFile, colour));
      return;
    }
    eng::Sprite* tool = n_.tools[category];
    tool->setLocalZOrder(1);
    // Sides finished with an earlier colour must not count towards this one.
    view_.stepCounter = 0;
    view_.touchLock = true;
    view_.ScheduleAllTouchSet(0.5f);
    tool->setTexture(FormatName("TQD_200621_V52Use%i%i.png", category, colour));
    Gen.ObjEntryEffect(tool, kToolRest, 2, 0.5f, 0, false);
    // The tag remembers the colour until FinishApplication needs it for the base part's image.
    tool->setTag(colour);
    view_.rubMeter.enter(SaloonView::kBarPlace, 0);
    PrepareLayers(category, colour);
  }

  // The category's layers take the colour, not yet applied; liner and lashes show their base again.
  void PrepareLayers(int category, int colour) {
    const std::string file = FormatName(CategoryOf(category).colourFile, colour);
    for (int s = 0; s < SideCount(category); ++s) {
      Side side = SidesOf(category)[s];
      side.colour->setTexture(file);
      side.colour->setOpacity(0);
      // Only eye shadow has a layer alongside, hence the fixed file name with a B; it colours the
      // closed lid that shows while the brush is held.
      if (side.alongside) {
        side.alongside->setTexture(FormatName("TQD_200621_V52FaceUse1%iB.png", colour));
        side.alongside->setOpacity(0);
      }
      // Brings back the base that an unfinished application may have left partly faded.
      if (side.base) side.base->setOpacity(255);
    }
  }

  void PickTool(eng::Vec2 p) {
    const int c = view_.selectedCategory;
    // Nothing is picked up for eye colour, which has no tool, nor while a tool is already in hand
    // or on its way back.
    if (c == kEyeColour || view_.done[1] || view_.held[1] || !n_.tools[c]) return;
    eng::Sprite* tool = n_.tools[c];
    if (!tool->boundingBox().containsPoint(p)) return;
    PlayEffect("Tap Button.mp3");
    view_.touchLock = true;
    view_.held[1] = true;
    tool->setPosition(p);
    // Above the panel at 2, so the tool stays visible when it is dragged across it.
    tool->setLocalZOrder(3);
    tool->runAction(eng::act::rotateTo(0.25, -30));
    EyeBlinkAni(CategoryOf(c).eyesWhileHeld);
  }

  // Called on every move of a held tool. Each side whose area meets the probe gains colour, so one
  // move can work on both sides and advance the bar twice.
  void Rub(const Category& cat) {
    const int c = view_.selectedCategory;
    for (int s = 0; s < SideCount(c); ++s) {
      Side side = SidesOf(c)[s];
      const bool lips = cat.part == Part::Lips;
      // A finished side stands at 255 and is skipped, otherwise it would be counted again in
      // stepCounter. Lips need no such test, because finishing them ends the application at once.
      if (!tooldrag::BoxesMeet(view_.probe, side.area) || (!lips && side.colour->opacity() == 255)) continue;
      view_.rubMeter.rub(cat.sound, cat.barPerMove);
      AddOpacity(side.colour, cat.perMove);
      if (side.alongside) AddOpacity(side.alongside, cat.perMove);
      // The base loses what the colour gains, so liner and lashes cross-fade from the old look to
      // the new one.
      if (side.base) AddOpacity(side.base, -cat.perMove);
      if (side.colour->opacity() < kFinished) continue;
      FinishSide(side);
      if (lips) {
        EndApplication();
        // The application is over, and done[1] now blocks further rubbing; the loop must not go on
        // to another side.
        return;
      }
      view_.stepCounter += 1;
      Gen.ClearInstruction(&view_);
      if (view_.stepCounter >= kSides) {
        EndApplication();
        return;
      }
    }
  }

  // Rounds the layers off from about 250 to their end values: colour fully on, base fully gone.
  void FinishSide(const Side& side) {
    side.colour->setOpacity(255);
    if (side.alongside) side.alongside->setOpacity(255);
    if (side.base) side.base->setOpacity(0);
    Gen.PlayCompPar(&view_, side.area->position(), true);
  }

  void EndApplication() {
    // Set at once, while the finger may still be down, so TouchMoved and MoveBack ignore the rest
    // of this touch. held[1] and touchLock stay set until FinishApplication runs about 1 s later.
    view_.done[1] = true;
    view_.rubMeter.stopSound();
    view_.rubMeter.leave();
    const int category = view_.selectedCategory;
    eng::Sprite* tool = n_.tools[category];
    tool->stopAllActions();
    tool->runAction(eng::act::seq(eng::act::together(eng::act::rotateTo(0.5, 0), eng::act::moveTo(0.5, kToolRest)),
                                  eng::act::delay(0.5), eng::act::call([this, category] { FinishApplication(category); })));
  }

  // Sends the tool off and clears held[1] and done[1] so that the next colour can be applied. It
  // takes the category as an argument, captured when the application ended.
  void FinishApplication(int category) {
    eng::Sprite* tool = n_.tools[category];
    Gen.ObjExitEffect(tool, 4, 0.5f, 0, true);
    EyeBlinkAni(kBlinking);
    view_.ScheduleAllTouchSet(0.5f);
    view_.done[1] = false;
    view_.held[1] = false;
    const Category& cat = CategoryOf(category);
    // Moves the colour from the layer into the base part: the base gets the coloured image at full
    // opacity and the layer is emptied. The next colour then rises over the last one. Eye shadow
    // and blush have no such base and simply keep their layer.
    if (cat.baseTakesColour) {
      const std::string file = FormatName(cat.colourFile, tool->tag());
      for (int s = 0; s < SideCount(category); ++s) {
        Side side = SidesOf(category)[s];
        side.colour->setOpacity(0);
        // SidesOf gives the lips no base, since they do not fade during rubbing, so the lips
        // sprite is named here.
        eng::Sprite* base = side.base ? side.base : n_.lips;
        base->setOpacity(255);
        base->setTexture(file);
      }
    }
    // Counting from 0, the fourth application finds 3 and shows the next button. Jumping to 5
    // skips past 3 for good, so later applications just count on to 6, 7 and so on.
    if (view_.appliedCount == kApplicationsBeforeNext - 1) {
      view_.appliedCount = 5;  // shown once
      view_.ShowNextButtonAfter(2.0f);
    } else {
      view_.appliedCount += 1;
    }
  }

  picker::CategoryPicker picker_;
  FaceNodes n_;
};

// Registers the level under number 2 during static initialisation. The level keeps a reference to
// the view it is given, so the view must outlive it.
const bool kRegistered = salon::Levels::add(2, [](SaloonView& view) -> std::unique_ptr<SalonLevel> {
  return std::make_unique<FaceMakeup>(view);
});

}  // namespace

}  // namespace salon::face
