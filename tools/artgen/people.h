// People: how one person of the roster looks, as the portrait, the figure and the troop
// groups draw them. A look is a handful of choices (face, brows, eyes, beard, hair, hat,
// dress, a mark, what he carries) and a few colours; `roster.cpp` gives the look of every
// record by id, `tools/artgen/heroes.md` says in words what each one shows.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace artgen {

enum class FaceShape { Oval, Square, Round, Long, Gaunt, Broad };
enum class Brows { Plain, Thick, Fierce, Bushy, Arched, Thin, Knit };
enum class Eyes { Plain, Round, Narrow, Fierce, Soft, Sly };
enum class Mouth { Plain, Grim, Smile, Grin, Open };
enum class Beard { None, Stubble, Moustache, Goatee, Strands, Short, Full, Long, Bristle, Whiskers, Pointed };
enum class Hair { Bald, Short, Topknot, Loose, Wild, Lady, Tied };
enum class Hat {
  None,
  Kerchief,     // cloth wrapped round the head, knotted on top
  ScholarCap,   // a tall soft kerchief cap with ribbons
  GauzeWings,   // an official's black gauze hat with long wings
  GauzeCap,     // a small black cap with soft tails
  FeltHat,      // a broad felt hat with a red tassel
  StrawHat,     // a conical straw hat
  Helmet,       // an iron helmet with a tassel
  GiltHelmet,   // a general's gilt helmet with a plume
  TaoistCrown,  // a small crown on the topknot, pinned across
  Headband,     // a band across the forehead, the hair above
  Hoop,         // an iron hoop over loose hair
  RedCap,       // a constable's soft red cap
  Hood,         // a thief's hood, the face left open
  Plumes,       // a small crown with two long pheasant plumes
  FlowerCap     // a black cap with red silk flowers
};
enum class Dress { Robe, Noble, Official, Armour, Monk, Bare, Jacket, Tabard, Lady, TigerSkin, Apron, RainCape };
enum class Mark { None, BlueBirthmark, RedBirthmark, Dragons, Panther, Flowers, Pockmarks, Soot };
// What a person carries: the portrait shows it beside the head or before the chest, the
// figure holds it.
enum class Prop {
  None,
  MonkStaff,
  Cudgel,
  Axes,
  Fan,
  Bow,
  Spear,
  SerpentSpear,
  Blade,  // a long-handled sabre or halberd
  Sabre,
  Sword,
  Spade,
  Tablet,
  Gourd,
  Rooster,
  Oar,
  Fork,
  Stone,
  Lasso,
  Crossbow,
  Dice,
  Banner,
  Club,
  Pitchfork,
  Knives,
  Cleaver,
  Letter,
  Stick,
  GoldenAxe,
  Mace,          // a wolf-tooth or jointed steel mace
  Maces,         // two steel maces, one in each hand
  ThreePoint,    // the three-pointed, double-edged blade on a pole
  HookSpear,     // the hook-sickle lance
  Hook,          // a grappling hook on a pole
  MeteorHammer,  // an iron staff, a hammer on its chain
  BroadBlade,    // a headsman's broad blade
  Cannon,        // a small bronze cannon and a lit fuse
  Shield,        // a round shield with a beast's face
  Javelins,      // a bundle of javelins
  CarryingPole,  // a carrying pole over the shoulder
  Buckets,       // a carrying pole with two wine buckets
  Purse,
  Hammer,
  Ruler,  // an iron ruler, the constable's club
  Whip,
  Warrant,  // a warrant arrow
  Torch,
  Keys,
  Papers
};

struct Look {
  Rgba skin{};
  FaceShape face = FaceShape::Oval;
  Brows brows = Brows::Plain;
  Eyes eyes = Eyes::Plain;
  Mouth mouth = Mouth::Plain;
  Beard beard = Beard::None;
  Hair hair = Hair::Short;
  Rgba hair_colour{};
  Hat hat = Hat::None;
  Rgba hat_colour{};
  Dress dress = Dress::Robe;
  Rgba cloth{};
  Rgba trim{};
  Mark mark = Mark::None;
  Prop prop = Prop::None;
  bool beads = false;        // a string of prayer beads round the neck
  bool twin_sabres = false;  // two sabres crossed on the back
  bool woman = false;
  bool flower = false;     // a flower tucked in at the temple
  bool stout = false;      // a great belly and broad shoulders
  bool stars = false;      // gilt stars sewn over the robe
  bool shield = false;     // a round shield on the arm beside what he holds
  Prop also = Prop::None;  // the portrait: a second thing carried, at the other side
  Rgba cloak{};            // a cloak over the shoulders, when opaque
};

// A colour and its cel-shading ramp: outline, deep, shade, base, light.
struct Ramp {
  Rgba outline, deep, shade, base, light;
};
Ramp ramp_of(Rgba base);
Ramp skin_ramp(Rgba skin);

// Where a head stands: the left one of the two middle columns of the face and the eye row.
// Every feature is mirrored about the line between ox and ox + 1.
struct HeadAt {
  int ox, ey;
};

// Draws the hair that hangs behind the head and shoulders (loose hair, plumes' back).
void draw_head_back(Canvas& c, const Look& look, HeadAt at);
// Draws the head: face, features, beard, hair and hat; the silhouette is left unoutlined.
void draw_head(Canvas& c, const Look& look, HeadAt at);
// The pixel rectangles of the two open eyes, [x, y, w, h], as the head draws them.
std::vector<std::vector<int>> eye_cells(const Look& look, HeadAt at);

// A portrait, 64 x 64 on a clear ground: the bust of the person, the head within the face
// crops, what he carries beside it.
Canvas portrait(const Look& look);
// Small gilt stars sewn on the pixels of a cloth's ramp between two rows.
void sew_stars(Canvas& c, Rgba cloth, int from, int to, uint32_t seed);
// A troop or camp guard: three people of one look, the nearest in the middle.
Canvas troop_portrait(const Look& look, Prop weapon, bool mounted, bool chained = false);

}  // namespace artgen
