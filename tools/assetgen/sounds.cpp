#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTau = 2 * kPi;

struct Noise {
  uint32_t s;
  float next() {  // -1..1
    s = s * 1664525u + 1013904223u;
    return float(int32_t(s)) / 2147483648.0f;
  }
};

struct Voice {
  std::vector<float> buf;
  Noise noise;
  float variant;  // 0..1 from the file name: variants of one character sound different
  int arg;
  void resize(float seconds) { buf.assign(size_t(seconds * kSampleRate), 0.0f); }
  float seconds() const { return float(buf.size()) / kSampleRate; }
  // A tone from t0 lasting d seconds with an attack/decay envelope and a pitch glide.
  void tone(float t0, float d, float f0, float f1, float amp, float decay = 6, int harmonics = 1) {
    size_t a = size_t(t0 * kSampleRate), n = size_t(d * kSampleRate);
    float ph = 0;
    for (size_t i = 0; i < n && a + i < buf.size(); ++i) {
      float t = float(i) / kSampleRate, u = float(i) / n;
      float f = f0 + (f1 - f0) * u;
      ph += kTau * f / kSampleRate;
      float env = std::min(1.0f, t * 200) * std::exp(-decay * t) * (1 - u * u * u);
      float s = 0;
      for (int h = 1; h <= harmonics; ++h) s += std::sin(ph * h) / h;
      buf[a + i] += amp * env * s;
    }
  }
  // Filtered noise: `tone` in 0..1 from dark to bright; `shape(u)` is the loudness over 0..1.
  template <class Shape>
  void hiss(float t0, float d, float amp, float bright, Shape shape) {
    size_t a = size_t(t0 * kSampleRate), n = size_t(d * kSampleRate);
    float lp = 0;
    for (size_t i = 0; i < n && a + i < buf.size(); ++i) {
      float u = float(i) / n;
      lp += (noise.next() - lp) * bright;
      buf[a + i] += amp * shape(u) * lp;
    }
  }
};

float midi(float note) { return 440.0f * std::pow(2.0f, (note - 69) / 12); }

