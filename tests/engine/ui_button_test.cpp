/*
 * Drives a button with simulated touches and compares its image, the events in the log and the
 * touches that reach a counting listener on the scene. The WidgetScene base starts the scene in
 * its constructor, so SetUp can already add to it. Each test gets a new fixture, so log and
 * counter start empty.
 */
#include <gtest/gtest.h>

#include "ui_test_scene.h"

using namespace eng;
using namespace eng::ui;
using Events = std::vector<std::string>;

namespace {

class ButtonTest : public ::testing::Test, public ui_test::WidgetScene {
 protected:
  void SetUp() override {
    ok = button(scene, {300, 300}, "ok");  // covers (260..340, 280..320)
    // A listener on the scene below the button sees what the button lets through.
    auto l = std::make_unique<TouchListener>();
    l->onTouchBegan = [this](Touch*) {
      ++sceneTouches;
      return true;
    };
    Director::get().eventDispatcher().addTouchListener(std::move(l), scene);
  }
  Button* ok = nullptr;
  int sceneTouches = 0;
};

}  // namespace

TEST_F(ButtonTest, TapPressesShowingThePressedImageWhileDown) {
  rt.touchDown({310, 305});
  EXPECT_TRUE(ok->isHighlighted());
  EXPECT_EQ(ok->imageFile(), "ui_pressed.png");
  rt.step();
  rt.touchUp({310, 305});
  EXPECT_FALSE(ok->isHighlighted());
  EXPECT_EQ(ok->imageFile(), "ui_normal.png");
  EXPECT_EQ(log.events, (Events{"ok:Began", "ok:Ended"}));
  EXPECT_EQ(sceneTouches, 0);  // swallowed
}

TEST_F(ButtonTest, LiftedOffTheButtonIsACancel) {
  rt.drag({300, 300}, {500, 300}, 0.2);
  // The drag also reports moves, whose number depends on its steps, so presses() drops them before
  // comparing.
  EXPECT_EQ(log.presses(), (Events{"ok:Began", "ok:Canceled"}));
  EXPECT_FALSE(ok->isHighlighted());
}

TEST_F(ButtonTest, TouchesBesideItOrOnADisabledOrHiddenButtonPassThrough) {
  rt.tap({200, 300});  // beside
  ok->setEnabled(false);
  EXPECT_EQ(ok->imageFile(), "ui_off.png");
  rt.tap({300, 300});
  ok->setEnabled(true);
  EXPECT_EQ(ok->imageFile(), "ui_normal.png");
  ok->setVisible(false);
  rt.tap({300, 300});
  EXPECT_TRUE(log.events.empty());
  // One for each tap: beside, disabled, hidden.
  EXPECT_EQ(sceneTouches, 3);
}

TEST_F(ButtonTest, DisablingDuringAPressCancelsIt) {
  rt.touchDown({300, 300});
  ok->setEnabled(false);
  // The release must add no Ended after the cancel.
  rt.touchUp({300, 300});
  EXPECT_EQ(log.events, (Events{"ok:Began", "ok:Canceled"}));
}

TEST_F(ButtonTest, HitTestFollowsTheTransform) {
  ok->setScale(2);  // now (220..380, 260..340)
  EXPECT_TRUE(ok->hitTest({225, 335}));
  EXPECT_FALSE(ok->hitTest({215, 300}));
  ok->setRotation(90);  // stands up: (260..340, 220..380)
  EXPECT_TRUE(ok->hitTest({300, 375}));
  // Inside the wide shape before the turn, but now left of x = 260.
  EXPECT_FALSE(ok->hitTest({225, 300}));
}
