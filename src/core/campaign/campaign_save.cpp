// The campaign's state, its save file, the company and the journal notes.
#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <set>
#include <unordered_set>

#include "core/campaign/campaign.h"
#include "core/campaign/campaign_reads.h"
#include "core/campaign/campaign_texts.h"
#include "core/content/content.h"
#include "core/muster.h"
#include "i18n/game_text.h"
#include "i18n/text_entry.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/num.h"

namespace fs = std::filesystem;
using campaign_read::has;
using campaign_read::strings_of;
using campaign_text::note;

namespace {

// How many save.json.bad.N names are tried before moving aside fails.
constexpr int BAD_NAMES = 999;

// Keeps the first of each id and the order they came in.
std::vector<std::string> _unique(const std::vector<std::string>& ids) {
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  for (const auto& id : ids)
    if (seen.insert(id).second) out.push_back(id);
  return out;
}

// The type is tested first because get<std::string>() throws on a value that is not a string.
bool _known_hero(const Json& id) { return id.is_string() && Content::heroes().contains(id.get<std::string>()); }

// What each key of a save holds. A key that is there must read as its kind; a missing one
// takes its default.
enum class Kind { number, flag, text, texts, numbers, notes, boons, pairs };
struct SaveKey {
  std::string_view key;
  Kind kind;
};
// A key that is not listed here passes save_refusal without a type check. The array size must grow
// with the list.
constexpr std::array<SaveKey, 25> SAVE_KEYS = {{
    {"version", Kind::number},        {"party", Kind::texts},     {"node_index", Kind::number},
    {"notes", Kind::notes},           {"recruited", Kind::texts}, {"renown", Kind::number},
    {"silver", Kind::number},         {"xp", Kind::numbers},      {"pool", Kind::texts},
    {"items", Kind::texts},           {"boons", Kind::boons},     {"drill_done", Kind::flag},
    {"drills_done", Kind::texts},     {"grounded", Kind::flag},   {"hard", Kind::flag},
    {"charges", Kind::numbers},       {"stars", Kind::numbers},   {"rights_used", Kind::number},
    {"tips_seen", Kind::texts},       {"eight", Kind::number},    {"lent", Kind::pairs},
    {"lent_for", Kind::text},         {"treasures", Kind::texts}, {"carried_treasure", Kind::text},
    {"demo_end_pending", Kind::flag},
}};

// Works for lists and maps alike, since iterating over a JSON object yields its values. An empty
// container fits.
bool _all(const Json& container, bool (*fits)(const Json&)) {
  return std::all_of(container.begin(), container.end(), fits);
}

bool _reads_as(const Json& value, Kind kind) {
  switch (kind) {
    case Kind::number:
      return value.is_number();
    case Kind::flag:
      return value.is_boolean();
    case Kind::text:
      return value.is_string();
    case Kind::texts:
      return value.is_array() && _all(value, [](const Json& v) { return v.is_string(); });
    case Kind::numbers:
      return value.is_object() && _all(value, [](const Json& v) { return v.is_number(); });
    case Kind::notes:
      // A note is a text or a text record; what a record holds is the renderer's to read.
      return value.is_array() && _all(value, [](const Json& v) { return v.is_string() || v.is_object(); });
    case Kind::boons:
      // The four fields may be missing, but one that is there must be a number. Other fields are
      // not looked at.
      return value.is_object() && _all(value, [](const Json& mods) {
               if (!mods.is_object()) return false;
               for (const char* field : {"hp", "atk", "ac", "fate"})
                 if (mods.contains(field) && !mods[field].is_number()) return false;
               return true;
             });
    case Kind::pairs:
      return value.is_array() && _all(value, [](const Json& v) {
               return v.is_array() && v.size() == 2 && v[0].is_string() && v[1].is_string();
             });
  }
  return false;
}

// Whether every list and map of the record, at any depth, and every text and key, is within
// the save's bounds.
bool _within_bounds(const Json& value) {
  if (value.is_string()) return value.get_ref<const std::string&>().size() <= Campaign::SAVE_MAX_TEXT;
  if (value.is_array()) return value.size() <= Campaign::SAVE_MAX_ENTRIES && _all(value, _within_bounds);
  if (!value.is_object()) return true;
  // The size is checked before the walk, so an oversized map is turned down without visiting its
  // entries. Keys need their own check because the recursion sees only the values.
  if (value.size() > Campaign::SAVE_MAX_ENTRIES) return false;
  for (auto it = value.begin(); it != value.end(); ++it)
    if (it.key().size() > Campaign::SAVE_MAX_TEXT || !_within_bounds(it.value())) return false;
  return true;
}

Json _pairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
  Json out = Json::array();
  for (const auto& [came, stood] : pairs) out.push_back(Json::array({came, stood}));
  return out;
}

}  // namespace

