// The data-text lookups of Content: a record field turned into the current language by its id.
#include "core/content/content.h"
#include "i18n/game_text.h"
#include "platform/base/text_util.h"

namespace Content {

namespace {

// The id only picks the translation; the source text comes from the record itself. A missing
// record, a missing path or a value that is not a string ends in "" before GameText is asked.
std::string _text(const Json* record, std::string_view path, const std::string& id) {
  if (!record) return "";
  const Json* value = json::find(*record, path);
  if (!value || !value->is_string()) return "";
  return GameText::lookup(id, value->get<std::string>());
}

// Points into the cached table, so the result must be used before a reset drops the records.
template <class T>
const Json* _raw(const Table<T>& table, std::string_view id) {
  const T* record = table.find(id);
  return record ? &record->raw : nullptr;
}

}  // namespace

std::string card_text(std::string_view card_id, std::string_view path) {
  return _text(_raw(cards(), card_id), path, format_text("D:cards:%s:%s", {std::string(card_id), std::string(path)}));
}

std::string hero_text(std::string_view hero_id, std::string_view path) {
  return _text(_raw(heroes(), hero_id), path, format_text("D:heroes:%s:%s", {std::string(hero_id), std::string(path)}));
}

// Leaders share the "heroes" group of text ids, under a "leaders." prefix: leader "a" with path
// "orders.0.text" gives "D:heroes:leaders.a.orders.0.text".
std::string leader_text(std::string_view leader_id, std::string_view path) {
  return _text(_raw(leaders(), leader_id), path,
               format_text("D:heroes:leaders.%s.%s", {std::string(leader_id), std::string(path)}));
}

std::string element_text(std::string_view element_id) {
  const std::string* name = elements().names.find(element_id);
  if (!name || name->empty()) return "";
  return GameText::lookup("D:elements:names." + std::string(element_id), *name);
}

// An English short caption wins; otherwise the record's field goes through card_text, with "name"
// chosen when the card has no "short" string.
std::string card_caption(std::string_view card_id) {
  const CardDef* card = cards().find(card_id);
  if (!card) return "";
  std::string english = GameText::card_face_short(format_text("D:cards:%s:short", {std::string(card_id)}));
  if (!english.empty()) return english;
  return card_text(card_id, card->short_name ? "short" : "name");
}

}  // namespace Content
