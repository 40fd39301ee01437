// The basic controls: buttons, labels, panels and styles, pictures, columns and scroll boxes.
#include "platform/gfx/control.h"

#include <gtest/gtest.h>

#include "platform/gfx/button.h"
#include "platform/gfx/column.h"
#include "platform/gfx/label.h"
#include "platform/gfx/panel.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/scene_tree.h"
#include "platform/gfx/scroll_box.h"
#include "platform/gfx/texture.h"

namespace {

InputEvent left(Vec2 at, bool down) { return InputEvent::mouse_button(at, MouseButton::left, down); }

// A tree with one button covering x 100 to 160 and y 100 to 120, so the point 110, 110 hits it and
// 300, 300 misses. The counter records how often its pressed signal fires.
class ButtonTest : public testing::Test {
 protected:
  SceneTree tree;
  // Members are initialised in the order they are declared, so the tree must stay above the button
  // made from it.
  Button* b = tree.root().make_child<Button>("b", "OK");
  int presses = 0;
  void SetUp() override {
    b->set_rect({100, 100, 60, 20});
    b->pressed.connect([this] { ++presses; });
  }
};

TEST_F(ButtonTest, FiresOnLeftReleaseOverTheButtonOnly) {
  tree.dispatch(left({110, 110}, true));
  EXPECT_EQ(presses, 0);
  // The press only arms the button; the signal waits for the release.
  EXPECT_TRUE(b->is_held_down());
  tree.dispatch(left({110, 110}, false));
  EXPECT_EQ(presses, 1);

  // Pressed on it, released off it: no press (the release still reaches the button).
  tree.dispatch(left({110, 110}, true));
  // The pointer leaves while the button is held, as it would in a real drag.
  tree.dispatch(InputEvent::mouse_motion({300, 300}, {}, 1));
  tree.dispatch(left({300, 300}, false));
  EXPECT_EQ(presses, 1);
  // The held state has to end even though the release came from outside, or the button would stay
  // drawn as pressed.
  EXPECT_FALSE(b->is_held_down());

  // Pressed elsewhere, released on it: no press either.
  tree.dispatch(left({300, 300}, true));
  tree.dispatch(left({110, 110}, false));
  EXPECT_EQ(presses, 1);

  // Other buttons do nothing.
  tree.dispatch(InputEvent::mouse_button({110, 110}, MouseButton::right, true));
  tree.dispatch(InputEvent::mouse_button({110, 110}, MouseButton::right, false));
  EXPECT_EQ(presses, 1);
}

TEST_F(ButtonTest, DisabledTakesClicksButNeverFires) {
  b->set_disabled(true);
  tree.dispatch(left({110, 110}, true));
  tree.dispatch(left({110, 110}, false));
  EXPECT_EQ(presses, 0);
  // Calling press from code obeys the disabled state as well, and its result tells whether the
  // signal fired.
  EXPECT_FALSE(b->press());
  EXPECT_EQ(b->draw_state(), ButtonState::disabled);
  b->set_disabled(false);
  EXPECT_TRUE(b->press());
  EXPECT_EQ(presses, 1);
}

TEST_F(ButtonTest, StatesPickStylesAndColours) {
  auto normal = Style::flat(Color(0.2f, 0.2f, 0.2f, 1), BLACK);
  auto hover = Style::flat(Color(0.3f, 0.3f, 0.3f, 1), BLACK);
  b->set_style(ButtonState::normal, normal);
  b->set_style(ButtonState::hover, hover);
  b->set_font_color(ButtonState::normal, Color(1, 0, 0, 1));
  b->set_font_color(ButtonState::hover, Color(0, 1, 0, 1));
  // Each row sets the pointer and disabled state, then names the state, style and caption colour
  // that must follow.
  struct Case {
    const char* what;
    bool hovered, down, disabled;
    ButtonState state;
    StyleHandle style;
    Color font;
  };
  // Only normal and hover get a style and a colour here. The held button therefore falls back to
  // the normal ones, not to hover's, although the pointer is over it. Disabled outranks hovered,
  // and takes its colour from the theme but its style from normal.
  const Case cases[] = {
      {"idle", false, false, false, ButtonState::normal, normal, Color(1, 0, 0, 1)},
      {"hovered", true, false, false, ButtonState::hover, hover, Color(0, 1, 0, 1)},
      {"held over it (no pressed style: normal)", true, true, false, ButtonState::pressed, normal, Color(1, 0, 0, 1)},
      {"disabled (theme colour)", true, false, true, ButtonState::disabled, normal, theme().disabled_font_color},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    b->set_disabled(c.disabled);
    if (c.hovered)
      b->notify_mouse_enter();
    else
      b->notify_mouse_exit();
    // The button stays held while it is drawn and is released at the end of the round, so that the
    // next case does not start out pressed.
    if (c.down) tree.dispatch(left({110, 110}, true));
    EXPECT_EQ(b->draw_state(), c.state);
    EXPECT_EQ(b->style(c.state), c.style);
    Canvas canvas;
    tree.draw(canvas);
    auto texts = canvas.all_of<draw::TextCmd>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->color, c.font);
    if (c.down) tree.dispatch(left({110, 110}, false));
  }
}

