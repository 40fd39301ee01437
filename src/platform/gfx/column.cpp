/*
 * Stacks its visible child controls from top to bottom, each at full width and its minimum height.
 * Measuring and arranging must skip the same children, or the reported height would not match the
 * layout.
 */
#include "platform/gfx/column.h"

#include <algorithm>

Column::Column(std::string name, float separation) : Control(std::move(name)), _separation(separation) {
  set_mouse_filter(MouseFilter::ignore);
}

Vec2 Column::content_minimum_size() const {
  float w = 0, h = 0;
  int n = 0;
  for (const auto& ch : children()) {
    auto* c = dynamic_cast<const Control*>(ch.get());
    if (!c || !c->visible() || c->is_queued_for_deletion()) continue;
    Vec2 m = c->minimum_size();
    w = std::max(w, m.x);
    h += m.y;
    ++n;
  }
  // Gaps lie only between children: three have two.
  if (n > 1) h += _separation * static_cast<float>(n - 1);
  return {w, h};
}

void Column::arrange() {
  float y = 0;
  for (const auto& ch : children()) {
    auto* c = dynamic_cast<Control*>(ch.get());
    if (!c || !c->visible() || c->is_queued_for_deletion()) continue;
    float h = c->minimum_size().y;
    c->set_position({0, y});
    c->set_size({size().x, h});
    y += h + _separation;
  }
}
