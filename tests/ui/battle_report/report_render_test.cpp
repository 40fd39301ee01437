// Wording of captured entries and commands: every event kind of the engine, exact Chinese on
// the rows that matter, and in English nothing left in Chinese, no ids and no placeholders.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/battle/battle_events.h"
#include "platform/base/text_util.h"
#include "report_fixture.h"
#include "ui/battle_report/report.h"

namespace {

// Units by uid: a hero, the enemy leader, a second hero, a troop, and the leader's "主帅".
const std::map<int, Json>& actors() {
  // Built once and kept for the whole run, so references into it stay valid. Lookups here come in
  // two kinds: find() tolerates an absent uid, while at() throws and fails the test that asked for
  // it.
  static const std::map<int, Json> table = {
      {1, {{"id", "D:heroes:wusong:name"}, {"source", "武松"}}},
      {2, {{"id", "D:heroes:leaders.liangzhongshu.name"}, {"source", "梁中书"}}},
      {3, {{"id", "D:heroes:linchong:name"}, {"source", "林冲"}}},
      {4, {{"id", "D:cards:louluo:name"}, {"source", "喽啰"}}},
      {-1, {{"id", ""}, {"source", "主帅"}}},
  };
  return table;
}

// Answers what Report::capture asks about a battle. Actors, the tamed word and the aim are fixed
// here, while the battle is the fixture's real one, so the side records and leader names in an
// entry come from an actual start.
class FakeSource : public ReportSource {
 public:
  explicit FakeSource(const Battle& battle) : battle_(battle) {}
  Json _report_actor(int uid) const override {
    // An absent uid gets the name "?" and an empty id instead of an exception. The unknown_actor
    // row relies on this: unit 77 words as "?上阵".
    auto it = actors().find(uid);
    return it != actors().end() ? it->second : Json{{"id", ""}, {"source", "?"}};
  }
  // The uid is ignored, so any broken unit flagged as tamed reads "气性没了一半".
  std::string _tamed_words(int) const override { return std::string(Report::TAMED_DEFAULT.word); }
  // This deliberately differs from the started encounter, whose aim is 梁中书. A sentence naming 老都管
  // therefore shows that capture took the target from the source and not from the battle.
  std::string aim_id() const override { return "laoduguan"; }
  const Battle& report_battle() const override { return battle_; }

