/*
 * Checks the toolkit generator, the shared factory behind sprites, progress bars, skeletons,
 * particles, labels and the movements that bring nodes on and off screen. Each test builds nodes
 * on the layer that Factory puts into a running scene, then reads their properties back or steps
 * the headless clock and looks at positions. Sounds are judged by the recorded play calls, which
 * pile up through a test. Random choices come from a generator that ShellTest seeds with a fixed
 * value, so the tests that collect variants repeat exactly.
 */
#include "game/toolkit/generator.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "engine/particles/particle_system.h"
#include "engine/render/label.h"
#include "engine/render/progress.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/skeleton/skeleton_node.h"
#include "game/shell/shell_fixture.h"

namespace {

using eng::Vec2;
using testing_shell::ShellTest;

class Factory : public ShellTest {
 protected:
  void SetUp() override {
    // Must come first: it resets the globals and installs the audio backend and host that the
    // running scene then works with.
    ShellTest::SetUp();
    layer_ = runLayer();
  }
  // Owned by the running scene, which the director drops in TearDown; not to be deleted here.
  eng::Layer* layer_ = nullptr;
};

// Overloads given a file but no position park the sprite, while the empty ones without a position
// stay at the origin. One overload ignores its scale: 0.5 with a position but no order gives 1.0,
// and adding an order makes 0.5 count again.
TEST_F(Factory, SpriteOverloadsPlaceScaleOrderAndPark) {
  struct Case {
    const char* overload;
    eng::Sprite* sprite;
    Vec2 position;
    float scale;
    int z;
    int opacity;
    std::string file;
  };
  const std::string f = "UI_Next.png";
  const Vec2 p{300, 200};
  const Case cases[] = {
      {"scale file pos", Gen.GetSprite(layer_, 0.5f, f, p), p, 0.5f, 0, 255, f},
      {"scale file pos z", Gen.GetSprite(layer_, 0.5f, f, p, 7), p, 0.5f, 7, 255, f},
      {"scale file pos z opacity", Gen.GetSprite(layer_, 0.5f, f, p, 7, 120), p, 0.5f, 7, 120, f},
      {"scale file", Gen.GetSprite(layer_, 0.5f, f), kParkPosition, 0.5f, 0, 255, f},
      {"file", Gen.GetSprite(layer_, f), kParkPosition, 1.0f, 0, 255, f},
      {"empty", Gen.GetSprite(layer_), {0, 0}, 1.0f, 0, 255, ""},
      {"empty scale", Gen.GetSprite(layer_, 0.5f), {0, 0}, 0.5f, 0, 255, ""},
      {"empty scale pos (scale not applied)", Gen.GetSprite(layer_, 0.5f, p), p, 1.0f, 0, 255, ""},
      {"empty scale pos z", Gen.GetSprite(layer_, 0.5f, p, 9), p, 0.5f, 9, 255, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.overload);
    ASSERT_NE(c.sprite, nullptr);
    EXPECT_EQ(c.sprite->parent(), layer_);
    EXPECT_EQ(c.sprite->position(), c.position);
    EXPECT_FLOAT_EQ(c.sprite->scale(), c.scale);
    EXPECT_EQ(c.sprite->localZOrder(), c.z);
    EXPECT_EQ(c.sprite->opacity(), c.opacity);
    EXPECT_EQ(c.sprite->imageFile(), c.file);
  }
  // A missing image leaves a sprite of size 0, so a positive width shows that the picture was
  // really loaded.
  EXPECT_GT(cases[0].sprite->contentSize().width, 0);
}

TEST_F(Factory, AMissingImageIsLoggedOnceAndGivesAnEmptySprite) {
  // The cache remembers a missing image (and that it was logged) from any earlier test or run.
  eng::TextureCache::get().clear();
  std::vector<std::string> lines;
  eng::LogSink previous = eng::setLogSink([&](eng::LogLevel, const std::string& l) { lines.push_back(l); });
  eng::Sprite* a = Gen.GetSprite(layer_, 1.0f, "No_Such_Image.png", {10, 10});
  eng::Sprite* b = Gen.GetSprite(layer_, 1.0f, "No_Such_Image.png", {20, 20}, 3);
  // Put back before the assertions, because a failing ASSERT returns at once and would leave a
  // sink that writes to a destroyed vector.
  eng::setLogSink(previous);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->position(), Vec2(20, 20));
  EXPECT_EQ(a->contentSize(), eng::Size(0, 0));
  // Counts just the lines naming the image, so unrelated log output cannot upset the test. Two
  // requests must give one line.
  const auto named = std::count_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.find("No_Such_Image.png") != std::string::npos; });
  EXPECT_EQ(named, 1);
  runtime_.advance(0.1);  // and it draws without trouble
}

