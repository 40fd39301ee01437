#include "vfx/vfx_later.h"

#include <algorithm>

#include "vfx/vfx_quad.h"

namespace Vfx {

Later::Later(double beats, double pace, NodeRef<Node> target, std::function<void()> fn)
    : _wait(beats), _pace(std::max(0.05, pace)), _target(std::move(target)), _fn(std::move(fn)) {}

void Later::on_enter_tree() {
  Node::on_enter_tree();
  if (!_done) set_ticking(true);
}

void Later::on_tick(double seconds) {
  if (_done) return;
  _clock += seconds * _pace;
  // The same tolerance as a quad's beats: 21 frames of 1/60 s reach 7 beats.
  if (_clock / STEP + 0.0001 < _wait) return;
  _done = true;
  set_ticking(false);
  NodeRef<Node> self = ref();
  if (_fn && _target.alive()) _fn();
  if (self.alive()) queue_free();
}

}  // namespace Vfx
