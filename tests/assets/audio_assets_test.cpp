// The packaged sounds: every effect and track in assets/audio/sounds.json, and every name the
// code plays, is a file SDL_mixer loads; effects are short, clean-edged mono WAVs of even
// loudness; looping tracks join end to start without a jump.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/json.h"
#include "test_paths.h"

namespace fs = std::filesystem;

namespace {

// The rate asked of the mixer when the device is opened. Mix_LoadWAV converts whatever it loads to
// the device format, so the decoded tracks are measured at the device's rate, not at the rate of
// their own files.
constexpr int RATE = 22050;

struct SoundList {
  std::vector<std::string> effects;
  std::map<std::string, bool> tracks;  // track -> loops
};

// A list that is missing or does not parse comes back empty instead of raising an error. Tests
// that loop over it therefore assert first that it has entries, or they would pass without
// checking anything.
SoundList read_list() {
  SoundList list;
  auto text = files::read(test_paths::source_root() / "assets/audio/sounds.json");
  if (!text) return list;
  auto doc = json::parse(*text);
  if (!doc) return list;
  for (const Json& e : json::arr(*doc, "effects")) list.effects.push_back(json::as_str(e));
  // A track named twice ends up as one map entry with the last loop flag. Effects go into a vector
  // instead, so a repeated name survives there and can be counted.
  for (const Json& m : json::arr(*doc, "music")) list.tracks[json::str(m, "track")] = json::boolean(m, "loop");
  return list;
}

// Effect and track names played with a literal in source text: Sound::play("name", ...),
// play_sfx("name"), Sound::music("track"). The empty track (music off) is not a file.
struct Played {
  std::set<std::string> effects;
  std::set<std::string> tracks;
};

// Adds to whatever `out` already holds, which lets one Played gather the names of a whole source
// tree. The word boundary before play_sfx accepts ui::play_sfx but not display_sfx, where the
// match would begin inside a word.
void scan_text(const std::string& text, Played& out) {
  static const std::regex EFFECT(R"re((?:Sound::play|\bplay_sfx)\s*\(\s*"([^"]+)")re");
  static const std::regex TRACK(R"re(Sound::music\s*\(\s*"([^"]*)")re");
  for (std::sregex_iterator it(text.begin(), text.end(), EFFECT), end; it != end; ++it)
    out.effects.insert((*it)[1].str());
  for (std::sregex_iterator it(text.begin(), text.end(), TRACK), end; it != end; ++it)
    if (!(*it)[1].str().empty()) out.tracks.insert((*it)[1].str());
}

Played scan_source(const fs::path& dir) {
  Played out;
  // The directory iterator throws when its root does not exist, so a missing directory is answered
  // here with an empty result.
  if (!fs::exists(dir)) return out;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    auto ext = entry.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    if (auto text = files::read(entry.path())) scan_text(*text, out);
  }
  return out;
}

fs::path sfx_path(const std::string& name) { return test_paths::source_root() / "assets/audio/sfx" / (name + ".wav"); }
fs::path music_path(const std::string& name) {
  return test_paths::source_root() / "assets/audio/music" / (name + ".ogg");
}

// A PCM WAV file read chunk by chunk.
struct Wav {
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::vector<int16_t> samples;
};

// Reads four bytes, lowest first: 22 56 00 00 in hex gives 0x5622, which is 22050. Each char
// passes through uint8_t because a signed char of 0x80 or more would otherwise fill the upper bits
// with ones. The caller must make sure that at + 3 is inside the string.
uint32_t u32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t u16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

// Walks the chunks after the 12-byte header and skips the kinds it does not know. Samples are
// taken as 16-bit values whatever the header says, so the caller has to check format, channels and
// bits itself. A format still at 0 after the walk counts as no usable "fmt " chunk.
std::optional<Wav> read_wav(const fs::path& path) {
  auto bytes = files::read(path);
  if (!bytes || bytes->size() < 12 || bytes->compare(0, 4, "RIFF") != 0 || bytes->compare(8, 4, "WAVE") != 0)
    return std::nullopt;
  const std::string& b = *bytes;
  Wav wav;
  bool have_data = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    std::string id = b.substr(at, 4);
    size_t size = u32(b, at + 4), body = at + 8;
    // A chunk that claims more bytes than remain rejects the whole file, which keeps the field
    // reads and the memcpy below within the buffer.
    if (body + size > b.size()) return std::nullopt;
    // The last field used, bits, ends at byte 16 of the chunk, hence the minimum size.
    if (id == "fmt " && size >= 16) {
      wav.format = u16(b, body);
      wav.channels = u16(b, body + 2);
      wav.rate = int(u32(b, body + 4));
      wav.bits = u16(b, body + 14);
    } else if (id == "data") {
      wav.samples.resize(size / 2);
      std::memcpy(wav.samples.data(), b.data() + body, wav.samples.size() * 2);
      have_data = true;
    }
    // RIFF pads a chunk of odd size with one byte that the size does not count. A size of 5 moves
    // on by 8 + 5 + 1 = 14 bytes; without the pad, the next id would be read one byte early.
    at = body + size + (size & 1);
  }
  if (!have_data || wav.format == 0) return std::nullopt;
  return wav;
}

// The loudest 100 ms window's RMS, in dB of full scale.
double loudest_window_db(const std::vector<int16_t>& s, int rate) {
  // Windows overlap by three quarters, so a loud moment is not split between two of them: at 22050
  // Hz a window is 2205 samples and the hop 551. The rate must be at least 40, since a hop of 0
  // would never advance.
  size_t win = size_t(rate / 10), hop = win / 4;
  double best = 0;
  // The first window is measured even when the sound is shorter than it; later ones need more than
  // half a window of samples left. The sum is still divided by the full window, so a very short
  // sound reads quieter than its samples alone suggest.
  for (size_t a = 0; a == 0 || a + win / 2 < s.size(); a += hop) {
    double sum = 0;
    for (size_t i = a; i < std::min(s.size(), a + win); ++i) sum += double(s[i]) * s[i];
    best = std::max(best, std::sqrt(sum / double(win)) / 32768.0);
  }
  // The floor keeps log10 away from zero, so silence gives -180 dB. A constant level of 16384 is
  // half of full scale and gives about -6 dB.
  return 20 * std::log10(std::max(best, 1e-9));
}

// The device is opened once for the whole suite and closed in reverse order, while the sound list
// is read afresh for each test.
class AudioAssets : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // No sound card is needed: the dummy driver lets SDL_mixer load and convert files.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL chooses its audio driver during this call, so the environment variable has to be set
    // before it.
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_OGG);
    ASSERT_EQ(Mix_OpenAudio(RATE, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }
  const SoundList list_ = read_list();
};

TEST(SoundScan, FindsNamesPlayedWithALiteral) {
  struct Case {
    const char* code;
    std::set<std::string> effects, tracks;
  };
  const Case cases[] = {
      {R"(Sound::play("click");)", {"click"}, {}},
      {R"(Sound::play( "tally", 1.0 + 0.06 * lit);)", {"tally"}, {}},
      {"Sound::play(\n    \"drums\", 1.15);", {"drums"}, {}},
      {R"(play_sfx("error"); ui::play_sfx("card_pick");)", {"error", "card_pick"}, {}},
      {R"(Sound::music("battle"); Sound::music("");)", {}, {"battle"}},
      {R"(Sound::play(name); cut_in.play("x"); display_sfx("no");)", {}, {}},
  };
  // The last case holds the near misses: a name passed as a variable, a play method on another
  // object, and a longer function name that ends in play_sfx.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Played p;
    scan_text(c.code, p);
    EXPECT_EQ(p.effects, c.effects);
    EXPECT_EQ(p.tracks, c.tracks);
  }
}

// Checks from file to list: whatever lies in the sfx folder must be a .wav with a listed stem. The
// other direction, from name to file, is covered by the loading test.
TEST_F(AudioAssets, ListNamesEachFileOnce) {
  ASSERT_FALSE(list_.effects.empty()) << "assets/audio/sounds.json is missing or has no effects";
  std::set<std::string> unique(list_.effects.begin(), list_.effects.end());
  EXPECT_EQ(unique.size(), list_.effects.size()) << "a name is listed twice";
  for (const std::string& f : files::list_dir(test_paths::source_root() / "assets/audio/sfx")) {
    fs::path p(f);
    EXPECT_TRUE(p.extension() == ".wav" && unique.count(p.stem().string())) << "unlisted file sfx/" << f;
  }
  for (const char* track : {"title", "battle", "victory", "defeat"}) EXPECT_TRUE(list_.tracks.count(track)) << track;
}

TEST_F(AudioAssets, EveryNameTheCodePlaysHasAFileTheMixerLoads) {
  Played played = scan_source(test_paths::source_root() / "src");
  std::set<std::string> effects(list_.effects.begin(), list_.effects.end());
  // Names from the list and from the source are merged, so a sound played in code but absent from
  // the list is still loaded, and so is a listed one that no literal mentions.
  effects.insert(played.effects.begin(), played.effects.end());
  std::set<std::string> tracks = played.tracks;
  for (const auto& [track, loops] : list_.tracks) tracks.insert(track);
  ASSERT_FALSE(effects.empty());
  for (const std::string& name : effects) {
    SCOPED_TRACE("sfx/" + name + ".wav");
    Mix_Chunk* chunk = Mix_LoadWAV(sfx_path(name).c_str());
    EXPECT_NE(chunk, nullptr) << Mix_GetError();
    if (chunk) Mix_FreeChunk(chunk);
  }
  for (const std::string& name : tracks) {
    SCOPED_TRACE("music/" + name + ".ogg");
    Mix_Music* m = Mix_LoadMUS(music_path(name).c_str());
    ASSERT_NE(m, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(m), MUS_OGG);
    Mix_FreeMusic(m);
  }
}

TEST_F(AudioAssets, EffectsAreShortCleanMonoAtOneLoudness) {
  std::vector<std::pair<double, std::string>> loudness;
  for (const std::string& name : list_.effects) {
    SCOPED_TRACE(name);
    auto wav = read_wav(sfx_path(name));
    ASSERT_TRUE(wav) << "not a readable WAV";
    EXPECT_EQ(wav->format, 1);
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->bits, 16);
    EXPECT_TRUE(wav->rate == 22050 || wav->rate == 44100) << wav->rate;
    // Guards front() and back() below, which are undefined on an empty vector.
    ASSERT_GT(wav->samples.size(), 100u);
    double seconds = double(wav->samples.size()) / wav->rate;
    EXPECT_LE(seconds, 2.5);
    // A sound that starts or stops away from zero clicks.
    EXPECT_LE(std::abs(wav->samples.front()), 300);
    EXPECT_LE(std::abs(wav->samples.back()), 300);
    int peak = 0;
    // Widening to int first matters for -32768, whose magnitude does not fit in 16 bits. Both ends
    // of the range then count as clipped.
    for (int16_t x : wav->samples) peak = std::max(peak, std::abs(int(x)));
    EXPECT_LT(peak, 32767) << "clipped";
    loudness.push_back({loudest_window_db(wav->samples, wav->rate), name});
  }
  ASSERT_FALSE(loudness.empty());
  std::sort(loudness.begin(), loudness.end());
  // Loudness is judged against the set itself, not a fixed level: with a median of -18 dB, effects
  // from -24 to -12 dB pass. The median keeps one stray effect from shifting the reference for the
  // others.
  double median = loudness[loudness.size() / 2].first;
  for (const auto& [db, name] : loudness) EXPECT_NEAR(db, median, 6.0) << name << " is out of step with the rest";
}

