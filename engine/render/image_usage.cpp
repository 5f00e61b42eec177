/*
 * Carries the record of what was loaded under each tag from one process to another as text.
 * Writing walks the tags of the texture cache, then those of the audio engine. Reading sorts the
 * whole file into two maps before handing anything over, so a file refused halfway leaves both
 * receivers untouched.
 */
#include "engine/render/image_usage.h"

#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/sound_file.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace eng {

namespace {
constexpr const char* kHeader = "# playday image usage 1";

void reportOnce(const std::string& file, const std::string& why) {
  static std::mutex m;
  static std::set<std::string> reported;
  std::lock_guard<std::mutex> lock(m);
  // Keyed by file name alone: a second, different problem with the same file stays silent.
  if (!reported.insert(file).second) return;
  logWarning("image usage list %s: %s; scenes decode their images as they load them", file.c_str(), why.c_str());
}

// Refusing the empty string is what rejects a line with an empty tag or image. Bytes from 0x80 up
// pass, so UTF-8 names are accepted.
bool printable(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return false;
  return !s.empty();
}
}  // namespace

bool readImageUsage(const std::string& file) {
  const std::optional<std::string> text = Files::readText(file);
  if (!text) {
    reportOnce(file, "not found");
    return false;
  }
  std::istringstream in(*text);
  std::string line;
  if (!std::getline(in, line) || line != kHeader) {
    reportOnce(file, "no header line \"" + std::string(kHeader) + "\"");
    return false;
  }
  std::map<std::string, std::vector<std::string>> lists, sounds;
  for (int number = 2; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    // Without a tab, the whole line becomes the tag and the image stays empty, which the check
    // below refuses.
    const std::string tag = line.substr(0, tab);
    const std::string image = tab == std::string::npos ? "" : line.substr(tab + 1);
    if (!printable(tag) || !printable(image) || image.find('\t') != std::string::npos) {
      reportOnce(file, "line " + std::to_string(number) + " is not \"tag<TAB>image\"");
      return false;
    }
    (audio::isSoundName(image) ? sounds : lists)[tag].push_back(image);
  }
  TextureCache& cache = TextureCache::get();
  for (const auto& [tag, images] : lists) cache.expectUsage(tag, images);
  for (const auto& [tag, files] : sounds) AudioEngine::expectUsage(tag, files);
  return true;
}

bool writeImageUsage(const std::string& path) {
  std::ofstream out(path, std::ios::trunc);
  out << kHeader << "\n";
  const TextureCache& cache = TextureCache::get();
  for (const std::string& tag : cache.usageTags())
    for (const std::string& image : cache.usedUnder(tag)) out << tag << '\t' << image << '\n';
  for (const std::string& tag : AudioEngine::usageTags())
    for (const std::string& sound : AudioEngine::usedUnder(tag)) out << tag << '\t' << sound << '\n';
  // Closing flushes the buffered text, so a write that fails late still shows in the stream state
  // tested next.
  out.close();
  if (!out) {
    logError("image usage list %s: cannot be written", path.c_str());
    return false;
  }
  return true;
}

}  // namespace eng
