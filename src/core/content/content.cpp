/*
 * Reads the game's JSON data files and hands out typed records, parsing each at first request and
 * keeping it. A getter goes through _lazy, which fills its slot in the one shared Cache from
 * file(), and file() in turn keeps the raw JSON. A missing or broken file is logged and treated as
 * an empty object, so the record is then parsed from nothing. The data folder and the demo choice
 * live apart in Settings; changing either through its setter clears the cache, and references
 * handed out earlier must not be used after that.
 */
#include "core/content/content.h"

#include <cmath>
#include <map>
#include <memory>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/num.h"
#include "platform/base/process.h"
#include "platform/base/text_util.h"

namespace Content {

namespace {

// Everything read so far. Rebuilt whole by `reset`, so a test never sees a record of another.
struct Cache {
  // Map nodes do not move, so a reference returned by file() stays good while other files are
  // added. The transparent comparison lets a string_view be looked up without building a string.
  std::map<std::string, Json, std::less<>> files;
  std::optional<Table<HeroDef>> heroes;
  std::optional<Table<LeaderDef>> leaders;
  std::optional<Table<CardDef>> cards;
  std::optional<Table<EncounterDef>> encounters;
  std::optional<std::vector<ChapterDef>> full_road;
  // A copy of the front of full_road, cut to the demo's chapters when the demo is on.
  std::optional<std::vector<ChapterDef>> road;
  std::optional<std::vector<std::string>> later_stage_names;
  std::optional<PlayerSetup> player_setup;
  std::optional<RewardRules> reward_rules;
  std::optional<HardRules> hard_rules;
  std::optional<ElementTable> elements;
  std::optional<StatusTable> statuses;
  std::optional<FormationRules> formation;
  std::optional<GrowthRules> growth;
  std::optional<MarketRules> market;
  std::optional<LootRules> loot;
  std::optional<TutorialDef> tutorial;
  std::optional<ReleaseInfo> release;
  std::optional<DemoRules> demo;
};

// Kept out of Cache so that reset() drops the records but not the choices they were read under.
struct Settings {
  std::filesystem::path data_dir;  // empty: the packaged data folder
  std::optional<bool> demo_override;
  std::optional<bool> demo;  // fixed at first use
};

Cache& _cache() {
  static Cache cache;
  return cache;
}

Settings& _settings() {
  static Settings settings;
  return settings;
}

// Letters, digits, underscore and hyphen only. With no dot or slash, a name such as ../x is
// refused and cannot lead out of the data folder.
bool _plain_name(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::optional<std::string> _read(std::string_view name) {
  std::string file_name = std::string(name) + ".json";
  const auto& dir = _settings().data_dir;
  if (!dir.empty()) return files::read(dir / file_name);
  return files::read_packaged("data/" + file_name);
}

// A bad name, a failed read, a parse error and JSON whose top level is not an object all end the
// same way: one log line and an empty object.
Json _load(std::string_view name) {
  std::optional<std::string> text = _plain_name(name) ? _read(name) : std::nullopt;
  std::optional<Json> parsed = text ? json::parse(*text) : std::nullopt;
  if (parsed && parsed->is_object()) return std::move(*parsed);
  Log::error(format_text("data/%s.json is missing or not valid JSON", {std::string(name)}));
  return Json::object();
}

// The parse step may call other getters, as road does with full_road, because each fills a
// different slot. A getter must not reach itself this way: its slot is still empty while parse
// runs, so it would recurse without end.
template <class T, class Parse>
const T& _lazy(std::optional<T>& slot, Parse parse) {
  if (!slot) slot = parse();
  return *slot;
}

template <class T>
Table<T> _table(const Json& entries) {
  Table<T> out;
  if (!entries.is_object()) return out;
  for (const auto& [id, value] : entries.items()) out.add(id, T::from_json(id, value));
  return out;
}

}  // namespace

// The empty object from a failed load is kept too, so a missing file is logged once and not tried
// again until reset().
const Json& file(std::string_view name) {
  auto& files = _cache().files;
  auto it = files.find(name);
  if (it == files.end()) it = files.emplace(std::string(name), _load(name)).first;
  return it->second;
}

const Table<HeroDef>& heroes() {
  return _lazy(_cache().heroes, [] { return _table<HeroDef>(json::obj(file("heroes"), "heroes")); });
}

const Table<LeaderDef>& leaders() {
  return _lazy(_cache().leaders, [] { return _table<LeaderDef>(json::obj(file("heroes"), "leaders")); });
}

// The whole cards file is the table, with card ids at the top level, whereas heroes and leaders
// are two sections of one file.
const Table<CardDef>& cards() {
  return _lazy(_cache().cards, [] { return _table<CardDef>(file("cards")); });
}

const Table<EncounterDef>& encounters() {
  return _lazy(_cache().encounters, [] { return _table<EncounterDef>(json::obj(file("encounters"), "encounters")); });
}

const std::vector<ChapterDef>& full_road() {
  return _lazy(_cache().full_road, [] {
    std::vector<ChapterDef> out;
    // The chapter number is the count read so far, so chapters are numbered from 0 in file order.
    for (const Json& chapter : json::arr(file("encounters"), "road")) {
      out.push_back(ChapterDef::from_json(int(out.size()), chapter));
    }
    return out;
  });
}

namespace {
// Clamped to the chapters that exist: of 5 chapters, a demo value of 2 keeps 2, 9 keeps 5 and -1
// keeps none.
size_t _kept_chapters() {
  const auto& all = full_road();
  if (!demo_enabled()) return all.size();
  int n = demo().chapters;
  return size_t(num::clamp(n, 0, int64_t(all.size())));
}
}  // namespace

const std::vector<ChapterDef>& road() {
  return _lazy(_cache().road, [] {
    const auto& all = full_road();
    return std::vector<ChapterDef>(all.begin(), all.begin() + ptrdiff_t(_kept_chapters()));
  });
}

// Chapter titles and stage names beyond the demo's cut, and empty when the demo is off. With 2 of
// 5 chapters kept, it covers indexes 2 to 4; a stage without an encounter record is skipped.
const std::vector<std::string>& later_stage_names() {
  return _lazy(_cache().later_stage_names, [] {
    std::vector<std::string> out;
    if (!demo_enabled()) return out;
    const auto& all = full_road();
    for (size_t i = _kept_chapters(); i < all.size(); ++i) {
      out.push_back(all[i].title);
      for (const std::string& stage : all[i].stages) {
        if (const EncounterDef* e = encounters().find(stage)) out.push_back(e->name);
      }
    }
    return out;
  });
}

const PlayerSetup& player_setup() {
  return _lazy(_cache().player_setup, [] { return PlayerSetup::from_json(json::obj(file("encounters"), "player")); });
}

const RewardRules& reward_rules() {
  return _lazy(_cache().reward_rules, [] { return RewardRules::from_json(json::obj(file("encounters"), "rewards")); });
}

// When the section is absent or not an object, the parser gets a null value, not an empty object,
// and so can tell the two apart.
const HardRules& hard_rules() {
  return _lazy(_cache().hard_rules, [] {
    const Json* hard = json::find(file("encounters"), "hard");
    return HardRules::from_json(hard && hard->is_object() ? *hard : Json());
  });
}

const ElementTable& elements() {
  return _lazy(_cache().elements, [] { return ElementTable::from_json(file("elements")); });
}

const StatusTable& statuses() {
  return _lazy(_cache().statuses, [] { return StatusTable::from_json(file("statuses")); });
}

const FormationRules& formation() {
  return _lazy(_cache().formation, [] { return FormationRules::from_json(file("formation")); });
}

const GrowthRules& growth() {
  return _lazy(_cache().growth, [] { return GrowthRules::from_json(file("growth")); });
}

const MarketRules& market() {
  return _lazy(_cache().market, [] { return MarketRules::from_json(file("market")); });
}

const LootRules& loot() {
  return _lazy(_cache().loot, [] { return LootRules::from_json(file("loot")); });
}

const TutorialDef& tutorial() {
  return _lazy(_cache().tutorial, [] { return TutorialDef::from_json(file("tutorial")); });
}

const ReleaseInfo& release() {
  return _lazy(_cache().release, [] { return ReleaseInfo::from_json(file("release")); });
}

const DemoRules& demo() {
  return _lazy(_cache().demo, [] { return DemoRules::from_json(file("demo")); });
}

const Json& drill() { return file("drill"); }
const Json& idle() { return file("idle"); }

const Json* field(const Json& record, std::string_view path) { return json::find(record, path); }

// Rounds down, not towards zero: 15 gives 2 and 7 gives -2, from -1.5. The range is limited before
// the cast because a double too large for int has no defined conversion, and a score that is not
// finite gives 0.
int modifier(double score) {
  if (!std::isfinite(score)) return 0;
  return int(num::clamp(num::floor_real((score - 10.0) / 2.0), -1000000, 1000000));
}

// An override wins. Without one, the feature and the switch are asked once and the answer is kept,
// even across reset(), so the road's length cannot change midway.
bool demo_enabled() {
  Settings& s = _settings();
  if (s.demo_override) return *s.demo_override;
  if (!s.demo) s.demo = process::has_feature("demo") || process::has_switch("--demo");
  return *s.demo;
}

void set_data_dir(const std::filesystem::path& dir) {
  _settings().data_dir = dir;
  reset();
}

// The reset is needed because road and later_stage_names were cut under the old choice. Passing no
// value returns to the feature and switch.
void set_demo_override(std::optional<bool> demo) {
  _settings().demo_override = demo;
  reset();
}

// Replaces the whole cache at once, so no record parsed from an old file can remain beside new
// ones.
void reset() { _cache() = Cache{}; }

}  // namespace Content
