/*
 * Builds flat and nine-patch styles and draws them on a canvas, with a control that paints one
 * over its whole rectangle. Drawing branches on `kind`: a nine-patch goes out as a single command,
 * a flat style as a fill and up to four edge strips. A panel without a style draws nothing.
 */
#include "platform/gfx/panel.h"

#include <algorithm>

std::shared_ptr<Style> Style::flat(Color fill, Color edge, int width) {
  auto s = std::make_shared<Style>();
  s->kind = Kind::flat;
  s->fill = fill;
  s->edge = edge;
  // A negative width counts as 0, which gives no edge and no content margin.
  float w = static_cast<float>(std::max(0, width));
  s->edge_width = {w, w, w, w};
  s->content = {w, w, w, w};
  return s;
}

std::shared_ptr<Style> Style::nine_patch(TextureHandle texture, Margins patch, std::optional<Rect2> region) {
  auto s = std::make_shared<Style>();
  s->kind = Kind::nine_patch;
  s->texture = std::move(texture);
  s->patch = patch;
  s->region = region;
  return s;
}

void Style::draw(Canvas& canvas, const Rect2& r) const {
  if (kind == Kind::nine_patch) {
    draw::NinePatchCmd cmd;
    cmd.texture = texture;
    cmd.dest = r;
    cmd.source = region;
    // Fractions are cut off: a margin of 3.9 becomes 3.
    cmd.margin_left = static_cast<int>(patch.left);
    cmd.margin_top = static_cast<int>(patch.top);
    cmd.margin_right = static_cast<int>(patch.right);
    cmd.margin_bottom = static_cast<int>(patch.bottom);
    cmd.modulate = tint;
    cmd.draw_center = draw_center;
    canvas.nine_patch(cmd);
    return;
  }
  const Margins& e = edge_width;
  bool has_edge = edge.a > 0 && (e.left > 0 || e.top > 0 || e.right > 0 || e.bottom > 0);
  if (fill.a > 0) {
    // The fill stays inside a translucent edge so the two never blend twice.
    Rect2 inner =
        edge.a < 1 && has_edge ? Rect2(r.x + e.left, r.y + e.top, r.w - e.left - e.right, r.h - e.top - e.bottom) : r;
    if (!inner.empty()) canvas.rect(inner, fill);
  }
  if (!has_edge) return;
  // The side strips fill only the height between top and bottom, so a translucent edge does not
  // blend twice in the corners. A height of 10 with edges of 1 leaves 8.
  float mid = std::max(0.0f, r.h - e.top - e.bottom);
  if (e.top > 0) canvas.rect({r.x, r.y, r.w, std::min(e.top, r.h)}, edge);
  if (e.bottom > 0) canvas.rect({r.x, r.bottom() - std::min(e.bottom, r.h), r.w, std::min(e.bottom, r.h)}, edge);
  if (e.left > 0 && mid > 0) canvas.rect({r.x, r.y + e.top, std::min(e.left, r.w), mid}, edge);
  if (e.right > 0 && mid > 0)
    canvas.rect({r.right() - std::min(e.right, r.w), r.y + e.top, std::min(e.right, r.w), mid}, edge);
}

Panel::Panel(std::string name) : Control(std::move(name)) { set_mouse_filter(MouseFilter::stop); }

void Panel::on_draw(Canvas& canvas) {
  if (_style) _style->draw(canvas, Rect2({}, size()));
}
