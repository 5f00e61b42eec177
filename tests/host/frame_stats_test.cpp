// The window replay's frame figures: percentiles by nearest rank, the frame before a scene change
// counted as the next scene's build, visits of one scene taken together.
#include "host/frame_stats.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The pointer leads into `run.scenes`, so it is valid only while `run` lives unchanged. An unknown
// name gives null, which the caller asserts against before reading through it.
const host::SceneFigures* sceneNamed(const host::RunFigures& run, const std::string& name) {
  for (const auto& s : run.scenes)
    if (s.name == name) return &s;
  return nullptr;
}

TEST(FrameStats, PercentilesByNearestRankWithTheWorstScene) {
  host::FrameLog log;
  log.enterScene("Menu");
  // Logic times go in from slowest to fastest, so the percentiles come out right only if they do
  // not depend on the order of adding. The backend takes a tenth of each logic time, which makes
  // the whole frame 1.1 times it.
  for (int ms = 100; ms >= 1; --ms) log.add({double(ms), double(ms) / 10, 0});
  const host::RunFigures run = log.summarise();
  EXPECT_EQ(run.frames, 100u);
  // No scene change follows, so even the last frame counts as play.
  EXPECT_EQ(run.buildFrames, 0u);
  // Nearest rank picks a real sample: of 100 sorted values the 50th is 50, where interpolation
  // between the middle two would give 50.5.
  EXPECT_DOUBLE_EQ(run.logic.p50, 50);
  EXPECT_DOUBLE_EQ(run.logic.p90, 90);
  EXPECT_DOUBLE_EQ(run.logic.p99, 99);
  EXPECT_DOUBLE_EQ(run.logic.worst, 100);
  EXPECT_EQ(run.logic.worstScene, "Menu");
  EXPECT_DOUBLE_EQ(run.backend.worst, 10);
  EXPECT_DOUBLE_EQ(run.whole.worst, 110);
  // The whole frame is logic plus backend, here 50 + 5 at the median and 100 + 10 at the worst.
  EXPECT_DOUBLE_EQ(run.whole.p50, 55);
}

TEST(FrameStats, TheFrameBeforeAChangeBuildsTheNextScene) {
  host::FrameLog log;
  // The second argument is the peak memory in MB when the scene is entered, checked below as
  // `peakAtEntryMB`.
  log.enterScene("Menu", 100);
  // The values stand in the order logic ms, backend ms, images decoded, time, uploads, upload ms
  // and upload bytes; those left out stay at their defaults.
  log.add({1, 5, 0, 0, 1, 0.5, 100});
  log.add({2, 6, 1, 0, 2, 3.0, 200});
  log.add({80, 7, 4, 0, 9, 6.0, 900});  // builds Game
  log.enterScene("Game", 150);
  log.add({3, 8, 0});
  log.add({40, 9, 2});  // builds Menu again
  log.enterScene("Menu", 160);
  log.add({4, 10, 0});
  const host::RunFigures run = log.summarise();
  EXPECT_EQ(run.frames, 6u);
  // The 80 ms and 40 ms frames each come just before a scene change, so four of the six frames are
  // left as play.
  EXPECT_EQ(run.buildFrames, 2u);
  EXPECT_DOUBLE_EQ(run.worstBuildMs, 80);
  EXPECT_EQ(run.worstBuildScene, "Game");
  // Play frames decoded 0 + 1 + 0 + 0 images and the two builds 4 + 2.
  EXPECT_EQ(run.playDecodes, 1u);
  EXPECT_EQ(run.buildDecodes, 6u);
  EXPECT_EQ(run.playUploads, 3u) << "the build's uploads are not play's";
  EXPECT_EQ(run.playUploadBytes, 300u);
  // This is 0.5 + 3.0 from the first two frames; the build's 6.0 ms would have made it 9.5 and
  // would also have become the worst upload.
  EXPECT_DOUBLE_EQ(run.playUploadMs, 3.5);
  EXPECT_DOUBLE_EQ(run.upload.worst, 3.0);
  EXPECT_EQ(run.upload.worstScene, "Menu");
  // The builds' 80 and 40 ms stay out of the play figures, which leaves 4 ms from the second visit
  // to Menu as the worst.
  EXPECT_DOUBLE_EQ(run.logic.worst, 4);
  EXPECT_EQ(run.logic.worstScene, "Menu");
  EXPECT_DOUBLE_EQ(run.backend.worst, 10);

  ASSERT_EQ(run.scenes.size(), 2u);
  EXPECT_EQ(run.scenes[0].name, "Menu") << "scenes in the order first shown";
  const host::SceneFigures* menu = sceneNamed(run, "Menu");
  const host::SceneFigures* game = sceneNamed(run, "Game");
  ASSERT_TRUE(menu && game);
  EXPECT_EQ(menu->visits, 2u);
  // Two play frames of the first visit and one of the second; the 80 ms frame ran while Menu was
  // up but belongs to Game.
  EXPECT_EQ(menu->frames, 3u);
  EXPECT_DOUBLE_EQ(menu->worstLogicMs, 4);
  // The 40 ms frame ran under Game and is charged to Menu, the scene entered after it.
  EXPECT_DOUBLE_EQ(menu->worstBuildMs, 40);
  EXPECT_EQ(menu->decodes, 1u);
  EXPECT_DOUBLE_EQ(menu->peakAtEntryMB, 160) << "the highest of its visits";
  EXPECT_DOUBLE_EQ(game->peakAtEntryMB, 150);
  EXPECT_EQ(game->visits, 1u);
  EXPECT_EQ(game->frames, 1u);
  EXPECT_DOUBLE_EQ(game->worstLogicMs, 3);
  EXPECT_DOUBLE_EQ(game->worstBackendMs, 8);
  EXPECT_DOUBLE_EQ(game->worstBuildMs, 80);

  // Play frames only, slowest first.
  ASSERT_EQ(run.slowestLogic.size(), 4u);
  EXPECT_DOUBLE_EQ(run.slowestLogic[0].frame.logicMs, 4);
  EXPECT_EQ(run.slowestLogic[0].scene, "Menu");
  EXPECT_DOUBLE_EQ(run.slowestLogic[1].frame.logicMs, 3);
  EXPECT_EQ(run.slowestLogic[1].scene, "Game");
  EXPECT_DOUBLE_EQ(run.slowestLogic[3].frame.logicMs, 1);
}

