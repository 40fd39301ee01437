// Text helpers: UTF-8 by code point (never by byte), trimming, and a printf-style formatter
// over a list of values that never throws and never hands outside text to the C library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace utf8_text {

// Code points of a UTF-8 text; invalid bytes become U+FFFD.
std::u32string decode(std::string_view text);
std::string encode(std::u32string_view cps);
std::string encode(char32_t cp);
size_t length(std::string_view text);
// `count` code points from code point `start` (clamped to the text).
std::string substr(std::string_view text, size_t start, size_t count = std::string::npos);
bool is_valid(std::string_view text);
// The text with invalid sequences replaced by U+FFFD.
std::string sanitize(std::string_view text);
// Trims ASCII white space and the ideographic space U+3000 from both ends.
std::string trim(std::string_view text);
bool is_han(char32_t cp);
bool has_han(std::string_view text);

}  // namespace utf8_text

// One argument of `format_text`.
using FmtArg = std::variant<std::string, int64_t, double>;
using FmtArgs = std::vector<FmtArg>;

// printf-style formatting: %s %d %i %f %x %c %% with flags (+ - 0 space), width and precision
// (%+d, %.1f, %3d, %d%%). A placeholder with no argument left stays as written, extra
// arguments are ignored, a lone or unknown % stays. %d of a real truncates; %f of an integer
// widens; %s of a number writes it plainly (a whole real as "2.0").
std::string format_text(std::string_view tpl, const FmtArgs& args);

// A value written as %s writes it.
std::string fmt_arg_text(const FmtArg& arg);

// The parts joined by the separator.
std::string join_text(const std::vector<std::string>& parts, std::string_view separator);

// The lines of a text split at "\n" (an empty text is one empty line), and how many there are.
std::vector<std::string> split_lines(std::string_view text);
int line_count(std::string_view text);
