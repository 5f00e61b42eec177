#pragma once
// Asset files by the names the game uses, from one asset folder. Every request is reported to an
// optional observer (the asset checks and traces use it).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Files {
 public:
  static void setAssetRoot(const std::string& folder);
  static const std::string& assetRoot();
  // Full path of an asset name (absolute names are kept).
  static std::string fullPath(const std::string& name);
  static bool exists(const std::string& name);
  static std::optional<std::vector<uint8_t>> read(const std::string& name);
  static std::optional<std::string> readText(const std::string& name);

  // Loaders report each asset they were asked for and whether it loaded.
  static void reportAsset(const std::string& name, bool ok);
  using AssetObserver = std::function<void(const std::string& name, bool ok)>;
  static void setAssetObserver(AssetObserver obs);
};

}  // namespace eng