TEST(FrameStats, OnlyTheSlowestFramesAreNoted) {
  host::FrameLog log;
  log.enterScene("Game");
  // Each logic time from 0 to 24 occurs twice, at `i` and `i + 25`, so the time stamp tells equal
  // frames apart: 24 ms falls on frames 24 and 49.
  for (int i = 0; i < 50; ++i) log.add({double(i % 25), 0, 0, i / 60.0});
  const host::RunFigures run = log.summarise();
  // This must stop the test on a wrong size, since the lines below index the list and read its
  // last entry.
  ASSERT_EQ(run.slowestLogic.size(), host::RunFigures::kNotedFrames);
  EXPECT_DOUBLE_EQ(run.slowestLogic[0].frame.logicMs, 24);
  EXPECT_DOUBLE_EQ(run.slowestLogic[0].frame.time, 24 / 60.0) << "the earlier of two equal frames first";
  EXPECT_DOUBLE_EQ(run.slowestLogic[1].frame.time, 49 / 60.0);
  // Sorted, the pairs run 24, 24, 23, 23 and so on, so the last noted place falls on 20.
  EXPECT_DOUBLE_EQ(run.slowestLogic.back().frame.logicMs, 20);
}

TEST(FrameStats, TheReportShowsTheFigures) {
  host::FrameLog log;
  log.enterScene("Menu");
  log.add({1.5, 2.25, 0});
  // Entering Game right after this frame makes it Game's build, so its three decodes are reported
  // apart from play's.
  log.add({30, 1, 3});
  log.enterScene("Game");
  // The report rounds these uploads in its total line, 3,000,000 bytes to 3 MB and 1.25 ms to 1
  // ms, but keeps two decimals in the line for the single frame.
  log.add({0.5, 4, 0, 12.25, 2, 1.25, 3'000'000});
  host::ReplayFacts facts;
  facts.script = "tour.script";
  facts.renderer = "opengl";
  facts.width = 1024;
  facts.height = 768;
  facts.peakResidentMB = 123.4;
  const std::string report = host::formatReport(facts, log.summarise());
  // Only fragments are looked for, so the text around them may change freely; a miss prints the
  // whole report.
  for (const char* part : {"tour.script", "renderer opengl, 1024 x 768", "(VmHWM) 123 MB", "frames 3", "1 of them building",
                           "0 in play frames, 3 in scene-building frames", "worst scene build (logic + draw list) 30.00 ms (Game)",
                           "t   12.250 s:    0.50 /   4.00 ms, 0 decoded, 2 uploaded in 1.25 ms, Game",
                           "textures uploaded in play frames: 2, 3 MB in 1 ms"})
    EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
}

