// Colour rectangles: a control filled with one colour.
#pragma once

#include "platform/gfx/control.h"

class ColorRect : public Control {
 public:
  explicit ColorRect(std::string name = {}, Color color = WHITE);
  Color color() const { return _color; }
  void set_color(Color c) { _color = c; }

 protected:
  void on_draw(Canvas& canvas) override;

 private:
  Color _color;
};
