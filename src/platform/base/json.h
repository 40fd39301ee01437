// JSON for the whole game: ordered objects (file key order is kept, ties in data rely on it),
// safe readers that answer a default instead of throwing, a non-throwing parse and the
// canonical dump (keys sorted at every depth) used for command keys, seeds and files.
//
// `parse` is the one reader every loader uses. It takes any text, however hostile: nesting
// deeper than MAX_DEPTH is refused before any value is built (copying, comparing and dumping
// a value recurse once a level), and it builds objects in time linear in their size (the
// ordered object alone would look every key up on insertion). A key given twice keeps its
// first place and its last value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

using Json = nlohmann::ordered_json;

namespace json {

// Arrays and objects nest at most this deep; our files need a tenth of it.
inline constexpr int MAX_DEPTH = 100;

// Why a text did not parse: the byte where it went wrong and what was wrong there.
struct ParseError {
  size_t byte = 0;
  std::string what;
};

// Parses text; nullopt on any syntax error or nesting deeper than MAX_DEPTH, with the reason
// in `error` when one is given. Never throws.
std::optional<Json> parse(std::string_view text, ParseError* error = nullptr);

// The value at a dotted path ("a.b.2.c": a number part indexes an array), or nullptr.
// An empty path names the value itself.
const Json* find(const Json& value, std::string_view path);

// Safe readers: the value at `path` when it exists and has the right type, else `def`.
// Numbers accept integers and reals; `integer` truncates a real toward zero.
double num(const Json& value, std::string_view path, double def = 0.0);
int64_t integer(const Json& value, std::string_view path, int64_t def = 0);
std::string str(const Json& value, std::string_view path, std::string_view def = "");
bool boolean(const Json& value, std::string_view path, bool def = false);
// An array or object at `path`, else a shared empty one.
const Json& arr(const Json& value, std::string_view path);
const Json& obj(const Json& value, std::string_view path);

// The same readers on a value itself.
double as_num(const Json& value, double def = 0.0);
int64_t as_int(const Json& value, int64_t def = 0);
std::string as_str(const Json& value, std::string_view def = "");
bool as_bool(const Json& value, bool def = false);

bool is_number(const Json& value);

// Compact JSON with the keys of every object sorted; invalid UTF-8 in strings is replaced.
std::string canonical_dump(const Json& value);
// Compact JSON in the value's own key order; invalid UTF-8 replaced.
std::string dump(const Json& value);
// Indented JSON in the value's own key order (for files a person reads).
std::string dump_pretty(const Json& value, int indent = 2);

const Json& empty_array();
const Json& empty_object();

}  // namespace json