TEST_F(Factory, ProgressBarsGrowFromTheirEdgeWithTheBackCentredBehind) {
  eng::ProgressTimer* h =
      Gen.GetHorizontalProgress(layer_, 0.5f, "TQD_200621_V33ProgressB.png", "TQD_200621_V33ProgressF.png", {400, 50});
  eng::ProgressTimer* v = Gen.GetVerticalProgress(layer_, 2.0f, "TQD_200621_V33ProgressF.png", {100, 300});
  EXPECT_EQ(h->type(), eng::ProgressTimer::Type::Bar);
  // The midpoint is the fixed edge and the change rate the growing axis: (0, 0.5) with (1, 0)
  // fills from the left, (0.5, 0) with (0, 1) from the bottom.
  EXPECT_EQ(h->midpoint(), Vec2(0, 0.5f));
  EXPECT_EQ(h->barChangeRate(), Vec2(1, 0));
  EXPECT_EQ(v->midpoint(), Vec2(0.5f, 0));
  EXPECT_EQ(v->barChangeRate(), Vec2(0, 1));
  EXPECT_FLOAT_EQ(h->percentage(), 0);
  EXPECT_EQ(h->position(), Vec2(400, 50));
  EXPECT_FLOAT_EQ(h->scale(), 0.5f);
  EXPECT_FLOAT_EQ(v->scale(), 2.0f);
  EXPECT_EQ(h->parent(), layer_);
  ASSERT_EQ(h->childCount(), 1u);
  const eng::Node* back = h->children().front().get();
  EXPECT_EQ(back->localZOrder(), -1);
  // The back is a child of the bar, so its centre is half the bar's unscaled size, and the bar's
  // 0.5 scale does not enter the sum.
  EXPECT_EQ(back->position(), Vec2(h->contentSize().width * 0.5f, h->contentSize().height * 0.5f));
  EXPECT_EQ(v->childCount(), 0u);
}

TEST_F(Factory, SkeletonLoadsTheNamedPairAndLoopsItsAnimationOnTrackOne) {
  eng::SkeletonNode* s = Gen.GetSpineAnimation(layer_, 0.7f, "Girl", {500, 100}, "Laugh");
  EXPECT_EQ(s->parent(), layer_);
  // Position 0 means that the name starts with the skeleton's name; a name found further in would
  // fail.
  EXPECT_EQ(s->imageFile().find("Girl"), 0u);
  EXPECT_EQ(s->position(), Vec2(500, 100));
  EXPECT_FLOAT_EQ(s->scale(), 0.7f);
  ASSERT_NE(s->current(1), nullptr);
  EXPECT_EQ(s->current(1)->animationName(), "Laugh");
  EXPECT_TRUE(s->current(1)->loop());
  // The animation runs on track 1 and leaves track 0 empty, so code that wants to change or query
  // it has to address track 1.
  EXPECT_EQ(s->current(0), nullptr);
}

