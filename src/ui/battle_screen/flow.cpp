// The road of a command: the player's through `_issue` (after a drill's gate), the enemy's
// through `_enemy_step` after a short gap, each batch logged, journalled and shown by
// `_present`, and `_after_events` deciding what comes next.
#include <algorithm>

#include "core/ai/ai.h"
#include "core/content/content.h"
#include "core/drill.h"
#include "i18n/text_entry.h"
#include "platform/base/log.h"
#include "platform/gfx/scene_tree.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/layout.h"
#include "ui/sound.h"

using namespace battle_layout;

// Everything up to the successful apply leaves the selection alone, so a refused command costs the
// player nothing: the drag, the pending selection and any open question stay, and only a hint, a
// sound and a journal line are added.
void BattleScreen::_issue(const Command& command) {
  if (busy || _leaving_battle || _left || !_built()) return;
  const BattleState& st = battle.state();
  // The gate applies only to the player's own main phase. An empty expectation counts as no match,
  // so on a step that expects no player command, whatever is issued here is refused with the
  // gate's words.
  if (_drill_on() && st.active == 0 && st.phase == "main") {
    const Command expected = _drill_expected();
    const bool matches =
        expected.is_object() && !expected.empty() && Battle::command_key(expected) == Battle::command_key(command);
    const Json& step = drill[static_cast<size_t>(drill_step)];
    if (!matches) {
      _refuse(_drill_gate_words(step.is_object() && step.contains("do")));
      return;
    }
    // The rolls must be forced before apply, because apply is what resolves the command.
    if (step.contains("rolls")) battle.force_rolls(step["rolls"]);
    ++drill_step;
  }
  // Runs ahead of apply, so it still sees the state that the command is about to change.
  _remember_names();
  ApplyResult result = battle.apply(command);
  if (!result.ok) {
    _journal_refusal(TextEntry::join(Json::array({_command_words(command), result.error}), "："));
    set_hint(Json(result.error));
    Sound::play("error");
    _refresh();
    return;
  }
  _end_drag();
  ask = {};
  pending = {};
  clear_hint();
  // A tip whose done condition is "ok" ends on the first accepted command, whatever its kind.
  if (_tip_index >= 0 && _tip_index < static_cast<int>(_tips.size()) &&
      _tips[static_cast<size_t>(_tip_index)].done == "ok")
    _tip_finish();
  _run(_present(std::move(result.events)));
}

// Each record entry is read as a pair of turn and side. With turn 3 and side 1 active, the entries
// [3,1], [3,0], [3,1] and [2,1] give 2. Malformed entries are skipped.
int BattleScreen::_given_this_turn() const {
  const BattleState& st = battle.state();
  int given = 0;
  for (const Json& at : battle.record().at)
    if (at.is_array() && at.size() >= 2 && json::as_int(at[0]) == st.turn && json::as_int(at[1]) == st.active) ++given;
  return given;
}

Command BattleScreen::_ai_choice(int side) {
  const std::string policy = side == 1 ? Content::encounters().get(encounter_id).ai : std::string("greedy");
  return Ai::choose_in_turn(battle, policy.empty() ? "greedy" : policy, rng, _given_this_turn());
}

void BattleScreen::_enemy_step() {
  _enemy_step([](BattleScreen& screen) { return screen._ai_choice(1); });
}

