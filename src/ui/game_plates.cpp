/*
 * Builds the small plates, marks and labels of the game's cards from panels, pictures, colour
 * rectangles and text. Builders add their nodes to the given parent and return a plain pointer to
 * the one a caller may want to change; children added later lie over earlier ones, so grounds are
 * made first. Moving parts hang a clock under the node they move and work out its look from the
 * elapsed time alone, not from the previous frame. Element and shift colours each come from one
 * function, so chips, stripes and name bars agree. Positions are computed once from the sizes
 * given, and nothing here follows a later resize.
 */
#include "ui/game_plates.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "core/content/content.h"
#include "i18n/game_text.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/tween.h"
#include "ui/text_measure.h"
#include "ui/widgets.h"

namespace UiKit {

namespace {

constexpr Color LEVEL_GROUND = rgb(0xead9ae);
constexpr Color LEVEL_EDGE = rgb(0xb79458);
constexpr Color TROUGH_FILL = rgb(0xd9c9a0);
constexpr Color TROUGH_EDGE = rgb(0x8a6a3a);
constexpr Color CHIP_FILL = rgb(0xf6efdc);
constexpr Color CHIP_EDGE = rgb(0x8a6a3a);
constexpr Color ELEMENT_WASH_BASE = rgb(0xead9ae);
constexpr Color ARROW_RIM{0.05f, 0.25f, 0.1f, 0.9f};
constexpr Color GLEAM_MIDDLE{1.0f, 0.97f, 0.8f, 0.75f};

// Runs a function of the time since the clock entered the tree, every frame; dies with its
// parent, so the function may hold plain pointers to it and its siblings.
class _Clock : public Node {
 public:
  // The function first runs on the first tick, not on creation, so users of the clock set a
  // starting look themselves.
  explicit _Clock(std::function<void(double)> step) : Node("Clock"), _step(std::move(step)) { set_ticking(true); }

 protected:
  void on_tick(double seconds) override {
    _time += seconds;
    _step(_time);
  }

 private:
  std::function<void(double)> _step;
  double _time = 0;
};

template <class T>
T* _add(Node& parent, const Rect2& rect) {
  T* node = parent.make_child<T>();
  node->set_rect(rect);
  // Decorations take no mouse input, so they do not get in the way of a control beneath them.
  node->set_mouse_filter(MouseFilter::ignore);
  return node;
}

// The part above the floor, in 0 up to 1 for negative input too: -0.25 gives 0.75, where fmod
// would give -0.25.
double _frac(double x) { return x - std::floor(x); }

// The arrow of `rising_arrows`: a 7 × 9 shape (a head of rows 1, 3, 5, 7 over a shaft of 3)
// one pixel in from the top left, white, with a dark green rim round it.
TextureHandle _arrow_picture() {
  // Drawn on first use and shared by every arrow afterwards.
  static TextureHandle made = [] {
    constexpr int W = 9, H = 11;
    bool shape[H][W] = {};
    const int widths[9] = {1, 3, 5, 7, 3, 3, 3, 3, 3};
    for (int row = 0; row < 9; ++row) {
      // Centres each row on column 4: a width of 3 starts at 1 + (7 - 3) / 2 = 3 and covers 3 to
      // 5. The leading 1 leaves the margin the rim needs.
      const int from = 1 + (7 - widths[row]) / 2;
      for (int x = from; x < from + widths[row]; ++x) shape[1 + row][x] = true;
    }
    Image img(W, H, TRANSPARENT);
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        if (shape[y][x]) continue;
        // Diagonal neighbours count as well, so the rim closes round the corners of the head.
        bool near_shape = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < W && ny < H && shape[ny][nx]) near_shape = true;
          }
        if (near_shape) img.set_pixel(x, y, ARROW_RIM);
      }
    }
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (shape[y][x]) img.set_pixel(x, y, WHITE);
    return Texture::from_image(std::move(img));
  }();
  return made;
}

