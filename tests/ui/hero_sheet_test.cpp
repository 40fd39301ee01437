// The hero sheet built on a small data set of its own: what each block shows for whom, how the
// paragraphs stack, how the paper fits, and how the sheet closes.
#include "ui/hero_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit_fixture.h"
#include "platform/base/log.h"
#include "platform/gfx/button.h"
#include "platform/gfx/color_rect.h"
#include "platform/gfx/label.h"
#include "platform/gfx/offscreen_fixture.h"
#include "platform/gfx/scene_tree.h"
#include "platform/gfx/scroll_box.h"
#include "ui/game_plates.h"
#include "ui/text_layout.h"
#include "ui/widgets.h"

namespace {

// The tests write a small set of data tables into the kit's package, reset Content and open sheets
// through HeroSheet::open. They then read the node tree back by node name, label text and
// position. Most text checks match only the start of a label, so a test that needs the whole text
// searches the list of texts instead. The paper's fit and the two optional last lines are also
// tested by calling their functions directly. The last fixture draws a shipped hero offscreen in
// both languages instead of using these tables.
constexpr const char* HEROES = R"({"heroes": {
  "full": {"name": "宋甲", "nick": "呼保义", "star": "天魁星", "role": "damage", "branch": "cavalry",
           "hp": 20, "ac": 12, "atk": 3, "dmg": [1, 8, 1], "fate": 2,
           "abilities": {"str": 14, "dex": 12, "con": 13, "int": 10, "wis": 11, "cha": 16},
           "saves": ["con", "str"], "keywords": ["charge", "flying"],
           "attack_element": "fire", "guard": "water", "weak": ["earth", "fire"],
           "cards": ["own", "ghost", "carried"],
           "skill": {"name": "甲技", "cost": 1, "text": "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十。"},
           "ultimate": {"name": "甲绝", "text": "绝技的话。"},
           "stars": {"4": {"name": "甲四", "text": "四星。", "mods": {"hp": 4}},
                     "5": {"name": "甲五", "cost": 2, "text": "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十。"}}},
  "plain": {"name": "乙", "role": "boss", "branch": "troop", "attack_element": "void", "fate": 2,
            "hp": 9, "ac": 10, "atk": 1, "dmg": [1, 4, 0]},
  "four": {"name": "丙", "role": "tank", "branch": "infantry", "hp": 30, "ac": 14, "atk": 2, "dmg": [1, 6, 0],
           "stars": {"4": {"name": "丙四", "text": "四星。"}}},
  "long": {"name": "丁", "role": "healer", "branch": "archer", "hp": 12, "ac": 11, "atk": 1, "dmg": [1, 6, 0],
           "skill": {"name": "长", "text": "%LONG%"}}
}, "leaders": {}})";

constexpr const char* CARDS = R"({"own": {"type": "equipment", "name": "甲刀", "hero": "full"},
  "carried": {"type": "food", "name": "酒"}})";
// Key beats value in the counters, and two keys beat water, so the guard line has a choice to
// make. Earth comes before fire both as written and by alphabet. The full momentum of 4 and the
// hero posture of 4 reappear in the ultimate's heading and at the end of the element line.
constexpr const char* ELEMENTS = R"({"order": ["fire", "water", "earth"],
  "names": {"fire": "火", "water": "水", "earth": "土"},
  "colors": {"fire": "e2562b", "water": "3f8fd0"},
  "counters": {"earth": "water", "fire": "water", "water": "fire"},
  "momentum": {"full": 4}, "posture": {"hero": 4}})";
// Here too the key beats the value. Infantry and scout both beat cavalry, which is what lets a
// test tell the last beater from the first.
constexpr const char* FORMATION =
    R"({"triangle": {"infantry": "cavalry", "cavalry": "archer", "archer": "infantry", "scout": "cavalry"}})";
