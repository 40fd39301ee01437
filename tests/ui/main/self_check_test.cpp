// The self-check inside a test tree: what it says when a step cannot happen, and its way out.
// The whole run of the built game is tested by the smoke runs.
#include <string>
#include <string_view>
#include <vector>

#include "main_fixture.h"
#include "main_test_access.h"
#include "platform/base/log.h"

namespace {

// The console lines while it lives.
struct ConsoleCapture {
  ConsoleCapture() {
    Log::set_capture([this](Log::Channel channel, std::string_view line) {
      if (channel == Log::Channel::console) lines.emplace_back(line);
    });
  }
  ~ConsoleCapture() { Log::set_capture({}); }
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;
  std::vector<std::string> lines;
};

// The test package with what the run looks at that it lacks: the effect list and the shaders.
class SelfCheckTest : public MainTest {
 protected:
  void SetUp() override {
    MainTest::SetUp();
    const std::filesystem::path root = package_root();
    std::filesystem::create_symlink(test_paths::source_root() / "data/fx.json", root / "data/fx.json");
    std::filesystem::create_directories(root / "src/vfx");
    std::filesystem::create_directory_symlink(test_paths::source_root() / "src/vfx/shaders", root / "src/vfx/shaders");
  }
  std::filesystem::path package_root() const { return package.kit.package; }
};

TEST_F(SelfCheckTest, WithNoBattleToFightItFailsOnThatAloneAndQuitsAfterTheHold) {
  ConsoleCapture console;
  start();
  // The road is done: the map starts no battle, so nothing after the battle can be looked at.
  MainTestAccess::campaign(*main).node_index = Campaign::road_size();
  MainTestAccess::_start_self_check(*main);
  for (int i = 0; i < 100 && console.lines.empty(); ++i) frame();
  EXPECT_EQ(console.lines, std::vector<std::string>{"SMOKE_FAIL the battle did not end"});

  frame(0.1);
  EXPECT_EQ(MainTestAccess::_smoke_exit(*main), -1) << "a quarter second of real time passes before the quit";
  EXPECT_FALSE(tree->quit_requested());
  frame(0.2);
  EXPECT_EQ(MainTestAccess::_smoke_exit(*main), 1);
  EXPECT_TRUE(tree->quit_requested());
  EXPECT_EQ(console.lines.size(), 1u);
}

}  // namespace