void _place_arrows(Control& holder, double g) {
  const float w = holder.size().x, h = holder.size().y;
  const double foot = h - 9;
  // The count comes from the holder's tag. A missing or non-integer tag counts as 1, and the floor
  // of 1 keeps the division below from hitting zero.
  const int arrows = std::max(1, holder.tag("arrows").is_number_integer() ? holder.tag("arrows").get<int>() : 1);
  int i = 0;
  for (const auto& child : holder.children()) {
    auto* arrow = dynamic_cast<Picture*>(child.get());
    // The holder's clock is a child too; skipping it before `i` advances keeps the columns and
    // phases right.
    if (!arrow) continue;
    // Each arrow runs 0.4 of a cycle ahead of the one before: with g = 0.3 the first three stand
    // at 0.3, 0.7 and 0.1.
    const double along = _frac(g + _frac(0.4 * i));
    // Centres the 9-pixel arrow in its column and moves it from `foot` up to -8. With h = 40 it
    // starts at 31 and is at 12 halfway, after rounding 11.5.
    arrow->set_position({static_cast<float>(std::round((i + 0.5) * w / arrows - 4.5)),
                         static_cast<float>(std::round(foot + (-8 - foot) * along))});
    const Color tint = arrow->self_modulate();
    // Full strength from 1/6 to 5/6 of the way and clear at both ends, which hides the jump from
    // the top back to the foot. At 0.1 the alpha is 0.6.
    arrow->set_self_modulate(tint.with_alpha(static_cast<float>(std::clamp(6 * std::min(along, 1 - along), 0.0, 1.0))));
    ++i;
  }
}

}  // namespace

// Three stars give 41 and five give 65; a count below 1 is sized as one star.
int star_width(int count) { return 12 * std::max(1, count) + 5; }

Panel* star_plaque(Node& parent, float centre_x, float top, int count) {
  const float width = static_cast<float>(star_width(count));
  Panel* plate = panel(parent, {std::round(centre_x - width / 2), top, width, STAR_PLAQUE_HEIGHT}, STAR_PLAQUE_FILL,
                       STAR_PLAQUE_EDGE);
  plate->set_name("StarPlaque");
  // The gleam of _shimmer() waits outside the plate between sweeps, and this clipping is what
  // hides it there.
  plate->set_clip_contents(true);
  Control* row = _add<Control>(*plate, Rect2({}, plate->size()));
  row->set_name("Stars");
  row->set_tag("count", count);
  for (int i = 0; i < count; ++i) {
    Picture* star = picture(*row, {3 + STAR * static_cast<float>(i), 1, 11, 11}, icon("star"));
    star->set_name("Star_" + std::to_string(i));
  }
  if (count >= 5) _shimmer(*row, count);
  return plate;
}

