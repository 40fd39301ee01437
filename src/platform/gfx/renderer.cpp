/*
 * Turns a canvas's recorded commands into OpenGL draws on an off-screen target of canvas size,
 * then scales that target into the window. `render` clears the target and feeds the commands in
 * order to `Impl::draw`, which appends their shapes to a shared batch. `flush` sends that batch
 * when the texture slots run out, before a shader rectangle and at the end of the frame. `compose`
 * copies the finished target to the window's back buffer, and `present` also swaps. The reading
 * methods copy pixels back from either surface, so they show whatever was drawn there last.
 */
#include "platform/gfx/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/base/log.h"
#include "platform/base/text_util.h"
#include "platform/gfx/font.h"
#include "platform/gfx/gl_context.h"
#include "platform/gfx/gl_glyph_atlas.h"
#include "platform/gfx/gl_program.h"
#include "platform/gfx/shader.h"
#include "platform/gfx/window.h"

namespace {

constexpr int W = Window::CANVAS_WIDTH;
constexpr int H = Window::CANVAS_HEIGHT;
// Must equal the last entry of `VARIANTS`, or a full batch would find no program that covers it.
constexpr int SLOTS = 8;
// The largest 16-bit value. Clip edges at plus and minus this stand for no clipping.
constexpr int16_t NO_CLIP = 32767;

// IEEE half float of a float (round to nearest; out-of-range values saturate).
uint16_t _half(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  const uint32_t sign = (bits >> 16) & 0x8000u;
  // Moves the exponent from a bias of 127 to one of 15: 1.0 has 127 stored, becomes 15 and ends up
  // as 0x3c00.
  const int32_t exp = static_cast<int32_t>((bits >> 23) & 0xff) - 127 + 15;
  uint32_t mant = bits & 0x7fffffu;
  // Infinity stays infinity, and NaN keeps a mantissa bit so that it does not turn into infinity.
  if (((bits >> 23) & 0xff) == 0xff) return static_cast<uint16_t>(sign | 0x7c00u | (mant ? 0x200u : 0));
  // 0x7bff is the largest finite half, 65504.
  if (exp >= 31) return static_cast<uint16_t>(sign | 0x7bffu);
  if (exp <= 0) {
    // Too small even to round up to the smallest half, so only the sign is left.
    if (exp < -10) return static_cast<uint16_t>(sign);
    // Half subnormals have no implied leading 1, so it is written out and shifted into place. For
    // 2^-15, `exp` is 0, the shift is 14 and 0x800000 becomes 0x200.
    mant |= 0x800000u;
    const uint32_t shift = static_cast<uint32_t>(14 - exp);
    uint32_t half = mant >> shift;
    if ((mant >> (shift - 1)) & 1u) ++half;
    return static_cast<uint16_t>(sign | half);
  }
  uint32_t half = sign | (static_cast<uint32_t>(exp) << 10) | (mant >> 13);
  if (mant & 0x1000u) ++half;  // may carry into the exponent, which is still the right rounding
  return static_cast<uint16_t>(half);
}

// A clip edge as a whole pixel: a pixel is inside when its centre is, so edges round at .5 down.
int16_t _clip_edge(float v) { return static_cast<int16_t>(std::clamp(std::ceil(v - 0.5f), -32767.0f, 32767.0f)); }

// Not an owner: `create` sets it after a successful set-up, and the destructor clears it.
Renderer* _current = nullptr;

// The batch fragment program for `slots` textures (0, 1, 2, 4 or 8). A software rasteriser runs
// every branch of the slot choice for every pixel, so a batch uses the smallest program that
// covers its textures.
std::string _batch_fragment(int slots) {
  std::string text(Shader::fragment_head());
  text += "out vec4 frag;\n";
  // GLSL has no arrays of length 0, so the program without textures leaves the uniform out.
  if (slots > 0) text += "uniform sampler2D u_tex[" + std::to_string(slots) + "];\n";
  text += "vec4 sample_slot(int s, vec2 uv) {\n";
  // Constant indices only: GLSL 3.30 cannot index samplers by a varying.
  for (int i = 0; i + 1 < slots; ++i)
    text += "  if (s == " + std::to_string(i) + ") return textureLod(u_tex[" + std::to_string(i) + "], uv, 0.0);\n";
  // The last slot needs no test, which also gives the function a return on every path. With two
  // slots the text tests for 0 and otherwise samples `u_tex[1]`.
  text +=
      slots > 0 ? "  return textureLod(u_tex[" + std::to_string(slots - 1) + "], uv, 0.0);\n" : "  return vec4(1.0);\n";
  text += R"(}
void main() {
  if (outside_clip()) discard;
  vec4 c = v_color;
  int s = int(v_kind.x);
  if (s >= 0) c *= sample_slot(s, v_uv);
  c = clamp(c, 0.0, 1.0);
  // Premultiplied output: an additive pixel adds its colour and keeps what lies below.
  frag = vec4(c.rgb * c.a, v_kind.y > 0.5 ? 0.0 : c.a);
}
)";
  return text;
}

