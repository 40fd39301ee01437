/*
 * Keeps sound effects and music behind one process-wide object whose voice numbers are also the
 * mixer's channel numbers. `load` fills the cache with handles, and `play` puts a handle on a
 * voice, at another pitch through `resample_pitch`. The `_open` flag gates the mixer calls that
 * need a device. Whatever the mixer may still be reading has to be halted before its memory goes,
 * and that fixes the order of steps in `play`, `clear_cache` and `_close_device`.
 */
#include "platform/gfx/audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/base/files.h"
#include "platform/base/log.h"

Sample::~Sample() {
  if (_chunk) Mix_FreeChunk(_chunk);
}

// `alen` counts bytes and a stereo frame takes four, so 176400 bytes are 44100 frames, or one
// second.
int Sample::frames() const { return _chunk ? static_cast<int>(_chunk->alen / (2 * CHANNELS)) : 0; }

std::vector<int16_t> resample_pitch(std::span<const int16_t> samples, int channels, double pitch) {
  if (channels <= 0) return {};
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  if (frames == 0) return {};
  // Written as a negated test so that NaN also becomes 1.
  if (!(pitch > 0)) pitch = 1;
  // Four frames at pitch 2 give two, read from positions 0 and 2; at pitch 0.5 they give eight.
  const size_t out_frames = std::max<size_t>(1, static_cast<size_t>(std::llround(frames / pitch)));
  std::vector<int16_t> out(out_frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < out_frames; ++i) {
    double at = i * pitch;
    // Slowed sound reads past the last frame: with four frames at pitch 0.5, output frame 7 reads
    // at 3.5, so both neighbours are held to frame 3.
    size_t a = std::min(static_cast<size_t>(at), frames - 1);
    size_t b = std::min(a + 1, frames - 1);
    double t = at - static_cast<double>(a);
    if (a == frames - 1) t = 0;
    for (int c = 0; c < channels; ++c) {
      double va = samples[a * channels + c], vb = samples[b * channels + c];
      out[i * channels + c] = static_cast<int16_t>(std::lround(va + (vb - va) * t));
    }
  }
  return out;
}

int mixer_volume(double db) {
  // Minus infinity and NaN are silence, plus infinity is full volume.
  if (!std::isfinite(db)) return db > 0 ? MIX_MAX_VOLUME : 0;
  // -20 dB gives 12.8, rounded to 13; levels above 0 dB are cut to 128.
  double v = MIX_MAX_VOLUME * std::pow(10.0, db / 20.0);
  return static_cast<int>(std::clamp(std::lround(v), 0L, static_cast<long>(MIX_MAX_VOLUME)));
}

// The transparent comparator lets lookups take a `string_view` without building a string.
struct Audio::Cache {
  std::map<std::string, SampleHandle, std::less<>> samples;
  std::map<std::string, Mix_Music*, std::less<>> music;  // null = missing
  // Music is held by raw pointers and must be freed here, while samples go with their last handle.
  ~Cache() {
    for (auto& [path, m] : music)
      if (m) Mix_FreeMusic(m);
  }
};

Audio& Audio::get() {
  static Audio audio;
  return audio;
}

Audio::Audio() : _voices(VOICES), _cache(std::make_unique<Cache>()) { _open_device(); }

void Audio::reopen() {
  _close_device();
  // `_close_device` leaves no voices and a null cache; both must exist again even if opening
  // fails, since `load` uses the cache without a device too.
  _voices = std::vector<Voice>(VOICES);
  _cache = std::make_unique<Cache>();
  _open_device();
}

void Audio::_open_device() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::error(std::string("audio: ") + SDL_GetError() + "; running silent");
    return;
  }
  Mix_Init(MIX_INIT_OGG);
  // Exactly this format (SDL converts for the device), so pitched frames can be made directly.
  if (Mix_OpenAudioDevice(Sample::RATE, AUDIO_S16SYS, Sample::CHANNELS, 1024, nullptr, 0) != 0) {
    Log::error(std::string("audio: ") + Mix_GetError() + "; running silent");
    // Balances the subsystem start above, because `_close_device` only undoes it when `_open` is
    // set.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(VOICES);
  _open = true;
}

Audio::~Audio() { _close_device(); }

