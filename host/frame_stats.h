#pragma once
// Figures of a script replayed in a window, frame by frame: the game's own time (the director's
// step and building the draw list), the backend's (submitting the draw list, presenting it, and
// every texture upload of the frame, also those made inside the step when prepared images are
// handed over) and the images decoded inside the frame. The frame
// before the running scene changes is the one that built the next scene: it is counted as that
// scene's build, apart from play.
#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct FrameSample {
  double logicMs = 0;    // director step + draw list, uploads left out
  double backendMs = 0;  // submission + present + uploads
  uint32_t decodes = 0;  // images decoded on the main thread within the frame
  double time = 0;       // game time at the frame's end (where it is in the script)
  uint32_t uploads = 0;  // textures uploaded within the frame
  double uploadMs = 0;   // their time (part of backendMs)
  uint64_t uploadBytes = 0;
  uint32_t soundDecodes = 0;  // sounds decoded on the main thread within the frame
  double soundDecodeMs = 0;   // their time (part of logicMs)
  // Before the frame, since the last one ended: the script's touches and keys (which a window
  // handles at the start of a frame, with the step) and the driver's own reading of its lines.
  double inputMs = 0;
  uint32_t inputDecodes = 0, inputSoundDecodes = 0;  // images, sounds decoded meanwhile
  double inputSoundDecodeMs = 0;
};

// One of the slowest play frames, to find in the script.
struct NotedFrame {
  FrameSample frame;
  std::string scene;
};

// Nearest-rank percentiles and the worst frame, with the scene it played in.
struct FrameSpread {
  double p50 = 0, p90 = 0, p99 = 0, worst = 0;
  std::string worstScene;
};

struct SceneFigures {
  std::string name;
  size_t visits = 0;
  size_t frames = 0;  // play frames over all visits
  double p99LogicMs = 0, worstLogicMs = 0, p99BackendMs = 0, worstBackendMs = 0;
  double worstBuildMs = 0;  // the logic time of the worst frame that built it (0: never built)
  uint64_t decodes = 0;     // in its play frames
  double peakAtEntryMB = 0; // the process's peak resident memory when it was entered (its build
                            // included), the highest of its visits
};

struct RunFigures {
  size_t frames = 0, buildFrames = 0;
  FrameSpread logic, backend, whole, input;  // play frames
  double worstBuildMs = 0;
  std::string worstBuildScene;
  uint64_t playDecodes = 0, buildDecodes = 0;
  uint64_t playSoundDecodes = 0, buildSoundDecodes = 0;
  double playSoundDecodeMs = 0, worstSoundDecodeMs = 0;  // worst: one play frame's
  std::string worstSoundDecodeScene;
  uint64_t inputDecodes = 0, inputSoundDecodes = 0;  // between frames (all of them)
  double inputSoundDecodeMs = 0, worstInputSoundDecodeMs = 0;
  uint64_t playUploads = 0, playUploadBytes = 0;
  double playUploadMs = 0;
  FrameSpread upload;  // upload time of the play frames
  std::vector<SceneFigures> scenes;  // in the order first shown
  // The slowest play frames by logic + draw list, slowest first (at most kNotedFrames).
  std::vector<NotedFrame> slowestLogic;
  static constexpr size_t kNotedFrames = 10;
};

class FrameLog {
 public:
  // Frames added from now on play in `name` (a new visit, even of the same scene); `peakMB` is the
  // peak resident memory so far.
  void enterScene(std::string name, double peakMB = 0);
  void add(const FrameSample& frame);
  size_t size() const { return frames_.size(); }
  RunFigures summarise() const;

 private:
  struct Visit {
    std::string name;
    size_t firstFrame;
    double peakMB;
  };
  std::vector<Visit> visits_;
  std::vector<FrameSample> frames_;
};

// What the process's memory was made of at one moment, in MB.
struct MemoryBreakdown {
  double residentMB = 0;
  double fileMB = 0;            // file-backed and shared pages (libraries, shared memory)
  double textureBackendMB = 0;  // texture pixels handed to the backend (in the process for a
                                // software backend such as Mesa's llvmpipe)
  double textureUnusedMB = 0;   // pixels of cached images nothing holds (here or in the backend)
  double textureHeldMB = 0;     // pixels and undecoded files the texture cache holds itself
  double textureWaitingMB = 0;  // decoded on the workers, waiting for the backend
  double soundMB = 0;           // decoded sounds
  double time = 0;              // game time
  std::string scene;
};

// What the report says about the run besides its frames.
struct ReplayFacts {
  std::string script, renderer;
  int width = 0, height = 0;
  double gameSeconds = 0, wallSeconds = 0, peakResidentMB = 0;
  bool paced = true;  // at the frame interval (else as fast as frames are drawn)
  MemoryBreakdown atPeak;  // when the resident memory was highest (residentMB 0: not known)
  std::string largestMappings;  // at the end, the mappings holding most resident memory
};
std::string formatReport(const ReplayFacts& facts, const RunFigures& run);

// This process's resident and file-backed resident memory now (from /proc/self/statm), in MB;
// false where it cannot be read.
bool residentNowMB(double* resident, double* fileBacked);
// The `count` files (or kinds of anonymous mapping) holding most of this process's resident
// memory now, one "  NAME  RSS MB" line each (from /proc/self/smaps); empty where unreadable.
std::string largestMappings(size_t count);

// This process's resident memory high-water mark (VmHWM) in MB; 0 where it cannot be read.
double peakResidentMB();
// Starts a new high-water mark at the present resident memory (where the system allows it).
void resetPeakResident();

}  // namespace host
