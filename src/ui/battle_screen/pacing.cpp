// Playback pacing: the show pace and the player's rush, waits that leaving releases, hit-stops,
// and the drawing primitives the shows and the board share (floaters, flashes, the shake,
// sparks, the status bar's lines, the lift of a hovered hand card).
#include <algorithm>
#include <cmath>

#include "i18n/game_text.h"
#include "platform/gfx/column.h"
#include "platform/gfx/particles.h"
#include "platform/gfx/scene_tree.h"
#include "platform/gfx/scroll_box.h"
#include "ui/battle_report/report.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/layout.h"
#include "ui/sound.h"
#include "ui/text_layout.h"
#include "ui/widgets.h"

using namespace battle_layout;

// Multiplies the speed setting by three while the player rushes, so a speed of 2 with the rush on
// gives a pace of 6.
double BattleScreen::_pace() const { return Sound::speed() * (_rush ? 3.0 : 1.0); }

std::shared_ptr<Tween> BattleScreen::_tween() { return create_tween(_pace()); }

// Files the wait in _playback_waits, so _release_waits can end it before the tween does. Code
// resumed from such a wait therefore can't assume that the show played out: where more work
// follows, test _leaving_battle first.
Tween::Wait BattleScreen::_playback_completion(std::shared_ptr<Tween> source) {
  return wait_for(std::move(source), &_playback_waits);
}

Timer::Wait BattleScreen::_playback_completion(std::shared_ptr<Timer> source) {
  return wait_for(std::move(source), &_playback_waits);
}

// The seconds are show time: the interval runs on a tween at the current pace, so a rush shortens
// it.
Tween::Wait BattleScreen::_wait(double seconds) {
  std::shared_ptr<Tween> tween = _tween();
  tween->tween_interval(seconds);
  return _playback_completion(std::move(tween));
}

// Multiplying by the pace cancels the pace of the tween underneath. At pace 3, half a second
// becomes an interval of 1.5, which plays in half a second again.
Tween::Wait BattleScreen::_wait_real(double seconds) { return _wait(seconds * _pace()); }

Task<> BattleScreen::_hit_stop() { return _hit_stop(HIT_STOP); }

Task<> BattleScreen::_hit_stop(double seconds) {
  // A stop is pure decoration, so it is dropped when play is instant, rushed or off display,
  // before the count or the time scale is touched.
  if (instant || _rush || !_on_display()) co_return;
  // Stops can overlap, so they are counted. If a second one starts during the first, the count is
  // 2, and the first to end leaves the slowed scale in place for the other.
  ++_holds;
  tree()->set_time_scale(STOP_SCALE);
  TimerOptions real;
  // The timer must run on real time, since the time scale just set would otherwise stretch the
  // very wait that ends it.
  real.real_time = true;
  real.while_paused = true;
  // A faster speed setting shortens the stop, but one below 1 doesn't lengthen it: speed 2 halves
  // it, speed 0.5 leaves it as given.
  co_await _playback_completion(create_timer(seconds / std::max(1.0, Sound::speed()), real));
  // On leaving, _release_waits clears the count and restores the time scale, so this path must not
  // do it again.
  if (_leaving_battle) co_return;
  _holds = std::max(0, _holds - 1);
  if (_holds == 0) tree()->set_time_scale(1.0);
}

void BattleScreen::_run(Task<> task) {
  // Only a task with work left is handed to the tree, and only while the screen has a tree to run
  // it.
  if (!task.done() && tree()) tree()->run_detached(*this, std::move(task));
}

// Ends the pending playback waits, then undoes a running hit-stop itself, because a stop that
// resumes while the battle is being left returns before restoring the time scale.
void BattleScreen::_release_waits() {
  _playback_waits.release_all();
  if (_holds > 0) {
    _holds = 0;
    if (tree()) tree()->set_time_scale(1.0);
  }
}

Rect2 BattleScreen::_rect_of(int uid) const {
  // A unit with no recorded rectangle gets a stand-by place centred on x 320, so effects for it
  // still have somewhere to appear.
  auto it = _unit_rects.find(uid);
  return it != _unit_rects.end() ? it->second : Rect2(276, 100, 88, 50);
}

std::string BattleScreen::_tier_word(std::string_view tier) {
  std::string word = Report::word_text(TIER_NAMES, tier);
  if (tier == "crit") word += GameText::is_english() ? "!" : "！";
  return word;
}

