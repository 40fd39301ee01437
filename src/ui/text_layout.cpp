/*
 * Breaks text into lines and lays coloured labels over the accented parts. Text is decoded to code
 * points, cut into tokens, filled greedily into lines and joined with newlines. For accents, the
 * marks are located in the shown text, the plain form is wrapped, and source and wrapped text are
 * walked side by side to find where each span landed. The scrolling paragraph wraps once to count
 * its lines, then has the same text laid out at the same width, so both passes must break alike.
 */
#include "ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "i18n/game_text.h"
#include "platform/base/text_util.h"
#include "ui/game_plates.h"
#include "ui/text_measure.h"
#include "ui/widgets.h"

namespace UiKit {

namespace {

using Text32 = std::u32string;

bool _in(char32_t c, const auto& set) { return std::find(set.begin(), set.end(), c) != set.end(); }

float _width32(const Text32& text) { return measured_width(utf8_text::encode(text)); }

// Removes control characters such as tabs as well as spaces. A line of nothing but spaces becomes
// empty, yet it is still emitted.
void _trim_right(Text32& line) {
  while (!line.empty() && line.back() <= U' ') line.pop_back();
}

// A run of printable ASCII stays whole (a word with its digits and punctuation); every space
// and every other character is a token of its own.
std::vector<Text32> _tokens(const Text32& paragraph) {
  // "HP 30。" gives four tokens: "HP", " ", "30" and "。". Joined again, the tokens give back the
  // paragraph exactly, which `marked` needs to match characters.
  std::vector<Text32> out;
  Text32 run;
  for (char32_t c : paragraph) {
    if (c < 128 && c != U' ') {
      run.push_back(c);
      continue;
    }
    if (!run.empty()) out.push_back(std::move(run));
    // A moved-from string has an unspecified value, so it is cleared before the next run is
    // collected.
    run.clear();
    out.emplace_back(1, c);
  }
  if (!run.empty()) out.push_back(std::move(run));
  return out;
}

// Cuts a word wider than the width into the longest runs of letters that fit (at least one).
void _split_wide(std::vector<Text32>& tokens, int width) {
  std::vector<Text32> out;
  for (Text32& token : tokens) {
    if (token.size() < 2 || _width32(token) <= static_cast<float>(width)) {
      out.push_back(std::move(token));
      continue;
    }
    size_t start = 0;
    while (start < token.size()) {
      // Each piece starts with one letter taken unmeasured, so the loop moves on even when a
      // single letter is wider than the width.
      size_t end = start + 1;
      while (end < token.size() && _width32(token.substr(start, end + 1 - start)) <= static_cast<float>(width)) ++end;
      out.push_back(token.substr(start, end - start));
      start = end;
    }
  }
  tokens = std::move(out);
}

bool _closing(const Text32& token) { return token.size() == 1 && _in(token[0], NO_LINE_START); }

// Appends at least one line per call, so an empty paragraph stays as a blank line. With characters
// 12 pixels wide and a width of 36, "甲乙丙丁" breaks into "甲乙丙" and "丁", while "甲乙丙。" stays on one
// line because the closing mark may use 36 + HANG = 48.
void _fill(const Text32& paragraph, int width, bool split_english, std::vector<Text32>& lines) {
  std::vector<Text32> tokens = _tokens(paragraph);
  if (split_english) _split_wide(tokens, width);
  // The line's tokens, so that a break can take the last ones down with a closing mark.
  std::vector<Text32> line;
  auto text_of = [](const std::vector<Text32>& parts) {
    Text32 out;
    for (const Text32& part : parts) out += part;
    return out;
  };
  auto emit = [&lines, &text_of](std::vector<Text32>& parts) {
    Text32 out = text_of(parts);
    _trim_right(out);
    lines.push_back(std::move(out));
  };
  // After a break no line begins with a space: a run of spaces at a break goes with it.
  bool broke = false;
  for (const Text32& token : tokens) {
    // Spaces are dropped only after a break, so an indent at the start of a paragraph is kept.
    if (broke && line.empty() && token == U" ") continue;
    const bool closing = _closing(token);
    const float room = static_cast<float>(width + (closing ? HANG : 0));
    // The whole line is measured with the token added, not the sum of token widths. An empty line
    // takes its token whatever the width.
    if (line.empty() || _width32(text_of(line) + token) <= room) {
      line.push_back(token);
      continue;
    }
    // An opening mark never ends a line: it moves down with what follows. A closing mark that
    // does not fit even hanging never begins one: what it closes goes down with it (the run of
    // closing marks, the character before them and an opening mark before that).
    auto opening = [](const Text32& t) { return t.size() == 1 && _in(t[0], NO_LINE_END); };
    auto settle = [&](size_t keep) {
      while (keep > 1 && opening(line[keep - 1])) --keep;
      return keep;
    };
    // `settle` never goes below 1, so the line about to be emitted keeps at least one token and
    // the filling always advances.
    size_t keep = settle(line.size());
    if (closing) {
      // Continuing the example above, "甲乙丙，。" would need 60 pixels against 48. The walk back
      // passes "，", `settle(2)` keeps "甲乙", and the next line becomes "丙，。".
      size_t from = line.size();
      while (from > 0 && _closing(line[from - 1])) --from;
      // The character is carried down only if something stays before it and the shortened line
      // does not end in an opening mark; otherwise the first choice of `keep` stands.
      if (from > 1 && !opening(line[settle(from - 1) - 1])) keep = settle(from - 1);
    }
    // The tail has to be moved out before the resize destroys it.
    std::vector<Text32> carried(std::make_move_iterator(line.begin() + static_cast<std::ptrdiff_t>(keep)),
                                std::make_move_iterator(line.end()));
    line.resize(keep);
    emit(line);
    line = std::move(carried);
    broke = true;
    // A space that caused the break is dropped here; those following it are dropped at the top of
    // the loop while the line is still empty.
    if (token != U" ") line.push_back(token);
  }
  emit(line);
}

// Breaks text already in the current language, marks removed.
std::string _wrap_shown(std::string_view shown, int width, bool split_english) {
  const Text32 text = utf8_text::decode(plain(shown));
  std::vector<Text32> lines;
  // Each newline in the source ends a paragraph, so "a\n" gives "a" and an empty line, and an
  // empty text gives one empty line.
  size_t start = 0;
  while (true) {
    size_t nl = text.find(U'\n', start);
    _fill(text.substr(start, nl == Text32::npos ? Text32::npos : nl - start), width, split_english, lines);
    if (nl == Text32::npos) break;
    start = nl + 1;
  }
  Text32 joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) joined.push_back(U'\n');
    joined += lines[i];
  }
  return utf8_text::encode(joined);
}

