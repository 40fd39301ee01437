// Rewards: a finished battle turned into renown, silver and experience, paid through labelled
// lines that the result screen counts up one by one. Plain functions: `compute` reads the
// engine's state and the reward rules and changes nothing; labels are stored in Chinese and
// worded by `display_label` when shown.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/battle/battle.h"
#include "core/content/records.h"
#include "core/loot.h"
#include "platform/base/json.h"

struct RewardLine {
  std::string label;  // Chinese
  int renown = 0;
  int silver = 0;
  int xp = 0;
  std::vector<std::string> captured_ids;  // the capture line only
  bool hard = false;                      // the hard victory line only
  bool replay = false;                    // the first line of a replay only
  bool operator==(const RewardLine&) const = default;
  Json to_json() const;
};

struct BattleReward {
  bool won = false;
  std::vector<RewardLine> lines;
  int renown = 0;
  int silver = 0;
  int xp = 0;
  std::vector<std::string> fielded;
  bool grounded = false;
  std::vector<std::string> limited_played;
  std::optional<bool> fled;        // set once the battle is over
  std::optional<int> duel_result;  // set once the battle is over
  std::optional<bool> hard_win;    // set after a won hard battle the enemy did not flee
  bool replay = false;
  std::optional<Loot::LootDrop> loot;  // added by the result screen
  Json to_json() const;
};

namespace Rewards {

// The longest capture label, in characters, that still names the captured heroes.
inline constexpr int CAPTURE_LINE = 8;

// Each fixed Chinese label with its text id.
const std::vector<std::pair<std::string_view, std::string_view>>& LABEL_IDS();

BattleReward compute(const Battle& battle);
// The stage's reward on the hard setting: renown and silver times 1 + the hard setting's
// reward share, rounded half away from zero; experience unchanged.
RewardAmounts hard_pay(const RewardAmounts& amount);
// A line of a replay: each key above 0 cut to its replay share, rounded down.
RewardAmounts replay_cut(const RewardAmounts& amount);
// The win line of a stage as `compute` pays it (hard, then replay), before any other line.
RewardAmounts win_pay(const RewardAmounts& stage_reward, bool hard, bool replay);
// Appends a line with the amounts (unless all are 0 and not `always`) and adds them up.
void _add(BattleReward& reward, std::string_view label, const RewardAmounts& amount, bool always = false,
          const std::vector<std::string>& captured = {});
// The line's label in the current language, fitted to `width` pixels as `text_width` measures.
std::string display_label(const RewardLine& line, const std::function<int(std::string_view)>& text_width, int width);

}  // namespace Rewards