// Sounds decoded in a frame's step and, before it, in the script's touches (which a window handles
// in the frame) are counted apart; the memory breakdown and the mappings are shown as given.
TEST(FrameStats, SoundDecodesInFramesAndBeforeThemAndTheMemoryAtThePeak) {
  host::FrameLog log;
  log.enterScene("Menu");
  host::FrameSample tapped{0.5, 1, 0};
  tapped.inputMs = 2.5;
  tapped.inputSoundDecodes = 1;
  tapped.inputSoundDecodeMs = 2.0;
  log.add(tapped);
  host::FrameSample played{3.5, 1, 0};
  played.soundDecodes = 2;
  played.soundDecodeMs = 3.0;
  log.add(played);
  host::FrameSample build{9, 1, 0};
  // This decode belongs to the frame that builds Game, so it must not raise the play count from 2
  // to 3.
  build.soundDecodes = 1;
  log.add(build);  // builds Game
  log.enterScene("Game");
  log.add({0.5, 1, 0});
  const host::RunFigures run = log.summarise();
  EXPECT_EQ(run.playSoundDecodes, 2u);
  EXPECT_DOUBLE_EQ(run.playSoundDecodeMs, 3.0);
  // The worst figure is per frame, not per sound: the two decodes of `played` took 3.0 ms
  // together.
  EXPECT_DOUBLE_EQ(run.worstSoundDecodeMs, 3.0);
  EXPECT_EQ(run.worstSoundDecodeScene, "Menu");
  EXPECT_EQ(run.buildSoundDecodes, 1u);
  EXPECT_EQ(run.inputSoundDecodes, 1u);
  EXPECT_DOUBLE_EQ(run.input.worst, 2.5);

  host::ReplayFacts facts;
  // Anonymous memory is resident less file-backed, 200 - 80 = 120 MB. Taking off textures 60,
  // waiting textures 10 and sounds 5 leaves the 45 MB of the report's last part. The 40 MB of
  // unused images are already within the 60 and are not subtracted again.
  facts.atPeak.residentMB = 200;
  facts.atPeak.fileMB = 80;
  facts.atPeak.textureBackendMB = 60;
  facts.atPeak.textureUnusedMB = 40;
  facts.atPeak.textureWaitingMB = 10;
  facts.atPeak.soundMB = 5;
  facts.atPeak.time = 12.5;
  facts.atPeak.scene = "Game";
  facts.largestMappings = "  /lib/big.so  50.0\n";
  const std::string report = host::formatReport(facts, run);
  for (const char* part : {"sounds decoded on the main thread: 2 in play frames (3.0 ms in all, worst frame 3.00 ms, Menu), "
                           "1 in scene-building frames",
                           "1 sounds decoded (2.0 ms, worst 2.00 ms)",
                           "(t 12.50 s, Game): 200.0 MB = 80.0 file-backed + 120.0 anonymous",
                           "texture pixels in the backend 60.0 MB (cached images nothing holds: 40.0 MB)",
                           "decoded sounds 5.0 MB; the rest of the anonymous memory 45.0 MB", "/lib/big.so  50.0"})
    EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
}

// The peak and its reset, checked in a process of their own: the figures are the whole
// process's, and what earlier tests left running (image workers finishing, freed buffers) would
// move them. Exits 0 when every check holds; otherwise names the first that failed.
int CheckPeakResidentMemory() {
  auto fail = [](const char* why, double a, double b) {
    std::fprintf(stderr, "%s: %.1f MB against %.1f MB\n", why, a, b);
    return 1;
  };
  const double before = host::peakResidentMB();
  // A running test program holds more than 1 MB, so a smaller figure means that no peak was read.
  if (before <= 1.0) return fail("no peak read", before, 1.0);
  // 64 MB mapped and touched page by page, then unmapped (past any allocator's own keeping).
  constexpr size_t kBytes = 64u << 20;
  // An anonymous mapping takes up no resident memory until its pages are written, hence the loop
  // below.
  void* block = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return fail("mmap failed", 0, 0);
  // One write in each 4096-byte step brings in every page, and `volatile` keeps the compiler from
  // dropping writes that nothing reads.
  for (size_t i = 0; i < kBytes; i += 4096) static_cast<volatile char*>(block)[i] = char(i / 4096 + 1);
  const double raised = host::peakResidentMB();
  // The block must be gone before the reset, or the new mark would start with the 64 MB still
  // resident.
  munmap(block, kBytes);
  // Asking for 60 of the 64 MB leaves some slack in the system's accounting.
  if (raised < before + 60) return fail("the peak did not rise with 64 MB touched", raised, before + 60);
  host::resetPeakResident();
  const double after = host::peakResidentMB();
  if (after >= raised - 30) return fail("the new mark does not start at the memory in use now", after, raised - 30);
  return 0;
}

TEST(FrameStats, PeakResidentMemoryIsReadAndStartedAgain) {
  // The threadsafe style starts the test program afresh for the child instead of only forking, so
  // the child does not inherit the memory and threads of earlier tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(CheckPeakResidentMemory()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
