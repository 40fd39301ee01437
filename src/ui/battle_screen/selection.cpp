// Selection by clicks: pieces, posts, hand cards and seats, the choice panels, refusals and the
// command-shortage dialog, the captions of options and the joint attack's partners.
#include <algorithm>
#include <cmath>

#include "core/content/content.h"
#include "i18n/game_text.h"
#include "i18n/mobile_mode.h"
#include "i18n/text_entry.h"
#include "platform/base/num.h"
#include "platform/gfx/color_rect.h"
#include "platform/gfx/scene_tree.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/layout.h"
#include "ui/game_plates.h"
#include "ui/mobile_pointer.h"
#include "ui/sound.h"
#include "ui/text_layout.h"
#include "ui/widgets.h"

using namespace battle_layout;

namespace {

// A key that is present but null counts as missing, so callers may read the value without a second
// check.
bool _has(const Command& option, const char* key) { return option.contains(key) && !option[key].is_null(); }

int _int(const Command& option, const char* key) { return static_cast<int>(json::integer(option, key)); }

// Stands for "no such option": a null or other non-object value counts, and so does an object
// without keys. The click handlers test a looked-up command with it before they issue it.
bool _empty(const Command& option) { return !option.is_object() || option.empty(); }

// The status bar lies between these two lines; menus keep clear of it.
constexpr float BAR_TOP = 158;
constexpr float BAR_BOTTOM = 192;
constexpr Color DIALOG_VEIL{0.035f, 0.025f, 0.02f, 0.64f};

// Each row holds the kind as the skill data spells it, the text id and the Chinese wording to fall
// back on. The lookup goes by the key, so the order of the rows does not matter to it.
constexpr std::array<TextRow, 6> SKILL_KIND_WORDS = {{
    {"melee", "G:src/ui/battle_screen:3210:0", "近战"},
    {"ranged", "G:src/ui/battle_screen:3210:1", "远程"},
    {"guard", "G:src/ui/battle_screen:3210:2", "防御"},
    {"control", "G:src/ui/battle_screen:3210:3", "控制"},
    {"heal", "G:src/ui/battle_screen:3210:4", "治疗"},
    {"support", "G:src/ui/battle_screen:3210:5", "辅助"},
}};

// A kind that the table does not list still gets a general word, so a caption never has a gap
// where the kind should be.
std::string _skill_kind_word(std::string_view kind) {
  for (const TextRow& row : SKILL_KIND_WORDS)
    if (row.key == kind) return GameText::lookup(row.id, row.zh);
  return GameText::lookup("G:src/ui/battle_screen:3210:6", "技能");
}

}  // namespace

// ---- small helpers ------------------------------------------------------------------------------

Json BattleScreen::_device_said(std::string_view id, std::string_view chinese, const Json& args) {
  // The same record as _said makes, with a mark for wording that names a click or a mouse button.
  // Use this one for such hints and _said for words that hold on every device.
  Json record = _said(id, chinese, args);
  record["device"] = true;
  return record;
}

// Returns a record and not finished text, so that it can be nested as an argument of another
// message and be worded when that message is rendered. The fallback is the name held in the
// content tables.
Json BattleScreen::_card_name(const std::string& card_id) {
  Json record = TextEntry::message("D:cards:" + card_id + ":name");
  record["fallback"] = Content::cards().get(card_id).name;
  return record;
}

std::string BattleScreen::_hero_name(const std::string& hero_id) { return Content::heroes().get(hero_id).name; }

// Tells apart the two reasons why a hero cannot be placed. With cost 4 and 1 command left the hint
// says 3 are missing, and _refuse may open the shortage dialog. With enough command only the lack
// of a free post remains, and the dialog stays shut because the cost is within the balance.
void BattleScreen::_refuse_deploy(const std::string& hero) {
  const int cost = battle.hero_cost(0, hero);
  const int left = battle.side(0).command;
  if (cost > left)
    _refuse(_said("G:src/ui/battle_screen:3100:0", "%s上阵还差 %d 令", Json::array({_hero_name(hero), cost - left})),
            cost);
  else
    _refuse(_said("G:src/ui/battle_screen:3100:1", "没有它能站的空阵位"), cost);
}

// ---- clicks -------------------------------------------------------------------------------------

