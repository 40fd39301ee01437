// Recruiting in the campaign: an outcome of a draw or a named star taken in, the two spends
// that check their rule when they run, and the recruiting sheet's sentences.
#include <algorithm>

#include "core/campaign/campaign.h"
#include "core/campaign/campaign_reads.h"
#include "core/campaign/campaign_texts.h"
#include "core/content/content.h"
#include "core/muster.h"
#include "core/words.h"
#include "i18n/game_text.h"
#include "i18n/text_entry.h"
#include "platform/base/log.h"

using campaign_read::has;
using namespace campaign_text;

namespace {

// Applies recruiting results to the campaign and words the recruiting sheet. Both spends follow
// one path: check the block text, let Market choose a RecruitDraw, then pass it to apply_draw,
// which alone here changes rights, silver, stars, experience and the recruited list. The block
// methods return an empty string when the action is allowed and the reason when it is not. The
// remaining methods read the same state for their sentences, and recruit_words expects a draw that
// has already been applied.
constexpr std::string_view OUTCOMES[] = {"joined", "star", "refund"};

Json _opening_name(std::string_view hero_id, int star) {
  const Stars::StarOpening opening = Stars::opened(hero_id, star);
  return data_text("D:heroes:" + std::string(hero_id) + ":stars." + std::to_string(star) + ".name", opening.name);
}

Json _role_word(std::string_view role) {
  const Words::Word* word = Words::find(Words::ROLE_NAMES, role);
  return word ? TextEntry::message(word->id) : Json("");
}

// The text between the first and the second "。" with its "。"; "" with fewer than two.
std::string _second_sentence(const std::string& text) {
  static const std::string STOP = "。";
  const size_t first = text.find(STOP);
  if (first == std::string::npos) return "";
  const size_t start = first + STOP.size();
  const size_t second = text.find(STOP, start);
  if (second == std::string::npos) return "";
  // Offsets are in bytes, and the stop takes three of them in UTF-8, hence STOP.size() rather than
  // 1. For "甲。乙。丙" first is 3, start is 6 and second is 9, so six bytes are returned: "乙。".
  return text.substr(start, second + STOP.size() - start);
}

}  // namespace

Market::StarMap Campaign::star_map() const {
  Market::StarMap out;
  for (const auto& [hero, star] : stars) out[hero] = star;
  return out;
}

// Stars count from 1 and the table from 0, so star 1 takes entry 0. A star outside the table gives
// an empty text instead of reading past its end.
Json Campaign::star_numeral(int star) {
  if (star < 1 || star > int(NUMERALS.size())) return "";
  return note(NUMERALS[size_t(star - 1)]);
}

Market::RecruitDraw Campaign::apply_draw(const Market::RecruitDraw& drawn) {
  if (drawn.hero.empty()) return {};
  // An unknown hero or outcome is refused before anything is charged. The empty draw returned
  // tells the spends that nothing was applied.
  if (!Content::heroes().contains(drawn.hero) ||
      std::find(std::begin(OUTCOMES), std::end(OUTCOMES), drawn.outcome) == std::end(OUTCOMES)) {
    Log::error("A recruit outcome \"" + drawn.outcome + "\" for \"" + drawn.hero + "\" cannot be taken in; ignored");
    return {};
  }
  Market::RecruitDraw applied = drawn;
  // A draw costs at least one right, even if it arrives with 0 or less. The corrected value is
  // also written to the returned draw.
  applied.rights = std::max(1, drawn.rights);
  rights_used += applied.rights;
  // The silver cost applies to draws and named stars alike, since both come through here.
  silver = std::max(0, silver - Market::recruit_cost());
  const Json name = hero_name(drawn.hero);
  if (drawn.outcome == "joined") {
    if (!has(company(), drawn.hero)) recruited.push_back(drawn.hero);
    const std::vector<std::string> stages = road();
    const std::string stage =
        stages.empty() ? std::string() : stages[size_t(std::clamp(node_index, 0, int(stages.size()) - 1))];
    int64_t& amount = xp[drawn.hero];
    // The newcomer is raised to the guest experience of the current stage, but never lowered if he
    // already has more.
    amount = std::max(amount, Muster::guest_xp(stage));
    _append_note(note(DRAW_JOINED_NOTE, Json::array({name})));
  } else if (drawn.outcome == "star") {
    applied.star = std::clamp(drawn.star, Stars::base(), Stars::cap());
    // The table keeps entries above the base star; a hero at base has his erased, so absence and
    // base mean the same.
    if (applied.star > Stars::base()) {
      stars[drawn.hero] = applied.star;
    } else {
      stars.erase(drawn.hero);
    }
    _append_note(note(DRAW_STAR_NOTE, Json::array({drawn.named ? note(DRAW_NAMED_NOTE) : Json(""), name, applied.star,
                                                   _opening_name(drawn.hero, applied.star)})));
  } else {
    applied.refund = std::max(0, drawn.refund);
    // The refund is added after the cost was taken. With 150 silver, a cost of 100 and a refund of
    // 40, the purse goes to 50 and ends at 90.
    silver += applied.refund;
    _append_note(note(DRAW_REFUND_NOTE, Json::array({name, applied.refund})));
  }
  return applied;
}

