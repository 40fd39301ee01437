// The sentences of the muster and the map that need no font: the foes and each hero's match
// against them, the bound heroes' words, the muster's lines and the next-stage panel. Each is a
// deferred text; names inside are data texts worded with the whole.
#include <algorithm>

#include "core/campaign/campaign.h"
#include "core/campaign/campaign_reads.h"
#include "core/campaign/campaign_texts.h"
#include "core/content/content.h"
#include "core/elements.h"
#include "core/muster.h"
#include "i18n/game_text.h"
#include "i18n/text_entry.h"

namespace campaign_text {

Json note(const Text& text, const Json& args) { return TextEntry::message(text.id, args); }

// The fallback is a bare string and the normal result a record; callers put either into an
// argument list without telling them apart.
Json data_text(const std::string& id, const std::string& chinese) {
  if (!GameText::has_source(id)) return chinese;
  return TextEntry::message(id);
}

Json hero_name(std::string_view hero_id) {
  return data_text("D:heroes:" + std::string(hero_id) + ":name", Content::heroes().get(hero_id).name);
}

Json leader_name(std::string_view leader_id) {
  return data_text("D:heroes:leaders." + std::string(leader_id) + ".name", Content::leaders().get(leader_id).name);
}

Json stage_name(std::string_view encounter_id) {
  return data_text("D:encounters:encounters." + std::string(encounter_id) + ".name",
                   Content::encounters().get(encounter_id).name);
}

Json card_name(std::string_view card_id) {
  return data_text("D:cards:" + std::string(card_id) + ":name", Content::cards().get(card_id).name);
}

Json boon_name(std::string_view boon_id) {
  return data_text("D:loot:rare." + std::string(boon_id) + ".name", Content::loot().rare.get(boon_id).name);
}

Json element_name(std::string_view kind) {
  return data_text("D:elements:names." + std::string(kind), Elements::name_of(kind));
}

Json listed(const std::vector<Json>& parts) {
  Json list = Json::array();
  for (const Json& part : parts) list.push_back(part);
  return TextEntry::join(list, "、");
}

// Folds from the left because SEMI takes two parts: a, b and c become SEMI(SEMI(a, b), c). A
// single part comes back unchanged.
Json semi(const std::vector<Json>& parts) {
  if (parts.empty()) return "";
  Json out = parts.front();
  for (size_t i = 1; i < parts.size(); ++i) out = note(SEMI, Json::array({out, parts[i]}));
  return out;
}

Json hero_list(const std::vector<std::string>& hero_ids) {
  std::vector<Json> names;
  for (const auto& id : hero_ids) names.push_back(hero_name(id));
  return listed(names);
}

}  // namespace campaign_text

using campaign_read::has;
using namespace campaign_text;

namespace {

// The foes of a stage: its leader and its enemy heroes, with their names.
struct Foe {
  // Borrowed from the content tables through the base that leaders and heroes share. A Foe is
  // meant for use at once and must not be kept across Content::reset.
  const UnitDef* unit;
  Json name;
};

// The leader comes first, then the heroes in the encounter's order, which is also the order names
// take in match_line. An id without a record is left out.
std::vector<Foe> _foes(const EncounterDef& encounter) {
  std::vector<Foe> out;
  if (const LeaderDef* leader = Content::leaders().find(encounter.leader))
    out.push_back({leader, leader_name(encounter.leader)});
  for (const auto& id : encounter.heroes)
    if (const HeroDef* hero = Content::heroes().find(id)) out.push_back({hero, hero_name(id)});
  return out;
}

}  // namespace

Json Campaign::_names(const std::vector<std::string>& hero_ids) { return hero_list(hero_ids); }

Json Campaign::_with_guard(const Json& name, std::string_view guard) {
  if (guard.empty()) return name;
  return note(WITH_GUARD, Json::array({name, element_name(guard)}));
}

// The leader must exist, since it is read with get, but a follower without a record is skipped. If
// no follower remains, the tail is an empty string and FOES names the leader alone.
Json Campaign::foes_line(std::string_view encounter_id) {
  const EncounterDef& encounter = Content::encounters().get(encounter_id);
  const LeaderDef& leader = Content::leaders().get(encounter.leader);
  std::vector<Json> heroes;
  for (const auto& id : encounter.heroes)
    if (const HeroDef* hero = Content::heroes().find(id)) heroes.push_back(_with_guard(hero_name(id), hero->guard));
  const Json followers = heroes.empty() ? Json("") : note(FOES_HEROES, Json::array({listed(heroes)}));
  return note(FOES, Json::array({_with_guard(leader_name(encounter.leader), leader.guard), followers}));
}

