// The touch layer driven by scripted gestures over a small screen, with a root screen and a
// battle board that log what they are asked; hit areas, picking and the inspection tip.
#include "ui/mobile_pointer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kit_fixture.h"
#include "platform/gfx/button.h"
#include "platform/gfx/scene_tree.h"
#include "ui/text_layout.h"
#include "ui/widgets.h"

namespace {

using Calls = std::vector<std::string>;

// Stands in for the battle: the plain fields are switches a test sets by hand, and the calls that
// change something go into the shared log. The board also keeps its own state in step, so
// is_dragging turns true after drag_begin and false after a drop or a cancel.
class FakeBoard : public MobileBoard {
 public:
  Control* control = nullptr;
  Calls* calls = nullptr;
  std::map<int, int> sides;
  bool dragging = false, playing = false, dialog = false, asking = false, pending = false, doubles = false;
  Rect2 panel;

  Control* board_control() override { return control; }
  // A uid that was never registered gives nullopt, which is different from side 0. Only units
  // added through piece() have an entry.
  std::optional<int> unit_side(int uid) const override {
    auto it = sides.find(uid);
    return it == sides.end() ? std::nullopt : std::optional<int>(it->second);
  }
  bool is_dragging() const override { return dragging; }
  void drag_begin(std::string_view kind, const Json& id) override {
    calls->push_back("drag_begin " + std::string(kind) + " " + id.dump());
    dragging = true;
  }
  void drag_move(Vec2) override { calls->push_back("drag_move"); }
  void drag_drop(Vec2) override {
    calls->push_back("drag_drop");
    dragging = false;
  }
  bool is_playing() const override { return playing; }
  bool order_dialog_open() const override { return dialog; }
  void hurry() override { calls->push_back("hurry"); }
  bool is_asking() const override { return asking; }
  bool has_pending() const override { return pending; }
  Rect2 guide_panel() const override { return panel; }
  // The answer comes from the switch, so a test chooses whether the double tap was used up or
  // should go on as an ordinary press.
  bool double_click(Vec2) override {
    calls->push_back("double_click");
    return doubles;
  }
  // Clears the pending choice as well as the drag, so a test that wants a second cancel must set
  // pending again.
  void cancel_choice() override {
    calls->push_back("cancel");
    dragging = pending = false;
  }
};

// Stands in for the root screen. The screen and board pointers are plain and not owned here:
// whoever frees a screen must also repoint or null them before the layer is used again.
class FakeRoot : public MobileRoot {
 public:
  Control* screen = nullptr;
  FakeBoard* board = nullptr;
  Calls* calls = nullptr;
  // A NodeRef rather than a pointer, because the tip can be freed while the test still wants to
  // ask whether it is alive.
  NodeRef<Control> tip;

