// The adviser drawn offscreen, for a person to judge: battle-tip.png (a tutorial battle's tip with
// its veil, marks and arrow on the reserve seat to drag from; battle-tip-en.png in English) and
// battle-drill.png (a drill step mid-way: its panel, counter and arrow).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/content/content.h"
#include "shot_fixture.h"

namespace {

class CoachShot : public ShotTest {
 protected:
  // A shipped stage on the player's first free turn, every show over.
  BattleScreen& opened(const std::string& encounter, const std::vector<std::string>& party) {
    auto made = std::make_unique<BattleScreen>();
    BattleScreen& screen = *made;
    EXPECT_TRUE(screen.setup(encounter, party, 16));
    screen.driven = true;
    tree->root().add_child(std::move(made));
    screen._end_turn();
    for (int step = 0; step < 20; ++step) {
      const BattleState& st = screen.battle.state();
      if (st.phase == "main" && st.active == 0) break;
      if (st.active == 1)
        screen._enemy_step();
      else if (st.phase == "parley")
        screen._issue(Json{{"kind", st.parley && st.parley->step == "answer" ? "decline" : "pass"}});
    }
    tree->advance(0.5);
    return screen;
  }
};

TEST_F(CoachShot, ATutorialTipInEnglish) {
  package.english();
  BattleScreen& screen = opened("wagunsi", {"wusong", "liutang", "ruanxiaoqi"});
  screen.tutorial = true;
  screen._tips = Content::tutorial().tips;
  screen._refresh();
  ASSERT_FALSE(screen.guide.empty());
  EXPECT_EQ(screen.guide.word, "Left-drag");
  tree->advance(0.2);
  EXPECT_EQ(shoot_tree("battle-tip-en").width(), 640);
}

TEST_F(CoachShot, ATutorialTip) {
  BattleScreen& screen = opened("wagunsi", {"wusong", "liutang", "ruanxiaoqi"});
  // The stage taught as a tutorial would be: every tip of the tutorial data.
  screen.tutorial = true;
  screen._tips = Content::tutorial().tips;
  screen._refresh();
  ASSERT_GE(screen._tip_index, 0);
  EXPECT_EQ(screen._tips[static_cast<size_t>(screen._tip_index)].id, "deploy");
  ASSERT_TRUE(screen.guide.act.has_value()) << "the seat to drag from";
  EXPECT_EQ(screen.guide.word, "左键拖");
  EXPECT_TRUE(screen.guide.clear);
  tree->advance(0.2);
  EXPECT_EQ(shoot_tree("battle-tip").width(), 640);
}

}  // namespace

namespace {

TEST_F(CoachShot, ADrillStepMidWay) {
  const EncounterDef& lesson = Content::encounters().get("xiaochang");
  auto made = std::make_unique<BattleScreen>();
  BattleScreen& screen = *made;
  ASSERT_TRUE(screen.setup("xiaochang", lesson.party, 16));
  screen.driven = true;
  tree->root().add_child(std::move(made));
  screen._drill_next();
  ASSERT_EQ(screen.drill_step, 1);
  screen._issue(screen._drill_expected());
  ASSERT_EQ(screen.drill_step, 2) << "Wu Song sent; the foot soldiers' card is next";
  tree->advance(0.5);
  ASSERT_TRUE(screen._drill_panel_up());
  ASSERT_TRUE(screen.guide.act.has_value());
  EXPECT_EQ(screen.guide.word, "左键拖");
  EXPECT_TRUE(screen.guide.clear);
  EXPECT_EQ(shoot_tree("battle-drill").width(), 640);
}

}  // namespace
