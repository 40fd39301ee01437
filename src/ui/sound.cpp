/*
 * Routes effect and music requests from the static entry points to the one registered node, and
 * turns the settings into window, pace and audio state. Entering the tree registers the node,
 * reads the settings, then applies them; that order matters because applying works on the values
 * just read. Saving runs the same apply step, so a caller changes the public fields and calls
 * `save` to make them take effect. Effects pass a repeat check, a sample cache and a search for a
 * free voice. Music keeps the wanted track's name even while switched off, so that switching it on
 * can start it.
 */
#include "ui/sound.h"

#include <algorithm>

#include "i18n/mobile_mode.h"
#include "platform/base/clock.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/rng.h"
#include "platform/gfx/window.h"

namespace {

Sound* _instance = nullptr;
double _speed = Sound::SPEEDS[0];

// A name never played counts as started this long ago.
constexpr int64_t NEVER_MS = -1000;

// The member pointer lets loading and saving walk the same table, so a row added here is both read
// and written.
struct SettingKey {
  std::string_view section, key;
  bool Sound::*member;
  bool fallback;
};
// The file's order: audio (sfx, music), battle (fast, adviser), video (fullscreen, motion).
constexpr std::array<SettingKey, 6> SETTINGS = {{
    {"audio", "sfx", &Sound::sfx_on, true},
    {"audio", "music", &Sound::music_on, true},
    {"battle", "fast", &Sound::fast, false},
    {"battle", "adviser", &Sound::coach, true},
    {"video", "fullscreen", &Sound::fullscreen, false},
    {"video", "motion", &Sound::motion, true},
}};

bool _looped(std::string_view track) {
  return std::find(Sound::LOOPED.begin(), Sound::LOOPED.end(), track) != Sound::LOOPED.end();
}

}  // namespace

Sound::Sound() : Node("Sound"), settings_path(files::user_dir() / SETTINGS_FILE) {}

// The comparison matters when a second object exists: destroying one that is not registered must
// leave the registered one and its pace alone.
Sound::~Sound() {
  if (_instance == this) {
    _instance = nullptr;
    _speed = SPEEDS[0];
  }
}

Sound* Sound::instance() { return _instance; }

double Sound::speed() { return _speed; }

void Sound::play(std::string_view sound, double pitch) {
  if (_instance) _instance->_play(sound, pitch);
}

void Sound::music(std::string_view track) {
  if (_instance) _instance->_music(track);
}

double Sound::varied(std::string_view sound, double chance) {
  if (std::find(VARIED.begin(), VARIED.end(), sound) == VARIED.end()) return 1.0;
  // The clamp keeps the factor within 0.94 to 1.06 whatever the chance. "hit" at 0.25 gives 0.94 +
  // 0.12 × 0.25 = 0.97.
  return 1.0 - PITCH_SPREAD + 2 * PITCH_SPREAD * std::clamp(chance, 0.0, 1.0);
}

bool Sound::adviser_from(const ConfigFile& config) { return config.get_bool("battle", "adviser", true); }

void Sound::on_enter_tree() {
  _instance = this;
  _read_settings();
  _apply();
}

void Sound::on_exit_tree() {
  if (_instance != this) return;
  _instance = nullptr;
  _speed = SPEEDS[0];
}

void Sound::_read_settings() {
  if (settings_path.empty()) return;
  ConfigFile config;
  FileError error = config.load(settings_path);
  // A malformed file still gives what could be read.
  if (error != FileError::ok && error != FileError::parse_error) return;
  // The early returns above leave the member initialisers standing, which equal the fallbacks in
  // SETTINGS; change the two together.
  for (const SettingKey& s : SETTINGS) this->*s.member = config.get_bool(s.section, s.key, s.fallback);
}

