#pragma once
// Parsed asset data (particle configurations, skeletons) kept by key, immutable and shared: the
// files are read and parsed once, and every later request shares the result while the files stay
// as they were (same size and modification time). The director's purge empties every such cache
// (before the textures, which the data may hold), and a change of the asset folder starts it afresh.
#include <sys/stat.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/files.h"

namespace eng {

template <class T>
class ParsedCache {
 public:
  ParsedCache() {
    Director::get().addEarlyPurgeHook([this] { entries_.clear(); });
  }
  ParsedCache(const ParsedCache&) = delete;
  ParsedCache& operator=(const ParsedCache&) = delete;

  // The cached value for `key`, or null (also when one of its files changed since).
  std::shared_ptr<const T> find(const std::string& key) {
    if (root_ != Files::assetRoot()) {
      entries_.clear();
      root_ = Files::assetRoot();
    }
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    for (const FileStamp& f : it->second.files) {
      if (!f.unchanged()) {
        entries_.erase(it);
        return nullptr;
      }
    }
    return it->second.value;
  }
  // Keeps `value` under `key`, valid while the asset files `files` stay as they are now.
  void store(const std::string& key, std::shared_ptr<const T> value, std::initializer_list<std::string> files) {
    Entry e{std::move(value), {}};
    for (const std::string& f : files) e.files.push_back(FileStamp::of(Files::fullPath(f)));
    entries_[key] = std::move(e);
  }
  size_t size() const { return entries_.size(); }
  void clear() { entries_.clear(); }

 private:
  struct FileStamp {
    std::string path;
    off_t size = -1;
    timespec modified{};
    static FileStamp of(std::string path) {
      FileStamp s{std::move(path)};
      struct stat st {};
      if (::stat(s.path.c_str(), &st) == 0) {
        s.size = st.st_size;
        s.modified = st.st_mtim;
      }
      return s;
    }
    bool unchanged() const {
      struct stat st {};
      if (::stat(path.c_str(), &st) != 0) return size < 0;
      return st.st_size == size && st.st_mtim.tv_sec == modified.tv_sec && st.st_mtim.tv_nsec == modified.tv_nsec;
    }
  };
  struct Entry {
    std::shared_ptr<const T> value;
    std::vector<FileStamp> files;
  };
  std::string root_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace eng