// Returns an empty text when the save can be taken, otherwise the reason it can't. The version is
// judged before bounds and types, so a save from a newer game is reported as newer even if its
// fields have changed shape. newer is set on that path alone.
std::string Campaign::save_refusal(const Json& saved, bool& newer) {
  newer = false;
  if (!saved.is_object()) return "it is not a save of this game";
  const Json* version = json::find(saved, "version");
  if (!version || !(version->is_number_integer() || version->is_number_unsigned()))
    return "it is not a save of this game";
  const int64_t number = json::as_int(*version);
  if (number > SAVE_VERSION) {
    newer = true;
    return "it comes from a newer version of the game (version " + std::to_string(number) + ")";
  }
  if (number != SAVE_VERSION) return "it is not a save of this game";
  if (!_within_bounds(saved)) return "it holds more than any save of this game";
  for (const SaveKey& field : SAVE_KEYS) {
    const Json* value = json::find(saved, field.key);
    if (value && !_reads_as(*value, field.kind)) return "its \"" + std::string(field.key) + "\" is of the wrong type";
  }
  // Unlike other keys, a missing party has no usable default: it reads as an empty list and is
  // refused here.
  if (!campaign_read::three_known(strings_of(saved, "party"))) return "its party is not three known heroes";
  // An unknown recruit refuses the whole save, while _take_save quietly drops unknown ids from the
  // pool and the items.
  for (const Json& id : json::arr(saved, "recruited"))
    if (!_known_hero(id)) return "it names an unknown recruit";
  return "";
}

std::string Campaign::default_save_path() { return (files::user_dir() / SAVE_FILE).string(); }

// Brings the run back to its start. drill_done, drills_done, the save path and the save notice are
// not touched, so finished lessons outlive a new run.
void Campaign::reset() {
  _demo_end_pending = false;
  _saved_road_index = 0;
  _prior_notes = Json::array();
  party.clear();
  notes.clear();
  _kept_notes.clear();
  recruited.clear();
  lent.clear();
  pool.clear();
  treasures.clear();
  items.clear();
  tips_seen.clear();
  lent_for.clear();
  carried_treasure.clear();
  node_index = renown = silver = rights_used = 0;
  xp.clear();
  boons = {};
  charges = {};
  stars.clear();
  grounded = hard = false;
  _replay = -1;
  _stood_down.clear();
  _fighting = -1;
  _replaying = false;
  _visitors.clear();
}

bool Campaign::party_ready() const { return campaign_read::three_known(party); }

// Exactly three ids, each a known hero and none twice: insert() reports false for a repeat.
bool campaign_read::three_known(const std::vector<std::string>& heroes) {
  if (heroes.size() != 3) return false;
  std::set<std::string> seen;
  for (const auto& id : heroes)
    if (!Content::heroes().contains(id) || !seen.insert(id).second) return false;
  return true;
}

bool Campaign::has_save() { return !save_path.empty() && !_read_save().empty(); }

// An empty object stands for "no usable save", whatever the cause. Only the first read may move a
// bad file aside; later reads, such as has_save() asked again, just report nothing there.
Json Campaign::_read_save() {
  if (save_path.empty()) return Json::object();
  const bool first = !_save_read;
  _save_read = true;
  files::Bounded read = files::read_at_most(save_path, SAVE_MAX_BYTES);
  // Neither text nor too large means there was nothing to read. That counts as no save, so there
  // is no notice and nothing is moved.
  if (!read.text && !read.too_large) return Json::object();
  std::string why = "it is larger than any save of this game";
  bool newer = false;
  if (read.text) {
    json::ParseError error;
    std::optional<Json> parsed = json::parse(*read.text, &error);
    if (!parsed) {
      why = "it is not valid JSON: " + error.what;
    } else {
      why = save_refusal(*parsed, newer);
      if (why.empty()) return std::move(*parsed);
    }
  }
  if (first) _move_aside(why, newer);
  return Json::object();
}

