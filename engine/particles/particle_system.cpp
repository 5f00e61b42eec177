#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/core/files.h"
#include "engine/core/parsed_cache.h"
#include "engine/core/random.h"
#include "engine/particles/particle_texture.h"
#include "engine/render/texture.h"

namespace eng {

namespace {
// The vertices and indices of one draw, shared by every system (drawing happens on the main
// thread, and the queue copies them): a new burst grows no buffers of its own.
std::vector<Vertex>& drawScratch() {
  static std::vector<Vertex> vertices;
  return vertices;
}
const uint16_t* quadIndices(size_t quads) {
  static std::vector<uint16_t> indices;
  while (indices.size() < quads * 6) {
    const uint16_t base = static_cast<uint16_t>(indices.size() / 6 * 4);
    for (uint16_t k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + k));
  }
  return indices.data();
}


constexpr float kRadToDeg = 180.0f / kPi;
// RenderQueue indices are 16-bit: at most this many quads per batch call.
constexpr size_t kQuadsPerCall = 65536 / 4;
// A life of n frames ends after n frames of 1/60 s, whatever the float rounding.
constexpr float kLifeSlack = 1e-5f;

float spread() { return randomReal(-1.0f, 1.0f); }
float around(float value, float variance) { return value + variance * spread(); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Color4F aroundColor(const Color4F& c, const Color4F& var) {
  // The draws go r, g, b, a, so a seeded run gives the same colours everywhere.
  const float r = clamp01(around(c.r, var.r));
  const float g = clamp01(around(c.g, var.g));
  const float b = clamp01(around(c.b, var.b));
  const float a = clamp01(around(c.a, var.a));
  return {r, g, b, a};
}

Vec2 linear(const Mat4& m, Vec2 v) { return {m.m[0] * v.x + m.m[4] * v.y, m.m[1] * v.x + m.m[5] * v.y}; }

uint8_t toByte(float v) { return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f); }

}  // namespace

ParticleSystem::ParticleSystem() {
  setAnchorPoint({0.5f, 0.5f});
  scheduleUpdate();
}

ParticleSystem::~ParticleSystem() = default;

namespace {
// A property list read once: its configuration (the embedded image's text left out, so that a
// burst copies no more than it uses), the whole of it for the image, and the image: a named file
// is loaded through the texture cache at every burst (a lookup once cached, and remembered under
// the scene's usage tag, so that it is decoded ahead with the scene's images); an embedded image
// is decoded at the first burst and kept with the parse until the purge.
struct ParsedParticles {
  ParticleConfig config;
  ParticleConfig withImage;
  std::optional<std::string> imageFile;
  mutable std::shared_ptr<Texture> embedded;
};

ParsedCache<ParsedParticles>& parsedParticles() {
  static ParsedCache<ParsedParticles> cache;
  return cache;
}

// The files systems were made from, by the texture cache's usage tag at the time.
struct ParticleUsage {
  std::set<std::string> seen;
  std::vector<std::string> files;  // in first-use order
};
std::unordered_map<std::string, ParticleUsage>& particleUsage() {
  static std::unordered_map<std::string, ParticleUsage> usage;
  return usage;
}
void rememberUse(const std::string& plistFile) {
  const std::string& tag = TextureCache::get().usageTag();
  if (tag.empty()) return;
  ParticleUsage& u = particleUsage()[tag];
  if (u.seen.insert(plistFile).second) u.files.push_back(plistFile);
}

std::shared_ptr<const ParsedParticles> parseParticles(const std::string& plistFile) {
  if (auto known = parsedParticles().find(plistFile)) {
    Files::reportAsset(plistFile, true);
    return known;
  }
  auto parsed = std::make_shared<ParsedParticles>();
  if (!ParticleSystem::loadConfig(plistFile, parsed->withImage)) return nullptr;
  parsed->config = parsed->withImage;
  parsed->config.textureImageData.clear();
  parsed->config.textureImageData.shrink_to_fit();
  parsed->imageFile = particles::namedImageFile(plistFile, parsed->withImage);
  parsedParticles().store(plistFile, parsed, {plistFile});
  return parsed;
}
std::shared_ptr<Texture> imageOf(const std::string& plistFile, const ParsedParticles& parsed) {
  if (parsed.imageFile) {
    TextureCache& cache = TextureCache::get();
    return cache.share(cache.load(*parsed.imageFile));
  }
  if (!parsed.embedded) parsed.embedded = particles::loadParticleTexture(plistFile, parsed.withImage);
  return parsed.embedded;
}

template <class Each>
void forEachUsedUnder(const std::string& tag, Each each) {
  const auto it = particleUsage().find(tag);
  if (it == particleUsage().end()) return;
  for (const std::string& f : it->second.files) each(f);
}
}  // namespace

