// HeroSheet: the modal sheet that lays everything about one hero on a sheet of paper over the
// current screen (portrait, name and star, role and branch, level, stars and what they open, the
// grown numbers, abilities, saves and keywords, elements and branch, fate, skills, cards, the
// next level and the rare boons used). A module of functions, never instanced and without
// state: each `open` builds a new layer "HeroSheet" in the language of the moment, whose button
// "Close" (also pressed by the back action) removes it. In Chinese the paper grows with its
// content and only the two optional last lines give way when room runs low; in English, and in
// Chinese when the content would push the close button off the tallest paper, the page scrolls.
// The word tables live in the rules layer (core/words.h) and are re-exported here.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "core/content/records.h"
#include "core/words.h"
#include "platform/gfx/control.h"

// How a sheet is opened; every field has its default.
struct HeroSheetOptions {
  bool enemy = false;  // the record's numbers as written, the level in the enemy line, no player blocks
  int level = 1;
  int64_t xp = 0;
  StatMods boon;            // the hero's rare boons, added to the numbers and listed
  std::optional<int> star;  // none: the base stars; kept within the base and the cap
  std::function<void()> closed;
};

namespace HeroSheet {

using Words::ABILITIES;
using Words::BRANCH_NAMES;
using Words::fate_words;
using Words::KEYWORD_NAMES;
using Words::ROLE_NAMES;
using Words::role_text;

// The paper before it is fitted.
inline constexpr Rect2 FRAME{20, 14, 600, 332};
// In Chinese, the lowest content position the optional last lines may reach.
inline constexpr double ROOM = 301.0;
inline constexpr float TALLEST = 352;
// The English page's scroll box and close button (layer coordinates).
inline constexpr Rect2 SCROLL_AREA{0, 20, 612, 271};
inline constexpr Vec2 CLOSE_AT{260, 304};
inline constexpr Vec2 CLOSE_SIZE{120, 26};

// How the paper fits a content bottom: its height and top, or a scrolling page on FRAME.
struct Fit {
  float height = 0;
  float top = 0;
  bool scrolls = false;
  bool operator==(const Fit&) const = default;
};
Fit fit(float bottom, bool english = false);

// The layer "HeroSheet" added as the parent's last child, or null (one log line) for a hero
// the heroes data does not hold.
Control* open(Node& parent, std::string_view hero_id, const HeroSheetOptions& options = {});

// One paragraph of the right column; answers the y just below it.
float _line(Node& parent, float x, float y, float width, std::string_view text, const Color& colour,
            std::string_view id = "");
// The next level's changes (player's heroes below the top level); answers the y below them.
float _next_level(Node& page, const HeroDef& record, int level, float x, float y, float width);
// The rare boons used; answers the y below them.
float _boons(Node& page, const StatMods& boon, float x, float y, float width);

}  // namespace HeroSheet
