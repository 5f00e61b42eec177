// Tools are drawn where they work: while a tool is held, the probe that decides what the tool
// touches (the finger plus the step's probe offset) lies on the tool's picture, in the pose the
// tool is held in. Every built sub-level is played by its hints; after each move of a stroke the
// nodes that moved with the finger are the held tool (with its children) and the probe, and the
// probe's centre is looked up in the tool's pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/render/progress.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "tests/host/level_player.h"

namespace {

using drivertest::BuiltLevel;
using drivertest::kBuilt;
using drivertest::LevelPlayer;
using drivertest::Point;

constexpr const char* kProbeImage = "CloseNormal.png";
constexpr int kOpaque = 128;

struct Placed {
  eng::Vec2 centre;
  float rotation;
};

// Where every node of the scene is, by its world box's centre.
void snapshot(const eng::Node* n, std::map<const eng::Node*, Placed>& out) {
  const eng::Rect b = n->worldBoundingBox();
  out[n] = {{b.midX(), b.midY()}, n->rotation()};
  for (const auto& c : n->children()) snapshot(c.get(), out);
}

// The alpha of the sprite's pixel at a fraction of its content (y up); -1 outside it.
int alphaAtFraction(const eng::Sprite& s, eng::Vec2 f) {
  const eng::Texture* t = s.texture();
  if (!t || !t->valid() || f.x < 0 || f.y < 0 || f.x >= 1 || f.y >= 1) return -1;
  const eng::Vec2 uv = s.uvAt(f);
  const int px = std::min(t->width() - 1, int(uv.x * t->width())), py = std::min(t->height() - 1, int(uv.y * t->height()));
  return t->pixels()[(size_t(py) * t->width() + px) * 4 + 3];
}

// Where a world point falls on a node, in fractions of its content (y up).
eng::Vec2 fractionOf(const eng::Node& n, eng::Vec2 world) {
  const eng::Size size = n.contentSize();
  if (size.width <= 0 || size.height <= 0) return {-1, -1};
  const eng::Vec2 local = n.convertToNodeSpace(world);
  return {local.x / size.width, local.y / size.height};
}

// A bar shows the part of its sprite that its percentage has revealed from its midpoint.
int barAlphaAt(const eng::ProgressTimer& bar, eng::Vec2 world) {
  const eng::Sprite* s = bar.sprite();
  if (!s || bar.percentage() <= 0) return -1;
  const eng::Vec2 f = fractionOf(bar, world);
  const float shown = bar.percentage() / 100;
  const eng::Vec2 m = bar.midpoint(), rate = bar.barChangeRate();
  auto revealed = [&](float v, float mid, float r) { return r == 0 || (v >= mid - mid * shown && v <= mid + (1 - mid) * shown); };
  if (!revealed(f.x, m.x, rate.x) || !revealed(f.y, m.y, rate.y)) return -1;
  return alphaAtFraction(*s, f);
}

// The most opaque pixel under the point among the tool and its shown children.
int toolAlphaAt(const eng::Node* n, eng::Vec2 world) {
  if (!n->isVisible()) return -1;
  int best = -1;
  if (auto* s = dynamic_cast<const eng::Sprite*>(n); s && s->opacity() > 0) best = alphaAtFraction(*s, fractionOf(*s, world));
  if (auto* bar = dynamic_cast<const eng::ProgressTimer*>(n); bar && bar->opacity() > 0) best = barAlphaAt(*bar, world);
  for (const auto& c : n->children()) best = std::max(best, toolAlphaAt(c.get(), world));
  return best;
}

struct Seen {
  int samples = 0, misses = 0;
  std::string firstMiss;
};

class ToolTipWatch {
 public:
  void afterMove(Point finger) {
    std::map<const eng::Node*, Placed> now;
    if (const eng::Node* scene = eng::Director::get().runningScene()) snapshot(scene, now);
    const eng::Vec2 step{finger.x - finger_.x, finger.y - finger_.y};
    if (std::hypot(step.x, step.y) > 0.5f) check(now, step);
    before_ = std::move(now);
    finger_ = finger;
  }
  const std::map<std::string, Seen>& seen() const { return seen_; }

 private:
  bool movedWithFinger(const eng::Node* n, const std::map<const eng::Node*, Placed>& now, eng::Vec2 step) const {
    auto was = before_.find(n);
    auto is = now.find(n);
    if (was == before_.end() || is == now.end() || was->second.rotation != is->second.rotation) return false;
    return std::fabs(is->second.centre.x - was->second.centre.x - step.x) < 0.05f &&
           std::fabs(is->second.centre.y - was->second.centre.y - step.y) < 0.05f;
  }