// Renames the unusable file to the first free name: save.json becomes save.json.bad, the next one
// save.json.bad.2, and so on up to .bad.999. Earlier bad files are kept. The notice and
// save_kept_at tell the player what happened and where the file lies.
void Campaign::_move_aside(const std::string& why, bool newer) {
  const fs::path path(save_path);
  const std::string name = path.filename().string();
  for (int n = 1; n <= BAD_NAMES; ++n) {
    fs::path bad = path;
    bad += n == 1 ? ".bad" : ".bad." + std::to_string(n);
    std::error_code ec;
    // A name that can't be checked is passed over like a taken one, because rename could replace a
    // file already there.
    if (fs::exists(bad, ec) || ec) continue;
    fs::rename(path, bad, ec);
    if (ec) break;
    Log::error(name + " could not be read (" + why + "); moved to " + bad.string());
    save_notice = note(newer ? campaign_text::SAVE_NEWER : campaign_text::SAVE_MOVED, Json::array({name}));
    save_kept_at = bad.string();
    return;
  }
  Log::error(name + " could not be read (" + why + ") nor moved aside; saving is off for this run");
  save_notice = note(newer ? campaign_text::SAVE_NEWER_OFF : campaign_text::SAVE_OFF, Json::array({name}));
  save_kept_at = path.string();
  // With the path empty, _write_save returns early, so the file that could not be moved is not
  // overwritten during this run. save_kept_at was filled first because it needs the old path.
  save_path.clear();
}

// The notes set apart by _take_save go in front of the current ones, which restores the order they
// had in the file.
Json Campaign::_save_record() const {
  Json notes_out = Json::array();
  for (const Json& prior : _prior_notes) notes_out.push_back(prior);
  for (const Json& entry : _saved_notes()) notes_out.push_back(entry);
  // On a demo road node_index is cut to the shorter length, so the larger of it and the index read
  // from the file is written. A save at 12 loaded on a road of 5 plays at 5 and is still written
  // as 12. Writing EIGHT marks the roster change as handled, so the next load does not greet the
  // same heroes again.
  Json record = {
      {"version", SAVE_VERSION},
      {"party", party},
      {"node_index", std::max(node_index, _saved_road_index)},
      {"notes", notes_out},
      {"recruited", recruited},
      {"renown", renown},
      {"silver", silver},
      {"xp", Json::object()},
      {"pool", pool},
      {"items", items},
      {"boons", boons.to_json()},
      {"drill_done", drill_done},
      {"drills_done", drills_done},
      {"grounded", grounded},
      {"hard", hard},
      {"charges", charges.to_json()},
      {"stars", Json::object()},
      {"rights_used", rights_used},
      {"tips_seen", tips_seen},
      {"eight", EIGHT},
      {"lent", _pairs(lent)},
      {"lent_for", lent_for},
      {"treasures", treasures},
      {"carried_treasure", carried_treasure},
  };
  for (const auto& [hero, amount] : xp) record["xp"][hero] = amount;
  for (const auto& [hero, star] : stars) record["stars"][hero] = star;
  // Written only at the end of the demo road. Where the key is missing, _take_save reads it as
  // true.
  if (Content::demo_enabled() && node_index == road_size()) record["demo_end_pending"] = _demo_end_pending;
  return record;
}

bool Campaign::_write_save() {
  // A party that is not three known, distinct heroes is not written, since save_refusal would turn
  // that save down at the next load.
  if (save_path.empty() || !party_ready()) return false;
  const fs::path path(save_path);
  const std::string text = json::canonical_dump(_save_record());
  // A bare file name has an empty parent path, so the current directory stands in for it.
  if (!files::make_dirs(path.parent_path().empty() ? fs::path(".") : path.parent_path()) ||
      !files::replace(path, text)) {
    Log::error("save.json could not be written");
    return false;
  }
  return true;
}

// Counts from 1 and stays on the road: with 10 stages, a finished save holds 10, is held to 9 and
// shows as 10. An empty road gives 1.
int Campaign::saved_stage_number(const Json& saved) {
  const int last = road_size() - 1;
  return int(num::clamp(campaign_read::int_of(saved, "node_index"), 0, std::max(last, 0))) + 1;
}

// recruited_of leaves out heroes of the roster, so the two counts don't overlap.
int Campaign::saved_company_size(const Json& saved) {
  return int(Content::player_setup().roster.size() + recruited_of(saved).size());
}

