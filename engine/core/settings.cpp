/*
 * Holds the settings as one JSON object in memory and writes the whole object out on every set. A
 * set goes through store() and write(), which either writes the file itself or hands the finished
 * text to the writer thread. The thread works on that text and its path, passed over under the
 * mutex, and does not touch the values. Opening a folder first waits for earlier writes, then
 * loads the file or moves a bad one aside.
 */
#include "engine/core/settings.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include "engine/core/log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Used both to name temporary files and to find leftover ones, so the two must agree.
constexpr const char* kTemporaryMark = ".tmp";

// A writer's temporary file is "<file>.tmp<pid>"; the pid, or 0 for any other name.
long temporaryOwner(const std::string& name, const std::string& prefix) {
  // With the prefix "settings.json.tmp", "settings.json.tmp42" gives 42, while
  // "settings.json.tmp4x" and the bare prefix give 0.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
  long pid = 0;
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9' || pid > 1'000'000'000) return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  return pid;
}

// Signal 0 delivers nothing and only checks that the process exists; EPERM means it does, but
// belongs to another user.
bool processAlive(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

// The whole file, or nullopt with the reason.
std::optional<std::string> readFile(const std::string& path, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  char chunk[16384];
  // The last read fails for want of a full chunk but still delivers bytes: a file of 20000 gives
  // 16384, then 3616.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, size_t(in.gcount()));
    if (in.eof()) break;
  }
  // Reaching the end sets the fail bit as well, so a failure counts only without end of file.
  if (in.bad() || (!in.eof() && in.fail())) {
    why = "read error";
    return std::nullopt;
  }
  return text;
}

// The text as the file at `path`: a new file, flushed to disk, renamed over the old one, so
// readers see one or the other; logs a failure by the file's name.
bool writeAtomically(const std::string& path, const std::string& text) {
  // The pid keeps two running copies off each other's file, and the shared folder keeps the rename
  // within one file system.
  const std::string tmp = path + kTemporaryMark + std::to_string(::getpid());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    logError("cannot write settings file %s: %s", tmp.c_str(), std::strerror(errno));
    return false;
  }
  size_t done = 0;
  bool ok = true;
  while (done < text.size()) {
    // A write may take only part of the text, so the loop goes on from what was done; an
    // interrupted call is repeated.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // The data must be on disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  ok = ok && ::fsync(fd) == 0;
  // The close comes first in the expression so that the descriptor is released even after a
  // failure.
  ok = ::close(fd) == 0 && ok;
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    logError("cannot write settings file %s: %s", path.c_str(), std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  // Syncing the folder makes the rename itself last through a crash. Failure here is ignored, as
  // the new file is already in place.
  const std::string dir = fs::path(path).parent_path().string();
  const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool fitsInt(const nlohmann::json& v) {
  // Unsigned values are tested first: read as int64_t, 18446744073709551615 would become -1 and
  // seem to fit.
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max());
  if (!v.is_number_integer()) return false;
  const int64_t i = v.get<int64_t>();
  return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
}

}  // namespace

Settings& Settings::get() {
  static Settings s;
  return s;
}

// An empty variable counts as unset; with neither set, the folder is relative to the working
// directory.
std::string Settings::defaultFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "playday").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "playday").string();
  return "playday-data";
}

// Files with this process's own pid are removed too: open() flushes beforehand, so the writer has
// none in progress. An error while listing ends the search quietly.
void Settings::removeStaleTemporaries() const {
  const fs::path file(path_);
  const std::string prefix = file.filename().string() + kTemporaryMark;
  std::error_code ec;
  for (fs::directory_iterator it(file.parent_path().empty() ? "." : file.parent_path(), ec), end; !ec && it != end;
       it.increment(ec)) {
    const long pid = temporaryOwner(it->path().filename().string(), prefix);
    // Another running copy of the game may be writing its own; every other one is left over.
    if (pid == 0 || (pid != long(::getpid()) && processAlive(pid))) continue;
    std::error_code rm;
    fs::remove(it->path(), rm);
  }
}

bool Settings::moveAside(const std::string& why) {
  std::error_code ec;
  std::string aside = path_ + ".corrupt";
  // Tries ".corrupt", ".corrupt1", ".corrupt2" and so on. symlink_status does not follow links, so
  // a dangling link also counts as a taken name.
  for (int n = 1; fs::exists(fs::symlink_status(aside, ec)) && n < 1000; ++n) aside = path_ + ".corrupt" + std::to_string(n);
  fs::rename(path_, aside, ec);
  if (ec) {
    // Makes write() refuse from now on, until the next open().
    writable_ = false;
    logError("settings file %s is %s and cannot be moved aside (%s); it is left as it is and nothing is stored",
             path_.c_str(), why.c_str(), ec.message().c_str());
    return false;
  }
  logError("settings file %s is %s; moved aside to %s, starting with defaults", path_.c_str(), why.c_str(),
           aside.c_str());
  return true;
}

