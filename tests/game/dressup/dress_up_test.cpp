// The dress-up scene: items worn on the girl's slots, the wardrobe's page and category buttons,
// a reward-locked item, and the next button that starts the tour.
#include "game/games/dressup/dress_up.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "game/menus/menu_fixture.h"
#include "game/shell/format_name.h"
#include "game/shell/reward_lock.h"

namespace {

using eng::Vec2;
using namespace dressup;

// Builds the dress-up scene in the headless runtime, taps its nodes at their world positions and
// reads the outcome from slot alphas, item scales and button opacities. The fixture's steps build
// on each other: Enter creates the scene, EnterReady also waits out the opening lock, and wear
// goes through tab, page and item as a player would. A page turn, a tab change and a flying item
// each hold the layer's touchLock, so the helpers wait for its release; a tap sent earlier would
// be ignored.
Vec2 WorldOf(const eng::Node* n) { return n->parent()->convertToWorldSpace(n->position()); }

// Counts the root itself as well as its descendants, so a picture on the node passed in adds one.
int CountImage(const eng::Node* root, const std::string& image) {
  int n = root->imageFile() == image ? 1 : 0;
  for (const auto& c : root->children()) n += CountImage(c.get(), image);
  return n;
}

class DressUpTest : public menutest::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // These globals outlive a single test. The reward test leaves a flag set in VID_CHECK, which
    // would unlock that item for whichever test runs next.
    std::fill(std::begin(VID_CHECK), std::end(VID_CHECK), 0);
    LockManage = false;
    LEVEL_NO = 1;
    // Failed lookups are only collected here; the start test decides whether the list must be
    // empty.
    eng::Files::setAssetObserver([this](const std::string& name, bool ok) {
      if (!ok) missingAssets.push_back(name);
    });
  }
  void TearDown() override {
    // The observer captures this fixture, so it must be removed before the fixture is destroyed,
    // or a later asset load would write into a dead vector.
    eng::Files::setAssetObserver({});
    LockManage = false;
    MenuTest::TearDown();
  }

  // Returns void because the ASSERT macros can only be used in such functions. The time is taken
  // before the build, so that delays measured from it include the build and the first step.
  void Enter() {
    entered = rt.time();
    run(DressUp::createScene());
    rt.step();
    view = layer<DressUp>();
    ASSERT_NE(view, nullptr);
  }
  // Entered, with the panel risen and the first lock over.
  void EnterReady() {
    Enter();
    // Both conditions are needed: a free lock lets taps through, and a resting panel keeps the
    // positions that tapNode reads from moving away under the tap.
    ASSERT_TRUE(rt.runUntil([this] { return !view->touchLock && view->panel->numberOfRunningActions() == 0; }, 2));
  }
  // Uses EXPECT since it returns a value. An unknown slot fails the test and gives -1, which no
  // real alpha equals.
  float alpha(const std::string& slot) const {
    eng::SkeletonSlot* s = view->girl->findSlot(slot);
    EXPECT_NE(s, nullptr) << slot;
    return s ? s->color().a : -1;
  }
  // The numbers of a family's slots that are showing (0 is the base top's).
  std::vector<int> shown(const char* family) const {
    std::vector<int> out;
    // Only Top_%i is searched from 0. The family is wrapped in a string so that its text is
    // compared and not its address. With Top_0 and Top_3 visible the result would be {0, 3}; a
    // number without a slot is passed over.
    for (int i = std::string(family) == "Top_%i" ? 0 : 1; i <= kItems; ++i)
      if (eng::SkeletonSlot* s = view->girl->findSlot(FormatName(family, i)); s && s->color().a > 0) out.push_back(i);
    return out;
  }
  int taps() const { return audioCount("play", "Tap Button.mp3"); }
  // The position is worked out at the moment of the tap, so a node that has moved since the last
  // one is still hit. The step runs one more frame before the caller checks anything.
  void tapNode(const eng::Node* n) {
    rt.tap(WorldOf(n));
    rt.step();
  }
  // Shows the category and the item's page, then taps the item and waits until it is worn.
  void wear(int category, int k) {
    // The tab of the current category ignores taps, so it is used only for a real change.
    if (view->picker.current() != category) {
      tapNode(view->tab[category]);
      ASSERT_TRUE(rt.runUntil([this] { return !view->touchLock; }, 1));
    }
    // Pages count from 1 and the buttons from 0: item 6 is on page 2, hence pageButton[1]. This is
    // looked up after the tab change because a new category starts on its first page.
    eng::Sprite* page = view->pageButton[PageOf(k) - 1];
    if (page->opacity() == kReady) {
      tapNode(page);
      ASSERT_TRUE(rt.runUntil([this] { return !view->touchLock; }, 1));
    }
    tapNode(view->item[category][k]);
    // Catches a tap that hit nothing. Without it the wait below would succeed at once, as the lock
    // would never have been taken.
    ASSERT_TRUE(view->touchLock) << "the item flies";
    ASSERT_TRUE(rt.runUntil([this] { return !view->touchLock; }, 1));
  }
  // The items of the category at full size.
  std::vector<int> itemsShowing(int category) const {
    // The comparison with full size is exact, so an item still growing or shrinking is left out.
    // After a page turn, callers wait for the lock before they ask.
    std::vector<int> out;
    for (int k = 1; k <= kItems; ++k)
      if (view->item[category][k]->scale() == 1.0f) out.push_back(k);
    return out;
  }

  // Belongs to the running scene, not to the fixture; null until Enter has run.
  DressUp* view = nullptr;
  // Runtime clock at the start of Enter; the next button's two seconds are measured from here.
  double entered = 0;
  std::vector<std::string> missingAssets;
};

