// audio-gen: makes every sound effect and music track the game plays, from the names listed in
// assets/audio/sounds.json, into assets/audio/sfx/<name>.wav and assets/audio/music/<track>.ogg.
// The output is the same on every run; a listed name without a recipe, or a recipe the list
// does not name, is an error, so the list and the generator cannot drift apart.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/json.h"
#include "tools/sfxgen/audio_files.h"
#include "tools/sfxgen/effects.h"
#include "tools/sfxgen/music.h"

namespace fs = std::filesystem;

namespace {

constexpr double MUSIC_QUALITY = 0.0;

void _usage() {
  std::puts(
      "usage: audio-gen [--root <source tree>] [--out <audio folder>]\n"
      "  --root  where assets/audio/sounds.json is read (default: this build's source tree)\n"
      "  --out   where sfx/ and music/ are written (default: <root>/assets/audio)");
}

bool _contains(const std::vector<std::string>& list, const std::string& name) {
  for (const std::string& n : list)
    if (n == name) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path root = CORVALEN_SOURCE_ROOT, out;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option is taken only when a value follows it, so a trailing --root or --out falls to the
    // else branch, prints the usage text and ends with status 2, like an unknown argument.
    if ((arg == "--root" || arg == "--out") && i + 1 < argc) {
      (arg == "--root" ? root : out) = argv[++i];
    } else {
      _usage();
      return arg == "--help" || arg == "-h" ? 0 : 2;
    }
  }
  // The default is worked out after the loop so that it follows --root wherever that stands on the
  // command line.
  if (out.empty()) out = root / "assets" / "audio";

  fs::path list_path = root / "assets" / "audio" / "sounds.json";
  auto text = files::read(list_path);
  // An unreadable file and text that does not parse both leave list empty, so one test below
  // covers them, and a list whose top level is not an object is refused as well.
  auto list = text ? json::parse(*text) : std::nullopt;
  if (!list || !list->is_object()) {
    std::fprintf(stderr, "audio-gen: cannot read the sound list %s\n", list_path.c_str());
    return 1;
  }
  if (!files::make_dirs(out / "sfx") || !files::make_dirs(out / "music")) {
    std::fprintf(stderr, "audio-gen: cannot create %s\n", out.c_str());
    return 1;
  }

  // Problems are counted rather than ending the run, so one run reports every mismatch and still
  // writes the other files; any count above zero makes the exit status 1.
  int errors = 0;
  uintmax_t sfx_bytes = 0, music_bytes = 0;
  std::vector<std::string> listed;
  for (const Json& item : json::arr(*list, "effects")) {
    std::string name = json::as_str(item);
    // Recorded before the recipe result is tested, since the reverse check below needs each listed
    // name whether or not it could be made.
    listed.push_back(name);
    auto samples = effects::make(name);
    fs::path path = out / "sfx" / (name + ".wav");
    if (!samples) {
      std::fprintf(stderr, "audio-gen: no recipe for the effect \"%s\"\n", name.c_str());
      ++errors;
    } else if (!audio_files::write_wav(path, *samples)) {
      std::fprintf(stderr, "audio-gen: cannot write %s\n", path.c_str());
      ++errors;
    } else {
      sfx_bytes += fs::file_size(path);
    }
  }
  for (const std::string& name : effects::names())
    if (!_contains(listed, name)) {
      std::fprintf(stderr, "audio-gen: the effect \"%s\" has a recipe but is not in the list\n", name.c_str());
      ++errors;
    }

  // The same vector now collects track names. Without clearing it, an effect's name left in it
  // could hide a track of that name that is missing from the music list.
  listed.clear();
  for (const Json& item : json::arr(*list, "music")) {
    std::string name = json::str(item, "track");
    bool loop = json::boolean(item, "loop");
    listed.push_back(name);
    auto track = music::make(name);
    fs::path path = out / "music" / (name + ".ogg");
    if (!track) {
      std::fprintf(stderr, "audio-gen: no score for the track \"%s\"\n", name.c_str());
      // The loop flag in the list must agree with the score, because the samples are rendered for
      // one use or the other: a looped track is a cycle with no ending, a one-shot fades out.
      ++errors;
    } else if (track->looped != loop) {
      std::fprintf(stderr, "audio-gen: the track \"%s\" is %s in the list but not in its score\n", name.c_str(),
                   loop ? "looped" : "played once");
      ++errors;
    } else if (!audio_files::write_ogg(path, track->samples, MUSIC_QUALITY, loop, name)) {
      std::fprintf(stderr, "audio-gen: cannot write %s\n", path.c_str());
      ++errors;
    } else {
      music_bytes += fs::file_size(path);
      std::printf("audio-gen: %-8s %6.1f s %s\n", name.c_str(), double(track->samples.size()) / synth::RATE,
                  loop ? "(loop)" : "");
    }
  }
  for (const std::string& name : music::names())
    if (!_contains(listed, name)) {
      std::fprintf(stderr, "audio-gen: the track \"%s\" has a score but is not in the list\n", name.c_str());
      ++errors;
    }

  std::printf("audio-gen: effects %ju bytes, music %ju bytes, into %s\n", sfx_bytes, music_bytes, out.c_str());
  return errors == 0 ? 0 : 1;
}
