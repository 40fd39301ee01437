// The JSON reader with its safe readers and dumps: whatever it accepts reads back as itself.
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "platform/base/json.h"

namespace {

// Every safe reader on every path of the value down to a few levels.
void _read_all(const Json& root, const Json& value, const std::string& path, int depth) {
  (void)json::num(root, path);
  (void)json::integer(root, path, 7);
  (void)json::str(root, path, "?");
  (void)json::boolean(root, path);
  (void)json::arr(root, path).size();
  (void)json::obj(root, path).size();
  // A path of one part (a key without a dot, or an index) finds its value; "" names the root.
  if (depth == 1 && !path.empty() && path.find('.') == std::string::npos)
    fuzz::check(json::find(root, path) == &value, "a one-part path finds its own value");
  if (depth >= 3 || !(value.is_object() || value.is_array())) return;
  size_t i = 0;
  for (auto it = value.begin(); it != value.end() && i < 16; ++it, ++i) {
    const std::string part = value.is_object() ? it.key() : std::to_string(i);
    _read_all(root, *it, depth == 0 ? part : path + "." + part, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  json::ParseError error;
  const std::optional<Json> value = json::parse(text, &error);
  if (!value) {
    fuzz::check(error.byte <= size, "the error lies within the text");
    fuzz::check(!error.what.empty(), "the error says what went wrong");
    return 0;
  }
  _read_all(*value, *value, "", 0);

  const std::string dumped = json::dump(*value);
  const std::optional<Json> again = json::parse(dumped);
  fuzz::check(again.has_value(), "the dump parses");
  fuzz::check(*again == *value, "the dump reads back as the value");
  fuzz::check(json::dump(*again) == dumped, "the dump of the dump is the dump");

  const std::string canonical = json::canonical_dump(*value);
  const std::optional<Json> sorted = json::parse(canonical);
  fuzz::check(sorted.has_value(), "the canonical dump parses");
  fuzz::check(json::canonical_dump(*sorted) == canonical, "the canonical dump is stable");
  const std::optional<Json> pretty = json::parse(json::dump_pretty(*value));
  fuzz::check(pretty.has_value() && *pretty == *value, "the indented dump reads back as the value");
  return 0;
}
