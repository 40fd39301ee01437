// The text-fit check: walks a drawn scene tree in drawing order, draws every visible control
// again into a canvas of its own and reads the text it draws glyph by glyph, with the ink of
// each glyph from the font. It reports every line the player cannot read whole, named by its
// node path and the catalogue ids its wording comes from:
// - "cut": ink outside the clip it is drawn under (its own label, a clipping ancestor);
// - "past its box": ink outside its own label's rectangle;
// - "past its caption": ink outside its button's caption area (the style's content margins);
// - "touches its frame": a caption's ink within a pixel of its button's own divider or knot;
// - "off the canvas": ink outside the 640 x 360 canvas;
// - "ellipsis": a "…" that the wording itself does not hold;
// - "over a frame": ink on a frame drawn before it: a nine-patch's drawn border, an edge or a
//   rule line (a filled rectangle at most 2 px thin), a small picture such as an icon;
// - "over a text": ink on another text's ink.
// A line that something opaque drawn later covers whole is not seen and not checked; a scroll
// box hides nothing it can scroll to (its page counts whole).
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/base/text_util.h"
#include "platform/gfx/button.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/font.h"
#include "platform/gfx/label.h"
#include "platform/gfx/panel.h"
#include "platform/gfx/scene_tree.h"
#include "platform/gfx/scroll_box.h"
#include "platform/gfx/texture.h"
#include "test_paths.h"

