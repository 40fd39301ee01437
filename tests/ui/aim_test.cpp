// The aiming arrow: what it draws at each length, where its word plate stands and when it
// moves, its pure pieces, and how it goes on without its pictures.
#include "ui/aim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/gfx/label.h"
#include "platform/gfx/scene_tree.h"
#include "platform/gfx/texture.h"
#include "strips_fixture.h"
#include "ui/fx.h"
#include "ui/text_measure.h"
#include "ui/widgets.h"

namespace {

class AimTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    Fx::reset();
    Texture::clear_cache();
    tree.root().set_size({640, 360});
  }
  void TearDown() override {
    Fx::reset();
    Texture::clear_cache();
    KitTest::TearDown();
  }
  // The shipped strip table (sizes and turns of the wedge sheet).
  void shipped_strips() { use_shipped_strips(package_); }
  Aim& make(Vec2 start) {
    Aim* a = tree.root().make_child<Aim>();
    a->from = a->to = start;
    return *a;
  }

  struct Drawn {
    int streak = 0, wedges = 0, heads = 0, brackets = 0;
  };
  Drawn drawn() {
    Canvas canvas;
    tree.draw(canvas);
    Drawn d;
    d.streak = static_cast<int>(canvas.all_of<draw::LineCmd>().size());
    for (const auto* t : canvas.all_of<draw::TextureCmd>()) (t->dest.w == 24 ? d.heads : d.wedges)++;
    d.brackets = static_cast<int>(canvas.all_of<draw::RectCmd>().size());
    return d;
  }

  SceneTree tree;
};

TEST_F(AimTest, WhatEachLengthDraws) {
  shipped_strips();
  struct Case {
    float length;
    bool streak, wedges, head;
  };
  // At 0.02 s the light's head is 10.4 pixels along.
  for (const Case& c : {Case{0, false, false, false}, Case{5, false, false, false}, Case{6, false, false, true},
                        Case{17, false, false, true}, Case{18, false, false, true}, Case{19, true, false, true},
                        Case{20, true, false, true}, Case{40, true, true, true}}) {
    SCOPED_TRACE(c.length);
    Aim& a = make({100, 100});
    a.aim({100 + c.length, 100}, Aim::HOSTILE, Rect2(95 + c.length, 95, 10, 10));
    tree.advance(0.02);
    const Drawn d = drawn();
    EXPECT_EQ(d.streak > 0, c.streak);
    EXPECT_EQ(d.wedges > 0, c.wedges);
    EXPECT_EQ(d.heads, c.head ? 1 : 0);
    EXPECT_EQ(d.brackets, c.head ? 8 : 0);
    a.queue_free();
    tree.advance(0);
  }
}

TEST_F(AimTest, ThePlateSaysTheWordsOverTheTarget) {
  Aim& a = make({300, 300});
  EXPECT_EQ(a.plate(), nullptr);
  const Rect2 lock(280, 150, 40, 30);
  a.aim(lock.center(), Aim::HOSTILE, lock, "攻击 8");
  Control* plate = a.plate();
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->name(), "AimPlate");
  const float w = static_cast<float>(UiKit::text_width("攻击 8") + 12);
  EXPECT_EQ(plate->rect(), Rect2(std::round(300 - w / 2), 150 - 3 - 17, w, 17));
  const auto* words = dynamic_cast<Label*>(plate->child(plate->child_count() - 1));
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(words->text(), "攻击 8");

  // The same words at a new point move the arrow, not the plate.
  a.aim({100, 100}, Aim::HOSTILE, {}, "攻击 8");
  EXPECT_EQ(a.plate(), plate);
  EXPECT_EQ(plate->rect().y, 130);
  // New words: a new plate over the new anchor (a 16-pixel square round the point).
  a.aim({100, 100}, Aim::BLOCKED, {}, "够不着");
  ASSERT_NE(a.plate(), plate);
  EXPECT_EQ(a.plate()->rect().y, 100 - 8 - 3 - 17);
  // No words: no plate.
  a.aim({100, 100}, Aim::GOLD);
  EXPECT_EQ(a.plate(), nullptr);
}