// Asks two separate questions of each foe: does the hero's blow beat the foe's guard, and does the
// foe's blow beat the hero's guard. One foe can land in both lists. A positive relation means that
// the first element beats the second.
Json Campaign::match_line(std::string_view hero_id, std::string_view encounter_id) {
  const HeroDef& hero = Content::heroes().get(hero_id);
  const std::string blow = blow_element(hero.attack_element);
  std::vector<Json> beaten, feared;
  for (const Foe& foe : _foes(Content::encounters().get(encounter_id))) {
    if (Elements::relation(blow, foe.unit->guard) > 0) beaten.push_back(foe.name);
    if (!hero.guard.empty() && Elements::relation(blow_element(foe.unit->attack_element), hero.guard) > 0)
      feared.push_back(foe.name);
  }
  const Json strikes = beaten.empty() ? note(STRIKES_NONE, Json::array({element_name(blow)}))
                                      : note(STRIKES, Json::array({element_name(blow), listed(beaten)}));
  // Holds for a hero without a guard, for whom feared stays empty. Otherwise one element is enough
  // for all the feared foes, because it is worked out from the hero's guard and not from each foe.
  Json stands = note(NO_GUARD);
  if (!hero.guard.empty())
    stands = feared.empty() ? note(STANDS_SAFE, Json::array({element_name(hero.guard)}))
                            : note(STANDS, Json::array({element_name(hero.guard), listed(feared),
                                                        element_name(Elements::beaten_by(hero.guard))}));
  return note(MATCH, Json::array({hero_name(hero_id), strikes, stands}));
}

// Returns the same news in three lengths, longest first, or nothing when no hero is bound. Every
// pass of the loop must add one clause to each of full, middle and brief, or the lengths would
// speak of different heroes.
std::vector<Json> Campaign::bound_words() const {
  const std::string ahead = fight_ahead();
  const std::vector<std::string> bound = bound_ahead();
  if (bound.empty()) return {};
  const std::vector<std::string> members = company();
  std::vector<Json> full, middle, brief;
  for (const auto& hero : bound) {
    const Json name = hero_name(hero);
    Json stood;
    // Searched from the back so that the latest loan counts. Entries with no replaced hero, or one
    // without a record, are passed over: after (A, B) and then (A, empty), B is still found.
    for (auto it = lent.rbegin(); it != lent.rend(); ++it) {
      if (it->first == hero && !it->second.empty() && Content::heroes().contains(it->second)) {
        stood = hero_name(it->second);
        break;
      }
    }
    const std::string until = bound_until(hero);
    const Json after = until == ahead ? note(THIS_TIME) : stage_name(until);
    if (!has(members, hero)) {
      // Asks who joins at the stage where the binding ends, not at the fight ahead, since a guest
      // may stay for several stages.
      const Json then = note(has(joiners(until), hero) ? HE_JOINS : HE_GOES);
      if (!stood.is_null()) {
        full.push_back(note(GUEST_STOOD_FULL, Json::array({name, stood, after, then, stood})));
        middle.push_back(note(GUEST_STOOD_MIDDLE, Json::array({name, stood})));
      } else {
        full.push_back(note(GUEST_FULL, Json::array({name, after, then})));
        middle.push_back(note(GUEST_SHORT, Json::array({name})));
      }
      brief.push_back(note(GUEST_SHORT, Json::array({name})));
    } else {
      if (!stood.is_null()) {
        full.push_back(note(MEMBER_STOOD_FULL, Json::array({name, stood, after, stood})));
        middle.push_back(note(MEMBER_STOOD_MIDDLE, Json::array({name, stood})));
      } else {
        full.push_back(note(MEMBER_FULL, Json::array({name})));
        middle.push_back(note(MEMBER_SHORT, Json::array({name})));
      }
      brief.push_back(note(MEMBER_SHORT, Json::array({name})));
    }
  }
  return {semi(full), semi(middle), semi(brief)};
}

// While changing with a fight ahead, the line is about that fight. Otherwise it is the general
// muster line, and bound heroes are added only when not changing.
Json Campaign::muster_top_line(bool changing) const {
  const std::string ahead = fight_ahead();
  const std::vector<std::string> bound = bound_ahead();
  if (changing && !ahead.empty()) {
    Json rule = note(HALF_XP);
    if (!bound.empty()) {
      const std::vector<std::string> members = company();
      std::vector<std::string> held, guests;
      // Members are told they must fight, while guests are announced as coming to help, so the
      // bound are split by whether they are in the company.
      for (const auto& id : bound) (has(members, id) ? held : guests).push_back(id);
      Json clauses = Json::array();
      if (!held.empty()) clauses.push_back(note(MUST_FIGHT, Json::array({hero_list(held)})));
      if (!guests.empty()) {
        const std::vector<std::string> joining = joiners(ahead);
        // One verb covers all the guests: if even one of them joins after this fight, the clause
        // says they join.
        const bool join = std::any_of(guests.begin(), guests.end(), [&](const auto& g) { return has(joining, g); });
        clauses.push_back(note(GUESTS_COME, Json::array({hero_list(guests), note(join ? GUESTS_JOIN : GUESTS_GO)})));
      }
      // Replaces the half-experience rule, which is therefore shown only when nobody is bound.
      rule = TextEntry::sentences(clauses);
    }
    return note(CHANGE_TOP, Json::array({stage_name(ahead), foes_line(ahead), rule}));
  }
  const Json top = note(MUSTER_TOP, Json::array({int(muster_heroes().size())}));
  if (changing || bound.empty()) return top;
  return TextEntry::sentences(
      Json::array({top, note(FIRST_BOUND, Json::array({stage_name(ahead), hero_list(bound)}))}));
}

