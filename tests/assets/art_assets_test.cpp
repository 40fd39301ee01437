// The committed pictures: every named picture loads at its size, nine-patch frames stretch
// without seams, strip sheets match their records, portraits, figures, card pictures and stage
// backgrounds have their sizes, the idle records fit their figures, the committed files are
// what the generator draws today, and contact sheets are written to the test output folder
// for a person to look over.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "art_set.h"
#include "contact_sheet.h"
#include "platform/base/files.h"
#include "platform/base/json.h"
#include "png_io.h"
#include "test_paths.h"

using artgen::Canvas;
using artgen::Rgba;

namespace {

struct Margins {
  int left, top, right, bottom;
};

struct Named {
  std::string path;
  int w, h;  // 0: any size
  std::optional<Margins> nine;
  bool across_only = false;  // drawn at its own height only, so it stretches across only
};

std::optional<Canvas> _load(const std::string& path) { return artgen::read_png(test_paths::source_root() / path); }

std::vector<Named> _interface_pictures() {
  std::vector<Named> out;
  auto frame = [&out](const std::string& name, Margins m, int w = 0, int h = 0) {
    out.push_back({"assets/ui/" + name + ".png", w, h, m, h > 0});
  };
  frame("panel_paper", {20, 20, 20, 20});
  frame("frame_paper_fret", {22, 22, 22, 22});
  for (const char* k :
       {"frame_paper", "frame_wood", "frame_jade", "frame_red", "frame_gold", "frame_grey", "frame_teal"})
    frame(k, {7, 7, 7, 7});
  frame("card_paper", {3, 3, 3, 3});
  // Lacquer buttons are only ever drawn 26 high.
  for (const char* k : {"button_jade", "button_red", "button_gold", "button_grey"}) frame(k, {30, 6, 10, 6}, 0, 26);
  for (const char* k : {"thin_jade", "thin_red", "thin_paper", "thin_wood", "thin_gold", "thin_grey", "thin_teal"})
    frame(k, {2, 2, 2, 2});
  frame("slot", {5, 5, 5, 5});
  auto still = [&out](const std::string& path, int w, int h) { out.push_back({path, w, h, std::nullopt}); };
  still("assets/ui/scroll_title.png", 200, 74);
  still("assets/ui/lantern.png", 56, 132);
  still("assets/ui/banner_motto.png", 0, 0);
  still("assets/ui/tent_jade.png", 44, 46);
  still("assets/ui/tent_red.png", 44, 46);
  still("assets/ui/piece_leader.png", 88, 50);
  still("assets/ui/piece_guard.png", 88, 50);
  still("assets/ui/token_back.png", 136, 232);
  still("assets/ui/rosette.png", 56, 48);
  for (const char* e : {"water", "fire", "thunder", "poison", "metal", "wind", "earth"})
    still(std::string("assets/ui/hall_") + e + ".png", 128, 224);
  still("assets/art/ui/die.png", 32, 32);
  still("assets/art/backgrounds/bg_title.png", 640, 360);
  return out;
}

const std::vector<std::string> ONE_SHOT = {"px_slash", "px_spark", "px_parry", "px_blunt",  "px_rally", "px_dust",
                                           "px_crit",  "px_zap",   "px_frost", "px_gale",   "px_crack", "px_claw",
                                           "px_guard", "px_smoke", "px_gain",  "px_charged"};
const std::vector<std::string> LOOPING = {"px_frost_mark", "px_burn_mark",  "px_poison_mark", "px_shock_mark",
                                          "px_bleed_mark", "px_whirl_mark", "guide_arrow",    "knife"};
const std::vector<std::string> STILLS = {"arrow", "aim_wedge", "aim_head"};

double _luma(Rgba c) { return (0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b) / 255.0; }

bool _opaque_somewhere(const Canvas& c, int x, int y, int w, int h) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (c.at(i, j).a > 0) return true;
  return false;
}

Json _strip_file() {
  auto text = files::read(test_paths::source_root() / "data/fx.json");
  auto parsed = text ? json::parse(*text) : std::nullopt;
  return parsed && parsed->is_object() ? *parsed : Json::object();
}

}  // namespace

