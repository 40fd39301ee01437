// Shows of the event player: the dice strip, banners, the seven-star notice and the kind looks;
// the strikes (melee, smash, shot, lance, the duel clash), burning and the elemental looks, the
// breaking of a fallen token, the flight and opening of a played card, the hp patch, the joint
// attack and the momentum gauge.
#include <algorithm>
#include <cmath>

#include "core/content/content.h"
#include "i18n/game_text.h"
#include "platform/base/rng.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/scene_tree.h"
#include "platform/gfx/texture.h"
#include "ui/battle_screen/await_show.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/layout.h"
#include "ui/cut_in.h"
#include "ui/fx.h"
#include "ui/sound.h"
#include "ui/text_layout.h"
#include "ui/widgets.h"
#include "vfx/vfx.h"

using namespace battle_layout;

namespace {

// One row per ailment name, looked up by _ailment_fx through _look. Rows that stop at the sound
// name leave the trailing numbers at their defaults, so a new row needs those numbers only when
// its strip stands off the body's centre or its look shakes the screen.
constexpr std::array<LookRow, 5> AILMENT_FX = {{
    {"frozen", "px_frost", "", "shards", 0xbfe8ff, "freeze"},
    {"paralyzed", "px_zap", "", "bolts", 0xd6c2ff, "zap", 0, 1.5f},
    {"bleeding", "px_claw", "", "drops", 0xe0303a, "bleed"},
    {"fractured", "px_crack", "", "chips", 0xc08a3a, "crack", 13, 2},
    {"disarrayed", "px_gale", "", "swirl", 0x5fd8c6, "scatter"},
}};

constexpr Color GOLD_ORANGE{1.0f, 0.72f, 0.3f, 1};
constexpr Color DIE_RED{1.0f, 0.45f, 0.42f, 1};
constexpr Color ORANGE = UiKit::rgb(0xffa040);
constexpr Color GOLD_FLASH{1.6f, 1.35f, 0.7f, 1};
constexpr Color VIOLET = UiKit::rgb(0xb48cff);
constexpr Color LANCE_GOLD = UiKit::rgb(0xffd24a);
// The box that _body_at falls back on when no drawn unit lies under the point.
constexpr float SLOT_W = 88, SLOT_H = 50;

// Both the id and the Chinese text go to GameText, which picks and fills the wording; the
// arguments must match the placeholders in the text, in order.
std::string _say(std::string_view id, std::string_view chinese, const FmtArgs& args = {}) {
  return GameText::format_id(id, chinese, args);
}

// The unit direction from a to b, and the distance; (0, 0) under 1 px.
std::pair<Vec2, float> _heading(Vec2 from, Vec2 to) {
  const Vec2 d = to - from;
  const float length = d.length();
  // Written as a negated comparison so that a NaN length is turned away as well; a plain length <
  // 1 would let it through to the division. Callers treat a distance below 1 as having no
  // direction.
  if (!(length >= 1)) return {Vec2{}, 0};
  return {d / length, length};
}

Vec2 _rounded(Vec2 v) { return {std::round(v.x), std::round(v.y)}; }

}  // namespace

// ---- banner and dice --------------------------------------------------------------------------

Task<> BattleScreen::_banner(std::string text, Color color, double hold) {
  // The strip is built inside the dice band, faded and slid in, held, faded out and then freed.
  // The text is taken by value because the coroutine goes on after the caller's expression has
  // ended.
  if (!_fx.alive() || !_on_display()) co_return;
  const Rect2 band = LAYOUT.dice;
  Panel* strip = UiKit::frame(*_fx.get(), band, "teal_thin");
  strip->set_name("Banner");
  strip->set_mouse_filter(MouseFilter::ignore);
  const std::string shown = GameText::display(text);
  // The big lettering is drawn at twice the normal size, hence the doubled width. An English text
  // of 150 px needs 300 px, and when that exceeds the band less its margins the text is shown at
  // normal size, wrapped at 260 px.
  if (GameText::is_english() && 2 * UiKit::text_width(shown) > band.w - 8) {
    Label* words = UiKit::shown_label(*strip, {4, 0, band.w - 8, band.h}, UiKit::wrap(shown, 260), color,
                                      HAlign::center, VAlign::center);
    words->set_name("BannerText");
  } else {
    UiKit::outline(*UiKit::big(*strip, {0, 0, band.w, band.h}, shown, color, 2)).set_name("BannerText");
  }
  // The strip starts transparent and 24 px left of its place, so both tweens below have a distance
  // to cover.
  strip->set_modulate(WHITE.with_alpha(0));
  strip->set_position(band.position() + Vec2{-24, 0});
  NodeRef<Panel> ref(strip);
  std::shared_ptr<Tween> show = _tween();
  // Parallel mode runs the fade and the slide together; each chain() then starts a step that waits
  // for the one before. The show lasts 0.12 + hold + 0.12 in tween time.
  show->set_parallel();
  show->tween_property(*strip, &Control::modulate, &Control::set_modulate, WHITE, 0.1);
  show->tween_property(*strip, &Control::position, &Control::set_position, band.position(), 0.12)
      .set_trans(Trans::quad)
      .set_ease(Ease::out);
  show->chain().tween_interval(hold);
  show->chain().tween_property(*strip, &Control::modulate, &Control::set_modulate, WHITE.with_alpha(0), 0.12);
  AWAIT_SHOW(_playback_completion(show));
  // The strip may have been freed during the wait, so it is reached through the reference and not
  // the raw pointer.
  if (ref.exists()) ref->queue_free();
}

