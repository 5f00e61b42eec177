#include "engine/core/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace eng {

namespace fs = std::filesystem;

Settings& Settings::get() {
  static Settings s;
  return s;
}

std::string Settings::defaultFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "playday").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "playday").string();
  return "playday-data";
}

void Settings::open(const std::string& folder) {
  values_.clear();
  std::error_code ec;
  fs::create_directories(folder, ec);
  path_ = (fs::path(folder) / "settings.json").string();
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;  // no file yet: no values
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    const std::string aside = path_ + ".corrupt";
    fs::rename(path_, aside, ec);
    logError("settings file %s is unreadable; moved aside to %s, starting with defaults", path_.c_str(),
             aside.c_str());
    return;
  }
  for (const auto& [key, v] : doc.items()) {
    if (v.is_boolean()) values_[key] = {Value::Kind::Bool, v.get<bool>() ? 1 : 0, {}};
    else if (v.is_number_integer()) values_[key] = {Value::Kind::Int, v.get<int>(), {}};
    else if (v.is_string()) values_[key] = {Value::Kind::Text, 0, v.get<std::string>()};
  }
}

bool Settings::has(const std::string& key) const { return values_.count(key) != 0; }

bool Settings::getBool(const std::string& key, bool def) const {
  auto it = values_.find(key);
  return it == values_.end() || it->second.kind == Value::Kind::Text ? def : it->second.i != 0;
}

int Settings::getInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  return it == values_.end() || it->second.kind == Value::Kind::Text ? def : it->second.i;
}

std::string Settings::getString(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  return it == values_.end() || it->second.kind != Value::Kind::Text ? def : it->second.text;
}

void Settings::setString(const std::string& key, const std::string& v) {
  values_[key] = {Value::Kind::Text, 0, v};
  write();
  if (hook_) hook_(key, v);
}

void Settings::setBool(const std::string& key, bool v) {
  values_[key] = {Value::Kind::Bool, v ? 1 : 0, {}};
  write();
  if (hook_) hook_(key, v ? "true" : "false");
}

void Settings::setInt(const std::string& key, int v) {
  values_[key] = {Value::Kind::Int, v, {}};
  write();
  if (hook_) hook_(key, std::to_string(v));
}

void Settings::write() {
  if (path_.empty()) return;
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, v] : values_) {
    switch (v.kind) {
      case Value::Kind::Bool: doc[key] = v.i != 0; break;
      case Value::Kind::Int: doc[key] = v.i; break;
      case Value::Kind::Text: doc[key] = v.text; break;
    }
  }
  const std::string text = doc.dump(1) + "\n";
  // A new file, flushed to disk, renamed over the old one: readers see one or the other.
  const std::string tmp = path_ + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    logError("cannot write settings file %s", tmp.c_str());
    return;
  }
  size_t done = 0;
  bool ok = true;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok || std::rename(tmp.c_str(), path_.c_str()) != 0) {
    logError("cannot write settings file %s", path_.c_str());
    ::unlink(tmp.c_str());
    return;
  }
  const std::string dir = fs::path(path_).parent_path().string();
  const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace eng
