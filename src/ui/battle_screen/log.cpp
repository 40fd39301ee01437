// The battle log: frozen names, the captured entries, the log page and the journal.
#include <algorithm>

#include "ui/battle_screen/battle_screen.h"

void BattleScreen::_remember_names() {}

void BattleScreen::_note_events(const std::vector<BattleEvent>& events) {
  for (const BattleEvent& event : events) _tip_event(event);
}

void BattleScreen::_add_report(const Json& /*entry*/) {}

void BattleScreen::_journal_step() {}

void BattleScreen::_journal_refusal(const Json& /*reason*/) {}

std::string BattleScreen::_command_words(const Command& /*command*/) const { return ""; }

void BattleScreen::_refresh_report_language() {}

std::string BattleScreen::_visible_log(const std::function<bool(const std::string&)>& fits, int /*width*/) const {
  std::vector<std::string> shown;
  for (auto it = log_lines.rbegin(); it != log_lines.rend() && static_cast<int>(shown.size()) < LOG_LINES; ++it)
    if (fits(*it)) shown.insert(shown.begin(), *it);
  std::string text;
  for (const std::string& line : shown) text += (text.empty() ? "" : "\n") + line;
  return text;
}

Json BattleScreen::_report_actor(int uid) const {
  auto it = names.find(uid);
  return Json{{"id", ""}, {"source", it == names.end() ? std::string("?") : it->second}};
}

std::string BattleScreen::_tamed_words(int /*uid*/) const { return std::string(Report::TAMED_DEFAULT.word); }
