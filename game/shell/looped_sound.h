#pragma once
// The looped sound of a working tool (a brush, a shower, a scrubber): started once when the tool
// first works, kept by the scene and stopped explicitly when the tool is done or put back, and
// when the scene leaves.
class LoopedSound {
 public:
  // Starts the file looped at volume MUSIC unless a sound is already looping (or there is no
  // file); returns whether it started.
  bool start(const char* file);
  // Stops the sound if it is looping.
  void stop();
  bool playing() const { return playing_; }
  // The audio id of the sound last started (0 before any).
  int id() const { return id_; }

 private:
  int id_ = 0;
  bool playing_ = false;
};