  void check(const std::map<const eng::Node*, Placed>& now, eng::Vec2 step) {
    std::vector<const eng::Node*> probes, tools;
    for (const auto& [n, placed] : now) {
      if (!movedWithFinger(n, now, step)) continue;
      if (n->imageFile() == kProbeImage) probes.push_back(n);
      else if (!n->imageFile().empty() && !(n->parent() && movedWithFinger(n->parent(), now, step))) tools.push_back(n);
    }
    if (probes.size() != 1) return;  // no probe rides with this tool
    const eng::Rect pb = probes[0]->worldBoundingBox();
    const eng::Vec2 tip{pb.midX(), pb.midY()};
    for (const eng::Node* tool : tools) {
      Seen& s = seen_[tool->imageFile()];
      ++s.samples;
      if (toolAlphaAt(tool, tip) >= kOpaque) continue;
      ++s.misses;
      if (s.firstMiss.empty()) {
        const eng::Vec2 local = tool->convertToNodeSpace(tip);
        const eng::Size size = tool->contentSize();
        s.firstMiss = "probe at (" + std::to_string(int(local.x)) + ", " + std::to_string(int(size.height - local.y)) +
                      ") from the top-left of the " + std::to_string(int(size.width)) + " x " +
                      std::to_string(int(size.height)) + " picture, turned " + std::to_string(int(tool->rotation()));
      }
    }
  }

  std::map<const eng::Node*, Placed> before_;
  Point finger_{0, 0};
  std::map<std::string, Seen> seen_;
};

TEST(DriverToolTips, EveryHeldToolsProbeLiesOnItsPicture) {
  ToolTipWatch watch;
  {
    const drivertest::ScratchFolder data("tips");
    host::ScriptDriver driver(drivertest::HeadlessOptions(data.path(), 12));
    ASSERT_EQ(driver.openError(), "");
    LevelPlayer player;
    player.attach(driver);
    player.afterMove = [&](Point finger) { watch.afterMove(finger); };
    ASSERT_TRUE(player.openActivitySelection()) << player.failure();
    for (const BuiltLevel& b : kBuilt) {
      SCOPED_TRACE(b.name);
      ASSERT_TRUE(player.enterSubLevel(b.activityButton, b.subLevelButton, b.scene)) << player.failure();
      ASSERT_NE(player.play(300, b.whenStuck), LevelPlayer::Done::Failed) << player.failure();
      for (int more = 0; more < b.alsoPlayed; ++more) {
        ASSERT_TRUE(player.nextThroughTheLoadingScreen(b.scene)) << player.failure();
        ASSERT_EQ(player.play(300, b.whenStuck), LevelPlayer::Done::NextButton) << player.failure();
      }
      ASSERT_TRUE(player.backToActivitySelection()) << player.failure();
    }
  }
  // The tools whose probe rides away from the finger, in every built scene, were all held.
  for (const char* tool : {"TQD_200621_V21Knife.png", "TQD_200621_V22Blender1.png", "TQD_200621_V22Spoon.png",
                           "TQD_200621_V22SevSpn.png", "TQD_200621_V31Showel.png", "TQD_200621_V31Supadi.png",
                           "TQD_200621_V41UseOb1.png", "TQD_200621_V41UseOb2.png", "TQD_200621_V41UseOb3.png",
                           "TQD_200621_V42UseOb3An2.png", "TQD_200621_V42UseOb4.png", "TQD_200621_V42UseOb5An2.png",
                           "TQD_200621_V43UseOb2.png", "TQD_200621_V43UseOb3.png",
                           "TQD_200621_V51UseTool1.png", "TQD_200621_V51UseTool2.png", "TQD_200621_V51UseTool4An1.png",
                           "TQD_200621_V51UseTool5Bottle.png", "TQD_200621_V51UseTool6An1.png", "TQD_200621_V51UseTool7.png",
                           "TQD_200621_V53UseTool4.png", "TQD_200621_V53UseTool5An1.png",
                           "TQD_200621_V25UseFood11.png", "TQD_200621_V26Knife.png", "TQD_200621_V26DecUse1.png",
                           "TQD_200621_V26DecUse2.png", "TQD_200621_V26DecUse3.png", "TQD_200621_V26CoconutU2.png"})
    EXPECT_TRUE(watch.seen().count(tool)) << tool << " was never held with its probe";
  for (const auto& [tool, s] : watch.seen())
    EXPECT_EQ(s.misses, 0) << tool << ": " << s.misses << " of " << s.samples << " moves miss it, first: " << s.firstMiss;
}

}  // namespace