// The thresholds start at level 1, so level 2 counts towards 250 and level 3 is the top with
// nothing after it. Only the damage and tank roles grow; any other role has no entry here.
constexpr const char* GROWTH = R"({"xp_to_reach": [0, 100, 250],
  "by_role": {"damage": {"2": {"hp": 2, "atk": 1}, "3": {"hp": 2}}, "tank": {"2": {"hp": 3}, "3": {"hp": 3}}}})";
// Chosen to need rounding: 0.025 is 2.5 percent, and the sheet is expected to say +3%.
constexpr const char* LOOT = R"({"rare_per_fate": 0.025})";
// These are the two limits for a hero's stars: a sheet never lights fewer than 3 or more than 5.
constexpr const char* MARKET = R"({"recruit": {"base_stars": 3, "max_stars": 5}})";

class HeroSheetTest : public KitTest {
 protected:
  // The base class goes first because the tables are written under its package_ folder.
  void SetUp() override {
    KitTest::SetUp();
    std::string heroes = HEROES;
    std::string long_text;
    // Thirty sentences of 41 characters make 1230, far more than the tallest paper holds, which
    // forces the "long" hero's sheet to scroll.
    for (int i = 0; i < 30; ++i)
      long_text += "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十。";
    // The 6 is the length of the placeholder %LONG%. The swap has to come before the table is
    // written out.
    heroes.replace(heroes.find("%LONG%"), 6, long_text);
    // A failed write ends SetUp at once, and gtest then skips the test body, so no test runs
    // against half a data set.
    for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{{"heroes", heroes},
                                                                                     {"cards", CARDS},
                                                                                     {"elements", ELEMENTS},
                                                                                     {"formation", FORMATION},
                                                                                     {"growth", GROWTH},
                                                                                     {"loot", LOOT},
                                                                                     {"market", MARKET}})
      ASSERT_TRUE(files::write(package_ / "data" / (name + ".json"), text));
    // Reset only after every table is on disk, so that what the tests read comes from these files
    // and not from tables loaded earlier.
    Content::reset();
    tree.root().set_size({640, 360});
  }

  Control* open(std::string_view id, const HeroSheetOptions& options = {}) {
    return HeroSheet::open(tree.root(), id, options);
  }

  // Every label under the node but the accent overlays, in tree order.
  static void labels(Node& node, std::vector<Label*>& out) {
    // Walks depth first, each parent before its children. An accent label is left out itself, but
    // the walk still goes on beneath it.
    for (const auto& child : node.children()) {
      if (auto* l = dynamic_cast<Label*>(child.get()); l && !l->has_tag("accent")) out.push_back(l);
      labels(*child, out);
    }
  }
  static std::vector<Label*> labels(Node& node) {
    std::vector<Label*> out;
    labels(node, out);
    return out;
  }
  static std::vector<std::string> texts(Node& node) {
    std::vector<std::string> out;
    for (Label* l : labels(node)) out.push_back(l->text());
    return out;
  }
  // Gives the first label in tree order whose text begins with the given words, or null. Callers
  // that use the result without a check rely on an earlier has() or on the data to guarantee the
  // label.
  static Label* starting(Node& node, std::string_view head) {
    for (Label* l : labels(node))
      if (l->text().starts_with(head)) return l;
    return nullptr;
  }
  static bool has(Node& node, std::string_view head) { return starting(node, head) != nullptr; }

  // The labels of one column, top to bottom, never drawn over one another: each starts below
  // the last glyph row of the one above (a line's glyphs fill its first 14 rows).
  static void expect_stacked(Node& page, float x) {
    std::vector<Label*> column;
    // Positions are relative to each label's own parent, and x must match exactly. Empty labels
    // are dropped because they draw no glyphs and could not overlap anything.
    for (Label* l : labels(page))
      if (l->position().x == x && !l->text().empty()) column.push_back(l);
    std::stable_sort(column.begin(), column.end(),
                     [](Label* a, Label* b) { return a->position().y < b->position().y; });
    // Fewer than two labels would leave nothing to compare, so a column that has moved to another
    // x fails here instead of passing unnoticed.
    ASSERT_GE(column.size(), 2u);
    for (size_t i = 1; i < column.size(); ++i) {
      const Label* above = column[i - 1];
      // Lines are 17 apart and the last one fills only 14 rows, hence the 3 taken off. A two-line
      // label at y 100 ends at 100 + 34 - 3 = 131, and the next label may start there but no
      // higher.
      const float bottom = above->position().y + 17.0f * static_cast<float>(above->line_count()) - 3;
      EXPECT_GE(column[i]->position().y, bottom) << "\"" << column[i]->text() << "\" under \"" << above->text() << "\"";
    }
  }

  // Owns every sheet a test opens, so the pointers returned by open() hold only until the layer is
  // freed or the test ends.
  SceneTree tree;
};

