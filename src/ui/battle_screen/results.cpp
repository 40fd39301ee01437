// The result panel after a campaign battle: the reward worked out and paid in lines that count
// up into their totals, the journal closed, the spoils rolled, a won treasure noted, the party's
// experience filled into its bars, and one line of advice after a defeat.
#include <algorithm>
#include <cmath>

#include "core/content/content.h"
#include "core/growth.h"
#include "core/loot.h"
#include "core/rewards.h"
#include "i18n/game_text.h"
#include "platform/base/log.h"
#include "platform/gfx/color_rect.h"
#include "platform/gfx/picture.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/result_text.h"
#include "ui/game_plates.h"
#include "ui/journal/journal.h"
#include "ui/sound.h"
#include "ui/text_layout.h"
#include "ui/text_measure.h"
#include "ui/ui_kit.h"
#include "ui/widgets.h"

namespace {

// The screen these sizes are laid out for is 640 by 360, the size of the result layer. A panel of
// PANEL_WIDTH holds six faces at FACE_STEP: 6 * 52 + 20 = 332, still under 340. English names need
// more room, so that language uses FACE_STEP_WIDE.
constexpr float PANEL_WIDTH = 340;
constexpr float FACE_STEP = 52;
constexpr float FACE_STEP_WIDE = 62;
constexpr float XP_FILL = 42;
constexpr float LINE_STEP = 15;
constexpr float COUNT_GAP = 3;
// The greatest panel height. Centred on a screen 360 high it leaves 2 above and 2 below.
constexpr float TALLEST = 356;
constexpr Color DIMMING{0.05f, 0.04f, 0.04f, 0.62f};
constexpr Color FACE_DIM{0.45f, 0.45f, 0.45f, 1};
// Indexed by reward column, so the order must stay that of _columns(): renown, silver, xp.
constexpr std::array<Color, 3> SPARK_INKS = {UiKit::CYAN, UiKit::GOLD, UiKit::PURPLE};

// Reads a JSON list leniently: a value that isn't an array gives an empty list, and entries that
// aren't strings are skipped, so a damaged or absent pack entry doesn't stop the battle from being
// settled.
std::vector<std::string> _strings(const Json& list) {
  std::vector<std::string> out;
  if (list.is_array())
    for (const Json& item : list)
      if (item.is_string()) out.push_back(item.get<std::string>());
  return out;
}

bool _listed_in(const std::vector<std::string>& list, std::string_view id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

using result_text::lines_of;
using result_text::unaccented;

}  // namespace

// The column order is a contract. The amounts passed to _reward_cells, the totals in _set_counts,
// _count_labels and SPARK_INKS are all matched to it by index, so a column added or moved here
// must be changed there too. The offsets count from the row's left edge and place the columns only
// outside English.
std::vector<RewardColumn> BattleScreen::_columns() {
  return {{"renown", GameText::lookup("G:src/ui/battle_screen:7002:0", "声望"), 122, UiKit::JADE_INK},
          {"silver", GameText::lookup("G:src/ui/battle_screen:7002:1", "金银"), 190, UiKit::GOLD_INK},
          {"xp", GameText::lookup("G:src/ui/battle_screen:7002:2", "经验"), 258, UiKit::PLUM_INK}};
}

// Writes one row of amounts and returns three label references, one per column. A zero amount
// draws nothing and leaves its reference empty, so callers must test each before use. Losses take
// the cinnabar ink whatever the column.
std::vector<NodeRef<Label>> BattleScreen::_reward_cells(Control& row, float left, float y,
                                                        const std::array<int, 3>& amounts) {
  std::vector<NodeRef<Label>> counts(3);
  const bool english = GameText::is_english();
  float x = left + 122;
  const std::vector<RewardColumn> columns = _columns();
  for (size_t i = 0; i < columns.size(); ++i) {
    const RewardColumn& column = columns[i];
    const float caption_w = english ? static_cast<float>(UiKit::text_width(column.caption) + 1) : 25;
    const float at = english ? x : left + column.offset;
    // Advanced before the zero test, so an empty column still takes its room and the figures line
    // up from row to row. The 36 covers the gap of 3 and the figure's width of 32, with 1 to spare
    // before the next word.
    x += caption_w + 36;
    const int amount = amounts[i];
    if (amount == 0) continue;
    const Color ink = amount < 0 ? UiKit::CINNABAR : column.ink;
    UiKit::shown_label(row, {at, y, caption_w, LINE_STEP}, column.caption, ink)
        ->set_name("Word_" + std::string(column.key));
    // The figure stands just after its own word, well clear of the next column's.
    Label* count = UiKit::shown_label(
        row, {at + caption_w + COUNT_GAP, y, 32, LINE_STEP},
        GameText::format_id("G:src/ui/battle_screen:7003:0:fmt", "%+d", {int64_t{amount}}), ink, HAlign::left);
    count->set_name("Count_" + std::string(column.key));
    counts[i] = NodeRef<Label>(count);
  }
  return counts;
}

// Chooses a single piece of advice: the tests run from the most particular cause of defeat to the
// most general, and the first that holds wins, so their order is their priority. The last line is
// the fallback, which means the result is never left without advice. The text may carry "**"
// accent marks, which a caller showing plain labels has to strip.
std::string BattleScreen::advice_for(const SideRecord& me, const BattleReview& seen,
                                     const std::vector<std::string>& taken, bool grounded, const std::string& reason,
                                     bool leader_down) {
  const std::string& leader = me.leader.name;
  if (grounded)
    return GameText::format_id("G:src/ui/battle_screen:7020:0", "下一阵：%s不能斗将。斗将赢了，还要赢下全局。",
                               {leader});
  if (reason == "fled")
    return GameText::lookup("G:src/ui/battle_screen:7020:1", "下一阵：撤退要两回合，趁帅帐还挡得住早做打算。");
  if (seen.bare >= 2 && leader_down)
    return GameText::format_id("G:src/ui/battle_screen:7020:2",
                               "主帅无遮挡 %d 个回合：守住中坚或中军，中列有人就打不到主帅。", {int64_t{seen.bare}});
  if (leader_down && !me.reserve.empty())
    return GameText::lookup("G:src/ui/battle_screen:7020:3", "下一阵：让好汉早些上阵，守住中列主帅才安全。");
  if (!seen.unblooded.empty())
    return GameText::format_id("G:src/ui/battle_screen:7020:4", "%s没出手就倒了：上阵前先看谁够得着他。",
                               {Content::heroes().get(seen.unblooded.front()).name});
  const LeaderDef* record = Content::leaders().find(me.leader.id);
  // Holds when fewer than half of the turns saw an order. With 4 turns, 1 order qualifies (2 < 4)
  // but 2 do not (4 < 4 is false). The leader's record may be null, so it is tested before its
  // orders are read.
  if (seen.turns >= 4 && record && !record->orders.empty() && seen.orders * 2 < seen.turns) {
    // Stays empty when no order costs 0, and the sentence then simply ends without the added
    // clause. Otherwise the first free order in the leader's list is named.
    std::string free_one;
    for (const SkillDef& order : record->orders)
      if (order.cost == 0) {
        free_one = GameText::format_id("G:src/ui/battle_screen:7020:6", "，%s不花令", {order.name});
        break;
      }
    return GameText::format_id("G:src/ui/battle_screen:7020:5", "%s只发了 %d 道将令：每回合一道%s。",
                               {leader, int64_t{seen.orders}, free_one});
  }
  if (!taken.empty())
    return GameText::lookup("G:src/ui/battle_screen:7020:7", "下一阵：体力不足的好汉别应斗将，输了会被**活捉**。");
  // Asks for an average of at least 2 unspent per turn. The least of 3 turns keeps short battles
  // out and also keeps the division below from meeting zero. With 3 turns and 8 unspent, 2.67 is
  // shown as 3.
  if (seen.turns >= 3 && seen.unspent >= 2 * seen.turns)
    return GameText::format_id(
        "G:src/ui/battle_screen:7020:8", "平均每回合剩 %d 令：技能和将令都花令。",
        {int64_t{static_cast<int64_t>(std::lround(static_cast<double>(seen.unspent) / seen.turns))}});
  return GameText::lookup("G:src/ui/battle_screen:7020:9", "下一阵：先用计策和埋伏削弱对方，再交锋。");
}

// Gathers the arguments for advice_for from the player's side, which is side 0. Our captured
// heroes are read from side 1, since each side's list holds those it took. A battle with no review
// falls back on a default one.
std::string BattleScreen::_advice() const {
  const BattleReview seen = battle.review(0).value_or(BattleReview{});
  return advice_for(battle.side(0), seen, battle.side(1).captured, reward.grounded, battle.state().reason,
                    battle.leader_unit(0) == nullptr);
}

// Widens the panel only when the faces need it. Seven faces outside English give 7 * 52 + 20 =
// 384, while three in English give 206 and so keep 340. The cap of 632 leaves 4 at each side of
// the screen, and past it _show_result narrows the step between faces instead.
float BattleScreen::_faces_width(int faces) {
  const bool wide = GameText::is_english() || faces > 6;
  if (!wide) return PANEL_WIDTH;
  const float step = GameText::is_english() ? FACE_STEP_WIDE : FACE_STEP;
  return std::max(PANEL_WIDTH, std::min(632.0f, faces * step + 20));
}

// Collects the notes in the order they are shown. It reads reward and _growth, so _award_battle
// must have run first. Long texts are wrapped here, before the panel exists, because _show_result
// counts their lines to find its height.
std::vector<BattleScreen::ResultNote> BattleScreen::_result_notes(const std::string& treasure,
                                                                  bool first_treasure) const {
  std::vector<ResultNote> notes;
  if (!treasure.empty()) {
    notes.push_back(
        {GameText::format_id("G:src/ui/battle_screen:7007:0", "得到宝物「%s」", {Content::cards().get(treasure).name}),
         "TreasureReward", UiKit::GOLD_INK});
    if (first_treasure)
      notes.push_back({UiKit::wrap(Content::loot().treasure_tip, 292), "FirstTreasureTip", UiKit::INK});
  }
  if (reward.loot && reward.loot->kind == "boon")
    notes.push_back(
        {GameText::format_id("G:src/ui/battle_screen:7008:0", "稀有战利品：%s，收进行囊", {reward.loot->name}),
         "BoonNote", UiKit::PLUM_INK});
  // These point into _growth and are good only while that vector is left unchanged, which holds
  // for the length of this const method. Guests don't turn up here, as _award_battle marks them as
  // fielded.
  std::vector<const Growth::GrowthChange*> benched;
  for (const Growth::GrowthChange& change : _growth)
    if (!change.fielded) benched.push_back(&change);
  if (!benched.empty() && reward.xp > 0) {
    std::string who;
    if (benched.size() == _growth.size()) {
      who = GameText::lookup("G:src/ui/battle_screen:7009:1", "三人都");
    } else {
      std::vector<std::string> listed;
      for (const Growth::GrowthChange* change : benched) listed.push_back(Content::heroes().get(change->hero).name);
      who = GameText::list_text(listed);
    }
    // The sentence has room for one figure, taken from the first benched hero, and is shown only
    // when the battle paid experience at all.
    notes.push_back({UiKit::wrap(GameText::format_id("G:src/ui/battle_screen:7009:0", "%s没上阵，经验只得 +%d",
                                                     {who, int64_t{benched.front()->gained}}),
                                 292),
                     "BenchNote", UiKit::INK_SOFT});
  }
  // The accent marks go before wrapping, so that they neither count towards the width of 280 nor
  // show up in the label.
  if (!reward.won) notes.push_back({UiKit::wrap(unaccented(_advice()), 280), "Advice", UiKit::CINNABAR});
  return notes;
}

// Makes a centred panel on the result layer, which must already exist. A panel of 340 by 284 lands
// at 150, 38. Positions are rounded to whole pixels, and the rosette is left out when its picture
// can't be found.
Control* BattleScreen::_result_paper(float width, float height, std::string_view name) {
  Control& layer = *_result.get();
  const Rect2 rect(std::round((640 - width) / 2), std::round((360 - height) / 2), width, height);
  Control* paper = UiKit::frame(layer, rect, "paper");
  if (!name.empty()) paper->set_name(std::string(name));
  if (TextureHandle rosette = UiKit::ui("rosette"))
    UiKit::picture(*paper, {std::round(width / 2 - 14), -12, 28, 24}, rosette)->set_name("Rosette");
  return paper;
}

// Spares the first child, which is the dimming that _show_result adds before anything else. It
// goes on darkening the battle and catching the pointer while the rest is hidden, so nothing may
// be added to the layer ahead of it.
void BattleScreen::_hide_result_panels() {
  if (!_result.alive()) return;
  bool first = true;
  for (const auto& child : _result->children()) {
    if (!first) child->set_visible(false);
    first = false;
  }
}

// Settles the battle's gains and leaves them in reward, _treasure, _growth and _level_ups for the
// panel to read. It has lasting effects such as closing the journal, and relies on the guard at
// the top of _show_result to run once per result. The journal is closed before reward.loot is set
// below.
void BattleScreen::_award_battle() {
  const BattleState& st = battle.state();
  const bool won = st.winner == 0;
  reward = Rewards::compute(battle);
  if (_journal) _journal->close(battle, reward);
  _treasure.clear();
  _first_treasure = false;
  // A replayed battle still gets its computed reward and experience, but no loot roll and no
  // treasure.
  if (won && !st.replay) {
    const Loot::BoonTable boons = Loot::BoonTable::from_json(pack.value("boons", Json::object()));
    const int luck = Loot::luck(Content::player_setup().leader, party, boons);
    reward.loot =
        Loot::roll(st.seed, luck, _strings(pack.value("cards", Json::array())), Loot::chapter_for(encounter_id));
    const std::vector<std::string> known = _strings(pack.value("known_treasures", Json::array()));
    const std::string treasure = Loot::treasure_for(encounter_id);
    // A treasure already known is not given again. The tip for a first treasure depends on the
    // known list being empty, not merely on this treasure being new to it.
    if (!treasure.empty() && !_listed_in(known, treasure)) {
      _treasure = treasure;
      _first_treasure = known.empty();
    }
  }
  // Experience.
  Growth::XpTable table;
  if (xp.is_object())
    for (const auto& [hero, amount] : xp.items())
      if (amount.is_number()) table[hero] = amount.get<int64_t>();
  _growth = Growth::award(table, party, reward.xp, reward.fielded);
  // Guests fight but don't grow. Their change is flattened so the bar stays still, and fielded is
  // set so the bench note passes over them. This has to come before the level-ups are gathered, or
  // a guest could be counted among them.
  for (Growth::GrowthChange& change : _growth)
    if (_listed_in(guests, change.hero)) {
      change.gained = 0;
      change.xp_after = change.xp_before;
      change.level_after = change.level_before;
      change.fielded = true;
    }
  _level_ups.clear();
  for (const Growth::GrowthChange& change : _growth)
    if (change.level_after > change.level_before) _level_ups.push_back(change);
}

// Lists the party in its own order, then the enemy heroes we captured. The capture test comes
// after the wound test and overwrites it, so a hero found in both lists is marked as captured.
// Captives are not ours, which later gives them another ink and no experience bar.
std::vector<BattleScreen::ResultFace> BattleScreen::_result_faces() const {
  std::vector<ResultFace> faces;
  for (const std::string& hero : party) {
    ResultFace face{hero, "", false, true};
    if (_listed_in(battle.side(0).wounded, hero))
      face = {hero, GameText::lookup("G:src/ui/battle_screen:7005:0", "负伤"), true};
    if (_listed_in(battle.side(1).captured, hero))
      face = {hero, GameText::lookup("G:src/ui/battle_screen:7005:1", "被擒"), true};
    faces.push_back(face);
  }
  for (const std::string& hero : battle.side(0).captured)
    faces.push_back({hero, GameText::lookup("G:src/ui/battle_screen:7005:2", "活捉"), false, false});
  return faces;
}

// Draws the row of faces and rebuilds _xp_rows, the handles _fill_xp later animates. The row is
// centred: with width 340, three faces and step 52, it starts at (340 - 156) / 2 = 92, and the
// first face is centred on 118.
void BattleScreen::_draw_result_faces(Control& paper, const std::vector<ResultFace>& faces, float width, float step) {
  const bool english = GameText::is_english();
  const int n = static_cast<int>(faces.size());
  _xp_rows.clear();
  const float faces_left = std::round((width - step * n) / 2);
  for (int i = 0; i < n; ++i) {
    const ResultFace& entry = faces[static_cast<size_t>(i)];
    const float cx = faces_left + step * i + step / 2;
    const Rect2 face_rect(std::round(cx - 20), 64, 40, 40);
    // The face with its ground and edge, dimmed whole for a hero who fell or was taken.
    Control* framed = paper.make_child<Control>("Face");
    framed->set_rect(face_rect.grown(1));
    framed->set_mouse_filter(MouseFilter::ignore);
    UiKit::face(*framed, {1, 1, face_rect.w, face_rect.h}, entry.hero);
    if (entry.dim) framed->set_modulate(FACE_DIM);
    const Rect2 under(std::round(cx - step / 2) + 1, 106, step - 2, 14);
    const std::string name = Content::heroes().get(entry.hero).name;
    // A mark takes the place of the name, as both use the same strip under the face. In English an
    // unmarked name may be swapped for a fitted form when the strip is too narrow for it.
    if (!entry.mark.empty()) {
      UiKit::shown_label(paper, under, entry.mark, entry.ours ? UiKit::CINNABAR : UiKit::JADE_INK, HAlign::center)
          ->set_name("Mark");
    } else if (english) {
      const std::string full = GameText::display(name);
      UiKit::name_label(paper, under, full, UiKit::fitted_name(full, "D:heroes:" + entry.hero + ":short", under.w),
                        UiKit::INK);
    } else {
      UiKit::shown_label(paper, under, name, UiKit::INK, HAlign::center)->set_name("Name");
    }
    if (!entry.ours) continue;
    auto change = std::find_if(_growth.begin(), _growth.end(),
                               [&](const Growth::GrowthChange& c) { return c.hero == entry.hero; });
    // A party hero with no growth entry keeps the face but gets no bar or level.
    if (change == _growth.end()) continue;
    XpRow row;
    row.change = *change;
    row.guest = _listed_in(guests, entry.hero);
    row.shown_level = change->level_before;
    // The ring, arrows and sparks of a level-up are drawn on the result layer, not on the paper,
    // so the face's rectangle is moved by the paper's position into the layer's coordinates.
    const Vec2 origin = paper.position();
    row.face = face_rect.moved(origin);
    const Rect2 trough(std::round(cx - XP_FILL / 2) - 1, 122, XP_FILL + 2, 5);
    UiKit::panel(paper, trough, UiKit::SHADE, UiKit::LINE);
    // Starts with no width, inside a trough one pixel larger on each side. The fill and the empty
    // level label below get their first real values from _fill_xp(0) at the end of the panel's
    // setup.
    row.fill = NodeRef<Control>(UiKit::fill_rect(paper, {trough.x + 1, trough.y + 1, 0, 3}, UiKit::XP_GREEN, "XpFill"));
    Label* level =
        UiKit::shown_label(paper, {std::round(cx - step / 2), 127, step, 14}, "", UiKit::INK, HAlign::center);
    level->set_name("Level");
    row.level_label = NodeRef<Label>(level);
    _xp_rows.push_back(row);
  }
}

// Builds the reward rows hidden and returns the y just below the last one. _result_lines keeps
// them in the order they are to be revealed. The heights used here, line for each row and line + 4
// for the totals, must agree with height_at in _show_result.
float BattleScreen::_result_rows(Control& paper, float width, float y, float line) {
  const bool english = GameText::is_english();
  const int line_rows = static_cast<int>(reward.lines.size());
  const bool totals = line_rows > 1;
  _result_lines.clear();
  // Three empty references to begin with, so counting works even when there are no reward lines. A
  // single line does its own counting; with more, the totals row takes over and the lines above
  // keep their fixed figures.
  _count_labels.assign(3, NodeRef<Label>());
  const float label_w = 96;
  for (int i = 0; i < line_rows; ++i) {
    const RewardLine& paid = reward.lines[static_cast<size_t>(i)];
    auto row = std::make_unique<Control>("RewardLine");
    row->set_rect({0, y, width, line});
    row->set_mouse_filter(MouseFilter::ignore);
    Control* holder = paper.add_child(std::move(row));
    // In English the label takes the room left of the first amount.
    const float room = english ? 122 - 14 : label_w;
    const std::string caption = Rewards::display_label(
        paid, [](std::string_view text) { return UiKit::text_width(text); }, static_cast<int>(room));
    UiKit::shown_label(*holder, {12, 0, room, line}, caption, UiKit::INK)->set_name("LineLabel");
    std::vector<NodeRef<Label>> cells = _reward_cells(*holder, 0, 0, {paid.renown, paid.silver, paid.xp});
    if (!totals) _count_labels = cells;
    holder->set_visible(false);
    _result_lines.push_back(NodeRef<Control>(holder));
    y += line;
  }
  if (totals) {
    auto row = std::make_unique<Control>("TotalsRow");
    row->set_rect({0, y, width, line + 4});
    row->set_mouse_filter(MouseFilter::ignore);
    Control* holder = paper.add_child(std::move(row));
    UiKit::fill_rect(*holder, {12, 1, width - 24, 1}, UiKit::LINE, "Rule");
    UiKit::shown_label(*holder, {12, 4, label_w, line}, GameText::lookup("G:src/ui/battle_screen:7004:0", "合计"),
                       UiKit::INK);
    _count_labels = _reward_cells(*holder, 0, 4, {reward.renown, reward.silver, reward.xp});
    holder->set_visible(false);
    _result_lines.push_back(NodeRef<Control>(holder));
    y += line + 4;
  }
  return y;
}

void BattleScreen::_reveal_result(Label& title) {
  _result_tween = _result->create_tween();
  Tween& show = *_result_tween;
  title.set_scale({3, 3});
  show.tween_property(title, &Control::scale, &Control::set_scale, Vec2{2, 2}, 0.32)
      .set_trans(Trans::back)
      .set_ease(Ease::out);
  show.tween_interval(0.25);
  for (int i = 0; i < static_cast<int>(_result_lines.size()); ++i) {
    show.tween_callback([this, i] { _reveal_line(i); });
    show.tween_interval(0.3);
  }
  show.tween_method<double>([this](double p) { _count_up(p); }, 0.0, 1.0, 0.9)
      .set_trans(Trans::quad)
      .set_ease(Ease::out);
  show.tween_callback([this] { _count_done(); });
  if (reward.xp > 0) {
    show.tween_interval(0.25);
    show.tween_callback([] { Sound::play("xp_fill"); });
    show.tween_method<double>([this](double p) { _fill_xp(p, true); }, 0.0, 1.0, 0.7)
        .set_trans(Trans::quad)
        .set_ease(Ease::in_out);
    show.tween_interval(0.2);
  }
  show.tween_callback([this] { _result_finish(); });
}

// Opens the result panel. The guard keeps a second call from paying the reward again.
// _award_battle must come before the layout, since the faces, the notes and the height all depend
// on what it stores.
void BattleScreen::_show_result() {
  if (_result.exists()) return;
  const BattleState& st = battle.state();
  const bool won = st.winner == 0;
  _award_battle();
  Sound::music(won ? "victory" : "defeat");

  // The layer: a dimming that catches the pointer, then the panel.
  auto layer = std::make_unique<Control>("Result");
  layer->set_rect({0, 0, 640, 360});
  layer->set_mouse_filter(MouseFilter::ignore);
  _result = NodeRef<Control>(add_child(std::move(layer)));
  UiKit::fill_rect(*_result.get(), {0, 0, 640, 360}, DIMMING, "Dimming")->set_mouse_filter(MouseFilter::stop);

  const bool english = GameText::is_english();
  // The faces: the party, then the heroes we took.
  const std::vector<ResultFace> faces = _result_faces();
  const int n = static_cast<int>(faces.size());
  const float width = _faces_width(n);
  const float base_step = english ? FACE_STEP_WIDE : FACE_STEP;
  // Narrows the step when the width is capped. Twelve faces outside English would need 644, get
  // 632, and so stand floor(612 / 12) = 51 apart. The test on n avoids dividing by zero.
  const float step = n > 0 ? std::min(base_step, std::floor((width - 20) / n)) : base_step;

  // Heights, tightened when the whole would pass the screen.
  const std::vector<ResultNote> notes = _result_notes(_treasure, _first_treasure);
  const int line_rows = static_cast<int>(reward.lines.size());
  const bool totals = line_rows > 1;
  int note_lines = 0;
  for (const ResultNote& note : notes) note_lines += lines_of(note.text);
  // Adds up the panel from top to bottom: 50 for the heading, 80 for the faces, the reward rows,
  // the notes, then 26 for the button and 10 below it. Three reward lines and two note lines at 15
  // and 8 give 284. Any change to the placing further down must be made here as well.
  auto height_at = [&](float line, float gap) {
    return 50 + 80 + gap + line * line_rows + (totals ? line + 4 : 0) + gap + line * note_lines +
           (notes.empty() ? 0 : gap) + 26 + 10;
  };
  float line = LINE_STEP, gap = 8;
  float height = height_at(line, gap);
  if (height > TALLEST) {
    gap = 3;
    line = 13;
    height = height_at(line, gap);
  }
  // The tighter spacing may still not be enough, so the height is capped. The button is placed
  // from the bottom edge and therefore stays on the panel.
  height = std::min(height, TALLEST);
  Control* paper = _result_paper(width, height, "ResultPanel");

  // The verdict and the account.
  const std::string verdict = won                   ? GameText::lookup("G:src/ui/battle_screen:7000:0", "得胜回山")
                              : st.reason == "fled" ? GameText::lookup("G:src/ui/battle_screen:7000:1", "全身而退")
                                                    : GameText::lookup("G:src/ui/battle_screen:7000:2", "折了一阵");
  Label* title = UiKit::big(*paper, {0, 12, width, 32}, verdict, won ? UiKit::CINNABAR : UiKit::INK, 2);
  title->set_name("Verdict");
  // Two turns make a round, and an odd turn counts as a begun one: turn 5 gives 3 rounds, turn 4
  // gives 2. A battle that ended at turn 0 still reads as 1.
  const int rounds = std::max(1, (st.turn + 1) / 2);
  const std::string how = won_words();
  auto account = [&](const std::string& told) {
    return GameText::format_id(
        "G:src/ui/battle_screen:7001:0", "%s · %s打了 %d 回合",
        {encounter_name,
         told.empty() ? std::string() : GameText::format_id("G:src/ui/battle_screen:7011:0:fmt", "%s · ", {told}),
         int64_t{rounds}});
  };
  std::string told = account(how);
  // In English an account wider than its label is told again without the words on how the battle
  // was won.
  if (english && UiKit::text_width(told) > width - 24) told = account("");
  UiKit::shown_label(*paper, {12, 44, width - 24, 16}, told, UiKit::INK_SOFT, HAlign::center)->set_name("ResultHow");

  // Faces, marks or names, and the experience bars of the party.
  _draw_result_faces(*paper, faces, width, step);

  // The reward lines and their totals, each row hidden until revealed.
  float y = _result_rows(*paper, width, 50 + 80 + gap, line);
  y += gap;

  // The notes.
  for (const ResultNote& note : notes) {
    const int lines = lines_of(note.text);
    Label* told_note =
        UiKit::shown_label(*paper, {12, y, width - 24, line * lines}, note.text, note.ink, HAlign::center);
    told_note->set_line_height(line);
    told_note->set_name(note.name);
    y += line * lines;
  }

  // The continue button.
  std::string caption;
  if (won)
    caption = _spoils_due() && _level_ups.empty() ? GameText::lookup("G:src/ui/battle_screen:7010:0", "看战利品")
                                                  : GameText::lookup("G:src/ui/battle_screen:7010:1", "回山");
  else
    caption = GameText::lookup("G:src/ui/battle_screen:7010:2", "重整旗鼓");
  const float go_w = std::max(120.0f, static_cast<float>(UiKit::text_width(caption) + 80));
  Button* go =
      UiKit::button(*paper, {std::round((width - go_w) / 2), height - 36, go_w, 26}, caption, won ? "jade" : "red");
  go->set_name("Continue");
  go->pressed.connect(*this, [this] { _result_pressed(); });
  _continue_button = NodeRef<Button>(go);

  // Puts the bars and level labels at their values from before the battle. It needs the rows built
  // by _draw_result_faces.
  _fill_xp(0);
  _result_done = false;
  _counted = false;
  // Below any real step, so that step 0 of the count already differs from it and sounds its coin.
  _count_step = -1;
  // Without animation the panel goes straight to its final state, the same one the tween ends in.
  // Otherwise the figures, which were created with their full amounts, are set back to zero before
  // the show starts.
  if (instant) {
    _result_finish();
    return;
  }
  _set_counts(0);
  _reveal_result(*title);
}

void BattleScreen::_reveal_line(int index) {
  if (index < 0 || index >= static_cast<int>(_result_lines.size())) return;
  if (Control* row = _result_lines[static_cast<size_t>(index)].get()) row->set_visible(true);
  Sound::play("tally", 1 + 0.07 * index);
}

// Shows the given share of each total, skipping columns that have no label. Negative totals count
// downwards: -40 at 0.5 reads -20.
void BattleScreen::_set_counts(double progress) {
  const std::array<int, 3> totals = {reward.renown, reward.silver, reward.xp};
  for (size_t i = 0; i < _count_labels.size() && i < totals.size(); ++i)
    if (Label* count = _count_labels[i].get())
      count->set_text(GameText::format_id("G:src/ui/battle_screen:7003:0:fmt", "%+d",
                                          {int64_t{std::lround(totals[i] * progress)}}));
}

// The tween may call this far more often than a coin should sound, so progress is cut into steps
// of one fourteenth and the sound plays only when the step changes. The step also raises the
// sound's second argument: halfway is step 7, giving 1.28. A reward whose sum is zero or less
// counts silently.
void BattleScreen::_count_up(double progress) {
  _set_counts(progress);
  const int step = static_cast<int>(std::floor(progress * 14));
  if (step != _count_step && reward.renown + reward.silver + reward.xp > 0) {
    _count_step = step;
    Sound::play("coin", 1 + 0.04 * step);
  }
}

// Reached both from the tween and from _result_finish, so _counted keeps the sound and sparks from
// playing twice. The exact totals are set before the early return, and so appear after a defeat or
// without animation too.
void BattleScreen::_count_done() {
  if (_counted) return;
  _counted = true;
  _set_counts(1);
  if (instant || !reward.won) return;
  Sound::play("cash");
  for (size_t i = 0; i < _count_labels.size(); ++i) {
    Label* count = _count_labels[i].get();
    if (!count) continue;
    const Rect2 at = count->global_rect();
    _sparks({at.right(), at.y + at.h / 2}, SPARK_INKS[i], 14, 160, _result.get());
    // Scaling is anchored at the middle of the right edge, the point the sparks fly from, and the
    // enlarged figure then settles back to its normal size.
    count->set_pivot({count->size().x, count->size().y / 2});
    count->set_scale({1.3f, 1.3f});
    count->create_tween()->tween_property(*count, &Control::scale, &Control::set_scale, Vec2{1, 1}, 0.18);
  }
}

void BattleScreen::_fill_xp(double progress, bool lively) {
  for (XpRow& row : _xp_rows) {
    const Growth::GrowthChange& change = row.change;
    const int64_t now = std::llround(static_cast<double>(change.xp_before) +
                                     static_cast<double>(change.xp_after - change.xp_before) * progress);
    const int level = Growth::level_for(now);
    if (Control* fill = row.fill.get())
      fill->set_size({static_cast<float>(std::round(XP_FILL * Growth::progress(now))), fill->size().y});
    Label* label = row.level_label.get();
    if (label)
      label->set_text(row.guest ? GameText::lookup("G:src/ui/battle_screen:7006:0", "助战")
                                : GameText::format_id("G:src/ui/battle_screen:7006:1", "%d 级", {int64_t{level}}));
    // shown_level remembers the highest level already announced, so each rise is celebrated once
    // however often this is called. Guests are labelled as helpers and leave here.
    if (row.guest || level <= row.shown_level) continue;
    row.shown_level = level;
    if (label) label->set_font_color(UiKit::CINNABAR);
    // Only the first rise adds the ring and arrows; a hero gaining several levels keeps the same
    // ones, though the sound and sparks repeat for each when lively.
    if (!row.ring.exists() && _result.alive()) {
      row.ring = NodeRef<Control>(UiKit::outline_box(*_result.get(), row.face.grown(2), UiKit::GOLD, 2));
      row.arrows = NodeRef<Control>(UiKit::rising_arrows(*_result.get(), row.face, UiKit::XP_GREEN, 5, !instant));
    }
    if (lively) {
      Sound::play("dice_high");
      _sparks(row.face.center(), UiKit::GOLD, 18, 120, _result.get());
    }
  }
}

// Brings everything to its end state whatever the show has reached: rows visible, totals exact,
// bars full to their new value. Repeating it does no harm, as _count_done and shown_level guard
// against a second celebration. _result_done is set last, once the panel is complete.
void BattleScreen::_result_finish() {
  // Finished early, the verdict takes its final size at once.
  if (_result.alive())
    if (auto* verdict = _result->find_as<Control>("Verdict")) verdict->set_scale({2, 2});
  for (const NodeRef<Control>& row : _result_lines)
    if (Control* shown = row.get()) shown->set_visible(true);
  _count_done();
  _fill_xp(1);
  _result_done = true;
}
