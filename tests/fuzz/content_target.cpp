// The content data: one data file of the game replaced by the input (its first byte picks
// which), every table read, and a short battle of the road's first stage played by the AI.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ai/ai.h"
#include "core/battle/battle.h"
#include "core/content/content.h"
#include "core/muster.h"
#include "fuzz_target.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/rng.h"

namespace fs = std::filesystem;

namespace {

// The input's first byte is taken modulo the length of this list, so each byte value names a file:
// 15 gives index 1, cards. Reordering or lengthening the list changes which file a kept input
// replaces.
constexpr std::array<std::string_view, 14> FILES = {"heroes",    "cards",   "encounters", "elements", "statuses",
                                                    "formation", "growth",  "market",     "loot",     "drill",
                                                    "tutorial",  "release", "idle",       "demo"};
// Bounds the battle, so that one in which neither side wins cannot run on without limit.
constexpr int STEPS = 40;

// No stage, a battle that will not start and a refused command each end the run quietly. They are
// not failed checks, since the input may be any text.
void _play_first_stage() {
  std::vector<std::string> stages;
  for (const ChapterDef& chapter : Content::road())
    for (const std::string& stage : chapter.stages) stages.push_back(stage);
  if (stages.empty()) return;
  const std::string& stage = stages.front();
  std::vector<std::string> first;
  for (const std::string& id : Content::player_setup().roster)
    if (first.size() < 3) first.push_back(id);
  const std::vector<std::string> party = Muster::seated(first, stage).party;
  Json levels = Json::object();
  for (const std::string& id : party) levels[id] = Content::encounters().get(stage).level;
  Battle battle;
  if (!battle.start(stage, party, 3, levels, Json::object())) return;
  // Fixed seeds, made anew for each input, give both sides the same draws on a replay. With a
  // generator each, draws made for one side do not shift the other's.
  Rng player(1), enemy(3);
  int given = 0, turn = battle.state().turn, active = battle.state().active;
  for (int step = 0; step < STEPS && battle.state().phase != "over"; ++step) {
    // given counts the commands handed out in one side's turn: the first gets 0, the third 2. A
    // change of turn or of active side starts it again.
    if (battle.state().turn != turn || battle.state().active != active) {
      turn = battle.state().turn;
      active = battle.state().active;
      given = 0;
    }
    const bool mine = battle.state().active == 0;
    const Command command = Ai::choose_in_turn(battle, mine ? "greedy" : Content::encounters().get(stage).ai,
                                               mine ? player : enemy, given++);
    if (!battle.apply(command).ok) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Runs once in a process. The copies below need an empty folder, because copy_file without an
  // option fails on a file that exists; scratch empties its folder when first called.
  static const fs::path folder = [] {
    Log::set_capture([](Log::Channel, std::string_view) {});
    const fs::path made = fuzz::scratch("content") / "data";
    fs::create_directories(made);
    for (std::string_view name : FILES)
      fs::copy_file(files::package_path("data/" + std::string(name) + ".json"), made / (std::string(name) + ".json"));
    return made;
  }();
  // With no first byte there is no file to pick, and size - 1 below would wrap.
  if (size == 0) return 0;
  const std::string name = std::string(FILES[data[0] % FILES.size()]) + ".json";
  const fs::path packaged = files::package_path("data/" + name);
  // An input of a single byte leaves the picked file empty.
  fuzz::check(files::write(folder / name, fuzz::text_of(data + 1, size - 1)), "the input is written");
  Content::set_data_dir(folder);
  (void)Content::heroes().size();
  (void)Content::leaders().size();
  (void)Content::cards().size();
  (void)Content::encounters().size();
  (void)Content::player_setup();
  (void)Content::market();
  (void)Content::loot();
  (void)Content::growth();
  (void)Content::release();
  (void)Content::later_stage_names();
  for (const std::string& id : Content::heroes().ids()) (void)Content::hero_text(id, "name");
  for (const std::string& id : Content::cards().ids()) (void)Content::card_caption(id);
  _play_first_stage();
  // The next input starts from the packaged data again.
  fs::copy_file(packaged, folder / name, fs::copy_options::overwrite_existing);
  Content::set_data_dir({});
  return 0;
}
