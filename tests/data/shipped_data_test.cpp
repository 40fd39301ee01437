// Checks over the data files the game ships: every id a file names exists, dice can be rolled,
// the rule tables agree with each other, and every stage can be set up by the engine.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/battle/battle.h"
#include "core/content/content.h"
#include "core/drill.h"
#include "core/growth.h"
#include "core/muster.h"
#include "platform/base/json.h"
#include "shipped_content.h"
#include "test_paths.h"

namespace {

// Base names as Content::file takes them. The content check and the dice check both loop over this
// list, so a new data file is covered by them only once it is added here.
const char* const FILES[] = {"heroes", "cards", "encounters", "elements", "statuses", "formation", "growth",
                             "market", "loot",  "drill",      "tutorial", "release",  "idle",      "demo"};

// Statuses the engine itself knows, beside the ailments and marks of the tables.
const std::set<std::string> ENGINE_STATUSES = {"asleep",     "bound",    "routed",      "frightened", "drunk",
                                               "drugged",    "wet",      "gust",        "loose",      "ward",
                                               "feint",      "shielded", "untouchable", "reflect",    "reloading",
                                               "last_stand", "stealth",  "braced",      "poised",     "scarred"};

using ShippedData = ShippedContent;

// Collects "file: path: what" lines for every reference that names nothing.
struct Refs {
  // Gathered instead of asserted on the spot, so one run reports every broken reference and not
  // just the first.
  std::vector<std::string> missing;
  // The caller does the lookup and passes its result; where is the path of the field, giving lines
  // such as: cards.json: some_card.hero names unknown "x".
  void need(bool ok, const std::string& where, const std::string& id) {
    if (!ok) missing.push_back(where + " names unknown \"" + id + "\"");
  }
};

// Covers heroes only. Leaders live in a table of their own, so a field that may name either has to
// ask both.
bool _hero(const std::string& id) { return Content::heroes().contains(id); }
bool _card(const std::string& id) { return Content::cards().contains(id); }
// An element counts as known when it is in the order list, which is therefore the reference for
// every element name below.
bool _element(const std::string& id) {
  const auto& order = Content::elements().order;
  return std::find(order.begin(), order.end(), id) != order.end();
}
// A status name may come from three places: the ailments, the element marks or the engine's own
// set above. A status added to the engine alone must also be put in that set before data can name
// it.
bool _status(const std::string& name) {
  return Content::statuses().ailments.contains(name) || Content::elements().marks.contains(name) ||
         ENGINE_STATUSES.count(name) > 0;
}

// Gives an empty list for anything but an array and passes over entries that are not strings, so
// callers can use it on optional fields without a check.
std::vector<std::string> _strings(const Json& value) {
  std::vector<std::string> out;
  if (value.is_array())
    for (const Json& v : value)
      if (v.is_string()) out.push_back(v.get<std::string>());
  return out;
}

// The status, mark, element and hero names inside effect operations, at any depth.
void _check_ops(const Json& value, const std::string& where, Refs& refs) {
  // Array positions become part of the path, so the second operation of a list is reported under
  // ".1".
  if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i) _check_ops(value[i], where + "." + std::to_string(i), refs);
    return;
  }
  if (!value.is_object()) return;
  // Only an object with an "op" key has its names checked; other objects are just walked through
  // to reach the operations inside them.
  if (value.contains("op")) {
    std::string op = json::str(value, "op");
    // A status operation accepts any known status, while a mark operation below accepts element
    // marks only, so an ailment name passes here and fails there.
    if (op == "status") refs.need(_status(json::str(value, "name")), where + ".name", json::str(value, "name"));
    if (op == "mark")
      refs.need(Content::elements().marks.contains(json::str(value, "name")), where + ".name",
                json::str(value, "name"));
    if (op == "cleanse")
      for (const auto& name : _strings(json::arr(value, "names"))) refs.need(_status(name), where + ".names", name);
    // Not tied to one kind of operation: whichever op carries an element must name a known one.
    if (value.contains("element"))
      refs.need(_element(json::str(value, "element")), where + ".element", json::str(value, "element"));
    // The status given on a failed save sits in an object of its own without an "op" key, so the
    // walk below would pass it by unchecked.
    if (const Json* fail = json::find(value, "fail_status"))
      refs.need(_status(json::str(*fail, "name")), where + ".fail_status.name", json::str(*fail, "name"));
  }
  // Goes on into the fields of an operation too, because operations can hold further ones. Strings
  // and numbers end the descent at the object test above.
  for (const auto& [key, item] : value.items()) _check_ops(item, where + "." + key, refs);
}

