/*
 * Turns text into ordered JSON values and reads them with defaults in place of errors. `parse`
 * hands a Builder to the library's event parser; the Builder keeps a stack of open containers, and
 * a finished value goes into the container on top or, with the stack empty, becomes the root. The
 * readers by path first resolve it with `find`, then convert with the `as_` function of the same
 * type or check the container type, so a missing path and a wrong type end in the same default.
 */
#include "platform/base/json.h"

#include <charconv>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

namespace json {

namespace {

// Builds the value from the parser's events. Every open array or object is a frame whose
// members gather in a plain vector (moved, never copied, as it grows) and become the ordered
// object once, at its end. Keys are found through an index once an object has a few of them.
class Builder {
 public:
  using string_t = Json::string_t;

  bool null() { return _value(Json(nullptr)); }
  bool boolean(bool v) { return _value(Json(v)); }
  bool number_integer(Json::number_integer_t v) { return _value(Json(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return _value(Json(v)); }
  bool number_float(Json::number_float_t v, const string_t&) { return _value(Json(v)); }
  bool string(string_t& v) { return _value(Json(std::move(v))); }
  bool binary(Json::binary_t&) { return false; }  // JSON text holds none

  bool start_object(size_t) { return _open(true); }
  bool start_array(size_t) { return _open(false); }

  // Chooses the slot that the next value will fill. A new key gets a null placeholder at once, a
  // repeated one reuses its slot: {"a":1,"b":2,"a":3} ends as a = 3, b = 2.
  bool key(string_t& k) {
    Frame& f = _frames.back();
    f.at = _find(f, k);
    if (f.at == NONE) {
      f.members.emplace_back(std::move(k), Json());
      f.at = f.members.size() - 1;
      if (!f.index.empty()) f.index.emplace(f.members.back().first, f.at);
      // The 16th member triggers the index for all members so far; later keys are added by the
      // line above. An empty index thus means a short object, which is what `_find` takes it to
      // mean.
      if (f.index.empty() && f.members.size() == INDEX_FROM)
        for (size_t i = 0; i < f.members.size(); ++i) f.index.emplace(f.members[i].first, i);
    }
    return true;
  }

  bool end_object() {
    // The frame leaves the stack before `_value` runs, so that the finished object lands in its
    // parent and not in itself.
    Frame f = std::move(_frames.back());
    _frames.pop_back();
    Json out(Json::value_t::object);
    auto& members = out.get_ref<Json::object_t&>();
    members.reserve(f.members.size());
    // The vector's own emplace_back: the ordered map's would look each key up again.
    for (auto& [k, v] : f.members) members.Json::object_t::Container::emplace_back(std::move(k), std::move(v));
    return _value(std::move(out));
  }

  bool end_array() {
    Frame f = std::move(_frames.back());
    _frames.pop_back();
    Json out(Json::value_t::array);
    out.get_ref<Json::array_t&>() = std::move(f.items);
    return _value(std::move(out));
  }

  template <class Exception>
  bool parse_error(size_t position, const std::string&, const Exception& ex) {
    // The position counts characters read, so the last one read is at position - 1; a 0 is kept as
    // it is, since subtracting would wrap.
    _error = {position == 0 ? 0 : position - 1, ex.what()};
    return false;
  }

  bool too_deep() const { return _too_deep; }
  ParseError& error() { return _error; }
  Json& root() { return _root; }

 private:
  static constexpr size_t NONE = size_t(-1);
  static constexpr size_t INDEX_FROM = 16;

  struct Frame {
    bool object = false;
    // `items` fills for an array, `members` for an object; the other stays empty.
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;
    std::unordered_map<std::string, size_t> index;
    size_t at = NONE;  // the member the next value fills
  };

  static size_t _find(const Frame& f, const std::string& k) {
    if (!f.index.empty()) {
      auto it = f.index.find(k);
      return it == f.index.end() ? NONE : it->second;
    }
    for (size_t i = 0; i < f.members.size(); ++i)
      if (f.members[i].first == k) return i;
    return NONE;
  }

  bool _open(bool object) {
    // Checked before the push, so the stack never exceeds MAX_DEPTH. Returning false stops the
    // parser without a `parse_error` call, which is why a flag has to record the reason.
    if (_frames.size() >= size_t(MAX_DEPTH)) {
      _too_deep = true;
      return false;
    }
    _frames.emplace_back().object = object;
    return true;
  }

  // Inside an object this needs a preceding `key`, because `at` must name an existing member. The
  // parser's event order guarantees it.
  bool _value(Json&& v) {
    if (_frames.empty()) {
      _root = std::move(v);
      return true;
    }
    Frame& f = _frames.back();
    if (f.object)
      f.members[f.at].second = std::move(v);
    else
      f.items.push_back(std::move(v));
    return true;
  }

  std::vector<Frame> _frames;
  Json _root;
  ParseError _error;
  bool _too_deep = false;
};

// Where nesting first goes deeper than MAX_DEPTH, brackets inside strings not counted.
size_t _too_deep_at(std::string_view text) {
  // Counts depth over the raw text, because the start events carry no position. With a limit of
  // 100 the answer is the offset of the bracket that opens level 101.
  int depth = 0;
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // Skipping the byte after a backslash keeps an escaped quote from ending the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > MAX_DEPTH) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

}  // namespace

std::optional<Json> parse(std::string_view text, ParseError* error) {
  Builder builder;
  bool ok = false;
  try {
    ok = Json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const Json::exception& e) {
    builder.error() = {0, e.what()};
  } catch (const std::bad_alloc&) {
    builder.error() = {0, "out of memory"};
  }
  if (ok) return std::move(builder.root());
  if (error) {
    *error = builder.error();
    // Replaces the empty error a depth refusal leaves behind. The second scan of the text runs
    // only on this path and only when the caller wants the reason.
    if (builder.too_deep()) *error = {_too_deep_at(text), "nested deeper than " + std::to_string(MAX_DEPTH)};
  }
  return std::nullopt;
}

// The result points into `value` and is good only while that value lives unchanged. Keys that
// contain a dot cannot be reached, as the path is cut at every dot.
const Json* find(const Json& value, std::string_view path) {
  const Json* cur = &value;
  while (!path.empty()) {
    size_t dot = path.find('.');
    std::string_view part = path.substr(0, dot);
    // A trailing dot leaves an empty rest and ends the loop, so "a." finds the same value as "a".
    path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    if (cur->is_object()) {
      auto it = cur->find(std::string(part));
      if (it == cur->end()) return nullptr;
      cur = &*it;
    } else if (cur->is_array()) {
      size_t index = 0;
      auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
      // The whole part must be a number within the array: "2x" stops early at the x, "-1" fails
      // because the type is unsigned, and too many digits give an error code.
      if (ec != std::errc{} || end != part.data() + part.size() || index >= cur->size()) return nullptr;
      cur = &(*cur)[index];
    } else {
      return nullptr;
    }
  }
  return cur;
}

bool is_number(const Json& value) { return value.is_number(); }

double as_num(const Json& value, double def) { return value.is_number() ? value.get<double>() : def; }

int64_t as_int(const Json& value, int64_t def) {
  // Tested first because `is_number_integer` is also true for unsigned values, and those above
  // INT64_MAX must saturate rather than turn negative.
  if (value.is_number_unsigned()) {
    uint64_t u = value.get<uint64_t>();
    return u > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(u);
  }
  if (value.is_number_integer()) return value.get<int64_t>();
  if (value.is_number_float()) {
    double d = value.get<double>();
    if (!std::isfinite(d)) return def;
    // Converting a real outside the int64 range is undefined. The bounds lie just inside 2^63
    // (about 9.223e18), so 9.2e18 and up already answer the limit.
    if (d >= 9.2e18) return INT64_MAX;
    if (d <= -9.2e18) return INT64_MIN;
    return int64_t(std::trunc(d));
  }
  return def;
}

std::string as_str(const Json& value, std::string_view def) {
  return value.is_string() ? value.get<std::string>() : std::string(def);
}

bool as_bool(const Json& value, bool def) { return value.is_boolean() ? value.get<bool>() : def; }

double num(const Json& value, std::string_view path, double def) {
  const Json* v = find(value, path);
  return v ? as_num(*v, def) : def;
}

int64_t integer(const Json& value, std::string_view path, int64_t def) {
  const Json* v = find(value, path);
  return v ? as_int(*v, def) : def;
}

std::string str(const Json& value, std::string_view path, std::string_view def) {
  const Json* v = find(value, path);
  return v ? as_str(*v, def) : std::string(def);
}

bool boolean(const Json& value, std::string_view path, bool def) {
  const Json* v = find(value, path);
  return v ? as_bool(*v, def) : def;
}

// Static, so the reference handed out by `arr` does not dangle when the path leads nowhere.
const Json& empty_array() {
  static const Json e = Json::array();
  return e;
}

const Json& empty_object() {
  static const Json e = Json::object();
  return e;
}

const Json& arr(const Json& value, std::string_view path) {
  const Json* v = find(value, path);
  return v && v->is_array() ? *v : empty_array();
}

const Json& obj(const Json& value, std::string_view path) {
  const Json* v = find(value, path);
  return v && v->is_object() ? *v : empty_object();
}

std::string canonical_dump(const Json& value) {
  // nlohmann::json keeps objects in std::map order, which sorts keys at every depth.
  nlohmann::json sorted = value;
  // Without the `replace` handler, dump throws on invalid UTF-8.
  return sorted.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string dump_pretty(const Json& value, int indent) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace json