void BattleScreen::_pick_unit(int uid) {
  // The order of the tests matters. A legal command on the clicked unit comes first, then joining
  // or leaving a joint attack, then selecting an own unit, and last the explanation why a foe
  // cannot be hit.
  const BattleState& st = battle.state();
  if (busy || st.phase != "main") return;
  const Command option = _option_for_unit(uid);
  const UnitRecord* unit = battle.find_unit(uid);
  // Has to run before the command is issued: with a mouse, a hostile command of the selected unit
  // needs the right button. The unit may be unknown here, hence the empty name.
  if (_left_hand_refused(option,
                         _device_said("G:src/ui/battle_screen:3101:0", "打%s要用右键：右键点它，或右键按住自己拖过去",
                                      Json::array({unit ? unit->name : std::string()}))))
    return;
  if (!_empty(option)) {
    _issue(option);
    return;
  }
  // With neither a command nor a living record behind the uid the click is dropped, and the
  // current selection stays.
  if (!unit) return;
  // Joint-attack partners are picked and dropped by clicks.
  if (pending.kind == "unit" && pending.mode == "unite") {
    // Only units named as partners in a legal joint attack are caught here. A click on another own
    // unit falls through and selects that one instead.
    const std::vector<int> mates = unite_mates();
    if (std::find(mates.begin(), mates.end(), uid) != mates.end()) {
      auto joined = std::find(pending.with.begin(), pending.with.end(), uid);
      if (joined != pending.with.end()) {
        // A partner clicked again leaves, and the hint says so.
        pending.with.erase(joined);
        set_hint(_said("G:src/ui/battle_screen:3130:0", "%s退出合击。%s", Json::array({unit->name, _unite_hint()})));
        Sound::play("click");
        _refresh();
        return;
      }
      // The attacker is not in the list, so two entries already make the party of three. The test
      // comes after the one for leaving, so a full party can still lose a member.
      if (pending.with.size() >= 2) {
        set_hint(_said("G:src/ui/battle_screen:3130:1", "合击最多三人；点已加入的好汉可让他退出"));
        Sound::play("error");
        _refresh();
        return;
      }
      // The price covers the partners already joined plus the new one. With one partner in and a
      // cost of 1 for each, the second needs (1 + 1) * 1 = 2 command; the attacker adds nothing to
      // this sum.
      const int per = static_cast<int>(json::integer(Battle::unite_rules(), "cost_per_helper", 1));
      const int cost = static_cast<int>(pending.with.size() + 1) * per;
      const int left = battle.side(0).command;
      if (cost > left) {
        // _refuse clears the selection, so the partners who joined before are dropped as well, not
        // just the new one.
        _refuse(_said("G:src/ui/battle_screen:3102:0", "再拉一人合击还差 %d 令", Json::array({cost - left})), cost);
        return;
      }
      // Kept sorted, so the same partners give the same list in whatever order they were clicked.
      pending.with.push_back(uid);
      std::sort(pending.with.begin(), pending.with.end());
      set_hint(_unite_hint());
      Sound::play("click");
      _refresh();
      return;
    }
  }
  if (unit->side == 0) {
    // A unit can be selected when at least one legal command belongs to it. The scan covers every
    // kind of command, not just attacks.
    bool selectable = false;
    for (const Command& each : battle.legal_commands())
      if (_has(each, "unit") && _int(each, "unit") == uid) selectable = true;
    // A unit with no legal command can still be selected if the battle reports actions it cannot
    // pay for, so that its menu opens on the player's turn.
    if (!selectable && _my_turn() && !battle.unfunded_action_costs(*unit).empty()) selectable = true;
    // The old selection is dropped even though the new one fails, so the next click cannot give an
    // order to a unit chosen earlier.
    if (!selectable) {
      pending = {};
      if (unit->has_status("frozen"))
        set_hint(_said("G:src/ui/battle_screen:3103:1", "%s冻住了，这一回合动不了", Json::array({unit->name})));
      else
        set_hint(_said("G:src/ui/battle_screen:3103:0", "%s这一回合不能行动", Json::array({unit->name})));
      Sound::play("error");
      _refresh();
      return;
    }
    // Starts from an empty record, so no partner, card or hero of an earlier selection leaks into
    // this one. Attack mode lets a click on a foe or a post act without going through the menu
    // first.
    pending = {};
    pending.kind = "unit";
    pending.unit = uid;
    pending.mode = "attack";
    pending.menu = true;
    pending.at = _click_point(uid);
    set_hint(_selected_hint(*unit));
    Sound::play("click");
    _refresh();
    return;
  }
  // Reached for a unit of the other side that no command fits. The selection is kept, so the
  // player can try another target; without a selection the click does nothing.
  if (!pending.empty()) {
    const HitZone zone{_rect_of(uid), "unit", uid, "", unit->side, "", -1};
    // The hint is a function and not a text: the reason is worked out whenever the hint is read,
    // and so follows the language and the state of the battle. The zone is captured by value
    // because it is a local.
    set_hint([this, zone] { return _why_not(zone); });
    Sound::play("error");
    _refresh();
  }
}

// Builds the usual prompt first and returns it as soon as a target is in reach. Only when there
// are foes but none can be hit does it look for a reason, from the most particular case to the
// most general.
Json BattleScreen::_selected_hint(const UnitRecord& unit) const {
  const Json name = Json::array({unit.name});
  Json hint = _device_said("G:src/ui/battle_screen:3104:0", "%s：在菜单里选一项行动，或右键点敌人交锋", name);
  if (unit.has_status("paralyzed")) hint = _said("G:src/ui/battle_screen:3104:1", "%s麻痹了，这一回合只能交锋", name);
  // Past this line foes exist and this unit can reach none of them; the branches below rely on
  // that.
  if (battle.units(1).empty() || !battle.attack_targets(unit).empty()) return hint;
  const int reach = battle.attack_range(unit);
  // True when a foe in the camp row could be attacked as far as cover goes. It separates "too far
  // back" from "nothing is open to attack".
  bool camp_open = false;
  for (const UnitRecord* foe : battle.units(1))
    if (foe->row == "camp" && battle.exposed(*foe)) camp_open = true;
  if (unit.kind == "leader" && battle.seated(unit))
    return _said("G:src/ui/battle_screen:3104:2", "%s坐镇帅位，不出手交锋", name);
  if (unit.row == "back" && reach > 1 && camp_open)
    return _said("G:src/ui/battle_screen:3104:3", "%s要站到前军才打得到帅帐", name);
  // Catches units outside the back row, and those with a reach above 1 that moving forward was not
  // shown to help. After it only back-row units with a reach of 1 or less are left.
  if (unit.row != "back" || reach > 1) return _said("G:src/ui/battle_screen:3104:4", "%s够不着任何敌人", name);
  // A branch bound to the back row must be sorted out before the advice to move forward, which it
  // could not follow.
  const FormationRules& rules = Content::formation();
  if (std::find(rules.back_only.begin(), rules.back_only.end(), unit.branch) != rules.back_only.end())
    return _said("G:src/ui/battle_screen:3104:5", "%s是%s，在后军够不着，也上不了前军",
                 Json::array({unit.name, rules.branches.get(unit.branch)}));
  // Moving to the front is advised only if such a move is legal now. A full front row or a spent
  // action leads to the last hint instead.
  for (const Command& each : battle.legal_commands())
    if (json::str(each, "kind") == "move" && _int(each, "unit") == unit.uid && json::str(each, "row") == "front")
      return _said("G:src/ui/battle_screen:3104:6", "%s在后军够不着，先调到前军", name);
  return _said("G:src/ui/battle_screen:3104:7", "%s在后军，哪里都够不着", name);
}

