// The board redraw and its pieces: the hand and its overlaps, the end button while the enemy
// acts, the log page and the coach's panel, token marks and lights, seals and glows, card faces,
// the party's seats and the status bar.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "core/content/content.h"
#include "platform/base/files.h"
#include "platform/gfx/button.h"
#include "platform/gfx/label.h"
#include "screen_fixture.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/text_measure.h"
#include "ui/ui_kit.h"

namespace {

// The tests bring a battle to a chosen state, let the screen redraw it, and then look up the drawn
// nodes by name, tag or text. Battle state goes in through edit(), after which the new nodes can
// be read at once. What lives on the screen itself, such as `busy`, `instant`, the hint or the
// dice text, is set through BattleScreenTestAccess and needs a _refresh before it shows. playing()
// gives the usual starting point, and token_of, text_of and bar do the lookups.
class BoardTest : public ScreenTest {
 protected:
  // A stage after the mulligan, on the player's free turn.
  BattleScreen& playing(const std::string& encounter = "skirmish") {
    BattleScreen& screen = start(encounter, true);
    // Ending the turn here closes the mulligan. Whoever is to act afterwards, the edit below hands
    // the main phase to side 0.
    screen.end_turn();
    edit(screen, [](BattleState& st) {
      st.phase = "main";
      st.active = 0;
      // Turn 0 is raised to 1, while a later turn is kept as it is.
      st.turn = std::max(st.turn, 1);
    });
    // `busy` belongs to the screen and not to BattleState, so the edit above cannot clear it. The
    // refresh has to follow, or the board would stay as it was drawn before the flag changed.
    BattleScreenTestAccess::busy(screen) = false;
    BattleScreenTestAccess::_refresh(screen);
    return screen;
  }
  static Control* token_of(BattleScreen& screen, int uid) {
    // find() is used because operator[] would add an empty entry to the screen's own map for a uid
    // without a token. The answer may be null, so callers check it.
    auto it = BattleScreenTestAccess::_unit_nodes(screen).find(uid);
    return it == BattleScreenTestAccess::_unit_nodes(screen).end() ? nullptr : it->second.get();
  }
  static std::string text_of(Node* parent, const std::string& name) {
    auto* label = parent ? parent->find_as<Label>(name) : nullptr;
    return label ? label->text() : "<none>";
  }
  static std::string bar(BattleScreen& screen, const char* line) {
    return text_of(BattleScreenTestAccess::_layer(screen).get(), line);
  }
  // A fresh enemy hero on the board, as the engine would have deployed it.
  static UnitRecord& enemy_hero(BattleState& st, const std::string& id) {
    // Starting from a copy of the enemy leader gives sensible values to the fields not set below.
    // The state must hold a side 1 leader, since the pointer is used unchecked.
    UnitRecord hero = *unit_of(st, 1, "leader");
    // The counter is advanced first, so the uid is new and the copy does not replace the leader in
    // st.units.
    hero.uid = ++st.uid;
    hero.kind = "hero";
    hero.id = id;
    hero.name = "史文恭";
    hero.row = "front";
    hero.col = 1;
    hero.hp = hero.max_hp = 20;
    // board[0][1] is the front row, column 1, and must agree with the row and col set above. A
    // second call writes the same square again, so a test with two heroes has to place them
    // itself.
    st.sides[1].board[0][1] = hero.uid;
    // The reference points at the record stored in st.units, so changes made through it reach the
    // battle state. The local copy is not touched by them.
    return st.units[hero.uid] = hero;
  }
};

TEST_F(BoardTest, EightCardsOverlapAndTheLowerCardWins) {
  BattleScreen& screen = playing();
  edit(screen, [](BattleState& st) {
    // Each added card takes a fresh uid because the screen keeps its card nodes by uid. Eight
    // cards sharing one uid would give a single node.
    auto& hand = st.sides[0].hand;
    while (hand.size() < 8) hand.push_back(CardInstance{++st.uid, "wine", false});
  });
  const auto& hand = screen.engine().side(0).hand;
  ASSERT_EQ(hand.size(), 8u);
  ASSERT_EQ(BattleScreenTestAccess::_card_nodes(screen).size(), 8u);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE("card " + std::to_string(i));
    Button* face = BattleScreenTestAccess::_card_nodes(screen)[hand[static_cast<size_t>(i)].uid].get();
    ASSERT_NE(face, nullptr);
    // Cards fill two columns from left to right and then downwards, 58 px a row. Card 5 is in the
    // right column, 5 % 2 = 1, at y = 6 + 2 * 58 = 122.
    EXPECT_EQ(face->position(), Vec2(i % 2 == 0 ? 476.0f : 550.0f, 6.0f + static_cast<float>(i / 2) * 58));
    // Cards 6 and 7 form the last row and have nothing below them. The six before them are each
    // partly hidden by the card two places on.
    const bool covered = i < 6;
    EXPECT_EQ(face->find("Foot") == nullptr, covered) << "a covered card shows no foot";
    EXPECT_EQ(face->tag("touch_role") == "covered_card", covered);
    if (covered) {
      // The exposed height equals the row step: a card is 74 px high and the next row starts 58 px
      // below its top, which hides the last 16 px.
      EXPECT_EQ(face->tag("exposed"), 58);
    }
  }
  const Vec2 overlap{480, 70};  // card 0 spans y 6 to 80, card 2 from 64
  // The point lies in both cards, 0 and 2. The screen's zone list and, after a frame, the tree's
  // own lookup must both give card 2, the one drawn on top.
  EXPECT_EQ(BattleScreenTestAccess::_zone_at(screen, overlap, std::vector<std::string>{"card"}).uid, hand[2].uid);
  frame();
  EXPECT_EQ(tree->control_at(overlap), BattleScreenTestAccess::_card_nodes(screen)[hand[2].uid].get());
}

