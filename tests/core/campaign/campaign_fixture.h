// A campaign on the fixture data of tests/fixtures/campaign: a road of 2 + 3 stages, four heroes
// in the starting roster, a guest, a recruit and two lessons. Each test gets its own folder for
// the save; `patch` gives it a variant of the data; `english` switches the catalogue to English.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/campaign/campaign.h"
#include "core/content/content.h"
#include "i18n/game_text.h"
#include "i18n/text_entry.h"
#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/base/log.h"
#include "platform/base/process.h"
#include "test_paths.h"

namespace fs = std::filesystem;

class CampaignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '-';
    dir = test_paths::output() / "campaign" / name;
    fs::remove_all(dir);
    fs::create_directories(dir / "user");
    files::set_user_dir(dir / "user");
    Content::set_data_dir(test_paths::fixtures() / "campaign");
    GameText::reset();
    Log::set_capture([this](Log::Channel channel, std::string_view line) {
      if (channel == Log::Channel::error) errors.emplace_back(line);
    });
    campaign.save_path = save_file().string();
  }

  void TearDown() override {
    Log::set_capture({});
    Content::set_demo_override(std::nullopt);
    Content::set_data_dir({});
    process::set_features_override(std::nullopt);
    files::set_package_root({});
    files::set_user_dir({});
    GameText::reset();
  }

  fs::path save_file() const { return dir / "user" / "save.json"; }

  // The fixture data with each named file merged with its patch (a null removes a key).
  void patch(const std::map<std::string, Json>& patches) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    for (const auto& entry : fs::directory_iterator(test_paths::fixtures() / "campaign"))
      fs::copy_file(entry.path(), data / entry.path().filename(), fs::copy_options::overwrite_existing);
    for (const auto& [file, change] : patches) {
      Json whole = json::parse(files::read(data / file).value_or("{}")).value_or(Json::object());
      whole.merge_patch(change);
      ASSERT_TRUE(files::write(data / file, json::dump_pretty(whole)));
    }
    Content::set_data_dir(data);
  }

  // English, from the project's catalogue.
  void english() {
    process::set_features_override(std::vector<std::string>{"intl_demo"});
    files::set_package_root(test_paths::source_root());
    GameText::reset();
    ASSERT_TRUE(GameText::is_english());
  }

  // The party seated and a battle of the target stage begun.
  BattlePlan begin(std::vector<std::string> heroes) {
    campaign.party = std::move(heroes);
    std::optional<BattlePlan> plan = campaign.battle_plan(7);
    EXPECT_TRUE(plan.has_value());
    if (!plan) return {};
    campaign._battle_begun(*plan);
    return *plan;
  }

  static std::string words(const Json& entry) { return TextEntry::render(entry); }

  fs::path dir;
  Campaign campaign;
  std::vector<std::string> errors;
};

using Ids = std::vector<std::string>;
