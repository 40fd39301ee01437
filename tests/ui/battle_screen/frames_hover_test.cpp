// Reach frames while a card is picked on the busy mid-battle board: hovering a piece a heal can
// reach frames that piece alone in green, hovering an enemy (no candidate) frames every piece the
// card could heal; with a card aimed at a whole row, hovering an enemy frames that enemy's row
// alone and hovering our own empty post (no option there) frames every row the card could hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "board_scene.h"
#include "shot_fixture.h"
#include "ui/battle_screen/battle_screen_test_access.h"

namespace {

class FramesHover : public ShotTest {
 protected:
  static std::vector<Rect2> frames(BattleScreen& screen) {
    std::vector<Rect2> shown;
    for (const auto& child : BattleScreenTestAccess::_area_layer(screen)->children())
      if (!child->is_queued_for_deletion() && child->has_tag("area"))
        if (auto* box = dynamic_cast<Control*>(child.get())) shown.push_back(box->rect().grown(-3));
    return shown;
  }
};

TEST_F(FramesHover, AHealFramesTheHoveredPieceOrEveryCandidate) {
  bool ok = false;
  BattleScreen& screen = board_scene::make(*tree, &ok);
  ASSERT_TRUE(ok);
  int salve = 0;
  for (const CardInstance& card : screen.engine().side(0).hand)
    if (card.id == "jinchuangyao") salve = card.uid;
  ASSERT_GT(salve, 0);
  BattleScreenTestAccess::_pick_card(screen, salve);
  tree->advance(0.01);
  ASSERT_EQ(BattleScreenTestAccess::pending(screen).kind, "play");
  std::vector<int> healable;
  for (const Command& option : BattleScreenTestAccess::_candidates(screen))
    if (option.contains("target")) healable.push_back(static_cast<int>(json::integer(option, "target")));
  ASSERT_GE(healable.size(), 2u) << "two pieces to heal";

  const int first = healable.front();
  BattleScreenTestAccess::_hover_area(
      screen, HitZone{BattleScreenTestAccess::_unit_rects(screen).at(first), "unit", first, "", 0, "", -1});
  tree->advance(0.01);
  std::vector<Rect2> shown = frames(screen);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], BattleScreenTestAccess::_unit_rects(screen).at(first));

  int enemy = 0;
  for (const auto& [uid, side] : BattleScreenTestAccess::_unit_sides(screen))
    if (side == 1 && BattleScreenTestAccess::_unit_nodes(screen).count(uid) &&
        BattleScreenTestAccess::_unit_nodes(screen).at(uid).alive())
      enemy = uid;
  ASSERT_GT(enemy, 0);
  BattleScreenTestAccess::_hover_area(
      screen, HitZone{BattleScreenTestAccess::_unit_rects(screen).at(enemy), "unit", enemy, "", 1, "", -1});
  tree->advance(0.01);
  shown = frames(screen);
  EXPECT_EQ(shown.size(), healable.size());
  for (int uid : healable)
    EXPECT_NE(std::find(shown.begin(), shown.end(), BattleScreenTestAccess::_unit_rects(screen).at(uid)), shown.end())
        << uid;
}

TEST_F(FramesHover, ARowCardFramesTheRowAClickWouldHit) {
  bool ok = false;
  BattleScreen& screen = board_scene::make(*tree, &ok);
  ASSERT_TRUE(ok);
  BattleState st = screen.engine().snapshot();
  st.sides[0].hand.push_back(CardInstance{++st.uid, "hongtianpao", false});
  const int cannon = st.uid;
  st.sides[0].command = 8;
  // An enemy in each field row.
  for (size_t row = 0; row < 2; ++row) {
    bool held = false;
    for (int square : st.sides[1].board[row]) held = held || square != 0;
    if (held) continue;
    for (auto& [uid, unit] : st.units)
      if (unit.side == 1 && unit.kind != "leader" && unit.kind != "guard" && unit.row != (row ? "back" : "front")) {
        UnitRecord copy = unit;
        copy.uid = ++st.uid;
        copy.row = row ? "back" : "front";
        copy.col = 0;
        st.sides[1].board[row][0] = copy.uid;
        st.units[copy.uid] = copy;
        break;
      }
  }
  BattleScreenTestAccess::battle(screen).restore(st);
  BattleScreenTestAccess::_refresh(screen);
  BattleScreenTestAccess::_pick_card(screen, cannon);
  tree->advance(0.01);
  ASSERT_EQ(BattleScreenTestAccess::pending(screen).kind, "play");
  std::vector<std::string> rows;
  for (const Command& option : BattleScreenTestAccess::_candidates(screen)) rows.push_back(json::str(option, "row"));
  ASSERT_GE(rows.size(), 2u) << "two enemy rows to hit";
  // An enemy piece: the row it stands in, as a click there would send.
  int foe = 0;
  for (const UnitRecord* unit : screen.engine().units(1))
    if (unit->row == rows.front() && BattleScreenTestAccess::_unit_rects(screen).count(unit->uid)) foe = unit->uid;
  ASSERT_GT(foe, 0);
  const HitZone piece{BattleScreenTestAccess::_unit_rects(screen).at(foe), "unit", foe, "", 1, "", -1};
  ASSERT_EQ(json::str(BattleScreenTestAccess::_zone_option(screen, piece), "row"), rows.front());
  BattleScreenTestAccess::_hover_area(screen, piece);
  tree->advance(0.01);
  EXPECT_EQ(frames(screen), std::vector<Rect2>{BattleScreenTestAccess::_row_rect(screen, 1, rows.front())});
  // Our own empty post means nothing to the card: every row it could hit.
  std::optional<HitZone> post;
  for (const HitZone& zone : BattleScreenTestAccess::_zones(screen))
    if (zone.kind == "slot" && zone.side == 0 && zone.row == rows.front()) post = zone;
  ASSERT_TRUE(post.has_value()) << "an empty post of ours in that row";
  ASSERT_TRUE(BattleScreenTestAccess::_zone_option(screen, *post).empty());
  BattleScreenTestAccess::_hover_area(screen, *post);
  tree->advance(0.01);
  const std::vector<Rect2> shown = frames(screen);
  EXPECT_EQ(shown.size(), rows.size());
  for (const std::string& row : rows)
    EXPECT_NE(std::find(shown.begin(), shown.end(), BattleScreenTestAccess::_row_rect(screen, 1, row)), shown.end())
        << row;
}

}  // namespace