// Without partners it asks for some; with partners it lists the names, the attacker first and then
// the others in the order of their uids. A uid without a unit is left out of the list.
Json BattleScreen::_unite_hint() const {
  if (pending.with.empty())
    return _device_said("G:src/ui/battle_screen:3105:0", "点同一排的好汉加入合击，再右键点目标");
  Json listed = Json::array();
  for (int uid : std::vector<int>{pending.unit})
    if (const UnitRecord* unit = battle.find_unit(uid)) listed.push_back(unit->name);
  for (int uid : pending.with)
    if (const UnitRecord* unit = battle.find_unit(uid)) listed.push_back(unit->name);
  return _device_said("G:src/ui/battle_screen:3105:1", "%s合击：右键点目标",
                      Json::array({TextEntry::join(listed, "、")}));
}

// Gives the spot a menu opens at: the mouse position if it lies on the unit's square with one
// pixel of slack, otherwise the centre of the square. The second case covers a selection made
// while the mouse is elsewhere.
Vec2 BattleScreen::_click_point(int uid) const {
  auto found = _unit_rects.find(uid);
  // The fallback rectangle has no size, so its centre is its corner, and a unit that is not drawn
  // gets its menu at 300, 200.
  const Rect2 square = found != _unit_rects.end() ? found->second : Rect2{300, 200, 0, 0};
  if (is_inside_tree() && tree()) {
    const Vec2 mouse = tree()->mouse_position();
    if (square.grown(1).contains(mouse)) return mouse;
  }
  return square.center();
}

// Returns true when it has dealt with the click, and the caller must then stop. It lets the click
// pass on touch devices, when no unit is selected, and for commands that are absent or not
// hostile. The selection survives, so the right click can follow at once.
bool BattleScreen::_left_hand_refused(const Command& option, const Json& words) {
  if (MobileMode::enabled() || pending.kind != "unit" || _empty(option) || !_hostile(option)) return false;
  set_hint(words);
  Sound::play("error");
  _refresh();
  return true;
}

void BattleScreen::_pick_slot(int side, const std::string& row, int col) {
  if (busy) return;
  Command option = _option_for_slot(side, row, col);
  // In attack mode the lookup above may find nothing for an own post, though the selected unit
  // could move there. The legal moves are searched for one to this column; a move made together
  // with others fits any column of its row.
  if (_empty(option) && pending.kind == "unit" && (pending.mode == "attack" || pending.mode == "any") && side == 0) {
    for (const Command& each : battle.legal_commands()) {
      if (json::str(each, "kind") != "move" || _int(each, "unit") != pending.unit || json::str(each, "row") != row)
        continue;
      if (_int(each, "col") == col || _moves_together(each)) {
        option = each;
        break;
      }
    }
  }
  // A move is never issued straight from this click. It goes to the confirmation panel, placed at
  // the middle of the clicked post.
  if (json::str(option, "kind") == "move") {
    _ask_move(option, LAYOUT.square(side, row, col).center());
    return;
  }
  if (_left_hand_refused(option, _device_said("G:src/ui/battle_screen:3106:0", "打一整排要用右键：右键点这一排")))
    return;
  if (!_empty(option)) {
    _issue(option);
    return;
  }
  // The reason is shown only where the click can have meant "stand here": when placing a hero, in
  // move mode, or on the player's own side while attacking. Other clicks on a post without a
  // command stay silent.
  const bool own_mode = pending.kind == "unit" && (pending.mode == "attack" || pending.mode == "any") && side == 0;
  if (pending.kind == "deploy" || (pending.kind == "unit" && pending.mode == "move") || own_mode) {
    set_hint([this, side, row, col] { return _slot_why(side, row, col); });
    Sound::play("error");
    _refresh();
  }
}