TEST_F(AimTest, ThePlateKeepsOnTheScreen) {
  struct Case {
    const char* name;
    Vec2 target;
    std::string words;
    Rect2 expected;  // x and y; w and h checked when not 0
  };
  const float w = static_cast<float>(UiKit::text_width("松手取消") + 12);
  const std::string unbroken(120, 'x');  // Chinese breaks no Latin word: one line of 720 pixels
  const std::vector<Case> cases = {
      {"near the top: below the anchor", {300, 12}, "松手取消", {std::round(300 - w / 2), 20 + 3, w, 17}},
      {"left edge", {3, 200}, "松手取消", {2, 200 - 8 - 3 - 17, w, 17}},
      {"right edge", {637, 200}, "松手取消", {638 - w, 200 - 8 - 3 - 17, w, 17}},
      {"accent marks are not counted",
       {300, 200},
       "**甲乙**丙",
       {std::round(300 - (UiKit::text_width("甲乙丙") + 12) / 2.0f), 172,
        static_cast<float>(UiKit::text_width("甲乙丙") + 12), 17}},
      {"wider than the screen: pinned", {300, 12}, unbroken, {2, 23, 0, 17}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Aim& a = make({300, 300});
    a.aim(c.target, Aim::BLOCKED, {}, c.words);
    ASSERT_NE(a.plate(), nullptr);
    const Rect2 r = a.plate()->rect();
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    if (c.expected.w > 0) {
      EXPECT_EQ(r.w, c.expected.w);
    }
    EXPECT_EQ(r.h, c.expected.h);
    EXPECT_GE(r.y, 2);
    EXPECT_LE(r.bottom(), 358);
    a.queue_free();
    tree.advance(0);
  }
}

TEST_F(AimTest, LongWordsWrapAt560) {
  // Chinese up to 636 pixels stays on one line; beyond, it wraps.
  std::string fifty, sixty;
  for (int i = 0; i < 50; ++i) fifty += "甲";
  for (int i = 0; i < 60; ++i) sixty += "甲";
  Aim& a = make({300, 300});
  a.aim({320, 200}, Aim::BLOCKED, {}, fifty);
  EXPECT_EQ(a.plate()->size(), Vec2(static_cast<float>(UiKit::text_width(fifty) + 12), 17));
  a.aim({320, 200}, Aim::BLOCKED, {}, sixty);
  EXPECT_EQ(a.plate()->size().y, 34);
  EXPECT_LE(a.plate()->size().x, 560 + 12 + 12);

  english();
  std::string reason;
  for (int i = 0; i < 20; ++i) reason += "far away ";
  a.aim({320, 200}, Aim::BLOCKED, {}, reason);
  const float lines = 1 + static_cast<float>(UiKit::text_width(reason) / 560);
  EXPECT_GE(a.plate()->size().y, 17 * lines);
  EXPECT_EQ(static_cast<int>(a.plate()->size().y) % 17, 0);
  EXPECT_LE(a.plate()->size().x, 560 + 12 + 12);
}

TEST(AimPieces, WedgesLightAndLit) {
  struct WedgeCase {
    double step;
    int sizes;
    double part;
    int size;
  };
  for (const WedgeCase& c : {WedgeCase{1, 3, 1.0, 2}, WedgeCase{0, 3, 0.0, 0}, WedgeCase{0.5, 3, 0.605, 1},
                             WedgeCase{0.5, 0, 0.605, 0}, WedgeCase{0.3, 1, 0.3882, 0}}) {
    const auto [part, size] = Aim::wedge(c.step, c.sizes);
    EXPECT_NEAR(part, c.part, 1e-9) << c.step;
    EXPECT_EQ(size, c.size) << c.step;
  }
  // One run of the light over 100 pixels lasts (100 + 44) / 520 + 0.22 seconds.
  const double period = 144.0 / 520 + 0.22;
  EXPECT_NEAR(Aim::light(0.1, 100), 52, 1e-9);
  EXPECT_NEAR(Aim::light(period + 0.1, 100), 52, 1e-6);
  EXPECT_NEAR(Aim::light(-0.1, 100), (period - 0.1) * 520, 1e-6);
  EXPECT_EQ(Aim::lit(50, 60), 0.0);
  EXPECT_EQ(Aim::lit(50, 50), 1.0);
  EXPECT_NEAR(Aim::lit(50, 28), 0.5, 1e-9);
  EXPECT_EQ(Aim::lit(100, 50), 0.0);
}

TEST_F(AimTest, WithoutItsStripRecordTheSheetIsOneCell) {
  Aim& a = make({100, 100});
  tree.advance(0);
  EXPECT_EQ(a.sizes(), 1);
  EXPECT_EQ(a.turns(), 1);
  shipped_strips();
  Aim& b = make({100, 100});
  EXPECT_EQ(b.sizes(), 3);
  EXPECT_EQ(b.turns(), 16);
  // The cell of a wedge pointing down (heading 4 of 16) in size group 1: 1 × 16 + 4.
  b.aim({100, 160}, Aim::FRIENDLY);
  tree.advance(0.3);
  Canvas canvas;
  tree.draw(canvas);
  bool cell_found = false;
  for (const auto* t : canvas.all_of<draw::TextureCmd>())
    if (t->dest.w == 16 && t->source) cell_found = cell_found || static_cast<int>(t->source->x) % (16 * 16) == 4 * 16;
  EXPECT_TRUE(cell_found);
}

TEST_F(AimTest, MissingOrUndersizedPicturesAreLeftOut) {
  // A package whose strip folder holds a wedge sheet too small for its grid and no head sheet.
  const std::filesystem::path assets = package_ / "assets";
  const std::filesystem::path shipped = std::filesystem::read_symlink(assets);
  std::filesystem::remove(assets);
  std::filesystem::create_directories(assets / "fx");
  for (const auto& entry : std::filesystem::directory_iterator(shipped))
    if (entry.path().filename() != "fx")
      std::filesystem::create_directory_symlink(entry.path(), assets / entry.path().filename());
  ASSERT_TRUE(Image(8, 16).save_png(assets / "fx/aim_wedge.png"));
  Texture::clear_cache();

  std::vector<std::string> logged;
  Log::set_capture([&](Log::Channel, std::string_view line) { logged.emplace_back(line); });
  Aim& a = make({100, 100});
  a.aim({200, 100}, Aim::HOSTILE, {195, 95, 10, 10});
  tree.advance(0.05);
  const Drawn d = drawn();
  Log::set_capture({});
  EXPECT_EQ(d.wedges + d.heads, 0);
  EXPECT_GT(d.streak, 0);
  EXPECT_EQ(d.brackets, 8);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("aim_wedge"), std::string::npos);
}

}  // namespace

