// The action menu of a selected piece: its orders, then its actions in a fixed order, greyed rows
// that say why, the action modes a row sets, and the player's leader's waiting order and march
// out.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/content/content.h"
#include "i18n/game_text.h"
#include "i18n/mobile_mode.h"
#include "platform/base/num.h"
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

// The order of this table is the order of the action rows in the menu. Each mode is also the
// "kind" of the matching legal commands and the key of the unfunded costs, so a changed mode word
// would make its row disappear. The texts are the Chinese sources passed to the lookup with their
// ids.
constexpr std::array<ActionRow, 10> ACTIONS = {{
    {"attack", "G:src/ui/battle_screen:3501:0", "交锋", "G:src/ui/battle_screen:3501:1",
     "右键点一名敌方单位（或右键按住自己拖过去），掷 d20 加攻击比拼其防。按列遮挡，每列只打最前一人；近战须站前军，"
     "长兵、远射前后军都能打；交锋打帅帐一律须站前军。"},
    {"seven", "G:src/ui/battle_screen:3502:0", "天罡北斗·诛邪", "G:src/ui/battle_screen:3502:1",
     "七星全亮才能发，每阵一次，不花令，不占将令。点选即发：攻打对方全体（列阵过后含帅帐），无视距离与遮挡，各受七种"
     "属性各一击并削架势 7；打向主帅的仍由亲卫代受。"},
    {"unite", "G:src/ui/battle_screen:3503:0", "合击", "G:src/ui/battle_screen:3503:1",
     "同一排的两三位好汉一起打一个目标。点同排的好汉加入，再右键点目标。主攻者掷一次 d20，每多一人加 2；伤害是各人"
     "相加再多两成（三人四成）；每多一人花 1 令，人人用掉行动，只有主攻者挨反击。两人的属性配对还另有效果：联动、"
     "同心、夹攻或并力。"},
    {"duel", "G:src/ui/battle_screen:3504:0", "斗将", "G:src/ui/battle_screen:3504:1",
     "花 1 令叫阵一名敌方好汉，最多三合，输的一方败走；斗将里打倒对方就是活捉。"},
    {"skill", "G:src/ui/battle_screen:3505:0", "技能", "G:src/ui/battle_screen:3505:1", "使用这名好汉的技能。"},
    {"ultimate", "G:src/ui/battle_screen:3506:0", "绝技", "G:src/ui/battle_screen:3506:1",
     "气势攒满可用，**不花令**；消耗全部气势与本回合行动。"},
    {"guard", "G:src/ui/battle_screen:3507:0", "护卫", "G:src/ui/battle_screen:3507:1",
     "护住同一排相邻或身后的友军，对它的交锋改由自己承受。"},
    {"move", "G:src/ui/battle_screen:3508:0", "调动", "G:src/ui/battle_screen:3508:1",
     "移到一个空阵位，用掉这回合的行动。装备坐骑的单位，每回合出手前可调动两次，不占行动。"},
    {"retreat", "G:src/ui/battle_screen:3509:0", "撤退", "G:src/ui/battle_screen:3509:1",
     "主帅准备 **2 回合**后撤出战场，我方算败但不算速败。准备期间不能行动，亲卫照常代挡；被打倒则撤退失败。"},
    {"fate", "G:src/ui/battle_screen:3509:2", "借天命", "G:src/ui/battle_screen:3509:3",
     "每阵一次，不花令、不占将令。我方下一次主动交锋**掷两次取高**，未出手前一直保留；对方回合的还手不算。同时借来一"
     "颗星：七星盘上还暗着的，你指定一颗点亮。"},
}};

// A key that is present but null counts as absent, so callers can treat both forms of an option
// alike.
bool _has(const Command& option, const char* key) { return option.contains(key) && !option[key].is_null(); }

int _int(const Command& option, const char* key) { return static_cast<int>(json::integer(option, key)); }

}  // namespace

// One row of the menu before it becomes a button. It is built completely from the piece first,
// because the columns and widths can be worked out only when all rows are known.
struct BattleScreen::MenuRow {
  std::string mode;
  std::string caption;
  InfoRecord info;
  bool greyed = false;
  // Index into the unit's orders; action rows keep 0.
  int order = 0;
  // Why a greyed row cannot be used. A greyed row that leaves this null is answered by
  // _refuse_numbed instead.
  Json refusal;  // null when none
  // The price that could not be paid, handed to _refuse with the reason; it stays 0 when the
  // refusal has another cause.
  int cost = 0;
};

