/*
 * Turns a manifest row into the XML text of a particle property list. The row's shape picks a set
 * of emitter numbers from a fixed table, its colour tints the particles, and its label or a PNG
 * passed in supplies the texture. The lookup behind knownEffect also serves the other two public
 * functions, but only particlePlist relies on it succeeding, so callers check the shape with
 * knownEffect first. The text grows by appending one key and value pair at a time to a single
 * string.
 */
#include "particles.h"

#include <cstdio>
#include <vector>

#include "canvas.h"
#include "painters.h"

namespace assetgen {

namespace {

// Rows of the table fill these fields by position, so a field added or moved here means changing
// each row in step. The last three are written out only when emitterType is 1; the other rows
// leave them 0.
struct Effect {
  const char* name;
  // A shape name handed out by effectTexturePainter, not a file name.
  const char* texturePainter;
  float maxParticles, duration, life, lifeVar;
  int emitterType;
  // Angles are in degrees, counted anticlockwise from the right: 90 is up and 270 down, with
  // negative gravityY pulling down.
  float angle, angleVar, speed, speedVar, gravityX, gravityY;
  float posVarX, posVarY, startSize, startSizeVar, endSize;
  float startAlpha, endAlpha, colourVar;
  int blendDst;  // 771 ordinary alpha, 1 additive
  float birthRadius, deathRadius, rotatePerSecond;  // radius mode
};

// Gravity-mode effects point their emission the way the effect travels (pours fall, bubbles rise);
// bursts are radius-mode rings.
const Effect kEffects[] = {
    {"burst", "star", 120, 0.3f, 1.0f, 0.3f, 1, 0, 360, 0, 0, 0, 0, 10, 10, 36, 10, 8, 1, 0, 0.4f, 1, 10, 240, 180},
    {"confetti", "confetti", 200, 1.5f, 2.5f, 0.5f, 0, 90, 60, 420, 120, 0, -400, 200, 20, 18, 6, 14, 1, 0.6f, 0.5f, 771, 0, 0, 0},
    {"sparkle", "star", 60, -1, 0.8f, 0.3f, 0, 90, 180, 40, 20, 0, 0, 40, 40, 20, 8, 2, 1, 0, 0.3f, 1, 0, 0, 0},
    // The water pipe's jet: up and to the left of the nozzle, arcing onto where the pipe works.
    {"spray-water", "drop", 150, -1, 0.8f, 0.1f, 0, 125, 8, 320, 30, 0, -450, 6, 2, 14, 4, 8, 0.9f, 0.3f, 0.1f, 771, 0, 0, 0},
    {"pour-milk", "drop", 150, -1, 0.9f, 0.1f, 0, 270, 6, 60, 10, 0, -600, 6, 2, 22, 4, 16, 1, 0.8f, 0.05f, 771, 0, 0, 0},
    {"pour-water", "drop", 150, -1, 0.8f, 0.1f, 0, 270, 10, 80, 20, 0, -500, 8, 2, 16, 4, 10, 0.9f, 0.3f, 0.1f, 771, 0, 0, 0},
    {"pour-sauce", "drop", 80, -1, 0.7f, 0.1f, 0, 270, 4, 120, 10, 0, -400, 3, 2, 14, 3, 12, 1, 1, 0.05f, 771, 0, 0, 0},
    {"bubbles", "bubble", 60, -1, 1.6f, 0.5f, 0, 90, 40, 60, 20, 0, 30, 40, 20, 26, 12, 34, 0.9f, 0, 0.1f, 771, 0, 0, 0},
    {"sand", "soft", 120, -1, 0.9f, 0.2f, 0, 270, 25, 90, 30, 0, -500, 10, 4, 10, 4, 8, 1, 0.6f, 0.1f, 771, 0, 0, 0},
    {"spray", "soft", 120, -1, 0.6f, 0.2f, 0, 0, 15, 260, 60, 0, -50, 4, 4, 12, 4, 30, 0.8f, 0, 0.1f, 1, 0, 0, 0},
    {"puff", "soft", 80, 0.4f, 1.2f, 0.3f, 0, 90, 180, 120, 40, 0, -60, 40, 20, 30, 10, 60, 0.8f, 0, 0.1f, 771, 0, 0, 0},
};

// The pointer leads into the constant table, so it stays valid and nobody frees it; an unknown
// name gives null.
const Effect* find(const std::string& name) {
  for (const auto& e : kEffects)
    if (name == e.name) return &e;
  return nullptr;
}

// %g prints up to six significant digits and drops trailing zeros, so 0.3f comes out as 0.3 and
// -400 as -400. The buffer fits the short fixed keys used below; a much longer key would be cut
// off, closing tags included.
void key(std::string& out, const char* k, float v) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "\t<key>%s</key>\n\t<real>%g</real>\n", k, v);
  out += buf;
}
void keyInt(std::string& out, const char* k, int v) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "\t<key>%s</key>\n\t<integer>%d</integer>\n", k, v);
  out += buf;
}
// Appends directly instead of using a fixed buffer, because an embedded texture can be any length.
// The value is not escaped, so it must already be valid as XML text.
void keyString(std::string& out, const char* k, const std::string& v) {
  out += "\t<key>";
  out += k;
  out += "</key>\n\t<string>" + v + "</string>\n";
}

}  // namespace