// Works in three stages: the groups are read and measured, the dice are laid out and tumbled with
// random faces, then the real values, the tail and the verdict are written. Each group is an
// object with a "rolls" array and the "value" that counted; a groups argument that is no array is
// treated as empty.
Task<> BattleScreen::_roll_dice(std::string caption, Json groups, std::string tail, std::string verdict,
                                Color verdict_color) {
  if (!_fx.alive() || !_on_display()) co_return;
  const Rect2 band = LAYOUT.dice;
  if (!groups.is_array()) groups = Json::array();
  // The rolls of each group, and which one is kept (-1 when its value is not among them).
  struct Group {
    std::vector<int> rolls;
    int kept = -1;
  };
  std::vector<Group> sets;
  int count = 0;
  for (const Json& g : groups) {
    Group set;
    for (const Json& roll : json::arr(g, "rolls"))
      if (roll.is_number()) set.rolls.push_back(static_cast<int>(json::as_int(roll)));
    const Json* value = json::find(g, "value");
    // Only the first die equal to the value is kept, so a pair of equal rolls still dims one of
    // them. Rolls 17 and 4 with value 17 give kept = 0; a value found on no die leaves -1 and the
    // whole group is dimmed.
    if (value && value->is_number())
      for (size_t i = 0; i < set.rolls.size(); ++i)
        if (set.rolls[i] == json::as_int(*value)) {
          set.kept = static_cast<int>(i);
          break;
        }
    count += static_cast<int>(set.rolls.size());
    sets.push_back(std::move(set));
  }
  const int gaps = std::max(0, static_cast<int>(sets.size()) - 1);
  // The width left for the caption beside the dice: 33 px per die and 6 px between groups. Three
  // dice in two groups take 99 + 6, so the room is the band less 117. This must agree with the
  // steps of x in the placing loop; the caption then ends 4 px before the leftmost die.
  const float room = band.w - 12 - 33.0f * static_cast<float>(count) - 6.0f * static_cast<float>(gaps);
  std::string shown = GameText::display(caption);
  if (GameText::is_english() && UiKit::text_width(shown) > room) {
    // A long English caption drops the part between the colon and the "vs": "Attack: Left vs
    // Right" becomes "Attack vs Right". A caption lacking either mark is left as it is.
    const size_t colon = shown.find(": "), versus = shown.find(" vs ");
    if (colon != std::string::npos && versus != std::string::npos)
      shown = shown.substr(0, colon) + " vs " + shown.substr(versus + 4);
  }
  Panel* strip = UiKit::frame(*_fx.get(), band, "teal_thin");
  strip->set_name("DiceStrip");
  strip->set_mouse_filter(MouseFilter::ignore);
  NodeRef<Panel> ref(strip);
  UiKit::shown_label(*strip, {5, 1, room, 17}, shown, UiKit::TEXT)->set_name("DiceCaption");
  // The tail and the verdict share this line, one from the left and one from the right. Both stay
  // empty until the dice have settled, so the outcome is not shown during the tumble.
  NodeRef<Label> tail_label = UiKit::shown_label(*strip, {5, 18, room, 17}, "", UiKit::DIM);
  tail_label->set_name("DiceTail");
  NodeRef<Label> verdict_label = UiKit::shown_label(*strip, {5, 18, room, 17}, "", verdict_color, HAlign::right);
  verdict_label->set_name("DiceVerdict");

  // The dice, placed from the right end leftward.
  struct Placed {
    DieFace face;
    int value = 0;
    bool kept = false;
    // Kept in canvas coordinates because the sparks, glows and floaters are placed on the effect
    // layer or the screen, not inside the strip.
    Vec2 at;  // canvas corner
  };
  std::vector<Placed> placed;
  // Each die is 32 px wide on a 33 px step, which leaves 1 px between neighbours. The first one
  // placed is the last roll of the last group, at band.w - 36.
  float x = band.w - 3;
  for (int g = static_cast<int>(sets.size()) - 1; g >= 0; --g) {
    const Group& set = sets[static_cast<size_t>(g)];
    for (int r = static_cast<int>(set.rolls.size()) - 1; r >= 0; --r) {
      x -= 33;
      Control* die = strip->make_child<Control>("Die");
      die->set_rect({x, 1, 32, 32});
      die->set_pivot({16, 16});
      die->set_mouse_filter(MouseFilter::ignore);
      UiKit::picture(*die, {0, 0, 32, 32}, UiKit::die())->set_name("DiePicture");
      Label* number = UiKit::shown_label(*die, {0, 8, 32, 17}, "", UiKit::INK, HAlign::center);
      number->set_name("DieNumber");
      // The face starts with step -1, which no tumble step equals, so the first call of _tumble
      // already puts a number on it.
      placed.push_back(
          {{die, number, -1}, set.rolls[static_cast<size_t>(r)], r == set.kept, band.position() + Vec2{x, 1}});
    }
    x -= 6;
  }
  // Laid out right to left, the dice are turned round here so that the tumble and the reveal go
  // through them in reading order.
  std::reverse(placed.begin(), placed.end());
  _sound("dice_roll");
  // The list is shared with the tween's callback, because each face must remember its last step
  // from one call to the next and the callback may not depend on this frame.
  auto faces = std::make_shared<std::vector<DieFace>>();
  for (const Placed& p : placed) faces->push_back(p.face);
  std::shared_ptr<Tween> tumble = _tween();
  tumble->tween_method<double>([this, faces](double progress) { _tumble(progress, *faces); }, 0.0, 1.0, 0.32);
  AWAIT_SHOW(_playback_completion(tumble));
  bool high = false, low = false;
  for (const Placed& p : placed) {
    // Any die can have gone during the tumble, so each is checked again before its raw pointer is
    // taken.
    if (!p.face.die.alive()) continue;
    Control* die = p.face.die.get();
    if (p.face.number.alive()) p.face.number->set_text(std::to_string(p.value));
    // The last tumble step leaves the die tilted by up to 0.3 radians; it has to stand straight
    // under its final number.
    die->set_rotation(0);
    die->set_scale({1.2f, 1.2f});
    die->create_tween()->tween_property(*die, &Control::scale, &Control::set_scale, Vec2{1, 1}, 0.12);
    // A dimmed die is done here, so a 20 or a 1 that did not count brings no colour, sparks,
    // floater or special sound.
    if (!p.kept) {
      die->set_modulate(WHITE.with_alpha(0.35f));
      continue;
    }
    const Vec2 centre = p.at + Vec2{16, 16};
    if (p.value == 20) {
      high = true;
      die->set_modulate(GOLD_ORANGE);
      _sparks(centre, UiKit::GOLD);
      Fx::glow(*_fx.get(), centre, UiKit::GOLD, 48, 0.5, _pace());
    } else if (p.value == 1) {
      low = true;
      die->set_modulate(DIE_RED);
    }
    _floater({p.at.x - 8, p.at.y - 30, 48, 32}, std::to_string(p.value),
             p.value == 20  ? UiKit::GOLD
             : p.value == 1 ? UiKit::RED
                            : UiKit::TEXT,
             2);
  }
  // One sound for the whole throw: a kept 20 in any group wins over a kept 1 in another.
  _sound(high ? "dice_high" : low ? "dice_low" : "dice_land");
  if (tail_label.alive()) tail_label->set_text(GameText::display(tail));
  if (verdict_label.alive()) verdict_label->set_text(GameText::display(verdict));
  AWAIT_SHOW(_wait(high ? 0.5 : 0.4));
  if (ref.exists()) ref->queue_free();
}

