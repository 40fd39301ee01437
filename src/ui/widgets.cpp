/*
 * Builds widgets in steps: `_add` makes the child with its rectangle and pointer filter, then each
 * builder sets styles, text and colours. `button` and `box` look up and measure their caption
 * before making the node, because the caption may enlarge the rectangle. `button` starts from
 * `plate` and refines it with `centre_caption` and `light_up`, which read the node's size, text or
 * styles and so must run after those are set. Labels end in `shown_label`, and `big` scales a
 * label up. Styles from `_textured` are shared, so they are cloned before being changed.
 */
#include "ui/widgets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "i18n/game_text.h"
#include "ui/text_measure.h"

namespace UiKit {

namespace {

constexpr Color HOVER_RING_DARK = rgb(0x2a1c14);
constexpr Color HOVER_CAPTION = rgb(0xfffbe6);
// The states that `plate` gives a frame. Focus gets no frame, only a caption colour, so it appears
// in ALL_STATES alone.
constexpr std::array<ButtonState, 4> FRAMED_STATES = {ButtonState::normal, ButtonState::hover, ButtonState::pressed,
                                                      ButtonState::disabled};
constexpr std::array<ButtonState, 5> ALL_STATES = {ButtonState::normal, ButtonState::hover, ButtonState::pressed,
                                                   ButtonState::focus, ButtonState::disabled};

template <class T>
T* _add(Node& parent, const Rect2& rect, MouseFilter filter = MouseFilter::ignore) {
  T* node = parent.make_child<T>();
  node->set_rect(rect);
  node->set_mouse_filter(filter);
  return node;
}

// The rectangle grown about its centre to at least `w` × `h`.
Rect2 _at_least(Rect2 rect, float w, float h) {
  if (rect.w < w) {
    // Half the missing width goes to the left, rounded down, so a whole-pixel rectangle stays on
    // whole pixels and an odd pixel falls on the right: 20 grown to 25 moves x by 2.
    rect.x -= std::floor((w - rect.w) / 2);
    rect.w = w;
  }
  if (rect.h < h) {
    rect.y -= std::floor((h - rect.h) / 2);
    rect.h = h;
  }
  return rect;
}

}  // namespace

// Centres the glyph box, then steps back by the empty rows above the glyphs to get the label's own
// top. For a rectangle 26 high at 0, (26 − 11) / 2 = 7.5 rounds to 8, so the label starts at 6 and
// its glyphs at 8.
float centred_label_top(float rect_top, float rect_height) {
  return rect_top + std::round((rect_height - GLYPH_HEIGHT) / 2) - GLYPH_TOP;
}

Panel* frame(Node& parent, const Rect2& rect, std::string_view kind) {
  Panel* p = _add<Panel>(parent, rect);
  p->set_style(_textured(kind));
  p->set_tag("frame", std::string(kind));
  return p;
}

Button* plate(Node& parent, const Rect2& rect, std::string_view kind) {
  Button* b = _add<Button>(parent, rect, MouseFilter::stop);
  b->set_focus_mode(FocusMode::none);
  b->set_style(ButtonState::normal, _textured(kind));
  b->set_style(ButtonState::hover, _textured(kind, HOVER_TINT));
  b->set_style(ButtonState::pressed, _textured(kind, PRESSED_TINT));
  b->set_style(ButtonState::disabled, _textured(kind, DISABLED_TINT));
  b->set_tag("frame", std::string(kind));
  return b;
}

Button* button(Node& parent, const Rect2& rect, std::string_view text, std::string_view kind, bool enabled,
               bool allow_ornament) {
  // A disabled button is grey whatever kind was asked for, and the frame, ink and hover choices
  // below all follow from this name.
  const std::string shown = enabled ? std::string(kind) : std::string("grey");
  // Decided from the rectangle as given, before it grows: a narrow button that its caption widens
  // past 96 stays thin.
  const bool ornate = allow_ornament && rect.h == LACQUER_HEIGHT && rect.w >= ORNATE_MIN_WIDTH;
  const std::string caption = plain(GameText::display(text));
  const float caption_w = caption.empty() ? 0 : static_cast<float>(text_width(caption));
  const float thin = _textured(shown + "_thin")->content.left;
  // A caption 60 wide needs 28 + 10 + 60 + 2 = 100 pixels in the ornate form. In the thin form,
  // with a content margin of 2, it needs 60 + 2 × (2 + 2) = 68 across and 12 + 4 = 16 down. An
  // empty caption never changes the rectangle.
  const Rect2 room = caption.empty() ? rect
                     : ornate        ? _at_least(rect, LACQUER_KNOT + LACQUER_END + caption_w + 2, rect.h)
                              : _at_least(rect, caption_w + 2 * (thin + CAPTION_AIR), CAPTION_INK_TALL + 2 * thin);
  Button* b = plate(parent, room, ornate ? "lacquer_" + shown : shown + "_thin");
  b->set_text(caption);
  b->set_clip_text(true);
  b->set_disabled(!enabled);
  // Needs the final size and text, since it measures both.
  if (ornate) centre_caption(*b);
  const Color ink = shown == "grey" ? FAINT : shown == "gold" ? INK : TEXT;
  // Must come before the hover colour is set below, which it would otherwise overwrite.
  for (ButtonState s : ALL_STATES) b->set_font_color(s, ink);
  if (enabled && shown != "grey") {
    light_up(*b);
    b->set_font_color(ButtonState::hover, shown == "gold" ? INK : HOVER_CAPTION);
  }
  return b;
}

// Measures the button once, so call it when the size is final; the ring does not follow a later
// resize. Each call adds another ring and another pair of handlers.
void light_up(Button& node) {
  const Vec2 size = node.size();
  Control* ring = node.make_child<Control>("HoverFrame");
  ring->set_mouse_filter(MouseFilter::ignore);
  ring->set_z_index(1);
  ring->hide();
  outline_box(*ring, {-3, -3, size.x + 6, size.y + 6}, HOVER_RING_DARK, 1);
  // The bright ring is 2 wide and starts 2 outside, so it ends exactly at the button's edge; the
  // dark line lies one pixel further out.
  outline_box(*ring, {-2, -2, size.x + 4, size.y + 4}, HOVER, 2);
  const StyleHandle& hover = node.style(ButtonState::hover);
  // A flat fallback style is left as it is. The nine-patch one is cloned, because changing the
  // cached style would brighten every other button that shares it.
  if (hover && hover->kind == Style::Kind::nine_patch) {
    std::shared_ptr<Style> lit = hover->clone();
    lit->tint = LIT_TINT;
    node.set_style(ButtonState::hover, lit);
  }
  NodeRef<Button> button_ref(&node);
  NodeRef<Control> ring_ref(ring);
  node.mouse_entered.connect(node, [button_ref, ring_ref] {
    // The disabled state is read when the pointer enters, so a button disabled after it was built
    // shows no ring. Hiding has no such test, so a button disabled under the pointer still loses
    // its ring on exit.
    if (ring_ref.alive() && button_ref.alive() && !button_ref->disabled()) ring_ref->show();
  });
  node.mouse_exited.connect(node, [ring_ref] {
    if (ring_ref.alive()) ring_ref->hide();
  });
}

// Keeps the wide knot margin and widens the opposite one as far as the caption allows, up to the
// knot's width, where the caption sits in the true middle.
void centre_caption(Button& node) {
  const float caption = static_cast<float>(text_width(node.text()));
  for (ButtonState state : FRAMED_STATES) {
    const StyleHandle& current = node.style(state);
    if (!current) continue;
    std::shared_ptr<Style> s = current->clone();
    const float l = s->content.left, r = s->content.right;
    const float knot = std::max(l, r);
    // With margins 28 and 10 on a button 96 wide, a caption of 24 leaves 42, capped at 28, so both
    // sides match. A caption of 50 leaves 16, which puts it slightly right of centre but
    // unclipped.
    const float other = std::clamp(node.size().x - knot - caption - 2, std::min(l, r), knot);
    if (l >= r) {
      s->content.left = knot;
      s->content.right = other;
    } else {
      s->content.left = other;
      s->content.right = knot;
    }
    node.set_style(state, s);
  }
}

Panel* outline_box(Node& parent, const Rect2& rect, const Color& color, int width) {
  Panel* p = _add<Panel>(parent, rect);
  p->set_style(Style::flat(TRANSPARENT, color, width));
  return p;
}

Button* box(Node& parent, const Rect2& rect, std::string_view text, const Color& fill, const Color& edge,
            const Color& text_color, int width) {
  const std::string caption = plain(GameText::display(text));
  const float edge_w = static_cast<float>(width);
  // An edge of 1 and a caption 40 wide need 40 + 2 × (1 + 2) = 46 by 14.
  const Rect2 room = caption.empty()
                         ? rect
                         : _at_least(rect, static_cast<float>(text_width(caption)) + 2 * (edge_w + CAPTION_AIR),
                                     CAPTION_INK_TALL + 2 * edge_w);
  Button* b = _add<Button>(parent, room, MouseFilter::stop);
  b->set_focus_mode(FocusMode::none);
  b->set_style(ButtonState::normal, _flat(fill, edge, width));
  b->set_style(ButtonState::hover, _flat(lightened(fill, 0.1f), edge, width));
  b->set_style(ButtonState::pressed, _flat(darkened(fill, 0.15f), edge, width));
  b->set_style(ButtonState::disabled, _flat(darkened(fill, 0.3f), edge, width));
  b->set_text(caption);
  b->set_clip_text(true);
  for (ButtonState s : {ButtonState::normal, ButtonState::hover, ButtonState::pressed, ButtonState::focus})
    b->set_font_color(s, text_color);
  return b;
}

Label* label(Node& parent, const Rect2& rect, std::string_view text, const Color& color, HAlign horizontal,
             VAlign vertical) {
  return shown_label(parent, rect, plain(GameText::display(text)), color, horizontal, vertical);
}

Label* shown_label(Node& parent, const Rect2& rect, std::string text, const Color& color, HAlign horizontal,
                   VAlign vertical) {
  Rect2 placed = rect;
  if (vertical == VAlign::center) {
    placed.y = centred_label_top(rect.y, rect.h);
    placed.h = CENTRED_LABEL_HEIGHT;
  }
  Label* l = _add<Label>(parent, placed);
  l->set_text(std::move(text));
  l->set_h_align(horizontal);
  // A centred label already has its offset in `placed.y`; centring again inside the 16-pixel box
  // would shift the glyphs a second time.
  l->set_v_align(vertical == VAlign::center ? VAlign::top : vertical);
  l->set_clip_text(true);
  l->set_font_color(color);
  return l;
}

Panel* panel(Node& parent, const Rect2& rect, const Color& fill, const Color& edge) {
  Panel* p = _add<Panel>(parent, rect);
  p->set_style(_flat(fill, edge));
  return p;
}

Picture* picture(Node& parent, const Rect2& rect, TextureHandle source, std::optional<Rect2> region) {
  Picture* p = _add<Picture>(parent, rect);
  // An empty region counts as none, so the whole picture is shown.
  if (source && region && !region->empty()) p->set_region(region);
  p->set_texture(std::move(source));
  return p;
}

// Lays the label out in a rectangle `times` smaller about the same centre, then scales it back up.
// For 140 × 28 doubled, the label is laid out in 70 × 14, so text wider than 70 before scaling is
// clipped.
Label* big(Node& parent, const Rect2& rect, std::string_view text, const Color& color, int times, HAlign horizontal) {
  const float t = static_cast<float>(std::max(1, times));
  const Rect2 small(rect.x + (rect.w - rect.w / t) / 2, rect.y + (rect.h - rect.h / t) / 2, rect.w / t, rect.h / t);
  Label* l = label(parent, small, text, color, horizontal, VAlign::center);
  // The pivot is relative to the label, whose top was moved by the vertical centring, so it is
  // worked out from the label's real position rather than from `small`.
  l->set_pivot(small.center() - l->position());
  l->set_scale({t, t});
  return l;
}

Label& outline(Label& node, const Color& color) {
  node.set_outline(2, color);
  return node;
}

Picture* face(Node& parent, const Rect2& rect, std::string_view id, const Rect2& region, const Color& fill) {
  // Added before the picture so that it lies beneath it, with one pixel showing all round as the
  // mount.
  panel(parent, rect.grown(1), fill, FACE_EDGE);
  return picture(parent, rect, portrait(id), region);
}

void scroll(Node& parent, Vec2 at, std::string_view title, std::string_view under) {
  picture(parent, Rect2(at, SCROLL_SIZE), ui("scroll_title"));
  const Rect2 paper = SCROLL_PAPER.moved(at);
  if (under.empty()) {
    // Only an English title without a subtitle drops to single size: at 75 wide it would double to
    // 150, more than the paper's 140.
    const bool too_wide = GameText::is_english() && 2 * text_width(GameText::display(title)) > paper.w;
    big(parent, paper, title, CINNABAR, too_wide ? 1 : 2);
    return;
  }
  big(parent, {paper.x, paper.y, paper.w, 28}, title, CINNABAR, 2);
  label(parent, {paper.x, paper.y + 28, paper.w, 14}, under, INK, HAlign::center, VAlign::center);
}

void plaque(Node& parent, float centre_x, float y, std::string_view text) {
  const float shown = measured_width(GameText::display(text));
  // Leaves 18 pixels on each side of the doubled text: a text 40 wide gives 116, and anything up
  // to 30 wide gets the minimum of 96.
  const float width = std::max(96.0f, 2 * shown + 36);
  const Rect2 rect(std::round(centre_x - width / 2), y, width, 34);
  frame(parent, rect, "wood");
  big(parent, rect, text, GOLD, 2);
}

ColorRect* fill_rect(Node& parent, const Rect2& rect, const Color& color, std::string name) {
  ColorRect* r = parent.make_child<ColorRect>(std::move(name), color);
  r->set_rect(rect);
  r->set_mouse_filter(MouseFilter::ignore);
  return r;
}

// `have` may lie outside 0 to `of`: below it no pip is lit, above it all are. With `of` at 0 only
// the ground is drawn.
ColorRect* pips(Node& parent, const Rect2& rect, int have, int of, const Color& ink) {
  ColorRect* bar = _add<ColorRect>(parent, rect);
  bar->set_color(PIP_GROUND);
  const double pitch = (rect.w - 1) / std::max(1, of);
  for (int i = 0; i < of; ++i) {
    // Rounds the boundaries rather than the widths, so the gaps stay one pixel and the errors do
    // not add up. A bar 32 wide with 3 pips has boundaries 0, 10, 21 and 31, giving pips 9, 10 and
    // 9 wide.
    const double from = std::round(i * pitch), to = std::round((i + 1) * pitch);
    const float width = std::max(1.0f, static_cast<float>(to - from - 1));
    ColorRect* pip = _add<ColorRect>(*bar, {static_cast<float>(1 + from), 1, width, rect.h - 2});
    pip->set_color(i < have ? ink : PIP_OFF);
  }
  return bar;
}

// Call it once the bar has its size. Each line takes one dot per row, with odd rows a pixel to the
// right: on a bar 40 wide the lines zigzag from columns 10 and 24.
void cracks(Control& bar, const Color& ink) {
  const float w = bar.size().x;
  const int rows = static_cast<int>(bar.size().y);
  Control* lines = _add<Control>(bar, Rect2({}, bar.size()));
  lines->set_name("Cracks");
  for (float share : {0.25f, 0.6f}) {
    const int x0 = static_cast<int>(share * w);
    for (int y = 0; y < rows; ++y) {
      ColorRect* dot =
          _add<ColorRect>(*lines, {static_cast<float>(x0 + (y % 2 == 1 ? 1 : 0)), static_cast<float>(y), 1, 1});
      dot->set_color(ink);
    }
  }
  bar.set_tag("cracked", true);
}

}  // namespace UiKit
