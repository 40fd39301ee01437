/*
 * Finds text ids in C++ source with a small lexer and a pattern match over its tokens. scan_source
 * runs the Lexer over the whole file, then looks for an id literal followed by a text literal, or
 * for an id that opens the arguments of a known call. Comments, character literals and raw strings
 * leave no token, so ids inside them are not seen. Nothing is preprocessed, so code under a false
 * #if counts too. is_text_id and has_fmt_suffix judge an id by its colon-separated fields.
 */
#include "source_scan.h"

#include <array>
#include <cctype>
#include <cstdint>

#include "platform/base/text_util.h"

namespace {

// `line` is where the token starts; for joined literals, where the first piece starts. `readable`
// turns false when a literal holds an escape the lexer cannot decode or runs into a line end.
struct Token {
  enum Kind { literal, word, punct } kind;
  std::string text;
  int line;
  bool readable = true;
};

// The cast is needed because isalnum is undefined for negative values, which bytes of UTF-8 text
// can be where char is signed.
bool _ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool _field_ok(std::string_view field, bool digits_only) {
  if (field.empty()) return false;
  for (char c : field) {
    bool ok = digits_only ? std::isdigit(static_cast<unsigned char>(c)) != 0 : _ident_char(c);
    if (!ok) return false;
  }
  return true;
}

// Returns at least one field, even for an empty id, so callers may read fields[0]. Empty fields
// are kept: "G:a::1" gives "G", "a", "" and "1".
std::vector<std::string_view> _fields(std::string_view id) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (true) {
    size_t pos = id.find(':', start);
    out.push_back(id.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
    if (pos == std::string_view::npos) return out;
    start = pos + 1;
  }
}

// Every branch of run() must move i_ forward or the loop would not end, and whatever consumes a
// line break has to count it in line_, which the reported places depend on.
class Lexer {
 public:
  explicit Lexer(std::string_view code) : code_(code) {}

  void run(std::vector<Token>& tokens) {
    while (i_ < code_.size()) {
      char c = code_[i_];
      if (c == '\n') {
        ++line_;
        ++i_;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++i_;
      } else if (_at("//")) {
        while (i_ < code_.size() && code_[i_] != '\n') ++i_;
      } else if (_at("/*")) {
        _skip_block_comment();
      } else if (c == '"') {
        _string(tokens);
      } else if (c == '\'') {
        _char_literal();
      } else if (_ident_char(c)) {
        _word(tokens);
      } else {
        tokens.push_back({Token::punct, std::string(1, c), line_});
        ++i_;
      }
    }
  }

 private:
  // substr shortens its result near the end of the code, so a partial match is simply false. It
  // throws if i_ lies beyond the end, so callers test that first.
  bool _at(std::string_view s) const { return code_.substr(i_, s.size()) == s; }

  void _skip_block_comment() {
    i_ += 2;
    while (i_ < code_.size() && !_at("*/")) {
      if (code_[i_] == '\n') ++line_;
      ++i_;
    }
    // An unclosed comment would otherwise push the cursor past the end.
    i_ = std::min(code_.size(), i_ + 2);
  }

  void _char_literal() {
    ++i_;
    while (i_ < code_.size() && code_[i_] != '\'' && code_[i_] != '\n') i_ += code_[i_] == '\\' ? 2 : 1;
    // A quote character such as '"' has to be skipped as a unit, or it would open a string. The
    // bound is tested again because a final backslash can carry i_ past the end.
    if (i_ < code_.size() && code_[i_] == '\'') ++i_;
  }

