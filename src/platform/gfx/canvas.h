// The canvas: one frame's drawing as a plain list of commands in painter's order. Controls
// record into it while the tree is drawn; the renderer consumes the list and tests read it. Every
// command carries the state it was recorded under (transform to canvas pixels, clip rectangle in
// canvas pixels, modulate colour, blend mode), so a command means the same thing wherever it is
// read. Recording never touches a GPU and never fails; an empty texture handle draws nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/gfx/geometry.h"

// Resources are made by the graphics side (texture.h, font.h, shader.h); the canvas only holds
// handles to them. A null handle is a missing resource.
class Texture;
class Font;
class Shader;
using TextureHandle = std::shared_ptr<Texture>;
using FontHandle = std::shared_ptr<Font>;
using ShaderHandle = std::shared_ptr<Shader>;

enum class BlendMode : uint8_t { mix, additive };

// The state a command was recorded under. `modulate` multiplies every colour of the command.
struct CanvasState {
  Transform2D transform;
  std::optional<Rect2> clip;  // in canvas pixels; none = the whole canvas
  Color modulate = WHITE;
  BlendMode blend = BlendMode::mix;
  bool operator==(const CanvasState&) const = default;
};

namespace draw {

// A rectangle, filled or as an outline of `width` pixels drawn inside the rectangle.
struct RectCmd {
  Rect2 rect;
  Color color;
  bool filled = true;
  float width = 1;
};
struct LineCmd {
  Vec2 from, to;
  Color color;
  float width = 1;
};
struct PolylineCmd {
  std::vector<Vec2> points;
  Color color;
  float width = 1;
  bool closed = false;
};
// An arc from `start` to `end` radians (clockwise on screen, y down); a full filled arc is a disc.
struct ArcCmd {
  Vec2 center;
  float radius = 0;
  float start = 0, end = 0;
  int segments = 24;
  Color color;
  float width = 1;
  bool filled = false;
};
// A convex or concave simple polygon. `colors` holds one colour for all vertices or one per
// vertex. With a texture, `uvs` holds one texture coordinate per vertex in texture pixels.
struct PolygonCmd {
  std::vector<Vec2> points;
  std::vector<Color> colors;
  TextureHandle texture;
  std::vector<Vec2> uvs;
};
// A texture region stretched to `dest`; no source = the whole texture. Flips mirror the source.
struct TextureCmd {
  TextureHandle texture;
  Rect2 dest;
  std::optional<Rect2> source;
  Color modulate;
  bool flip_h = false, flip_v = false;
};
// A nine-patch: the margins (texture pixels) stay unscaled, edges stretch along, the centre both.
struct NinePatchCmd {
  TextureHandle texture;
  Rect2 dest;
  std::optional<Rect2> source;
  int margin_left = 0, margin_top = 0, margin_right = 0, margin_bottom = 0;
  Color modulate;
  bool draw_center = true;
};
// One line of text whose line box has its top left at `position`; the outline (0 = none) is
// drawn under the glyphs, `outline` pixels wide.
struct TextCmd {
  FontHandle font;
  std::string text;
  Vec2 position;
  int size = 12;
  Color color;
  int outline = 0;
  Color outline_color = BLACK;
};
using ShaderParam = std::variant<float, int, Vec2, Color, TextureHandle>;
// A rectangle filled by a shader program with named parameters.
struct ShaderRectCmd {
  ShaderHandle shader;
  Rect2 rect;
  std::vector<std::pair<std::string, ShaderParam>> params;
};

}  // namespace draw

using DrawShape = std::variant<draw::RectCmd, draw::LineCmd, draw::PolylineCmd, draw::ArcCmd, draw::PolygonCmd,
                               draw::TextureCmd, draw::NinePatchCmd, draw::TextCmd, draw::ShaderRectCmd>;

struct DrawCommand {
  CanvasState state;
  DrawShape shape;
};

class Canvas {
 public:
  Canvas() = default;

  void clear() { _commands.clear(); }
  const std::vector<DrawCommand>& commands() const { return _commands; }
  // The commands of one kind, in order (for tests and tools).
  template <class T>
  std::vector<const T*> all_of() const {
    std::vector<const T*> out;
    for (const DrawCommand& c : _commands)
      if (const T* p = std::get_if<T>(&c.shape)) out.push_back(p);
    return out;
  }

  // The state the next commands are recorded under. The tree sets it for each control; a draw
  // routine changes the extra transform and the blend for its own commands.
  void set_state(const CanvasState& base);
  const CanvasState& base_state() const { return _base; }
  // An extra transform applied before the base one (offset, scale inside the control).
  void set_draw_transform(const Transform2D& local);
  void reset_draw_transform() { set_draw_transform(Transform2D{}); }
  void set_blend(BlendMode blend) { _current.blend = blend; }
  // Clips the next commands also to a rectangle in the current drawing coordinates (its bounds
  // on the canvas under rotation).
  void clip_to(const Rect2& local);

  void rect(const Rect2& r, const Color& color, bool filled = true, float width = 1);
  void line(Vec2 from, Vec2 to, const Color& color, float width = 1);
  void polyline(std::vector<Vec2> points, const Color& color, float width = 1, bool closed = false);
  void arc(Vec2 center, float radius, float start, float end, int segments, const Color& color, float width = 1);
  void circle(Vec2 center, float radius, const Color& color, int segments = 24);
  // One colour for all vertices, or one per vertex.
  void polygon(std::vector<Vec2> points, std::vector<Color> colors);
  void textured_polygon(std::vector<Vec2> points, TextureHandle texture, std::vector<Vec2> uvs,
                        const Color& color = WHITE);
  void texture(TextureHandle texture, const Rect2& dest, std::optional<Rect2> source = std::nullopt,
               const Color& modulate = WHITE, bool flip_h = false, bool flip_v = false);
  void nine_patch(const draw::NinePatchCmd& patch);
  void text(FontHandle font, Vec2 position, std::string text, int size, const Color& color, int outline = 0,
            const Color& outline_color = BLACK);
  void shader_rect(ShaderHandle shader, const Rect2& rect,
                   std::vector<std::pair<std::string, draw::ShaderParam>> params = {});

 private:
  void _push(DrawShape&& shape);

  std::vector<DrawCommand> _commands;
  CanvasState _base;
  CanvasState _current;
};