// Takes the part between the first and second slash, or up to the end: "element/fire" and
// "element/fire/x" both give "fire".
std::string _element_of(std::string_view role) {
  size_t first = role.find('/');
  size_t second = role.find('/', first + 1);
  return std::string(
      role.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
}

}  // namespace

std::string wrap(std::string_view text, int width) { return wrap_lines(text, width); }

std::string wrap_lines(std::string_view text, int width, bool as_stored) {
  if (as_stored) return _wrap_shown(text, width, false);
  return _wrap_shown(GameText::display(text), width, GameText::is_english());
}

std::string wrap_items(std::string_view prefix, const std::vector<std::string>& items, std::string_view separator,
                       int width) {
  const std::string head = GameText::display(prefix);
  const std::string sep = GameText::is_english() && separator == "、" ? std::string(", ") : std::string(separator);
  std::vector<std::string> lines;
  std::string line = head;
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string shown = GameText::display(items[i]);
    const std::string piece = i + 1 < items.size() ? shown + sep : shown;
    // The item is measured without its separator, so a separator at a line's end may pass the
    // width. The comparison with `head` keeps the first item beside the prefix even when it is too
    // wide.
    if (!line.empty() && line != head && text_width(line + shown) > width) {
      lines.push_back(std::move(line));
      line = piece;
    } else {
      line += piece;
    }
  }
  lines.push_back(std::move(line));
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += "\n";
    out += lines[i];
  }
  return out;
}

// Positions advance only on characters that `plain` keeps. "a**bc**d" gives [1, 3), which is "bc"
// in "abcd". An opening mark without a partner gives no span.
std::vector<std::pair<int, int>> marks_of(std::string_view text) {
  const Text32 t = utf8_text::decode(text);
  std::vector<std::pair<int, int>> spans;
  int position = 0, open = -1;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == U'*' && i + 1 < t.size() && t[i + 1] == U'*') {
      if (open < 0) {
        open = position;
      } else {
        spans.emplace_back(open, position);
        open = -1;
      }
      ++i;
      continue;
    }
    ++position;
  }
  return spans;
}