TEST(ArtAssets, NamedPicturesLoadAtTheirSizesInALimitedPalette) {
  for (const Named& n : _interface_pictures()) {
    SCOPED_TRACE(n.path);
    std::optional<Canvas> pic = _load(n.path);
    ASSERT_TRUE(pic.has_value());
    if (n.w > 0) {
      EXPECT_EQ(pic->width(), n.w);
    }
    if (n.h > 0) {
      EXPECT_EQ(pic->height(), n.h);
    }
    EXPECT_LE(artgen::colour_count(*pic), 256);
  }
}

// A nine-patch stretches its edges and middle, so every row of a stretched band must repeat
// one colour all along it; anything else smears when the frame is pulled wide.
TEST(ArtAssets, NinePatchCornersFitTheirMarginsAndTheRestStretchesWithoutSeams) {
  for (const Named& n : _interface_pictures()) {
    if (!n.nine) continue;
    SCOPED_TRACE(n.path);
    std::optional<Canvas> pic = _load(n.path);
    ASSERT_TRUE(pic.has_value());
    const Margins m = *n.nine;
    const int w = pic->width(), h = pic->height();
    ASSERT_LT(m.left + m.right, w);
    ASSERT_LT(m.top + m.bottom, h);
    int seams = 0;
    for (int y = 0; y < h; ++y)
      for (int x = m.left + 1; x < w - m.right; ++x)
        if (!(pic->at(x, y) == pic->at(m.left, y))) ++seams;
    for (int x = 0; x < w && !n.across_only; ++x)
      for (int y = m.top + 1; y < h - m.bottom; ++y)
        if (!(pic->at(x, y) == pic->at(x, m.top))) ++seams;
    EXPECT_EQ(seams, 0);
    // The border is drawn along all four edges, not only in the corners.
    EXPECT_GT(pic->at(w / 2, 0).a, 0);
    EXPECT_GT(pic->at(w / 2, h - 1).a, 0);
    EXPECT_GT(pic->at(0, h / 2).a, 0);
    EXPECT_GT(pic->at(w - 1, h / 2).a, 0);
  }
}

TEST(ArtAssets, PicturesLeaveRoomWhereTheGameDrawsOverThem) {
  std::optional<Canvas> scroll = _load("assets/ui/scroll_title.png");
  ASSERT_TRUE(scroll.has_value());
  // The title is written in cinnabar on the paper area: it must be solid and light.
  int dark = 0;
  for (int y = 14; y < 58; ++y)
    for (int x = 30; x < 170; ++x)
      if (scroll->at(x, y).a != 255 || _luma(scroll->at(x, y)) < 0.75) ++dark;
  EXPECT_EQ(dark, 0);

  // The die's number is written in ink across its middle.
  std::optional<Canvas> die = _load("assets/art/ui/die.png");
  ASSERT_TRUE(die.has_value());
  for (int x = 11; x <= 20; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(die->at(x, 14).a, 255);
    EXPECT_GT(_luma(die->at(x, 14)), 0.6);
  }

  // Station frames and the slot mark lie over a whole piece: their middles are clear.
  for (const char* path : {"assets/ui/piece_leader.png", "assets/ui/piece_guard.png"}) {
    std::optional<Canvas> frame = _load(path);
    ASSERT_TRUE(frame.has_value()) << path;
    EXPECT_FALSE(_opaque_somewhere(*frame, 8, 8, 72, 34)) << path;
  }
  std::optional<Canvas> slot = _load("assets/ui/slot.png");
  ASSERT_TRUE(slot.has_value());
  EXPECT_EQ(slot->at(slot->width() / 2, slot->height() / 2).a, 0);

  // The lantern hangs from its top row and its candle sits inside the silk.
  std::optional<Canvas> lantern = _load("assets/ui/lantern.png");
  ASSERT_TRUE(lantern.has_value());
  EXPECT_TRUE(_opaque_somewhere(*lantern, 0, 0, 56, 1));
  EXPECT_EQ(lantern->at(28, 56).a, 255);
  EXPECT_TRUE(_opaque_somewhere(*lantern, 0, 102, 56, 30));

  // The motto is glyphs on a clear ground.
  std::optional<Canvas> motto = _load("assets/ui/banner_motto.png");
  ASSERT_TRUE(motto.has_value());
  EXPECT_TRUE(_opaque_somewhere(*motto, 0, 0, motto->width(), motto->height()));
  EXPECT_EQ(motto->at(0, motto->height() - 1).a, 0);
}

