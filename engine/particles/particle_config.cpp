// Reading particle property lists into a ParticleConfig.
#include <tinyxml2.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/particles/particle_system.h"

namespace eng {

namespace {

// Editors write numbers as <real>, <integer> (sometimes holding a fraction, sometimes empty) or
// <string>; booleans as <true/> or <false/>. Everything is read as a number; text that is no
// number reads 0.
struct PlistValue {
  std::string text;
  double number = 0;
};

double parseNumber(const char* text) {
  if (!text) return 0;
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  return end == text ? 0 : v;
}

PlistValue readValue(const tinyxml2::XMLElement* e) {
  const char* name = e->Name();
  if (std::strcmp(name, "true") == 0) return {"true", 1};
  if (std::strcmp(name, "false") == 0) return {"false", 0};
  const char* text = e->GetText();
  return {text ? text : "", parseNumber(text)};
}

using Setter = void (*)(ParticleConfig&, double);
using Check = bool (*)(double);

// Values beyond these are no editor's numbers: sizes, speeds and positions of a 1024 x 768 screen
// stay far inside, and a float or int cast stays defined.
constexpr double kLargestValue = 1e6;
// The pool a file may ask for; more would not be drawn at a frame's pace anyway.
constexpr int kMaxParticles = 10000;

constexpr int kBlendFactors[] = {0, 1, 768, 769, 770, 771, 772, 773, 774, 775};
bool isBlendFactor(double v) {
  for (int f : kBlendFactors)
    if (v == f) return true;
  return false;
}
bool isEmitterType(double v) { return v == 0 || v == 1; }
bool isPositionType(double v) { return v == 0 || v == 1 || v == 2; }

// A number key: where it goes, and what it may hold. Beyond `capAt` a value is lowered to it;
// a value that fails `check` keeps the default.
struct NumberKey {
  const char* key;
  Setter set;
  Check check = nullptr;
  double capAt = kLargestValue;
};

#define PD_FLOAT(key, field) {key, [](ParticleConfig& c, double v) { c.field = static_cast<float>(v); }}

constexpr NumberKey kNumberKeys[] = {
    {"maxParticles", [](ParticleConfig& c, double v) { c.maxParticles = static_cast<int>(v); }, nullptr, kMaxParticles},
    PD_FLOAT("duration", duration),
    PD_FLOAT("particleLifespan", life),
    PD_FLOAT("particleLifespanVariance", lifeVar),
    PD_FLOAT("emissionRate", emissionRate),
    {"emitterType", [](ParticleConfig& c, double v) { c.emitterType = static_cast<int>(v); }, isEmitterType},
    PD_FLOAT("angle", angle),
    PD_FLOAT("angleVariance", angleVar),
    PD_FLOAT("sourcePositionx", sourcePosition.x),
    PD_FLOAT("sourcePositiony", sourcePosition.y),
    PD_FLOAT("sourcePositionVariancex", sourcePositionVar.x),
    PD_FLOAT("sourcePositionVariancey", sourcePositionVar.y),
    PD_FLOAT("startParticleSize", startSize),
    PD_FLOAT("startParticleSizeVariance", startSizeVar),
    PD_FLOAT("finishParticleSize", endSize),
    PD_FLOAT("finishParticleSizeVariance", endSizeVar),
    PD_FLOAT("rotationStart", startSpin),
    PD_FLOAT("rotationStartVariance", startSpinVar),
    PD_FLOAT("rotationEnd", endSpin),
    PD_FLOAT("rotationEndVariance", endSpinVar),
    PD_FLOAT("startColorRed", startColor.r),
    PD_FLOAT("startColorGreen", startColor.g),
    PD_FLOAT("startColorBlue", startColor.b),
    PD_FLOAT("startColorAlpha", startColor.a),
    PD_FLOAT("startColorVarianceRed", startColorVar.r),
    PD_FLOAT("startColorVarianceGreen", startColorVar.g),
    PD_FLOAT("startColorVarianceBlue", startColorVar.b),
    PD_FLOAT("startColorVarianceAlpha", startColorVar.a),
    PD_FLOAT("finishColorRed", endColor.r),
    PD_FLOAT("finishColorGreen", endColor.g),
    PD_FLOAT("finishColorBlue", endColor.b),
    PD_FLOAT("finishColorAlpha", endColor.a),
    PD_FLOAT("finishColorVarianceRed", endColorVar.r),
    PD_FLOAT("finishColorVarianceGreen", endColorVar.g),
    PD_FLOAT("finishColorVarianceBlue", endColorVar.b),
    PD_FLOAT("finishColorVarianceAlpha", endColorVar.a),
    {"blendFuncSource", [](ParticleConfig& c, double v) { c.blend.src = static_cast<uint32_t>(v); }, isBlendFactor},
    {"blendFuncDestination", [](ParticleConfig& c, double v) { c.blend.dst = static_cast<uint32_t>(v); }, isBlendFactor},
    {"yCoordFlipped", [](ParticleConfig& c, double v) { c.yCoordFlipped = v == 1; }},
    {"positionType", [](ParticleConfig& c, double v) { c.positionType = static_cast<int>(v); }, isPositionType},
    PD_FLOAT("gravityx", gravity.x),
    PD_FLOAT("gravityy", gravity.y),
    PD_FLOAT("speed", speed),
    PD_FLOAT("speedVariance", speedVar),
    PD_FLOAT("radialAcceleration", radialAccel),
    PD_FLOAT("radialAccelVariance", radialAccelVar),
    PD_FLOAT("tangentialAcceleration", tangentialAccel),
    PD_FLOAT("tangentialAccelVariance", tangentialAccelVar),
    {"rotationIsDir", [](ParticleConfig& c, double v) { c.rotationIsDir = v != 0; }},
    PD_FLOAT("maxRadius", startRadius),
    PD_FLOAT("maxRadiusVariance", startRadiusVar),
    PD_FLOAT("minRadius", endRadius),
    PD_FLOAT("minRadiusVariance", endRadiusVar),
    PD_FLOAT("rotatePerSecond", rotatePerSecond),
    PD_FLOAT("rotatePerSecondVariance", rotatePerSecondVar),
};

#undef PD_FLOAT

struct TextKey {
  const char* key;
  std::string ParticleConfig::*field;
};
constexpr TextKey kTextKeys[] = {
    {"textureFileName", &ParticleConfig::textureFile},
    {"textureImageData", &ParticleConfig::textureImageData},
};

bool fail(const std::string& file, const std::string& why) {
  logError("particles: cannot use \"%s\": %s; the system stays empty", file.c_str(), why.c_str());
  Files::reportAsset(file, false);
  return false;
}

// The <dict> of the property list as key -> value (later duplicates win, as in the editors).
std::map<std::string, PlistValue> readDict(const tinyxml2::XMLElement* dict) {
  std::map<std::string, PlistValue> out;
  for (const auto* e = dict->FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (std::strcmp(e->Name(), "key") != 0) continue;
    const auto* value = e->NextSiblingElement();
    if (!value || std::strcmp(value->Name(), "key") == 0) continue;
    out[e->GetText() ? e->GetText() : ""] = readValue(value);
    e = value;
  }
  return out;
}

// Sets one number key from the file; a number out of place keeps the default, with a line.
void setNumber(const std::string& file, const NumberKey& k, const PlistValue& value, ParticleConfig& c) {
  double v = value.number;
  const char* why = nullptr;
  if (std::isfinite(v) && std::fabs(v) > k.capAt && k.capAt < kLargestValue) {
    logWarning("particles: \"%s\": \"%s\" of %s is more than %g; %g is used", file.c_str(), k.key,
               value.text.c_str(), k.capAt, k.capAt);
    v = std::copysign(k.capAt, v);
  }
  if (!std::isfinite(v) || std::fabs(v) > kLargestValue)
    why = "is not a usable number";
  else if (k.check && !k.check(v))
    why = "is not one of the values it may take";
  if (why) {
    logWarning("particles: \"%s\": \"%s\" of \"%s\" %s; the default is used", file.c_str(), k.key,
               value.text.c_str(), why);
    return;
  }
  k.set(c, v);
}

}  // namespace

bool ParticleSystem::loadConfig(const std::string& plistFile, ParticleConfig& out) {
  const auto text = Files::readText(plistFile);
  if (!text) return fail(plistFile, "file not found");
  if (!parseConfig(*text, plistFile, out)) return false;
  Files::reportAsset(plistFile, true);
  return true;
}

bool ParticleSystem::parseConfig(const std::string& text, const std::string& plistFile, ParticleConfig& out) {
  tinyxml2::XMLDocument doc;
  if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
    return fail(plistFile, std::string("broken XML (") + doc.ErrorStr() + ")");
  const tinyxml2::XMLElement* root = doc.RootElement();
  const tinyxml2::XMLElement* dict = nullptr;
  if (root && std::strcmp(root->Name(), "plist") == 0) dict = root->FirstChildElement("dict");
  else if (root && std::strcmp(root->Name(), "dict") == 0) dict = root;
  if (!dict) return fail(plistFile, "no <plist><dict> in it");

  const auto values = readDict(dict);
  // Keys a file leaves out read 0, colours included; only the blend keeps ordinary alpha blending
  // so that a file without blend keys still shows.
  ParticleConfig c;
  c.startColor = c.startColorVar = c.endColor = c.endColorVar = Color4F{0, 0, 0, 0};
  c.duration = 0;
  for (const NumberKey& k : kNumberKeys)
    if (auto it = values.find(k.key); it != values.end()) setNumber(plistFile, k, it->second, c);
  for (const TextKey& k : kTextKeys)
    if (auto it = values.find(k.key); it != values.end()) c.*k.field = it->second.text;
  out = c;
  return true;
}

}  // namespace eng