TEST_F(BoardTest, WhileTheEnemyActsTheEndButtonSaysSoAndNothingIsGreyed) {
  BattleScreen& screen = playing();
  // Grey tags are counted on side 0 tokens, while rings are counted by name over the whole layer,
  // because they are not looked up under a token. The lambda reads the nodes afresh, so it can be
  // called again after a redraw.
  const auto own_marks = [&] {
    int greyed = 0, rings = 0;
    for (const auto& [uid, token] : BattleScreenTestAccess::_unit_nodes(screen)) {
      if (BattleScreenTestAccess::_unit_sides(screen)[uid] != 0 || !token.get()) continue;
      greyed += token->has_tag("greyed");
    }
    rings = static_cast<int>(BattleScreenTestAccess::_layer(screen)->children_named("ActorRing").size());
    return std::pair{greyed, rings};
  };
  auto [greyed, rings] = own_marks();
  // On our free turn a piece either can act and has a ring, or cannot and is greyed, so the two
  // counts add up to the number of our units.
  EXPECT_EQ(greyed + rings, static_cast<int>(screen.engine().units(0).size())) << "each own piece is greyed or lit";
  EXPECT_EQ(text_of(BattleScreenTestAccess::_layer(screen).get(), "EndTurn"), "<none>") << "the end button is a button";
  EXPECT_EQ(BattleScreenTestAccess::_layer(screen)->find_as<Button>("EndTurn")->text(), "鸣金收兵");
  edit(screen, [](BattleState& st) { st.active = 1; });
  // The enemy's turn is made of two parts, the active side in the battle and the busy flag on the
  // screen. The flag is set after the edit, hence the extra refresh.
  BattleScreenTestAccess::busy(screen) = true;
  BattleScreenTestAccess::_refresh(screen);
  EXPECT_EQ(BattleScreenTestAccess::_layer(screen)->find_as<Button>("EndTurn")->text(), "对方行动");
  std::tie(greyed, rings) = own_marks();
  EXPECT_EQ(greyed, 0);
  EXPECT_EQ(rings, 0);
}

TEST_F(BoardTest, TheCoachsPanelTakesThePlaceOfTheLogPage) {
  BattleScreen& stage = playing();
  EXPECT_NE(BattleScreenTestAccess::_layer(stage)->find("LogPage"), nullptr);
  EXPECT_TRUE(BattleScreenTestAccess::_log_label(stage).alive());
  // The tip asks for "my_turn", which holds because playing() left side 0 to act. The refresh then
  // picks it as index 0.
  BattleScreenTestAccess::_tips(stage) = {
      TipRecord::from_json(Json{{"id", "look"}, {"when", "my_turn"}, {"done", "ok"}, {"text", "看看。"}})};
  BattleScreenTestAccess::_refresh(stage);
  ASSERT_EQ(BattleScreenTestAccess::_tip_index(stage), 0);
  EXPECT_EQ(BattleScreenTestAccess::_layer(stage)->find("LogPage"), nullptr) << "a tip is up";
  // The handle to the log's label has to go together with the page, so that nothing still takes
  // the log for shown.
  EXPECT_FALSE(BattleScreenTestAccess::_log_label(stage).exists());
  // The lesson is a second screen with a drill of its own, whose panel is up straight after the
  // start. This covers the other reason for hiding the log.
  BattleScreen& lesson = start("lesson", true);
  ASSERT_TRUE(BattleScreenTestAccess::_drill_panel_up(lesson));
  EXPECT_EQ(BattleScreenTestAccess::_layer(lesson)->find("LogPage"), nullptr) << "the drill panel is up";
  EXPECT_FALSE(BattleScreenTestAccess::_log_heading(lesson).exists());
}

