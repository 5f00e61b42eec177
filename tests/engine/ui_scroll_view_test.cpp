#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/render_queue.h"
#include "ui_test_scene.h"

using namespace eng;
using namespace eng::ui;
using Events = std::vector<std::string>;

namespace {

// A list 200 x 300 at (100, 100) over a container 1000 high: its top end is y = -700.
class ScrollTest : public ::testing::Test, public ui_test::WidgetScene {
 protected:
  void SetUp() override {
    list = scene->addChild(ScrollView::create());
    list->setPosition(100, 100);
    list->setViewSize({200, 300});
    list->setInnerContainerSize({200, 1000});
  }
  // A button placed in the container so that it shows at `screen` while the list is at its top.
  Button* buttonShownAt(Vec2 screen, const std::string& name) {
    return button(list->innerContainer(), screen - Vec2{100, 100} - Vec2{0, -700}, name);
  }
  ScrollView* list = nullptr;
};

}  // namespace

TEST_F(ScrollTest, JumpsGoStraightToEitherEnd) {
  EXPECT_FLOAT_EQ(list->innerY(), -700);  // a new container shows its top
  list->jumpToBottom();
  EXPECT_FLOAT_EQ(list->innerY(), 0);
  list->jumpToTop();
  EXPECT_FLOAT_EQ(list->innerY(), -700);
  // A container smaller than the view is stretched to it: nothing to scroll.
  list->setInnerContainerSize({200, 100});
  EXPECT_EQ(list->innerContainerSize(), Size(200, 300));
  list->jumpToBottom();
  EXPECT_FLOAT_EQ(list->innerY(), 0);
  list->jumpToTop();
  EXPECT_FLOAT_EQ(list->innerY(), 0);
}

TEST_F(ScrollTest, TimedScrollIsLinearOrEasedOut) {
  list->scrollToBottom(1.0f, false);
  EXPECT_TRUE(list->isScrolling());
  rt.advance(0.5);
  EXPECT_NEAR(list->innerY(), -350, 0.5);
  rt.advance(0.5);
  EXPECT_FLOAT_EQ(list->innerY(), 0);
  EXPECT_FALSE(list->isScrolling());

  list->scrollToTop(1.0f, true);
  rt.advance(0.5);
  // Ease-out: past half way at half time (sine out gives sin(45 degrees)).
  EXPECT_NEAR(list->innerY(), -700 * std::sin(kPi / 4), 0.5);
  rt.advance(0.25);
  EXPECT_NEAR(list->innerY(), -700 * std::sin(kPi * 0.375f), 0.5);
  rt.advance(0.25);
  EXPECT_FLOAT_EQ(list->innerY(), -700);
  rt.advance(0.5);
  EXPECT_FLOAT_EQ(list->innerY(), -700);
}

TEST_F(ScrollTest, DragFollowsTheFingerThenGlidesAndStaysInside) {
  rt.drag({200, 200}, {200, 300}, 0.5);
  EXPECT_NEAR(list->innerY(), -600, 0.01);
  rt.advance(2);
  EXPECT_FALSE(list->isScrolling());
  EXPECT_GT(list->innerY(), -600);  // a flick glides on a little
  EXPECT_LE(list->innerY(), 0);
  // A slow drag that stops before the release does not glide.
  const float before = list->innerY();
  rt.touchDown({200, 300});
  for (int i = 1; i <= 10; ++i) {
    rt.step();
    rt.touchMove({200, 300 - 5.0f * i});
  }
  rt.advance(0.5);
  rt.touchUp({200, 250});
  rt.advance(1);
  EXPECT_NEAR(list->innerY(), before - 50, 0.01);
}

