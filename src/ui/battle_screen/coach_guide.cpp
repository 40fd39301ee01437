// The guide chain: the places a tip's or a drill step's command is given at, the one to act on
// now, the panel placed where it hides least, and the layout published in `guide` for the input
// and the touch layer.
#include <algorithm>
#include <cmath>

#include "core/content/content.h"
#include "i18n/game_text.h"
#include "i18n/mobile_mode.h"
#include "platform/base/log.h"
#include "platform/base/process.h"
#include "platform/gfx/button.h"
#include "ui/aim.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/layout.h"
#include "ui/fx.h"
#include "ui/mobile_pointer.h"
#include "ui/sound.h"
#include "ui/text_layout.h"
#include "ui/widgets.h"

using namespace battle_layout;

namespace {

// The unit lists the tips and the guide's focus names know.
constexpr std::array<std::string_view, 14> TIP_UNITS = {"movers",   "mounted", "helpers", "selfers", "guards",
                                                        "duelists", "ready",   "worn",    "marked",  "ailing",
                                                        "standing", "heroes",  "aim",     "sworn"};

// A key holding null counts as absent. The presence test must come first, since the const object
// may not be indexed with a missing key.
bool _has(const Json& option, const char* key) { return option.contains(key) && !option[key].is_null(); }

int _int(const Json& option, const char* key) { return static_cast<int>(json::integer(option, key)); }

std::string _point_word() { return GameText::input_text("G:src/ui/battle_screen:8100:0", "点这里"); }
std::string _drop_here() { return GameText::lookup("G:src/ui/battle_screen:8100:1", "拖到这里"); }
std::string _left_drag() { return GameText::input_text("G:src/ui/battle_screen:8100:2", "左键拖"); }
std::string _right_drag() { return GameText::input_text("G:src/ui/battle_screen:8100:3", "右键拖"); }
std::string _right_click_word() { return GameText::input_text("G:src/ui/battle_screen:8100:4", "右键点"); }
std::string _double_press() { return GameText::input_text("G:src/ui/battle_screen:8100:5", "左键双击"); }
std::string _look_word() { return GameText::lookup("G:src/ui/battle_screen:8100:6", "看这里"); }

// The list must not be empty, as the sum is divided by its size; _guide_show tests this before
// each call. Centres (10, 20) and (30, 40) give (20, 30).
Vec2 _mean_centre(const std::vector<Rect2>& rects) {
  Vec2 sum{};
  for (const Rect2& r : rects) sum = sum + r.center();
  return sum / static_cast<float>(rects.size());
}

// The live widgets under a node, depth first, that are not being freed.
void _each_live(const Node& node, const std::function<void(const Control&)>& visit) {
  for (const auto& child : node.children()) {
    // Skipping a hidden or dying node skips its whole subtree, so a button inside a closing menu
    // is not reported as a place to press.
    if (child->is_queued_for_deletion() || !child->visible()) continue;
    if (const auto* control = dynamic_cast<const Control*>(child.get())) visit(*control);
    // Nodes that are not controls are not visited themselves, but their children still are.
    _each_live(*child, visit);
  }
}

}  // namespace

// ---- places -------------------------------------------------------------------------------------

Rect2 BattleScreen::_slot_rect(int side, std::string_view row, int col) { return LAYOUT.square(side, row, col); }

// Searches the hit zones currently registered, so a hero who has neither a reserve nor a seat zone
// gives nothing.
std::optional<Rect2> BattleScreen::_seat_rect(const std::string& hero) const {
  for (const HitZone& zone : _zones)
    if ((zone.kind == "reserve" || zone.kind == "seat") && zone.hero == hero) return zone.rect;
  return std::nullopt;
}

std::optional<Rect2> BattleScreen::_card_rect(int uid) const {
  for (const HitZone& zone : _zones)
    if (zone.kind == "card" && zone.uid == uid) return zone.rect;
  return std::nullopt;
}

// Finds a menu entry by its action tag. Several skills can share the kind "skill", so those must
// match on `order` as well; for other kinds `order` is ignored. The result is empty while no such
// entry is open.
std::optional<Rect2> BattleScreen::_menu_rect(const std::string& kind, int order) const {
  std::optional<Rect2> found;
  if (!_layer.alive()) return found;
  _each_live(*_layer.get(), [&](const Control& c) {
    // The walk cannot be stopped from inside, so once a match is found the remaining controls are
    // passed over and the first one wins.
    if (found || !c.has_tag(MobilePointer::ACTION) || c.tag(MobilePointer::ACTION) != kind) return;
    if (kind == "skill" && json::as_int(c.tag("order")) != order) return;
    found = c.global_rect();
  });
  return found;
}

// The buttons are found by name, for example "Parley_accept" for the kind "accept", so renaming
// them would leave the parley step without a place.
std::optional<Rect2> BattleScreen::_parley_rect(const std::string& kind) const {
  if (battle.state().phase != "parley" || !_parley_box.alive()) return std::nullopt;
  const Control* button = _parley_box->find_as<Control>("Parley_" + kind);
  if (!button || button->is_queued_for_deletion()) return std::nullopt;
  return button->global_rect();
}

