// Aim: the animated arrow the battle screen draws while the player drags a piece or a card onto
// a target. It runs from `from` to `to`: chevron wedges march toward the target, a streak of
// light runs along it again and again, an arrowhead points at the target, brackets pulse round a
// locked target, and a word plate "AimPlate" over the target says what letting go would do. Its
// colour is the verdict. It only paints and lets every pointer event through; it covers its
// parent, loads its two sheets when it enters the tree (a missing or undersized sheet is left
// out, the streak and brackets still show) and ticks every frame until the caller frees it.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/gfx/control.h"
#include "platform/gfx/texture.h"
#include "ui/ui_kit.h"

class Aim : public Control {
 public:
  static constexpr Color GOLD = UiKit::rgb(0xf0c860);      // nothing to choose, or letting go cancels
  static constexpr Color HOSTILE = UiKit::rgb(0xff5a48);   // an option aimed at the enemy side
  static constexpr Color FRIENDLY = UiKit::rgb(0x7fe070);  // an option on our side
  static constexpr Color BLOCKED = UiKit::rgb(0xa9a39a);   // refused; the words say why

  static constexpr double SPACING = 11.0;
  static constexpr double NEAR_FAR = 0.42;
  static constexpr double MARCH = 2.6;
  static constexpr double LIGHT_SPEED = 520.0;
  static constexpr double LIGHT_TAIL = 44.0;
  static constexpr double LIGHT_REST = 0.22;
  static constexpr double LIGHT_WHITE = 0.9;
  static constexpr int STREAK = 4;
  // The head sheet: sixteen cells of this side, in heading order.
  static constexpr int HEAD_CELL = 24;
  static constexpr int HEADINGS = 16;

  Aim();

  Vec2 from;
  Vec2 to;
  Color tone = GOLD;
  Rect2 locked;
  const std::string& note() const { return _note; }

  // Points the arrow; the plate is rebuilt (and placed over the new anchor) only when the
  // words change.
  void aim(Vec2 target, const Color& color, const Rect2& lock = {}, std::string_view words = "");
  // The point `part` of the way from `from` to `to`.
  Vec2 spot(double part) const;
  // The word plate, or null.
  Control* plate() const;
  double time() const { return _time; }
  // The sheets' grid as loaded: size groups and headings of the wedge sheet.
  int sizes() const { return _sizes; }
  int turns() const { return _turns; }

  // (part, size index) of a wedge `step` of the way along.
  static std::pair<double, int> wedge(double step, int sizes);
  // The light head's distance along an arrow of `length` at `time`.
  static double light(double time, double length);
  // How lit a point `along` the arrow is with the light's head at `head`.
  static double lit(double head, double along);

 protected:
  void on_enter_tree() override;
  void on_tick(double seconds) override;
  void on_draw(Canvas& canvas) override;

 private:
  void _build_plate();

  std::string _note;
  double _time = 0;
  NodeRef<Control> _plate;
  TextureHandle _wedges;
  TextureHandle _heads;
  int _sizes = 1;
  int _turns = 1;
};
