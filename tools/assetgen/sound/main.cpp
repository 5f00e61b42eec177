// soundgen: writes the sound files of the asset pack described by the manifest into a folder.
//   soundgen --manifest FILE --out DIR --espeak PROGRAM --fluidsynth PROGRAM --lame PROGRAM
//            --soundfont FILE [--soundfont-licence FILE] [--keys FILE] [--only NAME,NAME...] [--jobs N]
// With --keys, a file whose recipe (its manifest row, this program and the tools) is unchanged
// since the last run is kept as it is, so a manifest edit elsewhere costs nothing here.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "../manifest.h"
#include "../sounds.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

struct Options {
  // Left empty, `keys` has every selected sound made anew, `only` selects every sound row and
  // `licence` copies nothing.
  std::string manifest, out, keys, only, licence;
  SoundTools tools;
  int jobs = 0;
};

// Reads the arguments as pairs of flag and value. Each flag points at the string it fills, so a
// repeated flag keeps its last value. The result is false for an unknown flag or when a required
// value is still empty.
bool parse(int argc, char** argv, Options& o) {
  std::string jobs;
  std::map<std::string, std::string*> flags = {
      {"--manifest", &o.manifest},         {"--out", &o.out},
      {"--keys", &o.keys},                 {"--only", &o.only},
      {"--espeak", &o.tools.espeak},       {"--fluidsynth", &o.tools.fluidsynth},
      {"--lame", &o.tools.lame},           {"--soundfont", &o.tools.soundfont},
      {"--soundfont-licence", &o.licence}, {"--jobs", &jobs}};
  for (int i = 1; i + 1 < argc; i += 2) {
    auto f = flags.find(argv[i]);
    if (f == flags.end()) {
      std::fprintf(stderr, "soundgen: unknown option %s\n", argv[i]);
      return false;
    }
    *f->second = argv[i + 1];
  }
  // atoi gives 0 when --jobs is absent or not a number, and main then picks the count from the
  // hardware.
  o.jobs = std::atoi(jobs.c_str());
  return !o.manifest.empty() && !o.out.empty() && !o.tools.espeak.empty() && !o.tools.fluidsynth.empty() &&
         !o.tools.lame.empty() && !o.tools.soundfont.empty();
}

// FNV-1a with the running hash passed in, so that calls chain: hashing "a" and then "b" equals
// hashing "ab".
uint64_t fnv(uint64_t h, const std::string& s) {
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a sound's bytes depend on: this program (its recipes) and the tools it runs.
uint64_t generatorKey(const Options& o) {
  // Hashing the running executable means that a recipe changed in the code changes every key.
  uint64_t h = fnv(1469598103934665603ull, slurp("/proc/self/exe"));
  for (const std::string& tool : {o.tools.espeak, o.tools.fluidsynth, o.tools.lame, o.tools.soundfont}) {
    std::error_code ec;
    // A tool counts by its path and size, not its contents. The error_code form does not throw
    // when the file cannot be measured.
    h = fnv(h, tool + ":" + std::to_string(fs::file_size(tool, ec)));
  }
  return h;
}

// Only the row's shape and label count, so moving it to another line keeps its key. The tab keeps
// "ab" with "c" apart from "a" with "bc".
std::string entryKey(uint64_t generator, const Entry& e) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", (unsigned long long)fnv(generator, e.shape + "\t" + e.label));
  return hex;
}

// A file that does not exist yields an empty map, so a first run makes every sound. Lines without
// a tab are skipped.
std::map<std::string, std::string> readKeys(const std::string& path) {
  std::map<std::string, std::string> keys;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    auto tab = line.find('\t');
    if (tab != std::string::npos) keys[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return keys;
}

// Music first, speech next: the longest jobs start first so that the workers finish together.
int cost(const Entry& e) {
  const std::string c = e.painter();
  return c == "tune" ? 3 : c == "dance" ? 2 : c == "speech" ? 1 : 0;
}

}  // namespace

