// Particle property lists: the keys, their numbers, and an embedded image's base64 and deflate.
#include <cmath>

#include "engine/particles/particle_system.h"
#include "engine/particles/particle_texture.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLog();
  eng::ParticleConfig c;
  if (eng::ParticleSystem::parseConfig(fuzz::text(data, size), "fuzz.plist", c)) {
    // What the loader lets through is what a particle system can run on.
    if (c.maxParticles > 10000 || !std::isfinite(c.emissionRate) || !std::isfinite(c.life) || c.emitterType < 0 ||
        c.emitterType > 1)
      __builtin_trap();
    if (auto raw = eng::particles::decodeBase64(c.textureImageData)) eng::particles::inflateIfCompressed(std::move(*raw));
  }
  return 0;
}
