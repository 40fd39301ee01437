// The built game as a child process with an environment of its own and a fresh user folder:
// the self-check run ("--smoke") as CI runs it, what it prints, how it exits, and that it leaves
// the user folder as it found it; the switches that answer before the game starts; the run with
// no display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The full edition's battle seed for every run: a seed on which the first stage is won.
constexpr std::string_view FULL_SEED = "9";

struct GameRun {
  int code = -1;
  std::vector<std::string> out;  // the console's lines
  std::string err;
};

std::string _read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> _lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A folder of its own under the system's temporary folder, removed with the object.
struct TempDir {
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "corvalen-smoke-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  fs::path path;
};

// Runs a program with this process's environment less the variables that steer the game (the
// display's among them), plus those of `env` that are not empty; the console and the error log go
// to files in `logs`.
GameRun _spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               const fs::path& logs) {
  static const std::set<std::string> steering = {"CORVALEN_USER_DIR", "CORVALEN_PACKAGE_ROOT", "CORVALEN_SMOKE_SEED",
                                                 "XDG_DATA_HOME",     "SDL_VIDEODRIVER",       "SDL_AUDIODRIVER",
                                                 "DISPLAY",           "WAYLAND_DISPLAY"};
  std::vector<std::string> vars;
  for (char** entry = environ; *entry; ++entry) {
    const std::string var(*entry);
    if (!steering.count(var.substr(0, var.find('=')))) vars.push_back(var);
  }
  for (const auto& [key, value] : env)
    if (!value.empty()) vars.push_back(key + "=" + value);
  std::vector<char*> envp, args;
  for (std::string& var : vars) envp.push_back(var.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_copy = argv;
  for (std::string& arg : argv_copy) args.push_back(arg.data());
  args.push_back(nullptr);

  const std::string out_path = (logs / "stdout.txt").string(), err_path = (logs / "stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  GameRun run;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    run.err = std::string("could not start ") + args[0] + ": " + std::strerror(spawned);
    return run;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.code = WEXITSTATUS(status);
  run.out = _lines(_read(out_path));
  run.err = _read(err_path);
  return run;
}

// Every entry under a folder with its bytes, by relative path.
std::map<std::string, std::string> _contents(const fs::path& dir) {
  std::map<std::string, std::string> found;
  std::error_code ec;
  if (!fs::exists(dir, ec)) return found;
  for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
    const std::string name = fs::relative(entry.path(), dir).string();
    found[name] = entry.is_regular_file() ? _read(entry.path()) : std::string("<folder>");
  }
  return found;
}

// The game under test, run with a fresh user folder.
class SmokeRun : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(scratch.path.empty()); }

  fs::path user_dir() const { return scratch.path / "data" / "corvalen"; }
  // The game with `switches`, on the headless display unless `env` says otherwise (an empty
  // value leaves a variable out); killed after `limit` seconds (exit 124) when it is given.
  GameRun play(std::vector<std::string> switches, std::map<std::string, std::string> env, int limit = 0) const {
    std::vector<std::string> argv;
    if (limit > 0) argv = {"/usr/bin/timeout", std::to_string(limit)};
    argv.emplace_back(CORVALEN_EXECUTABLE);
    argv.insert(argv.end(), switches.begin(), switches.end());
    env.emplace("XDG_DATA_HOME", (scratch.path / "data").string());
    env.emplace("SDL_AUDIODRIVER", "dummy");
    env.emplace("SDL_VIDEODRIVER", "dummy");
    env.emplace("CORVALEN_SMOKE_SEED", std::string(FULL_SEED));
    fs::create_directories(scratch.path / "logs");
    return _spawn(argv, env, scratch.path / "logs");
  }

  TempDir scratch;
};

std::string _shown(const GameRun& run) {
  std::string text = "exit " + std::to_string(run.code) + "\nconsole:\n";
  for (const std::string& line : run.out) text += "  " + line + "\n";
  return text + "error log:\n" + run.err;
}

const std::regex OK_LINE(R"(SMOKE_OK battle ended at turn \d+, winner -?\d+, renown (-?\d+), silver -?\d+)");