Color accent(std::string_view role) {
  if (role.starts_with("ailment/")) return darkened(element_colour(_element_of(role)), 0.15f);
  if (role.starts_with("element/")) return element_rim(_element_of(role));
  if (role == "bound") return PLUM_INK;
  if (role == "hp") return JADE_INK;
  if (role == "command") return GOLD_INK;
  // Every other role ends here, including the "normal" that `marked` uses when it has fewer roles
  // than spans.
  return CINNABAR;
}

Label* marked(Node& parent, const Rect2& rect, std::string_view text, int width, const Color& color,
              const std::vector<std::string>& roles) {
  const std::string shown = GameText::display(text);
  const std::string flat = plain(shown);
  // Wraps the text already shown, so it is not put through `GameText::display` twice; the
  // splitting flag matches the one in `wrap_lines`, which keeps the line count of
  // `scroll_paragraph` right.
  const std::string wrapped = _wrap_shown(flat, width, GameText::is_english());
  Label* base = shown_label(parent, rect, wrapped, color);
  const std::vector<std::pair<int, int>> spans = marks_of(shown);
  if (spans.empty()) return base;

  // Where each character of the plain text landed in the wrapped text.
  struct Spot {
    // A line of -1 marks a character that wrapping dropped, such as a space at a break.
    int line = -1, column = -1;
  };
  const Text32 source = utf8_text::decode(flat);
  const Text32 laid = utf8_text::decode(wrapped);
  std::vector<Spot> spots(source.size());
  std::vector<Text32> line_text(1);
  size_t p = 0;
  int line = 0, column = 0;
  for (char32_t c : laid) {
    if (c == U'\n') {
      if (p < source.size() && (source[p] == U' ' || source[p] == U'\n')) ++p;
      ++line;
      column = 0;
      line_text.emplace_back();
      continue;
    }
    while (p < source.size() && source[p] == U' ' && c != U' ') ++p;
    if (p < source.size()) spots[p++] = {line, column};
    ++column;
    line_text.back().push_back(c);
  }

  for (size_t i = 0; i < spans.size(); ++i) {
    const Color ink = accent(i < roles.size() ? std::string_view(roles[i]) : std::string_view("normal"));
    const int end = std::min<int>(spans[i].second, static_cast<int>(spots.size()));
    int k = spans[i].first;
    while (k < end) {
      if (spots[static_cast<size_t>(k)].line < 0) {
        ++k;
        continue;
      }
      const Spot first = spots[static_cast<size_t>(k)];
      Spot last = first;
      int next = k + 1;
      while (next < end) {
        const Spot s = spots[static_cast<size_t>(next)];
        if (s.line != first.line || s.column != last.column + 1) break;
        last = s;
        ++next;
      }
      const Text32& row = line_text[static_cast<size_t>(first.line)];
      // The run's left edge is the measured width of what precedes it on its line, so it sits over
      // the same letters of the base label.
      const std::string before = utf8_text::encode(row.substr(0, static_cast<size_t>(first.column)));
      const std::string run = utf8_text::encode(
          row.substr(static_cast<size_t>(first.column), static_cast<size_t>(last.column - first.column + 1)));
      const Rect2 at(rect.x + measured_width(before), rect.y + static_cast<float>(first.line * LINE_HEIGHT),
                     measured_width(run) + 2, LINE_HEIGHT);
      Label* over = shown_label(parent, at, run, ink);
      over->set_tag("accent", true);
      k = next;
    }
  }
  return base;
}

ScrollBox* scroll_paragraph(Node& parent, const Rect2& area, std::string_view text,
                            const std::vector<std::string>& roles) {
  ScrollBox* box = parent.make_child<ScrollBox>();
  box->set_rect(area);
  box->set_mouse_filter(MouseFilter::stop);
  box->add_to_group(SCROLLABLE_GROUP);
  // Leaves room for the bar and for hanging marks; the floor of 1 keeps the width positive in a
  // very narrow area.
  const int width = std::max(1, static_cast<int>(area.w - ScrollBox::BAR_WIDTH) - HANG - 2);
  const std::string lines = wrap_lines(text, width);
  const int count = 1 + static_cast<int>(std::count(lines.begin(), lines.end(), '\n'));
  Control* page = box->make_child<Control>();
  page->set_mouse_filter(MouseFilter::pass);
  // The page is wider than the wrap width by HANG, so a hanging mark still lies inside it.
  const Vec2 size(static_cast<float>(width + HANG), static_cast<float>(count * LINE_HEIGHT));
  page->set_custom_minimum_size(size);
  page->set_size(size);
  marked(*page, Rect2({}, size), text, width, INK, roles);
  return box;
}

}  // namespace UiKit