// The pictures the roster, the cards and the road draw, by folder, name and size.
struct Family {
  const char* folder;
  const char* prefix;
  int w, h;
};
const Family FAMILIES[] = {{"assets/art/portraits", "", 64, 64},
                           {"assets/art/figures", "fig_", 128, 224},
                           {"assets/art/cards", "", 56, 40},
                           {"assets/art/backgrounds", "bg_", 640, 360},
                           {"assets/art/backgrounds", "thumb_bg_", 128, 64}};

std::vector<std::string> _family_files(const Family& f) {
  std::vector<std::string> out;
  for (const std::string& name : files::list_dir(test_paths::source_root() / f.folder))
    if (name.rfind(f.prefix, 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".png")
      out.push_back(std::string(f.folder) + "/" + name);
  return out;
}

TEST(ArtAssets, PortraitsFiguresCardsAndStagesHaveTheirSizesInALimitedPalette) {
  for (const Family& f : FAMILIES) {
    SCOPED_TRACE(std::string(f.folder) + "/" + f.prefix);
    const std::vector<std::string> paths = _family_files(f);
    EXPECT_FALSE(paths.empty());
    for (const std::string& path : paths) {
      SCOPED_TRACE(path);
      std::optional<Canvas> pic = _load(path);
      ASSERT_TRUE(pic.has_value());
      EXPECT_EQ(pic->width(), f.w);
      EXPECT_EQ(pic->height(), f.h);
      EXPECT_LE(artgen::colour_count(*pic), 256);
    }
  }
}

Rgba _hex_colour(const std::string& hex) {
  unsigned v = 0;
  std::sscanf(hex.c_str(), "%x", &v);
  return Rgba::hex(v);
}

// The hall's idle figures paint the skin colour over the open eyes to blink and run a glint
// along a blade: a blink cell must cover an eye in a face of that skin (most of the pixels
// round it are the skin, something inside is not), and every glint point must fall on the
// figure.
TEST(ArtAssets, IdleRecordsBlinkOnTheFaceAndGlintOnTheFigure) {
  auto text = files::read(test_paths::source_root() / "data/idle.json");
  ASSERT_TRUE(text.has_value());
  std::optional<Json> idle = json::parse(*text);
  ASSERT_TRUE(idle && idle->is_object());
  EXPECT_FALSE(idle->empty());
  for (const auto& [id, spec] : idle->items()) {
    SCOPED_TRACE(id);
    std::optional<Canvas> fig = _load("assets/art/figures/fig_" + id + ".png");
    ASSERT_TRUE(fig.has_value());
    const Json& blink = json::obj(spec, "blink");
    const Rgba skin = _hex_colour(json::str(blink, "skin", "ffffff"));
    const Json& cells = json::arr(blink, "cells");
    EXPECT_FALSE(cells.empty());
    for (const Json& cell : cells) {
      ASSERT_EQ(cell.size(), 4u);
      const int x = int(json::as_int(cell[0])), y = int(json::as_int(cell[1])), w = int(json::as_int(cell[2])),
                h = int(json::as_int(cell[3]));
      int ring = 0, on_skin = 0, inside_other = 0;
      for (int j = y - 1; j <= y + h; ++j)
        for (int i = x - 1; i <= x + w; ++i) {
          bool in = i >= x && i < x + w && j >= y && j < y + h;
          bool is_skin = fig->at(i, j) == skin;
          if (in) {
            inside_other += is_skin ? 0 : 1;
          } else {
            ++ring;
            on_skin += is_skin ? 1 : 0;
          }
        }
      EXPECT_GE(on_skin * 2, ring) << "cell at " << x << ", " << y << " is not in a face of its skin";
      EXPECT_GT(inside_other, 0) << "cell at " << x << ", " << y << " covers no eye";
    }
    if (spec.contains("glint"))
      for (const Json& p : json::arr(json::obj(spec, "glint"), "path")) {
        ASSERT_EQ(p.size(), 2u);
        EXPECT_EQ(fig->at(int(json::as_int(p[0])), int(json::as_int(p[1]))).a, 255) << p.dump();
      }
  }
}

TEST(ArtAssets, EveryStripHasARecordAndASheetThatMatchIt) {
  const Json table = _strip_file();
  std::vector<std::string> names = ONE_SHOT;
  names.insert(names.end(), LOOPING.begin(), LOOPING.end());
  names.insert(names.end(), STILLS.begin(), STILLS.end());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(table.contains(name));
    const Json& r = table[name];
    for (const char* key : {"frames", "fps", "loop", "w", "h"}) EXPECT_TRUE(r.contains(key)) << key;
    const int frames = int(json::integer(r, "frames")), w = int(json::integer(r, "w")), h = int(json::integer(r, "h"));
    const int cols = int(json::integer(r, "cols", frames));
    ASSERT_GT(frames, 0);
    ASSERT_GT(cols, 0);
    std::optional<Canvas> sheet = _load("assets/fx/" + name + ".png");
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->width(), cols * w);
    EXPECT_EQ(sheet->height(), (frames + cols - 1) / cols * h);
    EXPECT_LE(artgen::colour_count(*sheet), 256);
    for (int i = 0; i < frames; ++i)
      EXPECT_TRUE(_opaque_somewhere(*sheet, (i % cols) * w, (i / cols) * h, w, h)) << "frame " << i << " is empty";
    if (r.contains("anchor")) {
      const Json& a = json::arr(r, "anchor");
      ASSERT_EQ(a.size(), 2u);
      EXPECT_GE(json::as_int(a[0]), 0);
      EXPECT_LT(json::as_int(a[0]), w);
      EXPECT_GE(json::as_int(a[1]), 0);
      EXPECT_LT(json::as_int(a[1]), h);
    }
  }
  for (const std::string& name : ONE_SHOT) EXPECT_FALSE(json::boolean(table[name], "loop")) << name;
  for (const std::string& name : LOOPING) EXPECT_TRUE(json::boolean(table[name], "loop")) << name;
  EXPECT_EQ(json::integer(table["arrow"], "frames"), 16);
}

