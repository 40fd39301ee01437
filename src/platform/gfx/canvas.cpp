/*
 * Records each drawing call as a command paired with a copy of the current state, so later state
 * changes leave earlier commands alone. `_base` is what `set_state` gave; `_current` starts equal
 * to it and takes the extra transform, clip and blend. Calls that could draw nothing sensible are
 * dropped or corrected before they reach the list.
 */
#include "platform/gfx/canvas.h"

void Canvas::set_state(const CanvasState& base) {
  _base = base;
  _current = base;
}

// Builds on the base each time, so a second call replaces the first instead of adding to it. Clip
// and blend stay as they are.
void Canvas::set_draw_transform(const Transform2D& local) { _current.transform = _base.transform * local; }

void Canvas::clip_to(const Rect2& local) {
  Rect2 r = _current.transform.apply(local);
  // Clips only ever narrow: 0 to 100 followed by 50 to 150 leaves 50 to 100. Only `set_state`
  // widens them again.
  _current.clip = _current.clip ? _current.clip->intersection(r) : r;
}

void Canvas::_push(DrawShape&& shape) { _commands.push_back(DrawCommand{_current, std::move(shape)}); }

void Canvas::rect(const Rect2& r, const Color& color, bool filled, float width) {
  _push(draw::RectCmd{r, color, filled, width});
}

void Canvas::line(Vec2 from, Vec2 to, const Color& color, float width) { _push(draw::LineCmd{from, to, color, width}); }

void Canvas::polyline(std::vector<Vec2> points, const Color& color, float width, bool closed) {
  if (points.size() < 2) return;
  _push(draw::PolylineCmd{std::move(points), color, width, closed});
}

void Canvas::arc(Vec2 center, float radius, float start, float end, int segments, const Color& color, float width) {
  _push(draw::ArcCmd{center, radius, start, end, segments < 1 ? 1 : segments, color, width, false});
}

void Canvas::circle(Vec2 center, float radius, const Color& color, int segments) {
  // The angle is a full turn in radians, and three segments are the fewest that enclose an area.
  _push(draw::ArcCmd{center, radius, 0, 6.28318530718f, segments < 3 ? 3 : segments, color, 1, true});
}

void Canvas::polygon(std::vector<Vec2> points, std::vector<Color> colors) {
  if (points.size() < 3 || colors.empty()) return;
  // A colour count that fits neither form falls back to the first colour: four points with two
  // colours are drawn in one.
  if (colors.size() != 1 && colors.size() != points.size()) colors.resize(1);
  _push(draw::PolygonCmd{std::move(points), std::move(colors), nullptr, {}});
}

void Canvas::textured_polygon(std::vector<Vec2> points, TextureHandle texture, std::vector<Vec2> uvs,
                              const Color& color) {
  if (points.size() < 3 || !texture || uvs.size() != points.size()) return;
  _push(draw::PolygonCmd{std::move(points), {color}, std::move(texture), std::move(uvs)});
}

void Canvas::texture(TextureHandle texture, const Rect2& dest, std::optional<Rect2> source, const Color& modulate,
                     bool flip_h, bool flip_v) {
  if (!texture) return;
  _push(draw::TextureCmd{std::move(texture), dest, source, modulate, flip_h, flip_v});
}

void Canvas::nine_patch(const draw::NinePatchCmd& patch) {
  if (!patch.texture) return;
  // `_push` takes ownership, so the caller's patch is copied.
  _push(draw::NinePatchCmd(patch));
}

void Canvas::text(FontHandle font, Vec2 position, std::string text, int size, const Color& color, int outline,
                  const Color& outline_color) {
  // A null font is still recorded; only empty text is dropped.
  if (text.empty()) return;
  _push(draw::TextCmd{std::move(font), std::move(text), position, size, color, outline, outline_color});
}

void Canvas::shader_rect(ShaderHandle shader, const Rect2& rect,
                         std::vector<std::pair<std::string, draw::ShaderParam>> params) {
  if (!shader) return;
  _push(draw::ShaderRectCmd{std::move(shader), rect, std::move(params)});
}
