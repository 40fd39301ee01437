// The kit's package for the effect tests: the staged assets with their own folders for strips,
// portraits and figures (the shipped pictures, and the fixtures of tests/fixtures/vfx for those
// not shipped yet), the shader folder, and a clock that advances a tree frame by frame. Every
// picture and shader cache is emptied first, so each test reads its own package.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

#include "kit_fixture.h"
#include "platform/gfx/image.h"
#include "platform/gfx/offscreen_fixture.h"
#include "platform/gfx/scene_tree.h"
#include "platform/gfx/shader.h"
#include "platform/gfx/texture.h"
#include "ui/fx.h"
#include "ui/ui_kit.h"
#include "vfx/vfx.h"

struct VfxPackage {
  // A real folder at `to` holding links to every entry of `from` but the skipped ones.
  static void mirror(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::initializer_list<const char*> skip = {}) {
    std::filesystem::create_directories(to);
    if (!std::filesystem::is_directory(from)) return;
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
      const std::string name = entry.path().filename().string();
      bool skipped = false;
      for (const char* s : skip) skipped = skipped || name == s;
      if (!skipped && !std::filesystem::exists(to / name))
        std::filesystem::create_symlink(std::filesystem::canonical(entry.path()), to / name);
    }
  }

  void set_up() {
    kit.set_up();
    package = kit.package;
    const std::filesystem::path built = test_paths::output().parent_path() / "assets";
    const std::filesystem::path assets = package / "assets";
    std::filesystem::remove(assets);
    mirror(built, assets, {"art", "fx"});
    mirror(built / "art", assets / "art", {"figures", "portraits"});
    mirror(built / "fx", assets / "fx");
    for (const char* kind : {"figures", "portraits"}) {
      mirror(built / "art" / kind, assets / "art" / kind);
      mirror(test_paths::fixtures() / "vfx" / kind, assets / "art" / kind);
    }
    std::filesystem::create_directories(package / "src/vfx");
    std::filesystem::create_directory_symlink(test_paths::source_root() / "src/vfx/shaders",
                                              package / "src/vfx/shaders");
    forget();
  }
  void tear_down() {
    forget();
    kit.tear_down();
  }
  static void forget() {
    Texture::clear_cache();
    clear_image_cache();
    Shader::clear_cache();
    Fx::reset();
    Vfx::reset();
  }
  // The project's own data file, copied into the package.
  void ship(const std::string& name) const {
    std::filesystem::copy_file(test_paths::source_root() / "data" / (name + ".json"),
                               package / "data" / (name + ".json"), std::filesystem::copy_options::overwrite_existing);
  }
  void write_data(const std::string& name, const std::string& text) const {
    ASSERT_TRUE(files::write(package / "data" / (name + ".json"), text));
  }
  // A sheet of w × h of one colour under the package's strip folder.
  void write_sheet(const std::string& name, int w, int h) const {
    ASSERT_TRUE(Image(w, h, Color(1, 0.5f, 0.25f, 1)).save_png(package / "assets/fx" / (name + ".png")));
  }

  KitPackage kit;
  std::filesystem::path package;
};

class VfxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vfx.set_up();
    tree.root().set_size({640, 360});
  }
  void TearDown() override { vfx.tear_down(); }
  // Advances the tree by `seconds` in frames of `step`.
  void run(double seconds, double step = 1.0 / 60) {
    for (double t = 0; t < seconds - 1e-9; t += step) tree.advance(step);
  }

  VfxPackage vfx;
  SceneTree tree;
};

// The same package with an offscreen window and its renderer, for what must really be drawn.
class VfxShotTest : public OffscreenTest {
 protected:
  void SetUp() override {
    vfx.set_up();
    OffscreenTest::SetUp();
    UiKit::theme();
  }
  void TearDown() override {
    OffscreenTest::TearDown();
    vfx.tear_down();
  }
  VfxPackage vfx;
};
