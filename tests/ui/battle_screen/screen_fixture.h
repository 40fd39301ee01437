// A throw-away package for battle screen tests: the kit's staged assets and catalogues, and a
// data folder made of the battle fixture data with the screen's own files over it (lessons,
// tips, stages with an aim hero) or the shipped data; a scene tree on a manual clock to add
// screens to, and helpers that edit the engine's state the way a battle would leave it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/content/content.h"
#include "platform/base/log.h"
#include "platform/gfx/scene_tree.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/fx.h"
#include "ui/kit_fixture.h"

struct ScreenPackage : KitPackage {
  // Fixture data (the battle fixture with this folder's files over it), or the shipped data.
  void set_up(bool shipped = false) {
    KitPackage::set_up();
    namespace fs = std::filesystem;
    const fs::path data = package / "data";
    fs::remove_all(data);
    if (shipped) {
      fs::create_directory_symlink(test_paths::source_root() / "data", data);
    } else {
      fs::create_directories(data);
      for (const fs::path& from :
           {test_paths::fixtures() / "battle/data", test_paths::fixtures() / "battle_screen/data"})
        for (const auto& entry : fs::directory_iterator(from))
          fs::copy_file(entry.path(), data / entry.path().filename(), fs::copy_options::overwrite_existing);
      // The effect strips are the kit's, not the rules'.
      fs::copy_file(test_paths::source_root() / "data/fx.json", data / "fx.json");
    }
    Fx::reset();
    Content::set_data_dir(data);
  }
};

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { package.set_up(shipped_data()); }
  void TearDown() override {
    Log::set_capture({});
    screens.clear();
    tree.reset();
    owned.clear();
    package.tear_down();
  }
  virtual bool shipped_data() const { return false; }
  void english() { package.english(); }
  // Error lines logged from here on are kept in `errors` until the test ends.
  void quiet() {
    Log::set_capture([this](Log::Channel channel, std::string_view line) {
      if (channel == Log::Channel::error) errors.emplace_back(line);
    });
  }

  // A screen set up for a battle (not yet added); `ok` receives setup's answer.
  BattleScreen& make(const std::string& encounter, std::vector<std::string> party = {"lin", "hua", "lu"},
                     int64_t seed = 7, const Json& pack = Json::object(), bool* ok = nullptr) {
    auto screen = std::make_unique<BattleScreen>();
    const bool started = screen->setup(encounter, party, seed, Json::object(), pack);
    if (ok) *ok = started;
    screens.push_back(screen.get());
    owned.push_back(std::move(screen));
    return *screens.back();
  }
  // Adds a made screen to the tree (it builds itself on this first entry).
  BattleScreen& add(BattleScreen& screen, bool driven = false) {
    screen.driven = driven;
    for (auto it = owned.begin(); it != owned.end(); ++it)
      if (it->get() == &screen) {
        tree->root().add_child(std::move(*it));
        owned.erase(it);
        break;
      }
    return screen;
  }
  BattleScreen& start(const std::string& encounter, bool driven = false,
                      std::vector<std::string> party = {"lin", "hua", "lu"}) {
    return add(make(encounter, std::move(party)), driven);
  }
  // Edits the engine's state as a battle would have left it and redraws.
  static void edit(BattleScreen& screen, const std::function<void(BattleState&)>& change) {
    BattleState state = screen.engine().snapshot();
    change(state);
    BattleScreenTestAccess::battle(screen).restore(state);
    BattleScreenTestAccess::_refresh(screen);
  }
  // The first unit of a side on the board, or null.
  static UnitRecord* unit_of(BattleState& state, int side, const std::string& kind) {
    for (auto& [uid, unit] : state.units)
      if (unit.side == side && unit.kind == kind) return &unit;
    return nullptr;
  }
  // Runs one frame, so that freed widgets go.
  void frame(double seconds = 1.0 / 60) { tree->advance(seconds); }
  // The widgets under a node, the node itself excluded.
  static int descendants(const Node& node) {
    int n = 0;
    for (const auto& child : node.children()) n += 1 + descendants(*child);
    return n;
  }

  ScreenPackage package;
  std::unique_ptr<SceneTree> tree = std::make_unique<SceneTree>();
  std::vector<BattleScreen*> screens;
  std::vector<std::unique_ptr<BattleScreen>> owned;
  std::vector<std::string> errors;
};
