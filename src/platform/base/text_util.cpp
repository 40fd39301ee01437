/*
 * Works on text by code point and fills printf-style templates. The UTF-8 helpers go through
 * `decode` and `encode`, which replace what is invalid instead of failing, so positions and
 * lengths count code points. `format_text` walks the template once: it reads flags, width and
 * precision into a Spec, takes the next argument, converts it to a body and lets `pad` bring that
 * to the width. A string given to a numeric conversion is written as text.
 */
#include "platform/base/text_util.h"

#include <utf8.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace utf8_text {

std::u32string decode(std::string_view text) {
  std::u32string out;
  // A code point takes at least one byte, so the byte count is an upper bound.
  out.reserve(text.size());
  auto it = text.begin();
  while (it != text.end()) {
    auto start = it;
    try {
      out.push_back(char32_t(utf8::next(it, text.end())));
    } catch (const utf8::exception&) {
      out.push_back(U'\uFFFD');
      // Resumes one byte after the start of the bad sequence, so valid text behind it is not
      // swallowed. A three-byte character cut after two bytes gives two U+FFFD.
      it = start + 1;
    }
  }
  return out;
}

std::string encode(std::u32string_view cps) {
  std::string out;
  for (char32_t cp : cps) out += encode(cp);
  return out;
}

std::string encode(char32_t cp) {
  // Surrogates and values past U+10FFFF are replaced first, because `utf8::append` throws on them.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  std::string out;
  utf8::append(uint32_t(cp), std::back_inserter(out));
  return out;
}

size_t length(std::string_view text) { return decode(text).size(); }

std::string substr(std::string_view text, size_t start, size_t count) {
  std::u32string cps = decode(text);
  // A view's substr throws when the start lies past the end; a count that is too long is simply
  // cut.
  if (start >= cps.size()) return {};
  return encode(std::u32string_view(cps).substr(start, count));
}

bool is_valid(std::string_view text) { return utf8::is_valid(text.begin(), text.end()); }

std::string sanitize(std::string_view text) {
  if (is_valid(text)) return std::string(text);
  return encode(decode(text));
}

std::string trim(std::string_view text) {
  std::u32string cps = decode(text);
  auto blank = [](char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == U'\u3000';
  };
  size_t b = 0, e = cps.size();
  while (b < e && blank(cps[b])) ++b;
  while (e > b && blank(cps[e - 1])) --e;
  return encode(std::u32string_view(cps).substr(b, e - b));
}

bool is_han(char32_t cp) {
  return (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x20000 && cp <= 0x2A6DF) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0x2A700 && cp <= 0x2EBEF) || (cp >= 0x30000 && cp <= 0x3134F);
}

bool has_han(std::string_view text) {
  for (char32_t cp : decode(text))
    if (is_han(cp)) return true;
  return false;
}

}  // namespace utf8_text

namespace {

std::string real_text(double d) {
  if (!std::isfinite(d)) return std::isnan(d) ? "nan" : (d > 0 ? "inf" : "-inf");
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
  std::string s(buf, ec == std::errc{} ? end : buf);
  // The shortest form of 2.0 is "2", so ".0" marks it as a real; "1e+20" has an e and stays.
  if (s.find_first_of(".en") == std::string::npos) s += ".0";
  return s;
}

struct Spec {
  bool plus = false, minus = false, zero = false, space = false;
  int width = 0;
  // -1 means that no precision was written, which keeps "%f" apart from "%.0f".
  int precision = -1;
};

std::string pad(std::string body, const Spec& spec, bool numeric) {
  size_t len = utf8_text::length(body);
  if (spec.width <= 0 || len >= size_t(spec.width)) return body;
  size_t fill = size_t(spec.width) - len;
  // Comes before the zero test, so "-" overrides "0".
  if (spec.minus) return body + std::string(fill, ' ');
  if (spec.zero && numeric) {
    // Zeros go between the sign and the digits: "-5" at width 4 becomes "-005".
    size_t sign = (!body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' ')) ? 1 : 0;
    return body.substr(0, sign) + std::string(fill, '0') + body.substr(sign);
  }
  return std::string(fill, ' ') + body;
}

std::string signed_text(std::string digits, bool negative, const Spec& spec) {
  if (negative) return "-" + digits;
  if (spec.plus) return "+" + digits;
  if (spec.space) return " " + digits;
  return digits;
}

// `ok` turns false only for a string argument. NaN and the infinities count as numbers and give 0.
int64_t as_integer(const FmtArg& arg, bool& ok) {
  ok = true;
  if (auto i = std::get_if<int64_t>(&arg)) return *i;
  if (auto d = std::get_if<double>(&arg)) {
    if (!std::isfinite(*d)) return 0;
    if (*d >= 9.2e18) return INT64_MAX;
    if (*d <= -9.2e18) return INT64_MIN;
    return int64_t(std::trunc(*d));
  }
  ok = false;
  return 0;
}

std::string fixed_text(double d, int precision) {
  if (!std::isfinite(d)) return real_text(d);
  if (precision < 0) precision = 6;
  if (precision > 30) precision = 30;
  // The largest double has 309 digits before the point; with the point and at most 30 decimals
  // that is 340 characters.
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, precision);
  return ec == std::errc{} ? std::string(buf, end) : real_text(d);
}

}  // namespace

