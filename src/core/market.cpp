/*
 * Runs two doors of the market: recruiting heroes, by random pull or by name, and buying cards
 * that carry a number of uses. `recruit_block`, `name_block` and `buy_block` give the reason for a
 * refusal, or "" when the deal may go ahead. `pull`, `name_star` and `bought` only compute the
 * outcome and never look at money or recruiting rights, so a caller has to ask the matching block
 * first and book the cost itself. Renown becomes rights through `milestone` and `rights_earned`.
 * State goes in and out by value or const reference; nothing is stored here.
 */
#include "core/market.h"

#include <algorithm>
#include <cmath>

#include "core/content/content.h"
#include "i18n/game_text.h"
#include "platform/base/num.h"
#include "platform/base/rng.h"

namespace Market {

namespace {

bool _contains(const std::vector<std::string>& list, std::string_view id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

int _base_star() { return rules().recruit.base_stars; }
// Never below the base star, so the clamp in `_star_now` cannot get an upside-down range.
int _top_star() { return std::max(rules().recruit.base_stars, rules().recruit.max_stars); }

// A hero absent from the map stands at the base star, and a stored star outside the range is
// pulled into it.
int _star_now(std::string_view hero_id, const StarMap& stars) {
  auto it = stars.find(hero_id);
  int star = it == stars.end() ? _base_star() : it->second;
  return int(num::clamp(star, _base_star(), _top_star()));
}

// The heroes whose roles count: the whole company, or in the demo only those of its pool.
bool _counts_for_roles(std::string_view hero_id) {
  if (!Content::demo_enabled()) return true;
  return _contains(Content::demo().pool, hero_id);
}

bool _is_role(std::string_view role) { return std::find(ROLES.begin(), ROLES.end(), role) != ROLES.end(); }

}  // namespace

Json RecruitDraw::to_json() const {
  Json out = {{"hero", hero}, {"outcome", outcome}, {"star", star}, {"refund", refund}};
  // Rights appear only for a draw made by name; a random pull leaves both keys out.
  if (named) {
    out["named"] = true;
    out["rights"] = rights;
  }
  return out;
}

int ChargeTable::charges(std::string_view card_id) const {
  for (const auto& [id, n] : entries)
    if (id == card_id) return n;
  return 0;
}

Json ChargeTable::to_json() const {
  Json out = Json::object();
  for (const auto& [id, n] : entries) out[id] = n;
  return out;
}

const MarketRules& rules() { return Content::market(); }

bool open(std::string_view door) {
  if (door == "recruit") return rules().recruit.open;
  if (door == "wares") return rules().wares.open;
  return false;
}

std::string currency(std::string_view door) {
  if (door == "recruit") return rules().recruit.currency;
  if (door == "wares") return rules().wares.currency;
  return "silver";
}

bool fit_to_join(std::string_view hero_id) {
  const HeroDef* hero = Content::heroes().find(hero_id);
  return hero && !hero->cards.empty() && hero->skill && hero->ultimate;
}

// Keeps the order of the data and drops repeats, since a repeated id would otherwise be weighed
// twice in `pull`. The order matters there too: the roll walks this list, so reordering it changes
// who a given seed draws.
std::vector<std::string> pool() {
  const auto& ids = Content::demo_enabled() ? Content::demo().pool : rules().recruit.pool;
  std::vector<std::string> out;
  for (const auto& id : ids) {
    if (fit_to_join(id) && !_contains(out, id)) out.push_back(id);
  }
  return out;
}

std::vector<std::string> recruit_pool(const Company& company) {
  std::vector<std::string> out;
  for (const auto& id : pool())
    if (!_contains(company, id)) out.push_back(id);
  return out;
}

int recruit_cost() { return std::max(0, rules().recruit.cost); }

// Each right costs one step more than the last, so the totals are triangular: step 100 gives 100,
// 300, 600, 1000. Working in 128 bits lets the value be compared with INT64_MAX before it is
// narrowed.
int64_t milestone(int64_t n) {
  if (n <= 0) return 0;
  __int128 step = std::max(1, rules().recruit.milestone_step);
  __int128 value = step * n * (n + 1) / 2;
  return value > INT64_MAX ? INT64_MAX : int64_t(value);
}

// The inverse of `milestone`. With step 100 and renown 450 the root of 37 is about 6.08, the guess
// is 2, and the loops confirm it because 300 fits and 600 does not. The second loop also stops at
// a capped milestone, which would otherwise keep passing when renown is INT64_MAX.
int64_t rights_earned(int64_t renown) {
  // Renown of 0 or less ends here, before a negative value could reach the square root.
  if (renown < milestone(1)) return 0;
  int64_t step = std::max(1, rules().recruit.milestone_step);
  // Solve step * n * (n + 1) / 2 <= renown, then settle the float guess exactly.
  auto n = int64_t((std::sqrt(8.0L * static_cast<long double>(renown) / step + 1.0L) - 1.0L) / 2.0L);
  while (n > 0 && milestone(n) > renown) --n;
  while (milestone(n + 1) <= renown && milestone(n + 1) != INT64_MAX) ++n;
  return n;
}

// A negative `used` counts as 0, and using more than was earned leaves 0 rather than a debt.
int64_t rights_left(int64_t renown, int64_t used) {
  return std::max<int64_t>(0, rights_earned(renown) - std::max<int64_t>(0, used));
}

int64_t next_milestone(int64_t renown) { return milestone(rights_earned(renown) + 1); }

bool can_recruit(int64_t renown, int64_t used, int64_t silver, const Company&) {
  return recruit_block(renown, used, silver).empty();
}

// The order of the tests decides which reason is shown when several apply: nobody to recruit, then
// rights, then silver. The company plays no part, because a pull that hits a member still pays out
// a star or a refund.
std::string recruit_block(int64_t renown, int64_t used, int64_t silver) {
  if (!open("recruit") || pool().empty()) return GameText::lookup("G:src/core/market:93:0", "还没有人可招");
  if (rights_left(renown, used) <= 0)
    return GameText::format_id("G:src/core/market:95:0", "声望到 %d 得下一道招贤令", {next_milestone(renown)});
  if (silver < recruit_cost())
    return GameText::format_id("G:src/core/market:97:0", "金银不够，差 %d", {int64_t(recruit_cost()) - silver});
  return "";
}

RoleCounts role_counts(const Company& company) {
  RoleCounts counts;
  // Every role gets an entry first, so `role_lean` and `roles_leaned_to` can use `find` without
  // testing for a miss.
  for (auto role : ROLES) counts[std::string(role)] = 0;
  for (const auto& id : company) {
    if (!_counts_for_roles(id)) continue;
    const HeroDef* hero = Content::heroes().find(id);
    if (hero && _is_role(hero->role)) counts[hero->role] += 1;
  }
  return counts;
}

// Compares the fullest role with this one, each plus 1 so that an empty role does not divide by
// zero. If the fullest has 3 and this one 1, the ratio is 4 / 2 and a lean of 1 gives 2.0. The
// fullest role gets 1.0, and a lean of 0 evens out all roles.
double role_lean(std::string_view role, const Company& company) {
  if (!_is_role(role)) return 1.0;
  RoleCounts counts = role_counts(company);
  int most = 0;
  for (const auto& [r, n] : counts) most = std::max(most, n);
  double lean = std::max(0.0, rules().recruit.role_lean);
  return std::pow(double(most + 1) / double(counts.find(role)->second + 1), lean);
}

std::vector<std::string> roles_leaned_to(const Company& company) {
  RoleCounts counts = role_counts(company);
  std::vector<std::string> out;
  for (auto role : ROLES)
    if (role_lean(role, company) > 1.0) out.emplace_back(role);
  // A stable sort puts the scarcest role first and keeps the ROLES order between roles of equal
  // count.
  std::stable_sort(out.begin(), out.end(), [&](const std::string& a, const std::string& b) {
    return counts.find(a)->second < counts.find(b)->second;
  });
  return out;
}

// Members weigh one flat unit. For newcomers both factors are at least 1, so they never weigh less
// than a member: a new-hero weight of 2 with a role factor of 1.5 gives three units.
int draw_weight(std::string_view hero_id, const Company& company) {
  if (_contains(company, hero_id)) return WEIGHT_UNIT;
  const HeroDef* hero = Content::heroes().find(hero_id);
  double factor = role_lean(hero ? std::string_view(hero->role) : std::string_view(), company);
  double weight_new = std::max(1.0, rules().recruit.weight_new);
  return int(std::max<int64_t>(1, num::round_half_away(weight_new * WEIGHT_UNIT * factor)));
}

// Uses the same weights as `pull`, so the odds shown match the draw. The first row gathers all
// members, including those whose star is full and who would bring a refund. With 100 for members
// and 300 for newcomers of one role, the rows read 0.25 and 0.75. A newcomer whose role has no row
// still counts in the total.
std::vector<std::pair<std::string, double>> draw_odds(const Company& company) {
  std::vector<std::pair<std::string, double>> shares = {{"star", 0.0}};
  for (auto role : ROLES) shares.emplace_back(std::string(role), 0.0);
  int64_t total = 0;
  for (const auto& id : pool()) {
    int w = draw_weight(id, company);
    total += w;
    if (_contains(company, id)) {
      shares[0].second += w;
      continue;
    }
    const HeroDef* hero = Content::heroes().find(id);
    for (auto& [key, share] : shares) {
      if (hero && key == hero->role) share += w;
    }
  }
  if (total > 0)
    for (auto& entry : shares) entry.second /= double(total);
  return shares;
}

RecruitDraw pull(int64_t seed_value, const Company& company, const StarMap& stars) {
  std::vector<std::string> heroes = pool();
  // An empty pool has to leave here: below, the roll needs a total of at least 1 and `back()`
  // needs an element.
  if (heroes.empty()) return {};
  int base = _base_star();
  int top = _top_star();
  std::vector<int> weights;
  int64_t total = 0;
  for (const auto& id : heroes) {
    weights.push_back(draw_weight(id, company));
    total += weights.back();
  }
  Rng rng(seed_hash(Json::array({seed_value, "recruit"})));
  int64_t roll = rng.range(1, total);
  std::string drawn = heroes.back();
  // Subtracts weights until the roll is used up. With weights 100, 300, 100 and a roll of 350, the
  // first hero leaves 250 and the second -50, so the second is drawn.
  for (size_t i = 0; i < heroes.size(); ++i) {
    roll -= weights[i];
    if (roll <= 0) {
      drawn = heroes[i];
      break;
    }
  }
  if (!_contains(company, drawn)) return {drawn, "joined", base, 0};
  int now = _star_now(drawn, stars);
  if (now >= top) return {drawn, "refund", top, std::max(0, rules().recruit.refund)};
  return {drawn, "star", now + 1, 0};
}

// The rules key the rights by the star written as text. A star without an entry gives 0, which
// `name_block` and `name_star` both read as not open to naming.
int name_rights(int star) {
  std::string key = std::to_string(star);
  for (const auto& [k, rights] : rules().recruit.name_rights) {
    if (k == key) return std::max(0, rights);
  }
  return 0;
}

// Membership in the pool and company, then the star, are settled before rights and silver, so a
// hero who cannot be named at all is not refused over a price.
std::string name_block(std::string_view hero_id, int64_t renown, int64_t used, int64_t silver, const Company& company,
                       const StarMap& stars) {
  if (!open("recruit") || !_contains(pool(), hero_id)) return "他不在招贤的名单上";
  if (!_contains(company, hero_id)) return "他还没入伙，只能随机招到";
  int now = _star_now(hero_id, stars);
  if (now >= _top_star()) return "他已是五星";
  int takes = name_rights(now + 1);
  if (takes <= 0) return "这一星不能指名";
  int64_t left = rights_left(renown, used);
  if (left < takes) {
    static const char* const NUMERALS[] = {"", "一", "二", "三", "四", "五"};
    // Example with step 100: 2 rights earned, 1 used and 3 needed leaves 1, so 2 are missing. The
    // renown to reach is `milestone(4)`, 1000, where 4 earned less 1 used makes the 3.
    int64_t short_by = takes - left;
    std::string numeral = NUMERALS[num::clamp(now + 1, 0, 5)];
    return GameText::format_id("G:src/core/market:161:0", "升%s星要 %d 道招贤令，还差 %d 道（声望到 %d 再得一道）",
                               {numeral, int64_t(takes), short_by, milestone(rights_earned(renown) + short_by)});
  }
  if (silver < recruit_cost())
    return GameText::format_id("G:src/core/market:163:0", "金银不够，差 %d", {int64_t(recruit_cost()) - silver});
  return "";
}

// Repeats the membership and star tests of `name_block`, but not those for an open door, rights or
// silver. The rights it took are returned in the draw for the caller to book.
std::optional<RecruitDraw> name_star(std::string_view hero_id, const Company& company, const StarMap& stars) {
  if (!_contains(pool(), hero_id) || !_contains(company, hero_id)) return std::nullopt;
  int now = _star_now(hero_id, stars);
  if (now >= _top_star()) return std::nullopt;
  int takes = name_rights(now + 1);
  if (takes <= 0) return std::nullopt;
  return RecruitDraw{std::string(hero_id), "star", now + 1, 0, true, takes};
}

// --- wares ---

std::vector<std::string> stock() {
  std::vector<std::string> out;
  const auto& cards = rules().wares.cards;
  for (size_t i = 0; i < cards.size(); ++i) {
    const std::string& id = cards.ids()[i];
    // A ware is sold only if its card exists in the content and it brings at least one use.
    if (Content::cards().contains(id) && cards[i].uses > 0) out.push_back(id);
  }
  return out;
}

// An id that is no ware costs 0, so the price alone does not show that something is for sale;
// `buy_block` asks `stock` first.
int price_of(std::string_view card_id) {
  const WareDef* ware = rules().wares.cards.find(card_id);
  return ware ? std::max(0, ware->price) : 0;
}

int uses_of(std::string_view card_id) {
  const WareDef* ware = rules().wares.cards.find(card_id);
  return ware ? std::max(0, ware->uses) : 0;
}

int max_uses() { return std::max(1, rules().wares.max_uses); }

bool can_buy(int64_t purse, std::string_view card_id, const ChargeTable& charges) {
  return buy_block(purse, card_id, charges).empty();
}

// A purchase has to fit whole. With a limit of 5, holding 3 and buying 3 more uses is refused, not
// cut down to 2.
std::string buy_block(int64_t purse, std::string_view card_id, const ChargeTable& charges) {
  if (!open("wares") || !_contains(stock(), card_id)) return "不卖";
  if (int64_t(charges.charges(card_id)) + uses_of(card_id) > max_uses())
    return GameText::format_id("G:src/core/market:213:0", "已经攒满 %d 次", {int64_t(max_uses())});
  if (purse < price_of(card_id))
    return GameText::format_id("G:src/core/market:215:0", "金银不够，差 %d", {int64_t(price_of(card_id)) - purse});
  return "";
}

ChargeTable bought(const ChargeTable& charges, std::string_view card_id) {
  ChargeTable out = charges;
  const int uses = uses_of(card_id);
  // Never past the most one may hold: the purchase is refused, whatever the caller checked.
  if (uses <= 0 || int64_t(charges.charges(card_id)) + uses > max_uses()) return out;
  // Adds to the existing entry so that a card keeps a single one: `charges` and `spent` look no
  // further than the first match.
  for (auto& [id, n] : out.entries) {
    if (id == card_id) {
      n += uses;
      return out;
    }
  }
  out.entries.emplace_back(std::string(card_id), uses);
  return out;
}

// Each play costs one use, so a card listed twice loses two. Cards without an entry are passed
// over, and an entry goes when its last use does.
ChargeTable spent(const ChargeTable& charges, const std::vector<std::string>& played) {
  ChargeTable out = charges;
  for (const auto& card : played) {
    auto it = std::find_if(out.entries.begin(), out.entries.end(), [&](const auto& e) { return e.first == card; });
    if (it == out.entries.end()) continue;
    if (--it->second <= 0) out.entries.erase(it);
  }
  return out;
}

// A card enters the deck once, however many uses are left on it.
std::vector<std::string> deck_cards(const ChargeTable& charges) {
  std::vector<std::string> out;
  for (const auto& [id, n] : charges.entries) {
    if (n > 0 && Content::cards().contains(id)) out.push_back(id);
  }
  return out;
}

ChargeTable charges_from(const Json& saved) {
  ChargeTable out;
  if (!saved.is_object()) return out;
  for (auto it = saved.begin(); it != saved.end(); ++it) {
    // Skips entries that are not numbers or name no known card, so one bad entry does not lose the
    // rest of the table.
    if (!it.value().is_number() || !Content::cards().contains(it.key())) continue;
    // A count past what one may hold is cut to it.
    int64_t n = json::as_int(it.value());
    if (n > 0) out.entries.emplace_back(it.key(), int(std::min<int64_t>(n, max_uses())));
  }
  return out;
}

}  // namespace Market
