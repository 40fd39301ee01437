// Shader quads: a click-through rectangle painted by a named shader whose time and animated
// parameters advance in beats of 0.05 s, so that effects move in the stepped rhythm of the pixel
// art. A track gives a parameter's value at each beat, from a function of the beat or from an
// array whose last value holds after its end. The quad's clock starts when it enters the tree;
// a quad that does not loop frees itself in the frame its paced clock reaches its life.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/gfx/shader_rect.h"

namespace Vfx {

// One beat, in seconds.
inline constexpr double STEP = 0.05;

using Track = std::variant<std::function<draw::ShaderParam(int)>, std::vector<draw::ShaderParam>>;
// Parameter name to track, set in this order at each beat.
using Tracks = std::vector<std::pair<std::string, Track>>;

class Quad : public ShaderRect {
 public:
  explicit Quad(ShaderHandle shader, std::string name = {});

  // Seconds of paced time it lives (beats × STEP).
  double life = 0.5;
  // Speed of its clock, at least 0.05.
  double pace = 1.0;
  Tracks keys;
  bool loop = false;

  double clock() const { return _clock; }
  // The last beat whose parameters were set; -1 before the first.
  int beat() const { return _beat; }

 protected:
  void on_enter_tree() override;
  void on_tick(double seconds) override;

 private:
  void _advance();

  double _clock = 0;
  int _beat = -1;
};

}  // namespace Vfx
