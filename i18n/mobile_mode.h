// MobileMode: the device-mode switch. One flag, fixed at the first read: true in touch mode,
// when the build has the feature tag "mobile" or the switch "--mobile-controls" was given.
// The text service reads it for touch variants; the screens and the sound service read it too.
// It needs no display, so the text library carries it.
#pragma once

namespace MobileMode {

// True in touch mode; decided once for the run.
[[nodiscard]] bool enabled();

// Forgets the decision, so that the next read looks at the tags and switches again (tests).
void reset();

}  // namespace MobileMode