namespace {

// Two arrows over a board drawn offscreen for a person to look at: a hostile one locked on a
// piece with its forecast, a refused one whose plate drops below a target near the top.
using AimShot = StripsShot;

TEST_F(AimShot, HostileAndBlockedArrows) {
  SceneTree tree;
  Control& root = tree.root();
  root.set_size({640, 360});
  UiKit::theme();
  UiKit::panel(root, {0, 0, 640, 360}, UiKit::GROUND_OUT, UiKit::LINE_DIM);
  for (int col = 0; col < 3; ++col) {
    UiKit::panel(root, {180.0f + col * 96, 40, 84, 60}, UiKit::GROUND_THEIRS, UiKit::LINE);
    UiKit::panel(root, {180.0f + col * 96, 120, 84, 60}, UiKit::GROUND_THEIRS, UiKit::LINE);
    UiKit::panel(root, {180.0f + col * 96, 220, 84, 60}, UiKit::GROUND_OURS, UiKit::LINE);
  }
  const Rect2 foe(372, 120, 84, 60);
  UiKit::frame(root, {80, 300, 48, 56}, "card");

  Aim* hostile = root.make_child<Aim>();
  hostile->from = {104, 302};
  hostile->aim(foe.center(), Aim::HOSTILE, foe, "攻击关胜 · 命中七成 · 伤害 **6–11**");
  Aim* blocked = root.make_child<Aim>();
  blocked->from = {222, 250};
  blocked->aim({240, 12}, Aim::BLOCKED, {}, "够不着：对方在后军，兵刃只打前军");
  tree.advance(0.12);
  Canvas canvas;
  tree.draw(canvas);
  Image img = shoot(canvas, "aim", UiKit::BACKDROP);

  ASSERT_NE(hostile->plate(), nullptr);
  ASSERT_NE(blocked->plate(), nullptr);
  EXPECT_LT(hostile->plate()->rect().bottom(), foe.y);
  EXPECT_GT(blocked->plate()->rect().y, 12);
  // A locked bracket corner, in the hostile colour.
  EXPECT_TRUE(
      near(rgb8(img.pixel(static_cast<int>(foe.x) - 3, static_cast<int>(foe.bottom()) + 2)), rgb8(Aim::HOSTILE)) ||
      near(rgb8(img.pixel(static_cast<int>(foe.x) - 2, static_cast<int>(foe.bottom()) + 1)), rgb8(Aim::HOSTILE)));
}

}  // namespace
