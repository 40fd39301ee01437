// The root screen drawn offscreen on the shipped data: `MainPackage`'s throw-away folders, a
// hidden window, `Main` started on a tree with a manual clock, and a shot of the whole tree.
#pragma once

#include <memory>
#include <string>

#include "main_fixture.h"
#include "platform/gfx/offscreen_fixture.h"
#include "ui/ui_kit.h"

class MainShotTest : public OffscreenTest {
 protected:
  void SetUp() override {
    package.set_up();
    Texture::clear_cache();
    OffscreenTest::SetUp();
  }
  void TearDown() override {
    tree.reset();
    OffscreenTest::TearDown();
    package.tear_down();
  }
  // Adds `Main` to a fresh tree and lets its start-up run (the title shows).
  Main& launch() {
    main = &launch_main(tree);
    return *main;
  }
  void run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 30) tree->advance(1.0 / 30);
  }
  Image shot(const std::string& name) {
    Canvas canvas;
    tree->draw(canvas);
    return shoot(canvas, name, UiKit::BACKDROP);
  }
  Control& screen() const { return *main->current_screen(); }

  MainPackage package;
  std::unique_ptr<SceneTree> tree;
  Main* main = nullptr;
};
