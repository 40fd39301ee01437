/*
 * Checks pitch resampling, the decibel scale and the shared audio player, with SDL's dummy driver
 * or a driver name SDL does not know, so no sound card is needed. The first two are plain
 * functions; the player is one object for the whole process. Its tests therefore call open_with
 * first, which reopens it on the chosen driver and points the package root at a fresh folder
 * holding a generated WAV, and the teardown reverses both.
 */
#include "platform/gfx/audio.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/base/files.h"
#include "test_paths.h"

namespace {

// A 16-bit stereo 44.1 kHz WAV of `frames` frames of a ramp.
void _write_wav(const std::filesystem::path& path, int frames) {
  std::ofstream out(path, std::ios::binary);
  // Numbers go out in the machine's own byte order, which matches WAV's on a little-endian
  // machine.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  // A frame is two channels of two bytes, so 4410 frames take 17,640 bytes.
  const uint32_t bytes = static_cast<uint32_t>(frames) * 4;
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 36 bytes of header remain before the data.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  // The format chunk is 16 bytes long: PCM, two channels, frames per second, bytes per second,
  // bytes per frame and bits per sample.
  u32(16);
  u16(1);
  u16(2);
  u32(44100);
  u32(44100 * 4);
  u16(4);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (int i = 0; i < frames; ++i) {
    u16(static_cast<uint16_t>(i % 1000));
    u16(static_cast<uint16_t>(-(i % 1000)));
  }
}

TEST(AudioResample, LengthFollowsPitchAndValuesInterpolate) {
  std::vector<int16_t> mono = {0, 100, 200, 300, 400, 500, 600, 700};
  // The length is the frame count divided by the pitch: 8 / 0.94 is 8.51 and gives 9. Even a pitch
  // of 100 leaves one frame, and zero or a negative pitch keeps the length.
  const struct {
    double pitch;
    size_t frames;
  } cases[] = {{1.0, 8}, {2.0, 4}, {0.5, 16}, {1.06, 8}, {0.94, 9}, {3.0, 3}, {100.0, 1}, {0.0, 8}, {-2.0, 8}};
  for (auto c : cases) EXPECT_EQ(resample_pitch(mono, 1, c.pitch).size(), c.frames) << c.pitch;

  EXPECT_EQ(resample_pitch(mono, 1, 2.0), (std::vector<int16_t>{0, 200, 400, 600}));
  std::vector<int16_t> slow = resample_pitch(mono, 1, 0.5);
  EXPECT_EQ(slow[1], 50);    // half-way between the first two frames
  // Output frame 15 falls at source position 7.5, beyond the last frame at 7, so it holds that
  // frame's value.
  EXPECT_EQ(slow[15], 700);  // never reads past the end
  // Channels stay apart.
  std::vector<int16_t> stereo = {0, -10, 100, -110, 200, -210, 300, -310};
  // At double pitch frames 0 and 2 are kept, each with its own left and right value.
  EXPECT_EQ(resample_pitch(stereo, 2, 2.0), (std::vector<int16_t>{0, -10, 200, -210}));
  EXPECT_TRUE(resample_pitch({}, 2, 1.5).empty());
}

TEST(AudioVolume, DecibelsToMixerSteps) {
  // The step is 128 * 10^(db / 20), rounded: -5 dB gives 71.98, so 72. Gains above 0 dB stay at
  // 128, as there is no louder step.
  const struct {
    double db;
    int volume;
  } cases[] = {{0, 128}, {6, 128}, {-6.0206, 64}, {-20, 13}, {-5, 72}, {-11, 36}, {-80, 0}, {-1e9, 0}};
  for (auto c : cases) EXPECT_EQ(mixer_volume(c.db), c.volume) << c.db;
}

class AudioTest : public ::testing::Test {
 protected:
  void open_with(const char* driver) {
    // SDL reads this variable when its audio starts, so it must be set before the reopen.
    setenv("SDL_AUDIODRIVER", driver, 1);
    Audio::get().reopen();
    // One folder per test: CTest runs them side by side, and a run must not see the last one's files.
    root = test_paths::output() /
           (std::string("audio_pkg_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    // An output stream creates no folders, so this one must exist before the WAV is written.
    std::filesystem::create_directories(root / "assets/audio/sfx");
    // 4410 frames last a tenth of a second at 44.1 kHz.
    _write_wav(root / "assets/audio/sfx/ramp.wav", 4410);
    files::set_package_root(root);
  }
  void TearDown() override {
    files::set_package_root({});
    // Cleared before the reopen, so that later tests get the default driver.
    unsetenv("SDL_AUDIODRIVER");
    Audio::get().reopen();
  }
  std::filesystem::path root;
};

TEST_F(AudioTest, VoicesPlayStopAndPlayAgain) {
  open_with("dummy");
  Audio& a = Audio::get();
  ASSERT_TRUE(a.available()) << "SDL's dummy audio driver did not open";
  SampleHandle s = a.load("assets/audio/sfx/ramp.wav");
  ASSERT_NE(s, nullptr);
  // Frames are counted, not single samples, of which stereo has twice as many.
  EXPECT_EQ(s->frames(), 4410);
  a.play(3, s, -5.0, 1.0);
  EXPECT_TRUE(a.is_playing(3));
  EXPECT_FALSE(a.is_playing(2));
  a.play(2, s, 0, 2.0);
  EXPECT_TRUE(a.is_playing(2));
  a.stop(3);
  EXPECT_FALSE(a.is_playing(3));
  a.play(3, s);  // a voice can play again after a stop
  EXPECT_TRUE(a.is_playing(3));
  a.stop_all();
  for (int v = 0; v < Audio::VOICES; ++v) EXPECT_FALSE(a.is_playing(v)) << v;
  a.play(8, s);  // no such voice
  a.play(-1, s);
  // A null sample, like a voice number out of range, is ignored rather than being an error.
  a.play(0, nullptr);
  EXPECT_FALSE(a.is_playing(0));
}

TEST_F(AudioTest, MissingFilesAreRememberedOnce) {
  open_with("dummy");
  Audio& a = Audio::get();
  EXPECT_EQ(a.load("assets/audio/sfx/late.wav"), nullptr);
  EXPECT_FALSE(a.play_music("assets/audio/music/late.ogg", true));
  std::filesystem::create_directories(root / "assets/audio/music");
  // Both files exist from here on, so the calls below show that a miss is answered from memory.
  _write_wav(root / "assets/audio/sfx/late.wav", 100);
  std::filesystem::copy_file(root / "assets/audio/sfx/late.wav", root / "assets/audio/music/late.ogg",
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(a.load("assets/audio/sfx/late.wav"), nullptr);  // not looked for again
  EXPECT_FALSE(a.play_music("assets/audio/music/late.ogg", true));
  SampleHandle first = a.load("assets/audio/sfx/ramp.wav");
  EXPECT_EQ(a.load("assets/audio/sfx/ramp.wav"), first);  // loaded once, shared
  a.clear_cache();
  // Clearing the cache forgets the misses too, so the file is now found.
  EXPECT_NE(a.load("assets/audio/sfx/late.wav"), nullptr);
}

TEST_F(AudioTest, MusicLoopsPausesResumesAndStops) {
  open_with("dummy");
  Audio& a = Audio::get();
  ASSERT_TRUE(a.available());
  std::filesystem::create_directories(root / "assets/audio/music");
  _write_wav(root / "assets/audio/music/short.wav", 441);  // any stream the mixer reads will do
  ASSERT_TRUE(a.play_music("assets/audio/music/short.wav", true, -11));
  EXPECT_TRUE(a.music_playing());
  a.pause_music();
  EXPECT_TRUE(a.music_paused());
  EXPECT_TRUE(a.music_playing());  // paused is still playing, where it stopped
  a.resume_music();
  EXPECT_FALSE(a.music_paused());
  SDL_Delay(60);  // several times its 10 ms length: a looping track goes on
  EXPECT_TRUE(a.music_playing());
  a.stop_music();
  EXPECT_FALSE(a.music_playing());

  ASSERT_TRUE(a.play_music("assets/audio/music/short.wav", false));
  // Waits up to about a second but leaves as soon as the track ends, which keeps the test quick
  // and tolerant of a slow machine.
  for (int i = 0; i < 100 && a.music_playing(); ++i) SDL_Delay(10);
  EXPECT_FALSE(a.music_playing());  // a track that does not loop ends by itself
}

TEST_F(AudioTest, WithoutADeviceEverythingIsSilentAndNothingFails) {
  open_with("no_such_driver");
  Audio& a = Audio::get();
  EXPECT_FALSE(a.available());
  SampleHandle s = a.load("assets/audio/sfx/ramp.wav");
  ASSERT_NE(s, nullptr);  // the file is there, so it is not a miss
  EXPECT_EQ(a.load("assets/audio/sfx/none.wav"), nullptr);
  // Without a device each call must return quietly and leave nothing marked as playing.
  a.play(0, s, 0, 1.5);
  EXPECT_FALSE(a.is_playing(0));
  a.stop(0);
  a.stop_all();
  EXPECT_FALSE(a.play_music("assets/audio/music/title.ogg", true));
  a.pause_music();
  a.resume_music();
  a.stop_music();
  EXPECT_FALSE(a.music_playing());
  EXPECT_FALSE(a.music_paused());
}

}  // namespace
