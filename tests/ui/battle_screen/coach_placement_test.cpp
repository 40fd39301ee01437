// Where the adviser stands on the busy board: its "look here" tag keeps off an open menu, and
// while the player aims, its arrow and panel keep off the forecast plate's figures.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board_scene.h"
#include "core/content/content.h"
#include "shot_fixture.h"
#include "ui/aim.h"

namespace {

class CoachPlacement : public ShotTest {
 protected:
  // The busy board taught as a tutorial, this tip shown.
  BattleScreen& taught(const std::string& tip_id) {
    BattleScreen& screen = board();
    screen.tutorial = true;
    for (const TipRecord& tip : Content::tutorial().tips)
      if (tip.id == tip_id) screen._tips = {tip};
    EXPECT_EQ(screen._tips.size(), 1u) << tip_id;
    screen._tip_index = 0;
    return screen;
  }
  void in_each_language(const std::function<void()>& check) {
    for (const bool english : {false, true}) {
      SCOPED_TRACE(english ? "English" : "Chinese");
      if (english) package.english();
      tree = std::make_unique<SceneTree>();
      check();
    }
  }
};

TEST_F(CoachPlacement, TheLookHereTagKeepsOffTheLeadersOpenMenu) {
  in_each_language([&] {
    BattleScreen& screen = taught("seven_full");
    BattleState st = screen.battle.snapshot();
    for (auto& [kind, lit] : st.sides[0].kinds) lit = true;
    screen.battle.restore(st);
    screen._pick_unit(screen.battle.leader_unit(0)->uid);
    tree->advance(0.2);
    const std::vector<Rect2> menus = screen._menu_panels();
    ASSERT_FALSE(menus.empty()) << "the leader's menu is open";
    screen._tip_draw(screen.battle.legal_commands());
    ASSERT_TRUE(screen.guide.arrow.has_value());
    EXPECT_EQ(screen.guide.word, GameText::lookup("G:src/ui/battle_screen:8100:6", "看这里"));
    for (const Rect2& menu : menus) EXPECT_FALSE(screen.guide.arrow->intersects(menu));
  });
}

TEST_F(CoachPlacement, WhileAimingTheAdviserKeepsOffTheForecastPlate) {
  in_each_language([&] {
    BattleScreen& screen = taught("attack");
    const int wusong = board_scene::field_wusong(*tree, screen);
    ASSERT_GT(wusong, 0);
    screen._refresh();
    int target = 0;
    for (const Command& option : screen.battle.legal_commands())
      if (json::str(option, "kind") == "attack" && json::integer(option, "unit") == wusong)
        target = static_cast<int>(json::integer(option, "target"));
    ASSERT_GT(target, 0);
    ASSERT_TRUE(screen.drag_begin("unit", wusong, "right"));
    const Vec2 at = screen._unit_rects.at(target).center();
    screen._drag_move(at);
    tree->advance(0.5);
    screen._drag_move(at);
    ASSERT_TRUE(screen._arrow.alive());
    const Control* plate = screen._arrow->plate();
    ASSERT_NE(plate, nullptr) << "the forecast of the aimed blow";
    ASSERT_FALSE(screen.guide.empty());
    const Rect2 figures = plate->global_rect();
    ASSERT_TRUE(screen.guide.arrow.has_value());
    EXPECT_FALSE(screen.guide.arrow->intersects(figures));
    EXPECT_FALSE(screen.guide.panel->intersects(figures));
  });
}

}  // namespace
