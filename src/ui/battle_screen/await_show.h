// The await of the shows' routines (battle screen members only).
#pragma once

// Awaits a show step and ends the routine when the screen is being left meanwhile. The step is
// made in a statement of its own, so no temporary of its arguments lives across the suspension.
#define AWAIT_SHOW(step)            \
  do {                              \
    auto awaited = (step);          \
    co_await awaited;               \
    if (_leaving_battle) co_return; \
  } while (0)
