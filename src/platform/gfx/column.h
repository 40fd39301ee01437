// Columns: a container that stacks its visible child controls top to bottom at their minimum
// heights, each as wide as the column, with a fixed gap. Its own minimum size is what the stack
// needs, so a scroll box knows how far its content reaches.
#pragma once

#include "platform/gfx/control.h"

class Column : public Control {
 public:
  explicit Column(std::string name = {}, float separation = 0);
  // Places the children now (the tree also does it before every draw and hit test).
  void arrange();

 protected:
  void on_layout() override { arrange(); }
  Vec2 content_minimum_size() const override;

 private:
  float _separation;
};
