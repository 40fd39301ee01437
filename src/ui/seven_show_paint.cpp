// The seven-star show's painting below its stars and lights: its own dim, bars and dusk veil,
// the turning night sky, the Dipper's links, the leader with his shadow, the banner with its
// motto, the caption with the line under it, and the cracks.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "i18n/game_text.h"
#include "platform/base/log.h"
#include "platform/gfx/gl_context.h"
#include "platform/gfx/shader.h"
#include "ui/seven_show.h"
#include "ui/ui_kit.h"

namespace {

// Paints the show's lower layers from the clock and the current pose, in screen pixels of a 640 by
// 360 frame. Before the break, the backdrop, stage, inscription and words each paint their part;
// once _broken is set, only the dusk veil is left. The cloth is built column by column, and the
// inscription repeats the same width, height and wave so that the motto rides on it. The one thing
// kept between calls is a white copy of the motto picture.
constexpr float W = 640, H = 360;
const Color CLOTH_FIELD = Color::hex("efb452");
constexpr Color CLOTH_BORDER{0.62f, 0.08f, 0.1f};
constexpr Color CLOTH_INK{0.03f, 0.02f, 0.05f};
constexpr Color DUSK{0.02f, 0.02f, 0.06f};
constexpr Color OUTLINE{0.05f, 0.03f, 0.08f};
// The same colour as the top of the gradient in the sky program, so the flat night shown when that
// program fails matches it.
constexpr Color GROUND_TOP{0.035f, 0.045f, 0.14f};

// shade() turns each point about the pole and samples the bright band, clouds and stars at the
// turned place q, while the vertical gradient uses the unturned p and so stays still. S() looks at
// the nine cells around a point because a star near a cell's edge spills light into its
// neighbours; density is the share of cells that hold a star, raised inside the band for the two
// finer fields. The output alpha is 0.97 * open, so the sky fades in with the frame.
constexpr std::string_view SKY = R"(
uniform vec2 origin;
uniform vec2 area;
uniform vec2 pole;
uniform float turn;
uniform float clock;
uniform float open;

float H(vec2 v) { return fract(sin(dot(v, vec2(127.1, 311.7))) * 43758.5453); }

float value_noise(vec2 v) {
  vec2 i = floor(v);
  vec2 f = fract(v);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(H(i), H(i + vec2(1.0, 0.0)), u.x), mix(H(i + vec2(0.0, 1.0)), H(i + vec2(1.0, 1.0)), u.x), u.y);
}

float F(vec2 v) {
  float sum = 0.0, weight = 0.5;
  for (int octave = 0; octave < 5; ++octave) {
    sum += weight * value_noise(v);
    v = v * 2.03 + vec2(17.1, 9.2);
    weight *= 0.5;
  }
  return sum;
}

// A field of stars, one at most in each cell of side `cell`.
float S(vec2 q, float cell, float density, float size, float seed) {
  vec2 home = floor(q / cell);
  float sum = 0.0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      vec2 c = home + vec2(float(dx), float(dy));
      float h = H(c + seed);
      if (h >= density) continue;
      vec2 at = (c + vec2(H(c + seed + 3.1), H(c + seed + 7.7))) * cell;
      float r = length(q - at);
      float twinkle = 0.65 + 0.35 * sin(clock * (2.0 + 5.0 * H(c + seed + 1.3)) + 40.0 * h);
      sum += exp(-r * r / (2.0 * size * size)) * twinkle * (0.5 + 0.5 * H(c + seed + 5.9));
    }
  return sum;
}

