#pragma once
// The looped sound of a working tool (a brush, a shower, a scrubber): started once when the tool
// first works, kept by the scene and stopped explicitly when the tool is done or put back, and
// when the scene leaves.
class LoopedSound {
 public:
  // Starts the file looped at volume MUSIC unless a sound is already looping (or there is no
  // file); returns whether it started.
  bool start(const char* file);
  // Plays the file once and keeps its id in place of the loop's, so that stop() cuts it short (a
  // meal's sound when the scene is left while the girl still eats). A loop still playing is stopped.
  void playOnce(const char* file);
  // Stops the sound if it is looping or still playing once.
  void stop();
  // A loop started and not stopped (or a sound played once and not stopped).
  bool playing() const { return playing_; }
  // The audio id of the sound last started (0 before any).
  int id() const { return id_; }

 private:
  int id_ = 0;
  bool playing_ = false;
  bool looped_ = false;
};
