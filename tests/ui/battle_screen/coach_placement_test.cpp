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
#include "ui/battle_screen/battle_screen_test_access.h"

namespace {

// Sets up a lesson in which the guide has to share the board with something else, then checks that
// their rectangles do not intersect. taught() installs the tip without drawing it, so a test can
// open its menu or begin its aim first and have the guide placed around it. in_each_language()
// runs the whole scene in Chinese and then in English; the order matters, because the switch to
// English is not undone between passes.
class CoachPlacement : public ShotTest {
 protected:
  // The busy board taught as a tutorial, this tip shown.
  BattleScreen& taught(const std::string& tip_id) {
    BattleScreen& screen = board();
    BattleScreenTestAccess::tutorial(screen) = true;
    for (const TipRecord& tip : Content::tutorial().tips)
      if (tip.id == tip_id) BattleScreenTestAccess::_tips(screen) = {tip};
    EXPECT_EQ(BattleScreenTestAccess::_tips(screen).size(), 1u) << tip_id;
    // Names the single tip as the shown one directly, without waiting for a refresh to choose it
    // by its condition.
    BattleScreenTestAccess::_tip_index(screen) = 0;
    return screen;
  }
  void in_each_language(const std::function<void()>& check) {
    for (const bool english : {false, true}) {
      SCOPED_TRACE(english ? "English" : "Chinese");
      if (english) package.english();
      // Each pass gets an empty tree after the language is set, so no node built for the other
      // language is left in the scene.
      tree = std::make_unique<SceneTree>();
      check();
    }
  }
};

TEST_F(CoachPlacement, TheLookHereTagKeepsOffTheLeadersOpenMenu) {
  in_each_language([&] {
    BattleScreen& screen = taught("seven_full");
    BattleState st = screen.engine().snapshot();
    // The snapshot is a separate state: lighting all of our kinds in it changes nothing on screen
    // until restore() puts it back into the battle.
    for (auto& [kind, lit] : st.sides[0].kinds) lit = true;
    BattleScreenTestAccess::battle(screen).restore(st);
    BattleScreenTestAccess::_pick_unit(screen, screen.engine().leader_unit(0)->uid);
    tree->advance(0.2);
    const std::vector<Rect2> menus = BattleScreenTestAccess::_menu_panels(screen);
    ASSERT_FALSE(menus.empty()) << "the leader's menu is open";
    // Drawn after the menu has opened, since the tag can keep off the menu's panels only if they
    // already stand.
    BattleScreenTestAccess::_tip_draw(screen, screen.engine().legal_commands());
    ASSERT_TRUE(BattleScreenTestAccess::guide(screen).arrow.has_value());
    EXPECT_EQ(BattleScreenTestAccess::guide(screen).word, GameText::lookup("G:src/ui/battle_screen:8100:6", "看这里"));
    for (const Rect2& menu : menus) EXPECT_FALSE(BattleScreenTestAccess::guide(screen).arrow->intersects(menu));
  });
}

TEST_F(CoachPlacement, WhileAimingTheAdviserKeepsOffTheForecastPlate) {
  in_each_language([&] {
    BattleScreen& screen = taught("attack");
    const int wusong = board_scene::field_wusong(*tree, screen);
    ASSERT_GT(wusong, 0);
    BattleScreenTestAccess::_refresh(screen);
    // 0 means that no attack was found and is caught below. With several targets the last one
    // listed is aimed at; any of them brings up a forecast.
    int target = 0;
    for (const Command& option : screen.engine().legal_commands())
      if (json::str(option, "kind") == "attack" && json::integer(option, "unit") == wusong)
        target = static_cast<int>(json::integer(option, "target"));
    ASSERT_GT(target, 0);
    ASSERT_TRUE(BattleScreenTestAccess::drag_begin(screen, "unit", wusong, "right"));
    const Vec2 at = BattleScreenTestAccess::_unit_rects(screen).at(target).center();
    screen.drag_move(at);
    tree->advance(0.5);
    // The same point is sent again after half a second, so the guide is judged against the plate
    // as it stands once the aim has been held.
    screen.drag_move(at);
    ASSERT_TRUE(BattleScreenTestAccess::_arrow(screen).alive());
    const Control* plate = BattleScreenTestAccess::_arrow(screen)->plate();
    ASSERT_NE(plate, nullptr) << "the forecast of the aimed blow";
    ASSERT_FALSE(BattleScreenTestAccess::guide(screen).empty());
    const Rect2 figures = plate->global_rect();
    ASSERT_TRUE(BattleScreenTestAccess::guide(screen).arrow.has_value());
    EXPECT_FALSE(BattleScreenTestAccess::guide(screen).arrow->intersects(figures));
    EXPECT_FALSE(BattleScreenTestAccess::guide(screen).panel->intersects(figures));
  });
}

}  // namespace