// The fullest sheet: a hero with every block in its record, seen by a player at level 2 with five
// stars and a mixed boon.
TEST_F(HeroSheetTest, PlayerSheetShowsGrownNumbersStarsAndEveryBlock) {
  HeroSheetOptions options;
  options.level = 2;
  options.xp = 120;
  options.star = 5;
  options.boon = StatMods{.hp = 2, .ac = 1, .fate = -1};
  Control* layer = open("full", options);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->name(), "HeroSheet");
  // The layer is added to the root as its last child.
  EXPECT_EQ(layer, tree.root().child(tree.root().child_count() - 1));
  Node& page = *layer->find("Page");

  // Each entry is the start of some label. Two sums are not spelled out below: a critical hit on
  // 19 or 20 is two faces of twenty, so 10%, and 250 is the experience that level 3 asks for.
  const char* shown[] = {
      "28",  // hit points: written 20, level 2 adds 2, the boon 2, the fourth star 4
      "13",  // armour 12 + boon 1
      "+4",  // attack 3 + level 1
      "伤害 1d8+1",
      "天命 1",  // fate 2, boon −1
      "生来固定，战中不变；每点使稀有战利品几率 +3%",
      "力 14　敏 12　体 13　智 10　胆 11　义 16",
      "擅长豁免：力、体　　特长：冲阵、flying",  // saves in the abilities' order, a keyword unknown
      // The guard's beater is the first in counters order; weaknesses in element order.
      "交锋属性：火　护势：水（土克之）　弱点：火、土　架势 4",
      "兵种马军：克弓手，被探事克",  // the branch beating cavalry: the last such key of the triangle
      "输出：交锋掷出 19 到 20 即暴击（10%）",
      "上应天魁星",
      "输出 · 马军",
      "经验 120/250",
      "技能「甲技」 费 1 令",
      "五星技能「甲五」 费 2 令",
      "绝技「甲绝」 气势满 4 点可用，不花令",
      "本命牌：甲刀",  // the unknown card is left out
      "随身牌：酒",
  };
  for (const char* line : shown) EXPECT_TRUE(has(page, line)) << line;
  EXPECT_NE(page.find("StarPlaque"), nullptr);
  // So much content leaves no room on the Chinese paper for the two optional lines.
  EXPECT_FALSE(has(page, "升到"));
  EXPECT_FALSE(has(page, "用过的稀有道具"));
  EXPECT_FALSE(has(page, "敌将"));

  // Both fourth and fifth star names are reached: cinnabar.
  EXPECT_EQ(starting(page, "甲四")->font_color(), UiKit::CINNABAR);
  EXPECT_EQ(starting(page, "甲五")->font_color(), UiKit::CINNABAR);
  // In Chinese the text blocks stand at x 138 and the left-hand column at x 42. The English sheet
  // moves the first of these to 210.
  expect_stacked(page, 138);
  expect_stacked(page, 42);

  // The veil takes the pointer: nothing beneath the sheet is reached.
  ASSERT_NE(tree.control_at({5, 5}), nullptr);
  // The point (5, 5) lies in the screen's corner, away from the paper, yet what is found there
  // must belong to the sheet's layer.
  EXPECT_TRUE(layer->is_ancestor_of(*tree.control_at({5, 5})));
}

