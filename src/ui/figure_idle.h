// FigureIdle: a hero's full figure alive. The chest rises and falls with the breath and the
// upper body leans slowly from side to side, made by redrawing the picture's rows shifted and
// stretched so the pixel art keeps its pixels; the eyes blink now and then and a glint runs
// along a blade. What moves, and where, is the hero's record in the idle data; without one, or
// with the motion setting off, the figure is a plain picture.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/json.h"
#include "platform/gfx/control.h"
#include "platform/gfx/texture.h"

struct IdleSpec {
  struct Blink {
    double every = 4.0, shut = 0.12;
    std::vector<Rect2> cells, lids;
    Color skin = WHITE, lid = WHITE;
  };
  struct Glint {
    std::vector<Vec2> path;
    double every = 5.0, seconds = 0.5;
  };
  bool present = false;  // the data holds a record for the hero
  double breath = 3.6;
  int rise = 1;
  double sway = 6.0;
  int lean = 0;
  int top = 0, chest = 0, hip = 0;
  std::optional<Blink> blink;
  std::optional<Glint> glint;
};

struct IdlePose {
  int rise = 0, lean = 0;
  bool shut = false;
  int place = -1;  // glint path index, -1 for none
  bool operator==(const IdlePose&) const = default;
};

// For every row of the figure: the picture row drawn there and its sideways shift.
struct RowMap {
  std::vector<int> source, shift;
};
RowMap row_map(const IdleSpec& spec, int height, int rise, int lean, int picture_height = -1);

class FigureIdle : public Control {
 public:
  // The hero's record, or one with `present` false.
  static IdleSpec spec_of(std::string_view id);
  static IdleSpec spec_from(const Json& record);
  // The figure in the rectangle: alive, a plain picture (still, or no record), or null without
  // a figure picture.
  static Control* stand(Node& parent, const Rect2& rect, std::string_view id, bool still = false);
  static IdlePose pose_at(const IdleSpec& spec, double t);

  FigureIdle(IdleSpec spec, TextureHandle picture);

  IdlePose pose_at(double t) const { return pose_at(_spec, t); }
  const IdlePose& pose() const { return _pose; }
  const RowMap& rows() const { return _rows; }
  double clock() const { return _clock; }
  // Where a picture point is drawn under the current rows.
  Vec2 placed(Vec2 point) const;

 protected:
  void on_enter_tree() override;
  void on_tick(double seconds) override;
  void on_draw(Canvas& canvas) override;

 private:
  struct Run {
    int row, source, count, shift;
  };
  void _lay_out();

  IdleSpec _spec;
  TextureHandle _picture;
  double _clock = 0;
  IdlePose _pose;
  RowMap _rows;
  std::vector<Run> _runs;
};
