// The battle log: names frozen before each command, the entries captured from every batch, the
// log lines and the dice line in the current language, the log page, and the journal.
#include <algorithm>
#include <cmath>

#include "core/content/content.h"
#include "i18n/game_text.h"
#include "platform/base/process.h"
#include "platform/base/text_util.h"
#include "ui/battle_report/report.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/layout.h"
#include "ui/journal/journal.h"
#include "ui/text_layout.h"

using namespace battle_layout;

namespace {

// What the log calls the leader of a side (uid -1).
constexpr std::string_view LEADER_WORD = "主帅";

// Entries kept for a change of language, and lines kept on the log.
constexpr size_t KEPT = 60;
// The log page: its text starts 25 px below its top at y 2, lines are 17 px, 4 px stay free
// above the info frame.
constexpr int LOG_TOP = 2, LOG_TEXT = 25, LOG_LINE = 17, LOG_GAP = 4, LOG_WIDTH = 170;

// The data text id of a unit's name by its kind; "" for a guard.
std::string _name_id(const UnitRecord& unit) {
  if (unit.kind == "leader") return "D:heroes:leaders." + unit.id + ".name";
  if (unit.kind == "hero") return "D:heroes:" + unit.id + ":name";
  if (unit.kind == "troop") return "D:cards:" + unit.id + ":name";
  return "";
}

// Lines of the log page above an info frame whose top is at `top`.
int _log_fits(float top) {
  const int fits = static_cast<int>(std::floor((top - LOG_GAP - (LOG_TOP + LOG_TEXT)) / LOG_LINE));
  return std::clamp(fits, 0, LOG_LINES);
}

template <class T>
void _keep_newest(std::vector<T>& list) {
  if (list.size() > KEPT) list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(KEPT));
}

}  // namespace

bool BattleScreen::log_holds(const std::string& line) { return Report::_fits(line); }

void BattleScreen::_remember_names() {
  auto remember = [this](const UnitRecord& unit) {
    names[unit.uid] = unit.name;
    // The id only while its Chinese is the name: a leader under its short name keeps none.
    const std::string id = _name_id(unit);
    if (!id.empty() && GameText::source(id) == unit.name)
      _actor_ids[unit.uid] = id;
    else
      _actor_ids.erase(unit.uid);
  };
  for (int side = 0; side < 2; ++side) {
    for (const UnitRecord* unit : battle.units(side)) remember(*unit);
    for (const CardInstance& card : battle.side(side).hand) _card_ids[card.uid] = card.id;
  }
  // A parley's champion from the reserve is never on the board.
  if (battle.state().parley)
    for (const auto& [side, unit] : battle.state().parley->stand_ins) remember(unit);
}

// A unit on the board gives its current name; the names are frozen again before every command.
std::string BattleScreen::_name(int uid) const {
  if (uid == -1) return std::string(LEADER_WORD);
  if (const UnitRecord* unit = battle.find_unit(uid)) return unit->name;
  auto known = names.find(uid);
  return known != names.end() ? known->second : "?";
}

Json BattleScreen::_report_actor(int uid) const {
  auto id = _actor_ids.find(uid);
  return Json{{"id", id != _actor_ids.end() ? id->second : ""}, {"source", _name(uid)}};
}

std::string BattleScreen::_tamed_words(int uid) const {
  const UnitRecord* unit = battle.find_unit(uid);
  if (unit && unit->kind == "leader") {
    const std::string words = json::str(Content::leaders().get(unit->id).raw, "tamed_words");
    if (!words.empty()) return words;
  }
  return std::string(Report::TAMED_DEFAULT.word);
}

Json BattleScreen::_command_context(const Command& command) const {
  Json actors = Json::object();
  auto take = [&](const Json& value) {
    if (!json::is_number(value)) return;
    const int uid = static_cast<int>(json::as_int(value));
    actors[std::to_string(uid)] = _report_actor(uid);
  };
  if (command.is_object()) {
    if (command.contains("unit")) take(command["unit"]);
    if (command.contains("target")) take(command["target"]);
  }
  for (const Json& uid : json::arr(command, "with")) take(uid);
  Json context = {{"actors", std::move(actors)}};
  if (command.is_object() && command.contains("card")) {
    auto card = _card_ids.find(static_cast<int>(json::integer(command, "card")));
    context["card"] = card != _card_ids.end() ? card->second : "";
  }
  if (command.is_object() && command.contains("unit")) {
    if (const UnitRecord* unit = battle.find_unit(static_cast<int>(json::integer(command, "unit")))) {
      const std::string kind = json::str(command, "kind");
      std::string move;
      if (kind == "ultimate" && unit->ultimate) {
        move = unit->ultimate->name();
      } else if (kind == "skill" && (unit->skill || unit->orders)) {
        if (const SkillRecord* skill = battle.skill_of(*unit, command)) move = skill->name();
      }
      context["move"] = move;
    }
  }
  return context;
}

