#include "platform/base/json.h"

#include <charconv>
#include <cmath>

namespace json {

std::optional<Json> parse(std::string_view text) {
  Json out = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (out.is_discarded()) return std::nullopt;
  return out;
}

const Json* find(const Json& value, std::string_view path) {
  const Json* cur = &value;
  while (!path.empty()) {
    size_t dot = path.find('.');
    std::string_view part = path.substr(0, dot);
    path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    if (cur->is_object()) {
      auto it = cur->find(std::string(part));
      if (it == cur->end()) return nullptr;
      cur = &*it;
    } else if (cur->is_array()) {
      size_t index = 0;
      auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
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
  if (value.is_number_unsigned()) {
    uint64_t u = value.get<uint64_t>();
    return u > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(u);
  }
  if (value.is_number_integer()) return value.get<int64_t>();
  if (value.is_number_float()) {
    double d = value.get<double>();
    if (!std::isfinite(d)) return def;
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
  return sorted.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string dump_pretty(const Json& value, int indent) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace json