std::vector<Rect2> BattleScreen::_menu_panels() const {
  std::vector<Rect2> out;
  if (!_layer.alive()) return out;
  _each_live(*_layer.get(), [&](const Control& c) {
    if (c.has_tag(MobilePointer::ACTION_MENU)) out.push_back(c.global_rect());
  });
  return out;
}

// The menus plus the parley paper. _menu_panels stays separate because _guide_show also needs the
// menus alone, to tell whether the place to act on is a menu entry.
std::vector<Rect2> BattleScreen::_open_panels() const {
  std::vector<Rect2> out = _menu_panels();
  if (_parley_box.alive() && !_parley_box->is_queued_for_deletion())
    if (const Control* paper = _parley_box->find_as<Control>("Parley")) out.push_back(paper->global_rect());
  return out;
}

// Tries the most specific field first, and the order matters: a command can carry several of these
// fields, and the first one that applies decides what the player is shown.
std::optional<Rect2> BattleScreen::_command_target(const Json& command) const {
  if (_has(command, "target") && command["target"].is_number()) {
    const int uid = _int(command, "target");
    if (battle.find_unit(uid)) return _rect_of(uid);
    // A unit that no longer exists gives no place; the row or hero of the same command is not used
    // in its stead.
    return std::nullopt;
  }
  if (_has(command, "hero")) {
    const std::string hero = json::str(command, "hero");
    // The seat is the target only while the hero is not on the board. Otherwise the search goes on
    // to the row and column.
    if (!battle.hero_unit(0, hero))
      if (std::optional<Rect2> seat = _seat_rect(hero)) return seat;
  }
  // A row with a column is a square on the player's own side (0); a row alone, below, is a whole
  // row of the enemy's side (1).
  if (_has(command, "row") && _has(command, "col"))
    return _slot_rect(0, json::str(command, "row"), _int(command, "col"));
  if (_has(command, "row")) return LAYOUT.row_rect(1, json::str(command, "row"));
  if (json::str(command, "kind") == "play") {
    // A card played without a target may be dropped anywhere on the player's two rows, so they are
    // joined from the top of the front to the bottom of the back. A front at y 180 and a back
    // ending at y 285 would give a height of 105.
    const Rect2 front = LAYOUT.row_rect(0, "front"), back = LAYOUT.row_rect(0, "back");
    return Rect2(front.x, front.y, front.w, back.bottom() - front.y);
  }
  return std::nullopt;
}

// Two rectangles count as one place when they share at least 60% of the smaller one's area. A 50 x
// 50 square inside a large row matches in full; two such squares overlapping by half share 1250,
// below the 1500 needed, and stay apart. Empty rectangles match nothing.
bool BattleScreen::_same_place(const Rect2& a, const Rect2& b) {
  if (a.empty() || b.empty()) return false;
  const Rect2 common = a.intersection(b);
  if (common.empty()) return false;
  const double smaller = std::min(static_cast<double>(a.w) * a.h, static_cast<double>(b.w) * b.h);
  return static_cast<double>(common.w) * common.h >= 0.6 * smaller;
}

