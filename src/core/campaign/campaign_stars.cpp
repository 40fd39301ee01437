// The seven-star outlook: which element kinds the chosen three can light, asked of a throw-away
// engine, and which heroes of the company could bring a missing kind.
#include <algorithm>
#include <set>

#include "core/campaign/campaign.h"
#include "core/campaign/campaign_reads.h"
#include "core/content/content.h"
#include "core/elements.h"

namespace {

// Fixed, so asking again with the same company, pack and stage starts the trial from the same
// seed.
constexpr int64_t OUTLOOK_SEED = 1;

bool _sure(const StarSource& source) {
  return std::find(Campaign::STAR_SURE.begin(), Campaign::STAR_SURE.end(), source.what) != Campaign::STAR_SURE.end();
}

}  // namespace

// Gives an empty outlook unless exactly three are chosen, the road has a stage, the trial starts
// and side 0 has a seven-star rule. An empty result therefore means no answer, not that no kind
// can be lit.
StarOutlook Campaign::star_outlook(const std::vector<std::string>& chosen) const {
  const int size = road_size();
  if (chosen.size() != 3 || size == 0) return {};
  // Clamped because node_index may stand past the last stage: with 5 stages, an index of 5 asks
  // about stage 4.
  const std::string stage = stage_at(std::clamp(node_index, 0, size - 1));
  const Json pack = {
      {"cards", pool},
      {"boons", boons.to_json()},
      {"limited", Market::deck_cards(charges)},
      {"stars", campaign_read::stars_json(stars)},
  };
  Battle trial;
  if (!trial.start(stage, chosen, OUTLOOK_SEED, Json::object(), pack) || trial.seven_rule(0).empty()) return {};
  const auto sources = trial.star_sources(0);
  StarOutlook outlook;
  for (const auto& kind : Elements::all()) {
    std::vector<StarSource> sure, drawn;
    if (auto it = sources.find(kind); it != sources.end())
      for (const StarSource& source : it->second) (_sure(source) ? sure : drawn).push_back(source);
    if (!sure.empty())
      outlook.own.push_back(kind);
    else if (!drawn.empty())
      outlook.cards.push_back(kind);
    else
      outlook.none.push_back(kind);
    // Sure sources hide drawn ones: one sure and two drawn put the kind in own and list just the
    // sure one here. A kind in none still gets an entry, with an empty list.
    outlook.by[kind] = sure.empty() ? drawn : sure;
  }
  return outlook;
}

std::vector<std::string> Campaign::star_bringers(std::string_view kind, const std::vector<std::string>& chosen) const {
  std::vector<std::string> names;
  for (const auto& id : company()) {
    if (std::find(chosen.begin(), chosen.end(), id) != chosen.end()) continue;
    const HeroDef& hero = Content::heroes().get(id);
    const std::string blow = blow_element(hero.attack_element);
    // Starts with the blow's own element, so a hero with neither skill nor ultimate can still
    // bring that kind.
    std::set<std::string> kinds = {blow};
    if (hero.skill)
      for (const auto& named : Battle::kinds_named(hero.skill->raw, blow)) kinds.insert(named);
    if (hero.ultimate)
      for (const auto& named : Battle::kinds_named(hero.ultimate->raw, blow)) kinds.insert(named);
    if (kinds.count(std::string(kind))) names.push_back(hero.name);
  }
  return names;
}