// Must stay in ascending order, because `flush` takes the first entry that is not below its slot
// count: three textures use the program for 4.
constexpr int VARIANTS[] = {0, 1, 2, 4, 8};

Color _mul(const Color& a, const Color& b) { return a * b; }

// Ear clipping of a simple polygon; triangles as index triples into `pts`.
std::vector<uint32_t> _triangulate(const std::vector<Vec2>& pts) {
  const size_t n = pts.size();
  std::vector<uint32_t> out;
  if (n < 3) return out;
  // Twice the signed area. Its sign gives the winding, and the index list below is reversed when
  // it is negative, so a positive `cross` means a convex corner from there on.
  double area = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vec2& a = pts[i];
    const Vec2& b = pts[(i + 1) % n];
    area += double(a.x) * b.y - double(b.x) * a.y;
  }
  std::vector<uint32_t> idx(n);
  for (size_t i = 0; i < n; ++i) idx[i] = static_cast<uint32_t>(area >= 0 ? i : n - 1 - i);
  auto cross = [&](uint32_t a, uint32_t b, uint32_t c) {
    return (double(pts[b].x) - pts[a].x) * (double(pts[c].y) - pts[a].y) -
           (double(pts[b].y) - pts[a].y) * (double(pts[c].x) - pts[a].x);
  };
  // Points on the border count as inside, so a corner that merely touches a candidate triangle
  // still blocks it.
  auto inside = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t p) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
  };
  size_t guard = 0;
  // A pass either removes one corner or leaves the loop. The guard bounds the work as well.
  while (idx.size() > 3 && guard < n * n) {
    ++guard;
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      uint32_t a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i], c = idx[(i + 1) % idx.size()];
      if (cross(a, b, c) <= 0) continue;  // reflex or degenerate corner
      bool ear = true;
      for (uint32_t p : idx)
        if (p != a && p != b && p != c && inside(a, b, c, p)) {
          ear = false;
          break;
        }
      if (!ear) continue;
      out.insert(out.end(), {a, b, c});
      idx.erase(idx.begin() + static_cast<ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not simple: fan what is left
  }
  // Normally three corners are left and this adds the last triangle. A square 0, 1, 2, 3 of
  // positive winding first gives {3, 0, 1} and here {1, 2, 3}.
  for (size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
  return out;
}

}  // namespace

// Owns the GL objects and the batch being collected. Transform, clip and blend flag are worked
// into each vertex, so commands that differ in them can still share a draw call.
struct Renderer::Impl {
  Window& window;
  std::optional<GlProgram> batch_programs[5];
  GLuint vao = 0, vbo = 0, ibo = 0, fbo = 0, target = 0;
  // All four are counted in bytes. The `used` pair marks where the next draw of this frame is
  // written.
  size_t vbo_cap = 0, ibo_cap = 0, vbo_used = 0, ibo_used = 0;
  GlGlyphAtlas atlas;
  std::vector<Vertex> verts;
  std::vector<uint32_t> indices;
  std::array<GLuint, SLOTS> slots{};
  int slot_count = 0;
  // Points at the renderer's own `_stats` and must be set before the first `_draw`, which counts
  // through it without a check.
  Stats* stats = nullptr;
  // State of the command being turned into vertices.
  Transform2D xf;
  std::array<int16_t, 4> clip{-NO_CLIP, -NO_CLIP, NO_CLIP, NO_CLIP};
  uint8_t additive = 0;