TEST_F(DressUpTest, StartsInTheBaseOutfitWithThePanelRisenAndEveryAssetFound) {
  Enter();
  EXPECT_TRUE(view->touchLock);
  for (const Category& c : kCategoryTable)
    for (const char* family : c.families)
      if (family) {
        // A category whose slot numbers begin at 0 starts with its base piece showing, so {0} is
        // expected. The others start with nothing on.
        EXPECT_EQ(shown(family), (c.lowestSlotNumber == 0 ? std::vector<int>{0} : std::vector<int>{})) << family;
      }
  EXPECT_EQ(view->panel->positionY(), -430);
  EXPECT_EQ(itemsShowing(1), (std::vector<int>{1, 2, 3, 4}));
  for (int c = 2; c <= kCategories; ++c) EXPECT_TRUE(itemsShowing(c).empty()) << c;
  EXPECT_EQ(view->tab[1]->opacity(), kSelected);
  EXPECT_EQ(view->pageButton[0]->opacity(), kSelected);
  EXPECT_EQ(view->pageButton[1]->opacity(), kReady);
  // The rise from -430 to 320 and the opening lock are both over by 1.1 s.
  rt.advance(1.1);
  EXPECT_NEAR(view->panel->positionY(), 320, 0.01);
  EXPECT_FALSE(view->touchLock);
  EXPECT_EQ(audioCount("play", "entry_sfx.mp3"), 1);
  // The first idle round has begun with one of the reactions.
  const std::string playing = view->girl->current(1)->animationName();
  // Which reaction comes first is left open; any entry of kReactions will do.
  EXPECT_NE(std::find(std::begin(kReactions), std::end(kReactions), playing), std::end(kReactions)) << playing;
  // The streamed part is evaluated only when the expectation fails, so front() is never called on
  // an empty list.
  EXPECT_TRUE(missingAssets.empty()) << missingAssets.front();
}

struct WearCase {
  int category, item;
  // A category may drive two families at once: item 7 of category 4 must show in both L_s_%i and
  // R_s_%i.
  std::vector<std::pair<const char*, std::vector<int>>> expected;  // family -> numbers showing
};
// GoogleTest picks this up by its name and argument type and prints the case in words instead of
// raw bytes.
void PrintTo(const WearCase& c, std::ostream* os) { *os << "category " << c.category << " item " << c.item; }

class DressUpWear : public DressUpTest, public ::testing::WithParamInterface<WearCase> {};

