// The text-fit walk finds each kind of text the player cannot read whole, on small scenes built
// with the kit, and passes the same texts laid out with room.
#include "text_fit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "kit_fixture.h"
#include "platform/gfx/scene_tree.h"
#include "ui/text_measure.h"
#include "ui/widgets.h"

namespace {

using namespace UiKit;

// Each scene gets a SceneTree of its own, so one case cannot leave controls behind for the next.
// The walk runs with false for its second argument, and its findings are reduced to bare reasons
// that a table can compare exactly.
class TextFitWalk : public KitTest {
 protected:
  // The reasons found on a scene built by `build`.
  std::vector<std::string> reasons(const std::function<void(Control&)>& build) {
    SceneTree tree;
    // The canvas the scenes are laid out for; a label starting at x 620 has 20 pixels left before
    // its right edge.
    tree.root().set_size({640, 360});
    build(tree.root());
    std::vector<std::string> out;
    // Drops the detail from " (" on. A reason without one stays whole, because find then gives
    // npos and substr takes everything.
    for (const text_fit::Cut& c : text_fit::cuts(tree, false)) out.push_back(c.why.substr(0, c.why.find(" (")));
    return out;
  }
};

TEST_F(TextFitWalk, FindsEachKindOfCutAndPassesTheSameTextsWithRoom) {
  // Boxes are sized from the measured width, so the cases hold whatever the font's advance is.
  const int wide = text_width("桃花村一战");
  const struct {
    const char* what;
    std::function<void(Control&)> build;
    std::vector<std::string> found;
  } cases[] = {
      {"room",
       [&](Control& r) {
         label(r, {10, 10, float(wide) + 2, 20}, "桃花村一战");
       },
       {}},
      {"clipped by its label",
       [&](Control& r) {
         // Six pixels too narrow gives two reasons, in this order; the next case, with no
         // clipping, gives only the second.
         label(r, {10, 10, float(wide) - 6, 20}, "桃花村一战");
       },
       {"cut", "past its box"}},
      {"past a label that does not clip",
       [&](Control& r) {
         auto* l = r.make_child<Label>("", "桃花村一战");
         l->set_rect({10, 10, float(wide) - 6, 17});
       },
       {"past its box"}},
      {"clipped by an ancestor",
       [&](Control& r) {
         // The label fits its own box, so the reason can only come from this 30 pixel clipping
         // parent.
         auto* holder = r.make_child<Control>();
         holder->set_rect({10, 10, 30, 20});
         holder->set_clip_contents(true);
         shown_label(*holder, {0, 0, float(wide) + 2, 17}, "桃花村一战");
       },
       {"cut"}},
      {"off the canvas",
       [&](Control& r) {
         shown_label(r, {620, 10, float(wide) + 2, 17}, "桃花村一战");
       },
       {"off the canvas"}},
      {"an ellipsis of its own",
       [&](Control& r) {
         shown_label(r, {10, 10, 200, 17}, "桃花村…");
       },
       {"ellipsis"}},
      {"an ellipsis the wording has",
       [&](Control& r) {
         // The doubled ellipsis belongs to the sentence and passes, while the single one in the
         // case above is reported.
         shown_label(r, {10, 10, 200, 17}, "对方正在考虑……");
       },
       {}},
      {"a caption past its button",
       [&](Control& r) {
         Button* b = plate(r, {10, 10, 40, 20}, "jade_thin");
         b->set_text("桃花村一战");
       },
       {"past its caption"}},
      {"a caption on its button's knot",
       [&](Control& r) {
         Button* b = plate(r, {10, 10, 100, 26}, "lacquer_jade");
         b->set_h_align(HAlign::left);
         b->set_text("桃花村一战");
         // Margins that leave the caption on the knot's divider.
         std::shared_ptr<Style> on_knot = _textured("lacquer_jade")->clone();
         on_knot->content.left = 24;
         b->set_style(ButtonState::normal, on_knot);
       },
       {"touches its frame"}},
      {"a caption with room",
       [&](Control& r) {
         button(r, {10, 10, float(wide) + 12, 20}, "桃花村一战");
       },
       {}},
      {"a button the kit widens for its caption",
       [&](Control& r) {
         button(r, {100, 10, 30, 12}, "桃花村一战");
       },
       {}},
      {"on a panel's edge",
       [&](Control& r) {
         panel(r, {10, 10, 80, 30}, SLIP, SLIP_EDGE);
         shown_label(r, {10, 10, float(wide) + 2, 17}, "桃花村一战", INK);
       },
       {"over a frame"}},
      {"inside a panel",
       [&](Control& r) {
         panel(r, {10, 10, float(wide) + 10, 30}, SLIP, SLIP_EDGE);
         // The label spans x 14 to wide + 16 inside a panel spanning 10 to wide + 20, which leaves
         // 4 pixels on either side.
         shown_label(r, {14, 16, float(wide) + 2, 17}, "桃花村一战", INK);
       },
       {}},
      {"on another text",
       [&](Control& r) {
         shown_label(r, {10, 10, float(wide) + 2, 17}, "桃花村一战");
         // Starts at x 30, y 14, inside the first label's box, which runs from y 10 to 27.
         shown_label(r, {30, 14, float(wide) + 2, 17}, "瓦罐寺");
       },
       {"over a text"}},
      {"covered whole by a panel drawn later",
       [&](Control& r) {
         // Far too narrow for its text, yet nothing is expected, because the panel added after it
         // hides it completely.
         shown_label(r, {10, 10, 20, 17}, "桃花村一战");
         panel(r, {0, 0, 200, 60}, SLIP, SLIP_EDGE);
       },
       {}},
      {"a scroll box's page below its window",
       [&](Control& r) {
         auto* box = r.make_child<ScrollBox>();
         box->set_rect({10, 10, 100, 20});
         auto* page = box->make_child<Control>();
         // Three lines of 17 pixels make 51, against a window of 20; text that can be scrolled to
         // does not count as cut.
         page->set_custom_minimum_size({90, 51});
         shown_label(*page, {0, 0, 90, 51}, "桃花村\n瓦罐寺\n野猪林");
       },
       {}},
  };
  // The comparison covers order and number as well as wording, and a failing case does not stop
  // the rest.
  for (const auto& c : cases) EXPECT_EQ(reasons(c.build), c.found) << c.what;
}

TEST_F(TextFitWalk, NamesACutTextByItsCatalogueId) {
  SceneTree tree;
  tree.root().set_size({640, 360});
  label(tree.root(), {0, 0, 30, 20}, "回主菜单");
  const std::vector<text_fit::Cut> found = text_fit::cuts(tree, false);
  // Must stop the test here, as the next line reads the first element.
  ASSERT_FALSE(found.empty());
  EXPECT_NE(found[0].ids.find("G:src/ui/main:115:0"), std::string::npos) << found[0];
}

}  // namespace