std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
  auto ps = std::make_unique<ParticleSystem>();
  ps->file_ = plistFile;
  rememberUse(plistFile);
  const auto parsed = parseParticles(plistFile);
  if (!parsed) {
    ps->active_ = false;
    return ps;
  }
  const ParticleConfig& config = parsed->config;
  ps->config_ = config;
  ps->positionType_ = static_cast<PositionType>(std::clamp(config.positionType, 0, 2));
  ps->keep_ = imageOf(plistFile, *parsed);
  ps->texture_ = ps->keep_.get();
  ps->particles_.reserve(static_cast<size_t>(std::max(0, config.maxParticles)));
  return ps;
}

void ParticleSystem::parseAhead(const std::string& plistFile) { parseParticles(plistFile); }

void ParticleSystem::parseAheadUsedUnder(const std::string& tag) { forEachUsedUnder(tag, parseAhead); }

void ParticleSystem::loadAhead(const std::string& plistFile) {
  // A named image is the texture cache's to prepare with the scene's images.
  if (const auto parsed = parseParticles(plistFile); parsed && !parsed->imageFile) imageOf(plistFile, *parsed);
}

void ParticleSystem::loadAheadUsedUnder(const std::string& tag) { forEachUsedUnder(tag, loadAhead); }

std::unique_ptr<ParticleSystem> ParticleSystem::create(const ParticleConfig& config) {
  auto ps = std::make_unique<ParticleSystem>();
  ps->config_ = config;
  ps->positionType_ = static_cast<PositionType>(std::clamp(config.positionType, 0, 2));
  if (!config.textureFile.empty() || !config.textureImageData.empty()) {
    ps->keep_ = particles::loadParticleTexture("", config);
    ps->texture_ = ps->keep_.get();
  }
  return ps;
}

float ParticleSystem::emissionRate() const {
  if (config_.emissionRate > 0) return config_.emissionRate;
  return config_.life > 0 ? config_.maxParticles / config_.life : 0;
}

void ParticleSystem::setTexture(Texture* t) {
  texture_ = t;
  keep_ = TextureCache::get().share(t);
}

void ParticleSystem::setTexture(const std::string& file) { setTexture(TextureCache::get().load(file)); }