// Turns a focus name into rectangles. An empty result has two meanings: a known name with nothing
// to show at the moment is silent, while a name or argument that cannot be understood goes through
// `unknown` and is logged.
std::vector<Rect2> BattleScreen::_focus_rects(const std::string& name, const std::vector<Command>& legal) {
  std::vector<Rect2> out;
  auto piece = [&](int uid) {
    if (battle.find_unit(uid)) out.push_back(_rect_of(uid));
  };
  auto unknown = [&] {
    // The insert succeeds just the first time a name is seen, so a bad name is logged once and not
    // on every redraw.
    if (_focus_logged.insert(name).second)
      Log::error("battle screen: the guide cannot find \"" + name + "\" in " + encounter_id);
    return std::vector<Rect2>{};
  };
  auto card_type = [&](const Command& option) -> std::string {
    const std::optional<CardInstance> card = _hand_card(_int(option, "card"));
    const CardDef* def = card ? Content::cards().find(card->id) : nullptr;
    // A card that is not found has an empty type, which is not "troop"; it therefore falls under
    // "other_cards" and then shows nothing unless it has a zone.
    return def ? def->type : std::string();
  };
  auto each_legal = [&](const std::function<void(const Command&)>& visit) {
    for (const Command& option : legal) visit(option);
  };
  auto starts = [&](std::string_view prefix) { return name.rfind(prefix, 0) == 0; };
  if (name == "seven") return {LAYOUT.seven_strip};
  if (name == "bound" || name == "guests") {
    const EncounterDef& encounter = Content::encounters().get(encounter_id);
    const std::vector<std::string>& among = name == "bound" ? encounter.bound : guests;
    // Goes through the party, so the places come in party order and heroes outside the party are
    // dropped. A hero on the board is shown there, otherwise at the seat.
    for (const std::string& hero : party) {
      if (std::find(among.begin(), among.end(), hero) == among.end()) continue;
      if (const UnitRecord* unit = battle.hero_unit(0, hero))
        piece(unit->uid);
      else if (std::optional<Rect2> seat = _seat_rect(hero))
        out.push_back(*seat);
    }
    return out;
  }
  if (std::find(TIP_UNITS.begin(), TIP_UNITS.end(), name) != TIP_UNITS.end()) {
    for (int uid : _tip_units(name, legal)) piece(uid);
    // Besides the units, this name shows the mount cards that can be played now. A card with
    // several legal options is pushed once for each; _guide_looks later removes the equal
    // rectangles.
    if (name == "mounted")
      each_legal([&](const Command& option) {
        const std::optional<CardInstance> card = _hand_card(_int(option, "card"));
        const CardDef* def = card && json::str(option, "kind") == "play" ? Content::cards().find(card->id) : nullptr;
        if (def && def->slot == "mount")
          if (std::optional<Rect2> r = _card_rect(card->uid)) out.push_back(*r);
      });
    return out;
  }
  if (starts("at:")) {
    // Splits what follows "at:" on colons: "at:1:front:2" becomes "1", "front" and "2", meaning
    // side 1, the front row, column 2.
    std::vector<std::string> parts;
    for (size_t from = 3, cut;; from = cut + 1) {
      cut = name.find(':', from);
      parts.push_back(name.substr(from, cut == std::string::npos ? std::string::npos : cut - from));
      if (cut == std::string::npos) break;
    }
    const bool row_known =
        parts.size() == 3 && std::find(Battle::ROWS.begin(), Battle::ROWS.end(), parts[1]) != Battle::ROWS.end();
    // row_known must be tested first: it is true only with exactly three parts, which makes the
    // later access to parts[2] valid. Sides are 0 or 1 and columns a single digit from 0 to 2.
    if (!row_known || (parts[0] != "0" && parts[0] != "1") || parts[2].size() != 1 || parts[2][0] < '0' ||
        parts[2][0] > '2')
      return unknown();
    return {_slot_rect(parts[0][0] - '0', parts[1], parts[2][0] - '0')};
  }
  if (starts("hero:")) {
    const std::string hero = name.substr(5);
    if (!Content::heroes().find(hero)) return unknown();
    // The player's side is searched first, and the loop ends as soon as one unit is found, so a
    // hero present on both sides is shown on side 0.
    for (int side = 0; side < 2 && out.empty(); ++side)
      if (const UnitRecord* unit = battle.hero_unit(side, hero)) piece(unit->uid);
    return out;
  }
  if (starts("reserve:")) {
    const std::string hero = name.substr(8);
    // A hero outside the party is an error in the name; one in the party without a seat just gives
    // an empty list.
    if (std::find(party.begin(), party.end(), hero) == party.end()) return unknown();
    if (std::optional<Rect2> seat = _seat_rect(hero)) out.push_back(*seat);
    return out;
  }
  if (starts("card:")) {
    const std::string card_id = name.substr(5);
    if (!Content::cards().find(card_id)) return unknown();
    for (const CardInstance& card : battle.side(0).hand)
      if (card.id == card_id) {
        if (std::optional<Rect2> r = _card_rect(card.uid)) out.push_back(*r);
        // Stops at the first copy in hand, even if that copy has no zone, so two equal cards do
        // not both light up.
        break;
      }
    return out;
  }
  if (name == "end") return {LAYOUT.end};
  if (name == "command") return {LAYOUT.command};
  if (name == "info") return {LAYOUT.info};
  if (name == "hand") return {LAYOUT.hand};
  // "leader" and "power" give the same square, that of side 0's leader.
  if (name == "enemy_leader" || name == "leader" || name == "power") {
    if (const UnitRecord* leader = battle.leader_unit(name == "enemy_leader" ? 1 : 0))
      out.push_back(_slot_rect(leader->side, leader->row, leader->col));
    return out;
  }
  if (name == "enemy_camp") return {LAYOUT.row_rect(1, "camp")};
  if (name == "my_front") return {LAYOUT.row_rect(0, "front")};
  if (name == "enemy_front") return {LAYOUT.row_rect(1, "front")};
  if (name == "my_slots") return {LAYOUT.row_rect(0, "front"), LAYOUT.row_rect(0, "back")};
  if (name == "middles") return {_slot_rect(0, "front", 1), _slot_rect(0, "back", 1)};
  if (name == "reserve") {
    for (const HitZone& zone : _zones)
      if (zone.kind == "reserve") out.push_back(zone.rect);
    return out;
  }
  if (name == "troop_cards" || name == "other_cards") {
    // The legal list can hold the same card several times, once for each target, so each uid is
    // taken once.
    std::set<int> seen;
    each_legal([&](const Command& option) {
      if (json::str(option, "kind") != "play" || (card_type(option) == "troop") != (name == "troop_cards")) return;
      const int uid = _int(option, "card");
      if (seen.insert(uid).second)
        if (std::optional<Rect2> r = _card_rect(uid)) out.push_back(*r);
    });
    return out;
  }
  if (name == "actors" || name == "skilled" || name == "enemy_units") {
    std::set<int> seen;
    each_legal([&](const Command& option) {
      const std::string kind = json::str(option, "kind");
      // Zero means that the option does not concern the requested group and is skipped.
      int uid = 0;
      if (name == "actors" && kind == "attack") uid = _int(option, "unit");
      if (name == "skilled" && kind == "skill") uid = _int(option, "unit");
      if (name == "enemy_units" && kind == "attack") uid = _int(option, "target");
      if (uid != 0 && seen.insert(uid).second) piece(uid);
    });
    return out;
  }
  if (name == "fresh_units") {
    for (const UnitRecord* unit : battle.units(0))
      if (unit->fresh) piece(unit->uid);
    return out;
  }
  return unknown();
}

