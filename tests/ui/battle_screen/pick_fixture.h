// A small field for the input tests: the fixture stage "ordered" after the mulligan, with Lin
// Chong in our front row facing the enemy hero, Hua Rong behind him and Lu Zhishen beside him,
// points to spare; helpers that teach a piece a skill and send mouse events through the tree.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/input.h"
#include "screen_fixture.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/battle_screen/layout.h"

class PickTest : public ScreenTest {
 protected:
  // The field, the player to move, `command` points left.
  BattleScreen& field(int command = 8) {
    BattleScreen& screen = start("ordered", true);
    screen.end_turn();
    edit(screen, [](BattleState& st) { st.sides[0].command = 8; });
    for (const Json& deploy : {Json{{"kind", "deploy"}, {"hero", "lin"}, {"row", "front"}, {"col", 1}},
                               Json{{"kind", "deploy"}, {"hero", "hua"}, {"row", "back"}, {"col", 1}},
                               Json{{"kind", "deploy"}, {"hero", "lu"}, {"row", "front"}, {"col", 2}}})
      EXPECT_TRUE(BattleScreenTestAccess::battle(screen).apply(deploy).ok) << json::dump(deploy);
    edit(screen, [command](BattleState& st) {
      st.sides[0].command = command;
      for (auto& [uid, unit] : st.units) unit.acted = false, unit.fresh = false;
    });
    frame();
    return screen;
  }
  static int uid_of(const BattleScreen& screen, const std::string& id) {
    for (const auto& [uid, unit] : screen.engine().state().units)
      if (unit.id == id || unit.name == id) return uid;
    return 0;
  }
  // Teaches a piece a skill (as written in the heroes data).
  static void teach_skill(BattleScreen& screen, int uid, const Json& skill) {
    edit(screen, [&](BattleState& st) { st.units.at(uid).skill = SkillRecord(SkillDef::from_json(skill)); });
  }
  static Json heal_skill(int cost = 1) {
    return Json{{"name", "金疮药"},          {"kind", "heal"},       {"cost", cost},
                {"target", "friendly_unit"}, {"text", "治一名友军"}, {"ops", Json::array()}};
  }
  static Json strike_skill(int cost = 1) {
    return Json{{"name", "飞石"},         {"kind", "ranged"},     {"cost", cost},
                {"target", "enemy_unit"}, {"text", "打一名敌人"}, {"ops", Json::array()}};
  }
  static Vec2 centre(const BattleScreen& screen, int uid) {
    return BattleScreenTestAccess::_unit_rects(screen).at(uid).center();
  }
  static Vec2 post(int side, const std::string& row, int col) {
    return battle_layout::LAYOUT.square(side, row, col).center();
  }
  // Mouse events through the tree, as the platform sends them.
  bool press(Vec2 at, MouseButton button = MouseButton::left, bool twice = false) {
    return tree->dispatch(InputEvent::mouse_button(at, button, true, twice));
  }
  bool release(Vec2 at, MouseButton button = MouseButton::left) {
    return tree->dispatch(InputEvent::mouse_button(at, button, false));
  }
  bool move(Vec2 at, MouseButton held = MouseButton::left) {
    const int mask = held == MouseButton::none ? 0 : 1 << (static_cast<int>(held) - 1);
    return tree->dispatch(InputEvent::mouse_motion(at, {}, mask));
  }
  // A whole drag: press, travel in two steps, release.
  void drag_to(Vec2 from, Vec2 to, MouseButton button = MouseButton::left) {
    move(from, MouseButton::none);
    press(from, button);
    move(from + Vec2{6, 6}, button);
    move(to, button);
    release(to, button);
  }
  // What the last accepted command was, read from its events (the edits above leave the engine
  // without a record): {kind, unit, target} or {kind "play", card}; {} when nothing was sent.
  static Json sent(const BattleScreen& screen) {
    for (const BattleEvent& event : screen.engine().events()) {
      const std::string e = json::str(event, "e");
      if (e == "play") return Json{{"kind", e}, {"card", json::integer(event, "uid")}};
      if (e == "attack" || e == "skill" || e == "move" || e == "guard" || e == "duel")
        return Json{{"kind", e}, {"unit", json::integer(event, "unit")}, {"target", json::integer(event, "target")}};
    }
    return Json::object();
  }
  // The live (not yet freed) widget of that name under a node.
  static Control* live(Node& under, const std::string& name) {
    for (const auto& child : under.children()) {
      if (child->is_queued_for_deletion()) continue;
      if (child->name() == name)
        if (auto* control = dynamic_cast<Control*>(child.get())) return control;
      if (Control* found = live(*child, name)) return found;
    }
    return nullptr;
  }
};