// Linear search that returns a pointer into the constant table, so it stays valid for the whole
// run. An unknown mode gives null, which the caption turns into an empty string and the info into
// an empty record.
const ActionRow* BattleScreen::_action_row(std::string_view mode) {
  for (const ActionRow& row : ACTIONS)
    if (row.mode == mode) return &row;
  return nullptr;
}

std::string BattleScreen::_action_caption(std::string_view mode) {
  const ActionRow* row = _action_row(mode);
  return row ? GameText::lookup(row->caption_id, row->caption) : std::string();
}

InfoRecord BattleScreen::_action_info(std::string_view mode) {
  InfoRecord record;
  const ActionRow* row = _action_row(mode);
  if (!row) return record;
  record.name = GameText::lookup(row->caption_id, row->caption);
  record.sub = GameText::lookup("G:src/ui/battle_screen:3500:0", "行动");
  // The help of these two describes pointer gestures such as the right click, so it goes through
  // input_text instead of the plain lookup.
  const bool device = mode == "attack" || mode == "unite";
  record.body = device ? GameText::input_text(row->help_id, row->help) : GameText::lookup(row->help_id, row->help);
  return record;
}

// Builds the info text of a row. A skill row of a piece with orders describes the chosen order
// with its price; other rows start from the table's text and replace it where the piece has
// something more specific, such as a seated leader's move or the piece's own skill.
InfoRecord BattleScreen::_menu_row_info(const UnitRecord& unit, const std::string& mode, int order) const {
  const bool has_orders = unit.orders && !unit.orders->empty();
  const bool paralysed = unit.has_status("paralyzed");
  InfoRecord record;
  if (mode == "skill" && has_orders) {
    const auto& orders = *unit.orders;
    // The clamp matters because refresh_text can call this later with the old index, when the
    // piece may hold fewer orders. The list is known not to be empty here, so the upper bound is
    // at least 0.
    const SkillRecord& chosen = orders[static_cast<size_t>(std::clamp(order, 0, static_cast<int>(orders.size()) - 1))];
    record = _skill_info(chosen.json(), _skill_id(unit, order), unit.side);
    const int cost = battle.skill_cost(unit.side, chosen);
    const std::string whose = unit.kind == "leader" ? GameText::lookup("G:src/ui/battle_screen:3511:0", "将令")
                                                    : GameText::lookup("G:src/ui/battle_screen:3511:1", "技能");
    const std::string price = cost > 0 ? GameText::format_id("G:src/ui/battle_screen:3511:3", "%d 令", {int64_t{cost}})
                                       : GameText::lookup("G:src/ui/battle_screen:3511:2", "不花令");
    const std::string once = chosen.def().once ? GameText::lookup("G:src/ui/battle_screen:3511:4", " · 每阵一次") : "";
    record.sub = GameText::format_id("G:src/ui/battle_screen:3511:5:fmt", "%s · %s%s", {whose, price, once});
  } else {
    record = _action_info(mode);
    if (mode == "move" && unit.kind == "leader" && battle.seated(unit)) {
      record.name = GameText::lookup("G:src/ui/battle_screen:3512:0", "亲征");
      record.sub = GameText::lookup("G:src/ui/battle_screen:3512:1", "主帅离开帅位");
      record.body = GameText::format_id("G:src/ui/battle_screen:3512:2",
                                        "%s上到前军或后军空位，像好汉一样交锋、还手、调动；**倒下即败**。"
                                        "亲卫留守帅帐不再代挡，可再调回帅位坐镇。",
                                        {unit.name});
    } else if (mode == "fate") {
      record.sub = GameText::lookup("G:src/ui/battle_screen:3512:3", "每阵一次 · 不占将令");
    } else if (mode == "skill" && unit.skill) {
      record = _skill_info(unit.skill->json(), _skill_id(unit), unit.side);
    } else if (mode == "ultimate" && unit.ultimate) {
      std::string notes;
      for (const std::string& note : _ailment_notes(unit.ultimate->json())) notes += note + "\n";
      record.name = GameText::display(unit.ultimate->name());
      record.sub = GameText::lookup("G:src/ui/battle_screen:3512:4", "绝技 · 气势已满");
      record.body =
          GameText::format_id("G:src/ui/battle_screen:3512:5", "%s\n%s不花令。用了绝技，这回合就不能再行动，气势清空。",
                              {GameText::display(unit.ultimate->def().text), notes});
    }
    // The same condition as in _draw_action_menu, so a row greyed by paralysis also shows the
    // paralysis text. It comes last because it overwrites the skill or ultimate text set above.
    const bool barred = paralysed && ((mode == "skill" && unit.skill) ||
                                      (mode == "ultimate" && unit.ultimate && battle.ultimate_ready(unit)));
    if (barred) {
      record.sub = GameText::lookup("G:src/ui/battle_screen:3512:6", "麻痹：用不了");
      record.body = GameText::format_id("G:src/ui/battle_screen:3512:7",
                                        "%s已麻痹，这一回合只能交锋，不能用技能、绝技、斗将、护卫、调动或援护。"
                                        "\n土属性的治疗能解麻痹。",
                                        {unit.name});
    }
  }
  // Rebuilt from the piece as it stands then, in the language of then.
  InfoRecord kept = record;
  // The fallback copy drops its own callback, so it is plain text for the case that the piece is
  // gone.
  kept.refresh_text = nullptr;
  // Only the uid is captured, not the reference to the unit, because the callback may run after
  // the unit has left the board. It is then looked up again, and the kept copy is returned when it
  // is not found.
  const int uid = unit.uid;
  record.refresh_text = [this, uid, mode, order, kept] {
    const UnitRecord* now = battle.find_unit(uid);
    return now ? _menu_row_info(*now, mode, order) : kept;
  };
  return record;
}

