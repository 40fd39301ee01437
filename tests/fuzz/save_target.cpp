// The save: the campaign's read and load of any file, then what the screens read of it. A
// file it refuses is moved aside with a notice; a file it takes is written back and taken
// again as the same record.
#include <filesystem>

#include "core/campaign/campaign.h"
#include "fuzz_target.h"
#include "i18n/text_entry.h"
#include "platform/base/files.h"
#include "platform/base/log.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path folder = [] {
    Log::set_capture([](Log::Channel, std::string_view) {});
    files::set_user_dir(fuzz::scratch("save") / "user");
    return fuzz::scratch("save");
  }();
  const fs::path path = folder / "save.json";
  fs::remove(folder / "save.json.bad");
  fuzz::check(files::write(path, fuzz::text_of(data, size)), "the input is written");

  Campaign run;
  run.save_path = path.string();
  const Json saved = run._read_save();
  if (saved.empty()) {
    fuzz::check(!files::exists(path) && files::exists(folder / "save.json.bad"), "a refused save is moved aside");
    fuzz::check(!run.save_notice.is_null() && !TextEntry::render(run.save_notice).empty(), "and the title is told");
    fuzz::check(run.save_kept_at == (folder / "save.json.bad").string(), "with its new place");
    return 0;
  }
  // The title's glosses, then the load and the screens' reads of the state.
  fuzz::check(Campaign::saved_stage_number(saved) >= 1, "the stage reached counts from 1");
  fuzz::check(Campaign::saved_company_size(saved) >= 0, "the company is counted");
  fuzz::check(run._take_save(), "a save read is taken");
  fuzz::check(run.node_index >= 0 && run.node_index <= Campaign::road_size(), "the road index is on the road");
  fuzz::check(run.silver >= 0 && run.renown >= 0 && run.rights_used >= 0, "the purse and renown are not negative");
  for (const auto& [card, charges] : run.charges.entries)
    fuzz::check(charges > 0 && charges <= Market::max_uses(), "charges are within the market's limit");
  for (size_t i = 0; i < run.notes.size(); ++i) (void)run.note_text(i);
  (void)run.company();
  (void)run.muster_heroes();
  (void)TextEntry::render(run.hall_count_words());
  (void)TextEntry::render(run.muster_top_line(false));
  (void)TextEntry::render(run.ahead_head());
  for (const AheadLine& line : run.ahead_lines(Json(), true)) (void)TextEntry::render(line.text);
  (void)run.battle_plan(7);

  fuzz::check(run._write_save(), "a save taken is written back");
  Campaign again;
  again.save_path = path.string();
  fuzz::check(again._take_save(), "the written save is taken again");
  fuzz::check(json::canonical_dump(again._save_record()) == json::canonical_dump(run._save_record()),
              "the written save reads back as the state");
  return 0;
}
