// The road: flattened stages, chapters, the target of the next battle, the hard setting and
// what a win pays.
#include <algorithm>

#include "core/campaign/campaign.h"
#include "core/campaign/campaign_texts.h"
#include "core/content/content.h"
#include "core/rewards.h"

std::vector<std::string> Campaign::road() {
  std::vector<std::string> out;
  for (const ChapterDef& chapter : Content::road())
    for (const auto& stage : chapter.stages) out.push_back(stage);
  return out;
}

int Campaign::road_size() {
  int size = 0;
  for (const ChapterDef& chapter : Content::road()) size += int(chapter.stages.size());
  return size;
}

bool Campaign::on_road(int index) { return index >= 0 && index < road_size(); }

std::string Campaign::stage_at(int index) { return on_road(index) ? road()[size_t(index)] : ""; }

std::string Campaign::next_stage(int index) { return index >= 0 ? stage_at(index + 1) : ""; }

// Adds up stage counts until the running total passes index. With chapters of 3 and 4 stages,
// index 2 gives chapter 0 (3 > 2) and index 3 gives chapter 1 (3 is not above 3, 7 is). An index
// past the end falls to the last chapter, and only a road without stages gives nothing.
std::optional<int> Campaign::chapter_of(int index) {
  const auto& chapters = Content::road();
  if (road_size() == 0) return std::nullopt;
  int reach = 0;
  for (size_t c = 0; c < chapters.size(); ++c) {
    reach += int(chapters[c].stages.size());
    if (reach > index) return int(c);
  }
  return int(chapters.size()) - 1;
}

std::optional<int> Campaign::chapter_start(int chapter) {
  const auto& chapters = Content::road();
  if (road_size() == 0 || chapter < 0 || chapter >= int(chapters.size())) return std::nullopt;
  int start = 0;
  for (int c = 0; c < chapter; ++c) start += int(chapters[size_t(c)].stages.size());
  return start;
}

// A finished road has node_index equal to road_size(), so the index is held to the last stage.
std::optional<int> Campaign::chapter_reached() const { return chapter_of(std::min(node_index, road_size() - 1)); }

// A turned page counts only from 0 up to the chapter reached. With any other value the map opens
// at the target's chapter, which lies further back while an old stage is picked for replay.
std::optional<int> Campaign::map_chapter(int turned) const {
  const std::optional<int> reached = chapter_reached();
  if (!reached) return std::nullopt;
  if (turned >= 0 && turned <= *reached) return turned;
  return chapter_of(std::min(target_index(), road_size() - 1));
}

// A replay holds only for a stage strictly before node_index; -1 stands for none picked.
bool Campaign::replay_picked() const { return _replay >= 0 && _replay < node_index && on_road(_replay); }

int Campaign::target_index() const { return replay_picked() ? _replay : node_index; }

std::string Campaign::fight_ahead() const { return stage_at(target_index()); }

// An old stage takes two picks: the first marks it, the second starts it. With node_index 5,
// picking 2 gives picked, 2 again gives start, 5 drops the replay and starts at once, and 6 is
// ignored.
StagePick Campaign::pick_stage(int index) {
  if (!on_road(index) || index > node_index) return StagePick::ignored;
  if (index == node_index) {
    _replay = -1;
    return StagePick::start;
  }
  if (_replay == index) return StagePick::start;
  _replay = index;
  return StagePick::picked;
}

HardWords Campaign::hard_words() const {
  const HardRules& rules = Content::hard_rules();
  HardWords words;
  words.name = rules.name.empty() ? "恶战" : rules.name;
  words.plain = rules.plain.empty() ? std::string(campaign_text::PLAIN.chinese) : rules.plain;
  words.text = rules.text;
  return words;
}

bool Campaign::hard_allowed() const {
  const std::string stage = fight_ahead();
  return !stage.empty() && !Content::encounters().get(stage).tutorial;
}

// The setting itself stays on through a tutorial stage and merely has no effect there.
bool Campaign::hard_now() const { return hard && hard_allowed(); }

// The reward comes from encounter_id, but the hard and replay terms come from the current target,
// so the amounts fit only if the id is the target's.
RewardAmounts Campaign::pay_ahead(std::string_view encounter_id) const {
  return Rewards::win_pay(Content::encounters().get(encounter_id).reward, hard_now(), replay_picked());
}
