#pragma once
// Parsed asset data (particle configurations, skeletons) kept by file name, immutable and shared:
// a file is read and parsed once, and every later request shares the result. The director's
// purge empties every such cache (before the textures, which the data may hold), and a change of
// the asset folder starts a cache afresh.
#include <memory>
#include <string>
#include <unordered_map>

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

  // The cached value for `key`, or null.
  std::shared_ptr<const T> find(const std::string& key) {
    if (root_ != Files::assetRoot()) {
      entries_.clear();
      root_ = Files::assetRoot();
    }
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : it->second;
  }
  void store(const std::string& key, std::shared_ptr<const T> value) { entries_[key] = std::move(value); }
  size_t size() const { return entries_.size(); }
  void clear() { entries_.clear(); }

 private:
  std::string root_;
  std::unordered_map<std::string, std::shared_ptr<const T>> entries_;
};

}  // namespace eng