// The run ended well: exit 0 and the result line last, with renown paid.
void _expect_ok(const GameRun& result) {
  EXPECT_EQ(result.code, 0) << _shown(result);
  ASSERT_FALSE(result.out.empty()) << _shown(result);
  std::smatch found;
  ASSERT_TRUE(std::regex_match(result.out.back(), found, OK_LINE)) << _shown(result);
  EXPECT_GT(std::stoi(found[1].str()), 0) << _shown(result);
}

}  // namespace

// Both editions on the headless and the offscreen display: the console holds the result line
// alone (the demo's end line before it), the error log names the seed, and the user folder is
// never made.
struct Edition {
  const char* name;
  bool demo;
  const char* driver;
};

void PrintTo(const Edition& edition, std::ostream* out) { *out << edition.name; }

class SmokeEditions : public SmokeRun, public ::testing::WithParamInterface<Edition> {};

TEST_P(SmokeEditions, PlaysOneBattleThroughAndWritesNothing) {
  const Edition& edition = GetParam();
  std::vector<std::string> switches = {"--smoke"};
  if (edition.demo) switches.emplace_back("--demo");
  const GameRun result = play(switches, {{"SDL_VIDEODRIVER", edition.driver}});
  _expect_ok(result);
  ASSERT_EQ(result.out.size(), edition.demo ? 2u : 1u) << _shown(result);
  if (edition.demo) {
    EXPECT_TRUE(std::regex_match(result.out[0], std::regex(R"(SMOKE_DEMO_END \S+ -> .+ -> map)"))) << _shown(result);
  }
  const std::string seed =
      edition.demo ? "smoke: seed 51, demo edition" : "smoke: seed " + std::string(FULL_SEED) + ", full edition";
  EXPECT_NE(result.err.find(seed), std::string::npos) << _shown(result);
  EXPECT_TRUE(_contents(user_dir()).empty()) << _shown(result);
}

INSTANTIATE_TEST_SUITE_P(Runs, SmokeEditions,
                         ::testing::Values(Edition{"FullHeadless", false, "dummy"},
                                           Edition{"FullOffscreen", false, "offscreen"},
                                           Edition{"FullNoDisplay", false, ""}, Edition{"DemoHeadless", true, "dummy"},
                                           Edition{"DemoOffscreen", true, "offscreen"}),
                         [](const ::testing::TestParamInfo<Edition>& param) { return std::string(param.param.name); });

// A copy of the package (links followed, so nothing of the source tree can be touched) less one
// sound: the run fails and names the file.
TEST_F(SmokeRun, MissingPackagedFileFailsWithItsPath) {
  const fs::path build = fs::path(CORVALEN_EXECUTABLE).parent_path();
  const fs::path copy = scratch.path / "package";
  fs::create_directories(copy);
  fs::create_directories(scratch.path / "logs");
  for (const char* part : {"data", "i18n", "assets", "src"}) {
    const GameRun copied =
        _spawn({"/bin/cp", "-rL", (build / part).string(), copy.string()}, {}, scratch.path / "logs");
    ASSERT_EQ(copied.code, 0) << part << ": " << copied.err;
  }
  const fs::path clang = copy / "assets/audio/sfx/clang.wav";
  ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(clang))) << clang;
  ASSERT_TRUE(fs::remove(clang));

  const GameRun result = play({"--smoke"}, {{"CORVALEN_PACKAGE_ROOT", copy.string()}});
  EXPECT_EQ(result.code, 1) << _shown(result);
  ASSERT_EQ(result.out.size(), 1u) << _shown(result);
  EXPECT_EQ(result.out[0].rfind("SMOKE_FAIL ", 0), 0u) << _shown(result);
  EXPECT_NE(result.out[0].find("missing in the package: assets/audio/sfx/clang.wav"), std::string::npos)
      << _shown(result);
  // Only the one file is named.
  EXPECT_EQ(result.out[0].find("missing in the package: ", result.out[0].find("clang.wav")), std::string::npos)
      << _shown(result);
}

// Files already in the user folder are neither read into a write nor moved aside: each stays
// byte for byte, and nothing is added beside it.
struct KeptFile {
  const char* name;
  const char* file;
  const char* text;
};

