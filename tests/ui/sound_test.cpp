/*
 * Runs the Sound object against the real Audio singleton on a silent device, with time moved by
 * hand, and checks the voices, music and speed that result. Sound::play and Sound::music are
 * static and act through the object in the tree, so nothing is heard before start(), and resetting
 * the tree takes the object away again. Settings travel through a file: save() applies the values
 * and writes them, and the next start() reads them.
 */
#include "ui/sound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "kit_fixture.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/gfx/scene_tree.h"

namespace {

std::atomic<int64_t> fake_usec{5'000'000};

// A sound object in a tree on SDL's dummy audio device, the clock held still by the test.
class KitSound : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // SDL picks its driver when audio is opened, so the variable is set before reopen(); TearDown
    // likewise clears it before reopening, to give later tests the usual device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::get().reopen();
    ASSERT_TRUE(Audio::get().available());
    fake_usec = 5'000'000;
    Clock::set_fake([] { return fake_usec.load(); });
  }
  void TearDown() override {
    // The sound object goes first, while the held clock and the device it works with are still
    // there.
    tree.reset();
    Clock::set_fake({});
    Audio::get().stop_all();
    Audio::get().stop_music();
    unsetenv("SDL_AUDIODRIVER");
    Audio::get().reopen();
    KitTest::TearDown();
  }
  // Makes the sound object; it reads the settings as it enters the tree.
  Sound& start() {
    tree = std::make_unique<SceneTree>();
    auto made = std::make_unique<Sound>();
    // The path has to be in place before add_child, where the file is read. Changing it afterwards
    // only moves where save() writes.
    made->settings_path = settings();
    return *tree->root().add_child(std::move(made));
  }
  std::filesystem::path settings() const { return user_ / "settings.cfg"; }
  static void advance_ms(int ms) { fake_usec += ms * 1000; }
  static int voices_playing() {
    int n = 0;
    for (int v = 0; v < Audio::VOICES; ++v) n += Audio::get().is_playing(v);
    return n;
  }

  std::unique_ptr<SceneTree> tree;
};

TEST_F(KitSound, EntryPointsDoNothingWithoutTheObject) {
  Sound::play("ultimate");
  Sound::music("title");
  EXPECT_EQ(voices_playing(), 0);
  EXPECT_FALSE(Audio::get().music_playing());
  EXPECT_EQ(Sound::speed(), 1.0);
  EXPECT_EQ(Sound::instance(), nullptr);
}

TEST_F(KitSound, OneNameStartsAtMostOnceIn40Milliseconds) {
  start();
  Sound::play("ultimate");
  EXPECT_EQ(voices_playing(), 1);
  // The refused call at 30 ms must not restart the wait: otherwise the one at 40 ms would come
  // only 10 ms after it and be refused too. Exactly 40 ms is already enough.
  advance_ms(30);
  Sound::play("ultimate");
  EXPECT_EQ(voices_playing(), 1);
  Sound::play("duel_start");  // another name in the same moment
  EXPECT_EQ(voices_playing(), 2);
  advance_ms(10);  // 40 ms after the first
  Sound::play("ultimate");
  EXPECT_EQ(voices_playing(), 3);
}

TEST_F(KitSound, FreeVoicesFirstThenTheFirstVoice) {
  start();
  // Eight different names, so that the 40 ms rule, which counts per name, lets all of them start
  // at the same held moment and fill the voices.
  const char* names[] = {"ultimate", "duel_start", "zx_rise", "charged", "dying", "levelup", "zx_crack", "drums"};
  for (const char* n : names) Sound::play(n);
  ASSERT_EQ(voices_playing(), 8);
  Audio::get().stop(3);
  Sound::play("heal");  // takes the free voice
  EXPECT_TRUE(Audio::get().is_playing(3));
  Sound::play("zx_fall");  // every voice busy: the first one is cut off and reused
  EXPECT_EQ(voices_playing(), 8);
}