 private:
  // Held by reference, so the battle must outlive the source. The fixture's battle does, because
  // each source lives only for one capture call.
  const Battle& battle_;
};

// Two dice with the higher kept: of 7 and 15 the value is 15, and the wording shows the other as
// dropped, "掷15(弃7)". Mode -1 is the reverse case and keeps the lower die.
const Json ROLL_KEPT_HIGH = {{"rolls", {7, 15}}, {"value", 15}, {"mode", 1}};
// A single die with mode 0, so the wording has no dropped die in brackets: "掷12".
const Json ROLL_PLAIN = {{"rolls", {12}}, {"value", 12}, {"mode", 0}};

// One event of every kind the engine emits, with the keys the wording reads.
std::vector<BattleEvent> every_kind() {
  // The order is free, since events are captured and rendered one by one. What matters is
  // coverage: a kind added to EVENT_KINDS needs an event here, or the both-languages test fails.
  // The keys must also make a kind that isn't silent say something. The star belongs to side 0,
  // for instance, because the same star on side 1 words to no lines.
  std::vector<BattleEvent> out = {
      make_event("initiative", {{"totals", {14, 9}}, {"first", 0}}),
      make_event("draw", {{"side", 0}, {"uid", 40}, {"card", "louluo"}}),
      make_event("burn", {{"side", 0}, {"card", "louluo"}}),
      make_event("mulligan", {{"count", 2}}),
      make_event("relic", {{"side", 0}, {"card", "louluo"}}),
      make_event("parley", {{"side", 0}, {"step", "call"}}),
      make_event("challenge", {{"side", 0}, {"champion", 1}, {"foe", 2}, {"names", {"武松", "梁中书"}}}),
      make_event("pass", {{"side", 1}}),
      make_event("accept", {{"side", 1}, {"name", "梁中书"}}),
      make_event("decline", {{"side", 1}, {"name", "梁中书"}}),
      make_event("morale", {{"side", 1}, {"change", -1}, {"value", -1}}),
      make_event("turn_start", {{"side", 0}, {"turn", 3}, {"command", 3}}),
      make_event("stalled", {{"side", 1}}),
      make_event("turn_end", {{"side", 0}}),
      make_event("retreat", {{"side", 1}, {"unit", 2}, {"turns", 2}}),
      make_event("retreat_tick", {{"side", 1}, {"turns", 1}}),
      make_event("fled", {{"side", 1}, {"unit", 2}}),
      make_event("defeat", {{"unit", 3}, {"side", 0}, {"id", "linchong"}, {"captured", true}, {"kind", "hero"}}),
      make_event("wrath", {{"side", 0}, {"value", 2}, {"atk", 1}, {"dmg", 1}}),
      make_event("line_broken", {{"side", 1}}),
      make_event("leader_free", {{"side", 1}, {"unit", 2}}),
      make_event("guards_lost", {{"side", 1}, {"morale", -1}, {"change", -1}}),
      make_event("over", {{"winner", 0}, {"reason", "target_defeated"}}),
      make_event("deploy", {{"unit", 1}}),
      make_event("play", {{"side", 0}, {"uid", 40}, {"card", "louluo"}, {"target", 0}, {"boosted", false}}),
      make_event("equip", {{"unit", 1}, {"card", "louluo"}, {"boosted", false}}),
      make_event("ambush_set", {{"side", 1}}),
      make_event("ambush", {{"side", 1}, {"card", "louluo"}, {"unit", 1}}),
      make_event("ambush_revealed", {{"side", 1}, {"card", "louluo"}}),
      make_event("scout", {{"unit", 1}, {"found", true}, {"card", "louluo"}}),
      make_event("skill", {{"unit", 1}, {"name", "醉拳"}, {"kind", "attack"}, {"target", 2}, {"ultimate", false}}),
      make_event("mended", {{"side", 0}, {"hero", "linchong"}}),
      make_event("command_gain", {{"side", 0}, {"amount", 2}}),
      make_event("stall", {{"side", 1}}),
      make_event("pilfer", {{"side", 1}, {"card", "louluo"}}),
      make_event("refresh", {{"unit", 1}}),
      make_event("all_out", {{"step", "out"}, {"side", 0}, {"unit", -1}, {"row", "front"}}),
      make_event("move", {{"unit", 1}, {"row", "back"}, {"col", 0}}),
      make_event("seated", {{"side", 0}, {"unit", -1}}),
      make_event("sortie", {{"side", 0}, {"unit", -1}}),
      make_event("guard", {{"unit", 3}, {"target", 1}}),
      make_event("guard_redirect", {{"from", 1}, {"to", 3}}),
      make_event("attack", {{"unit", 1},
                            {"target", 2},
                            {"roll", ROLL_PLAIN},
                            {"bonus", 3},
                            {"total", 15},
                            {"ac", 12},
                            {"tier", "hit"},
                            {"amount", 5},
                            {"relation", 0}}),
      make_event("counter", {{"unit", 2},
                             {"target", 1},
                             {"held", false},
                             {"riposte", false},
                             {"roll", ROLL_PLAIN},
                             {"bonus", 2},
                             {"total", 14},
                             {"ac", 13},
                             {"tier", "graze"},
                             {"amount", 2}}),
      make_event("reflect", {{"unit", 2}, {"to", 1}, {"amount", 3}}),
      make_event("fate_used", {{"unit", 1}}),
      make_event("combo", {{"unit", 2}, {"mark", "wet"}, {"name", "雷水交加"}}),
      make_event("unite", {{"unit", 1}, {"with", {3}}, {"target", 2}, {"name", "同心"}, {"cost", 2}}),
      make_event("damage", {{"unit", 2}, {"amount", 2}, {"why", "poisoned"}}),
      make_event("immune", {{"unit", 2}}),
      make_event("shield", {{"unit", 2}}),
      make_event("camp_ward", {{"unit", 2}, {"side", 1}, {"from", 6}, {"to", 4}, {"share", 30}}),
      make_event("share", {{"unit", 2}, {"guards", {5, 6}}, {"parts", {1, 2}}}),
      make_event("rescue", {{"unit", 3}, {"saved", 1}}),
      make_event("stood_fast", {{"unit", 1}}),
      make_event("last_stand", {{"unit", 1}}),
      make_event("relic_ward", {{"side", 0}, {"unit", 1}, {"card", "louluo"}}),
      make_event("heal", {{"unit", 1}, {"amount", 4}, {"hp", 20}, {"over", 1}}),
      make_event("posture", {{"unit", 2}, {"loss", 1}}),
      make_event("break", {{"unit", 2}, {"tamed", true}}),
      make_event("recover", {{"unit", 2}}),
      make_event("momentum", {{"unit", 1}, {"value", 2}, {"full", false}}),
      make_event("status", {{"unit", 2}, {"name", "poisoned"}, {"turns", 3}}),
      make_event("status_end", {{"unit", 2}, {"name", "poisoned"}, {"cured", true}}),
      make_event("ward", {{"unit", 2}}),
      make_event("save",
                 {{"unit", 2}, {"ability", "con"}, {"roll", ROLL_PLAIN}, {"total", 13}, {"dc", 12}, {"passed", true}}),
      make_event("buff", {{"unit", 1}, {"stat", "ac"}, {"amount", 2}, {"held", true}, {"name", "醉拳"}}),
      make_event("buff_used", {{"unit", 1}, {"name", "醉拳"}, {"side", 0}}),
      make_event("duel_start", {{"challenger", 1}, {"defender", 2}, {"leader", false}}),
      make_event(
          "duel_round",
          {{"round", 1}, {"rolls", {ROLL_PLAIN, ROLL_PLAIN}}, {"totals", {15, 11}}, {"winner", 0}, {"amount", 4}}),
      make_event("duel_end", {{"result", "challenger"}, {"captured", true}}),
      make_event("star", {{"side", 0}, {"kind", "fire"}, {"lit", 3}, {"of", 7}}),
      make_event("fate_call", {{"side", 0}, {"left", 0}, {"star", "water"}}),
      make_event("seven", {{"side", 0}, {"unit", -1}, {"name", "天罡北斗·诛邪"}}),
  };
  // The coverage test checks this kind apart from EVENT_KINDS. With the hard flag the opening
  // gives two lines, the aim and the warning of a hard fight, so both pass through the clean
  // checks.
  out.push_back(make_event("opening", {{"encounter", "xiaochang"}, {"hard", true}}));
  return out;
}

// Compares whole kind names. A silent kind has no row and must render to nothing, which the first
// two tests check from both sides.
bool silent(std::string_view kind) {
  return std::find(Report::SILENT_KINDS.begin(), Report::SILENT_KINDS.end(), kind) != Report::SILENT_KINDS.end();
}

// Every id of the fixture that must never reach a reader.
const std::vector<std::string> FIXTURE_IDS = {
    "wusong", "linchong", "liangzhongshu", "louluo", "poisoned", "laoduguan", "xiaochang", "D:", "G:", "wet"};

// Starts a real battle on the copied data, then sends events through the two steps of the report:
// capture turns an event into an entry, and render turns the entry into text.
class ReportRender : public ShippedGameTest {
 protected:
  void SetUp() override {
    // This has to come first: it copies the shipped data into the package and resets Content, and
    // the battle's start looks up its encounter and heroes there.
    ShippedGameTest::SetUp();
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with a battle
    // that did not start.
    ASSERT_TRUE(battle_.start("xiaochang", {"wusong", "chaijin", "andaoquan"}, 5));
  }
  // The source is a temporary that dies when the call returns, so whatever render needs later must
  // already be in the returned entry.
  Json entry(const BattleEvent& event) const { return Report::capture(event, FakeSource(battle_)); }
  // Render receives the entry alone, without battle or source. The language is that of the moment
  // of this call, so a test that switches language must do so before calling it.
  ReportLines words(const BattleEvent& event) const { return Report::render(entry(event)); }