vec4 shade() {
  vec2 p = screen_pos;
  vec2 r = p - pole;
  float cs = cos(turn), sn = sin(turn);
  vec2 q = pole + vec2(r.x * cs - r.y * sn, r.x * sn + r.y * cs);
  vec3 col = mix(vec3(0.035, 0.045, 0.14), vec3(0.01, 0.012, 0.045), clamp((p.y - origin.y) / area.y, 0.0, 1.0));
  vec2 normal = normalize(vec2(0.55, 1.0));
  float d = dot(q - vec2(330.0, 170.0), normal) + (F(0.006 * q) - 0.5) * 70.0;
  float band = exp(-d * d / (2.0 * 58.0 * 58.0));
  float core = exp(-d * d / (2.0 * 20.0 * 20.0));
  float cloud = F(0.022 * q + vec2(0.04 * clock, 0.0));
  float fine = F(0.07 * q + 11.0);
  float lanes = smoothstep(0.42, 0.62, F(0.035 * q + 23.0)) * core;
  float glow = band * (0.35 + 0.9 * cloud) * (0.75 + 0.5 * fine) * (1.0 - 0.75 * lanes);
  col += mix(vec3(0.24, 0.2, 0.46), vec3(0.78, 0.7, 0.62), core * cloud) * glow * 0.42;
  col += vec3(0.16, 0.05, 0.12) * smoothstep(0.55, 0.8, F(0.011 * q + 41.0)) * band * 0.6;
  col += vec3(0.03, 0.12, 0.16) * smoothstep(0.55, 0.8, F(0.013 * q + 57.0)) * band * 0.6;
  col += vec3(0.75, 0.8, 1.0) * 0.55 * S(q, 7.0, 0.22 + 0.5 * band, 0.55, 0.0);
  col += vec3(1.0, 0.95, 0.85) * 0.8 * S(q, 15.0, 0.18 + 0.3 * band, 0.7, 31.0);
  col += vec3(1.0, 0.98, 0.92) * 1.2 * S(q, 37.0, 0.25, 0.9, 77.0);
  return vec4(min(col, vec3(1.0)), 0.97 * open);
}
)";

// The motto's shape in white, so it can be painted in one flat colour; null (logged once) when
// the picture is missing or empty.
TextureHandle _motto_shape(const TextureHandle& motto) {
  static TextureHandle shape;
  static std::weak_ptr<Texture> from;
  static bool told = false;
  if (!motto || motto->image().empty()) {
    if (!told) Log::error("seven-star show: the banner motto picture is missing; the banner goes bare");
    told = true;
    return nullptr;
  }
  // The weak pointer does not keep the source picture alive. If that picture has been freed,
  // lock() gives null, which differs from the non-null motto here, so the shape is rebuilt even if
  // a new picture reuses the old address.
  if (from.lock() != motto) {
    Image img = motto->image();
    // Only the alpha is kept. A tint multiplies the texture's colour, so white pixels come out in
    // exactly the tint asked for.
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) img.set_pixel(x, y, Color(1, 1, 1, img.pixel(x, y).a));
    shape = Texture::from_image(std::move(img));
    from = motto;
  }
  return shape;
}

Color _times(const Color& c, const Color& tint) { return c * tint; }

}  // namespace

ShaderHandle SevenShow::sky_shader() { return Shader::from_source("seven_sky", SKY); }

int SevenShow::caption_size(std::string_view shown) const {
  // Steps down one font scale at most: a caption wider than WORDS_ROOM at 36 gets 24 and is not
  // measured again. With no font there is nothing to measure, and the larger size is returned.
  const int size = Font::scale_for(40) * Font::BASE_SIZE;
  if (!_font || _font->width(shown, size) <= WORDS_ROOM) return size;
  return (Font::scale_for(40) - 1) * Font::BASE_SIZE;
}

void SevenShow::_paint_self(Canvas& c) const {
  const auto o = static_cast<float>(_open());
  if (!_broken) {
    c.set_draw_transform(Transform2D::translation(_bump));
    c.rect({0, 0, W, H}, Color(0.01f, 0.01f, 0.03f, 0.75f * o));
    // The bars grow with the opening from 0 to BAR pixels, and the gold lines are placed from the
    // same product so they stay on the bars' edges.
    c.rect({0, 0, W, BAR * o}, BLACK);
    c.rect({0, H - BAR * o, W, BAR * o}, BLACK);
    c.rect({0, BAR * o, W, 2}, UiKit::GOLD.with_alpha(o));
    c.rect({0, H - BAR * o - 2, W, 2}, UiKit::GOLD.with_alpha(o));
    // A sky whose program failed is a flat night.
    ShaderHandle sky = sky_shader();
    // The program is asked for only while a GL context is active, and before failed() is read.
    if (gl_context::active()) sky->program();
    if (sky->failed()) {
      const float top = BAR * o + 2;
      c.rect({0, top, W, H - 2 * top}, GROUND_TOP.with_alpha(0.97f * o));
    }
    // The jolt's shift has to be undone before this early return, or it would carry over into
    // whatever is drawn next on this canvas.
    c.reset_draw_transform();
    return;
  }
  // The veil comes in from 2.2 to 2.35 and goes out between 3.1 and 3.85, with a peak alpha of
  // 0.5.
  const double dusk = std::clamp((_clock - T_SHATTER) / 0.15, 0.0, 1.0) * (1 - _ease(3.1, 3.85));
  if (dusk > 0) c.rect({0, 0, W, H}, DUSK.with_alpha(static_cast<float>(0.5 * dusk)));
}