TEST_P(DressUpWear, TheFlyingCopyLandsOnTheTargetAndSwitchesTheCategorysSlots) {
  const WearCase& c = GetParam();
  EnterReady();
  wear(c.category, c.item);
  for (const auto& [family, numbers] : c.expected) EXPECT_EQ(shown(family), numbers) << family;
  // Nothing of the other categories changed.
  for (int other = 1; other <= kCategories; ++other) {
    if (other == c.category) continue;
    const Category& cat = kCategoryTable[other - 1];
    EXPECT_EQ(shown(cat.families[0]), (cat.lowestSlotNumber == 0 ? std::vector<int>{0} : std::vector<int>{}));
  }
  // The copy is gone and the burst went off at the fly target.
  EXPECT_EQ(CountImage(view, ItemImage(c.category, c.item)), 1);
  const Vec2 target = kCategoryTable[c.category - 1].flyTarget;
  // Only direct children of the layer are searched, so their positions can be compared with
  // flyTarget without conversion. The rfind call at index 0 is a test for the prefix.
  int bursts = 0;
  for (const auto& child : view->children())
    if (child->imageFile().rfind("EventParticle", 0) == 0 && child->position() == target) ++bursts;
  EXPECT_EQ(bursts, 1);
}

// Items 3 and 1 lie on the first page, 6 and 7 on the second, so the cases also run through wear
// with and without a page turn.
INSTANTIATE_TEST_SUITE_P(
    Categories, DressUpWear,
    ::testing::Values(WearCase{1, 3, {{"Top_%i", {3}}}}, WearCase{2, 6, {{"G_%i", {6}}}},
                      WearCase{3, 1, {{"CAP _ %i", {1}}}}, WearCase{4, 7, {{"L_s_%i", {7}}, {"R_s_%i", {7}}}}),
    [](const auto& info) { return "Category" + std::to_string(info.param.category); });

TEST_F(DressUpTest, ASecondTopReplacesTheFirstAndTheBaseTopNeverReturns) {
  EnterReady();
  wear(1, 2);
  EXPECT_EQ(shown("Top_%i"), (std::vector<int>{2}));
  wear(1, 5);
  EXPECT_EQ(shown("Top_%i"), (std::vector<int>{5}));
  // Two items of another category are worn between the tops, to show that leaving category 1 and
  // coming back does not restore Top_0.
  wear(4, 1);
  wear(4, 8);
  EXPECT_EQ(shown("L_s_%i"), (std::vector<int>{8}));
  EXPECT_EQ(shown("R_s_%i"), (std::vector<int>{8}));
  wear(1, 1);
  EXPECT_EQ(shown("Top_%i"), (std::vector<int>{1}));
  EXPECT_EQ(alpha("Top_0"), 0.0f);
}