TEST_F(BoardTest, MarksAndLightsOfATokenTellItsStatuses) {
  BattleScreen& screen = playing();
  int uid = 0;
  edit(screen, [&](BattleState& st) {
    UnitRecord* leader = unit_of(st, 1, "leader");
    // The uid is carried out of the edit because the record belongs to the state passed in, and
    // tokens are found by uid afterwards.
    uid = leader->uid;
    leader->status = {{"poisoned", 2}, {"burning", 1}};
  });
  Control* token = token_of(screen, uid);
  ASSERT_NE(token, nullptr);
  std::vector<Node*> lights = token->children_named("StatusLight");
  ASSERT_EQ(lights.size(), 1u) << "one light, whatever the number of statuses";
  // Burning is chosen for the light and the mark although poisoned has the higher count, 2 against
  // 1. The choice does not go by the count, and MoreMarks tells that another status is there.
  EXPECT_EQ(lights[0]->tag("status"), "burning");
  EXPECT_EQ(text_of(token, "Mark"), "燃");
  EXPECT_NE(token->find("MoreMarks"), nullptr);
  EXPECT_TRUE(token->children_named("StatusStrip").empty()) << "no looping strip in instant mode";
  // The looping strips are left out in instant mode, so it is switched off for one redraw and
  // restored before the next edit.
  BattleScreenTestAccess::instant(screen) = false;
  BattleScreenTestAccess::_refresh(screen);
  // The token is looked up again after a redraw, since the old pointer may belong to a node that
  // has been replaced.
  token = token_of(screen, uid);
  std::set<std::string> strips;
  for (Node* strip : token->children_named("StatusStrip")) strips.insert(json::as_str(strip->tag("strip")));
  EXPECT_EQ(strips, (std::set<std::string>{"px_burn_mark", "px_poison_mark"})) << "both strips";
  BattleScreenTestAccess::instant(screen) = true;

  edit(screen, [&](BattleState& st) {
    UnitRecord& leader = st.units[uid];
    leader.status = {{"asleep", 1}};
    leader.broken = 1;
  });
  token = token_of(screen, uid);
  EXPECT_EQ(text_of(token, "Mark"), "破") << "a broken posture comes first";
  EXPECT_NE(token->find("MoreMarks"), nullptr);
  // A broken posture is a field of its own and not a status. It takes the mark, while the light
  // still shows the status, asleep.
  EXPECT_EQ(token->children_named("StatusLight")[0]->tag("status"), "asleep");
}

TEST_F(BoardTest, NearDeathIsAQuarterOfTheMaximum) {
  struct Case {
    int hp, max;
    bool dying;
  };
  // The cases fix the rounding and the ends. A quarter of 12 is 3, so 3 is dying and 4 is not; a
  // quarter of 7 rounds down to 1, so 2 is not. One of 1 counts as dying although its quarter
  // rounds to 0, and zero or negative hp does not.
  const Case cases[] = {{0, 12, false}, {1, 12, true}, {2, 12, true}, {3, 12, true}, {4, 12, false},
                        {1, 7, true},   {2, 7, false}, {1, 1, true},  {-1, 4, false}};
  for (const Case& c : cases)
    EXPECT_EQ(BattleScreenTestAccess::_near_death(c.hp, c.max), c.dying) << c.hp << "/" << c.max;
}