  explicit Impl(Window& w) : window(w) {}

  ~Impl() {
    // GL calls need a context, so without an active one the names are simply dropped.
    if (gl_context::active()) {
      glDeleteFramebuffers(1, &fbo);
      glDeleteTextures(1, &target);
      glDeleteBuffers(1, &vbo);
      glDeleteBuffers(1, &ibo);
      glDeleteVertexArrays(1, &vao);
    }
  }

  bool init() {
    for (int v = 0; v < 5; ++v) {
      std::string error;
      batch_programs[v] = GlProgram::build(Shader::vertex_text(), _batch_fragment(VARIANTS[v]), &error);
      if (!batch_programs[v]) {
        Log::error("renderer: " + error);
        return false;
      }
      // `glUniform1i` acts on the program in use. The sampler values stay with the program, so
      // binding slot i to texture unit i here once is enough.
      glUseProgram(batch_programs[v]->name());
      for (int i = 0; i < VARIANTS[v]; ++i)
        glUniform1i(batch_programs[v]->uniform("u_tex[" + std::to_string(i) + "]"), i);
    }

    glGenVertexArrays(1, &vao);
    // The vertex array records the attribute layout and the index buffer binding, so it must be
    // bound before both are set up.
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    const GLsizei stride = sizeof(Vertex);
    auto attr = [&](GLuint loc, int count, GLenum type, size_t offset) {
      glEnableVertexAttribArray(loc);
      // Reads from the buffer bound to `GL_ARRAY_BUFFER` at this moment. `GL_FALSE` passes
      // integers on unscaled, so clip edges reach the shader as whole pixel values.
      glVertexAttribPointer(loc, count, type, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attr(0, 2, GL_FLOAT, offsetof(Vertex, x));
    attr(1, 2, GL_FLOAT, offsetof(Vertex, u));
    attr(2, 4, GL_HALF_FLOAT, offsetof(Vertex, color));
    attr(3, 4, GL_SHORT, offsetof(Vertex, clip));
    // Slot (signed) and additive flag, two bytes read as one signed pair: the flag is 0 or 1.
    attr(4, 2, GL_BYTE, offsetof(Vertex, slot));

    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, W, H, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::error("renderer: the canvas target is not complete");
      return false;
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
  }

  // --- batch ---
  void flush() {
    if (indices.empty()) return;
    atlas.sync();
    // The search ends inside the table because `slot_count` is at most `SLOTS`.
    int variant = 0;
    while (VARIANTS[variant] < slot_count) ++variant;
    glUseProgram(batch_programs[variant]->name());
    for (int i = 0; i < slot_count; ++i) {
      glActiveTexture(GL_TEXTURE0 + i);
      glBindTexture(GL_TEXTURE_2D, slots[static_cast<size_t>(i)]);
    }
    _draw(verts, indices);
    verts.clear();
    indices.clear();
    // Slot numbers handed out before this point are stale afterwards, so a shape must ask for its
    // slot again after a flush.
    slot_count = 0;
  }

  // Streams the vertices and indices after those already written this frame, into buffers that
  // grow but are never given new storage every frame: fresh storage each frame costs the
  // software rasteriser more than all the drawing.
  void _draw(const std::vector<Vertex>& v, const std::vector<uint32_t>& i) {
    const size_t vbytes = v.size() * sizeof(Vertex), ibytes = i.size() * sizeof(uint32_t);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    // When the rest does not fit, new storage is taken and writing starts at 0; GL keeps the old
    // storage for draws still using it. With 900 of 1000 bytes used and 200 to add, the capacity
    // becomes 2000.
    if (vbo_used + vbytes > vbo_cap) {
      vbo_cap = std::max(vbo_cap * 2, vbytes * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbo_cap), nullptr, GL_STREAM_DRAW);
      vbo_used = 0;
    }
    // Handled apart from the vertices, so the two buffers may start over at different draws.
    if (ibo_used + ibytes > ibo_cap) {
      ibo_cap = std::max(ibo_cap * 2, ibytes * 2);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ibo_cap), nullptr, GL_STREAM_DRAW);
      ibo_used = 0;
    }
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(vbo_used), static_cast<GLsizeiptr>(vbytes), v.data());
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(ibo_used), static_cast<GLsizeiptr>(ibytes),
                    i.data());
    // Indices count from 0 within their batch, and the base vertex shifts them to where it was
    // written: after 100 earlier vertices, index 0 reads vertex 100. The index offset is in bytes,
    // passed as a pointer.
    glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(i.size()), GL_UNSIGNED_INT,
                             reinterpret_cast<const void*>(ibo_used), static_cast<GLint>(vbo_used / sizeof(Vertex)));
    vbo_used += vbytes;
    ibo_used += ibytes;
    ++stats->draw_calls;
    stats->vertices += static_cast<int>(v.size());
  }

  // The batch slot of a GL texture; flushes when all slots are taken by others.
  float slot_of(GLuint name) {
    for (int i = 0; i < slot_count; ++i)
      if (slots[static_cast<size_t>(i)] == name) return static_cast<float>(i);
    if (slot_count == SLOTS) flush();
    slots[static_cast<size_t>(slot_count)] = name;
    return static_cast<float>(slot_count++);
  }

  // The transform is applied here on the CPU, while the clip goes in as `set_state` rounded it,
  // untouched by the transform.
  Vertex vertex(Vec2 local, Vec2 uv, const Color& c, float slot) const {
    Vec2 p = xf.apply(local);
    return Vertex{p.x,
                  p.y,
                  uv.x,
                  uv.y,
                  {_half(c.r), _half(c.g), _half(c.b), _half(c.a)},
                  {clip[0], clip[1], clip[2], clip[3]},
                  static_cast<int8_t>(slot),
                  additive,
                  {0, 0}};
  }

  // A quad of local corners p0 (top left), p1 (top right), p2 (bottom right), p3 (bottom left).
  void quad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Vec2 uv0, Vec2 uv1, const Color& c, float slot) {
    // Taken before the pushes, so it is the index of the first corner. The two triangles share the
    // diagonal from top left to bottom right.
    uint32_t base = static_cast<uint32_t>(verts.size());
    verts.push_back(vertex(p0, uv0, c, slot));
    verts.push_back(vertex(p1, {uv1.x, uv0.y}, c, slot));
    verts.push_back(vertex(p2, uv1, c, slot));
    verts.push_back(vertex(p3, {uv0.x, uv1.y}, c, slot));
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  void rect(const Rect2& r, Vec2 uv0, Vec2 uv1, const Color& c, float slot) {
    // Callers rely on this to drop empty pieces, such as the collapsed middle of a small
    // nine-patch.
    if (r.w <= 0 || r.h <= 0) return;
    quad({r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}, uv0, uv1, c, slot);
  }
  // Slot -1 makes the fragment program skip sampling and use the plain colour.
  void solid(const Rect2& r, const Color& c) { rect(r, {}, {}, c, -1); }

  void line(Vec2 a, Vec2 b, float width, const Color& c) {
    Vec2 d = b - a;
    float len = d.length();
    if (len <= 0 || width <= 0) return;
    // A normal as long as half the width. From (0, 0) to (10, 0) with width 2 it is (0, 1), so the
    // quad spans y from -1 to 1 and ends exactly at the two points.
    Vec2 n = Vec2(-d.y, d.x) * (width / 2 / len);
    quad(a + n, b + n, b - n, a - n, {}, {}, c, -1);
  }

  // --- commands ---
  void set_state(const CanvasState& s) {
    xf = s.transform;
    if (s.clip) {
      clip = {_clip_edge(s.clip->x), _clip_edge(s.clip->y), _clip_edge(s.clip->right()), _clip_edge(s.clip->bottom())};
    } else {
      clip = {-NO_CLIP, -NO_CLIP, NO_CLIP, NO_CLIP};
    }
    additive = s.blend == BlendMode::additive ? 1 : 0;
  }

  void draw(const DrawCommand& cmd) {
    if (cmd.state.clip && cmd.state.clip->empty()) return;
    // Must come before the shape is built, since `vertex` reads this state for each corner.
    set_state(cmd.state);
    const Color& mod = cmd.state.modulate;
    // Overload resolution picks the `draw_shape`, so a new kind of shape does not compile until it
    // has one.
    std::visit([&](const auto& shape) { draw_shape(shape, mod); }, cmd.shape);
  }

  void draw_shape(const draw::RectCmd& c, const Color& mod) {
    Color col = _mul(c.color, mod);
    const Rect2& r = c.rect;
    if (c.filled) {
      solid(r, col);
      return;
    }
    // Limited to half of each side so that opposite strips cannot overlap. A 10 × 10 outline of
    // width 8 uses 5: top and bottom cover everything and the side strips are empty.
    float w = std::min({c.width, r.w / 2, r.h / 2});
    if (w <= 0) return;
    solid({r.x, r.y, r.w, w}, col);
    solid({r.x, r.bottom() - w, r.w, w}, col);
    solid({r.x, r.y + w, w, r.h - 2 * w}, col);
    solid({r.right() - w, r.y + w, w, r.h - 2 * w}, col);
  }

  void draw_shape(const draw::LineCmd& c, const Color& mod) { line(c.from, c.to, c.width, _mul(c.color, mod)); }

  void draw_shape(const draw::PolylineCmd& c, const Color& mod) {
    Color col = _mul(c.color, mod);
    for (size_t i = 0; i + 1 < c.points.size(); ++i) line(c.points[i], c.points[i + 1], c.width, col);
    // With two points, the closing line would only retrace the first one.
    if (c.closed && c.points.size() > 2) line(c.points.back(), c.points.front(), c.width, col);
  }

  void draw_shape(const draw::ArcCmd& c, const Color& mod) {
    Color col = _mul(c.color, mod);
    int n = std::max(1, c.segments);
    std::vector<Vec2> pts;
    pts.reserve(static_cast<size_t>(n) + 1);
    // `n` segments need `n + 1` points, so both ends are included. Angles are in radians.
    for (int i = 0; i <= n; ++i) {
      float a = c.start + (c.end - c.start) * static_cast<float>(i) / static_cast<float>(n);
      pts.push_back({c.center.x + c.radius * std::cos(a), c.center.y + c.radius * std::sin(a)});
    }
    if (!c.filled) {
      for (size_t i = 0; i + 1 < pts.size(); ++i) line(pts[i], pts[i + 1], c.width, col);
      return;
    }
    uint32_t base = static_cast<uint32_t>(verts.size());
    // The centre goes in at `base` and point i at `base + 1 + i`, so the first fan triangle is the
    // centre with points 0 and 1.
    verts.push_back(vertex(c.center, {}, col, -1));
    for (const Vec2& p : pts) verts.push_back(vertex(p, {}, col, -1));
    for (uint32_t i = 0; i < static_cast<uint32_t>(n); ++i)
      indices.insert(indices.end(), {base, base + 1 + i, base + 2 + i});
  }

  void draw_shape(const draw::PolygonCmd& c, const Color& mod) {
    if (c.points.size() < 3 || c.colors.empty()) return;
    float slot = -1;
    Vec2 tex_size{1, 1};
    if (c.texture) {
      GLuint name = c.texture->gl_name();
      if (!name || c.uvs.size() != c.points.size()) return;
      // Has to precede `base`, because a flush in here empties the vertex list.
      slot = slot_of(name);
      tex_size = c.texture->size();
    }
    uint32_t base = static_cast<uint32_t>(verts.size());
    for (size_t i = 0; i < c.points.size(); ++i) {
      // Uses one colour per point when the counts match, otherwise the first colour for the whole
      // polygon.
      const Color& vc = c.colors.size() == c.points.size() ? c.colors[i] : c.colors[0];
      // The command gives texture pixels and GL wants fractions: pixel 16 of a texture 64 wide is
      // 0.25.
      Vec2 uv = c.texture ? Vec2(c.uvs[i].x / tex_size.x, c.uvs[i].y / tex_size.y) : Vec2();
      verts.push_back(vertex(c.points[i], uv, _mul(vc, mod), slot));
    }
    // The triangles index `c.points`, and the vertices were pushed in the same order, so adding
    // `base` is enough.
    for (uint32_t i : _triangulate(c.points)) indices.push_back(base + i);
  }

  void draw_shape(const draw::TextureCmd& c, const Color& mod) {
    if (!c.texture) return;
    GLuint name = c.texture->gl_name();
    if (!name) return;
    Vec2 ts = c.texture->size();
    Rect2 src = c.source.value_or(Rect2({}, ts));
    // A region from x 16 with width 16 in a texture 64 wide runs from 0.25 to 0.5. Mirroring swaps
    // these two ends and leaves the destination as it is.
    Vec2 uv0{src.x / ts.x, src.y / ts.y}, uv1{src.right() / ts.x, src.bottom() / ts.y};
    if (c.flip_h) std::swap(uv0.x, uv1.x);
    if (c.flip_v) std::swap(uv0.y, uv1.y);
    rect(c.dest, uv0, uv1, _mul(c.modulate, mod), slot_of(name));
  }

  void draw_shape(const draw::NinePatchCmd& c, const Color& mod) {
    if (!c.texture) return;
    GLuint name = c.texture->gl_name();
    if (!name) return;
    Vec2 ts = c.texture->size();
    Rect2 src = c.source.value_or(Rect2({}, ts));
    const Rect2& d = c.dest;
    float l = static_cast<float>(c.margin_left), r = static_cast<float>(c.margin_right);
    float t = static_cast<float>(c.margin_top), b = static_cast<float>(c.margin_bottom);
    // A destination smaller than its margins shrinks the corners alike instead of overlapping them.
    if (l + r > d.w && l + r > 0) {
      // Margins of 10 and 10 in a width of 15 give a factor of 0.75, so the left becomes 7 and the
      // right takes the remaining 8. The middle column is then 0 wide.
      float k = d.w / (l + r);
      l = std::floor(l * k);
      r = d.w - l;
    }
    if (t + b > d.h && t + b > 0) {
      float k = d.h / (t + b);
      t = std::floor(t * k);
      b = d.h - t;
    }
    const float xs[4] = {d.x, d.x + l, d.right() - r, d.right()};
    const float ys[4] = {d.y, d.y + t, d.bottom() - b, d.bottom()};
    // The source is cut at the unshrunk margins, so a shrunken corner shows its whole image scaled
    // down rather than a part of it.
    const float us[4] = {src.x, src.x + static_cast<float>(c.margin_left),
                         src.right() - static_cast<float>(c.margin_right), src.right()};
    const float vs[4] = {src.y, src.y + static_cast<float>(c.margin_top),
                         src.bottom() - static_cast<float>(c.margin_bottom), src.bottom()};
    Color col = _mul(c.modulate, mod);
    float slot = slot_of(name);
    for (int row = 0; row < 3; ++row)
      for (int colm = 0; colm < 3; ++colm) {
        if (row == 1 && colm == 1 && !c.draw_center) continue;
        Rect2 cell{xs[colm], ys[row], xs[colm + 1] - xs[colm], ys[row + 1] - ys[row]};
        rect(cell, {us[colm] / ts.x, vs[row] / ts.y}, {us[colm + 1] / ts.x, vs[row + 1] / ts.y}, col, slot);
      }
  }

  void draw_shape(const draw::TextCmd& c, const Color& mod) {
    if (!c.font || c.text.empty()) return;
    const Font& font = *c.font;
    const int s = Font::scale_for(c.size);
    const int outline = std::clamp(c.outline, 0, 16);
    // Starting on a whole pixel keeps glyph pixels aligned with canvas pixels.
    const float x0 = std::round(c.position.x), y0 = std::round(c.position.y);
    const std::u32string cps = utf8_text::decode(c.text);
    // Lets the atlas have the waiting quads drawn first, since they hold coordinates into its
    // present layout.
    auto before_clear = [this] { flush(); };
    // Outlines first for the whole line, so no outline covers a neighbour's ink.
    for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass) {
      const bool outline_pass = pass == 0;
      const Color col = _mul(outline_pass ? c.outline_color : c.color, mod);
      float pen = x0, top = y0;
      for (char32_t cp : cps) {
        // A line break moves the pen back to the start and down one line, in both passes alike.
        if (cp == U'\n') {
          pen = x0;
          top += static_cast<float>(font.line_height(c.size));
          continue;
        }
        const int advance = font.glyph(cp).advance * s;
        // Comes before `slot_of`, as this call may flush and with that reset the slots.
        const GlGlyphAtlas::Entry* e = atlas.find_or_add(font, cp, s, outline_pass ? outline : 0, before_clear);
        if (e) {
          // Asked for per glyph rather than once per text, because any glyph may have caused a
          // flush.
          float slot = slot_of(atlas.sync());
          const float k = 1.0f / GlGlyphAtlas::SIZE;
          Vec2 uv0{e->x * k, e->y * k}, uv1{(e->x + e->w) * k, (e->y + e->h) * k};
          if (outline_pass) {
            // An outline entry is drawn at its stored size and moved up and left by its offset. A
            // plain entry is enlarged by the scale instead: 8 × 8 at scale 2 covers 16 × 16.
            rect({pen - e->offset, top - e->offset, float(e->w), float(e->h)}, uv0, uv1, col, slot);
          } else {
            rect({pen, top, float(e->w * s), float(e->h * s)}, uv0, uv1, col, slot);
          }
        }
        // Advances even when there was no atlas entry, so a glyph without one still takes up its
        // width.
        pen += static_cast<float>(advance);
      }
    }
  }

  void draw_shape(const draw::ShaderRectCmd& c, const Color& mod) {
    if (!c.shader) return;
    const GlProgram* prog = c.shader->program();
    if (!prog) return;
    // The rectangle is drawn at once with its own program, so everything queued earlier has to go
    // out first to stay beneath it.
    flush();
    glUseProgram(prog->name());
    glUniform2f(prog->uniform("rect_size"), c.rect.w, c.rect.h);
    int unit = 0;
    // Each value's type selects the matching uniform call, and textures take units from 0 upwards
    // in the order of the parameters.
    for (const auto& [name, value] : c.params) {
      int loc = prog->uniform(name);
      if (const float* f = std::get_if<float>(&value)) {
        glUniform1f(loc, *f);
      } else if (const int* i = std::get_if<int>(&value)) {
        glUniform1i(loc, *i);
      } else if (const Vec2* v = std::get_if<Vec2>(&value)) {
        glUniform2f(loc, v->x, v->y);
      } else if (const Color* col = std::get_if<Color>(&value)) {
        glUniform4f(loc, col->r, col->g, col->b, col->a);
      } else if (const TextureHandle* t = std::get_if<TextureHandle>(&value)) {
        // A null texture, or one beyond the eight units, is passed over and uses up no unit.
        if (!*t || unit >= SLOTS) continue;
        GLuint tex = (*t)->gl_name();
        // Overwriting these units does not disturb later batches, because `flush` binds its own
        // textures each time.
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, tex);
        glUniform1i(loc, unit);
        // A texture parameter named `mask` also fills `mask_size` with its size in pixels.
        glUniform2f(prog->uniform(name + "_size"), (*t)->size().x, (*t)->size().y);
        ++unit;
      }
    }
    std::vector<Vertex> v;
    const Rect2& r = c.rect;
    Color col = mod;
    // Texture coordinates here run from 0 to the rectangle's size in pixels, not from 0 to 1. The
    // colour is the modulate alone.
    v.push_back(vertex({r.x, r.y}, {0, 0}, col, -1));
    v.push_back(vertex({r.right(), r.y}, {r.w, 0}, col, -1));
    v.push_back(vertex({r.right(), r.bottom()}, {r.w, r.h}, col, -1));
    v.push_back(vertex({r.x, r.bottom()}, {0, r.h}, col, -1));
    // Goes straight to `_draw`, since `flush` would switch to a batch program.
    _draw(v, {0, 1, 2, 0, 2, 3});
  }
};