void SevenShow::_paint_stage(Control& layer, Canvas& c) const {
  const auto o = static_cast<float>(_open());
  if (_broken || o <= 0) return;
  // The stage paints at screen places: its window moves with the jolt, not what it shows.
  c.set_draw_transform(Transform2D::translation(-layer.position()));
  const double charge = _ease(1.15, 1.65) * (1 - _ease(1.65, 1.85));
  const double run = _ease(1.68, 1.86) * (1 - _ease(1.9, 2.2));
  const Color link(0.98f, 0.9f, 0.62f, static_cast<float>((0.5 + 0.4 * std::max(charge, run)) * o));
  for (size_t k = 0; k < LINES.size(); ++k) {
    // The links start 0.05 seconds apart: link 0 is drawn from 0.7 to 1.0 and link 6 from 1.0 to
    // 1.3, each growing from its first star towards its second.
    const double drawn = _ease(0.7 + 0.05 * k, 1.0 + 0.05 * k);
    if (drawn <= 0) continue;
    const Vec2 a = PLOUGH[static_cast<size_t>(LINES[k][0])], b = PLOUGH[static_cast<size_t>(LINES[k][1])];
    c.line(a, a + (b - a) * static_cast<float>(drawn), link, 1);
  }
  const Pose pose = _pose();
  Pose shadow = pose;
  shadow.corner += Vec2(5, 4) * (pose.scale / 2);
  const Color black(0, 0, 0, 0.45f * o);
  // Both shadows are painted before the figure and the banner, so neither throws its shadow over
  // the other. The banner comes last and covers the figure where they meet.
  _draw_banner(c, shadow, black);
  _draw_figure(c, shadow, black);
  _draw_figure(c, pose, Color(1, 1, 1, o));
  _draw_banner(c, pose, Color(1, 1, 1, o));
  c.reset_draw_transform();
}

void SevenShow::_draw_figure(Canvas& c, const Pose& pose, const Color& tint) const {
  if (pose.picture) {
    c.texture(pose.picture, Rect2(pose.corner, Vec2(128, 224) * pose.scale), std::nullopt, tint);
  } else if (_portrait) {
    // The fallback portrait keeps a fixed size of 192 pixels and ignores the pose's scale; with
    // neither picture, nothing is drawn.
    c.texture(_portrait, Rect2(pose.corner + Vec2(0, 40), {192, 192}), std::nullopt, tint);
  }
}