// The aiming arrow cuts its sheets by their own geometry rather than by the record's cells.
TEST(ArtAssets, AimingSheetsAreCutAsTheArrowReadsThem) {
  const Json table = _strip_file();
  const Json& wedge = table["aim_wedge"];
  const int sizes = int(json::integer(wedge, "sizes", 1)), turns = int(json::integer(wedge, "turns", 1));
  std::optional<Canvas> wedges = _load("assets/fx/aim_wedge.png");
  ASSERT_TRUE(wedges.has_value());
  EXPECT_GE(sizes, 1);
  EXPECT_GE(turns, 1);
  EXPECT_EQ(wedges->width(), sizes * turns * wedges->height());
  EXPECT_EQ(json::integer(wedge, "frames"), sizes * turns);

  std::optional<Canvas> heads = _load("assets/fx/aim_head.png");
  ASSERT_TRUE(heads.has_value());
  ASSERT_EQ(heads->width(), 16 * 24);
  ASSERT_EQ(heads->height(), 24);
}

// Whether the opaque shape in a square cell points along an angle: a head or a chevron is
// narrow at its point and spreads across the heading behind it.
bool _points_along(const Canvas& sheet, int left, int cell, double angle) {
  double ahead = -1e9, behind = 1e9;
  auto each = [&](auto&& visit) {
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x)
        if (sheet.at(left + x, y).a > 200) {
          double u = x + 0.5 - cell / 2.0, v = y + 0.5 - cell / 2.0;
          visit(u * std::cos(angle) + v * std::sin(angle), -u * std::sin(angle) + v * std::cos(angle));
        }
  };
  each([&](double along, double) { ahead = std::max(ahead, along), behind = std::min(behind, along); });
  double spread_ahead = 0, spread_behind = 0;
  each([&](double along, double across) {
    double& spread = along < (ahead + behind) / 2 ? spread_behind : spread_ahead;
    spread = std::max(spread, std::abs(across));
  });
  return ahead > behind && spread_behind > spread_ahead;
}