Renderer::Renderer(Window& window) : _impl(std::make_unique<Impl>(window)) { _impl->stats = &_stats; }

std::unique_ptr<Renderer> Renderer::create(Window& window) {
  // Without a visible window or an active context there is no renderer, so callers must expect
  // null.
  if (window.headless() || !gl_context::active()) return nullptr;
  std::unique_ptr<Renderer> r(new Renderer(window));
  if (!r->_impl->init()) return nullptr;
  // Set only after `init` succeeded, so a failed creation leaves the previous current renderer in
  // place.
  _current = r.get();
  return r;
}

Renderer* Renderer::current() { return _current; }

Renderer::~Renderer() {
  // The check keeps an older renderer from clearing the entry of one created after it.
  if (_current == this) _current = nullptr;
}

void Renderer::render(const Canvas& canvas, const Color& clear) {
  Impl& m = *_impl;
  _stats = Stats{};
  _stats.commands = static_cast<int>(canvas.commands().size());
  // Each frame writes from the start of the buffers again and keeps the storage they have grown
  // to.
  m.vbo_used = m.ibo_used = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
  glViewport(0, 0, W, H);
  // Set for every frame, so drawing does not depend on the state other GL code left behind.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Matches the premultiplied output of the batch program. Colour 0.5 at alpha 0.5 adds 0.25 and
  // keeps half of what lies below; an additive pixel writes alpha 0 and keeps all of it.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The alpha of `clear` is ignored, so the canvas starts opaque.
  glClearColor(clear.r, clear.g, clear.b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  for (const DrawCommand& cmd : canvas.commands()) m.draw(cmd);
  // Sends the last batch, which nothing else would draw.
  m.flush();
}

void Renderer::compose() {
  Impl& m = *_impl;
  int dw = m.window.drawable_width(), dh = m.window.drawable_height();
  Rect2 vp = Window::viewport_for(dw, dh);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, dw, dh);
  glClearColor(0, 0, 0, 1);
  // Blackens the whole window first, so the area around the viewport holds no remains of earlier
  // frames.
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m.fbo);
  // GL counts rows from the bottom; the canvas's top goes to the viewport's top.
  GLint x0 = static_cast<GLint>(vp.x), y0 = dh - static_cast<GLint>(vp.y + vp.h);
  // With a window 720 high and a viewport at y 40 of height 600, the viewport ends at 640 and `y0`
  // is 80, counted from the bottom. Nearest filtering keeps the pixels hard-edged when scaled.
  glBlitFramebuffer(0, 0, W, H, x0, y0, x0 + static_cast<GLint>(vp.w), y0 + static_cast<GLint>(vp.h),
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::present() {
  compose();
  _impl->window.swap();
}

// Reads the back buffer, whose contents are undefined after a swap, so call it after `compose` and
// before the next `present`.
Image Renderer::window_pixels() {
  int dw = _impl->window.drawable_width(), dh = _impl->window.drawable_height();
  if (dw <= 0 || dh <= 0) return Image();
  std::vector<uint8_t> px(static_cast<size_t>(dw) * dh * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, dw, dh, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  Image img = Image::from_rgba(dw, dh, std::move(px));
  // GL delivers the bottom row first.
  img.flip_vertical();
  return img;
}

// Blocks until GL has completed all commands issued so far.
void Renderer::finish() { glFinish(); }

Image Renderer::capture(std::optional<Rect2> crop) {
  Impl& m = *_impl;
  Rect2 area = crop.value_or(Rect2(0, 0, W, H));
  // The crop is widened to whole pixels and then cut to the canvas: x 1.5 with width 2 reads
  // columns 1 to 3.
  int x0 = std::max(0, static_cast<int>(std::floor(area.x))), y0 = std::max(0, static_cast<int>(std::floor(area.y)));
  int x1 = std::min(W, static_cast<int>(std::ceil(area.right()))),
      y1 = std::min(H, static_cast<int>(std::ceil(area.bottom())));
  // A crop that is empty or lies wholly outside the canvas gives an empty image.
  if (x1 <= x0 || y1 <= y0) return Image();
  std::vector<uint8_t> px(static_cast<size_t>(x1 - x0) * (y1 - y0) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // GL counts rows from the bottom, so the block starts at the row of the crop's lower edge: rows
  // 10 to 30 are read from `H - 30`, 20 rows high, and flipped afterwards.
  glReadPixels(x0, H - y1, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  Image img = Image::from_rgba(x1 - x0, y1 - y0, std::move(px));
  img.flip_vertical();
  return img;
}