// Shared by heroes, leaders and the units on cards, which use the same field names. Empty
// attack_element, guard and branch are allowed and skipped; bonds must name heroes, not leaders.
void _check_unit(const Json& record, const std::string& where, Refs& refs) {
  for (const char* key : {"attack_element", "guard"}) {
    std::string el = json::str(record, key);
    if (!el.empty()) refs.need(_element(el), where + "." + key, el);
  }
  for (const auto& el : _strings(json::arr(record, "weak"))) refs.need(_element(el), where + ".weak", el);
  for (const auto& b : _strings(json::arr(record, "bonds"))) refs.need(_hero(b), where + ".bonds", b);
  std::string branch = json::str(record, "branch");
  if (!branch.empty()) refs.need(Content::formation().branches.contains(branch), where + ".branch", branch);
}

TEST_F(ShippedData, EveryFileIsAnObjectWithContent) {
  for (const char* name : FILES) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Content::file(name).empty());
  }
}

TEST_F(ShippedData, EveryNamedIdExists) {
  // Filled by every loop of this test and turned into failures only at the very end.
  Refs refs;
  // Reads the raw JSON and not the typed table, so the reported path matches what a maintainer
  // finds in the file.
  for (const auto& [id, hero] : Content::file("heroes")["heroes"].items()) {
    std::string at = "heroes.json: heroes." + id;
    _check_unit(hero, at, refs);
    for (const auto& c : _strings(json::arr(hero, "cards"))) refs.need(_card(c), at + ".cards", c);
    for (const char* key : {"skill", "ultimate", "stars"})
      if (hero.contains(key)) _check_ops(hero[key], at + "." + key, refs);
  }
  // Leaders keep their operations in an orders list, where heroes have skill, ultimate and stars.
  for (const auto& [id, leader] : Content::file("heroes")["leaders"].items()) {
    std::string at = "heroes.json: leaders." + id;
    _check_unit(leader, at, refs);
    _check_ops(json::arr(leader, "orders"), at + ".orders", refs);
  }
  for (const auto& [id, card] : Content::file("cards").items()) {
    std::string at = "cards.json: " + id;
    std::string hero = json::str(card, "hero");
    if (!hero.empty()) refs.need(_hero(hero), at + ".hero", hero);
    std::string el = json::str(card, "element");
    if (!el.empty()) refs.need(_element(el), at + ".element", el);
    if (card.contains("unit")) _check_unit(card["unit"], at + ".unit", refs);
    // Boosted operations are checked as strictly as the plain ones, so a wrong name in a boosted
    // version shows up without the card being played.
    for (const char* key : {"ops", "boost_ops", "relic"})
      if (card.contains(key)) _check_ops(card[key], at + "." + key, refs);
    for (const char* key : {"mods", "boost_mods"})
      for (const auto& name : _strings(json::arr(json::obj(card, key), "immune")))
        refs.need(_status(name), at + "." + key + ".immune", name);
  }
  for (const auto& [id, e] : Content::file("encounters")["encounters"].items()) {
    std::string at = "encounters.json: encounters." + id;
    // Looked up without an emptiness test, unlike recruit and treasure below, because every
    // encounter has to have a leader.
    refs.need(Content::leaders().contains(json::str(e, "leader")), at + ".leader", json::str(e, "leader"));
    for (const char* key : {"heroes", "party", "bound", "joins", "start_wounded"})
      for (const auto& h : _strings(json::arr(e, key))) refs.need(_hero(h), at + "." + key, h);
    for (const char* key : {"recruit", "win_on_defeat"})
      if (!json::str(e, key).empty()) refs.need(_hero(json::str(e, key)), at + "." + key, json::str(e, key));
    for (const char* key : {"deck", "player_deck"})
      for (const auto& c : _strings(json::arr(e, key))) refs.need(_card(c), at + "." + key, c);
    for (const auto& el : _strings(json::arr(e, "kinds_lit"))) refs.need(_element(el), at + ".kinds_lit", el);
    // A treasure may stand on the encounter itself or inside its reward. Being a card is not
    // enough: its type must be treasure.
    for (const std::string& t : {json::str(e, "treasure"), json::str(json::obj(e, "reward"), "treasure")})
      if (!t.empty()) refs.need(Content::cards().get(t).type == "treasure", at + " treasure", t);
    // Each starting place may hold a hero, a card or neither. In its status object the keys are
    // the names to check; the values play no part here.
    const Json& board = json::arr(e, "start_board");
    for (size_t i = 0; i < board.size(); ++i) {
      std::string where = at + ".start_board." + std::to_string(i);
      if (board[i].contains("hero")) refs.need(_hero(json::str(board[i], "hero")), where, json::str(board[i], "hero"));
      if (board[i].contains("card")) refs.need(_card(json::str(board[i], "card")), where, json::str(board[i], "card"));
      for (const auto& [name, turns] : json::obj(board[i], "status").items()) refs.need(_status(name), where, name);
    }
  }
  // Uses the full road and not the demo's, so chapters outside the demo are checked as well.
  const auto& road = Content::full_road();
  for (size_t i = 0; i < road.size(); ++i)
    for (const auto& stage : road[i].stages)
      refs.need(Content::encounters().contains(stage), "encounters.json: road." + std::to_string(i) + ".stages", stage);
  const PlayerSetup& player = Content::player_setup();
  refs.need(Content::leaders().contains(player.leader), "encounters.json: player.leader", player.leader);
  for (const auto& h : player.roster) refs.need(_hero(h), "encounters.json: player.roster", h);
  for (const auto& c : player.general) refs.need(_card(c), "encounters.json: player.general", c);
  for (const auto& h : Content::market().recruit.pool) refs.need(_hero(h), "market.json: recruit.pool", h);
  for (const auto& c : Content::market().wares.cards.ids()) refs.need(_card(c), "market.json: wares.cards", c);
  for (const auto& h : Content::demo().pool) refs.need(_hero(h), "demo.json: pool", h);
  for (const auto& c : Content::loot().common) refs.need(_card(c), "loot.json: common", c);
  // This table is keyed by hero id, so the key itself is the reference.
  for (const auto& [id, spec] : Content::idle().items()) refs.need(_hero(id), "idle.json", id);
  // The coach may be a hero or a leader, hence the two lookups.
  refs.need(_hero(Content::tutorial().coach_id) || Content::leaders().contains(Content::tutorial().coach_id),
            "tutorial.json: coach.id", Content::tutorial().coach_id);
  // A script is keyed by encounter id, and that encounter must also carry the drill flag; a script
  // for an ordinary encounter is reported.
  for (const auto& [id, script] : Content::drill().items())
    refs.need(Content::encounters().get(id).drill, "drill.json", id);
  const ElementTable& el = Content::elements();
  for (const auto& id : el.counters.ids()) refs.need(_element(id), "elements.json: counters", id);
  // Each mark must give two elements, with and kind, while its status is optional and checked only
  // when written.
  for (const auto& [id, mark] : Content::file("elements")["marks"].items()) {
    refs.need(_element(json::str(mark, "with")), "elements.json: marks." + id + ".with", json::str(mark, "with"));
    refs.need(_element(json::str(mark, "kind")), "elements.json: marks." + id + ".kind", json::str(mark, "kind"));
    if (mark.contains("status"))
      refs.need(_status(json::str(mark, "status")), "elements.json: marks." + id, json::str(mark, "status"));
  }
  // The order lists are kept apart from the tables they sort, so a mark or ailment renamed in one
  // place only is caught by this loop and the next.
  for (const auto& m : el.mark_order) refs.need(el.marks.contains(m), "elements.json: mark_order", m);
  for (const auto& name : Content::statuses().order)
    refs.need(Content::statuses().ailments.contains(name), "statuses.json: order", name);
  for (const auto& [name, ail] : Content::file("statuses")["ailments"].items())
    refs.need(_element(json::str(ail, "element")), "statuses.json: ailments." + name + ".element",
              json::str(ail, "element"));
  for (const auto& [branch, beaten] : Content::file("formation")["triangle"].items())
    refs.need(Content::formation().branches.contains(json::as_str(beaten)), "formation.json: triangle." + branch,
              json::as_str(beaten));
  // One failure per line, each with its own path, and no failure when the list is empty.
  for (const auto& line : refs.missing) ADD_FAILURE() << line;
}

