// The panels after a won stage drawn offscreen for a person to judge: test-output/battle-result.png
// (counts final, a first treasure with its tip, a bench note, a wounded hero dimmed), battle-levelup.png (two risen
// heroes, one at the top level), battle-spoils.png (three cards, one picked) in Chinese, and
// battle-result-en.png, the same result in English.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/content/content.h"
#include "core/loot.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/offscreen_fixture.h"
#include "shot_fixture.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/ui_kit.h"

namespace {

const std::vector<std::string> PARTY = {"wusong", "liutang", "ruanxiaoqi"};
constexpr const char* STAGE = "yezhulin";

class ResultShot : public ShotTest {
 protected:
  // The stage won with a card drop: Wu Song rises to the top level, Liu Tang one level and was
  // wounded, Ruan Xiaoqi sat out; the reveal has run to its end.
  BattleScreen& won() {
    const int luck = Loot::luck(Content::player_setup().leader, PARTY);
    int64_t seed = 1;
    while (seed < 400 && Loot::roll(seed, luck, {}, Loot::chapter_for(STAGE)).options.size() < 3) ++seed;
    auto made = std::make_unique<BattleScreen>();
    BattleScreen& screen = *made;
    EXPECT_TRUE(
        screen.setup(STAGE, PARTY, seed, Json{{"wusong", 2690}, {"liutang", 95}, {"ruanxiaoqi", 300}}, Json::object()));
    BattleScreenTestAccess::xp(screen) = Json{{"wusong", 2690}, {"liutang", 95}, {"ruanxiaoqi", 300}};
    tree->root().add_child(std::move(made));
    EXPECT_FALSE(BattleScreenTestAccess::instant(screen));
    BattleState st = screen.engine().snapshot();
    st.phase = "over";
    st.winner = 0;
    st.reason = "leader";
    st.turn = 9;
    st.seed = seed;
    st.fielded = {"wusong", "liutang"};
    st.sides[0].wounded = {"liutang"};
    BattleScreenTestAccess::battle(screen).restore(st);
    BattleScreenTestAccess::_after_events(screen);
    for (int i = 0; i < 300; ++i) tree->advance(1.0 / 60);
    EXPECT_TRUE(BattleScreenTestAccess::_result_done(screen));
    return screen;
  }
  Image shoot_settled(const std::string& name) {
    tree->advance(0);
    return shoot_tree(name);
  }
};

TEST_F(ResultShot, TheResultTheLevelUpAndTheSpoils) {
  BattleScreen& screen = won();
  ASSERT_NE(BattleScreenTestAccess::_result(screen)->find("FirstTreasureTip"), nullptr);
  ASSERT_NE(BattleScreenTestAccess::_result(screen)->find("BenchNote"), nullptr);
  EXPECT_EQ(shoot_settled("battle-result").width(), 640);

  screen.result_pressed();
  for (int i = 0; i < 120; ++i) tree->advance(1.0 / 60);
  ASSERT_EQ(BattleScreenTestAccess::_levelup_rows(screen).size(), 2u);
  EXPECT_TRUE(BattleScreenTestAccess::_levelup_ready(screen));
  EXPECT_EQ(shoot_settled("battle-levelup").width(), 640);

  screen.result_pressed();
  ASSERT_TRUE(BattleScreenTestAccess::_spoils(screen).alive());
  ASSERT_EQ(BattleScreenTestAccess::_spoil_cards(screen).size(), 3u);
  for (int i = 0; i < 60; ++i) tree->advance(1.0 / 60);
  BattleScreenTestAccess::_pick_spoil(screen, 1);
  EXPECT_EQ(shoot_settled("battle-spoils").width(), 640);
}

TEST_F(ResultShot, TheResultInEnglish) {
  package.english();
  BattleScreen& screen = won();
  ASSERT_NE(BattleScreenTestAccess::_result(screen)->find("ResultHow"), nullptr);
  EXPECT_EQ(shoot_settled("battle-result-en").width(), 640);
}

}  // namespace