void BattleScreen::_pick_card(int uid) {
  if (busy) return;
  const BattleState& st = battle.state();
  // Before the battle starts a click toggles the mark for swapping the card. A uid that is not in
  // the hand is never marked, and nothing is issued here.
  if (st.phase == "mulligan") {
    auto marked = std::find(mulligan_marks.begin(), mulligan_marks.end(), uid);
    if (marked != mulligan_marks.end())
      mulligan_marks.erase(marked);
    else if (_hand_card(uid))
      mulligan_marks.push_back(uid);
    Sound::play("card_pick");
    _refresh();
    return;
  }
  if (st.phase != "main" || st.active != 0) return;
  const std::optional<CardInstance> card = _hand_card(uid);
  if (!card) {
    _refuse(_said("G:src/ui/battle_screen:3000:0", "这张牌不在手里"));
    return;
  }
  const CardDef& def = Content::cards().get(card->id);
  // The cost goes along with the reason, so a card refused for lack of command also opens the
  // shortage dialog, while one blocked for another reason at an affordable cost just shows the
  // hint.
  if (const std::string reason = battle.play_block_reason(0, *card); !reason.empty()) {
    _refuse(Json(reason), def.cost);
    return;
  }
  // The selection has to be set before _candidates is called, because that takes no arguments and
  // goes by what is pending.
  pending = {};
  pending.kind = "play";
  pending.card = uid;
  const std::vector<Command> options = _candidates();
  // One command that names neither a target nor a row leaves nothing to choose, so the card is
  // played at once. A single command with a target still waits for the click on it.
  if (options.size() == 1 && !_has(options.front(), "target") && !_has(options.front(), "row")) {
    _issue(options.front());
    return;
  }
  // When every command differs by the hero it brings back, a panel asks which one. The size test
  // is needed as well, since all_of is true for an empty list.
  if (options.size() > 1 &&
      std::all_of(options.begin(), options.end(), [](const Command& option) { return _has(option, "hero"); })) {
    auto node = _card_nodes.find(uid);
    // The panel opens over the card in the hand. If its node is already gone, a fixed point on the
    // screen serves.
    const Vec2 at = node != _card_nodes.end() && node->second.alive()
                        ? Rect2(node->second->global_position(), node->second->size()).center()
                        : Vec2{420, 180};
    _ask_mend(options, at);
    return;
  }
  if (def.target == "wounded_hero")
    set_hint(_device_said("G:src/ui/battle_screen:3107:1", "「%s」：点负伤好汉的座位", _card_name(card->id)));
  else
    set_hint(_device_said("G:src/ui/battle_screen:3107:0", "「%s」：点它的目标", _card_name(card->id)));
  Sound::play("card_pick");
  _refresh();
}

void BattleScreen::_pick_reserve(const std::string& hero) {
  if (!_my_turn()) return;
  // The deployment is set up on trial to see whether a post accepts the hero. If none does, the
  // trial is taken back before the refusal is worded.
  pending = {};
  pending.kind = "deploy";
  pending.hero = hero;
  if (_candidates().empty()) {
    pending = {};
    _refuse_deploy(hero);
    return;
  }
  set_hint(_device_said("G:src/ui/battle_screen:3108:0", "%s：点一个空阵位上阵", Json::array({_hero_name(hero)})));
  Sound::play("click");
  _refresh();
}

// A seat answers only while a card or a skill waits for its target. Without a matching command the
// click is ignored and the selection stays.
void BattleScreen::_pick_wounded(const std::string& hero) {
  if (busy) return;
  if (pending.kind != "play" && !(pending.kind == "unit" && pending.mode == "skill")) return;
  // Builds the zone that a click on this hero's seat would hit, so that the common lookup can find
  // the command. Its rectangle is empty because the hero alone identifies the seat.
  const Command option = _zone_option(HitZone{{}, "seat", 0, hero, 0, "", -1});
  if (!_empty(option)) _issue(option);
}

// ---- refusals and the shortage dialog -----------------------------------------------------------

void BattleScreen::_refuse(const Json& reason, int cost) {
  // Every refusal ends the drag and the selection before the redraw, so no highlight of the
  // refused action remains. The dialog comes last, on top of the refreshed board.
  _journal_refusal(reason);
  _grab = {};
  pending = {};
  set_hint(reason);
  Sound::play("error");
  _refresh();
  const int left = battle.side(0).command;
  // The dialog appears only if command is really short. Tutorials and drills leave it out, as they
  // guide the player themselves; a negative drill step means that no drill is running.
  if (cost > left && _my_turn() && !tutorial && drill_step < 0) _show_order_dialog(cost, left);
}