// The tank without skills or cards leaves enough room for both optional lines that the full sheet
// has to drop.
TEST_F(HeroSheetTest, AShortSheetShowsTheNextLevelAndTheBoons) {
  HeroSheetOptions options;
  options.boon = StatMods{.hp = 2, .ac = 1, .fate = -1};
  Node& page = *open("four", options)->find("Page");
  // The tank's level 2 adds 3 to the written 30. The boon's 2 hit points are not part of this
  // line, or it would read 32 → 35.
  EXPECT_TRUE(has(page, "升到 2 级：体力 30 → 33"));
  // Boons in GIFTS order, zeros left out.
  EXPECT_TRUE(has(page, "用过的稀有道具：体力上限 +2　防 +1　天命 -1"));
  expect_stacked(page, 138);
}

// Level, stars and boon are all set here so that the test can show they change none of an enemy's
// numbers.
TEST_F(HeroSheetTest, EnemySheetShowsTheRecordAsWrittenWithoutPlayerBlocks) {
  HeroSheetOptions options;
  options.enemy = true;
  options.level = 7;
  options.star = 5;
  options.boon = StatMods{.hp = 5};
  Node& page = *open("full", options)->find("Page");
  EXPECT_TRUE(has(page, "敌将 · 7 级"));
  // The written hit points: the boon alone would have made them 25.
  EXPECT_TRUE(has(page, "20"));
  EXPECT_TRUE(has(page, "天命 2"));
  EXPECT_TRUE(has(page, "技能「甲技」"));
  EXPECT_TRUE(has(page, "绝技「甲绝」"));
  // The last entry has no space before its final character, unlike the enemy's level line above,
  // so it does not clash with that line.
  for (const char* absent : {"经验", "五星技能", "升到", "用过的稀有道具", "四星 · 被动", "7级"})
    EXPECT_FALSE(has(page, absent)) << absent;
  EXPECT_EQ(page.find("StarPlaque"), nullptr);
}

// Nine stars come down to the cap of 5; one star, or none given, comes up to the base of 3; four
// stays as it is.
TEST_F(HeroSheetTest, StarsAreKeptWithinTheBaseAndTheCap) {
  struct Case {
    std::optional<int> star;
    int lit;
    bool fifth_skill;
    // The ink of the fourth star's name: cinnabar once that star is reached, the soft ink before.
    Color fourth_ink;
  };
  for (const Case& c : {Case{9, 5, true, UiKit::CINNABAR}, Case{std::nullopt, 3, false, UiKit::INK_SOFT},
                        Case{1, 3, false, UiKit::INK_SOFT}, Case{4, 4, false, UiKit::CINNABAR}}) {
    SCOPED_TRACE(c.lit);
    HeroSheetOptions options;
    options.star = c.star;
    Control* layer = open("full", options);
    Node& page = *layer->find("Page");
    int lit = 0;
    // Only children named with the Star_ prefix count as lit; whatever else stands in the row is
    // passed over.
    for (const auto& star : page.find("Stars")->children()) lit += star->name().starts_with("Star_") ? 1 : 0;
    EXPECT_EQ(lit, c.lit);
    EXPECT_EQ(has(page, "五星技能"), c.fifth_skill);
    EXPECT_EQ(starting(page, "甲四")->font_color(), c.fourth_ink);
    EXPECT_EQ(starting(page, "甲五")->font_color(), c.lit >= 5 ? UiKit::CINNABAR : UiKit::INK_SOFT);
    layer->queue_free();
    // A step of no time is enough to carry out the queued deletion, so each case starts from an
    // empty root.
    tree.advance(0);
  }
}

