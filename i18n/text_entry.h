// TextEntry: deferred texts (TextRecords), composed now and worded when shown, in whatever
// language is current then. A record is plain JSON of one of three forms: a message
// {"id", "args", "device", "fallback", "cut"}, a join {"parts", "separator"} or sentences
// {"parts", "sentences": true}; anything else renders as its own text. Records come back from
// saves, so rendering accepts any JSON: wrong types, missing arguments and deep nesting give
// text, never an exception.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/json.h"

namespace TextEntry {

// Records nested deeper than this render as "".
inline constexpr int MAX_DEPTH = 16;

// A message record; a single argument that is not an array becomes a one-element array, and
// "device" is written only when true. Several arguments: pass Json::array({...}), since a
// braced pair of texts would read as a JSON object.
Json message(std::string_view id, const Json& args = Json::array(), bool device = false);
Json join(const Json& parts, std::string_view separator = "");
Json sentences(const Json& parts);

// The text of a record (or of any value) in the current language, or in Chinese on request.
std::string render(const Json& entry, bool chinese = false);

}  // namespace TextEntry
