// The info box on the busy mid-battle board: its size as the body grows (cut in Chinese, scrolled
// in English, the log shrunk above it), the records of cards and reserve heroes, and the
// screenshots battle-info.png and battle-info-en.png (an enemy hero with statuses, equipment and
// a skill) for a person to judge.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board_scene.h"
#include "i18n/game_text.h"
#include "platform/gfx/label.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/scroll_box.h"
#include "shot_fixture.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/text_layout.h"

namespace {

class InfoBoxTest : public ShotTest {
 protected:
  // Shows the record and lets the replaced contents go.
  void show(BattleScreen& screen, const InfoRecord& record) {
    BattleScreenTestAccess::_show_info(screen, record);
    tree->advance(0.01);
  }
  // The accent overdraws in the box, in a scroll's page too.
  static int accents(BattleScreen& screen) {
    int count = 0;
    std::vector<const Node*> todo{BattleScreenTestAccess::_info_layer(screen).get()};
    while (!todo.empty()) {
      const Node* n = todo.back();
      todo.pop_back();
      for (const auto& child : n->children()) {
        if (child->is_queued_for_deletion()) continue;
        count += child->has_tag("accent");
        todo.push_back(child.get());
      }
    }
    return count;
  }
  static Control* box(BattleScreen& screen) {
    return BattleScreenTestAccess::_info_layer(screen)->find_as<Control>("InfoBox");
  }
  // A record under a face with two lines of element rows and a body of `lines` short paragraphs.
  static InfoRecord tall(int lines) {
    InfoRecord record;
    record.name = "测试";
    record.sub = "好汉";
    record.art = "assets/art/portraits/wusong.png";
    record.kinds = {{"属性", {"metal", "wood", "water", "fire"}}, {"护势", {"earth"}}};
    for (int i = 0; i < lines; ++i) {
      if (i) record.body += "\n";
      record.body += "第**";
      record.body += std::to_string(i);
      record.body += "**行";
    }
    record.roles.assign(static_cast<size_t>(lines), "hp");
    return record;
  }
  const UnitRecord* enemy_hero(BattleScreen& screen) {
    for (const UnitRecord* unit : screen.engine().units(1))
      if (unit->kind == "hero" && !unit->status.empty()) return unit;
    return nullptr;
  }
};

TEST_F(InfoBoxTest, TheBoxGrowsUpToItsRoomThenScrolls) {
  BattleScreen& screen = board();
  show(screen, {});
  ASSERT_NE(box(screen), nullptr);
  EXPECT_EQ(box(screen)->rect(), Rect2(4, 156, 180, 202));
  auto* help = BattleScreenTestAccess::_info_layer(screen)->find_as<Label>("InfoName");
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->text(), "怎么操作");

  // A body that fits keeps the box and the log's seven lines.
  show(screen, tall(3));
  EXPECT_EQ(box(screen)->rect(), Rect2(4, 156, 180, 202));
  EXPECT_EQ(accents(screen), 3);
  ASSERT_TRUE(BattleScreenTestAccess::_log_label(screen).alive());
  const float seven = BattleScreenTestAccess::_log_label(screen)->size().y;

  // Twenty lines under a face and two element rows: the box up to y 16, the whole body in a
  // scroll with its accents, nothing cut.
  show(screen, tall(20));
  EXPECT_EQ(box(screen)->rect(), Rect2(4, 16, 180, 342));
  EXPECT_NE(BattleScreenTestAccess::_info_layer(screen)->find_as<ScrollBox>("InfoScroll"), nullptr);
  EXPECT_EQ(BattleScreenTestAccess::_info_layer(screen)->find_as<Label>("InfoBody"), nullptr);
  EXPECT_EQ(accents(screen), 20);
  EXPECT_LT(BattleScreenTestAccess::_log_label(screen)->size().y, seven);
}

TEST_F(InfoBoxTest, PicturesLoadOnlyByPlainNames) {
  BattleScreen& screen = board();
  InfoRecord record = tall(1);
  show(screen, record);
  auto* face = BattleScreenTestAccess::_info_layer(screen)->find_as<Picture>("InfoFace");
  ASSERT_NE(face, nullptr);
  EXPECT_NE(face->texture(), nullptr);
  for (const std::string odd : {"assets/art/portraits/../portraits/wusong.png", "assets/art/portraits/Wu Song.png"}) {
    SCOPED_TRACE(odd);
    record.art = odd;
    show(screen, record);
    face = BattleScreenTestAccess::_info_layer(screen)->find_as<Picture>("InfoFace");
    ASSERT_NE(face, nullptr) << "the frame stays";
    EXPECT_EQ(face->texture(), nullptr);
  }
}

TEST_F(InfoBoxTest, InEnglishTheTallBodyScrolls) {
  package.english();
  BattleScreen& screen = board();
  show(screen, tall(20));
  EXPECT_EQ(box(screen)->rect(), Rect2(4, 16, 180, 342));
  EXPECT_NE(BattleScreenTestAccess::_info_layer(screen)->find_as<ScrollBox>("InfoScroll"), nullptr);
  EXPECT_EQ(BattleScreenTestAccess::_info_layer(screen)->find_as<Label>("InfoBody"), nullptr);
}

