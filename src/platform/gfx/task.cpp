/*
 * Creates the timer behind a wait; an owner outside a tree gets a null timer, which never
 * suspends.
 */
#include "platform/gfx/task.h"

#include "platform/gfx/scene_tree.h"

Timer::Wait wait_seconds(Node& owner, double seconds, TimerOptions options, WaitRegistry* registry) {
  SceneTree* tree = owner.tree();
  if (!tree) return Timer::Wait(nullptr, registry);
  return Timer::Wait(tree->create_timer(owner, seconds, options), registry);
}