  // The checks every worded entry passes in the current language.
  void expect_clean(const ReportLines& worded, const std::string& kind) const {
    std::vector<std::string> all = worded.lines;
    // Many kinds have no dice text. Adding an empty string here would fail the blank check below,
    // so it is left out.
    if (!worded.dice.empty()) all.push_back(worded.dice);
    for (const std::string& text : all) {
      EXPECT_FALSE(utf8_text::trim(text).empty()) << kind;
      // A percent sign or an opening brace is taken as a placeholder that was not filled in.
      // Wording that really needs a percent sign would fail here too.
      EXPECT_EQ(text.find('%'), std::string::npos) << kind << ": " << text;
      EXPECT_EQ(text.find('{'), std::string::npos) << kind << ": " << text;
      // A plain, case-sensitive substring search, so an id also counts when it sits inside a
      // longer word. The entries "D:" and "G:" catch a whole text id printed in place of its
      // translation.
      for (const std::string& id : FIXTURE_IDS) EXPECT_EQ(text.find(id), std::string::npos) << kind << ": " << text;
      // Han characters are a fault only in English. The checks above hold in both languages.
      if (GameText::is_english()) {
        EXPECT_FALSE(utf8_text::has_han(text)) << kind << ": " << text;
      }
    }
  }

  Battle battle_;
};

TEST_F(ReportRender, EveryEngineKindHasARowOrIsSilent) {
  for (std::string_view kind : EVENT_KINDS) {
    // The two answers must differ. A kind with neither a row nor a place among the silent ones
    // fails, and so does a kind that has both.
    EXPECT_NE(Report::has_row(kind), silent(kind)) << kind;
  }
  EXPECT_TRUE(Report::has_row("opening"));
}

TEST_F(ReportRender, EveryKindWordsCleanlyInBothLanguages) {
  const auto events = every_kind();
  std::set<std::string> seen;
  // The kinds are gathered in a set, so several events of one kind count once, and the loop below
  // only asks whether a kind is there at all.
  for (const auto& event : events) seen.insert(json::str(event, "e"));
  for (std::string_view kind : EVENT_KINDS) {
    // EXPECT and not ASSERT, so one run names all the kinds that lack an event.
    EXPECT_TRUE(seen.count(std::string(kind))) << "no fixture event for " << kind;
  }
  // Chinese has to be the first pass, because the loop switches to English for the second and
  // never switches back. The events carry over unchanged; capture and render run anew in each
  // pass.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) english();
    for (const auto& event : events) {
      const std::string kind = json::str(event, "e");
      const ReportLines worded = words(event);
      if (silent(kind)) {
        // A silent kind must yield nothing, and the loop then moves on, since the next check
        // demands at least one line.
        EXPECT_TRUE(worded.empty()) << kind;
        continue;
      }
      // Needed beside expect_clean, which loops over the texts it is given and would pass an empty
      // list without a word.
      EXPECT_FALSE(worded.lines.empty()) << kind;
      expect_clean(worded, kind);
    }
  }
}