void BattleScreen::_floater(const Rect2& rect, std::string_view text, const Color& color, double times, float lift) {
  if (!_fx.alive() || !_on_display()) return;
  const std::string shown = UiKit::plain(GameText::display(text));
  Vec2 size{96, 14};
  // English words may outgrow the 96-px box, so it widens to the text plus 4. Other languages keep
  // the fixed width.
  if (GameText::is_english()) size.x = std::max(size.x, static_cast<float>(UiKit::text_width(shown) + 4));
  const float scale = static_cast<float>(times);
  const Vec2 centre = rect.center();
  // The offset uses the scaled size, to centre what is seen. For a 72-px square at (168, 132) and
  // scale 2, the centre is (204, 168), and the label starts at x 108 and y 154 less the lift.
  Vec2 at{std::round(centre.x - size.x * scale / 2), std::round(centre.y - size.y * scale / 2 - lift)};
  // The floater climbs 14 px, so starting no higher than 16 keeps its end at y 2 or below, inside
  // the screen.
  at.y = std::max(at.y, 16.0f);
  Label* label = UiKit::shown_label(*_fx.get(), Rect2(at, size), shown, color, HAlign::center);
  UiKit::outline(*label);
  label->set_name("Floater");
  label->set_scale({scale, scale});
  // Runs at the plain speed setting, not at _pace(), so a rush doesn't shorten floaters.
  std::shared_ptr<Tween> rise = label->create_tween(Sound::speed());
  rise->set_parallel();
  rise->tween_property(*label, &Control::position, &Control::set_position, at + Vec2{0, -14}, 0.55)
      .set_trans(Trans::quad)
      .set_ease(Ease::out);
  // The fade starts at 0.45 and ends at 0.70, overlapping the last 0.1 of the climb.
  rise->tween_property(*label, &Control::modulate, &Control::set_modulate, WHITE.with_alpha(0), 0.25).set_delay(0.45);
  // The chained step waits for both parallel ones. It holds a NodeRef because the label may be
  // gone by then.
  rise->chain().tween_callback([ref = NodeRef<Label>(label)] {
    if (ref.exists()) ref->queue_free();
  });
}

// Jumps to the colour and eases back to plain white, not to the tint the node had before, so a
// lasting tint is lost. A null node is accepted, which lets callers pass a reference's get()
// unchecked.
void BattleScreen::_flash(Control* node, const Color& color) {
  if (!node || node->is_being_freed() || !node->is_inside_tree()) return;
  node->set_modulate(color);
  node->create_tween()->tween_property(*node, &Control::modulate, &Control::set_modulate, WHITE, 0.28);
}

void BattleScreen::_shake(float strength) {
  if (!_layer.alive() || !_layer->is_inside_tree()) return;
  Control& board = *_layer.get();
  std::shared_ptr<Tween> shake = board.create_tween();
  // The targets are absolute positions, and the last is the origin, so the board ends in place
  // even if another shake began midway. Strength 2 visits (2, 0), (-2, 1), (1, -1) and (0, 0) in
  // 0.16 seconds.
  for (Vec2 to : {Vec2{strength, 0}, Vec2{-strength, strength * 0.5f}, Vec2{strength * 0.5f, -strength * 0.5f}, Vec2{}})
    shake->tween_property(board, &Control::position, &Control::set_position, to, 0.04);
}

void BattleScreen::_sparks(Vec2 at, const Color& color, int amount, float fall, Control* layer) {
  // Without a layer of its own the burst goes on the effects layer. The emitter frees itself when
  // finished, so no reference is kept.
  Control* parent = layer ? layer : _fx.get();
  if (!parent || !parent->is_inside_tree()) return;
  ParticleSettings s;
  s.amount = amount;
  s.lifetime = 0.6;
  s.one_shot = true;
  s.explosiveness = 1.0;
  s.spread_degrees = 180;
  s.gravity = {0, fall};
  s.speed_min = 30;
  s.speed_max = 80;
  s.size_min = 2;
  s.size_max = 3;
  s.color = color;
  auto* burst = parent->make_child<ParticleEmitter>(s, "Sparks");
  burst->set_position(at);
  burst->set_mouse_filter(MouseFilter::ignore);
  burst->set_free_when_finished(true);
}

