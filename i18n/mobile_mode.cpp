/*
 * Answers whether touch mode is on, from a cached flag that enabled() fills and reset() empties.
 */
#include "i18n/mobile_mode.h"

#include <optional>

#include "platform/base/process.h"

namespace MobileMode {

namespace {
std::optional<bool> g_enabled;
}

bool enabled() {
  if (!g_enabled) g_enabled = process::has_feature("mobile") || process::has_switch("--mobile-controls");
  return *g_enabled;
}

void reset() { g_enabled.reset(); }

}  // namespace MobileMode