// Three ways to have nothing to say: an entry without "event", an event without its kind "e", and
// a kind that has no row. Each must come back empty and must not throw.
TEST_F(ReportRender, AnEntryWithoutAnEventOrOfAnUnknownKindSaysNothing) {
  EXPECT_TRUE(Report::render(Json::object()).empty());
  EXPECT_TRUE(Report::render(Json{{"event", Json::object()}}).empty());
  EXPECT_TRUE(Report::render(Json{{"event", {{"e", "sunrise"}}}}).empty());
}

struct Row {
  // Becomes the last part of the gtest name, so it must be unique in the suite and hold only
  // letters, digits and underscores.
  const char* name;
  BattleEvent event;
  // Compared as a whole list, so an extra line fails as well as a wrong one. It may be empty
  // although the kind has a row: an enemy star and an unheld buff without a name say nothing.
  std::vector<std::string> lines;
  // The text of the throw, or empty when there is none to show, as with a held counter. A duel
  // round repeats its line here with "斗将" in front.
  std::string dice;
};

// gtest builds a new fixture for each row, so each one gets its own data copy and its own battle.
class ReportRows : public ReportRender, public ::testing::WithParamInterface<Row> {};

TEST_P(ReportRows, WordsExactChinese) {
  const Row& row = GetParam();
  // The language is left as SetUp leaves it, and the expected texts are the Chinese ones.
  const ReportLines worded = words(row.event);
  EXPECT_EQ(worded.lines, row.lines);
  EXPECT_EQ(worded.dice, row.dice);
}