// `count` must be at least 1, since it scales the glint's cycle and fmod by zero gives NaN;
// star_plaque() calls this from 5 stars up.
void _shimmer(Control& row, int count) {
  static TextureHandle band = Texture::from_image(
      Image::horizontal_gradient(8, 1, {{0, WHITE.with_alpha(0)}, {0.5f, GLEAM_MIDDLE}, {1, WHITE.with_alpha(0)}}));
  const float width = row.size().x;
  Picture* gleam = picture(row, {-10, 0, 8, row.size().y}, band);
  gleam->set_name("Gleam");
  gleam->set_blend(BlendMode::additive);
  gleam->make_child<_Clock>([gleam, width](double t) {
    const double u = std::fmod(t, GLEAM_SWEEP + GLEAM_REST);
    // During the rest `along` stays at 1, which parks the gleam at width + 2, just past the right
    // edge. On a 65-pixel row it travels from -10 to 67.
    const double along = u < GLEAM_SWEEP ? ease_value(u / GLEAM_SWEEP, Trans::sine, Ease::in_out) : 1.0;
    gleam->set_position({static_cast<float>(-10 + (width + 2 + 10) * along), 0});
  });

  Picture* glint = picture(row, {3 + 7, 0, 5, 5}, icon("glint"));
  glint->set_name("Glint");
  glint->set_blend(BlendMode::additive);
  glint->set_modulate(WHITE.with_alpha(0));
  const double step = GLINT_IN + GLINT_OUT + GLINT_REST;
  glint->make_child<_Clock>([glint, count, step](double t) {
    const double u = std::fmod(t, step * count);
    // The min() guards against rounding at the very end of a cycle, which could otherwise give an
    // index one past the last star.
    const int i = std::min(count - 1, static_cast<int>(u / step));
    const double v = u - i * step;
    // Rises from 0 to 1 over GLINT_IN, falls back over GLINT_OUT and stays 0 for the rest, so the
    // move to the next star happens unseen.
    const double alpha = v < GLINT_IN ? v / GLINT_IN : v < GLINT_IN + GLINT_OUT ? 1 - (v - GLINT_IN) / GLINT_OUT : 0;
    glint->set_position({3 + STAR * static_cast<float>(i) + 7, 0});
    glint->set_modulate(WHITE.with_alpha(static_cast<float>(alpha)));
  });
}

ColorRect* level_plate(Node& parent, const Rect2& rect, int level, double part) {
  panel(parent, rect, LEVEL_GROUND, LEVEL_EDGE);
  std::string caption = GameText::format_id("G:src/ui/ui_kit:447:0", "%d级", {int64_t{level}});
  float label_width = 20;
  float bar = XP_BAR;
  if (GameText::is_english()) {
    label_width = std::max(20.0f, std::ceil(measured_width(caption)));
    // A caption this wide would leave the bar less than 5 pixels, so the bare number takes its
    // place.
    if (label_width > rect.w - 13) {
      caption = std::to_string(level);
      label_width = std::ceil(measured_width(caption));
    }
    // The 8 is 3 pixels before the label, 2 for the trough's edges and 3 after it. A 60-pixel
    // plate with a 30-pixel label leaves 22 for the bar, or XP_BAR if that is smaller.
    bar = std::clamp(rect.w - 8 - label_width, 0.0f, XP_BAR);
  }
  shown_label(parent, {rect.x + 3, rect.y, label_width, rect.h}, caption, INK, HAlign::left, VAlign::center);
  const Rect2 trough(rect.right() - bar - 5, rect.y + std::round((rect.h - 5) / 2), bar + 2, 5);
  panel(parent, trough, TROUGH_FILL, TROUGH_EDGE);
  // Sits inside the trough's 1-pixel edge. `part` is held to 0..1, so the fill cannot run past the
  // trough, and its width is rounded to whole pixels.
  ColorRect* fill = _add<ColorRect>(
      parent, {trough.x + 1, trough.y + 1, static_cast<float>(std::round(bar * std::clamp(part, 0.0, 1.0))), 3});
  fill->set_color(XP_GREEN);
  return fill;
}

Control* rising_arrows(Node& parent, const Rect2& area, const Color& color, int count, bool moving) {
  Control* holder = _add<Control>(parent, area);
  // Set before the first _place_arrows(), which reads it back to space the columns.
  holder->set_tag("arrows", count);
  const Color tint = lightened(color, 0.2f);
  for (int i = 0; i < count; ++i) {
    Picture* arrow = picture(*holder, {0, 0, 9, 11}, _arrow_picture());
    arrow->set_self_modulate(tint);
  }
  // This is the whole picture when `moving` is false: the arrows are spread along their path
  // instead of all waiting clear at the foot.
  _place_arrows(*holder, 0.3);
  if (moving) holder->make_child<_Clock>([holder](double t) { _place_arrows(*holder, _frac(t / ARROW_RISE)); });
  return holder;
}

