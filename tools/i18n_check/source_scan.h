// The texts of a C++ source file as the catalogue check sees them: each text id literal
// ("G:..." or "UI:...") followed by a comma and a string literal is a pair of id and Chinese
// text; an id literal that opens the arguments of message, lookup, format_id, input_text or
// optional_text without a text beside it is a use of a catalogue id. Comments, character
// literals and raw strings are skipped; adjacent literals are joined.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TextUse {
  std::string id;
  std::optional<std::string> chinese;  // absent for an id used without its text
  int line = 0;
  bool operator==(const TextUse&) const = default;
};

struct SourceScan {
  std::vector<TextUse> uses;
  std::vector<std::string> problems;  // literals the scanner could not read, with their line
};

SourceScan scan_source(std::string_view code);

// "G:<path>:<number>:<index>" with optional suffix fields, or "UI:<screen>:<name>".
bool is_text_id(std::string_view id);
// Whether a G: id carries the ":fmt" suffix.
bool has_fmt_suffix(std::string_view id);