void PrintTo(const KeptFile& kept, std::ostream* out) { *out << kept.name; }

class SmokeKeeps : public SmokeRun, public ::testing::WithParamInterface<KeptFile> {};

TEST_P(SmokeKeeps, UserFolderStaysAsItWas) {
  const KeptFile& kept = GetParam();
  fs::create_directories(user_dir());
  {
    std::ofstream out(user_dir() / kept.file, std::ios::binary);
    out << kept.text;
  }
  const std::map<std::string, std::string> before = _contents(user_dir());
  const GameRun result = play({"--smoke"}, {});
  _expect_ok(result);
  EXPECT_EQ(_contents(user_dir()), before) << _shown(result);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SmokeKeeps,
    ::testing::Values(KeptFile{"SettingsMotionOff", "settings.cfg",
                               "[audio]\n\nsfx=true\nmusic=true\n\n[battle]\n\nfast=false\nadviser=true\n\n[video]\n\n"
                               "fullscreen=false\nmotion=false\n"},
                      KeptFile{"BrokenSave", "save.json", "{\"version\": 1, \"party\": [\"wus"}),
    [](const ::testing::TestParamInfo<KeptFile>& param) { return std::string(param.param.name); });

// "--help" and "--version" answer on the console and an argument the game does not take is
// refused on the error stream, all before anything starts: no window, no user folder.
TEST_F(SmokeRun, SwitchesThatAnswerBeforeTheGameStarts) {
  struct Case {
    std::vector<std::string> switches;
    int code;
    std::string refused;  // the argument the error names; "" when none is refused
  };
  const Case cases[] = {
      {{"--help"}, 0, ""},
      {{"--version"}, 0, ""},
      {{"--frobnicate"}, 2, "--frobnicate"},
      {{"--mobile-control"}, 2, "--mobile-control"},
      {{"--demo", "--", "--smoke", "--frobnicate"}, 2, "--frobnicate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.switches));
    const GameRun result = play(c.switches, {}, 20);
    EXPECT_EQ(result.code, c.code) << _shown(result);
    EXPECT_TRUE(_contents(user_dir()).empty()) << _shown(result);
    if (!c.refused.empty()) {
      EXPECT_TRUE(result.out.empty()) << _shown(result);
      const std::vector<std::string> err = _lines(result.err);
      ASSERT_GE(err.size(), 2u) << _shown(result);
      EXPECT_EQ(err[0], "corvalen: unknown switch '" + c.refused + "'") << _shown(result);
      EXPECT_EQ(err[1], "usage: corvalen [switch ...]") << _shown(result);
    } else if (c.switches[0] == "--version") {
      ASSERT_EQ(result.out.size(), 1u) << _shown(result);
      EXPECT_TRUE(std::regex_match(result.out[0], std::regex(R"(corvalen \d+\.\d+\.\d+)"))) << _shown(result);
    } else {
      // One line for each switch the game reads, wherever it is read.
      for (const char* name :
           {"--demo", "--mobile-controls", "--pseudo-en", "--i18n-trace", "--smoke", "--help", "--version"}) {
        const std::regex line("  " + std::string(name) + "  +\\S.*");
        EXPECT_EQ(std::count_if(result.out.begin(), result.out.end(),
                                [&](const std::string& l) { return std::regex_match(l, line); }),
                  1)
            << name << "\n"
            << _shown(result);
      }
      EXPECT_EQ(result.err, "") << _shown(result);
    }
  }
}

// With no display and no driver asked for, the game says it has no window, in SDL's words, and
// exits at once rather than run unseen.
TEST_F(SmokeRun, NoDisplayIsAClearFailure) {
  const GameRun result = play({}, {{"SDL_VIDEODRIVER", ""}}, 20);
  EXPECT_NE(result.code, 0) << _shown(result);
  EXPECT_NE(result.code, 124) << "still running after 20 s\n" << _shown(result);
  EXPECT_NE(result.err.find("corvalen: cannot open a window: "), std::string::npos) << _shown(result);
  EXPECT_TRUE(result.out.empty()) << _shown(result);
}
