#include "effects.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace assetgen::sound {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTau = 2 * kPi;

float midi(float note) { return 440.0f * std::pow(2.0f, (note - 69) / 12); }

// Zero-delay state-variable filter; `band` has unity gain at its centre.
struct Filter {
  float s1 = 0, s2 = 0, low = 0, band = 0, high = 0;
  void run(float x, float centre, float q) {
    const float g = std::tan(kPi * std::clamp(centre, 20.0f, kRate * 0.45f) / kRate), k = 1 / q;
    const float a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
    const float v3 = x - s2, v1 = a1 * s1 + a2 * v3, v2 = s2 + a2 * s1 + a3 * v3;
    s1 = 2 * v1 - s1;
    s2 = 2 * v2 - s2;
    low = v2;
    band = k * v1;
    high = x - k * v1 - v2;
  }
};

// A mono buffer that effects write into. A loop buffer wraps: whatever rings past its end is
// added onto its start, so events anywhere in the loop repeat seamlessly.
struct Synth {
  std::vector<float> buf;
  uint32_t state;
  bool loop = false;

  Synth(double seconds, uint32_t seed, bool looped) : buf(size_t(seconds * kRate), 0.0f), state(seed | 1), loop(looped) {}

  float random() {  // 0..1
    state = state * 1664525u + 1013904223u;
    return float(state >> 8) / 16777216.0f;
  }
  float noise() { return random() * 2 - 1; }
  float between(float a, float b) { return a + (b - a) * random(); }
  double seconds() const { return double(buf.size()) / kRate; }

  void put(size_t i, float v) {
    if (loop) buf[i % buf.size()] += v;
    else if (i < buf.size()) buf[i] += v;
  }

  // A tone from t0 for d seconds, gliding exponentially from f0 to f1, with an attack in seconds
  // and an exponential decay rate; `bright` adds odd harmonics.
  void tone(float t0, float d, float f0, float f1, float amp, float attack, float decay, int harmonics = 1) {
    const size_t a = size_t(t0 * kRate), n = size_t(d * kRate);
    float phase = 0;
    for (size_t i = 0; i < n; ++i) {
      const float t = float(i) / kRate, u = float(i) / n;
      phase += kTau * f0 * std::pow(f1 / f0, u) / kRate;
      const float env = std::min(1.0f, t / std::max(attack, 1e-4f)) * std::exp(-decay * t) * std::min(1.0f, (1 - u) * 20);
      float s = 0;
      for (int h = 1; h <= harmonics; h += 2) s += std::sin(phase * h) / h;
      put(a + i, amp * env * s);
    }
  }

  // A bell: inharmonic partials that die away at their own rates.
  void bell(float t0, float f, float amp, float length) {
    static constexpr float kRatio[] = {1.0f, 2.0f, 2.76f, 4.07f, 5.4f};
    static constexpr float kLevel[] = {1.0f, 0.5f, 0.35f, 0.2f, 0.12f};
    for (int p = 0; p < 5; ++p) tone(t0, length, f * kRatio[p], f * kRatio[p], amp * kLevel[p], 0.002f, 3.0f + 2.5f * p);
  }

  // Noise through two band filters in a row (steep sides, so that a band sounds like its
  // material rather than like white noise).
  float banded(Filter& a, Filter& b, float centre, float q) {
    a.run(noise(), centre, q);
    b.run(a.band, centre, q);
    return b.band;
  }

  // Band-passed noise from t0 for d seconds; centre(u), q and level(u) over u in 0..1.
  void hiss(float t0, float d, float amp, const std::function<float(float)>& centre, float q,
            const std::function<float(float)>& level) {
    const size_t a = size_t(t0 * kRate), n = size_t(d * kRate);
    Filter f1, f2;
    for (size_t i = 0; i < n; ++i) {
      const float u = float(i) / n;
      put(a + i, amp * level(u) * banded(f1, f2, centre(u), q));
    }
  }

  // A short filtered click: an impulse ringing through a resonant band.
  void click(float t0, float centre, float q, float amp, float decay) {
    const size_t a = size_t(t0 * kRate), n = size_t(std::min(0.2f, 8 / decay) * kRate);
    Filter f;
    for (size_t i = 0; i < n; ++i) {
      const float t = float(i) / kRate;
      const float x = (i < 24 ? noise() : 0.0f) + 0.3f * noise() * std::exp(-decay * 3 * t);
      f.run(x, centre, q);
      put(a + i, amp * std::exp(-decay * t) * f.band * 3);
    }
  }