Label* stat(Node& parent, Vec2 at, std::string_view icon_name, std::string_view value, const Color& color,
            bool dim_icon) {
  picture(parent, {at.x, at.y + 4, 9, 9}, icon(icon_name, dim_icon));
  return label(parent, {at.x + 11, at.y, 22, 14}, value, color);
}

Color shift_ink(int delta) { return delta > 0 ? RAISED : delta < 0 ? LOWERED : INK; }

// No value for 0, so shifted_stat() puts no ground under an unchanged number.
std::optional<Color> shift_wash(int delta) {
  if (delta > 0) return RAISED_WASH;
  if (delta < 0) return LOWERED_WASH;
  return std::nullopt;
}

Label* shifted_stat(Node& parent, Vec2 at, std::string_view icon_name, std::string_view value, int delta) {
  if (std::optional<Color> wash = shift_wash(delta)) {
    // Measured on the displayed form of the text, which may differ from `value`. The ground starts
    // one pixel left of the label that stat() puts at x + 11, and the 2 extra pixels leave one on
    // either side.
    const float width = static_cast<float>(text_width(GameText::display(value)) + 2);
    Panel* under = panel(parent, {at.x + 10, at.y + 3, width, 11}, *wash, *wash);
    under->set_tag("shift", delta);
  }
  return stat(parent, at, icon_name, value, shift_ink(delta));
}

Control* shift_mark(Node& parent, Vec2 at, int delta) {
  Control* mark = _add<Control>(parent, {at.x, at.y, 7, 4});
  mark->set_tag("shift", delta);
  // Row widths from top to bottom: a positive delta gives a triangle pointing up, anything else
  // one pointing down. All are odd, so (7 - w) / 2 centres them exactly in 7 pixels.
  const int up[4] = {1, 3, 5, 7}, down[4] = {7, 5, 3, 1};
  for (int row = 0; row < 4; ++row) {
    const int w = delta > 0 ? up[row] : down[row];
    ColorRect* line =
        _add<ColorRect>(*mark, {static_cast<float>((7 - w) / 2), static_cast<float>(row), static_cast<float>(w), 1});
    line->set_color(shift_ink(delta));
  }
  return mark;
}

Color element_colour(std::string_view element) {
  // An element without an entry, or with a colour that does not parse, falls through to
  // NO_ELEMENT. Alpha is forced to 1, so a plate made from the colour is opaque.
  if (const std::string* hex = Content::elements().colors.find(element))
    if (std::optional<Color> c = Color::from_hex(*hex)) return c->with_alpha(1);
  return NO_ELEMENT;
}

Color element_plate(std::string_view element) { return darkened(element_colour(element), 0.6f); }

Color element_rim(std::string_view element) { return darkened(element_colour(element), 0.25f); }

Color element_wash(std::string_view element) { return ELEMENT_WASH_BASE.lerp(element_colour(element), 0.3f); }

Panel* element_chip(Node& parent, Vec2 at, std::string_view element) {
  Panel* chip = panel(parent, {at.x, at.y, 9, 9}, CHIP_FILL, CHIP_EDGE);
  chip->set_tag("element", std::string(element));
  // The 7 × 7 icon fills what the 1-pixel edge leaves of the 9 × 9 chip.
  picture(*chip, {1, 1, 7, 7}, icon(element));
  return chip;
}

Button* element_card(Node& parent, const Rect2& rect, std::string_view element) {
  Button* card = plate(parent, rect, "paper");
  const Color tint = WHITE.lerp(element_colour(element), 0.18f);
  for (ButtonState state : {ButtonState::normal, ButtonState::hover, ButtonState::pressed, ButtonState::disabled}) {
    const StyleHandle& current = card->style(state);
    if (!current || current->kind != Style::Kind::nine_patch) continue;
    // The style may be shared with other paper buttons, so the tint goes on a copy; changing it in
    // place would colour them as well.
    std::shared_ptr<Style> s = current->clone();
    s->tint = s->tint * tint;
    card->set_style(state, s);
  }
  element_trim(*card, element);
  return card;
}

