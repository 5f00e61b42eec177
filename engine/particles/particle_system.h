#pragma once
// Particle systems from property-list files (gravity and radius modes).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/render_queue.h"

namespace eng {

class Texture;

struct ParticleConfig {
  int maxParticles = 0;
  float duration = -1;  // -1 = forever
  float life = 0, lifeVar = 0;
  float emissionRate = 0;
  int emitterType = 0;  // 0 gravity, 1 radius
  float angle = 0, angleVar = 0;
  Vec2 sourcePosition, sourcePositionVar;
  float startSize = 0, startSizeVar = 0, endSize = 0, endSizeVar = 0;
  float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
  Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
  BlendFunc blend;
  std::string textureFile;      // relative to the plist's folder
  std::string textureImageData; // base64 of a (gzip/zlib) image file
  bool yCoordFlipped = false;
  int positionType = 0;  // 0 free, 1 relative, 2 grouped
  // gravity mode
  Vec2 gravity;
  float speed = 0, speedVar = 0, radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0,
        tangentialAccelVar = 0;
  bool rotationIsDir = false;
  // radius mode
  float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0, rotatePerSecond = 0,
        rotatePerSecondVar = 0;
};

class ParticleSystem : public Node {
 public:
  enum class PositionType { Free, Relative, Grouped };

  ParticleSystem();
  ~ParticleSystem() override;
  // A broken or missing file is logged by name and gives an empty system.
  static std::unique_ptr<ParticleSystem> create(const std::string& plistFile);
  static std::unique_ptr<ParticleSystem> create(const ParticleConfig& config);
  std::string className() const override { return "ParticleSystem"; }
  std::string imageFile() const override { return file_; }
  // Parses a plist; false (with a log line naming the file) when it cannot be used.
  static bool loadConfig(const std::string& plistFile, ParticleConfig& out);
  // The same from the file's text (`plistFile` names it in the log lines).
  static bool parseConfig(const std::string& text, const std::string& plistFile, ParticleConfig& out);
  // Parses the file into the shared cache now, so that a burst made from it later parses nothing.
  static void parseAhead(const std::string& plistFile);
  // parseAhead for every file systems were made from while the texture cache's usage tag was
  // `tag` (the scene that used them).
  static void parseAheadUsedUnder(const std::string& tag);
  // parseAhead and an embedded image too, decoded now and kept with the parse until the purge, so
  // that a burst decodes nothing (a named image is prepared with the scene's images). For a
  // scene's build, whose frame may decode.
  static void loadAhead(const std::string& plistFile);
  static void loadAheadUsedUnder(const std::string& tag);

  void setDuration(float seconds) { config_.duration = seconds; }
  float duration() const { return config_.duration; }
  void setPositionType(PositionType t) { positionType_ = t; }
  PositionType positionType() const { return positionType_; }
  void setEmissionRate(float r) { config_.emissionRate = r; }
  // Particles per second; without a rate of its own, maxParticles / life.
  float emissionRate() const;
  // Replaces the image at run time (a texture of the cache, or an image file by asset name).
  void setTexture(Texture* t);
  void setTexture(const std::string& file);
  Texture* texture() const { return texture_; }
  void setAutoRemoveOnFinish(bool r) { autoRemove_ = r; }

  void stopSystem();
  void resetSystem();
  bool isActive() const { return active_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  int totalEmitted() const { return emittedTotal_; }
  const ParticleConfig& config() const { return config_; }

  void onEnter() override;
  void update(float dt) override;
  void draw(RenderQueue& queue, const Mat4& world) override;

  // A particle lives in its system's particle space: the system's own space when grouped, its
  // parent's when relative, the world when free. `start` is the emitter there at birth, `pos`
  // the particle's offset from it, `dir` its velocity (gravity mode).
  struct Particle {
    Vec2 pos, start, dir;
    Color4F color, deltaColor;
    float size, deltaSize, rotation, deltaRotation, timeToLive;
    float radialAccel, tangentialAccel;
    float angle, degreesPerSecond, radius, deltaRadius;
  };
  const std::vector<Particle>& particles() const { return particles_; }

 private:
  void emit(const Mat4& toSpace, float spaceScale, float spaceRotation);
  void emitFor(float dt);
  void stepParticles(float dt);
  // This system's space to its particle space.
  Mat4 toParticleSpace() const;
  void drawRange(RenderQueue& queue, const Mat4& toWorld, bool projected, size_t first, size_t count);
  ParticleConfig config_;
  PositionType positionType_ = PositionType::Free;
  std::vector<Particle> particles_;
  Texture* texture_ = nullptr;
  std::shared_ptr<Texture> keep_;  // holds the image through a cache purge
  std::string file_;
  float elapsed_ = 0, emitCounter_ = 0;
  int emittedTotal_ = 0;
  bool active_ = true;
  bool autoRemove_ = false;
};

}  // namespace eng
