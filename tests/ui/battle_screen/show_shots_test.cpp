// The shows drawn offscreen on a busy board for a person to judge, in Chinese and English:
// test-output/battle-show.png (a strike mid-play: the dice landed with tail and verdict, a
// number rising), battle-parley.png (the dialog: portraits, odds, stakes, buttons) and
// battle-duel.png (the duel stage after a round); the English ones end in "-en".
#include <gtest/gtest.h>

#include <string>

#include "board_scene.h"
#include "i18n/game_text.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/offscreen_fixture.h"
#include "shot_fixture.h"
#include "ui/ui_kit.h"

namespace {

class ShowShot : public ShotTest {
 protected:
  BattleScreen& board() {
    bool ok = false;
    BattleScreen& screen = board_scene::make(*tree, &ok);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(screen.instant);
    screen.driven = true;
    BattleState st = screen.battle.snapshot();
    st.phase = "main";
    st.active = 0;
    screen.battle.restore(st);
    screen.busy = false;
    screen.set_hint(Json(""));
    screen._refresh();
    return screen;
  }
  int first(BattleScreen& screen, int side, const std::string& kind) {
    for (const auto& [uid, node] : screen._unit_nodes)
      if (node.alive() && screen.battle.find_unit(uid)->side == side && screen.battle.find_unit(uid)->kind == kind)
        return uid;
    return 0;
  }
  void run(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) tree->advance(1.0 / 60);
  }

  void strike(const std::string& name) {
    BattleScreen& screen = board();
    const int ours = first(screen, 0, "troop"), theirs = first(screen, 1, "hero");
    ASSERT_TRUE(ours && theirs);
    const Json attack{{"e", "attack"},    {"unit", ours},
                      {"target", theirs}, {"roll", {{"rolls", {17, 6}}, {"value", 17}, {"mode", "advantage"}}},
                      {"bonus", 3},       {"total", 20},
                      {"ac", 13},         {"tier", "hit"}};
    tree->run_detached(screen, screen._play_event(attack));
    run(0.45);
    EXPECT_NE(screen._fx->find("DiceStrip", false), nullptr);
    shoot_tree(name);
  }
  void parley(const std::string& name) {
    BattleScreen& screen = board();
    BattleState st = screen.battle.snapshot();
    st.phase = "parley";
    st.parley = ParleyState{};
    st.parley->step = "answer";
    st.parley->caller = 1;
    st.parley->side = 0;
    st.active = 0;
    screen.battle.restore(st);
    screen.busy = false;
    screen._refresh();
    run(0.2);
    EXPECT_NE(screen._sheet_layer->find("Parley_accept"), nullptr);
    shoot_tree(name);
  }
  void duel(const std::string& name) {
    BattleScreen& screen = board();
    const UnitRecord ours = *screen.battle.leader_unit(0), theirs = *screen.battle.leader_unit(1);
    const Json start{{"e", "duel_start"},
                     {"challenger", theirs.uid},
                     {"defender", ours.uid},
                     {"leader", true},
                     {"names", {theirs.name, ours.name}},
                     {"faces", {theirs.face.value_or(theirs.id), ours.face.value_or(ours.id)}},
                     {"hp", {theirs.hp, ours.hp}},
                     {"max_hp", {theirs.max_hp, ours.max_hp}},
                     {"bonus", {screen.battle.attack_bonus(theirs), screen.battle.attack_bonus(ours)}},
                     {"sides", {1, 0}}};
    const Json round{{"e", "duel_round"},
                     {"round", 1},
                     {"rolls", {{{"rolls", {14}}, {"value", 14}}, {{"rolls", {9}}, {"value", 9}}}},
                     {"totals", {16, 11}},
                     {"winner", 0},
                     {"amount", 3}};
    tree->run_detached(screen, screen._present({start, round}));
    run(1.9);
    ASSERT_TRUE(screen._stage.alive());
    run(0.25);
    ASSERT_TRUE(screen._stage_parts.verdict.alive());
    EXPECT_FALSE(screen._stage_parts.verdict->text().empty());
    shoot_tree(name);
  }
};

TEST_F(ShowShot, AStrike) { strike("battle-show"); }
TEST_F(ShowShot, AStrikeInEnglish) {
  package.english();
  strike("battle-show-en");
}
TEST_F(ShowShot, TheParley) { parley("battle-parley"); }
TEST_F(ShowShot, TheParleyInEnglish) {
  package.english();
  parley("battle-parley-en");
}
TEST_F(ShowShot, TheDuelStage) { duel("battle-duel"); }
TEST_F(ShowShot, TheDuelStageInEnglish) {
  package.english();
  duel("battle-duel-en");
}

}  // namespace