// Every damage triple anywhere in the data: [count, sides, bonus] with count and sides at least 1.
void _check_dice(const Json& value, const std::string& where, std::vector<std::string>& bad) {
  // Looks for dice by key name at any depth and adds each bad triple to the caller's list with its
  // path and value.
  if (value.is_object()) {
    for (const auto& [key, item] : value.items()) {
      std::string at = where + "." + key;
      // An array under one of these four keys is judged as a triple and not entered. The same key
      // holding something else, such as an object, is walked like any other value.
      if ((key == "dmg" || key == "missile" || key == "dice" || key == "crit") && item.is_array()) {
        // The size is tested first so that the indexing stays in range, and the types before
        // get<int>. [1, 8, 3] passes; [0, 6, 2] fails on its count and [1, 6] on its length. The
        // bonus may be zero or negative.
        bool ok = item.size() == 3 && item[0].is_number_integer() && item[1].is_number_integer() &&
                  item[2].is_number_integer() && item[0].get<int>() >= 1 && item[1].get<int>() >= 1;
        if (!ok) bad.push_back(at + " = " + item.dump());
      } else {
        _check_dice(item, at, bad);
      }
    }
  } else if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i) _check_dice(value[i], where + "." + std::to_string(i), bad);
  }
}

TEST_F(ShippedData, EveryDiceTripleCanBeRolled) {
  std::vector<std::string> bad;
  // The path starts with the file name, so a fault in a card reads like "cards.json:.some_card.dmg
  // = [0,6,2]".
  for (const char* name : FILES) _check_dice(Content::file(name), std::string(name) + ".json:", bad);
  for (const auto& line : bad) ADD_FAILURE() << line;
}

