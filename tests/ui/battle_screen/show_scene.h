// A shown battle screen for the event player's tests: the fixture stage past its mulligan, the
// player to act in the main phase, shows on (not instant) and every sound heard; a routine that
// plays one event and records when it ended, and a clock that runs frames until it has.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/gfx/label.h"
#include "platform/gfx/scene_tree.h"
#include "screen_fixture.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/sound.h"

class ShowTest : public ScreenTest {
 protected:
  void TearDown() override {
    if (sound.exists()) sound->queue_free();
    ScreenTest::TearDown();
  }

  // The screen on the player's free turn, showing.
  BattleScreen& shown(const std::string& encounter = "skirmish",
                      std::vector<std::string> party = {"lin", "hua", "lu"}) {
    BattleScreen& screen = start(encounter, true, std::move(party));
    screen.end_turn();
    edit(screen, [](BattleState& st) {
      st.phase = "main";
      st.active = 0;
      st.parley.reset();
    });
    BattleScreenTestAccess::instant(screen) = false;
    BattleScreenTestAccess::_keep_heard(screen) = true;
    BattleScreenTestAccess::busy(screen) = false;
    return screen;
  }
  // The fast speed setting on (pace 1.6) or off.
  void fast(bool on) {
    if (!sound.exists()) {
      auto made = std::make_unique<Sound>();
      made->settings_path.clear();
      sound = tree->root().add_child(std::move(made));
    }
    sound->fast = on;
    sound->save();
  }
  // A uid of a drawn unit of a side and kind ("" for any kind), other than `besides`.
  static int drawn(BattleScreen& screen, int side, const std::string& kind = "", int besides = 0) {
    for (const auto& [uid, node] : BattleScreenTestAccess::_unit_nodes(screen)) {
      const UnitRecord* unit = screen.engine().find_unit(uid);
      if (node.alive() && unit && uid != besides && unit->side == side && (kind.empty() || unit->kind == kind))
        return uid;
    }
    return 0;
  }

  // Plays one event to its end (or `limit` seconds) in frames of `step`; answers the seconds it took.
  double play(BattleScreen& screen, const BattleEvent& event, double limit = 12, double step = 1.0 / 240) {
    floated.clear();
    standing.clear();
    if (BattleScreenTestAccess::_fx(screen).alive())
      for (Node* f : BattleScreenTestAccess::_fx(screen)->children_named("Floater")) standing.insert(f);
    bool over = false;
    tree->run_detached(screen, [](BattleScreen& s, BattleEvent e, bool& done) -> Task<> {
      co_await BattleScreenTestAccess::_play_event(s, std::move(e));
      done = true;
    }(screen, event, over));
    peak_fx = 0;
    double spent = 0;
    watch(screen);
    while (!over && spent < limit) {
      frame(step);
      spent += step;
      watch(screen);
    }
    finished = over;
    return spent;
  }
  // Notes the floaters standing on the effects layer and how many widgets it holds.
  void watch(BattleScreen& screen) {
    if (!BattleScreenTestAccess::_fx(screen).alive()) return;
    peak_fx = std::max(peak_fx, BattleScreenTestAccess::_fx(screen)->child_count());
    for (Node* f : BattleScreenTestAccess::_fx(screen)->children_named("Floater"))
      if (auto* label = dynamic_cast<Label*>(f); label && !f->is_queued_for_deletion() && !standing.count(f))
        floated.insert(label->text());
  }
  // Sounds heard since the last call, by name.
  std::vector<std::string> heard(BattleScreen& screen) {
    std::vector<std::string> names;
    for (const auto& [name, pitch] : BattleScreenTestAccess::_heard(screen)) names.push_back(name);
    BattleScreenTestAccess::_heard(screen).clear();
    return names;
  }
  static bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  static double pitch_of(const BattleScreen& screen, const std::string& name) {
    for (const auto& [n, pitch] : BattleScreenTestAccess::_heard(screen))
      if (n == name) return pitch;
    return 0;
  }

  NodeRef<Sound> sound;
  bool finished = false;
  // What the last `play` floated, and the most widgets the effects layer held meanwhile.
  std::set<std::string> floated;
  int peak_fx = 0;
  std::set<const Node*> standing;
};