TEST_F(BoardTest, SealsOfTheAimHeroAndOfARetreatingLeader) {
  BattleScreen& screen = playing("aimed");
  int aim = 0, other = 0, leader = 0;
  edit(screen, [&](BattleState& st) {
    const int full = Content::elements().momentum_full;
    UnitRecord& foe = enemy_hero(st, "foe");
    // A skill with default fields is enough: for the glow it matters that an ultimate is there and
    // that momentum is full.
    foe.ultimate = SkillRecord(SkillDef{});
    foe.momentum = full;
    aim = foe.uid;
    UnitRecord& mate = enemy_hero(st, "foe2");
    mate.col = 2;
    // The second enemy_hero call put the mate's uid on column 1, so the aim hero gets that square
    // back and the mate goes to column 2, matching its col.
    st.sides[1].board[0][1] = aim;
    st.sides[1].board[0][2] = mate.uid;
    mate.ultimate = SkillRecord(SkillDef{});
    mate.momentum = full;
    other = mate.uid;
    leader = unit_of(st, 0, "leader")->uid;
    st.sides[0].retreat = 2;
  });
  Control* aim_token = token_of(screen, aim);
  Control* other_token = token_of(screen, other);
  ASSERT_TRUE(aim_token && other_token);
  // Both heroes are equally ready, so the difference in what they show comes from one of them
  // being the stage's aim. The mate serves as the control, with the ordinary seal and no badge.
  EXPECT_NE(aim_token->find("AimBadge"), nullptr);
  EXPECT_NE(aim_token->find("ReadyRing"), nullptr) << "the aim hero glows when ready";
  EXPECT_EQ(aim_token->find("UltimateSeal"), nullptr) << "but its badge stays in the seal's place";
  EXPECT_NE(other_token->find("UltimateSeal"), nullptr);
  EXPECT_EQ(other_token->find("AimBadge"), nullptr);
  Control* ours = token_of(screen, leader);
  ASSERT_NE(ours, nullptr);
  // The countdown on the token is the side's retreat value, 2. It is shown instead of the order
  // seal, and the ring for it is drawn on the layer and not under the token.
  EXPECT_EQ(text_of(ours, "Going"), "逃2");
  EXPECT_EQ(ours->find("OrderSeal"), nullptr);
  EXPECT_FALSE(BattleScreenTestAccess::_layer(screen)->children_named("RetreatRing").empty());
  EXPECT_TRUE(BattleScreenTestAccess::_glow_layer(screen)->children_named("ReadyHalo").empty())
      << "no halo in instant mode";
  BattleScreenTestAccess::instant(screen) = false;
  BattleScreenTestAccess::_refresh(screen);
  // Halos and sparks are drawn on the glow layer, one of each for either ready hero, and only
  // outside instant mode.
  EXPECT_EQ(BattleScreenTestAccess::_glow_layer(screen)->children_named("ReadyHalo").size(), 2u);
  EXPECT_EQ(BattleScreenTestAccess::_glow_layer(screen)->children_named("ReadySparks").size(), 2u)
      << "sparks rise over both ready heroes";
  BattleScreenTestAccess::instant(screen) = true;
}

TEST_F(BoardTest, CardFacesOfATreasureAndATroop) {
  Control& root = tree->root();
  // _card_face is static and needs no running battle, just a parent to hang the face on and a card
  // id.
  Button* treasure = BattleScreen::_card_face(root, {0, 0}, "jade");
  EXPECT_EQ(treasure->find("CostSeal"), nullptr);
  EXPECT_EQ(text_of(treasure, "Foot"), "宝物");
  Button* troop = BattleScreen::_card_face(root, {0, 0}, "soldier", UiKit::GOLD);
  EXPECT_NE(troop->find("CostSeal"), nullptr);
  EXPECT_NE(troop->find("TroopHp"), nullptr);
  EXPECT_NE(troop->find("Mark"), nullptr);
  // The stamp replaces the foot line, so a stamped face must not have both.
  Button* stamped = BattleScreen::_card_face(root, {0, 0}, "wine", TRANSPARENT, "换掉");
  EXPECT_NE(stamped->find("Stamp"), nullptr);
  EXPECT_EQ(stamped->find("Foot"), nullptr);
  // An id without a card does not fail: the face falls back to the id as its title.
  Button* unknown = BattleScreen::_card_face(root, {0, 0}, "no_such_card");
  EXPECT_EQ(text_of(unknown, "FaceTitle"), "no_such_card");
}