void SevenShow::_draw_banner(Canvas& c, const Pose& pose, const Color& tint) const {
  const float u = pose.scale, k = pose.cloth;
  const Vec2 cells = _cells(pose);
  const auto o = static_cast<float>(unfurled());
  const Vec2 t = _hang(pose);
  // Width, height and border run between furled and open as o goes from 0 to 1. For cells of 44 by
  // 30 with k at 1, w goes from 8 to 44, h from 34 to 30 and b from 1 to 2; at o = 0.5 they are
  // 26, 32 and 1.5. These are in cloth cells, and u turns them into pixels. _paint_inscription
  // repeats the w and h formulas, so a change here must be made there too.
  const float w = FURLED * k + (cells.x - FURLED * k) * o;
  const float h = cells.y + 4 * k - 4 * k * o;
  const float b = (1 + o) * k;
  if (_pole_top_seen(pose)) {
    c.rect({t.x - 2 * u, t.y - 5 * u, 4 * u, 5 * u}, _times(CLOTH_INK, tint));
    c.rect({t.x - u, t.y - 4 * u, 2 * u, 3 * u}, _times(UiKit::GOLD, tint));
  }
  const int columns = static_cast<int>(std::ceil(w));
  const int border = static_cast<int>(std::floor(b));
  for (int j = 0; j < columns; ++j) {
    const auto fj = static_cast<float>(j);
    const float x = t.x + 1.5f * u + fj * u;
    const auto wave = static_cast<float>(_cloth_wave(j, cells.x, k, o));
    // While furled, each column hangs 1.2 cells lower than the one before and is 2 cells shorter,
    // which tapers the cloth away from the pole. At o = 0 with h = 34, column 7 starts 8.4 cells
    // down and is 20 cells tall. Both terms vanish when o reaches 1.
    const float y0 = t.y + wave * u + (1 - o) * fj * 1.2f * u;
    const float tall = std::max(0.0f, h * u - (1 - o) * fj * 2 * u);
    // The dark column reaches one cell above and below the cloth to outline it. The extra half
    // pixel of width covers gaps between neighbouring columns.
    c.rect({x, y0 - u, u + 0.5f, tall + 2 * u}, _times(CLOTH_INK, tint));
    if (j < border || j >= columns - border) {
      c.rect({x, y0, u + 0.5f, tall}, _times(CLOTH_BORDER, tint));
    } else {
      c.rect({x, y0, u + 0.5f, tall}, _times(CLOTH_FIELD, tint));
      // Limited to half the column so that on a short column the top and bottom bands cannot run
      // past the cloth.
      const float band = std::min(b * u, tall / 2);
      c.rect({x, y0, u + 0.5f, band}, _times(CLOTH_BORDER, tint));
      c.rect({x, y0 + tall - band, u + 0.5f, band}, _times(CLOTH_BORDER, tint));
    }
  }
}

void SevenShow::_paint_inscription(Canvas& c) const {
  const double o = unfurled();
  if (_broken || o < 0.55) return;
  const TextureHandle shape = _motto_shape(_motto);
  if (!shape) return;
  const Pose pose = _pose();
  const Vec2 t = _hang(pose);
  const double u = pose.scale, k = pose.cloth;
  const Vec2 cells = _cells(pose);
  const double w = FURLED * k + (cells.x - FURLED * k) * o;
  const double h = cells.y + 4 * k - 4 * k * o;
  const double lit = _ease(1.67, 1.86);
  const double pw = shape->width(), ph = shape->height();
  // Based on the full open width rather than the current w, so the motto keeps its height while
  // the cloth opens and only its width is squeezed. With cells.x at 44 and u at 2, it is 72.16
  // pixels wide when open, and a picture four times as wide as tall comes out 18.04 high.
  const double gh = cells.x * 0.82 * u * (ph / pw);
  const Color glow(1.0f, 0.89f, 0.39f, static_cast<float>(lit));
  for (int j = static_cast<int>(std::ceil(0.09 * w)); j < static_cast<int>(std::floor(0.91 * w)); ++j) {
    // Maps the middle of a cloth column to a column of the picture, leaving 9% of the cloth free
    // at each side. For w = 44, j runs from 4 to 39; with a picture 100 wide, j = 4 gives 0.54 /
    // 36.08 * 100, so source column 1.
    const double xp = std::floor((j + 0.5 - 0.09 * w) / (0.82 * w) * pw);
    if (xp < 0 || xp >= pw) continue;
    // The middle of the cloth in this column. _draw_banner lowers the top by 1.2 cells a column
    // and shortens it by 2, so the middle drops by 1.2 - 1 = 0.2; changing either number there
    // means changing this one.
    const double m = _cloth_wave(j, cells.x, k, o) + h / 2 + (1 - o) * j * 0.2;
    const Vec2 at{static_cast<float>(std::round(t.x + (1.5 + j) * u)),
                  static_cast<float>(std::round(t.y + m * u - gh / 2))};
    const Rect2 strip{at, {static_cast<float>(u + 0.15), static_cast<float>(gh)}};
    const Rect2 column{static_cast<float>(xp), 0, 1, static_cast<float>(ph)};
    // The glowing copy lies one pixel lower and under the ink, so it shows only as a lit lower
    // edge to the strokes.
    if (lit > 0) c.texture(shape, strip.moved({0, 1}), column, glow);
    c.texture(shape, strip, column, CLOTH_INK);
  }
}

