/*
 * Checks the file helpers against real files: replacing a whole file, appending, creating,
 * listing, bounded reads, and finding the package and user folders. Each test works in a temporary
 * folder named after the process and the test. The package root and the user folder are settings
 * shared by the whole process, so the fixture clears them after each test. Failures are expected
 * as false, an empty path or an empty optional.
 */
#include "platform/base/files.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("corvalen-files-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so a folder left by an earlier run is cleared first.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    files::set_package_root({});
    files::set_user_dir({});
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(FilesTest, ReplaceWritesAndOverwritesWholeFiles) {
  fs::path p = dir_ / "save.json";
  ASSERT_TRUE(files::replace(p, "first, long content"));
  // Shorter than the 19 bytes before it, so any rest of the old content would show in the read.
  ASSERT_TRUE(files::replace(p, "second"));
  EXPECT_EQ(files::read(p).value(), "second");
  EXPECT_FALSE(fs::exists(dir_ / "save.json.tmp"));
}

TEST_F(FilesTest, FailedReplaceLeavesTheOldFile) {
  fs::path p = dir_ / "settings.cfg";
  ASSERT_TRUE(files::write(p, "old"));
  // The temporary file cannot be created where a folder of its name stands.
  fs::create_directories(dir_ / "settings.cfg.tmp");
  // The failure comes while the new content is being put aside, before the target is touched.
  EXPECT_FALSE(files::replace(p, "new"));
  EXPECT_EQ(files::read(p).value(), "old");
  // Replacing into a folder that does not exist fails cleanly too.
  EXPECT_FALSE(files::replace(dir_ / "nope" / "x.json", "data"));
}

TEST_F(FilesTest, AppendReadLinesListAndRemove) {
  fs::path logs = dir_ / "logs" / "battles";
  // Both levels, "logs" and "battles", are made in one call.
  ASSERT_TRUE(files::make_dirs(logs));
  ASSERT_TRUE(files::append(logs / "b.jsonl", "one\r\n"));
  ASSERT_TRUE(files::append(logs / "b.jsonl", "two\n"));
  ASSERT_TRUE(files::write(logs / "a.jsonl", ""));
  // Either line ending is stripped, and the final one does not add an empty line.
  EXPECT_EQ(files::read_lines(logs / "b.jsonl"), (std::vector<std::string>{"one", "two"}));
  // "b.jsonl" was made first, so this order comes from sorting by name.
  EXPECT_EQ(files::list_dir(logs), (std::vector<std::string>{"a.jsonl", "b.jsonl"}));
  EXPECT_TRUE(files::remove(logs / "a.jsonl"));
  EXPECT_FALSE(files::remove(logs / "a.jsonl"));
  EXPECT_TRUE(files::list_dir(dir_ / "missing").empty());
  EXPECT_TRUE(files::read_lines(dir_ / "missing").empty());
  EXPECT_FALSE(files::read(dir_ / "missing").has_value());
  EXPECT_FALSE(files::read(dir_).has_value());
}

TEST_F(FilesTest, CreateNewNeverOverwritesAndAppendExistingNeverCreates) {
  const fs::path p = dir_ / "j.jsonl";
  // The false result alone would not prove that no file was made; the next check does.
  EXPECT_FALSE(files::append_existing(p, "lost\n"));
  EXPECT_FALSE(fs::exists(p));
  ASSERT_TRUE(files::create_new(p, "head\n"));
  EXPECT_FALSE(files::create_new(p, "other\n"));
  ASSERT_TRUE(files::append_existing(p, "step\n"));
  // "other" is absent: the refused create_new did not touch the content.
  EXPECT_EQ(files::read(p).value(), "head\nstep\n");
  // Neither goes through a folder or into one that is missing.
  fs::create_directories(dir_ / "folder.jsonl");
  EXPECT_FALSE(files::create_new(dir_ / "folder.jsonl", "x"));
  EXPECT_FALSE(files::append_existing(dir_ / "folder.jsonl", "x"));
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.jsonl"));
  EXPECT_FALSE(files::create_new(dir_ / "nope" / "x.jsonl", "x"));
}

TEST_F(FilesTest, PackagedPathsStayInsideThePackage) {
  fs::create_directories(dir_ / "data");
  ASSERT_TRUE(files::write(dir_ / "data" / "heroes.json", "{}"));
  ASSERT_TRUE(files::write(dir_ / "secret", "x"));
  // The root is the subfolder, which leaves "secret" as a real file just outside it. "../secret"
  // would find it if the path were followed.
  files::set_package_root(dir_ / "data");
  EXPECT_TRUE(files::packaged_exists("heroes.json"));
  EXPECT_EQ(files::read_packaged("heroes.json").value(), "{}");
  // "a/../../secret" goes down one folder and up two, so it leaves the root although it does not
  // begin with "..". The empty path names no file and is refused too.
  for (const char* bad : {"../secret", "a/../../secret", "/etc/passwd", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(files::package_path(bad).empty());
    EXPECT_FALSE(files::read_packaged(bad).has_value());
  }
}

TEST_F(FilesTest, UserDirFollowsOverrideThenXdg) {
  files::set_user_dir(dir_ / "u");
  EXPECT_EQ(files::user_dir(), dir_ / "u");
  files::set_user_dir({});
  const char* old_user = std::getenv("CORVALEN_USER_DIR");
  // Copied at once, because the pointer from getenv may no longer hold after the environment is
  // changed below.
  std::string saved_user = old_user ? old_user : "";
  const char* old = std::getenv("XDG_DATA_HOME");
  std::string saved = old ? old : "";
  ::unsetenv("CORVALEN_USER_DIR");
  ::setenv("XDG_DATA_HOME", dir_.c_str(), 1);
  EXPECT_EQ(files::user_dir(), dir_ / "corvalen");
  ::setenv("XDG_DATA_HOME", "relative/not/allowed", 1);
  // The XDG rules have relative paths ignored. Which folder is used instead depends on the
  // machine, so only the wrong one is ruled out.
  EXPECT_NE(files::user_dir(), fs::path("relative/not/allowed/corvalen"));
  // The old pointer is only compared with null here. The saved text can't tell a variable that was
  // unset from one that was empty.
  if (old)
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  if (old_user) ::setenv("CORVALEN_USER_DIR", saved_user.c_str(), 1);
}

TEST_F(FilesTest, AReadWithABoundTellsAFileOverItFromOneThatIsMissing) {
  ASSERT_TRUE(files::write(dir_ / "at.txt", std::string(100, 'a')));
  ASSERT_TRUE(files::write(dir_ / "over.txt", std::string(101, 'a')));
  ASSERT_TRUE(files::write(dir_ / "empty.txt", ""));
  // The two flags tell three outcomes apart: text, too large, and neither of them when the file is
  // missing.
  struct Case {
    const char* name;
    bool has_text, too_large;
  };
  // Exactly 100 bytes still fit the bound, and an empty file has a text, though an empty one.
  const Case cases[] = {
      {"at.txt", true, false}, {"over.txt", false, true}, {"empty.txt", true, false}, {"none.txt", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const files::Bounded read = files::read_at_most(dir_ / c.name, 100);
    EXPECT_EQ(read.text.has_value(), c.has_text);
    EXPECT_EQ(read.too_large, c.too_large);
    if (c.has_text) {
      EXPECT_EQ(read.text, files::read(dir_ / c.name));
    }
  }
  // A folder is no file.
  EXPECT_FALSE(files::read_at_most(dir_, 100).text.has_value());
}

}  // namespace