// Cell n of the head sheet and of each wedge size points along heading n: sixteenths of a
// turn from the right, clockwise on the screen (y grows downward), so 4 points down.
TEST(ArtAssets, HeadsAndWedgesPointAlongTheirHeadings) {
  std::optional<Canvas> heads = _load("assets/fx/aim_head.png");
  ASSERT_TRUE(heads.has_value());
  for (int n = 0; n < 16; ++n) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(_points_along(*heads, n * 24, 24, n * 2 * M_PI / 16));
    EXPECT_FALSE(_points_along(*heads, n * 24, 24, (n + 8) * 2 * M_PI / 16));
  }
  const Json table = _strip_file();
  const int sizes = int(json::integer(table["aim_wedge"], "sizes", 1));
  const int turns = int(json::integer(table["aim_wedge"], "turns", 1));
  std::optional<Canvas> wedges = _load("assets/fx/aim_wedge.png");
  ASSERT_TRUE(wedges.has_value());
  const int cell = wedges->height();
  for (int size = 0; size < sizes; ++size)
    for (int t = 0; t < turns; ++t) {
      SCOPED_TRACE(testing::Message() << "size " << size << " heading " << t);
      int left = (size * turns + t) * cell;
      EXPECT_TRUE(_points_along(*wedges, left, cell, t * 2 * M_PI / turns));
      EXPECT_FALSE(_points_along(*wedges, left, cell, (t + turns / 2.0) * 2 * M_PI / turns));
    }
}

// The guide's arrow points down onto its anchor in every frame.
TEST(ArtAssets, GuideArrowTipLandsOnItsAnchor) {
  const Json r = _strip_file()["guide_arrow"];
  std::optional<Canvas> sheet = _load("assets/fx/guide_arrow.png");
  ASSERT_TRUE(sheet.has_value());
  const int w = int(json::integer(r, "w")), h = int(json::integer(r, "h")), frames = int(json::integer(r, "frames"));
  const Json& anchor = json::arr(r, "anchor");
  ASSERT_EQ(anchor.size(), 2u);
  for (int i = 0; i < frames; ++i) {
    SCOPED_TRACE(i);
    int lowest = -1, at_x = -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (sheet->at(i * w + x, y).a > 200) lowest = y, at_x = x;
    EXPECT_EQ(lowest, json::as_int(anchor[1]));
    EXPECT_LE(std::abs(at_x - json::as_int(anchor[0])), 1);
  }
}

// The committed files are exactly what the generator draws: a change to the art code that is
// not followed by a regeneration fails here.
TEST(ArtAssets, CommittedFilesMatchTheGenerator) {
  const std::vector<artgen::Strip> strips = artgen::effect_strips();
  std::vector<artgen::Artwork> loaded;
  for (const artgen::Artwork& a : artgen::all_art(strips)) {
    SCOPED_TRACE(a.path);
    std::optional<Canvas> pic = _load(a.path);
    ASSERT_TRUE(pic.has_value());
    ASSERT_EQ(pic->width(), a.picture.width());
    ASSERT_EQ(pic->height(), a.picture.height());
    int differ = 0;
    for (int y = 0; y < pic->height(); ++y)
      for (int x = 0; x < pic->width(); ++x) {
        Rgba p = pic->at(x, y), q = a.picture.at(x, y);
        if (p.a == 0 && q.a == 0) continue;
        if (!(p == q)) ++differ;
      }
    EXPECT_EQ(differ, 0);
    loaded.push_back({a.path, *pic});
  }
  EXPECT_EQ(_strip_file(), artgen::strip_records(strips));
  auto idle = files::read(test_paths::source_root() / "data/idle.json");
  ASSERT_TRUE(idle.has_value());
  EXPECT_EQ(json::parse(*idle), std::optional<Json>(artgen::idle_records()));
  // The kit's own pictures on one sheet; the roster's, the cards' and the stages' have theirs.
  std::vector<artgen::Artwork> kit;
  for (artgen::Artwork& a : loaded)
    if (a.path.rfind("assets/ui/", 0) == 0 || a.path.rfind("assets/fx/", 0) == 0 ||
        a.path.rfind("assets/art/ui/", 0) == 0 || a.path == "assets/art/backgrounds/bg_title.png")
      kit.push_back(std::move(a));
  EXPECT_TRUE(artgen::write_png(test_paths::output() / "contact-sheet.png", artgen::contact_sheet(kit)));
}

