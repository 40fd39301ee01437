// A battle's start from the campaign and its outcome taken back in; the lessons.
#include <algorithm>
#include <climits>

#include "core/campaign/campaign.h"
#include "core/campaign/campaign_reads.h"
#include "core/campaign/campaign_texts.h"
#include "core/content/content.h"
#include "core/muster.h"
#include "i18n/text_entry.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/base/num.h"

using campaign_read::has;
using campaign_read::strings_of;
using campaign_text::note;

namespace {

// Hands the campaign's state to a battle and folds the result back into it. battle_plan reads the
// campaign without changing it; _battle_begun then stores the plan's index, replay flag and guests
// in _fighting, _replaying and _visitors. take_outcome consumes those three once: it books pay and
// experience for a win or a loss alike, and goes on to treasure, loot, recruits and the next stage
// after a win. The lesson methods at the end keep their own lists of tips and drills, and share
// _take_in with the battle path.
constexpr int64_t SEED_MODULUS = 1000000007;

// A road chapter's title, cut at " · ", or its intro (the title when it has none).
Json _chapter_text(const ChapterDef& chapter, bool intro) {
  const std::string prefix = "D:encounters:road." + std::to_string(chapter.index) + ".";
  if (intro && json::find(chapter.raw, "intro") && !chapter.intro.empty())
    return campaign_text::data_text(prefix + "intro", chapter.intro);
  Json title = campaign_text::data_text(prefix + "title", chapter.title);
  // A title that is still an object gets its cut recorded for when it is worded, while a plain
  // string is cut at once below. Without the mark, find gives npos and substr keeps the whole
  // title. An intro that fell back to the title stays uncut.
  if (!intro && title.is_object()) title["cut"] = " · ";
  if (!intro && title.is_string()) title = title.get<std::string>().substr(0, title.get<std::string>().find(" · "));
  return title;
}

// The hero's words in quotes, or "" when his record has none.
Json _quoted_words(const std::string& hero_id) {
  const HeroDef& hero = Content::heroes().get(hero_id);
  if (!hero.words || hero.words->text.empty()) return "";
  return note(campaign_text::QUOTED,
              Json::array({campaign_text::data_text("D:heroes:" + hero_id + ":words.text", hero.words->text)}));
}

}  // namespace

Json Campaign::battle_pack() const {
  return {
      {"cards", pool},
      {"boons", boons.to_json()},
      {"leader_grounded", grounded},
      {"hard", hard_now()},
      {"limited", Market::deck_cards(charges)},
      {"stars", campaign_read::stars_json(stars)},
      {"replay", target_index() < node_index},
      {"treasure", carried_treasure},
      {"known_treasures", treasures},
  };
}

// Returns nullopt when the target is off the road or the party is not ready. The method is const,
// so a plan that is never fought leaves no trace; take_outcome accepts a result after
// _battle_begun has been given the plan.
std::optional<BattlePlan> Campaign::battle_plan(int64_t seed_value) const {
  const int index = target_index();
  if (!on_road(index) || !party_ready()) return std::nullopt;
  BattlePlan plan;
  plan.index = index;
  plan.stage = stage_at(index);
  plan.replay = replay_picked() && index < node_index;
  plan.party = party;
  plan.pack = battle_pack();
  plan.experience = xp;
  // The guest floor is applied to the plan's copy of the experience, not to xp. With a floor of
  // 300, a guest at 120 fights at 300 and one at 500 keeps 500. Guests left out of the party are
  // not recorded as visitors.
  const int64_t floor = Muster::guest_xp(plan.stage);
  for (const auto& guest : Muster::guests(plan.stage, company())) {
    if (!has(party, guest)) continue;
    plan.guests.push_back(guest);
    int64_t& amount = plan.experience[guest];
    amount = std::max(amount, floor);
  }
  // A seed of zero or more is kept as given, so a battle can be repeated; a negative one asks for
  // a seed from the clock, reduced to below SEED_MODULUS.
  plan.seed = seed_value >= 0 ? seed_value : Clock::usec() % SEED_MODULUS;
  return plan;
}

