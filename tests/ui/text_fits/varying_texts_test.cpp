// The texts that vary most, each drawn where the battle shows it and checked by the text-fit
// walk: every hint and refusal of the status bar and every dice line, filled with the longest
// names of the shipped data, read whole on the bar; every hero, card, leader and guard record
// read whole in the info box; every kind of log line read whole on the log page.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/content/content.h"
#include "core/words.h"
#include "i18n/text_entry.h"
#include "text_fits_fixture.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/text_measure.h"

namespace {

// The words the status bar shows besides its own two lines: the screen's hints and refusals, the
// engine's refusals, the camp's warnings and the dice lines, by text id (prefixes end in ':').
const std::vector<std::string> BAR_WORDS = {
    // The screen: mulligan and drill hints, the reminders of the second line.
    "G:src/ui/battle_screen:1000:", "G:src/ui/battle_screen:1005:", "G:src/ui/battle_screen:1506:",
    "G:src/ui/battle_screen:1507:", "G:src/ui/battle_screen:1508:",
    // Dragging, picking and the action menu.
    "G:src/ui/battle_screen:3000:", "G:src/ui/battle_screen:3001:", "G:src/ui/battle_screen:3002:",
    "G:src/ui/battle_screen:3003:", "G:src/ui/battle_screen:3004:", "G:src/ui/battle_screen:3005:",
    "G:src/ui/battle_screen:3006:", "G:src/ui/battle_screen:3100:", "G:src/ui/battle_screen:3101:",
    "G:src/ui/battle_screen:3102:", "G:src/ui/battle_screen:3103:", "G:src/ui/battle_screen:3104:",
    "G:src/ui/battle_screen:3105:", "G:src/ui/battle_screen:3106:", "G:src/ui/battle_screen:3107:",
    "G:src/ui/battle_screen:3108:", "G:src/ui/battle_screen:3130:", "G:src/ui/battle_screen:3131:",
    "G:src/ui/battle_screen:3201:", "G:src/ui/battle_screen:3202:", "G:src/ui/battle_screen:3203:0",
    "G:src/ui/battle_screen:3204:", "G:src/ui/battle_screen:3205:", "G:src/ui/battle_screen:3206:",
    "G:src/ui/battle_screen:3510:", "G:src/ui/battle_screen:3512:8", "G:src/ui/battle_screen:3520:",
    "G:src/ui/battle_screen:3521:", "G:src/ui/battle_screen:3522:", "G:src/ui/battle_screen:3523:",
    // Why a drag or a square is refused, and the bare camp.
    "G:src/ui/battle_screen:4007:", "G:src/ui/battle_screen:4008:12", "G:src/ui/battle_screen:4009:",
    "G:src/ui/battle_screen:4010:", "G:src/ui/battle_screen:4011:", "G:src/ui/battle_screen:4212:4",
    "G:src/ui/battle_screen:4212:5",
    // The dice lines.
    "G:src/ui/battle_screen:6107:4", "G:src/ui/battle_screen:6108:3", "G:src/ui/battle_screen:6112:5",
    // The engine's refusals: reach, cover, costs and the rest.
    "G:src/core/battle:866:", "G:src/core/battle:868:", "G:src/core/battle:873:", "G:src/core/battle:874:",
    "G:src/core/battle:1060:", "G:src/core/battle:1062:", "G:src/core/battle:1064:", "G:src/core/battle:1149:",
    "G:src/core/battle:1157:", "G:src/core/battle:1159:", "G:src/core/battle:1170:", "G:src/core/battle:1172:",
    "G:src/core/battle:1175:", "G:src/core/battle:2001:", "G:src/core/battle:2002:", "G:src/core/battle:2003:",
    "G:src/core/battle:2004:", "G:src/core/battle:2010:", "G:src/core/battle:2011:", "G:src/core/battle:2012:",
    "G:src/core/battle:2013:", "G:src/core/battle:2014:", "G:src/core/battle:2015:"};

// The ids of the Chinese catalogue that begin with one of the prefixes, touch variants left to
// the device (a message asks for them itself).
std::vector<std::string> ids_of(const std::vector<std::string>& prefixes) {
  const Json catalogue = *json::parse(*files::read(test_paths::source_root() / "i18n/zh_CN.json"));
  std::vector<std::string> out;
  for (const auto& [id, text] : catalogue["strings"].items()) {
    if (id.ends_with(":touch")) continue;
    for (const std::string& prefix : prefixes)
      if (id == prefix || (prefix.back() == ':' && id.starts_with(prefix))) {
        out.push_back(id);
        break;
      }
  }
  return out;
}

// The Chinese name, among these, that is widest in the current language.
std::string widest(const std::vector<std::string>& names) {
  std::string best;
  int most = -1;
  for (const std::string& name : names) {
    const int w = UiKit::text_width(GameText::data_value(name));
    if (w > most) most = w, best = name;
  }
  return best;
}
// Every piece the battle can name: heroes, leaders as their pieces name them, guards, troops.
std::vector<std::string> unit_names() {
  std::vector<std::string> out;
  for (const std::string& id : Content::heroes().ids()) out.push_back(Content::heroes().get(id).name);
  for (const std::string& id : Content::leaders().ids()) {
    const LeaderDef& leader = Content::leaders().get(id);
    out.push_back(leader.short_name.empty() ? leader.name : leader.short_name);
    if (leader.guards)
      for (int side : {0, 1}) out.push_back(leader.guards->unit(side).name);
  }
  for (const std::string& id : Content::cards().ids())
    if (Content::cards().get(id).type == "troop") out.push_back(Content::cards().get(id).name);
  return out;
}
// Every move or card the battle can quote: cards, skills, ultimates, orders.
std::vector<std::string> move_names() {
  std::vector<std::string> out;
  for (const std::string& id : Content::cards().ids()) out.push_back(Content::cards().get(id).name);
  for (const std::string& id : Content::heroes().ids()) {
    const HeroDef& hero = Content::heroes().get(id);
    if (hero.skill) out.push_back(hero.skill->name);
    if (hero.ultimate) out.push_back(hero.ultimate->name);
  }
  for (const std::string& id : Content::leaders().ids())
    for (const SkillDef& order : Content::leaders().get(id).orders) out.push_back(order.name);
  return out;
}
// The widest name a leader's piece has.
std::string widest_leader() {
  std::vector<std::string> names;
  for (const std::string& id : Content::leaders().ids()) {
    const LeaderDef& leader = Content::leaders().get(id);
    names.push_back(leader.short_name.empty() ? leader.name : leader.short_name);
  }
  return widest(names);
}

// The words a template is filled with where its "%s" are not all pieces: the worst case of each.
Json special_args(const std::string& id, const std::string& unit) {
  using TextEntry::message;
  const Json roll = message("G:src/ui/battle_screen:6011:0", Json::array({17, 16}));
  const Json tier = message("G:src/ui/battle_screen:6001:1");
  std::string post, branch;
  int widest_post = -1, widest_branch = -1;
  for (const std::array<PostRecord, 3>& posts : Content::formation().posts)
    for (const PostRecord& place : posts)
      if (const int w = UiKit::text_width(GameText::data_value(place.name)); w > widest_post)
        widest_post = w, post = place.name;
  for (const Words::Word& word : Words::BRANCH_NAMES)
    if (const int w = UiKit::text_width(GameText::lookup(word.id, word.word)); w > widest_branch)
      widest_branch = w, branch = word.word;
  // Three heroes of the party in a joint attack, each as wide as such a hero's name gets.
  std::vector<std::string> heroes;
  for (const std::string& hero_id : Content::heroes().ids())
    if (const HeroDef& def = Content::heroes().get(hero_id); !def.star.empty()) heroes.push_back(def.name);
  const std::string hero = widest(heroes);
  const Json three = TextEntry::join(Json::array({hero, hero, hero}), "、");
  // One leaving leaves at most two.
  const Json two = TextEntry::join(Json::array({hero, hero}), "、");
  const Json uniting = message("G:src/ui/battle_screen:3105:1", Json::array({two}), true);
  const std::map<std::string, Json> table = {
      {"G:src/ui/battle_screen:3105:1", Json::array({three})},
      {"G:src/ui/battle_screen:3130:0", Json::array({hero, uniting})},
      {"G:src/core/battle:1149:0", Json::array({"后军", post, unit})},
      {"G:src/ui/battle_screen:3104:5", Json::array({unit, branch})},
      {"G:src/ui/battle_screen:4009:4", Json::array({unit, branch})},
      {"G:src/ui/battle_screen:3201:1", Json::array({unit, message("G:src/ui/battle_screen:3200:6")})},
      {"G:src/ui/battle_screen:3201:2", Json::array({unit, message("G:src/ui/battle_screen:3200:6")})},
      {"G:src/ui/battle_screen:3201:3", Json::array({unit, message("G:src/ui/battle_screen:3200:6")})},
      {"G:src/ui/battle_screen:4212:5", Json::array({"中坚、中军有铁壁", 40})},
      {"G:src/core/battle:1175:0", Json::array({message("G:src/ui/battle_screen:3200:6")})},
      // A leader, named by its piece.
      {"G:src/core/battle:1157:0", Json::array({widest_leader()})},
      {"G:src/core/battle:1159:0", Json::array({widest_leader()})},
      {"G:src/ui/battle_screen:1507:1", Json::array({widest_leader(), 12})},
      {"G:src/ui/battle_screen:1508:0", Json::array({widest_leader()})},
      {"G:src/ui/battle_screen:3510:0", Json::array({widest_leader()})},
      {"G:src/ui/battle_screen:4009:1", Json::array({widest_leader(), 12})},
      {"G:src/ui/battle_screen:6107:4", Json::array({unit, roll, 12, 29, 18, tier})},
      {"G:src/ui/battle_screen:6108:3",
       Json::array({unit, message(Words::ABILITIES[0].id), 17, 29, 18, message("G:src/ui/battle_screen:6010:5")})},
      {"G:src/ui/battle_screen:6112:5",
       Json::array({unit, message("G:src/ui/battle_screen:6010:6"), roll, 12, 29, 18, tier})},
  };
  auto found = table.find(id);
  return found == table.end() ? Json() : found->second;
}

// The message of a template filled with the widest names: a quoted "%s" a move or card, any
// other a piece; numbers two digits.
Json filled(const std::string& id) {
  const std::string source = GameText::source(id);
  if (Json special = special_args(id, widest(unit_names())); !special.is_null())
    return TextEntry::message(id, special, true);
  static const std::regex placeholder("%[-+0-9.*]*[sdi]");
  Json args = Json::array();
  const std::string unit = widest(unit_names()), move = widest(move_names());
  for (std::sregex_iterator it(source.begin(), source.end(), placeholder), end; it != end; ++it) {
    if (it->str().back() != 's') {
      args.push_back(12);
      continue;
    }
    const std::string before = source.substr(0, static_cast<size_t>(it->position()));
    args.push_back(before.ends_with("「") || before.ends_with("“") ? move : unit);
  }
  return TextEntry::message(id, args, true);
}
std::string flat(const std::string& text) { return text_fit::detail::Catalogue::flat(text); }

TEST_P(TextFits, EveryHintRefusalAndDiceLineReadsWholeOnTheStatusBar) {
  BattleScreen& screen = board();
  const std::vector<std::string> ids = ids_of(BAR_WORDS);
  ASSERT_GT(ids.size(), 100u) << "the bar's words are in the catalogue";
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    const Json message = filled(id);
    BattleScreenTestAccess::set_hint(screen, message);
    BattleScreenTestAccess::_refresh(screen);
    tree->advance(0.01);
    auto* second = BattleScreenTestAccess::_layer(screen)->find_as<Label>("BarSecond", false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(flat(second->text()), flat(UiKit::plain(TextEntry::render(message))));
    const std::vector<text_fit::Cut> found = text_fit::cuts(*tree, GetParam().english, second);
    EXPECT_TRUE(found.empty()) << text_fit::describe(found);
  }
}

TEST_P(TextFits, EveryHeroCardLeaderAndGuardRecordReadsWholeInTheInfoBox) {
  BattleScreen& screen = board();
  // The enemy's side as wordy as it gets: morale, fate, a retreat under way, points above the cap.
  BattleState st = screen.engine().snapshot();
  st.sides[1].morale = -2;
  st.sides[1].fated = true;
  st.sides[1].retreat = 2;
  st.sides[1].command = st.sides[1].command_max + 3;
  st.sides[0].morale = 2;
  BattleScreenTestAccess::battle(screen).restore(st);
  auto check = [&](const InfoRecord& record, const std::string& what) {
    SCOPED_TRACE(what);
    BattleScreenTestAccess::_show_info(screen, record);
    tree->advance(0.01);
    const std::vector<text_fit::Cut> found =
        text_fit::cuts(*tree, GetParam().english, BattleScreenTestAccess::_info_layer(screen).get());
    EXPECT_TRUE(found.empty()) << text_fit::describe(found);
  };
  for (const std::string& id : Content::heroes().ids())
    check(BattleScreenTestAccess::_hero_info(screen, id), "hero " + id);
  for (const std::string& id : Content::cards().ids())
    check(BattleScreenTestAccess::_card_info(screen, id), "card " + id);
  UnitRecord piece = *screen.engine().leader_unit(1);
  for (const std::string& id : Content::leaders().ids()) {
    const LeaderDef& leader = Content::leaders().get(id);
    piece.id = id;
    piece.kind = "leader";
    piece.name = leader.short_name.empty() ? leader.name : leader.short_name;
    check(BattleScreenTestAccess::_unit_info(screen, piece), "leader " + id);
    if (!leader.guards) continue;
    for (int side : {0, 1}) {
      UnitRecord guard = piece;
      guard.kind = "guard";
      guard.id = id + "_guard";
      guard.name = leader.guards->unit(side).name;
      guard.row = "camp";
      check(BattleScreenTestAccess::_unit_info(screen, guard), "guard of " + id);
    }
  }
}

TEST_P(TextFits, EveryKindOfLogLineReadsWholeOnTheLogPage) {
  BattleScreen& screen = quiet_board();
  // The page at its full height: the info box holds no record.
  BattleScreenTestAccess::_show_info(screen, InfoRecord{});
  // The report's words: the log lines of every event kind, as the report module words them.
  std::vector<std::string> lines;
  const std::string report = *files::read(test_paths::source_root() / "src/ui/battle_report/report.cpp");
  static const std::regex quoted("\"(G:src/ui/battle_screen:61[0-9][0-9]:[0-9]+)\"");
  for (std::sregex_iterator it(report.begin(), report.end(), quoted), end; it != end; ++it) lines.push_back((*it)[1]);
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  ASSERT_GT(lines.size(), 40u);
  for (const std::string& id : lines) {
    SCOPED_TRACE(id);
    const std::string line = UiKit::plain(TextEntry::render(filled(id)));
    BattleScreenTestAccess::log_lines(screen) = {line};
    BattleScreenTestAccess::_refresh(screen);
    tree->advance(0.01);
    ASSERT_TRUE(BattleScreenTestAccess::_log_label(screen).alive());
    EXPECT_EQ(flat(BattleScreenTestAccess::_log_label(screen)->text()), flat(line)) << "the whole line is on the page";
    const std::vector<text_fit::Cut> found =
        text_fit::cuts(*tree, GetParam().english, BattleScreenTestAccess::_log_label(screen).get());
    EXPECT_TRUE(found.empty()) << text_fit::describe(found);
  }
}

}  // namespace
