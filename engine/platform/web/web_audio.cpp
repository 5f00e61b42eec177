/*
 * Plays sounds through Web Audio, split between a C++ backend that numbers the voices and reads
 * the files, and JavaScript functions that own the decoded buffers and the running sources. The
 * two sides share only voice numbers and full paths, which key the tables kept in
 * Module.playdayAudio. A play reads and checks the file on its first use, passes the bytes over
 * for decoding, then registers a voice that starts at once or when decoding ends. webaudio_open
 * has to run before the rest, which do nothing, or answer 0, without its state.
 */
#include "engine/platform/web/web_audio.h"

#include <emscripten.h>

#include <map>
#include <set>
#include <string>

#include "engine/audio/sound_file.h"
#include "engine/core/files.h"

// The page side: one AudioContext (browsers start it on the first touch), a decoded buffer per
// file, and a voice per play (a buffer source through a gain node). A play that arrives before its
// file is decoded starts once it is, unless it was stopped meanwhile.
EM_JS(void, webaudio_open, (), {
  if (Module.playdayAudio) return;
  const AC = window.AudioContext || window.webkitAudioContext;
  const a = { ctx: AC ? new AC() : null, buffers: {}, voices: {}, paused: false, started: 0, decoded: 0 };
  Module.playdayAudio = a;
  const wake = () => { if (a.ctx && a.ctx.state === 'suspended' && !a.paused) a.ctx.resume(); };
  window.addEventListener('pointerdown', wake, true);
  window.addEventListener('keydown', wake, true);
  a.start = (id) => {
    const v = a.voices[id];
    const b = v && a.buffers[v.file];
    if (!b || !b.buffer || v.source) return;
    const src = a.ctx.createBufferSource();
    src.buffer = b.buffer;
    src.loop = v.loop;
    src.connect(v.gain);
    src.onended = () => { if (a.voices[id] && a.voices[id].source === src) delete a.voices[id]; };
    v.source = src;
    src.start();
    a.started++;
  };
});

// An entry counts from the moment it is added, so a file still decoding, or one that failed, is
// not sent a second time.
EM_JS(int, webaudio_has_file, (const char* file), {
  const a = Module.playdayAudio;
  return a && a.ctx && a.buffers[UTF8ToString(file)] ? 1 : 0;
});

// The bytes are copied out of the heap because decodeAudioData detaches the buffer it is given and
// finishes after this call has returned, when the caller's vector may be gone.
EM_JS(void, webaudio_add_file, (const char* file, const uint8_t* bytes, int size), {
  const a = Module.playdayAudio;
  if (!a || !a.ctx) return;
  const name = UTF8ToString(file);
  const entry = { buffer: null, failed: false };
  a.buffers[name] = entry;
  const copy = HEAPU8.slice(bytes, bytes + size).buffer;
  a.ctx.decodeAudioData(copy).then((buffer) => {
    entry.buffer = buffer;
    a.decoded++;
    for (const id in a.voices) if (a.voices[id].file === name) a.start(id);
  }, () => {
    entry.failed = true;
    console.warn('audio: cannot decode ' + name);
    for (const id in a.voices) if (a.voices[id].file === name) delete a.voices[id];
  });
});

// The gain node is made even when the buffer is not ready, so a volume change made while the voice
// waits already applies when it starts. A file known to have failed gets no voice, and so never
// counts as playing.
EM_JS(void, webaudio_play, (int id, const char* file, int loop, float volume), {
  const a = Module.playdayAudio;
  if (!a || !a.ctx) return;
  const name = UTF8ToString(file);
  if (a.buffers[name] && a.buffers[name].failed) return;
  const gain = a.ctx.createGain();
  gain.gain.value = volume;
  gain.connect(a.ctx.destination);
  a.voices[id] = { file: name, loop: !!loop, gain: gain, source: null };
  a.start(id);
});

EM_JS(void, webaudio_volume, (int id, float volume), {
  const a = Module.playdayAudio;
  const v = a && a.voices[id];
  if (v) v.gain.gain.value = volume;
});

// A negative id stops every voice. Deleting the entry is enough for a voice still waiting on its
// decode, since the decode then finds nothing to start. The onended handler is cleared first
// because stop() would otherwise fire it later.
EM_JS(void, webaudio_stop, (int id), {
  const a = Module.playdayAudio;
  if (!a) return;
  const stopOne = (key) => {
    const v = a.voices[key];
    delete a.voices[key];
    if (v && v.source) { v.source.onended = null; v.source.stop(); }
  };
  if (id < 0) { for (const key in a.voices) stopOne(key); } else { stopOne(id); }
});

// The flag is kept besides suspending, so that a touch or key press during a pause does not wake
// the context.
EM_JS(void, webaudio_pause, (int pause), {
  const a = Module.playdayAudio;
  if (!a || !a.ctx) return;
  a.paused = !!pause;
  if (pause) { a.ctx.suspend(); } else { a.ctx.resume(); }
});

// Voices that are paused or waiting for their decode count as playing too; one that does not loop
// leaves the table when it ends.
EM_JS(int, webaudio_playing, (int id), {
  const a = Module.playdayAudio;
  return a && a.voices[id] ? 1 : 0;
});

namespace eng {

namespace {

class WebAudioBackend : public AudioBackend {
 public:
  WebAudioBackend() { webaudio_open(); }
  // Only the voices go; the decoded buffers stay with the page for a later backend.
  ~WebAudioBackend() override { webaudio_stop(-1); }

  int play(const std::string& file, bool loop, float volume) override {
    // A number is used up even when the file cannot be played, so the caller gets a valid id that
    // simply never reports as playing.
    const int id = nextId_++;
    if (!send(file)) return id;
    webaudio_play(id, Files::fullPath(file).c_str(), loop ? 1 : 0, volume);
    return id;
  }
  void setVolume(int id, float volume) override { webaudio_volume(id, volume); }
  void stop(int id) override {
    // Ids start at 1, and a negative one would stop everything on the page side, so others are
    // dropped here.
    if (id > 0) webaudio_stop(id);
  }
  void stopAll() override { webaudio_stop(-1); }
  void pauseAll() override { webaudio_pause(1); }
  void resumeAll() override { webaudio_pause(0); }
  bool isPlaying(int id) const override { return id > 0 && webaudio_playing(id) != 0; }

 private:
  // Hands the file's bytes to the page once; false when the file is missing.
  bool send(const std::string& file) {
    const std::string key = Files::fullPath(file);
    if (auto known = readable_.find(key); known != readable_.end()) {
      // Later plays report the remembered result, failure included, without reading the file
      // again.
      Files::reportAsset(file, known->second);
      return known->second;
    }
    bool ok = false;
    if (auto bytes = audio::readSound(file)) {
      ok = audio::sniffFormat(*bytes) != audio::SoundFormat::Unknown;
      audio::reportSound(file, ok);
      // readable_ starts empty in each backend while the page's buffers outlive it, so the page is
      // asked before the bytes are sent.
      if (ok && !webaudio_has_file(key.c_str())) webaudio_add_file(key.c_str(), bytes->data(), int(bytes->size()));
    }
    readable_[key] = ok;
    return ok;
  }

  std::map<std::string, bool> readable_;
  int nextId_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> createWebAudioBackend() { return std::make_unique<WebAudioBackend>(); }

}  // namespace eng
