// The wares sheet and the draw show drawn offscreen for a person to look at, with a few pixels
// checked.
#include <gtest/gtest.h>

#include "core/market.h"
#include "main_shot_fixture.h"
#include "main_test_access.h"
#include "ui/text_measure.h"
#include "ui/ui_kit.h"

namespace {

class MarketShot : public MainShotTest {
 protected:
  // A loaded campaign on the map.
  Main& start(const Json& more) {
    const auto& roster = Content::player_setup().roster;
    Json saved = {{"version", 1}, {"eight", 3}, {"party", {roster[0], roster[1], roster[2]}}, {"node_index", 1}};
    for (const auto& [key, value] : more.items()) saved[key] = value;
    EXPECT_TRUE(files::write(package.kit.user / "save.json", json::canonical_dump(saved)));
    launch();
    EXPECT_TRUE(MainTestAccess::load_game(*main));
    tree->advance(0.01);
    return *main;
  }
  Rect2 rect_of(std::string_view name) const { return screen().find_as<Control>(name)->global_rect(); }
};

TEST_F(MarketShot, TheWholeStockWithAnAffordableCardPicked) {
  start({{"silver", 75}, {"charges", {{"leigu", 2}}}});
  MainTestAccess::_pick_ware(*main, "banmasuo");
  run(0.2);
  Image img = shot("wares");
  // The picked face wears the gold outline on its edge; the face beside it does not.
  auto edge_of = [&](std::string_view name) {
    const Rect2 face = rect_of(name);
    return rgb8(img.pixel(static_cast<int>(face.x), static_cast<int>(face.center().y)));
  };
  const Rgb8 picked = edge_of("Ware_banmasuo"), plain = edge_of("Ware_niurou");
  EXPECT_GT(picked.r, 220) << picked;
  EXPECT_GT(picked.g, 180) << picked;
  EXPECT_LT(picked.b, 120) << picked;
  EXPECT_LT(plain.g, 180) << plain;

  package.kit.english();
  MainTestAccess::show_wares(*main);
  run(0.2);
  shot("wares-en");
  // A refusal too long for the button's width widens it.
  MainTestAccess::_pick_ware(*main, "yanlingjia");
  run(0.2);
  shot("wares-refused-en");
  auto* buy = screen().find_as<Button>("Buy");
  ASSERT_NE(buy, nullptr);
  EXPECT_TRUE(buy->disabled());
  EXPECT_GE(buy->size().x, static_cast<float>(UiKit::text_width(buy->text())) + 40);
}

TEST_F(MarketShot, ThePackWithSpoilsAndItems) {
  start({{"pool", {"huogong", "leigu"}}, {"items", {"hupi", "jinguo", "hujingjing", "jixing", "hupi"}}});
  MainTestAccess::show_pack(*main);
  run(0.2);
  shot("pack");
  const Rect2 paper = rect_of("Paper");
  for (const std::string& hero : MainTestAccess::campaign(*main).party)
    EXPECT_TRUE(paper.encloses(rect_of("Use_3_" + hero)));
  package.kit.english();
  MainTestAccess::show_pack(*main);
  run(0.2);
  shot("pack-en");
  EXPECT_TRUE(rect_of("Paper").encloses(rect_of("Close")));
}

TEST_F(MarketShot, AJoinedDrawRevealed) {
  start({});
  MainTestAccess::show_draw(*main, {"linchong", "joined", 3, 0, false, 1}, false);
  run(2.2);
  ASSERT_TRUE(MainTestAccess::_draw_up(*main));
  Image img = shot("draw-show");
  // The gold name bar under the token, and the figure on a light face above it.
  const Rect2 name = rect_of("DrawName");
  const Rgb8 bar = rgb8(img.pixel(static_cast<int>(name.x) + 2, static_cast<int>(name.center().y)));
  EXPECT_LT(bar.r + bar.g + bar.b, 3 * 200) << bar;
  const Rect2 plaque = rect_of("DrawPlaque");
  EXPECT_GE(plaque.y, 0);
  EXPECT_LE(rect_of("DrawWords").bottom(), 360);

  MainTestAccess::show_draw(*main, {"linchong", "star", 5, 0, false, 1}, true);
  run(2.2);
  shot("draw-show-star");
  MainTestAccess::show_draw(*main, {"linchong", "joined", 3, 0, false, 1}, true);
  run(0.4);
  shot("draw-show-back");
  package.kit.english();
  MainTestAccess::show_draw(*main, {"linchong", "refund", 5, 40, false, 1}, true);
  run(2.2);
  shot("draw-show-refund-en");
  MainTestAccess::show_draw(*main, {"linchong", "joined", 3, 0, false, 1}, true);
  run(0.2);
  shot("draw-show-back-en");
}

}  // namespace