// Level 3 is the last in the growth table, so there is no next threshold to show and no next level
// to announce.
TEST_F(HeroSheetTest, TopLevelShowsExperienceAloneAndAFullBar) {
  HeroSheetOptions options;
  options.level = 3;
  options.xp = 300;
  Node& page = *open("four", options)->find("Page");
  EXPECT_TRUE(has(page, "经验 300"));
  // Needed beside the check above, which would also accept a label that goes on with a slash and a
  // threshold.
  EXPECT_FALSE(has(page, "经验 300/"));
  EXPECT_FALSE(has(page, "升到"));
  bool full_bar = false;
  // Looks only at the page's direct children. The bar is known by its colour, and at the top level
  // it must have the full width.
  for (const auto& child : page.children())
    if (auto* bar = dynamic_cast<ColorRect*>(child.get()); bar && bar->color() == UiKit::XP_GREEN)
      full_bar = bar->size().x == UiKit::XP_BAR;
  EXPECT_TRUE(full_bar);
  // Unlocks without a fifth star still caption it, over an empty name.
  const std::vector<std::string> all = texts(page);
  // An exact search, because the caption's position matters: the label right after it in tree
  // order is the star's name, and this hero has no fifth star to name.
  auto caption = std::find(all.begin(), all.end(), "五星 · 技能");
  ASSERT_NE(caption, all.end());
  ASSERT_NE(caption + 1, all.end());
  EXPECT_EQ(*(caption + 1), "");
  // A tank's branch line carries its counter note.
  EXPECT_TRUE(has(page, "兵种步军：克马军，被弓手克　铁壁：反击更重"));
}

// The role, branch and attack element of this hero appear in none of the tables, and the optional
// fields are missing altogether.
TEST_F(HeroSheetTest, WhatTheDataDoesNotNameIsLeftEmpty) {
  Node& page = *open("plain")->find("Page");
  EXPECT_TRUE(has(page, "未入星宿"));
  EXPECT_TRUE(has(page, " · "));  // neither the role nor the branch has a word
  const std::vector<std::string> all = texts(page);
  // The whole text is compared, which shows that nothing follows the posture. The unknown attack
  // element leaves a gap, while the missing guard has a word of its own.
  EXPECT_NE(std::find(all.begin(), all.end(), "交锋属性：　护势：无　架势 4"), all.end());
  EXPECT_TRUE(has(page, "兵种：无兵种相克"));
  EXPECT_TRUE(has(page, "擅长豁免：无"));
  EXPECT_EQ(page.find("StarPlaque"), nullptr);
  for (const char* absent : {"技能「", "绝技「", "本命牌", "随身牌", "用过的稀有道具"})
    EXPECT_FALSE(has(page, absent)) << absent;
  // An unknown role has no fate words, yet its paragraph keeps its line.
  EXPECT_TRUE(std::find(all.begin(), all.end(), "") != all.end());
}

TEST_F(HeroSheetTest, AnUnknownHeroOpensNothing) {
  std::vector<std::string> logged;
  Log::set_capture([&](Log::Channel, std::string_view line) { logged.emplace_back(line); });
  EXPECT_EQ(open("nobody"), nullptr);
  // The capture holds a reference to the local list, so it has to be taken off before the test
  // returns.
  Log::set_capture({});
  // One line in the log, and no half-built layer left under the root.
  EXPECT_EQ(logged.size(), 1u);
  EXPECT_EQ(tree.root().child_count(), 0);
}

TEST_F(HeroSheetTest, CloseActsOnceAndTheLayerGoes) {
  int closed = 0;
  HeroSheetOptions options;
  options.closed = [&] { ++closed; };
  Control* layer = open("full", options);
  auto* close = layer->find_as<Button>("Close");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->size(), HeroSheet::CLOSE_SIZE);
  EXPECT_TRUE(close->press());
  // The layer is only queued for deletion, so the button still exists and can be pressed again;
  // the count below must stay at 1.
  close->press();  // the back action in the same frame
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(layer->is_queued_for_deletion());
  // The deletion takes effect in this step, not at the press.
  tree.advance(0);
  EXPECT_EQ(tree.root().find("HeroSheet"), nullptr);
}

