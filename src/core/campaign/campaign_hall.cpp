// The hall's sentences: the count line and the rows of a hero's words.
#include "core/campaign/campaign.h"
#include "core/campaign/campaign_texts.h"
#include "core/content/content.h"

using namespace campaign_text;

// Builds the hall's texts from the company, the star table and the hero content without changing
// the campaign. The count line adds how many heroes can still be recruited when the recruit market
// is open and its pool is not empty. hall_words builds a hero's rows in a fixed order: skill,
// ultimate, passive, active, signature cards. Parts the hero lacks give no row, and an unknown
// hero gives an empty list.
Json Campaign::hall_count_words() const {
  const std::vector<std::string> everyone = company();
  Json more = "";
  if (Market::open("recruit")) {
    const size_t left = Market::recruit_pool(everyone).size();
    if (left > 0) more = note(HALL_MORE, Json::array({int64_t(left)}));
  }
  return note(HALL_COUNT, Json::array({int64_t(everyone.size()), more}));
}

std::vector<HallWord> Campaign::hall_words(std::string_view hero_id) const {
  std::vector<HallWord> rows;
  const HeroDef* hero = Content::heroes().find(hero_id);
  if (!hero) return rows;
  const std::string field = "D:heroes:" + std::string(hero_id) + ":";
  auto data = [&](const std::string& path, const std::string& chinese) { return data_text(field + path, chinese); };
  const int star = Stars::of(stars, hero_id);
  if (hero->skill)
    rows.push_back({note(WORD_SKILL), data("skill.name", hero->skill->name),
                    note(SKILL_TEXT, Json::array({hero->skill->cost, data("skill.text", hero->skill->text)})), true,
                    "skill"});
  if (hero->ultimate)
    rows.push_back({note(WORD_ULTIMATE), data("ultimate.name", hero->ultimate->name),
                    note(ULTIMATE_TEXT, Json::array({data("ultimate.text", hero->ultimate->text)})), true, "ultimate"});
  const Json& unlocks = Stars::unlocks(hero_id);
  const std::string passive(Stars::PASSIVE), active(Stars::ACTIVE);
  if (unlocks.contains(passive)) {
    const Stars::StarOpening opening = Stars::opened(hero_id, Stars::PASSIVE_STAR);
    // A passive not yet reached still gets its row, with a locked prefix and a false flag. The
    // text path spells out star 4 while the opening is fetched by PASSIVE_STAR, so both must mean
    // the same star; the active row below pairs 5 with ACTIVE_STAR likewise.
    const bool reached = star >= Stars::PASSIVE_STAR;
    rows.push_back({note(WORD_PASSIVE), data("stars.4.name", opening.name),
                    note(PASSIVE_TEXT,
                         Json::array({reached ? Json("") : note(PASSIVE_LOCKED), data("stars.4.text", opening.text)})),
                    reached, "passive"});
  }
  if (unlocks.contains(active)) {
    const Stars::StarOpening opening = Stars::opened(hero_id, Stars::ACTIVE_STAR);
    const bool reached = star >= Stars::ACTIVE_STAR;
    const int cost = hero->active ? hero->active->cost : 0;
    rows.push_back({note(WORD_ACTIVE), data("stars.5.name", opening.name),
                    note(ACTIVE_TEXT, Json::array({reached ? Json("") : note(ACTIVE_LOCKED), cost,
                                                   data("stars.5.text", opening.text)})),
                    reached, "active"});
  }
  std::vector<Json> cards;
  for (const std::string& card : hero->cards) {
    const CardDef* def = Content::cards().find(card);
    // A card counts as a signature when the content knows it and its own hero field names this
    // hero, so other cards in his list are neither counted nor named.
    if (def && def->hero == hero->id) cards.push_back(card_name(card));
  }
  if (!cards.empty())
    rows.push_back({note(WORD_SIGNATURE), note(SIGNATURE_COUNT, Json::array({int64_t(cards.size())})),
                    note(SIGNATURE_TEXT, Json::array({listed(cards)})), true, "signature"});
  return rows;
}