std::string BattleScreen::_command_words(const Command& command) const {
  return Report::command_words(command, _command_context(command));
}

void BattleScreen::_note_events(const std::vector<BattleEvent>& events) {
  _remember_names();
  for (const BattleEvent& event : events) {
    _add_report(Report::capture(event, *this));
    _tip_event(event);
  }
}

void BattleScreen::_add_report(const Json& entry) {
  const ReportLines shown = Report::render(entry, log_holds);
  if (shown.empty()) return;
  _report_events.push_back(entry);
  _keep_newest(_report_events);
  // The opening and start events are captured before the campaign sets the folder; they wait
  // for the journal's first step. A drill keeps none (its step is set only after them).
  const bool drilling = Content::encounters().get(encounter_id).drill;
  if ((!journal_folder.empty() || battle.record().commands.empty()) && !drilling) _unsaved_report.push_back(entry);
  _show_report(shown);
  if (!shown.dice.empty()) _last_roll = entry;
}

void BattleScreen::_show_report(const ReportLines& shown) {
  log_lines.insert(log_lines.end(), shown.lines.begin(), shown.lines.end());
  _keep_newest(log_lines);
  if (!shown.dice.empty()) dice_text = shown.dice;
}

void BattleScreen::_refresh_report_language() {
  log_lines.clear();
  dice_text = _last_roll.empty() ? "" : Report::render(_last_roll, log_holds).dice;
  for (const Json& entry : _report_events) _show_report(Report::render(entry, log_holds));
}

void BattleScreen::_journal_step() {
  if (journal_folder.empty() || Content::encounters().get(encounter_id).drill) return;
  if (!_journal) {
    _journal = std::make_shared<Journal::Writer>();
    _journal->open(journal_folder, battle, encounter_name, process::version());
  }
  // A journal that could not be opened takes nothing: the entries are not kept for it.
  if (!_journal->has_file()) {
    _unsaved_report.clear();
    return;
  }
  if (_journal->step(battle, _unsaved_report, [this](const Command& command) { return _command_context(command); }))
    _unsaved_report.clear();
}

void BattleScreen::_journal_refusal(const Json& reason) {
  if (_journal) _journal->refused(battle, reason);
}

std::string BattleScreen::_visible_log(int fits, int width) const {
  if (fits <= 0) return "";
  const size_t count = std::min(log_lines.size(), static_cast<size_t>(fits));
  std::vector<std::string> shown(log_lines.end() - static_cast<std::ptrdiff_t>(count), log_lines.end());
  // Wrapped to the page in either language (a line is never clipped at the page's edge; a
  // closing mark may hang into the page's last HANG pixels); the newest wrapped lines that fit
  // are kept.
  std::vector<std::string> wrapped;
  for (const std::string& line : shown)
    for (std::string& part : split_lines(UiKit::wrap(line, width - UiKit::HANG))) wrapped.push_back(std::move(part));
  const size_t keep = std::min(wrapped.size(), static_cast<size_t>(fits));
  shown.assign(wrapped.end() - static_cast<std::ptrdiff_t>(keep), wrapped.end());
  std::string text;
  for (const std::string& line : shown) text += (text.empty() ? "" : "\n") + line;
  return text;
}

void BattleScreen::_fit_log(float top) {
  if (!_log_label.alive()) return;
  const int fits = _log_fits(top);
  _log_label->set_text(_visible_log(fits, LOG_WIDTH));
  _log_label->set_size({_log_label->size().x, static_cast<float>(fits * LOG_LINE)});
  for (const NodeRef<Control>* part : {&_log_heading, &_log_rule, &_log_frame})
    if (part->alive()) (*part)->set_visible(fits > 0);
  // A shortened page runs on under the info frame, so its paper edge lies below the last line's
  // ink, not across it.
  if (_log_frame.alive()) _log_frame->set_size({_log_frame->size().x, std::clamp(top + 1, 0.0f, 150.0f)});
}