void Campaign::_battle_begun(const BattlePlan& plan) {
  _fighting = plan.index;
  _replaying = plan.replay;
  _visitors = plan.guests;
}

// The roll is clamped to 1..20 before the bonus is added, so 25 counts as 20. With a charisma
// modifier of 3 the bonus is 5, and a roll of 10 totals 15; a total equal to RECRUIT_DC already
// joins.
RecruitRoll Campaign::recruit_outcome(int roll) {
  RecruitRoll out;
  out.roll = int(num::clamp(roll, 1, 20));
  const LeaderDef& leader = Content::leaders().get(Content::player_setup().leader);
  out.bonus = Content::modifier(leader.abilities.score("cha")) + 2;
  out.total = out.roll + out.bonus;
  out.joins = out.total >= RECRUIT_DC;
  return out;
}

std::optional<Outcome> Campaign::take_outcome(bool won, const std::vector<std::string>& captured, const Json& reward,
                                              int roll) {
  // _fighting is negative when no battle is open, so a result delivered twice is refused here the
  // second time and pays nothing again.
  if (_fighting < 0) {
    Log::error("A battle's outcome arrived with no battle in progress; ignored");
    return std::nullopt;
  }
  // The battle's state is copied out and reset before anything else can return. The code below
  // must use these locals, since the members no longer describe the battle.
  const int fought = _fighting;
  const std::vector<std::string> visitors = std::move(_visitors);
  // The replay flag alone is not enough: the fought stage must also lie behind node_index.
  // Otherwise the result counts as progress on the current stage.
  const bool replay = _replaying && fought < node_index;
  _fighting = -1;
  _replaying = false;
  _visitors.clear();
  _replay = -1;
  const std::string stage = stage_at(replay ? fought : node_index);
  if (stage.empty()) {
    Log::error("A battle's outcome arrived for a stage off the road; ignored");
    return std::nullopt;
  }
  const EncounterDef& encounter = Content::encounters().get(stage);
  const Json name_of_stage = campaign_text::stage_name(stage);
  const Json enemy_leader = campaign_text::leader_name(encounter.leader);

  // The purse, the wares and the grounded leader.
  const int64_t rights_before = Market::rights_earned(renown);
  const int gained_renown = campaign_read::int_of(reward, "renown");
  const int gained_silver = campaign_read::int_of(reward, "silver");
  const int gained_xp = campaign_read::int_of(reward, "xp");
  renown = clamped_sum(renown, gained_renown);
  // Silver cannot fall below zero, even when the reward carries a negative amount larger than the
  // purse.
  silver = std::max(0, clamped_sum(silver, gained_silver));
  charges = Market::spent(charges, strings_of(reward, "limited_played"));
  grounded = json::boolean(reward, "grounded");

  // Experience: the party by the award, every hero at home by the home share.
  std::optional<std::vector<std::string>> fielded;
  // fielded stays nullopt when the reward has no such array, which keeps "not stated" apart from a
  // stated but empty list when Growth::award reads it.
  if (const Json* given = json::find(reward, "fielded"); given && given->is_array())
    fielded = strings_of(reward, "fielded");
  std::vector<std::pair<int, std::vector<Json>>> groups;
  // Collects names under the level they reached, in order of first appearance. If A reaches 3, B
  // reaches 4 and C reaches 3, the groups are 3 with A and C, then 4 with B.
  auto risen = [&groups](int level, Json name) {
    auto it = std::find_if(groups.begin(), groups.end(), [level](const auto& g) { return g.first == level; });
    if (it == groups.end()) it = groups.insert(groups.end(), {level, {}});
    it->second.push_back(std::move(name));
  };
  std::vector<std::string> reserve;
  for (const auto& change : Growth::award(xp, party, gained_xp, fielded)) {
    // Visitors fought with lent experience, so their gain is not written to xp and they appear in
    // neither the reserve nor the level notes.
    if (has(visitors, change.hero)) continue;
    xp[change.hero] = change.xp_after;
    if (!change.fielded) reserve.push_back(change.hero);
    if (change.level_after > change.level_before) risen(change.level_after, campaign_text::hero_name(change.hero));
  }
  // The share is rounded down and a negative award counts as zero. An award of 25 at a share of
  // 0.5 gives each hero at home 12; a result of 0 skips the loop.
  const int64_t home = num::floor_real(double(std::max(0, gained_xp)) * Growth::home_share());
  if (home > 0) {
    for (const auto& hero : company()) {
      // Party members were already handled by Growth::award, whether fielded or not, so the home
      // share must pass them by or they would be paid twice.
      if (has(party, hero)) continue;
      const int64_t before = xp.count(hero) ? xp[hero] : 0;
      // The limit is tested before adding, because signed overflow is undefined. As home is above
      // zero, the subtraction itself cannot overflow.
      const int64_t after = before > INT64_MAX - home ? INT64_MAX : before + home;
      xp[hero] = after;
      if (Growth::level_for(after) > Growth::level_for(before))
        risen(Growth::level_for(after),
              TextEntry::join(Json::array({note(campaign_text::AT_HOME), campaign_text::hero_name(hero)})));
    }
  }
  Json growth = Json::array();
  for (const auto& [level, names] : groups)
    growth.push_back(note(campaign_text::LEVEL_GROUP, Json::array({campaign_text::listed(names), level})));
  Json pay = "";
  if (gained_renown != 0 || gained_silver != 0 || gained_xp != 0) {
    Json reserve_part = "";
    if (!reserve.empty() && gained_xp > 0)
      reserve_part = note(campaign_text::RESERVE, Json::array({campaign_text::hero_list(reserve)}));
    pay = note(campaign_text::PAY, Json::array({gained_renown, gained_silver, gained_xp, reserve_part}));
  }
  const Json growth_words = growth.empty() ? Json("") : TextEntry::sentences(growth);

  Outcome outcome;
  outcome.won = won;
  outcome.replay = replay;
  outcome.stage = stage;
  // A loss ends here, with purse, charges, grounding and experience already booked. It brings no
  // treasure, loot or recruit, and node_index stays, so the same stage is fought again.
  if (!won) {
    const Json prefix = replay ? note(campaign_text::REPLAY_LOSS) : Json("");
    const Json proud =
        grounded ? note(campaign_text::PROUD, Json::array({campaign_text::leader_name(Content::player_setup().leader)}))
                 : Json("");
    _append_note(TextEntry::sentences(Json::array(
                     {note(campaign_text::LOSS, Json::array({prefix, name_of_stage})), proud, pay, growth_words})),
                 stage);
    return outcome;
  }

  // A fled enemy leader still counts as a win. The flag changes the wording and the recruit branch
  // below, while treasure, loot and progress go on as usual.
  const bool fled = json::boolean(reward, "fled");
  Json parts = Json::array();
  if (fled) {
    parts.push_back(TextEntry::sentences(
        Json::array({note(campaign_text::FLED, Json::array({name_of_stage, enemy_leader})), pay, growth_words})));
  } else {
    const Json prefix = replay ? note(campaign_text::REPLAY_WIN) : Json("");
    parts.push_back(TextEntry::sentences(Json::array(
        {note(campaign_text::WIN, Json::array({prefix, name_of_stage, victory_entry(reward)})), pay, growth_words})));
  }

  // A stage's treasure comes with the first win, not with a replay, and the list check keeps it
  // from being held twice.
  if (!replay) {
    const std::string treasure = Loot::treasure_for(stage);
    if (!treasure.empty() && !has(treasures, treasure)) {
      treasures.push_back(treasure);
      parts.push_back(note(campaign_text::TREASURE, Json::array({campaign_text::card_name(treasure)})));
    }
  }

  const Json& loot = json::obj(reward, "loot");
  const std::string loot_kind = json::str(loot, "kind");
  const std::string loot_id = json::str(loot, "id");
  // Declining is tested first, so a declined card leaves a note but never enters the pool. A card
  // or boon whose id the content does not know changes nothing and adds no note. Cards are
  // appended without a duplicate check, so the pool can hold several copies.
  if (loot_kind == "card" && json::boolean(loot, "declined")) {
    parts.push_back(note(campaign_text::LOOT_DECLINED));
  } else if (loot_kind == "card" && Content::cards().contains(loot_id)) {
    pool.push_back(loot_id);
    parts.push_back(note(campaign_text::LOOT_CARD, Json::array({campaign_text::card_name(loot_id)})));
  } else if (loot_kind == "boon" && Content::loot().rare.contains(loot_id)) {
    items.push_back(loot_id);
    parts.push_back(note(campaign_text::LOOT_BOON, Json::array({campaign_text::boon_name(loot_id)})));
  }

  std::string recruit_joined;
  const std::string recruit = encounter.recruit;
  // Replays are not excluded here, so a recruit missed the first time can still be won by fighting
  // the stage again. One who is already in the company is passed over.
  if (!recruit.empty() && Content::heroes().contains(recruit) && !has(company(), recruit)) {
    const Json recruit_name = campaign_text::hero_name(recruit);
    // Capture is tested before flight: a captured recruit gets his roll even when the enemy leader
    // fled.
    if (has(captured, recruit)) {
      const RecruitRoll thrown = recruit_outcome(roll);
      if (thrown.joins) {
        recruited.push_back(recruit);
        const int64_t floor = Muster::guest_xp(stage);
        // A recruit starts at no less than the stage's guest experience, and keeps a higher amount
        // if he already has one.
        if (xp[recruit] < floor) xp[recruit] = floor;
        recruit_joined = recruit;
      }
      parts.push_back(
          note(thrown.joins ? campaign_text::RECRUIT_JOINS : campaign_text::RECRUIT_REFUSES,
               Json::array({recruit_name, thrown.roll, thrown.bonus, thrown.total, RECRUIT_DC, recruit_name})));
    } else if (fled) {
      parts.push_back(note(campaign_text::RECRUIT_FLED, Json::array({recruit_name, enemy_leader})));
    } else {
      parts.push_back(note(campaign_text::RECRUIT_MISSED, Json::array({recruit_name})));
    }
  }

  if (!replay) outcome.came = _take_in(stage);
  if (outcome.came.empty() && !recruit_joined.empty()) outcome.came.push_back(recruit_joined);

  // A replay leaves the campaign where it stood, so the stage ahead is the current one; otherwise
  // it is the one after the stage just fought. With no stage ahead, bound_next is empty and does
  // not hold any visitor back.
  const std::string next = replay ? stage_at(node_index) : next_stage(fought);
  const std::vector<std::string> bound_next = next.empty() ? std::vector<std::string>{} : Muster::bound(next);
  std::vector<std::string> leaving;
  // The company is read again after the recruit and _take_in steps, so a visitor who has just
  // become a member is not announced as leaving.
  const std::vector<std::string> members = company();
  for (const auto& visitor : visitors)
    if (!has(members, visitor) && !has(bound_next, visitor)) leaving.push_back(visitor);
  if (!leaving.empty())
    parts.push_back(note(campaign_text::VISITORS_LEAVE, Json::array({campaign_text::hero_list(leaving)})));

  _append_note(TextEntry::sentences(parts), stage);
  for (const auto& hero : outcome.came)
    _append_note(TextEntry::sentences(
        Json::array({note(campaign_text::CAME, Json::array({campaign_text::hero_name(hero)})), _quoted_words(hero)})));

  // Compares rights earned with the count taken before renown was added. Going from 2 to 4 gives
  // one note, and renown that crosses no milestone gives none.
  if (Market::open("recruit") && Market::rights_earned(renown) > rights_before)
    _append_note(note(campaign_text::NEW_RIGHT, Json::array({renown})));

  if (!replay) {
    // The step forward comes after the texts and _take_in, because the stage looked up earlier
    // depends on the old node_index. From here on, node_index - 1 is the stage just won.
    node_index += 1;
    const std::optional<int> was = chapter_of(node_index - 1);
    const std::optional<int> now = chapter_of(node_index);
    // The chapter note needs a stage ahead in a different chapter, so winning the road's last
    // stage writes none. It pairs the finished chapter's title with the new one's intro.
    if (on_road(node_index) && was && now && *was != *now) {
      const auto& chapters = Content::road();
      _append_note(note(campaign_text::NEW_CHAPTER, Json::array({_chapter_text(chapters[size_t(*was)], false),
                                                                 _chapter_text(chapters[size_t(*now)], true)})));
    }
    // The end is flagged twice: in the outcome for the caller at hand, and in _demo_end_pending,
    // which stays on the campaign after this call.
    if (Content::demo_enabled() && node_index >= road_size()) {
      _demo_end_pending = true;
      outcome.demo_end_due = true;
    }
  }
  return outcome;
}