  Control* current_screen() override { return screen; }
  MobileBoard* mobile_board() override { return board; }
  // The request is logged for any target, but a tip is built just for one with a tooltip, so the
  // log and the tip can be checked apart.
  void mobile_inspect(Control& target) override {
    calls->push_back("inspect " + target.name());
    if (!target.tooltip().empty()) tip = MobilePointer::inspection_tip(*screen, target);
  }
  void mobile_clear_inspection() override {
    // Counts each request, even when there is no tip to free, so a test can tell that the layer
    // asked.
    ++clears;
    if (tip.alive()) tip->queue_free();
  }
  int clears = 0;
};

// Puts the touch layer on a 640 by 360 root with a battle screen. Tests drive it directly through
// begin, move and end, or through tree events, then compare the log, in which button presses and
// board calls stand in the order they happened.
class TouchTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    tree.root().set_size({640, 360});
    root.calls = &calls;
    board.calls = &calls;
    // The layer is a child of the tree's root and not of a screen, so it lives on when new_screen
    // swaps the screen beneath it.
    layer = tree.root().make_child<MobilePointer>(root);
    new_screen(true);
  }

  // A fresh current screen; on a battle, its first child is the board. Like the root screen's,
  // every layer lets the pointer by.
  Control& new_screen(bool battle) {
    // The gesture is cancelled before the old screen is queued for freeing, so the layer lets go
    // of its target while that node still exists. The first call, from SetUp, finds no screen and
    // skips this.
    if (root.screen) {
      layer->cancel();
      root.screen->queue_free();
    }
    Control* screen = tree.root().make_child<Control>("Screen");
    screen->set_size({640, 360});
    screen->set_mouse_filter(MouseFilter::ignore);
    screen->set_tag(MobilePointer::MOBILE_POINTER, true);
    root.screen = screen;
    // Reset first, so that a screen without a battle reports no board at all.
    root.board = nullptr;
    if (battle) {
      Control* field = screen->make_child<Control>("Battle");
      field->set_size({640, 360});
      field->set_mouse_filter(MouseFilter::ignore);
      board.control = field;
      root.board = &board;
    }
    return *screen;
  }
  // Good on a battle screen only: new_screen(false) leaves board.control pointing at the previous
  // field, which goes away with its screen.
  Control& field() { return *board.control; }

  Button* button(Node& parent, const Rect2& rect, const std::string& name) {
    Button* b = UiKit::plate(parent, rect, "wood");
    b->set_name(name);
    b->pressed.connect(*b, [this, name] { calls.push_back("press " + name); });
    return b;
  }
  // A unit is both a drag source and an entry in the board's sides. Side 0 is ours and may be
  // dragged, side 1 is not.
  Button* piece(const Rect2& rect, const std::string& name, int uid, int side) {
    Button* b = button(field(), rect, name);
    b->set_tag(MobilePointer::DRAG_SOURCE, Json::array({"unit", uid}));
    board.sides[uid] = side;
    return b;
  }
  // No side is registered for a card; the layer is expected to drag it without one.
  Button* card(const Rect2& rect, const std::string& name, int uid) {
    Button* b = button(field(), rect, name);
    b->set_tag(MobilePointer::DRAG_SOURCE, Json::array({"card", uid}));
    return b;
  }
  // Begins and ends at one point with no time between, so it can become neither a drag nor a hold.
  void tap(Vec2 at, bool twice = false) {
    layer->begin(0, at, twice);
    layer->end(0, at);
  }
  // Compares whole log entries, arguments included, as in "press Ok" or "drag_begin unit 5".
  bool called(std::string_view what) const { return std::find(calls.begin(), calls.end(), what) != calls.end(); }
  int count(std::string_view what) const { return static_cast<int>(std::count(calls.begin(), calls.end(), what)); }

  Calls calls;
  FakeBoard board;
  FakeRoot root;
  // Declared after the log, the board and the root, so it is destroyed before them: its nodes hold
  // references to these and must not outlive them.
  SceneTree tree;
  MobilePointer* layer = nullptr;
};

TEST_F(TouchTest, ATapIsAPressWithinTheSlop) {
  button(field(), {100, 100, 40, 30}, "Ok");
  // The slop includes its limit: 6 px is still a tap, 6.5 px is not. At x = 116.5 the finger is
  // still on the button, which ends at 140, so it is the distance that stops the press and not
  // leaving the button.
  for (const auto& [distance, pressed] : std::vector<std::pair<float, bool>>{{6.0f, true}, {6.5f, false}}) {
    SCOPED_TRACE(distance);
    calls.clear();
    layer->begin(0, {110, 110});
    layer->move(0, {110 + distance, 110});
    layer->end(0, {110 + distance, 110});
    EXPECT_EQ(called("press Ok"), pressed);
    EXPECT_FALSE(called("drag_begin"));
  }
}

TEST_F(TouchTest, AHoldInspectsAndNeverTurnsIntoADrag) {
  Button* hero = piece({100, 100, 40, 40}, "Hero", 5, 0);
  hero->set_tooltip("宋江：及时雨");
  int entered = 0;
  hero->mouse_entered.connect(*hero, [&] { ++entered; });
  layer->begin(0, {120, 120});
  // The two steps bracket the hold time: 0.39 s is too short, 0.41 s in total is enough.
  tree.advance(0.39);
  EXPECT_FALSE(layer->held());
  tree.advance(0.02);
  EXPECT_TRUE(layer->held());
  EXPECT_EQ(entered, 1);
  EXPECT_TRUE(called("inspect Hero"));
  ASSERT_TRUE(root.tip.alive());
  // A move of 50 px is far past the slop and would drag this piece, had the hold not already
  // settled what the gesture is.
  layer->move(0, {170, 120});
  layer->end(0, {170, 120});
  for (const char* absent : {"drag_begin unit 5", "drag_drop", "press Hero"}) EXPECT_FALSE(called(absent)) << absent;
  EXPECT_TRUE(root.tip.alive());  // the inspection stays until the next touch
  const int clears = root.clears;
  layer->begin(0, {400, 300});
  EXPECT_GT(root.clears, clears);
  EXPECT_FALSE(root.tip.alive());
}