void SevenShow::_paint_words(Canvas& c) const {
  if (_broken || !_font) return;
  const double written = _ease(0.85, 1.0);
  const auto a = static_cast<float>(written * _open());
  if (written <= 0) return;
  const std::string caption = GameText::display(title);
  const int size = caption_size(caption);
  const auto w = static_cast<float>(_font->width(caption, size));
  // The caption ends 30 pixels from the right edge, and base.y is its baseline; the ascent is
  // taken off when the text is placed.
  const Vec2 base{std::round(W - 30 - w), 272};
  const auto grow = static_cast<float>(1.7 - 0.7 * written);
  const Vec2 pivot = base + Vec2(w / 2, -14);
  // Scaling about the caption's middle lets it shrink from 1.7 times to full size without sliding
  // sideways. The transform is reset before the next line, which would otherwise shrink with it.
  c.set_draw_transform(Transform2D::translation(pivot) * Transform2D::scaling({grow, grow}) *
                       Transform2D::translation(-pivot));
  const auto hot = static_cast<float>(std::max(0.0, 1 - std::abs(_clock - 1.69) / 0.12));
  const Color ink = Color(1.0f, 0.88f, 0.5f).lerp(WHITE, hot).with_alpha(a);
  c.text(_font, {base.x, base.y - static_cast<float>(_font->ascent(size))}, caption, size, ink, 7,
         OUTLINE.with_alpha(a));
  c.reset_draw_transform();

  const std::string line =
      GameText::format_id("G:src/ui/seven_show:682:0", "%s · 我昨夜梦见北斗七星，直坠在我屋脊上", {who});
  const auto lw = static_cast<float>(_font->width(line, UiKit::FONT_SIZE));
  const float end = base.x + w;
  // A line wider than WORDS_ROOM starts at the left margin instead of ending under the caption.
  // The two cases meet, since 610 - 580 is also 30.
  const float lx = lw > WORDS_ROOM ? 30.0f : end - lw;
  const float line_base = base.y + 22;
  c.text(_font, {lx, line_base - static_cast<float>(_font->ascent(UiKit::FONT_SIZE))}, line, UiKit::FONT_SIZE,
         UiKit::TEXT.with_alpha(a), 4, OUTLINE.with_alpha(a));
  if (GameText::locale() == GameText::ENGLISH) {
    const std::string motto = GameText::lookup("UI:seven_banner:motto", "云旗照野");
    const auto mw = static_cast<float>(_font->width(motto, UiKit::FONT_SIZE));
    const float motto_base = line_base + 17;
    c.text(_font, {std::max(30.0f, 610 - mw), motto_base - static_cast<float>(_font->ascent(UiKit::FONT_SIZE))}, motto,
           UiKit::FONT_SIZE, UiKit::GOLD.with_alpha(a), 4, OUTLINE.with_alpha(a));
  }

  if (_clock < T_CRACK) return;
  const double run = _ease(1.9, 2.0);
  for (const Ray& ray : _rays) {
    // At least two points, so that a line exists from the first moment, and never more than the
    // ray holds. A ray of 10 points at run 0.5 shows 5.
    const size_t n =
        std::min(ray.points.size(), std::max<size_t>(2, static_cast<size_t>(std::floor(ray.points.size() * run))));
    std::vector<Vec2> shown(ray.points.begin(), ray.points.begin() + static_cast<std::ptrdiff_t>(n));
    // The wide dark stroke goes under the thin bright one. It takes a copy because the points are
    // still needed; the second stroke can take them over.
    c.polyline(shown, Color(0.02f, 0.02f, 0.05f, 0.95f), 3);
    c.polyline(std::move(shown), Color(0.92f, 0.96f, 1.0f), 1);
  }
  for (int r = 0; r < 3; ++r) {
    std::vector<Vec2> ring;
    // Scaled by the same run as the rays, so the rings spread from CRACK_AT in step with them.
    const double radius = _rings[static_cast<size_t>(r)] * run;
    for (int n = 0; n < 22; ++n) {
      const double angle = 2 * std::numbers::pi * n / 22;
      ring.push_back(CRACK_AT +
                     Vec2(static_cast<float>(std::cos(angle) * radius), static_cast<float>(std::sin(angle) * radius)));
    }
    c.polyline(ring, Color(0.02f, 0.02f, 0.05f, 0.85f), 3, true);
    c.polyline(std::move(ring), Color(0.9f, 0.95f, 1.0f, 0.9f), 1, true);
  }
}