TEST_F(HeroSheetTest, ThePaperFitsItsContentOrThePageScrolls) {
  struct Case {
    float bottom;
    bool english;
    HeroSheet::Fit fit;
  };
  // The fit holds the paper's height, its top and whether the page scrolls. A height of 243
  // centred on the 360 screen starts at 58.5, rounded to 59, and 352 starts at 4. A content bottom
  // of 326 is the last that stays on plain paper in Chinese; English scrolls even at 100.
  for (const Case& c :
       {Case{200, false, {243, 59, false}}, Case{320, false, {352, 4, false}}, Case{326, false, {352, 4, false}},
        Case{327, false, {332, 14, true}}, Case{100, true, {332, 14, true}}}) {
    SCOPED_TRACE(c.bottom);
    EXPECT_EQ(HeroSheet::fit(c.bottom, c.english), c.fit);
  }

  // A short sheet: the paper shrinks about the middle and the close button sits under the
  // content, on the page.
  Control* layer = open("plain");
  // The paper has no name looked up here; it is taken as the layer's second child, so adding a
  // node before it would break this test.
  auto* paper = dynamic_cast<Control*>(layer->child(1));
  ASSERT_NE(paper, nullptr);
  Control* page = layer->find_as<Control>("Page");
  EXPECT_EQ(layer->find("SheetScroll"), nullptr);
  EXPECT_EQ(page->position().y, paper->position().y);
  EXPECT_LT(paper->size().y, HeroSheet::FRAME.h);
  EXPECT_EQ(layer->find("Close")->parent(), page);

  // Chinese too long for the tallest paper scrolls as English does.
  Control* tall = open("long");
  auto* scroll = tall->find_as<ScrollBox>("SheetScroll");
  ASSERT_NE(scroll, nullptr);
  EXPECT_TRUE(scroll->is_in_group(UiKit::SCROLLABLE_GROUP));
  EXPECT_EQ(scroll->rect(), HeroSheet::SCROLL_AREA);
  auto* close = tall->find_as<Control>("Close");
  // When the page scrolls, the button belongs to the layer and keeps a fixed place; on a short
  // sheet it belongs to the page.
  EXPECT_EQ(close->parent(), tall);
  EXPECT_EQ(close->position(), HeroSheet::CLOSE_AT);
  EXPECT_GT(scroll->content()->minimum_size().y, HeroSheet::SCROLL_AREA.h);
}

// Pins the exact limits in Chinese: the next-level line is last drawn at 280 and the boons line at
// 284. In English both are drawn past those limits.
TEST_F(HeroSheetTest, OptionalLastLinesGiveWayOnlyInChinese) {
  const HeroDef& record = Content::heroes().get("full");
  struct Case {
    bool english;
    float y;
    bool next_shown, boons_shown;
  };
  // One value must be other than zero, since zeros are left out and an empty boon would have no
  // line to show.
  const StatMods boon{.atk = 1};
  for (const Case& c : {Case{false, 280, true, true}, Case{false, 281, false, true}, Case{false, 284, false, true},
                        Case{false, 285, false, false}, Case{true, 281, true, true}, Case{true, 285, true, true}}) {
    SCOPED_TRACE(std::to_string(c.y) + (c.english ? " en" : " zh"));
    // The language is not switched back inside the loop, so the English cases have to stay last in
    // the list.
    if (c.english) english();
    Control page;
    // Returns the y below what was drawn, or the same y when the line gave way. The child count
    // checks that nothing was added in that case.
    const float after_next = HeroSheet::_next_level(page, record, 1, 138, c.y, 458);
    EXPECT_EQ(after_next > c.y, c.next_shown);
    EXPECT_EQ(page.child_count() > 0, c.next_shown);
    Control boons;
    const float after_boons = HeroSheet::_boons(boons, boon, 138, c.y, 458);
    EXPECT_EQ(after_boons > c.y, c.boons_shown);
    if (c.next_shown) {
      // Drawn one after the other, the boons line starts below the next-level line.
      Control both;
      const float next_end = HeroSheet::_next_level(both, record, 1, 138, c.y, 458);
      const float end = HeroSheet::_boons(both, boon, 138, next_end, 458);
      EXPECT_GE(end, next_end);
      // In Chinese the first line may push the second past its limit. The end then equals
      // next_end, and with a single line drawn there is no pair to compare.
      if (end > next_end) expect_stacked(both, 138);
    }
  }
}

