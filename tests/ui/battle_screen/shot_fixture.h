// The fixture of the battle screen's screenshots: the kit's test package, an offscreen renderer
// and a scene tree, and the tree drawn into test-output/<name>.png.
#pragma once

#include <memory>
#include <string>

#include "board_scene.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/offscreen_fixture.h"
#include "platform/gfx/scene_tree.h"
#include "screen_fixture.h"
#include "ui/ui_kit.h"

class ShotTest : public OffscreenTest {
 protected:
  void SetUp() override {
    package.set_up(true);
    OffscreenTest::SetUp();
  }
  void TearDown() override {
    tree.reset();
    OffscreenTest::TearDown();
    package.tear_down();
  }
  // The busy mid-battle board of `board_scene`, added to the tree.
  BattleScreen& board() {
    bool ok = false;
    BattleScreen& screen = board_scene::make(*tree, &ok);
    EXPECT_TRUE(ok);
    return screen;
  }
  // Draws the whole tree as it stands and writes it out under `name`.
  Image shoot_tree(const std::string& name) {
    Canvas canvas;
    tree->draw(canvas);
    return shoot(canvas, name, UiKit::BACKDROP);
  }

  ScreenPackage package;
  std::unique_ptr<SceneTree> tree = std::make_unique<SceneTree>();
};
