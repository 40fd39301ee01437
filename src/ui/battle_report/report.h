// Report: the words of the battle log. Functions without state that turn a captured entry into
// log lines and a dice line of the current language, say a command as a short phrase and state
// an encounter's victory condition. Entries hold event copies, text ids and frozen names, never
// finished text, so one entry can be worded again in the other language. The word tables of
// statuses, attack tiers, abilities, element relations and rows live here once; the battle
// screen uses them as they stand for its floaters, forecasts and panels.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/battle/battle.h"
#include "core/content/records.h"
#include "core/words.h"
#include "platform/base/json.h"

// What the report reads of the battle screen when it captures an event: the actor of a uid
// (its remembered text id and name), the tamed words of a broken unit, the aim hero and the
// engine. The battle screen implements it; tests give their own.
class ReportSource {
 public:
  // {"id": the name's text id or "", "source": the remembered Chinese name}.
  virtual Json _report_actor(int uid) const = 0;
  virtual std::string _tamed_words(int uid) const = 0;
  // The hero id whose defeat wins the battle, "" when it is the enemy leader.
  virtual std::string aim_id() const = 0;
  virtual const Battle& report_battle() const = 0;

 protected:
  ~ReportSource() = default;
};

// One entry worded: its log lines (possibly none) and its dice line ("" when none).
struct ReportLines {
  std::vector<std::string> lines;
  std::string dice;
  bool empty() const { return lines.empty() && dice.empty(); }
};