std::string Campaign::recruit_block() const { return Market::recruit_block(renown, rights_used, silver); }

bool Campaign::can_recruit() const { return recruit_block().empty(); }

std::string Campaign::name_block(std::string_view hero_id) const {
  return Market::name_block(hero_id, renown, rights_used, silver, company(), star_map());
}

// Market::pull only picks the result; nothing is spent until apply_draw. nullopt means blocked, no
// hero drawn, or a draw refused, and in each case rights and silver are unchanged.
std::optional<Market::RecruitDraw> Campaign::spend_draw(int64_t seed_value) {
  if (!can_recruit()) return std::nullopt;
  const Market::RecruitDraw drawn = Market::pull(seed_value, company(), star_map());
  if (drawn.hero.empty()) return std::nullopt;
  Market::RecruitDraw applied = apply_draw(drawn);
  if (applied.hero.empty()) return std::nullopt;
  return applied;
}

// The rule is checked again at the moment of spending, so a button shown earlier cannot push
// through a star that has since become blocked. As with spend_draw, nullopt means nothing was
// spent.
std::optional<Market::RecruitDraw> Campaign::spend_name_star(std::string_view hero_id) {
  if (!name_block(hero_id).empty()) return std::nullopt;
  const std::optional<Market::RecruitDraw> named = Market::name_star(hero_id, company(), star_map());
  if (!named) return std::nullopt;
  Market::RecruitDraw applied = apply_draw(*named);
  if (applied.hero.empty()) return std::nullopt;
  return applied;
}

Json Campaign::rights_words() const {
  return note(RIGHTS, Json::array({renown, Market::rights_left(renown, rights_used), rights_used,
                                   Market::next_milestone(renown)}));
}

Json Campaign::costs_words() const {
  return note(COSTS, Json::array({Market::name_rights(Stars::PASSIVE_STAR), Market::name_rights(Stars::ACTIVE_STAR),
                                  Market::recruit_cost()}));
}

Json Campaign::lean_words() const {
  const Market::RoleCounts counts = Market::role_counts(company());
  Json parts = Json::array();
  for (std::string_view role : Market::ROLES) {
    // Roles follow the order of Market::ROLES, and a role nobody in the company fills is still
    // listed, with 0.
    auto it = counts.find(role);
    parts.push_back(note(LEAN_ROLE, Json::array({_role_word(role), it == counts.end() ? 0 : it->second})));
  }
  const Json have = note(LEAN_HAVE, Json::array({TextEntry::join(parts, " · ")}));
  // With no lean configured, the sentence stops at the role counts. Otherwise it adds either that
  // the company is even or which roles the draw leans to.
  if (Market::rules().recruit.role_lean <= 0) return have;
  const std::vector<std::string> leaned = Market::roles_leaned_to(company());
  if (leaned.empty()) return TextEntry::sentences(Json::array({have, note(LEAN_EVEN)}));
  std::vector<Json> words;
  for (const auto& role : leaned) words.push_back(_role_word(role));
  return TextEntry::sentences(Json::array({have, note(LEAN_TOWARD, Json::array({listed(words)}))}));
}