// Plays one enemy command and hands its events to _present, which leads back here through
// _after_events and the timer while side 1 stays active. When the enemy has nothing to do, busy is
// released and the player regains control.
void BattleScreen::_enemy_step(const Chooser& chooser) {
  const BattleState& st = battle.state();
  if ((st.phase != "main" && st.phase != "parley") || st.active != 1) {
    busy = false;
    _refresh();
    return;
  }
  if (_playing || _leaving_battle || _left || !_built()) return;
  _remember_names();
  Command command;
  if (_drill_on()) {
    const Json& step = drill[static_cast<size_t>(drill_step)];
    if (step.is_object() && step.contains("enemy")) {
      command = Drill::resolve(battle, step["enemy"]);
      // The scripted rolls belong to the scripted command: a step that matches nothing has none.
      const bool resolved = command.is_object() && !command.empty();
      if (resolved && step.contains("rolls")) battle.force_rolls(step["rolls"]);
      ++drill_step;
    }
  }
  // The chooser decides outside a drill, on a drill step without an "enemy" entry, and when the
  // scripted command resolves to nothing.
  if (!command.is_object() || command.empty()) command = chooser(*this);
  ApplyResult result = battle.apply(command);
  if (!result.ok) {
    Log::error("battle screen: the enemy's " + json::dump(command) + " was refused: " + result.error);
    const std::vector<Command> legal = battle.legal_commands();
    // Two fallbacks are tried in order: the first legal command, then ending the turn. With no
    // legal commands the first is a null Json and is skipped. If both fail, busy is released so
    // the screen does not stay locked.
    for (const Command& fallback : {legal.empty() ? Json() : legal.front(), Json{{"kind", "end"}}}) {
      if (!fallback.is_object()) continue;
      result = battle.apply(fallback);
      if (result.ok) break;
    }
    if (!result.ok) {
      Log::error("battle screen: every command of the enemy was refused; the battle waits");
      busy = false;
      _refresh();
      return;
    }
  }
  _run(_present(std::move(result.events)));
}

// Takes the events by value because the coroutine keeps using them across each co_await, after the
// caller's result is gone.
Task<> BattleScreen::_present(std::vector<BattleEvent> events) {
  _hide_seven_notice();
  _note_events(events);
  _journal_step();
  if (instant || !_on_display()) {
    _after_events();
    co_return;
  }
  busy = true;
  _playing = true;
  _cast = Json::object();
  _set_highlights_off();
  _fold_menus();
  for (const BattleEvent& event : events) {
    co_await _play_event(event);
    // Leaving in the middle of the batch stops here without _after_events, so no timer is armed
    // and no result is shown.
    if (_leaving_battle) co_return;
  }
  // A duel can end without its last event (a fighter gone): its stage closes with the batch.
  if (_stage.exists()) {
    Log::error("battle screen: a duel stage was left open by its batch");
    _close_stage();
  }
  // Cleared before _after_events, since _enemy_step returns at once while _playing is set.
  _playing = false;
  _rush = false;
  _after_events();
}

void BattleScreen::_after_events() {
  const BattleState& st = battle.state();
  _info_stale = true;
  const int steps = static_cast<int>(drill.size());
  // A finished drill is tested before the enemy's turn, so no further enemy step is armed. When
  // the battle is over as well, the next branch handles it and also stops the timer.
  if (drill_step >= 0 && steps > 0 && drill_step >= steps && st.phase != "over") {
    busy = false;
    _refresh();
    _drill_finish();
    return;
  }
  if (st.phase == "over") {
    busy = false;
    _stop_timer();
    _refresh();
    if (drill_step >= 0)
      _drill_finish();
    else
      _show_result();
    return;
  }
  // busy stays true through the gap before the enemy's step, which keeps the player's commands
  // out.
  if ((st.phase == "main" || st.phase == "parley") && st.active == 1) {
    busy = true;
    _refresh();
    _arm_timer();
    return;
  }
  busy = false;
  _refresh();
}

void BattleScreen::_arm_timer() {
  _stop_timer();
  // A driven screen gets no timer, so the enemy's step has to be called directly.
  if (driven || !_on_display()) return;
  // Dividing by the speed shortens the gap: at speed 2 it is half as long.
  _timer = create_timer(ENEMY_GAP_SECONDS / Sound::speed());
  _timer->timeout.connect(*this, [this] { _enemy_step(); });
}

void BattleScreen::_stop_timer() {
  if (_timer && _timer->is_running()) _timer->stop();
  _timer.reset();
}

void BattleScreen::_end_turn() {
  if (busy || _dialog_open()) return;
  const BattleState& st = battle.state();
  if (st.phase == "mulligan") {
    Json cards = Json::array();
    for (int uid : mulligan_marks) cards.push_back(uid);
    mulligan_marks.clear();
    _issue(Json{{"kind", "mulligan"}, {"cards", cards}});
  } else if (st.phase == "main" && st.active == 0) {
    Sound::play("end_turn");
    _issue(Json{{"kind", "end"}});
  }
}

void BattleScreen::_end_turn_pressed() { _end_turn(); }