void Audio::_close_device() {
  if (_open) {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
  }
  // Voices and cache are emptied after the halt, when no channel reads their frames, and before
  // the mixer shuts down.
  for (Voice& v : _voices) _release_pitched(v);
  _voices.clear();
  _cache.reset();
  if (_open) {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  _open = false;
  _music_paused = false;
}

// Call it only once the voice's channel is halted: the chunk points straight into `resampled`.
void Audio::_release_pitched(Voice& v) {
  if (v.pitched) Mix_FreeChunk(v.pitched);  // the frames are ours, not the chunk's
  v.pitched = nullptr;
  v.resampled.clear();
}

void Audio::clear_cache() {
  stop_all();
  stop_music();
  // Voices hold handles too, so a sample would outlive the cache if these were kept.
  for (Voice& v : _voices) v.sample.reset();
  _cache = std::make_unique<Cache>();
}

SampleHandle Audio::load(std::string_view relative) {
  auto& cache = _cache->samples;
  if (auto it = cache.find(relative); it != cache.end()) return it->second;
  SampleHandle s;
  std::filesystem::path path = files::package_path(relative);
  if (!path.empty() && std::filesystem::is_regular_file(path)) {
    if (!_open) {
      s.reset(new Sample(nullptr));  // silent: the file exists, nothing to hear
    } else if (Mix_Chunk* chunk = Mix_LoadWAV(path.string().c_str())) {
      s.reset(new Sample(chunk));
    }
  }
  // A null handle is stored as well, so a missing or unreadable file is not tried again until the
  // cache is dropped.
  cache.emplace(std::string(relative), s);
  return s;
}

void Audio::play(int voice, const SampleHandle& sample, double volume_db, double pitch) {
  if (!_open || voice < 0 || voice >= VOICES || !sample || !sample->_chunk) return;
  Voice& v = _voices[static_cast<size_t>(voice)];
  Mix_HaltChannel(voice);  // the mixer lets go of the old frames before they are replaced
  _release_pitched(v);
  // The voice shares ownership, so the chunk stays alive while it plays even if the caller lets go
  // of its handle.
  v.sample = sample;
  Mix_Chunk* chunk = sample->_chunk;
  // A pitch within a millionth of 1 plays the cached chunk directly, with no copy made.
  if (pitch > 0 && std::abs(pitch - 1.0) > 1e-6) {
    std::span<const int16_t> frames(reinterpret_cast<const int16_t*>(chunk->abuf), chunk->alen / 2);
    v.resampled = resample_pitch(frames, Sample::CHANNELS, pitch);
    // The mixer does not copy these frames, so `resampled` must stay untouched until the channel
    // is halted. If no chunk can be made, the sample plays at its own pitch.
    v.pitched =
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(v.resampled.data()), static_cast<Uint32>(v.resampled.size() * 2));
    if (v.pitched) chunk = v.pitched;
  }
  Mix_Volume(voice, mixer_volume(volume_db));
  Mix_PlayChannel(voice, chunk, 0);
}

void Audio::stop(int voice) {
  if (_open && voice >= 0 && voice < VOICES) Mix_HaltChannel(voice);
}

bool Audio::is_playing(int voice) const { return _open && voice >= 0 && voice < VOICES && Mix_Playing(voice) != 0; }

void Audio::stop_all() {
  if (_open) Mix_HaltChannel(-1);
}

bool Audio::play_music(std::string_view relative, bool loop, double volume_db) {
  auto& cache = _cache->music;
  auto it = cache.find(relative);
  if (it == cache.end()) {
    Mix_Music* m = nullptr;
    std::filesystem::path path = files::package_path(relative);
    if (_open && !path.empty()) m = Mix_LoadMUS(path.string().c_str());
    // Without a device a file that exists is not a miss: it may play once a device is there.
    if (!m && !_open && !path.empty() && std::filesystem::is_regular_file(path)) return false;
    it = cache.emplace(std::string(relative), m).first;
  }
  // A remembered miss is a null entry and ends here.
  if (!it->second || !_open) return false;
  // New music starts unpaused, so a pause left from the previous piece must not show in
  // `music_paused`.
  _music_paused = false;
  Mix_VolumeMusic(mixer_volume(volume_db));
  return Mix_PlayMusic(it->second, loop ? -1 : 1) == 0;
}

void Audio::stop_music() {
  _music_paused = false;
  if (_open) Mix_HaltMusic();
}

void Audio::pause_music() {
  // With no music playing the flag stays clear, so a later `resume_music` has nothing to act on.
  if (_open && Mix_PlayingMusic()) {
    Mix_PauseMusic();
    _music_paused = true;
  }
}

void Audio::resume_music() {
  if (_open && _music_paused) Mix_ResumeMusic();
  _music_paused = false;
}

bool Audio::music_playing() const { return _open && Mix_PlayingMusic() != 0; }

bool Audio::music_paused() const { return _open && _music_paused && Mix_PausedMusic() != 0; }