// Progress is cut into steps so that the faces change at a steady rate whatever the frame rate:
// 0.30 gives floor(2.4) = 2, and a second call at 0.35 is still step 2 and changes nothing. Steps
// run from 0 to 8. The numbers are for show alone; _roll_dice writes the real ones over them.
void BattleScreen::_tumble(double progress, std::vector<DieFace>& dice) {
  const int step = static_cast<int>(std::floor(std::clamp(progress, 0.0, 1.0) * 8));
  Rng& faces = cosmetic_rng();
  for (DieFace& d : dice) {
    if (d.step == step || !d.die.alive()) continue;
    d.step = step;
    if (d.number.alive()) d.number->set_text(std::to_string(faces.range(1, 20)));
    d.die->set_rotation(static_cast<float>(faces.real_range(-0.3, 0.3)));
  }
}

// ---- the seven-star notice --------------------------------------------------------------------

void BattleScreen::_maybe_show_seven_notice() {
  // The notice waits for a quiet moment: our turn, no batch playing, no pending choice, question,
  // drag or dialog. Until then nothing is marked, so a later call can still show it.
  if (_seven_notice_seen || !_my_turn() || _playing || !pending.empty() || !ask.empty() || !drag.empty() ||
      _dialog_open() || !battle.seven_ready(0))
    return;
  // Marked as seen before the display check, so in instant mode, or with the screen not on
  // display, the notice counts as given and is not made up for later.
  _seven_notice_seen = true;
  if (instant || !_fx.alive() || !_on_display()) return;
  const Rect2 band = LAYOUT.dice;
  Panel* strip = UiKit::frame(*_fx.get(), band, "teal_thin");
  strip->set_name("SevenNotice");
  strip->set_mouse_filter(MouseFilter::ignore);
  UiKit::shown_label(*strip, {4, 4, band.w - 8, band.h - 8},
                     _say("G:src/ui/battle_screen:5200:0", "七星连珠，主帅终极技可用！"), UiKit::GOLD, HAlign::center,
                     VAlign::center)
      ->set_name("SevenNoticeText");
  // Remembered so that _hide_seven_notice can hide it early and _finish_seven_notice can free it.
  _seven_notice = strip;
  // The adviser's panel waits under no notice.
  if (_coach_layer.alive()) _coach_layer->hide();
  guide = {};
  // The tween is made on the strip itself and nobody awaits it: the notice fades while play goes
  // on, and its last step calls _finish_seven_notice.
  std::shared_ptr<Tween> fade = strip->create_tween();
  fade->tween_interval(1.8);
  fade->tween_property(*strip, &Control::modulate, &Control::set_modulate, WHITE.with_alpha(0), 0.12);
  fade->tween_callback([this] { _finish_seven_notice(); });
}

// The end of the notice. When the battle is being left it touches nothing, neither the strip nor
// the rest of the screen.
void BattleScreen::_finish_seven_notice() {
  if (_leaving_battle) return;
  if (_seven_notice.exists()) {
    _seven_notice->hide();
    _seven_notice->queue_free();
  }
  // The reference is cleared before the redraw, so _refresh already finds no notice standing.
  _seven_notice.reset();
  // The adviser waited for the notice; a batch under way redraws at its end.
  if (!_playing) _refresh();
}

// Hides the strip only; freeing it and clearing the reference are left to _finish_seven_notice.
void BattleScreen::_hide_seven_notice() {
  if (_seven_notice.alive()) _seven_notice->hide();
}

// ---- looks ------------------------------------------------------------------------------------

void BattleScreen::_strip(std::string_view name, Vec2 at, double pace_times, bool flip_h, bool flip_v, int times) {
  if (!_fx.alive() || !_on_display()) return;
  // The screen's pace is multiplied by pace_times, so the strip follows the general speed and can
  // still differ from the looks around it. Without a strip from Fx::spawn there is nothing to
  // flip.
  SpriteStrip* strip = Fx::spawn(*_fx.get(), name, at, _pace() * pace_times, times);
  if (!strip) return;
  strip->set_flip_h(flip_h);
  strip->set_flip_v(flip_v);
}

// Shows the look of an effect kind at a point. An unknown kind does nothing, not even a sound. The
// factor times scales both the repeats and the glow: 1.5 rounds to 2 repeats with a glow of 99,
// while 0.4 still plays once with a glow of 26.4.
void BattleScreen::_kind_fx(const std::string& kind, Vec2 at, Vec2 toward, double times) {
  const LookRow* row = _look(KIND_FX, kind);
  if (!row || !_fx.alive() || !_on_display()) return;
  // These looks are drawn over a whole body, not at a point, so the body under the point has to be
  // found first.
  if (row->own) {
    _ours_fx(row->strip, _body_at(at));
  } else {
    const Color colour = UiKit::rgb(row->colour);
    _strip(row->strip, at + Vec2{0, row->foot}, 1, false, false, std::max(1, static_cast<int>(std::lround(times))));
    Fx::burst(*_fx.get(), row->burst, at, colour, toward);
    Fx::glow(*_fx.get(), at, colour, 66 * times, 0.5, _pace());
  }
  _sound(row->sound);
}

// Turns a point back into the rect of the unit standing there, passing over units whose node is
// gone. With none under the point, a slot-sized box centred on it is used: (100, 100) gives x 56
// and y 75.
Rect2 BattleScreen::_body_at(Vec2 at) const {
  for (const auto& [uid, node] : _unit_nodes) {
    auto rect = _unit_rects.find(uid);
    if (node.alive() && rect != _unit_rects.end() && rect->second.contains(at)) return rect->second;
  }
  return {at.x - SLOT_W / 2, at.y - SLOT_H / 2, SLOT_W, SLOT_H};
}