// Makes one row for each order, including those that cannot be given now. The caller must have
// checked that the unit has orders, since the list is dereferenced without a test. An order is
// live when its index is among the legal commands; the rest of the loop finds the reason for a
// greyed one.
std::vector<BattleScreen::MenuRow> BattleScreen::_order_rows(const UnitRecord& unit,
                                                             const std::set<int>& order_numbers) const {
  const SideRecord& ours = battle.side(0);
  const bool paralysed = unit.has_status("paralyzed");
  const Json name = Json::array({unit.name});
  std::vector<MenuRow> rows;
  for (size_t n = 0; n < unit.orders->size(); ++n) {
    const SkillRecord& order = (*unit.orders)[n];
    MenuRow row;
    row.mode = "skill";
    row.order = static_cast<int>(n);
    row.caption = GameText::display(order.name());
    const int cost = battle.skill_cost(0, order);
    row.greyed = !order_numbers.count(row.order);
    if (row.greyed) {
      const Json called = Json::array({order.name()});
      // The first matching reason wins, so the order of the tests decides what the player reads:
      // paralysis, a spent single use, the price, then conditions of the target. An order that
      // costs 3 with 2 in hand is refused for the price even if it also lacks a target.
      if (paralysed) {
        row.refusal = _said("G:src/ui/battle_screen:3510:0", "%s麻痹了，这一回合发不了将令", name);
      } else if (order.def().once && !battle.order_ready(0, order)) {
        row.refusal = _said("G:src/ui/battle_screen:3510:1", "「%s」每阵限用一次，已经用过了", called);
      } else if (cost > ours.command) {
        row.refusal = _said("G:src/ui/battle_screen:3510:2", "「%s」要 %d 令，现在只有 %d 令",
                            Json::array({order.name(), cost, ours.command}));
        row.cost = cost;
      } else if (order.target() == "all_out") {
        // The round named is the first one after the grace: with a rule value of 2 the text says
        // round 3.
        row.refusal = _in_grace() ? _said("G:src/ui/battle_screen:3510:3", "列阵未毕：第 %d 回合起才能「%s」",
                                          Json::array({battle.camp_rule("grace_rounds") + 1, order.name()}))
                                  : _said("G:src/ui/battle_screen:3510:4", "已经出帐了");
      } else if (order.target() == "wounded_hero") {
        row.refusal = ours.mend_used ? _said("G:src/ui/battle_screen:3510:6", "这一阵已经救回过一人")
                                     : _said("G:src/ui/battle_screen:3510:5",
                                             "无人可救。「%s」只救被击倒的好汉，被活捉的救不回", called);
      } else {
        row.refusal = _said("G:src/ui/battle_screen:3510:7", "「%s」现在没有可选的目标", called);
      }
    }
    row.info = _menu_row_info(unit, row.mode, row.order);
    rows.push_back(std::move(row));
  }
  return rows;
}

