// The adviser drawn offscreen, for a person to judge: battle-tip.png (a tutorial battle's tip with
// its veil, marks and arrow on the reserve seat to drag from; battle-tip-en.png in English) and
// battle-drill.png (a drill step mid-way: its panel, counter and arrow).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/content/content.h"
#include "opened_stage.h"
#include "shot_fixture.h"
#include "ui/battle_screen/battle_screen_test_access.h"

namespace {

class CoachShot : public ShotTest {
 protected:
  // A shipped stage on the player's first free turn, every show over.
  BattleScreen& opened(const std::string& encounter, const std::vector<std::string>& party) {
    return opened_stage(*tree, encounter, party);
  }
};

TEST_F(CoachShot, ATutorialTipInEnglish) {
  package.english();
  BattleScreen& screen = opened("wagunsi", {"wusong", "liutang", "ruanxiaoqi"});
  BattleScreenTestAccess::tutorial(screen) = true;
  BattleScreenTestAccess::_tips(screen) = Content::tutorial().tips;
  BattleScreenTestAccess::_refresh(screen);
  ASSERT_FALSE(BattleScreenTestAccess::guide(screen).empty());
  EXPECT_EQ(BattleScreenTestAccess::guide(screen).word, "Left-drag");
  tree->advance(0.2);
  EXPECT_EQ(shoot_tree("battle-tip-en").width(), 640);
}

TEST_F(CoachShot, ATutorialTip) {
  BattleScreen& screen = opened("wagunsi", {"wusong", "liutang", "ruanxiaoqi"});
  // The stage taught as a tutorial would be: every tip of the tutorial data.
  BattleScreenTestAccess::tutorial(screen) = true;
  BattleScreenTestAccess::_tips(screen) = Content::tutorial().tips;
  BattleScreenTestAccess::_refresh(screen);
  ASSERT_GE(BattleScreenTestAccess::_tip_index(screen), 0);
  EXPECT_EQ(BattleScreenTestAccess::_tips(screen)[static_cast<size_t>(BattleScreenTestAccess::_tip_index(screen))].id,
            "deploy");
  ASSERT_TRUE(BattleScreenTestAccess::guide(screen).act.has_value()) << "the seat to drag from";
  EXPECT_EQ(BattleScreenTestAccess::guide(screen).word, "左键拖");
  EXPECT_TRUE(BattleScreenTestAccess::guide(screen).clear);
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
  BattleScreenTestAccess::_drill_next(screen);
  ASSERT_EQ(BattleScreenTestAccess::drill_step(screen), 1);
  screen.issue(BattleScreenTestAccess::_drill_expected(screen));
  ASSERT_EQ(BattleScreenTestAccess::drill_step(screen), 2) << "Wu Song sent; the foot soldiers' card is next";
  tree->advance(0.5);
  ASSERT_TRUE(BattleScreenTestAccess::_drill_panel_up(screen));
  ASSERT_TRUE(BattleScreenTestAccess::guide(screen).act.has_value());
  EXPECT_EQ(BattleScreenTestAccess::guide(screen).word, "左键拖");
  EXPECT_TRUE(BattleScreenTestAccess::guide(screen).clear);
  EXPECT_EQ(shoot_tree("battle-drill").width(), 640);
}

}  // namespace