// ---- the chain ------------------------------------------------------------------------------------

BattleScreen::GuideChain BattleScreen::_guide_chain(const Json& command) const {
  // No command gives a chain without steps. _guide_show then has nothing to act on and falls back
  // to the places to look at.
  if (!command.is_object() || command.empty()) return {};
  // The kinds with a way of their own; the others go by a drag or the action menu.
  static constexpr std::array<GuideRow, 10> ROWS = {{
      {"end", &BattleScreen::_guide_press},
      {"mulligan", &BattleScreen::_guide_press},
      {"challenge", &BattleScreen::_guide_parley},
      {"pass", &BattleScreen::_guide_parley},
      {"accept", &BattleScreen::_guide_parley},
      {"decline", &BattleScreen::_guide_parley},
      {"deploy", &BattleScreen::_guide_deploy},
      {"play", &BattleScreen::_guide_play},
      {"attack", &BattleScreen::_guide_attack},
      {"move", &BattleScreen::_guide_move},
  }};
  const std::string kind = json::str(command, "kind");
  const auto row = std::find_if(ROWS.begin(), ROWS.end(), [&kind](const GuideRow& one) { return one.kind == kind; });
  // Calls the chosen member function on this screen; a kind missing from the table goes to
  // _guide_by_hand. Each builder fills `steps` in the order the player performs them and sets `at`
  // to the step that is due now.
  return (this->*(row != ROWS.end() ? row->steps : &BattleScreen::_guide_by_hand))(command);
}

std::optional<Rect2> BattleScreen::_guide_piece(int uid) const {
  if (battle.find_unit(uid)) return _rect_of(uid);
  return std::nullopt;
}

// A unit may be picked by a click, kept in `pending`, or by a drag under way. Both must move the
// chain on to its second step.
bool BattleScreen::_guide_picked(int uid) const {
  return (pending.kind == "unit" && pending.unit == uid) || (drag.kind == "unit" && drag.uid == uid);
}

BattleScreen::GuideChain BattleScreen::_guide_press(const Json&) const {
  GuideChain chain;
  // Ending the turn and settling the mulligan use the same button, so both kinds point at
  // LAYOUT.end.
  chain.steps.push_back({LAYOUT.end, _point_word()});
  return chain;
}

BattleScreen::GuideChain BattleScreen::_guide_parley(const Json& command) const {
  GuideChain chain;
  // The place is empty until the parley's button exists, and _guide_show then draws no arrow for
  // it.
  chain.steps.push_back({_parley_rect(json::str(command, "kind")), _point_word()});
  return chain;
}

BattleScreen::GuideChain BattleScreen::_guide_deploy(const Json& command) const {
  GuideChain chain;
  // While something is being dragged the target asks for a drop; after a mere click it asks for a
  // second press.
  const std::string drop = drag.empty() ? _point_word() : _drop_here();
  const std::string hero = json::str(command, "hero");
  chain.steps.push_back({_seat_rect(hero), _left_drag()});
  chain.steps.push_back({_slot_rect(0, json::str(command, "row"), _int(command, "col")), drop});
  // The hero is compared as well as the kind: picking up a different hero leaves the chain at step
  // 0, pointing at the right seat.
  const bool picked =
      (pending.kind == "deploy" && pending.hero == hero) || (drag.kind == "reserve" && drag.hero == hero);
  chain.at = picked ? 1 : 0;
  return chain;
}

BattleScreen::GuideChain BattleScreen::_guide_play(const Json& command) const {
  GuideChain chain;
  const std::string drop = drag.empty() ? _point_word() : _drop_here();
  const int card = _int(command, "card");
  chain.steps.push_back({_card_rect(card), _left_drag()});
  // The target may be a unit, a seat, a square, a row or both own rows, whichever _command_target
  // reads from the command.
  chain.steps.push_back({_command_target(command), drop});
  const bool picked = (pending.kind == "play" && pending.card == card) || (drag.kind == "card" && drag.uid == card);
  chain.at = picked ? 1 : 0;
  return chain;
}

BattleScreen::GuideChain BattleScreen::_guide_attack(const Json& command) const {
  GuideChain chain;
  const int uid = _int(command, "unit");
  chain.steps.push_back({_guide_piece(uid), _right_drag()});
  // Attacks use the right button, so the word for the target differs from the one for deploying
  // and moving when nothing is being dragged.
  chain.steps.push_back({_command_target(command), drag.empty() ? _right_click_word() : _drop_here()});
  chain.at = _guide_picked(uid) ? 1 : 0;
  return chain;
}

