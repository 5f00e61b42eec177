#pragma once
// The pack's music: tunes composed from a style (tempo, key, instruments, rhythm patterns) and
// written as a standard MIDI file for the General MIDI renderer.
#include <cstdint>
#include <vector>

namespace assetgen::sound {

struct Note {
  double beat, length;  // in beats from the start of the tune
  int key, velocity;
};

struct Part {
  int channel, program, volume, pan;  // channel 9 is the drum kit
  std::vector<Note> notes;
};

struct Tune {
  double bpm = 120;
  int bars = 8;  // of four beats
  std::vector<Part> parts;

  double seconds() const { return bars * 4 * 60.0 / bpm; }
};

// Style 0 is the background tune, 1..6 the dances of the poses.
constexpr int kTuneStyles = 7;
Tune composeTune(int style);

// A type-1 standard MIDI file; its end lies `tailSeconds` past the last bar so that notes ring out.
std::vector<uint8_t> encodeMidi(const Tune& tune, double tailSeconds);

}  // namespace assetgen::sound