// Loops fade nothing at their ends so that they repeat without a click: their noises are
// stationary and their tones are whole periods of the loop.
void sClick(Voice& v) {
  v.resize(0.08f);
  v.tone(0, 0.06f, 1800 + 600 * v.variant, 900, 0.7f, 60);
  v.hiss(0, 0.02f, 0.4f, 0.8f, [](float u) { return 1 - u; });
}
void sPop(Voice& v) {
  v.resize(0.18f);
  v.tone(0, 0.16f, 300 + 200 * v.variant, 900, 0.8f, 20);
}
void sChime(Voice& v) {  // a rising arpeggio
  v.resize(1.0f);
  const float steps[] = {0, 4, 7, 12};
  float base = 72 + std::floor(v.variant * 7);
  for (int i = 0; i < 4; ++i) v.tone(i * 0.1f, 0.8f - i * 0.1f, midi(base + steps[i]), midi(base + steps[i]), 0.35f, 4, 3);
}
void sCheer(Voice& v) {  // a voiced "yay": formant-ish sweep with breath
  v.resize(0.9f);
  float f = 260 + 160 * v.variant;
  v.tone(0, 0.8f, f, f * 1.5f, 0.5f, 1.5f, 6);
  v.tone(0.05f, 0.7f, f * 2.02f, f * 2.8f, 0.2f, 2, 3);
  v.hiss(0, 0.85f, 0.15f, 0.5f, [](float u) { return std::sin(u * kPi); });
}
void sWhoosh(Voice& v, bool in) {
  v.resize(0.45f);
  v.hiss(0, 0.45f, 0.8f, 0.25f, [in](float u) { float w = in ? u : 1 - u; return std::sin(w * kPi * 0.5f + 0.1f) * std::sin(u * kPi); });
}
void sWhooshIn(Voice& v) { sWhoosh(v, true); }
void sWhooshOut(Voice& v) { sWhoosh(v, false); }
void sZoomIn(Voice& v) {
  v.resize(0.35f);
  v.tone(0, 0.33f, 300, 1200, 0.5f, 3, 2);
}
void sZoomOut(Voice& v) {
  v.resize(0.35f);
  v.tone(0, 0.33f, 1200, 300, 0.5f, 3, 2);
}
void sMunch(Voice& v) {
  v.resize(0.6f);
  for (int i = 0; i < 3; ++i) v.hiss(i * 0.2f, 0.12f, 0.7f, 0.35f + 0.2f * v.variant, [](float u) { return 1 - u; });
}
void sSnip(Voice& v) {
  v.resize(0.15f);
  v.hiss(0, 0.05f, 0.9f, 0.9f, [](float u) { return 1 - u; });
  v.tone(0, 0.1f, 2500, 2000, 0.3f, 40);
}
void sDrip(Voice& v) {
  v.resize(0.25f);
  v.tone(0, 0.2f, 600, 1500, 0.6f, 18);
}
void sSpray(Voice& v) {
  v.resize(0.6f);
  v.hiss(0, 0.6f, 0.6f, 0.9f, [](float u) { return std::min(1.0f, u * 10) * (1 - u); });
}
void sSand(Voice& v) {
  v.resize(0.7f);
  v.hiss(0, 0.7f, 0.6f, 0.6f, [](float u) { return std::sin(u * kPi) * (0.6f + 0.4f * std::sin(u * 60)); });
}
void sLoopNoise(Voice& v, float bright, float rate, float depth) {
  v.resize(2.0f);
  v.hiss(0, 2.0f, 0.5f, bright, [rate, depth](float u) { return 1 - depth * 0.5f * (1 + std::cos(u * kTau * rate)); });
}
void sLoopWater(Voice& v) { sLoopNoise(v, 0.5f, 6, 0.3f); }
void sLoopBrush(Voice& v) { sLoopNoise(v, 0.7f, 4, 0.8f); }
void sLoopRub(Voice& v) { sLoopNoise(v, 0.3f, 3, 0.7f); }
void sLoopMotor(Voice& v) {
  v.resize(2.0f);
  v.tone(0, 2.0f, 110 + 20 * v.variant, 110 + 20 * v.variant, 0.35f, 0, 8);
  v.hiss(0, 2.0f, 0.2f, 0.4f, [](float) { return 1.0f; });
}
void sLoopTick(Voice& v) {
  v.resize(2.0f);
  for (int i = 0; i < 4; ++i) v.tone(i * 0.5f, 0.04f, i % 2 ? 1500 : 1200, 1000, 0.6f, 80);
}
void sLoopHum(Voice& v) {
  v.resize(2.0f);
  v.tone(0, 2.0f, 220 + 60 * v.variant, 220 + 60 * v.variant, 0.25f, 0, 3);
  v.hiss(0, 2.0f, 0.25f, 0.6f, [](float u) { return 0.6f + 0.4f * std::sin(u * kTau * 8); });
}
void sLoopSnip(Voice& v) {
  v.resize(1.0f);
  for (int i = 0; i < 4; ++i) v.hiss(i * 0.25f, 0.05f, 0.8f, 0.9f, [](float u) { return 1 - u; });
}

