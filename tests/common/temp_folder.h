#pragma once
// A folder of one test's own, made fresh under the system's temporary folder and removed with
// everything in it when the object goes. Its name is unique (mkdtemp), so two runs of the suite
// at once, repeated or shuffled runs, and the leftovers of a killed run never meet in it.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace test_support {

class TempFolder {
 public:
  // `tag` names the folder for whoever finds it ("playday-<tag>-XXXXXX"); letters, digits, '-'.
  explicit TempFolder(const std::string& tag = "test") {
    std::string pattern = (std::filesystem::temp_directory_path() / ("playday-" + tag + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder " + pattern);
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace test_support
