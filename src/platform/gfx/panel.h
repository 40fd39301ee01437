// Panels and their styles. A style is either flat (a fill and a border of whole pixels on each
// side, no anti-aliasing) or a nine-patch of a texture region with its margins and a tint; both
// carry content margins that buttons lay their captions out in. Styles are shared read-only
// (`StyleHandle`); a widget that needs a variant clones one and changes the copy.
#pragma once

#include <memory>
#include <optional>

#include "platform/gfx/canvas.h"
#include "platform/gfx/control.h"

struct Margins {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Margins&) const = default;
};

struct Style;
using StyleHandle = std::shared_ptr<const Style>;

struct Style {
  enum class Kind : uint8_t { flat, nine_patch };
  Kind kind = Kind::flat;
  // Flat
  Color fill = TRANSPARENT;
  Color edge = TRANSPARENT;
  Margins edge_width;
  // Nine-patch
  TextureHandle texture;
  std::optional<Rect2> region;  // texture pixels; none = the whole texture
  Margins patch;                // unscaled borders, texture pixels
  Color tint = WHITE;
  bool draw_center = true;
  Margins content;

  // A fill with an edge of `width` pixels on every side and content margins of `width`.
  static std::shared_ptr<Style> flat(Color fill, Color edge, int width = 1);
  static std::shared_ptr<Style> nine_patch(TextureHandle texture, Margins patch,
                                           std::optional<Rect2> region = std::nullopt);
  std::shared_ptr<Style> clone() const { return std::make_shared<Style>(*this); }
  void draw(Canvas& canvas, const Rect2& rect) const;
};

class Panel : public Control {
 public:
  explicit Panel(std::string name = {});
  const StyleHandle& style() const { return _style; }
  void set_style(StyleHandle style) { _style = std::move(style); }

 protected:
  void on_draw(Canvas& canvas) override;

 private:
  StyleHandle _style;
};