void BattleScreen::_ours_fx(std::string_view name, const Rect2& body, bool great) {
  // Counted before the display check, so the number moves on even when nothing is drawn. It is
  // handed to the Vfx calls, which gives looks played one after another different numbers.
  ++_fx_count;
  if (!_fx.alive() || !_on_display()) return;
  Control& fx = *_fx.get();
  const double pace = _pace();
  // A great look has more particles, by half, and for flames and drips also more beats; a mend
  // keeps its length. A name outside these three draws nothing.
  const double much = great ? 1.5 : 1.0;
  if (name == "flames") {
    const int beats = great ? 24 : 16;
    Vfx::flames(fx, body, beats, pace, -1.0, _fx_count);
    Vfx::embers(fx, body, beats, pace, much);
  } else if (name == "drips") {
    Vfx::drips(fx, body, great ? 18 : 14, pace, _fx_count);
    Vfx::spatter(fx, body, pace, much);
  } else if (name == "mend") {
    Vfx::mend(fx, body, pace, _fx_count);
    Vfx::motes(fx, body, pace, much);
  }
}

void BattleScreen::_ailment_fx(std::string_view name, const Rect2& body) {
  const LookRow* row = _look(AILMENT_FX, name);
  if (!row || !_fx.alive() || !_on_display()) return;
  const Color colour = UiKit::rgb(row->colour);
  const Vec2 centre = body.center();
  _sound(row->sound);
  // A row with a foot stands its strip near the ground instead of on the centre: a foot of 13 puts
  // it 18 px above the body's lower edge. The burst and the glow stay on the centre either way.
  const Vec2 at = row->foot > 0 ? Vec2{centre.x, body.bottom() - 5 - row->foot} : centre;
  // Mirrored for bodies left of x = 300, so the same strip serves both parts of the field.
  _strip(row->strip, at, 1.3, centre.x < 300);
  Fx::burst(*_fx.get(), row->burst, centre, colour);
  Fx::glow(*_fx.get(), centre, colour, 60, 0.5, _pace());
  if (row->shake > 0) _shake(row->shake);
}

// Returns at once and waits for nothing, so a caller can set several bodies alight in the same
// moment.
void BattleScreen::_burn(const Rect2& body) {
  _sound("fire", 1.15);
  _ours_fx("flames", body);
}

// Burns a whole row as one band, starting at the first column. It returns after 0.51 of waiting,
// with the shake in between, so two rows called in turn catch fire one after the other.
Task<> BattleScreen::_ignite_row(int index, std::string row) {
  if (!_fx.alive() || !_on_display()) co_return;
  const Rect2 band{LAYOUT.cols[0], LAYOUT.row_y(index, row), 268, 50};
  _sound("fire");
  // The flames are started directly here and not through _ours_fx, so the count has to be advanced
  // by hand.
  ++_fx_count;
  Vfx::flames(*_fx.get(), band, 24, _pace(), band.center().x, _fx_count);
  Vfx::embers(*_fx.get(), band, 24, _pace());
  AWAIT_SHOW(_wait(0.21));
  _shake(2);
  AWAIT_SHOW(_wait(0.3));
}

// ---- strikes ----------------------------------------------------------------------------------

Task<> BattleScreen::_melee(int uid, int side, Rect2 target, std::string tier) {
  // The order is lunge, parry, clang, slash, return. A striker without a token, or one standing on
  // the target's centre, does not move, but the rest still plays at the target.
  if (!_fx.alive() || !_on_display()) co_return;
  const Vec2 to = target.center();
  // Since the direction points at the striker, the lunge subtracts it. With the target at (300,
  // 100) and the striker at (300, 200) it is (0, 1): the blades meet at (300, 127) and the token
  // moves 30 px up. A shorter distance caps both, so neither overshoots.
  const auto [dir, dist] = _heading(to, _centre_of(uid));  // from the target toward the striker
  const Vec2 meeting = _rounded(to + dir * std::min(27.0f, dist));
  const bool graze = tier == "graze", crit = tier == "crit";
  NodeRef<Control> token = _token(uid);
  Vec2 home;
  bool moved = false;
  if (token.alive() && dist >= 1) {
    home = token->position();
    // Raised to be drawn over its neighbours while it moves, and set back to 0 once it is home.
    token->set_z_index(5);
    std::shared_ptr<Tween> lunge = _tween();
    lunge
        ->tween_property(*token.get(), &Control::position, &Control::set_position, home - dir * std::min(30.0f, dist),
                         0.09)
        .set_trans(Trans::quad)
        .set_ease(Ease::in);
    _sound("whoosh", 1.2);
    moved = true;
    AWAIT_SHOW(_playback_completion(lunge));
  }
  _strip("px_parry", meeting);
  AWAIT_SHOW(_wait(0.13));
  _sound("clang", graze ? 1.25 : 1.0);
  // With no direction to follow, the chips fly upward.
  Fx::burst(*_fx.get(), "chips", meeting, UiKit::GOLD, dist >= 1 ? dir : Vec2{0, -1}, graze ? 0.6 : 1.0);
  Fx::glow(*_fx.get(), meeting, UiKit::GOLD, 48, 0.4, _pace());
  AWAIT_SHOW(_wait(0.1));
  // A graze ends at the clang, higher in pitch and with fewer chips. A crit lays a second,
  // mirrored slash over the first, which makes a cross.
  if (!graze) {
    _strip("px_slash", to, 1, false, side == 1);
    if (crit) _strip("px_slash", to, 0.8, true, side == 1);
    _sound("slash");
    Fx::glow(*_fx.get(), to, WHITE, crit ? 96 : 64, 0.4, _pace());
  }
  // The token can fall or be redrawn during the waits, so it is checked again before it is sent
  // home and once more before its depth is reset.
  if (moved && token.alive()) {
    std::shared_ptr<Tween> back = _tween();
    back->tween_property(*token.get(), &Control::position, &Control::set_position, home, 0.13)
        .set_trans(Trans::quad)
        .set_ease(Ease::out);
    AWAIT_SHOW(_playback_completion(back));
    if (token.alive()) token->set_z_index(0);
  }
}