namespace text_fit {

struct Cut {
  std::string where;  // the node path
  std::string text;   // the line as drawn
  std::string why;
  std::string ids;  // the catalogue ids its wording comes from, or "(composed)"
};

inline std::ostream& operator<<(std::ostream& os, const Cut& c) {
  return os << c.why << ": \"" << c.text << "\" at " << c.where << " [" << c.ids << "]";
}

namespace detail {

constexpr int CANVAS_W = 640, CANVAS_H = 360;

struct Pixel {
  int x, y;
};

// One drawn line: its glyphs' ink pixels on the canvas.
struct Line {
  const Control* owner = nullptr;
  size_t rank = 0;  // drawing order
  size_t seq = 0;   // order of the drawing commands
  std::string text;
  std::string whole;  // the owner's whole text, for naming the wording
  Vec2 origin;
  std::vector<Pixel> ink;
  Rect2 bounds;
  std::optional<Rect2> clip;
  // Inside a scroll box: the box's window. What lies outside it is met only once scrolled into
  // it, so frames and texts are checked in the window alone.
  std::optional<Rect2> window;
  bool accent = false;
  bool checked = true;  // inside the scope asked for
  bool hidden = false;  // covered whole by something opaque drawn after it
};

// A frame part that text must not be drawn on, or an opaque cover that hides what is under it.
struct Shape {
  const Control* owner = nullptr;
  size_t rank = 0;
  size_t seq = 0;
  Rect2 rect;
  // A picture: only its opaque pixels count.
  std::shared_ptr<Texture> texture;
  Rect2 source;
  std::optional<Rect2> clip;
};

inline bool _inside(const Rect2& r, const Pixel& p) {
  return static_cast<float>(p.x) >= r.x && static_cast<float>(p.y) >= r.y && static_cast<float>(p.x) + 1 <= r.right() &&
         static_cast<float>(p.y) + 1 <= r.bottom();
}
inline bool _seen(const Line& l, const Pixel& p) { return !l.clip || _inside(*l.clip, p); }

inline std::string _path(const Node& node) {
  std::vector<std::string> names;
  for (const Node* n = &node; n; n = n->parent())
    if (!n->name().empty()) names.push_back(n->name());
  std::string out;
  for (auto it = names.rbegin(); it != names.rend(); ++it) out += (out.empty() ? "" : "/") + *it;
  return out;
}

// Where a nine-patch draws its border on each side: from the first opaque pixel at the edge
// (along the middle of the picture) to the last one that differs from the paper inside it.
struct Band {
  int from = 0, to = 0;  // pixels from the edge, [from, to)
};
struct Border {
  Band left, top, right, bottom;
};
inline Border _border_of(const draw::NinePatchCmd& cmd) {
  static std::map<std::pair<const Texture*, std::string>, Border> cache;
  const Image& img = cmd.texture->image();
  const Rect2 src = cmd.source.value_or(Rect2({}, cmd.texture->size()));
  std::ostringstream key;
  key << src.x << "," << src.y << "," << src.w << "," << src.h << "," << cmd.margin_left << "," << cmd.margin_top << ","
      << cmd.margin_right << "," << cmd.margin_bottom;
  auto found = cache.find({cmd.texture.get(), key.str()});
  if (found != cache.end()) return found->second;
  const int x0 = static_cast<int>(src.x), y0 = static_cast<int>(src.y);
  const int w = static_cast<int>(src.w), h = static_cast<int>(src.h);
  // The paper: the mean colour of the centre patch.
  Color paper{0, 0, 0, 0};
  int count = 0;
  for (int y = y0 + cmd.margin_top; y < y0 + h - cmd.margin_bottom; ++y)
    for (int x = x0 + cmd.margin_left; x < x0 + w - cmd.margin_right; ++x) {
      const Color p = img.pixel(x, y);
      paper = {paper.r + p.r, paper.g + p.g, paper.b + p.b, paper.a + p.a};
      ++count;
    }
  if (count) paper = {paper.r / count, paper.g / count, paper.b / count, paper.a / count};
  auto framed = [&](int x, int y) {
    const Color p = img.pixel(x, y);
    if (p.a < 0.5f) return false;
    return std::abs(p.r - paper.r) + std::abs(p.g - paper.g) + std::abs(p.b - paper.b) > 0.3f;
  };
  auto band = [&](int limit, auto at) {
    Band b;
    while (b.from < limit && img.pixel(at(b.from).first, at(b.from).second).a < 0.5f) ++b.from;
    b.to = b.from;
    for (int i = b.from; i < limit; ++i)
      if (framed(at(i).first, at(i).second)) b.to = i + 1;
    return b;
  };
  Border b;
  b.left = band(cmd.margin_left, [&](int i) { return std::pair{x0 + i, y0 + h / 2}; });
  b.right = band(cmd.margin_right, [&](int i) { return std::pair{x0 + w - 1 - i, y0 + h / 2}; });
  b.top = band(cmd.margin_top, [&](int i) { return std::pair{x0 + w / 2, y0 + i}; });
  b.bottom = band(cmd.margin_bottom, [&](int i) { return std::pair{x0 + w / 2, y0 + h - 1 - i}; });
  cache[{cmd.texture.get(), key.str()}] = b;
  return b;
}

struct Walk {
  std::vector<Line> lines;
  std::vector<Shape> frames;
  std::vector<Shape> covers;
  const Control* scope = nullptr;
  std::optional<Rect2> window;  // of the innermost scroll box being walked
  size_t order = 0;
  size_t seq = 0;
  // (z, order) of each control, to sort into drawing order.
  std::vector<std::pair<int, size_t>> keys;
};

// A flat style whose edge is its fill draws a plain patch, no frame.
inline bool _plain_patch(const Control& c) {
  const StyleHandle* style = nullptr;
  if (const auto* p = dynamic_cast<const Panel*>(&c)) style = &p->style();
  if (const auto* b = dynamic_cast<const Button*>(&c)) style = &b->style(b->draw_state());
  return style && *style && (*style)->kind == Style::Kind::flat && (*style)->edge == (*style)->fill;
}

inline void _read(Control& c, const Canvas& canvas, bool inside_scope, size_t key, Walk& walk) {
  const bool plain_patch = _plain_patch(c);
  for (const DrawCommand& cmd : canvas.commands()) {
    const CanvasState& st = cmd.state;
    if (st.modulate.a < 0.05f) continue;
    if (const auto* t = std::get_if<draw::TextCmd>(&cmd.shape)) {
      if (!t->font || t->text.empty() || t->color.a < 0.05f) continue;
      const Font& font = *t->font;
      const int s = Font::scale_for(t->size);
      float pen = std::round(t->position.x), top = std::round(t->position.y);
      Line line;
      line.owner = &c;
      line.rank = key;
      line.checked = inside_scope;
      line.origin = st.transform.apply(Vec2{pen, top});
      line.clip = st.clip;
      line.window = walk.window;
      line.accent = c.has_tag("accent");
      if (auto* label = dynamic_cast<Label*>(&c)) line.whole = label->text();
      if (auto* button = dynamic_cast<Button*>(&c)) line.whole = button->text();
      auto close = [&walk](Line& l) {
        if (l.text.empty() || l.ink.empty()) return;
        int x0 = l.ink[0].x, y0 = l.ink[0].y, x1 = x0, y1 = y0;
        for (const Pixel& p : l.ink)
          x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        l.seq = walk.seq++;
        l.bounds = Rect2(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
                         static_cast<float>(y1 - y0 + 1));
        walk.lines.push_back(l);
      };
      for (char32_t cp : utf8_text::decode(t->text)) {
        if (cp == U'\n') {
          close(line);
          line.text.clear();
          line.ink.clear();
          pen = std::round(t->position.x);
          top += static_cast<float>(font.line_height(t->size));
          continue;
        }
        const Font::Glyph& g = font.glyph(cp);
        line.text += utf8_text::encode(std::u32string(1, cp));
        for (int y = 0; y < g.height; ++y)
          for (int x = 0; x < g.width; ++x) {
            if (!g.mask[static_cast<size_t>(y * g.width + x)]) continue;
            // The glyph pixel's square, through the control's transform (a doubled label scales it).
            const Rect2 at = st.transform.apply(Rect2(pen + static_cast<float>(x * s), top + static_cast<float>(y * s),
                                                      static_cast<float>(s), static_cast<float>(s)));
            for (int gy = static_cast<int>(std::round(at.y)); gy < static_cast<int>(std::round(at.bottom())); ++gy)
              for (int gx = static_cast<int>(std::round(at.x)); gx < static_cast<int>(std::round(at.right())); ++gx)
                line.ink.push_back({gx, gy});
          }
        pen += static_cast<float>(g.advance * s);
      }
      close(line);
      continue;
    }
    if (const auto* r = std::get_if<draw::RectCmd>(&cmd.shape)) {
      if (!r->filled) continue;
      const Rect2 at = st.transform.apply(r->rect);
      const float alpha = r->color.a * st.modulate.a;
      if (!plain_patch && alpha >= 0.3f && std::min(at.w, at.h) <= 2.5f && std::max(at.w, at.h) >= 4)
        walk.frames.push_back({&c, key, walk.seq++, at, nullptr, {}, st.clip});
      if (alpha >= 0.85f && std::min(at.w, at.h) > 2.5f)
        walk.covers.push_back({&c, key, walk.seq++, at, nullptr, {}, st.clip});
      continue;
    }
    if (const auto* n = std::get_if<draw::NinePatchCmd>(&cmd.shape)) {
      if (!n->texture || n->texture->image().empty() || n->modulate.a * st.modulate.a < 0.3f) continue;
      const Rect2 d = st.transform.apply(n->dest);
      const Border b = _border_of(*n);
      auto f = [](int v) { return static_cast<float>(v); };
      if (n->draw_center && n->modulate.a * st.modulate.a >= 0.85f)
        walk.covers.push_back({&c,
                               key,
                               walk.seq++,
                               Rect2(d.x + f(b.left.from), d.y + f(b.top.from), d.w - f(b.left.from + b.right.from),
                                     d.h - f(b.top.from + b.bottom.from)),
                               nullptr,
                               {},
                               st.clip});
      auto add = [&](const Rect2& r) {
        if (!r.empty()) walk.frames.push_back({&c, key, walk.seq++, r, nullptr, {}, st.clip});
      };
      add({d.x, d.y + f(b.top.from), d.w, f(b.top.to - b.top.from)});
      add({d.x, d.bottom() - f(b.bottom.to), d.w, f(b.bottom.to - b.bottom.from)});
      add({d.x + f(b.left.from), d.y, f(b.left.to - b.left.from), d.h});
      add({d.right() - f(b.right.to), d.y, f(b.right.to - b.right.from), d.h});
      continue;
    }
    if (const auto* p = std::get_if<draw::TextureCmd>(&cmd.shape)) {
      const Rect2 at = st.transform.apply(p->dest);
      if (!p->texture || p->texture->image().empty() || at.w > 16 || at.h > 16 || p->modulate.a * st.modulate.a < 0.3f)
        continue;
      walk.frames.push_back(
          {&c, key, walk.seq++, at, p->texture, p->source.value_or(Rect2({}, p->texture->size())), st.clip});
    }
  }
}

inline void _walk(Control& c, std::optional<Rect2> clip, Color modulate, int parent_z, bool inside_scope, Walk& walk) {
  if (c.is_queued_for_deletion() || !c.visible()) return;
  inside_scope = inside_scope || &c == walk.scope;
  const Transform2D xf = c.global_transform();
  const Color inherited = modulate * c.modulate();
  const int z = c.z_relative() ? parent_z + c.z_index() : c.z_index();
  std::optional<Rect2> child_clip = clip;
  if (auto* box = dynamic_cast<ScrollBox*>(&c)) {
    // What can be scrolled to counts as shown.
    Rect2 window = xf.apply(Rect2({}, c.size()));
    if (Control* page = box->content()) {
      const Rect2 p = page->global_rect();
      const float top = std::min(window.y, p.y), bottom = std::max(window.bottom(), p.bottom());
      window = {window.x, top, window.w, bottom - top};
    }
    child_clip = clip ? clip->intersection(window) : window;
  } else if (c.clip_contents()) {
    const Rect2 mine = xf.apply(Rect2({}, c.size()));
    child_clip = clip ? clip->intersection(mine) : mine;
  }
  const size_t key = walk.keys.size();
  walk.keys.emplace_back(z, walk.order++);
  Canvas canvas;
  canvas.set_state(CanvasState{xf, child_clip, inherited * c.self_modulate(), BlendMode::mix});
  c.draw_into(canvas);
  _read(c, canvas, inside_scope, key, walk);
  const std::optional<Rect2> outer = walk.window;
  if (dynamic_cast<ScrollBox*>(&c)) {
    const Rect2 mine = xf.apply(Rect2({}, c.size()));
    walk.window = clip ? clip->intersection(mine) : mine;
  }
  for (const auto& child : c.children())
    if (auto* cc = dynamic_cast<Control*>(child.get())) _walk(*cc, child_clip, inherited, z, inside_scope, walk);
  walk.window = outer;
}

// The catalogue's wordings, to name a text by the ids it comes from.
struct Catalogue {
  struct Entry {
    std::string id, flat;
    std::optional<std::regex> pattern;
    size_t literal = 0;  // bytes of the wording outside its placeholders
  };
  std::vector<Entry> zh, en;
  mutable std::map<std::string, std::string> named;