TEST_F(ShippedData, CompanyAndRecruitsAreFitToField) {
  const PlayerSetup& player = Content::player_setup();
  // The starting company is pinned at eight, four of them by name. The five heroes after that need
  // only exist, whether or not the roster has them.
  EXPECT_EQ(player.roster.size(), 8u);
  for (const char* id : {"wusong", "chaijin", "andaoquan", "taozongwang"}) {
    EXPECT_NE(std::find(player.roster.begin(), player.roster.end(), id), player.roster.end()) << id;
  }
  for (const char* id : {"linchong", "zhangshun", "zhangqing", "luzhishen", "wuyong"}) EXPECT_TRUE(_hero(id)) << id;
  const LeaderDef& leader = Content::leaders().get(player.leader);
  // An assert, because the next line reads through the optional.
  ASSERT_TRUE(leader.seven.has_value());
  EXPECT_EQ(leader.seven->name, "天罡北斗·诛邪");
  EXPECT_GE(Content::market().recruit.pool.size(), 30u);
  // Everyone who can stand in the player's party: the roster, the pool, and the heroes a stage
  // seats, brings in or lets join.
  std::vector<std::string> fielded = player.roster;
  // Ids may appear more than once, as when a stage seats a hero who is also in the pool; the
  // checks then simply run again for that hero.
  fielded.insert(fielded.end(), Content::market().recruit.pool.begin(), Content::market().recruit.pool.end());
  for (const auto& chapter : Content::full_road()) {
    for (const auto& stage : chapter.stages) {
      const EncounterDef& e = Content::encounters().get(stage);
      fielded.insert(fielded.end(), e.bound.begin(), e.bound.end());
      fielded.insert(fielded.end(), e.joins.begin(), e.joins.end());
      if (!e.recruit.empty()) fielded.push_back(e.recruit);
    }
  }
  // The player can use all of these parts, so each must be there: cards, skill, ultimate, and the
  // passive and active that stars open. Enemy heroes who never join are not held to this.
  for (const auto& id : fielded) {
    SCOPED_TRACE(id);
    const HeroDef& hero = Content::heroes().get(id);
    EXPECT_FALSE(hero.cards.empty());
    EXPECT_TRUE(hero.skill.has_value());
    EXPECT_TRUE(hero.ultimate.has_value());
    EXPECT_TRUE(hero.passive.has_value());
    EXPECT_TRUE(hero.active.has_value());
    EXPECT_FALSE(hero.nick.empty());
    EXPECT_FALSE(hero.star.empty());
    // Words are the hero's own line from the novel, where it has one.
    if (hero.words) {
      EXPECT_GT(hero.words->chapter, 0);
    }
  }
  // The demo pool must be a subset of the full recruit pool, so that a hero met in the demo can
  // also be recruited in the full game.
  for (const auto& id : Content::demo().pool) {
    const auto& pool = Content::market().recruit.pool;
    EXPECT_NE(std::find(pool.begin(), pool.end(), id), pool.end()) << id << " is in the demo pool only";
  }
}