// The heavier relative of _melee: no parry and no tiers, a longer reach of up to 40 px and a
// stronger shake.
Task<> BattleScreen::_smash(int uid, Rect2 target) {
  if (!_fx.alive() || !_on_display()) co_return;
  const Vec2 to = target.center();
  const auto [dir, dist] = _heading(to, _centre_of(uid));
  NodeRef<Control> token = _token(uid);
  Vec2 home;
  const bool moves = token.alive() && dist >= 1;
  if (moves) {
    home = token->position();
    token->set_z_index(5);
    std::shared_ptr<Tween> swing = _tween();
    // The "back" curve eased in first draws the token away from the target, then throws it
    // forward, so the wind-up needs no step of its own.
    swing
        ->tween_property(*token.get(), &Control::position, &Control::set_position, home - dir * std::min(40.0f, dist),
                         0.11)
        .set_trans(Trans::back)
        .set_ease(Ease::in);
    AWAIT_SHOW(_playback_completion(swing));
  }
  _sound("thud");
  _strip("px_blunt", to);
  _strip("px_rally", to);
  Fx::burst(*_fx.get(), "chips", to, UiKit::GOLD, dist >= 1 ? dir : Vec2{0, -1});
  Fx::glow(*_fx.get(), to, WHITE, 96, 0.4, _pace());
  _shake(4);
  AWAIT_SHOW(_wait(0.16));
  if (moves && token.alive()) {
    std::shared_ptr<Tween> back = _tween();
    back->tween_property(*token.get(), &Control::position, &Control::set_position, home, 0.14)
        .set_trans(Trans::quad)
        .set_ease(Ease::out);
    AWAIT_SHOW(_playback_completion(back));
    if (token.alive()) token->set_z_index(0);
  }
}

// Flies a missile between two points and awaits its impact. Points less than 1 px apart give no
// direction, so nothing is shown or heard. A shooter of 0 means that no token leans.
Task<> BattleScreen::_shoot(Vec2 from, Vec2 to, std::string tier, std::string strip, Color tint, int shooter) {
  const auto [dir, dist] = _heading(from, to);
  if (dist < 1 || !_fx.alive() || !_on_display()) co_return;
  const bool graze = tier == "graze", crit = tier == "crit";
  if (Control* token = shooter ? _token(shooter) : nullptr) {
    const Vec2 home = token->position();
    // The 5 px recoil runs beside the flight and is not awaited; its two steps follow each other
    // and end at the token's starting position.
    std::shared_ptr<Tween> lean = _tween();
    lean->tween_property(*token, &Control::position, &Control::set_position, home - dir * 5.0f, 0.07);
    lean->tween_property(*token, &Control::position, &Control::set_position, home, 0.12);
  }
  _sound("bow");
  // An arrow is a still picture and must be turned to its course; other strips are spawned as
  // animations without a turn.
  SpriteStrip* made = strip == "arrow" ? Fx::still(*_fx.get(), "arrow", Fx::heading(to - from), from)
                                       : Fx::spawn(*_fx.get(), strip, from, _pace());
  if (!made) co_return;
  NodeRef<SpriteStrip> missile(made);
  made->set_modulate(tint);
  std::shared_ptr<Tween> flight = _tween();
  // Flight time follows the distance within limits: 124 px takes 0.2, anything under about 74 px
  // takes 0.12 and anything over 186 px takes 0.3.
  flight->tween_property(*made, &Control::position, &Control::set_position, to,
                         std::clamp(static_cast<double>(dist) / 620, 0.12, 0.3));
  AWAIT_SHOW(_playback_completion(flight));
  _sound("arrow_hit", graze ? 1.4 : 1.0);
  _strip("px_spark", to);
  // The streaks are thrown back toward the shooter, against the flight.
  Fx::burst(*_fx.get(), "streaks", to, WHITE, dir * -1.0f, graze ? 0.5 : 1.0);
  Fx::glow(*_fx.get(), to, WHITE, crit ? 92 : 60, 0.4, _pace());
  if (graze && missile.alive()) {
    // The flight direction turned by a quarter: a shot going right, (1, 0), gives (0, 1), so a
    // grazing missile slides 26 px on and 12 px down while it fades.
    const Vec2 aside{-dir.y, dir.x};
    std::shared_ptr<Tween> glance = _tween();
    glance->set_parallel();
    glance->tween_property(*missile.get(), &Control::position, &Control::set_position, to + dir * 26.0f + aside * 12.0f,
                           0.12);
    glance->tween_property(*missile.get(), &Control::modulate, &Control::set_modulate, tint.with_alpha(0), 0.12);
    AWAIT_SHOW(_playback_completion(glance));
  } else {
    AWAIT_SHOW(_wait(0.07));
  }
  if (missile.exists()) missile->queue_free();
}

Task<> BattleScreen::_lance(Vec2 from, Vec2 to) {
  const auto [dir, dist] = _heading(from, to);
  if (dist < 1 || !_fx.alive() || !_on_display()) co_return;
  // The thrust runs 56 px past the target, so that the line is seen to go through it.
  const Vec2 end = to + dir * 56.0f;
  auto* line = _fx->make_child<Control>("Lance");
  // The node covers the whole canvas, so the line can be drawn with the same coordinates as from
  // and to.
  line->set_rect({0, 0, 640, 360});
  line->set_mouse_filter(MouseFilter::ignore);
  // The tween writes the tip and the draw routine reads it. Shared ownership keeps it valid for
  // the node, which can outlast this coroutine.
  auto tip = std::make_shared<Vec2>(from);
  line->set_draw_routine([from, tip](Control&, Canvas& canvas) {
    canvas.line(from, *tip, LANCE_GOLD, 7);
    canvas.line(from, *tip, WHITE, 3);
  });
  NodeRef<Control> ref(line);
  _sound("slash", 0.8);
  std::shared_ptr<Tween> thrust = _tween();
  thrust->tween_method<Vec2>([tip](Vec2 at) { *tip = at; }, from, end, 0.12);
  AWAIT_SHOW(_playback_completion(thrust));
  Fx::burst(*_fx.get(), "streaks", end, UiKit::GOLD, dir);
  Fx::glow(*_fx.get(), to, UiKit::GOLD, 64, 0.4, _pace());
  Fx::glow(*_fx.get(), end, UiKit::GOLD, 48, 0.4, _pace());
  if (ref.alive()) {
    std::shared_ptr<Tween> fade = _tween();
    fade->tween_property(*line, &Control::modulate, &Control::set_modulate, WHITE.with_alpha(0), 0.22);
    // The fade takes 0.22 but only 0.1 is awaited below, so the line frees itself at the end of
    // the fade while the next show is already running.
    fade->tween_callback([ref] {
      if (ref.exists()) ref->queue_free();
    });
  }
  AWAIT_SHOW(_wait(0.1));
}

// A move pierces as soon as one of its ops is aimed at "column"; a move without ops does not.
bool BattleScreen::_pierces(const Json& move) const {
  for (const Json& op : json::arr(move, "ops"))
    if (json::str(op, "to") == "column") return true;
  return false;
}