// Three heroes with 4 cards each, 6 general cards and 2 spoils make 12 + 6 + 2 = 20, so the line
// gets 3, 20, 6 and a tail with 2.
Json Campaign::muster_count_line() const {
  int deck = 0;
  for (const auto& id : party) deck += int(Content::heroes().get(id).cards.size());
  const int general = int(Content::player_setup().general.size());
  deck += general + int(pool.size());
  const Json spoils = pool.empty() ? Json("") : note(COUNT_POOL, Json::array({int(pool.size())}));
  return note(COUNT, Json::array({int(party.size()), deck, general, spoils}));
}

// Shows the match against the coming foes while changing, and otherwise the cards the hero brings.
// A card is his own when its hero field names him; any other card in his list goes to the second
// part.
Json Campaign::hero_line(std::string_view hero_id, bool changing) const {
  const std::string ahead = fight_ahead();
  if (changing && !ahead.empty()) return match_line(hero_id, ahead);
  std::vector<Json> own, other;
  for (const auto& card : Content::heroes().get(hero_id).cards)
    (Content::cards().get(card).hero == hero_id ? own : other).push_back(card_name(card));
  std::vector<Json> parts;
  if (!own.empty()) parts.push_back(note(OWN_CARDS, Json::array({listed(own)})));
  if (!other.empty()) parts.push_back(note(OTHER_CARDS, Json::array({listed(other)})));
  return note(CARRIES, Json::array({hero_name(hero_id), semi(parts)}));
}

Json Campaign::held_words(std::string_view hero_id) const {
  return note(HELD, Json::array({stage_name(fight_ahead()), hero_name(hero_id)}));
}

Json Campaign::ahead_head() const {
  return note(AHEAD_HEAD, Json::array({note(replay_picked() ? AHEAD_REPLAY : AHEAD_NEXT), stage_name(fight_ahead())}));
}

Json Campaign::pay_words() const {
  const RewardAmounts pay = pay_ahead(fight_ahead());
  return note(AHEAD_PAY, Json::array({pay.renown, pay.silver, pay.xp}));
}

// Lines are added in display order: foes, aim, tutorial, hard rule, replay rule. With no fight
// ahead there are none.
std::vector<AheadLine> Campaign::ahead_lines(const Json& aim, bool coach_on) const {
  const std::string ahead = fight_ahead();
  if (ahead.empty()) return {};
  const bool replay = replay_picked();
  std::vector<AheadLine> lines;
  lines.push_back({foes_line(ahead)});
  // The aim is dropped only when the stage is both a replay and hard; either one alone keeps it.
  if (!aim.is_null() && !(replay && hard_now())) lines.push_back({aim});
  if (Content::encounters().get(ahead).tutorial && !replay)
    lines.push_back({coach_on ? TextEntry::join(Json::array({note(TUTORIAL), note(TUTORIAL_COACH)})) : note(TUTORIAL)});
  if (hard_now() && !hard_words().text.empty())
    lines.push_back({data_text("D:encounters:hard.text", hard_words().text), true});
  if (replay) lines.push_back({note(REPLAY_LINE), true});
  return lines;
}

// The first of the pair is the title and the second the body. A demo has its own ending and never
// mentions recruits.
std::pair<Json, Json> Campaign::road_end_words() const {
  if (Content::demo_enabled()) {
    return {data_text("D:demo:end.title", Content::demo().end_title), note(DEMO_DONE)};
  }
  Json joined = note(ROAD_NOBODY);
  if (!recruited.empty()) {
    Json names = hero_list(recruited);
    // Up to three names are given in full. With five, the first two are followed by ROAD_MORE with
    // 5, the full count.
    if (recruited.size() > 3)
      names = TextEntry::join(Json::array(
          {hero_list({recruited[0], recruited[1]}), note(ROAD_MORE, Json::array({int(recruited.size())}))}));
    joined = note(ROAD_JOINED, Json::array({names}));
  }
  return {note(ROAD_DONE), note(ROAD_BUILT, Json::array({joined}))};
}

// Three choices in order: the hard name when hard is on, then the data's own word for ordinary
// play, then PLAIN when the rules have no such word.
Json Campaign::way_words() const {
  const HardWords words = hard_words();
  Json word = note(PLAIN);
  if (hard_now())
    word = data_text("D:encounters:hard.name", words.name);
  else if (!Content::hard_rules().plain.empty())
    word = data_text("D:encounters:hard.plain", words.plain);
  return note(WAY, Json::array({word}));
}
