/*
 * Turns wheel steps, track presses and grabber drags into one clamped scroll offset for a clipped
 * child. Input goes through set_scroll, which stores the offset and emits but leaves the child
 * where it is; on_layout then turns the offset into the child's position. The limits are worked
 * out from the content's minimum height on each call.
 */
#include "platform/gfx/scroll_box.h"

#include <algorithm>
#include <cmath>

ScrollBox::ScrollBox(std::string name) : Control(std::move(name)) {
  set_mouse_filter(MouseFilter::stop);
  set_clip_contents(true);
  _track = Style::flat(Color(0, 0, 0, 0.25f), TRANSPARENT, 0);
  _grabber = Style::flat(Color(1, 1, 1, 0.45f), TRANSPARENT, 0);
}

Control* ScrollBox::content() const {
  for (const auto& ch : children())
    if (auto* c = dynamic_cast<Control*>(ch.get()); c && !c->is_queued_for_deletion()) return c;
  return nullptr;
}

float ScrollBox::_content_height() const {
  Control* c = content();
  return c ? std::max(c->minimum_size().y, 0.0f) : 0;
}

// Rounded up so a fractional last row can be reached: content 100.5 high in a box of 80 gives 21.
int ScrollBox::max_scroll() const { return std::max(0, static_cast<int>(std::ceil(_content_height() - size().y))); }

void ScrollBox::set_scroll(int pixels) {
  int v = std::clamp(pixels, 0, max_scroll());
  if (v == _scroll) return;
  _scroll = v;
  scrolled.emit(_scroll);
}

void ScrollBox::on_layout() {
  // The content may have shrunk or the box grown; using set_scroll also tells listeners.
  if (_scroll > max_scroll()) set_scroll(max_scroll());
  if (Control* c = content()) {
    c->set_position({0, -static_cast<float>(_scroll)});
    c->set_size({content_width(), std::max(_content_height(), size().y)});
  }
}

Rect2 ScrollBox::_grabber_rect() const {
  float total = std::max(_content_height(), 1.0f);
  // A box 100 high over content of 400 gets a grabber of 25; at scroll 150 of 300 it sits at 37.5.
  // The second limit matters for boxes under 8 pixels high.
  float h = std::max(8.0f, size().y * size().y / total);
  h = std::min(h, size().y);
  int top = max_scroll();
  float y = top > 0 ? (size().y - h) * static_cast<float>(_scroll) / static_cast<float>(top) : 0;
  return {size().x - BAR_WIDTH, y, BAR_WIDTH, h};
}

void ScrollBox::on_draw(Canvas& canvas) {
  if (!bar_visible()) return;
  if (_track) _track->draw(canvas, {size().x - BAR_WIDTH, 0, BAR_WIDTH, size().y});
  if (_grabber) _grabber->draw(canvas, _grabber_rect());
}

void ScrollBox::on_gui_input(InputEvent& event) {
  if (event.kind == InputKind::wheel) {
    if (max_scroll() <= 0) return;
    set_scroll(_scroll - static_cast<int>(std::lround(event.wheel * SCROLL_STEP)));
    event.accept();
    return;
  }
  if (event.kind == InputKind::mouse_button && event.button == MouseButton::left) {
    Vec2 local = to_local(event.position);
    if (event.pressed && bar_visible() && local.x >= size().x - BAR_WIDTH) {
      Rect2 g = _grabber_rect();
      if (!g.contains(local)) {
        // A press on the track jumps the grabber's centre there.
        float span = std::max(1.0f, size().y - g.h);
        set_scroll(static_cast<int>(std::lround((local.y - g.h / 2) / span * static_cast<float>(max_scroll()))));
      }
      _dragging = true;
      _drag_from_y = local.y;
      _drag_from_scroll = _scroll;
      // Left presses off the bar stay unaccepted.
      event.accept();
    } else if (!event.pressed && _dragging) {
      _dragging = false;
      event.accept();
    }
    return;
  }
  if (event.kind == InputKind::mouse_motion && _dragging) {
    Vec2 local = to_local(event.position);
    float span = std::max(1.0f, size().y - _grabber_rect().h);
    float per_pixel = static_cast<float>(max_scroll()) / span;
    // Measured from the press, not the last motion, so rounding never builds up. With the sizes
    // above, 10 pixels of drag scroll 40.
    set_scroll(_drag_from_scroll + static_cast<int>(std::lround((local.y - _drag_from_y) * per_pixel)));
    event.accept();
  }
}