TEST_F(InfoBoxTest, RecordsOfCardsAndReserveHeroes) {
  BattleScreen& screen = board();
  // A card lighting two dark stars: its own accents padded, then one accent per star.
  // With An Daoquan on the board his salve also cures by water: wind and water, both dark.
  BattleState st = screen.engine().snapshot();
  for (auto& [kind, lit] : st.sides[0].kinds) lit = kind != "wind" && kind != "water";
  UnitRecord healer = st.units.begin()->second;
  healer.uid = ++st.uid;
  healer.side = 0;
  healer.kind = "hero";
  healer.id = "andaoquan";
  healer.name = "安道全";
  healer.status.clear();
  healer.row = "back";
  healer.col = 0;
  st.units[healer.uid] = healer;
  st.sides[0].board[1][0] = healer.uid;
  BattleScreenTestAccess::battle(screen).restore(st);
  const std::string two = "qingfengsan";
  const std::vector<std::string> dark = BattleScreenTestAccess::card_stars(screen, CardInstance{0, two, false});
  ASSERT_EQ(dark.size(), 2u);
  InfoRecord card = BattleScreenTestAccess::_card_info(screen, two);
  const size_t spans = UiKit::marks_of(card.body).size();
  ASSERT_EQ(card.roles.size(), spans);
  EXPECT_EQ(card.roles[spans - 2], "element/" + dark[0]);
  EXPECT_EQ(card.roles[spans - 1], "element/" + dark[1]);
  for (size_t i = 0; i + 2 < spans; ++i) EXPECT_EQ(card.roles[i].rfind("element/", 0), std::string::npos) << i;
  EXPECT_NE(card.body.find("七星盘：打出去，"), std::string::npos) << card.body;
  EXPECT_EQ(card.card_art, "assets/art/cards/" + two + ".png");
  // A treasure's kind line is its type word alone.
  EXPECT_EQ(BattleScreenTestAccess::_card_info(screen, "tianshu").sub, "宝物");
  // A hero mended once: the mend paragraph first, the health in tenths.
  const InfoRecord hero = BattleScreenTestAccess::_hero_info(screen, "wusong");
  EXPECT_EQ(hero.body.rfind("裹伤再战：上阵只有 5 成**体力**", 0), 0u) << hero.body;
  ASSERT_FALSE(hero.roles.empty());
  EXPECT_EQ(hero.roles[0], "hp");
  ASSERT_TRUE(hero.sheet.has_value());
  EXPECT_EQ(hero.sheet->side, 0);
}

TEST_F(InfoBoxTest, TheSheetButtonOpensTheHoveredHero) {
  BattleScreen& screen = board();
  const UnitRecord* foe = enemy_hero(screen);
  ASSERT_NE(foe, nullptr);
  BattleScreenTestAccess::_show_info(screen, BattleScreenTestAccess::_unit_info(screen, *foe));
  auto* open = BattleScreenTestAccess::_info_layer(screen)->find_as<Button>("SheetButton");
  ASSERT_NE(open, nullptr);
  open->press();
  ASSERT_TRUE(BattleScreenTestAccess::_open_hero(screen).panel.alive());
  EXPECT_EQ(BattleScreenTestAccess::_open_hero(screen).id, foe->id);
  EXPECT_EQ(BattleScreenTestAccess::_open_hero(screen).side, 1);
}

TEST_F(InfoBoxTest, OurHerosSheetShowsTheFiveStarSkillOnlyAtFiveStars) {
  BattleScreen& screen = board();
  auto sheet_says = [&](const std::string& part) {
    std::vector<Node*> todo{BattleScreenTestAccess::_open_hero(screen).panel.get()};
    while (!todo.empty()) {
      Node* n = todo.back();
      todo.pop_back();
      if (!n) continue;
      for (int i = 0; i < n->child_count(); ++i) todo.push_back(n->child(i));
      if (auto* label = dynamic_cast<Label*>(n); label && label->text().find(part) != std::string::npos) return true;
    }
    return false;
  };
  for (const int stars : {3, 4, 5}) {
    SCOPED_TRACE(stars);
    BattleState st = screen.engine().snapshot();
    st.pack.stars["wusong"] = stars;
    BattleScreenTestAccess::battle(screen).restore(st);
    BattleScreenTestAccess::_show_hero_sheet(screen, "wusong", 0);
    ASSERT_TRUE(BattleScreenTestAccess::_open_hero(screen).panel.alive());
    EXPECT_EQ(sheet_says("五星技能「"), stars == 5);
    BattleScreenTestAccess::_open_hero(screen).panel->queue_free();
    tree->advance(0.01);
  }
}

class InfoShot : public InfoBoxTest {
 protected:
  void enemy_box(const std::string& name) {
    BattleScreen& screen = board();
    const UnitRecord* foe = enemy_hero(screen);
    ASSERT_NE(foe, nullptr);
    const int uid = foe->uid;
    BattleState st = screen.engine().snapshot();
    st.units.at(uid).equip = {{"armor", CardInstance{++st.uid, "pijia", false}}};
    BattleScreenTestAccess::battle(screen).restore(st);
    BattleScreenTestAccess::_refresh(screen);
    BattleScreenTestAccess::_show_info(screen,
                                       BattleScreenTestAccess::_unit_info(screen, *screen.engine().find_unit(uid)));
    tree->advance(0.5);
    EXPECT_NE(BattleScreenTestAccess::info(screen).body.find(GameText::is_english() ? "Gear" : "装备"),
              std::string::npos)
        << BattleScreenTestAccess::info(screen).body;
    EXPECT_EQ(shoot_tree(name).width(), 640);
  }
};

TEST_F(InfoShot, EnemyHero) { enemy_box("battle-info"); }

TEST_F(InfoShot, EnemyHeroEnglish) {
  package.english();
  enemy_box("battle-info-en");
}

}  // namespace