BattleScreen::GuideChain BattleScreen::_guide_move(const Json& command) const {
  GuideChain chain;
  const std::string drop = drag.empty() ? _point_word() : _drop_here();
  const int uid = _int(command, "unit");
  chain.steps.push_back({_guide_piece(uid), _left_drag()});
  chain.steps.push_back({_command_target(command), drop});
  // The third step exists just while the confirmation is open, so the chain has two steps before
  // that and three after. If the button tagged 0 is not alive, the step has no place and
  // _guide_show goes back to the one before.
  const bool confirming = ask.kind == "move";
  if (confirming) {
    std::optional<Rect2> yes;
    for (const NodeRef<Button>& button : ask_buttons)
      if (button.alive() && button->tag("ask") == 0) yes = button->global_rect();
    chain.steps.push_back({yes, _point_word()});
  }
  // The confirmation is tested first, because it outranks whether the unit still counts as picked.
  chain.at = confirming ? 2 : _guide_picked(uid) ? 1 : 0;
  return chain;
}

// Chooses among four ways, tried in this order: answering an open choice, a double press on the
// unit itself, a left drag to a friend's target, and the action menu for everything else.
BattleScreen::GuideChain BattleScreen::_guide_by_hand(const Json& command) const {
  GuideChain chain;
  const std::string kind = json::str(command, "kind");
  auto add = [&chain](std::optional<Rect2> place, std::string word) {
    chain.steps.push_back({place, std::move(word)});
  };
  const int uid = _int(command, "unit");
  const bool unit_picked = _guide_picked(uid);
  const bool friendly = kind == "skill" || kind == "guard";
  // Zero stands for no target throughout this method, so a missing or non-numeric target is never
  // taken for a unit.
  const int target = _has(command, "target") && command["target"].is_number() ? _int(command, "target") : 0;
  const UnitRecord* actor = battle.find_unit(uid);
  const bool on_self = friendly && target == uid;
  // True once the player has taken a particular action for this unit. An empty mode or "any" means
  // that the unit is selected but its action is still open.
  const bool chosen_mode =
      pending.kind == "unit" && pending.unit == uid && !pending.mode.empty() && pending.mode != "any";
  if (!ask.empty() && ask.kind == "choose") {
    std::optional<Rect2> answer;
    for (size_t i = 0; i < ask.options.size(); ++i)
      if (Battle::command_key(ask.options[i]) == Battle::command_key(command))
        for (const NodeRef<Button>& button : ask_buttons)
          if (button.alive() && json::as_int(button->tag("ask"), -2) == static_cast<int>(i))
            answer = button->global_rect();
    // Without a live button for this command the choice is ignored, and the code goes on to the
    // other ways.
    if (answer) {
      add(_guide_piece(uid), _point_word());
      add(_command_target(command), _point_word());
      add(answer, _point_word());
      // The unit and the target are already settled here. Their steps are kept so that the marks
      // and the step count still cover them, and the chain stands at the answer.
      chain.at = 2;
      return chain;
    }
  }
  // In mobile mode this shortcut is passed over, and an action on oneself goes through the action
  // menu.
  if (on_self && !MobileMode::enabled()) {
    add(_guide_piece(uid), _double_press());
    return chain;
  }
  // The drag is offered just when no menu action has been chosen and no question is open; a
  // leader's skill goes through the menu. Switching ways halfway would point the player back to a
  // step already done.
  if (friendly && !on_self && target != 0 && actor && actor->kind != "leader" && !chosen_mode && ask.empty()) {
    add(_guide_piece(uid), _left_drag());
    add(_command_target(command), _drop_here());
    chain.at = unit_picked ? 1 : 0;
    return chain;
  }
  // By the action menu: the piece, its entry, the partners of a joint attack, the target.
  add(_guide_piece(uid), _point_word());
  // The entry has no place while the menu is shut, but its step is added all the same, so the
  // later indices do not shift when the menu opens.
  add(_menu_rect(kind, _int(command, "order")), _point_word());
  int joined = 0;
  for (const Json& mate : json::arr(command, "with")) {
    const int mate_uid = static_cast<int>(json::as_int(mate));
    add(_guide_piece(mate_uid), _point_word());
    // Counts the partners already picked, which moves the chain forward by one step for each.
    if (std::find(pending.with.begin(), pending.with.end(), mate_uid) != pending.with.end()) ++joined;
  }
  // Decides the word alone: a right click for hostile actions or a target on side 1, a plain press
  // otherwise.
  const bool hostile = kind == "attack" || kind == "unite" || kind == "duel" || kind == "seven" ||
                       (target != 0 && battle.find_unit(target) && battle.find_unit(target)->side == 1);
  // A target that the command names but that cannot be found still gets a step, without a place,
  // so the chain keeps its length.
  if (std::optional<Rect2> aimed = _command_target(command); aimed || target != 0 || _has(command, "row"))
    add(aimed, hostile ? _right_click_word() : _point_word());
  const int last = static_cast<int>(chain.steps.size()) - 1;
  // Example: with two partners and a target the steps are unit, entry, partner, partner, target,
  // so `last` is 4; with the action chosen and one partner picked, 2 + 1 gives step 3, the second
  // partner. With neither partners nor a target `last` is 1, and the cap keeps the index inside
  // the list.
  chain.at = chosen_mode ? std::min(2 + joined, last) : unit_picked ? std::min(1, last) : 0;
  return chain;
}