// Lays the rows out column by column. The index runs on across columns, so the column sizes must
// add up to no more than the number of rows, and there must be a width for each column.
void BattleScreen::_menu_buttons(Control& menu, const std::vector<MenuRow>& rows, const std::vector<int>& column_sizes,
                                 const std::vector<float>& widths, float pitch, const std::string& who) {
  const bool touch = MobileMode::enabled();
  // True after the first click on retreat; the gold row then marks that the next click confirms.
  const bool armed = pending.mode == "retreat";
  float column_x = 3;
  size_t index = 0;
  for (size_t column = 0; column < column_sizes.size(); ++column) {
    for (int i = 0; i < column_sizes[column]; ++i, ++index) {
      const MenuRow& row = rows[index];
      std::string look = "jade";
      // Greyed is tested first, so an unusable row does not keep the gold or red of its action.
      if (row.greyed)
        look = "grey";
      else if (row.mode == "fate" || row.mode == "seven" || (row.mode == "retreat" && armed))
        look = "gold";
      else if (row.mode == "ultimate")
        look = "red";
      // With touch the button fills the whole 26 px pitch and leaves no dead strip between rows;
      // otherwise it is 18 px high in a pitch of 20.
      const Rect2 rect{column_x, 3 + static_cast<float>(i) * pitch, widths[column], touch ? pitch : 18.0f};
      Button* button = UiKit::button(menu, rect, row.caption, look, true, false);
      // The suffix appears from the second order on: index 0 is "Action_skill" and index 1
      // "Action_skill_1".
      button->set_name("Action_" + row.mode + (row.order > 0 ? "_" + std::to_string(row.order) : ""));
      button->set_tag(MobilePointer::ACTION, row.mode);
      button->set_tag("order", row.order);
      // Copied out for the callbacks, which outlive the caller's local list of rows; a captured
      // reference to the row would dangle by the time of the click.
      const std::string mode = row.mode;
      const int order = row.order;
      const Json refusal = row.refusal;
      const int cost = row.cost;
      const bool greyed = row.greyed;
      button->pressed.connect(*this, [this, mode, order, refusal, cost, greyed, who] {
        if (greyed && !refusal.is_null())
          _refuse(refusal, cost);
        else if (greyed)
          _refuse_numbed(who);
        else
          _pick_mode(mode, order);
      });
      const InfoRecord row_info = row.info;
      // Usable skills and ultimates preview their reach while hovered. The exit handler is
      // connected under the same condition and brings back the normal reach display.
      const bool reach = !greyed && (mode == "skill" || mode == "ultimate");
      button->mouse_entered.connect(*this, [this, row_info, reach, mode, order] {
        _show_info(row_info);
        if (reach) _preview_reach(mode, order);
      });
      if (reach) button->mouse_exited.connect(*this, [this] { _show_reach(); });
    }
    column_x += widths[column] + 3;
  }
}

