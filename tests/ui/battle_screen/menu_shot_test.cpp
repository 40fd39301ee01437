// The action menu and a choice panel drawn offscreen on the busy mid-battle board, for a person
// to judge: battle-menu.png (a paralysed hero's menu after pressing its greyed skill: the hint
// says why) and battle-ask.png (the move confirmation), each also in English (-en).
#include <gtest/gtest.h>

#include <string>

#include "board_scene.h"
#include "i18n/game_text.h"
#include "platform/gfx/button.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/offscreen_fixture.h"
#include "shot_fixture.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/ui_kit.h"

namespace {

// Poses the battle screen in two states and hands each to the shot helper under the name the test
// passes. Both helpers build a fresh board, field Wu Song and pick him through the screen's test
// access, then end in shoot_now. The English tests switch the language before the board is built,
// so the same steps and checks run in either language.
class MenuShot : public ShotTest {
 protected:
  void shoot_now(const std::string& name) {
    tree->advance(0.5);
    EXPECT_EQ(shoot_tree(name).width(), 640);
  }
  void paralysed_menu(const std::string& name) {
    bool ok = false;
    BattleScreen& screen = board_scene::make(*tree, &ok);
    ASSERT_TRUE(ok);
    const int wusong = board_scene::field_wusong(*tree, screen, 3);
    ASSERT_GT(wusong, 0);
    // The paralysis is written into a copy of the state and reaches the battle through restore, so
    // it must be in place before the pick below opens the menu.
    BattleState st = screen.engine().snapshot();
    st.units.at(wusong).status["paralyzed"] = 2;
    BattleScreenTestAccess::battle(screen).restore(st);
    BattleScreenTestAccess::_pick_unit(screen, wusong);
    tree->advance(0.1);
    Control* menu = BattleScreenTestAccess::_layer(screen)->find_as<Control>("ActionMenu");
    ASSERT_NE(menu, nullptr);
    auto* skill = menu->find_as<Button>("Action_skill");
    ASSERT_NE(skill, nullptr) << "Wu Song's skill row, greyed";
    skill->press();
    // The name is looked up through GameText rather than written out, so the same check holds for
    // the English shot.
    EXPECT_NE(
        BattleScreenTestAccess::hint_text(screen).find(GameText::data_value(screen.engine().find_unit(wusong)->name)),
        std::string::npos)
        << BattleScreenTestAccess::hint_text(screen);
    shoot_now(name);
  }
  void move_confirmation(const std::string& name) {
    bool ok = false;
    BattleScreen& screen = board_scene::make(*tree, &ok);
    ASSERT_TRUE(ok);
    const int wusong = board_scene::field_wusong(*tree, screen, 3);
    ASSERT_GT(wusong, 0);
    BattleScreenTestAccess::_pick_unit(screen, wusong);
    // Takes the first legal move listed for this hero, so the test fixes no square of its own. If
    // none were listed nothing would be picked, and the check after the loop is what would tell.
    for (const Command& option : screen.engine().legal_commands())
      if (json::str(option, "kind") == "move" && json::integer(option, "unit") == wusong) {
        BattleScreenTestAccess::_pick_slot(screen, 0, json::str(option, "row"),
                                           static_cast<int>(json::integer(option, "col")));
        break;
      }
    ASSERT_EQ(BattleScreenTestAccess::ask(screen).kind, "move");
    shoot_now(name);
  }
};

TEST_F(MenuShot, ParalysedMenu) { paralysed_menu("battle-menu"); }

TEST_F(MenuShot, ParalysedMenuEnglish) {
  package.english();
  paralysed_menu("battle-menu-en");
}

TEST_F(MenuShot, MoveConfirmation) { move_confirmation("battle-ask"); }

TEST_F(MenuShot, MoveConfirmationEnglish) {
  package.english();
  move_confirmation("battle-ask-en");
}

}  // namespace