// ---- showing ------------------------------------------------------------------------------------

std::vector<Rect2> BattleScreen::_guide_looks(const GuideSpec& spec, const std::vector<Command>& legal,
                                              const std::vector<Rect2>& path) {
  // The extra rectangles come before the named ones. The order is kept to the end, and _guide_show
  // prefers the earliest place it can point at.
  std::vector<Rect2> wanted = spec.also;
  for (const std::string& name : spec.look) {
    const std::vector<Rect2> found = _focus_rects(name, legal);
    wanted.insert(wanted.end(), found.begin(), found.end());
  }
  std::vector<Rect2> look;
  for (const Rect2& r : wanted) {
    if (r.empty()) continue;
    if (std::find(look.begin(), look.end(), r) != look.end()) continue;
    // A place that largely covers a step of the chain is dropped, so it does not get a second mark
    // of another kind.
    if (std::any_of(path.begin(), path.end(), [&](const Rect2& p) { return _same_place(r, p); })) continue;
    look.push_back(r);
  }
  return look;
}

// Finds the step that is due, chooses a side for the arrow, places the panel around what must stay
// visible, draws, and then publishes the result. The arrow comes before the panel because its area
// is one of the things the panel has to avoid.
void BattleScreen::_guide_show(const GuideSpec& spec, const std::vector<Command>& legal) {
  if (!_coach_layer.exists()) return;
  Control& layer = *_coach_layer.get();
  GuideChain chain = _guide_chain(spec.command);
  // An empty chain gives -1. Otherwise the index walks back to the nearest step that has a place:
  // if the menu is shut, step 1 has none and the arrow returns to the unit at step 0.
  int at = std::min(chain.at, static_cast<int>(chain.steps.size()) - 1);
  while (at > 0 && !chain.steps[static_cast<size_t>(at)].place) --at;
  std::optional<Rect2> act;
  std::string word;
  if (at >= 0 && chain.steps[static_cast<size_t>(at)].place) {
    act = chain.steps[static_cast<size_t>(at)].place;
    word = chain.steps[static_cast<size_t>(at)].word;
  }
  std::vector<Rect2> path, later;
  for (const GuideStep& step : chain.steps)
    if (step.place && !step.place->empty()) path.push_back(*step.place);
  // Holds at most one place, that of the step right after the current one. Further steps are kept
  // in view but get no "next" mark.
  if (at >= 0 && at + 1 < static_cast<int>(chain.steps.size()))
    if (const std::optional<Rect2>& next = chain.steps[static_cast<size_t>(at + 1)].place; next && !next->empty())
      later.push_back(*next);
  // What to look at: the extra rectangles and the focus, once each, none where a step stands.
  const std::vector<Rect2> look = _guide_looks(spec, legal, path);
  // What is open over the board and must stay in view: menus, the parley, the forecast plate of
  // an aimed arrow (its damage figures).
  const std::vector<Rect2> menus = _menu_panels();
  std::vector<Rect2> open = _open_panels();
  if (_arrow.alive() && !_arrow->is_queued_for_deletion())
    if (const Control* plate = _arrow->plate(); plate && plate->is_visible_in_tree())
      open.push_back(plate->global_rect());
  // The arrow's side: beside a menu line, else the first side clear of the other marks and of
  // what is open.
  auto marked_but = [&](const Rect2& self) {
    std::vector<Rect2> others;
    for (const Rect2& r : open)
      if (!r.encloses(self)) others.push_back(r);
    for (const Rect2& r : path)
      if (!(r == self)) others.push_back(r);
    for (const Rect2& r : look)
      if (!(r == self)) others.push_back(r);
    return others;
  };
  std::string side;
  std::optional<Rect2> shown;
  if (act) {
    // The entry must lie strictly inside a menu. The menu's own rectangle also encloses itself,
    // hence the second test.
    const bool in_menu =
        std::any_of(menus.begin(), menus.end(), [&](const Rect2& m) { return m.encloses(*act) && !(m == *act); });
    side = in_menu ? Guide::side_of_line(*act) : Guide::clear_side(*act, word, marked_but(*act));
  } else if (spec.told && !look.empty()) {
    // The first looked-at place with a side clear of the marks and of what is open (an open
    // menu over the seven-star strip sends the arrow to the leader instead), else the first.
    word = _look_word();
    // An empty side means that none was clear, so the next place is tried.
    for (const Rect2& place : look) {
      side = Guide::clear_side(place, word, marked_but(place));
      if (!side.empty()) {
        shown = place;
        break;
      }
    }
    if (!shown) {
      // No place had a clear side. The first one is used anyway, and the side that clear_side
      // returns, possibly empty, is passed on to the arrow.
      shown = look.front();
      side = Guide::clear_side(*shown, word, marked_but(*shown));
    }
  }
  // The command's place goes first; a place to look at is pointed to when there is none to act on.
  const std::optional<Rect2> pointed = act ? act : shown;
  std::optional<Rect2> arrow_area;
  if (pointed) arrow_area = Guide::arrow_area(*pointed, word, side);
  // What the panel must not hide, and what it had rather not.
  std::vector<Rect2> keep = open;
  // The margins make the panel keep clear of the frames drawn around the places, not just of the
  // places themselves. Every step found is kept visible, including those already done.
  for (const Rect2& r : path) keep.push_back(r.grown(7));
  for (const Rect2& r : look) keep.push_back(r.grown(6));
  if (arrow_area) keep.push_back(arrow_area->grown(2));
  // These may be covered if there is no better spot. They are handed to Guide::place apart from
  // `keep`, so hiding a hand card is not treated like hiding the target.
  std::vector<Rect2> rather = {LAYOUT.dice, LAYOUT.hand};
  // The info box as it stands (it grows upward over the log): its words are read beside a tip.
  if (_info_layer.alive())
    if (const Control* box = _info_layer->find_as<Control>("InfoBox"); box && !box->is_queued_for_deletion())
      rather.push_back(box->global_rect());
  for (const UnitRecord* unit : battle.units(0)) rather.push_back(_rect_of(unit->uid));
  for (const UnitRecord* unit : battle.units(1)) rather.push_back(_rect_of(unit->uid));
  // The panel is drawn towards the steps, else the looked-at places, else the middle of the
  // screen. The tests also keep _mean_centre from getting an empty list.
  const Vec2 near = !path.empty() ? _mean_centre(path) : !look.empty() ? _mean_centre(look) : Guide::SCREEN / 2;
  // The second text appears once the chain is past its first step. It uses `at` after the walk
  // back, so the words match the place that the arrow shows.
  const std::string words = at > 0 && !spec.then.empty() ? spec.then : spec.words;
  // The first form that hides nothing kept, else the cheapest.
  auto place = [&](const std::vector<Rect2>& kept) {
    // Starts from an infinite cost, so the first form with a finite cost replaces this default.
    // The size is kept with the form, as the text takes a different shape in each.
    const Guide::Form* best_form = &Guide::FORMS[0];
    Guide::PanelPlacement best{{}, std::numeric_limits<double>::infinity()};
    Vec2 best_size{};
    for (std::string_view name : Guide::FORM_ORDER) {
      // The search result is used without a test, so each name in FORM_ORDER must also be present
      // in FORMS.
      const Guide::Form& form =
          *std::find_if(Guide::FORMS.begin(), Guide::FORMS.end(), [&](const Guide::Form& f) { return f.name == name; });
      const Vec2 size = Guide::panel_size(words, form.name);
      const Guide::PanelPlacement spot = Guide::place(size, kept, rather, near);
      // A cost below BLOCKED ends the search, so the sequence in FORM_ORDER is the order of
      // preference, even if a later form would be cheaper.
      if (spot.cost < Guide::BLOCKED) return std::tuple{&form, spot, size};
      if (spot.cost < best.cost) {
        best = spot;
        best_form = &form;
        best_size = size;
      }
    }
    return std::tuple{best_form, best, best_size};
  };
  auto [form, spot, size] = place(keep);
  Rect2 panel(spot.at, size);
  // A look arrow that meets the panel or leaves the screen turns, and the panel moves off it.
  if (shown && arrow_area && (arrow_area->intersects(panel) || !Rect2({}, Guide::SCREEN).encloses(*arrow_area))) {
    // The new side is chosen with the panel counted among the obstacles, and then the panel is
    // placed again with the new arrow kept clear. This happens once, not until both settle; the
    // earlier arrow's area stays in `keep`, so the second placement avoids both.
    std::vector<Rect2> others = marked_but(*shown);
    others.push_back(panel);
    side = Guide::clear_side(*shown, word, others);
    arrow_area = Guide::arrow_area(*shown, word, side);
    keep.push_back(arrow_area->grown(2));
    std::tie(form, spot, size) = place(keep);
    panel = Rect2(spot.at, size);
  }
  // Veil, marks, panel, arrow.
  std::vector<Rect2> holes = {panel.grown(5)};
  for (const Rect2& r : path) holes.push_back(r.grown(5));
  for (const Rect2& r : look) holes.push_back(r.grown(5));
  Guide::veil(layer, holes);
  for (const Rect2& r : look) Guide::mark(layer, r, "look", !instant);
  for (const Rect2& r : later) Guide::mark(layer, r, "next", !instant);
  if (act) Guide::mark(layer, *act, "act", !instant);
  _guide_panel(spec, *form, panel, words);
  if (pointed) Guide::arrow(layer, *pointed, word, !instant, side);
  // Starts from an empty value, so no field of an earlier layout survives for the input and the
  // touch layer to read.
  guide = {};
  guide.panel = panel;
  guide.act = act;
  guide.word = word;
  guide.side = pointed ? Guide::stands(*pointed, side) : std::string();
  guide.next = later;
  guide.look = look;
  guide.form = std::string(form->name);
  // Published as 0 when there are no steps; `steps` is 0 then, which tells this apart from a chain
  // standing at its first step.
  guide.at = std::max(at, 0);
  guide.steps = static_cast<int>(chain.steps.size());
  // False when even the best placement, after the possible second try, hides something that had to
  // stay in view.
  guide.clear = spot.cost < Guide::BLOCKED;
  guide.shown = shown;
  guide.arrow = arrow_area;
}

