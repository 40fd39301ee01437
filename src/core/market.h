// Market: the two doors of the market, as plain functions over the market data. The recruit
// door draws heroes by weight for recruit rights earned at renown milestones (leaning toward
// roles the company lacks) or names a company hero's next star; the wares door sells charges
// of limited-use cards. Every draw uses a fresh generator seeded from the caller's seed and
// a purpose tag; nothing here keeps state, and tables come back as changed copies.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/content/records.h"
#include "platform/base/json.h"

namespace Market {

inline constexpr std::array<std::string_view, 4> ROLES = {"damage", "control", "tank", "healer"};
inline constexpr int WEIGHT_UNIT = 12;

using Company = std::vector<std::string>;
// A hero's star by hero id; a hero missing here stands at the base star.
using StarMap = std::map<std::string, int, std::less<>>;
// Company heroes per role, for the four roles.
using RoleCounts = std::map<std::string, int, std::less<>>;

// The outcome of a draw or of naming a star.
struct RecruitDraw {
  std::string hero;     // "" when the pool is empty
  std::string outcome;  // "joined", "star" or "refund"; "" when the pool is empty
  int star = 0;
  int refund = 0;
  bool named = false;
  int rights = 0;  // named stars only
  bool operator==(const RecruitDraw&) const = default;
  Json to_json() const;
};

// Card id to charges left (each above 0), in the order the cards were first bought.
struct ChargeTable {
  std::vector<std::pair<std::string, int>> entries;
  int charges(std::string_view card_id) const;
  bool operator==(const ChargeTable&) const = default;
  Json to_json() const;
};

const MarketRules& rules();
// "recruit" or "wares": whether that door is open.
bool open(std::string_view door);
std::string currency(std::string_view door);

// --- recruiting ---
bool fit_to_join(std::string_view hero_id);
// The recruit pool (the demo's in the demo edition): heroes fit to join, each once, in order.
std::vector<std::string> pool();
std::vector<std::string> recruit_pool(const Company& company);
int recruit_cost();
int64_t milestone(int64_t n);
int64_t rights_earned(int64_t renown);
int64_t rights_left(int64_t renown, int64_t used);
int64_t next_milestone(int64_t renown);
bool can_recruit(int64_t renown, int64_t used, int64_t silver, const Company& company = {});
// Why no draw is possible now; "" when one is.
std::string recruit_block(int64_t renown, int64_t used, int64_t silver);
RoleCounts role_counts(const Company& company);
double role_lean(std::string_view role, const Company& company);
std::vector<std::string> roles_leaned_to(const Company& company);
int draw_weight(std::string_view hero_id, const Company& company);
// Shares of the total draw weight: "star" for company heroes, then each role for new heroes.
std::vector<std::pair<std::string, double>> draw_odds(const Company& company);
RecruitDraw pull(int64_t seed_value, const Company& company, const StarMap& stars);
// Rights needed to name that star; 0 when it cannot be named.
int name_rights(int star);
std::string name_block(std::string_view hero_id, int64_t renown, int64_t used, int64_t silver, const Company& company,
                       const StarMap& stars);
// Naming the hero's next star; nullopt when it cannot be named (rights and silver unchecked).
std::optional<RecruitDraw> name_star(std::string_view hero_id, const Company& company, const StarMap& stars);

// --- wares ---
std::vector<std::string> stock();
int price_of(std::string_view card_id);
int uses_of(std::string_view card_id);
int max_uses();
bool can_buy(int64_t purse, std::string_view card_id, const ChargeTable& charges = {});
std::string buy_block(int64_t purse, std::string_view card_id, const ChargeTable& charges = {});
// The ware's uses added; the table unchanged when that would pass `max_uses`.
ChargeTable bought(const ChargeTable& charges, std::string_view card_id);
// One charge spent per play (repeats count); spent-out cards leave the table.
ChargeTable spent(const ChargeTable& charges, const std::vector<std::string>& played);
std::vector<std::string> deck_cards(const ChargeTable& charges);
// A clean table from anything a save holds: known cards above 0, each cut to `max_uses`.
ChargeTable charges_from(const Json& saved);

}  // namespace Market
