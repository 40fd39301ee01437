/*
 * Flattens a parsed data file into pairs of id and text. data_texts chooses an id prefix for each
 * top-level key, and _walk recurses through objects and arrays, lengthening a dotted path until it
 * reaches a string. _text_id then joins prefix and path.
 */
#include "data_texts.h"

#include <algorithm>

#include "i18n/catalog.h"

namespace {

// A post of the formation file is named by its square alone: "posts.<row>.<column>".
std::string _text_id(const std::string& prefix, const std::string& path) {
  // "posts.2.3.name" has three dots and becomes "D:formation:posts.2.3"; "posts.2.name" has two
  // and keeps its whole path.
  if (prefix == "D:formation:" && path.starts_with("posts.") && path.ends_with(".name") &&
      std::count(path.begin(), path.end(), '.') == 3)
    return prefix + path.substr(0, path.size() - 5);
  return prefix + path;
}

void _walk(const Json& value, const std::string& prefix, const std::string& path, std::vector<DataText>& out) {
  auto step = [&](const std::string& part) { return path.empty() ? part : path + "." + part; };
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    // A string with an empty path is a record that is itself a bare string; it has no field to
    // name it and is left out.
    if (!path.empty() && Catalog::has_han(text)) out.push_back({_text_id(prefix, path), text});
  } else if (value.is_object()) {
    for (const auto& [key, item] : value.items()) _walk(item, prefix, step(key), out);
  } else if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i) _walk(value[i], prefix, step(std::to_string(i)), out);
  }
}

}  // namespace

std::vector<DataText> data_texts(std::string_view name, const Json& file) {
  std::vector<DataText> out;
  if (!file.is_object()) return out;
  std::string file_name(name);
  for (const auto& [key, value] : file.items()) {
    if (file_name == "cards") {
      _walk(value, "D:cards:" + key + ":", "", out);
    } else if (file_name == "heroes" && key == "heroes" && value.is_object()) {
      for (const auto& [hero, record] : value.items()) _walk(record, "D:heroes:" + hero + ":", "", out);
    } else if (file_name == "heroes" && key == "leaders" && value.is_object()) {
      for (const auto& [leader, record] : value.items()) _walk(record, "D:heroes:leaders." + leader + ".", "", out);
    } else {
      // Also takes the heroes file's other keys, and "heroes" or "leaders" when the value is no
      // object.
      _walk(value, "D:" + file_name + ":", key, out);
    }
  }
  return out;
}