void BattleScreen::_guide_panel(const GuideSpec& spec, const Guide::Form& form, const Rect2& at,
                                const std::string& words) {
  Control& layer = *_coach_layer.get();
  UiKit::panel(layer, at.moved({2, 3}), Guide::RIM.with_alpha(0.55f), Guide::RIM.with_alpha(0))
      ->set_name("GuideShadow");
  Panel* paper = UiKit::frame(layer, at, "paper_plain");
  paper->set_name("GuidePanel");
  // Stops the mouse, so a press on the paper does not act on the board under it.
  paper->set_mouse_filter(MouseFilter::stop);
  UiKit::face(*paper, {9, 9, Guide::HEAD.x, Guide::HEAD.y}, spec.coach_id)->set_name("GuideHead");
  const bool narrow = form.name == "narrow", wide = form.name == "wide";
  UiKit::shown_label(*paper, {60, 7, 64, 17}, spec.coach_name, UiKit::CINNABAR)->set_name("GuideName");
  // The wide form has room for the count beside the name; the other forms put it below.
  if (!spec.count.empty())
    UiKit::shown_label(*paper, wide ? Rect2{126, 7, 50, 17} : Rect2{60, 23, 60, 17}, spec.count, UiKit::INK_SOFT)
        ->set_name("GuideCount");
  // The buttons: in the narrow form from the left at y 58, else from the right at y 6.
  const bool english = GameText::is_english();
  // English captions vary in length, so their buttons grow: a text 70 wide gives 82 where the
  // least is 63. In other languages the least width is used as it is.
  auto width_of = [&](const std::string& caption, float least) {
    return english ? std::max(least, static_cast<float>(UiKit::text_width(caption) + 12)) : least;
  };
  const float stop_w = width_of(spec.stop, 63);
  // Without a button for going on, a short label stands in its place, and the width is measured
  // from that label in every language.
  const float next_w =
      spec.next.empty()
          ? static_cast<float>(UiKit::text_width(GameText::lookup("G:src/ui/battle_screen:8100:7", "照着做")) + 8)
          : width_of(spec.next, 44);
  Rect2 next_rect, stop_rect;
  if (narrow) {
    // The stop button follows from the left: with a width of 44 for the first, it starts at 9 + 44
    // + 4 = 57.
    next_rect = {9, 58, next_w, 18};
    stop_rect = {9 + next_w + 4, 58, stop_w, 18};
  } else {
    // Laid out from the right edge, so the stop button has to be placed first. On a panel 300 wide
    // with widths 63 and 44, it starts at 231 and the other at 183.
    stop_rect = {at.w - 6 - stop_w, 6, stop_w, 18};
    next_rect = {stop_rect.x - 4 - next_w, 6, next_w, 18};
  }
  // A step with a command is left by playing it, so the player gets an instruction here and
  // nothing to press.
  if (spec.next.empty()) {
    UiKit::label(*paper, next_rect, GameText::lookup("G:src/ui/battle_screen:8100:7", "照着做"), UiKit::GOLD_INK,
                 HAlign::center, VAlign::center)
        ->set_name("GuideDo");
  } else {
    Button* next = UiKit::button(*paper, next_rect, spec.next, spec.told ? "jade" : "wood", true, false);
    next->set_name(spec.next_name);
    if (spec.told) {
      Panel* tick = UiKit::panel(*next, {next_rect.w - 7, 7, 4, 4}, UiKit::GOLD, UiKit::GOLD);
      tick->set_name("NextMark");
    }
    // The callback is copied into the handler, because `spec` is a reference to the caller's
    // object and the button lives on after that call has returned. An empty callback is skipped.
    next->pressed.connect(*this, [call = spec.next_call] {
      if (call) call();
    });
  }
  Button* stop = UiKit::button(*paper, stop_rect, spec.stop, "wood", true, false);
  stop->set_name("GuideStop");
  stop->pressed.connect(*this, [call = spec.stop_call] {
    if (call) call();
  });
  // The words.
  const Rect2 text_at = narrow ? Rect2{9, 82, 0, 0} : wide ? Rect2{60, 30, 0, 0} : Rect2{60, 38, 0, 0};
  // Wrapped to the form's own width, so the line count used below matches the label that is drawn.
  const std::string lines = UiKit::wrap(words, form.text_width);
  const int count = 1 + static_cast<int>(std::count(lines.begin(), lines.end(), '\n'));
  const float room = at.h - text_at.y - 4;
  const Rect2 area{text_at.x, text_at.y, static_cast<float>(form.text_width + UiKit::HANG), room};
  // Text too tall for the panel becomes a scrolling paragraph, but just in English or with the
  // intl_demo feature. It receives the unwrapped words, while the plain label receives the lines
  // already broken.
  if ((english || process::has_feature("intl_demo")) && static_cast<float>(count * UiKit::LINE_HEIGHT) > room) {
    UiKit::scroll_paragraph(*paper, area, words)->set_name("GuideWords");
  } else {
    UiKit::shown_label(*paper, area, lines, UiKit::INK)->set_name("GuideWords");
  }
}