std::string fmt_arg_text(const FmtArg& arg) {
  if (auto s = std::get_if<std::string>(&arg)) return *s;
  if (auto i = std::get_if<int64_t>(&arg)) return std::to_string(*i);
  return real_text(std::get<double>(arg));
}

std::string format_text(std::string_view tpl, const FmtArgs& args) {
  std::string out;
  // Moves only when a placeholder takes an argument, so "%%" and unknown conversions use none up.
  size_t next = 0;
  size_t i = 0;
  while (i < tpl.size()) {
    char c = tpl[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    size_t start = i++;
    if (i < tpl.size() && tpl[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    Spec spec;
    for (; i < tpl.size(); ++i) {
      char f = tpl[i];
      if (f == '+')
        spec.plus = true;
      else if (f == '-')
        spec.minus = true;
      else if (f == '0')
        spec.zero = true;
      else if (f == ' ')
        spec.space = true;
      else
        break;
    }
    // Stops once the width reaches 1000, which bounds it at 9999 and rules out overflow. In
    // "%12345d" the 5 is then read as an unknown conversion and the text stays as written.
    while (i < tpl.size() && tpl[i] >= '0' && tpl[i] <= '9' && spec.width < 1000)
      spec.width = spec.width * 10 + (tpl[i++] - '0');
    if (i < tpl.size() && tpl[i] == '.') {
      ++i;
      spec.precision = 0;
      while (i < tpl.size() && tpl[i] >= '0' && tpl[i] <= '9' && spec.precision < 1000)
        spec.precision = spec.precision * 10 + (tpl[i++] - '0');
    }
    char conv = i < tpl.size() ? tpl[i] : '\0';
    std::string_view written = tpl.substr(start, (conv ? i + 1 : i) - start);
    if (conv != 's' && conv != 'd' && conv != 'i' && conv != 'f' && conv != 'x' && conv != 'X' && conv != 'c') {
      // The character that ended the placeholder is not consumed, since it may start another: "50%
      // %d" with 7 writes "% " here, then formats "%d" and gives "50% 7".
      out += tpl.substr(start, i - start);  // a lone or unknown % stays as written
      continue;
    }
    ++i;
    if (next >= args.size()) {
      out += written;
      continue;
    }
    const FmtArg& arg = args[next++];
    bool ok = true;
    switch (conv) {
      case 's': {
        std::string body = fmt_arg_text(arg);
        if (spec.precision >= 0) body = utf8_text::substr(body, 0, size_t(spec.precision));
        out += pad(body, spec, false);
        break;
      }
      case 'd':
      case 'i': {
        int64_t v = as_integer(arg, ok);
        if (!ok) {
          out += pad(fmt_arg_text(arg), spec, false);
          break;
        }
        // Negated as unsigned, because INT64_MIN has no positive int64 counterpart.
        uint64_t mag = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
        out += pad(signed_text(std::to_string(mag), v < 0, spec), spec, true);
        break;
      }
      case 'x':
      case 'X': {
        int64_t v = as_integer(arg, ok);
        if (!ok) {
          out += pad(fmt_arg_text(arg), spec, false);
          break;
        }
        char buf[32];
        // A negative value shows its 64-bit two's complement: -1 becomes sixteen f's.
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, uint64_t(v), 16);
        std::string body(buf, end);
        if (conv == 'X')
          for (char& ch : body) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        out += pad(body, spec, true);
        break;
      }
      case 'f': {
        double d = 0;
        if (auto p = std::get_if<double>(&arg))
          d = *p;
        else if (auto q = std::get_if<int64_t>(&arg))
          d = double(*q);
        else {
          out += pad(fmt_arg_text(arg), spec, false);
          break;
        }
        std::string body = fixed_text(std::fabs(d), spec.precision);
        // The digits come from the absolute value and the sign is added here, so that the flags
        // and zero padding treat it as for integers. Negative zero gets no minus.
        out += pad(signed_text(body, std::signbit(d) && d != 0.0, spec), spec, true);
        break;
      }
      case 'c': {
        int64_t v = as_integer(arg, ok);
        // The range is checked before the cast, which keeps just 32 bits: 4294967361 would
        // otherwise come out as "A".
        std::string body = ok ? utf8_text::encode(char32_t(v < 0 || v > 0x10FFFF ? 0xFFFD : v))
                              : utf8_text::substr(fmt_arg_text(arg), 0, 1);
        out += pad(body, spec, false);
        break;
      }
    }
  }
  return out;
}

std::string join_text(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += separator;
    out += parts[i];
  }
  return out;
}

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> out;
  for (size_t from = 0;;) {
    const size_t cut = text.find('\n', from);
    // The piece after the last newline is kept even when empty: "a\n" gives "a" and "", matching
    // `line_count`, which answers 2.
    out.emplace_back(text.substr(from, cut == std::string_view::npos ? std::string_view::npos : cut - from));
    if (cut == std::string_view::npos) return out;
    from = cut + 1;
  }
}

int line_count(std::string_view text) { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }
