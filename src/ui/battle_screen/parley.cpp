// The parley dialog before the fight, and the duel stage on which a parley duel is fought.
#include <algorithm>
#include <cmath>

#include "i18n/game_text.h"
#include "platform/gfx/color_rect.h"
#include "platform/gfx/scene_tree.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/layout.h"
#include "ui/fx.h"
#include "ui/sound.h"
#include "ui/text_layout.h"
#include "ui/widgets.h"

using namespace battle_layout;

namespace {

// The parley dialog's words on the stakes.
constexpr TextRow PARLEY_STAKES = {"stakes", "G:src/ui/battle_screen:5400:0",
                                   "三合两胜，主帅不会丢命。胜方全军攻击 +1、败方 -1，避战方 "
                                   "-1。单挑胜且得胜赏赐加一成，败却得胜加三成，胜却战败倒赔金银。"};

constexpr Color PARLEY_VEIL{0.05f, 0.04f, 0.05f, 0.45f};
constexpr Color STAGE_BAND{0.07f, 0.06f, 0.07f, 0.9f};
constexpr Color TROUGH = UiKit::rgb(0x2a2024);
constexpr Color DIMMED{0.5f, 0.45f, 0.45f, 1};
// Channels above 1 brighten the portrait beyond its own colours when used as a modulate.
constexpr Color FIGHTER_FLASH{1.7f, 1.6f, 1.2f, 1};
// Level with the centres of the portraits, which sit at y 132 and are 72 high, so the fighters
// lunge straight at each other along y 168.
constexpr Vec2 STAGE_MIDDLE{320, 168};

std::string _say(std::string_view id, std::string_view chinese, const FmtArgs& args = {}) {
  return GameText::format_id(id, chinese, args);
}

// A portrait on its side's ground.
Control* _portrait(Node& parent, const Rect2& rect, const std::string& face, int side) {
  Panel* ground = UiKit::panel(parent, rect, side == 0 ? UiKit::GROUND_OURS : UiKit::GROUND_THEIRS, UiKit::FACE_EDGE);
  ground->set_name("Portrait");
  // Without a picture the coloured ground stands alone. The picture is inset by 1 px to leave the
  // panel's edge visible.
  if (TextureHandle picture = UiKit::portrait(face))
    UiKit::picture(*ground, {1, 1, rect.w - 2, rect.h - 2}, picture)->set_name("Face");
  return ground;
}

// A label that has gone is passed over, so stage handlers can write after a wait without testing
// each one.
void _set_text(const NodeRef<Label>& label, const std::string& text) {
  if (label.alive()) label->set_text(text);
}

}  // namespace

// ---- the dialog -------------------------------------------------------------------------------

void BattleScreen::_draw_parley() {
  const BattleState& st = battle.state();
  // Gathers the live battle state into a ParleyView and leaves the drawing to the other overload,
  // which reads the fight only through that view. With no parley, no sheet layer or a missing
  // duelist, nothing is drawn.
  if (!st.parley || !_sheet_layer.alive()) return;
  const std::optional<UnitRecord> fighters[2] = {battle.duelist(0), battle.duelist(1)};
  if (!fighters[0] || !fighters[1]) return;
  ParleyView view;
  for (int side = 0; side < 2; ++side) {
    const UnitRecord& one = *fighters[side];
    view.fighters[static_cast<size_t>(side)] = one;
    view.bonus[static_cast<size_t>(side)] = battle.attack_bonus(one);
    // A side may have no leader unit, and then a question mark stands in the name's place.
    const UnitRecord* leader = battle.leader_unit(side);
    view.leaders[static_cast<size_t>(side)] = leader ? leader->name : std::string("?");
  }
  view.odds = battle.duel_odds(*fighters[0], *fighters[1]);
  view.answering = st.parley->step == "answer";
  // If no caller is recorded, the side that is not active is taken as the one who called: with
  // side 0 active, that is side 1.
  view.caller = st.parley->caller.value_or(1 - st.active);
  // The choice buttons appear only when this is true, that is, when side 0 is to act and no
  // playback or command keeps the screen busy.
  view.deciding = st.active == 0 && !busy;
  _draw_parley(view);
}

void BattleScreen::_draw_parley(const ParleyView& view) {
  if (!_sheet_layer.alive()) return;
  // Keeps the view and the language beside the box, as a record of what the dialog on screen was
  // drawn from.
  _parley_seen = view;
  _parley_locale = GameText::locale();
  const auto& fighters = view.fighters;
  const bool deciding = view.deciding;
  const bool answering = view.answering;
  const bool english = GameText::is_english();
  const float w = english ? 420 : 300;
  const std::string stakes = GameText::lookup(PARLEY_STAKES.id, PARLEY_STAKES.zh);
  // The stakes are wrapped before anything is placed, because their line count sets the frame's
  // height. In the 300-px frame they wrap at 264, and three lines give a height of 164 + 51 + 52 =
  // 267, so the frame starts at y 47 after rounding.
  const std::string wrapped = UiKit::wrap(stakes, static_cast<int>(w) - 36);
  const int lines = 1 + static_cast<int>(std::count(wrapped.begin(), wrapped.end(), '\n'));
  const float extra = english ? 17 : 0;
  const float h = 164 + extra + static_cast<float>(lines) * 17 + 52;
  const Rect2 frame{std::round((640 - w) / 2), std::round((360 - h) / 2), w, h};

  Control* box = _sheet_layer->make_child<Control>("ParleyBox");
  box->set_rect({0, 0, 640, 360});
  box->set_mouse_filter(MouseFilter::pass);
  _parley_box = box;
  // The veil covers the full height but is 14 px narrower than the frame on each side, so it
  // doesn't show past the frame's edges. It stops the mouse, while the screen-wide box lets it
  // pass.
  auto* veil = box->make_child<ColorRect>("ParleyVeil", PARLEY_VEIL);
  veil->set_rect({frame.x + 14, 0, frame.w - 28, 360});
  veil->set_mouse_filter(MouseFilter::stop);
  UiKit::frame(*box, frame, "paper")->set_name("Parley");

  std::string title = _say("G:src/ui/battle_screen:5401:0", "阵前单挑");
  // When answering, the title names the caller. Any caller other than 0 is read as side 1, which
  // keeps the index within the pair.
  if (answering) title = _say("G:src/ui/battle_screen:5401:1", "%s叫阵！", {fighters[view.caller == 0 ? 0 : 1].name});
  UiKit::big(*box, {frame.x, frame.y + 12, frame.w, 28}, title, UiKit::CINNABAR)->set_name("ParleyTitle");

  const float top = frame.y + 46;
  for (int side = 0; side < 2; ++side) {
    const UnitRecord& one = fighters[static_cast<size_t>(side)];
    // English puts the centres at the quarters of the frame, 215 and 425, to make room for longer
    // names. Otherwise they are at 240 and 400, and the 132-px text boxes stay 28 px apart.
    const float centre = english ? frame.x + frame.w * (side == 0 ? 0.25f : 0.75f)
                                 : (side == 0 ? frame.x + 38 + 32 : frame.right() - 38 - 32);
    _portrait(*box, {centre - 32, top, 64, 64}, one.face.value_or(one.id), side);
    const bool stand_in = one.stand_in || one.uid >= STAND_IN_UID;
    std::string name = one.name;
    if (stand_in)
      name = _say("G:src/ui/battle_screen:5402:0", "%s（代%s）", {one.name, view.leaders[static_cast<size_t>(side)]});
    const float room = english ? frame.w / 2 - 8 : 132;
    UiKit::label(*box, {centre - room / 2, top + 66, room, 17}, name, UiKit::INK, HAlign::center)
        ->set_name("ParleyName");
    const std::string role =
        stand_in ? _say("G:src/ui/battle_screen:5402:2", "代战") : _say("G:src/ui/battle_screen:5402:1", "主帅");
    UiKit::label(*box, {centre - room / 2, top + 83, room, 17},
                 _say("G:src/ui/battle_screen:5402:3", "%s 攻%+d 体力%d",
                      {role, int64_t{view.bonus[static_cast<size_t>(side)]}, int64_t{one.hp}}),
                 UiKit::INK_SOFT, HAlign::center)
        ->set_name("ParleyStats");
  }
  UiKit::big(*box, {frame.x + frame.w / 2 - 20, top + 18, 40, 28}, _say("G:src/ui/battle_screen:5403:0", "对"),
             UiKit::INK);
  const DuelOdds& odds = view.odds;
  // Each share is rounded alone, so the three need not add up to 100: 0.334, 0.333 and 0.333 show
  // as 33, 33 and 33.
  auto percent = [](double p) { return int64_t{std::lround(p * 100)}; };
  UiKit::label(*box, {frame.x + 8, frame.y + 144 + extra, frame.w - 16, 17},
               _say("G:src/ui/battle_screen:5404:0", "我方胜 %d%% · 败 %d%% · 平 %d%%",
                    {percent(odds.win), percent(odds.lose), percent(odds.draw)}),
               UiKit::JADE_INK, HAlign::center)
      ->set_name("ParleyOdds");
  Label* stake_label = UiKit::shown_label(
      *box, {frame.x + 18, frame.y + 164 + extra, frame.w - 36 + UiKit::HANG, static_cast<float>(lines) * 17}, wrapped,
      UiKit::INK_SOFT);
  stake_label->set_name("ParleyStakes");

  // The 52 px kept below the stakes divide into a 14-px gap, the 26-px row of buttons and 12 px of
  // margin.
  const float foot = frame.bottom() - 38;
  // While the other side decides, or the screen is busy, a waiting line takes the place of the
  // buttons and drawing ends here.
  if (!deciding) {
    UiKit::label(*box, {frame.x, foot, frame.w, 26}, _say("G:src/ui/battle_screen:5405:0", "对方正在考虑……"),
                 UiKit::INK_SOFT, HAlign::center, VAlign::center)
        ->set_name("ParleyWaiting");
    return;
  }
  struct Choice {
    std::string kind, caption, frame;
  };
  // The kind is the word later issued as the command, so it must stay one that the battle accepts.
  // It also names the button, while the caption is only for show.
  const Choice choices[2] = {
      answering ? Choice{"accept", _say("G:src/ui/battle_screen:5406:0", "应战"), "red"}
                : Choice{"challenge", _say("G:src/ui/battle_screen:5406:2", "出马叫阵"), "red"},
      answering ? Choice{"decline", _say("G:src/ui/battle_screen:5406:1", "避战（士气-1）"), "jade"}
                : Choice{"pass", _say("G:src/ui/battle_screen:5406:3", "跳过"), "jade"},
  };
  float bw = 124;
  if (english) {
    for (const Choice& c : choices) bw = std::max(bw, static_cast<float>(UiKit::text_width(c.caption) + 34));
    // The cap keeps two wide buttons inside the frame: at 420 px each may take 186, and with the
    // 12-px gap the row is 384 wide, leaving 18 at each side.
    bw = std::min(bw, std::floor((frame.w - 48) / 2));
  }
  float x = frame.x + std::round((frame.w - (2 * bw + 12)) / 2);
  for (const Choice& c : choices) {
    Button* button = UiKit::button(*box, {x, foot, bw, 26}, c.caption, c.frame);
    button->set_name("Parley_" + c.kind);
    // The kind is captured by value, because the choices are gone by the time the button is
    // pressed.
    button->pressed.connect(*this, [this, kind = c.kind] { _parley_word(kind); });
    x += bw + 12;
  }
}

void BattleScreen::_parley_word(const std::string& kind) {
  const BattleState& st = battle.state();
  // The state is tested again at the press, since it may have moved on after the dialog was drawn.
  // A late or repeated click is then ignored without a sound.
  if (busy || st.phase != "parley" || st.active != 0) return;
  Sound::play("click");
  _issue(Json{{"kind", kind}});
}

// ---- the duel stage ---------------------------------------------------------------------------

Task<> BattleScreen::_open_stage(BattleEvent event) {
  // Clears any earlier stage first, so that two never overlap and the references kept belong to
  // the newest one.
  _close_stage();
  if (!_fx.alive() || !_on_display()) co_return;
  Control* stage = _fx->make_child<Control>("DuelStage");
  stage->set_rect({0, 0, 640, 360});
  stage->set_mouse_filter(MouseFilter::ignore);
  _stage = stage;
  auto add_rect = [stage](const Rect2& rect, const Color& colour, const char* name) {
    auto* r = stage->make_child<ColorRect>(name, colour);
    r->set_rect(rect);
    r->set_mouse_filter(MouseFilter::ignore);
    return r;
  };
  // The band spans y 92 to 268, and the two gold rules lie just inside its upper and lower edges.
  add_rect({0, 92, 640, 176}, STAGE_BAND, "StageBand");
  add_rect({0, 92, 640, 2}, UiKit::GOLD, "StageRule");
  add_rect({0, 266, 640, 2}, UiKit::GOLD, "StageRule");
  UiKit::outline(*UiKit::big(*stage, {0, 98, 640, 28}, _say("G:src/ui/battle_screen:5401:0", "阵前单挑"), UiKit::GOLD))
      .set_name("StageTitle");

  StageParts parts;
  // Every array in the parts follows this order, challenger at 0 and defender at 1. Side is a
  // separate matter that decides only place and colours, so a defender from side 0 stands on the
  // left but keeps index 1.
  parts.uids = {_uid_of(event, "challenger"), _uid_of(event, "defender")};
  for (size_t i = 0; i < 2; ++i) {
    const std::string index = std::to_string(i);
    parts.names[i] = json::str(event, "names." + index);
    parts.hp[i] = static_cast<int>(json::integer(event, "hp." + index));
    parts.max[i] = static_cast<int>(json::integer(event, "max_hp." + index));
    // An event that doesn't name the sides puts the challenger on side 0 and the defender on side
    // 1.
    const int side = static_cast<int>(json::integer(event, "sides." + index, static_cast<int64_t>(i)));
    const float x = side == 0 ? 168 : 400;
    const Rect2 face{x, 132, 72, 72};
    Control* portrait = _portrait(*stage, face, json::str(event, "faces." + index), side);
    UiKit::outline_box(*portrait, {0, 0, 72, 72}, side == 0 ? UiKit::GOLD : UiKit::RED, 1);
    portrait->set_pivot({36, 36});
    parts.portrait[i] = portrait;
    // The resting place is remembered because the lunge moves the portrait. The way back and the
    // effects aimed at a fighter start from this value.
    parts.home[i] = face.position();
    UiKit::label(*stage, {x - 28, 208, 128, 17}, parts.names[i], UiKit::TEXT, HAlign::center)->set_name("StageName");
    add_rect({x, 226, 72, 6}, TROUGH, "StageTrough");
    // Guards the division: with no maximum, the bar is full for positive health and empty
    // otherwise. The clamp keeps odd values inside the trough, and 45 of 60 gives 0.75, a fill of
    // 53 of the 70 px.
    const double part = parts.max[i] > 0  ? std::clamp(static_cast<double>(parts.hp[i]) / parts.max[i], 0.0, 1.0)
                        : parts.hp[i] > 0 ? 1.0
                                          : 0.0;
    parts.fill[i] = add_rect({x + 1, 227, static_cast<float>(std::round(70 * part)), 4},
                             side == 0 ? UiKit::GREEN : UiKit::RED, "StageFill");
    parts.health[i] = UiKit::shown_label(
        *stage, {x - 28, 234, 128, 17},
        _say("G:src/ui/battle_screen:5201:0:fmt", "%d/%d", {int64_t{std::max(0, parts.hp[i])}, int64_t{parts.max[i]}}),
        UiKit::TEXT, HAlign::center);
    // Shows the attack bonus until the first round, when _stage_round writes the roll and its
    // total over it.
    parts.rolls[i] =
        UiKit::shown_label(*stage, {x - 28, 248, 128, 17},
                           _say("G:src/ui/battle_screen:5407:0", "攻%+d", {json::integer(event, "bonus." + index)}),
                           UiKit::DIM, HAlign::center);
  }
  // These three start empty and are filled by each round, then cleared by _stage_end.
  parts.round = UiKit::shown_label(*stage, {248, 140, 144, 17}, "", UiKit::GOLD, HAlign::center);
  parts.score = UiKit::shown_label(*stage, {248, 160, 144, 17}, "", UiKit::TEXT, HAlign::center);
  parts.verdict = UiKit::shown_label(*stage, {248, 180, 144, 17}, "", UiKit::GOLD, HAlign::center);
  // Stored before the fade is awaited, so that _stage_event and _close_stage already find the
  // parts while the stage is still appearing. The local parts are not to be read after the move.
  _stage_parts = std::move(parts);
  stage->set_modulate(WHITE.with_alpha(0));
  std::shared_ptr<Tween> fade = _tween();
  fade->tween_property(*stage, &Control::modulate, &Control::set_modulate, WHITE, 0.18);
  co_await _playback_completion(fade);
}

// Works with or without a stage up. Emptying both the reference and the parts makes _stage_event
// turn down later events until a new stage opens.
void BattleScreen::_close_stage() {
  if (_stage.exists()) _stage->queue_free();
  _stage.reset();
  _stage_parts = {};
}

Task<bool> BattleScreen::_stage_event(BattleEvent event) {
  // False means that the stage did not play the event: no stage is up, the event has no row or its
  // row has no stage handler, or the handler itself declined.
  if (!_stage.exists() || _stage_parts.empty()) co_return false;
  const EventArmRow* row = _event_arm(json::str(event, "e"));
  if (!row || !row->stage) co_return false;
  // The handler borrows the event by reference across its waits, which holds because this
  // coroutine owns its copy until the handler finishes. A handler that ends without a value counts
  // as having played the event.
  co_return (co_await (this->*row->stage)(event, _stage_parts)).value_or(true);
}

Task<bool> BattleScreen::_stage_round(const BattleEvent& event, StageParts& parts) {
  // The winner is an index in challenger and defender order. A missing one reads as -1, and
  // anything but 0 or 1 is shown as a drawn round.
  const int winner = static_cast<int>(json::integer(event, "winner", -1));
  _set_text(parts.round, _say("G:src/ui/battle_screen:5408:0", "第%d合", {json::integer(event, "round")}));
  for (size_t i = 0; i < 2; ++i) {
    const std::string index = std::to_string(i);
    _set_text(parts.rolls[i],
              _say("G:src/ui/battle_screen:5408:1", "掷%d → %d",
                   {json::integer(event, "rolls." + index + ".value"), json::integer(event, "totals." + index)}));
  }
  _set_text(parts.score, _say("G:src/ui/battle_screen:5408:2", "%d 对 %d",
                              {json::integer(event, "totals.0"), json::integer(event, "totals.1")}));
  const std::string verdict = winner == 0 || winner == 1 ? _say("G:src/ui/battle_screen:5408:3", "%s胜这一合",
                                                                {parts.names[static_cast<size_t>(winner)]})
                                                         : _say("G:src/ui/battle_screen:5408:4", "不分胜败");
  _set_text(parts.verdict, verdict);
  // A long English verdict widens its label evenly around x 320, so a 200-px text starts at 220.
  // It never gets narrower than the 144 px it was made with.
  if (GameText::is_english() && parts.verdict.alive()) {
    const float wide = std::max(144.0f, static_cast<float>(UiKit::text_width(verdict) + 4));
    parts.verdict->set_rect({std::round(320 - wide / 2), 180, wide, 17});
  }
  _sound("duel_round");
  std::shared_ptr<Tween> lunge = _tween();
  lunge->set_parallel();
  // Gives the tween a length of its own, so the await still has something to finish on when
  // neither portrait is left to move.
  lunge->tween_interval(0.12);
  for (size_t i = 0; i < 2; ++i) {
    if (!parts.portrait[i].alive()) continue;
    const Vec2 centre = parts.home[i] + Vec2{36, 36};
    const Vec2 d = STAGE_MIDDLE - centre;
    const float dist = d.length();
    // Steps at most 40 px towards the middle. The left fighter's centre at x 204 is 116 px away,
    // so its portrait moves from 168 to 208. The test on the distance avoids dividing by zero.
    const Vec2 step = dist >= 1 ? d / dist * std::min(40.0f, dist) : Vec2{};
    lunge->tween_property(*parts.portrait[i].get(), &Control::position, &Control::set_position, parts.home[i] + step,
                          0.12);
  }
  co_await _playback_completion(lunge);
  // The wait may have ended because the battle is being left, so the clash and its sounds are
  // skipped. The round still counts as played.
  if (_leaving_battle) co_return true;
  _strip("px_parry", STAGE_MIDDLE);
  _sound("clang");
  if (_fx.alive()) {
    Fx::burst(*_fx.get(), "chips", STAGE_MIDDLE, UiKit::GOLD);
    Fx::glow(*_fx.get(), STAGE_MIDDLE, UiKit::GOLD, 96, 0.4, _pace());
  }
  _shake(2);
  if (winner == 0 || winner == 1) {
    // The flash goes to the winner and the slash to the other index: with winner 0, fighter 1 is
    // struck.
    _flash(parts.portrait[static_cast<size_t>(winner)].get(), FIGHTER_FLASH);
    _strip("px_slash", parts.home[static_cast<size_t>(1 - winner)] + Vec2{36, 36});
    _sound("slash");
  }
  // Both portraits go back to their homes, which the next lunge takes as its starting point.
  std::shared_ptr<Tween> back = _tween();
  back->set_parallel();
  back->tween_interval(0.14);
  for (size_t i = 0; i < 2; ++i)
    if (parts.portrait[i].alive())
      back->tween_property(*parts.portrait[i].get(), &Control::position, &Control::set_position, parts.home[i], 0.14);
  co_await _playback_completion(back);
  if (_leaving_battle) co_return true;
  co_await _wait(0.35);
  co_return true;
}

Task<bool> BattleScreen::_stage_damage(const BattleEvent& event, StageParts& parts) {
  const int uid = _uid_of(event, "unit");
  // A uid of 0 means no unit, so it never matches, even if a fighter's own uid is missing and
  // reads 0 too. Units outside the duel give -1, and the event is declined.
  const int fighter = uid != 0 && uid == parts.uids[0] ? 0 : uid != 0 && uid == parts.uids[1] ? 1 : -1;
  if (fighter < 0) co_return false;
  const size_t i = static_cast<size_t>(fighter);
  const int hp = static_cast<int>(json::integer(event, "hp"));
  parts.hp[i] = hp;
  const double part = parts.max[i] > 0 ? std::clamp(static_cast<double>(hp) / parts.max[i], 0.0, 1.0)
                      : hp > 0         ? 1.0
                                       : 0.0;
  if (parts.fill[i].alive()) parts.fill[i]->set_size({static_cast<float>(std::round(70 * part)), 4});
  // The text shows no less than 0, as on opening, though the stored value keeps the number from
  // the event.
  _set_text(parts.health[i],
            _say("G:src/ui/battle_screen:5201:0:fmt", "%d/%d", {int64_t{std::max(0, hp)}, int64_t{parts.max[i]}}));
  // Placed by the home position rather than the portrait's current one, so the number appears
  // steadily over the fighter's place.
  _floater({parts.home[i].x, parts.home[i].y, 72, 72},
           _say("G:src/ui/battle_screen:5052:0:fmt", "-%d", {json::integer(event, "amount")}), UiKit::RED, 2);
  // The same unit's label on the board is updated too, so that it agrees with the stage once that
  // is closed. A unit without a label there is passed over.
  auto label = _hp_labels.find(uid);
  if (label != _hp_labels.end() && label->second.alive()) _patch_hp(label->second.get(), hp, true);
  co_await _wait(0.2);
  co_return true;
}

Task<bool> BattleScreen::_stage_defeat(const BattleEvent& event, StageParts& parts) {
  const int uid = _uid_of(event, "unit");
  const int fighter = uid != 0 && uid == parts.uids[0] ? 0 : uid != 0 && uid == parts.uids[1] ? 1 : -1;
  if (fighter < 0) co_return false;
  const size_t i = static_cast<size_t>(fighter);
  _sound("crit");
  _floater({parts.home[i].x, parts.home[i].y, 72, 72}, _say("G:src/ui/battle_screen:5025:0", "活捉！"), UiKit::GOLD, 2);
  // The dimming lasts until the stage closes, unless a later _flash on this portrait fades it back
  // to white.
  if (parts.portrait[i].alive()) parts.portrait[i]->set_modulate(DIMMED);
  co_await _wait(0.4);
  co_return true;
}

Task<bool> BattleScreen::_stage_end(const BattleEvent& event, StageParts& parts) {
  // The shout is written across y 150 to 178, over the places of these lines, so they are emptied
  // first.
  _set_text(parts.round, "");
  _set_text(parts.score, "");
  _set_text(parts.verdict, "");
  const std::string result = json::str(event, "result");
  const bool captured = json::boolean(event, "captured");
  // A draw is the starting assumption, and only a result naming the challenger or defender
  // replaces it. The capture words are added to a win alone.
  std::string shout = _say("G:src/ui/battle_screen:5408:4", "不分胜败");
  if (result == "challenger" || result == "defender") {
    const size_t winner = result == "challenger" ? 0 : 1;
    shout = _say("G:src/ui/battle_screen:5409:0", "%s胜%s",
                 {parts.names[winner], captured ? _say("G:src/ui/battle_screen:5028:0", "，活捉！") : std::string()});
  }
  _sound(captured ? "crit" : "banner");
  if (_stage.alive())
    UiKit::outline(*UiKit::big(*_stage.get(), {0, 150, 640, 28}, shout, UiKit::GOLD)).set_name("StageShout");
  co_await _wait(0.9);
  // On leaving, the fade and the closing are both skipped, here and after the fade below.
  if (_leaving_battle) co_return true;
  if (_stage.alive()) {
    std::shared_ptr<Tween> fade = _tween();
    fade->tween_property(*_stage.get(), &Control::modulate, &Control::set_modulate, WHITE.with_alpha(0), 0.2);
    co_await _playback_completion(fade);
    if (_leaving_battle) co_return true;
  }
  // Closes only after the fade, or the stage would vanish at once. This also empties the parts
  // that the handler was given by reference, so nothing may read them after this line.
  _close_stage();
  co_return true;
}
