/*
 * One flag and one counter; generation() answers 0 while inactive, so names from a lost context
 * never match.
 */
#include "platform/gfx/gl_context.h"

namespace {
bool _active = false;
uint64_t _generation = 0;
}  // namespace

namespace gl_context {

bool active() { return _active; }
uint64_t generation() { return _active ? _generation : 0; }

void began() {
  ++_generation;
  _active = true;
}

void ended() { _active = false; }

}  // namespace gl_context
