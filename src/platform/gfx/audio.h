// Audio: sound effects on eight voices and one streamed music player, through SDL_mixer. The
// device opens on first use; when there is none (or it fails), every call is silent and nothing
// fails: loads still answer (and remember misses), plays do nothing, queries answer "not playing".
// A voice plays one sample at a time, at a volume in decibels and a pitch, done by resampling
// the sample (so a higher pitch is also shorter). Samples and music are loaded once per path and
// cached; a missing file is remembered and never looked for again. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

// A loaded sound effect: its frames in the mixer's format (16-bit stereo at 44.1 kHz).
class Sample {
 public:
  ~Sample();
  Sample(const Sample&) = delete;
  Sample& operator=(const Sample&) = delete;
  // Frames (one left and one right value each); 0 when loaded with no device.
  int frames() const;
  double seconds() const { return frames() / static_cast<double>(RATE); }
  static constexpr int RATE = 44100;
  static constexpr int CHANNELS = 2;

 private:
  friend class Audio;
  explicit Sample(Mix_Chunk* chunk) : _chunk(chunk) {}
  Mix_Chunk* _chunk;
};
using SampleHandle = std::shared_ptr<const Sample>;

// Linear resampling of interleaved 16-bit frames by a pitch factor: round(frames / pitch) frames
// (at least 1 for a non-empty input); pitch 2 plays twice as fast, an octave up. A pitch of 0 or
// less counts as 1.
std::vector<int16_t> resample_pitch(std::span<const int16_t> samples, int channels, double pitch);

// Mixer volume (0..128) of a level in decibels: 0 dB is full, every -20 dB a tenth.
int mixer_volume(double db);

class Audio {
 public:
  static constexpr int VOICES = 8;

  // The process's audio, opening the device on first call.
  static Audio& get();
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // True when a device is open and sounds are heard.
  bool available() const { return _open; }
  // Closes the device and opens it again (the device or the driver setting changed). Cached
  // sounds are dropped, since they are kept in the device's format.
  void reopen();

  // A packaged sound file ("assets/audio/sfx/hit.wav"); null when missing (remembered).
  SampleHandle load(std::string_view relative);
  // Plays on a voice (0..7), cutting off what it played. Out-of-range voices and null samples
  // do nothing.
  void play(int voice, const SampleHandle& sample, double volume_db = 0, double pitch = 1);
  void stop(int voice);
  bool is_playing(int voice) const;
  void stop_all();

  // The music player: an Ogg Vorbis file streamed from the package. False when the file is
  // missing (remembered) or nothing can play.
  bool play_music(std::string_view relative, bool loop, double volume_db = 0);
  void stop_music();
  void pause_music();
  void resume_music();
  // Playing (also while paused) and paused.
  bool music_playing() const;
  bool music_paused() const;

  // Forgets cached samples and music and remembered misses (tests, a package root change).
  void clear_cache();

 private:
  Audio();
  void _open_device();
  void _close_device();
  struct Voice {
    SampleHandle sample;
    std::vector<int16_t> resampled;  // owned frames of a pitched play
    Mix_Chunk* pitched = nullptr;
  };
  void _release_pitched(Voice& v);

  bool _open = false;
  std::vector<Voice> _voices;
  struct Cache;
  std::unique_ptr<Cache> _cache;
  bool _music_paused = false;
};
