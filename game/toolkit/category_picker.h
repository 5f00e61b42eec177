#pragma once
// A category picker: a row of tabs, one list of items per category and lock badges from the reward
// lock. The wardrobe of dress-up, the salon's make-up colours and the outdoor decorations use it.
//
// Categories and items are 1-based, as the scenes count them. Tab i selects category i; the
// selected tab shows the style's selected opacity and ignores taps, the others are at 255. A list
// is either a scrolling list of buttons the picker builds (one per category, only the selected one
// on show) or items the scene lays out itself and registers with `addItem`.
//
// A chosen item goes through `choose`: while the scene's gate is shut nothing happens, a locked
// item opens the reward pop-up, a free one is handed to the scene's apply routine.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"

namespace eng::ui {
class ScrollView;
}
namespace rewardlock {
class RewardLock;
}

namespace picker {

constexpr int kReady = 255;

enum class TabPress : uint8_t {
  Squeeze,  // scale 0.9 in 0.1 s, back to 1 in 0.15 s
  Bounce,   // the scenes' press bounce
};

// Scale 0.9 in 0.1 s and back to 1 in 0.15 s.
void Squeeze(eng::Node* node);

struct TabStyle {
  int selectedOpacity = 150;
  TabPress press = TabPress::Squeeze;
};

// How the lists of the categories not selected are put away.
enum class ListHiding : uint8_t { Hidden, Parked };

// The scrolling lists, one per category, all alike.
struct ListSpec {
  const char* buttonImage = "";  // printf format with (category, item), or (item) when `itemOnly`
  bool itemOnly = false;
  const char* buttonBackground = nullptr;  // drawn behind each button at its centre (z -1)
  eng::Size viewSize{};
  eng::Size innerSize{};
  eng::Vec2 at{};           // the selected list's place in its panel
  eng::Vec2 firstButton{};  // item 1 in the inner container; each next item `rowStep` lower
  float rowStep = 0;
  ListHiding hiding = ListHiding::Hidden;
  float revealSeconds = 0.5f;  // a newly selected list jumps to its bottom and scrolls to its top
};

class CategoryPicker {
 public:
  using Apply = std::function<void(int category, int item)>;
  using Gate = std::function<bool()>;

  // ---- tabs ----
  // tabs[0] is category 1's. The first category is selected.
  void setTabs(std::vector<eng::Node*> tabs, TabStyle style);
  // The category of the tab under the world point when it is not the selected one, else 0.
  int readyTabAt(eng::Vec2 world) const;
  // A tap on a ready tab: "Tap Button.mp3", the tab's press and `select`. Returns the category
  // that was selected before.
  int pressTab(int category);
  eng::Node* tab(int category) const;

  // ---- lists ----
  // Builds `categories` lists of `items` buttons in `panel`. Without `report` the buttons'
  // touch-ended events go straight to `choose`; with it they go there and the scene calls
  // `buttonTouched`.
  void buildLists(eng::Node* panel, const ListSpec& spec, int categories, int items,
                  eng::ui::Button::Callback report = {});
  // An item the scene built itself.
  void addItem(int category, int item, eng::Node* node);
  eng::Node* item(int category, int item) const;
  eng::ui::Button* button(int category, int item) const;
  eng::ui::ScrollView* list(int category) const;  // null without scrolling lists
  int categories() const { return static_cast<int>(items_.size()); }
  int itemsIn(int category) const;

  // ---- selection ----
  int current() const { return current_; }
  // Marks the tabs, shows only the category's list and lets it scroll in from its bottom end.
  void select(int category);

  // ---- choosing ----
  void onChoose(Gate open, Apply apply);
  // A widget event of a list button: a touch-ended one on the selected list is chosen.
  void buttonTouched(eng::ui::Button* sender, eng::ui::TouchEventType type);
  // An item chosen: nothing while the gate is shut; a locked item opens the reward pop-up; a free
  // one is applied. Returns whether it was applied.
  bool choose(int category, int item);

  // ---- locks ----
  // A badge on every item; while the pop-up is open the selected list is disabled.
  void attachLock(rewardlock::RewardLock& lock);
  bool isLocked(int category, int item) const;

 private:
  struct Found {
    int category = 0;
    int item = 0;
  };
  Found find(const eng::Node* node) const;
  void place(int category, bool selected);

  std::vector<eng::Node*> tabs_;
  TabStyle style_{};
  std::vector<std::vector<eng::Node*>> items_;  // [category - 1][item - 1]
  std::vector<eng::ui::ScrollView*> lists_;     // [category - 1], empty for scene-laid items
  ListSpec spec_{};
  int current_ = 1;
  Gate open_;
  Apply apply_;
  rewardlock::RewardLock* lock_ = nullptr;
};

}  // namespace picker
