// A right-button drag from one of our heroes onto an enemy it can strike, drawn offscreen on the
// busy mid-battle board for a person to judge: battle-forecast.png (the arrow locked on the
// target with its forecast plate), also in English (-en).
#include <gtest/gtest.h>

#include <string>

#include "board_scene.h"
#include "i18n/game_text.h"
#include "shot_fixture.h"
#include "ui/aim.h"
#include "ui/battle_screen/battle_screen_test_access.h"

namespace {

class ForecastShot : public ShotTest {
 protected:
  void right_drag(const std::string& name) {
    bool ok = false;
    BattleScreen& screen = board_scene::make(*tree, &ok);
    ASSERT_TRUE(ok);
    const int wusong = board_scene::field_wusong(*tree, screen);
    ASSERT_GT(wusong, 0);
    int target = 0;
    for (const Command& option : screen.engine().legal_commands())
      if (json::str(option, "kind") == "attack" && json::integer(option, "unit") == wusong)
        target = static_cast<int>(json::integer(option, "target"));
    ASSERT_GT(target, 0) << "an enemy Wu Song can strike";
    ASSERT_TRUE(BattleScreenTestAccess::drag_begin(screen, "unit", wusong, "right"));
    const Vec2 at = BattleScreenTestAccess::_unit_rects(screen).at(target).center();
    screen.drag_move(at);
    tree->advance(0.5);
    screen.drag_move(at);
    ASSERT_TRUE(BattleScreenTestAccess::_arrow(screen).alive());
    EXPECT_FALSE(
        BattleScreenTestAccess::_preview(screen, Command{{"kind", "attack"}, {"unit", wusong}, {"target", target}})
            .empty());
    EXPECT_EQ(shoot_tree(name).width(), 640);
  }
};

TEST_F(ForecastShot, RightDragOntoAnEnemy) { right_drag("battle-forecast"); }

TEST_F(ForecastShot, RightDragOntoAnEnemyEnglish) {
  package.english();
  right_drag("battle-forecast-en");
}

}  // namespace
