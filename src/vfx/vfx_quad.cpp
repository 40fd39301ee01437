/*
 * Turns paced time into whole beats and writes the shader's parameters only when the beat changes,
 * first on entering the tree, then from ticks.
 */
#include "vfx/vfx_quad.h"

#include <algorithm>
#include <cmath>

namespace Vfx {

Quad::Quad(ShaderHandle shader, std::string name) : ShaderRect(std::move(shader), std::move(name)) {}

void Quad::on_enter_tree() {
  ShaderRect::on_enter_tree();
  set_mouse_filter(MouseFilter::ignore);
  set_ticking(true);
  _advance();
}

void Quad::on_tick(double seconds) {
  _clock += seconds * std::max(0.05, pace);
  // Checked before the parameters are set: with a life of 0.5 the quad goes at beat 10, so nothing
  // past beat 9 is painted.
  if (!loop && _clock / STEP + 0.0001 >= life / STEP) {
    set_ticking(false);
    queue_free();
    return;
  }
  _advance();
}

void Quad::_advance() {
  // A clock a hair below a whole beat counts as that beat.
  const int beat = static_cast<int>(std::floor(_clock / STEP + 0.0001));
  // _beat starts at -1, so beat 0 passes on entry.
  if (beat == _beat) return;
  _beat = beat;
  set_param("t", static_cast<float>(beat * STEP));
  for (const auto& [name, track] : keys) {
    if (const auto* fn = std::get_if<std::function<draw::ShaderParam(int)>>(&track)) {
      if (*fn) set_param(name, (*fn)(beat));
    } else {
      const auto& values = std::get<std::vector<draw::ShaderParam>>(track);
      // Beat 5 of three values reads index 2.
      if (!values.empty()) set_param(name, values[std::min<size_t>(static_cast<size_t>(beat), values.size() - 1)]);
    }
  }
}

}  // namespace Vfx
