// Content: the only reader of the game's data files. The first request for a file reads and
// parses it once; the file and its typed records are then served, shared and read-only, for
// the whole run (a rules module that needs a changed record copies it). Lookups by id are
// constant-time and every table keeps its file order, since ties take the first in data
// order. A file that is missing, not valid JSON or not an object is logged once as
// "data/<name>.json is missing or not valid JSON" and read as empty. Unknown ids and paths
// answer an empty record, list or "". Content also carries the demo-edition switch and its
// cuts to the road, the data-text lookups and the ability modifier.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/content/records.h"
#include "platform/base/json.h"

namespace Content {

// Whole files as parsed (an empty object for a missing or broken one). Only plain names
// ("heroes", "fx_baked") are read; anything else answers an empty object.
const Json& file(std::string_view name);

const Table<HeroDef>& heroes();
const Table<LeaderDef>& leaders();
const Table<CardDef>& cards();
const Table<EncounterDef>& encounters();
// The road, cut to the demo's chapters in the demo edition.
const std::vector<ChapterDef>& road();
// The whole road, whatever the edition.
const std::vector<ChapterDef>& full_road();
// In the demo edition: the titles and stage names of the chapters it cuts off, in road order.
const std::vector<std::string>& later_stage_names();
const PlayerSetup& player_setup();
const RewardRules& reward_rules();
// `present` is false and the defaults hold when the data has no hard setting.
const HardRules& hard_rules();
const ElementTable& elements();
const StatusTable& statuses();
const FormationRules& formation();
const GrowthRules& growth();
const MarketRules& market();
const LootRules& loot();
const TutorialDef& tutorial();
const ReleaseInfo& release();
const DemoRules& demo();
// Encounter id to drill script, and figure id to idle record, as written.
const Json& drill();
const Json& idle();

// The raw record of a hero, leader or card (an empty object for an unknown id), and the value
// at a dotted field path in it ("skill.text", "stars.5.text", "orders.0.text"), or nullptr.
const Json* field(const Json& record, std::string_view path);

// Data texts in the current language, looked up by their text ids with the record's Chinese
// field at the dotted path as the source; "" when the record or the field is missing.
std::string card_text(std::string_view card_id, std::string_view path);
std::string hero_text(std::string_view hero_id, std::string_view path);
std::string leader_text(std::string_view leader_id, std::string_view path);
// The element's name; "" when the element table's "names" lacks it.
std::string element_text(std::string_view element_id);
// The caption on a card face: the English short caption when the catalogue gives one, else
// the card's "short", else its "name".
std::string card_caption(std::string_view card_id);

// The ability modifier: floor((score - 10) / 2).
int modifier(double score);

// The demo edition: the "demo" feature tag or the "--demo" switch, fixed at first use.
bool demo_enabled();

// For tests and tools: read from another data folder (empty: the packaged one), force the
// demo switch (nullopt: back to the feature tag and switch). Both drop every cached file.
void set_data_dir(const std::filesystem::path& dir);
void set_demo_override(std::optional<bool> demo);
// Drops every cached file and record; later requests read the files again.
void reset();

}  // namespace Content