  void _word(std::vector<Token>& tokens) {
    size_t start = i_;
    while (i_ < code_.size() && (_ident_char(code_[i_]) || code_[i_] == '\'')) {
      // A quote inside a number is a digit separator (1'000).
      if (code_[i_] == '\'' && !std::isdigit(static_cast<unsigned char>(code_[start]))) break;
      ++i_;
    }
    // Raw strings are caught here, before their quote is seen, since _string would treat their
    // backslashes as escapes.
    std::string word(code_.substr(start, i_ - start));
    if (i_ < code_.size() && code_[i_] == '"' && word.ends_with("R") &&
        (word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR")) {
      _skip_raw_string();
      return;
    }
    if (i_ < code_.size() && code_[i_] == '"' && (word == "u8" || word == "u" || word == "U" || word == "L"))
      return;  // an encoding prefix: the literal follows
    tokens.push_back({Token::word, std::move(word), line_});
  }

  void _skip_raw_string() {
    size_t open = code_.find('(', i_);
    if (open == std::string_view::npos) {
      i_ = code_.size();
      return;
    }
    // Built by appending: `")" + std::string(...)` trips a false -Wrestrict in GCC 12's Release build.
    std::string close = ")";
    // For `R"ab(x)ab"` this builds `)ab"`, so a plain `)"` inside the text does not end it.
    close.append(code_.substr(i_ + 1, open - i_ - 1)).push_back('"');
    size_t end = code_.find(close, open);
    size_t stop = end == std::string_view::npos ? code_.size() : end + close.size();
    for (size_t k = i_; k < stop; ++k)
      if (code_[k] == '\n') ++line_;
    i_ = stop;
  }

  void _string(std::vector<Token>& tokens) {
    int line = line_;
    std::string value;
    ++i_;
    bool ok = true;
    while (i_ < code_.size() && code_[i_] != '"') {
      char c = code_[i_];
      if (c == '\n') {
        // The line break is left in place for run() to count.
        ok = false;
        break;
      }
      if (c != '\\') {
        value += c;
        ++i_;
        continue;
      }
      // A backslash as the last character reads as '\0' and falls to the default case.
      char e = i_ + 1 < code_.size() ? code_[i_ + 1] : '\0';
      i_ += 2;
      switch (e) {
        case 'x':
          _hex(value, 0, ok);
          break;
        case 'u':
          _hex(value, 4, ok);
          break;
        case 'U':
          _hex(value, 8, ok);
          break;
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
          _octal(value, e);
          break;
        case '?':
          value += '?';
          break;
        case 'a':
          value += '\a';
          break;
        case 'b':
          value += '\b';
          break;
        case 'f':
          value += '\f';
          break;
        case 'v':
          value += '\v';
          break;
        case 'n':
          value += '\n';
          break;
        case 't':
          value += '\t';
          break;
        case 'r':
          value += '\r';
          break;
        case '"':
          value += '"';
          break;
        case '\'':
          value += '\'';
          break;
        case '\\':
          value += '\\';
          break;
        default:
          // The escape is kept as written and the literal marked, which scan_source reports only
          // if it belongs to an id and text pair.
          ok = false;
          value += '\\';
          value += e;
      }
    }
    if (i_ < code_.size() && code_[i_] == '"') ++i_;
    // Adjacent literals are one string.
    if (!tokens.empty() && tokens.back().kind == Token::literal && last_was_literal_end_ == tokens.size()) {
      // Blanks and comments push no token, so "ab" and "cd" on two lines still join to "abcd". One
      // unreadable piece makes the whole unreadable.
      tokens.back().text += value;
      tokens.back().readable = tokens.back().readable && ok;
    } else {
      tokens.push_back({Token::literal, std::move(value), line, ok});
    }
    last_was_literal_end_ = tokens.size();
  }

  // \x (any count), \u and \U (exactly `digits`) escapes, written as UTF-8.
  void _hex(std::string& value, int digits, bool& ok) {
    uint32_t cp = 0;
    int read = 0;
    while (i_ < code_.size() && std::isxdigit(static_cast<unsigned char>(code_[i_])) &&
           (digits == 0 || read < digits)) {
      char h = code_[i_++];
      cp = cp * 16 +
           static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : std::tolower(h) - 'a' + 10);
      ++read;
    }
    if (read == 0 || (digits && read != digits)) {
      ok = false;
      return;
    }
    if (digits == 0) {
      value += static_cast<char>(cp & 0xFF);
    } else {
      value += utf8_text::encode(static_cast<char32_t>(cp));
    }
  }

