// The root screen on the shipped data in a throw-away package and user folder: a tree with a
// manual clock, `Main` added to it (its start-up runs at once), a save written by hand, and
// the lookups the tests share.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../kit_fixture.h"
#include "core/content/content.h"
#include "main_test_access.h"
#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/gfx/button.h"
#include "platform/gfx/label.h"
#include "platform/gfx/scene_tree.h"
#include "platform/gfx/texture.h"
#include "ui/main/main.h"

// A copy of the shipped data in `data`, one of its files changed by `edit`, made the data in use.
inline void edit_data(const std::filesystem::path& data, const std::string& file,
                      const std::function<void(Json&)>& edit) {
  std::filesystem::create_directories(data);
  for (const auto& entry : std::filesystem::directory_iterator(test_paths::source_root() / "data"))
    std::filesystem::copy_file(entry.path(), data / entry.path().filename(),
                               std::filesystem::copy_options::overwrite_existing);
  Json records = *json::parse(*files::read(data / file));
  edit(records);
  ASSERT_TRUE(files::replace(data / file, records.dump()));
  Content::set_data_dir(data);
}
inline void edit_encounters(const std::filesystem::path& data, const std::function<void(Json&)>& edit) {
  edit_data(data, "encounters.json", edit);
}

// `Main` added to a fresh tree of the window's size, its start-up run (the title shows).
inline Main& launch_main(std::unique_ptr<SceneTree>& tree) {
  tree = std::make_unique<SceneTree>();
  tree->root().set_size({640, 360});
  Main* main = tree->root().add_child(std::make_unique<Main>());
  tree->advance(0.01);
  return *main;
}

struct MainPackage {
  void set_up() {
    kit.set_up();
    Content::set_data_dir(test_paths::source_root() / "data");
    Content::set_demo_override(false);
  }
  void tear_down() {
    Content::set_demo_override(std::nullopt);
    kit.tear_down();
  }
  KitPackage kit;
};

class MainTest : public ::testing::Test {
 protected:
  void SetUp() override { package.set_up(); }
  void TearDown() override {
    tree.reset();
    package.tear_down();
  }

  // Starts the root screen (the title shows).
  Main& start() {
    main = &launch_main(tree);
    return *main;
  }
  void frame(double seconds = 0.02) { tree->advance(seconds); }
  // A game on the road's second stage (which brings Shi Jin as a guest), Lu Zhishen joined.
  void second_stage(const std::vector<std::string>& party) {
    Campaign& c = MainTestAccess::campaign(*main);
    c.reset();
    c.recruited = {"luzhishen"};
    c.node_index = 1;
    c.party = party;
  }

  // A save of the first three heroes of the starting roster, with more keys merged in.
  static Json save_of(const Json& more = Json::object()) {
    const auto& roster = Content::player_setup().roster;
    Json saved = {{"version", 1}, {"eight", 3}, {"party", {roster[0], roster[1], roster[2]}}, {"node_index", 0}};
    for (const auto& [key, value] : more.items()) saved[key] = value;
    return saved;
  }
  void write_save(const Json& saved) const {
    ASSERT_TRUE(files::write(package.kit.user / "save.json", json::canonical_dump(saved)));
  }
  void write_save_text(const std::string& text) const {
    ASSERT_TRUE(files::write(package.kit.user / "save.json", text));
  }
  bool save_exists() const { return std::filesystem::exists(package.kit.user / "save.json"); }

  Control& screen() const { return *main->current_screen(); }
  template <class T = Node>
  T* at(std::string_view name) const {
    return screen().find_as<T>(name);
  }
  Button* button(std::string_view name) const { return at<Button>(name); }
  std::string text_of(std::string_view name) const {
    Label* label = at<Label>(name);
    return label ? label->text() : "<none: " + std::string(name) + ">";
  }
  // Presses a button and lets the frame end (freed screens go).
  void press(std::string_view name) {
    Button* b = button(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_TRUE(b->press()) << name;
    frame();
  }

  MainPackage package;
  std::unique_ptr<SceneTree> tree;
  Main* main = nullptr;
};
