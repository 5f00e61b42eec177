/*
 * Composes tunes from a table of styles and encodes them as MIDI files. For each voice, a builder
 * turns the style's rhythm strings and chord progressions into notes; the lead alone draws random
 * numbers, from a generator seeded by the style, so a style gives the same tune each time. The
 * builders share one time grid, sixteenths counted from the start of the tune with 64 to each
 * letter of the form, and that keeps the voices together. Pitches are handled as scale steps and
 * become MIDI keys late, through scaleKey. The encoder then writes a head track with tempo and
 * metre, followed by one track per part.
 */
#include "music.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <random>

namespace assetgen::sound {

namespace {

// Rhythm strings have one character per sixteenth note of a bar (16) or of two bars (32):
//   lead, chords: 'x' starts a note, '-' holds it, '.' rests;
//   bass: 'R' root, 'O' root an octave up, 'F' fifth, '-' hold, '.' rest;
//   drums: 'X' accented hit, 'x' hit, '.' nothing.
struct Style {
  const char* name;
  double bpm;
  int key;  // the tonic of the lead's octave
  bool minor;
  // Counted from 0, as the program change byte carries them: 12 is the marimba, which lists
  // counting from 1 show as 13.
  int lead, chords, bass;  // General MIDI programs
  int sparkle;             // program of the arpeggio over the B phrases, -1 for none
  // 'B' selects progressionB and any other letter progressionA. "AABA" makes 16 bars, and its
  // three A phrases share one melody.
  const char* form;        // one letter per four-bar phrase
  int progressionA[4], progressionB[4];  // scale degree of each bar's chord, 0 = tonic
  // The first half serves bars 0 and 2 of a phrase, the second half bars 1 and 3.
  const char* leadRhythm;                // 32
  const char* chordRhythm;               // 16
  const char* bassLine;                  // 16
  struct Drum {
    int key;
    const char* pattern;  // 16
  } drums[4];
  uint32_t seed;
};

constexpr int kKick = 36, kRim = 37, kSnare = 38, kClap = 39, kClosedHat = 42, kOpenHat = 46, kTambourine = 54,
              kCowbell = 56, kHighBongo = 60, kLowBongo = 61, kHighConga = 63, kLowConga = 64, kShaker = 70;

// The position in this table is the style number composeTune takes, so reordering rows changes
// which tune a number gives.
constexpr Style kStyles[kTuneStyles] = {
    {"background: a bouncy marimba song", 112, 65, false, 12, 24, 32, 9, "AABA", {0, 3, 4, 0}, {5, 3, 1, 4},
     "x.x.x-x.x---x...x.x.x.x.x-----..", "x..x..x.x..x..x.", "R---..F.R---..O.",
     {{kKick, "x.......x......."}, {kRim, "....x.......x..."}, {kShaker, "x.xxx.xxx.xxx.xx"}, {kTambourine, "....x.......x..."}},
     11},
    {"disco", 124, 69, false, 62, 48, 33, 11, "AB", {0, 5, 3, 4}, {3, 4, 0, 4},
     "x-x.x.x-....x-x.x.x.x-x---....x.", "..x...x...x...x.", "R.O.R.O.R.O.R.O.",
     {{kKick, "X...x...X...x..."}, {kClap, "....x.......x..."}, {kOpenHat, "..x...x...x...x."}, {kClosedHat, "x...x...x...x..."}},
     21},
    {"pop rock", 132, 64, false, 80, 27, 34, -1, "AB", {0, 4, 5, 3}, {3, 0, 4, 4},
     "x.x.x.x.x-x-x---x.x.x.x.x---x...", "x-x-x-x-x-x-x-x-", "R.R.R.R.R.R.F.F.",
     {{kKick, "X......xx.x....."}, {kSnare, "....X.......X..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}, {kOpenHat, "..............x."}},
     31},
    {"samba", 104, 62, false, 56, 0, 32, 73, "AB", {0, 0, 4, 4}, {3, 3, 4, 0},
     "x..x..x.x-x..x..x..x..x.x---....", "x..x..x...x..x..", "R..F..R.R..F..O.",
     {{kKick, "x..x...xx..x...x"}, {kCowbell, "x.x..x.x.x..x.x."}, {kShaker, "xxxxxxxxxxxxxxxx"}, {kHighConga, "..x..xx...x..xx."}},
     41},
    {"funk", 96, 57, true, 7, 4, 36, -1, "AB", {0, 0, 3, 0}, {5, 6, 3, 4},
     "x.xx..x.x..x.x..x.x..xx.x--.x...", ".x..x..x.x..x..x", "R..OR..FR.O..RF.",
     {{kKick, "X..x..x...x..x.."}, {kSnare, "....X..x.x..X..."}, {kClosedHat, "xxxxxxxxxxxxxxxx"}, {kOpenHat, "..............x."}},
     51},
    {"electro", 140, 67, false, 81, 89, 38, 98, "AB", {0, 2, 3, 4}, {5, 3, 0, 4},
     "xxx.xxx.x.x.x---xxx.xxx.x.x.x---", "x---------------", "RRO.RRO.RRO.RRF.",
     {{kKick, "X...X...X...X..."}, {kClap, "....x.......x..."}, {kClosedHat, "..x...x...x...x."}, {kTambourine, "x.x.x.x.x.x.x.x."}},
     61},
    {"island", 116, 67, false, 114, 24, 35, 13, "AB", {0, 3, 4, 0}, {3, 4, 5, 4},
     "x.x..x.x..x.x...x.xx.x.x..x-----", "..x-..x-..x-..x-", "R...F.R...R.F.O.",
     {{kKick, "x.....x.x......."}, {kRim, "...x..x....x..x."}, {kHighBongo, "x..x..x.x..x..x."}, {kLowBongo, "..x..x...x..x..x"}},
     71},
};

// A plain loop, because std::strlen cannot be relied on in a constant expression.
constexpr size_t length(const char* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

// Every rhythm string spans its bars exactly.
constexpr bool wellFormed(const Style& s) {
  bool ok = length(s.leadRhythm) == 32 && length(s.chordRhythm) == 16 && length(s.bassLine) == 16 && length(s.form) > 0;
  for (const auto& d : s.drums) ok = ok && length(d.pattern) == 16;
  return ok;
}
// Runs during compilation. The builders index the strings with fixed bounds of 16 and 32, so a
// shorter one would be read past its end.
static_assert([] {
  for (const Style& s : kStyles)
    if (!wellFormed(s)) return false;
  return true;
}());

constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

// Rounds down where C++ division rounds towards zero: -1 by 7 gives -1, not 0. `b` must be
// positive.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The key of scale step `i` (0 = the style's tonic; 7 an octave up).
int scaleKey(const Style& s, int i) {
  // With key 65 in major, step 9 is 65 + 12 + 4 = 81 and step -1 is 65 - 12 + 11 = 64.
  const int* scale = s.minor ? kMinor : kMajor;
  return s.key + 12 * floorDiv(i, 7) + scale[((i % 7) + 7) % 7];
}

// True for the root, third and fifth of the triad in any octave. For degree 4 these include steps
// 1, 4, 6, 8 and 11.
bool isChordStep(int step, int degree) {
  const int d = ((step - degree) % 7 + 7) % 7;
  return d == 0 || d == 2 || d == 4;
}

// How long the note starting at `at` lasts, in sixteenths: through its holds.
int heldFor(const char* rhythm, int length, int at) {
  // Starts at 1 for the note itself, so "x---" gives 4. The bound ends a hold at the bar line when
  // callers pass a single bar.
  int n = 1;
  while (at + n < length && rhythm[at + n] == '-') ++n;
  return n;
}

// Turns sixteenths into beats. The factor 0.95 releases a note just before the next can start, so
// a repeated key sounds again. Velocity stays at 1 or more because MIDI reads a note-on with
// velocity 0 as a note-off.
void add(Part& p, int sixteenth, int sixteenths, int key, int velocity) {
  p.notes.push_back({sixteenth / 4.0, sixteenths / 4.0 * 0.95, key, std::clamp(velocity, 1, 127)});
}

// A four-bar melody over the phrase's chords that rises and falls in an arch: strong beats land
// on the chord note nearest the arch, the others step towards it, and the phrase ends on a chord note.
std::vector<std::pair<int, int>> melody(const Style& s, const int* progression, std::mt19937& rng) {
  std::vector<std::pair<int, int>> notes;  // (sixteenth, scale step)
  // Twelve steps span more than an octave, so every triad has a note in range and the search below
  // always finds one.
  constexpr int kLowest = 1, kHighest = 12;
  int step = 4 + int(rng() % 3);
  for (int bar = 0; bar < 4; ++bar) {
    const char* rhythm = s.leadRhythm + (bar % 2) * 16;
    for (int i = 0; i < 16; ++i) {
      // Holds and rests draw no random numbers, so changing a rhythm also shifts the draws behind
      // the later notes.
      if (rhythm[i] != 'x') continue;
      // Climbs from 5.5 at the start of the phrase to 9.5 at its middle, sixteenth 32, and sinks
      // back again.
      const float arch = 5.5f + 4.0f * std::sin(3.14159f * (bar * 16 + i) / 64.0f);
      const int target = int(std::lround(arch)) + int(rng() % 3) - 1;
      // Beats one and three are strong. So is the whole second half of the last bar, which makes
      // the closing note a chord note wherever the rhythm puts it.
      const bool strong = i % 8 == 0 || (bar == 3 && i >= 8);
      if (strong) {
        int best = step, bestDistance = 99;
        for (int c = kLowest; c <= kHighest; ++c) {
          // Nearness to the target counts double, nearness to the previous note once. On the tonic
          // chord, with step 5 and target 6, step 4 costs 5 and step 7 costs 4, so 7 wins.
          const int distance = std::abs(c - target) * 2 + std::abs(c - step);
          if (isChordStep(c, progression[bar]) && distance < bestDistance) best = c, bestDistance = distance;
        }
        step = best;
      } else {
        const int toward = target > step ? 1 : target < step ? -1 : 0;
        // Four of the eight entries are 0, so half of the weak notes simply move one step towards
        // the arch or stay on it.
        static constexpr int kWobble[] = {0, 0, 0, 1, -1, 2, -2, 0};
        step = std::clamp(step + toward + kWobble[rng() % 8], kLowest, kHighest);
      }
      notes.push_back({bar * 16 + i, step});
    }
  }
  return notes;
}

Part leadPart(const Style& s, std::mt19937& rng) {
  Part lead{0, s.lead, 100, 70, {}};
  // One melody per letter: a repeated letter replays its phrase and draws nothing more from the
  // generator.
  std::map<char, std::vector<std::pair<int, int>>> phrases;
  for (int p = 0; s.form[p]; ++p) {
    const char letter = s.form[p];
    const int* progression = letter == 'B' ? s.progressionB : s.progressionA;
    if (!phrases.count(letter)) phrases[letter] = melody(s, progression, rng);
    for (auto [at, step] : phrases[letter]) {
      // `at` counts from the start of the phrase, so at / 16 is its bar, and the bar's parity
      // picks the half melody used.
      const char* rhythm = s.leadRhythm + ((at / 16) % 2) * 16;
      add(lead, p * 64 + at, heldFor(rhythm, 16, at % 16), scaleKey(s, step), at % 4 == 0 ? 100 : 84);
    }
  }
  return lead;
}

Part chordPart(const Style& s) {
  Part chords{1, s.chords, 72, 44, {}};
  for (int p = 0; s.form[p]; ++p)
    for (int bar = 0; bar < 4; ++bar) {
      const int degree = (s.form[p] == 'B' ? s.progressionB : s.progressionA)[bar];
      for (int i = 0; i < 16; ++i) {
        if (s.chordRhythm[i] != 'x') continue;
        for (int tone = 0; tone < 3; ++tone) {
          // Each note is folded by itself into 56..67, which keeps successive chords close
          // together. In key 65 major, degree 0 gives 65, 69 and 72, folded to 65, 57 and 60.
          int key = scaleKey(s, degree + 2 * tone);
          while (key >= 68) key -= 12;
          while (key < 56) key += 12;
          add(chords, (p * 4 + bar) * 16 + i, heldFor(s.chordRhythm, 16, i), key, 76);
        }
      }
    }
  return chords;
}

Part bassPart(const Style& s) {
  Part bass{2, s.bass, 104, 64, {}};
  for (int p = 0; s.form[p]; ++p)
    for (int bar = 0; bar < 4; ++bar) {
      const int degree = (s.form[p] == 'B' ? s.progressionB : s.progressionA)[bar];
      // Two octaves below the lead's scale, and a third if that is still above 52. In key 69
      // major, degree 5 is 78, then 54, and ends at 42.
      const int root = scaleKey(s, degree) - 24 - (scaleKey(s, degree) - 24 > 52 ? 12 : 0);
      for (int i = 0; i < 16; ++i) {
        const char c = s.bassLine[i];
        if (c != 'R' && c != 'O' && c != 'F') continue;
        // The fifth is found through the scale, four steps up, so it stays in key even where it is
        // not seven semitones.
        const int key = c == 'O' ? root + 12 : c == 'F' ? root + (scaleKey(s, degree + 4) - scaleKey(s, degree)) : root;
        add(bass, (p * 4 + bar) * 16 + i, heldFor(s.bassLine, 16, i), key, i % 4 == 0 ? 110 : 92);
      }
    }
  return bass;
}

// Chord notes rising an octave above the chords, an eighth note each, through the B phrases.
Part sparklePart(const Style& s) {
  // The max only keeps the program number valid; without a sparkle the part stays empty and
  // composeTune drops it.
  Part sparkle{3, std::max(0, s.sparkle), 64, 90, {}};
  if (s.sparkle < 0) return sparkle;
  for (int p = 0; s.form[p]; ++p) {
    if (s.form[p] != 'B') continue;
    for (int bar = 0; bar < 4; ++bar)
      for (int i = 0; i < 16; i += 2) {
        static constexpr int kTones[] = {0, 2, 4, 7, 4, 2, 4, 7};  // scale steps above the chord's root
        add(sparkle, (p * 4 + bar) * 16 + i, 2, scaleKey(s, s.progressionB[bar] + kTones[i / 2]) + 12, i % 4 == 0 ? 70 : 56);
      }
  }
  return sparkle;
}

Part drumPart(const Style& s, int bars) {
  // Channel 9, counted from 0, is General MIDI's percussion channel, where a key selects an
  // instrument instead of a pitch.
  Part drums{9, 0, 100, 64, {}};
  for (int bar = 0; bar < bars; ++bar)
    for (const auto& d : s.drums)
      for (int i = 0; i < 16; ++i)
        if (d.pattern[i] == 'x' || d.pattern[i] == 'X') add(drums, bar * 16 + i, 1, d.key, d.pattern[i] == 'X' ? 112 : 80);
  return drums;
}

// MIDI's variable-length number: seven bits a byte, highest group first, with the top bit set on
// all but the last byte. 480 becomes 0x83 0x60.
void putVar(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t bytes[5];
  int n = 0;
  // Testing after the first pass makes 0 come out as one byte rather than none.
  do bytes[n++] = uint8_t(v & 0x7f), v >>= 7;
  while (v);
  while (n--) out.push_back(uint8_t(bytes[n] | (n ? 0x80 : 0)));
}
void put32be(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

struct Event {
  uint32_t tick;
  // Were a note-on sorted before the note-off of the same key and tick, the new note would be cut
  // at once.
  int order;  // note-offs before controls before note-ons at one tick
  std::vector<uint8_t> bytes;
};

std::vector<uint8_t> track(std::vector<Event> events, uint32_t end) {
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  std::vector<uint8_t> body;
  uint32_t now = 0;
  for (const Event& e : events) {
    // Times are stored as the distance from the previous event, which the sorting above keeps from
    // going negative.
    putVar(body, e.tick - now);
    now = e.tick;
    body.insert(body.end(), e.bytes.begin(), e.bytes.end());
  }
  // The end marker waits until `end`, leaving the last notes time to ring; if events run later, it
  // follows them directly.
  putVar(body, end > now ? end - now : 0);
  body.insert(body.end(), {0xff, 0x2f, 0x00});
  std::vector<uint8_t> chunk = {'M', 'T', 'r', 'k'};
  // The chunk length covers the body without its eight header bytes, so the body has to be
  // complete first.
  put32be(chunk, uint32_t(body.size()));
  chunk.insert(chunk.end(), body.begin(), body.end());
  return chunk;
}

}  // namespace

// A style number out of range is clamped to the first or last style.
Tune composeTune(int style) {
  const Style& s = kStyles[std::clamp(style, 0, kTuneStyles - 1)];
  std::mt19937 rng(s.seed);
  Tune tune;
  tune.bpm = s.bpm;
  tune.bars = int(std::strlen(s.form)) * 4;
  Part parts[] = {leadPart(s, rng), chordPart(s), bassPart(s), sparklePart(s), drumPart(s, tune.bars)};
  for (Part& p : parts)
    if (!p.notes.empty()) tune.parts.push_back(std::move(p));
  return tune;
}

std::vector<uint8_t> encodeMidi(const Tune& tune, double tailSeconds) {
  constexpr int kTicksPerBeat = 480;
  // The tail is converted from seconds to beats: 2 s at 120 bpm add 4 beats. A 16-bar tune takes
  // 64 * 480 = 30720 ticks before its tail.
  const uint32_t end = uint32_t((tune.bars * 4 + tailSeconds * tune.bpm / 60) * kTicksPerBeat);
  std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  out.push_back(0);
  // The head track counts as well, hence the + 1.
  out.push_back(uint8_t(tune.parts.size() + 1));
  out.push_back(kTicksPerBeat >> 8);
  out.push_back(kTicksPerBeat & 0xff);
  // MIDI gives tempo as microseconds per quarter note: 112 bpm becomes 535714, written in three
  // bytes.
  const uint32_t tempo = uint32_t(std::lround(60e6 / tune.bpm));
  auto head = track({{0, 1, {0xff, 0x51, 0x03, uint8_t(tempo >> 16), uint8_t(tempo >> 8), uint8_t(tempo)}},
                     {0, 1, {0xff, 0x58, 0x04, 4, 2, 24, 8}}},
                    end);
  out.insert(out.end(), head.begin(), head.end());
  for (const Part& p : tune.parts) {
    const uint8_t ch = uint8_t(p.channel);
    // Program, volume, pan, reverb and chorus all have order 1 at tick 0, so they take effect
    // before a first note there.
    std::vector<Event> events = {{0, 1, {uint8_t(0xc0 | ch), uint8_t(p.program)}},
                                 {0, 1, {uint8_t(0xb0 | ch), 7, uint8_t(p.volume)}},
                                 {0, 1, {uint8_t(0xb0 | ch), 10, uint8_t(p.pan)}},
                                 {0, 1, {uint8_t(0xb0 | ch), 91, 40}},
                                 {0, 1, {uint8_t(0xb0 | ch), 93, 20}}};
    for (const Note& n : p.notes) {
      // Both ends are rounded from absolute beats, so errors do not add up. A single sixteenth
      // spans 120 ticks and is released after 114.
      const uint32_t on = uint32_t(std::lround(n.beat * kTicksPerBeat));
      const uint32_t off = uint32_t(std::lround((n.beat + n.length) * kTicksPerBeat));
      events.push_back({on, 2, {uint8_t(0x90 | ch), uint8_t(n.key), uint8_t(n.velocity)}});
      events.push_back({off, 0, {uint8_t(0x80 | ch), uint8_t(n.key), 0}});
    }
    auto t = track(std::move(events), end);
    out.insert(out.end(), t.begin(), t.end());
  }
  return out;
}

}  // namespace assetgen::sound
