// The muster and its seven-star sheet drawn offscreen for a person to look at, with a few pixels
// checked.
#include <gtest/gtest.h>

#include "main_shot_fixture.h"
#include "main_test_access.h"
#include "ui/ui_kit.h"

namespace {

class MusterShot : public MainShotTest {
 protected:
  // The party change on the road's second stage: Shi Jin, the guest, is bound and takes a seat.
  void change_on_the_second_stage() {
    Campaign& c = MainTestAccess::campaign(*main);
    c.reset();
    c.recruited = {"luzhishen"};
    c.node_index = 1;
    c.party = {"wusong", "chaijin", "andaoquan"};
    c.xp = {{"wusong", 700}, {"chaijin", 300}, {"andaoquan", 120}};
    c.treasures = {"xingqi"};
    c.carried_treasure = "xingqi";
    MainTestAccess::show_party(*main, true);
    run(0.2);
  }
};

TEST_F(MusterShot, ThePartyChangeAndItsStarSheet) {
  launch();
  change_on_the_second_stage();
  ASSERT_NE(screen().find("Hero_shijin"), nullptr);
  ASSERT_NE(screen().find("Hero_shijin")->find("Held"), nullptr);
  ASSERT_NE(screen().find("Hero_shijin")->find("Guest"), nullptr);
  Image muster = shot("muster");
  // Wu Song's seal is cinnabar at the top right of his card, the second of the row.
  const Rect2 seal = screen().find_as<Control>("Hero_wusong")->find_as<Control>("Chosen")->rect();
  const Rgb8 ink = rgb8(muster.pixel(166 + int(seal.x) + 2, 64 + int(seal.y) + 2));
  EXPECT_GT(int(ink.r), int(ink.g) + 40) << ink;

  auto* plate = screen().find_as<Button>("StarPlate");
  ASSERT_NE(plate, nullptr);
  plate->notify_mouse_enter();
  run(0.1);
  auto* sheet = screen().find_as<Control>("StarSheet");
  ASSERT_NE(sheet, nullptr);
  Image outlook = shot("outlook");
  // The paper of the sheet is light over the dark cards' row.
  const Rect2 r = sheet->rect();
  EXPECT_GT(rgb8(outlook.pixel(int(r.x + r.w - 8), int(r.y + r.h - 8))).r, 150);

  package.kit.english();
  change_on_the_second_stage();
  shot("muster-en");
  plate = screen().find_as<Button>("StarPlate");
  ASSERT_NE(plate, nullptr);
  plate->notify_mouse_enter();
  run(0.1);
  sheet = screen().find_as<Control>("StarSheet");
  ASSERT_NE(sheet, nullptr);
  Image english = shot("outlook-en");
  // The English sheet stays on screen.
  EXPECT_GE(sheet->rect().x, 0);
  EXPECT_LE(sheet->rect().y + sheet->rect().h, 360);
  EXPECT_GT(rgb8(english.pixel(int(sheet->rect().x + 8), int(sheet->rect().y + sheet->rect().h - 8))).r, 150);
}

}  // namespace