TEST_F(ButtonTest, CaptionCentredInTheContentMargins) {
  auto s = Style::flat(WHITE, BLACK);
  // The margins run left, top, right, bottom: 24 and 8 leave 28 of the 60 pixels for the caption.
  s->content = {24, 0, 8, 0};
  b->set_style(ButtonState::normal, s);
  FontHandle font = default_font();
  float w = text_width(font, "OK", b->font_size());
  Canvas canvas;
  tree.draw(canvas);
  auto texts = canvas.all_of<draw::TextCmd>();
  ASSERT_EQ(texts.size(), 1u);
  // The spare width is halved and rounded to a whole pixel. A caption 12 wide would start at 24 +
  // (28 - 12) / 2 = 32, counted from the button's own left edge.
  EXPECT_FLOAT_EQ(texts[0]->position.x, 24 + std::round((60 - 32 - w) / 2));
}

TEST(Label, AlignsLinesAndClips) {
  SceneTree tree;
  auto* l = tree.root().make_child<Label>("l", "ab\nabcd");
  l->set_rect({10, 10, 100, 50});
  l->set_line_height(17);
  FontHandle font = default_font();
  float w1 = text_width(font, "ab", 12), w2 = text_width(font, "abcd", 12);
  struct Case {
    HAlign h;
    VAlign v;
    float x1, x2, y1;
  };
  // Two lines of 17 fill 34 of the 50 pixels, so 16 are spare: the block starts at 0, 8 or 16.
  // Each line is aligned by its own width, which is why the two have separate x values.
  const Case cases[] = {
      {HAlign::left, VAlign::top, 0, 0, 0},
      {HAlign::center, VAlign::center, std::round((100 - w1) / 2), std::round((100 - w2) / 2), 8},
      {HAlign::right, VAlign::bottom, 100 - w1, 100 - w2, 16},
  };
  for (const Case& c : cases) {
    l->set_h_align(c.h);
    l->set_v_align(c.v);
    Canvas canvas;
    tree.draw(canvas);
    auto texts = canvas.all_of<draw::TextCmd>();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->position, (Vec2{c.x1, c.y1}));
    EXPECT_EQ(texts[1]->position, (Vec2{c.x2, c.y1 + 17}));
    // Without clipping turned on, text may run past the label's rectangle.
    EXPECT_FALSE(canvas.commands()[0].state.clip);
  }
  l->set_clip_text(true);
  Canvas canvas;
  tree.draw(canvas);
  ASSERT_TRUE(canvas.commands()[0].state.clip);
  // The clip is in the coordinates of the root, while the text positions above count from the
  // label's corner.
  EXPECT_EQ(*canvas.commands()[0].state.clip, (Rect2{10, 10, 100, 50}));
  EXPECT_EQ(l->mouse_filter(), MouseFilter::ignore);  // click-through
}

TEST(Style, FlatDrawsFillAndEdgesWithoutOverlap) {
  Canvas canvas;
  Style::flat(Color(0, 0, 1, 1), Color(1, 0, 0, 0.5f), 2)->draw(canvas, {0, 0, 20, 10});
  auto rects = canvas.all_of<draw::RectCmd>();
  // One fill and four edge strips.
  ASSERT_EQ(rects.size(), 5u);
  // A translucent edge: the fill stays inside it.
  EXPECT_EQ(rects[0]->rect, (Rect2{2, 2, 16, 6}));
  float edge_area = 0;
  for (size_t i = 1; i < rects.size(); ++i) edge_area += rects[i]->rect.w * rects[i]->rect.h;
  // The strips add up to 200 - 96 = 104, the exact area of the frame. Strips that shared a corner
  // would add up to more, and a translucent colour would show darker there.
  EXPECT_FLOAT_EQ(edge_area, 20 * 10 - 16 * 6);
}

TEST(Style, NinePatchCloneLeavesTheSharedOneAlone) {
  auto shared = Style::nine_patch(nullptr, {6, 6, 6, 6}, Rect2{0, 0, 24, 24});
  shared->content = {24, 2, 8, 2};
  // This second handle points to the same style, so it would show any change that leaked out of
  // the clone.
  StyleHandle base = shared;
  auto copy = base->clone();
  copy->tint = Color(1.28f, 1.28f, 1.22f, 1);
  copy->content.right = 19;
  EXPECT_EQ(base->tint, WHITE);
  EXPECT_EQ(base->content.right, 8);
  EXPECT_EQ(copy->patch, base->patch);
  // A missing texture draws nothing rather than failing.
  Canvas canvas;
  copy->draw(canvas, {0, 0, 50, 26});
  EXPECT_TRUE(canvas.commands().empty());
}