TEST_F(Factory, CompletionBurstThrottlesItsVoiceOnABusyParent) {
  // A new node has no actions running, so the first burst on it is free to speak.
  eng::Node* parent = layer_->addChild(eng::Node::create());
  auto voices = [&] {
    size_t n = 0;
    for (const std::string& f : played()) n += f.rfind("vac_snd_", 0) == 0;
    return n;
  };
  eng::ParticleSystem* burst = Gen.PlayCompPar(parent, {50, 60}, true);
  EXPECT_EQ(burst->position(), Vec2(50, 60));
  EXPECT_EQ(burst->localZOrder(), 50);
  EXPECT_EQ(burst->parent(), parent);
  Gen.PlayCompPar(parent, {0, 0}, true);  // within 3 s: no second voice
  EXPECT_EQ(voices(), 1u);
  EXPECT_EQ(played().size(), 3u);  // two effect sounds, one voice
  runtime_.advance(3.1);
  Gen.PlayCompPar(parent, {0, 0}, true);
  EXPECT_EQ(voices(), 2u);
  runtime_.advance(3.1);
  // The wait of 3 s is over here, so it is the false argument alone that keeps the voice silent.
  Gen.PlayCompPar(parent, {0, 0}, false);
  EXPECT_EQ(voices(), 2u);

  std::set<std::string> files;
  // Enough draws for both particle files and all twelve effect sounds to turn up.
  for (int i = 0; i < 200; ++i) {
    eng::ParticleSystem* s = Gen.PlayCompPar(parent, {0, 0}, false);
    files.insert(s->imageFile());
  }
  EXPECT_EQ(files, (std::set<std::string>{"EventParticle1.plist", "EventParticle2.plist"}));
  std::set<std::string> effects;
  // Covers the four bursts above as well as the 200 of the loop; the prefix keeps the voices out
  // of the set.
  for (const std::string& f : played())
    if (f.rfind("EventCompleteSFX", 0) == 0) effects.insert(f);
  EXPECT_EQ(effects.size(), 12u);
}

// The bool chooses whether particles are Relative (true) or Free (false). The tag of 369 is not
// passed in: the generator sets it itself.
TEST_F(Factory, AnyParticleTakesItsDurationOrderRotationTagAndPositionType) {
  eng::ParticleSystem* a = Gen.PlayParAny(layer_, "EventParticle1.plist", {10, 20}, true, 12, -1, 45);
  eng::ParticleSystem* b = Gen.PlayParAny(layer_, "EventParticle2.plist", {0, 0}, false, 3, 0.5f, 0);
  EXPECT_EQ(a->position(), Vec2(10, 20));
  EXPECT_FLOAT_EQ(a->duration(), -1);
  EXPECT_EQ(a->localZOrder(), 12);
  EXPECT_FLOAT_EQ(a->rotation(), 45);
  EXPECT_EQ(a->tag(), 369);
  EXPECT_EQ(a->positionType(), eng::ParticleSystem::PositionType::Relative);
  EXPECT_EQ(b->positionType(), eng::ParticleSystem::PositionType::Free);
  EXPECT_FLOAT_EQ(b->duration(), 0.5f);
}

TEST_F(Factory, LabelsAndCentre) {
  eng::Label* l = Gen.createLabelSystem(layer_, "Hi", "Liberation Sans", {5, 6}, 20, {10, 20, 30}, 4);
  EXPECT_EQ(l->string(), "Hi");
  EXPECT_EQ(l->position(), Vec2(5, 6));
  EXPECT_EQ(l->color(), (eng::Color3B{10, 20, 30}));
  EXPECT_EQ(l->localZOrder(), 4);
  eng::Node* n = layer_->addChild(eng::Node::create());
  n->setContentSize({30, 50});
  // Half the content size: 30 / 2 = 15 and 50 / 2 = 25.
  EXPECT_EQ(Gen.GetCenter(n), Vec2(15, 25));
}

class Movements : public Factory {};