// The tap sound tells an accepted tap from an ignored one: its count stays 0 for the showing
// page's button, rises to 1 for the other, and stays 1 while the lock is held.
TEST_F(DressUpTest, PageButtonsTurnOnlyToTheOtherPage) {
  EnterReady();
  // Page 1 is showing: its button does nothing.
  tapNode(view->pageButton[0]);
  EXPECT_FALSE(view->touchLock);
  EXPECT_EQ(taps(), 0);
  EXPECT_EQ(itemsShowing(1), (std::vector<int>{1, 2, 3, 4}));

  tapNode(view->pageButton[1]);
  EXPECT_TRUE(view->touchLock);
  EXPECT_EQ(taps(), 1);
  EXPECT_EQ(view->pageButton[0]->opacity(), kReady);
  EXPECT_EQ(view->pageButton[1]->opacity(), kSelected);
  // While the page turns, the other button waits for the lock.
  tapNode(view->pageButton[0]);
  EXPECT_EQ(taps(), 1);
  ASSERT_TRUE(rt.runUntil([this] { return !view->touchLock; }, 1));
  EXPECT_EQ(itemsShowing(1), (std::vector<int>{5, 6, 7, 8}));
  // Items of the hidden page are shrunk to scale 0, which is what itemsShowing relies on.
  EXPECT_EQ(view->item[1][1]->scale(), 0.0f);

  tapNode(view->pageButton[1]);
  EXPECT_FALSE(view->touchLock);
  EXPECT_EQ(taps(), 1);

  tapNode(view->pageButton[0]);
  ASSERT_TRUE(rt.runUntil([this] { return !view->touchLock; }, 1));
  EXPECT_EQ(itemsShowing(1), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(view->pageButton[0]->opacity(), kSelected);
}

TEST_F(DressUpTest, CategoryTabsSwitchOnlyToAnotherCategoryAndStartOnItsFirstPage) {
  EnterReady();
  // Category 1 is left on its second page, so that category 3 opening with items 1 to 4 proves the
  // page was reset.
  tapNode(view->pageButton[1]);
  ASSERT_TRUE(rt.runUntil([this] { return !view->touchLock; }, 1));

  // The current tab does nothing.
  tapNode(view->tab[1]);
  EXPECT_FALSE(view->touchLock);
  EXPECT_EQ(taps(), 1);
  EXPECT_EQ(itemsShowing(1), (std::vector<int>{5, 6, 7, 8}));

  tapNode(view->tab[3]);
  EXPECT_EQ(view->picker.current(), 3);
  EXPECT_TRUE(view->touchLock);
  for (int c = 1; c <= kCategories; ++c) EXPECT_EQ(view->tab[c]->opacity(), c == 3 ? kSelected : kReady) << c;
  EXPECT_EQ(view->pageButton[0]->opacity(), kSelected);
  EXPECT_EQ(view->pageButton[1]->opacity(), kReady);
  // Another tab during the change is ignored.
  tapNode(view->tab[2]);
  EXPECT_EQ(view->picker.current(), 3);
  ASSERT_TRUE(rt.runUntil([this] { return !view->touchLock; }, 1));
  EXPECT_TRUE(itemsShowing(1).empty());
  EXPECT_EQ(itemsShowing(3), (std::vector<int>{1, 2, 3, 4}));

  // An item of the old category on the same slot is not hit.
  tapNode(view->item[3][2]);
  ASSERT_TRUE(rt.runUntil([this] { return !view->touchLock; }, 1));
  EXPECT_EQ(shown("CAP _ %i"), (std::vector<int>{2}));
  EXPECT_EQ(shown("Top_%i"), (std::vector<int>{0}));
}

TEST_F(DressUpTest, LockedItemOpensThePopupAndAfterYesFliesOnTheNextTap) {
  LockManage = true;
  EnterReady();
  // With LockManage on, the even items 2, 4, 6 and 8 are locked. Item 4 of category 1 follows the
  // same pattern and is the one tapped below.
  for (int k = 1; k <= kItems; ++k) EXPECT_EQ(view->lock.isLocked(2, k), k % 2 == 0) << k;

  tapNode(view->item[1][4]);
  EXPECT_FALSE(view->lock.isClosed());
  EXPECT_FALSE(view->touchLock) << "nothing flies";
  ASSERT_TRUE(rt.runUntil([this] { return view->lock.popup()->opacity() == rewardlock::kOpen; }, 1));
  // The wardrobe under the pop-up does not react.
  tapNode(view->tab[2]);
  EXPECT_EQ(view->picker.current(), 1);
  EXPECT_EQ(shown("Top_%i"), (std::vector<int>{0}));

  tapNode(view->lock.yesButton());
  EXPECT_EQ(hostCount("RewardVideoAD"), 1);
  // Category 1, item 4 uses index 64. Yes sets the flag at once, so the item is free before any
  // reward is reported; the stored key follows only with the reward.
  EXPECT_EQ(VID_CHECK[1 * 10 + 4 + 50], 1);
  EXPECT_FALSE(view->lock.isLocked(1, 4));
  // The cast compares against the layer's listener base, whose address can differ from that of the
  // layer itself.
  EXPECT_EQ(lumaDexRewardListener, static_cast<LumaDexRewardListener*>(view));
  ASSERT_TRUE(rt.runUntil([this] { return view->lock.isClosed(); }, 1));

  tapNode(view->item[1][4]);
  EXPECT_TRUE(view->touchLock);
  ASSERT_TRUE(rt.runUntil([this] { return !view->touchLock; }, 1));
  EXPECT_EQ(shown("Top_%i"), (std::vector<int>{4}));

  // The earned reward stores the item's key for good.
  view->onUserEarnedReward();
  EXPECT_EQ(eng::Settings::get().getInt("DressUp_key_1_4"), 1);
  EXPECT_EQ(lumaDexRewardListener, nullptr);
}

TEST_F(DressUpTest, LevelButtonAndBackKeyPushTheMoreGamesPopupOverTheScene) {
  EnterReady();
  tapNode(view->levelButton);
  EXPECT_EQ(current(), "DressUp");
  // The button does not push the pop-up in the frame of the tap; a quarter of a second covers its
  // delay. The back key further down needs a single step.
  rt.advance(0.25);
  EXPECT_EQ(current(), "Ad_Popup");
  EXPECT_EQ(view->levelButton->opacity(), 255);
  eng::Director::get().popScene();
  rt.step();
  ASSERT_EQ(current(), "DressUp");
  rt.keyRelease(eng::kKeyBack);
  rt.step();
  EXPECT_EQ(current(), "Ad_Popup");
}

TEST_F(DressUpTest, PhoneLayoutMovesThePanelInAndTheNextButtonOut) {
  // Has to be set before Enter, because the layout is chosen while the scene is built.
  iPhone5 = true;
  Enter();
  EXPECT_EQ(view->panel->position(), Vec2(75, -430));
  EXPECT_FLOAT_EQ(view->scaleX(), 0.8f);
  EXPECT_EQ(view->lock.popup()->position(), view->background->position());
  // Just past the two seconds after which the button appears. It lands at 1080 here, 120 further
  // right than in the ordinary layout.
  rt.advance(2.1);
  EXPECT_EQ(view->nextButton->position(), Vec2(1080, 700));
  // The touches still find the wardrobe through the scaled layer.
  tapNode(view->pageButton[1]);
  ASSERT_TRUE(rt.runUntil([this] { return !view->touchLock; }, 1));
  EXPECT_EQ(itemsShowing(1), (std::vector<int>{5, 6, 7, 8}));
}

class DressUpNext : public DressUpTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DressUpNext, ShowsAfterTwoSecondsWhateverThePlayerDidAndLeadsToTheSalon) {
  const bool busy = GetParam();
  // EnterReady is not used, since the idle case must not depend on the lock or the panel at all.
  Enter();
  if (busy) {
    ASSERT_TRUE(rt.runUntil([this] { return !view->touchLock; }, 1));
    tapNode(view->tab[4]);
    ASSERT_TRUE(rt.runUntil([this] { return !view->touchLock; }, 1));
    tapNode(view->item[4][3]);  // flying until about 1.6 s
  }
  const Vec2 parked = view->nextButton->position();
  // Tops the clock up to 1.95 s after entry, however much the busy branch has used: after 1.2 s,
  // another 0.75 s pass. The 0.1 s that follow then cross the two-second mark in both cases.
  rt.advance(1.95 - (rt.time() - entered));
  EXPECT_EQ(view->nextButton->position(), parked);
  rt.advance(0.1);
  EXPECT_EQ(view->nextButton->position(), Vec2(960, 700));
  EXPECT_EQ(view->nextButton->opacity(), 255);

  // Both globals get values other than the expected 5 and 1, so the checks below prove that the
  // button wrote them.
  LEVEL_NO = 1;
  RSCENENO = 3;
  tapNode(view->nextButton);
  EXPECT_EQ(current(), "LoadingScreen");
  EXPECT_EQ(LEVEL_NO, 5);
  EXPECT_EQ(RSCENENO, 1);
  // The loading screen stays for 4 s, so a limit of 5 s leaves room for it.
  ASSERT_TRUE(rt.runUntil([] { return current() != "LoadingScreen"; }, 5));
  EXPECT_EQ(current(), "SaloonView");
}

INSTANTIATE_TEST_SUITE_P(Player, DressUpNext, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Busy" : "Idle"; });

}  // namespace
