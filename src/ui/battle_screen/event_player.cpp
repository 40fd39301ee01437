// The event player: one show for each kind of event, each awaited to its end; the great impact of
// an ultimate and the token lookup by rect.
#include <algorithm>
#include <cmath>

#include "core/ailments.h"
#include "core/content/content.h"
#include "core/elements.h"
#include "i18n/game_text.h"
#include "platform/base/log.h"
#include "platform/gfx/color_rect.h"
#include "platform/gfx/scene_tree.h"
#include "ui/battle_screen/await_show.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/layout.h"
#include "ui/cut_in.h"
#include "ui/fx.h"
#include "ui/sound.h"
#include "ui/ui_kit.h"
#include "vfx/vfx.h"

using namespace battle_layout;

namespace {

// A reference to Report's own table, not a copy. _save_arm hands it to Report::word_text to turn
// the event's ability key into a word.
constexpr const auto& ABILITY_NAMES = Report::ABILITY_NAMES;

// Handed to _hit_stop when a unit's posture breaks. A critical strike uses the shared HIT_STOP
// instead, and the great impact of an ultimate holds for 0.12.
constexpr double HIT_STOP_BREAK = 0.1;
// The looks of the great moves' elements.
constexpr std::array<LookRow, 10> GREAT_FX = {{
    {"fire", "flames", "", "embers", 0xffb03a, "fire", 0, 0, true},
    {"water", "px_frost", "", "drops", 0x6fc8ff, "freeze"},
    {"thunder", "px_zap", "", "bolts", 0xd6c2ff, "zap"},
    {"wind", "px_gale", "", "swirl", 0x5fd8c6, "scatter"},
    {"poison", "drips", "", "drops", 0x7be05a, "poison", 0, 0, true},
    {"metal", "px_slash", "px_crit", "chips", 0xffe07a, "slash"},
    {"earth", "px_crack", "px_blunt", "chips", 0xe0a050, "crack", 13},
    {"heal", "mend", "", "motes", 0x86f08a, "heal", 0, 0, true},
    {"support", "px_rally", "", "motes", 0xffe08a, "drums"},
    {"guard", "px_guard", "", "motes", 0xffcf5a, "shield"},
}};

using UiKit::CYAN;
using UiKit::DIM;
using UiKit::GOLD;
using UiKit::GREEN;
using UiKit::PURPLE;
using UiKit::RED;
using UiKit::TEXT;

constexpr Color LIGHT_RED = UiKit::rgb(0xff8a7a);
constexpr Color ORANGE = UiKit::rgb(0xffa040);
constexpr Color PALE_BLUE = UiKit::rgb(0xa8d8ff);
constexpr Color PALE_GOLD = UiKit::rgb(0xf8e8a8);
// These tints go to _flash or straight into modulate, which comes to rest at WHITE. A channel
// above 1 is therefore brighter than the resting look and one below 1 is dimmer: RED_FLASH raises
// red to 1.6 and lowers blue to 0.5.
constexpr Color BRIGHT{1.8f, 1.8f, 1.8f, 1};
constexpr Color WHITE_FLASH{1.6f, 1.6f, 1.6f, 1};
constexpr Color RED_FLASH{1.6f, 0.55f, 0.5f, 1};
constexpr Color GOLD_FLASH{1.6f, 1.35f, 0.7f, 1};
constexpr Color GREEN_FLASH{0.75f, 1.6f, 0.8f, 1};
constexpr Color FAINT_RED_FLASH{1.3f, 0.8f, 0.8f, 1};
constexpr Color CYAN_FLASH{0.85f, 1.5f, 1.5f, 1};
constexpr Color VIOLET_FLASH{1.3f, 0.85f, 1.6f, 1};

// An exact, case-sensitive match by linear search; an empty list gives false. _status_arm uses it
// for its short fixed lists of status names.
bool _in(std::string_view word, std::span<const std::string_view> list) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

// Passes the text id, the Chinese pattern and the values on together. The values must keep the
// order and the types of the pattern's placeholders: "%s士气 %+d" needs a string first and then an
// integer.
std::string _say(std::string_view id, std::string_view chinese, const FmtArgs& args = {}) {
  return GameText::format_id(id, chinese, args);
}

// "我方" for side 0, else the other side's word.
std::string _our_word(int side, bool enemy_word) {
  // Side 0 ignores enemy_word. For the other side the two morale banners pass true and get 敌方,
  // while stall, stalled and wrath pass false and get 对方.
  if (side == 0) return GameText::lookup("G:src/ui/battle_screen:5000:0", "我方");
  return enemy_word ? GameText::lookup("G:src/ui/battle_screen:5000:1", "敌方")
                    : GameText::lookup("G:src/ui/battle_screen:5000:2", "对方");
}

Color _hex(std::string_view hex) { return Color::hex(hex); }

// The middle of the rect's bottom edge, raised by 4 px, where the dust strips are drawn. A rect
// with its centre at x 120 and its bottom at 200 gives (120, 196).
Vec2 _foot(const Rect2& rect) { return {rect.center().x, rect.bottom() - 4}; }

// Side 0 is our own in every arm. Some arms test for side 0 and others for side 1, so a third
// value would be treated differently from one arm to the next.
int _side_of(const Json& event) { return static_cast<int>(json::integer(event, "side")); }

// A card's name, else its id.
std::string _card_word(const std::string& id) {
  // An id the content does not know is shown as it stands, so a banner still has a word in it. An
  // empty id would leave a gap, which is why _pilfer_arm tests for an empty card before it calls
  // this.
  const CardDef* def = Content::cards().find(id);
  return def ? def->name : id;
}

}  // namespace

// ---- helpers ----------------------------------------------------------------------------------

Control* BattleScreen::_token(int uid) const {
  // The map can still hold a handle whose node is gone, so finding the uid is not enough and
  // alive() is asked as well. An unknown uid and a dead node both give nullptr, and arms that
  // touch the token themselves test for that first.
  auto it = _unit_nodes.find(uid);
  return it != _unit_nodes.end() && it->second.alive() ? it->second.get() : nullptr;
}

// Gives 0 when the key is absent or its value is not a number. The callers read 0 as "no unit":
// _play_arm then looks for no owner, and _skill_arm draws no lance.
int BattleScreen::_uid_of(const Json& event, std::string_view key) {
  const Json* value = json::find(event, key);
  return value && value->is_number() ? static_cast<int>(json::as_int(*value)) : 0;
}

Color BattleScreen::_side_colour(int side) { return side == 0 ? GOLD : RED; }

// The arms play their sounds through here and not through Sound::play, because this is where a
// sound is also noted. While _keep_heard is set, _heard gathers each name and pitch in the order
// they were asked for; a direct call would be missing from that list.
void BattleScreen::_sound(std::string_view name, double pitch) {
  Sound::play(name, pitch);
  if (_keep_heard) _heard.emplace_back(std::string(name), pitch);
}

// The reverse of looking up a unit's rect. Rects are compared exactly, so a caller has to pass one
// copied from _unit_rects unchanged; a rect worked out in another way, even a fraction of a pixel
// off, finds nothing and gives 0.
int BattleScreen::_uid_at(const Rect2& rect) const {
  for (const auto& [uid, node] : _unit_nodes) {
    auto at = _unit_rects.find(uid);
    if (node.alive() && at != _unit_rects.end() && at->second == rect) return uid;
  }
  // The second pass drops the demand for a living token, so a rect still on record for a unit
  // whose node is gone yields its uid. Running it after the first pass lets a living token win
  // when two units share a rect.
  for (const auto& [uid, drawn] : _unit_rects)
    if (drawn == rect) return uid;
  return 0;
}

// Searches in a fixed order: the ultimate, the skill, then the orders, and the first match wins.
// When nothing matches it returns a null Json, so callers test is_object() before they read the
// move.
Json BattleScreen::_move_named(const UnitRecord& unit, const std::string& name, bool ultimate) const {
  // The flag outranks the name: with ultimate set, the unit's ultimate is returned whatever name
  // says, or null if it has none. Without the flag an empty name is kept from matching here, so an
  // event with no name is not taken for an ultimate.
  if (ultimate || (unit.ultimate && !name.empty() && unit.ultimate->name() == name))
    return unit.ultimate ? unit.ultimate->json() : Json();
  if (unit.skill && unit.skill->name() == name) return unit.skill->json();
  if (unit.orders)
    for (const SkillRecord& order : *unit.orders)
      if (order.name() == name) return order.json();
  return Json();
}

// ---- the player -------------------------------------------------------------------------------

Task<> BattleScreen::_play_event(BattleEvent event) {
  const bool after = _after_attack;
  // The flag lives for exactly one event. A strike's arm sets it as it ends, and the next event
  // takes it into after and clears it here. After "attack", "damage", "damage", only the first
  // damage is marked as following a strike. The clearing must come before the arm runs, because
  // that arm may set the flag again for its own successor.
  _after_attack = false;
  const std::string kind = json::str(event, "e");
  const EventArmRow* row = _event_arm(kind);
  if (!row) {
    // An unknown kind is logged and passed over, so playback goes on with the next event. The flag
    // above has been cleared by then, so a strike's mark does not leak past an unknown event.
    Log::error("battle screen: no show for the event kind \"" + kind + "\"");
    co_return;
  }
  if (_stage.exists() && row->stage) {
    // The stage gets the first chance at an event while it is open. An empty result counts as
    // taken, so the ordinary arm runs only when the stage plainly answers false.
    const bool taken = (co_await _stage_event(event)).value_or(true);
    // The player may have left the battle while the stage show was being awaited, so this is asked
    // after the wait and before any ordinary arm touches the screen.
    if (_leaving_battle || taken) co_return;
  }
  // Kinds listed with nullptr, such as "draw" or "turn_end", end here without a show and without
  // an error.
  if (!row->arm) co_return;
  // The event was taken by value, and it and the cue stay in this coroutine's frame while the arm
  // runs. The arms take the cue by const reference and read it again after their own waits, so it
  // has to outlive them.
  const EventCue cue{event, kind, after};
  AWAIT_SHOW((this->*row->arm)(cue));
}

// Finds the row by a linear scan of a table fixed at compile time. The pointer it returns refers
// to static storage and stays valid; nullptr means the kind is in no row. A row with two entries
// has no stage arm, so it plays as usual even while the duel's stage is open.
const BattleScreen::EventArmRow* BattleScreen::_event_arm(std::string_view kind) {
  // One row for every kind of the catalogue; the kinds without an arm show nothing, and the kinds
  // with a stage arm are shown on the duel's stage while it is open.
  static constexpr std::array<EventArmRow, EVENT_KINDS.size()> ARMS = {{
      // opening, parley and turns
      {"initiative", nullptr},
      {"draw", nullptr},
      {"burn", nullptr},
      {"mulligan", &BattleScreen::_redraw_arm},
      {"relic", nullptr},
      {"parley", &BattleScreen::_parley_arm},
      {"challenge", &BattleScreen::_challenge_arm},
      {"pass", &BattleScreen::_redraw_arm},
      {"accept", &BattleScreen::_accept_arm},
      {"decline", &BattleScreen::_decline_arm},
      {"morale", &BattleScreen::_morale_arm},
      {"turn_start", &BattleScreen::_turn_start_arm},
      {"stalled", &BattleScreen::_stalled_arm},
      {"turn_end", nullptr},
      {"retreat", &BattleScreen::_retreat_arm},
      {"retreat_tick", &BattleScreen::_retreat_tick_arm},
      {"fled", &BattleScreen::_fled_arm},
      {"defeat", &BattleScreen::_defeat_arm, &BattleScreen::_stage_defeat},
      {"wrath", &BattleScreen::_wrath_arm},
      {"line_broken", &BattleScreen::_line_broken_arm},
      {"leader_free", &BattleScreen::_leader_free_arm},
      {"guards_lost", &BattleScreen::_guards_lost_arm},
      {"over", &BattleScreen::_over_arm},
      // units, cards and skills
      {"deploy", &BattleScreen::_deploy_arm},
      {"play", &BattleScreen::_play_arm},
      {"equip", &BattleScreen::_equip_arm},
      {"ambush_set", &BattleScreen::_ambush_set_arm},
      {"ambush", &BattleScreen::_ambush_arm},
      {"ambush_revealed", nullptr},
      {"scout", &BattleScreen::_scout_arm},
      {"skill", &BattleScreen::_skill_arm},
      {"mended", &BattleScreen::_mended_arm},
      {"command_gain", &BattleScreen::_command_gain_arm},
      {"stall", &BattleScreen::_stall_arm},
      {"pilfer", &BattleScreen::_pilfer_arm},
      {"refresh", &BattleScreen::_refresh_arm},
      {"all_out", &BattleScreen::_all_out_arm},
      {"move", &BattleScreen::_move_arm},
      {"seated", &BattleScreen::_seated_arm},
      {"sortie", nullptr},
      {"guard", &BattleScreen::_guard_arm},
      {"guard_redirect", &BattleScreen::_guard_redirect_arm},
      // strikes, damage and statuses
      {"attack", &BattleScreen::_attack_arm},
      {"counter", &BattleScreen::_counter_arm},
      {"reflect", &BattleScreen::_reflect_arm},
      {"fate_used", &BattleScreen::_fate_used_arm},
      {"combo", &BattleScreen::_combo_arm},
      {"unite", &BattleScreen::_unite_arm},
      {"damage", &BattleScreen::_damage_arm, &BattleScreen::_stage_damage},
      {"immune", &BattleScreen::_immune_arm},
      {"shield", &BattleScreen::_shield_arm},
      {"camp_ward", &BattleScreen::_camp_ward_arm},
      {"share", &BattleScreen::_share_arm},
      {"rescue", &BattleScreen::_rescue_arm},
      {"stood_fast", &BattleScreen::_stood_fast_arm},
      {"last_stand", &BattleScreen::_last_stand_arm},
      {"relic_ward", nullptr},
      {"heal", &BattleScreen::_heal_arm},
      {"posture", &BattleScreen::_posture_arm},
      {"break", &BattleScreen::_break_arm},
      {"recover", &BattleScreen::_recover_arm},
      {"momentum", &BattleScreen::_momentum_arm},
      {"status", &BattleScreen::_status_arm},
      {"status_end", &BattleScreen::_status_end_arm},
      {"ward", &BattleScreen::_ward_arm},
      {"save", &BattleScreen::_save_arm},
      {"buff", &BattleScreen::_buff_arm},
      {"buff_used", &BattleScreen::_buff_used_arm},
      // duels
      {"duel_start", &BattleScreen::_duel_start_arm},
      {"duel_round", &BattleScreen::_duel_round_arm, &BattleScreen::_stage_round},
      {"duel_end", &BattleScreen::_duel_end_arm, &BattleScreen::_stage_end},
      // stars
      {"star", &BattleScreen::_star_arm},
      {"fate_call", &BattleScreen::_fate_call_arm},
      {"seven", &BattleScreen::_seven_arm},
  }};
  // A kind added to the catalogue without its row here, a row twice or a row of no kind stops the build.
  static_assert(
      [] {
        // A count of 0 means a kind was left out and a count of 2 that it was listed twice; both
        // fail. The array takes its size from EVENT_KINDS, so too many rows do not compile either.
        for (std::string_view one : EVENT_KINDS)
          if (std::count_if(ARMS.begin(), ARMS.end(), [one](const EventArmRow& row) { return row.kind == one; }) != 1)
            return false;
        // The opposite direction: a misspelt kind in a row matches nothing in the catalogue and
        // fails here.
        for (const EventArmRow& row : ARMS)
          if (std::find(EVENT_KINDS.begin(), EVENT_KINDS.end(), row.kind) == EVENT_KINDS.end()) return false;
        return true;
      }(),
      "every event kind has exactly one row");
  for (const EventArmRow& row : ARMS)
    if (row.kind == kind) return &row;
  return nullptr;
}

// Gives 0 when the side has no leader unit in the battle. Arms use that directly as a condition,
// as _retreat_tick_arm and _fate_call_arm do to skip their whole show.
int BattleScreen::_leader_uid(int side) const {
  const UnitRecord* leader = battle.leader_unit(side);
  return leader ? leader->uid : 0;
}

// A name for the leader even when no leader unit is found. The other side then falls back on the
// leader set for the encounter; side 0 has no such fallback and gets "?", as does an encounter
// without a leader.
std::string BattleScreen::_leader_name(int side) const {
  const UnitRecord* leader = battle.leader_unit(side);
  if (leader) return leader->name;
  const std::string id = side == 0 ? std::string() : Content::encounters().get(encounter_id).leader;
  return id.empty() ? std::string("?") : Content::leaders().get(id).name;
}

// ---- phases, turns and the parley -------------------------------------------------------------

Task<> BattleScreen::_parley_arm(const EventCue&) {
  _refresh();
  _sound("drums", 0.9);
  AWAIT_SHOW(_banner(_say("G:src/ui/battle_screen:5001:0", "阵前"), GOLD, 0.35));
}

Task<> BattleScreen::_challenge_arm(const EventCue& cue) {
  const int side = _side_of(cue.event);
  _sound("duel_start");
  // The dotted key reaches into an array: "names.0" is the first entry of "names", here the one
  // who calls the challenge. The same form is used for "totals.0" and "sides.0" further down.
  const std::string who = json::str(cue.event, "names.0");
  AWAIT_SHOW(_banner(_say("G:src/ui/battle_screen:5002:0", "%s叫阵！", {who}), _side_colour(side), 0.5));
  _refresh();
}

// Serves both "mulligan" and "pass". The bare co_return is what makes the function a coroutine;
// without any co_ keyword it would have to build and return a Task itself. The other arms that
// await nothing end the same way.
Task<> BattleScreen::_redraw_arm(const EventCue&) {
  _refresh();
  co_return;
}

Task<> BattleScreen::_accept_arm(const EventCue& cue) {
  _sound("drums", 1.1);
  AWAIT_SHOW(_banner(_say("G:src/ui/battle_screen:5003:0", "%s应战！", {json::str(cue.event, "name")}), GOLD, 0.4));
}

Task<> BattleScreen::_decline_arm(const EventCue& cue) {
  _sound("status", 0.7);
  AWAIT_SHOW(_banner(_say("G:src/ui/battle_screen:5004:0", "%s避战", {json::str(cue.event, "name")}), DIM, 0.45));
}

Task<> BattleScreen::_turn_start_arm(const EventCue& cue) {
  const int side = _side_of(cue.event);
  _refresh();
  // The same sound is played lower for the other side's turn, so the two can be told apart by ear.
  _sound("turn_start", side == 0 ? 1.0 : 0.82);
  AWAIT_SHOW(_banner(
      side == 0 ? _say("G:src/ui/battle_screen:5005:0", "我方回合") : _say("G:src/ui/battle_screen:5005:1", "对方回合"),
      _side_colour(side), 0.38));
}

// Tells ahead of time that a turn is lost. The side in the event is the one that loses it, not the
// one that caused it. _stalled_arm uses the same sense of side when it shows that side unable to
// move.
Task<> BattleScreen::_stall_arm(const EventCue& cue) {
  const int side = _side_of(cue.event);
  _sound("ambush");
  AWAIT_SHOW(
      _banner(_say("G:src/ui/battle_screen:5006:0", "%s的下一个回合作废！", {_our_word(side, false)}), GOLD, 0.6));
}

Task<> BattleScreen::_stalled_arm(const EventCue& cue) {
  const int side = _side_of(cue.event);
  AWAIT_SHOW(_banner(_say("G:src/ui/battle_screen:5007:0", "%s动弹不得", {_our_word(side, false)}), DIM, 0.5));
}

Task<> BattleScreen::_over_arm(const EventCue& cue) {
  // Only a win by side 0 through "target_defeated" gets the banner; any other ending gets just the
  // short pause below. The default of -1 keeps an event without a winner from being read as a win
  // for side 0.
  if (json::str(cue.event, "reason") == "target_defeated" && json::integer(cue.event, "winner", -1) == 0) {
    _sound("charged");
    AWAIT_SHOW(_banner(_say("G:src/ui/battle_screen:5008:0", "%s，得胜！", {won_words()}), GOLD, 0.9));
  }
  AWAIT_SHOW(_wait(0.2));
}

// ---- cards, ambushes and supplies -------------------------------------------------------------

Task<> BattleScreen::_play_arm(const EventCue& cue) {
  const BattleEvent& event = cue.event;
  const int side = _side_of(event);
  const CardDef* def = Content::cards().find(json::str(event, "card"));
  // The area is flashed only for a card that carries "ops". An ambush card is left out, so playing
  // one marks no squares.
  if (def && def->raw.contains("ops") && def->type != "ambush") {
    const int owner_uid = _uid_of(event, "owner");
    // An owner of 0 means the card belongs to no unit, and _area_frames is then given a null owner
    // along with the side.
    const UnitRecord* owner = owner_uid ? battle.find_unit(owner_uid) : nullptr;
    // Puts the event's target and row into the shape of a player's command, which is what
    // _area_frames works from. An event without a target gets 0 there.
    Command option =
        Json{{"target", event.contains("target") ? event["target"] : Json(0)}, {"row", json::str(event, "row")}};
    _flash_frames(_area_frames(def->raw, owner, side, option));
  }
  // The flight is awaited before the opening starts, so the card has arrived before its own effect
  // is shown.
  AWAIT_SHOW(_fly_card(event));
  AWAIT_SHOW(_card_opening(event));
}

Task<> BattleScreen::_equip_arm(const EventCue& cue) {
  const int uid = _uid_of(cue.event, "unit");
  // The rect is taken before _refresh and the token is looked up only after it, so the flash does
  // not rest on a node pointer from before the redraw. _last_stand_arm keeps the same order.
  const Rect2 rect = _rect_of(uid);
  const Vec2 centre = rect.center();
  const double pace = _pace();
  Control& fx = *_fx.get();
  _refresh();
  _sound("deploy", 1.4);
  _flash(_token(uid), GOLD_FLASH);
  Fx::burst(fx, "motes", centre, GOLD);
  Fx::glow(fx, centre, GOLD, 60, 0.5, pace);
  std::string name = _card_word(json::str(cue.event, "card"));
  // A boosted card keeps its name and has 加倍 added after a dot, so the floater tells it from a
  // plain one.
  if (json::boolean(cue.event, "boosted")) name = _say("G:src/ui/battle_screen:5009:0", "%s·加倍", {name});
  _floater(rect, name, GOLD);
  AWAIT_SHOW(_wait(0.25));
}

Task<> BattleScreen::_ambush_set_arm(const EventCue& cue) {
  const int side = _side_of(cue.event);
  _refresh();
  _sound("ambush", 0.8);
  // The words stand on the leader's rect and the event's card is not read, so the show tells that
  // an ambush was laid but not which one.
  _floater(_leader_rect(side), _say("G:src/ui/battle_screen:5010:0", "设下埋伏"), PURPLE);
  AWAIT_SHOW(_wait(0.25));
}

Task<> BattleScreen::_ambush_arm(const EventCue& cue) {
  const int side = _side_of(cue.event);
  const Rect2 rect = _rect_of(_uid_of(cue.event, "unit"));
  const std::string card = json::str(cue.event, "card");
  const CardDef* def = Content::cards().find(card);
  const Rect2 leader = _leader_rect(side);
  // _cast describes the look of what is being used, for the "attack" and "damage" events that
  // follow with why "card". An unknown card leaves kind and fx empty, which selects the plain
  // effects. The owner of 0 tells _damage_arm that no unit leaps for a "smash". "from" is a point
  // inside the leader's rect, where missiles start.
  _cast = Json{{"kind", def ? def->kind : ""},
               {"fx", def ? def->fx : ""},
               {"side", side},
               {"from", Json::array({leader.x + 24, leader.y + 25})},
               {"owner", 0}};
  _sound("ambush");
  _show_info(_card_info(card));
  AWAIT_SHOW(_banner(_say("G:src/ui/battle_screen:5011:0", "埋伏！%s", {_card_word(card)}), PURPLE, 0.55));
  // A "trip" ambush adds a thud and dust at the victim's feet after the banner has run, on the
  // rect taken at the start.
  if (def && def->fx == "trip") {
    _sound("thud", 1.2);
    _strip("px_dust", _foot(rect));
  }
}

Task<> BattleScreen::_scout_arm(const EventCue& cue) {
  const Rect2 rect = _rect_of(_uid_of(cue.event, "unit"));
  // A scout that finds nothing is silent and costs no time.
  if (json::boolean(cue.event, "found")) {
    _sound("ambush", 1.3);
    _floater(rect, _say("G:src/ui/battle_screen:5012:0", "识破埋伏"), CYAN);
    AWAIT_SHOW(_wait(0.3));
  }
}

Task<> BattleScreen::_pilfer_arm(const EventCue& cue) {
  _sound("card_pick");
  const std::string card = json::str(cue.event, "card");
  // An empty card is a valid event and means the hand held nothing to take, so it gets a banner of
  // its own.
  AWAIT_SHOW(_banner(card.empty() ? _say("G:src/ui/battle_screen:5013:1", "对方没有手牌")
                                  : _say("G:src/ui/battle_screen:5013:0", "盗走「%s」", {_card_word(card)}),
                     GOLD, 0.5));
}

Task<> BattleScreen::_command_gain_arm(const EventCue& cue) {
  _sound("drums", 1.2);
  // The words rise at the fixed command area of the layout and not over a unit. Nothing is
  // awaited, so the next event starts while they are still floating.
  _floater(LAYOUT.command, _say("G:src/ui/battle_screen:5014:0", "+%d 令", {json::integer(cue.event, "amount")}), GOLD,
           1, 16);
  co_return;
}

Task<> BattleScreen::_mended_arm(const EventCue& cue) {
  const int side = _side_of(cue.event);
  _refresh();
  const std::string hero = json::str(cue.event, "hero");
  // The leader's rect is the fallback. For side 0 the reserve zones are searched for the hero, and
  // the last match wins. The search relies on the _refresh above, which has to come first so that
  // _zones fits the reserve as it now stands.
  Rect2 spot = _leader_rect(side);
  if (side == 0)
    for (const HitZone& zone : _zones)
      if (zone.kind == "reserve" && zone.hero == hero) spot = zone.rect;
  _sound("cure");
  _ours_fx("mend", spot);
  const HeroDef* def = Content::heroes().find(hero);
  _floater(spot, _say("G:src/ui/battle_screen:5015:0", "%s可再上阵", {def ? def->name : hero}), GREEN, 1, 30);
  AWAIT_SHOW(_wait(0.45));
}

// ---- arrivals, moves and leaders --------------------------------------------------------------

Task<> BattleScreen::_deploy_arm(const EventCue& cue) {
  const int uid = _uid_of(cue.event, "unit");
  // The redraw comes first because the arriving unit needs its token and rect before either can be
  // looked up. The rest of the show is built on those two.
  _refresh();
  _sound("deploy");
  const Rect2 at = _rect_of(uid);
  if (Control* token = _token(uid)) {
    NodeRef<Control> ref(token);
    // Scaling works around the pivot. With it at half the token's size the token shrinks in place
    // from 1.3 to 1; around a corner it would slide as it shrank.
    token->set_pivot(token->size() / 2);
    token->set_scale({1.3f, 1.3f});
    token->set_modulate(WHITE_FLASH);
    std::shared_ptr<Tween> pop = _tween();
    // Scale and tint run side by side, so the pop lasts 0.16 s in all and not one step after the
    // other.
    pop->set_parallel();
    pop->tween_property(*token, &Control::scale, &Control::set_scale, Vec2{1, 1}, 0.16)
        .set_trans(Trans::back)
        .set_ease(Ease::out);
    pop->tween_property(*token, &Control::modulate, &Control::set_modulate, WHITE, 0.16);
    AWAIT_SHOW(_playback_completion(pop));
    _strip("px_dust", _foot(at));
  }
  // A hero who comes back wounded gets the mending effect and words on top of the normal arrival,
  // and only after the pop is done.
  if (json::boolean(cue.event, "back")) {
    _sound("heal");
    _ours_fx("mend", at);
    _floater(at, _say("G:src/ui/battle_screen:5016:0", "带伤上阵"), GREEN, 1, 30);
  }
  AWAIT_SHOW(_wait(0.1));
}

Task<> BattleScreen::_move_arm(const EventCue& cue) {
  const int uid = _uid_of(cue.event, "unit");
  // Refreshing before the rect is looked up puts the dust at the square the unit has moved to; the
  // other way round it would land on the square it left.
  _refresh();
  _sound("thud", 1.4);
  _strip("px_dust", _foot(_rect_of(uid)));
  AWAIT_SHOW(_wait(0.18));
}

Task<> BattleScreen::_seated_arm(const EventCue& cue) {
  _floater(_rect_of(_uid_of(cue.event, "unit")), _say("G:src/ui/battle_screen:5017:0", "回帅位坐镇"), GOLD, 1, 30);
  co_return;
}

Task<> BattleScreen::_retreat_arm(const EventCue& cue) {
  const int side = _side_of(cue.event);
  _sound("drums", 0.8);
  _floater(_leader_rect(side), _say("G:src/ui/battle_screen:5018:0", "撤退！"), LIGHT_RED, 1, 30);
  // Side 1's banner names the leader who is about to flee, while our own speaks of two turns to
  // hold. _retreat_tick_arm then shows the turns left from each event's own count.
  AWAIT_SHOW(_banner(side == 1 ? _say("G:src/ui/battle_screen:5018:1", "%s要逃了！", {_leader_name(side)})
                               : _say("G:src/ui/battle_screen:5018:2", "撤退！还要两回合"),
                     RED, 0.6));
}

Task<> BattleScreen::_retreat_tick_arm(const EventCue& cue) {
  if (const int leader = _leader_uid(_side_of(cue.event))) {
    _floater(_rect_of(leader),
             _say("G:src/ui/battle_screen:5019:0", "还剩 %d 回合", {json::integer(cue.event, "turns")}), LIGHT_RED, 1,
             30);
    _sound("status", 0.8);
    AWAIT_SHOW(_wait(0.35));
  }
}

Task<> BattleScreen::_fled_arm(const EventCue& cue) {
  const int side = _side_of(cue.event);
  const int uid = _uid_of(cue.event, "unit");
  _sound("whoosh", 0.8);
  // The token fades while it drifts 10 px, up for side 1 and down otherwise. Without a living
  // token this part is skipped and the banner still runs.
  if (Control* token = _token(uid)) {
    std::shared_ptr<Tween> away = _tween();
    away->set_parallel();
    away->tween_property(*token, &Control::modulate, &Control::set_modulate, WHITE.with_alpha(0), 0.4);
    away->tween_property(*token, &Control::position, &Control::set_position,
                         token->position() + Vec2{0, side == 1 ? -10.0f : 10.0f}, 0.4);
    AWAIT_SHOW(_playback_completion(away));
  }
  // The colours are the reverse of _side_colour: the other leader's flight is gold and our own is
  // red. _leader_name still finds a name for the other side when its leader is no longer in the
  // battle.
  AWAIT_SHOW(
      _banner(_say("G:src/ui/battle_screen:5020:0", "%s逃走了", {_leader_name(side)}), side == 1 ? GOLD : RED, 0.5));
}

Task<> BattleScreen::_leader_free_arm(const EventCue& cue) {
  const int side = _side_of(cue.event);
  const int uid = _uid_of(cue.event, "unit");
  const Rect2 rect = _rect_of(uid);
  const Vec2 centre = rect.center();
  const double pace = _pace();
  Control& fx = *_fx.get();
  _sound("drums", 1.2);
  _flash(_token(uid), GOLD_FLASH);
  Fx::glow(fx, centre, GOLD, 64, 0.5, pace);
  _floater(rect, _say("G:src/ui/battle_screen:5021:0", "亲自上阵"), GOLD, 1, 30);
  AWAIT_SHOW(_banner(_say("G:src/ui/battle_screen:5021:1", "%s亲自上阵！", {_name(uid)}), _side_colour(side), 0.5));
}

Task<> BattleScreen::_all_out_arm(const EventCue& cue) {
  const int side = _side_of(cue.event);
  const int uid = _uid_of(cue.event, "unit");
  const Vec2 centre = _rect_of(uid).center();
  const double pace = _pace();
  Control& fx = *_fx.get();
  // The event comes in two steps. "ready" is the announcement, with a banner that is awaited; any
  // other step lights up the units that take part and ends without a wait.
  if (json::str(cue.event, "step") == "ready") {
    _sound("drums", 1.1);
    if (Control* token = _token(uid)) {
      _flash(token, GOLD_FLASH);
      _strip("px_rally", centre);
    }
    AWAIT_SHOW(_banner(_say("G:src/ui/battle_screen:5022:0", "全军出击！"), _side_colour(side), 0.5));
  } else {
    _sound("drums", 1.25);
    // When the side has no leader unit, the unit named in the event takes that place, so there is
    // always one to carry the words.
    const int leader = _leader_uid(side) ? _leader_uid(side) : uid;
    // The leader comes first, then the listed units; entries that are not numbers are skipped.
    // They are lit in one go with no wait between them, so all flash together.
    std::vector<int> lit = {leader};
    for (const Json& one : json::arr(cue.event, "units"))
      if (one.is_number()) lit.push_back(static_cast<int>(json::as_int(one)));
    for (int one : lit) {
      _flash(_token(one), GOLD_FLASH);
      Fx::glow(fx, _centre_of(one), GOLD, 56, 0.5, pace);
    }
    _floater(_rect_of(leader), _say("G:src/ui/battle_screen:5022:1", "出帐"), GOLD, 1, 30);
  }
}

Task<> BattleScreen::_last_stand_arm(const EventCue& cue) {
  const int uid = _uid_of(cue.event, "unit");
  const double pace = _pace();
  Control& fx = *_fx.get();
  const Rect2 taken = _rect_of(uid);
  _refresh();
  _sound("drums", 1.1);
  _flash(_token(uid), GOLD_FLASH);
  _strip("px_rally", taken.center());
  Fx::glow(fx, taken.center(), GOLD, 64, 0.5, pace);
  _floater(taken, _say("G:src/ui/battle_screen:5023:0", "死战！"), GOLD, 1, 30);
  AWAIT_SHOW(_banner(_say("G:src/ui/battle_screen:5023:1", "%s死战不退！", {_name(uid)}), GOLD, 0.5));
}

// ---- strikes, duels and damage ----------------------------------------------------------------

Task<> BattleScreen::_reflect_arm(const EventCue& cue) {
  const Rect2 rect = _rect_of(_uid_of(cue.event, "unit"));
  const Vec2 centre = rect.center();
  const double pace = _pace();
  Control& fx = *_fx.get();
  const int to = _uid_of(cue.event, "to");
  _sound("shield", 0.8);
  _strip("px_rally", centre);
  Fx::glow(fx, centre, GOLD, 60, 0.5, pace);
  _floater(rect, _say("G:src/ui/battle_screen:5024:0", "反弹！"), GOLD, 2, 10);
  // A unit vector from the reflecting unit to the one struck: an offset of (30, 40) has length 50
  // and becomes (0.6, 0.8). Under 1 px there is no usable direction, so the streaks go straight
  // up, which also keeps a length of 0 out of the division.
  Vec2 toward = _centre_of(to) - centre;
  if (toward.length() >= 1)
    toward = toward / toward.length();
  else
    toward = {0, -1};
  Fx::burst(fx, "streaks", centre, GOLD, toward);
  // The damage thrown back counts as following a strike, so _damage_arm does not add a hit sound
  // or a card effect of its own to it.
  _after_attack = true;
  AWAIT_SHOW(_wait(0.25));
}

Task<> BattleScreen::_defeat_arm(const EventCue& cue) {
  const int uid = _uid_of(cue.event, "unit");
  const Rect2 rect = _rect_of(uid);
  const Vec2 centre = rect.center();
  const double pace = _pace();
  Control& fx = *_fx.get();
  // A captured unit stays whole: it sinks 6 px and fades within 0.3 s. A unit struck down goes
  // through _break_piece instead, and its word appears only once that has ended.
  if (json::boolean(cue.event, "captured")) {
    _sound("defeat_unit");
    _floater(rect, _say("G:src/ui/battle_screen:5025:0", "活捉！"), GOLD, 1, 18);
    _sparks(centre, GOLD, 14);
    Fx::glow(fx, centre, GOLD, 64, 0.5, pace);
    if (Control* token = _token(uid)) {
      std::shared_ptr<Tween> sink = _tween();
      sink->set_parallel();
      sink->tween_property(*token, &Control::modulate, &Control::set_modulate, WHITE.with_alpha(0), 0.3);
      sink->tween_property(*token, &Control::position, &Control::set_position, token->position() + Vec2{0, 6}, 0.3);
      AWAIT_SHOW(_playback_completion(sink));
    }
  } else {
    AWAIT_SHOW(_break_piece(uid, rect));
    _floater(rect, _say("G:src/ui/battle_screen:5025:1", "击倒"), DIM, 1, 18);
    AWAIT_SHOW(_wait(0.15));
  }
}

Task<> BattleScreen::_save_arm(const EventCue& cue) {
  const BattleEvent& event = cue.event;
  const int uid = _uid_of(event, "unit");
  // The text is a lookup by key, and the dice need three more parts. A total of 14 against a dc of
  // 12 reads "=14 对难度12", and the verdict takes its colour from "passed" in the event; the numbers
  // are not compared again here.
  const std::string ability = Report::word_text(ABILITY_NAMES, json::str(event, "ability"));
  const bool passed = json::boolean(event, "passed");
  AWAIT_SHOW(
      _roll_dice(_say("G:src/ui/battle_screen:5026:0", "%s %s豁免", {_name(uid), ability}),
                 Json::array({event.contains("roll") ? event["roll"] : Json::object()}),
                 _say("G:src/ui/battle_screen:5026:1", "=%d 对难度%d",
                      {json::integer(event, "total"), json::integer(event, "dc")}),
                 passed ? _say("G:src/ui/battle_screen:5026:2", "通过") : _say("G:src/ui/battle_screen:5026:3", "未过"),
                 passed ? GREEN : RED));
}

Task<> BattleScreen::_duel_round_arm(const EventCue& cue) {
  const BattleEvent& event = cue.event;
  _sound("duel_round");
  // 0 is the challenger, 1 the defender, and anything else a draw. The default of -1 makes a round
  // without a winner a draw, shown in DIM.
  const int winner = static_cast<int>(json::integer(event, "winner", -1));
  const std::string verdict = winner == 0   ? _say("G:src/ui/battle_screen:5027:1", "叫阵方胜")
                              : winner == 1 ? _say("G:src/ui/battle_screen:5027:2", "守方胜")
                                            : _say("G:src/ui/battle_screen:5027:3", "不分胜败");
  AWAIT_SHOW(_roll_dice(_say("G:src/ui/battle_screen:5027:0", "斗将 第%d合", {json::integer(event, "round")}),
                        json::arr(event, "rolls"),
                        _say("G:src/ui/battle_screen:5027:4", "%d 对 %d",
                             {json::integer(event, "totals.0"), json::integer(event, "totals.1")}),
                        verdict, winner < 0 ? DIM : GOLD));
  AWAIT_SHOW(_duel_clash(winner));
  // Only a round with a winner marks the next event as following a strike. After a draw, any
  // damage that comes next plays its own sound.
  _after_attack = winner == 0 || winner == 1;
}

Task<> BattleScreen::_duel_end_arm(const EventCue& cue) {
  const bool captured = json::boolean(cue.event, "captured");
  if (captured) _sound("crit");
  // The outcome of the whole duel is a word, while that of a round is a number. Any word other
  // than "challenger" or "defender" reads as a draw.
  const std::string result = json::str(cue.event, "result");
  std::string shout = result == "challenger" ? _say("G:src/ui/battle_screen:5027:1", "叫阵方胜")
                      : result == "defender" ? _say("G:src/ui/battle_screen:5027:2", "守方胜")
                                             : _say("G:src/ui/battle_screen:5027:3", "不分胜败");
  if (captured) shout += _say("G:src/ui/battle_screen:5028:0", "，活捉！");
  AWAIT_SHOW(_banner(shout, GOLD, 0.45));
}

Task<> BattleScreen::_unite_arm(const EventCue& cue) { AWAIT_SHOW(_unite_in(cue.event)); }

Task<> BattleScreen::_combo_arm(const EventCue& cue) {
  const Rect2 rect = _rect_of(_uid_of(cue.event, "unit"));
  _sound("dice_high");
  _floater(rect, _say("G:src/ui/battle_screen:5029:0:fmt", "%s！", {json::str(cue.event, "name")}), GOLD, 1, 54);
  _sparks(rect.center(), GOLD, 14);
  co_return;
}

// ---- heals, statuses and protection -----------------------------------------------------------

Task<> BattleScreen::_heal_arm(const EventCue& cue) {
  const BattleEvent& event = cue.event;
  const int uid = _uid_of(event, "unit");
  const Rect2 rect = _rect_of(uid);
  const int64_t amount = json::integer(event, "amount");
  // A heal of 0 shows nothing at all: no effect, no number, no change to the label and no wait.
  if (amount > 0) {
    _kind_fx("heal", rect.center());
    _flash(_token(uid), GREEN_FLASH);
    _floater(rect, _say("G:src/ui/battle_screen:5030:0:fmt", "+%d", {amount}), GREEN,
             json::boolean(_cast, "great") ? 3 : 2);
    // "over" is reported apart from the amount, and any positive value adds a second floater and
    // sound. The number shown above is still the plain amount.
    if (json::integer(event, "over") > 0) {
      _floater(rect, _say("G:src/ui/battle_screen:5030:1", "溢出！"), GREEN, 1, 18);
      _sound("dice_high");
    }
    // The label takes the "hp" the event carries, not a value asked of the battle, so it shows the
    // state this very event reports. A unit with no living label is passed over.
    auto label = _hp_labels.find(uid);
    if (label != _hp_labels.end() && label->second.alive())
      _patch_hp(label->second.get(), static_cast<int>(json::integer(event, "hp")), false);
    AWAIT_SHOW(_wait(0.3));
  }
}

Task<> BattleScreen::_status_end_arm(const EventCue& cue) {
  const Rect2 rect = _rect_of(_uid_of(cue.event, "unit"));
  const Vec2 centre = rect.center();
  const double pace = _pace();
  Control& fx = *_fx.get();
  // Only a status that was cured is shown; one that ends in any other way passes in silence.
  if (json::boolean(cue.event, "cured")) {
    const std::string by = json::str(cue.event, "by");
    // The burst and glow take the colour of the element that did the curing, or green when none is
    // named. The words stay green either way.
    const Color tint = by.empty() ? GREEN : _hex(Elements::color(by));
    _sound("cure");
    Fx::burst(fx, "motes", centre, tint);
    Fx::glow(fx, centre, tint, 60, 0.5, pace);
    _floater(
        rect,
        _say("G:src/ui/battle_screen:5031:0", "解%s", {Report::word_text(STATUS_WORDS, json::str(cue.event, "name"))}),
        GREEN, 1, 30);
    AWAIT_SHOW(_wait(0.25));
  }
}

Task<> BattleScreen::_ward_arm(const EventCue& cue) {
  const Rect2 rect = _rect_of(_uid_of(cue.event, "unit"));
  Control& fx = *_fx.get();
  _sound("shield", 1.3);
  Fx::burst(fx, "shards", rect.center(), CYAN);
  _floater(rect, _say("G:src/ui/battle_screen:5032:0", "抗冻"), CYAN, 1, 18);
  AWAIT_SHOW(_wait(0.25));
}

Task<> BattleScreen::_buff_arm(const EventCue& cue) {
  const Rect2 rect = _rect_of(_uid_of(cue.event, "unit"));
  _kind_fx("guard", rect.center());
  const std::string stat = json::str(cue.event, "stat");
  // Only three stats have words; any other is shown by its raw key. The pattern always writes the
  // sign: ac with 2 gives "防 +2", and atk with -1 gives "攻击 -1".
  const std::string word = stat == "ac"    ? _say("G:src/ui/battle_screen:5033:1", "防")
                           : stat == "atk" ? _say("G:src/ui/battle_screen:5033:2", "攻击")
                           : stat == "dmg" ? _say("G:src/ui/battle_screen:5033:3", "伤害")
                                           : stat;
  _floater(rect, _say("G:src/ui/battle_screen:5033:0:fmt", "%s %+d", {word, json::integer(cue.event, "amount")}), CYAN,
           1, 18);
  AWAIT_SHOW(_wait(0.3));
}

Task<> BattleScreen::_buff_used_arm(const EventCue& cue) {
  const Rect2 rect = _rect_of(_uid_of(cue.event, "unit"));
  const std::string name = json::str(cue.event, "name");
  // A buff without a name is used up with nothing to see.
  if (!name.empty()) _floater(rect, name, CYAN, 1, 54);
  co_return;
}

// Two units are shown at once: the guard's token flashes, while the effect and the words stand on
// the one being guarded.
Task<> BattleScreen::_guard_arm(const EventCue& cue) {
  const int uid = _uid_of(cue.event, "unit");
  const int target = _uid_of(cue.event, "target");
  _kind_fx("guard", _centre_of(target));
  _flash(_token(uid), GOLD_FLASH);
  _floater(_rect_of(target), _say("G:src/ui/battle_screen:5034:0", "受护卫"), CYAN, 1, 18);
  AWAIT_SHOW(_wait(0.3));
}

Task<> BattleScreen::_guard_redirect_arm(const EventCue& cue) {
  // The effect stands on the unit that takes the blow over, not on the one it was meant for.
  // "camp" changes only the word.
  const int to = _uid_of(cue.event, "to");
  _kind_fx("guard", _centre_of(to));
  _floater(_rect_of(to),
           json::boolean(cue.event, "camp") ? _say("G:src/ui/battle_screen:5035:0", "亲卫！")
                                            : _say("G:src/ui/battle_screen:5035:1", "护卫！"),
           CYAN, 1, 18);
  AWAIT_SHOW(_wait(0.25));
}

// Rescue, shield, immune and stood_fast all use the guard effect. They differ in the word, in its
// colour and in a hold of 0.2 to 0.3 s.
Task<> BattleScreen::_rescue_arm(const EventCue& cue) {
  const Rect2 rect = _rect_of(_uid_of(cue.event, "unit"));
  _kind_fx("guard", rect.center());
  _floater(rect, _say("G:src/ui/battle_screen:5036:0", "援护！"), CYAN, 1, 18);
  AWAIT_SHOW(_wait(0.3));
}

Task<> BattleScreen::_shield_arm(const EventCue& cue) {
  const Rect2 rect = _rect_of(_uid_of(cue.event, "unit"));
  _kind_fx("guard", rect.center());
  _floater(rect, _say("G:src/ui/battle_screen:5036:1", "挡下了"), CYAN, 1, 18);
  AWAIT_SHOW(_wait(0.25));
}

Task<> BattleScreen::_immune_arm(const EventCue& cue) {
  const Rect2 rect = _rect_of(_uid_of(cue.event, "unit"));
  _kind_fx("guard", rect.center());
  _floater(rect, _say("G:src/ui/battle_screen:5036:2", "护佑"), GOLD, 1, 18);
  AWAIT_SHOW(_wait(0.2));
}

Task<> BattleScreen::_stood_fast_arm(const EventCue& cue) {
  const Rect2 rect = _rect_of(_uid_of(cue.event, "unit"));
  _kind_fx("guard", rect.center());
  _floater(rect, _say("G:src/ui/battle_screen:5036:3", "打不倒"), GOLD, 1, 18);
  AWAIT_SHOW(_wait(0.25));
}

Task<> BattleScreen::_share_arm(const EventCue& cue) {
  // Several guards may share one blow. Entries that are not numbers are skipped, and since nothing
  // is awaited all of them flash at the same moment.
  for (const Json& guard : json::arr(cue.event, "guards")) {
    if (!guard.is_number()) continue;
    const int one = static_cast<int>(json::as_int(guard));
    _flash(_token(one), GOLD_FLASH);
    _floater(_rect_of(one), _say("G:src/ui/battle_screen:5037:0", "分担"), GOLD, 1, 20);
  }
  co_return;
}

Task<> BattleScreen::_camp_ward_arm(const EventCue& cue) {
  const int side = _side_of(cue.event);
  const Rect2 rect = _rect_of(_uid_of(cue.event, "unit"));
  // The share is a fraction and is rounded, because cutting it off can lose a point: 0.29 * 100
  // comes out just under 29 in a double and would be cut to 28. Rounded, it reads "护帐 -29%"; the
  // doubled sign in the pattern stands for one percent sign.
  const int percent = static_cast<int>(std::lround(json::num(cue.event, "share") * 100));
  _floater(rect, _say("G:src/ui/battle_screen:5038:0", "护帐 -%d%%", {percent}), PALE_BLUE, 1,
           side == 1 ? -32.0f : 36.0f);
  co_return;
}

// ---- morale, posture, momentum, stars and skills ----------------------------------------------

Task<> BattleScreen::_morale_arm(const EventCue& cue) {
  const int side = _side_of(cue.event);
  const int64_t change = json::integer(cue.event, "change");
  // A change of 0 counts as not up, so it gets the low sound and the colours of a loss.
  const bool up = change > 0;
  if (up)
    _sound("drums");
  else
    _sound("status", 0.7);
  const std::string amount = _say("G:src/ui/battle_screen:5039:0", "士气 %+d", {change});
  // The number over the leader is coloured by direction alone, whoever's side it is, while the
  // banner below is coloured by what it means for us. If side 1 loses 2, the number is red; the
  // banner compares false with false, finds them equal, and is gold.
  _floater(_leader_rect(side), amount, up ? GREEN : RED, 1, 30);
  AWAIT_SHOW(_banner(_say("G:src/ui/battle_screen:5039:1", "%s士气 %+d", {_our_word(side, true), change}),
                     (side == 0) == up ? GOLD : RED, 0.4));
}

Task<> BattleScreen::_guards_lost_arm(const EventCue& cue) {
  const int side = _side_of(cue.event);
  const int64_t change = json::integer(cue.event, "change");
  // Losing the guards is shown only when it also moves morale. The colours here go by side alone:
  // red for ours, green and gold for the other.
  if (change != 0) {
    _sound("status", 0.7);
    _flash(_token(_leader_uid(side)), FAINT_RED_FLASH);
    _floater(_leader_rect(side), _say("G:src/ui/battle_screen:5039:0", "士气 %+d", {change}), side == 0 ? RED : GREEN,
             1, 30);
    AWAIT_SHOW(_banner(_say("G:src/ui/battle_screen:5040:0", "%s亲卫尽没，士气 %+d", {_our_word(side, true), change}),
                       side == 0 ? RED : GOLD, 0.45));
  }
}

// The event's side is not read, because the words name the other side outright. The same show for
// our own side would need other words.
Task<> BattleScreen::_line_broken_arm(const EventCue&) {
  _sound("drums", 0.9);
  AWAIT_SHOW(_banner(_say("G:src/ui/battle_screen:5041:0", "对方阵脚大乱！"), GOLD, 0.6));
}

Task<> BattleScreen::_wrath_arm(const EventCue& cue) {
  const int side = _side_of(cue.event);
  const double pace = _pace();
  Control& fx = *_fx.get();
  _sound("drums", 0.85);
  // Only heroes and leaders with a positive attack bonus flare up; the damage bonus is shown but
  // not tested. Bonuses of 2 and 1 read "义愤 攻+2 伤+1". The loop awaits nothing, so all flare at
  // once before the banner starts.
  for (const UnitRecord* unit : battle.units(side)) {
    if (!unit || (unit->kind != "hero" && unit->kind != "leader")) continue;
    const int atk = battle.wrath_bonus(*unit, "atk");
    if (atk <= 0) continue;
    const Rect2 at = _rect_of(unit->uid);
    _flash(_token(unit->uid), RED_FLASH);
    Fx::glow(fx, at.center(), RED, 60, 0.5, pace);
    Fx::burst(fx, "embers", at.center() + Vec2{0, 10}, RED);
    _floater(at, _say("G:src/ui/battle_screen:5042:0", "义愤 攻%+d 伤%+d", {atk, battle.wrath_bonus(*unit, "dmg")}),
             ORANGE, 1, 30);
  }
  AWAIT_SHOW(
      _banner(_say("G:src/ui/battle_screen:5042:1", "%s义愤！", {_our_word(side, false)}), _side_colour(side), 0.45));
}

Task<> BattleScreen::_posture_arm(const EventCue& cue) {
  // The loss floats up without a wait, so it runs alongside the next event, and so does the word
  // of _recover_arm.
  _floater(_rect_of(_uid_of(cue.event, "unit")),
           _say("G:src/ui/battle_screen:5043:0", "势 -%d", {json::integer(cue.event, "loss")}),
           UiKit::lightened(POSTURE_INK, 0.45f), 1, 42);
  co_return;
}

Task<> BattleScreen::_break_arm(const EventCue& cue) {
  const int uid = _uid_of(cue.event, "unit");
  _sound("shatter");
  _flash(_token(uid), WHITE_FLASH);
  // The pause comes between the flash and the rest: the picture holds on the lit token, and only
  // then do the shake, the sparks and the words break loose. Moving it to the end would take the
  // weight out of the blow.
  AWAIT_SHOW(_hit_stop(HIT_STOP_BREAK));
  _shake(4);
  _strip("px_rally", _centre_of(uid));
  _sparks(_centre_of(uid), GOLD, 22, 150);
  _floater(_rect_of(uid), _say("G:src/ui/battle_screen:5044:0", "破势！"), RED, 2, 10);
  // A tamed unit gets a second line, held back for 0.3 s so that it does not rise together with
  // the first.
  if (json::boolean(cue.event, "tamed")) {
    AWAIT_SHOW(_wait(0.3));
    _floater(_rect_of(uid), _tamed_words(uid), PALE_GOLD, 1, 34);
  }
  AWAIT_SHOW(_wait(0.45));
}

Task<> BattleScreen::_recover_arm(const EventCue& cue) {
  _floater(_rect_of(_uid_of(cue.event, "unit")), _say("G:src/ui/battle_screen:5045:0", "稳势"),
           UiKit::lightened(POSTURE_INK, 0.45f), 1, 18);
  co_return;
}

// The whole show is in _charge, which gets the event itself and not the cue. _unite_arm and
// _seven_arm hand on their events in the same way.
Task<> BattleScreen::_momentum_arm(const EventCue& cue) { AWAIT_SHOW(_charge(cue.event)); }

Task<> BattleScreen::_refresh_arm(const EventCue& cue) {
  const int uid = _uid_of(cue.event, "unit");
  const double pace = _pace();
  Control& fx = *_fx.get();
  // The rects and the token are looked up after the redraw, so they belong to the unit as it is
  // drawn now.
  _refresh();
  _sound("status", 1.4);
  _strip("px_rally", _centre_of(uid));
  Fx::glow(fx, _centre_of(uid), GOLD, 60, 0.5, pace);
  _floater(_rect_of(uid), _say("G:src/ui/battle_screen:5046:0", "再行动"), GOLD, 1, 18);
  AWAIT_SHOW(_wait(0.3));
}

Task<> BattleScreen::_star_arm(const EventCue& cue) {
  // Only stars of side 0 are lit; the other side's pass without a sign.
  if (_side_of(cue.event) == 0) _star_lit(cue.event);
  co_return;
}

Task<> BattleScreen::_seven_arm(const EventCue& cue) { AWAIT_SHOW(_seven_falls(cue.event)); }

Task<> BattleScreen::_fate_call_arm(const EventCue& cue) {
  const double pace = _pace();
  Control& fx = *_fx.get();
  if (const int leader = _leader_uid(_side_of(cue.event))) {
    _sound("dice_high");
    _flash(_token(leader), GOLD_FLASH);
    Fx::glow(fx, _centre_of(leader), GOLD, 64, 0.5, pace);
    _floater(_rect_of(leader), _say("G:src/ui/battle_screen:5047:0", "借天命"), GOLD, 1, 30);
    AWAIT_SHOW(_wait(0.35));
  }
}

Task<> BattleScreen::_fate_used_arm(const EventCue& cue) {
  _floater(_rect_of(_uid_of(cue.event, "unit")), _say("G:src/ui/battle_screen:5048:0", "天命"), GOLD, 1, 42);
  co_return;
}

// ---- strikes ----------------------------------------------------------------------------------

Task<> BattleScreen::_attack_arm(const EventCue& cue) {
  const BattleEvent& event = cue.event;
  const int attacker = _uid_of(event, "unit");
  const int target = _uid_of(event, "target");
  auto known_side = _unit_sides.find(attacker);
  // A unit that is not on record is treated as side 0 when _melee is told which way to strike.
  const int side = known_side != _unit_sides.end() ? known_side->second : 0;
  const Rect2 target_rect = _rect_of(target);
  const std::string tier = json::str(event, "tier", "hit");
  const Color tone = tier == "crit" ? GOLD : tier == "dodge" ? CYAN : tier == "graze" ? DIM : TEXT;
  // A dodge has no movement of its own: it is animated like a graze, and only the sound, the word
  // and the colour tell the two apart.
  const std::string blow = tier == "dodge" ? "graze" : tier;
  const std::string why = json::str(event, "why");
  const std::string verb =
      why == "unite" ? _say("G:src/ui/battle_screen:5050:1", "合击") : _say("G:src/ui/battle_screen:5050:2", "交锋");
  // The roll is shown to its end before anyone moves. A bonus of 5, a total of 17 and an ac of 14
  // read "+5=17 对防14". As with a save, a missing roll becomes an empty object.
  AWAIT_SHOW(
      _roll_dice(_say("G:src/ui/battle_screen:5050:0:fmt", "%s %s %s", {_name(attacker), verb, _name(target)}),
                 Json::array({event.contains("roll") ? event["roll"] : Json::object()}),
                 _say("G:src/ui/battle_screen:5050:3", "%+d=%d 对防%d",
                      {json::integer(event, "bonus"), json::integer(event, "total"), json::integer(event, "ac")}),
                 _tier_word(tier), tone));
  auto words = _words.find(attacker);
  // The unit's own words decide how it strikes unless a card says otherwise: "ranged" among them
  // means it shoots, and a unit without any words strikes hand to hand.
  const bool ranged =
      words != _words.end() && std::find(words->second.begin(), words->second.end(), "ranged") != words->second.end();
  std::string style = ranged ? "ranged" : "melee";
  std::string missile = "arrow";
  // For a strike made by a card, _cast overrules the unit. A melee unit with a card of kind
  // "ranged" and fx "knife" throws a knife; "smash" wins over either kind. A knife matters only
  // when the style ends up ranged, since the other two use no missile.
  if (why == "card" && !_cast.empty()) {
    const std::string cast_kind = json::str(_cast, "kind");
    if (cast_kind == "melee" || cast_kind == "ranged") style = cast_kind;
    const std::string look = json::str(_cast, "fx");
    if (look == "knife")
      missile = "knife";
    else if (look == "smash")
      style = "smash";
  }
  if (style == "ranged")
    AWAIT_SHOW(_shoot(_centre_of(attacker), target_rect.center(), blow, missile, WHITE, attacker));
  else if (style == "smash")
    AWAIT_SHOW(_smash(attacker, target_rect));
  else
    AWAIT_SHOW(_melee(attacker, side, target_rect, blow));
  // The sound comes after the movement, at the moment of contact. The tier's name is also the name
  // of its sound, except that a dodge plays "whoosh".
  _sound(tier == "dodge" ? "whoosh" : tier);
  _floater(target_rect, _tier_word(tier), tone, 1, 18);
  // The same order as a broken posture: flash, pause, then shake and sparks. It comes after the
  // word, so the pause holds with the word already up.
  if (tier == "crit") {
    _flash(_token(target), BRIGHT);
    AWAIT_SHOW(_hit_stop(HIT_STOP));
    _shake(3);
    _strip("px_crit", target_rect.center());
    _sparks(target_rect.center(), GOLD, 12);
  }
  _relation_words(target_rect, event);
  // Tells the damage event that follows that the blow has been seen and heard already.
  _after_attack = true;
}

Task<> BattleScreen::_counter_arm(const EventCue& cue) {
  const BattleEvent& event = cue.event;
  const int striker = _uid_of(event, "unit");
  const int countered = _uid_of(event, "target");
  const Rect2 striker_rect = _rect_of(striker);
  // A unit that dares not strike back gets only the words. This returns before _after_attack is
  // set, because no blow was shown.
  if (json::boolean(event, "held")) {
    _floater(striker_rect, _say("G:src/ui/battle_screen:5051:0", "不敢还手"), DIM, 1, 30);
    AWAIT_SHOW(_wait(0.2));
    co_return;
  }
  const std::string tier = json::str(event, "tier", "hit");
  const std::string blow = tier == "dodge" ? "graze" : tier;
  _floater(striker_rect,
           json::boolean(event, "riposte") ? _say("G:src/ui/battle_screen:5051:1", "还射")
                                           : _say("G:src/ui/battle_screen:5051:2", "反击"),
           GOLD, 1, 30);
  _sound("clang", 1.15);
  auto words = _words.find(striker);
  // A counter goes by the unit's own words alone: _cast is not looked at and the missile is always
  // an arrow. No dice are shown for it either.
  const bool ranged =
      words != _words.end() && std::find(words->second.begin(), words->second.end(), "ranged") != words->second.end();
  const Rect2 target_rect = _rect_of(countered);
  if (ranged) {
    AWAIT_SHOW(_shoot(striker_rect.center(), target_rect.center(), blow, "arrow", WHITE, striker));
  } else {
    auto known_side = _unit_sides.find(striker);
    AWAIT_SHOW(_melee(striker, known_side != _unit_sides.end() ? known_side->second : 0, target_rect, blow));
  }
  _sound(tier == "dodge" ? "whoosh" : tier);
  _floater(target_rect, Report::word_text(TIER_NAMES, tier), tier == "dodge" ? CYAN : TEXT, 1, 18);
  _relation_words(target_rect, event);
  _after_attack = true;
}

Task<> BattleScreen::_damage_arm(const EventCue& cue) {
  const BattleEvent& event = cue.event;
  // This has to come from the cue, because _play_event has already cleared _after_attack by the
  // time the arm runs.
  const bool after_strike = cue.after_strike;
  const int uid = _uid_of(event, "unit");
  const Rect2 rect = _rect_of(uid);
  const Vec2 centre = rect.center();
  const std::string why = json::str(event, "why");
  // _attack_arm and _counter_arm show these words themselves, so for damage that follows a strike
  // they would appear twice.
  if (why != "attack" && !after_strike) _relation_words(rect, event);
  // Burning, poison and bleeding show their own effect even right after a strike. The card effects
  // and the plain hit sound below are left out in that case, since the strike has given them
  // already.
  if (why == "burning") {
    _burn(rect);
  } else if (why == "poisoned") {
    _kind_fx("poison", centre);
  } else if (why == "bleeding") {
    _ailment_fx("bleeding", rect);
  } else if (why == "card" && !after_strike) {
    const std::string look = json::str(_cast, "fx");
    const Json& from_json = json::arr(_cast, "from");
    // The start of a missile is read from _cast, which holds it as two numbers. With anything else
    // there, it starts from the middle of the leader's rect on the casting side.
    const Vec2 from = from_json.size() == 2 ? Vec2{static_cast<float>(json::as_num(from_json[0])),
                                                   static_cast<float>(json::as_num(from_json[1]))}
                                            : _leader_rect(static_cast<int>(json::integer(_cast, "side"))).center();
    if (look == "poison_arrow") {
      AWAIT_SHOW(_shoot(from, centre, "hit", "arrow", Color{0.7f, 1.0f, 0.55f, 1}));
    } else if (look == "bolt") {
      AWAIT_SHOW(_shoot(from, centre, "hit", "arrow"));
    } else if (look == "fire") {
      _burn(rect);
    } else if (look == "knife") {
      AWAIT_SHOW(_shoot(from, centre, "hit", "knife"));
    } else if (look == "thunder") {
      _sound("hit", 1.3);
      _strip("px_zap", centre, 1, centre.x < 300);
    } else if (look == "snow") {
      _sound("freeze", 0.9);
      _strip("px_frost", centre, 1.3);
      Fx::burst(*_fx.get(), "shards", centre, CYAN);
    } else if (look == "smash") {
      // A positive owner is a unit that can leap at the target. An ambush stores 0, so its smash
      // lands without a leaper: thud, two strips and a shake.
      const int owner = static_cast<int>(json::integer(_cast, "owner"));
      if (owner > 0) {
        AWAIT_SHOW(_smash(owner, rect));
      } else {
        _sound("thud");
        _strip("px_blunt", centre);
        _strip("px_rally", centre);
        _shake(3);
      }
    } else {
      // The fallback for a look with no branch above. A skill always ends up here, because
      // _skill_arm stores an empty "fx".
      _sound("hit", 1.1);
      _strip("px_spark", centre);
    }
  } else if (!after_strike) {
    // Damage from any other cause gets a bare hit sound. Damage right after a strike adds none, so
    // one blow is heard once.
    _sound("hit", 1.1);
  }
  _flash(_token(uid), RED_FLASH);
  // The number takes size 3 and not 2 while _cast is marked "great", which _skill_arm sets for an
  // ultimate. _heal_arm does the same.
  _floater(rect, _say("G:src/ui/battle_screen:5052:0:fmt", "-%d", {json::integer(event, "amount")}), RED,
           json::boolean(_cast, "great") ? 3 : 2);
  const int hp = static_cast<int>(json::integer(event, "hp"));
  auto label = _hp_labels.find(uid);
  if (label != _hp_labels.end() && label->second.alive()) _patch_hp(label->second.get(), hp, true);
  auto max_hp = _max_hp.find(uid);
  // An unknown maximum is replaced by hp itself, so such a unit is judged as if it were at full
  // health. The warning also needs a living token, since the marks are drawn on it.
  if (Control* token = _token(uid); token && _near_death(hp, max_hp != _max_hp.end() ? max_hp->second : hp)) {
    _sound("dying");
    _floater(rect, _say("G:src/ui/battle_screen:5052:1", "濒死"), RED, 1, 32);
    // The marks go over the portrait; a token without one gets a fixed square of 44 px set 3 px in
    // from its corner.
    auto portrait = token->find_as<Control>("Portrait");
    _piece_marks(*token, portrait ? portrait->rect() : Rect2(3, 3, 44, 44), {}, true);
  }
  AWAIT_SHOW(_wait(0.26));
}

Task<> BattleScreen::_status_arm(const EventCue& cue) {
  const BattleEvent& event = cue.event;
  const int uid = _uid_of(event, "unit");
  const Rect2 rect = _rect_of(uid);
  const Vec2 centre = rect.center();
  const std::string name = json::str(event, "name");
  Control& fx = *_fx.get();
  const double pace = _pace();
  static constexpr std::array<std::string_view, 5> AILMENT_LOOKS = {"frozen", "paralyzed", "bleeding", "fractured",
                                                                    "disarrayed"};
  // This chain picks only the effect and the sound; the colour of the words and the flash are
  // settled further down. A status without a branch gets the "control" effect, so a new one shows
  // something even before it has a look of its own.
  if (name == "burning") {
    _burn(rect);
  } else if (name == "poisoned") {
    _kind_fx("poison", centre);
  } else if (_in(name, AILMENT_LOOKS)) {
    _ailment_fx(name, rect);
  } else if (name == "ward") {
    _sound("shield", 1.3);
    Fx::burst(fx, "shards", centre, CYAN);
  } else if (name == "reflect" || name == "shielded") {
    _kind_fx("guard", centre);
  } else if (name == "untouchable") {
    _kind_fx("guard", centre);
    Fx::glow(fx, centre, GOLD, 64, 0.5, pace);
  } else if (name == "feint" || name == "poised") {
    _sound("status", 1.3);
    _strip("px_rally", centre);
    Fx::burst(fx, "motes", centre, CYAN);
    Fx::glow(fx, centre, CYAN, 60, 0.5, pace);
  } else if (name == "drunk") {
    _sound("status", 1.0);
  } else if (name == "stealth") {
    _sound("status", 1.3);
  } else if (name == "reloading") {
    _sound("status", 0.7);
  } else {
    _kind_fx("control", centre);
  }
  const bool ailment = Ailments::is_ailment(name);
  const bool good = _in(name, GOOD_STATUS);
  // An ailment takes the colour of its element, lightened by 0.3; a good status is cyan and
  // anything else purple.
  Color hue = ailment ? UiKit::lightened(_hex(Elements::color(Ailments::element_of(name))), 0.3f)
              : good  ? CYAN
                      : PURPLE;
  // Reloading is neither good nor bad here: its words are in the plain text colour and the token
  // does not flash.
  if (name == "reloading") {
    hue = TEXT;
  } else if (good) {
    _flash(_token(uid), CYAN_FLASH);
  } else if (ailment) {
    // Draws each channel from white 60% of the way to the hue, then brightens it by 1.6. A channel
    // of 0.5 gives (1 - 0.3) * 1.6 = 1.12 and a full one 1.6, so the flash keeps a trace of the
    // element and stays bright.
    const Color mixed{(1 + (hue.r - 1) * 0.6f) * 1.6f, (1 + (hue.g - 1) * 0.6f) * 1.6f, (1 + (hue.b - 1) * 0.6f) * 1.6f,
                      1};
    _flash(_token(uid), mixed);
  } else {
    _flash(_token(uid), VIOLET_FLASH);
  }
  // A status that is not in the table is shown by its raw name.
  const Report::Word* word = Report::find_word(STATUS_WORDS, name);
  _floater(rect, word ? Report::word_text(STATUS_WORDS, name) : name, hue, 1, 18);
  AWAIT_SHOW(_wait(0.3));
}

Task<> BattleScreen::_duel_start_arm(const EventCue& cue) {
  const BattleEvent& event = cue.event;
  const int challenger = _uid_of(event, "challenger");
  // The pair is stored before the branch below, so it is known for a plain duel as well as for one
  // fought by a leader.
  _duel = {challenger, _uid_of(event, "defender")};
  _sound("duel_start");
  // A plain duel gets a banner and is played on the battlefield by the ordinary arms. Only a
  // leader's duel opens the stage, and from then on _play_event offers it the rounds, the damage,
  // the defeats and the end first.
  if (!json::boolean(event, "leader")) {
    AWAIT_SHOW(_banner(_say("G:src/ui/battle_screen:5053:0", "斗将！"), GOLD, 0.5));
    co_return;
  }
  const double pace = _pace();
  const int whose = static_cast<int>(json::integer(event, "sides.0", 0));
  // Challengers with a uid from STAND_IN_UID upwards are shown as substitutes, those below it as
  // commanders.
  const double length =
      CutIn::play_style(*_fx.get(), json::str(event, "faces.0"), _say("G:src/ui/battle_screen:5053:1", "阵前单挑"),
                        json::str(event, "names.0"), whose, pace,
                        challenger >= STAND_IN_UID ? CutIn::Style::SUBSTITUTE : CutIn::Style::COMMANDER);
  // Waits for 92% of the cut-in, so the stage opens under its last moments and no bare battlefield
  // shows between them: a length of 2 s waits 1.84 s.
  AWAIT_SHOW(_wait_real(0.92 * length));
  AWAIT_SHOW(_open_stage(event));
}

Task<> BattleScreen::_skill_arm(const EventCue& cue) {
  const BattleEvent& event = cue.event;
  const int actor = _uid_of(event, "unit");
  auto known_side = _unit_sides.find(actor);
  // A unit that is not on record counts as ours, as in _attack_arm.
  const bool ours = known_side == _unit_sides.end() || known_side->second == 0;
  const Rect2 caster = _rect_of(actor);
  const std::string kind = json::str(event, "kind");
  const std::string name = json::str(event, "name");
  const bool ultimate = json::boolean(event, "ultimate");
  if (ultimate) {
    _sound("ultimate");
    std::string great_kind;
    std::string hero_id;
    if (const UnitRecord* unit = battle.find_unit(actor)) {
      // The colour of the cut-in follows the element of the ultimate itself and falls back on the
      // unit's. An actor the battle cannot find leaves both the element and the id empty.
      great_kind = unit->ultimate ? json::str(unit->ultimate->json(), "element") : "";
      if (great_kind.empty()) great_kind = unit->element;
      hero_id = unit->id;
    }
    _sound("drums", 0.9);
    const double length = CutIn::play_style(*_fx.get(), hero_id, name, _name(actor), ours ? 0 : 1, _pace(),
                                            CutIn::Style::ULTIMATE, great_kind);
    AWAIT_SHOW(_wait_real(0.92 * length));
    _shake(5);
  }
  // Replaces the whole of _cast, so nothing of an earlier card or skill is left in it. It must
  // come before the damage and heal events that this skill leads to, because they read "side",
  // "from" and "great" from it.
  _cast = Json{{"kind", kind},
               {"fx", ""},
               {"side", ours ? 0 : 1},
               {"from", Json::array({caster.center().x, caster.center().y})},
               {"great", ultimate}};
  const UnitRecord* unit = battle.find_unit(actor);
  // Null when the unit is gone or owns no move of this name; the frames and the lance below are
  // then left out.
  const Json move = unit ? _move_named(*unit, name, ultimate) : Json();
  if (unit) {
    std::vector<AreaFrame> frames;
    if (move.is_object()) {
      Command option =
          Json{{"target", event.contains("target") ? event["target"] : Json(0)}, {"row", json::str(event, "row")}};
      frames = _area_frames(move, unit, unit->side, option);
      _flash_frames(frames);
    }
    // An ultimate ends here, and the great impact takes the place of the banner and the glow. If
    // the actor cannot be found, the show carries on below like that of an ordinary skill.
    if (ultimate) {
      // The frames can be moved away because nothing reads them after this. A move that was not
      // found is passed as an empty object, so the impact falls back on the unit's own element.
      AWAIT_SHOW(_great_impact(*unit, move.is_object() ? move : Json::object(), std::move(frames)));
      co_return;
    }
  }
  _sound("banner");
  _flash(_token(actor), GOLD_FLASH);
  // A kind without a row in KIND_FX has no burst or glow; the sound, the flash and the banner
  // still play.
  if (const LookRow* look = _look(KIND_FX, kind)) {
    const Color tint = UiKit::rgb(look->colour);
    Fx::burst(*_fx.get(), look->burst, caster.center(), tint);
    Fx::glow(*_fx.get(), caster.center(), tint, 66, 0.5, _pace());
  }
  AWAIT_SHOW(_banner(_say("G:src/ui/battle_screen:5054:0:fmt", "%s · %s", {_name(actor), name}),
                     _side_colour(ours ? 0 : 1), 0.42));
  const int target = _uid_of(event, "target");
  // The lance is drawn only when a melee skill both has a target and pierces, and only after the
  // banner has run.
  if (kind == "melee" && target > 0 && move.is_object() && _pierces(move))
    AWAIT_SHOW(_lance(caster.center(), _centre_of(target)));
}

