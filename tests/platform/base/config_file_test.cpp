/*
 * Checks the settings store in both directions: values set in code go through to_text or save and
 * come back through parse or load, and typed getters read them with a default for what is absent
 * or of another type. The rule behind most tests is that whatever the store holds must read back
 * as the same store, so names and values that the text can't carry are refused when set. Bad lines
 * and oversized files are reported by an error code. Tests that touch the disk put the process id
 * in their paths, so parallel runs stay apart.
 */
#include "platform/base/config_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "growth.h"
#include "platform/base/files.h"

namespace {

TEST(ConfigFile, RoundTripKeepsTypesAndOrder) {
  ConfigFile cfg;
  cfg.set_value("audio", "music", true);
  // Value is a variant; the cast picks its integer alternative.
  cfg.set_value("audio", "volume", int64_t(-7));
  cfg.set_value("battle", "speed", 1.0);
  cfg.set_value("locale", "language", std::string("zh_CN \"quoted\" \\ end"));
  // Setting a key again replaces its value in place, so "music" stays ahead of "volume" in the key
  // order checked below.
  cfg.set_value("audio", "music", false);
  ConfigFile back;
  ASSERT_EQ(back.parse(cfg.to_text()), FileError::ok);
  EXPECT_EQ(back.sections(), (std::vector<std::string>{"audio", "battle", "locale"}));
  EXPECT_EQ(back.keys("audio"), (std::vector<std::string>{"music", "volume"}));
  EXPECT_FALSE(back.get_bool("audio", "music", true));
  EXPECT_EQ(back.get_int("audio", "volume", 0), -7);
  EXPECT_DOUBLE_EQ(back.get_real("battle", "speed", 0), 1.0);
  // get_real would also accept an integer 1, so only the held type shows that 1.0 was written as a
  // real.
  EXPECT_TRUE(std::holds_alternative<double>(*back.value("battle", "speed")));
  EXPECT_EQ(back.get_string("locale", "language", ""), "zh_CN \"quoted\" \\ end");
}

TEST(ConfigFile, WrongTypesReadAsTheDefault) {
  ConfigFile cfg;
  ASSERT_EQ(cfg.parse("[video]\nfullscreen=1\nmotion=\"yes\"\nscale=2\n"), FileError::ok);
  EXPECT_TRUE(cfg.get_bool("video", "fullscreen", true));
  // A lenient reading of "yes" would give true; getting false shows that the text is not
  // converted.
  EXPECT_FALSE(cfg.get_bool("video", "motion", false));
  EXPECT_DOUBLE_EQ(cfg.get_real("video", "scale", 0), 2.0);  // an integer widens to a real
  EXPECT_EQ(cfg.get_int("video", "missing", 5), 5);
  EXPECT_EQ(cfg.get_string("nosection", "k", "d"), "d");
}

TEST(ConfigFile, MalformedLinesAreSkippedAndReported) {
  ConfigFile cfg;
  // Going through the lines: "orphan" has no section, "[audio" is not closed and so "sound" has
  // none either, "tru" is no value, "=1" has no key and "junk" no equals sign. Only "sfx" is kept,
  // and it can be read although the parse as a whole reports an error.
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
  // save does not create the folder it is given.
  EXPECT_EQ(cfg.save(dir / "missing-dir" / "settings.cfg"), FileError::cant_write);
  fs::remove_all(dir);
}

TEST(ConfigFile, WhatItHoldsReadsBackExactly) {
  // Texts whose store, written and read again, is the same store: the section "[ ]" once read
  // as a section without a name, which was written as "[]" and then refused.
  const char* texts[] = {
      "[ ]\nk=1\n[a]\nk=2\n",
      "[a]\nk=\"\\\\\"\n",
      "[a]\nk = \" padded \"\nr=-0.0\ne=1e+300\nbig=99999999999999999999\n",
      "[a]\n[b]\nx=true\n[a]\ny=false\nx=1\n",
      "[a ] b]\nk\t=\t\"\\t\"\n",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // The first result is ignored because some texts hold lines that are refused. The second parse
    // reads only what to_text wrote and must succeed.
    ConfigFile first;
    (void)first.parse(text);
    const std::string written = first.to_text();
    ConfigFile second;
    EXPECT_EQ(second.parse(written), FileError::ok) << written;
    EXPECT_EQ(second.sections(), first.sections());
    for (const std::string& section : first.sections()) {
      EXPECT_EQ(second.keys(section), first.keys(section));
      for (const std::string& key : first.keys(section))
        EXPECT_EQ(second.value(section, key), first.value(section, key));
    }
    // Equality takes -0.0 and 0.0 for the same number, so the value checks above can't see a lost
    // sign; the texts are compared as well.
    EXPECT_EQ(second.to_text(), written);
  }
  ConfigFile blank;
  // The blank name opens no section, so the key after it has nowhere to go and is dropped too.
  EXPECT_EQ(blank.parse("[ ]\nk=1\n"), FileError::parse_error);
  EXPECT_TRUE(blank.sections().empty());
}

TEST(ConfigFile, ANameOrValueTheTextCannotCarryIsRefused) {
  struct Case {
    std::string section, key;
    ConfigFile::Value value;
  };
  // Each case has one bad part and is otherwise valid. Outer blanks would be trimmed, a line break
  // or "=" would split the entry, and a leading "[", ";" or "#" would make the line read as
  // something else.
  const Case refused[] = {
      {"", "k", true},
      {" a", "k", true},
      {"a\nb", "k", true},
      {"a", "", true},
      {"a", "k=v", true},
      {"a", "[k", true},
      {"a", ";k", true},
      {"a", "#k", true},
      {"a", "k ", true},
      {"a", "k\n", true},
      {"a", "k", std::numeric_limits<double>::infinity()},
      {"a", "k", std::nan("")},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE("[" + c.section + "] " + c.key);
    ConfigFile cfg;
    EXPECT_FALSE(cfg.set_value(c.section, c.key, c.value));
    // A refused value must not leave an empty section behind.
    EXPECT_TRUE(cfg.sections().empty());
  }
  ConfigFile cfg;
  // The same marks are accepted where they can't mislead: "]" within a section name, "[" after the
  // start of a key, and quotes, line breaks and backslashes inside a text value.
  EXPECT_TRUE(cfg.set_value("a]", "k[", std::string("\"\n\\")));
  ConfigFile back;
  ASSERT_EQ(back.parse(cfg.to_text()), FileError::ok);
  EXPECT_EQ(back.get_string("a]", "k[", ""), "\"\n\\");
}

TEST(ConfigFile, ManyKeysLoadAndSetInNLogN) {
  // Every key was looked up among all before it: 100,000 keys took over half a minute.
  // Appended, not added: GCC's -Wrestrict misreads "k" + std::to_string(i) here.
  auto key = [](int i) {
    std::string k = "k";
    k += std::to_string(i);
    return k;
  };
  ConfigFile cfg;
  // Covers both lookups, the one while parsing and the one while setting, and adds a tenth as many
  // empty sections.
  auto load_and_set = [&](int keys) {
    std::string text = "[a]\n";
    for (int i = 0; i < keys; ++i) text += key(i) + "=" + std::to_string(i) + "\n";
    for (int i = 0; i < keys / 10; ++i) text += "[s" + std::to_string(i) + "]\n";
    // Each run starts from an empty store, so the runs that are timed don't add up.
    cfg = ConfigFile();
    ASSERT_EQ(cfg.parse(text), FileError::ok);
    for (int i = 0; i < keys; ++i) ASSERT_TRUE(cfg.set_value("a", key(i), int64_t(-i)));
  };
  constexpr int KEYS = 40000;
  // Eight times the keys: about eight times the work, where the old lookup took sixty-four.
  EXPECT_LT(growth(load_and_set, KEYS, 8), 24.0);
  EXPECT_EQ(cfg.keys("a").size(), size_t(KEYS));
  // Parsed as 12345 and then set to its negative, so this is the replaced value.
  EXPECT_EQ(cfg.get_int("a", "k12345", 0), -12345);
  EXPECT_EQ(cfg.sections().size(), size_t(1 + KEYS / 10));
  EXPECT_TRUE(cfg.set_value("s8", "x", true));
  EXPECT_TRUE(cfg.has("s8", "x"));
  EXPECT_EQ(cfg.sections().size(), size_t(1 + KEYS / 10));
}

TEST(ConfigFile, AFileOverTheBoundIsNotRead) {
  namespace fs = std::filesystem;
  const fs::path file = fs::temp_directory_path() / ("corvalen-cfg-big-" + std::to_string(::getpid()) + ".cfg");
  std::string text = "[audio]\nmusic=false\n";
  // The padding is blank lines, so the content stays valid and size alone decides the result.
  text.resize(ConfigFile::MAX_FILE_BYTES + 1, '\n');
  ASSERT_TRUE(files::write(file, text));
  ConfigFile cfg;
  EXPECT_EQ(cfg.load(file), FileError::parse_error);
  EXPECT_FALSE(cfg.has("audio", "music"));
  // One line break less lands exactly on the bound, which is still accepted.
  text.resize(ConfigFile::MAX_FILE_BYTES);
  ASSERT_TRUE(files::write(file, text));
  EXPECT_EQ(cfg.load(file), FileError::ok);
  EXPECT_FALSE(cfg.get_bool("audio", "music", true));
  fs::remove(file);
}

}  // namespace
