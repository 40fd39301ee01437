/*
 * A finished battle becomes a list of reward lines whose sums are the totals. `compute` pays the
 * victory or defeat line first, then the extras for duel, captures and unhurt heroes, and for a
 * replay cuts every line at the end. `_add` is the one way lines enter, which keeps the totals in
 * step with them. The stored labels are Chinese and also serve as lookup keys: `display_label`
 * finds the text id from the label, so a label changed in `compute` must change in the table too.
 */
#include "core/rewards.h"

#include <algorithm>

#include "core/content/content.h"
#include "i18n/game_text.h"
#include "platform/base/num.h"
#include "platform/base/text_util.h"

namespace {

// Must match the prefix `compute` puts on a replay's first line, because `display_label` strips it
// by exact comparison.
constexpr std::string_view REPLAY_PREFIX = "重打 · ";

// Fractions are dropped toward zero: 15 at a share of 0.5 pays 7.
RewardAmounts _scaled_cut(const RewardAmounts& a, double share) {
  return {int(num::trunc_real(a.renown * share)), int(num::trunc_real(a.silver * share)),
          int(num::trunc_real(a.xp * share))};
}

std::string _hard_name() { return Content::hard_rules().name.empty() ? "恶战" : Content::hard_rules().name; }

}  // namespace

Json RewardLine::to_json() const {
  Json out = {{"label", label}, {"renown", renown}, {"silver", silver}, {"xp", xp}};
  if (!captured_ids.empty()) out["captured_ids"] = captured_ids;
  if (hard) out["hard"] = true;
  if (replay) out["replay"] = true;
  return out;
}

// The optional fields are written only when set, so a reader can tell "not decided" from false or
// 0.
Json BattleReward::to_json() const {
  Json out = {{"won", won}, {"lines", Json::array()}, {"renown", renown},     {"silver", silver},
              {"xp", xp},   {"fielded", fielded},     {"grounded", grounded}, {"limited_played", limited_played}};
  for (const auto& line : lines) out["lines"].push_back(line.to_json());
  if (fled) out["fled"] = *fled;
  if (duel_result) out["duel_result"] = *duel_result;
  if (hard_win) out["hard_win"] = *hard_win;
  if (replay) out["replay"] = true;
  if (loot) out["loot"] = loot->to_json();
  return out;
}

