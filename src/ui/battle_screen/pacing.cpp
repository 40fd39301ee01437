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
#include "ui/sound.h"
#include "ui/text_layout.h"
#include "ui/widgets.h"

double BattleScreen::_pace() const { return Sound::speed() * (_rush ? 3.0 : 1.0); }

std::shared_ptr<Tween> BattleScreen::_tween() { return create_tween(_pace()); }

Tween::Wait BattleScreen::_playback_completion(std::shared_ptr<Tween> source) {
  return wait_for(std::move(source), &_playback_waits);
}

Timer::Wait BattleScreen::_playback_completion(std::shared_ptr<Timer> source) {
  return wait_for(std::move(source), &_playback_waits);
}

Tween::Wait BattleScreen::_wait(double seconds) {
  std::shared_ptr<Tween> tween = _tween();
  tween->tween_interval(seconds);
  return _playback_completion(std::move(tween));
}

Tween::Wait BattleScreen::_wait_real(double seconds) { return _wait(seconds * _pace()); }

Task<> BattleScreen::_hit_stop(double seconds) {
  if (instant || _rush || !_on_display()) co_return;
  ++_holds;
  tree()->set_time_scale(STOP_SCALE);
  TimerOptions real;
  real.real_time = true;
  real.while_paused = true;
  co_await _playback_completion(create_timer(seconds / std::max(1.0, Sound::speed()), real));
  if (_leaving_battle) co_return;
  _holds = std::max(0, _holds - 1);
  if (_holds == 0) tree()->set_time_scale(1.0);
}

void BattleScreen::_run(Task<> task) {
  if (!task.done() && tree()) tree()->run_detached(*this, std::move(task));
}

void BattleScreen::_release_waits() {
  _playback_waits.release_all();
  if (_holds > 0) {
    _holds = 0;
    if (tree()) tree()->set_time_scale(1.0);
  }
}

Rect2 BattleScreen::_rect_of(int uid) const {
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
  if (GameText::is_english()) size.x = std::max(size.x, static_cast<float>(UiKit::text_width(shown) + 4));
  const float scale = static_cast<float>(times);
  const Vec2 centre = rect.center();
  Vec2 at{std::round(centre.x - size.x * scale / 2), std::round(centre.y - size.y * scale / 2 - lift)};
  at.y = std::max(at.y, 16.0f);
  Label* label = UiKit::shown_label(*_fx.get(), Rect2(at, size), shown, color, HAlign::center);
  UiKit::outline(*label);
  label->set_name("Floater");
  label->set_scale({scale, scale});
  std::shared_ptr<Tween> rise = label->create_tween(Sound::speed());
  rise->set_parallel();
  rise->tween_property(*label, &Control::position, &Control::set_position, at + Vec2{0, -14}, 0.55)
      .set_trans(Trans::quad)
      .set_ease(Ease::out);
  rise->tween_property(*label, &Control::modulate, &Control::set_modulate, WHITE.with_alpha(0), 0.25).set_delay(0.45);
  rise->chain().tween_callback([ref = NodeRef<Label>(label)] {
    if (ref.exists()) ref->queue_free();
  });
}

void BattleScreen::_flash(Control* node, const Color& color) {
  if (!node || node->is_being_freed() || !node->is_inside_tree()) return;
  node->set_modulate(color);
  node->create_tween()->tween_property(*node, &Control::modulate, &Control::set_modulate, WHITE, 0.28);
}

void BattleScreen::_shake(float strength) {
  if (!_layer.alive() || !_layer->is_inside_tree()) return;
  Control& board = *_layer.get();
  std::shared_ptr<Tween> shake = board.create_tween();
  for (Vec2 to : {Vec2{strength, 0}, Vec2{-strength, strength * 0.5f}, Vec2{strength * 0.5f, -strength * 0.5f}, Vec2{}})
    shake->tween_property(board, &Control::position, &Control::set_position, to, 0.04);
}

void BattleScreen::_sparks(Vec2 at, const Color& color, int amount, float fall, Control* layer) {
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

void BattleScreen::_draw_bar_text(const Rect2& bar, const std::string& first, const Color& first_ink,
                                  const std::string& second, const Color& second_ink) {
  if (!_layer.alive()) return;
  Control& board = *_layer.get();
  const float width = bar.w - 8;
  if (!GameText::is_english()) {
    const float first_y = second.empty() ? bar.y + std::floor((34 - 17) / 2.0f) : bar.y + 1;
    Label* top = UiKit::shown_label(board, {bar.x + 4, first_y, width, 17}, "", first_ink, HAlign::center);
    top->set_name("BarFirst");
    _set_bar_line(top, first);
    Label* under = UiKit::shown_label(board, {bar.x + 4, bar.y + 18, width, 17}, "", second_ink, HAlign::center);
    under->set_name("BarSecond");
    _set_bar_line(under, second);
    _bar_label = under;
    return;
  }
  auto* scroll = board.make_child<ScrollBox>("BattleBarScroll");
  scroll->set_rect({bar.x + 4, bar.y, width, bar.h});
  scroll->set_mouse_filter(MouseFilter::pass);
  scroll->add_to_group(UiKit::SCROLLABLE_GROUP);
  auto* lines = scroll->make_child<Column>("BarLines", 0);
  lines->set_mouse_filter(MouseFilter::ignore);
  lines->set_size({width, 0});
  const int wrap_width = static_cast<int>(width - scroll->bar_width() - 2);
  Label* labels[2] = {nullptr, nullptr};
  const std::pair<const std::string*, Color> parts[2] = {{&first, first_ink}, {&second, second_ink}};
  for (int i = 0; i < 2; ++i) {
    Label* line = lines->make_child<Label>(i == 0 ? "BarFirst" : "BarSecond");
    line->set_mouse_filter(MouseFilter::ignore);
    line->set_h_align(HAlign::center);
    line->set_font_color(parts[i].second);
    line->set_tag("wrap_width", wrap_width);
    _set_bar_line(line, *parts[i].first);
    labels[i] = line;
  }
  lines->arrange();
  _bar_label = labels[1];
}

void BattleScreen::_set_bar_line(Label* label, const std::string& text) {
  if (!label) return;
  if (label->has_tag("wrap_width")) {
    const std::string wrapped =
        text.empty() ? "" : UiKit::wrap(text, static_cast<int>(json::as_int(label->tag("wrap_width"))));
    label->set_text(wrapped);
    label->set_visible(!wrapped.empty());
    const int lines = wrapped.empty() ? 0 : 1 + static_cast<int>(std::count(wrapped.begin(), wrapped.end(), '\n'));
    label->set_custom_minimum_size({0, static_cast<float>(lines * UiKit::LINE_HEIGHT)});
    return;
  }
  label->set_text(UiKit::plain(GameText::display(text)));
}

void BattleScreen::_hover_card(NodeRef<Button> node, const std::string& card_id, float y) {
  if (!node.alive()) return;
  node->set_position({node->position().x, y});
  node->set_z_index(card_id.empty() ? 0 : 1);
  if (!card_id.empty()) _show_info(_card_info(card_id));
}