// Fills the campaign from the save file, or returns false before changing any campaign state when
// there is none to take. The order matters: node_index decides which treasures were won, the
// treasures decide what may be carried, and the late joiners need recruits, notes, lessons and xp
// already in place.
bool Campaign::_take_save() {
  const Json saved = _read_save();
  if (saved.empty()) return false;
  const int size = road_size();
  const std::vector<std::string> stages = road();

  party = strings_of(saved, "party");
  const int saved_index = campaign_read::int_of(saved, "node_index");
  node_index = int(num::clamp(saved_index, 0, size));

  treasures.clear();
  for (const auto& id : strings_of(saved, "treasures"))
    if (Content::cards().get(id).type == "treasure" && !has(treasures, id)) treasures.push_back(id);
  // Treasures of stages already won are added if the list lacks them, so a save without that key
  // still gets what its progress earned.
  for (int i = 0; i < node_index; ++i) {
    const std::string won = Loot::treasure_for(stages[size_t(i)]);
    if (!won.empty() && !has(treasures, won)) treasures.push_back(won);
  }
  // Only an owned treasure can be carried; any other id leaves the carrying place empty.
  carried_treasure = json::str(saved, "carried_treasure");
  if (!has(treasures, carried_treasure)) carried_treasure.clear();

  const bool demo = Content::demo_enabled();
  const int full_size = [] {
    int n = 0;
    for (const auto& chapter : Content::full_road()) n += int(chapter.stages.size());
    return n;
  }();
  // Remembers how far the file had come on the full road, for _save_record to write back. Outside
  // the demo it is 0 and so never outweighs node_index.
  _saved_road_index = demo ? int(num::clamp(saved_index, 0, full_size)) : 0;
  const bool at_end = demo && node_index == size;
  // The default of true makes a save without this key, such as one carried over from beyond the
  // demo road, show the end as still pending.
  _demo_end_pending = at_end && json::boolean(saved, "demo_end_pending", true);

  // Every note is kept, also one whose words the catalogue lacks: it is the player's record.
  const Json& saved_notes = json::arr(saved, "notes");
  std::vector<Json> kept(saved_notes.begin(), saved_notes.end());
  _prior_notes = Json::array();
  if (at_end) {
    const auto& cut_names = Content::later_stage_names();
    auto cut = [&](const Json& entry) {
      // A record with an encounter is judged by its id. Any other note is judged by its Chinese
      // wording, and is cut if it mentions the name of a later stage.
      if (entry.is_object() && entry.contains("encounter")) return !has(stages, json::str(entry, "encounter"));
      const std::string chinese = TextEntry::render(entry, true);
      return std::any_of(cut_names.begin(), cut_names.end(), [&](const std::string& name) {
        return !name.empty() && chinese.find(name) != std::string::npos;
      });
    };
    // Looks from the newest note back for the last one that belongs to a later stage. That note
    // and all before it go to _prior_notes; the newer ones stay in the journal. With notes A, B, C
    // where only B is cut, A and B are set apart and C remains.
    for (size_t i = kept.size(); i-- > 0;) {
      if (!cut(kept[i])) continue;
      for (size_t k = 0; k <= i; ++k) _prior_notes.push_back(kept[k]);
      kept.erase(kept.begin(), kept.begin() + long(i) + 1);
      break;
    }
  }
  notes.clear();
  _kept_notes.clear();
  // Going through _append_note keeps the shown texts and their records in step.
  for (Json& entry : kept) _append_note(std::move(entry));

  recruited = recruited_of(saved);
  lent.clear();
  // The first id must be a known hero. The second is taken as it stands, because _give_back_seats
  // checks it against the company before using it.
  for (const Json& pair : json::arr(saved, "lent")) {
    if (!pair.is_array() || pair.size() != 2 || !_known_hero(pair[0])) continue;
    lent.emplace_back(pair[0].get<std::string>(), json::as_str(pair[1]));
  }
  lent_for = json::str(saved, "lent_for");

  renown = std::max(0, campaign_read::int_of(saved, "renown"));
  drill_done = json::boolean(saved, "drill_done");
  drills_done = _unique(strings_of(saved, "drills_done"));
  // Keeps flag and list in agreement when the save has only the flag.
  if (drill_done && !has(drills_done, DRILL)) drills_done.emplace_back(DRILL);
  tips_seen = _unique(strings_of(saved, "tips_seen"));
  grounded = json::boolean(saved, "grounded");
  hard = json::boolean(saved, "hard");
  charges = Market::charges_from(json::obj(saved, "charges"));

  stars.clear();
  for (const auto& [hero, value] : json::obj(saved, "stars").items()) {
    if (!Content::heroes().contains(hero)) continue;
    // Values are held between base and cap, and a hero at base gets no entry, so a missing entry
    // means the base star.
    const int star = int(num::clamp(json::as_int(value, Stars::base()), Stars::base(), Stars::cap()));
    if (star > Stars::base()) stars[hero] = star;
  }
  rights_used = std::max(0, campaign_read::int_of(saved, "rights_used"));
  _replay = -1;
  silver = std::max(0, campaign_read::int_of(saved, "silver"));

  xp.clear();
  for (const auto& [hero, value] : json::obj(saved, "xp").items()) {
    if (!Content::heroes().contains(hero)) continue;
    // Negative xp becomes 0 and a huge amount stops at INT_MAX.
    xp[hero] = num::clamp(json::as_int(value), 0, INT_MAX);
  }

  // Cards no longer known are dropped, but repeats stay, since the pool may hold several of one
  // card.
  pool.clear();
  for (const auto& id : strings_of(saved, "pool"))
    if (Content::cards().contains(id)) pool.push_back(id);
  items.clear();
  for (const auto& id : strings_of(saved, "items"))
    if (Content::loot().rare.contains(id)) items.push_back(id);

  // Both steps raise xp and add notes, so running them before those were loaded would lose their
  // work.
  _catch_up_joiners();
  _greet_the_eight(saved);

  boons = {};
  for (const auto& [hero, mods] : Loot::BoonTable::from_json(json::obj(saved, "boons")).heroes)
    if (Content::heroes().contains(hero)) boons.heroes[hero] = mods;
  return true;
}