Json Campaign::name_button_text(std::string_view pick) const {
  if (pick.empty()) return note(NAME_ANY);
  const int now = Stars::of(stars, pick);
  if (now >= Stars::cap()) return note(NAME_TOP);
  // The button speaks of the star to be gained, not the one held: for a hero at star 3 it shows
  // the numeral and the rights for star 4. The cap was handled above, so now + 1 does not pass it.
  return note(NAME_NEXT, Json::array({star_numeral(now + 1), Market::name_rights(now + 1)}));
}

Json Campaign::pool_words(std::string_view hero_id) const {
  const HeroDef& hero = Content::heroes().get(hero_id);
  const std::string id(hero_id);
  const Json who = note(POOL_WHO, Json::array({hero_name(hero_id), data_text("D:heroes:" + id + ":nick", hero.nick),
                                               element_name(hero.attack_element), _role_word(hero.role)}));
  // A hero outside the company is shown with both openings he could gain. One inside it sees just
  // the next, or the refund amount once he is at the cap.
  if (!has(company(), hero_id))
    return note(POOL_OUT, Json::array({who, _opening_name(hero_id, Stars::PASSIVE_STAR),
                                       _opening_name(hero_id, Stars::ACTIVE_STAR)}));
  const int now = Stars::of(stars, hero_id);
  if (now >= Stars::cap()) return note(POOL_TOP, Json::array({who, Market::rules().recruit.refund}));
  // If the next star is not PASSIVE_STAR, the active opening is named, so this choice rests on
  // there being two openings.
  const Json next = now + 1 == Stars::PASSIVE_STAR
                        ? note(POOL_PASSIVE, Json::array({_opening_name(hero_id, Stars::PASSIVE_STAR)}))
                        : note(POOL_ACTIVE, Json::array({_opening_name(hero_id, Stars::ACTIVE_STAR)}));
  return note(POOL_NEXT, Json::array({who, star_numeral(now), next}));
}

Json Campaign::recruit_words(const Market::RecruitDraw& drawn) const {
  if (drawn.hero.empty()) return "";
  const Json name = hero_name(drawn.hero);
  if (drawn.outcome == "joined") {
    auto it = xp.find(drawn.hero);
    // The level is read from the campaign's xp, not from the draw, so apply_draw must have run
    // first to give the newcomer his starting experience. Without an entry the level is that of 0
    // experience.
    return note(SAID_JOINED, Json::array({name, Growth::level_for(it == xp.end() ? 0 : it->second)}));
  }
  if (drawn.outcome == "star") {
    const Stars::StarOpening opening = Stars::opened(drawn.hero, drawn.star);
    const bool passive = opening.kind == "passive";
    // The passive's second sentence says what it does; the English text carries no such cut.
    const std::string more = passive && !GameText::is_english() ? _second_sentence(opening.text) : std::string();
    return note(SAID_STAR,
                Json::array({note(drawn.named ? SAID_NAMED : SAID_DRAWN), name, star_numeral(drawn.star),
                             note(passive ? SAID_PASSIVE : SAID_ACTIVE), _opening_name(drawn.hero, drawn.star), more}));
  }
  if (drawn.outcome == "refund") return note(SAID_REFUND, Json::array({name, drawn.refund}));
  return "";
}

// Chooses the resting line by priority: a picked hero first, with the reason if he is blocked;
// then what was last said; then the reason no draw is possible; then the default invitation.
Json Campaign::recruit_resting(const Json& said, std::string_view pick) const {
  if (!pick.empty()) {
    const std::string why = name_block(pick);
    if (why.empty()) return note(RESTING_PICK, Json::array({pool_words(pick)}));
    return note(RESTING_PICK_BLOCKED, Json::array({pool_words(pick), why}));
  }
  // said may be a deferred entry rather than a plain string, so it is rendered to find out whether
  // it holds words. The entry itself is returned, still unworded.
  if (!TextEntry::render(said).empty()) return said;
  if (const std::string why = recruit_block(); !why.empty()) return note(RESTING_BLOCKED, Json::array({why}));
  return TextEntry::message(RESTING.id, Json::array(), true);
}