namespace Rewards {

namespace {

// Each fixed label beside its text id.
constexpr std::pair<std::string_view, std::string_view> LABEL_TEXTS[] = {
    {"G:src/core/rewards:38:0", "敌将逃走"},     {"G:src/core/rewards:45:0", "得胜"},
    {"G:src/core/rewards:51:0", "绝地反击"},     {"G:src/core/rewards:51:1", "阵前扬威"},
    {"G:src/core/rewards:76:0", "骄兵必败"},     {"G:src/core/rewards:62:0", "全军无人负伤"},
    {"G:src/core/rewards:65:0", "主帅毫发无伤"}, {"G:src/core/rewards:68:0", "全身而退"},
    {"G:src/core/rewards:70:0", "速败"},         {"G:src/core/rewards:72:0", "虽败犹战"},
};

}  // namespace

// Turns the table's pairs around to label first, id second. Built once, on the first call.
const std::vector<std::pair<std::string_view, std::string_view>>& LABEL_IDS() {
  static const std::vector<std::pair<std::string_view, std::string_view>> ids = [] {
    std::vector<std::pair<std::string_view, std::string_view>> out;
    for (const auto& [id, label] : LABEL_TEXTS) out.emplace_back(label, id);
    return out;
  }();
  return ids;
}

namespace {

// An empty result means the label is not a fixed one, such as a line named after captured heroes.
std::string_view _label_id(std::string_view label) {
  for (const auto& [text, id] : LABEL_IDS())
    if (text == label) return id;
  return {};
}

}  // namespace

void _add(BattleReward& reward, std::string_view label, const RewardAmounts& amount, bool always,
          const std::vector<std::string>& captured) {
  // An all-zero line is dropped silently, so callers that go on to touch the new line compare the
  // line count first.
  if (amount.renown == 0 && amount.silver == 0 && amount.xp == 0 && !always) return;
  RewardLine line;
  line.label = std::string(label);
  line.renown = amount.renown;
  line.silver = amount.silver;
  line.xp = amount.xp;
  line.captured_ids = captured;
  reward.lines.push_back(std::move(line));
  reward.renown += amount.renown;
  reward.silver += amount.silver;
  reward.xp += amount.xp;
}

BattleReward compute(const Battle& battle) {
  const BattleState& state = battle.state();
  BattleReward reward;
  reward.fielded = state.fielded;
  reward.limited_played = state.limited_played;
  // A battle not yet over yields only who was fielded and which limited cards were played; the
  // optional results stay unset.
  if (!state.started() || state.phase != "over") return reward;

  const RewardRules& rules = Content::reward_rules();
  const EncounterDef& encounter = Content::encounters().get(state.encounter);
  // Two turns make a round: turns 1 and 2 give round 1, turn 5 gives round 3.
  int rounds = int((state.turn + 1) / 2);
  reward.won = state.winner == 0;
  bool fled = state.reason == "fled";
  reward.fled = fled;
  int duel = battle.duel_record();
  reward.duel_result = 0;

  if (reward.won) {
    RewardAmounts paid = encounter.reward;
    // Flight is tested before the hard setting, so a hard battle the enemy fled pays the fled
    // share of the plain reward and leaves `hard_win` unset.
    if (fled) {
      paid = _scaled_cut(encounter.reward, rules.fled);
      _add(reward, "敌将逃走", paid);
    } else if (state.hard) {
      paid = hard_pay(encounter.reward);
      reward.hard_win = !state.replay;
      size_t before = reward.lines.size();
      _add(reward, format_text("%s得胜", {_hard_name()}), paid);
      // If the line was dropped for being all zero, the list is still empty here and `back()`
      // would be invalid.
      if (reward.lines.size() > before) reward.lines.back().hard = true;
    } else {
      _add(reward, "得胜", paid);
    }
    // The bonus is a share of `paid`, so it follows the fled cut or the hard raise. A negative
    // record in a won battle counts as a comeback. `duel_result` stays 0 when the bonus comes to
    // nothing and no line is added.
    if (duel != 0) {
      size_t before = reward.lines.size();
      if (duel < 0)
        _add(reward, "绝地反击", _scaled_cut(paid, rules.duel_comeback));
      else
        _add(reward, "阵前扬威", _scaled_cut(paid, rules.duel_won));
      if (reward.lines.size() > before) reward.duel_result = duel;
    }
    const auto& captured = state.sides[0].captured;
    if (!captured.empty()) {
      std::vector<std::string> names;
      for (const auto& id : captured) names.push_back(Content::heroes().get(id).name);
      std::string joined;
      for (size_t i = 0; i < names.size(); ++i) joined += (i ? "、" : "") + names[i];
      // Length is counted in characters, not bytes. The opening word takes 2, so two names of 2
      // with a separator make 7 and fit, while two names of 3 make 9 and give way to the head
      // count.
      std::string label = "活捉" + joined;
      if (utf8_text::length(label) > size_t(CAPTURE_LINE))
        label = format_text("活捉 %d 人", {int64_t(captured.size())});
      int n = int(captured.size());
      // Paid per captured hero. The ids go along so that `display_label` can word the names again
      // in another language.
      _add(reward, label, {rules.capture.renown * n, rules.capture.silver * n, rules.capture.xp * n}, false, captured);
    }
    if (state.sides[0].wounded.empty() && state.sides[0].fell.empty()) _add(reward, "全军无人负伤", rules.no_wounded);
    const UnitRecord* leader = battle.leader_unit(0);
    if (leader && leader->hp >= leader->max_hp) _add(reward, "主帅毫发无伤", rules.leader_unhurt);
  } else {
    if (fled)
      _add(reward, "全身而退", rules.loss);
    else if (rounds <= rules.quick_loss_rounds)
      _add(reward, "速败", rules.quick_loss);
    else
      _add(reward, "虽败犹战", rules.loss);
    if (duel > 0) {
      // `always` keeps this line visible even when the rules set no amount, since the grounding
      // needs its explanation.
      _add(reward, "骄兵必败", rules.duel_proud.value_or(RewardAmounts{}), true);
      reward.grounded = true;
    }
  }

  // Totals are summed again from the cut lines, so they equal what the lines show. At a share of
  // 0.5, two lines of 3 pay 1 + 1 = 2, where cutting the total of 6 would give 3.
  if (state.replay) {
    reward.renown = reward.silver = reward.xp = 0;
    for (auto& line : reward.lines) {
      const RewardAmounts cut = replay_cut({line.renown, line.silver, line.xp});
      line.renown = cut.renown;
      line.silver = cut.silver;
      line.xp = cut.xp;
      reward.renown += line.renown;
      reward.silver += line.silver;
      reward.xp += line.xp;
    }
    if (!reward.lines.empty()) {
      reward.lines.front().replay = true;
      reward.lines.front().label = format_text("重打 · %s", {reward.lines.front().label});
    }
    reward.replay = true;
  }
  return reward;
}

RewardAmounts hard_pay(const RewardAmounts& amount) {
  // With a reward share of 0.5, 15 silver becomes 22.5 and is paid as 23.
  const double factor = 1.0 + Content::hard_rules().reward;
  return {int(num::round_half_away(amount.renown * factor)), int(num::round_half_away(amount.silver * factor)),
          amount.xp};
}

RewardAmounts replay_cut(const RewardAmounts& amount) {
  const RewardRules& rules = Content::reward_rules();
  // Only gains shrink; a negative amount, such as a penalty, stays whole in a replay.
  auto cut = [](int value, double share) { return value > 0 ? int(num::floor_real(value * share)) : value; };
  return {cut(amount.renown, rules.replay_renown), cut(amount.silver, rules.replay_silver),
          cut(amount.xp, rules.replay_xp)};
}

RewardAmounts win_pay(const RewardAmounts& stage_reward, bool hard, bool replay) {
  // The order matters because each step rounds. With both shares at 0.5, 5 becomes 8 and then 4;
  // cutting first would give 2 and then 3.
  RewardAmounts paid = hard ? hard_pay(stage_reward) : stage_reward;
  return replay ? replay_cut(paid) : paid;
}

std::string display_label(const RewardLine& line, const std::function<int(std::string_view)>& text_width, int width) {
  if (!GameText::is_english()) return line.label;
  auto wrap_replay = [&](const std::string& said) {
    return line.replay ? GameText::format_id("G:src/core/rewards:91:0", "重打 · %s", {said}) : said;
  };
  // Without a measuring function every text counts as fitting.
  auto fits = [&](const std::string& text) { return !text_width || text_width(text) <= width; };
  if (line.captured_ids.empty()) {
    std::string raw = line.label;
    // The fixed labels are stored without the prefix, so it has to come off before the lookup;
    // `wrap_replay` puts the translated one back.
    if (line.replay && raw.rfind(REPLAY_PREFIX, 0) == 0) raw = raw.substr(REPLAY_PREFIX.size());
    std::string said;
    if (line.hard) {
      said = GameText::format_id("G:src/core/rewards:43:0", "%s得胜",
                                 {GameText::lookup("D:encounters:hard.name", _hard_name())});
    } else if (std::string_view id = _label_id(raw); !id.empty()) {
      said = GameText::lookup(id, raw);
    } else {
      said = GameText::data_value(raw);
    }
    std::string told = wrap_replay(said);
    // A hard victory that is too wide gets a second wording of the setting's name, which is
    // returned without measuring again.
    if (line.hard && !fits(told)) {
      said = GameText::format_id("G:src/core/rewards:43:0", "%s得胜",
                                 {GameText::lookup("G:src/ui/main:738:0", _hard_name())});
      told = wrap_replay(said);
    }
    return told;
  }
  std::vector<std::string> names;
  for (const auto& id : line.captured_ids) names.push_back(Content::hero_text(id, "name"));
  // Names are listed when they fit the width; otherwise only the number of captives is told.
  std::string named = wrap_replay(GameText::lookup("G:src/core/rewards:59:0", "活捉") + GameText::list_text(names));
  if (fits(named)) return named;
  return wrap_replay(
      GameText::format_id("G:src/core/rewards:65:0:v0510", "活捉 %d 人", {int64_t(line.captured_ids.size())}));
}

}  // namespace Rewards