// Needs exactly two duelists in _duel. Both close in on the middle between them, clash, and go
// back. A winner of 0 or 1 is a position in _duel and the slash falls on the other one; any other
// value means no slash.
Task<> BattleScreen::_duel_clash(int winner) {
  if (_duel.size() != 2 || !_fx.alive() || !_on_display()) co_return;
  const Vec2 middle = _rounded((_centre_of(_duel[0]) + _centre_of(_duel[1])) / 2);
  struct Moved {
    NodeRef<Control> token;
    Vec2 home;
  };
  std::vector<Moved> moved;
  std::shared_ptr<Tween> close = _tween();
  close->set_parallel();
  for (int uid : _duel) {
    Control* token = _token(uid);
    const auto [dir, dist] = _heading(_centre_of(uid), middle);
    // A duelist without a token, or already at the middle, is left out of the list and so is not
    // sent back later either.
    if (!token || dist < 1) continue;
    moved.push_back({token, token->position()});
    token->set_z_index(5);
    close->tween_property(*token, &Control::position, &Control::set_position,
                          token->position() + dir * std::min(22.0f, dist), 0.1);
  }
  // With nobody to move, the interval gives the tween something to run, and the clash keeps its
  // timing. The way back does the same.
  if (moved.empty()) close->tween_interval(0.1);
  AWAIT_SHOW(_playback_completion(close));
  _strip("px_parry", middle);
  AWAIT_SHOW(_wait(0.13));
  _sound("clang");
  Fx::burst(*_fx.get(), "chips", middle, UiKit::GOLD);
  Fx::glow(*_fx.get(), middle, UiKit::GOLD, 80, 0.4, _pace());
  _shake(2);
  AWAIT_SHOW(_wait(0.12));
  if (winner == 0 || winner == 1) {
    _strip("px_slash", _centre_of(_duel[static_cast<size_t>(1 - winner)]));
    _sound("slash");
  }
  std::shared_ptr<Tween> back = _tween();
  back->set_parallel();
  bool any = false;
  for (const Moved& m : moved)
    if (m.token.alive()) {
      back->tween_property(*m.token.get(), &Control::position, &Control::set_position, m.home, 0.12);
      any = true;
    }
  if (!any) back->tween_interval(0.12);
  AWAIT_SHOW(_playback_completion(back));
  for (const Moved& m : moved)
    if (m.token.alive()) m.token->set_z_index(0);
}

// ---- a fallen token ---------------------------------------------------------------------------

Task<TextureHandle> BattleScreen::_snapshot(Rect2 rect) {
  // Takes a picture of part of the screen, or returns null when there is nothing to capture or no
  // point in it; callers need another way to go on.
  Renderer* renderer = Renderer::current();
  if (!renderer || instant || !tree() || !_fx.alive()) co_return nullptr;
  const Rect2 screen{0, 0, 640, 360};
  if (!screen.intersects(rect)) co_return nullptr;
  // The effect layer is hidden for one frame so that floaters and sparks do not end up in the
  // picture. The capture must come after that frame, since the renderer still holds the old one
  // until then.
  _fx->hide();
  co_await tree()->next_frame(&_playback_waits);
  if (_leaving_battle) co_return nullptr;
  if (_fx.alive()) _fx->show();
  // Clipped to the canvas, so a token partly outside yields only its visible part.
  Image picture = renderer->capture(rect.intersection(screen));
  if (picture.empty()) co_return nullptr;
  co_return Texture::from_image(std::move(picture));
}

// The picture has to be taken while the token is still visible; only then is the token hidden and
// the torn copy played in its place.
Task<> BattleScreen::_break_piece(int uid, Rect2 rect) {
  _sound("rend");
  if (!_token(uid)) co_return;
  std::optional<TextureHandle> picture = co_await _snapshot(rect);
  if (_leaving_battle) co_return;
  // Looked up anew, because the token may have been removed during the frame that the snapshot
  // waits for.
  Control* token = _token(uid);
  if (!token) co_return;
  // Covers both an unfinished snapshot and one that returned null: the token then fades out
  // instead of tearing.
  if (!picture || !*picture) {
    std::shared_ptr<Tween> fade = _tween();
    fade->tween_property(*token, &Control::modulate, &Control::set_modulate, WHITE.with_alpha(0), 0.26);
    AWAIT_SHOW(_playback_completion(fade));
    co_return;
  }
  token->hide();
  // The seed comes from the place alone, so a token at (10, 20) is always torn with seed 90.
  const uint64_t seed = static_cast<uint64_t>(7 * static_cast<int64_t>(rect.x) + static_cast<int64_t>(rect.y));
  const double length = Fx::rend(*_fx.get(), *picture, rect, _pace(), seed);
  // Returns a little before the pieces are done, so the next show overlaps their end.
  AWAIT_SHOW(_wait(0.85 * length));
}

// ---- cards ------------------------------------------------------------------------------------