  static std::string flat(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '*' && i + 1 < text.size() && text[i + 1] == '*') {
        ++i;
        continue;
      }
      if (static_cast<unsigned char>(text[i]) <= ' ') continue;
      out.push_back(text[i]);
    }
    return out;
  }
  static const Catalogue& get() {
    static const Catalogue catalogue = [] {
      Catalogue c;
      static const std::regex placeholder("%[-+0-9.*]*[sdifxXgGce]|%%");
      static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
      for (auto [file, list] : {std::pair{"zh_CN.json", &c.zh}, std::pair{"en.json", &c.en}}) {
        auto raw = files::read(test_paths::source_root() / "i18n" / file);
        if (!raw) continue;
        auto parsed = json::parse(*raw);
        if (!parsed) continue;
        for (const auto& [id, value] : (*parsed)["strings"].items()) {
          if (!value.is_string() || value.get<std::string>().empty()) continue;
          Entry e{id, flat(value.get<std::string>()), std::nullopt, 0};
          e.literal = e.flat.size();
          if (e.flat.find('%') != std::string::npos) {
            std::string pattern;
            e.literal = 0;
            auto last = e.flat.cbegin();
            for (std::sregex_iterator it(e.flat.begin(), e.flat.end(), placeholder), end; it != end; ++it) {
              const std::string literal(last, e.flat.cbegin() + it->position());
              e.literal += literal.size();
              pattern += std::regex_replace(literal, special, R"(\$&)");
              pattern += it->str() == "%%" ? "%" : "(.*)";
              last = e.flat.cbegin() + it->position() + it->length();
            }
            const std::string tail(last, e.flat.cend());
            e.literal += tail.size();
            pattern += std::regex_replace(tail, special, R"(\$&)");
            if (e.literal >= 4) e.pattern = std::regex(pattern);
          }
          list->push_back(std::move(e));
        }
      }
      return c;
    }();
    return catalogue;
  }
  // The ids whose wording this text is (the fullest templates first), or holds this line; at
  // most three.
  std::string ids_of(const std::string& whole, const std::string& line, bool english) const {
    const std::string key = std::string(english ? "en:" : "zh:") + whole + "\x1f" + line;
    if (auto it = named.find(key); it != named.end()) return it->second;
    const std::vector<Entry>& list = english ? en : zh;
    const std::string w = flat(whole), l = flat(line);
    std::vector<const Entry*> found;
    for (const Entry& e : list)
      if (e.flat == w) found.push_back(&e);
    if (found.empty()) {
      for (const Entry& e : list)
        if (e.pattern && std::regex_match(w, *e.pattern)) found.push_back(&e);
      std::stable_sort(found.begin(), found.end(),
                       [](const Entry* a, const Entry* b) { return a->literal > b->literal; });
    }
    if (found.empty() && l.size() >= 3)
      for (const Entry& e : list)
        if (e.flat.find(l) != std::string::npos) found.push_back(&e);
    std::string out;
    for (size_t i = 0; i < found.size() && i < 3; ++i) out += (out.empty() ? "" : " | ") + found[i]->id;
    if (out.empty()) out = "(composed)";
    named[key] = out;
    return out;
  }
  // True when some wording is this text, an ellipsis included.
  bool holds(const std::string& text) const {
    const std::string t = flat(text);
    for (const auto* list : {&zh, &en})
      for (const Entry& e : *list)
        if (e.flat == t) return true;
    return false;
  }
};

}  // namespace detail