namespace {

// A canvas of one colour with a picture laid over it at (x, y).
Canvas _on(int w, int h, Rgba ground, const Canvas& pic, int x = 0, int y = 0) {
  Canvas c(w, h, ground);
  c.draw(pic, x, y);
  return c;
}

// Nearest-neighbour scaling to any size, as a renderer samples a picture drawn smaller.
Canvas _resized(const Canvas& pic, int w, int h) {
  Canvas out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      out.set(x, y, pic.at((2 * x + 1) * pic.width() / (2 * w), (2 * y + 1) * pic.height() / (2 * h)));
  return out;
}

Json _heroes_file() {
  auto text = files::read(test_paths::source_root() / "data/heroes.json");
  auto parsed = text ? json::parse(*text) : std::nullopt;
  return parsed && parsed->is_object() ? *parsed : Json::object();
}

}  // namespace

// Contact sheets for a person to look over: each portrait large on the info box's paper and at
// its size in a token's tall face crop; each figure on the hall scene of its element (the
// show's poses with the points their stances hold them by); each card picture at the three
// sizes a card shows it; each stage background under a sketch of the board, and the road's
// thumbnails.
TEST(ArtAssets, ContactSheetsOfPortraitsFiguresCardsAndStages) {
  const Rgba ground = Rgba::hex(0xf1e7cf), ours = Rgba::hex(0xd9e8d2), slip = Rgba::hex(0xf6efdc);
  std::vector<artgen::Artwork> portraits, figures, cards, stages;
  for (const std::string& path : _family_files(FAMILIES[0])) {
    std::optional<Canvas> pic = _load(path);
    ASSERT_TRUE(pic.has_value()) << path;
    Canvas tile(128 + 4 + 44 + 4 + 88, 128, Rgba::hex(0x2a262c));
    tile.draw(_on(128, 128, ground, pic->scaled(2)), 0, 0);
    const Canvas face = pic->crop(10, 1, 44, 46);
    tile.draw(_on(44, 46, ours, face), 132, 0);
    tile.draw(_on(88, 92, ours, face.scaled(2)), 180, 0);
    portraits.push_back({path, tile});
  }
  const Json heroes = _heroes_file();
  for (const std::string& path : _family_files(FAMILIES[1])) {
    std::optional<Canvas> pic = _load(path);
    ASSERT_TRUE(pic.has_value()) << path;
    std::string id = path.substr(path.rfind("/fig_") + 5);
    id = id.substr(0, id.size() - 4);
    const Json* hero = json::find(heroes, "heroes." + id);
    if (!hero) hero = json::find(heroes, "leaders." + id);
    const std::string element = hero ? json::str(*hero, "attack_element", "metal") : "";
    std::optional<Canvas> hall = element.empty() ? std::nullopt : _load("assets/ui/hall_" + element + ".png");
    Canvas tile = hall ? *hall : Canvas(128, 224, Rgba::hex(0x16122a));
    tile.draw(*pic, 0, 0);
    if (!hall) {
      // The show's poses: the figure's top row, the pole's two points and the face in red.
      const bool charge = id.find("charge") != std::string::npos;
      const int top = charge ? 70 : 84;
      for (int x = 0; x < 128; x += 2) tile.set(x, top, Rgba::hex(0xff3030));
      const double marks[3][2] = {{charge ? 32.0 : 39.0, charge ? 22.0 : 20.0},
                                  {charge ? 40.5 : 39.0, charge ? 100.0 : 64.0},
                                  {charge ? 64.0 : 60.0, charge ? 85.0 : 99.0}};
      for (const auto& m : marks)
        for (int k = -2; k <= 2; ++k)
          tile.set(int(m[0]) + k, int(m[1]), Rgba::hex(0xff3030)),
              tile.set(int(m[0]), int(m[1]) + k, Rgba::hex(0xff3030));
    }
    figures.push_back({path, tile});
  }
  for (const std::string& path : _family_files(FAMILIES[2])) {
    std::optional<Canvas> pic = _load(path);
    ASSERT_TRUE(pic.has_value()) << path;
    Canvas tile(112 + 6 + 56 + 6 + 40, 80, slip);
    tile.draw(pic->scaled(2), 0, 0);
    tile.draw(*pic, 118, 0);
    tile.draw(_resized(*pic, 40, 28), 180, 0);
    cards.push_back({path, tile});
  }
  for (const std::string& path : _family_files(FAMILIES[3])) {
    std::optional<Canvas> pic = _load(path);
    ASSERT_TRUE(pic.has_value()) << path;
    Canvas tile = *pic;
    // The veil, then the board: pieces on some squares, the status bar, the panels at the left.
    for (int y = 0; y < 360; ++y)
      for (int x = 0; x < 640; ++x) tile.blend(x, y, Rgba{20, 15, 13, 26});
    const int cols[3] = {186, 276, 366}, rows[6] = {2, 54, 106, 194, 246, 298};
    for (int r = 0; r < 6; ++r)
      for (int k = 0; k < 3; ++k) {
        if ((r + k) % 3 == 0) continue;
        tile.fill_rect(cols[k], rows[r], 88, 50, r < 3 ? Rgba::hex(0xa8352e) : Rgba::hex(0x2e6650));
        tile.fill_rect(cols[k] + 2, rows[r] + 2, 44, 46, r < 3 ? Rgba::hex(0xf2d9cf) : ours);
        tile.fill_rect(cols[k] + 46, rows[r] + 15, 40, 33, slip);
      }
    tile.fill_rect(186, 158, 268, 34, Rgba::hex(0x143c3e));
    tile.fill_rect(4, 2, 180, 150, slip);
    tile.fill_rect(4, 156, 180, 202, slip);
    stages.push_back({path, tile});
  }
  for (const std::string& path : _family_files(FAMILIES[4])) {
    std::optional<Canvas> pic = _load(path);
    ASSERT_TRUE(pic.has_value()) << path;
    stages.push_back({path, pic->scaled(2)});
  }
  EXPECT_TRUE(artgen::write_png(test_paths::output() / "portraits.png", artgen::contact_sheet(portraits, 1, 1400)));
  EXPECT_TRUE(artgen::write_png(test_paths::output() / "figures.png", artgen::contact_sheet(figures, 1, 1400)));
  EXPECT_TRUE(artgen::write_png(test_paths::output() / "card-art.png", artgen::contact_sheet(cards, 1, 1000)));
  EXPECT_TRUE(artgen::write_png(test_paths::output() / "backgrounds.png", artgen::contact_sheet(stages, 1, 1310)));
}