Task<> BattleScreen::_fly_card(BattleEvent event) {
  if (!_fx.alive() || !_on_display()) co_return;
  const int side = static_cast<int>(json::integer(event, "side"));
  const bool ours = side == 0;
  const std::string card = json::str(event, "card");
  const Vec2 half = LAYOUT.card / 2;
  Vec2 start = _leader_rect(1).center();
  if (ours) {
    auto hand = _card_nodes.find(_uid_of(event, "uid"));
    if (hand != _card_nodes.end() && hand->second.alive()) {
      start = hand->second->global_rect().center();
      // The card in the hand is hidden as soon as its place is known, otherwise it would be seen
      // twice.
      hand->second->hide();
    }
  }
  Button* face = _card_face(*_fx.get(), start - half, card, ours ? UiKit::GOLD : UiKit::RED);
  face->set_name("FlyingCard");
  face->set_mouse_filter(MouseFilter::ignore);
  // Scaling about the middle keeps the card centred on its path; for the same reason half is
  // subtracted wherever a centre is turned into a corner.
  face->set_pivot(half);
  NodeRef<Button> ref(face);
  _show_info(_card_info(card));
  _sound("whoosh");
  std::shared_ptr<Tween> rise = _tween();
  rise->set_parallel();
  rise->tween_property(*face, &Control::position, &Control::set_position, Vec2{320, 124} - half, 0.2)
      .set_trans(Trans::cubic)
      .set_ease(Ease::out);
  rise->tween_property(*face, &Control::scale, &Control::set_scale, Vec2{2, 2}, 0.2)
      .set_trans(Trans::cubic)
      .set_ease(Ease::out);
  AWAIT_SHOW(_playback_completion(rise));
  _sound("card_play");
  // The other side's card is held longer, since the player has yet to read it.
  AWAIT_SHOW(_wait(ours ? 0.3 : 0.65));
  const int target = _uid_of(event, "target");
  const int col = static_cast<int>(json::integer(event, "col", -1));
  const std::string row = json::str(event, "row");
  // Where the card goes, in order of preference: to the target unit, to a field slot given by a
  // column from 0 to 2 and a row, or else 12 px straight up.
  Vec2 corner = Vec2{320, 112} - half;
  if (target != 0)
    corner = _rect_of(target).center() - half;
  else if (col >= 0 && col <= 2 && !row.empty() && LAYOUT.row_y(side, row) > 0)
    corner = {LAYOUT.cols[static_cast<size_t>(col)] + 11, LAYOUT.row_y(side, row) - 12};
  // The raw pointer is used again below, so the card must still be there after the waits.
  if (!ref.alive()) co_return;
  std::shared_ptr<Tween> leave = _tween();
  leave->set_parallel();
  leave->tween_property(*face, &Control::position, &Control::set_position, corner, 0.16)
      .set_trans(Trans::quad)
      .set_ease(Ease::in);
  leave->tween_property(*face, &Control::scale, &Control::set_scale, Vec2{0.6f, 0.6f}, 0.16)
      .set_trans(Trans::quad)
      .set_ease(Ease::in);
  leave->tween_property(*face, &Control::modulate, &Control::set_modulate, WHITE.with_alpha(0), 0.16);
  AWAIT_SHOW(_playback_completion(leave));
  if (ref.exists()) ref->queue_free();
}

void BattleScreen::_patch_hp(Label* label, int hp, bool hurt) {
  if (!label || label->is_being_freed()) return;
  // Without a "max" tag the points themselves count as the maximum, so the raised colour cannot
  // appear. With a maximum of 20, -3 points read "0/20" and 23 points read "23/20" in the raised
  // colour. If neither case applies, the label keeps the colour it had.
  const int most = label->has_tag("max") ? static_cast<int>(json::as_int(label->tag("max"), hp)) : hp;
  // A token too narrow for both numbers shows the points left alone.
  label->set_text(label->has_tag("bare")
                      ? std::to_string(std::max(0, hp))
                      : _say("G:src/ui/battle_screen:5201:0:fmt", "%d/%d", {int64_t{std::max(0, hp)}, int64_t{most}}));
  if (hp > most)
    label->set_font_color(UiKit::RAISED);
  else if (hurt)
    label->set_font_color(UiKit::CINNABAR);
}

Task<> BattleScreen::_card_opening(BattleEvent event) {
  const std::string card = json::str(event, "card");
  const CardDef* def = Content::cards().find(card);
  const int side = static_cast<int>(json::integer(event, "side"));
  const int owner = _uid_of(event, "owner");
  const Rect2 leader = _leader_rect(side);
  Vec2 from{leader.x + 24, leader.y + 25};
  // An owner without a token on the field is treated as absent: the show starts from the leader's
  // panel, and _cast records owner 0.
  const bool owner_drawn = owner != 0 && _token(owner);
  if (owner_drawn) from = _centre_of(owner);
  const std::string kind = def ? def->kind : "";
  const std::string look = def ? def->fx : "";
  // Stored before the first wait, so the origin and look of the card are already known to whatever
  // reads _cast while this show runs.
  _cast = Json{{"kind", kind},
               {"fx", look},
               {"side", side},
               {"from", Json::array({from.x, from.y})},
               {"owner", owner_drawn ? owner : 0}};
  const int target = _uid_of(event, "target");
  const bool aimed = target != 0;
  const Rect2 target_rect = _rect_of(target);
  if (json::boolean(event, "boosted") && def && def->type != "equipment") {
    _sound("banner", 1.2);
    if (Control* token = owner_drawn ? _token(owner) : nullptr) {
      _flash(token, GOLD_FLASH);
      Fx::glow(*_fx.get(), from, UiKit::GOLD, 60, 0.5, _pace());
      Fx::burst(*_fx.get(), "motes", from, UiKit::GOLD);
      const std::string hero_id = json::str(def->raw, "hero");
      const HeroDef* hero = Content::heroes().find(hero_id);
      _floater(_rect_of(owner), _say("G:src/ui/battle_screen:5202:0", "%s·加倍", {hero ? hero->name : hero_id}),
               UiKit::GOLD, 1, 18);
    }
    AWAIT_SHOW(_wait(0.3));
  }
  const std::string row = json::str(event, "row");
  if (look == "fire") {
    // Fire on the whole enemy field takes the back row first, then the front; each row is awaited.
    if (def && json::str(def->raw, "target") == "enemy_field") {
      AWAIT_SHOW(_ignite_row(1 - side, "back"));
      AWAIT_SHOW(_ignite_row(1 - side, "front"));
    } else if (aimed) {
      std::vector<int> burning;
      // When the event carries "fire_targets", that list replaces the single target, even if it is
      // empty; units without a token are passed over.
      if (event.contains("fire_targets")) {
        for (const Json& one : json::arr(event, "fire_targets"))
          if (one.is_number()) burning.push_back(static_cast<int>(json::as_int(one)));
      } else {
        burning.push_back(target);
      }
      for (int one : burning)
        if (_token(one)) _burn(_rect_of(one));
    } else if (row == "front" || row == "back") {
      AWAIT_SHOW(_ignite_row(1 - side, row));
    }
  } else if (look == "snow") {
    if (aimed) {
      // The snow starts 34 px above the target's centre and is sent downward, so it falls onto it.
      Fx::burst(*_fx.get(), "snow", target_rect.center() - Vec2{0, 34}, WHITE, {0, 1});
      _sound("whoosh", 0.7);
    }
  } else if (look == "thunder") {
    _sound("zap", 0.8);
    Fx::glow(*_fx.get(), from, VIOLET, 60, 0.5, _pace());
    if (aimed) {
      Fx::burst(*_fx.get(), "bolts", target_rect.center(), VIOLET);
      Fx::glow(*_fx.get(), target_rect.center(), VIOLET, 64, 0.5, _pace());
      _shake(3);
    }
    AWAIT_SHOW(_wait(0.2));
  } else if (look == "drum") {
    _sound("drums");
    if (aimed) _strip("px_rally", target_rect.center());
    AWAIT_SHOW(_wait(0.25));
  }
  // A support card with no target has nowhere else to show its kind, so the look plays at its
  // origin.
  if (kind == "support" && !aimed) {
    _kind_fx("support", from);
    AWAIT_SHOW(_wait(0.25));
  }
}