// Each stage starts in the engine with the party the campaign would bring.
TEST_F(ShippedData, EveryStageSetsUp) {
  std::vector<std::string> stages;
  // Takes every encounter in the table, including lessons and others that the road does not list.
  for (const auto& id : Content::encounters().ids()) stages.push_back(id);
  ASSERT_FALSE(stages.empty());
  for (const auto& id : stages) {
    SCOPED_TRACE(id);
    const EncounterDef& e = Content::encounters().get(id);
    std::vector<std::string> party = e.party;
    // An encounter with a party of its own uses it as written. Otherwise the first three of the
    // roster are passed through Muster::seated, which settles the party for this stage.
    if (party.empty()) {
      const auto& roster = Content::player_setup().roster;
      party = Muster::seated({roster[0], roster[1], roster[2]}, id).party;
    }
    // Either way three heroes must come out, and a wrong count stops the test before a battle is
    // started with it.
    ASSERT_EQ(party.size(), 3u);
    Battle battle;
    ASSERT_TRUE(battle.start(id, party, 16));
    // A fresh battle waits in the mulligan with at least one legal command, so the player is never
    // stuck at the start.
    EXPECT_EQ(battle.state().phase, "mulligan");
    EXPECT_FALSE(battle.legal_commands().empty());
  }
}

TEST_F(ShippedData, LessonsAndRoadFollowTheirRules) {
  // Six lessons are pinned by id. Each needs the drill flag, a party of exactly three and a script
  // with at least one step, so renaming a lesson means changing this list too.
  for (const char* id : {"xiaochang", "huangnigang", "caoliaochang", "shuibo", "baozhusi", "qixing"}) {
    SCOPED_TRACE(id);
    const EncounterDef& e = Content::encounters().get(id);
    EXPECT_TRUE(e.drill);
    EXPECT_TRUE(e.player_first);
    EXPECT_TRUE(e.fixed_order);
    EXPECT_EQ(e.party.size(), 3u);
    EXPECT_FALSE(json::arr(Content::drill()[id], "steps").empty());
  }
  const auto& road = Content::full_road();
  // An assert, since road[0] is read further down.
  ASSERT_GE(road.size(), 2u);
  for (const auto& chapter : road) {
    EXPECT_GE(chapter.stages.size(), 1u);
    EXPECT_LE(chapter.stages.size(), 6u);
  }
  // The first stage brings luzhishen, who joins at the stage's level: at least level 2.
  const std::string& first = road[0].stages[0];
  // The stage seats exactly one hero of its own. The xp given to such a guest is turned into a
  // level through the same thresholds as any other xp.
  EXPECT_EQ(Muster::bound(first), std::vector<std::string>{"luzhishen"});
  EXPECT_GE(Growth::level_for(Muster::guest_xp(first)), 2);
  const auto& joins = Content::encounters().get(first).joins;
  EXPECT_NE(std::find(joins.begin(), joins.end(), "luzhishen"), joins.end());
  EXPECT_EQ(Content::demo().chapters, 2);
  // The demo has to stop short of the full road: with two demo chapters, the road needs at least
  // three.
  EXPECT_LT(static_cast<size_t>(Content::demo().chapters), road.size());
}

// The road follows the novel: its chapter numbers never fall, and nobody who has joined the
// company (the roster, anyone the recruit pool can bring at any time, a stage's joiners and
// captive recruit) stands among the enemy heroes of a later stage.
TEST_F(ShippedData, RoadKeepsTheStoryInOrder) {
  // Starts with everyone who could be in the company before the first stage, since recruits may
  // arrive at any time; the road's own joiners are added stage by stage.
  std::set<std::string> joined(Content::player_setup().roster.begin(), Content::player_setup().roster.end());
  joined.insert(Content::market().recruit.pool.begin(), Content::market().recruit.pool.end());
  joined.insert(Content::demo().pool.begin(), Content::demo().pool.end());
  int last_chapter = 0;
  std::string last_stage;
  for (const auto& chapter : Content::full_road()) {
    for (const auto& stage : chapter.stages) {
      const EncounterDef& e = Content::encounters().get(stage);
      // Equal chapters are fine, a drop is not: 7, 7, 9 passes, while 9, 7 fails at the second
      // stage.
      EXPECT_GE(e.chapter, last_chapter) << stage << " comes after " << last_stage << " but is earlier in the novel";
      last_chapter = e.chapter;
      last_stage = stage;
      // Tested before this stage's joiners and recruit are added, so a hero may still be an enemy
      // in the very stage that wins him over, but not in a later one.
      for (const auto& foe : e.heroes) EXPECT_EQ(joined.count(foe), 0u) << foe << " fights the company at " << stage;
      joined.insert(e.joins.begin(), e.joins.end());
      if (!e.recruit.empty()) joined.insert(e.recruit);
    }
  }
}

