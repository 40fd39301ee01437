/*
 * Words battle events for the log in two steps. capture() runs while the battle is at hand and
 * freezes an event together with the names and facts its sentence needs; render() later words that
 * entry in the current language without touching the battle. render() finds the event's row
 * function by kind in the map _rows() builds from five tables, and the row reads fields through a
 * Wording and appends lines and dice text to it. command_words() stands apart: it describes a
 * player's command in one sentence, using the same name helpers. Sentences are requested by id
 * together with their Chinese text.
 */
#include "ui/battle_report/report.h"

#include <algorithm>
#include <span>
#include <unordered_map>
#include <utility>

#include "core/ailments.h"
#include "core/content/content.h"
#include "i18n/game_text.h"
#include "platform/base/text_util.h"
#include "ui/text_measure.h"

namespace Report {

namespace {

// A line's second part starts with this.
constexpr std::string_view INDENT = "\u3000";

// A hero's name in the current language, "?" when the data has none.
std::string _hero_name(std::string_view hero_id) {
  std::string name = Content::hero_text(hero_id, "name");
  return name.empty() ? "?" : name;
}

// A card's name in the current language, "?" for a card the data does not know.
std::string _card_name(std::string_view card_id) {
  if (!Content::cards().contains(card_id)) return "?";
  std::string name = Content::card_text(card_id, "name");
  return name.empty() ? "?" : name;
}

// An element's name in the current language, "?" when the data has none.
std::string _element_name(std::string_view kind) {
  std::string name = Content::element_text(kind);
  return name.empty() ? "?" : name;
}

// A frozen Chinese name in the current language, "?" when empty.
std::string _frozen(std::string_view name) { return name.empty() ? "?" : GameText::data_value(name); }

// The side words of each sentence that names a side. The two sentences said from the losing
// side ("stall", "stalled") swap the sub-numbers, so a translation may word them apart.
struct SideWords {
  // The sentence number that _side_word() searches for; it matches the number inside the ids.
  int n;
  std::string_view ours_id, ours, theirs_id, theirs;
};

// The size is written out, so a new sentence needs it raised as well. A sentence left out of the
// table still gets a word, from the general fallback in _side_word().
constexpr std::array<SideWords, 11> SIDE_WORDS = {{
    {6102, "G:src/ui/battle_screen:6102:1", "我方", "G:src/ui/battle_screen:6102:2", "对方"},
    {6103, "G:src/ui/battle_screen:6103:1", "我方", "G:src/ui/battle_screen:6103:2", "对方"},
    {6105, "G:src/ui/battle_screen:6105:1", "我方", "G:src/ui/battle_screen:6105:2", "对方"},
    {6129, "G:src/ui/battle_screen:6129:2", "我方", "G:src/ui/battle_screen:6129:1", "对方"},
    {6130, "G:src/ui/battle_screen:6130:2", "我方", "G:src/ui/battle_screen:6130:1", "对方"},
    {6133, "G:src/ui/battle_screen:6133:1", "我方", "G:src/ui/battle_screen:6133:2", "对方"},
    {6137, "G:src/ui/battle_screen:6137:1", "我方", "G:src/ui/battle_screen:6137:2", "对方"},
    {6151, "G:src/ui/battle_screen:6151:1", "我方", "G:src/ui/battle_screen:6151:2", "对方"},
    {6153, "G:src/ui/battle_screen:6153:1", "我方", "G:src/ui/battle_screen:6153:2", "对方"},
    {6159, "G:src/ui/battle_screen:6159:1", "我方", "G:src/ui/battle_screen:6159:2", "对方"},
    {6161, "G:src/ui/battle_screen:6161:1", "我方", "G:src/ui/battle_screen:6161:2", "对方"},
}};

// Narrows to int. Rows that hand numbers to format_id widen them back to int64_t.
int _int(const Json& value, std::string_view key, int def = 0) {
  return static_cast<int>(json::integer(value, key, def));
}

// One entry being worded: its event, the fit test and the lines so far.
struct Wording {
  // The three references are borrowed, so entry, event and fits must outlive the Wording; render()
  // keeps it on its own stack for one row call.
  const Json& entry;
  const Json& event;
  const LineFits& fits;
  ReportLines out;