void element_trim(Control& surface, std::string_view element) {
  surface.set_tag("element", std::string(element));
  const Vec2 size = surface.size();
  Panel* stripe = outline_box(surface, {4, 5, size.x - 8, size.y - 10}, lightened(element_colour(element), 0.12f), 2);
  stripe->set_name("ElementStripe");
  // Added after the stripe so that the chips cover its corners. The 9-pixel chips keep 1 pixel
  // from the sides and 2 from top and bottom, hence size.x - 10 and size.y - 11.
  element_chip(surface, {1, 2}, element);
  element_chip(surface, {size.x - 10, 2}, element);
  element_chip(surface, {1, size.y - 11}, element);
  element_chip(surface, {size.x - 10, size.y - 11}, element);
}

std::string fitted_name(std::string_view full, std::string_view short_id, float available) {
  // The full name must fit both the space and NAMEPLATE_MAX. The short name is not measured, and
  // where there is none the full one is returned although it is too wide.
  if (static_cast<float>(text_width(full)) <= std::min(available, static_cast<float>(NAMEPLATE_MAX)))
    return std::string(full);
  std::string short_name = GameText::optional_text(short_id);
  return short_name.empty() ? std::string(full) : short_name;
}

Label* name_label(Node& parent, const Rect2& rect, std::string_view full, std::string_view caption, const Color& ink) {
  // Centred on its ink, inside the plate's 1-pixel edge: descenders and Chinese alike keep off it.
  const float top = ink_centred_top(caption, rect.y + 1, rect.h - 2);
  Label* l =
      shown_label(parent, {rect.x, top, rect.w, CENTRED_LABEL_HEIGHT}, std::string(caption), ink, HAlign::center);
  // The tag and the tooltip carry the full name, so it can still be read when the caption is the
  // short one.
  l->set_tag("name_caption", std::string(full));
  l->set_tooltip(std::string(full));
  return l;
}

Label* name_bar(Node& parent, const Rect2& rect, std::string_view text, const Color& color, HAlign horizontal,
                std::string_view element, std::string_view short_id) {
  // Only English text with a short id gets a plate shrunk round its caption; that path centres the
  // label and does not use `horizontal`.
  const bool fits = !short_id.empty() && GameText::is_english();
  Rect2 bar = rect;
  if (bar.h < NAME_PLATE_TALL) {
    // Grows the bar about its middle; the floor keeps it on whole pixels, so 3 missing pixels move
    // the top up by 1.
    bar.y -= std::floor((NAME_PLATE_TALL - bar.h) / 2);
    bar.h = NAME_PLATE_TALL;
  }
  std::string full, caption;
  if (fits) {
    full = GameText::display(text);
    caption = fitted_name(full, short_id, rect.w);
    // Two pixels of room on each side of the caption, but never wider than the rectangle. In an
    // 80-pixel rectangle a 50-pixel caption gets a 54-pixel plate moved in by 13.
    const float narrow = std::min(rect.w, static_cast<float>(text_width(caption) + 4));
    bar.x += std::floor((rect.w - narrow) / 2);
    bar.w = narrow;
  }
  Panel* plate = element.empty() ? panel(parent, bar, NAME_PLATE, NAME_EDGE)
                                 : panel(parent, bar, element_plate(element), element_colour(element));
  plate->set_tag("name_plate", true);
  if (!element.empty()) plate->set_tag("element", std::string(element));
  if (fits) return name_label(parent, bar, full, caption, color);
  const std::string shown = plain(GameText::display(text));
  return shown_label(parent, {bar.x + 3, ink_centred_top(shown, bar.y + 1, bar.h - 2), bar.w - 6, CENTRED_LABEL_HEIGHT},
                     shown, color, horizontal);
}

}  // namespace UiKit