TEST_F(Movements, EntriesStartBeyondTheirEdgeAndEndAtTheTarget) {
  ToolPosI5 = 120;
  const Vec2 target{300, 400};
  struct Case {
    int type;
    Vec2 start;
  };
  // Types 1 to 4 start left, right, above and below, with ToolPosI5 pushing the start further out:
  // -1000 - 120 = -1120 and 2000 + 120 = 2120. The other coordinate is already the target's. Type
  // 7 names no edge, so the node starts from where it stands.
  const Case cases[] = {{1, {-1120, 400}}, {2, {2120, 400}}, {3, {300, 2120}}, {4, {300, -1120}}, {7, {5, 5}}};
  for (const Case& c : cases) {
    eng::Node* n = layer_->addChild(eng::Node::create());
    n->setPosition(5, 5);
    Gen.ObjEntryEffect(n, target, c.type, 0.5f, 0.25f, true);
    EXPECT_EQ(n->position(), c.start) << c.type;
    runtime_.advance(0.2);
    EXPECT_EQ(n->position(), c.start) << c.type;  // waiting out the delay
  }
  // The last node has run for 0.2 s, so this brings it to 0.8 s, past its 0.25 s delay and 0.5 s
  // move; the earlier ones have had longer.
  runtime_.advance(0.6);
  for (const auto& child : layer_->children()) EXPECT_EQ(child->position(), target);
  EXPECT_EQ(timesPlayed("entry_sfx.mp3"), 5u);
}

TEST_F(Movements, ExitsKeepTheOtherCoordinateAndStayOutside) {
  struct Case {
    int type;
    Vec2 end;
  };
  // With ToolPosI5 at 0 the ends are the bare -1000 and 2000. Type 0 matches no edge and sends the
  // node to the origin.
  const Case cases[] = {{1, {-1000, 400}}, {2, {2000, 400}}, {3, {300, 2000}}, {4, {300, -1000}}, {0, {0, 0}}};
  for (const Case& c : cases) {
    eng::Node* n = layer_->addChild(eng::Node::create());
    n->setPosition(300, 400);
    Gen.ObjExitEffect(n, c.type, 0.5f, 0, false);
    runtime_.advance(0.55);
    EXPECT_EQ(n->position(), c.end) << c.type;
    // An exit only moves the node. It stays visible and attached, so it can be brought back later.
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->parent(), layer_);
  }
  // Five sounds although the last argument was false, so that argument does not switch the sound
  // off.
  EXPECT_EQ(timesPlayed("exit_sfx.mp3"), 5u);
}

TEST_F(Movements, ExitThenEntryOfTypeThreeComesBackAboveTheTarget) {
  eng::Node* n = layer_->addChild(eng::Node::create());
  n->setPosition(250, 300);
  Gen.ObjExitEffect(n, 3, 0.5f, 0, true);
  runtime_.advance(0.55);
  EXPECT_EQ(n->position(), Vec2(250, 2000));
  Gen.ObjEntryEffect(n, {600, 300}, 3, 0.5f, 0, true);
  // Read with no time step in between: the entry puts the node at its start within the call and
  // takes x from the new target, not from the old 250.
  EXPECT_EQ(n->position(), Vec2(600, 2000));
}

TEST_F(Movements, OvershootOnTheWayAndSilentWithSoundOff) {
  // Set in the test body because SetUp turns the sound on again.
  MUSIC = 0;
  eng::Node* n = layer_->addChild(eng::Node::create());
  n->setPosition(0, 0);
  Gen.ObjEntryEffect(n, {100, 0}, 5, 1.0f, 0, true);
  float least = 0;
  // Checked on every step since the dip below zero is over before the move ends. At 60 steps a
  // second, 70 steps outlast the 1 s move.
  for (int i = 0; i < 70; ++i) {
    runtime_.step();
    least = std::min(least, n->positionX());
  }
  EXPECT_LT(least, 0.0f);  // back-in-out starts by backing off
  EXPECT_FLOAT_EQ(n->positionX(), 100);
  Gen.ObjExitEffect(n, 1, 0.1f, 0, true);
  runtime_.advance(0.2);
  EXPECT_TRUE(played().empty());  // skipped, not played at volume 0
}

}  // namespace
