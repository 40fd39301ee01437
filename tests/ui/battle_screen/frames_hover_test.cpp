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

namespace {

class FramesHover : public ShotTest {
 protected:
  static std::vector<Rect2> frames(BattleScreen& screen) {
    std::vector<Rect2> shown;
    for (const auto& child : screen._area_layer->children())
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
  for (const CardInstance& card : screen.battle.side(0).hand)
    if (card.id == "jinchuangyao") salve = card.uid;
  ASSERT_GT(salve, 0);
  screen._pick_card(salve);
  tree->advance(0.01);
  ASSERT_EQ(screen.pending.kind, "play");
  std::vector<int> healable;
  for (const Command& option : screen._candidates())
    if (option.contains("target")) healable.push_back(static_cast<int>(json::integer(option, "target")));
  ASSERT_GE(healable.size(), 2u) << "two pieces to heal";

  const int first = healable.front();
  screen._hover_area(HitZone{screen._unit_rects.at(first), "unit", first, "", 0, "", -1});
  tree->advance(0.01);
  std::vector<Rect2> shown = frames(screen);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], screen._unit_rects.at(first));

  int enemy = 0;
  for (const auto& [uid, side] : screen._unit_sides)
    if (side == 1 && screen._unit_nodes.count(uid) && screen._unit_nodes.at(uid).alive()) enemy = uid;
  ASSERT_GT(enemy, 0);
  screen._hover_area(HitZone{screen._unit_rects.at(enemy), "unit", enemy, "", 1, "", -1});
  tree->advance(0.01);
  shown = frames(screen);
  EXPECT_EQ(shown.size(), healable.size());
  for (int uid : healable)
    EXPECT_NE(std::find(shown.begin(), shown.end(), screen._unit_rects.at(uid)), shown.end()) << uid;
}

TEST_F(FramesHover, ARowCardFramesTheRowAClickWouldHit) {
  bool ok = false;
  BattleScreen& screen = board_scene::make(*tree, &ok);
  ASSERT_TRUE(ok);
  BattleState st = screen.battle.snapshot();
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
  screen.battle.restore(st);
  screen._refresh();
  screen._pick_card(cannon);
  tree->advance(0.01);
  ASSERT_EQ(screen.pending.kind, "play");
  std::vector<std::string> rows;
  for (const Command& option : screen._candidates()) rows.push_back(json::str(option, "row"));
  ASSERT_GE(rows.size(), 2u) << "two enemy rows to hit";
  // An enemy piece: the row it stands in, as a click there would send.
  int foe = 0;
  for (const UnitRecord* unit : screen.battle.units(1))
    if (unit->row == rows.front() && screen._unit_rects.count(unit->uid)) foe = unit->uid;
  ASSERT_GT(foe, 0);
  const HitZone piece{screen._unit_rects.at(foe), "unit", foe, "", 1, "", -1};
  ASSERT_EQ(json::str(screen._zone_option(piece), "row"), rows.front());
  screen._hover_area(piece);
  tree->advance(0.01);
  EXPECT_EQ(frames(screen), std::vector<Rect2>{screen._row_rect(1, rows.front())});
  // Our own empty post means nothing to the card: every row it could hit.
  std::optional<HitZone> post;
  for (const HitZone& zone : screen._zones)
    if (zone.kind == "slot" && zone.side == 0 && zone.row == rows.front()) post = zone;
  ASSERT_TRUE(post.has_value()) << "an empty post of ours in that row";
  ASSERT_TRUE(screen._zone_option(*post).empty());
  screen._hover_area(*post);
  tree->advance(0.01);
  const std::vector<Rect2> shown = frames(screen);
  EXPECT_EQ(shown.size(), rows.size());
  for (const std::string& row : rows)
    EXPECT_NE(std::find(shown.begin(), shown.end(), screen._row_rect(1, row)), shown.end()) << row;
}

}  // namespace