// Checks everything it can before the first write, then lets the workers make what is out of date
// and saves the keys once they have all joined. Exits with 2 for bad usage and 1 for a bad
// manifest, a missing soundfont or a failed sound.
int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: soundgen --manifest FILE --out DIR --espeak PROGRAM --fluidsynth PROGRAM --lame PROGRAM "
                 "--soundfont FILE [--soundfont-licence FILE] [--keys FILE] [--only NAME,NAME...] [--jobs N]\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  auto entries = readManifest(o.manifest, error);
  if (!entries) {
    std::fprintf(stderr, "soundgen: %s\n", error.c_str());
    return 1;
  }
  std::set<std::string> only;
  // `error` is borrowed here to hold each name, hence the clear below: the next loop appends to it
  // and takes any text in it as a failure.
  for (std::stringstream ss(o.only); std::getline(ss, error, ',');) only.insert(error);
  error.clear();
  std::vector<Entry> sounds;
  for (const Entry& e : *entries) {
    if (e.kind != "sound" || (!only.empty() && !only.count(e.name))) continue;
    std::string why;
    // Problems are collected rather than returned at once, so that one run reports every bad row.
    if (!knownSound(e, why)) error += "line " + std::to_string(e.line) + " " + e.name + ": " + why + "\n";
    sounds.push_back(e);
  }
  if (!error.empty()) {
    std::fprintf(stderr, "soundgen: %s", error.c_str());
    return 1;
  }
  if (!fs::exists(o.tools.soundfont)) {
    std::fprintf(stderr, "soundgen: missing %s (scripts/deps.sh installs it)\n", o.tools.soundfont.c_str());
    return 1;
  }

  std::error_code ec;
  fs::create_directories(o.out, ec);
  if (!o.licence.empty()) fs::copy_file(o.licence, fs::path(o.out) / "LICENSE-FluidR3_GM.txt", fs::copy_options::overwrite_existing, ec);
  const uint64_t generator = generatorKey(o);
  auto previous = o.keys.empty() ? std::map<std::string, std::string>{} : readKeys(o.keys);
  std::vector<Entry> todo;
  std::map<std::string, std::string> keys;
  for (const Entry& e : sounds) {
    // The key is entered before the sound exists; names that fail are erased again after the join.
    keys[e.name] = entryKey(generator, e);
    auto was = previous.find(e.name);
    // A matching key is not enough: a file deleted from the output folder has to be made again
    // too.
    if (was == previous.end() || was->second != keys[e.name] || !fs::exists(fs::path(o.out) / e.name)) todo.push_back(e);
  }
  std::stable_sort(todo.begin(), todo.end(), [](const Entry& a, const Entry& b) { return cost(a) > cost(b); });

  // hardware_concurrency may return 0, hence the lower bound: 0 gives 1 job, 6 gives 6 and 16
  // gives 8.
  const int jobs = o.jobs > 0 ? o.jobs : int(std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
  std::atomic<size_t> next{0};
  std::mutex lock;
  std::set<std::string> failed;
  auto worker = [&] {
    for (size_t i; (i = next++) < todo.size();) {
      const Entry& e = todo[i];
      // Process id and index together keep concurrent workers, and other running soundgen
      // processes, out of each other's scratch folders.
      const fs::path work = fs::temp_directory_path() / ("soundgen-" + std::to_string(::getpid()) + "-" + std::to_string(i));
      std::error_code wec;
      fs::create_directories(work, wec);
      std::vector<uint8_t> mp3;
      std::string err;
      bool ok = makeSound(e, o.tools, work.string(), mp3, err);
      if (ok) {
        std::ofstream out(fs::path(o.out) / e.name, std::ios::binary);
        ok = bool(out.write(reinterpret_cast<const char*>(mp3.data()), std::streamsize(mp3.size())));
        if (!ok) err = "cannot write the file";
      }
      fs::remove_all(work, wec);
      if (!ok) {
        // Guards `failed`, which all the workers share.
        std::lock_guard<std::mutex> g(lock);
        std::fprintf(stderr, "soundgen: %s: %s\n", e.name.c_str(), err.c_str());
        failed.insert(e.name);
      }
    }
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < jobs; ++i) threads.emplace_back(worker);
  for (auto& t : threads) t.join();

  if (!o.keys.empty()) {
    for (const std::string& name : failed) keys.erase(name);
    // After a full run, names that have left the manifest drop out, because `keys` holds current
    // rows only.
    for (const auto& [name, key] : previous)
      if (!keys.count(name) && !only.empty()) keys[name] = key;  // a partial run keeps the others' keys
    std::ofstream out(o.keys);
    for (const auto& [name, key] : keys) out << name << '\t' << key << '\n';
  }
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("soundgen: %zu of %zu sounds made in %s, %.2f s, %d jobs\n", todo.size(), sounds.size(), o.out.c_str(), secs, jobs);
  return failed.empty() ? 0 : 1;
}