void BattleScreen::_show_order_dialog(int cost, int left) {
  // A second refusal while the dialog is open keeps the first one and its numbers.
  if (_dialog_open()) return;
  _grab = {};
  // An open choice panel gives way, so that the two never compete for clicks.
  if (!ask.empty()) {
    ask = {};
    _refresh();
  }
  // Both numbers are kept so that a language switch can build the dialog again with the same
  // figures.
  _dialog_cost = cost;
  _dialog_balance = left;
  const Rect2 whole{0, 0, static_cast<float>(UiKit::CANVAS_WIDTH), static_cast<float>(UiKit::CANVAS_HEIGHT)};
  Control* layer = make_child<Control>("CommandShortage");
  layer->set_rect(whole);
  layer->set_mouse_filter(MouseFilter::stop);
  layer->set_z_index(20);
  ColorRect* veil = layer->make_child<ColorRect>("Veil", DIALOG_VEIL);
  veil->set_rect(whole);
  veil->set_mouse_filter(MouseFilter::ignore);
  // An invisible button as large as the screen closes the dialog on a click beside the paper. The
  // paper itself stops the mouse, so a click on it does not count as one beside it.
  Button* outside = UiKit::box(*layer, whole, "", TRANSPARENT, TRANSPARENT);
  outside->set_name("Outside");
  outside->pressed.connect(*this, [this] {
    Sound::play("click");
    _close_order_dialog();
  });
  Panel* paper = UiKit::frame(*layer, {145, 110, 350, 140}, "paper_plain");
  paper->set_name("Paper");
  paper->set_mouse_filter(MouseFilter::stop);
  UiKit::big(*paper, {0, 6, 350, 30}, GameText::lookup("G:src/ui/battle_screen:3300:0", "将令不足"), UiKit::CINNABAR);
  std::string body = GameText::format_id("G:src/ui/battle_screen:3300:1", "这一手要 %d 令，本回合只剩 %d 令。",
                                         {int64_t{cost}, int64_t{left}});
  if (left <= 0) body += GameText::lookup("G:src/ui/battle_screen:3300:2", "\n还能交锋；或鸣金收兵，下回合令补满。");
  // English is broken to the width of the label here. This must happen before the lines are
  // counted, because the height is taken from the number of line breaks.
  if (GameText::is_english()) body = UiKit::wrap(body, 334);
  const float lines = static_cast<float>(1 + std::count(body.begin(), body.end(), '\n'));
  const float text_h = lines * static_cast<float>(UiKit::LINE_HEIGHT);
  // Centres the text in a band 46 high that starts at 41. A text 32 high begins at 41 + (46 - 32)
  // / 2 = 48; rounding keeps it on whole pixels.
  Label* words = UiKit::shown_label(*paper, {8, 41 + std::round((46 - text_h) / 2), 334, text_h}, body, UiKit::INK,
                                    HAlign::center);
  words->set_name("Body");
  Button* end =
      UiKit::button(*paper, {55, 97, 112, 27}, GameText::lookup("G:src/ui/battle_screen:3300:3", "鸣金收兵"), "red");
  end->set_name("EndTurn");
  end->pressed.connect(*this, [this] {
    Sound::play("click");
    _end_from_order_dialog();
  });
  Button* stay =
      UiKit::button(*paper, {183, 97, 112, 27}, GameText::lookup("G:src/ui/battle_screen:3300:4", "知道了"), "jade");
  stay->set_name("Stay");
  stay->pressed.connect(*this, [this] {
    Sound::play("click");
    _close_order_dialog();
  });
  for (Button* button : {end, stay}) button->set_focus_mode(FocusMode::all);
  // Each direction leads to the other button, so the arrow keys cannot carry the focus out of the
  // dialog to the board behind it.
  for (Side side : {Side::left, Side::top, Side::right, Side::bottom}) {
    end->set_focus_neighbour(side, stay);
    stay->set_focus_neighbour(side, end);
  }
  _order_dialog = NodeRef<Control>(layer);
  // The focus starts on the harmless choice, so a confirm key pressed in haste closes the dialog
  // and does not end the turn.
  stay->grab_focus();
}

void BattleScreen::_close_order_dialog() {
  if (_order_dialog.alive()) _order_dialog->queue_free();
  // The node is freed later, but the reference is dropped at once, so that a new dialog can be
  // opened in the same call, as the language switch does.
  _order_dialog.reset();
}

void BattleScreen::_end_from_order_dialog() {
  // Guards against a second press: once the dialog is closed, a late signal from its button must
  // not end another turn.
  if (!_dialog_open()) return;
  _close_order_dialog();
  _end_turn_pressed();
}

// ---- choice panels --------------------------------------------------------------------------------

void BattleScreen::_ask_move(const Command& option, Vec2 at) {
  // The verb and the title are settled before anything is cleared. The option must not be an
  // element of ask.options, because ask is emptied before the option is copied into it.
  const UnitRecord* mover = battle.find_unit(_int(option, "unit"));
  const std::string row = json::str(option, "row");
  const std::string name = mover ? mover->name : std::string();
  const bool seated = mover && mover->kind == "leader" && battle.seated(*mover);
  Json verb = seated          ? _said("G:src/ui/battle_screen:3200:0", "亲征")
              : row == "camp" ? _said("G:src/ui/battle_screen:3200:1", "回帅位")
                              : _said("G:src/ui/battle_screen:3200:2", "调动");
  Json title;
  // A move made together with the guards names the whole row, since more than one post is filled;
  // a single move names its post below.
  if (_moves_together(option)) {
    const Json line = row == "front" ? _said("G:src/ui/battle_screen:3200:5", "前军")
                                     : _said("G:src/ui/battle_screen:3200:6", "后军");
    if (seated) {
      verb = _said("G:src/ui/battle_screen:3200:3", "出帐");
      title = _said("G:src/ui/battle_screen:3201:2", "%s和亲卫出帐，占%s", Json::array({name, line}));
    } else {
      verb = _said("G:src/ui/battle_screen:3200:2", "调动");
      title = _said("G:src/ui/battle_screen:3201:3", "%s和亲卫一起调到%s", Json::array({name, line}));
    }
  } else if (row == "camp") {
    title = _said("G:src/ui/battle_screen:3201:0:fmt", "%s：%s", Json::array({name, verb}));
  } else {
    const std::string post = battle.post(row, _int(option, "col")).name;
    const Json phrase = _said("G:src/ui/battle_screen:3201:1", "%s到%s", Json::array({verb, post}));
    title = _said("G:src/ui/battle_screen:3201:0:fmt", "%s：%s", Json::array({name, phrase}));
  }
  _end_drag();
  // The selection can go, because the stored command already holds all that _answer needs to issue
  // it.
  pending = {};
  ask = {};
  ask.kind = "move";
  ask.options = {option};
  // The label is rendered to text here, while the title is kept as a record and worded again each
  // time the panel is built.
  ask.labels = {TextEntry::render(verb)};
  ask.at = at;
  ask.title_entry = title;
  set_hint(_device_said("G:src/ui/battle_screen:3202:0", "点「%s」确认，右键取消", Json::array({verb})));
  Sound::play("click");
  _refresh();
}