// The roster comes first in its own order, then the recruits as they joined. Unknown ids and
// repeats are left out here, so recruited itself need not be clean.
std::vector<std::string> Campaign::company() const {
  std::vector<std::string> out = Content::player_setup().roster;
  for (const auto& id : recruited)
    if (Content::heroes().contains(id) && !has(out, id)) out.push_back(id);
  return out;
}

// Rebuilds the roster as it stood at an older revision by undoing the changes, newest first. If
// step 2 put B in A's seat and step 3 put C in B's, going back to revision 1 turns C into B and
// then B into A; the other order would stop at B. Names are swapped in place, so seat numbers stay
// comparable with today's roster.
std::vector<std::string> Campaign::_eight_at(int revision) {
  std::vector<std::string> roster = Content::player_setup().roster;
  const int from = int(num::clamp(revision, 1, EIGHT));
  for (int step = EIGHT; step > from; --step) {
    for (const Predecessor& held : EIGHT_PREDECESSORS) {
      if (held.revision != step) continue;
      for (auto& seat : roster)
        if (seat == held.now) seat = std::string(held.before);
    }
  }
  return roster;
}

// Heroes who held a roster seat at the save's revision but have since lost it are added as
// recruits, so the player keeps them. A save without "eight" counts as revision 1.
std::vector<std::string> Campaign::recruited_of(const Json& saved) {
  std::vector<std::string> candidates = strings_of(saved, "recruited");
  const int eight = campaign_read::int_of(saved, "eight", 1);
  if (eight < EIGHT)
    for (const auto& id : _eight_at(eight)) candidates.push_back(id);
  const auto& roster = Content::player_setup().roster;
  std::vector<std::string> out;
  for (const auto& id : candidates)
    if (Content::heroes().contains(id) && !has(roster, id) && !has(out, id)) out.push_back(id);
  return out;
}

