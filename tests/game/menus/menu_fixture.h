#pragma once
// A headless world for the menu tests: the scripted host, an audio backend that records what the
// scenes do with sound, a fresh settings folder and the globals at their start values.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "engine/audio/audio.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/headless.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/platform/headless_audio.h"
#include "game/shell/globals.h"
#include "game/shell/host_bridge.h"
#include "host/scripted_host.h"

namespace menutest {

// A host call as "method" or "method(a,b,...)".
inline std::string Describe(const host::HostCallRecord& r) {
  std::string out = r.method;
  if (r.args.empty()) return out;
  out += "(";
  for (size_t i = 0; i < r.args.size(); ++i) {
    if (i) out += ",";
    out += r.args[i].kind == hostcall::Value::Kind::Text ? r.args[i].text : std::to_string(r.args[i].i);
  }
  return out + ")";
}

// The host call that shows (or, at size 0, hides) the icon ad on the design-space square.
inline std::string IconAdCall(float x, float y, float size) {
  const Lumadex::ScreenRect r = Lumadex::iconRect(x, y, size, size);
  return "showIconAd(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.width) +
         "," + std::to_string(r.height) + ")";
}

// The first node in the tree (depth first) showing the image.
inline eng::Node* FindByImage(eng::Node* root, const std::string& image) {
  if (!root) return nullptr;
  if (root->imageFile() == image) return root;
  for (const auto& c : root->children())
    if (eng::Node* n = FindByImage(c.get(), image)) return n;
  return nullptr;
}

// A point of the node's world box that lies in none of the other nodes' boxes (the scenes test
// their buttons in a fixed order, and placeholder images overlap); fails the test when there is none.
inline eng::Vec2 PointOnly(const eng::Node* target, std::initializer_list<const eng::Node*> others = {}) {
  const eng::Rect box = target->worldBoundingBox();
  constexpr int kSteps = 16;
  for (int i = 1; i < kSteps; ++i) {
    for (int j = 1; j < kSteps; ++j) {
      const eng::Vec2 p{box.minX() + box.size.width * static_cast<float>(i) / kSteps,
                        box.minY() + box.size.height * static_cast<float>(j) / kSteps};
      bool clear = true;
      for (const eng::Node* o : others) clear = clear && !(o && o->worldBoundingBox().containsPoint(p));
      if (clear) return p;
    }
  }
  ADD_FAILURE() << "no point of " << target->imageFile() << " is clear of the others";
  return box.origin;
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hostcall::install(&host);
    auto backend = std::make_unique<eng::HeadlessAudioBackend>();
    audio = backend.get();
    eng::AudioEngine::setBackend(std::move(backend));
    eng::Files::setAssetRoot(PLAYDAY_ASSET_DIR);
    eng::Settings::get().open(dataDir.string());
    eng::seedRandom(7);
    MUSIC = 1;
    musicID = 0;
    LEVEL_NO = 0;
    RSCENENO = 1;
    iPhone5 = false;
    WinSize = {1024, 768};
    lumaDexRewardListener = nullptr;
    musicID = eng::AudioEngine::play("TQD_200621_BGMusic.mp3", true, 1.0f);
    eng::Application::setUrlOpener([this](const std::string& url) {
      openedUrls.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    eng::Director::get().reset();
    hostcall::install(nullptr);
    eng::Application::setUrlOpener(nullptr);
  }

  // Runs a scene as the first one.
  void run(std::unique_ptr<eng::Scene> scene) { eng::Director::get().runWithScene(std::move(scene)); }
  static eng::Scene* scene() { return eng::Director::get().runningScene(); }
  static std::string current() { return scene() ? scene()->layerClassName() : "none"; }
  static eng::Node* find(const std::string& image) { return FindByImage(scene(), image); }
  template <class T>
  static T* layer() {
    eng::Scene* s = scene();
    return s && !s->children().empty() ? dynamic_cast<T*>(s->children().front().get()) : nullptr;
  }
  // The host calls made so far, from the given index on, described.
  std::vector<std::string> hostCalls(size_t from = 0) const {
    std::vector<std::string> out;
    const auto all = host.calls();
    for (size_t i = from; i < all.size(); ++i) out.push_back(Describe(all[i]));
    return out;
  }
  size_t hostCallCount() const { return host.calls().size(); }
  // Index of the first host call from `from` on that is described as `call`; hostCallCount() if none.
  size_t indexOfCall(const std::string& call, size_t from = 0) const {
    const auto all = hostCalls();
    for (size_t i = from; i < all.size(); ++i)
      if (all[i] == call) return i;
    return all.size();
  }
  // From now on musicSetAfter counts the host calls made before the music's volume was last set.
  void watchMusicVolume() {
    audio->setObserver([this](const eng::AudioCall& c) {
      if (c.op == "setVolume" && c.id == musicID) musicSetAfter = hostCallCount();
    });
  }
  size_t musicSetAfter = 0;
  int hostCount(const std::string& method) const { return static_cast<int>(host.count(method)); }

  // Audio calls of one kind on one file (empty file: any).
  int audioCount(const std::string& op, const std::string& file = "") const {
    int n = 0;
    for (const auto& c : audio->calls())
      if (c.op == op && (file.empty() || c.file == file)) ++n;
    return n;
  }
  // The id of the last play of the file, or 0.
  int lastPlayId(const std::string& file) const {
    int id = 0;
    for (const auto& c : audio->calls())
      if (c.op == "play" && c.file == file) id = c.id;
    return id;
  }

  eng::HeadlessRuntime rt;
  host::ScriptedHost host;
  eng::HeadlessAudioBackend* audio = nullptr;  // owned by the audio engine
  std::vector<std::string> openedUrls;
  test_support::TempFolder dataFolder{"menus"};
  std::filesystem::path dataDir = dataFolder.path();
};

}  // namespace menutest
