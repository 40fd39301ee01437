// The fixture of the text-fit suite: the shipped data in a throw-away package, a language and a
// device from the test's parameter, an offscreen renderer for the screens that draw shows, and
// `fits` that fails on every text of the tree that does not fit (drawing the tree to
// test-output/fits-<state>.png when one does not).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../battle_screen/board_scene.h"
#include "../battle_screen/opened_stage.h"
#include "../main/main_fixture.h"
#include "../text_fit.h"
#include "i18n/mobile_mode.h"
#include "platform/gfx/offscreen_fixture.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/fx.h"
#include "ui/main/main_test_access.h"
#include "ui/ui_kit.h"

struct Device {
  bool english, touch;
};

inline std::string device_name(const ::testing::TestParamInfo<Device>& info) {
  return std::string(info.param.english ? "English" : "Chinese") + (info.param.touch ? "Touch" : "Desktop");
}

class TextFits : public OffscreenTest, public ::testing::WithParamInterface<Device> {
 protected:
  void SetUp() override {
    package.set_up();
    Texture::clear_cache();
    Fx::reset();
    if (GetParam().touch) {
      process::set_args(std::vector<std::string>{"--mobile-controls"});
      MobileMode::reset();
    }
    if (GetParam().english) package.kit.english();
    OffscreenTest::SetUp();
  }
  void TearDown() override {
    tree.reset();
    OffscreenTest::TearDown();
    package.tear_down();
  }

  void run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 30) tree->advance(1.0 / 30);
  }
  // Every line on screen fits; a state that fails is drawn for a person to look at.
  void fits(const std::string& state, const Control* scope = nullptr) {
    SCOPED_TRACE(state);
    const std::vector<text_fit::Cut> found = text_fit::cuts(*tree, GetParam().english, scope);
    EXPECT_TRUE(found.empty()) << found.size() << " texts do not fit:\n" << text_fit::describe(found);
    if (!found.empty()) {
      Canvas canvas;
      tree->draw(canvas);
      shoot(canvas, "fits-" + state + "-" + device_name(::testing::TestParamInfo<Device>(GetParam(), 0)),
            UiKit::BACKDROP);
    }
  }

  // --- the campaign screens ---
  Main& launch() {
    main = &launch_main(tree);
    return *main;
  }
  void party_of_three() {
    const auto& roster = Content::player_setup().roster;
    MainTestAccess::campaign(*main).party = {roster[0], roster[1], roster[2]};
  }
  Control& screen() const { return *main->current_screen(); }
  // A save of the starting roster's first three heroes, more keys merged in.
  void write_save(const Json& more = Json::object()) const {
    const auto& roster = Content::player_setup().roster;
    Json saved = {{"version", 1}, {"eight", 3}, {"party", {roster[0], roster[1], roster[2]}}, {"node_index", 2}};
    for (const auto& [key, value] : more.items()) saved[key] = value;
    ASSERT_TRUE(files::write(package.kit.user / "save.json", json::canonical_dump(saved)));
  }

  // --- the battle screen ---
  BattleScreen& board() {
    tree = std::make_unique<SceneTree>();
    bool ok = false;
    BattleScreen& screen = board_scene::make(*tree, &ok);
    EXPECT_TRUE(ok);
    return screen;
  }
  // The board with no hint and the player to act, for the shows.
  BattleScreen& quiet_board() {
    BattleScreen& screen = board();
    screen.driven = true;
    BattleState st = screen.engine().snapshot();
    st.phase = "main";
    st.active = 0;
    BattleScreenTestAccess::battle(screen).restore(st);
    BattleScreenTestAccess::busy(screen) = false;
    BattleScreenTestAccess::set_hint(screen, Json(""));
    BattleScreenTestAccess::_refresh(screen);
    return screen;
  }
  static int first(BattleScreen& screen, int side, const std::string& kind) {
    for (const auto& [uid, node] : BattleScreenTestAccess::_unit_nodes(screen))
      if (node.alive() && screen.engine().find_unit(uid)->side == side && screen.engine().find_unit(uid)->kind == kind)
        return uid;
    return 0;
  }
  // A shipped stage on the player's first free turn, every show over.
  BattleScreen& opened(const std::string& encounter, const std::vector<std::string>& party) {
    tree = std::make_unique<SceneTree>();
    return opened_stage(*tree, encounter, party);
  }

  MainPackage package;
  std::unique_ptr<SceneTree> tree;
  Main* main = nullptr;
};