void BattleScreen::_ask_choose(const std::vector<Command>& options, int target, Vec2 at) {
  if (options.empty()) return;
  // The title takes the acting unit from the first option, so all options passed in must belong to
  // the same unit.
  const UnitRecord* actor = battle.find_unit(_int(options.front(), "unit"));
  const UnitRecord* aimed = battle.find_unit(target);
  const Json whom = actor && aimed && actor->uid == aimed->uid ? _said("G:src/ui/battle_screen:3203:1", "自己")
                                                               : Json(aimed ? aimed->name : std::string());
  _end_drag();
  pending = {};
  ask = {};
  ask.kind = "choose";
  ask.options = options;
  // Labels run parallel to the options: button i shows label i and issues option i, so both lists
  // must keep the same order and length.
  for (const Command& option : options) ask.labels.push_back(_option_caption(option));
  ask.at = at;
  ask.title_entry = _said("G:src/ui/battle_screen:3203:0", "%s对%s用哪一招",
                          Json::array({actor ? actor->name : std::string(), whom}));
  set_hint(_device_said("G:src/ui/battle_screen:3204:0", "选一项；右键或点空处取消"));
  Sound::play("click");
  _refresh();
}

void BattleScreen::_ask_mend(const std::vector<Command>& options, Vec2 at) {
  if (options.empty()) return;
  std::string what;
  const Command& first = options.front();
  // Finds the name of the skill or card that does the healing. If the caster, the skill or the
  // card cannot be found, the name stays empty and the title without a name is used.
  if (json::str(first, "kind") == "skill") {
    if (const UnitRecord* caster = battle.find_unit(_int(first, "unit")))
      if (const SkillRecord* skill = battle.skill_of(*caster, first)) what = skill->name();
  } else if (const std::optional<CardInstance> card = _hand_card(_int(first, "card"))) {
    what = Content::cards().get(card->id).name;
  }
  _end_drag();
  pending = {};
  ask = {};
  ask.kind = "choose";
  ask.mend = true;
  ask.options = options;
  for (const Command& option : options) ask.labels.push_back(_option_caption(option));
  ask.at = at;
  ask.title_entry = what.empty()
                        ? _said("G:src/ui/battle_screen:3205:1", "救回哪一位好汉")
                        : _said("G:src/ui/battle_screen:3205:0", "用「%s」救回哪一位好汉", Json::array({what}));
  set_hint(_device_said("G:src/ui/battle_screen:3206:0", "选一位负伤的好汉救回候场；右键取消"));
  Sound::play("click");
  _refresh();
}

void BattleScreen::_answer(int index) {
  if (index < 0 || index >= static_cast<int>(ask.options.size())) return;
  // Copied and not referenced, because clearing ask on the next line destroys the list it comes
  // from. The question is gone before the command runs, so a new one raised by it is not wiped
  // out.
  const Command option = ask.options[static_cast<size_t>(index)];
  ask = {};
  _issue(option);
}

