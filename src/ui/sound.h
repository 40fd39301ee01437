// Sound: the game's one sound service and the keeper of the player's settings. The root screen
// makes one and keeps it for the run; while it is in the tree it is `instance`, plays effects on
// the eight voices and music on the one player, and holds the six settings, read from
// settings.cfg when it enters and written whole (a temporary file renamed over the old one)
// whenever `save` is called. The static entry points do nothing while no sound object exists.
// A missing effect or track is silence, remembered and never looked for again; a settings file
// that is missing, unreadable, partly filled or holds a value of the wrong type gives the
// defaults for what it lacks; a failed write keeps the old file and says so in the log.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/base/config_file.h"
#include "platform/gfx/audio.h"
#include "platform/gfx/node.h"

class Window;

class Sound : public Node {
 public:
  static constexpr std::string_view SFX_FOLDER = "assets/audio/sfx/";
  static constexpr std::string_view MUSIC_FOLDER = "assets/audio/music/";
  static constexpr std::string_view SFX_EXTENSION = ".wav";
  static constexpr std::string_view MUSIC_EXTENSION = ".ogg";
  static constexpr double SFX_DB = -5.0;
  static constexpr double MUSIC_DB = -11.0;
  static constexpr int VOICES = 8;
  static constexpr std::array<std::string_view, 2> LOOPED = {"title", "battle"};
  static constexpr std::array<double, 2> SPEEDS = {1.0, 1.6};
  static constexpr std::array<std::string_view, 24> VARIED = {
      "hit",    "crit",      "graze",   "slash",   "thud",      "clang",     "crack",       "whoosh",
      "shield", "arrow_hit", "bow",     "shatter", "rend",      "zap",       "fire",        "freeze",
      "poison", "bleed",     "scatter", "deploy",  "card_play", "card_pick", "defeat_unit", "dying"};
  static constexpr double PITCH_SPREAD = 0.06;
  // One name starts at most once in this many milliseconds.
  static constexpr int64_t REPEAT_MS = 40;
  static constexpr std::string_view SETTINGS_FILE = "settings.cfg";

  Sound();
  ~Sound() override;

  // The sound object while it is in the tree, else null.
  static Sound* instance();
  // The pace of battle playback: 1.6 with the fast setting, else 1.0 (also with no object).
  static double speed();
  // Plays an effect by name at a pitch factor.
  static void play(std::string_view sound, double pitch = 1.0);
  // Switches the music to a track; "" stops it. The current track goes on untouched.
  static void music(std::string_view track);
  // The pitch factor of a name: 0.94 + 0.12 × chance for a VARIED name, else 1.0.
  static double varied(std::string_view sound, double chance);
  // The packaged file of an effect and of a music track.
  static std::string sfx_path(std::string_view sound);
  static std::string music_path(std::string_view track);
  // The "adviser" value of a loaded settings file, true when absent.
  static bool adviser_from(const ConfigFile& config);

  // Applies the settings and writes the settings file (unless `settings_path` is empty).
  void save();
  void pause_music(bool paused);
  // The window whose mode follows `fullscreen`; without one the window is never switched.
  void set_window(Window* window) { _window = window; }
  // The current track, "" for none.
  const std::string& track() const { return _track; }
  // When the effect of that name last started (Clock::msec), or none.
  std::optional<int64_t> started_at(std::string_view name) const {
    const auto found = _last_start.find(name);
    return found == _last_start.end() ? std::nullopt : std::optional<int64_t>(found->second);
  }

  bool sfx_on = true;
  bool music_on = true;
  bool fast = false;
  bool fullscreen = false;
  bool coach = true;
  bool motion = true;
  // settings.cfg in the user's data folder; empty means never written (the self-check).
  std::filesystem::path settings_path;

 protected:
  void on_enter_tree() override;
  void on_exit_tree() override;

 private:
  void _read_settings();
  void _apply();
  void _play(std::string_view name, double pitch);
  void _music(std::string_view track);
  // Starts the current track from its beginning.
  void _start_track();
  SampleHandle _sample(std::string_view name);

  Window* _window = nullptr;
  std::string _track;
  // The current track was started and has not been stopped by the settings since: when such a
  // once-only track is no longer playing, it has finished and stays finished.
  bool _track_started = false;
  std::map<std::string, SampleHandle, std::less<>> _samples;
  std::set<std::string, std::less<>> _missing_tracks;
  std::map<std::string, int64_t, std::less<>> _last_start;
};