TEST_F(AudioAssets, TracksLastAsTheyShouldAndLoopsJoinCleanly) {
  ASSERT_FALSE(list_.tracks.empty());
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // The device may open with another rate or channel count than was asked for, so the values in
  // force are read back. The frame size and the loudness window below depend on them.
  ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
  ASSERT_EQ(format, AUDIO_S16SYS);
  for (const auto& [name, loops] : list_.tracks) {
    SCOPED_TRACE(name);
    Mix_Music* m = Mix_LoadMUS(music_path(name).c_str());
    ASSERT_NE(m, nullptr) << Mix_GetError();
    double seconds = Mix_MusicDuration(m);
    Mix_FreeMusic(m);
    if (loops) {
      EXPECT_GE(seconds, 60.0);
      EXPECT_LE(seconds, 120.0);
    } else {
      EXPECT_GE(seconds, 2.0);
      EXPECT_LE(seconds, 15.0);
    }
    // Decoded whole, the last sample of a loop must lead into the first as any two neighbours do.
    Mix_Chunk* chunk = Mix_LoadWAV(music_path(name).c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    size_t frames = chunk->alen / (2 * size_t(channels));
    std::vector<int16_t> s(frames);
    // Keeps the first channel of each frame. With two channels a frame is 4 bytes, so sample i
    // starts at byte 4 * i.
    for (size_t i = 0; i < frames; ++i) std::memcpy(&s[i], chunk->abuf + i * 2 * size_t(channels), 2);
    Mix_FreeChunk(chunk);
    ASSERT_GT(s.size(), 1000u);
    if (loops) {
      std::vector<int> steps;
      for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
      std::sort(steps.begin(), steps.end());
      // The step that about 99.9 % of neighbouring samples do not exceed. For 1,000,000 steps this
      // is index 999,000 of the sorted list, so the few hardest attacks in the music do not widen
      // what the wrap is allowed.
      int usual = steps[steps.size() * 999 / 1000];
      EXPECT_LE(std::abs(s.front() - s.back()), usual) << "the loop jumps where it wraps";
      EXPECT_GT(loudest_window_db(s, rate), -30.0);
    } else {
      EXPECT_LE(std::abs(s.back()), 300) << "a one-shot track must fade out";
    }
  }
}

}  // namespace
