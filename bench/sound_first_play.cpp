// The first play of a sound on the SDL mixer backend (SDL's dummy audio driver, no sound card):
// what a frame waits for when a scene starts a sound it has not played yet. Three ways, each on a
// fresh backend: the sound decoded whole in the play (streaming off: how every sound was played
// before), the backend's default (a long looped sound streams from its file, others decode in the
// play) and after the sound was decoded ahead on the worker (a prepared scene).
//   build/bin/bench_sound_first_play
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/files.h"
#include "engine/platform/sdl_audio.h"

namespace {

struct Sound {
  const char* file;
  bool loop;
};
// The pack's longest music, its longest dance song, a 3.6 s effect and a short button sound.
constexpr Sound kSounds[] = {
    {"TQD_200621_BGMusic.mp3", true},
    {"TQD_200621_DanceSnd4.mp3", true},
    {"common_MixerSnd.mp3", false},
    {"Tap Button.mp3", false},
};

enum class Way { DecodedWhole, Default, Prepared };

void firstPlay(benchmark::State& state, Way way) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  eng::Files::setAssetRoot(PLAYDAY_ASSET_DIR);
  const Sound& sound = kSounds[state.range(0)];
  state.SetLabel(sound.file);
  eng::SdlAudioOptions options;
  if (way == Way::DecodedWhole) options.streamSeconds = 0;
  for (auto _ : state) {
    auto audio = eng::createSdlAudioBackend(options);
    if (!audio) {
      state.SkipWithError("no SDL audio driver");
      return;
    }
    if (way == Way::Prepared) {
      audio->prepare({sound.file});
      // The worker's decode is not the frame's: wait for it outside the timing.
      for (int i = 0; i < 200 && audio->decodedBytes() == 0; ++i) {
        audio->advance(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    const auto start = std::chrono::steady_clock::now();
    const int id = audio->play(sound.file, sound.loop, 1.0f);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    if (!audio->isPlaying(id)) state.SkipWithError("the sound did not play");
    state.counters["decoded_MB"] = double(audio->decodedBytes()) / 1e6;
  }
}

void applySounds(benchmark::internal::Benchmark* b) {
  for (int i = 0; i < int(std::size(kSounds)); ++i) b->Arg(i);
  b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
}

BENCHMARK_CAPTURE(firstPlay, decoded_whole, Way::DecodedWhole)->Apply(applySounds);
BENCHMARK_CAPTURE(firstPlay, default, Way::Default)->Apply(applySounds);
BENCHMARK_CAPTURE(firstPlay, prepared, Way::Prepared)->Apply(applySounds);

}  // namespace
