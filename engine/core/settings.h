#pragma once
// Stored settings: boolean, integer and text values by string key. Every write reaches the disk at once,
// atomically (a new file renamed over the old), so a crash leaves either the old or the new file.
#include <functional>
#include <map>
#include <string>

namespace eng {

class Settings {
 public:
  static Settings& get();

  // Opens (or creates) the store in the folder; a missing file means no values; an unreadable or
  // corrupt file is moved aside with a log line and the store starts empty.
  void open(const std::string& folder);
  const std::string& filePath() const { return path_; }

  bool getBool(const std::string& key, bool def = false) const;
  int getInt(const std::string& key, int def = 0) const;
  void setBool(const std::string& key, bool v);
  void setInt(const std::string& key, int v);
  // Text values (addresses and the like): `def` unless the key holds text.
  std::string getString(const std::string& key, const std::string& def = "") const;
  void setString(const std::string& key, const std::string& v);
  bool has(const std::string& key) const;

  // Observes every write (key, value as text), for traces.
  void setWriteHook(std::function<void(const std::string&, const std::string&)> hook) {
    hook_ = std::move(hook);
  }
  // The per-user data folder used when no folder is given.
  static std::string defaultFolder();

 private:
  struct Value {
    enum class Kind { Int, Bool, Text } kind = Kind::Int;
    int i = 0;
    std::string text;
  };
  void write();
  std::map<std::string, Value> values_;
  std::string path_;
  std::function<void(const std::string&, const std::string&)> hook_;
};

}  // namespace eng
