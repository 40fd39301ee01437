/*
 * Supplies the shared look of the interface: icons drawn from letter grids, the theme, pictures
 * found by name, and frame styles. Portraits, figures and frame pictures all go through `texture`,
 * which remembers what it found for each path, including nothing. Where a picture is absent, the
 * die is drawn in code and a frame becomes a flat box, while the other picture lookups give null.
 * The caches are static maps without a lock, so calls must come from one thread.
 */
#include "ui/ui_kit.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "core/content/content.h"
#include "platform/base/files.h"
#include "platform/base/text_util.h"

namespace UiKit {

// The grids are drawn for 1× reading: one-pixel outlines where the icon sits on paper and on
// lacquer alike, light on the upper left.
const std::array<IconSpec, 17> ICONS = {{
    {"relic",
     9,
     7,
     {{{'G', 0xe3bd60}, {'L', 0x8fd0b8}, {'J', 0x438f78}, {'D', 0x285b48}, {'H', 0xfff5c6}}},
     {"..GGGGG..", ".GHLLLJG.", "GHLLJJJDG", "GLJJJJDDG", ".GJJJDDG.", "..GJDDG..", "...GGG..."}},
    {"heart",
     9,
     9,
     {{{'O', 0x7a1f1c}, {'R', 0xe0483c}, {'H', 0xffa594}}},
     {".OO...OO.", "ORRO.ORRO", "ORHRORRRO", "ORHRRRRRO", "ORRRRRRRO", ".ORRRRRO.", "..ORRRO..", "...ORO...",
      "....O...."}},
    {"sword",
     9,
     9,
     {{{'L', 0xdfe6ee}, {'B', 0x9aa6b4}, {'S', 0x566070}, {'G', 0xd9a441}, {'P', 0x6b4226}}},
     {"........L", ".......LS", "......LBS", ".....LBS.", ".G..LBS..", "..GLBS...", "..PGG....", ".PP..G...",
      "PP......."}},
    {"shield",
     9,
     9,
     {{{'G', 0xd9a441}, {'J', 0x3f8f76}, {'L', 0x8fd0b8}}},
     {"GGGGGGGGG", "GLLJJJJJG", "GLJJJJJJG", "GLJJJJJJG", "GLJJJJJJG", ".GLJJJJG.", ".GJJJJJG.", "..GJJJG..",
      "...GGG..."}},
    {"flag",
     9,
     9,
     {{{'P', 0x9a6a34}, {'R', 0xd8402f}, {'H', 0xff9a80}}},
     {"P........", "PRRRRR...", "PRHHRRRR.", "PRHRRRRRR", "PRRRRRR..", "PRRR.....", "P........", "P........",
      "P........"}},
    {"pip",
     7,
     7,
     {{{'P', 0x9a6a34}, {'R', 0xd8402f}, {'H', 0xff9a80}}},
     {"P......", "PRRRR..", "PRHRRRR", "PRRRR..", "P......", "P......", "P......"}},
    {"aim",
     9,
     9,
     {{{'R', 0xc8372d}, {'W', 0xfff6dc}}},
     {"..RRRRR..", ".RWWWWWR.", "RWWRRRWWR", "RWRRWRRWR", "RWRWWWRWR", "RWRRWRRWR", "RWWRRRWWR", ".RWWWWWR.",
      "..RRRRR.."}},
    {"deck",
     9,
     9,
     {{{'G', 0xc9a45c}, {'J', 0x2f6a54}, {'Y', 0xf0c860}}},
     {"GGGGGGGGG", "GJJJJJJJG", "GJJJYJJJG", "GJJYJYJJG", "GJYJJJYJG", "GJJYJYJJG", "GJJJYJJJG", "GJJJJJJJG",
      "GGGGGGGGG"}},
    {"water",
     7,
     7,
     {{{'W', 0x3f8fd0}, {'H', 0xbfe2ff}}},
     {"...W...", "..WWW..", ".WHWWW.", ".WHWWW.", "WWHWWWW", ".WWWWW.", "..WWW.."}},
    {"fire",
     7,
     7,
     {{{'F', 0xe2562b}, {'Y', 0xffd070}}},
     {"...F...", "..FF.F.", ".FFYFF.", ".FYYFF.", "FFYYYFF", "FFYYYFF", ".FFFFF."}},
    {"thunder",
     7,
     7,
     {{{'T', 0x9a6fe0}}},
     {"...TTT.", "..TTT..", ".TTT...", ".TTTTT.", "...TT..", "..TT...", ".T....."}},
    {"poison",
     7,
     7,
     {{{'P', 0x5faa2e}, {'K', 0x1d3a12}}},
     {"..PPP..", ".PPPPP.", "PPKPKPP", "PPPPPPP", "PPPPPPP", ".PPPPP.", "P.P.P.P"}},
    {"metal",
     7,
     7,
     {{{'M', 0x4a5562}, {'B', 0x7a4a20}}},
     {"M.....M", ".M...M.", "..M.M..", "...M...", "..M.M..", ".B...B.", "B.....B"}},
    {"wind", 7, 7, {{{'W', 0x3fa89c}}}, {"..WWWW.", ".W....W", "W..WW.W", "W.W..W.", "W.W....", ".W..WWW", "..WW..."}},
    {"earth",
     7,
     7,
     {{{'E', 0xa8703a}, {'D', 0x6e4420}}},
     {".......", ".......", "...E...", "..EEE..", ".EEDEE.", "EEDEDEE", "DDDDDDD"}},
    {"star",
     11,
     11,
     {{{'O', 0x4a2c0c}, {'H', 0xfff3b8}, {'Y', 0xf0c040}, {'D', 0xc0801c}}},
     {".....O.....", "....OHO....", "....OHO....", "OOOOHYYOOOO", "OHHHYYYYYDO", ".OHYYYYYDO.", "..OYYYYDO..",
      "..OYYYYDO..", ".OYYO.ODDO.", ".OYO...ODO.", ".OO.....OO."}},
    {"glint", 5, 5, {{{'W', 0xfff6c8}, {'H', 0xffffff}}}, {"..W..", "..W..", "WWHWW", "..W..", "..W.."}},
}};

namespace {

// The brown ramp that dimmed icons take, dark end at luminance 0 and light end at 1.
constexpr Color DIM_DARK{0.42f, 0.35f, 0.27f, 1};
constexpr Color DIM_LIGHT{0.62f, 0.55f, 0.45f, 1};
constexpr Color DIE_FACE = rgb(0xf2e4c0);
constexpr Color DIE_FACE_LOW = rgb(0xd9c79c);
constexpr Color DIE_RIM = rgb(0x8a6a3a);

// Made on first use, so it does not depend on the order in which static objects of different
// source files are set up. `texture` and `die` share it.
std::map<std::string, TextureHandle, std::less<>>& _textures() {
  static std::map<std::string, TextureHandle, std::less<>> cache;
  return cache;
}

std::string _with_name(std::string_view pattern, std::string_view name) {
  return format_text(pattern, {std::string(name)});
}

// Four decimals make the key, so tints that agree that far share one cached style.
std::string _tint_key(const Color& c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f,%.4f,%.4f,%.4f", c.r, c.g, c.b, c.a);
  return buf;
}

}  // namespace

// A type that TYPE_INK lacks gets the ordinary INK, so callers need no check.
Color type_ink(std::string_view card_type) {
  for (const auto& [type, ink] : TYPE_INK)
    if (type == card_type) return ink;
  return INK;
}

// The result points into the FRAMES table, so callers do not own it; null means an unknown kind.
const FrameKind* frame_kind(std::string_view kind) {
  for (const FrameKind& f : FRAMES)
    if (f.kind == kind) return &f;
  return nullptr;
}

// The result points into ICONS, which lives as long as the program; null means an unknown name.
const IconSpec* icon_spec(std::string_view name) {
  for (const IconSpec& i : ICONS)
    if (i.name == name) return &i;
  return nullptr;
}

Theme& theme() {
  static bool made = false;
  // The leading `::` picks the global theme; without it the function would call itself.
  Theme& t = ::theme();
  // The values are set on the first call only, so a later change to the theme is not overwritten
  // by the next call.
  if (!made) {
    made = true;
    t.font = Font::game_font();
    t.font_size = FONT_SIZE;
    t.line_height = LINE_HEIGHT;
    t.font_color = TEXT;
  }
  return t;
}

TextureHandle texture(std::string_view path) {
  auto& cache = _textures();
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  TextureHandle found = files::packaged_exists(path) ? Texture::load(path) : nullptr;
  // A null is stored too, so a path that was absent at the first request stays null for the rest
  // of the run.
  cache.emplace(std::string(path), found);
  return found;
}

std::string portrait_path(std::string_view id) {
  std::string face;
  // Leaders are looked up before heroes. A leader found with an empty `face` does not fall through
  // to the heroes: the id itself then names the picture.
  if (const LeaderDef* leader = Content::leaders().find(id)) {
    face = leader->face;
  } else if (const HeroDef* hero = Content::heroes().find(id)) {
    face = hero->face;
  }
  return _with_name(PORTRAITS, face.empty() ? id : std::string_view(face));
}

TextureHandle portrait(std::string_view id) { return texture(portrait_path(id)); }

TextureHandle figure(std::string_view hero_id) { return texture(_with_name(FIGURES, hero_id)); }

TextureHandle ui(std::string_view name) { return texture(_with_name(UI, name)); }

// An unknown name gives a default image; `icon` checks the name first and gives a null texture
// instead.
Image icon_image(std::string_view name, bool dim) {
  const IconSpec* spec = icon_spec(name);
  if (!spec) return {};
  Image img(spec->width, spec->height, TRANSPARENT);
  for (int y = 0; y < spec->height; ++y) {
    std::string_view row = spec->rows[static_cast<size_t>(y)];
    // The check of the row's length leaves the rest of a short row clear instead of reading past
    // its end.
    for (int x = 0; x < spec->width && x < static_cast<int>(row.size()); ++x) {
      char key = row[static_cast<size_t>(x)];
      if (key == '.') continue;
      Color c = TRANSPARENT;
      for (const IconKey& k : spec->keys)
        if (k.key == key) c = rgb(k.hex);
      if (c.a == 0) continue;  // a key the table lacks stays clear
      if (dim) {
        // The three weights add up to 1, so the result runs from 0 for black to 1 for white and
        // the blend stays between DIM_DARK and DIM_LIGHT.
        float luminance = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
        c = DIM_DARK.lerp(DIM_LIGHT, luminance);
        c.a = 1;
      }
      img.set_pixel(x, y, c);
    }
  }
  return img;
}

TextureHandle icon(std::string_view name, bool dim) {
  static std::map<std::string, TextureHandle, std::less<>> cache;
  // The two looks of an icon are separate entries: "sword" and "sword-dim".
  std::string key = std::string(name) + (dim ? "-dim" : "");
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  TextureHandle made = icon_spec(name) ? Texture::from_image(icon_image(name, dim)) : nullptr;
  cache.emplace(key, made);
  return made;
}

Image die_fallback_image() {
  Image img(DIE_SIZE, DIE_SIZE, TRANSPARENT);
  for (int y = 0; y < DIE_SIZE; ++y) {
    for (int x = 0; x < DIE_SIZE; ++x) {
      // Distances from the centre of a grid of pixels 0 to 31. The slope 0.577 is about tan 30°,
      // which gives a hexagon with points at top and bottom. In column 15, q is 0.5, so the face
      // reaches p = 13.71 (rows 2 to 29) and the rim 15.71 (rows 0, 1, 30 and 31).
      double q = std::abs(x - 15.5), p = std::abs(y - 15.5);
      if (q <= 12.2 && p <= 14.0 - 0.577 * q) {
        // The face is tested before the larger rim shape, so the rim colour fills only the band
        // around it. Rows from 19 down take the darker shade.
        img.set_pixel(x, y, y < 19 ? DIE_FACE : DIE_FACE_LOW);
      } else if (q <= 13.9 && p <= 16.0 - 0.577 * q) {
        img.set_pixel(x, y, DIE_RIM);
      }
    }
  }
  return img;
}

TextureHandle die() {
  if (TextureHandle found = texture(DIE_PATH)) return found;
  auto& cache = _textures();
  // The drawn die shares the map with real paths. DIE_FALLBACK must not be passed to `texture`
  // beforehand, or the null stored for it would be returned here.
  auto it = cache.find(DIE_FALLBACK);
  if (it != cache.end()) return it->second;
  TextureHandle drawn = Texture::from_image(die_fallback_image());
  cache.emplace(std::string(DIE_FALLBACK), drawn);
  return drawn;
}

std::shared_ptr<Style> _flat(const Color& fill, const Color& edge, int width) {
  std::shared_ptr<Style> s = Style::flat(fill, edge, width);
  s->content = Margins{1, 1, 1, 1};
  return s;
}

// Styles are cached per kind and tint, while the picture beneath is shared between tints through
// `texture`.
StyleHandle _textured(std::string_view kind, const Color& tint) {
  static std::map<std::string, StyleHandle, std::less<>> cache;
  std::string key = std::string(kind) + "#" + _tint_key(tint);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  const FrameKind* frame = frame_kind(kind);
  TextureHandle picture = frame ? ui(frame->picture) : nullptr;
  StyleHandle made;
  // Reached for an unknown kind as well as for a missing picture, so past this test `frame` is
  // never null. The flat box ignores the tint.
  if (!picture) {
    made = _flat(FALLBACK_FILL, LINE, 1);
  } else {
    std::shared_ptr<Style> s =
        Style::nine_patch(picture, Margins{static_cast<float>(frame->left), static_cast<float>(frame->top),
                                           static_cast<float>(frame->right), static_cast<float>(frame->bottom)});
    s->tint = tint;
    // The lacquer bars carry an ornamental knot on their left end.
    s->content = kind.starts_with("lacquer") ? Margins{LACQUER_KNOT, 2, LACQUER_END, 2} : Margins{2, 2, 2, 2};
    made = s;
  }
  cache.emplace(key, made);
  return made;
}

// Moves each channel the given share of the way to 1: 0.2 lightened by 0.5 becomes 0.6. Alpha is
// kept, and the amount is not clamped, so it should lie between 0 and 1.
Color lightened(const Color& c, float amount) {
  return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

// Scales each channel towards 0: 0.8 darkened by 0.15 becomes 0.68. Alpha is kept here too.
Color darkened(const Color& c, float amount) {
  return {c.r * (1 - amount), c.g * (1 - amount), c.b * (1 - amount), c.a};
}

}  // namespace UiKit