TEST_F(TouchTest, TheHoldCountsRealTime) {
  piece({100, 100, 40, 40}, "Hero", 5, 0);
  // At this scale 0.41 s of real time is about 0.008 s of game time, so a hold counted in game
  // time would be nowhere near due.
  tree.set_time_scale(0.02);
  layer->begin(0, {120, 120});
  tree.advance(0.41);
  EXPECT_TRUE(layer->held());
}

TEST_F(TouchTest, OnlyOurOwnPiecesAreDragged) {
  piece({100, 100, 40, 40}, "Ours", 5, 0);
  piece({300, 100, 40, 40}, "Theirs", 7, 1);
  Button* bad = button(field(), {500, 100, 40, 40}, "Bad");
  // A drag tag without its uid: the layer must treat it as no drag source rather than read a
  // missing element.
  bad->set_tag(MobilePointer::DRAG_SOURCE, Json::array({"unit"}));

  layer->begin(0, {320, 120});
  layer->move(0, {320, 160});
  layer->end(0, {320, 160});
  // The streamed calls.front() is evaluated only when the check fails, and then the log is not
  // empty.
  EXPECT_TRUE(calls.empty()) << calls.front();  // no drag, and the release presses nothing

  layer->begin(0, {520, 120});
  layer->move(0, {520, 160});
  layer->end(0, {520, 160});
  EXPECT_TRUE(calls.empty());

  // Three moves are expected from two: the step past the slop logs drag_begin and a drag_move at
  // once, the second adds another, and the release at 210 moves the drag to its last point before
  // dropping it.
  layer->begin(0, {120, 120});
  layer->move(0, {120, 160});
  layer->move(0, {120, 200});
  layer->end(0, {120, 210});
  EXPECT_EQ(calls, (Calls{"drag_begin unit 5", "drag_move", "drag_move", "drag_move", "drag_drop"}));
}

TEST_F(TouchTest, OneFingerAtATime) {
  button(field(), {100, 100, 40, 30}, "Ok");
  button(field(), {300, 100, 40, 30}, "Other");
  layer->begin(0, {110, 110});
  // A second finger is ignored from its press to its release, even over another button, and does
  // not disturb the first, whose tap still counts.
  layer->begin(1, {310, 110});
  layer->move(1, {400, 200});
  layer->end(1, {310, 110});
  EXPECT_TRUE(calls.empty());
  layer->end(0, {110, 110});
  EXPECT_EQ(calls, Calls{"press Ok"});
}

TEST_F(TouchTest, TapsDuringPlaybackHurryTheShow) {
  button(field(), {100, 100, 40, 30}, "Ok");
  board.playing = true;
  // The tap lands on the button, yet the playback takes it and the button stays unpressed.
  tap({110, 110});
  EXPECT_EQ(calls, Calls{"hurry"});
  calls.clear();
  board.dialog = true;  // the command-shortage dialog takes its taps
  tap({110, 110});
  EXPECT_EQ(calls, Calls{"press Ok"});
}

TEST_F(TouchTest, WhereATapCancelsThePendingChoice) {
  Control* menu = field().make_child<Control>("Menu");
  menu->set_rect({400, 40, 120, 80});
  menu->set_tag(MobilePointer::ACTION_MENU, true);
  board.panel = {20, 20, 150, 60};
  struct Case {
    const char* where;
    Vec2 at;
    bool cancels;
  };
  for (const Case& c : {Case{"empty ground", {300, 300}, true}, Case{"the action menu", {450, 60}, false},
                        Case{"the adviser panel", {60, 40}, false}}) {
    SCOPED_TRACE(c.where);
    calls.clear();
    // Set again for each case, since the tap that cancels also clears it.
    board.pending = true;
    tap(c.at);
    EXPECT_EQ(called("cancel"), c.cancels);
  }
  // A hero sheet over the board: a tap on its veil keeps the selection.
  Control* sheet = field().make_child<Control>("HeroSheet");
  // The sheet covers (300, 300), the same point that cancelled as empty ground above.
  sheet->set_size({640, 360});
  calls.clear();
  board.pending = true;
  tap({300, 300});
  EXPECT_FALSE(called("cancel"));
  // Nothing pending, or the shortage dialog open: nothing to cancel.
  sheet->queue_free();
  // The log is not cleared between these two taps, so the single check after them covers both.
  board.pending = false;
  tap({300, 300});
  board.pending = true;
  board.dialog = true;
  tap({300, 300});
  EXPECT_FALSE(called("cancel"));
}