TEST_F(KitSound, MissingEffectsAreSilentAndRecordNoStart) {
  Sound& sound = start();
  Sound::play("kit_no_such_sound");
  EXPECT_EQ(voices_playing(), 0);
  // The file appearing later is not looked for again.
  const auto late = files::package_root() / "assets/audio/sfx/kit_no_such_sound.wav";
  std::filesystem::copy_file(files::package_root() / "assets/audio/sfx/ultimate.wav", late,
                             std::filesystem::copy_options::overwrite_existing);
  Sound::play("kit_no_such_sound");
  std::filesystem::remove(late);
  EXPECT_EQ(voices_playing(), 0);
  sound.sfx_on = false;
  Sound::play("ultimate");
  EXPECT_EQ(voices_playing(), 0);
}

TEST(KitSoundPitch, OnlyVariedNamesChangePitch) {
  // The second argument runs from 0 to 1 across pitches 0.94 to 1.06, so 0.5 gives 1.0; values
  // outside, such as 7 and -2, are held to the ends. A name that is not varied keeps 1.0.
  EXPECT_DOUBLE_EQ(Sound::varied("hit", 0), 0.94);
  EXPECT_DOUBLE_EQ(Sound::varied("hit", 1), 1.06);
  EXPECT_DOUBLE_EQ(Sound::varied("dying", 0.5), 1.0);
  EXPECT_DOUBLE_EQ(Sound::varied("hit", 7), 1.06);
  EXPECT_DOUBLE_EQ(Sound::varied("hit", -2), 0.94);
  EXPECT_DOUBLE_EQ(Sound::varied("click", 0), 1.0);
}

TEST_F(KitSound, MusicGoesOnForTheSameTrackAndWaitsWhileOff) {
  Sound& sound = start();
  Sound::music("title");
  ASSERT_TRUE(Audio::get().music_playing());
  Sound::music("title");
  EXPECT_TRUE(Audio::get().music_playing());
  Sound::music("");
  EXPECT_FALSE(Audio::get().music_playing());
  EXPECT_EQ(sound.track(), "");

  // While music is off the asked-for track is remembered but not started, and the save() that
  // turns music on starts it.
  sound.music_on = false;
  sound.save();
  Sound::music("battle");
  EXPECT_FALSE(Audio::get().music_playing());
  EXPECT_EQ(sound.track(), "battle");
  sound.music_on = true;
  sound.save();
  EXPECT_TRUE(Audio::get().music_playing());
}

TEST_F(KitSound, FinishedOnceOnlyTrackIsNotReplayedBySettings) {
  Sound& sound = start();
  Sound::music("victory");
  ASSERT_TRUE(Audio::get().music_playing());
  Audio::get().stop_music();  // the track has played to its end
  sound.fast = true;
  sound.save();
  EXPECT_FALSE(Audio::get().music_playing());
  // Turning music off and on must not bring back a track that had already ended, whereas "defeat"
  // below is still playing when it is switched off and so returns. Sound has to tell the two cases
  // apart.
  sound.music_on = false;
  sound.save();
  sound.music_on = true;
  sound.save();
  EXPECT_FALSE(Audio::get().music_playing());
  // A looping track that stopped is asked for again.
  Sound::music("battle");
  Audio::get().stop_music();
  sound.save();
  EXPECT_TRUE(Audio::get().music_playing());
  // A once-only track cut off by turning music off plays again when it returns.
  Sound::music("defeat");
  sound.music_on = false;
  sound.save();
  sound.music_on = true;
  sound.save();
  EXPECT_TRUE(Audio::get().music_playing());
}

TEST_F(KitSound, FastSettingSetsTheSpeedUntilTheObjectLeaves) {
  Sound& sound = start();
  EXPECT_EQ(Sound::instance(), &sound);
  sound.fast = true;
  sound.save();
  EXPECT_DOUBLE_EQ(Sound::speed(), 1.6);
  tree.reset();
  EXPECT_DOUBLE_EQ(Sound::speed(), 1.0);
  EXPECT_EQ(Sound::instance(), nullptr);
}