// Every text under `scope` (the whole tree when null) that does not fit, after drawing the tree
// once so that its containers have laid their children out. `english` picks the catalogue that
// names them.
inline std::vector<Cut> cuts(SceneTree& tree, bool english, const Control* scope = nullptr) {
  using namespace detail;
  {
    Canvas laid;
    tree.draw(laid);
  }
  Walk walk;
  walk.scope = scope;
  if (auto* root = dynamic_cast<Control*>(&tree.root())) _walk(*root, std::nullopt, WHITE, 0, scope == nullptr, walk);
  // Drawing order: by z, then as walked.
  std::vector<size_t> sorted(walk.keys.size());
  for (size_t i = 0; i < sorted.size(); ++i) sorted[i] = i;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](size_t a, size_t b) { return walk.keys[a].first < walk.keys[b].first; });
  std::vector<size_t> rank(sorted.size());
  for (size_t i = 0; i < sorted.size(); ++i) rank[sorted[i]] = i;
  for (Line& l : walk.lines) l.rank = rank[l.rank];
  for (Shape& s : walk.frames) s.rank = rank[s.rank];
  for (Shape& s : walk.covers) s.rank = rank[s.rank];

  // A line covered whole by something opaque drawn after it is not seen.
  for (Line& l : walk.lines)
    for (const Shape& c : walk.covers)
      if (c.rank > l.rank && c.owner != l.owner &&
          (c.clip ? c.clip->intersection(c.rect) : c.rect).encloses(l.bounds)) {
        l.hidden = true;
        break;
      }

  const Catalogue& catalogue = Catalogue::get();
  std::vector<Cut> out;
  auto report = [&](const Line& line, const std::string& why) {
    const std::string where = _path(*line.owner);
    for (const Cut& c : out)
      if (c.why == why && c.text == line.text && c.where == where) return;
    out.push_back({where, line.text, why, catalogue.ids_of(line.whole, line.text, english)});
  };
  const Rect2 canvas(0, 0, CANVAS_W, CANVAS_H);
  for (const Line& line : walk.lines) {
    if (!line.checked || line.hidden) continue;
    const Control& owner = *line.owner;
    const auto* label = dynamic_cast<const Label*>(&owner);
    const auto* button = dynamic_cast<const Button*>(&owner);
    // Whether any ink pixel is so; the first one is named in the report.
    Pixel first{0, 0};
    auto any = [&line, &first](auto outside) {
      auto it = std::find_if(line.ink.begin(), line.ink.end(), outside);
      if (it != line.ink.end()) first = *it;
      return it != line.ink.end();
    };
    auto at = [&first](const std::string& why) {
      return why + " (at " + std::to_string(first.x) + "," + std::to_string(first.y) + ")";
    };
    // A scrolled page shows its lines in the box's window: there they must be on the canvas.
    if (any([&](const Pixel& p) { return !_inside(canvas, p) && (!line.window || _inside(*line.window, p)); }))
      report(line, at("off the canvas"));
    if (any([&](const Pixel& p) { return !_seen(line, p); })) report(line, at("cut"));
    if (label && !line.accent) {
      const Rect2 own = owner.global_rect();
      if (any([&](const Pixel& p) { return !_inside(own, p); })) report(line, at("past its box"));
    }
    if (button) {
      Margins m;
      if (const StyleHandle& s = button->style(button->draw_state())) m = s->content;
      const Rect2 caption = owner.global_transform().apply(
          Rect2(m.left, m.top, owner.size().x - m.left - m.right, owner.size().y - m.top - m.bottom));
      if (any([&](const Pixel& p) { return !_inside(caption, p); })) report(line, at("past its caption"));
      // Its own frame: a caption keeps a pixel clear of the button's dividers and knots (parts of
      // its border 3 pixels thick or more); a thin edge it may meet.
      for (const Shape& f : walk.frames)
        if (f.owner == line.owner && !f.texture && std::min(f.rect.w, f.rect.h) >= 3 &&
            any([&](const Pixel& p) { return _inside(f.rect.grown(1), p) && _seen(line, p); })) {
          report(line, at("touches its frame"));
          break;
        }
    }
    if (line.text.find("…") != std::string::npos && !catalogue.holds(line.whole)) report(line, "ellipsis");
  }
  // Frames under a text and texts under a text, swept in drawing order: what an opaque cover
  // hides below it no longer counts.
  struct Event {
    size_t rank, seq;
    int kind;  // 0 cover, 1 frame, 2 line
    size_t index;
  };
  std::vector<Event> events;
  for (size_t i = 0; i < walk.covers.size(); ++i) events.push_back({walk.covers[i].rank, walk.covers[i].seq, 0, i});
  for (size_t i = 0; i < walk.frames.size(); ++i) events.push_back({walk.frames[i].rank, walk.frames[i].seq, 1, i});
  for (size_t i = 0; i < walk.lines.size(); ++i) events.push_back({walk.lines[i].rank, walk.lines[i].seq, 2, i});
  std::sort(events.begin(), events.end(),
            [](const Event& a, const Event& b) { return a.rank != b.rank ? a.rank < b.rank : a.seq < b.seq; });
  std::vector<int> text_at(static_cast<size_t>(CANVAS_W * CANVAS_H), -1);
  std::vector<const Control*> frame_at(static_cast<size_t>(CANVAS_W * CANVAS_H), nullptr);
  auto each_pixel = [](const Shape& s, auto paint) {
    const Rect2 r = (s.clip ? s.clip->intersection(s.rect) : s.rect).intersection(Rect2(0, 0, CANVAS_W, CANVAS_H));
    for (int y = static_cast<int>(std::round(r.y)); y < static_cast<int>(std::round(r.bottom())); ++y)
      for (int x = static_cast<int>(std::round(r.x)); x < static_cast<int>(std::round(r.right())); ++x) paint(x, y);
  };
  for (const Event& e : events) {
    if (e.kind == 0) {
      each_pixel(walk.covers[e.index], [&](int x, int y) {
        text_at[static_cast<size_t>(y * CANVAS_W + x)] = -1;
        frame_at[static_cast<size_t>(y * CANVAS_W + x)] = nullptr;
      });
      continue;
    }
    if (e.kind == 1) {
      const Shape& f = walk.frames[e.index];
      each_pixel(f, [&](int x, int y) {
        if (f.texture) {
          const float u = f.source.x + (static_cast<float>(x) + 0.5f - f.rect.x) * f.source.w / f.rect.w;
          const float v = f.source.y + (static_cast<float>(y) + 0.5f - f.rect.y) * f.source.h / f.rect.h;
          if (f.texture->image().pixel(static_cast<int>(u), static_cast<int>(v)).a < 0.5f) return;
        }
        frame_at[static_cast<size_t>(y * CANVAS_W + x)] = f.owner;
      });
      continue;
    }
    const Line& b = walk.lines[e.index];
    if (b.hidden || b.accent) continue;
    int met = -1;
    const Control* framed = nullptr;
    Pixel framed_at{0, 0};
    for (const Pixel& p : b.ink) {
      if (!_inside(canvas, p) || !_seen(b, p) || (b.window && !_inside(*b.window, p))) continue;
      const size_t at = static_cast<size_t>(p.y * CANVAS_W + p.x);
      if (frame_at[at] && frame_at[at] != b.owner && !framed) {
        framed = frame_at[at];
        framed_at = p;
      }
      const int slot = text_at[at];
      if (slot >= 0 && met < 0) {
        const Line& a = walk.lines[static_cast<size_t>(slot)];
        const Vec2 d = a.origin - b.origin;
        const bool shadow = a.text == b.text && std::abs(d.x) <= 2 && std::abs(d.y) <= 2;
        if (a.owner != b.owner && !shadow && (a.checked || b.checked)) met = slot;
      }
    }
    for (const Pixel& p : b.ink)
      if (_inside(canvas, p) && _seen(b, p) && (!b.window || _inside(*b.window, p)))
        text_at[static_cast<size_t>(p.y * CANVAS_W + p.x)] = static_cast<int>(e.index);
    if (framed && b.checked)
      report(b, "over a frame (" + _path(*framed) + " at " + std::to_string(framed_at.x) + "," +
                    std::to_string(framed_at.y) + ")");
    if (met >= 0) {
      const Line& a = walk.lines[static_cast<size_t>(met)];
      report(b.checked ? b : a, "over a text (" + (b.checked ? a.text : b.text) + ")");
    }
  }
  return out;
}

inline std::string describe(const std::vector<Cut>& found) {
  std::ostringstream os;
  for (const Cut& c : found) os << "  " << c << "\n";
  return os.str();
}

}  // namespace text_fit
