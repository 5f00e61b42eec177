/*
 * Keeps the tabs, the item table and the lists in step with one current category, and passes a
 * chosen item through gate and lock to the scene's callback. A list button's touch goes to
 * buttonTouched, which looks the node up in the table and calls choose. Items the scene lays out
 * enter the same table through addItem but have no scroll view. attachLock walks the table as it
 * stands, so it has to come after the items are in.
 */
#include "game/toolkit/category_picker.h"

#include "engine/core/action.h"
#include "engine/render/sprite.h"
#include "engine/ui/scroll_view.h"
#include "game/shell/format_name.h"
#include "game/shell/globals.h"
#include "game/shell/reward_lock.h"
#include "game/shell/scene_kit.h"
#include "game/toolkit/generator.h"

namespace picker {

namespace {

std::string ButtonImage(const ListSpec& spec, int category, int item) {
  return spec.itemOnly ? FormatName(spec.buttonImage, item) : FormatName(spec.buttonImage, category, item);
}

void Press(eng::Node* tab, TabPress press) {
  if (press == TabPress::Bounce) scenekit::RunPressBounce(tab);
  else Squeeze(tab);
}

}  // namespace

// Both scales are absolute, so the node ends at 1 whatever scale it had before.
void Squeeze(eng::Node* node) {
  node->runAction(eng::act::seq(eng::act::scaleTo(0.1, 0.9f), eng::act::scaleTo(0.15, 1.0f)));
}

// ---- tabs ----

void CategoryPicker::setTabs(std::vector<eng::Node*> tabs, TabStyle style) {
  tabs_ = std::move(tabs);
  style_ = style;
  for (size_t i = 0; i < tabs_.size(); ++i)
    tabs_[i]->setOpacity(static_cast<int>(i) + 1 == current_ ? style_.selectedOpacity : kReady);
}

eng::Node* CategoryPicker::tab(int category) const {
  return category >= 1 && category <= static_cast<int>(tabs_.size()) ? tabs_[category - 1] : nullptr;
}

int CategoryPicker::readyTabAt(eng::Vec2 world) const {
  // Opacity doubles as the ready flag: the selected tab at 150 is passed over, and so is one the
  // scene has faded. A style's selectedOpacity therefore has to differ from kReady.
  for (size_t i = 0; i < tabs_.size(); ++i)
    if (tabs_[i]->opacity() == kReady && scenekit::Hits(tabs_[i], world)) return static_cast<int>(i) + 1;
  return 0;
}

int CategoryPicker::pressTab(int category) {
  // Read before select overwrites it, as the caller gets the old category back.
  int before = current_;
  PlayEffect("Tap Button.mp3");
  if (eng::Node* t = tab(category)) Press(t, style_.press);
  select(category);
  return before;
}

// ---- lists ----

void CategoryPicker::buildLists(eng::Node* panel, const ListSpec& spec, int categories, int items,
                                eng::ui::Button::Callback report) {
  // Kept because place and select read the hiding mode, the position and the reveal time later on.
  spec_ = spec;
  // The default listener captures this, so the picker must stay at its address while the buttons
  // can still report.
  if (!report)
    report = [this](eng::ui::Button* b, eng::ui::TouchEventType t) { buttonTouched(b, t); };
  for (int c = 1; c <= categories; ++c) {
    auto list = eng::ui::ScrollView::create();
    list->setScrollBarEnabled(false);
    list->setViewSize(spec.viewSize);
    list->setInnerContainerSize(spec.innerSize);
    list->setPosition(spec.at);
    eng::ui::ScrollView* view = panel->addChild(std::move(list));
    lists_.push_back(view);
    for (int i = 1; i <= items; ++i) {
      auto button = eng::ui::Button::create(ButtonImage(spec, c, i));
      // With a first button at y 500 and a row step of 120, item 3 sits at 500 - 240 = 260.
      button->setPosition(spec.firstButton.x, spec.firstButton.y - spec.rowStep * (i - 1));
      button->addTouchEventListener(report);
      eng::ui::Button* b = view->innerContainer()->addChild(std::move(button));
      if (spec.buttonBackground) Gen.GetSprite(b, 1.0f, spec.buttonBackground, Gen.GetCenter(b), -1);
      addItem(c, i, b);
    }
    view->jumpToBottom();
    place(c, c == current_);
  }
}

void CategoryPicker::addItem(int category, int item, eng::Node* node) {
  // The table grows to fit, so items may arrive in any order, and gaps stay null. Both numbers
  // must be at least 1, since they are used less one as indexes.
  if (static_cast<int>(items_.size()) < category) items_.resize(category);
  auto& row = items_[category - 1];
  if (static_cast<int>(row.size()) < item) row.resize(item, nullptr);
  row[item - 1] = node;
}

eng::Node* CategoryPicker::item(int category, int item) const {
  if (category < 1 || category > categories() || item < 1 || item > itemsIn(category)) return nullptr;
  return items_[category - 1][item - 1];
}

eng::ui::Button* CategoryPicker::button(int category, int i) const {
  // The cast holds only for nodes made by buildLists; an empty lists_ means the scene registered
  // its own nodes, which need not be buttons.
  return lists_.empty() ? nullptr : static_cast<eng::ui::Button*>(item(category, i));
}

eng::ui::ScrollView* CategoryPicker::list(int category) const {
  return category >= 1 && category <= static_cast<int>(lists_.size()) ? lists_[category - 1] : nullptr;
}

int CategoryPicker::itemsIn(int category) const {
  return category >= 1 && category <= categories() ? static_cast<int>(items_[category - 1].size()) : 0;
}

// ---- selection ----

void CategoryPicker::place(int category, bool selected) {
  eng::ui::ScrollView* l = list(category);
  if (!l) return;
  // A parked list stays visible but far away, while a hidden one keeps its place.
  if (spec_.hiding == ListHiding::Parked) l->setPosition(selected ? spec_.at : kParkPosition);
  else l->setVisible(selected);
}

void CategoryPicker::select(int category) {
  // The number is not checked: one without a tab or list sets all tabs to 255 and puts all lists
  // away.
  current_ = category;
  for (size_t i = 0; i < tabs_.size(); ++i)
    tabs_[i]->setOpacity(static_cast<int>(i) + 1 == category ? style_.selectedOpacity : kReady);
  for (int c = 1; c <= static_cast<int>(lists_.size()); ++c) place(c, c == category);
  if (eng::ui::ScrollView* l = list(category)) {
    // The jump comes first so that the scroll runs the whole way up.
    l->jumpToBottom();
    l->scrollToTop(spec_.revealSeconds, true);
  }
}

// ---- choosing ----

void CategoryPicker::onChoose(Gate open, Apply apply) {
  open_ = std::move(open);
  apply_ = std::move(apply);
}

CategoryPicker::Found CategoryPicker::find(const eng::Node* node) const {
  for (int c = 1; c <= categories(); ++c)
    for (int i = 1; i <= itemsIn(c); ++i)
      if (items_[c - 1][i - 1] == node) return {c, i};
  return {};
}

void CategoryPicker::buttonTouched(eng::ui::Button* sender, eng::ui::TouchEventType type) {
  if (type != eng::ui::TouchEventType::Ended) return;
  Found f = find(sender);
  // A node that is not in the table gives category 0, which matches no regular selection.
  if (f.category == current_) choose(f.category, f.item);
}

bool CategoryPicker::choose(int category, int item) {
  // The gate is asked before the lock, so a shut gate also keeps the pop-up from opening. An unset
  // gate counts as open.
  if (open_ && !open_()) return false;
  if (isLocked(category, item)) {
    lock_->open(category, item);
    return false;
  }
  if (apply_) apply_(category, item);
  return true;
}

// ---- locks ----

void CategoryPicker::attachLock(rewardlock::RewardLock& lock) {
  lock_ = &lock;
  for (int c = 1; c <= categories(); ++c)
    for (int i = 1; i <= itemsIn(c); ++i)
      if (eng::Node* n = items_[c - 1][i - 1]) lock.addBadge(n, c, i);
  // Each hook looks up the current list when it runs, so the selection must stay the same between
  // the two for the disabled list to be enabled again.
  lock.setHooks([this] { if (auto* l = list(current_)) l->setEnabled(false); },
                    [this] { if (auto* l = list(current_)) l->setEnabled(true); });
}

bool CategoryPicker::isLocked(int category, int item) const { return lock_ && lock_->isLocked(category, item); }

}  // namespace picker