// ---- the great impact -------------------------------------------------------------------------

void BattleScreen::_impact_order(std::vector<Rect2>& hits) {
  // Rows first: a new row starts at a top 4 px or more below the top that began the last one.
  std::sort(hits.begin(), hits.end(),
            [](const Rect2& a, const Rect2& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  // Tops 100, 102 and 150 with x 80, 20 and 50 make rows 0, 0 and 1, so the order becomes x 20,
  // 80, 50. The rows are numbered first because a single comparison that called tops within 4 px
  // equal would be inconsistent: 100 equals 103 and 103 equals 106, yet 100 comes before 106.
  // std::sort does not allow that.
  std::vector<std::pair<int, Rect2>> rows;
  float row_top = 0;
  int row = -1;
  for (const Rect2& hit : hits) {
    // Measured from the top that opened the row, not from the previous square, so small steps
    // cannot add up: of the tops 100, 103 and 106 the last one opens a new row.
    if (row < 0 || hit.y - row_top >= 4) {
      ++row;
      row_top = hit.y;
    }
    rows.emplace_back(row, hit);
  }
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second.x < b.second.x;
  });
  for (size_t i = 0; i < hits.size(); ++i) hits[i] = rows[i].second;
}

// Takes its arguments by value because it is suspended many times, and references to the caller's
// data would have to stay valid all that while. The show runs in order: darken, white flash, one
// impact after another, a hold, then the light returns.
Task<> BattleScreen::_great_impact(UnitRecord used, Json move, std::vector<AreaFrame> frames) {
  std::string element = json::str(move, "element");
  // The element falls back from the move to the unit and then to "metal", so the lookup below
  // always has a name to work with.
  if (element.empty()) element = used.element;
  if (element.empty()) element = "metal";
  const std::string move_kind = json::str(move, "kind");
  // Moves that help choose their look by kind and not by element, and land on the user's own side.
  // They also get a softer flash, no crit sound, no shake and no pause.
  const bool friendly = move_kind == "heal" || move_kind == "support" || move_kind == "guard";
  const LookRow* look = _look(GREAT_FX, friendly ? move_kind : element);
  // An element without a row uses the one for "metal", which GREAT_FX does contain, so look is not
  // null from here on.
  if (!look) look = _look(GREAT_FX, "metal");
  // Counts on the sides being 0 and 1: the opponent of 1 is 0.
  const int struck = friendly ? used.side : 1 - used.side;
  // The struck side's tokens drawn now, one per square.
  std::vector<Rect2> hits;
  // Gathers the squares to strike from what is drawn at this moment. A token counts if its centre
  // lies in one of the frames, each widened by 2 px so that a centre right on the edge is not
  // lost. A rect held by two units is taken once.
  for (const auto& [uid, node] : _unit_nodes) {
    if (!node.alive()) continue;
    auto side = _unit_sides.find(uid);
    auto at = _unit_rects.find(uid);
    if (side == _unit_sides.end() || side->second != struck || at == _unit_rects.end()) continue;
    const Vec2 c = at->second.center();
    const bool inside =
        std::any_of(frames.begin(), frames.end(), [&](const AreaFrame& f) { return f.rect.grown(2).contains(c); });
    if (inside && std::find(hits.begin(), hits.end(), at->second) == hits.end()) hits.push_back(at->second);
  }
  // With no token in the area the frames themselves are struck, so an ultimate on empty squares is
  // still seen. Without frames either there is nothing to show, and the method ends before any
  // veil is made.
  if (hits.empty())
    for (const AreaFrame& f : frames) hits.push_back(f.rect);
  if (hits.empty()) co_return;
  // Both the order of the impacts and the merging of flame bands below depend on this sorting.
  _impact_order(hits);
  Vec2 middle;
  // The glow sits at the mean of the centres: (100, 50), (200, 50) and (150, 110) give (150, 70).
  for (const Rect2& r : hits) middle = middle + r.center();
  middle = middle / static_cast<float>(hits.size());
  const double pace = _pace();
  const Color colour = UiKit::rgb(look->colour);
  Control* glow_layer = _glow_layer.alive() ? _glow_layer.get() : _fx.get();
  auto* veil = glow_layer->make_child<ColorRect>("GreatVeil", Color{0.02f, 0.01f, 0.03f, 1});
  veil->set_rect({0, 0, 640, 360});
  // The veil and the flash cover the whole 640 by 360 screen, so both have to let the mouse
  // through to what lies beneath.
  veil->set_mouse_filter(MouseFilter::ignore);
  veil->set_modulate(WHITE.with_alpha(0));
  // Kept because the veil is needed again after several waits, and the node may have been freed by
  // then.
  NodeRef<ColorRect> veil_ref(veil);
  std::shared_ptr<Tween> dark = _tween();
  dark->tween_property(*veil, &Control::modulate, &Control::set_modulate, WHITE.with_alpha(0.5f), 0.12);
  // The darkening is awaited to its end, so the white flash strikes a screen that is already dark.
  AWAIT_SHOW(_playback_completion(dark));

  auto* flash = _fx->make_child<ColorRect>("GreatFlash", WHITE);
  flash->set_rect({0, 0, 640, 360});
  flash->set_mouse_filter(MouseFilter::ignore);
  flash->set_modulate(WHITE.with_alpha(friendly ? 0.3f : 0.55f));
  std::shared_ptr<Tween> fade = _tween();
  fade->tween_property(*flash, &Control::modulate, &Control::set_modulate, WHITE.with_alpha(0), 0.22);
  // The fade is not awaited, so it may still be running when this method has ended. The callback
  // holds a NodeRef and not the bare pointer, and frees the flash only if it still exists.
  fade->tween_callback([ref = NodeRef<ColorRect>(flash)] {
    if (ref.exists()) ref->queue_free();
  });
  _sound(look->sound, 0.85);
  if (!friendly) _sound("crit", 0.8);
  const bool several = hits.size() > 1;
  Fx::glow(*_fx.get(), middle, colour, several ? 150 : 110, 0.9, pace, several ? 1.6 : 1.0);
  if (look->strip == "flames") {
    std::vector<Rect2> bands;
    for (const Rect2& r : hits) {
      // Joins neighbours into one band when their tops differ by less than 4 px and the gap is
      // under 6. Squares at x 100 and 144, each 40 wide, leave a gap of 4 and become one band from
      // 100 to 184. Only the last band is compared, which works because the squares are sorted by
      // row and then from left to right.
      if (!bands.empty() && std::abs(bands.back().y - r.y) < 4 && r.x - bands.back().right() < 6)
        bands.back().w = std::max(bands.back().right(), r.right()) - bands.back().x;
      else
        bands.push_back(r);
    }
    for (const Rect2& band : bands) {
      // Counted up for each band, so each call to Vfx::flames gets a number of its own.
      ++_fx_count;
      // A band wider than 100 px passes its centre and a narrower one passes -1; the merged band
      // of 84 px in the case above would pass -1.
      Vfx::flames(*_fx.get(), band, 24, pace, band.w > 100 ? band.center().x : -1.0, _fx_count);
      Vfx::embers(*_fx.get(), band, 24, pace, 1.5);
    }
  }
  for (size_t i = 0; i < hits.size(); ++i) {
    const Rect2& r = hits[i];
    if (look->strip == "flames") {
      // The bands burn already.
    } else if (look->own) {
      _ours_fx(look->strip, r, true);
    } else {
      // A look with a foot above 0 is placed near the bottom of the square and not at its centre:
      // a foot of 13 and a bottom of 200 give y 182.
      const Vec2 at = look->foot > 0 ? Vec2{r.center().x, r.bottom() - 5 - look->foot} : r.center();
      // A lone target gets the strip at double size, unless the look stands on the foot line; with
      // several targets each gets the normal size.
      _strip(look->strip, at, 1, r.center().x < 300, false, hits.size() == 1 && look->foot == 0 ? 2 : 1);
      if (!look->ring.empty()) _strip(look->ring, r.center());
      Fx::burst(*_fx.get(), look->burst, r.center(), colour, {0, -1}, 2.0);
    }
    // The exact match in _uid_at works here because the hits were copied from _unit_rects. For a
    // bare frame it can give 0, and then there is no token to flash.
    _flash(_token(_uid_at(r)), BRIGHT);
    // The impacts run on 0.07 s apart, with no wait after the last one: three squares take 0.14 s.
    if (i + 1 < hits.size()) AWAIT_SHOW(_wait(0.07));
  }
  if (!friendly) {
    _shake(8);
    // Started but not awaited, unlike the pause of a critical strike, so the hold below begins at
    // the same time.
    _run(_hit_stop(0.12));
  }
  AWAIT_SHOW(_wait(0.4));
  // Asked again after all the waits above. The lifting is not awaited, so the events that follow
  // begin while the light is still coming back; the callback frees the veil at the end.
  if (veil_ref.alive()) {
    std::shared_ptr<Tween> lift = _tween();
    lift->tween_property(*veil_ref.get(), &Control::modulate, &Control::set_modulate, WHITE.with_alpha(0), 0.35);
    lift->tween_callback([veil_ref] {
      if (veil_ref.exists()) veil_ref->queue_free();
    });
  }
}
