// Reach frames while a healing card is picked on the busy mid-battle board: hovering a piece it
// can heal frames that piece alone in green; hovering an enemy (no candidate) frames every piece
// the card could heal.
#include <gtest/gtest.h>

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

}  // namespace