bool knownEffect(const std::string& effect) { return find(effect) != nullptr; }

// Unlike particlePlist, this accepts an unknown effect and returns an empty string for it.
std::string effectTexturePainter(const std::string& effect) {
  const Effect* e = find(effect);
  return e ? e->texturePainter : "";
}

std::string particlePlist(const Entry& entry, const std::vector<uint8_t>& embeddedPng) {
  // Dereferenced without a null check: the shape must be one that knownEffect accepts.
  const Effect& f = *find(entry.shape);
  Colour c = entryColour(entry);
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n";
  keyInt(out, "maxParticles", int(f.maxParticles));
  key(out, "duration", f.duration);
  key(out, "particleLifespan", f.life);
  key(out, "particleLifespanVariance", f.lifeVar);
  keyInt(out, "emitterType", f.emitterType);
  key(out, "angle", f.angle);
  key(out, "angleVariance", f.angleVar);
  key(out, "speed", f.speed);
  key(out, "speedVariance", f.speedVar);
  key(out, "gravityx", f.gravityX);
  key(out, "gravityy", f.gravityY);
  key(out, "radialAcceleration", 0);
  key(out, "tangentialAcceleration", 0);
  key(out, "sourcePositionx", 0);
  key(out, "sourcePositiony", 0);
  key(out, "sourcePositionVariancex", f.posVarX);
  key(out, "sourcePositionVariancey", f.posVarY);
  key(out, "startParticleSize", f.startSize);
  key(out, "startParticleSizeVariance", f.startSizeVar);
  key(out, "finishParticleSize", f.endSize);
  key(out, "finishParticleSizeVariance", 0);
  key(out, "rotationStart", 0);
  // Confetti pieces start at any tilt, 0 give or take 180, and turn towards 360; other effects
  // keep their texture upright.
  key(out, "rotationStartVariance", entry.shape == "confetti" ? 180 : 0);
  key(out, "rotationEnd", entry.shape == "confetti" ? 360 : 0);
  key(out, "rotationEndVariance", 0);
  key(out, "startColorRed", c.r);
  key(out, "startColorGreen", c.g);
  key(out, "startColorBlue", c.b);
  key(out, "startColorAlpha", f.startAlpha);
  key(out, "startColorVarianceRed", f.colourVar);
  key(out, "startColorVarianceGreen", f.colourVar);
  key(out, "startColorVarianceBlue", f.colourVar);
  key(out, "startColorVarianceAlpha", 0);
  // The finish colour repeats the start colour, so over a particle's life only the alpha is set to
  // change, as from 0.9 to 0.3 for spray-water.
  key(out, "finishColorRed", c.r);
  key(out, "finishColorGreen", c.g);
  key(out, "finishColorBlue", c.b);
  key(out, "finishColorAlpha", f.endAlpha);
  key(out, "finishColorVarianceRed", 0);
  key(out, "finishColorVarianceGreen", 0);
  key(out, "finishColorVarianceBlue", 0);
  key(out, "finishColorVarianceAlpha", 0);
  keyInt(out, "blendFuncSource", 770);
  keyInt(out, "blendFuncDestination", f.blendDst);
  if (f.emitterType == 1) {  // a burst flies outwards: small radius at birth, large at death
    key(out, "maxRadius", f.birthRadius);
    // The spreads scale with the radii: burst gets 10 give or take 5 at birth and 240 give or take
    // 48 at death.
    key(out, "maxRadiusVariance", f.birthRadius * 0.5f);
    key(out, "minRadius", f.deathRadius);
    key(out, "minRadiusVariance", f.deathRadius * 0.2f);
    key(out, "rotatePerSecond", f.rotatePerSecond);
    key(out, "rotatePerSecondVariance", 60);
  }
  if (embeddedPng.empty()) {
    keyString(out, "textureFileName", entry.label);
  } else {
    // Swaps the extension for a suffix, so pour.plist gives pour_embedded.png; a name without a
    // dot is kept whole.
    keyString(out, "textureFileName", entry.name.substr(0, entry.name.rfind('.')) + "_embedded.png");
    // Compression comes first, since its output is binary and only the base64 form can sit inside
    // an XML string.
    keyString(out, "textureImageData", base64(gzip(embeddedPng)));
  }
  out += "</dict>\n</plist>\n";
  return out;
}

}  // namespace assetgen