// Builds the menu of the pending unit in steps: collect what is legal and what is merely too dear,
// turn that into rows, split them into columns, measure, place the frame beside the anchor, and
// hand the rows to _menu_buttons. It draws nothing when the unit, the layer or the rows are
// missing.
void BattleScreen::_draw_action_menu() {
  const UnitRecord* unit = battle.find_unit(pending.unit);
  if (!unit || !_layer.alive()) return;
  const bool touch = MobileMode::enabled();
  const SideRecord& ours = battle.side(0);
  const bool paralysed = unit->has_status("paralyzed");
  const bool has_orders = unit->orders && !unit->orders->empty();
  std::set<std::string> kinds;
  std::set<int> order_numbers;
  if (_my_turn())
    for (const Command& option : battle.legal_commands()) {
      // Legal commands cover the whole side, so options without a unit or of another unit are
      // skipped.
      if (!_has(option, "unit") || _int(option, "unit") != unit->uid) continue;
      const std::string kind = json::str(option, "kind");
      kinds.insert(kind);
      if (kind == "skill") order_numbers.insert(_int(option, "order"));
    }
  const std::map<std::string, int> dear =
      _my_turn() ? battle.unfunded_action_costs(*unit) : std::map<std::string, int>{};
  std::vector<MenuRow> rows;
  // Orders first, one row each.
  if (has_orders && battle.can_act(*unit)) rows = _order_rows(*unit, order_numbers);
  // Counted before the actions are appended, because the column split below needs to know where
  // the orders end.
  const size_t order_rows = rows.size();
  for (const ActionRow& action : ACTIONS) {
    const std::string mode(action.mode);
    const bool barred = paralysed && ((mode == "skill" && unit->skill) ||
                                      (mode == "ultimate" && unit->ultimate && battle.ultimate_ready(*unit)));
    const auto price = dear.find(mode);
    const bool too_dear = price != dear.end();
    // A row appears when its action is legal, barred by paralysis or too dear; the last two kinds
    // show greyed with a reason. Anything else is left out.
    if (!kinds.count(mode) && !barred && !too_dear) continue;
    // The order rows already stand for this piece's skills.
    if (mode == "skill" && has_orders) continue;
    MenuRow row;
    row.mode = mode;
    row.caption = _action_caption(mode);
    if (mode == "move" && unit->kind == "leader" && battle.seated(*unit))
      row.caption = GameText::lookup("G:src/ui/battle_screen:3512:0", "亲征");
    else if (mode == "skill" && unit->skill)
      row.caption = GameText::display(unit->skill->name());
    row.info = _menu_row_info(*unit, mode, 0);
    // A legal command outweighs the unfunded list, so such a row stays usable. Otherwise the text
    // names the shortfall: a price of 3 with 1 in hand says 2 are missing.
    if (too_dear && !kinds.count(mode)) {
      row.refusal =
          _said("G:src/ui/battle_screen:3512:8", "令不够，还差 %d", Json::array({price->second - ours.command}));
      row.cost = price->second;
    }
    row.greyed = barred || (too_dear && !kinds.count(mode));
    rows.push_back(std::move(row));
  }
  if (rows.empty()) return;
  // Columns: at most MENU_ROWS rows each; the orders take the first when there are other rows.
  const int per = MENU_ROWS();
  const int count = static_cast<int>(rows.size());
  std::vector<int> column_sizes;
  if (count <= per) {
    column_sizes = {count};
  } else {
    const int orders = static_cast<int>(order_rows);
    // Orders fill the first column when other rows follow; otherwise the first column takes half,
    // rounded up, so 11 rows without orders split into 6 and 5.
    int first = orders > 0 && orders < count ? orders : (count + 1) / 2;
    // The lower bound avoids a needless third column. With 8 per column, 11 rows and 2 orders, the
    // first column is raised from 2 to 3, which leaves 8 for the second. The upper bound keeps the
    // first column within the limit.
    first = static_cast<int>(num::clamp(first, std::min(per, count - per), per));
    column_sizes.push_back(first);
    for (int left = count - first; left > 0; left -= per) column_sizes.push_back(std::min(per, left));
  }
  const float pitch = touch ? 26.0f : 20.0f;
  std::vector<float> widths;
  int at_row = 0;
  for (int size : column_sizes) {
    float widest = 52;
    for (int i = 0; i < size; ++i)
      widest = std::max(
          widest,
          std::max(44.0f, static_cast<float>(UiKit::text_width(rows[static_cast<size_t>(at_row + i)].caption) + 14)));
    widths.push_back(widest);
    at_row += size;
  }
  // The 6 is the 3 px margin on both sides, and 3 px go between columns, matching the positions in
  // _menu_buttons. Columns of 60 and 80 give 6 + 140 + 3 = 149.
  float w = 6;
  for (float width : widths) w += width;
  w += 3 * static_cast<float>(widths.size() - 1);
  const int tallest = *std::max_element(column_sizes.begin(), column_sizes.end());
  const float h = static_cast<float>(tallest) * pitch + (touch ? 6 : 4);
  const Vec2 anchor = pending.at.value_or(_rect_of(unit->uid).center());
  const float board_right = LAYOUT.board.x + LAYOUT.board.w;
  float x = anchor.x + 8;
  // The menu prefers the right of the anchor and flips to the left when it would pass the board.
  // The clamp afterwards catches the case where neither side has room.
  if (x + w + 6 > board_right) x = anchor.x - 8 - w;
  // A menu wider than the board cannot be clamped inside it, as the upper limit would fall below
  // the lower one, so the canvas width is used instead.
  if (w > LAYOUT.board.w)
    x = static_cast<float>(num::clamp_real(x, 0, UiKit::CANVAS_WIDTH - w));
  else
    x = static_cast<float>(num::clamp_real(x, LAYOUT.board.x, board_right - w));
  float y = anchor.y - 8;
  y = touch ? _menu_y(y, h, anchor) : _clamp_panel({x, y, w, h}).y;
  Panel* menu = UiKit::frame(*_layer.get(), {std::round(x), std::round(y), w, h}, "wood_thin");
  menu->set_name("ActionMenu");
  menu->set_tag(MobilePointer::ACTION_MENU, true);
  menu->set_mouse_filter(MouseFilter::stop);
  menu->set_z_index(6);
  _menu_buttons(*menu, rows, column_sizes, widths, pitch, unit->name);
}

// Takes the click on a usable row. Retreat must be clicked twice; an action that needs no further
// choice is issued at once; fate and a mending skill ask through their own choosers; the others
// close the menu and wait for a target on the board, with a hint.
void BattleScreen::_pick_mode(const std::string& mode, int order) {
  if (pending.kind != "unit") return;
  pending.order = order;
  // The first click only arms the retreat and redraws. The second finds the mode already set and
  // goes on below. Choosing another row in between overwrites the mode and so disarms it.
  if (mode == "retreat" && pending.mode != "retreat") {
    pending.mode = "retreat";
    set_hint(_device_said("G:src/ui/battle_screen:3520:0", "再点一次「撤退」确认：两回合后撤出，算输"));
    Sound::play("click");
    _refresh();
    return;
  }
  pending.mode = mode;
  pending.with.clear();
  if (mode == "unite") {
    const std::vector<int> mates = unite_mates();
    // With exactly one possible partner there is nothing to choose, so he joins at once. This must
    // come before the candidates are gathered, and it also selects the hint that asks for the
    // target.
    if (mates.size() == 1) pending.with = mates;
  }
  const std::vector<Command> options = _candidates();
  // A single option with neither target nor row leaves nothing to pick on the board, so it is
  // issued directly and the rest is skipped.
  if (options.size() == 1 && !_has(options.front(), "target") && !_has(options.front(), "row")) {
    _issue(options.front());
    return;
  }
  const Vec2 anchor = pending.at.value_or(_rect_of(pending.unit).center());
  if ((mode == "retreat" || mode == "fate") && options.empty()) {
    // Only a drill leaves these rows without their option: its step asks for another command.
    _refuse(_drill_gate_words(true));
    return;
  }
  // Options are sorted into those that name a star and the plain one. When stars can be chosen the
  // player is asked, except in a drill whose expected command names none: there the plain option
  // is issued, so that the choice of a star does not depart from the step.
  if (mode == "fate") {
    std::vector<Command> stars;
    Command plain;
    for (const Command& option : options) {
      if (_has(option, "star"))
        stars.push_back(option);
      else
        plain = option;
    }
    if (!stars.empty()) {
      const Command expected = _drill_expected();
      if (_drill_on() && expected.is_object() && !expected.empty() && !_has(expected, "star") && plain.is_object() &&
          !plain.empty())
        _issue(plain);
      else
        _ask_star(stars, anchor);
      return;
    }
  }
  // When all options name a hero, the choice is made in a list instead of on the board, so the
  // method ends before the menu is closed and a target hint is set.
  if (mode == "skill" && options.size() > 1 &&
      std::all_of(options.begin(), options.end(), [](const Command& option) { return _has(option, "hero"); })) {
    _ask_mend(options, anchor);
    return;
  }
  // From here the next click must reach a target on the board, so the menu is closed before the
  // refresh.
  pending.menu = false;
  const UnitRecord* unit = battle.find_unit(pending.unit);
  Json hint = Json("");
  if (mode == "seven") {
    hint = _said("G:src/ui/battle_screen:3521:0", "天罡北斗·诛邪：攻打对方全体");
  } else if (mode == "attack") {
    hint = _device_said("G:src/ui/battle_screen:3521:1", "右键点一名敌人交锋");
  } else if (mode == "unite") {
    hint = pending.with.empty()
               ? _device_said("G:src/ui/battle_screen:3521:2", "点同一排的好汉加入，再右键点目标")
               : _device_said("G:src/ui/battle_screen:3521:3", "点目标合击；点同排的好汉可再加一人或退出");
  } else if (mode == "move") {
    hint = unit && unit->kind == "leader" && battle.seated(*unit)
               ? _device_said("G:src/ui/battle_screen:3521:5", "亲征：点前军或后军的一个空位。亲卫留在帅帐，不再替他挡")
               : _device_said("G:src/ui/battle_screen:3521:4", "点一个空阵位");
  } else if (mode == "guard") {
    hint = _device_said("G:src/ui/battle_screen:3521:6", "点相邻或身后友军");
  } else if (mode == "skill") {
    // The pending order was stored at the top, so this finds the skill whose target type decides
    // the hint. Without a unit the empty object falls through to the general wording.
    const Json skill = unit ? _pending_skill(*unit) : Json::object();
    hint = json::str(skill, "target") == "wounded_hero"
               ? _device_said("G:src/ui/battle_screen:3521:8", "「%s」：点负伤好汉的座位",
                              Json::array({json::str(skill, "name")}))
               : _device_said("G:src/ui/battle_screen:3521:7", "点技能的目标");
  } else if (mode == "ultimate") {
    hint = _device_said("G:src/ui/battle_screen:3521:9", "点绝技的目标");
  } else if (mode == "duel") {
    hint = unit && unit->kind == "leader"
               ? _device_said("G:src/ui/battle_screen:3522:0", "主帅亲自出马：右键点一名敌方好汉叫阵")
               : _device_said("G:src/ui/battle_screen:3522:1", "右键点一名敌方好汉叫阵，花 1 令");
  }
  set_hint(hint);
  Sound::play("click");
  _refresh();
}

// Gives the skill data behind the pending row. An index above 0 that lies within the orders
// selects that order; other values fall back to the unit's single skill, or to an empty object
// when it has none.
Json BattleScreen::_pending_skill(const UnitRecord& unit) const {
  if (pending.order > 0 && unit.orders && pending.order < static_cast<int>(unit.orders->size()))
    return (*unit.orders)[static_cast<size_t>(pending.order)].json();
  return unit.skill ? unit.skill->json() : Json::object();
}

// Answer to a greyed row without a stored reason, which in the menu is one barred by paralysis.
// The name is passed as text, so the piece need not be looked up again.
void BattleScreen::_refuse_numbed(const std::string& who) {
  set_hint(_said("G:src/ui/battle_screen:3523:0", "%s麻痹了，用不了这一项；交锋还行", Json::array({who})));
  Sound::play("error");
  _refresh();
}

// Tells whether the player's leader could still give an order. The cheap conditions are tested
// first, so the legal commands are listed only when it is the player's turn, no drill runs and the
// leader can act and has orders.
bool BattleScreen::order_waiting() const {
  if (!_my_turn() || _drill_on()) return false;
  const UnitRecord* leader = battle.leader_unit(0);
  if (!leader || !battle.can_act(*leader) || !leader->orders || leader->orders->empty()) return false;
  for (const Command& option : battle.legal_commands())
    if (json::str(option, "kind") == "skill" && json::integer(option, "unit") == leader->uid) return true;
  return false;
}

// Looks for a legal way for the leader to march out: an order whose target is "all_out", or a move
// to the front row that _moves_together accepts. Unlike order_waiting it does not test the turn or
// a drill itself.
bool BattleScreen::_can_all_out() const {
  const UnitRecord* leader = battle.leader_unit(0);
  if (!leader) return false;
  for (const Command& option : battle.legal_commands()) {
    if (json::integer(option, "unit") != leader->uid) continue;
    const std::string kind = json::str(option, "kind");
    // The skill is looked up from the option, since the command's kind alone does not tell which
    // order it gives; a failed lookup is skipped and the search goes on.
    if (kind == "skill")
      if (const SkillRecord* skill = battle.skill_of(*leader, option); skill && skill->target() == "all_out")
        return true;
    if (kind == "move" && json::str(option, "row") == "front" && _moves_together(option)) return true;
  }
  return false;
}