// ---- the joint attack and the momentum gauge --------------------------------------------------

Task<> BattleScreen::_unite_in(BattleEvent event) {
  const int lead = _uid_of(event, "unit");
  std::vector<int> partners;
  for (const Json& one : json::arr(event, "with"))
    if (one.is_number()) partners.push_back(static_cast<int>(json::as_int(one)));
  const int target = _uid_of(event, "target");
  auto known_side = _unit_sides.find(lead);
  const int side = known_side != _unit_sides.end() ? known_side->second : 0;
  const Rect2 target_rect = _rect_of(target);
  const std::string name = json::str(event, "name");
  std::vector<std::string> kinds;
  for (const Json& one : json::arr(event, "kinds")) kinds.push_back(json::as_str(one));
  _sound("drums", 1.15);
  // The team cut-in is made for three heroes, so it plays only with exactly two partners. Heroes,
  // names and kinds are all listed with the lead first.
  if (partners.size() == 2 && _fx.alive()) {
    std::vector<std::string> heroes, listed;
    for (int uid : {lead, partners[0], partners[1]}) {
      const UnitRecord* unit = battle.find_unit(uid);
      heroes.push_back(unit ? unit->id : "");
      listed.push_back(_name(uid));
    }
    const double length = CutIn::play_team(*_fx.get(), heroes, kinds, name, GameText::list_text(listed), side, _pace());
    AWAIT_SHOW(_wait_real(length));
  }
  _floater(target_rect, _say("G:src/ui/battle_screen:5203:0", "合击 · %s", {name}), UiKit::GOLD, 1, 70);
  for (size_t k = 0; k < partners.size(); ++k) {
    const int partner = partners[k];
    auto words = _words.find(partner);
    const bool ranged =
        words != _words.end() && std::find(words->second.begin(), words->second.end(), "ranged") != words->second.end();
    if (ranged)
      AWAIT_SHOW(_shoot(_centre_of(partner), target_rect.center(), "hit", "arrow", WHITE, partner));
    else
      AWAIT_SHOW(_melee(partner, side, target_rect, "hit"));
    _sound("hit", 1.0 + 0.1 * static_cast<double>(k));
    // Kinds are counted with the lead at 0, so partner k uses kinds[k + 1]. A shorter list just
    // leaves out the look, and the strike still plays.
    if (k + 1 < kinds.size()) _kind_fx(kinds[k + 1], target_rect.center());
    AWAIT_SHOW(_wait(0.08));
  }
}

// Replaces the token's gauge with a new one, shows the gain, and celebrates only when the gauge
// becomes full. Unless that happens nothing is awaited, and the new bar settles by its own tween.
Task<> BattleScreen::_charge(BattleEvent event) {
  const int uid = _uid_of(event, "unit");
  const int value = static_cast<int>(json::integer(event, "value"));
  const int full = static_cast<int>(json::integer(event, "full"));
  const Rect2 rect = _rect_of(uid);
  // The middle of the bar made below, which is 15 by 4 px at (30, 43) inside the token.
  const Vec2 gauge = rect.position() + Vec2{37, 45};
  int before = -1;
  Control* token = _token(uid);
  if (token) {
    for (const auto& child : token->children())
      if (child->has_tag("momentum") && !child->is_queued_for_deletion()) {
        before = static_cast<int>(json::as_int(child->tag("momentum")));
        child->queue_free();
      }
    Control* bar = UiKit::pips(*token, {30, 43, 15, 4}, value, std::max(1, full), UiKit::GOLD);
    bar->set_name("Momentum");
    // The next charge reads this tag to learn the earlier value, so it must be set on each new
    // bar.
    bar->set_tag("momentum", value);
    bar->set_pivot(bar->size() / 2);
    bar->set_scale({1.8f, 1.8f});
    bar->set_modulate({1.8f, 1.8f, 1.4f, 1});
    std::shared_ptr<Tween> pop = bar->create_tween();
    pop->set_parallel();
    pop->tween_property(*bar, &Control::scale, &Control::set_scale, Vec2{1, 1}, 0.3);
    pop->tween_property(*bar, &Control::modulate, &Control::set_modulate, WHITE, 0.4);
  }
  const int given = static_cast<int>(json::integer(event, "gain"));
  // A positive gain in the event is taken as it is. Otherwise it is worked out from the old bar: a
  // value of 3 after a bar tagged 1 gives 2. With no old bar it counts as 1. A result of zero or
  // less shows no floater.
  const int gain = given > 0 ? given : before >= 0 ? value - before : 1;
  if (_fx.alive() && _on_display()) {
    _strip("px_gain", gauge, 1.6);
    Fx::burst(*_fx.get(), "motes", gauge, ORANGE, {0, -1}, 1.4 * std::max(1, gain));
    Fx::glow(*_fx.get(), gauge, UiKit::GOLD, 28, 0.4, _pace());
  }
  if (gain > 0)
    _floater({gauge.x - 20, gauge.y - 30, 40, 20}, _say("G:src/ui/battle_screen:5204:0", "气势 +%d", {int64_t{gain}}),
             ORANGE, 1, 8);
  // Asks for the step to full, not just for being full: with full at 3, going from 2 to 3 counts
  // and staying at 3 does not. With no old bar, before is -1, so a gauge that appears full counts
  // too.
  if (full > 0 && value >= full && before < full) {
    _sound("charged");
    _strip("px_charged", rect.center(), 1.5);
    if (_fx.alive() && _on_display()) {
      Fx::glow(*_fx.get(), rect.center(), UiKit::GOLD, 72, 0.5, _pace());
      Fx::burst(*_fx.get(), "motes", rect.center(), UiKit::GOLD, {0, -1}, 2.0 * std::max(1, gain));
    }
    _flash(_token(uid), GOLD_FLASH);
    _floater(rect, _say("G:src/ui/battle_screen:5204:1", "气势已满"), UiKit::GOLD, 1, 66);
    AWAIT_SHOW(_wait(0.75));
  }
}