// Music: a bar-based pattern of drum, bass and lead; `style` 0 is the background tune, 1..6 the dances.
void music(Voice& v, int style) {
  struct Style {
    float bpm;
    int root;
    int scale[5];
    int lead[16];  // scale steps, -1 rest
    bool fourOnFloor;
  };
  static const Style kStyles[] = {
      {100, 60, {0, 2, 4, 7, 9}, {0, 2, 4, -1, 4, 3, 2, -1, 1, 2, 3, 4, 2, -1, 0, -1}, false},
      {120, 57, {0, 3, 5, 7, 10}, {0, -1, 2, 3, 4, -1, 3, 2, 0, -1, 2, 3, 4, 3, 2, 1}, true},
      {128, 62, {0, 2, 4, 7, 9}, {4, 4, -1, 3, 2, -1, 1, 0, 4, -1, 3, -1, 2, 2, 1, -1}, true},
      {95, 55, {0, 3, 5, 7, 10}, {0, -1, -1, 2, -1, -1, 4, -1, 3, -1, 2, -1, 1, -1, 0, -1}, false},
      {140, 64, {0, 2, 4, 5, 7}, {0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, -1, 4, -1}, true},
      {110, 59, {0, 2, 3, 7, 8}, {2, -1, 2, 1, 0, -1, 0, 1, 2, 3, 4, -1, 3, 2, 1, -1}, false},
      {132, 65, {0, 2, 4, 7, 9}, {0, 4, 1, 3, 2, 4, 0, -1, 4, 0, 3, 1, 2, -1, 0, -1}, true},
  };
  const Style& s = kStyles[std::clamp(style, 0, 6)];
  float beat = 60.0f / s.bpm, step = beat / 2;
  v.resize(step * 16 * 2);  // two bars of eighths
  for (int bar = 0; bar < 2; ++bar)
    for (int i = 0; i < 16; ++i) {
      float t = (bar * 16 + i) * step;
      if (s.lead[i] >= 0) {
        float note = s.root + 12 + s.scale[s.lead[i]] + (bar == 1 && i >= 12 ? 2 : 0);
        v.tone(t, step * 1.8f, midi(note), midi(note), 0.22f, 3, 3);
      }
      if (i % 4 == 0) v.tone(t, step * 3.5f, midi(s.root - 12 + (i == 8 ? 7 : 0)), midi(s.root - 12 + (i == 8 ? 7 : 0)), 0.3f, 2, 2);
      bool kick = s.fourOnFloor ? i % 2 == 0 : (i % 8 == 0 || i % 8 == 5);
      if (kick) v.tone(t, 0.15f, 140, 45, 0.6f, 25);
      if (i % 4 == 2) v.hiss(t, 0.08f, 0.35f, 0.8f, [](float u) { return 1 - u; });
      if (i % 2 == 1) v.hiss(t, 0.03f, 0.15f, 0.95f, [](float u) { return 1 - u; });
    }
}
void sTune(Voice& v) { music(v, 0); }
void sDance(Voice& v) { music(v, std::clamp(v.arg, 1, 6)); }

struct Character {
  const char* name;
  void (*fn)(Voice&);
};
const Character kCharacters[] = {
    {"click", sClick},         {"pop", sPop},               {"chime", sChime},           {"cheer", sCheer},
    {"whoosh-in", sWhooshIn},  {"whoosh-out", sWhooshOut},  {"zoom-in", sZoomIn},        {"zoom-out", sZoomOut},
    {"munch", sMunch},         {"snip", sSnip},             {"drip", sDrip},             {"spray", sSpray},
    {"sand", sSand},           {"loop-water", sLoopWater},  {"loop-brush", sLoopBrush},  {"loop-rub", sLoopRub},
    {"loop-motor", sLoopMotor}, {"loop-tick", sLoopTick},   {"loop-hum", sLoopHum},      {"loop-snip", sLoopSnip},
    {"tune", sTune},           {"dance", sDance},
};

const Character* find(const std::string& shape) {
  std::string n = shape.substr(0, shape.find(':'));
  for (const auto& c : kCharacters)
    if (n == c.name) return &c;
  return nullptr;
}

void put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
  put16(v, uint16_t(x));
  put16(v, uint16_t(x >> 16));
}

void putTag(std::vector<uint8_t>& v, const char* tag) {
  for (const char* c = tag; *c; ++c) v.push_back(uint8_t(*c));
}

std::vector<uint8_t> wav(const std::vector<float>& samples) {
  std::vector<uint8_t> out;
  out.reserve(44 + samples.size() * 2);
  uint32_t bytes = uint32_t(samples.size() * 2);
  putTag(out, "RIFF");
  put32(out, 36 + bytes);
  putTag(out, "WAVEfmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kSampleRate);
  put32(out, kSampleRate * 2);
  put16(out, 2);
  put16(out, 16);
  putTag(out, "data");
  put32(out, bytes);
  float peak = 1e-6f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  float gain = std::min(1.0f, 0.85f / peak);
  for (float s : samples) put16(out, uint16_t(int16_t(std::lround(std::clamp(s * gain, -1.0f, 1.0f) * 32000))));
  return out;
}

}  // namespace

bool knownSound(const std::string& character) { return find(character) != nullptr; }

std::vector<uint8_t> synthSound(const Entry& e) {
  const Character* c = find(e.shape);
  if (!c) return {};
  uint32_t h = 2166136261u;
  for (unsigned char ch : e.name) h = (h ^ ch) * 16777619u;
  Voice v{{}, Noise{h}, float(h % 1000) / 1000.0f, e.argument()};
  c->fn(v);
  return wav(v.buf);
}

}  // namespace assetgen
