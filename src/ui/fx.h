// Fx: the kit's sprite effects. Frame strips described by fx.json (and the optional
// fx_baked.json) played as animated sprites or shown as still frames, the sixteen headings of a
// direction, soft additive lights that swell and fade or breathe, particle auras and one-shot
// bursts from nine fixed recipes, and the tear of a defeated piece. A module of functions whose
// caches (the strip table, the frame sets, the soft-light picture) live for the run. Every
// effect is added as the last child of the layer the caller passes and handed back; one-shot
// effects free themselves, looping strips, stills, auras and breathing lights stay until their
// caller or their layer frees them. Paced effects fix their pace (at least 0.05) when made and
// start animating when they enter the tree.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/control.h"
#include "platform/gfx/particles.h"
#include "platform/gfx/sprite_strip.h"
#include "platform/gfx/texture.h"

// One strip's record. `cols` is the frames per sheet row; `sizes` and `turns` are read by the
// aiming arrow only.
struct StripSpec {
  int frames = 0;
  double fps = 1;
  bool loop = false;
  int w = 0, h = 0;
  int cols = 0;
  std::optional<Vec2> anchor;
  int sizes = 0, turns = 0;
};

// A sprite of the soft-light picture (or any picture), drawn centred on its position and scaled
// about it. The effects' lights are these.
class LightSprite : public Control {
 public:
  explicit LightSprite(TextureHandle texture, std::string name = {});
  const TextureHandle& texture() const { return _texture; }
  // Runs once, when the sprite first enters the tree (its animation needs the tree).
  void on_first_entry(std::function<void(LightSprite&)> fn) { _start = std::move(fn); }

 protected:
  void on_enter_tree() override;
  void on_draw(Canvas& canvas) override;

 private:
  TextureHandle _texture;
  std::function<void(LightSprite&)> _start;
};

namespace Fx {

// The sheet of strip %s.
inline constexpr std::string_view STRIPS = "assets/fx/%s.png";
inline constexpr double REND_GREY = 0.24, REND_PART = 0.3, REND_FADE = 0.34;
// The lowest pace an effect runs at.
inline constexpr double MIN_PACE = 0.05;

struct BurstRecipe {
  std::string_view name;
  int amount;
  double life;
  double speed_min, speed_max;
  double spread;
  double up;
  double size_min, size_max;
  bool glow;
  double orbit = 0;
  double damp = 0;
  Vec2 area{};
};
extern const std::array<BurstRecipe, 9> BURSTS;

// The merged strip table, name to record (read again while empty).
const std::map<std::string, StripSpec, std::less<>>& specs();
// The sheet path of a strip.
std::string strip_path(std::string_view name);
// The strip's animation, or null when its record or sheet is missing (remembered).
StripFramesHandle frames(std::string_view name);

// The playing strip, or null when the strip is missing.
SpriteStrip* spawn(Node& parent, std::string_view name, Vec2 at, double pace = 1.0, int times = 1);
// One frame of a strip (wrapped into range), or null when the strip is missing.
SpriteStrip* still(Node& parent, std::string_view name, int index, Vec2 at);
// frames / max(1, fps) of the strip's record; 0 for a name without one.
double seconds(std::string_view name);
// 0 right, 4 down, 8 left, 12 up.
int heading(Vec2 direction);

// The shared 64 × 64 soft light; a sprite of it at scale r / 32 is a light of radius r.
TextureHandle _light();
// The blend every light and glowing particle uses.
constexpr BlendMode additive() { return BlendMode::additive; }

// A light that swells to its radius and fades; it frees itself after seconds / pace.
LightSprite* glow(Node& parent, Vec2 at, const Color& color, double radius, double seconds, double pace = 1.0,
                  double stretch = 1.0);
// A light that breathes for ever.
LightSprite* ember_light(Node& parent, Vec2 at, const Color& color, double radius, double strength = 0.55,
                         double breath = 0.4);
// Motes rising from a rectangle for as long as the emitter stays.
ParticleEmitter* aura(Node& parent, const Rect2& rect, const Color& color, int amount = 10);
// A one-shot burst of a recipe; null for a name outside the nine.
ParticleEmitter* burst(Node& parent, std::string_view recipe, Vec2 at, const Color& color, Vec2 toward = {0, -1},
                       double amount_scale = 1.0);
// Tears a captured picture of the rectangle in two grey halves that part and fade. Answers the
// tear's length at pace 1 (0.88).
double rend(Node& parent, const TextureHandle& picture, const Rect2& rect, double pace = 1.0, uint64_t seed = 7);

// The seven tear points of a w × h rectangle for a seed, top to bottom.
std::array<Vec2, 7> tear_line(float w, float h, uint64_t seed);

// Forgets every cache (tests, or a package change).
void reset();

}  // namespace Fx