TEST(ArtPng, WritesAndReadsBackEveryPixel) {
  struct Case {
    const char* name;
    int colours;  // distinct colours drawn: at most 256 goes indexed, more goes RGBA
  };
  for (Case k : {Case{"indexed", 200}, Case{"rgba", 1000}}) {
    SCOPED_TRACE(k.name);
    Canvas c(50, 40);
    for (int i = 0; i < 50 * 40; ++i) {
      int v = i % k.colours;
      c.set(i % 50, i / 50,
            Rgba{uint8_t(v * 7), uint8_t(v / 3), uint8_t(255 - v % 256), uint8_t(v % 4 == 0 ? 0 : 40 + v % 200)});
    }
    const auto path = test_paths::output() / (std::string("png_round_trip_") + k.name + ".png");
    ASSERT_TRUE(artgen::write_png(path, c));
    std::optional<Canvas> back = artgen::read_png(path);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->width(), 50);
    ASSERT_EQ(back->height(), 40);
    int differ = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 50; ++x) {
        Rgba p = c.at(x, y), q = back->at(x, y);
        if (p.a == 0 ? q.a != 0 : !(p == q)) ++differ;
      }
    EXPECT_EQ(differ, 0);
  }
  EXPECT_FALSE(artgen::read_png(test_paths::output() / "no_such_picture.png").has_value());
  EXPECT_FALSE(artgen::write_png(test_paths::output() / "empty.png", Canvas()));
}
