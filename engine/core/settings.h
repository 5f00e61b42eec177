#pragma once
// Stored settings: boolean, integer and text values by string key. Every write reaches the disk
// atomically (a new file renamed over the old), so a crash leaves either the old or the new file;
// by default at once, or, for a program whose frames must not wait for the disk, on a writer
// thread (writeInBackground). Values the game does not read (other keys, other types, numbers
// beyond an int) are kept as written.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/core/wake_signal.h"

namespace eng {

class Settings {
 public:
  static Settings& get();

  // Opens (or creates) the store in the folder; a missing file means no values; an unreadable or
  // corrupt file is moved aside with a log line and the store starts empty. Temporary files that
  // a killed writer left behind are removed. A bad file that cannot be moved aside is never
  // overwritten: the store then keeps its values for this run only.
  void open(const std::string& folder);
  const std::string& filePath() const { return path_; }

  bool getBool(const std::string& key, bool def = false) const;
  int getInt(const std::string& key, int def = 0) const;
  // Each set is true once the value is on disk; false (with a log line) when the write failed,
  // and the value then lasts for this run only. The write hook sees only stored values.
  // Writing in background, a set is true once the value is kept for this run and handed to the
  // writer (the hook sees it then); a failed write is logged by the writer and flush() tells it.
  bool setBool(const std::string& key, bool v);
  bool setInt(const std::string& key, int v);
  // Text values (addresses and the like): `def` unless the key holds text.
  std::string getString(const std::string& key, const std::string& def = "") const;
  bool setString(const std::string& key, const std::string& v);
  bool has(const std::string& key) const;

  // Observes every write (key, value as text), for traces.
  void setWriteHook(std::function<void(const std::string&, const std::string&)> hook) {
    hook_ = std::move(hook);
  }
  // The per-user data folder used when no folder is given.
  static std::string defaultFolder();

  // On: sets hand the file's new text to a writer thread (the same atomic write, flushed to disk)
  // and return at once; a newer text replaces one not yet written. Off (the default): every set
  // writes before it returns. Switching off writes what is pending and ends the writer thread.
  void writeInBackground(bool on);
  bool writesInBackground() const { return background_; }
  // Waits until every text handed to the writer is written; false when a background write failed
  // since the last flush. open() and the destructor flush.
  bool flush();
  ~Settings();

 private:
  Settings() = default;
  bool store(const std::string& key, nlohmann::json value, const std::string& shown);
  bool write();
  // Gives the text to the writer thread, started on first use; false when no thread can be
  // started, and writing in background is then off.
  bool handToWriter(std::string& text);
  void writerLoop();
  void stopWriter();
  void removeStaleTemporaries() const;
  bool moveAside(const std::string& why);
  nlohmann::json values_ = nlohmann::json::object();
  std::string path_;
  bool writable_ = true;
  std::function<void(const std::string&, const std::string&)> hook_;

  // The writer thread's hand-over: the newest text not yet written and the file it goes to.
  bool background_ = false;
  std::mutex writerMutex_;
  WakeSignal writerWake_;  // raised by the frames: see WakeSignal
  std::condition_variable writerIdle_;
  std::thread writer_;
  std::string pendingPath_, pendingText_;
  bool pending_ = false, writing_ = false, stopping_ = false, failed_ = false;
};

}  // namespace eng
