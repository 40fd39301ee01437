// The battle board drawn offscreen mid-battle, written as test-output/battle-board.png (Chinese),
// battle-board-en.png (English) and battle-board-touch.png (touch mode) for a person to judge:
// a shipped stage played a while at a fixed seed, then its state edited to show a full hand,
// every kind of seat, statuses, glows, badges, morale, a hint and the hard setting.
#include <gtest/gtest.h>

#include <string>

#include "board_scene.h"
#include "i18n/game_text.h"
#include "i18n/mobile_mode.h"
#include "platform/base/process.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/offscreen_fixture.h"
#include "shot_fixture.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/ui_kit.h"

namespace {

class BoardShot : public ShotTest {
 protected:
  Image shoot_board(const std::string& name) {
    bool ok = false;
    BattleScreen& screen = board_scene::make(*tree, &ok);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(BattleScreenTestAccess::instant(screen)) << "drawn with a renderer";
    EXPECT_EQ(BattleScreenTestAccess::_card_nodes(screen).size(), 8u);
    return shoot_tree(name);
  }
};

TEST_F(BoardShot, Chinese) {
  const Image img = shoot_board("battle-board");
  EXPECT_EQ(img.width(), 640);
}

TEST_F(BoardShot, English) {
  package.english();
  const Image img = shoot_board("battle-board-en");
  EXPECT_EQ(img.width(), 640);
}

TEST_F(BoardShot, Touch) {
  process::set_args(std::vector<std::string>{"--mobile-controls"});
  MobileMode::reset();
  ASSERT_TRUE(MobileMode::enabled());
  const Image img = shoot_board("battle-board-touch");
  EXPECT_EQ(img.width(), 640);
}

}  // namespace