void BattleScreen::_ask_panel() {
  // The handles are dropped before the early return, so that after a question is answered nothing
  // here points at the old panel.
  ask_title.reset();
  ask_veil.reset();
  ask_buttons.clear();
  if (ask.empty() || !_layer.alive()) return;
  const bool touch = MobileMode::enabled();
  if (!ask.title_entry.is_null()) ask.title = TextEntry::render(ask.title_entry);
  const std::string cancel = GameText::lookup("G:src/ui/battle_screen:3207:0", "取消");
  const int captions = static_cast<int>(ask.labels.size());
  int widest = 0;
  for (const std::string& label : ask.labels) widest = std::max(widest, UiKit::text_width(GameText::display(label)));
  // The cell fits the widest caption and the cancel word and is at least 64 wide. Star choices get
  // 12 more for the chip that _ask_hover puts at the right edge.
  int cell = std::max({widest + (ask.star ? 34 : 22), UiKit::text_width(cancel) + 22, 64});
  int columns = ask.columns > 1 && captions > 3 ? 2 : 1;
  // On touch screens the columns grow so that no more than five rows are needed, cancel included:
  // 4 captions give (4 + 5) / 5 = 1 column, 5 give 2.
  if (touch) columns = std::max(columns, (captions + 1 + 4) / 5);
  constexpr int GAP = 3;
  const int width = std::max(columns * cell + (columns + 1) * GAP, UiKit::text_width(ask.title) + 8);
  // A long title can widen the panel, so the cells are stretched to fill it. With one column, a
  // cell of 80 and a title of 120, the width is 128 and the cell becomes 128 - 6 = 122.
  cell = (width - (columns + 1) * GAP) / columns;
  // Rounds up with one place added for cancel: 4 captions in 2 columns take (4 + 1 + 1) / 2 = 3
  // rows.
  const int rows = (captions + 1 + columns - 1) / columns;
  const float pitch = touch ? 26.0f : 20.0f;
  const float w = static_cast<float>(width);
  const float h = 20 + static_cast<float>(rows) * pitch + 2;
  const float board_right = LAYOUT.board.x + LAYOUT.board.w;
  // The panel opens to the right of the point and flips to the left if it would cross the board's
  // right edge. It is then held inside the board, or inside the whole canvas if it is wider than
  // the board.
  float x = ask.at.x + 8;
  if (x + w + 6 > board_right) x = ask.at.x - 8 - w;
  if (w > LAYOUT.board.w)
    x = static_cast<float>(num::clamp_real(x, 0, UiKit::CANVAS_WIDTH - w));
  else
    x = static_cast<float>(num::clamp_real(x, LAYOUT.board.x, board_right - w));
  float y = _clamp_panel({x, ask.at.y - 8, w, h}).y;
  // If the panel would cover the area that must stay visible, it is lifted to end 2 above it,
  // though never higher than 2 from the top.
  if (ask.clear && Rect2(x, y, w, h).intersects(*ask.clear)) y = std::max(2.0f, ask.clear->y - 2 - h);
  if (touch) y = _menu_y(y, h, ask.at);
  x = std::round(x);
  y = std::round(y);
  Control& board = *_layer.get();
  const Rect2 whole{0, 0, static_cast<float>(UiKit::CANVAS_WIDTH), static_cast<float>(UiKit::CANVAS_HEIGHT)};
  Control* veil = board.make_child<Control>("AskVeil");
  veil->set_rect(whole);
  // The veil lies just under the panel and keeps clicks from reaching the board while a question
  // is open. A left press on it cancels.
  veil->set_mouse_filter(MouseFilter::stop);
  veil->set_z_index(7);
  veil->gui_input.connect(*this, [this](InputEvent& event) {
    if (!event.is_left_press()) return;
    event.accept();
    _cancel();
  });
  ask_veil = NodeRef<Control>(veil);
  Panel* panel = UiKit::frame(board, {x, y, w, h}, "wood_thin");
  panel->set_name("AskPanel");
  panel->set_z_index(8);
  panel->set_mouse_filter(MouseFilter::stop);
  panel->set_tag(MobilePointer::ACTION_MENU, true);
  Label* title = UiKit::shown_label(*panel, {0, 2, w, 16}, ask.title, UiKit::TEXT, HAlign::center);
  title->set_name("AskTitle");
  ask_title = NodeRef<Label>(title);
  const float inner = w - 2 * GAP;
  // Runs one past the last caption on purpose: the extra round makes the cancel button, which is
  // therefore always the last in ask_buttons.
  for (int i = 0; i <= captions; ++i) {
    const bool last = i == captions;
    const int column = i % columns, row = i / columns;
    // Cancel takes the full width when it stands alone in its row. With 4 captions in 2 columns it
    // has index 4, so column 0 of row 2; with 3 it shares row 1 and keeps the cell width.
    const float bw = columns == 1 || (last && column == 0) ? inner : static_cast<float>(cell);
    const Rect2 rect{static_cast<float>(GAP + column * (cell + GAP)), 20 + static_cast<float>(row) * pitch, bw,
                     touch ? pitch : 18.0f};
    const std::string caption = last ? cancel : GameText::display(ask.labels[static_cast<size_t>(i)]);
    const std::string look = last ? "grey" : ask.kind == "move" ? "gold" : "jade";
    Button* button = UiKit::button(*panel, rect, caption, look, true, false);
    button->set_name(last ? std::string("AskCancel") : "Ask_" + std::to_string(i));
    button->set_tag(MobilePointer::TOUCH_MENU, true);
    button->set_tag(MobilePointer::ACTION, "ask");
    // The tag carries the index that _answer expects, with -1 for cancel.
    button->set_tag("ask", last ? -1 : i);
    if (last) {
      button->pressed.connect(*this, [this] {
        Sound::play("click");
        _cancel();
      });
    } else {
      button->pressed.connect(*this, [this, i] {
        Sound::play("click");
        _answer(i);
      });
      _ask_hover(*button, ask.options[static_cast<size_t>(i)], ask.labels[static_cast<size_t>(i)]);
    }
    ask_buttons.emplace_back(button);
  }
}

void BattleScreen::_ask_hover(Button& button, const Command& option, const std::string& caption) {
  const std::string kind = json::str(option, "kind");
  // The branches follow the order in _option_caption: a command with a hero is explained by that
  // hero even if it is a skill. Kinds without a branch show nothing on hover.
  if (kind == "fate" && _has(option, "star")) {
    const std::string star = json::str(option, "star");
    UiKit::element_chip(button, {button.size().x - 12, std::round((button.size().y - 9) / 2)}, star);
    button.mouse_entered.connect(*this, [this, star] { _show_info(_star_info(star)); });
  } else if (_has(option, "hero")) {
    const std::string hero = json::str(option, "hero");
    button.mouse_entered.connect(*this, [this, hero] { _show_info(_mend_info(hero)); });
  } else if (kind == "skill") {
    const int uid = _int(option, "unit");
    // The unit is looked up when the mouse enters and not now, since it may have left the battle
    // by then. The option is captured by value because the button outlives this call.
    button.mouse_entered.connect(*this, [this, uid, option] {
      const UnitRecord* unit = battle.find_unit(uid);
      if (const SkillRecord* skill = unit ? battle.skill_of(*unit, option) : nullptr)
        _show_info(_skill_info(skill->json(), _skill_id(*unit, _int(option, "order")), unit->side));
    });
  } else if (kind == "move" && json::str(option, "row") != "camp") {
    button.mouse_entered.connect(*this, [this, option, caption] {
      InfoRecord record;
      record.name = GameText::display(caption);
      record.sub = GameText::lookup("G:src/ui/battle_screen:3208:0", "行动");
      record.body = _preview(option);
      const UnitRecord* unit = battle.find_unit(_int(option, "unit"));
      // Tells the player what the move costs: a unit with mounted moves left keeps its action and
      // reads how many remain, any other spends its action.
      const int left = unit ? battle.mount_moves_left(*unit) : 0;
      if (left > 0)
        record.body += GameText::format_id("G:src/ui/battle_screen:3208:1",
                                           "。有坐骑，不占行动；本回合出手前还能调动 %d 次。", {int64_t{left}});
      else
        record.body += GameText::lookup("G:src/ui/battle_screen:3208:2", "。调动用掉这回合的行动。");
      _show_info(record);
    });
  }
}