// The same full hero as in Chinese, but here the next-level and boons lines stay, because the page
// scrolls instead of running out of room.
TEST_F(HeroSheetTest, EnglishSheetScrollsAndStacksWithoutOverlap) {
  english();
  HeroSheetOptions options;
  options.level = 2;
  options.star = 5;
  options.boon = StatMods{.hp = 2};
  Control* layer = open("full", options);
  auto* scroll = layer->find_as<ScrollBox>("SheetScroll");
  ASSERT_NE(scroll, nullptr);
  EXPECT_TRUE(scroll->is_in_group(UiKit::SCROLLABLE_GROUP));
  Node& page = *layer->find("Page");
  EXPECT_EQ(page.parent(), scroll);
  EXPECT_EQ(layer->find("Close")->parent(), layer);
  EXPECT_TRUE(has(page, "Damage · Cavalry"));
  EXPECT_TRUE(has(page, "Good saves: Str, Con  Traits: Charge, flying"));
  EXPECT_TRUE(has(page, "Fate 2"));
  EXPECT_TRUE(has(page, "At Lv 3:"));
  EXPECT_TRUE(has(page, "Rare items used: Max HP +2"));
  expect_stacked(page, 210);
  expect_stacked(page, 42);
}

}  // namespace

namespace {

// A whole sheet of a shipped hero, in both languages, drawn offscreen for a person to look at.
class HeroSheetShot : public OffscreenTest {
 protected:
  // The kit is set up first and the data folder then pointed at the shipped tables, so the sheet
  // shows real content. TearDown undoes the two base parts in the opposite order.
  void SetUp() override {
    kit.set_up();
    Content::set_data_dir(test_paths::source_root() / "data");
    OffscreenTest::SetUp();
  }
  void TearDown() override {
    OffscreenTest::TearDown();
    kit.tear_down();
  }
  Image shot(const std::string& name) {
    SceneTree tree;
    tree.root().set_size({640, 360});
    UiKit::theme();
    // A wooden ground over the whole screen gives the veil something to dim.
    UiKit::frame(tree.root(), {0, 0, 640, 360}, "wood");
    HeroSheetOptions options;
    options.level = 4;
    options.xp = 520;
    options.star = 5;
    options.boon = StatMods{.hp = 2, .atk = 1};
    Control* layer = HeroSheet::open(tree.root(), "wusong", options);
    // Not an ASSERT, which can only stand in a function returning nothing, while this one returns
    // the picture.
    EXPECT_NE(layer, nullptr);
    tree.advance(0.1);
    Canvas canvas;
    tree.draw(canvas);
    return shoot(canvas, name, UiKit::BACKDROP);
  }
  KitPackage kit;
};

TEST_F(HeroSheetShot, ChineseAndEnglishSheets) {
  Image zh = shot("hero-sheet");
  // The veil dims the screen; the paper is lighter than the veil at the middle.
  EXPECT_NE(rgb8(zh.pixel(320, 200)), rgb8(zh.pixel(5, 5)));
  // Switched only after the Chinese picture is taken, as the language stays English from here on.
  kit.english();
  Image en = shot("hero-sheet-en");
  EXPECT_EQ(en.width(), 640);
}

}  // namespace