TEST_F(BoardTest, SeatsOfWaitingWoundedAndCapturedHeroes) {
  BattleScreen& screen = playing();
  edit(screen, [](BattleState& st) {
    auto& ours = st.sides[0];
    ours.reserve = {"lu"};
    ours.wounded = {"lin"};
    st.sides[1].captured = {"hua"};
  });
  std::map<std::string, std::string> zones;
  for (const HitZone& zone : BattleScreenTestAccess::_zones(screen))
    if (!zone.hero.empty()) zones[zone.hero] = zone.kind;
  // The map is ordered by hero, so the order of the zones does not matter. The captured hero is
  // missing from it, as his seat is drawn but has no zone to act on.
  EXPECT_EQ(zones, (std::map<std::string, std::string>{{"lin", "seat"}, {"lu", "reserve"}}));
  // SeatCost itself is not a Label. Its text sits in the first child, which is why the lambda
  // below reads child 0.
  EXPECT_EQ(text_of(BattleScreenTestAccess::_layer(screen)->find("Seat_hua"), "SeatCost"), "<none>");
  auto cost = [&](const char* hero) {
    Node* seal = BattleScreenTestAccess::_layer(screen)->find(std::string("Seat_") + hero)->find("SeatCost");
    return static_cast<Label*>(seal->child(0))->text();
  };
  EXPECT_EQ(cost("hua"), "擒");
  EXPECT_EQ(cost("lin"), "伤");
  EXPECT_EQ(cost("lu"), std::to_string(screen.engine().hero_cost(0, "lu")));
  EXPECT_EQ(BattleScreenTestAccess::_layer(screen)->find("Seat_lu")->tag("drag_source"),
            Json::array({"reserve", "lu"}));

  struct Case {
    const char* name;
    std::function<void(BattleState&)> change;
    const char* words;
  };
  // The cases run in order on one screen and their changes add up. In the last one mend_used is
  // still set from the case before, so it also shows that a second wound is told ahead of the
  // revival being used up.
  const Case cases[] = {
      {"captured", [](BattleState&) {}, "斗将里被对方拿下"},
      {"can be revived", [](BattleState&) {}, "可用将令「请神医」救回"},
      {"revive used", [](BattleState& st) { st.sides[0].mend_used = true; }, "本阵已经救回过一人"},
      {"wounded again", [](BattleState& st) { st.sides[0].mended = {"lin"}; }, "第二次负伤"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit(screen, c.change);
    auto* seat = BattleScreenTestAccess::_layer(screen)->find_as<Button>(
        std::string("Seat_") + (std::string(c.name) == "captured" ? "hua" : "lin"));
    ASSERT_NE(seat, nullptr);
    // The info text is filled by hovering, so the signal is sent by hand. The seat is looked up
    // after the edit because a redraw may replace it.
    seat->mouse_entered.emit();
    EXPECT_NE(BattleScreenTestAccess::info(screen).body.find(c.words), std::string::npos)
        << BattleScreenTestAccess::info(screen).body;
  }
  // Without revival rules a wound is plain.
  Json formation = Content::file("formation");
  // The changed rules must be on disk and Content pointed at them before the next edit, so that
  // its redraw and the hover after it read formation data without "mend".
  formation.erase("mend");
  ASSERT_TRUE(files::write(package.package / "data/formation.json", formation.dump()));
  Content::set_data_dir(package.package / "data");
  edit(screen, [](BattleState& st) {
    // The marks left by the earlier cases are cleared, so the plain wording comes from the missing
    // rules and not from an old flag.
    st.sides[0].mended.clear();
    st.sides[0].mend_used = false;
  });
  BattleScreenTestAccess::_layer(screen)->find_as<Button>("Seat_lin")->mouse_entered.emit();
  EXPECT_EQ(BattleScreenTestAccess::info(screen).body, "负了伤，这一阵不能再上。下一阵照常出战。");
}

TEST_F(BoardTest, TheStatusBarsTwoLines) {
  BattleScreen& screen = playing();
  // A dice text takes the second line, so one left from the start would hide the grace notice
  // checked below.
  BattleScreenTestAccess::dice_text(screen).clear();
  edit(screen, [](BattleState& st) { st.turn = 1; });
  EXPECT_EQ(bar(screen, "BarFirst"), "小战 · 第 1 回合 · 我方行动");
  EXPECT_EQ(bar(screen, "BarSecond"), "列阵：第 2 回合起才打得到帅帐") << "the first turn's grace";
  edit(screen, [](BattleState& st) {
    st.sides[0].morale = 1;
    st.sides[1].morale = -1;
  });
  // With morale the line is written in a tight form without the stage's name and spaces. Signs are
  // kept on both numbers, +1 and -1.
  EXPECT_EQ(bar(screen, "BarFirst"), "第1回合·我方行动·士气 我+1 敌-1") << "morale drops the name";
  edit(screen, [](BattleState& st) { st.sides[1].retreat = 2; });
  // The enemy's retreat takes the whole first line, although morale is still set from the edit
  // before.
  EXPECT_EQ(bar(screen, "BarFirst"), "对方曾长官准备逃走：还剩 2 回合");
  BattleScreenTestAccess::dice_text(screen) = "骰子 12";
  BattleScreenTestAccess::set_hint(screen, Json("提示"));
  BattleScreenTestAccess::_refresh(screen);
  // Hint and dice text are both set here, so this tests their order. Once the hint is cleared the
  // dice line comes back, and it goes ahead of the grace notice even though the turn is still 1.
  EXPECT_EQ(bar(screen, "BarSecond"), "提示") << "a hint wins over the dice line";
  BattleScreenTestAccess::clear_hint(screen);
  BattleScreenTestAccess::_refresh(screen);
  EXPECT_EQ(bar(screen, "BarSecond"), "骰子 12");
}

TEST_F(BoardTest, TheHardSettingNamesItselfInTheLogHeading) {
  // The screen is made directly because playing() has no way to pass the hard setting, which goes
  // in with the setup options.
  BattleScreen& screen = add(make("skirmish", {"lin", "hua", "lu"}, 7, Json{{"hard", true}}), true);
  EXPECT_EQ(static_cast<Label*>(BattleScreenTestAccess::_log_heading(screen).get())->text(), "战报 · 小战 · 恶战");
}

// Runs the same helpers on the shipped data instead of the fixture's small package. The checks
// below therefore follow the content: a new card, hero or leader with too long a name makes them
// fail.
class ShippedBoardTest : public BoardTest {
 protected:
  bool shipped_data() const override { return true; }
};

TEST_F(ShippedBoardTest, AWideEnglishCaptionTakesTwoLinesAndTheSmallArt) {
  // The language is switched before measuring, since captions and their widths depend on it.
  english();
  std::string wide;
  for (const std::string& id : Content::cards().ids()) {
    const int width = UiKit::text_width(Content::card_caption(id));
    // A line of a face holds 64 px. A caption of 65 to 76 px is too wide for one line, and the
    // first such card in the data serves as the example.
    if (width > 64 && width <= 76) {
      wide = id;
      break;
    }
  }
  ASSERT_FALSE(wide.empty()) << "a shipped card with a caption of about 70 px in English";
  Button* face = BattleScreen::_card_face(tree->root(), {0, 0}, wide);
  ASSERT_NE(face->find("FaceTitleTail"), nullptr);
  EXPECT_NE(face->find("FaceTitle"), nullptr);
  EXPECT_EQ(face->find_as<Control>("ArtFrame")->size(), Vec2(42, 30));
  EXPECT_FALSE(face->tooltip().empty());
}

TEST_F(ShippedBoardTest, EveryCardFaceShowsItsWholeCaptionInBothLanguages) {
  // Chinese comes first, because english() switches the language for what follows and the loop has
  // no step back.
  for (const bool in_english : {false, true}) {
    if (in_english) english();
    for (const std::string& id : Content::cards().ids()) {
      Button* face = BattleScreen::_card_face(tree->root(), {0, 0}, id);
      // A face that shows less than the name carries the whole name.
      if (Content::card_caption(id) != Content::card_text(id, "name")) {
        EXPECT_EQ(face->tooltip(), Content::card_text(id, "name")) << id;
      }
      for (const char* part : {"FaceTitle", "FaceTitleTail"}) {
        auto* label = face->find_as<Label>(part);
        // The tail exists just on faces whose title takes two lines, so a missing part is skipped.
        if (!label) continue;
        EXPECT_LE(UiKit::text_width(label->text()), 64) << id << " " << part << ": " << label->text();
        // Width alone would pass a caption that had been cut to fit, so the ellipsis is looked for
        // as well.
        EXPECT_EQ(label->text().find("…"), std::string::npos) << id << " " << part << ": " << label->text();
      }
      // remove_child hands over ownership and `gone` frees the face at the end of the round.
      // Without it the faces would pile up under the root; `face` must not be used after this
      // line.
      auto gone = tree->root().remove_child(*face);
    }
  }
}

TEST_F(ShippedBoardTest, EveryPieceNameFitsItsTokenAndSeatInBothLanguages) {
  // Every piece the shipped data can put on the board, as the battle names it.
  std::vector<UnitRecord> pieces;
  auto piece = [&pieces](std::string kind, std::string id, std::string name) {
    UnitRecord unit;
    // Uids count from 1 as the list grows: the first piece finds it empty and gets 0 + 1.
    unit.uid = static_cast<int>(pieces.size()) + 1;
    unit.kind = std::move(kind);
    unit.id = std::move(id);
    unit.name = std::move(name);
    unit.row = "front";
    pieces.push_back(std::move(unit));
  };
  for (const std::string& id : Content::heroes().ids()) piece("hero", id, Content::heroes().get(id).name);
  for (const std::string& id : Content::leaders().ids()) {
    const LeaderDef& leader = Content::leaders().get(id);
    // The short name is preferred when there is one, as that is what the piece on the board is
    // called.
    piece("leader", id, leader.short_name.empty() ? leader.name : leader.short_name);
    // Not every leader has guards. Where there are some, both sides are added, because the guard's
    // name can depend on the side.
    if (leader.guards)
      for (int side : {0, 1}) piece("guard", id + "_guard", leader.guards->unit(side).name);
  }
  for (const std::string& id : Content::cards().ids())
    if (Content::cards().get(id).type == "troop") piece("troop", id, Content::cards().get(id).name);
  // Guards against a nearly empty list, with which the loops below would pass without checking
  // much.
  ASSERT_GT(pieces.size(), 100u);
  BattleScreen& screen = add(make("taohuacun", {"luzhishen", "wusong", "chaijin"}), true);
  for (const bool in_english : {false, true}) {
    if (in_english) english();
    // The records are gathered once, before the language changes, and the same ones are drawn
    // again in English.
    for (const UnitRecord& unit : pieces) {
      Control* token = BattleScreenTestAccess::_unit_token(screen, Rect2{0, 0, 86, 62}, unit, 0);
      auto* name = token->find_as<Label>("Name");
      ASSERT_NE(name, nullptr) << unit.id;
      // The limit is the label's own width, so the check follows the token's layout instead of a
      // fixed number.
      EXPECT_LE(UiKit::text_width(name->text()), static_cast<int>(name->size().x)) << unit.id << ": " << name->text();
      EXPECT_EQ(name->text().find("…"), std::string::npos) << unit.kind << " " << unit.id << ": " << name->text();
      auto gone = token->parent()->remove_child(*token);
    }
  }
  // A hero waiting in his seat: no word under the seat is cut.
  for (const std::string& id : Content::heroes().ids()) {
    // The party has to name the hero before the edit redraws the board, or there would be no seat
    // for him. Putting him in the reserve makes it the seat of a waiting hero.
    BattleScreenTestAccess::party(screen) = {id};
    edit(screen, [&id](BattleState& st) { st.sides[0].reserve = {id}; });
    Node* seat = BattleScreenTestAccess::_layer(screen)->find("Seat_" + id);
    ASSERT_NE(seat, nullptr) << id;
    // A stack walks the seat and everything under it, so labels at any depth are checked without
    // knowing their names.
    std::vector<Node*> todo{seat};
    while (!todo.empty()) {
      Node* n = todo.back();
      todo.pop_back();
      for (int i = 0; i < n->child_count(); ++i) todo.push_back(n->child(i));
      if (auto* label = dynamic_cast<Label*>(n)) {
        EXPECT_EQ(label->text().find("…"), std::string::npos) << id << ": " << label->text();
      }
    }
  }
}

// The piece of Zhou Tong goes by his nickname; his info names him in full beside it, once.
TEST_F(ShippedBoardTest, ALeaderUnderItsNicknameIsNamedInFullInItsInfo) {
  BattleScreen& screen = add(make("taohuacun", {"luzhishen", "wusong", "chaijin"}), true);
  UnitRecord leader = *screen.engine().leader_unit(1);
  ASSERT_EQ(leader.id, "zhoutong");
  // Without a short name that differs from the full one, the check of the second name below would
  // prove nothing.
  ASSERT_NE(leader.name, Content::leaders().get("zhoutong").name) << "the piece's name is the short one";
  for (const bool in_english : {false, true}) {
    if (in_english) english();
    const InfoRecord record = BattleScreenTestAccess::_unit_info(screen, leader);
    const std::string full = in_english ? "Zhou Tong" : "周通";
    EXPECT_TRUE(record.sub.ends_with(" · " + full)) << record.sub;
    EXPECT_EQ(UiKit::plain(GameText::display(record.name)), in_english ? "Little Tyrant" : "小霸王");
  }
  // A leader named by its own name gets no second name.
  const UnitRecord ours = *screen.engine().leader_unit(0);
  EXPECT_EQ(BattleScreenTestAccess::_unit_info(screen, ours).sub.find(" · "), std::string::npos)
      << BattleScreenTestAccess::_unit_info(screen, ours).sub;
}

TEST_F(BoardTest, TheCommandPlateShowsAtMostTenPips) {
  struct Case {
    int command, ceiling;
    size_t pips;
  };
  // The number of pips is the larger of points and ceiling, capped at ten: 2 of 5 gives 5, 6 of 3
  // gives 6, and 3 of 12 gives 10 instead of 12.
  for (const Case& c : {Case{2, 5, 5}, Case{6, 3, 6}, Case{3, 12, 10}}) {
    BattleScreen& screen = playing();
    edit(screen, [&](BattleState& st) {
      st.sides[0].command = c.command;
      st.sides[0].command_max = c.ceiling;
    });
    EXPECT_EQ(BattleScreenTestAccess::_layer(screen)->find("CommandPlate")->children_named("Pip").size(), c.pips);
  }
}

TEST_F(ShippedBoardTest, TreasureBadgesAndTheOrderSealOfALeaderWithAnOrderWaiting) {
  BattleScreen& screen = add(make("taohuacun", {"wusong", "chaijin", "ruanxiaoqi"}), true);
  screen.end_turn();
  // Sets our free turn anew on each call and then applies the case's change in the same edit, so a
  // case starts from the same phase and side. Busy is cleared and the board redrawn afterwards.
  auto ours_now = [&](const std::function<void(BattleState&)>& more) {
    edit(screen, [&](BattleState& st) {
      st.phase = "main";
      st.active = 0;
      more(st);
    });
    BattleScreenTestAccess::busy(screen) = false;
    BattleScreenTestAccess::_refresh(screen);
  };
  std::string treasure;
  // The empty check keeps the first treasure found, and later ones are passed over.
  for (const CardDef& def : Content::cards())
    if (treasure.empty() && def.type == "treasure") treasure = def.id;
  ASSERT_FALSE(treasure.empty());
  const CardDef& def = Content::cards().get(treasure);
  struct Case {
    const char* name;
    std::string relic;
    bool used;
    std::string caption, sub;
  };
  const Case cases[] = {
      {"none carried", "", false, "宝物位", "空位"},
      {"carried", treasure, false, "宝·" + def.short_name.value_or(def.name), "宝物 · 本阵生效"},
      {"spent", treasure, true, "宝·" + def.short_name.value_or(def.name), "宝物 · 本阵已用"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ours_now([&](BattleState& st) { st.sides[0].relic = RelicState{c.relic, c.used, 0, 0}; });
    auto* badge = BattleScreenTestAccess::_layer(screen)->find_as<Button>("RelicSlot0");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(text_of(badge, "RelicCaption"), c.caption);
    badge->mouse_entered.emit();
    EXPECT_EQ(BattleScreenTestAccess::info(screen).sub, c.sub);
    // The other slot stays at its bare caption in all three cases: our treasure must not show up
    // there.
    EXPECT_EQ(text_of(BattleScreenTestAccess::_layer(screen)->find("RelicSlot1"), "RelicCaption"), "宝");
  }
  // Our leader with an order he can give: the order seal and its ring; retreating, the countdown.
  const int leader = screen.engine().leader_unit(0)->uid;
  for (const int retreat : {0, 2}) {
    SCOPED_TRACE(retreat);
    ours_now([&](BattleState& st) {
      st.sides[0].retreat = retreat;
      // Ample points and a leader who has not acted leave the retreat as the one difference
      // between the two rounds: 0 shows the seal and ring, 2 shows the countdown.
      st.sides[0].command = 8;
      st.units.at(leader).acted = false;
    });
    ASSERT_EQ(BattleScreenTestAccess::order_waiting(screen), retreat == 0);
    Control* token = token_of(screen, leader);
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->find("OrderSeal") != nullptr, retreat == 0);
    EXPECT_EQ(token->find("OrderRing") != nullptr, retreat == 0);
    EXPECT_EQ(text_of(token, "Going"), retreat ? "逃2" : "<none>");
  }
}

}  // namespace