void Settings::open(const std::string& folder) {
  // Pending text belongs to the former path and must land before the file is read, as the same
  // folder may be opened again.
  flush();
  values_ = nlohmann::json::object();
  writable_ = true;
  std::error_code ec;
  fs::create_directories(folder, ec);
  path_ = (fs::path(folder) / "settings.json").string();
  removeStaleTemporaries();
  const auto status = fs::status(path_, ec);
  if (!fs::exists(status)) return;  // no file yet: no values
  if (!fs::is_regular_file(status)) {
    moveAside("not a regular file");
    return;
  }
  std::string why;
  const auto text = readFile(path_, why);
  if (!text) {
    moveAside("unreadable (" + why + ")");
    return;
  }
  // Parsing without exceptions gives a discarded value on bad text, an empty file included. A
  // valid array or number is refused too, since lookups by key need an object.
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    moveAside("not a settings object");
    return;
  }
  values_ = std::move(doc);
}

bool Settings::has(const std::string& key) const { return values_.contains(key); }

bool Settings::getBool(const std::string& key, bool def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (it->is_boolean()) return it->get<bool>();
  // Any integer other than 0 reads as true.
  if (it->is_number_integer()) return *it != 0;
  return def;
}

int Settings::getInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
  // A number outside int gives the default instead of a truncated value: 3000000000 returns def.
  return fitsInt(*it) ? int(it->get<int64_t>()) : def;
}

std::string Settings::getString(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  return it == values_.end() || !it->is_string() ? def : it->get<std::string>();
}

bool Settings::store(const std::string& key, nlohmann::json value, const std::string& shown) {
  // The value enters memory before the write, so it stays readable after a failure and goes out
  // with the next write that succeeds.
  values_[key] = std::move(value);
  if (!write()) return false;
  if (hook_) hook_(key, shown);
  return true;
}

bool Settings::setString(const std::string& key, const std::string& v) { return store(key, v, v); }
bool Settings::setBool(const std::string& key, bool v) { return store(key, v, v ? "true" : "false"); }
bool Settings::setInt(const std::string& key, int v) { return store(key, v, std::to_string(v)); }

bool Settings::write() {
  // Before open() there is no file to write, and sets return false without a log line.
  if (path_.empty()) return false;
  if (!writable_) {
    logError("settings file %s was not readable at start; the change lasts for this run only", path_.c_str());
    return false;
  }
  // Invalid UTF-8 in a text value would make dump() throw; with replace, the bad bytes become
  // replacement characters.
  std::string text = values_.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // handToWriter() moves the text out only when it succeeds, so after a false return it is still
  // whole for the direct write.
  if (background_ && handToWriter(text)) return true;
  return writeAtomically(path_, text);
}

bool Settings::handToWriter(std::string& text) {
  {
    std::lock_guard<std::mutex> lock(writerMutex_);
    if (!writer_.joinable()) {
      try {
        writer_ = std::thread([this] { writerLoop(); });
      } catch (const std::system_error&) {
        // No thread can be started (a build without threads): every set writes at once.
        logWarning("settings: no writer thread; %s is written as each value is set", path_.c_str());
        background_ = false;
        return false;
      }
    }
    // Replaces a text still waiting. Each text is the whole file, so skipping an older one loses
    // no value.
    pendingPath_ = path_;
    pendingText_ = std::move(text);
    pending_ = true;
  }
  writerWake_.raise();
  return true;
}

void Settings::writerLoop() {
  std::unique_lock<std::mutex> lock(writerMutex_);
  for (;;) {
    writerWake_.wait(lock, [this] { return pending_ || stopping_; });
    // Stopping ends the loop only when nothing is pending, so the last text is still written.
    if (!pending_) return;
    const std::string path = std::move(pendingPath_);
    const std::string text = std::move(pendingText_);
    pending_ = false;
    // pending_ is already false here, so this flag is what keeps flush() waiting during the write.
    // The lock is released meanwhile, and sets need not wait for the disk.
    writing_ = true;
    lock.unlock();
    const bool ok = writeAtomically(path, text);
    lock.lock();
    writing_ = false;
    // A failure is remembered through later successes until flush() reports it.
    failed_ = failed_ || !ok;
    writerIdle_.notify_all();
  }
}

// Returns at once when nothing was handed over. Each failure is told once, as the flag is cleared
// here.
bool Settings::flush() {
  std::unique_lock<std::mutex> lock(writerMutex_);
  writerIdle_.wait(lock, [this] { return !pending_ && !writing_; });
  const bool ok = !failed_;
  failed_ = false;
  return ok;
}

void Settings::writeInBackground(bool on) {
  background_ = on;
  if (!on) stopWriter();
}

void Settings::stopWriter() {
  {
    std::lock_guard<std::mutex> lock(writerMutex_);
    stopping_ = true;
  }
  writerWake_.raise();
  // The writer writes what is still pending before it stops.
  if (writer_.joinable()) writer_.join();
  // With the thread joined and the flag reset, a later set in background mode can start a new
  // writer.
  stopping_ = false;
}

// Destroying a std::thread that is still joinable would terminate the program.
Settings::~Settings() { stopWriter(); }

}  // namespace eng
