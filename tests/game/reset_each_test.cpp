// Every game test starts and ends on the same shared state, whatever ran before it and in which
// order: the game's globals, the observers of the element factory, the files and the settings, the
// installed host, the URL opener, the audio backend, the random engine and the stored settings
// (an empty folder of their own).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/temp_folder.h"
#include "engine/audio/audio.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/platform/headless_audio.h"
#include "game/shell/globals.h"
#include "game/shell/host_call.h"
#include "game/toolkit/generator.h"
#include "game/toolkit/hint_rows.h"
#include "game/shell/shell_fixture.h"

namespace {

// The stored settings every test starts from: a folder of this run's own, emptied before and
// after each test and removed when the program ends.
std::filesystem::path SettingsFolder() {
  static const test_support::TempFolder run("game-tests");
  return run / "settings";
}

void ResetSharedState() {
  eng::Director::get().reset();
  testing_shell::resetGlobals();
  Gen.setHintObserver({});
  hint::DropSpares();
  eng::Files::setAssetObserver({});
  eng::Files::setAssetRoot(PLAYDAY_ASSET_DIR);
  hostcall::install(nullptr);
  eng::Application::setUrlOpener(nullptr);
  eng::Application::setTargetPlatform(eng::Platform::Linux);
  eng::AudioEngine::setBackend(std::make_unique<eng::HeadlessAudioBackend>());
  eng::seedRandom(1);
  eng::Settings::get().setWriteHook(nullptr);
  eng::Settings::get().writeInBackground(false);  // a launched game turns it on
  std::filesystem::remove_all(SettingsFolder());
  eng::Settings::get().open(SettingsFolder().string());
}

class ResetEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { ResetSharedState(); }
  void OnTestEnd(const ::testing::TestInfo&) override { ResetSharedState(); }
};

// Registered while the test program starts, before any test runs.
const bool kRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetEachTest);
  return true;
}();

}  // namespace