// Each lesson plays its script from start to end: every step's command is on offer when its
// turn comes and is accepted.
TEST_F(ShippedData, EveryDrillPlaysThrough) {
  for (const auto& [id, script] : Content::drill().items()) {
    SCOPED_TRACE(id);
    const EncounterDef& e = Content::encounters().get(id);
    Battle battle;
    ASSERT_TRUE(battle.start(id, e.party, 16));
    // Scripts begin after the mulligan, so it is answered here with no cards before the first step
    // is played.
    ASSERT_TRUE(battle.apply(Json{{"kind", "mulligan"}, {"cards", Json::array()}}).ok);
    size_t commands = 0;
    // Only steps with "do" or "enemy" carry a command. A step with either or both adds one, and a
    // step with neither adds nothing.
    for (const Json& step : Drill::steps(id)) commands += step.contains("do") || step.contains("enemy");
    std::vector<Json> played = Drill::play_through(battle, id);
    for (const Json& result : played)
      EXPECT_TRUE(json::boolean(result, "ok")) << "step " << json::integer(result, "step") << " of " << id;
    // A battle that ends early can leave steps unplayed, so the counts are compared only while it
    // is still going. In that case a shorter result means the script stopped on the way.
    if (battle.state().phase != "over") {
      EXPECT_EQ(played.size(), commands);
    }
  }
}

TEST_F(ShippedData, RuleTablesHoldTogether) {
  const ElementTable& el = Content::elements();
  ASSERT_EQ(el.order.size(), 7u);
  // the counters make one ring: every element beats one and is beaten by one
  std::set<std::string> beaten;
  // The beaten elements go into a set, which drops repeats. Seven elements giving seven different
  // values means that none is beaten twice and none is left out.
  for (const auto& id : el.order) {
    ASSERT_TRUE(el.counters.contains(id)) << id;
    beaten.insert(el.counters.get(id));
  }
  EXPECT_EQ(beaten.size(), el.order.size());
  const StatusTable& st = Content::statuses();
  ASSERT_TRUE(st.ailments.contains("fractured"));
  ASSERT_TRUE(st.ailments.contains("poisoned"));
  EXPECT_DOUBLE_EQ(st.ailments.get("fractured").defence_cut, 0.15);
  EXPECT_GT(st.ailments.get("fractured").posture_taken, 1.0);
  EXPECT_EQ(st.ailments.get("poisoned").stacks, 3);
  // one ailment per element, so every element cures exactly one
  std::set<std::string> ailment_elements;
  // Again a set: seven different elements among the ailments means that each element has an
  // ailment belonging to it.
  for (const auto& a : st.ailments) ailment_elements.insert(a.element);
  EXPECT_EQ(ailment_elements.size(), el.order.size());
  EXPECT_TRUE(Content::formation().column_rules.enabled);
  const auto& thresholds = Growth::thresholds();
  ASSERT_FALSE(thresholds.empty());
  // Level lookup needs a start at zero xp and strictly rising steps; a list such as 0, 50, 50
  // would leave a level with no xp range of its own.
  EXPECT_EQ(thresholds[0], 0);
  for (size_t i = 1; i < thresholds.size(); ++i) EXPECT_GT(thresholds[i], thresholds[i - 1]);
  // Starts at level 2, the first one reached by growing, and asks that every role gains health at
  // each level up to the highest.
  for (const char* role : {"tank", "damage", "healer", "control"})
    for (int level = 2; level <= Growth::max_level(); ++level)
      EXPECT_GT(Growth::step(role, level).hp, 0) << role << " " << level;
}

TEST_F(ShippedData, TutorialHasTheCoachAndItsTips) {
  const TutorialDef& t = Content::tutorial();
  EXPECT_EQ(t.coach_id, "wuyong");
  EXPECT_GE(t.tips.size(), 10u);
  std::set<std::string> ids;
  for (const auto& tip : t.tips) {
    // insert().second is false when the id is already in the set, which is how a repeated tip
    // shows.
    EXPECT_TRUE(ids.insert(tip.id).second) << "repeated tip " << tip.id;
    EXPECT_FALSE(tip.text.empty()) << tip.id;
  }
  EXPECT_TRUE(ids.count("seven_full"));
  // rfind with position 0 looks only at the start of the text, so this asks that the trigger
  // begins with "mobile_".
  for (const auto& tip : t.mobile_tips) EXPECT_EQ(tip.when.rfind("mobile_", 0), 0u) << tip.id;
}

}  // namespace
