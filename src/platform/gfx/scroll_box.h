// Vertical scroll boxes: a clipping control that shows one content control (its first child
// control) through a window of its own size. The content is as wide as the box less the bar
// (when the content is taller than the box) and as tall as its minimum size; the scroll value is
// a whole number of pixels kept within 0 and the overflow. The wheel scrolls by SCROLL_STEP
// pixels a step; the bar's grabber can be dragged. Horizontal scrolling is not offered.
#pragma once

#include "platform/gfx/control.h"
#include "platform/gfx/panel.h"

class ScrollBox : public Control {
 public:
  static constexpr float BAR_WIDTH = 6;
  static constexpr float SCROLL_STEP = 17;

  explicit ScrollBox(std::string name = {});

  // The first child control, or null.
  Control* content() const;
  int scroll() const { return _scroll; }
  // Clamped to 0 .. max_scroll().
  void set_scroll(int pixels);
  int max_scroll() const;
  // True when the content is taller than the box (the bar shows and takes BAR_WIDTH).
  bool bar_visible() const { return max_scroll() > 0; }
  float bar_width() const { return BAR_WIDTH; }
  // Width the content gets.
  float content_width() const { return size().x - (bar_visible() ? BAR_WIDTH : 0); }

  Signal<int> scrolled;

 protected:
  void on_layout() override;
  void on_draw(Canvas& canvas) override;
  void on_gui_input(InputEvent& event) override;

 private:
  Rect2 _grabber_rect() const;
  float _content_height() const;

  int _scroll = 0;
  bool _dragging = false;
  float _drag_from_y = 0;
  int _drag_from_scroll = 0;
  StyleHandle _track, _grabber;
};