TEST_F(TouchTest, DoubleTapsCastOnOwnUnits) {
  piece({100, 100, 40, 40}, "Hero", 5, 0);
  board.doubles = true;
  // The board is asked first, and when it accepts, the piece gets no press.
  tap({120, 120}, true);
  EXPECT_EQ(calls, Calls{"double_click"});
  calls.clear();
  board.doubles = false;  // nothing to cast: the tap presses the piece
  tap({120, 120}, true);
  EXPECT_EQ(calls, (Calls{"double_click", "press Hero"}));
  calls.clear();
  // With a question open the board is not even asked, so the log has the press alone.
  board.asking = true;  // a choice panel is open
  tap({120, 120}, true);
  EXPECT_EQ(calls, Calls{"press Hero"});
}

TEST_F(TouchTest, LostAndCancelledTouchesNeverTap) {
  button(field(), {100, 100, 40, 30}, "First");
  button(field(), {300, 100, 40, 30}, "Second");
  // The release of the first press was lost: the finger's next press starts afresh.
  layer->begin(0, {110, 110});
  layer->begin(0, {310, 110});
  layer->end(0, {310, 110});
  EXPECT_EQ(calls, Calls{"press Second"});

  calls.clear();
  tree.dispatch(InputEvent::touch(0, {110, 110}, true));
  InputEvent gone = InputEvent::touch(0, {110, 110}, false);
  gone.cancelled = true;
  // The cancelled release is consumed and leaves the layer idle, so the plain release after it has
  // no gesture to finish.
  EXPECT_TRUE(tree.dispatch(gone));
  EXPECT_EQ(layer->finger(), MobilePointer::IDLE);
  tree.dispatch(InputEvent::touch(0, {110, 110}, false));
  EXPECT_EQ(count("press First"), 0);
}

TEST_F(TouchTest, TheMouseStandsForTheFingerAndOtherInputPasses) {
  button(field(), {100, 100, 40, 30}, "Ok");
  EXPECT_TRUE(tree.dispatch(InputEvent::mouse_button({110, 110}, MouseButton::left, true)));
  EXPECT_TRUE(tree.dispatch(InputEvent::mouse_motion({112, 110})));
  EXPECT_TRUE(tree.dispatch(InputEvent::mouse_button({112, 110}, MouseButton::left, false)));
  EXPECT_EQ(calls, Calls{"press Ok"});
  // The layer takes the mouse but leaves keys unhandled, so dispatch reports false.
  EXPECT_FALSE(tree.dispatch(InputEvent::key_event(Key::escape, true)));
}