TEST_F(KitSound, SettingsRoundTripInTheirOrder) {
  Sound& sound = start();
  sound.sfx_on = false;
  sound.coach = false;
  sound.motion = false;
  sound.save();
  const auto text = files::read(settings());
  ASSERT_TRUE(text);
  // Three sections, two values each, in this order, written as words.
  const std::string expect[] = {"[audio]",       "sfx=false", "music=true",       "[battle]",    "fast=false",
                                "adviser=false", "[video]",   "fullscreen=false", "motion=false"};
  // Each search starts after the previous match, so a part that stands earlier in the file is not
  // found and a wrong order fails.
  size_t at = 0;
  for (const std::string& part : expect) {
    const size_t found = text->find(part, at);
    ASSERT_NE(found, std::string::npos) << part << " in\n" << *text;
    at = found + part.size();
  }
  // No temporary file is left beside it.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(user_)) ++entries;
  EXPECT_EQ(entries, 1);

  tree.reset();
  Sound& again = start();
  EXPECT_FALSE(again.sfx_on);
  EXPECT_TRUE(again.music_on);
  EXPECT_FALSE(again.coach);
  EXPECT_FALSE(again.motion);
  ConfigFile config;
  ASSERT_EQ(config.load(settings()), FileError::ok);
  // The adviser setting, which is coach in the object, can be read from a config without a Sound;
  // an empty config gives true.
  EXPECT_FALSE(Sound::adviser_from(config));
  EXPECT_TRUE(Sound::adviser_from(ConfigFile{}));
}

TEST_F(KitSound, PartialAndWrongTypedFilesGiveDefaults) {
  // A value of the wrong type counts as missing: sfx=1 is a number and music="no" a string, so
  // both stay on, while fast=true beside them is taken. A line that is no setting does not spoil
  // motion=false above it.
  const struct {
    const char* file;
    bool sfx, music, fast, coach, motion;
  } cases[] = {
      {"[audio]\nsfx=false\n", false, true, false, true, true},
      {"[audio]\nsfx=1\nmusic=\"no\"\n[battle]\nfast=true\n", true, true, true, true, true},
      {"[video]\nmotion=false\nthis is not a line\n", true, true, false, true, false},
      {"", true, true, false, true, true},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(files::write(settings(), c.file));
    Sound& s = start();
    EXPECT_EQ(s.sfx_on, c.sfx);
    EXPECT_EQ(s.music_on, c.music);
    EXPECT_EQ(s.fast, c.fast);
    EXPECT_EQ(s.coach, c.coach);
    EXPECT_EQ(s.motion, c.motion);
    EXPECT_FALSE(s.fullscreen);
    tree.reset();
  }
}

TEST_F(KitSound, EmptyPathWritesNothing) {
  Sound& sound = start();
  sound.settings_path.clear();
  sound.fast = true;
  sound.save();
  EXPECT_DOUBLE_EQ(Sound::speed(), 1.6);
  EXPECT_FALSE(std::filesystem::exists(settings()));
}

TEST_F(KitSound, ASettingsFileThatCannotBeWrittenIsLogged) {
  // The screen says the settings are kept; a write that failed once said nothing at all.
  std::vector<std::string> logged;
  Log::set_capture([&](Log::Channel channel, std::string_view line) {
    if (channel == Log::Channel::error) logged.emplace_back(line);
  });
  Sound& sound = start();
  ASSERT_TRUE(files::write(settings(), "[audio]\nsfx=true\n"));
  // Where the temporary file goes a folder stands; and a folder in place of the user's folder.
  std::filesystem::create_directories(user_ / "settings.cfg.tmp");
  // save() writes settings.cfg.tmp first, so a folder of that name stops it before the real file
  // is touched. That is why the old text is still there at the end.
  sound.sfx_on = false;
  sound.save();
  std::filesystem::remove_all(user_ / "settings.cfg.tmp");
  ASSERT_TRUE(files::write(user_ / "plain-file", "x"));
  sound.settings_path = user_ / "plain-file" / "settings.cfg";
  sound.save();
  Log::set_capture({});
  EXPECT_EQ(logged,
            std::vector<std::string>(2, "settings.cfg could not be written; the settings hold for this run only"));
  EXPECT_EQ(files::read(settings()), "[audio]\nsfx=true\n");
  EXPECT_FALSE(sound.sfx_on);
}

}  // namespace