// Welcomes roster heroes the player of an older save has not had before. Each starts with at least
// the lowest xp among the old roster: if those hold 120, 80 and 200, a newcomer is raised to 80.
// An old hero without an xp entry counts as 0, which makes that lowest 0.
void Campaign::_greet_the_eight(const Json& saved) {
  const int eight = campaign_read::int_of(saved, "eight", 1);
  if (eight >= EIGHT) return;
  const std::vector<std::string> old = _eight_at(eight);
  const std::vector<std::string> saved_recruits = strings_of(saved, "recruited");
  // -1 marks that no hero has been looked at yet, since 0 is a real amount.
  int64_t lowest = -1;
  for (const auto& id : old) {
    auto it = xp.find(id);
    const int64_t amount = it == xp.end() ? 0 : it->second;
    lowest = lowest < 0 ? amount : std::min(lowest, amount);
  }
  lowest = std::max<int64_t>(lowest, 0);
  const auto& roster = Content::player_setup().roster;
  for (size_t seat = 0; seat < roster.size(); ++seat) {
    const std::string& hero = roster[seat];
    // Heroes from the old roster or the saved recruits are no newcomers, so they get neither xp
    // nor a note.
    if (has(old, hero) || has(saved_recruits, hero)) continue;
    if (xp[hero] < lowest) xp[hero] = lowest;
    // The same seat number in the old roster names the hero this one replaces in the note.
    const std::string before = seat < old.size() ? old[seat] : "";
    _append_note(
        note(campaign_text::GREETED, Json::array({campaign_text::hero_name(hero), campaign_text::hero_name(before)})));
  }
}

// "joins" may be one id or a list of ids; any other type, or an unknown encounter, gives nobody.
// Empty, unknown and repeated ids are dropped.
std::vector<std::string> Campaign::joiners(std::string_view encounter_id) {
  const EncounterDef* encounter = Content::encounters().find(encounter_id);
  if (!encounter) return {};
  const Json* joins = json::find(encounter->raw, "joins");
  std::vector<std::string> named;
  if (joins && joins->is_string()) named.push_back(joins->get<std::string>());
  if (joins && joins->is_array())
    for (const Json& id : *joins)
      if (id.is_string()) named.push_back(id.get<std::string>());
  std::vector<std::string> out;
  for (const auto& id : named)
    if (!id.empty() && Content::heroes().contains(id) && !has(out, id)) out.push_back(id);
  return out;
}

// Recruits the encounter's joiners and returns only those who are new. Heroes already in the
// company are skipped, so running it again for the same encounter changes nothing. Xp is raised to
// the guest level but never lowered.
std::vector<std::string> Campaign::_take_in(std::string_view encounter_id) {
  std::vector<std::string> came;
  const int64_t floor = Muster::guest_xp(encounter_id);
  for (const auto& id : joiners(encounter_id)) {
    if (has(company(), id)) continue;
    recruited.push_back(id);
    if (xp[id] < floor) xp[id] = floor;
    came.push_back(id);
  }
  return came;
}

// Takes in heroes whom the cleared stages and finished lessons now bring but the save lacks. With
// node_index 3, stages 0, 1 and 2 are gone through. All of them share one note.
void Campaign::_catch_up_joiners() {
  std::vector<std::string> came;
  const std::vector<std::string> stages = road();
  for (int i = 0; i < std::min(node_index, int(stages.size())); ++i)
    for (auto& id : _take_in(stages[size_t(i)])) came.push_back(std::move(id));
  for (const auto& lesson : drills_done)
    for (auto& id : _take_in(lesson)) came.push_back(std::move(id));
  if (!came.empty()) _append_note(note(campaign_text::LATE_JOINERS, Json::array({campaign_text::hero_list(came)})));
}

// Only a record can carry the encounter id; a plain text entry is stored without it. The shown
// text and its record are pushed together, so both lists grow by one.
void Campaign::_append_note(Json entry, std::string_view encounter_id) {
  if (entry.is_object() && !encounter_id.empty()) entry["encounter"] = std::string(encounter_id);
  std::string text = TextEntry::render(entry);
  // Notes changed behind our back keep their texts.
  if (_kept_notes.size() > notes.size()) _kept_notes.resize(notes.size());
  // Notes without a record get their own text as the entry. Both lists are then equally long, and
  // the new pair lands at the same index in each.
  for (size_t i = _kept_notes.size(); i < notes.size(); ++i) _kept_notes.push_back({notes[i], notes[i]});
  notes.push_back(text);
  _kept_notes.push_back({std::move(entry), std::move(text)});
}

// The record is used only while its text still equals the shown note. If the note was changed from
// outside, the changed text wins. An index past the end gives an empty text.
Json Campaign::_note_entry(size_t i) const {
  if (i >= notes.size()) return "";
  if (i < _kept_notes.size() && _kept_notes[i].text == notes[i]) return _kept_notes[i].entry;
  return notes[i];
}

Json Campaign::_saved_notes() const {
  Json out = Json::array();
  for (size_t i = 0; i < notes.size(); ++i) out.push_back(_note_entry(i));
  return out;
}

std::string Campaign::note_text(size_t i) const { return TextEntry::render(_note_entry(i)); }