TEST_F(TouchTest, ADragOnAParagraphScrollsIt) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "一二三四五六七八九十。";
  ScrollBox* box = UiKit::scroll_paragraph(field(), {100, 100, 200, 80}, text);
  tree.advance(0);
  // Without text taller than the 80 px box there would be nothing to scroll and the checks below
  // would prove nothing.
  ASSERT_GT(box->max_scroll(), 0);
  // The wheel is not the layer's: it reaches the box.
  tree.dispatch(InputEvent::wheel_at({150, 150}, -1));
  EXPECT_EQ(box->scroll(), 17);
  box->set_scroll(0);
  Button* hand = card({400, 280, 40, 60}, "Card", 11);
  layer->begin(0, {420, 300});
  EXPECT_EQ(hand->position().y, 276);  // lifted
  layer->end(0, {420, 300});
  calls.clear();
  // The next touch, on the paragraph, drops the lifted card back before it scrolls.
  layer->begin(0, {150, 150});
  EXPECT_EQ(hand->position().y, 280);
  // The text follows the finger: 30 px up, from 150 to 120, scrolls by 30. The two far moves after
  // it show that the scroll stops at both ends.
  layer->move(0, {150, 120});
  EXPECT_EQ(box->scroll(), 30);
  layer->move(0, {150, -2000});
  EXPECT_EQ(box->scroll(), box->max_scroll());
  layer->move(0, {150, 400});
  EXPECT_EQ(box->scroll(), 0);
  layer->end(0, {150, 400});
  EXPECT_TRUE(calls.empty());

  // A button in the box: a touch within the slop presses it, one past the slop scrolls instead.
  box->set_scroll(0);
  button(*box->content(), {0, 0, 60, 20}, "InBox");
  tap({130, 110});
  EXPECT_EQ(calls, Calls{"press InBox"});
  calls.clear();
  layer->begin(0, {130, 110});
  // 6 px is still within the slop, so nothing scrolls yet. Once past it the scroll counts from the
  // press point, 110 - 100 = 10, so the slop is not lost.
  layer->move(0, {130, 104});
  EXPECT_EQ(box->scroll(), 0);
  layer->move(0, {130, 100});
  layer->end(0, {130, 100});
  EXPECT_EQ(box->scroll(), 10);
  EXPECT_TRUE(calls.empty());
}

TEST_F(TouchTest, AScreenFreedMidGestureIsLeftAlone) {
  button(field(), {100, 100, 40, 30}, "Old");
  layer->begin(0, {110, 110});
  // new_screen cancels the gesture, so the release finds the layer idle, though the new button
  // lies right under the finger.
  Control& fresh = new_screen(false);
  button(fresh, {100, 100, 40, 30}, "New");
  tree.advance(0);
  layer->end(0, {110, 110});
  EXPECT_FALSE(called("press Old"));
  EXPECT_FALSE(called("press New"));

  // A board freed during a drag: the release drops nothing.
  Control& battle = new_screen(true);
  (void)battle;
  piece({100, 100, 40, 40}, "Hero", 5, 0);
  layer->begin(0, {120, 120});
  layer->move(0, {120, 200});
  ASSERT_TRUE(called("drag_begin unit 5"));
  // Unlike new_screen, this does not tell the layer: the drag is still under way when its piece
  // and board vanish, and move, end and cancel must all cope with that.
  root.screen->queue_free();
  root.screen = nullptr;
  root.board = nullptr;
  tree.advance(0);
  calls.clear();
  layer->move(0, {120, 220});
  layer->end(0, {120, 220});
  layer->cancel();
  EXPECT_TRUE(calls.empty()) << calls.front();
}

TEST_F(TouchTest, APressThatReplacesTheScreenEndsTheGesture) {
  Button* go = button(field(), {100, 100, 40, 30}, "Go");
  // This runs inside layer->end, and new_screen calls layer->cancel from there, so end must stand
  // being entered again and having its screen replaced.
  go->pressed.connect(*go, [this] { new_screen(false); });
  tap({110, 110});
  EXPECT_EQ(layer->finger(), MobilePointer::IDLE);
  tree.advance(0);
  tap({300, 300});  // the new screen, nothing on it
  EXPECT_EQ(count("press Go"), 1);
}

TEST_F(TouchTest, HandCardsLiftWhileTouchedAndDropBackOnCancel) {
  Button* hand = card({400, 280, 40, 60}, "Card", 11);
  hand->set_z_index(2);
  layer->begin(0, {420, 300});
  // The lift is 4 px up and one z step. Both must be undone on cancel, even after the card has
  // become a drag.
  EXPECT_EQ(hand->position(), Vec2(400, 276));
  EXPECT_EQ(hand->z_index(), 3);
  layer->move(0, {420, 250});
  EXPECT_TRUE(called("drag_begin card 11"));
  layer->cancel();
  EXPECT_TRUE(called("cancel"));
  EXPECT_EQ(hand->position(), Vec2(400, 280));
  EXPECT_EQ(hand->z_index(), 2);
  EXPECT_GT(root.clears, 0);
}

