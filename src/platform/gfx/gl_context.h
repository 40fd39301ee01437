// The one GL context of the process, as the GL objects see it: whether one is current, and a
// generation that changes each time a context is made. A texture, buffer or program made under
// one generation is deleted only while that generation is still current; after the context is
// gone its names are simply forgotten (the driver freed them with the context).
#pragma once

#include <cstdint>

namespace gl_context {

bool active();
// 0 while no context has ever been made.
uint64_t generation();
// The window calls these when it makes and destroys its context.
void began();
void ended();

}  // namespace gl_context