  // The first digit is already consumed and at most two more follow. "\101" runs 1, 8, 65, which
  // is 'A'.
  void _octal(std::string& value, char first) {
    unsigned v = static_cast<unsigned>(first - '0');
    for (int n = 0; n < 2 && i_ < code_.size() && code_[i_] >= '0' && code_[i_] <= '7'; ++n)
      v = v * 8 + static_cast<unsigned>(code_[i_++] - '0');
    value += static_cast<char>(v & 0xFF);
  }

  // A view, so the scanned code must outlive the lexer; the tokens hold their own copies.
  std::string_view code_;
  size_t i_ = 0;
  int line_ = 1;
  // The token count just after the last literal was stored. Any token pushed since then makes it
  // differ, and the next literal starts afresh.
  size_t last_was_literal_end_ = 0;
};

// Only the word right before the parenthesis is compared, so `x.lookup(` and `x::lookup(` match as
// well.
constexpr std::array<std::string_view, 5> ID_CALLS = {"message", "lookup", "format_id", "input_text", "optional_text"};

// Looser than is_text_id on purpose of pairing: a malformed id next to a text is still recorded,
// and check_package can then report it.
bool _id_like(std::string_view text) { return text.starts_with("G:") || text.starts_with("UI:"); }

bool _is_id_call(std::string_view name) {
  for (auto call : ID_CALLS)
    if (name == call) return true;
  return false;
}

}  // namespace

bool is_text_id(std::string_view id) {
  auto fields = _fields(id);
  if (fields[0] == "G") {
    // "G:ui/a-b.cpp:12:3:fmt" passes: a path, two fields of digits and optional further fields.
    // "G:a.cpp:12" fails with only three fields.
    if (fields.size() < 4 || fields[1].empty() || !_field_ok(fields[2], true) || !_field_ok(fields[3], true))
      return false;
    for (char c : fields[1])
      if (!_ident_char(c) && c != '/' && c != '.' && c != '-') return false;
    for (size_t k = 4; k < fields.size(); ++k)
      if (!_field_ok(fields[k], false)) return false;
    return true;
  }
  if (fields[0] == "UI") {
    if (fields.size() < 3) return false;
    for (size_t k = 1; k < fields.size(); ++k)
      if (!_field_ok(fields[k], false)) return false;
    return true;
  }
  return false;
}

bool has_fmt_suffix(std::string_view id) {
  auto fields = _fields(id);
  // Starts behind the four required fields of a "G:" id, so a path named "fmt" does not count as
  // the suffix.
  for (size_t k = 4; k < fields.size(); ++k)
    if (fields[k] == "fmt") return true;
  return false;
}

SourceScan scan_source(std::string_view code) {
  SourceScan scan;
  std::vector<Token> tokens;
  Lexer(code).run(tokens);
  for (size_t k = 0; k < tokens.size(); ++k) {
    const Token& token = tokens[k];
    if (token.kind != Token::literal) continue;
    if (!_id_like(token.text)) continue;
    // A literal after the comma that is itself an id makes a list of ids, not a text.
    bool paired = k + 2 < tokens.size() && tokens[k + 1].kind == Token::punct && tokens[k + 1].text == "," &&
                  tokens[k + 2].kind == Token::literal && !_id_like(tokens[k + 2].text);
    if (paired) {
      // The use is recorded even when unreadable, so the id still takes part in the later checks.
      if (!token.readable || !tokens[k + 2].readable)
        scan.problems.push_back("line " + std::to_string(token.line) + ": a text the catalogue check cannot read");
      scan.uses.push_back({token.text, tokens[k + 2].text, token.line});
      // Moves to the text literal, and the loop's own step then passes it.
      k += 2;
      continue;
    }
    bool in_call = k >= 2 && tokens[k - 1].kind == Token::punct && tokens[k - 1].text == "(" &&
                   tokens[k - 2].kind == Token::word && _is_id_call(tokens[k - 2].text);
    // An id without a text is recorded only if well formed, so a bare prefix such as "G:" passed
    // to one of these calls is ignored.
    if (in_call && is_text_id(token.text)) scan.uses.push_back({token.text, std::nullopt, token.line});
  }
  return scan;
}