  // A steady noise bed over the whole loop: rendered past the end and cross-faded into the start.
  void bed(float amp, float centre, float q, const std::function<float(float)>& level) {
    const size_t n = buf.size(), fade = std::min(n / 4, size_t(0.2 * kRate));
    Filter f1, f2;
    std::vector<float> run(n + fade);
    for (size_t i = 0; i < run.size(); ++i) run[i] = amp * level(float(i % n) / n) * banded(f1, f2, centre, q);
    for (size_t i = 0; i < fade; ++i) {
      const float u = (i + 0.5f) / fade;
      run[i] = run[i] * std::sin(u * kPi / 2) + run[n + i] * std::cos(u * kPi / 2);
    }
    for (size_t i = 0; i < n; ++i) buf[i] += run[i];
  }

  // A water drop: a tone rising fast as the bubble closes.
  void drop(float t0, float f, float amp) { tone(t0, 0.08f, f, f * 2.4f, amp, 0.001f, 45); }

  // A sand grain: a tiny click in the high band.
  void grain(float t0, float amp) { click(t0, between(2500, 7000), 3, amp, between(400, 900)); }
};

float arch(float u) { return std::sin(u * kPi); }
float fall(float u) { return 1 - u; }

// One-shot effects.
void eClick(Synth& s, int) {  // buttons: a bright filtered click with a small wooden body
  s.click(0, s.between(2200, 3200), 6, 0.9f, 90);
  s.tone(0, 0.05f, 700, 520, 0.35f, 0.0005f, 70);
}
void ePop(Synth& s, int) {  // a bubbly pop
  s.tone(0, 0.14f, s.between(260, 360), 1100, 0.8f, 0.002f, 22, 3);
  s.click(0, 1800, 2, 0.3f, 200);
}
void eChime(Synth& s, int arg) {  // completion: a rising arpeggio of bells; 1 is the longer fanfare
  static constexpr int kChords[][4] = {{0, 4, 7, 12}, {0, 7, 12, 16}, {0, 4, 9, 12}, {0, 5, 9, 12}, {-5, 0, 4, 7}, {0, 2, 4, 7}};
  const int* chord = kChords[size_t(s.random() * 6) % 6];
  const float root = 76 + std::floor(s.random() * 5), gap = s.between(0.07f, 0.11f);
  if (arg == 1) {  // the level-complete fanfare
    for (int i = 0; i < 6; ++i) s.bell(i * 0.08f, midi(root - 12 + chord[i % 4] + 12 * (i / 4)), 0.25f, 1.2f);
    for (int i = 0; i < 4; ++i) s.bell(0.5f, midi(root + chord[i]), 0.18f, 1.1f);
    s.hiss(0.45f, 1.0f, 0.05f, [](float) { return 9000.0f; }, 1.5f, fall);
    return;
  }
  for (int i = 0; i < 4; ++i) s.bell(i * gap, midi(root + chord[i]), 0.3f, float(s.seconds()) - i * gap);
}
void eSweep(Synth& s, int arg) {  // entries rise, exits fall: swept noise with a gliding tone
  const bool up = arg == 0;
  s.hiss(0, 0.48f, 0.9f, [up](float u) { return 250 * std::pow(14.0f, up ? u : 1 - u); }, 2.5f,
         [up](float u) { return std::sin(std::pow(up ? u : 1 - u, 0.7f) * kPi * 0.5f + 0.1f) * std::min(1.0f, (1 - u) * 12); });
  s.tone(0.02f, 0.45f, up ? 220 : 880, up ? 880 : 220, 0.18f, 0.15f, 2);
}
void eZoom(Synth& s, int arg) {  // pop-ups growing (up) and shrinking (down): a springy slide
  const bool up = arg == 0;
  const float a = up ? 280 : 1300, b = up ? 1300 : 280;
  s.tone(0, 0.3f, a, b, 0.55f, 0.01f, 4, 3);
  s.hiss(0, 0.3f, 0.25f, [a, b](float u) { return a * std::pow(b / a, u) * 2; }, 3, arch);
}
void eMunch(Synth& s, int) {  // eating: chew after chew, wet squelches with a soft bite
  for (int i = 0; i < 6; ++i) {
    const float t = i * 0.26f + s.between(0, 0.04f), top = s.between(900, 1500);
    s.hiss(t, 0.15f, 1.0f, [top](float u) { return 300 + top * std::sin(u * kPi) * (1 - 0.5f * u); }, 4,
           [](float u) { return std::min(1.0f, u * 12) * (1 - u); });
    s.tone(t, 0.08f, 140, 90, 0.35f, 0.004f, 35);
    s.click(t + 0.01f, 2500, 2, 0.15f, 150);
  }
}
void eGulp(Synth& s, int) {  // drinking: gulps, each a resonant glug
  for (int i = 0; i < 6; ++i) {
    const float t = i * 0.32f, f = s.between(180, 240);
    s.tone(t, 0.12f, f, f * 2.2f, 0.7f, 0.01f, 18, 3);
    s.hiss(t, 0.12f, 0.4f, [f](float u) { return f * 3 * (1 + u); }, 5, arch);
  }
}
void eChop(Synth& s, int) {  // the knife: a sharp cut and a thud on the board
  s.click(0, 3500, 3, 0.7f, 120);
  s.tone(0.004f, 0.12f, 190, 110, 0.9f, 0.001f, 30);
  s.click(0.004f, 850, 9, 0.5f, 45);
  s.hiss(0, 0.05f, 0.3f, [](float u) { return 5000 - 3000 * u; }, 1, fall);
}
void eSnip(Synth& s, int) {  // tweezers: two metal ticks
  s.click(0, s.between(4200, 5200), 14, 0.7f, 120);
  s.click(0.035f, s.between(5600, 6600), 14, 0.5f, 140);
}
void eDrip(Synth& s, int) {  // a drop and its smaller echo
  s.drop(0, s.between(500, 650), 0.9f);
  s.drop(0.13f, s.between(800, 950), 0.35f);
}
void eSquirt(Synth& s, int) {  // sauce: a squelchy squirt
  s.hiss(0, 0.35f, 1.0f, [](float u) { return 1600 - 1200 * u + 300 * std::sin(u * 40); }, 5,
         [](float u) { return std::min(1.0f, u * 15) * (1 - u) * (0.7f + 0.3f * std::sin(u * 60)); });
  s.tone(0, 0.2f, 120, 70, 0.3f, 0.01f, 10);
}
void eSpray(Synth& s, int) {  // an aerosol puff
  s.hiss(0, 0.6f, 0.9f, [](float) { return 6500.0f; }, 0.8f, [](float u) { return std::min(1.0f, u * 25) * std::pow(1 - u, 0.6f); });
}
void eSand(Synth& s, int) {  // grains pouring and settling
  const float d = float(s.seconds());
  for (int i = 0; i < 320; ++i) {
    const float u = std::pow(s.random(), 1.6f);
    s.grain(u * (d - 0.05f), 0.35f * (1 - u) * s.between(0.3f, 1));
  }
  s.hiss(0, d, 0.25f, [](float) { return 1800.0f; }, 0.7f, [](float u) { return std::min(1.0f, u * 10) * (1 - u); });
}

// Loops: made on a wrapping buffer, so the last sample runs on into the first.
void lWater(Synth& s, int) {  // a shower or a pouring stream: a rush with droplets
  s.bed(0.5f, 2200, 0.6f, [](float) { return 1.0f; });
  s.bed(0.25f, 600, 1.2f, [](float u) { return 0.8f + 0.2f * std::sin(u * kTau * 3); });
  for (int i = 0; i < 105; ++i) s.drop(s.between(0, float(s.seconds())), s.between(700, 2200), s.between(0.05f, 0.18f));
}
void lPour(Synth& s, int) {  // a liquid pouring: low gurgles in a stream
  s.bed(0.35f, 900, 1.0f, [](float) { return 1.0f; });
  for (int i = 0; i < 24; ++i) {
    const float t = s.between(0, float(s.seconds())), f = s.between(250, 500);
    s.tone(t, 0.1f, f, f * 1.8f, s.between(0.2f, 0.4f), 0.005f, 25);
  }
}
void lSand(Synth& s, int) {  // sand or sugar pouring: a steady rain of grains
  s.bed(0.2f, 3500, 0.8f, [](float) { return 1.0f; });
  for (int i = 0; i < int(450 * s.seconds()); ++i) s.grain(s.between(0, float(s.seconds())), s.between(0.05f, 0.25f));
}
// Strokes back and forth: `per` strokes over the loop through a band of noise.
void strokes(Synth& s, int per, float low, float high, float q, float amp) {
  const float d = float(s.seconds()), len = d / per;
  for (int k = 0; k < per; ++k) {
    const bool forth = k % 2 == 0;
    s.hiss(k * len, len * 1.1f, amp, [=](float u) { return forth ? low + (high - low) * u : high - (high - low) * u; }, q,
           [](float u) { return std::pow(std::sin(u * kPi), 0.6f); });
  }
}
void lBrush(Synth& s, int) {  // bristles: bright strokes with a crackle
  strokes(s, 6, 2500, 4500, 1.2f, 0.8f);
  for (int i = 0; i < 450; ++i) s.click(s.between(0, float(s.seconds())), s.between(4000, 8000), 4, s.between(0.02f, 0.08f), 600);
}
void lRub(Synth& s, int) {  // a towel, sponge or scrubber: soft, low strokes
  s.bed(0.15f, 1200, 0.7f, [](float) { return 1.0f; });
  strokes(s, 4, 700, 1500, 0.9f, 0.9f);
}
void lSmear(Synth& s, int) {  // cream or lipstick: a creamy squish
  strokes(s, 3, 350, 700, 2.0f, 0.8f);
  for (int i = 0; i < 9; ++i) {
    const float t = s.between(0, float(s.seconds()));
    s.hiss(t, 0.12f, 0.5f, [](float u) { return 500 + 900 * std::sin(u * kPi); }, 4, arch);
  }
}
void lMotor(Synth& s, int arg) {  // 0 a mixer, 1 a hair dryer (more air), 2 a grinder (crunch)
  const float d = float(s.seconds());
  const float f = std::round((arg == 1 ? 180.0f : 95.0f + 20 * s.random()) * d) / d;  // whole cycles per loop
  const size_t n = s.buf.size();
  Filter body;
  for (size_t pass = 0; pass < 2; ++pass)  // the second pass settles the filter before writing
    for (size_t i = 0; i < n; ++i) {
      const float t = float(i) / kRate;
      float saw = 0;
      for (int h = 1; h <= 12; ++h) saw += std::sin(kTau * f * h * t) / h;
      body.run(saw, 900, 0.8f);
      if (pass) s.buf[i] += 0.35f * body.low * (0.9f + 0.1f * std::sin(kTau * (4 / d) * t));
    }
  s.bed(arg == 1 ? 0.9f : 0.25f, arg == 1 ? 2500 : 1500, 0.5f, [](float) { return 1.0f; });
  if (arg == 2)
    for (int i = 0; i < int(250 * d); ++i) s.click(s.between(0, d), s.between(1500, 4000), 3, s.between(0.05f, 0.2f), 300);
}
void lTick(Synth& s, int) {  // a clock: tick and tock, two a second
  const int ticks = int(std::round(s.seconds() * 2));
  for (int i = 0; i < ticks; ++i) {
    const float t = 0.1f + i * 0.5f;  // away from the seam, which wraps anyway
    s.click(t, i % 2 ? 2300 : 3100, 12, 0.9f, 70);
    s.click(t + 0.003f, 1100, 6, 0.3f, 90);
  }
}
void lSizzle(Synth& s, int) {  // hot hair tools: steam hiss with a crackle
  s.bed(0.5f, 5500, 0.6f, [](float u) { return 0.85f + 0.15f * std::sin(u * kTau * 2); });
  for (int i = 0; i < 240; ++i) s.click(s.between(0, float(s.seconds())), s.between(3000, 7000), 5, s.between(0.05f, 0.2f), 500);
}
void lSnip(Synth& s, int) {  // scissors: snip after snip
  const int snips = int(std::round(s.seconds() * 3));
  for (int i = 0; i < snips; ++i) {
    const float t = 0.1f + float(i) / 3;
    s.hiss(t, 0.05f, 0.5f * s.between(0.8f, 1.0f), [](float u) { return 6000 - 2000 * u; }, 1.5f, fall);
    s.click(t + 0.045f, s.between(4700, 5300), 16, 0.8f, 110);
  }
}
void lComb(Synth& s, int) {  // a comb through hair: strokes of fine teeth
  const float d = float(s.seconds());
  for (int k = 0; k < 6; ++k)
    for (int i = 0; i < 45; ++i) {
      const float u = i / 45.0f;
      s.click(0.1f + k * d / 6 + u * 0.45f, s.between(5000, 8000), 6, 0.25f * std::sin(u * kPi), 700);
    }
  strokes(s, 6, 3000, 4000, 1.0f, 0.25f);
}

struct Recipe {
  const char* character;
  void (*make)(Synth&, int);
  int kind;        // passed to `make`, plus the manifest's argument
  float seconds;   // a loop's period
  bool loop;
  float peak;
  float fadeIn = 0.0005f, fadeOut = 0.01f;  // one-shots only
};

constexpr Recipe kRecipes[] = {
    {"click", eClick, 0, 0.09f, false, 0.8f},         {"pop", ePop, 0, 0.18f, false, 0.8f},
    {"chime", eChime, 0, 1.6f, false, 0.8f},          {"whoosh-in", eSweep, 0, 0.5f, false, 0.7f},
    {"whoosh-out", eSweep, 1, 0.5f, false, 0.7f},     {"zoom-in", eZoom, 0, 0.32f, false, 0.7f},
    {"zoom-out", eZoom, 1, 0.32f, false, 0.7f},       {"munch", eMunch, 0, 1.7f, false, 0.8f},
    {"gulp", eGulp, 0, 2.0f, false, 0.8f},            {"chop", eChop, 0, 0.3f, false, 0.85f},
    {"snip", eSnip, 0, 0.15f, false, 0.8f},           {"drip", eDrip, 0, 0.3f, false, 0.8f},
    {"squirt", eSquirt, 0, 0.4f, false, 0.8f},        {"spray", eSpray, 0, 0.65f, false, 0.7f},
    {"sand", eSand, 0, 0.8f, false, 0.75f},
    // Pours and the mixer run once, swelling in and dying away.
    {"pour", lPour, 0, 2.5f, false, 0.55f, 0.15f, 0.5f},
    {"pour-sand", lSand, 0, 2.0f, false, 0.5f, 0.15f, 0.5f},
    {"motor-run", lMotor, 0, 3.5f, false, 0.5f, 0.3f, 0.6f},
    {"loop-water", lWater, 0, 3.0f, true, 0.55f},
    {"loop-sand", lSand, 0, 3.0f, true, 0.5f},        {"loop-brush", lBrush, 0, 3.0f, true, 0.55f},
    {"loop-rub", lRub, 0, 3.0f, true, 0.55f},         {"loop-smear", lSmear, 0, 3.0f, true, 0.55f},
    {"loop-motor", lMotor, 0, 3.0f, true, 0.5f},      {"loop-tick", lTick, 0, 2.0f, true, 0.7f},
    {"loop-sizzle", lSizzle, 0, 3.0f, true, 0.5f},    {"loop-snip", lSnip, 0, 2.0f, true, 0.6f},
    {"loop-comb", lComb, 0, 3.0f, true, 0.55f},
};

const Recipe* find(const std::string& character) {
  for (const Recipe& r : kRecipes)
    if (character == r.character) return &r;
  return nullptr;
}

}  // namespace

bool knownEffect(const std::string& character) { return find(character) != nullptr; }
bool isLoopEffect(const std::string& character) { return find(character) && find(character)->loop; }

Pcm synthEffect(const std::string& character, int argument, uint32_t seed) {
  Pcm pcm;
  const Recipe* r = find(character);
  if (!r) return pcm;
  Synth s(r->seconds, seed, r->loop);
  r->make(s, r->kind + argument);
  pcm.samples = std::move(s.buf);
  normalise(pcm, r->peak);
  if (!r->loop) fadeEnds(pcm, r->fadeIn, r->fadeOut);
  return pcm;
}

}  // namespace assetgen::sound