namespace {

// The bar's two lines, wrapped to its width in either language. Both fit when they take two
// lines between them; otherwise the second line (what the player should know or do now) takes
// the whole bar, so that it is read whole without scrolling. The shown words live in the
// labels' "words" tags, so that rewriting the second line lays the bar out again.
void _lay_bar(Label* first, Label* second, const Rect2& bar) {
  // The 8 matches the 4-px inset that _draw_bar_text gives the labels on each side.
  const int wrap_width = static_cast<int>(bar.w) - 8 - UiKit::HANG;
  auto lines_of = [wrap_width](Label* label) {
    const std::string words = label ? json::as_str(label->tag("words")) : "";
    return words.empty() ? std::vector<std::string>{} : split_lines(UiKit::wrap_lines(words, wrap_width, true));
  };
  std::vector<std::string> top = lines_of(first), under = lines_of(second);
  // One line over one line keeps both, but one over two makes three, so the first gives way. With
  // no second text, the first may fill both lines.
  if (!under.empty() && top.size() + under.size() > 2) top.clear();
  if (top.size() > 2) top.resize(2);
  if (under.size() > 2) under.resize(2);
  const size_t count = top.size() + under.size();
  // Lines 17 apart inside the frame's 2-px edge; a single line sits in the middle.
  float y = count == 1 ? bar.y + std::floor((bar.h - UiKit::LINE_HEIGHT) / 2) : bar.y + 1;
  // Captures y by reference, so the second label starts where the first one's lines end. A label
  // without lines is hidden and takes no height.
  auto place = [&y](Label* label, const std::vector<std::string>& lines) {
    if (!label) return;
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    label->set_text(text);
    label->set_visible(!lines.empty());
    const float h = static_cast<float>(lines.size()) * UiKit::LINE_HEIGHT;
    label->set_custom_minimum_size({0, 0});
    label->set_rect({label->position().x, y, label->size().x, std::max(h, static_cast<float>(UiKit::LINE_HEIGHT))});
    y += h;
  };
  place(first, top);
  place(second, under);
}

}  // namespace

void BattleScreen::_draw_bar_text(const Rect2& bar, const std::string& first, const Color& first_ink,
                                  const std::string& second, const Color& second_ink) {
  if (!_layer.alive()) return;
  Control& board = *_layer.get();
  Label* labels[2] = {nullptr, nullptr};
  const std::pair<const std::string*, Color> parts[2] = {{&first, first_ink}, {&second, second_ink}};
  // Both labels are made even for empty words, since _set_bar_line finds them by name later and
  // either may gain text then.
  for (int i = 0; i < 2; ++i) {
    Label* line = UiKit::shown_label(board, {bar.x + 4, bar.y, bar.w - 8, UiKit::LINE_HEIGHT}, "", parts[i].second,
                                     HAlign::center);
    line->set_name(i == 0 ? "BarFirst" : "BarSecond");
    // The bar's rectangle travels with each label, so a later rewrite can lay the bar out without
    // being given it again.
    line->set_tag("bar", Json::array({bar.x, bar.y, bar.w, bar.h}));
    line->set_tag("words", UiKit::plain(GameText::display(*parts[i].first)));
    labels[i] = line;
  }
  _lay_bar(labels[0], labels[1], bar);
  _bar_label = labels[1];
}

// Rewrites the tag, then lays out both lines afresh from their full words. A first line that had
// been dropped can thus return when the second shrinks from two lines to one.
void BattleScreen::_set_bar_line(Label* label, const std::string& text) {
  if (!label) return;
  label->set_tag("words", UiKit::plain(GameText::display(text)));
  // A label that doesn't belong to a bar, or has lost its board, simply shows the words unwrapped.
  if (!label->has_tag("bar") || !_layer.alive()) {
    label->set_text(json::as_str(label->tag("words")));
    return;
  }
  const Json& at = label->tag("bar");
  auto edge = [&at](size_t i) { return static_cast<float>(json::as_num(at.at(i))); };
  const Rect2 bar(edge(0), edge(1), edge(2), edge(3));
  _lay_bar(_layer->find_as<Label>("BarFirst", false), _layer->find_as<Label>("BarSecond", false), bar);
}

// An empty card id means the card is let down: it takes the given y and the ordinary z. A named
// card is raised one step in z, so its neighbours don't cover it, and its details are shown.
void BattleScreen::_hover_card(NodeRef<Button> node, const std::string& card_id, float y) {
  if (!node.alive()) return;
  node->set_position({node->position().x, y});
  node->set_z_index(card_id.empty() ? 0 : 1);
  if (!card_id.empty()) _show_info(_card_info(card_id));
}
