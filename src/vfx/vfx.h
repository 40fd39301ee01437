// Vfx: the battle's elemental looks. Fire on a piece or along a row, poison running down a
// piece and a healing wipe with a ring, each a shader quad with a glowing twin behind it, and
// the particle emitters that go with them. Shaders are loaded once per name from SHADERS and
// particle pictures built once per core size; quads, emitters and delayed calls are children of
// the layer passed in and free themselves.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/particles.h"
#include "platform/gfx/shader.h"
#include "vfx/vfx_later.h"
#include "vfx/vfx_quad.h"

namespace Vfx {

// The shader file of name %s.
inline constexpr std::string_view SHADERS = "src/vfx/shaders/%s.glsl";

struct Palette {
  Color ink;
  std::optional<Color> dark;
  Color mid, light, core;
};
extern const Palette FIRE, POISON, MEND;

struct GlowRow {
  std::string_view shader;
  Color tint, hot;
  float reach, power;
};
extern const std::array<GlowRow, 3> GLOW;

// One emitter's looks.
struct ParticleLook {
  double amount = 1;
  double life = 1;
  double life_spread = 0.4;
  double at_once = 0.0;
  Vec2 toward{0, -1};
  double spread = 30.0;
  Vec2 pull{};
  double speed_min = 0, speed_max = 0;
  double damp = 0.0;
  double waver = 0.0;
  int core = 1;
  std::optional<Vec2> area;
  std::vector<Vec2> points, normals;
  std::array<Color, 3> colours{WHITE, WHITE, WHITE};
};

// The shader of a name, or null when its file is not in the package (remembered).
ShaderHandle shader(std::string_view name);
std::string shader_path(std::string_view name);

Quad* quad(Node& parent, std::string_view shader_name, const Rect2& rect, int beats, const ShaderParams& params,
           const Tracks& keys = {}, double pace = 1.0);
// The main quad, added after its glow twin.
Quad* lit(Node& parent, std::string_view shader_name, const Rect2& rect, int beats, const ShaderParams& params,
          const Tracks& keys = {}, double pace = 1.0);

Quad* flames(Node& parent, const Rect2& band, int beats = 16, double pace = 1.0, double lit_at = -1.0,
             double seed_value = 0.0);
void embers(Node& parent, const Rect2& band, int beats = 16, double pace = 1.0, double much = 1.0);
Quad* drips(Node& parent, const Rect2& card, int beats = 14, double pace = 1.0, double seed_value = 0.0);
void spatter(Node& parent, const Rect2& card, double pace = 1.0, double much = 1.0);
Quad* mend(Node& parent, const Rect2& card, double pace = 1.0, double seed_value = 0.0);
void motes(Node& parent, const Rect2& card, double pace = 1.0, double much = 1.0);

// Calls `fn` after `beats` at `pace`, while `target` (the parent when null) lives.
Later* later(Node& parent, double beats, double pace, Node* target, std::function<void()> fn);
// A one-shot emitter of the look at a point, freeing itself after its last particle.
ParticleEmitter* emit(Node& parent, Vec2 at, const ParticleLook& look, double pace = 1.0);

// The particle picture of a core size: a white core in a darker rim with clipped corners.
TextureHandle bit(int core);
Image bit_image(int core);
double seconds(int beats, double pace = 1.0);

// Forgets the particle pictures (the shader cache is the platform's).
void reset();

}  // namespace Vfx