  // Turns the uid stored under `key` into the name frozen in the entry. An absent key reads as uid
  // 0, which gives "?" unless the entry holds an actor 0. Any key used here must be among those
  // capture() collects.
  std::string N(std::string_view key) const { return _name(entry, _int(event, key)); }
  // Picks the side word that belongs to sentence `n`, so `n` must be the number of the sentence
  // the word is put into.
  std::string S(int n, std::string_view key) const { return _side_word(n, _int(event, key)); }
  std::string str(std::string_view key) const { return json::str(event, key); }
  int num(std::string_view key, int def = 0) const { return _int(event, key, def); }
  bool flag(std::string_view key) const { return json::boolean(event, key); }
  void line(std::string text) { out.lines.push_back(std::move(text)); }
  void indented(std::string text) { out.lines.push_back(std::string(INDENT) + text); }
};

using Row = void (*)(Wording&);

// A tier missing from the table shows as its raw key.
std::string _tier(std::string_view tier) { return word_text(TIER_NAMES, tier); }

std::string _dodged() { return GameText::lookup("G:src/ui/battle_screen:6010:0", "被闪开"); }

// The field row a unit moved or went out to, as the log says it.
std::string _field_row(std::string_view row) {
  if (row == "front") return GameText::lookup("G:src/ui/battle_screen:6010:1", "前军");
  if (row == "back") return GameText::lookup("G:src/ui/battle_screen:6010:2", "后军");
  if (row == "camp") return GameText::lookup("G:src/ui/battle_screen:6010:3", "帅位");
  // An unknown row shows as its raw key, not as an empty gap in the sentence.
  return std::string(row);
}

// Winner 0 is the challenger and 1 the defender; every other value, such as the -1 callers use for
// no winner, reads as a draw.
std::string _verdict(int winner) {
  if (winner == 0) return GameText::lookup("G:src/ui/battle_screen:6141:3", "叫阵方胜");
  if (winner == 1) return GameText::lookup("G:src/ui/battle_screen:6141:4", "守方胜");
  return GameText::lookup("G:src/ui/battle_screen:6141:5", "不分胜败");
}

// Splits the encounter's aim into one log line per clause, then adds the hard mode lines. An aim
// such as "打倒X即胜；斗将拿下他，可招降" becomes two lines, without the semicolon.
void _opening(Wording& w) {
  const std::string aim = aim_words(Content::encounters().get(w.str("encounter")));
  size_t start = 0;
  // The bound includes the end itself: after a closing semicolon `start` equals the size, and one
  // more pass yields an empty clause that is dropped.
  while (start <= aim.size()) {
    size_t cut = aim.size();
    size_t width = 0;
    // Both the full-width and the ASCII semicolon count, and the earlier one wins. Its byte width
    // is kept because the full-width mark takes three bytes in UTF-8 and the ASCII one takes one;
    // skipping the wrong number would split a character.
    for (std::string_view mark : {"；", ";"}) {
      size_t at = aim.find(mark, start);
      if (at != std::string::npos && at < cut) {
        cut = at;
        width = mark.size();
      }
    }
    std::string clause = aim.substr(start, cut - start);
    // For an all-blank clause the search returns npos, and the min turns that into the clause's
    // size, so the whole clause is erased.
    clause.erase(0, std::min(clause.find_first_not_of(" \t"), clause.size()));
    if (clause.starts_with(INDENT)) clause.erase(0, INDENT.size());
    if (!utf8_text::trim(clause).empty()) w.line(clause);
    // No mark was found, so this was the last clause.
    if (cut == aim.size()) break;
    start = cut + width;
  }
  if (w.flag("hard"))
    for (const std::string& text : Content::hard_rules().log)
      if (!text.empty()) w.line(GameText::data_value(text));
}

void _attack(Wording& w) {
  const std::string tier = w.str("tier");
  // A dodged blow has no amount to show, so it gets its own sentence. The dice text below is
  // written for hits and dodges alike.
  if (tier == "dodge") {
    w.line(GameText::format_id("G:src/ui/battle_screen:6107:3", "%s→%s：被闪开", {w.N("unit"), w.N("target")}));
  } else {
    std::string text = GameText::format_id("G:src/ui/battle_screen:6107:0:fmt", "%s→%s：%s %d",
                                           {w.N("unit"), w.N("target"), _tier(tier), int64_t{w.num("amount")}});
    // Relation 0 adds nothing, not even the space.
    if (w.num("relation") != 0) text.append(" ").append(relation_text(w.num("relation")));
    w.line(text);
  }
  // The numbers are copied from the event, not added up here. A roll of 14 with bonus 3 against 15
  // reads "掷14+3=17 对防15"; the forced sign lets the bonus follow the roll directly, also when it
  // is negative.
  w.out.dice = GameText::format_id("G:src/ui/battle_screen:6107:4", "%s %s%+d=%d 对防%d %s",
                                   {w.N("unit"), _roll_text(json::obj(w.event, "roll")), int64_t{w.num("bonus")},
                                    int64_t{w.num("total")}, int64_t{w.num("ac")}, _tier(tier)});
}

void _save(Wording& w) {
  const std::string ability = word_text(ABILITY_NAMES, w.str("ability"));
  const std::string passed = w.flag("passed") ? GameText::lookup("G:src/ui/battle_screen:6010:4", "通过")
                                              : GameText::lookup("G:src/ui/battle_screen:6010:5", "未过");
  w.line(GameText::format_id("G:src/ui/battle_screen:6108:0", "%s %s豁免%s", {w.N("unit"), ability, passed}));
  // "roll.value" is a path into the nested roll object; the log line leaves the numbers out and
  // the dice text carries them.
  w.out.dice = GameText::format_id("G:src/ui/battle_screen:6108:3", "%s %s豁免 掷%d=%d 难度%d %s",
                                   {w.N("unit"), ability, json::integer(w.event, "roll.value"), int64_t{w.num("total")},
                                    int64_t{w.num("dc")}, passed});
}

void _status(Wording& w) {
  const std::string name = w.str("name");
  std::string text =
      GameText::format_id("G:src/ui/battle_screen:6109:0:fmt", "%s：%s", {w.N("unit"), word_text(STATUS_WORDS, name)});
  // Ailments are the statuses that get a turn count; the others show the name alone.
  if (Ailments::is_ailment(name))
    text += GameText::format_id("G:src/ui/battle_screen:6109:3", " %d回合", {int64_t{w.num("turns")}});
  w.line(text);
}

void _counter(Wording& w) {
  // A withheld counter involves no roll, so the row ends here and leaves the dice text empty.
  if (w.flag("held")) {
    w.line(GameText::format_id("G:src/ui/battle_screen:6112:0", "%s不敢还手", {w.N("unit")}));
    return;
  }
  const std::string tier = w.str("tier");
  const std::string answer = w.flag("riposte") ? GameText::lookup("G:src/ui/battle_screen:6010:6", "还射")
                                               : GameText::lookup("G:src/ui/battle_screen:6010:7", "反击");
  // A dodged counter shows the dodge word in the place where a hit shows tier and amount.
  const std::string result = tier == "dodge" ? _dodged()
                                             : GameText::format_id("G:src/ui/battle_screen:6112:4:fmt", "%s %d",
                                                                   {_tier(tier), int64_t{w.num("amount")}});
  w.line(GameText::format_id("G:src/ui/battle_screen:6112:3:fmt", "%s%s%s：%s",
                             {w.N("unit"), answer, w.N("target"), result}));
  w.out.dice =
      GameText::format_id("G:src/ui/battle_screen:6112:5", "%s %s %s%+d=%d 对防%d %s",
                          {w.N("unit"), answer, _roll_text(json::obj(w.event, "roll")), int64_t{w.num("bonus")},
                           int64_t{w.num("total")}, int64_t{w.num("ac")}, _tier(tier)});
}

void _damage(Wording& w) {
  const std::string why = w.str("why");
  // Damage from anything but an ailment adds no line here, so render() returns an empty result for
  // it.
  if (!Ailments::is_ailment(why)) return;
  // Looked up first because word_text() would hand back the raw key for an ailment without a word;
  // this way the name is left blank instead.
  const Word* word = find_word(STATUS_WORDS, why);
  w.line(GameText::format_id(
      "G:src/ui/battle_screen:6114:0:fmt", "%s %s -%d",
      {w.N("unit"), word ? word_text(STATUS_WORDS, why) : std::string(), int64_t{w.num("amount")}}));
}

void _heal(Wording& w) {
  const int over = w.num("over");
  // The overflow is a separate note, not taken off the amount: amount 5 with over 2 reads "回复
  // 5，溢出上限 2".
  const std::string spill =
      over > 0 ? GameText::format_id("G:src/ui/battle_screen:6117:3", "，溢出上限 %d", {int64_t{over}}) : "";
  w.line(GameText::format_id("G:src/ui/battle_screen:6117:0", "%s回复 %d%s",
                             {w.N("unit"), int64_t{w.num("amount")}, spill}));
}

// The leader's name the entry froze, "?" when absent.
std::string _leader(const Wording& w) { return _frozen(json::str(w.entry, "leader")); }

void _fate_call(Wording& w) {
  w.line(GameText::format_id("G:src/ui/battle_screen:6126:0", "%s借天命：下一击掷两次", {_leader(w)}));
  if (!w.str("star").empty())
    w.indented(GameText::format_id("G:src/ui/battle_screen:6126:3", "借来一颗星：%s", {_element_name(w.str("star"))}));
}

void _buff(Wording& w) {
  const std::string stat = w.str("stat");
  // Logs a buff only when it is held for later, has a name and is not a "dmg" buff; all others
  // pass without a line.
  if (!w.flag("held") || w.str("name").empty() || stat == "dmg") return;
  // Stats in HELD_STRUCK wait until the unit is hit, the rest until it acts, and the sentence says
  // which.
  const bool struck =
      std::find(Battle::HELD_STRUCK.begin(), Battle::HELD_STRUCK.end(), stat) != Battle::HELD_STRUCK.end();
  const std::string kept = struck ? GameText::lookup("G:src/ui/battle_screen:6010:8", "留到挨打")
                                  : GameText::lookup("G:src/ui/battle_screen:6010:9", "留到出手");
  w.line(GameText::format_id("G:src/ui/battle_screen:6127:0:fmt", "%s：%s，%s", {w.N("unit"), w.str("name"), kept}));
}

// Reads the i-th name the event itself carries. A short or missing list gives "?" and not an
// out-of-range read.
std::string _names_of(const Wording& w, size_t i) {
  const Json& names = json::arr(w.event, "names");
  return i < names.size() ? _frozen(json::as_str(names[i])) : "?";
}

void _duel_start(Wording& w) {
  if (w.flag("leader")) {
    // A duel of leaders uses the event's own names, but only when both are there; with fewer, both
    // sides fall back to the uids so that the two sources are not mixed.
    const bool named = json::arr(w.event, "names").size() >= 2;
    w.line(
        GameText::format_id("G:src/ui/battle_screen:6140:0", "%s与%s阵前单挑",
                            {named ? _names_of(w, 0) : w.N("challenger"), named ? _names_of(w, 1) : w.N("defender")}));
    return;
  }
  w.line(GameText::format_id("G:src/ui/battle_screen:6140:3", "%s向%s叫阵", {w.N("challenger"), w.N("defender")}));
}

void _duel_round(Wording& w) {
  // The default of -1 makes a round without a winner read as a draw.
  const int winner = w.num("winner", -1);
  std::string verdict = _verdict(winner);
  // The loss is shown only for a decided round with a positive amount. Round 2 with totals 15 and
  // 11, winner 0 and amount 3 reads "第2合 15 对 11：叫阵方胜 -3".
  if (winner >= 0 && w.num("amount") > 0)
    verdict += GameText::format_id("G:src/ui/battle_screen:6141:6:fmt", " -%d", {int64_t{w.num("amount")}});
  const Json& totals = json::arr(w.event, "totals");
  const std::string text =
      GameText::format_id("G:src/ui/battle_screen:6141:0", "第%d合 %d 对 %d：%s",
                          {int64_t{w.num("round")}, totals.size() > 0 ? json::as_int(totals[0]) : 0,
                           totals.size() > 1 ? json::as_int(totals[1]) : 0, verdict});
  w.line(text);
  w.out.dice = GameText::lookup("G:src/ui/battle_screen:6141:7", "斗将 ") + text;
}

void _duel_end(Wording& w) {
  const std::string result = w.str("result");
  // Translates the result word into the winner numbers _verdict() takes; any other result becomes
  // a draw.
  const std::string verdict = _verdict(result == "challenger" ? 0 : result == "defender" ? 1 : -1);
  const std::string taken = w.flag("captured") ? GameText::lookup("G:src/ui/battle_screen:6010:10", "，活捉") : "";
  w.line(GameText::format_id("G:src/ui/battle_screen:6142:0", "斗将：%s%s", {verdict, taken}));
}

void _unite(Wording& w) {
  // The acting unit comes first, then the partners in the event's order. Their names resolve
  // because capture() also freezes the uids listed under "with".
  std::vector<std::string> names = {w.N("unit")};
  for (const Json& uid : json::arr(w.event, "with"))
    names.push_back(_name(w.entry, static_cast<int>(json::as_int(uid))));
  w.line(GameText::format_id("G:src/ui/battle_screen:6148:0", "%s合击", {GameText::list_text(names)}));
  w.indented(
      GameText::format_id("G:src/ui/battle_screen:6148:3", "%s · 花 %d 令", {w.str("name"), int64_t{w.num("cost")}}));
}

void _combo(Wording& w) {
  w.line(GameText::format_id("G:src/ui/battle_screen:6149:0:fmt", "%s：%s", {w.N("unit"), w.str("name")}));
  const std::string mark = w.str("mark");
  const MarkDef* def = Content::elements().marks.find(mark);
  // The second line needs a mark that the data knows and that has a gain text; otherwise the combo
  // keeps its single line.
  if (def && !def->gain.empty()) w.indented(GameText::lookup("D:elements:marks." + mark + ".gain", def->gain));
}

void _over(Wording& w) {
  if (w.str("reason") == "target_defeated") {
    // "captured" and "target" come from the entry, not the event: capture() stored them at the end
    // of the battle. The hero is stored by id, so the name follows the language in use when the
    // log is rendered.
    const std::string won = won_phrase(json::boolean(w.entry, "captured"), _hero_name(json::str(w.entry, "target")));
    w.line(GameText::format_id("G:src/ui/battle_screen:6160:0", "%s，这一阵赢了", {won}));
  }
  const Json& reviews = json::arr(w.entry, "review");
  // The position in the array is the side number, 0 for ours, and anything beyond two reviews is
  // ignored.
  for (size_t side = 0; side < 2 && side < reviews.size(); ++side) {
    const BattleReview review = review_from_json(reviews[side]);
    // A side that rolled nothing has no mean worth showing.
    if (review.rolls <= 0) continue;
    w.line(GameText::format_id("G:src/ui/battle_screen:6161:0", "%s掷骰 %d 次，均 %.1f",
                               {_side_word(6161, static_cast<int>(side)), int64_t{review.rolls}, review.roll_mean}));
  }
}

// Each event kind's row, in groups.
using RowEntry = std::pair<std::string_view, Row>;

// The battle's course: the opening, the turns, what comes on the field, moves, morale and the end.
constexpr RowEntry TURN_ROWS[] = {
    {"opening", _opening},
    {"initiative",
     [](Wording& w) {
       const Json& totals = json::arr(w.event, "totals");
       w.line(GameText::format_id("G:src/ui/battle_screen:6102:0", "先攻 %d 对 %d，%s先手",
                                  {totals.size() > 0 ? json::as_int(totals[0]) : 0,
                                   totals.size() > 1 ? json::as_int(totals[1]) : 0, w.S(6102, "first")}));
     }},
    {"turn_start",
     [](Wording& w) {
       // Each side's turn counts separately, so two turns make a round: turns 1 and 2 give round
       // 1, turn 3 gives round 2. A negative turn is treated as 0.
       const int64_t round = (std::max(0, w.num("turn")) + 1) / 2;
       w.line(
           GameText::format_id("G:src/ui/battle_screen:6103:0", "—— 第 %d 回合 · %s ——", {round, w.S(6103, "side")}));
     }},
    {"deploy",
     [](Wording& w) { w.line(GameText::format_id("G:src/ui/battle_screen:6104:0", "%s上阵", {w.N("unit")})); }},
    {"play",
     [](Wording& w) {
       // The one row that needs the fit test, since play_lines() chooses between one line and two.
       for (std::string& text : play_lines(w.num("side"), _card_name(w.str("card")), w.flag("boosted"), w.fits))
         w.out.lines.push_back(std::move(text));
     }},
    {"refresh",
     [](Wording& w) { w.line(GameText::format_id("G:src/ui/battle_screen:6106:0", "%s可以再行动", {w.N("unit")})); }},
    {"move",
     [](Wording& w) {
       w.line(
           GameText::format_id("G:src/ui/battle_screen:6150:0", "%s移到%s", {w.N("unit"), _field_row(w.str("row"))}));
     }},
    {"stall",
     [](Wording& w) {
       w.line(GameText::format_id("G:src/ui/battle_screen:6129:0", "%s下一回合作废", {w.S(6129, "side")}));
     }},
    {"stalled",
     [](Wording& w) {
       w.line(GameText::format_id("G:src/ui/battle_screen:6130:0", "%s这一回合动弹不得", {w.S(6130, "side")}));
     }},
    {"command_gain",
     [](Wording& w) {
       w.line(GameText::format_id("G:src/ui/battle_screen:6133:0", "%s多得 %d 令",
                                  {w.S(6133, "side"), int64_t{w.num("amount")}}));
     }},
    {"morale",
     [](Wording& w) {
       // Change is this event's step and value the resulting attack modifier; both are printed
       // with their sign.
       w.line(GameText::format_id("G:src/ui/battle_screen:6151:0", "%s士气 %+d：全军攻击 %+d",
                                  {w.S(6151, "side"), int64_t{w.num("change")}, int64_t{w.num("value")}}));
     }},
    {"over", _over},
};

// Blows and what meets them: attacks, saves, statuses, counters, damage, defeats and heals.
constexpr RowEntry BLOW_ROWS[] = {
    {"attack", _attack},
    {"save", _save},
    {"status", _status},
    {"status_end",
     [](Wording& w) {
       // A status that ends without being cured adds no line.
       if (w.flag("cured"))
         w.line(GameText::format_id("G:src/ui/battle_screen:6110:0", "%s 解了%s",
                                    {w.N("unit"), word_text(STATUS_WORDS, w.str("name"))}));
     }},
    {"ward",
     [](Wording& w) {
       w.line(GameText::format_id("G:src/ui/battle_screen:6111:0", "%s抗冻，改削架势", {w.N("unit")}));
     }},
    {"counter", _counter},
    {"reflect",
     [](Wording& w) {
       w.line(GameText::format_id("G:src/ui/battle_screen:6113:0", "%s借力反弹，%s自受 %d",
                                  {w.N("unit"), w.N("to"), int64_t{w.num("amount")}}));
     }},
    {"damage", _damage},
    {"defeat",
     [](Wording& w) {
       const std::string how = w.flag("captured") ? GameText::lookup("G:src/ui/battle_screen:6010:11", "活捉")
                                                  : GameText::lookup("G:src/ui/battle_screen:6010:12", "击倒");
       w.line(GameText::format_id("G:src/ui/battle_screen:6115:0", "%s被%s", {w.N("unit"), how}));
     }},
    {"mended",
     [](Wording& w) {
       // The event names a hero id here and not a unit uid, so the name comes from the content
       // data instead of the frozen actors.
       w.line(
           GameText::format_id("G:src/ui/battle_screen:6116:0", "%s裹伤再战，可以上阵", {_hero_name(w.str("hero"))}));
     }},
    {"heal", _heal},
    {"rescue",
     [](Wording& w) {
       w.line(GameText::format_id("G:src/ui/battle_screen:6121:0", "%s援护%s", {w.N("unit"), w.N("saved")}));
     }},
    {"guard_redirect",
     [](Wording& w) {
       // The unit under "to" is the one who takes the blow, so it is named first, ahead of the one
       // it was meant for.
       w.line(GameText::format_id("G:src/ui/battle_screen:6122:0", "%s替%s挡下", {w.N("to"), w.N("from")}));
     }},
    {"shield",
     [](Wording& w) { w.line(GameText::format_id("G:src/ui/battle_screen:6125:0", "%s的护身挡下了", {w.N("unit")})); }},
    {"immune",
     [](Wording& w) {
       w.line(GameText::format_id("G:src/ui/battle_screen:6131:0", "%s有护佑，不受伤", {w.N("unit")}));
     }},
    {"last_stand",
     [](Wording& w) {
       w.line(GameText::format_id("G:src/ui/battle_screen:6134:0", "%s死战不退，留 1 点体力", {w.N("unit")}));
     }},
    {"stood_fast",
     [](Wording& w) { w.line(GameText::format_id("G:src/ui/battle_screen:6135:0", "%s死战，打不倒", {w.N("unit")})); }},
    {"break",
     [](Wording& w) {
       // A tamed break shows the words capture() froze in the entry; a plain one announces the
       // lost action.
       if (w.flag("tamed"))
         w.line(GameText::format_id("G:src/ui/battle_screen:6144:3", "%s 破势：%s",
                                    {w.N("unit"), _frozen(json::str(w.entry, "tamed"))}));
       else
         w.line(GameText::format_id("G:src/ui/battle_screen:6144:0", "%s 破势：下一次行动作废", {w.N("unit")}));
     }},
    {"recover",
     [](Wording& w) { w.line(GameText::format_id("G:src/ui/battle_screen:6145:0", "%s 架势回满", {w.N("unit")})); }},
    {"pilfer",
     [](Wording& w) {
       // An empty card means there was nothing to steal, which is still reported.
       if (!w.str("card").empty())
         w.line(GameText::format_id("G:src/ui/battle_screen:6132:0", "盗走对方的「%s」", {_card_name(w.str("card"))}));
       else
         w.line(GameText::lookup("G:src/ui/battle_screen:6010:13", "对方没有手牌可盗"));
     }},
};

// Cards, skills and the stars: ambushes, calls of fate, buffs, skills, the seven-star plate and joint attacks.
constexpr RowEntry CARD_ROWS[] = {
    {"relic_ward",
     [](Wording& w) { w.line(GameText::format_id("G:src/ui/battle_screen:6101:0", "%s得偈语护身", {w.N("unit")})); }},
    {"ambush",
     [](Wording& w) {
       w.line(GameText::format_id("G:src/ui/battle_screen:6123:0", "埋伏翻开：「%s」", {_card_name(w.str("card"))}));
     }},
    {"scout",
     [](Wording& w) {
       // A scout that finds nothing stays out of the log.
       if (w.flag("found"))
         w.line(GameText::format_id("G:src/ui/battle_screen:6124:0", "%s识破埋伏「%s」",
                                    {w.N("unit"), _card_name(w.str("card"))}));
     }},
    {"fate_call", _fate_call},
    {"buff", _buff},
    {"buff_used",
     [](Wording& w) {
       // Buffs without a name are skipped, as they are in _buff().
       if (!w.str("name").empty())
         w.line(GameText::format_id("G:src/ui/battle_screen:6128:0", "%s用上了「%s」", {w.N("unit"), w.str("name")}));
     }},
    {"skill",
     [](Wording& w) {
       if (w.flag("ultimate"))
         w.line(GameText::format_id("G:src/ui/battle_screen:6143:0:fmt", "%s：「%s」！", {w.N("unit"), w.str("name")}));
       else
         w.line(GameText::format_id("G:src/ui/battle_screen:6143:3", "%s：技能「%s」", {w.N("unit"), w.str("name")}));
     }},
    {"star",
     [](Wording& w) {
       // Only side 0's stars are reported; the other side's leave no line.
       if (w.num("side") == 0)
         w.line(GameText::format_id("G:src/ui/battle_screen:6146:0", "七星盘：%s亮了 %d/%d",
                                    {_element_name(w.str("kind")), int64_t{w.num("lit")}, int64_t{w.num("of")}}));
     }},
    {"seven",
     [](Wording& w) {
       w.line(GameText::format_id("G:src/ui/battle_screen:6147:0:fmt", "%s：「%s」！", {w.N("unit"), w.str("name")}));
     }},
    {"unite", _unite},
    {"combo", _combo},
};

// The parley before the lines meet, and its duels.
constexpr RowEntry PARLEY_ROWS[] = {
    {"parley", [](Wording& w) { w.line(GameText::lookup("G:src/ui/battle_screen:6010:14", "—— 阵前 ——")); }},
    {"challenge",
     [](Wording& w) {
       // Names come from the event's own list, challenger first, and not from unit uids.
       w.line(GameText::format_id("G:src/ui/battle_screen:6136:0", "%s出阵，叫%s单挑",
                                  {_names_of(w, 0), _names_of(w, 1)}));
     }},
    {"pass",
     [](Wording& w) { w.line(GameText::format_id("G:src/ui/battle_screen:6137:0", "%s不叫阵", {w.S(6137, "side")})); }},
    {"accept",
     [](Wording& w) {
       w.line(GameText::format_id("G:src/ui/battle_screen:6138:0", "%s应战", {_frozen(w.str("name"))}));
     }},
    {"decline",
     [](Wording& w) {
       // The -1 is part of the sentence and is not read from the event, so this text and its
       // translations must change together with the rule.
       w.line(GameText::format_id("G:src/ui/battle_screen:6139:0", "%s避战：士气 -1", {_frozen(w.str("name"))}));
     }},
    {"duel_start", _duel_start},
    {"duel_round", _duel_round},
    {"duel_end", _duel_end},
};

// The leaders and their camps: retreats, guards lost, sorties and wrath.
constexpr RowEntry CAMP_ROWS[] = {
    {"retreat",
     [](Wording& w) {
       w.line(GameText::format_id("G:src/ui/battle_screen:6118:0", "%s下令撤退，两回合后撤出", {w.N("unit")}));
     }},
    {"retreat_tick",
     [](Wording& w) {
       // The name comes from the entry's frozen leader, which capture() writes for this kind.
       w.line(GameText::format_id("G:src/ui/battle_screen:6119:0", "%s还剩 %d 回合就要逃走",
                                  {_leader(w), int64_t{w.num("turns")}}));
     }},
    {"fled",
     [](Wording& w) { w.line(GameText::format_id("G:src/ui/battle_screen:6120:0", "%s逃走了", {_leader(w)})); }},
    {"leader_free",
     [](Wording& w) {
       w.line(GameText::format_id("G:src/ui/battle_screen:6152:0", "%s的亲卫尽没，亲自上阵", {w.N("unit")}));
     }},
    {"guards_lost",
     [](Wording& w) {
       // A change of 0 drops the morale part and leaves the bare sentence.
       const int change = w.num("change");
       const std::string morale =
           change != 0 ? GameText::format_id("G:src/ui/battle_screen:6153:3", "：士气 %+d", {int64_t{change}}) : "";
       w.line(GameText::format_id("G:src/ui/battle_screen:6153:0", "%s亲卫尽没%s", {w.S(6153, "side"), morale}));
     }},
    {"camp_ward",
     [](Wording& w) {
       // Here "from" and "to" are damage before and after, not unit uids as in guard_redirect, so
       // they are read as numbers.
       w.line(GameText::format_id("G:src/ui/battle_screen:6154:0", "中军护帐：伤害 %d→%d",
                                  {int64_t{w.num("from")}, int64_t{w.num("to")}}));
     }},
    {"line_broken",
     [](Wording& w) {
       w.line(GameText::lookup("G:src/ui/battle_screen:6010:15", "对方好汉尽没，阵脚大乱"));
       w.indented(GameText::lookup("G:src/ui/battle_screen:6010:16", "帅帐无遮挡，前军交锋可直取"));
     }},
    {"sortie",
     [](Wording& w) {
       w.line(GameText::format_id("G:src/ui/battle_screen:6155:0", "%s离开帅位，亲征", {w.N("unit")}));
     }},
    {"all_out",
     [](Wording& w) {
       // The event comes in steps: "ready" announces the sally, and any other step reports where
       // the leader and guards took their place.
       if (w.str("step") == "ready") {
         w.line(GameText::format_id("G:src/ui/battle_screen:6156:0", "%s全军出击", {w.N("unit")}));
         return;
       }
       // Every row but "front" is reported as the back row, so a missing row cannot leave a blank.
       w.line(GameText::format_id("G:src/ui/battle_screen:6156:3", "%s和亲卫出帐，占%s",
                                  {w.N("unit"), _field_row(w.str("row") == "front" ? "front" : "back")}));
     }},
    {"share",
     [](Wording& w) {
       // Adds up what each guard took: parts 2, 1 and 1 read as 4.
       int64_t sum = 0;
       for (const Json& part : json::arr(w.event, "parts")) sum += json::as_int(part);
       w.line(GameText::format_id("G:src/ui/battle_screen:6157:0", "亲卫替%s分担 %d", {w.N("unit"), sum}));
     }},
    {"seated",
     [](Wording& w) { w.line(GameText::format_id("G:src/ui/battle_screen:6158:0", "%s回帅位坐镇", {w.N("unit")})); }},
    {"wrath",
     [](Wording& w) {
       // Attack and damage are stored per point of wrath, so they are multiplied out: value 3 with
       // atk 1 and dmg 2 reads "攻+3 伤+6". Holding the value as int64_t makes the products 64-bit
       // as well.
       const int64_t value = w.num("value");
       w.line(GameText::format_id("G:src/ui/battle_screen:6159:0", "%s义愤 %d：攻%+d 伤%+d",
                                  {w.S(6159, "side"), value, value * w.num("atk"), value * w.num("dmg")}));
     }},
};

const std::unordered_map<std::string_view, Row>& _rows() {
  // Built on the first call and shared afterwards. The string_view keys point at the literals in
  // the tables, which live as long as the program. emplace keeps the first row if a kind is listed
  // twice, so a later duplicate would be ignored without a sign.
  static const std::unordered_map<std::string_view, Row> rows = [] {
    std::unordered_map<std::string_view, Row> all;
    for (std::span<const RowEntry> group :
         {std::span<const RowEntry>(TURN_ROWS), std::span<const RowEntry>(BLOW_ROWS),
          std::span<const RowEntry>(CARD_ROWS), std::span<const RowEntry>(PARLEY_ROWS),
          std::span<const RowEntry>(CAMP_ROWS)})
      for (const auto& [kind, row] : group) all.emplace(kind, row);
    return all;
  }();
  return rows;
}

}  // namespace

// Searches in table order and returns the first match. The pointer leads into the caller's table
// and is good only as long as that table is.
const Word* find_word(std::span<const Word> table, std::string_view key) {
  for (const Word& row : table)
    if (row.key == key) return &row;
  return nullptr;
}

// Gives the table's own word without passing it through GameText; word_text() is the variant for
// the current language. Both return the key itself when the table lacks it.
std::string source_word(std::span<const Word> table, std::string_view key) {
  const Word* row = find_word(table, key);
  return std::string(row ? row->word : key);
}

std::string word_text(std::span<const Word> table, std::string_view key) {
  const Word* row = find_word(table, key);
  return row ? GameText::lookup(row->id, row->word) : std::string(key);
}

std::string relation_text(int relation) {
  if (relation == 0) return "";
  // Only the sign counts: a relation of 3 uses the same word as 1.
  return word_text(RELATION_NAMES, relation > 0 ? "1" : "-1");
}

std::string won_phrase(bool captured, std::string_view name) {
  std::string verb = captured ? GameText::lookup("G:src/ui/battle_screen:6005:1", "活捉")
                              : GameText::lookup("G:src/ui/battle_screen:6005:2", "打倒");
  return GameText::format_id("G:src/ui/battle_screen:6005:0:fmt", "%s%s", {verb, std::string(name)});
}

std::string aim_words(const EncounterDef& encounter) {
  // An encounter with no hero to defeat is won by beating its leader. A beast is named plainly,
  // while other leaders get the words for the enemy commander.
  const std::string& target = encounter.win_on_defeat;
  if (target.empty()) {
    const LeaderDef& leader = Content::leaders().get(encounter.leader);
    std::string name = leader.name.empty() ? "?" : leader.name;
    if (leader.beast) return GameText::format_id("G:src/ui/battle_screen:6006:0", "打倒%s即胜", {name});
    return GameText::format_id("G:src/ui/battle_screen:6007:0", "打倒敌方主帅%s即胜", {name});
  }
  // When the hero to defeat is also the one who can be recruited, the sentence gains a second
  // clause. The semicolon between the clauses is what _opening() splits at.
  if (encounter.recruit == target)
    return GameText::format_id("G:src/ui/battle_screen:6008:0", "打倒%s即胜；斗将拿下他，可招降", {_hero_name(target)});
  return GameText::format_id("G:src/ui/battle_screen:6009:0", "打倒%s即胜", {_hero_name(target)});
}

// A line of exactly 170 still fits.
bool _fits(const std::string& line) { return UiKit::text_width(line) <= 170; }

// Tells whether render() has a row for the kind. That row may still produce no lines, as "damage"
// does for causes that are not ailments.
bool has_row(std::string_view kind) { return _rows().count(kind) > 0; }

std::string _side_word(int n, int side) {
  // Searches for sentence `n`, so that each sentence can use its own translation of the side word.
  // Side 0 is ours and every other number counts as the opponent.
  for (const SideWords& row : SIDE_WORDS)
    if (row.n == n)
      return side == 0 ? GameText::lookup(row.ours_id, row.ours) : GameText::lookup(row.theirs_id, row.theirs);
  return GameText::data_value(side == 0 ? "我方" : "对方");
}

// Reads the actor frozen under "actors.<uid>". No source name means "?"; a name without an id goes
// through data_value, and one with an id is looked up by that id with the source name beside it.
std::string _name(const Json& entry, int uid) {
  const Json& actor = json::obj(entry, "actors." + std::to_string(uid));
  const std::string source = json::str(actor, "source");
  if (source.empty()) return "?";
  const std::string id = json::str(actor, "id");
  return id.empty() ? GameText::data_value(source) : GameText::lookup(id, source);
}

std::string _roll_text(const Json& roll) {
  const Json& rolls = json::arr(roll, "rolls");
  const int64_t value = json::integer(roll, "value");
  if (rolls.size() >= 2) {
    const int64_t second = json::as_int(rolls[1]);
    // Finds the die that was not kept, whichever order they fell in: rolls 7 and 15 with value 15
    // read "掷15(弃7)", and so do 15 and 7. Two equal dice show the same number twice.
    const int64_t other = second == value ? json::as_int(rolls[0]) : second;
    return GameText::format_id("G:src/ui/battle_screen:6011:0", "掷%d(弃%d)", {value, other});
  }
  return GameText::format_id("G:src/ui/battle_screen:6011:1", "掷%d", {value});
}

std::vector<std::string> play_lines(int side, const std::string& card_name, bool boosted, const LineFits& fits) {
  const std::string sentence =
      GameText::format_id("G:src/ui/battle_screen:6105:0", "%s打出「%s」", {_side_word(6105, side), card_name});
  if (!boosted) return {sentence};
  const std::string joined = sentence + GameText::lookup("G:src/ui/battle_screen:6105:3", "·加倍");
  // The short note joins the sentence if the caller's test accepts the whole line; otherwise a
  // longer note takes an indented line of its own.
  if (fits(joined)) return {joined};
  return {sentence, std::string(INDENT) + GameText::lookup("G:src/ui/battle_screen:6105:4", "本命牌 · 加倍")};
}

// Freezes everything the rows read from outside the event, because by the time the entry is
// rendered the battle may have moved on. A row that needs a new fact from the battle must have it
// stored here first.
Json capture(const BattleEvent& event, const ReportSource& source) {
  Json entry = Json::object();
  entry["event"] = event;
  Json actors = Json::object();
  // Records one actor under its uid as text, the form _name() looks for. Values that are not
  // numbers are skipped, and a uid met twice just overwrites its own record.
  auto take = [&](const Json& value) {
    if (!json::is_number(value)) return;
    const int uid = static_cast<int>(json::as_int(value));
    actors[std::to_string(uid)] = source._report_actor(uid);
  };
  // These are the event keys that rows pass to N(). A row that names a unit under a new key needs
  // that key added here, or the log shows "?".
  for (const char* key : {"unit", "target", "to", "from", "saved", "challenger", "defender"})
    if (event.is_object() && event.contains(key)) take(event[key]);
  for (const Json& uid : json::arr(event, "with")) take(uid);
  // Entries that involve no units carry no "actors" key at all, and _name() then answers "?".
  if (!actors.empty()) entry["actors"] = std::move(actors);

  const std::string kind = json::str(event, "e");
  const Battle& battle = source.report_battle();
  // The three kinds whose rows call _leader(); the name is taken from the side the event gives.
  if (kind == "retreat_tick" || kind == "fled" || kind == "fate_call")
    entry["leader"] = battle.side(_int(event, "side")).leader.name;
  if (kind == "break" && json::boolean(event, "tamed")) entry["tamed"] = source._tamed_words(_int(event, "unit"));
  if (kind == "over") {
    Json reviews = Json::array();
    for (int side = 0; side < 2; ++side) {
      const auto review = battle.review(side);
      // A side without a review gets an empty object as a placeholder, so that the array index
      // keeps matching the side number in _over().
      reviews.push_back(review ? to_json(*review) : Json::object());
    }
    entry["review"] = std::move(reviews);
    if (json::str(event, "reason") == "target_defeated") {
      const std::string target = source.aim_id();
      const auto& captured = battle.side(0).captured;
      entry["target"] = target;
      // Captured means the aimed-at hero is in side 0's list of prisoners; _over() chooses between
      // "活捉" and "打倒" by it.
      entry["captured"] = std::find(captured.begin(), captured.end(), target) != captured.end();
    }
  }
  return entry;
}

// Words a frozen entry. An entry without an event and a kind without a row both give an empty
// result instead of an error, so callers can pass any entry.
ReportLines render(const Json& entry, const LineFits& fits) {
  const Json& event = json::obj(entry, "event");
  if (event.empty()) return {};
  auto row = _rows().find(json::str(event, "e"));
  if (row == _rows().end()) return {};
  Wording w{entry, event, fits, {}};
  row->second(w);
  ReportLines out;
  // Rows may leave blank lines, which are dropped here. The finished text goes through data_value
  // once more, covering names that rows copied straight from the event, such as those of skills
  // and buffs.
  for (const std::string& text : w.out.lines)
    if (!utf8_text::trim(text).empty()) out.lines.push_back(GameText::data_value(text));
  out.dice = GameText::data_value(w.out.dice);
  return out;
}

// Describes a command in one sentence. The context supplies what the command lacks: an "actors"
// object shaped like the one capture() writes, plus the "card" and "move" names. The subject,
// target and place are prepared first, and each kind then uses the parts it needs.
std::string command_words(const Command& command, const Json& context) {
  const std::string kind = json::str(command, "kind");
  auto named = [&](const Json& value) { return _name(context, static_cast<int>(json::as_int(value))); };
  const std::string who = command.is_object() && command.contains("unit") ? named(command["unit"]) : "";
  std::string whom;
  // In a deploy the hero is the one being placed, not a target, so it is left out of `whom` there.
  // For other kinds a hero takes precedence over a unit target.
  if (command.is_object() && command.contains("hero") && kind != "deploy")
    whom = GameText::format_id("G:src/ui/battle_screen:6300:0:fmt", " → %s", {_hero_name(json::str(command, "hero"))});
  else if (command.is_object() && command.contains("target") && json::is_number(command["target"]))
    whom = GameText::format_id("G:src/ui/battle_screen:6300:0:fmt", " → %s", {named(command["target"])});
  std::string place;
  if (command.is_object() && command.contains("row")) {
    std::string column;
    // The column is optional; without it the place names just the row.
    if (command.contains("col")) {
      // Clamped to the three columns, so a value of 7 reads as the right one and -1 as the left.
      const int64_t col = std::clamp<int64_t>(json::integer(command, "col"), 0, 2);
      column = col == 0   ? GameText::lookup("G:src/ui/battle_screen:6301:0", "左")
               : col == 1 ? GameText::lookup("G:src/ui/battle_screen:6301:1", "中")
                          : GameText::lookup("G:src/ui/battle_screen:6301:2", "右");
    }
    place = GameText::format_id("G:src/ui/battle_screen:6300:1:fmt", " → %s%s",
                                {word_text(ROW_WORDS, json::str(command, "row")), column});
  }
  const std::string move = json::str(context, "move");

  if (kind == "mulligan")
    return GameText::format_id("G:src/ui/battle_screen:6302:0", "换牌 %d 张",
                               {static_cast<int64_t>(json::arr(command, "cards").size())});
  if (kind == "challenge") return GameText::lookup("G:src/ui/battle_screen:6302:1", "叫阵");
  if (kind == "pass") return GameText::lookup("G:src/ui/battle_screen:6302:2", "不叫阵");
  if (kind == "accept") return GameText::lookup("G:src/ui/battle_screen:6302:3", "应战");
  if (kind == "decline") return GameText::lookup("G:src/ui/battle_screen:6302:4", "避战");
  if (kind == "end") return GameText::lookup("G:src/ui/battle_screen:6302:5", "结束回合");
  if (kind == "deploy")
    return GameText::format_id("G:src/ui/battle_screen:6303:0", "%s 上阵%s",
                               {_hero_name(json::str(command, "hero")), place});
  if (kind == "play")
    return GameText::format_id("G:src/ui/battle_screen:6303:1", "出牌「%s」%s%s",
                               {_card_name(json::str(context, "card")), whom, place});
  if (kind == "attack") return GameText::format_id("G:src/ui/battle_screen:6303:2", "%s 交锋%s", {who, whom});
  if (kind == "seven") {
    // Without a row the sentence says the strike hits the whole opposing side; with one it names
    // that row.
    if (place.empty())
      return GameText::format_id("G:src/ui/battle_screen:6303:3", "%s 发「天罡北斗·诛邪」，攻打对方全体", {who});
    return GameText::format_id("G:src/ui/battle_screen:6303:4", "%s 发「天罡北斗·诛邪」%s", {who, place});
  }
  if (kind == "unite") {
    std::vector<std::string> partners;
    // Partners are listed apart from the acting unit, which is already the subject of the
    // sentence.
    for (const Json& uid : json::arr(command, "with")) partners.push_back(named(uid));
    return GameText::format_id("G:src/ui/battle_screen:6303:5", "%s 合击%s（同 %s）",
                               {who, whom, GameText::list_text(partners)});
  }
  if (kind == "duel") return GameText::format_id("G:src/ui/battle_screen:6303:6", "%s 斗将%s", {who, whom});
  if (kind == "move") return GameText::format_id("G:src/ui/battle_screen:6303:7", "%s 调动%s", {who, place});
  if (kind == "guard") return GameText::format_id("G:src/ui/battle_screen:6303:8", "%s 护卫%s", {who, whom});
  if (kind == "skill")
    return GameText::format_id("G:src/ui/battle_screen:6303:9", "%s 技能「%s」%s%s", {who, move, whom, place});
  if (kind == "ultimate")
    return GameText::format_id("G:src/ui/battle_screen:6303:10", "%s 绝技「%s」%s%s", {who, move, whom, place});
  if (kind == "retreat") return GameText::format_id("G:src/ui/battle_screen:6303:11", "%s 下令撤退", {who});
  if (kind == "fate") {
    const std::string star = json::str(command, "star");
    // The borrowed star is optional, and the sentence simply closes without it.
    const std::string borrowed =
        star.empty() ? "" : GameText::format_id("G:src/ui/battle_screen:6303:13", "，借%s星", {_element_name(star)});
    return GameText::format_id("G:src/ui/battle_screen:6303:12", "%s 借天命%s", {who, borrowed});
  }
  // A kind with no sentence is returned as its raw key.
  return kind;
}

}  // namespace Report
