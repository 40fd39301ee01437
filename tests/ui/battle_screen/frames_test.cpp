// Reach frames from a move's ops and an option, on small combat states with drawn squares.
#include "core/battle/combat_fixture.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/battle_screen/layout.h"

namespace {

class FramesTest : public CombatFixture {
 protected:
  // Loads the state into the screen's engine and records every piece as drawn on its square.
  void draw() {
    load();
    BattleScreenTestAccess::battle(screen) = battle;
    for (int side = 0; side < 2; ++side)
      for (const UnitRecord* unit : battle.units(side)) {
        BattleScreenTestAccess::_unit_rects(screen)[unit->uid] =
            battle_layout::LAYOUT.square(side, unit->row, unit->col);
        BattleScreenTestAccess::_unit_sides(screen)[unit->uid] = side;
      }
  }
  static Json ops(std::initializer_list<const char*> areas) {
    Json list = Json::array();
    for (const char* to : areas) list.push_back({{"op", "damage"}, {"to", to}});
    return {{"ops", list}};
  }
  BattleScreen screen;
};

TEST_F(FramesTest, AreasOfTheOps) {
  begin("depth");
  const int me = put(0, "front", 1);
  const int front = put(1, "front", 0);
  const int lone = put(1, "front", 2);
  put(1, "back", 0);
  draw();
  const UnitRecord* owner = battle.find_unit(me);
  const Rect2 front_square = battle_layout::LAYOUT.square(1, "front", 0);

  // The target and then the own side; a second op on the target adds nothing.
  auto frames = BattleScreenTestAccess::_area_frames(screen, ops({"target", "allies", "target"}), owner, 0,
                                                     Command{{"target", front}});
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].rect, front_square);
  EXPECT_EQ(frames[0].color, battle_layout::AREA_HOSTILE);
  EXPECT_EQ(frames[1].rect, BattleScreenTestAccess::_side_rect(screen, 0));
  EXPECT_EQ(frames[1].color, battle_layout::AREA_FRIENDLY);
  EXPECT_EQ(BattleScreenTestAccess::_side_rect(screen, 0), (Rect2{186, 194, 268, 154}));
  EXPECT_EQ(BattleScreenTestAccess::_side_rect(screen, 1), (Rect2{186, 2, 268, 154}));

  // A column: with a piece behind, both squares in one frame; with an empty post behind, the piece alone.
  frames = BattleScreenTestAccess::_area_frames(screen, ops({"column"}), owner, 0, Command{{"target", front}});
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].rect, (Rect2{186, 54, 88, 102}));
  frames = BattleScreenTestAccess::_area_frames(screen, ops({"column"}), owner, 0, Command{{"target", lone}});
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].rect, battle_layout::LAYOUT.square(1, "front", 2));

  // A row op needs a whole-row option; aimed at one piece it draws nothing.
  EXPECT_TRUE(BattleScreenTestAccess::_area_frames(screen, ops({"row"}), owner, 0, Command{{"target", front}}).empty());
  frames = BattleScreenTestAccess::_area_frames(screen, ops({"row"}), owner, 0, Command{{"row", "back"}});
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].rect, BattleScreenTestAccess::_row_rect(screen, 1, "back"));

  // Self is the owner's square, green; an unknown area adds nothing.
  frames = BattleScreenTestAccess::_area_frames(screen, ops({"self", "nowhere"}), owner, 0, Command{});
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].rect, battle_layout::LAYOUT.square(0, "front", 1));
  EXPECT_EQ(frames[0].color, battle_layout::AREA_FRIENDLY);
}

}  // namespace