// Picks the win sentence from two facts: whether the win was a hard one, and a score of -1 for a
// comeback, 1 for a won duel or 0 for neither.
Json Campaign::victory_entry(const Json& reward) {
  int score = 0;
  bool hard_win = json::boolean(reward, "hard_win");
  const HardRules& rules = Content::hard_rules();
  const std::string hard_name = rules.name.empty() ? "恶战" : rules.name;
  // A numeric duel_result settles the score and the reward lines are not read; a value of 5 clamps
  // to 1. In that case a hard win is known from the hard_win key alone.
  if (const Json* duel = json::find(reward, "duel_result"); duel && json::is_number(*duel)) {
    score = int(num::clamp(json::as_int(*duel), -1, 1));
  } else {
    // The presence of the key matters, not its value: an explicit false stands, and the line
    // labels can set hard_win when the key is absent. The labels are compared as exact text, so
    // renaming one where it is written breaks the match here.
    const bool hard_known = json::find(reward, "hard_win") != nullptr;
    for (const Json& line : json::arr(reward, "lines")) {
      const std::string label = json::str(line, "label");
      if (label == "绝地反击") score = -1;
      if (label == "阵前扬威") score = 1;
      if (!hard_known && label == hard_name + "得胜") hard_win = true;
    }
  }
  if (!hard_win) {
    return note(score < 0   ? campaign_text::COMEBACK_WIN
                : score > 0 ? campaign_text::DUEL_WIN
                            : campaign_text::PLAIN_WIN);
  }
  const Json won = TextEntry::message("G:src/core/rewards:43:0",
                                      Json::array({campaign_text::data_text("D:encounters:hard.name", hard_name)}));
  // The hard win stands alone without a duel result; otherwise it becomes the argument of the
  // comeback or duel sentence.
  if (score == 0) return won;
  return note(score < 0 ? campaign_text::HARD_COMEBACK : campaign_text::HARD_DUEL_WON, Json::array({won}));
}

void Campaign::_tip_learned(const std::string& id) {
  if (!has(tips_seen, id)) tips_seen.push_back(id);
}

int Campaign::drills_left() const {
  int left = 0;
  for (const Lesson& lesson : DRILLS)
    if (!has(drills_done, lesson.encounter)) ++left;
  return left;
}

// A lesson is ready when its encounter exists and its party is three distinct known heroes; an
// unknown lesson gives false.
bool Campaign::lesson_ready(std::string_view lesson) {
  const EncounterDef* encounter = Content::encounters().find(lesson);
  return encounter && campaign_read::three_known(encounter->party);
}

// Winning a lesson again does not list it twice, so drills_left stays right, but _take_in runs on
// each win. Returns the heroes it brought in, after writing a joining note for each.
std::vector<std::string> Campaign::_lesson_won(const std::string& lesson) {
  if (!has(drills_done, lesson)) drills_done.push_back(lesson);
  if (lesson == DRILL) drill_done = true;
  std::vector<std::string> came = _take_in(lesson);
  for (const auto& hero : came)
    _append_note(TextEntry::sentences(Json::array(
        {note(campaign_text::LESSON_JOINER, Json::array({campaign_text::hero_name(hero)})), _quoted_words(hero)})));
  return came;
}