TEST_F(TouchTest, ALongPressWithNothingToShowShowsTheHoverOnly) {
  Button* plain = button(field(), {100, 100, 40, 30}, "Plain");
  int entered = 0;
  plain->mouse_entered.connect(*plain, [&] { ++entered; });
  layer->begin(0, {110, 110});
  // Past the hold time, so the hover signal fires, but without a tooltip there is nothing to build
  // a tip from.
  tree.advance(0.45);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(tree.root().find("InspectionTip"), nullptr);
  EXPECT_EQ(tree.root().find("HeroSheet"), nullptr);
}

TEST_F(TouchTest, TheLayerTurnsPlatformSettingsOffWhileItLives) {
  EXPECT_FALSE(tree.mouse_from_touch());
  EXPECT_FALSE(tree.quit_on_back());
  layer->queue_free();
  // The freeing waits for the next frame, and it is the layer's end that restores both settings.
  // The layer pointer must not be used after this.
  tree.advance(0);
  EXPECT_TRUE(tree.mouse_from_touch());
  EXPECT_TRUE(tree.quit_on_back());
}

TEST(TouchHitRect, EnlargedByRoleAndKeptOnTheCanvas) {
  // One button and the area a finger may hit for it. A null role or exposed value means the tag is
  // not set at all.
  struct Case {
    const char* name;
    Rect2 rect;
    Json role;
    Json exposed;
    bool action;
    Rect2 area;
  };
  // Small sides grow about their centre to a minimum: 28 px by default, but in height 17 for a
  // hall word, 27 for a setting and 26 for an action, so 14 becomes 17 and y moves to 98.5. The
  // area is then shifted onto the canvas, not cut: 616 becomes 612 so that 612 + 28 = 640. An own
  // relic keeps its lowest 21 px, 140 - 21 = 119. A covered card keeps its exposed top strip and
  // widens to the right alone.
  const std::vector<Case> cases = {
      {"small at the origin", {0, 0, 20, 20}, nullptr, nullptr, false, {0, 0, 28, 28}},
      {"small at the far corner", {620, 340, 20, 20}, nullptr, nullptr, false, {612, 332, 28, 28}},
      {"large stays", {100, 100, 60, 40}, nullptr, nullptr, false, {100, 100, 60, 40}},
      {"hall word", {100, 100, 60, 14}, "hall_word", nullptr, false, {100, 98.5f, 60, 17}},
      {"hall word of two lines", {100, 100, 60, 28}, "hall_word", nullptr, false, {100, 100, 60, 28}},
      {"setting", {100, 100, 200, 20}, "setting", nullptr, false, {100, 96.5f, 200, 27}},
      {"own relic", {100, 100, 40, 40}, "own_relic", nullptr, false, {100, 119, 40, 21}},
      {"covered card", {100, 100, 20, 80}, "covered_card", 12, false, {100, 100, 28, 12}},
      {"covered card without its strip", {100, 100, 60, 80}, "covered_card", nullptr, false, {100, 100, 60, 80}},
      {"action button", {100, 100, 60, 20}, nullptr, nullptr, true, {100, 97, 60, 26}},
      {"larger than the canvas", {-30, -20, 700, 400}, nullptr, nullptr, false, {0, 0, 700, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The button is in no tree, so the canvas edges come from hit_rect and not from a root's size.
    Button b;
    b.set_rect(c.rect);
    if (!c.role.is_null()) b.set_tag(MobilePointer::TOUCH_ROLE, c.role);
    if (!c.exposed.is_null()) b.set_tag(MobilePointer::EXPOSED, c.exposed);
    if (c.action) b.set_tag(MobilePointer::ACTION, "ask");
    EXPECT_EQ(MobilePointer::hit_rect(b), c.area);
  }
}

TEST_F(TouchTest, PickingTheButtonAFingertipMeans) {
  Control& f = field();
  // Stacked hand cards: the top-most (added last) even nearer the other's centre.
  Button* under = card({100, 200, 40, 60}, "Under", 1);
  Button* over = card({120, 200, 40, 60}, "Over", 2);
  // Under's centre is 5 px away and Over's 15, yet Over wins: among stacked cards the order
  // decides, not the distance.
  EXPECT_EQ(layer->target_at({125, 230}), over);
  (void)under;
  // Two plain buttons: the nearer centre; on a tie the top-most.
  Button* a = button(f, {300, 100, 40, 40}, "A");
  Button* b = button(f, {330, 100, 40, 40}, "B");
  // The centres lie at x = 320 and 350. From 333 they are 13 and 17 px away, so A wins; at 335
  // both are 15 away.
  EXPECT_EQ(layer->target_at({333, 120}), a);
  EXPECT_EQ(layer->target_at({346, 120}), b);
  EXPECT_EQ(layer->target_at({335, 120}), b);  // equally near: the top-most, met first
  // An action-menu button beats a nearer plain one.
  Button* act = button(f, {400, 100, 40, 20}, "Act");
  act->set_tag(MobilePointer::ACTION, "ask");
  Button* plain = button(f, {410, 115, 40, 40}, "Plain");
  // The point is 2 px below Act's drawn edge, but its hit area is 26 px high and reaches from 97
  // to 123.
  EXPECT_EQ(layer->target_at({425, 122}), act);
  (void)plain;
  // Hidden, freed or clipped away: passed over.
  Button* hidden = button(f, {500, 100, 40, 40}, "Hidden");
  hidden->hide();
  // With no control to hit, the answer is the current screen itself and not null.
  EXPECT_EQ(layer->target_at({520, 120}), root.screen);
  Button* gone = button(f, {500, 200, 40, 40}, "Gone");
  // No frame runs in between, so the button is only queued for freeing when it is looked for, and
  // must be skipped already.
  gone->queue_free();
  EXPECT_EQ(layer->target_at({520, 220}), root.screen);
  Control* window = f.make_child<Control>("Window");
  window->set_rect({500, 280, 40, 20});
  window->set_clip_contents(true);
  window->set_mouse_filter(MouseFilter::ignore);
  // Within the window the button starts at y = 20, which is its full height, so it lies wholly
  // below the clip at y = 300.
  button(*window, {0, 20, 40, 40}, "Clipped");
  EXPECT_EQ(layer->target_at({520, 310}), root.screen);
  // A canvas-sized button on top blocks everything beneath it.
  Button* cover = button(f, {0, 0, 640, 360}, "Cover");
  // A's centre is right at this point and the cover's is 60 px off, so nearness must not count
  // here.
  EXPECT_EQ(layer->target_at({320, 120}), cover);
  EXPECT_EQ(layer->target_at({125, 230}), cover);
}

TEST_F(TouchTest, TheInspectionTipSitsOverItsControl) {
  struct Case {
    const char* name;
    Rect2 control;
    std::string tooltip;
    float left, top;
  };
  std::string tall;
  for (int i = 0; i < 30; ++i) tall += "一行字\n";
  tall += "末行";
  // The height of a tip of one line: 17 px of text and 12 px around it.
  const float one = 17 + 12;
  // A tip is 292 px wide, so 146 centres it, and it keeps 2 px from the screen's edges: 640 - 292
  // - 2 = 346 at the right. Above needs 3 + 29 = 32 px: a control at y = 31 sends the tip below,
  // to 71 + 3, while at 32 it goes above at 0 and is pushed down to 2. The 31 lines of the tall
  // text fit on neither side, so it starts at the top margin.
  const std::vector<Case> cases = {
      {"room above", {300, 200, 40, 40}, "一句话", 320 - 146, 200 - 3 - one},
      {"near the top: below", {300, 10, 40, 40}, "一句话", 320 - 146, 50 + 3},
      {"one pixel short of the room: below", {300, 31, 40, 40}, "一句话", 320 - 146, 71 + 3},
      {"just room above: kept on the screen", {300, 32, 40, 40}, "一句话", 320 - 146, 2},
      {"a pixel more than the room", {300, 33, 40, 40}, "一句话", 320 - 146, 2},
      {"left edge", {0, 200, 20, 20}, "一句话", 2, 200 - 3 - one},
      {"right edge", {620, 200, 20, 20}, "一句话", 346, 200 - 3 - one},
      {"taller than the screen", {300, 200, 40, 40}, tall, 320 - 146, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Control& target = *root.screen->make_child<Control>("Target");
    target.set_rect(c.control);
    target.set_tooltip(c.tooltip);
    Control* tip = MobilePointer::inspection_tip(*root.screen, target);
    EXPECT_EQ(tip->name(), "InspectionTip");
    EXPECT_EQ(tip->position(), Vec2(c.left, c.top));
    EXPECT_EQ(tip->size().x, 292);
    tip->queue_free();
    target.queue_free();
  }
}

}  // namespace