// In advantage_throw the kept 15 plus 3 makes 18 against 12, a hit. A bonus of 0 is still written,
// "7(弃15)+0=7", and a negative one brings its own sign, "12-1=11". Relation 1 adds "克制" to a hit,
// but the dodge in plain_throw leaves it out. Turns 1 and 2 both belong to round 1, one for each
// side. A combo adds its second, indented line only when its mark is known: "wet" has one,
// "nomark" does not.
INSTANTIATE_TEST_SUITE_P(
    EdgeRows, ReportRows,
    ::testing::Values(
        Row{"advantage_throw",
            make_event("attack", {{"unit", 1},
                                  {"target", 2},
                                  {"roll", ROLL_KEPT_HIGH},
                                  {"bonus", 3},
                                  {"total", 18},
                                  {"ac", 12},
                                  {"tier", "hit"},
                                  {"amount", 5},
                                  {"relation", 1}}),
            {"武松→梁中书：命中 5 克制"},
            "武松 掷15(弃7)+3=18 对防12 命中"},
        Row{"disadvantage_keeps_low",
            make_event("attack", {{"unit", 1},
                                  {"target", 2},
                                  {"roll", {{"rolls", {15, 7}}, {"value", 7}, {"mode", -1}}},
                                  {"bonus", 0},
                                  {"total", 7},
                                  {"ac", 12},
                                  {"tier", "graze"},
                                  {"amount", 1},
                                  {"relation", -1}}),
            {"武松→梁中书：擦伤 1 受制"},
            "武松 掷7(弃15)+0=7 对防12 擦伤"},
        Row{"plain_throw",
            make_event("attack", {{"unit", 1},
                                  {"target", 2},
                                  {"roll", ROLL_PLAIN},
                                  {"bonus", -1},
                                  {"total", 11},
                                  {"ac", 12},
                                  {"tier", "dodge"},
                                  {"amount", 0},
                                  {"relation", 1}}),
            {"武松→梁中书：被闪开"},
            "武松 掷12-1=11 对防12 闪开"},
        Row{"held_counter",
            make_event("counter", {{"unit", 2}, {"target", 1}, {"held", true}}),
            {"梁中书不敢还手"},
            ""},
        Row{"return_shot_dodged",
            make_event("counter", {{"unit", 2},
                                   {"target", 1},
                                   {"held", false},
                                   {"riposte", true},
                                   {"roll", ROLL_PLAIN},
                                   {"bonus", 1},
                                   {"total", 13},
                                   {"ac", 14},
                                   {"tier", "dodge"}}),
            {"梁中书还射武松：被闪开"},
            "梁中书 还射 掷12+1=13 对防14 闪开"},
        Row{"first_turn", make_event("turn_start", {{"side", 0}, {"turn", 1}}), {"—— 第 1 回合 · 我方 ——"}, ""},
        Row{"second_turn", make_event("turn_start", {{"side", 1}, {"turn", 2}}), {"—— 第 1 回合 · 对方 ——"}, ""},
        Row{"duel_to_defender",
            make_event("duel_round", {{"round", 2}, {"totals", {8, 14}}, {"winner", 1}, {"amount", 3}}),
            {"第2合 8 对 14：守方胜 -3"},
            "斗将 第2合 8 对 14：守方胜 -3"},
        Row{"duel_drawn",
            make_event("duel_round", {{"round", 1}, {"totals", {9, 9}}, {"winner", -1}, {"amount", 0}}),
            {"第1合 9 对 9：不分胜败"},
            "斗将 第1合 9 对 9：不分胜败"},
        Row{"parley_duel_names",
            make_event("duel_start",
                       {{"challenger", 1}, {"defender", 900001}, {"leader", true}, {"names", {"武松", "梁中书"}}}),
            {"武松与梁中书阵前单挑"},
            ""},
        Row{"move_into_camp", make_event("move", {{"unit", 1}, {"row", "camp"}, {"col", 1}}), {"武松移到帅位"}, ""},
        Row{"camp_ward",
            make_event("camp_ward", {{"unit", 2}, {"side", 1}, {"from", 6}, {"to", 4}}),
            {"中军护帐：伤害 6→4"},
            ""},
        Row{"combo_without_gain",
            make_event("combo", {{"unit", 2}, {"mark", "nomark"}, {"name", "雷水交加"}}),
            {"梁中书：雷水交加"},
            ""},
        Row{"combo_with_gain",
            make_event("combo", {{"unit", 2}, {"mark", "wet"}, {"name", "雷水交加"}}),
            {"梁中书：雷水交加", "\u3000雷击湿透之敌，伤害加五成，并使其麻痹"},
            ""},
        Row{"over_target_captured",
            make_event("over", {{"winner", 0}, {"reason", "target_defeated"}}),
            {"打倒老都管，这一阵赢了"},
            ""},
        Row{"ailment_status",
            make_event("status", {{"unit", 2}, {"name", "burning"}, {"turns", 2}}),
            {"梁中书：燃烧 2回合"},
            ""},
        Row{"plain_status",
            make_event("status", {{"unit", 2}, {"name", "braced"}, {"turns", 1}}),
            {"梁中书：隐忍"},
            ""},
        Row{"unknown_actor", make_event("deploy", {{"unit", 77}}), {"?上阵"}, ""},
        Row{"tamed_break", make_event("break", {{"unit", 2}, {"tamed", true}}), {"梁中书 破势：气性没了一半"}, ""},
        Row{"stall_from_the_loser", make_event("stall", {{"side", 1}}), {"对方下一回合作废"}, ""},
        Row{"empty_pilfer", make_event("pilfer", {{"side", 1}, {"card", ""}}), {"对方没有手牌可盗"}, ""},
        Row{"leaderless_retreat_tick",
            make_event("retreat_tick", {{"side", 1}, {"turns", 1}}),
            {"梁中书还剩 1 回合就要逃走"},
            ""},
        Row{"held_strike_buff",
            make_event("buff", {{"unit", 1}, {"stat", "atk"}, {"amount", 2}, {"held", true}, {"name", "醉拳"}}),
            {"武松：醉拳，留到出手"},
            ""},
        Row{"unheld_buff", make_event("buff", {{"unit", 1}, {"stat", "ac"}, {"amount", 2}, {"held", false}}), {}, ""},
        Row{"enemy_star", make_event("star", {{"side", 1}, {"kind", "fire"}, {"lit", 3}, {"of", 7}}), {}, ""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ReportRender, ARecruitableTargetOpensWithTwoClauses) {
  // Must come before the render. It rewrites the copied file and resets Content, so the next
  // lookup of the encounter finds the recruit.
  edit_data("encounters", [](Json& d) { d["encounters"]["huangnigang"]["recruit"] = "laoduguan"; });
  // The entry is written by hand, without capture: the opening needs only the encounter's id and
  // finds the rest in Content.
  const ReportLines worded = Report::render(Json{{"event", {{"e", "opening"}, {"encounter", "huangnigang"}}}});
  EXPECT_EQ(worded.lines, (std::vector<std::string>{"打倒老都管即胜", "斗将拿下他，可招降"}));
  // This encounter has no recruit, so the second line comes from the hard flag and not from a
  // split of the aim sentence.
  const ReportLines hard =
      Report::render(Json{{"event", {{"e", "opening"}, {"encounter", "xiaochang"}, {"hard", true}}}});
  EXPECT_EQ(hard.lines, (std::vector<std::string>{"打倒敌方主帅梁中书即胜", "恶战开打：敌军兵强马壮，不可轻敌。"}));
  english();
  const ReportLines english_lines = Report::render(Json{{"event", {{"e", "opening"}, {"encounter", "huangnigang"}}}});
  // Fatal, because the next line reads the second element.
  ASSERT_EQ(english_lines.lines.size(), 2u);
  // The English clause follows a semicolon and a space. The split must drop that space, or the
  // line would start indented.
  EXPECT_NE(english_lines.lines[1].front(), ' ');
}

TEST_F(ReportRender, ABoostedCardJoinsItsMarkOnlyWhenItFits) {
  // The measure is asked whether the joined text fits. This one always refuses and the next always
  // agrees, so both layouts are tested without real text widths.
  auto wide = [](const std::string&) { return false; };
  auto narrow = [](const std::string&) { return true; };
  EXPECT_EQ(Report::play_lines(0, "喽啰", true, narrow), (std::vector<std::string>{"我方打出「喽啰」·加倍"}));
  // When the mark does not fit, it moves to a line of its own, indented by a full-width space and
  // in longer words: "本命牌 · 加倍" instead of "·加倍".
  EXPECT_EQ(Report::play_lines(1, "喽啰", true, wide),
            (std::vector<std::string>{"对方打出「喽啰」", "\u3000本命牌 · 加倍"}));
  // Without a boost there is no mark to place, so even a measure that refuses everything leaves
  // one line.
  EXPECT_EQ(Report::play_lines(0, "喽啰", false, wide), (std::vector<std::string>{"我方打出「喽啰」"}));
  // The page's own measure: a short card fits, twenty characters do not.
  EXPECT_EQ(Report::play_lines(0, "喽啰", true).size(), 1u);
  EXPECT_EQ(Report::play_lines(0, "一二三四五六七八九十一二三四五六七八九十", true).size(), 2u);
}

TEST_F(ReportRender, OverSumsUpTheThrowsOfEachSideThatRolled) {
  // The call needs "this->" because the new variable already hides the method of the same name in
  // its own initializer.
  Json entry = this->entry(make_event("over", {{"winner", 0}, {"reason", "leader"}}));
  BattleReview ours, theirs;
  ours.rolls = 4;
  ours.roll_mean = 10.5;
  // Index 0 is our side and index 1 the other. This replaces the review that capture took. The
  // other side still has zero throws, so it gets no line, and no mean is shown for it.
  entry["review"] = Json::array({to_json(ours), to_json(theirs)});
  EXPECT_EQ(Report::render(entry).lines, (std::vector<std::string>{"我方掷骰 4 次，均 10.5"}));
  theirs.rolls = 2;
  theirs.roll_mean = 3;
  // The entry holds JSON copies, so the changed record has to be put in again. Its mean of 3 then
  // prints with one decimal, "3.0".
  entry["review"] = Json::array({to_json(ours), to_json(theirs)});
  EXPECT_EQ(Report::render(entry).lines, (std::vector<std::string>{"我方掷骰 4 次，均 10.5", "对方掷骰 2 次，均 3.0"}));
}

TEST_F(ReportRender, CaptureTakesEveryNamedUidAndTheSideRecords) {
  const Json unite = entry(make_event("unite", {{"unit", 1}, {"with", {3, 4}}, {"target", 2}, {"name", "同心"}}));
  // Four uids from three keys: "unit" gives 1, "with" gives 3 and 4, and "target" gives 2. The
  // uids inside a list must be collected too.
  EXPECT_EQ(unite["actors"].size(), 4u);
  // JSON object keys are strings, so a uid is stored and looked up as its decimal text.
  EXPECT_EQ(unite["actors"]["3"], actors().at(3));
  // An event that names no uid leaves the key out altogether, not as an empty object.
  EXPECT_FALSE(entry(make_event("parley")).contains("actors"));
  // This event names a side but no unit. The entry keeps the name of that side's leader, so a
  // sentence can still say who is meant.
  EXPECT_EQ(entry(make_event("fled", {{"side", 1}}))["leader"], battle_.side(1).leader.name);
  EXPECT_EQ(entry(make_event("break", {{"unit", 2}, {"tamed", true}}))["tamed"], "气性没了一半");
  // The word is kept only for a tamed break. An untamed one must not carry the key, even though
  // the source would answer for any uid.
  EXPECT_FALSE(entry(make_event("break", {{"unit", 2}, {"tamed", false}})).contains("tamed"));
  const Json over = entry(make_event("over", {{"winner", 0}, {"reason", "target_defeated"}}));
  EXPECT_EQ(over["target"], "laoduguan");
  EXPECT_EQ(over["captured"], false);
  ASSERT_EQ(over["review"].size(), 2u);
  // Reads the stored record back from JSON and compares it with the battle's own, so a field of
  // the comparison that is lost on the way fails here.
  EXPECT_EQ(review_from_json(over["review"][0]), *battle_.review(0));
}

// ---- commands ------------------------------------------------------------------------------

struct Phrase {
  const char* name;
  Command command;
  // What the command itself lacks: the actors by uid, and the card's id or the name of the move. A
  // command carries only numbers for these.
  Json context;
  // The exact Chinese sentence. In English the test checks only that the text is clean, not its
  // words.
  const char* chinese;
};

Json context_of(std::initializer_list<int> uids, Json extra = Json::object()) {
  // The extra keys are copied first and "actors" is then set afresh, so an "actors" key in them
  // would be replaced. A uid outside the table throws, which is why unknown_actor simply leaves
  // unit 9 out.
  Json context = extra;
  context["actors"] = Json::object();
  for (int uid : uids) context["actors"][std::to_string(uid)] = actors().at(uid);
  return context;
}

std::vector<Phrase> phrases() {
  // Some rows fix a choice between cases. Column 2 words as right, and so does column 9, past the
  // end of the row. A command with both a hero and a target names the hero. A seven without a row
  // is aimed at the whole enemy side. A card id that isn't in the data words as "?".
  return {
      {"mulligan", {{"kind", "mulligan"}, {"cards", {40, 41}}}, context_of({}), "换牌 2 张"},
      {"challenge", {{"kind", "challenge"}}, context_of({}), "叫阵"},
      {"pass", {{"kind", "pass"}}, context_of({}), "不叫阵"},
      {"accept", {{"kind", "accept"}}, context_of({}), "应战"},
      {"decline", {{"kind", "decline"}}, context_of({}), "避战"},
      {"deploy",
       {{"kind", "deploy"}, {"hero", "linchong"}, {"row", "front"}, {"col", 2}},
       context_of({}),
       "林冲 上阵 → 前军右"},
      {"play",
       {{"kind", "play"}, {"card", 40}, {"target", 2}},
       context_of({2}, {{"card", "louluo"}}),
       "出牌「喽啰」 → 梁中书"},
      {"play_unknown_card",
       {{"kind", "play"}, {"card", 41}, {"row", "back"}, {"col", 9}},
       context_of({}, {{"card", "nosuchcard"}}),
       "出牌「?」 → 后军右"},
      {"play_on_a_hero",
       {{"kind", "play"}, {"card", 40}, {"hero", "linchong"}, {"target", 2}},
       context_of({2}, {{"card", "louluo"}}),
       "出牌「喽啰」 → 林冲"},
      {"attack", {{"kind", "attack"}, {"unit", 1}, {"target", 2}}, context_of({1, 2}), "武松 交锋 → 梁中书"},
      {"seven_all", {{"kind", "seven"}, {"unit", -1}}, context_of({-1}), "主帅 发「天罡北斗·诛邪」，攻打对方全体"},
      {"seven_row",
       {{"kind", "seven"}, {"unit", -1}, {"row", "back"}},
       context_of({-1}),
       "主帅 发「天罡北斗·诛邪」 → 后军"},
      {"unite",
       {{"kind", "unite"}, {"unit", 1}, {"target", 2}, {"with", {3, 4}}},
       context_of({1, 2, 3, 4}),
       "武松 合击 → 梁中书（同 林冲、喽啰）"},
      {"duel", {{"kind", "duel"}, {"unit", 1}, {"target", 2}}, context_of({1, 2}), "武松 斗将 → 梁中书"},
      {"move_camp",
       {{"kind", "move"}, {"unit", 1}, {"row", "camp"}, {"col", 1}},
       context_of({1}),
       "武松 调动 → 帅帐中"},
      {"guard", {{"kind", "guard"}, {"unit", 3}, {"target", 1}}, context_of({1, 3}), "林冲 护卫 → 武松"},
      {"skill",
       {{"kind", "skill"}, {"unit", 1}, {"target", 2}},
       context_of({1, 2}, {{"move", "醉拳"}}),
       "武松 技能「醉拳」 → 梁中书"},
      {"ultimate",
       {{"kind", "ultimate"}, {"unit", 1}, {"row", "front"}},
       context_of({1}, {{"move", "景阳冈打虎"}}),
       "武松 绝技「景阳冈打虎」 → 前军"},
      {"retreat", {{"kind", "retreat"}, {"unit", -1}}, context_of({-1}), "主帅 下令撤退"},
      {"fate", {{"kind", "fate"}, {"unit", -1}, {"star", "fire"}}, context_of({-1}), "主帅 借天命，借火星"},
      {"fate_plain", {{"kind", "fate"}, {"unit", -1}}, context_of({-1}), "主帅 借天命"},
      {"end", {{"kind", "end"}}, context_of({}), "结束回合"},
      {"unknown_actor", {{"kind", "attack"}, {"unit", 9}, {"target", 2}}, context_of({2}), "? 交锋 → 梁中书"},
      {"other", {{"kind", "sortie"}}, context_of({}), "sortie"},
  };
}

TEST_F(ReportRender, CommandPhrasesInBothLanguages) {
  for (const Phrase& p : phrases()) EXPECT_EQ(Report::command_words(p.command, p.context), p.chinese) << p.name;
  // A command without a kind gives an empty string.
  EXPECT_EQ(Report::command_words(Json::object(), Json::object()), "");
  english();
  for (const Phrase& p : phrases()) {
    // A kind without wording of its own comes back as the kind itself, so there is no English
    // phrase to check.
    if (std::string(p.name) == "other") continue;
    const std::string text = Report::command_words(p.command, p.context);
    EXPECT_FALSE(text.empty()) << p.name;
    EXPECT_FALSE(utf8_text::has_han(text)) << p.name << ": " << text;
    EXPECT_EQ(text.find('%'), std::string::npos) << p.name << ": " << text;
    // Commands hold raw ids such as "linchong" and "louluo", so an id could slip through where its
    // name belongs.
    for (const std::string& id : FIXTURE_IDS) EXPECT_EQ(text.find(id), std::string::npos) << p.name << ": " << text;
  }
}

}  // namespace
