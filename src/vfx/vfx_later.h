// Delayed calls: a node that calls back once, a number of beats of paced time after it enters
// the tree, and frees itself. The call happens only while its target still lives; freed before
// its time (with its parent), it never calls.
#pragma once

#include <functional>

#include "platform/gfx/node.h"

namespace Vfx {

class Later : public Node {
 public:
  // Waits `beats` × 0.05 s at `pace` (at least 0.05), then calls `fn` if `target` is alive.
  Later(double beats, double pace, NodeRef<Node> target, std::function<void()> fn);

  bool done() const { return _done; }
  double clock() const { return _clock; }

 protected:
  void on_enter_tree() override;
  void on_tick(double seconds) override;

 private:
  double _wait, _pace;
  NodeRef<Node> _target;
  std::function<void()> _fn;
  double _clock = 0;
  bool _done = false;
};

}  // namespace Vfx