TEST(Panel, StopsPointerAndDrawsItsStyle) {
  SceneTree tree;
  auto* p = tree.root().make_child<Panel>("p");
  p->set_rect({0, 0, 30, 30});
  p->set_style(Style::flat(WHITE, BLACK, 1));
  // A true result means that a control took the event, so the click does not pass through the
  // panel.
  EXPECT_TRUE(tree.dispatch(left({5, 5}, true)));
  Canvas canvas;
  tree.draw(canvas);
  EXPECT_FALSE(canvas.all_of<draw::RectCmd>().empty());
}

TEST(Picture, StretchesItsRegionAndFlips) {
  SceneTree tree;
  auto* pic = tree.root().make_child<Picture>("pic");
  pic->set_rect({0, 0, 40, 40});
  Canvas empty;
  tree.draw(empty);
  EXPECT_TRUE(empty.commands().empty());  // no texture: nothing
  pic->set_texture(Texture::from_image(Image(16, 8, WHITE)));
  // The right half of the 16 by 8 texture; the picture stretches it to its full 40 by 40
  // rectangle.
  pic->set_region(Rect2{8, 0, 8, 8});
  pic->set_flip(true, false);
  Canvas canvas;
  tree.draw(canvas);
  auto cmds = canvas.all_of<draw::TextureCmd>();
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(cmds[0]->dest, (Rect2{0, 0, 40, 40}));
  EXPECT_EQ(cmds[0]->source, (Rect2{8, 0, 8, 8}));
  EXPECT_TRUE(cmds[0]->flip_h);
}

// A box 40 high around a column of two labels, 34 and 51 high, so the content is 85 and the scroll
// runs from 0 to 45. The members are declared from the outside in, as each one is made from the
// one before.
class ScrollTest : public testing::Test {
 protected:
  SceneTree tree;
  ScrollBox* box = tree.root().make_child<ScrollBox>("box");
  Column* column = box->make_child<Column>("column");
  Label* first = column->make_child<Label>("first", "one");
  Label* second = column->make_child<Label>("second", "two");
  void SetUp() override {
    box->set_rect({10, 10, 100, 40});
    // A zero width leaves the width to the column; only the heights matter here.
    first->set_custom_minimum_size({0, 34});
    second->set_custom_minimum_size({0, 51});
  }
};

TEST_F(ScrollTest, ContentLaysOutAndScrollStaysInRange) {
  EXPECT_EQ(box->max_scroll(), 34 + 51 - 40);
  EXPECT_TRUE(box->bar_visible());
  Canvas canvas;
  // Drawing also runs the layout, so sizes and positions are read after it.
  tree.draw(canvas);
  // While the bar shows, the column gives up its width.
  EXPECT_EQ(column->size().x, 100 - ScrollBox::BAR_WIDTH);
  EXPECT_EQ(second->position().y, 34);
  // Values outside the range are moved to the nearer end, not rejected.
  box->set_scroll(1000);
  EXPECT_EQ(box->scroll(), 45);
  box->set_scroll(-5);
  EXPECT_EQ(box->scroll(), 0);

  // The content shrinks: the scroll follows it down at the next layout.
  box->set_scroll(45);
  // Only 34 of the 40 pixels are now filled, so there is nothing left to scroll: the position
  // returns to 0, the bar goes and the column gets the full width back.
  second->hide();
  tree.draw(canvas);
  EXPECT_EQ(box->scroll(), 0);
  EXPECT_FALSE(box->bar_visible());
  EXPECT_EQ(column->size().x, 100);
}

TEST_F(ScrollTest, WheelScrollsWithinRangeAndMovesTheContent) {
  std::vector<int> seen;
  box->scrolled.connect([&](int v) { seen.push_back(v); });
  EXPECT_TRUE(tree.dispatch(InputEvent::wheel_at({20, 20}, -1)));  // towards the user: down
  EXPECT_EQ(box->scroll(), static_cast<int>(ScrollBox::SCROLL_STEP));
  // Five more steps would reach 17 + 5 * 17 = 102, so the scroll stops at 45.
  tree.dispatch(InputEvent::wheel_at({20, 20}, -5));
  EXPECT_EQ(box->scroll(), 45);
  tree.dispatch(InputEvent::wheel_at({20, 20}, 10));
  // The signal carries the position after limiting, once for each of the three wheel events.
  EXPECT_EQ(seen, (std::vector<int>{17, 45, 0}));
  // The content drawn through the box is clipped to it and moved by the scroll.
  box->set_scroll(20);
  Canvas canvas;
  tree.draw(canvas);
  auto texts = canvas.all_of<draw::TextCmd>();
  ASSERT_EQ(texts.size(), 2u);
  // The second label starts at the box's top of 10, plus the 34 of the label above it, less the
  // scroll of 20: 24.
  EXPECT_EQ(canvas.commands().back().state.transform.apply(texts[1]->position).y, 10 + 34 - 20);
  // The clip stays with the box and does not move with the content.
  EXPECT_EQ(*canvas.commands().back().state.clip, (Rect2{10, 10, 100, 40}));
}

}  // namespace
