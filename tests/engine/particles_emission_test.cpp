/*
 * Runs particle systems in a headless scene and checks how many particles they emit, how long
 * these live, how they move and what is drawn. A test takes a plain config from still(), changes
 * the fields it is about, attaches a system with add() and advances the runtime's clock. It then
 * reads the system's counters, its particles, which are placed relative to the emitter, or a
 * render queue, where the transforms of the scene have been applied. Many tests pair a rate of 10
 * with a duration of 0.1 s, which yields exactly one particle to follow.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/director.h"
#include "engine/core/headless.h"
#include "engine/core/random.h"
#include "engine/particles/particle_system.h"
#include "engine/render/render_queue.h"
#include "engine/render/texture.h"

using namespace eng;

namespace {

// A still emitter: no spread, no motion unless a test asks for it.
ParticleConfig still(float rate, float life = 10, int pool = 1000) {
  ParticleConfig c;
  // The default pool of 1000 is far above the counts expected of it, 100 at most, so the pool's
  // limit matters only in a test that passes a smaller one.
  c.maxParticles = pool;
  c.duration = -1;
  c.life = life;
  c.emissionRate = rate;
  c.startSize = c.endSize = 4;
  return c;
}

class Particles : public ::testing::Test {
 protected:
  // The fixed seed makes runs repeatable. The raw scene pointer is taken before the move, after
  // which the director owns the scene.
  void SetUp() override {
    seedRandom(11);
    auto s = Scene::create();
    scene = s.get();
    Director::get().runWithScene(std::move(s));
  }
  ParticleSystem* add(const ParticleConfig& c, Node* parent = nullptr) {
    // The parent owns the system; the returned pointer is good only until the system is removed.
    auto* ps = (parent ? parent : scene)->addChild(ParticleSystem::create(c));
    ps->setTexture(TextureCache::get().add("white-1x1", 1, 1, {255, 255, 255, 255}));
    return ps;
  }
  // Centre of the first drawn quad, in design coordinates.
  Vec2 firstQuadCentre() {
    RenderQueue q;
    Director::get().render(q);
    EXPECT_GE(q.vertices().size(), 4u);
    // EXPECT_GE records a failure but carries on, and ASSERT_GE cannot be used in a function that
    // returns a value, so this return keeps the indexing below within the list.
    if (q.vertices().size() < 4) return {};
    const auto& v = q.vertices();
    // Corners 0 and 2 lie opposite each other, so their midpoint is the quad's centre.
    return {(v[0].x + v[2].x) / 2, (v[0].y + v[2].y) / 2};
  }

  HeadlessRuntime rt;
  Scene* scene = nullptr;
};

void expectNear(Vec2 a, Vec2 b, float tol = 0.05f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

}  // namespace

TEST_F(Particles, EmitsAtItsRateCarryingTheRemainderAcrossFrames) {
  struct Case {
    float rate;
    double seconds;
    int expected;
  };
  // 7/s and 45/s do not divide into 60 frames: the emit counter carries what is left over.
  for (const Case& c : {Case{30, 1, 30}, Case{7, 1, 7}, Case{7, 3, 21}, Case{45, 2, 90}, Case{100, 1, 100}}) {
    SCOPED_TRACE(c.rate);
    auto* ps = add(still(c.rate));
    rt.advance(c.seconds);
    // At 7/s a frame is worth 7/60 = 0.117 of a particle, and the ninth frame brings the first.
    // Dropping the 0.05 left over would give one every nine frames, 20 in 3 s instead of 21.
    EXPECT_EQ(ps->totalEmitted(), c.expected);
    // Equal to the total because the life of 10 s outlasts the longest run, 3 s.
    EXPECT_EQ(ps->particleCount(), c.expected);
    ps->removeFromParent();
  }
}

TEST_F(Particles, RateDefaultsToPoolOverLife) {
  ParticleConfig c = still(0, 2, 20);
  auto* ps = add(c);
  // With the config's rate at 0, it is worked out as 20 particles / 2 s of life = 10 a second.
  EXPECT_FLOAT_EQ(ps->emissionRate(), 10);
  rt.advance(1);
  EXPECT_EQ(ps->totalEmitted(), 10);
}

TEST_F(Particles, PoolLimitsTheLivingAndAFullPoolSavesNoBurst) {
  auto* ps = add(still(600, 1, 10));
  // 600/s is ten particles in one frame of 1/60 s, exactly the pool's size.
  rt.step();  // ten at once fill the pool
  EXPECT_EQ(ps->particleCount(), 10);
  ps->setEmissionRate(10);
  rt.advance(0.9);
  EXPECT_EQ(ps->totalEmitted(), 10);
  // All ten die in the same frame; the refill goes at the rate, not with the time the pool was
  // full saved up.
  rt.advance(0.15);
  // About 1.07 s have passed and the ten have outlived their 1 s. The time spent full would be
  // worth nine or ten particles at 10/s, so a count of 1 shows it was not saved.
  EXPECT_EQ(ps->particleCount(), 1);
  rt.advance(0.5);
  // Half a second at 10/s adds five to the one.
  EXPECT_EQ(ps->particleCount(), 6);
}

TEST_F(Particles, DurationStopsEmissionAndParticlesLiveOut) {
  ParticleConfig c = still(30, 1);
  c.duration = 0.5f;
  auto* ps = add(c);
  ps->setAutoRemoveOnFinish(true);
  rt.advance(0.5);
  EXPECT_EQ(ps->totalEmitted(), 15);
  EXPECT_FALSE(ps->isActive());
  rt.advance(0.2);
  EXPECT_EQ(ps->totalEmitted(), 15);
  EXPECT_GT(ps->particleCount(), 0);
  rt.advance(1);
  // The last particle, born at about 0.5 s, dies near 1.5 s, and the clock is now at 1.7 s. From
  // here ps points to a removed node and must not be used.
  EXPECT_EQ(scene->childCount(), 0u);  // removed itself once the last one died
}

TEST_F(Particles, StopEndsEmissionResetStartsOver) {
  auto* ps = add(still(20, 5));
  rt.advance(1);
  ps->stopSystem();
  rt.advance(1);
  EXPECT_EQ(ps->totalEmitted(), 20);
  EXPECT_EQ(ps->particleCount(), 20);
  // Unlike stopSystem, which leaves the 20 living ones alone, this drops them at once and starts
  // emitting again.
  ps->resetSystem();
  EXPECT_TRUE(ps->isActive());
  EXPECT_EQ(ps->particleCount(), 0);
  rt.advance(0.5);
  EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(Particles, ParticlesDieAtTheEndOfTheirLife) {
  ParticleConfig c = still(10, 0.5f);
  c.duration = 0.1f;  // one particle, born at 0.1 s
  auto* ps = add(c);
  rt.advance(0.1);
  ASSERT_EQ(ps->particleCount(), 1);
  rt.advance(0.45);
  // Its age is 0.45 s, just short of its life of 0.5 s; the next 0.1 s takes it past.
  EXPECT_EQ(ps->particleCount(), 1);
  rt.advance(0.1);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, GravityModeMovesColourAndSizeOverTheLife) {
  ParticleConfig c = still(10, 2);
  c.duration = 0.1f;
  c.speed = 60;
  c.angle = 90;  // straight up
  c.gravity = {0, -60};
  c.startSize = 10;
  c.endSize = 30;
  c.startColor = {1, 0, 0, 1};
  c.endColor = {0, 0, 1, 0};
  auto* ps = add(c);
  ps->setPosition(200, 100);
  rt.advance(0.1);
  ASSERT_EQ(ps->particleCount(), 1);
  rt.advance(1);  // a second of flight: up 60, gravity took it all back
  const auto& p = ps->particles()[0];
  EXPECT_NEAR(p.dir.y, 0, 1e-3);
  // The motion is summed frame by frame, which differs from the formula by about half a unit (29.5
  // if the speed is updated first), hence the wide tolerance.
  EXPECT_NEAR(p.pos.y, 30, 1.0);  // 60 t - 30 t^2 at t = 1
  // One second is half of the 2 s life, so size and colours are halfway: 10 + (30 - 10) / 2 = 20.
  EXPECT_NEAR(p.size, 20, 0.01);
  EXPECT_NEAR(p.color.r, 0.5f, 0.01);
  EXPECT_NEAR(p.color.b, 0.5f, 0.01);
  EXPECT_NEAR(p.color.a, 0.5f, 0.01);
  expectNear(firstQuadCentre(), {200, 100 + p.pos.y});
}

TEST_F(Particles, RadiusModeCirclesInwards) {
  ParticleConfig c = still(10, 1);
  c.duration = 0.1f;
  c.emitterType = 1;
  c.startRadius = 100;
  c.endRadius = 0;
  c.rotatePerSecond = 90;
  auto* ps = add(c);
  rt.advance(0.1);
  // Born at angle 0: 100 to the left of the emitter (position = emitter - (cos, sin) x radius).
  expectNear(ps->particles()[0].pos, {-100, 0}, 0.01f);
  rt.advance(0.5);
  const auto& p = ps->particles()[0];
  EXPECT_NEAR(p.radius, 50, 0.01);
  // Half the life gives 90 x 0.5 = 45 degrees and half the radius, so about (-35.4, -35.4).
  expectNear(p.pos, Vec2{-std::cos(degToRad(45)), -std::sin(degToRad(45))} * 50, 0.05f);
}

TEST_F(Particles, PositionTypesDecideWhatParticlesFollow) {
  struct Case {
    ParticleSystem::PositionType type;
    Vec2 afterMovingEmitter, afterMovingParent;
  };
  // The emitter at (100, 100) inside a holder at (0, 0); then the emitter moves by (50, 0) and
  // the holder by (0, 30).
  const Case cases[] = {
      {ParticleSystem::PositionType::Free, {100, 100}, {100, 100}},
      {ParticleSystem::PositionType::Relative, {100, 100}, {100, 130}},
      {ParticleSystem::PositionType::Grouped, {150, 100}, {150, 130}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Node* holder = scene->addChild(Node::create());
    ParticleConfig cfg = still(10, 10);
    cfg.duration = 0.1f;
    auto* ps = add(cfg, holder);
    ps->setPositionType(c.type);
    ps->setPosition(100, 100);
    rt.advance(0.1);
    expectNear(firstQuadCentre(), {100, 100});
    ps->setPosition(150, 100);
    // Drawn again without a step in between, and the particle has no speed, so any shift comes
    // from the transforms alone.
    expectNear(firstQuadCentre(), c.afterMovingEmitter);
    holder->setPosition(0, 30);
    expectNear(firstQuadCentre(), c.afterMovingParent);
    // Takes the system along, so that the first quad drawn in the next case is that case's own
    // particle.
    holder->removeFromParent();
    rt.step();
  }
}

TEST_F(Particles, RotatingTheSystemTurnsItsEmission) {
  for (auto type : {ParticleSystem::PositionType::Free, ParticleSystem::PositionType::Grouped}) {
    SCOPED_TRACE(static_cast<int>(type));
    ParticleConfig c = still(10, 10);
    c.duration = 0.1f;
    c.speed = 100;  // along +x
    auto* ps = add(c);
    ps->setPositionType(type);
    ps->setPosition(500, 400);
    ps->setRotation(90);  // clockwise: +x now points down the screen
    rt.advance(1.1);
    // Born at 0.1 s, the particle has flown 1 s at 100 a second: 400 - 100 = 300.
    expectNear(firstQuadCentre(), {500, 300}, 1.0f);
    ps->removeFromParent();
    rt.step();
  }
}

TEST_F(Particles, SameSeedSameParticles) {
  ParticleConfig c = still(50, 2);
  c.speed = 80;
  c.speedVar = 40;
  c.angleVar = 180;
  c.sourcePositionVar = {20, 10};
  c.startColorVar = {0.5f, 0.5f, 0.5f, 0};
  auto run = [&] {
    // Seeding inside the run makes both start from the same random state, whatever was drawn
    // before.
    seedRandom(5);
    auto* ps = add(c);
    rt.advance(0.5);
    std::vector<float> out;
    for (const auto& p : ps->particles()) out.insert(out.end(), {p.pos.x, p.pos.y, p.color.g});
    ps->removeFromParent();
    rt.step();
    return out;
  };
  const auto first = run();
  // 50/s for 0.5 s is 25 particles, with three floats kept for each.
  EXPECT_EQ(first.size(), 75u);
  EXPECT_EQ(first, run());
}

TEST_F(Particles, DrawsOneQuadPerParticleWithItsBlendAndOpacity) {
  ParticleConfig c = still(20, 10);
  c.blend = BlendFunc::additive();
  c.startColor = c.endColor = {1, 1, 1, 1};
  auto* ps = add(c);
  ps->setOpacity(128);
  rt.advance(1);
  RenderQueue q;
  Director::get().render(q);
  ASSERT_EQ(q.commands().size(), 1u);
  EXPECT_EQ(q.commands()[0].blend, BlendFunc::additive());
  EXPECT_EQ(q.commands()[0].texture, ps->texture());
  // Two triangles a quad: 20 particles need 120 indices, all in the one command.
  EXPECT_EQ(q.commands()[0].indexCount, 20u * 6);
  EXPECT_EQ(q.vertices()[0].color.a, 128);
  // Replacing the texture at run time draws with the new one.
  Texture* other = TextureCache::get().add("white-2x2", 2, 2, std::vector<uint8_t>(16, 255));
  ps->setTexture(other);
  Director::get().render(q);
  // The queue is the one used before, so render must have started it afresh for command 0 to carry
  // the new texture.
  EXPECT_EQ(q.commands()[0].texture, other);
}
