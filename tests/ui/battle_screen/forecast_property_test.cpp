// The attack forecast against the engine itself: on two hundred seeded small states of plain
// troops, one legal attack each is struck on restored copies with each d20 forced in turn. The share
// of rolls that hit or crit is the forecast chance, every plain hit's damage (after the camp's
// ward) lies in the forecast range, and so does every counter that hits or grazes.
#include <regex>
#include <string>
#include <vector>

#include "core/battle/combat_fixture.h"
#include "platform/base/rng.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/battle_screen_test_access.h"

namespace {

class ForecastProperty : public CombatFixture {
 protected:
  // A plain troop with numbers drawn from the generator.
  static UnitRecord drawn(Rng& rng, const std::string& name) {
    UnitRecord unit = plain(name);
    unit.ac = static_cast<int>(rng.range(6, 18));
    unit.atk = static_cast<int>(rng.range(0, 7));
    unit.dmg = DiceSpec{static_cast<int>(rng.range(1, 2)), static_cast<int>(rng.range(3, 8)),
                        static_cast<int>(rng.range(0, 2))};
    unit.hp = unit.max_hp = 40;
    const std::vector<std::string>& kinds = Content::elements().order;
    unit.element = kinds[static_cast<size_t>(rng.range(0, static_cast<int64_t>(kinds.size()) - 1))];
    const int64_t reach = rng.range(0, 2);
    if (reach == 1) unit.keywords = {"ranged"};
    if (reach == 2) unit.keywords = {"reach"};
    const int64_t stance = rng.range(0, 5);
    if (stance == 0) unit.broken = 1;
    if (stance == 1) unit.steady = 1;
    return unit;
  }
  struct Range {
    int low = 0, high = -1;
    bool holds(int amount) const { return amount >= low && amount <= high; }
  };
  static std::vector<BattleEvent> since(const Battle& after, size_t before) {
    const auto& all = after.events();
    return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
  }
};

TEST_F(ForecastProperty, ChanceAndRangesMatchEveryForcedRoll) {
  const std::regex strike(R"(命中 (\d+)% 伤 (\d+)~(\d+))");
  const std::regex answer(R"((反击|还射) (\d+)~(\d+))");
  BattleScreen screen;
  int attacks = 0;
  begin("depth");
  const BattleState empty = state;
  for (int64_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    Rng rng(static_cast<uint64_t>(seed));
    state = empty;
    for (int side : {0, 1})
      for (const char* row : {"front", "back"})
        for (int col = 0; col < 3; ++col)
          if (rng.range(0, 2) > 0) put(side, row, col, drawn(rng, std::to_string(side) + row + std::to_string(col)));
    load();
    const BattleState start = battle.snapshot();
    BattleScreenTestAccess::battle(screen) = battle;
    // One legal attack of the state, picked by the generator (each costs twenty strikes).
    std::vector<Command> legal;
    for (const Command& option : battle.legal_commands())
      if (json::str(option, "kind") == "attack") legal.push_back(option);
    if (legal.empty()) continue;
    {
      const Command& option = legal[static_cast<size_t>(rng.range(0, static_cast<int64_t>(legal.size()) - 1))];
      const std::string words = BattleScreenTestAccess::_preview(screen, option);
      std::smatch found;
      ASSERT_TRUE(std::regex_search(words, found, strike)) << words;
      const int chance = std::stoi(found[1]);
      const Range blow{std::stoi(found[2]), std::stoi(found[3])};
      Range counter;
      std::smatch answered;
      if (std::regex_search(words, answered, answer)) counter = {std::stoi(answered[2]), std::stoi(answered[3])};
      ++attacks;
      int landed = 0;
      for (int d = 1; d <= 20; ++d) {
        Battle copy;
        copy.restore(start);
        copy.force_rolls(Json::array({d, 21 - d}));
        const size_t before = copy.events().size();
        ASSERT_TRUE(copy.apply(option).ok) << words;
        const std::vector<BattleEvent> events = since(copy, before);
        std::string tier;
        int struck = 0;
        for (size_t i = 0; i < events.size(); ++i) {
          const BattleEvent& e = events[i];
          const std::string kind = json::str(e, "e");
          if (kind == "attack" && tier.empty()) {
            tier = json::str(e, "tier");
            struck = static_cast<int>(json::integer(e, "target"));
          }
          if (kind == "damage" && tier == "hit" && static_cast<int>(json::integer(e, "unit")) == struck &&
              json::str(e, "why") != "counter") {
            const int amount = static_cast<int>(json::integer(e, "amount"));
            EXPECT_TRUE(blow.holds(amount)) << words << " d" << d << " dealt " << amount;
            struck = -1;  // the first damage of the blow only
          }
          if (kind == "counter" && !json::boolean(e, "held")) {
            const std::string answer_tier = json::str(e, "tier");
            if (answer_tier == "hit" || answer_tier == "graze") {
              const int amount = static_cast<int>(json::integer(e, "amount"));
              EXPECT_TRUE(counter.holds(amount)) << words << " d" << d << " answered " << amount;
            }
          }
        }
        landed += tier == "hit" || tier == "crit";
      }
      EXPECT_EQ(landed * 5, chance) << words;
    }
  }
  EXPECT_GT(attacks, 150);
}

}  // namespace