void ParticleSystem::stopSystem() {
  active_ = false;
  emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
  particles_.clear();
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void ParticleSystem::update(float dt) {
  stepParticles(dt);
  if (active_) emitFor(dt);
  if (autoRemove_ && !active_ && particles_.empty() && parent()) removeFromParent();
}

Mat4 ParticleSystem::toParticleSpace() const {
  switch (positionType_) {
    case PositionType::Free: return nodeToWorldTransform();
    case PositionType::Relative: return nodeToParentTransform();
    case PositionType::Grouped: break;
  }
  return Mat4::identity();
}

void ParticleSystem::emitFor(float dt) {
  // Only the part of the frame before the duration runs out emits.
  float emitTime = dt;
  if (config_.duration >= 0) emitTime = std::clamp(config_.duration - elapsed_, 0.0f, dt);
  elapsed_ += dt;
  const float rate = emissionRate();
  const size_t pool = static_cast<size_t>(std::max(0, config_.maxParticles));
  if (rate > 0 && emitTime > 0) {
    const float interval = 1.0f / rate;
    emitCounter_ += emitTime;
    if (particles_.size() < pool && emitCounter_ + 1e-6f >= interval) {
      const Mat4 toSpace = toParticleSpace();
      const float scale = std::sqrt(std::fabs(toSpace.m[0] * toSpace.m[5] - toSpace.m[1] * toSpace.m[4]));
      const float rotation = -std::atan2(toSpace.m[1], toSpace.m[0]) * kRadToDeg;
      while (particles_.size() < pool && emitCounter_ + 1e-6f >= interval) {
        emit(toSpace, scale, rotation);
        emitCounter_ -= interval;
      }
    }
    // A full pool does not save up a burst for when places come free.
    if (particles_.size() >= pool) emitCounter_ = std::min(emitCounter_, interval);
  }
  if (config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();
}

void ParticleSystem::emit(const Mat4& toSpace, float spaceScale, float spaceRotation) {
  const ParticleConfig& c = config_;
  Particle p{};
  const float life = std::max(0.0f, around(c.life, c.lifeVar));
  p.timeToLive = life;
  const float inverseLife = life > 0 ? 1.0f / life : 0.0f;

  const Vec2 emitter = anchorPointInPoints();
  const float offsetX = c.sourcePositionVar.x * spread();
  const float offsetY = c.sourcePositionVar.y * spread();
  p.start = toSpace.transformPoint(emitter);
  p.pos = toSpace.transformPoint(emitter + Vec2{offsetX, offsetY}) - p.start;

  p.color = aroundColor(c.startColor, c.startColorVar);
  const Color4F end = aroundColor(c.endColor, c.endColorVar);
  p.deltaColor = {(end.r - p.color.r) * inverseLife, (end.g - p.color.g) * inverseLife,
                  (end.b - p.color.b) * inverseLife, (end.a - p.color.a) * inverseLife};

  p.size = std::max(0.0f, around(c.startSize, c.startSizeVar)) * spaceScale;
  const float endSize = c.endSize == -1 ? p.size : std::max(0.0f, around(c.endSize, c.endSizeVar)) * spaceScale;
  p.deltaSize = (endSize - p.size) * inverseLife;

  p.rotation = around(c.startSpin, c.startSpinVar) + spaceRotation;
  const float endSpin = around(c.endSpin, c.endSpinVar) + spaceRotation;
  p.deltaRotation = (endSpin - p.rotation) * inverseLife;

  const float angle = degToRad(around(c.angle, c.angleVar));
  if (c.emitterType == 0) {
    const float speed = around(c.speed, c.speedVar);
    p.dir = linear(toSpace, Vec2{std::cos(angle), std::sin(angle)} * speed);
    p.radialAccel = around(c.radialAccel, c.radialAccelVar);
    p.tangentialAccel = around(c.tangentialAccel, c.tangentialAccelVar);
    if (c.rotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) * kRadToDeg;
  } else {
    p.radius = around(c.startRadius, c.startRadiusVar) * spaceScale;
    const float endRadius = around(c.endRadius, c.endRadiusVar) * spaceScale;
    p.deltaRadius = (endRadius - p.radius) * inverseLife;
    p.angle = angle - degToRad(spaceRotation);
    p.degreesPerSecond = degToRad(around(c.rotatePerSecond, c.rotatePerSecondVar));
    p.pos = Vec2{-std::cos(p.angle), -std::sin(p.angle)} * p.radius;
  }
  particles_.push_back(p);
  ++emittedTotal_;
}

void ParticleSystem::stepParticles(float dt) {
  const ParticleConfig& c = config_;
  const bool gravityMode = c.emitterType == 0;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.timeToLive -= dt;
    if (p.timeToLive <= kLifeSlack) {
      // Order does not matter for drawing additive sparks; swapping keeps the update linear.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    if (gravityMode) {
      Vec2 radial;
      const float len2 = p.pos.x * p.pos.x + p.pos.y * p.pos.y;
      if (len2 > 0) radial = p.pos / std::sqrt(len2);
      const Vec2 tangential = Vec2{-radial.y, radial.x} * p.tangentialAccel;
      p.dir += (c.gravity + radial * p.radialAccel + tangential) * dt;
      p.pos += p.dir * dt;
      if (c.rotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) * kRadToDeg;
      else p.rotation += p.deltaRotation * dt;
    } else {
      p.angle += p.degreesPerSecond * dt;
      p.radius += p.deltaRadius * dt;
      p.pos = Vec2{-std::cos(p.angle), -std::sin(p.angle)} * p.radius;
      p.rotation += p.deltaRotation * dt;
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    ++i;
  }
}

void ParticleSystem::draw(RenderQueue& queue, const Mat4& world) {
  if (!texture_ || !texture_->valid() || particles_.empty()) return;
  Mat4 toWorld = world;
  bool projected = true;
  if (positionType_ == PositionType::Free) {
    toWorld = Mat4::identity();
    projected = false;
  } else if (positionType_ == PositionType::Relative) {
    Mat4 inverse;
    if (nodeToParentTransform().inverse(inverse)) toWorld = world * inverse;
  }
  for (size_t first = 0; first < particles_.size(); first += kQuadsPerCall)
    drawRange(queue, toWorld, projected, first, std::min(kQuadsPerCall, particles_.size() - first));
}

void ParticleSystem::drawRange(RenderQueue& queue, const Mat4& toWorld, bool projected, size_t first,
                               size_t count) {
  static constexpr Vec2 kCorners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};  // bl, br, tr, tl
  static constexpr Vec2 kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const float opacity = this->opacity() / 255.0f;
  // With a source factor of ONE the colour is premultiplied so that fading out still fades.
  const bool premultiply = config_.blend.src == 1;
  std::vector<Vertex>& scratch = drawScratch();
  scratch.resize(count * 4);
  for (size_t i = 0; i < count; ++i) {
    const Particle& p = particles_[first + i];
    const float alpha = clamp01(p.color.a) * opacity;
    const float tint = premultiply ? alpha : 1.0f;
    const Color4B color{toByte(p.color.r * tint), toByte(p.color.g * tint), toByte(p.color.b * tint),
                        toByte(alpha)};
    const Vec2 centre = p.start + p.pos;
    const float half = p.size * 0.5f;
    const float r = degToRad(p.rotation);
    const float cr = std::cos(r) * half, sr = std::sin(r) * half;
    Vertex* v = &scratch[i * 4];
    for (int k = 0; k < 4; ++k) {
      // Clockwise spin with y up.
      const Vec2 corner{centre.x + kCorners[k].x * cr + kCorners[k].y * sr,
                        centre.y - kCorners[k].x * sr + kCorners[k].y * cr};
      const Vec2 at = projected ? queue.project(toWorld, corner) : corner;
      v[k] = Vertex{at.x, at.y, kUv[k].x, kUv[k].y, color};
    }
  }
  queue.addTriangles(texture_, config_.blend, scratch.data(), count * 4, quadIndices(count), count * 6);
}

}  // namespace eng