TEST_F(ScrollTest, DraggingPastAnEndBouncesBack) {
  rt.drag({200, 300}, {200, 150}, 0.5);  // at the top end, pulling further
  EXPECT_LT(list->innerY(), -700);
  EXPECT_GT(list->innerY(), -850);  // beyond the end the list moves less than the finger
  rt.advance(1);
  EXPECT_FLOAT_EQ(list->innerY(), -700);

  list->setBounceEnabled(false);
  rt.drag({200, 300}, {200, 150}, 0.5);
  EXPECT_FLOAT_EQ(list->innerY(), -700);
}

TEST_F(ScrollTest, DisabledOrOutsideTouchesDoNotScroll) {
  rt.drag({400, 200}, {400, 300}, 0.5);  // right of the view
  EXPECT_FLOAT_EQ(list->innerY(), -700);
  list->setEnabled(false);
  rt.drag({200, 200}, {200, 300}, 0.5);
  EXPECT_FLOAT_EQ(list->innerY(), -700);
}

TEST_F(ScrollTest, ClipsItsChildrenToTheViewAndDrawsTheBarOnRequest) {
  buttonShownAt({200, 350}, "a");
  RenderQueue q;
  Director::get().render(q);
  const auto& c = q.commands();
  ASSERT_EQ(c.size(), 4u);  // clip, button, bar, end of clip
  EXPECT_EQ(c[0].kind, DrawCommand::Kind::PushClip);
  EXPECT_EQ(c[0].clip, Rect(100, 100, 200, 300));
  EXPECT_NE(c[1].texture, nullptr);
  EXPECT_EQ(c[2].texture, nullptr);  // the bar: untextured
  EXPECT_EQ(c[3].kind, DrawCommand::Kind::PopClip);
  // The bar sits at the right edge, at the top while the top is shown: 300 x 300 / 1000 = 90 long.
  const Vertex* bar = &q.vertices()[4];
  EXPECT_NEAR(bar[2].x, 296, 0.01);
  EXPECT_NEAR(bar[2].y, 400, 0.01);
  EXPECT_NEAR(bar[2].y - bar[0].y, 90, 0.01);
  list->setScrollBarEnabled(false);
  Director::get().render(q);
  EXPECT_EQ(q.commands().size(), 3u);
}

TEST_F(ScrollTest, ButtonInsideTapPressesDragScrolls) {
  Button* a = buttonShownAt({200, 350}, "a");
  rt.tap({200, 350});
  EXPECT_EQ(log.presses(), (Events{"a:Began", "a:Ended"}));
  EXPECT_FLOAT_EQ(list->innerY(), -700);

  // A wobble within the threshold is still a tap.
  log.events.clear();
  rt.drag({200, 350}, {204, 344}, 0.1);
  EXPECT_EQ(log.presses(), (Events{"a:Began", "a:Ended"}));

  // A drag that starts on the button scrolls the list and lets the button go, though the
  // button travels with the finger and is still under it at the release.
  log.events.clear();
  rt.touchDown({200, 350});
  EXPECT_TRUE(a->isHighlighted());
  for (int i = 1; i <= 10; ++i) {
    rt.step();
    rt.touchMove({200, 350 + 5.0f * i});
  }
  EXPECT_FALSE(a->isHighlighted());
  EXPECT_TRUE(a->hitTest({200, 400}));
  rt.touchUp({200, 400});
  EXPECT_EQ(log.presses(), (Events{"a:Began", "a:Canceled"}));
  EXPECT_NEAR(list->innerY(), -650, 0.01);
}

TEST_F(ScrollTest, ButtonsScrolledOutOfViewOrInADisabledListIgnoreTouches) {
  buttonShownAt({200, 350}, "a");
  Button* low = buttonShownAt({200, 50}, "low");  // below the view's bottom edge (100)
  rt.tap({200, 50});
  EXPECT_FALSE(low->hitTest({200, 50}));
  list->setEnabled(false);
  rt.tap({200, 350});
  EXPECT_TRUE(log.events.empty());
  list->setEnabled(true);
  rt.tap({200, 350});
  EXPECT_EQ(log.presses(), (Events{"a:Began", "a:Ended"}));
}
