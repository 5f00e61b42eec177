#pragma once
// A headless world for the menu tests: a host that records every call by method name and answers
// queries from a script, an audio backend that records what the scenes do with sound, a fresh
// settings folder and the globals at their start values.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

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
#include "game/shell/host_call.h"

namespace menutest {

// Records calls as "name" or "name(a,b,...)" and answers queries through per-method scripts.
class RecordingHost : public hostcall::HostCalls {
 public:
  using Answer = std::function<hostcall::Value()>;

  hostcall::MethodId findStaticMethod(std::string_view classPath, std::string_view method,
                                      std::string_view signature) override {
    methods_.push_back({std::string(classPath), std::string(method), std::string(signature)});
    return methods_.size();
  }
  hostcall::Value callStatic(hostcall::MethodId id, const hostcall::Args& args) override {
    const std::string& name = methods_.at(id - 1).name;
    std::string entry = name;
    if (!args.empty()) {
      entry += "(";
      for (size_t i = 0; i < args.size(); ++i) {
        if (i) entry += ",";
        entry += args[i].kind == hostcall::Value::Kind::Text ? args[i].text : std::to_string(args[i].i);
      }
      entry += ")";
    }
    calls.push_back(entry);
    auto it = answers.find(name);
    return it == answers.end() ? hostcall::Value::none() : it->second();
  }

  // The host answers "YES" to this query.
  void answerYes(const std::string& method) {
    answers[method] = [] { return hostcall::Value::ofText("YES"); };
  }
  // Calls of one method so far.
  int count(const std::string& method) const {
    int n = 0;
    for (const auto& c : calls)
      if (c == method || c.rfind(method + "(", 0) == 0) ++n;
    return n;
  }
  // The calls made since the given index, for checking an order.
  std::vector<std::string> since(size_t from) const {
    return {calls.begin() + static_cast<long>(std::min(from, calls.size())), calls.end()};
  }

  std::vector<std::string> calls;
  std::map<std::string, Answer> answers;

 private:
  struct Found {
    std::string classPath, name, signature;
  };
  std::vector<Found> methods_;
};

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
    dataDir = std::filesystem::temp_directory_path() /
              ("playday_menus_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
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
    std::filesystem::remove_all(dataDir);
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
  RecordingHost host;
  eng::HeadlessAudioBackend* audio = nullptr;  // owned by the audio engine
  std::vector<std::string> openedUrls;
  std::filesystem::path dataDir;
};

}  // namespace menutest