void Sound::_apply() {
  _speed = fast ? SPEEDS[1] : SPEEDS[0];
  if (!MobileMode::enabled() && _window && !_window->headless() && _window->fullscreen() != fullscreen)
    _window->set_fullscreen(fullscreen);
  Audio& audio = Audio::get();
  if (!music_on) {
    // A track cut off here starts again from its beginning when music returns; a once-only
    // track that had already played to its end stays over.
    if (audio.music_playing()) _track_started = false;
    audio.stop_music();
    return;
  }
  // A track that is already playing is left alone, so saving an unrelated setting does not restart
  // the music.
  if (_track.empty() || audio.music_playing()) return;
  // A once-only track that played to its end is over; asking again would replay it.
  if (_track_started && !_looped(_track)) return;
  _start_track();
}

std::string Sound::sfx_path(std::string_view sound) {
  return std::string(SFX_FOLDER) + std::string(sound) + std::string(SFX_EXTENSION);
}

std::string Sound::music_path(std::string_view track) {
  return std::string(MUSIC_FOLDER) + std::string(track) + std::string(MUSIC_EXTENSION);
}

void Sound::save() {
  _apply();
  if (settings_path.empty()) return;
  ConfigFile config;
  // The text is built from SETTINGS alone, so anything else in the old file is gone after a save.
  for (const SettingKey& s : SETTINGS) config.set_value(s.section, s.key, this->*s.member);
  // A failed write leaves the old file and the settings in memory as they are, with a line in the log.
  const bool folder = !settings_path.has_parent_path() || files::make_dirs(settings_path.parent_path());
  if (!folder || !files::replace(settings_path, config.to_text()))
    Log::error(settings_path.filename().string() + " could not be written; the settings hold for this run only");
}

void Sound::pause_music(bool paused) {
  if (paused)
    Audio::get().pause_music();
  else
    Audio::get().resume_music();
}

SampleHandle Sound::_sample(std::string_view name) {
  auto it = _samples.find(name);
  if (it != _samples.end()) return it->second;
  const std::string path = sfx_path(name);
  SampleHandle found = files::packaged_exists(path) ? Audio::get().load(path) : nullptr;
  _samples.emplace(std::string(name), found);
  return found;
}

void Sound::_play(std::string_view name, double pitch) {
  if (!sfx_on) return;
  const int64_t now = Clock::msec();
  auto last = _last_start.find(name);
  // After a start at 1000, a request at 1039 is dropped and one at 1040 passes. NEVER_MS lets a
  // first request through even when the clock reads 0.
  if (now - (last == _last_start.end() ? NEVER_MS : last->second) < REPEAT_MS) return;
  SampleHandle sample = _sample(name);
  if (!sample) return;
  // Recorded only once a sample is found, so `started_at` stays empty for a missing effect.
  _last_start[std::string(name)] = now;
  Audio& audio = Audio::get();
  // Stays 0 when no voice is free, so the new effect then goes to voice 0.
  int voice = 0;
  for (int v = 0; v < VOICES; ++v) {
    if (!audio.is_playing(v)) {
      voice = v;
      break;
    }
  }
  audio.play(voice, sample, SFX_DB, pitch * varied(name, cosmetic_rng().real()));
}

void Sound::_music(std::string_view track) {
  // This also covers a once-only track that has finished: asking for it again does not replay it.
  if (track == _track) return;
  // Stored before the check of `music_on`, so that `_apply` can start the track once music is
  // switched on.
  _track = std::string(track);
  _track_started = false;
  Audio::get().stop_music();
  if (!music_on || _track.empty()) return;
  _start_track();
}

// Both callers make sure that music is on and `_track` is not empty.
void Sound::_start_track() {
  if (_missing_tracks.count(_track)) return;
  const std::string path = music_path(_track);
  if (!files::packaged_exists(path)) {
    _missing_tracks.insert(_track);
    return;
  }
  // When this yields false, the next `_apply` tries the track again, even a once-only one.
  _track_started = Audio::get().play_music(path, _looped(_track), MUSIC_DB);
}
