// The muster's seven-star outlook: each kind's words from its sources, the plate's groups and the
// sheet, and that asking changes nothing of the campaign or its save.
#include <gtest/gtest.h>

#include "main_fixture.h"
#include "main_test_access.h"
#include "platform/base/files.h"
#include "ui/main/main_layout.h"
#include "ui/ui_kit.h"

namespace {

using Ids = std::vector<std::string>;

// Builds a source record in one line for the tables below. The place defaults to "board", so a
// case names it just where it differs, as the card held in the "deck" does.
StarSource source(std::string what, std::string name = "", std::string who = "", std::string where = "board") {
  return {std::move(what), std::move(name), std::move(who), std::move(where)};
}

// Every text is as wide as its code points times 10, so a test says what fits.
float tens(std::string_view text) {
  // Counts the bytes that start a character: in UTF-8 a continuation byte has the top bits 10 and
  // adds nothing. A two-character Chinese name is six bytes and measures 20, whatever font is
  // loaded, so the width limits below can be worked out by hand.
  float points = 0;
  for (unsigned char c : text) points += (c & 0xC0) != 0x80 ? 10.0f : 0.0f;
  return points;
}

using OutlookTest = MainTest;

// Feeds hand-made outlooks to the wording methods, so each rule is tested apart from how the game
// collects its sources. The campaign still matters: the clause about a benched hero is drawn from
// the company and the three chosen.
TEST_F(OutlookTest, EachKindIsWordedFromItsSources) {
  start();
  second_stage({"wusong", "chaijin", "shijin"});
  const Ids chosen = MainTestAccess::campaign(*main).party;
  struct Case {
    const char* what;
    std::string kind, group;
    std::vector<StarSource> sources;
    Ids clauses;
  };
  // The second case holds most of the rules at once. Wu Song's repeated blow is named once and the
  // two strikers share one saying. The order comes last in the list yet takes the second place, so
  // the skill given before it is left out.
  const std::vector<Case> cases = {
      {"ultimate only", "fire", "own", {source("great", "景阳冈打虎", "武松")}, {"武松的绝技「景阳冈打虎」"}},
      {"strikers, then moves up to two sayings, orders first",
       "fire",
       "own",
       {source("blow", "", "武松"), source("skill", "醉拳", "武松"), source("blow", "", "柴进"),
        source("blow", "", "武松"), source("order", "托塔")},
       {"武松、柴进交锋、将令「托塔」"}},
      {"moves and troops",
       "fire",
       "own",
       {source("troop", "喽啰"), source("skill", "醉拳", "武松")},
       {"武松的「醉拳」、喽啰牌上阵交锋"}},
      {"the guards' return blows only", "poison", "cards", {source("answer")}, {"只靠亲卫还手"}},
      // fire: Liu Tang, on the bench, strikes with it
      {"cards, and a benched hero who brings the kind",
       "fire",
       "cards",
       {source("card", "火攻", "", "deck")},
       {"只靠牌「火攻」", "；可换刘唐"}},
      {"no source and nobody to bring it", "poison", "none", {}, {"没有来源"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string& kind = c.kind;
    // The group list and the source map are filled together, because an outlook files a kind under
    // one group and keeps its sources under the same name. For the "none" case the map entry is an
    // empty list.
    StarOutlook outlook;
    (c.group == "own" ? outlook.own : c.group == "cards" ? outlook.cards : outlook.none).push_back(kind);
    outlook.by[kind] = c.sources;
    EXPECT_EQ(MainTestAccess::_star_clauses(*main, kind, outlook, chosen), c.clauses);
  }

  // Three card names: two shown when that fits, else one; the count says how many there are.
  StarOutlook three;
  // Four sources carry three names, since one card is listed twice; the words must count names and
  // not copies.
  three.cards = {"poison"};
  three.by["poison"] = {source("card", "蒙汗药"), source("card", "毒酒"), source("card", "蒙汗药"),
                        source("card", "窝弓药箭")};
  EXPECT_EQ(MainTestAccess::_star_clauses(*main, "poison", three, chosen, tens),
            Ids{"只靠牌「蒙汗药」「毒酒」等 3 种"});
  // The text with two names has 17 characters and measures 170, over the limit of 150. With one
  // name it has 13 and measures 130, which fits. The count stays at 3 in both, so a shortened list
  // still tells how many there are.
  EXPECT_EQ(MainTestAccess::_star_clauses(*main, "poison", three, chosen, tens, 150), Ids{"只靠牌「蒙汗药」等 3 种"});
  EXPECT_EQ(MainTestAccess::star_lines(*main, "poison", three, chosen, 228, tens),
            Ids{"只靠牌「蒙汗药」「毒酒」等 3 种"});

  // Clauses that do not fit together are each wrapped, the later without its separator.
  StarOutlook benched;
  // The kind has no entry in the source map here, unlike the table's cases; the wording must cope
  // with that too.
  benched.none = {"fire"};
  // Joined, the two clauses have 9 characters and measure 90: one line at 228, but too wide for
  // 70. Apart they measure 40 each.
  EXPECT_EQ(MainTestAccess::star_lines(*main, "fire", benched, chosen, 228, tens), Ids{"没有来源；可换刘唐"});
  EXPECT_EQ(MainTestAccess::star_lines(*main, "fire", benched, chosen, 70, tens), (Ids{"没有来源", "可换刘唐"}));
}

// Follows the plate from its stored groups to its chips, then the sheet through both ways of
// opening it: hovering, which ends when the pointer leaves, and pressing, which the back action
// ends.
TEST_F(OutlookTest, ThePlateGroupsTheKindsAndTheSheetWordsThem) {
  start();
  // The stage's bound guest shijin takes andaoquan's seat when the party change is shown, so the
  // groups below belong to wusong, chaijin and shijin.
  second_stage({"wusong", "chaijin", "andaoquan"});
  MainTestAccess::show_party(*main, true);
  frame();
  Button* plate = button("StarPlate");
  ASSERT_NE(plate, nullptr);
  const Rect2 rect = plate->rect();
  EXPECT_EQ(rect.x + rect.w, main_layout::STAR_PLATE_RIGHT);
  EXPECT_EQ(rect.y, 9);
  // The plate carries its groups as a tag, which lets the test compare the whole grouping, order
  // included, without reading it off the chips.
  EXPECT_EQ(plate->tag("outlook"),
            Json({{"own", {"wind", "metal", "earth"}}, {"cards", {"fire", "water", "thunder"}}, {"none", {"poison"}}}));
  // Chips in group order, 11 apart; the missing one dimmed.
  auto* wind = plate->find_as<Control>("Star_wind");
  auto* metal = plate->find_as<Control>("Star_metal");
  auto* poison = plate->find_as<Control>("Star_poison");
  ASSERT_TRUE(wind && metal && poison);
  // Wind and metal are neighbours in the first group, so their distance is exactly one step.
  // Poison is alone in the last group and must stand further right.
  EXPECT_EQ(metal->position().x - wind->position().x, main_layout::STAR_CHIP_STEP);
  EXPECT_GT(poison->position().x, metal->position().x);
  EXPECT_EQ(poison->modulate(), main_layout::STAR_DIM);
  EXPECT_EQ(wind->modulate(), Color(1, 1, 1, 1));

  plate->notify_mouse_enter();
  Control* sheet = at<Control>("StarSheet");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->rect().x + sheet->rect().w, main_layout::STAR_PLATE_RIGHT);
  EXPECT_EQ(sheet->rect().y, 29);
  EXPECT_EQ(sheet->find_as<Label>("StarHead")->text(), "这三人凑不齐七星：缺毒。");
  EXPECT_EQ(sheet->find_as<Label>("StarWords_poison")->text(), "没有来源");
  EXPECT_EQ(sheet->find_as<Label>("StarWords_poison")->font_color(), UiKit::CINNABAR);
  EXPECT_EQ(sheet->find_as<Label>("StarWords_metal")->font_color(), UiKit::INK);
  EXPECT_NE(sheet->find("StarFoot"), nullptr);
  // Seven rows, a head line and the foot, 17 pixels each, between two margins of 14.
  int lines = 0;
  // A wrapped label holds its line breaks in its text, so its rows are the breaks plus one. The 2
  // added after the loop is the head line and the foot's first row. With nothing wrapped that
  // makes 9 lines and a height of 28 + 153 = 181.
  for (const auto& kind : {"fire", "water", "thunder", "wind", "poison", "metal", "earth"}) {
    const std::string words = sheet->find_as<Label>(std::string("StarWords_") + kind)->text();
    lines += 1 + int(std::count(words.begin(), words.end(), '\n'));
  }
  const std::string foot = sheet->find_as<Label>("StarFoot")->text();
  lines += 2 + int(std::count(foot.begin(), foot.end(), '\n'));
  EXPECT_EQ(sheet->rect().h, 28 + 17 * lines);
  plate->notify_mouse_exit();
  EXPECT_EQ(at("StarSheet"), nullptr);
  ASSERT_TRUE(plate->press());
  EXPECT_NE(at("StarSheet"), nullptr);
  // The back action closes it and nothing else.
  MainTestAccess::mobile_back(*main);
  frame();
  EXPECT_EQ(at("StarSheet"), nullptr);
  EXPECT_EQ(screen().name(), "PartyChange");
}

// Covers the two ends of the outlook: a party with a source for all seven kinds, and a party too
// small to have an outlook.
TEST_F(OutlookTest, AllSevenNameTheStrikeAndShortPartiesHaveNoPlate) {
  start();
  second_stage({"liutang", "gongsunsheng", "wusong"});
  // The card in the pool is what supplies poison; the tag below lists that kind under the cards.
  MainTestAccess::campaign(*main).pool = {"mengyao"};
  MainTestAccess::show_party(*main, true);
  frame();
  Button* plate = button("StarPlate");
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->tag("outlook")["none"], Json::array());
  EXPECT_EQ(plate->tag("outlook")["cards"], Json({"poison"}));
  ASSERT_TRUE(plate->press());
  EXPECT_EQ(at<Label>("StarHead")->text(), "七颗都有着落，凑齐可发「天罡北斗·诛邪」。");

  // Pressing a chosen hero takes him out, which leaves fewer than three. The plate goes, and
  // asking for the sheet directly must not bring it up either.
  press("Hero_liutang");
  EXPECT_EQ(button("StarPlate"), nullptr);
  MainTestAccess::_star_sheet(*main, screen(), true);
  EXPECT_EQ(at("StarSheet"), nullptr);
}

TEST_F(OutlookTest, ThePlateAndSheetChangeNoStateAndNoSave) {
  start();
  second_stage({"wusong", "chaijin", "andaoquan"});
  MainTestAccess::show_party(*main, true);
  frame();
  // The save is written before the baseline is taken, so there is a file to compare with. The
  // file's bytes would show a changed save, the dumped record a change still held in memory.
  ASSERT_TRUE(MainTestAccess::campaign(*main)._write_save());
  const auto save = package.kit.user / "save.json";
  const std::string bytes = files::read(save).value_or("");
  const std::string dump = json::canonical_dump(MainTestAccess::campaign(*main)._save_record());
  // The second round rebuilds the muster while the first round's sheet is still open, and the
  // press must open a sheet again.
  for (int k = 0; k < 2; ++k) {
    MainTestAccess::show_party(*main, true);
    frame();
    ASSERT_NE(button("StarPlate"), nullptr);
    ASSERT_TRUE(button("StarPlate")->press());
    ASSERT_NE(at("StarSheet"), nullptr);
  }
  EXPECT_EQ(json::canonical_dump(MainTestAccess::campaign(*main)._save_record()), dump);
  EXPECT_EQ(files::read(save).value_or(""), bytes);
  EXPECT_FALSE(MainTestAccess::campaign(*main).battle_in_progress());
}

}  // namespace
