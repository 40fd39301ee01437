// The shipped strip table in a kit test package, and offscreen shots drawn over such a package.
#pragma once

#include <filesystem>

#include "kit_fixture.h"
#include "platform/gfx/offscreen_fixture.h"
#include "platform/gfx/texture.h"
#include "ui/fx.h"

// Copies the shipped strip table (data/fx.json) into the package and forgets Fx's caches.
inline void use_shipped_strips(const std::filesystem::path& package) {
  std::filesystem::copy_file(test_paths::source_root() / "data/fx.json", package / "data/fx.json",
                             std::filesystem::copy_options::overwrite_existing);
  Fx::reset();
}

// A kit package with the shipped strips, and an offscreen window to draw on.
class StripsShot : public OffscreenTest {
 protected:
  void SetUp() override {
    kit.set_up();
    use_shipped_strips(kit.package);
    Texture::clear_cache();
    OffscreenTest::SetUp();
  }
  void TearDown() override {
    OffscreenTest::TearDown();
    Fx::reset();
    kit.tear_down();
  }
  KitPackage kit;
};
