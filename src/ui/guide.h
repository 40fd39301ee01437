// Guide: what the coach points at things with on the 640 × 360 screen. A veil that dims all but
// some holes, pulsing highlight frames (marks), an arrow with a word plate at the edge of a
// target, the coach panel's size in three forms and the search for the panel position that
// covers least. It takes only geometry, words and flags; the callers decide what to keep clear,
// try the forms in order and draw the panel themselves. The functions keep no state; the veil
// and marks only paint and let every pointer event through.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/control.h"
#include "ui/ui_kit.h"

namespace Guide {

inline constexpr Vec2 SCREEN{640, 360};
inline constexpr Color SHADE{0.02f, 0.03f, 0.09f, 0.46f};
inline constexpr Color RIM = UiKit::rgb(0x0b1226);
inline constexpr Color CORE = UiKit::rgb(0xfff3b0);
inline constexpr Color HOT = UiKit::rgb(0xffffff);
inline constexpr Color WORD_INK = UiKit::rgb(0xfff7d6);
inline constexpr Vec2 HEAD{44, 44};

struct Form {
  std::string_view name;
  int width;
  int text_width;
};
inline constexpr std::array<Form, 3> FORMS = {{{"wide", 308, 228}, {"mid", 262, 180}, {"narrow", 162, 132}}};
inline constexpr std::array<std::string_view, 3> FORM_ORDER = {"wide", "mid", "narrow"};
// The cost added for a panel position over a rectangle that must stay clear.
inline constexpr double BLOCKED = 100000.0;
inline constexpr Vec2 ARROW{32, 38};  // breadth, length
inline constexpr double ARROW_ROOM = 42.0;
// The drawing layer of act marks, the arrow and its plate: above open menus.
inline constexpr int ABOVE_MENUS = 9;
inline constexpr std::array<std::string_view, 4> SIDES = {"over", "under", "right", "left"};
// English panels count at most this many lines (the rest scrolls inside the panel).
inline constexpr int ENGLISH_LINES = 8;

// The rectangles the veil paints: the screen less the holes, cut into horizontal bands, never
// overlapping one another or a hole. Holes without area are ignored.
std::vector<Rect2> shade_rects(const std::vector<Rect2>& holes);

// The veil "GuideVeil": paints `shade` everywhere outside the holes.
class Veil : public Control {
 public:
  Veil();
  std::vector<Rect2> holes;
  Color shade = SHADE;

 protected:
  void on_draw(Canvas& canvas) override;
};

// A highlight frame on its target's rectangle: "act", "next" or "look" (corner brackets).
class Mark : public Control {
 public:
  explicit Mark(std::string kind = "act");
  const std::string& kind() const { return _kind; }
  // The gap of a look mark's corners.
  float reach = 2.0f;
  double beat() const { return _beat; }
  // The phase of the pulse, 0 to 1.
  void set_beat(double beat) { _beat = beat; }
  // Runs the beat from 0 to 1 over `period` seconds, for ever.
  void set_lively(double period);

 protected:
  void on_draw(Canvas& canvas) override;
  void on_tick(double seconds) override;

 private:
  std::string _kind;
  double _beat = 0;
  double _period = 0;
  double _time = 0;
};

// The answer of `place`: the best top-left corner and its cost (BLOCKED or more: over a kept
// rectangle; infinite: nothing fits on the screen).
struct PanelPlacement {
  Vec2 at;
  double cost = 0;
};

Veil* veil(Node& parent, const std::vector<Rect2>& holes);
Mark* mark(Node& parent, const Rect2& rect, std::string_view kind = "act", bool lively = true);
// A look mark with reach 0, named `node_name`, tagged "picked": the campaign screens' pick.
Mark* picked(Node& parent, const Rect2& rect, bool lively, std::string_view node_name = "Picked");

bool arrow_above(const Rect2& rect);
// "right" when an arrow and a plate fit right of the rectangle, else "left".
std::string side_of_line(const Rect2& rect);
// The side actually used: `side` when it is one of SIDES, else over when there is room, else under.
std::string stands(const Rect2& rect, std::string_view side = "");
// The first side whose arrow area (with the word) lies on the screen and meets none of `others`
// grown by 4; "" when none is clear.
std::string clear_side(const Rect2& rect, std::string_view word, const std::vector<Rect2>& others);
// The point the arrow touches, 6 pixels off the rectangle on the side used.
Vec2 arrow_tip(const Rect2& rect, std::string_view side = "");
Rect2 word_rect(const Rect2& rect, std::string_view word, std::string_view side = "");
// The arrow's rectangle, joined with the word plate's when there is a word.
Rect2 arrow_area(const Rect2& rect, std::string_view word, std::string_view side = "");
// The arrow strip "GuideArrow" and, with a word, its plate "GuideWord". The word comes already
// in the display language.
void arrow(Node& parent, const Rect2& rect, std::string_view word, bool lively, std::string_view side = "");
// The coach panel's size for a text in a form of FORMS.
Vec2 panel_size(std::string_view words, std::string_view form = "wide");
PanelPlacement place(Vec2 size, const std::vector<Rect2>& keep, const std::vector<Rect2>& rather, Vec2 near);

}  // namespace Guide