namespace Report {

// One row of a word table: the key it is found by, its text id and its Chinese word.
using Word = Words::Word;

// Status id to word.
inline constexpr std::array<Word, 27> STATUS_WORDS = {{
    {"asleep", "G:src/ui/battle_screen:6000:0", "昏睡"},       {"bound", "G:src/ui/battle_screen:6000:1", "被缚"},
    {"routed", "G:src/ui/battle_screen:6000:2", "败走"},       {"frightened", "G:src/ui/battle_screen:6000:3", "惊惧"},
    {"poisoned", "G:src/ui/battle_screen:6000:4", "中毒"},     {"burning", "G:src/ui/battle_screen:6000:5", "燃烧"},
    {"drunk", "G:src/ui/battle_screen:6000:6", "醉了"},        {"drugged", "G:src/ui/battle_screen:6000:7", "迷药"},
    {"poised", "G:src/ui/battle_screen:6000:8", "蓄势"},       {"braced", "G:src/ui/battle_screen:6000:9", "隐忍"},
    {"shielded", "G:src/ui/battle_screen:6000:10", "护身"},    {"feint", "G:src/ui/battle_screen:6000:11", "得势"},
    {"stealth", "G:src/ui/battle_screen:6000:12", "潜行"},     {"wet", "G:src/ui/battle_screen:6000:13", "潮湿"},
    {"gust", "G:src/ui/battle_screen:6000:14", "风势"},        {"loose", "G:src/ui/battle_screen:6000:15", "松动"},
    {"frozen", "G:src/ui/battle_screen:6000:16", "冰冻"},      {"paralyzed", "G:src/ui/battle_screen:6000:17", "麻痹"},
    {"bleeding", "G:src/ui/battle_screen:6000:18", "流血"},    {"fractured", "G:src/ui/battle_screen:6000:19", "震裂"},
    {"disarrayed", "G:src/ui/battle_screen:6000:20", "乱阵"},  {"ward", "G:src/ui/battle_screen:6000:21", "抗冻"},
    {"reflect", "G:src/ui/battle_screen:6000:22", "反弹"},     {"reloading", "G:src/ui/battle_screen:6000:23", "上弦"},
    {"scarred", "G:src/ui/battle_screen:6000:24", "带伤"},     {"last_stand", "G:src/ui/battle_screen:6000:25", "死战"},
    {"untouchable", "G:src/ui/battle_screen:6000:26", "护佑"},
}};

// Attack result tier to word.
inline constexpr std::array<Word, 4> TIER_NAMES = {{
    {"dodge", "G:src/ui/battle_screen:6001:0", "闪开"},
    {"graze", "G:src/ui/battle_screen:6001:1", "擦伤"},
    {"hit", "G:src/ui/battle_screen:6001:2", "命中"},
    {"crit", "G:src/ui/battle_screen:6001:3", "暴击"},
}};

// Ability to its one character: the game's one table of abilities.
inline constexpr const std::array<Word, 6>& ABILITY_NAMES = Words::ABILITIES;

// The element relation of a blow ("1" overcomes, "-1" is overcome) to word.
inline constexpr std::array<Word, 2> RELATION_NAMES = {{
    {"1", "G:src/ui/battle_screen:6003:0", "克制"},
    {"-1", "G:src/ui/battle_screen:6003:1", "受制"},
}};

// Board row to word, as command phrases say it.
inline constexpr std::array<Word, 3> ROW_WORDS = {{
    {"front", "G:src/ui/battle_screen:6004:0", "前军"},
    {"back", "G:src/ui/battle_screen:6004:1", "后军"},
    {"camp", "G:src/ui/battle_screen:6004:2", "帅帐"},
}};

// What a broken unit's spirit is said to do when its record has no words of its own.
inline constexpr Word TAMED_DEFAULT = {"", "G:src/ui/battle_screen:6012:0", "气性没了一半"};

// The row of `key` in a table, or null.
const Word* find_word(std::span<const Word> table, std::string_view key);
// The Chinese word of `key`, the key itself when the table has no row for it.
std::string source_word(std::span<const Word> table, std::string_view key);
// The word of `key` in the current language, the key itself when the table has no row for it.
std::string word_text(std::span<const Word> table, std::string_view key);
// The relation word of a blow in the current language; "" for 0.
std::string relation_text(int relation);

// How the player won against the aim hero: "活捉" or "打倒" and the name, in the current
// language. The battle screen's victory words and the log's "over" line share these ids.
std::string won_phrase(bool captured, std::string_view name);

// The victory condition of an encounter in the current language: the aim hero, or else the
// enemy leader, to defeat; a recruitable aim adds a second clause after "；".
std::string aim_words(const EncounterDef& encounter);

// Whether a log line fits the log page: at most 170 px wide in the 12-pixel font.
using LineFits = std::function<bool(const std::string&)>;
bool _fits(const std::string& line);

// The kinds of event that say nothing in the log; every other kind of the engine has a row.
inline constexpr std::array<std::string_view, 12> SILENT_KINDS = {"ambush_revealed", "ambush_set", "burn",  "draw",
                                                                  "equip",           "fate_used",  "guard", "momentum",
                                                                  "mulligan",        "posture",    "relic", "turn_end"};
// Whether `kind` has a row of wording (the opening entry's "opening" included).
bool has_row(std::string_view kind);

// A captured entry: {"event": a copy of the event, "actors": uid text -> {"id", "source"} for
// every uid the event names, and by kind "leader", "tamed", "review", "target", "captured"}.
Json capture(const BattleEvent& event, const ReportSource& source);
// An entry worded in the current language; nothing for an entry without an event, a silent
// kind or a row with nothing to say. No line is blank.
ReportLines render(const Json& entry, const LineFits& fits = _fits);
// A command said as a short phrase, with the names and card of its context
// ({"actors", "card", "move"}, as the battle screen builds it).
std::string command_words(const Command& command, const Json& context);

// The log of a played card: the sentence, "·加倍" after it when boosted and it fits, else a
// second, indented line.
std::vector<std::string> play_lines(int side, const std::string& card_name, bool boosted, const LineFits& fits = _fits);
// A d20 throw: "掷15(弃7)" with two dice, "掷15" with one.
std::string _roll_text(const Json& roll);
// "我方" or "对方" under the side word ids of sentence number `n`.
std::string _side_word(int n, int side);
// An actor's name from an entry's or a context's "actors": its text id in the current language,
// else the frozen name by reverse lookup; "?" when none or empty.
std::string _name(const Json& entry, int uid);

}  // namespace Report
