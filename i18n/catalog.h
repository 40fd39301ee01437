// Catalog: the pure functions behind the catalogue files: a strict parse that also rejects
// duplicate keys, the checks of the Chinese and English catalogues against each other, the
// pseudo-English of preview builds and its table. No state; every problem comes back as a
// message, nothing throws.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/json.h"

namespace Catalog {

// The letters of the pseudo-English, in order.
inline constexpr std::string_view LETTERS = "breniavoluskMTWy";

// Parses a catalogue file. On a syntax error, a top value that is not an object or a key
// repeated within one object, appends the messages to `errors`; answers the object only when
// `errors` is still empty, else an empty object.
Json parse(std::string_view text, std::vector<std::string>& errors);

// The messages of every problem of the pair, in order of discovery; `absent` is refilled with
// the demo ids lacking English ("absent" or "empty").
std::vector<std::string> validate(const Json& zh, const Json& en,
                                  std::map<std::string, std::string, std::less<>>& absent);

// Han runs (U+3400 to U+9FFF) replaced by letters of LETTERS, 1.6 letters a character.
std::string pseudo(std::string_view text);

// The English strings with every non-empty entry replaced by the pseudo-English of its Chinese
// source; ids without a Chinese source are dropped.
Json preview_strings(const Json& zh_strings, const Json& en_strings);

// The placeholders of a text in order ("%d", "%+d", "%%", and "%" for a lone percent sign).
std::vector<std::string> format_signature(std::string_view text);
// The markers "【", "】" and "**" of a text in order, found left to right without overlap.
std::vector<std::string> marker_signature(std::string_view text);
// Whether the text holds a character from U+3400 to U+9FFF.
bool has_han(std::string_view text);

// "D:cards:<id>:short" whose ":name" id the Chinese strings hold.
bool is_card_short(std::string_view id, const Json& zh_strings);
// A card short id, "D:heroes:<id>:short", "D:heroes:leaders.<id>.short" or
// "D:heroes:leaders.<id>.guards.short", each with its matching name id in the Chinese strings.
bool is_nameplate_short(std::string_view id, const Json& zh_strings);

}  // namespace Catalog
