#include "platform/base/config_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/files.h"

namespace {

TEST(ConfigFile, RoundTripKeepsTypesAndOrder) {
  ConfigFile cfg;
  cfg.set_value("audio", "music", true);
  cfg.set_value("audio", "volume", int64_t(-7));
  cfg.set_value("battle", "speed", 1.0);
  cfg.set_value("locale", "language", std::string("zh_CN \"quoted\" \\ end"));
  cfg.set_value("audio", "music", false);
  ConfigFile back;
  ASSERT_EQ(back.parse(cfg.to_text()), FileError::ok);
  EXPECT_EQ(back.sections(), (std::vector<std::string>{"audio", "battle", "locale"}));
  EXPECT_EQ(back.keys("audio"), (std::vector<std::string>{"music", "volume"}));
  EXPECT_FALSE(back.get_bool("audio", "music", true));
  EXPECT_EQ(back.get_int("audio", "volume", 0), -7);
  EXPECT_DOUBLE_EQ(back.get_real("battle", "speed", 0), 1.0);
  EXPECT_TRUE(std::holds_alternative<double>(*back.value("battle", "speed")));
  EXPECT_EQ(back.get_string("locale", "language", ""), "zh_CN \"quoted\" \\ end");
}

TEST(ConfigFile, WrongTypesReadAsTheDefault) {
  ConfigFile cfg;
  ASSERT_EQ(cfg.parse("[video]\nfullscreen=1\nmotion=\"yes\"\nscale=2\n"), FileError::ok);
  EXPECT_TRUE(cfg.get_bool("video", "fullscreen", true));
  EXPECT_FALSE(cfg.get_bool("video", "motion", false));
  EXPECT_DOUBLE_EQ(cfg.get_real("video", "scale", 0), 2.0);  // an integer widens to a real
  EXPECT_EQ(cfg.get_int("video", "missing", 5), 5);
  EXPECT_EQ(cfg.get_string("nosection", "k", "d"), "d");
}

TEST(ConfigFile, MalformedLinesAreSkippedAndReported) {
  ConfigFile cfg;
  EXPECT_EQ(cfg.parse("orphan=true\n[audio\nsound=true\n[audio]\nmusic=tru\nsfx=false\n=1\njunk\n; note\n"),
            FileError::parse_error);
  EXPECT_FALSE(cfg.has("audio", "music"));
  EXPECT_FALSE(cfg.has("audio", "sound"));
  EXPECT_FALSE(cfg.get_bool("audio", "sfx", true));
}

TEST(ConfigFile, LoadMissingAndSaveAtomically) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("corvalen-cfg-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ConfigFile cfg;
  EXPECT_EQ(cfg.load(dir / "none.cfg"), FileError::not_found);
  cfg.set_value("battle", "fast", true);
  ASSERT_EQ(cfg.save(dir / "settings.cfg"), FileError::ok);
  ConfigFile back;
  ASSERT_EQ(back.load(dir / "settings.cfg"), FileError::ok);
  EXPECT_TRUE(back.get_bool("battle", "fast", false));
  EXPECT_EQ(cfg.save(dir / "missing-dir" / "settings.cfg"), FileError::cant_write);
  fs::remove_all(dir);
}

}  // namespace