float BattleScreen::_menu_y(float proposed, float tall, Vec2 anchor) const {
  const float screen = static_cast<float>(UiKit::CANVAS_HEIGHT);
  // A menu opened above the status bar stays above it if it fits: 100 tall may start between 2 and
  // 58.
  if (anchor.y < BAR_TOP && tall <= BAR_TOP - 2)
    return static_cast<float>(num::clamp_real(proposed, 2, BAR_TOP - tall));
  // Too tall for the space below the bar, the menu is pushed against the bottom edge and may cover
  // the bar; its top stays at 2 or lower. All others start at 192 or below.
  if (tall > screen - BAR_BOTTOM) return std::max(2.0f, screen - tall);
  return static_cast<float>(num::clamp_real(proposed, BAR_BOTTOM, screen - tall));
}

std::vector<int> BattleScreen::unite_mates() const {
  std::vector<int> mates;
  if (pending.kind != "unit") return mates;
  for (const Command& option : battle.legal_commands()) {
    if (json::str(option, "kind") != "unite" || json::integer(option, "unit") != pending.unit) continue;
    // One partner can appear in several legal joint attacks, so the collected uids are sorted and
    // the duplicates removed afterwards; unique drops only neighbours and needs the sort.
    for (const Json& partner : json::arr(option, "with"))
      if (partner.is_number()) mates.push_back(static_cast<int>(json::as_int(partner)));
  }
  std::sort(mates.begin(), mates.end());
  mates.erase(std::unique(mates.begin(), mates.end()), mates.end());
  return mates;
}

// ---- captions -----------------------------------------------------------------------------------

std::string BattleScreen::_option_caption(const Command& option) const {
  const std::string kind = json::str(option, "kind");
  if (kind == "guard") return GameText::lookup("G:src/ui/battle_screen:3209:0", "护卫");
  // Tested before the skill branch, so a healing skill is captioned with the hero it brings back
  // and his health. Otherwise every button of the mending panel would carry the same skill name.
  if (_has(option, "hero")) {
    const std::string hero = json::str(option, "hero");
    return GameText::format_id("G:src/ui/battle_screen:3209:1", "%s · 回 %d 体力",
                               {_hero_name(hero), int64_t{_mend_health(hero)}});
  }
  if (kind == "fate" && _has(option, "star")) {
    const std::string star = json::str(option, "star");
    return GameText::format_id("G:src/ui/battle_screen:3209:2:fmt", "%s · %s",
                               {Content::elements().names.get(star), star_rarity(star)});
  }
  if (kind == "skill") {
    const UnitRecord* unit = battle.find_unit(_int(option, "unit"));
    const SkillRecord* skill = unit ? battle.skill_of(*unit, option) : nullptr;
    // Without the unit or its skill the caption is empty; the button is still made, so that labels
    // and options stay in step.
    if (!skill) return "";
    const int cost = battle.skill_cost(unit->side, *skill);
    // A free skill shows no price at all instead of a zero.
    const std::string price =
        cost > 0 ? GameText::format_id("G:src/ui/battle_screen:3209:4", " · %d 令", {int64_t{cost}}) : "";
    return GameText::format_id("G:src/ui/battle_screen:3209:3:fmt", "%s · %s%s",
                               {skill->name(), _skill_kind_word(skill->def().kind), price});
  }
  return _action_caption(kind);
}

int BattleScreen::_mend_health(const std::string& hero) const {
  const double share = json::num(battle.mend_rules(), "hp", 0.5);
  const int full = battle.hero_source(0, hero).hp;
  // Rounds up and never gives less than 1: 5 health at the default share of one half is 2.5, so
  // the hero returns with 3.
  return std::max(1, static_cast<int>(num::ceil_real(full * share)));
}

InfoRecord BattleScreen::_mend_info(const std::string& hero) const {
  // The same function makes the record now and is stored in it, so the text can be built again
  // later, for example in another language. The hero is captured by value, since the function
  // outlives this call.
  auto build = [this, hero] {
    InfoRecord record = _hero_info(hero);
    const int full = battle.hero_source(0, hero).hp;
    const int atk = static_cast<int>(json::integer(battle.mend_rules(), "atk", 0));
    record.sub = GameText::lookup("G:src/ui/battle_screen:3211:0", "负伤 · 可救回");
    record.body =
        GameText::format_id("G:src/ui/battle_screen:3211:1",
                            "救回后回到候场，再花令上阵：**体力 %d**（原 %d），攻击 %+d；再倒下这一阵就不能上了。\n%s",
                            {int64_t{_mend_health(hero)}, int64_t{full}, int64_t{atk}, record.body});
    // The new text puts one marked passage ahead of the old body, so its role goes in front of the
    // old ones as well.
    record.roles.insert(record.roles.begin(), "hp");
    return record;
  };
  InfoRecord record = build();
  record.refresh_text = build;
  return record;
}
