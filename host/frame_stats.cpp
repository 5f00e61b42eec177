/*
 * Collects per-frame timings under the scene they ran in, reduces them to percentiles and worst
 * cases, and prints them as a text report. Scenes are stored as visits that mark where they start
 * in one flat list of frames; summarise walks those ranges, setting frames that built a scene
 * apart from play frames. The functions at the end read the process's memory figures from Linux's
 * /proc.
 */
#include "host/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace host {

namespace {

// Frame times of one kind, with the scene of the worst.
struct Series {
  std::vector<double> values;
  // Below any real time, so that even a first frame of 0 ms records its scene.
  double worst = -1;
  std::string worstScene;

  void add(double ms, const std::string& scene) {
    values.push_back(ms);
    // A strict comparison keeps the earliest scene among equal worst times.
    if (ms > worst) {
      worst = ms;
      worstScene = scene;
    }
  }
  // Nearest rank: the smallest value with at least q of the values at or below it.
  double percentile(double q) const {
    // Needs values sorted, which spread does first. With 10 values, q 0.5 gives rank 5 and index
    // 4, and q 0.99 gives ceil(9.9) = 10 and index 9. The clamp keeps the rank within the list.
    if (values.empty()) return 0;
    const auto rank = static_cast<size_t>(std::ceil(q * double(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
  }
  // Sorts in place, which loses the order of the frames; worst and its scene were noted in add and
  // don't depend on it. An empty series reports 0, not the starting -1.
  FrameSpread spread() {
    std::sort(values.begin(), values.end());
    return {percentile(0.5), percentile(0.9), percentile(0.99), std::max(worst, 0.0), worstScene};
  }
};

struct SceneSeries {
  Series logic, backend;
};

// The buffer holds 255 characters and longer text is cut, so this is for single rows; the
// multi-row mapping list is appended to the report directly.
std::string line(const char* format, auto... args) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

std::string spreadRow(const char* label, const FrameSpread& s) {
  return line("  %-20s %8.2f %8.2f %8.2f %8.2f  (%s)\n", label, s.p50, s.p90, s.p99, s.worst, s.worstScene.c_str());
}

// The `count` slowest by logic + draw list, slowest first (the earlier of equal ones first).
void keepSlowest(std::vector<NotedFrame>& frames, size_t count) {
  auto slower = [](const NotedFrame& a, const NotedFrame& b) { return a.frame.logicMs > b.frame.logicMs; };
  std::stable_sort(frames.begin(), frames.end(), slower);
  if (frames.size() > count) frames.resize(count);
}

}  // namespace

// A visit records the index its first frame will get. Its end isn't stored: it is the start of the
// next visit, or the end of the list.
void FrameLog::enterScene(std::string name, double peakMB) {
  visits_.push_back({std::move(name), frames_.size(), peakMB});
}

void FrameLog::add(const FrameSample& frame) {
  // Gives frames that come before any scene a visit to belong to, so that the visits cover the
  // list from index 0.
  if (visits_.empty()) enterScene("none");
  frames_.push_back(frame);
}

RunFigures FrameLog::summarise() const {
  RunFigures run;
  run.frames = frames_.size();
  Series logic, backend, whole, builds, uploads, input;
  std::map<std::string, size_t> sceneIndex;
  std::vector<SceneSeries> perScene;
  // Finds a scene's index or appends the scene. run.scenes and perScene grow together, so one
  // index serves both, and repeated visits to a name share an entry. An index is returned because
  // a reference could dangle when the vector grows.
  auto sceneOf = [&](const std::string& name) -> size_t {
    const auto [it, added] = sceneIndex.emplace(name, run.scenes.size());
    if (added) {
      run.scenes.push_back({});
      run.scenes.back().name = name;
      perScene.emplace_back();
    }
    return it->second;
  };
  for (size_t k = 0; k < visits_.size(); ++k) {
    const Visit& visit = visits_[k];
    // With visits starting at 0 and 3 and 10 frames in all, the ranges are 0 to 2 and 3 to 9. Two
    // visits with the same start leave the first one empty.
    const size_t end = k + 1 < visits_.size() ? visits_[k + 1].firstFrame : frames_.size();
    const size_t at = sceneOf(visit.name);
    ++run.scenes[at].visits;
    run.scenes[at].peakAtEntryMB = std::max(run.scenes[at].peakAtEntryMB, visit.peakMB);
    for (size_t i = visit.firstFrame; i < end; ++i) {
      const FrameSample& f = frames_[i];
      // Input work is summed before the test below, so it covers building frames as well as play
      // frames.
      run.inputDecodes += f.inputDecodes;
      run.inputSoundDecodes += f.inputSoundDecodes;
      run.inputSoundDecodeMs += f.inputSoundDecodeMs;
      run.worstInputSoundDecodeMs = std::max(run.worstInputSoundDecodeMs, f.inputSoundDecodeMs);
      // The last frame before a new visit is the one that built the new scene. With visits at 0
      // and 3, frame 2 is charged to the second scene's build, and the continue keeps it out of
      // the play figures, where it would distort the percentiles. The final visit has no such
      // frame.
      if (k + 1 < visits_.size() && i + 1 == end) {
        const std::string& next = visits_[k + 1].name;
        // sceneOf may append to run.scenes, so this reference is taken after the call and used
        // just here; the index in at stays valid.
        SceneFigures& built = run.scenes[sceneOf(next)];
        built.worstBuildMs = std::max(built.worstBuildMs, f.logicMs);
        builds.add(f.logicMs, next);
        ++run.buildFrames;
        run.buildDecodes += f.decodes;
        run.buildSoundDecodes += f.soundDecodes;
        continue;
      }
      // Holds every play frame for now; keepSlowest trims the list after the walk.
      run.slowestLogic.push_back({f, visit.name});
      logic.add(f.logicMs, visit.name);
      input.add(f.inputMs, visit.name);
      backend.add(f.backendMs, visit.name);
      whole.add(f.logicMs + f.backendMs, visit.name);
      uploads.add(f.uploadMs, visit.name);
      run.playUploads += f.uploads;
      run.playUploadBytes += f.uploadBytes;
      run.playUploadMs += f.uploadMs;
      perScene[at].logic.add(f.logicMs, visit.name);
      perScene[at].backend.add(f.backendMs, visit.name);
      ++run.scenes[at].frames;
      run.scenes[at].decodes += f.decodes;
      run.playDecodes += f.decodes;
      run.playSoundDecodes += f.soundDecodes;
      run.playSoundDecodeMs += f.soundDecodeMs;
      if (f.soundDecodeMs > run.worstSoundDecodeMs) {
        run.worstSoundDecodeMs = f.soundDecodeMs;
        run.worstSoundDecodeScene = visit.name;
      }
    }
  }
  keepSlowest(run.slowestLogic, RunFigures::kNotedFrames);
  run.logic = logic.spread();
  run.input = input.spread();
  run.backend = backend.spread();
  run.whole = whole.spread();
  run.upload = uploads.spread();
  // Builds need no percentiles, so the series is read directly; max turns the -1 of a run without
  // builds into 0.
  run.worstBuildMs = std::max(builds.worst, 0.0);
  run.worstBuildScene = builds.worstScene;
  for (size_t i = 0; i < run.scenes.size(); ++i) {
    // Per-scene series are sorted here, once all visits to the scene have been gathered.
    const FrameSpread l = perScene[i].logic.spread(), b = perScene[i].backend.spread();
    SceneFigures& s = run.scenes[i];
    s.p99LogicMs = l.p99;
    s.worstLogicMs = l.worst;
    s.p99BackendMs = b.p99;
    s.worstBackendMs = b.worst;
  }
  return run;
}

std::string formatReport(const ReplayFacts& facts, const RunFigures& run) {
  std::string out = line("replay of %s in a window: renderer %s, %d x %d pixels, vsync off, %s\n",
                         facts.script.c_str(), facts.renderer.c_str(), facts.width, facts.height,
                         facts.paced ? "60 frames a second" : "unpaced");
  out += line("frames %zu (%.1f s of game time) in %.1f s, %zu of them building a scene\n", run.frames,
              facts.gameSeconds, facts.wallSeconds, run.buildFrames);
  out += line("peak resident memory (VmHWM) %.0f MB\n", facts.peakResidentMB);
  // The whole section is left out when no resident sample was taken. Anonymous memory is what is
  // not file-backed, and the rest is what the known items don't explain: 300 MB resident with 120
  // file-backed and 100 known gives 180 anonymous and a rest of 80. Unused textures are not added
  // to known, being part of the backend figure.
  if (const MemoryBreakdown& m = facts.atPeak; m.residentMB > 0) {
    const double known = m.textureBackendMB + m.textureHeldMB + m.textureWaitingMB + m.soundMB;
    out += line("memory at the highest resident sample (t %.2f s, %s): %.1f MB = %.1f file-backed + %.1f anonymous\n",
                m.time, m.scene.c_str(), m.residentMB, m.fileMB, m.residentMB - m.fileMB);
    out += line("  texture pixels in the backend %.1f MB (cached images nothing holds: %.1f MB)\n", m.textureBackendMB,
                m.textureUnusedMB);
    out += line("  texture pixels and files the cache holds %.1f MB, decoded and waiting %.1f MB\n", m.textureHeldMB,
                m.textureWaitingMB);
    out += line("  decoded sounds %.1f MB; the rest of the anonymous memory %.1f MB\n", m.soundMB,
                m.residentMB - m.fileMB - known);
  }
  if (!facts.largestMappings.empty()) out += "largest resident mappings at the end, MB:\n" + facts.largestMappings;
  out += line("images decoded on the main thread: %llu in play frames, %llu in scene-building frames\n",
              static_cast<unsigned long long>(run.playDecodes), static_cast<unsigned long long>(run.buildDecodes));
  // The last two strings of the bracket are empty when no scene was noted, which drops the comma
  // as well.
  out += line("sounds decoded on the main thread: %llu in play frames (%.1f ms in all, worst frame %.2f ms%s%s), "
              "%llu in scene-building frames\n",
              static_cast<unsigned long long>(run.playSoundDecodes), run.playSoundDecodeMs, run.worstSoundDecodeMs,
              run.worstSoundDecodeScene.empty() ? "" : ", ", run.worstSoundDecodeScene.c_str(),
              static_cast<unsigned long long>(run.buildSoundDecodes));
  // Decimal megabytes, unlike the /proc figures below, which divide by 1024.
  out += line("textures uploaded in play frames: %llu, %.0f MB in %.0f ms\n",
              static_cast<unsigned long long>(run.playUploads), double(run.playUploadBytes) / 1e6, run.playUploadMs);
  out += line("play frames, ms %14s %8s %8s %8s  (scene of the worst)\n", "p50", "p90", "p99", "worst");
  out += spreadRow("logic + draw list", run.logic);
  out += spreadRow("backend + present", run.backend);
  out += spreadRow("whole frame", run.whole);
  out += spreadRow("of it uploads", run.upload);
  out += spreadRow("before it (input)", run.input);
  out += line("before frames (the script's touches and keys, which a window handles with the frame's step): "
              "%llu sounds decoded (%.1f ms, worst %.2f ms), %llu images decoded\n",
              static_cast<unsigned long long>(run.inputSoundDecodes), run.inputSoundDecodeMs, run.worstInputSoundDecodeMs,
              static_cast<unsigned long long>(run.inputDecodes));
  out += line("worst scene build (logic + draw list) %.2f ms (%s)\n", run.worstBuildMs, run.worstBuildScene.c_str());
  out += "slowest play frames by logic + draw list (game time: logic / backend ms, decodes, uploads, scene):\n";
  for (const NotedFrame& n : run.slowestLogic)
    out += line("  t %8.3f s: %7.2f / %6.2f ms, %u decoded, %u uploaded in %.2f ms, %s\n", n.frame.time, n.frame.logicMs,
                n.frame.backendMs, n.frame.decodes, n.frame.uploads, n.frame.uploadMs, n.scene.c_str());
  out += "per scene: play frames in ms, build: the frame that built it, peak: VmHWM in MB when entered\n";
  // The column widths repeat those of the rows below; change both together.
  out += line("  %-20s %6s %7s %9s %9s %9s %9s %9s %7s %6s\n", "scene", "visits", "frames", "logic p99", "worst",
              "backend99", "worst", "build", "decodes", "peak");
  for (const SceneFigures& s : run.scenes)
    out += line("  %-20s %6zu %7zu %9.2f %9.2f %9.2f %9.2f %9.2f %7llu %6.0f\n", s.name.c_str(), s.visits, s.frames,
                s.p99LogicMs, s.worstLogicMs, s.p99BackendMs, s.worstBackendMs, s.worstBuildMs,
                static_cast<unsigned long long>(s.decodes), s.peakAtEntryMB);
  return out;
}

// statm counts in pages, so they are scaled by the system's page size: 25600 pages of 4096 bytes
// are 100 MB. On failure the outputs are left untouched.
bool residentNowMB(double* resident, double* fileBacked) {
  std::ifstream in("/proc/self/statm");
  unsigned long long size = 0, pages = 0, shared = 0;
  if (!(in >> size >> pages >> shared)) return false;
  const double pageMB = double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
  *resident = double(pages) * pageMB;
  *fileBacked = double(shared) * pageMB;
  return true;
}

// Each mapping in smaps is a header line followed by "Key: value" lines, so the name from the last
// header applies to the Rss line after it.
std::string largestMappings(size_t count) {
  std::ifstream in("/proc/self/smaps");
  std::map<std::string, double> byName;  // MB
  std::string name = "[anonymous]";
  for (std::string text; std::getline(in, text);) {
    std::istringstream fields(text);
    std::string first;
    fields >> first;
    if (first == "Rss:") {
      double kb = 0;
      fields >> kb;
      // Adds up, because one file is often mapped in several pieces and the unnamed mappings share
      // a single entry.
      byName[name] += kb / 1024.0;
    } else if (first.find('-') != std::string::npos && first.find(':') == std::string::npos) {
      // A mapping's first line: range, perms, offset, device, inode, then the path if any.
      std::string perms, offset, device, inode, path;
      fields >> perms >> offset >> device >> inode;
      std::getline(fields, path);
      // The path is padded with spaces. If there is nothing else, npos erases the whole string and
      // the mapping counts as anonymous.
      path.erase(0, path.find_first_not_of(' '));
      name = path.empty() ? "[anonymous]" : path;
    }
  }
  std::vector<std::pair<double, std::string>> sorted;
  for (const auto& [n, mb] : byName) sorted.emplace_back(mb, n);
  // Sorting through reverse iterators puts the largest first; size leads the pair so that it
  // decides the order.
  std::sort(sorted.rbegin(), sorted.rend());
  std::string out;
  for (size_t i = 0; i < sorted.size() && i < count; ++i)
    out += line("  %-60s %7.1f\n", sorted[i].second.c_str(), sorted[i].first);
  return out;
}

double peakResidentMB() {
  std::ifstream in("/proc/self/status");
  // strtod skips the blanks after the 6-character label and stops at the unit: 204800 kB becomes
  // 200 MB. Without the line the result is 0.
  for (std::string text; std::getline(in, text);)
    if (text.rfind("VmHWM:", 0) == 0) return std::strtod(text.c_str() + 6, nullptr) / 1024.0;
  return 0;
}

// Writing 5 makes Linux reset VmHWM to the current resident size, so later peaks count from here.
// A failed write goes unreported, and the old peak then stands.
void resetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace host
