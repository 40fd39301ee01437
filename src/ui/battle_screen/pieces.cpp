// Board pieces: the token of every unit, the two treasure badges and the card face, with the
// marks, lights, seals and rings that tell a piece's state at a glance.
#include <algorithm>
#include <cmath>
#include <set>

#include "core/ailments.h"
#include "core/content/content.h"
#include "i18n/game_text.h"
#include "platform/base/log.h"
#include "platform/base/text_util.h"
#include "platform/gfx/scene_tree.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/layout.h"
#include "ui/fx.h"
#include "ui/game_plates.h"
#include "ui/text_layout.h"
#include "ui/widgets.h"

using namespace battle_layout;

namespace {

constexpr Color STEEL_DARK{0x3a / 255.0f, 0x44 / 255.0f, 0x4c / 255.0f, 1};
constexpr Color STEEL_LIGHT{0x9a / 255.0f, 0xa8 / 255.0f, 0xb2 / 255.0f, 1};

// Single-character marks by status key, used on tokens outside English. The keys are the same 27
// as in STATUS_BADGES, and a new status needs a row in both, since _marks_of reads both and gets
// empty text for a missing key. Raise the count with the row: too many rows do not compile, while
// too high a count leaves an empty pair at the end.
constexpr std::array<std::pair<std::string_view, std::string_view>, 27> STATUS_NAMES = {{
    {"last_stand", "死"}, {"untouchable", "佑"}, {"asleep", "睡"},     {"bound", "缚"},     {"frozen", "冻"},
    {"routed", "退"},     {"paralyzed", "麻"},   {"disarrayed", "乱"}, {"burning", "燃"},   {"poisoned", "毒"},
    {"bleeding", "血"},   {"fractured", "裂"},   {"frightened", "惧"}, {"drugged", "迷"},   {"drunk", "醉"},
    {"wet", "湿"},        {"gust", "风"},        {"loose", "松"},      {"reloading", "弦"}, {"scarred", "伤"},
    {"reflect", "反"},    {"ward", "抗"},        {"shielded", "护"},   {"poised", "蓄"},    {"braced", "忍"},
    {"feint", "势"},      {"stealth", "潜"},
}};
// The English counterpart, with three-letter badges. _marks_of stores both forms in each mark, so
// the choice of language is left to whoever draws it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 27> STATUS_BADGES = {{
    {"last_stand", "LST"}, {"untouchable", "BLS"}, {"asleep", "SLP"},     {"bound", "BND"},     {"frozen", "FRZ"},
    {"routed", "RTD"},     {"paralyzed", "PAR"},   {"disarrayed", "DIS"}, {"burning", "BRN"},   {"poisoned", "PSN"},
    {"bleeding", "BLD"},   {"fractured", "FRC"},   {"frightened", "FRT"}, {"drugged", "DRG"},   {"drunk", "DRK"},
    {"wet", "WET"},        {"gust", "GST"},        {"loose", "LSE"},      {"reloading", "RLD"}, {"scarred", "WND"},
    {"reflect", "RFL"},    {"ward", "FWD"},        {"shielded", "SHD"},   {"poised", "PSD"},    {"braced", "BID"},
    {"feint", "SRG"},      {"stealth", "STL"},
}};
// The statuses that light a portrait, first found first; the first six loop a strip on it.
constexpr std::array<StatusLight, 10> STATUS_LIGHT = {{
    {"frozen", {0x6f / 255.0f, 0xc8 / 255.0f, 1.0f, 1}, "px_frost_mark", {35, 17}},
    {"burning", {1.0f, 0x4a / 255.0f, 0x1e / 255.0f, 1}, "px_burn_mark", {9, 45}},
    {"poisoned", {0x4f / 255.0f, 0xe0 / 255.0f, 0x3a / 255.0f, 1}, "px_poison_mark", {35, 45}},
    {"paralyzed", {0xb4 / 255.0f, 0x8c / 255.0f, 1.0f, 1}, "px_shock_mark", {22, 10}},
    {"bleeding", {0xe0 / 255.0f, 0x30 / 255.0f, 0x3a / 255.0f, 1}, "px_bleed_mark", {34, 41}},
    {"disarrayed", {0x3f / 255.0f, 0xc0 / 255.0f, 0xb0 / 255.0f, 1}, "px_whirl_mark", {10, 30}},
    {"fractured", {0xc0 / 255.0f, 0x8a / 255.0f, 0x3a / 255.0f, 1}, "", {}},
    {"asleep", {0x7a / 255.0f, 0x6c / 255.0f, 1.0f, 1}, "", {}},
    {"bound", {0xd9 / 255.0f, 0xa4 / 255.0f, 0x41 / 255.0f, 1}, "", {}},
    {"drugged", {0xb0 / 255.0f, 0x70 / 255.0f, 0xe8 / 255.0f, 1}, "", {}},
}};
constexpr Color STEEL_PALE{0xdc / 255.0f, 0xe4 / 255.0f, 0xe8 / 255.0f, 1};
constexpr Color STEEL_INK{0x2a / 255.0f, 0x34 / 255.0f, 0x3c / 255.0f, 1};
constexpr Color PLAQUE_OURS{0x24 / 255.0f, 0x4a / 255.0f, 0x3a / 255.0f, 1};
constexpr Color PLAQUE_THEIRS{0x5a / 255.0f, 0x22 / 255.0f, 0x1e / 255.0f, 1};
constexpr Color GILT_SLIP{0xf8 / 255.0f, 0xe8 / 255.0f, 0xb8 / 255.0f, 1};
// The same size as the 56 by 40 art box that _card_face uses for a one-line caption.
constexpr Rect2 TROOP_ART{4, 3, 56, 40};

constexpr Color GOLD_BROWN = UiKit::rgb(0x8a6a3a);
constexpr Color SEAL_PALE_GOLD = UiKit::rgb(0xf3dfa2);
constexpr Color SEAL_BRIGHT_GOLD = UiKit::rgb(0xffd24a);
constexpr Color READY_RING = UiKit::rgb(0xffa428);
constexpr Color READY_EDGE{1.0f, 0.96f, 0.82f, 1};
constexpr Color READY_SPARK = UiKit::rgb(0xffa000);
// This and the next two colours have channels above 1 because they serve as modulate values that
// swing back to WHITE, not as paint.
constexpr Color READY_SHINE{1.35f, 1.25f, 0.95f, 1};
constexpr Color MOMENTUM_BLINK{2.2f, 1.9f, 0.8f, 1};
constexpr Color AIM_BRIGHT{1.3f, 1.17f, 1.08f, 1};
constexpr Color ALARM_RED = UiKit::rgb(0xff2a2a);
constexpr Color MARK_CHIP = UiKit::rgb(0xf6efdc);
constexpr Color PARCHMENT = UiKit::rgb(0xead9ae);

// A looping tween of one property of a node, owned by that node: down to `low` and back.
template <class V>
void _breathe(Control& node, V (Control::*get)() const, void (Control::*set)(V), V low, V high, double down, double up,
              Trans trans = Trans::linear) {
  // The tween is given targets but no starting value, so the first pass runs from whatever the
  // property holds at the time. Later passes swing between `high` and `low`.
  std::shared_ptr<Tween> loop = node.create_tween();
  loop->set_loops(0);
  loop->tween_property(node, get, set, low, down).set_trans(trans);
  loop->tween_property(node, get, set, high, up).set_trans(trans);
}

// Writes the whole modulate colour, not just its alpha, so any tint already on the node is
// replaced by white. Use _breathe directly when the colour itself has to swing, as _ready_glow
// does for the token.
void _breathe_alpha(Control& node, float low, double down, double up, float high = 1.0f) {
  _breathe<Color>(node, &Control::modulate, &Control::set_modulate, WHITE.with_alpha(low), WHITE.with_alpha(high), down,
                  up);
}

// A picture name the packaged art may carry; any other counts as missing, said once.
bool _art_name(std::string_view name) {
  // Lower-case ASCII letters, digits and underscores pass, so "iron_wall2" is fine while
  // "Iron-Wall" and the empty string are refused. _card_face puts the id into a picture path, so
  // nothing that could act as a path character gets through.
  const bool fine = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
  if (!fine) {
    // Kept for the life of the program, because the same card face can be built many times and
    // would otherwise log the same name each time.
    static std::set<std::string, std::less<>> told;
    if (told.insert(std::string(name)).second)
      Log::error("battle screen: card art name \"" + std::string(name) + "\" is not a picture name");
  }
  return fine;
}

// Takes a table of plain keys or a table of pairs whose first member is the key. The choice must
// be made with `if constexpr`, since `row.first` would not compile for a plain string_view.
bool _listed(std::string_view status, const auto& table) {
  return std::any_of(table.begin(), table.end(), [&](const auto& row) {
    if constexpr (std::is_same_v<std::decay_t<decltype(row)>, std::string_view>)
      return row == status;
    else
      return row.first == status;
  });
}

// Scans from the top and returns an empty view when the key is absent, so a caller that needs to
// notice a missing row has to test for empty.
std::string_view _lookup(std::string_view key, const auto& table) {
  for (const auto& [k, v] : table)
    if (k == key) return v;
  return {};
}

}  // namespace

// ---- records and small queries --------------------------------------------------------------

bool BattleScreen::_near_death(int hp, int max_hp) { return hp > 0 && hp <= std::max(1, max_hp / 4); }

// The empty test matters: with no aim set, a hero with an empty id would otherwise count as a
// match. Side 1 is the opposing side, so one's own heroes are never marked.
bool BattleScreen::_is_aim(const UnitRecord& unit) const {
  return unit.side == 1 && unit.kind == "hero" && !aim_id().empty() && unit.id == aim_id();
}

// Builds the text key under which a unit's short name is stored, which _unit_token hands to
// fitted_name for names too wide for the plate. The kinds differ because leaders and their guards
// share one nested record, troops are stored as cards, and the rest sit directly under heroes.
std::string BattleScreen::_unit_short_id(const UnitRecord& unit) {
  if (unit.kind == "leader") return "D:heroes:leaders." + unit.id + ".short";
  if (unit.kind == "guard") {
    std::string leader = unit.id;
    constexpr std::string_view suffix = "_guard";
    // A guard's text hangs under its leader, so "wei_guard" becomes "wei" and the key
    // "D:heroes:leaders.wei.guards.short". An id without the suffix, or one that is nothing but
    // the suffix, is left whole.
    if (leader.size() > suffix.size() && leader.ends_with(suffix)) leader.resize(leader.size() - suffix.size());
    return "D:heroes:leaders." + leader + ".guards.short";
  }
  if (unit.kind == "troop") return "D:cards:" + (unit.card ? unit.card->id : unit.id) + ":short";
  return "D:heroes:" + unit.id + ":short";
}

// With no leader unit on the board the answer falls back to the camp square in column 1, so
// callers always get a place to draw at.
Rect2 BattleScreen::_leader_rect(int index) const {
  if (const UnitRecord* leader = battle.leader_unit(index)) return LAYOUT.square(index, leader->row, leader->col);
  return LAYOUT.square(index, "camp", 1);
}

// Collects the marks in order of importance. The order is part of the result: _unit_token draws
// just the front one and adds a dot for the rest, so a unit that is burning, guarded and broken
// shows the broken mark with a dot.
std::vector<BattleScreen::Mark> BattleScreen::_marks_of(const UnitRecord& unit) const {
  std::vector<Mark> marks;
  // Walks the fixed order rather than the unit's own status map, so the front mark does not depend
  // on how the statuses happen to be keyed.
  for (std::string_view status : MARK_ORDER) {
    if (!unit.has_status(status)) continue;
    // Plum is the default for a status that is neither good nor an ailment. The good list is asked
    // first and so wins if a status is in both; an ailment takes a darkened shade of its element.
    Color ink = UiKit::PLUM_INK;
    if (_listed(status, GOOD_STATUS))
      ink = UiKit::JADE_INK;
    else if (Ailments::is_ailment(status))
      ink = UiKit::darkened(UiKit::element_colour(Ailments::element_of(status)), 0.3f);
    marks.push_back({std::string(_lookup(status, STATUS_NAMES)), std::string(_lookup(status, STATUS_BADGES)), ink});
  }
  if (unit.guarded_by) marks.push_back({"卫", "GRD", UiKit::JADE_INK});
  if (battle.wrath_bonus(unit, "atk") > 0) marks.push_back({"愤", "WRT", UiKit::CINNABAR});
  // Takes the first character through utf8_text, because cutting one byte would split a Chinese
  // character. The English badge is the same for each named entry.
  for (const auto& [name, stats] : battle.held(unit))
    if (!name.empty()) marks.push_back({utf8_text::substr(name, 0, 1), "ORD", UiKit::JADE_INK});
  if (unit.kind == "leader" && battle.side(unit.side).fated) marks.push_back({"天", "FAT", UiKit::GOLD_INK});
  // Posture goes in front of everything gathered above, so it is what the token shows. Broken is
  // tested first and hides steady when both are above zero.
  if (unit.broken > 0)
    marks.insert(marks.begin(), {"破", "BRK", UiKit::CINNABAR});
  else if (unit.steady > 0)
    marks.insert(marks.begin(), {"稳", "STD", POSTURE_INK});
  return marks;
}

// Shortens text to a pixel width, not a character count. Text that fits comes back unchanged; when
// not even one character fits beside the ellipsis, the ellipsis comes back alone, even if it is
// wider than `width`.
std::string BattleScreen::_cut_to(const std::string& text, int width) {
  if (UiKit::text_width(text) <= width) return text;
  std::string cut = text;
  // Drops one whole UTF-8 character per turn and measures with the ellipsis included. The trim
  // afterwards removes a space left before the ellipsis and can only make the result narrower.
  while (!cut.empty() && UiKit::text_width(cut + "…") > width)
    cut = utf8_text::substr(cut, 0, utf8_text::length(cut) - 1);
  return utf8_text::trim(cut) + "…";
}

// ---- token ------------------------------------------------------------------------------------

void BattleScreen::_piece_seal(Control& token, const Rect2& area, std::string_view word, std::string_view symbol,
                               const Color& ink) {
  // English draws an icon in place of the word, inset by 2 px so that 9 px of picture sits in the
  // middle of a 13 px seal. The node's name differs too: "Seal_" plus the symbol here, "SealWord"
  // for text.
  if (GameText::is_english()) {
    Picture* icon = UiKit::picture(token, {area.x + 2, area.y + 2, 9, 9}, UiKit::icon(symbol));
    icon->set_name("Seal_" + std::string(symbol));
    return;
  }
  UiKit::shown_label(token, area, std::string(word), ink, HAlign::center, VAlign::center)->set_name("SealWord");
}

// Fills the one seal spot at the portrait's top right: the leader's seal, retreat count or waiting
// order, a guard's shield, or the aim badge. _unit_token must have built the momentum bar before
// this runs, since the glow started here looks for it among the token's children.
void BattleScreen::_top_seal(Control& token, const Rect2& rect, const UnitRecord& unit, int index) {
  const bool english = GameText::is_english();
  // The English name plate grows leftwards over the portrait and ends at y 16, so the seal moves
  // down to its lower edge. The Chinese plate starts at x 46 and leaves the corner free.
  const float badge_y = english ? 15 : 2;
  if (unit.kind == "leader") {
    const int going = battle.side(index).retreat;
    Rect2 seal(32, badge_y, 13, 13);
    std::string word = GameText::lookup("G:src/ui/battle_screen:1401:0", "帅");
    if (going > 0) {
      word = GameText::format_id("G:src/ui/battle_screen:1402:0", "逃%d", {int64_t{going}});
      float width = 20;
      // The seal's right edge stays at 45 and the width grows to the left: the minimum of 20
      // starts it at x 25, the maximum of 44 at x 1, still inside the token.
      if (english) width = std::clamp(std::ceil(static_cast<float>(UiKit::text_width(word)) + 2), 20.0f, 44.0f);
      seal = Rect2(45 - width, badge_y, width, 13);
    }
    // A waiting order replaces the ordinary leader seal on our own side, but a running retreat
    // count has precedence and keeps the spot.
    if (index == 0 && going == 0 && order_waiting()) {
      _order_marks(token, rect, seal);
    } else {
      UiKit::panel(token, seal, SEAL_PALE_GOLD, UiKit::CINNABAR)->set_name("LeaderSeal");
      if (going > 0)
        UiKit::shown_label(token, seal, word, UiKit::CINNABAR, HAlign::center, VAlign::center)->set_name("Going");
      else
        _piece_seal(token, seal, word, "flag", UiKit::CINNABAR);
    }
    if (index == 0 && battle.seven_ready(0)) _ready_glow(token, rect);
  } else if (unit.kind == "guard") {
    const Rect2 seal(32, badge_y, 13, 13);
    UiKit::panel(token, seal, STEEL_PALE, STEEL_DARK)->set_name("GuardSeal");
    _piece_seal(token, seal, GameText::lookup("G:src/ui/battle_screen:1401:1", "卫"), "shield", STEEL_INK);
  } else if (_is_aim(unit)) {
    _aim_badge(token);
  }
}

// Draws the slip with hit points, attack and armour, and returns the hit point label, which
// _unit_token files under the unit's uid.
Label* BattleScreen::_token_numbers(Control& token, const UnitRecord& unit) {
  const Color slip = unit.kind == "leader" ? GILT_SLIP : unit.kind == "guard" ? STEEL_PALE : UiKit::SLIP;
  UiKit::panel(token, {46, 15, 40, 33}, slip,
               unit.kind == "leader"  ? GOLD_BROWN
               : unit.kind == "guard" ? STEEL_LIGHT
                                      : UiKit::SLIP_EDGE)
      ->set_name("StatPanel");
  // Hit points under the name plate, inside the numbers' slip (its ink 47 to 84): beside the
  // heart when they fit there, else across the slip, else the points left alone (the box says
  // the rest).
  std::string hp_text =
      GameText::format_id("G:src/ui/battle_screen:1403:0:fmt", "%d/%d", {int64_t{unit.hp}, int64_t{unit.max_hp}});
  // The full slip gives 85 - 47 = 38 px of ink and the space beside the heart 85 - 56 = 29. Text
  // of 25 px sits beside the heart, 33 px drops the heart and starts at 47, and 41 px is cut to
  // the current points alone.
  constexpr float SLIP_INK_LEFT = 47, SLIP_INK_RIGHT = 85, BESIDE_HEART = 56;
  auto inked = [](const std::string& text) { return static_cast<float>(UiKit::text_width(text) - 1); };
  if (inked(hp_text) > SLIP_INK_RIGHT - SLIP_INK_LEFT) hp_text = std::to_string(unit.hp);
  // Measured again after the possible shortening, so a text reduced to the bare points can get its
  // heart back.
  const bool heart = inked(hp_text) <= SLIP_INK_RIGHT - BESIDE_HEART;
  const float hp_x = heart ? BESIDE_HEART : SLIP_INK_LEFT;
  // Points above the maximum get a wash, which is added before the label so that the digits are
  // drawn over it.
  if (unit.hp > unit.max_hp)
    UiKit::panel(token, {hp_x - 1, 18, static_cast<float>(UiKit::text_width(hp_text) + 2), 10}, UiKit::RAISED_WASH,
                 UiKit::RAISED_WASH)
        ->set_name("HpWash");
  const Color hp_ink = unit.hp > unit.max_hp ? UiKit::RAISED : unit.hp < unit.max_hp ? UiKit::CINNABAR : UiKit::INK;
  if (heart) UiKit::picture(token, {47, 19, 9, 9}, UiKit::icon("heart"));
  Label* hp = UiKit::shown_label(token, {hp_x, 15, SLIP_INK_RIGHT - hp_x, 14}, hp_text, hp_ink);
  hp->set_name("Hp");
  hp->set_tag("max", unit.max_hp);
  // Records that the label leaves out the maximum, while the tag before it keeps that maximum
  // available in either case.
  if (hp_text == std::to_string(unit.hp)) hp->set_tag("bare", true);
  // Both figures are the battle's current totals. The difference from the unit's own value goes
  // along as the shift: a base attack of 5 standing at 7 is shown as +7 with a shift of 2.
  const int attack = battle.attack_bonus(unit), armour = battle.armor(unit);
  UiKit::shifted_stat(token, {48, 25}, "sword",
                      GameText::format_id("G:src/ui/battle_screen:1403:1:fmt", "%+d", {int64_t{attack}}),
                      attack - unit.atk)
      ->set_name("Attack");
  UiKit::shifted_stat(token, {48, 35}, "shield", std::to_string(armour), armour - unit.ac)->set_name("Armour");
  // Compares the flat bonus of the damage and not the dice, so a change of dice alone draws no
  // mark.
  const int dmg_change = battle.damage_dice(unit).bonus - unit.dmg.bonus;
  if (dmg_change != 0) UiKit::shift_mark(token, {78, 30}, dmg_change)->set_name("DamageShift");
  return hp;
}

// Builds one unit's button on the board layer and then records it under its uid for the rest of
// the screen. Children are added from back to front, so moving a block changes what covers what.
// `index` is the side, with 0 for ours, and positions inside the token are relative to its corner.
Control* BattleScreen::_unit_token(const Rect2& rect, const UnitRecord& unit, int index) {
  Control& board = *_layer.get();
  const bool english = GameText::is_english();
  const float badge_y = english ? 15 : 2;
  const int uid = unit.uid;
  Button* token = UiKit::plate(board, rect, index == 0 ? "jade_thin" : "red_thin");
  token->set_name("Unit_" + std::to_string(uid));
  // Name, in English fitted to the plate.
  std::string caption = unit.name, full = unit.name;
  float plate_w = 40;
  if (english) {
    full = GameText::display(unit.name);
    if (unit.kind == "leader" && Content::leaders().contains(unit.id)) full = Content::leader_text(unit.id, "name");
    // The caption is cut 2 px inside the plate: a name wider than that takes the short form.
    caption = UiKit::fitted_name(full, _unit_short_id(unit), static_cast<float>(UiKit::NAMEPLATE_MAX - 2));
    // The plate is 4 px wider than its caption, within 40 and the maximum. A 50 px caption gives a
    // 54 px plate and a cutting limit of 52, so it stays whole; the cut takes effect when even the
    // short form is too wide for the largest plate.
    plate_w =
        std::clamp(static_cast<float>(UiKit::text_width(caption) + 4), 40.0f, static_cast<float>(UiKit::NAMEPLATE_MAX));
    caption = _cut_to(caption, static_cast<int>(plate_w) - 2);
  }
  // Portrait.
  const Rect2 portrait(2, 2, 44, 46);
  UiKit::fill_rect(*token, portrait, index == 0 ? UiKit::GROUND_OURS : UiKit::GROUND_THEIRS, "Ground");
  // The tent has to come before the portrait, which is drawn over the same area.
  if (unit.kind == "leader") UiKit::picture(*token, portrait, UiKit::ui(index == 0 ? "tent_jade" : "tent_red"));
  // A face set on the unit replaces the picture named after its id; a face that is present but
  // empty is treated as none.
  UiKit::picture(*token, portrait, UiKit::portrait(unit.face && !unit.face->empty() ? *unit.face : unit.id),
                 UiKit::FACE_TALL)
      ->set_name("Portrait");
  if (!unit.guard.empty()) UiKit::element_chip(*token, {3, badge_y + 1}, unit.guard)->set_name("GuardKind");
  // Posture and momentum.
  const bool great = unit.ultimate.has_value();
  // A unit with an ultimate shares the strip between two bars: posture runs from 3 to 29 and
  // momentum from 30 to 45. Without one, posture takes the full 42 px.
  ColorRect* posture =
      UiKit::pips(*token, {3, 43, great ? 26.0f : 42.0f, 4}, unit.posture, unit.max_posture, POSTURE_INK);
  posture->set_name("Posture");
  if (unit.has_status("fractured")) UiKit::cracks(*posture, UiKit::darkened(UiKit::element_colour("earth"), 0.35f));
  const bool ready = battle.ultimate_ready(unit);
  if (great) {
    ColorRect* momentum =
        UiKit::pips(*token, {30, 43, 15, 4}, unit.momentum, Content::elements().momentum_full, UiKit::GOLD);
    momentum->set_name("Momentum");
    // This tag is how _ready_glow finds the bar it should blink, so the bar needs it before the
    // glow is started.
    momentum->set_tag("momentum", unit.momentum);
    // The aim badge occupies the same 13 px square, so the aimed hero goes without this seal and
    // still gets the glow further down.
    if (ready && !_is_aim(unit)) {
      const Rect2 seal(32, badge_y, 13, 13);
      UiKit::panel(*token, seal, SEAL_BRIGHT_GOLD, UiKit::CINNABAR)->set_name("UltimateSeal");
      UiKit::shown_label(*token, seal, english ? "U" : GameText::lookup("G:src/ui/battle_screen:1400:0", "绝"),
                         UiKit::CINNABAR, HAlign::center, VAlign::center);
    }
  }
  // Name plate.
  const Rect2 name_rect = english ? Rect2(86 - plate_w, 2, plate_w, 14) : Rect2(46, 2, 40, 14);
  const std::string element = blow_element(unit.element);
  UiKit::panel(*token, name_rect, UiKit::element_plate(element), UiKit::element_colour(element))->set_name("NamePlate");
  // The plaque is laid over the element plate, so a leader's name stands on the colour of its side
  // instead of that of its element.
  if (unit.kind == "leader")
    UiKit::panel(*token, name_rect, index == 0 ? PLAQUE_OURS : PLAQUE_THEIRS, UiKit::GOLD)->set_name("Plaque");
  if (unit.kind == "guard") UiKit::outline_box(*token, name_rect, STEEL_LIGHT, 1);
  const Color name_ink = unit.kind == "leader"  ? UiKit::GOLD
                         : unit.kind == "guard" ? STEEL_PALE
                         : unit.kind == "hero"  ? UiKit::TEXT
                                                : UiKit::DIM;
  if (english) {
    UiKit::name_label(*token, name_rect, full, caption, name_ink)->set_name("Name");
  } else {
    UiKit::label(*token, {48, 2, 37, 14}, unit.name, name_ink, HAlign::left, VAlign::center)->set_name("Name");
  }
  _top_seal(*token, rect, unit, index);
  // Comes after the pips above, because the glow searches the token's existing children for the
  // momentum bar.
  if (ready) _ready_glow(*token, rect);
  Label* hp = _token_numbers(*token, unit);
  // The first mark, and a dot when there are more.
  const std::vector<Mark> marks = _marks_of(unit);
  if (!marks.empty()) {
    const Mark& first = marks.front();
    // The English chip widens with its badge and sits at the lower left, ending at y 42, just
    // above the posture bar at 43. The Chinese chip is a fixed square at the lower right.
    const Rect2 chip = english
                           ? Rect2(2, 29, std::max(13.0f, static_cast<float>(UiKit::text_width(first.badge) + 2)), 13)
                           : Rect2(72, 35, 13, 13);
    UiKit::panel(*token, chip, MARK_CHIP, GOLD_BROWN)->set_name("MarkChip");
    UiKit::shown_label(*token, chip, english ? first.badge : first.mark, first.ink, HAlign::center, VAlign::center)
        ->set_name("Mark");
    if (marks.size() > 1) UiKit::fill_rect(*token, {chip.right() - 3, chip.y, 3, 3}, UiKit::CINNABAR, "MoreMarks");
  }
  // Post and station frames.
  if (battle.on_post(unit)) {
    Panel* post = token->make_child<Panel>("PostFrame");
    post->set_rect(Rect2({}, rect.size()));
    // The frame spans the whole token, so it must let the mouse through or it would take the
    // token's clicks and hovers.
    post->set_mouse_filter(MouseFilter::ignore);
    post->set_style(UiKit::_textured("slot", UiKit::GOLD));
  }
  if (unit.kind == "leader" || unit.kind == "guard")
    UiKit::picture(*token, Rect2({}, rect.size()), UiKit::ui(unit.kind == "leader" ? "piece_leader" : "piece_guard"))
        ->set_name("Station");
  // Dying means above 0 and at most a quarter of the maximum, rounded down but at least 1: with a
  // maximum of 22 the alarm starts at 5, with a maximum of 3 at 1.
  _piece_marks(*token, portrait, unit.status, _near_death(unit.hp, unit.max_hp));
  // The record, the zone, the tags and the connections.
  _unit_nodes[uid] = token;
  _hp_labels[uid] = hp;
  _unit_rects[uid] = rect;
  _unit_sides[uid] = index;
  _words[uid] = battle.keywords(unit);
  _max_hp[uid] = unit.max_hp;
  const HitZone zone{rect, "unit", uid, "", index, "", -1};
  _zones.push_back(zone);
  token->set_tag("drag_source", Json::array({"unit", uid}));
  token->pressed.connect(*this, [this, uid] { _pick_unit(uid); });
  // `drawn` is a copy of the record, because the handler outlives the reference passed in. The
  // info box therefore shows the unit's own record as it stood when the token was built; a changed
  // unit needs a new token.
  token->mouse_entered.connect(*this, [this, drawn = unit, zone] {
    _show_info(_unit_info(drawn));
    _hover_area(zone);
  });
  // An empty zone clears the hover set on entering.
  token->mouse_exited.connect(*this, [this] { _hover_area({}); });
  return token;
}

// Rings a token that is ready to act. The ring is a child of the token and uses its local
// coordinates, while halo and sparks live on the glow layer and use the board position in `rect`.
// When `instant` is set, just the still ring remains.
void BattleScreen::_ready_glow(Control& token, const Rect2& rect) {
  const Vec2 size = rect.size();
  Control* ring = token.make_child<Control>("ReadyRing");
  ring->set_mouse_filter(MouseFilter::ignore);
  UiKit::outline_box(*ring, {-3, -3, size.x + 6, size.y + 6}, READY_RING, 3);
  UiKit::outline_box(*ring, {0, 0, size.x, size.y}, READY_EDGE, 1);
  if (instant) return;
  _breathe_alpha(*ring, 0.25f, 0.3, 0.25);
  _breathe<Color>(token, &Control::modulate, &Control::set_modulate, READY_SHINE, WHITE, 0.3, 0.25);
  if (_glow_layer.alive()) {
    Control* halo = _glow_layer->make_child<Control>("ReadyHalo");
    halo->set_mouse_filter(MouseFilter::ignore);
    halo->set_rect(rect);
    // Distance outwards and alpha of each band. The steps of 3 px equal the line's thickness, so
    // the bands meet without gaps and fade from 0.55 to 0.07.
    const std::array<std::pair<float, float>, 4> bands = {{{4, 0.55f}, {7, 0.32f}, {10, 0.16f}, {13, 0.07f}}};
    for (const auto& [out, alpha] : bands) {
      Panel* band =
          UiKit::outline_box(*halo, {-out, -out, size.x + 2 * out, size.y + 2 * out}, UiKit::GOLD.with_alpha(alpha), 3);
      band->set_blend(BlendMode::additive);
    }
    _breathe_alpha(*halo, 0.35f, 0.3, 0.25);
    const Rect2 over(rect.x + 4, rect.y + 10, rect.w - 8, rect.h - 12);
    if (ParticleEmitter* sparks = Fx::aura(*_glow_layer.get(), over, READY_SPARK, 16)) {
      // The settings are a copy, so changing them has no effect on the running emitter until a new
      // simulation is built from them. The negative gravity pulls the sparks upwards.
      ParticleSettings look = sparks->sim().settings();
      look.additive = false;
      look.size_min = 2;
      look.size_max = 3;
      look.gravity = {0, -40};
      sparks->sim() = ParticleSim(look, cosmetic_rng().next_u32());
      sparks->set_name("ReadySparks");
      sparks->set_mouse_filter(MouseFilter::ignore);
    }
  }
  // Bars are recognised by their tag, so a token without an ultimate has nothing to blink here.
  for (const auto& child : token.children())
    if (auto* bar = dynamic_cast<Control*>(child.get()); bar && bar->has_tag("momentum"))
      _breathe<Color>(*bar, &Control::modulate, &Control::set_modulate, MOMENTUM_BLINK, WHITE, 0.22, 0.22);
}

// Stands in for the leader's seal while an order is waiting. The ring is placed in the token's own
// coordinates, so just the size of `rect` counts.
void BattleScreen::_order_marks(Control& token, const Rect2& rect, const Rect2& seal) {
  UiKit::panel(token, seal, SEAL_BRIGHT_GOLD, UiKit::CINNABAR)->set_name("OrderSeal");
  _piece_seal(token, seal, GameText::lookup("G:src/ui/battle_screen:1401:2", "令"), "deck", UiKit::CINNABAR);
  Panel* ring = UiKit::outline_box(token, {-2, -2, rect.w + 4, rect.h + 4}, UiKit::GOLD, 2);
  ring->set_name("OrderRing");
  if (!instant) _breathe_alpha(*ring, 0.2f, 0.6, 0.5);
}

void BattleScreen::_aim_badge(Control& token) {
  const float y = GameText::is_english() ? 15 : 2;
  // Ring and halo are each 1 px larger on every side than what they enclose: 13 px for the chip,
  // then 15, then 17. Keep the three in step when the chip moves.
  Panel* ring = UiKit::outline_box(token, {31, y - 1, 15, 15}, UiKit::RED, 1);
  ring->set_name("AimRing");
  Panel* halo = UiKit::outline_box(token, {30, y - 2, 17, 17}, UiKit::RED.with_alpha(0.55f), 1);
  halo->set_blend(BlendMode::additive);
  halo->set_name("AimHalo");
  Panel* chip = UiKit::panel(token, {32, y, 13, 13}, SEAL_PALE_GOLD, UiKit::CINNABAR);
  chip->set_name("AimBadge");
  UiKit::picture(*chip, {2, 2, 9, 9}, UiKit::icon("aim"));
  if (instant) return;
  // Starts the chip at the value the loop ends on, so that the first pass looks like all later
  // ones.
  chip->set_modulate(AIM_BRIGHT);
  std::shared_ptr<Tween> loop = chip->create_tween();
  loop->set_loops(0);
  loop->set_trans(Trans::sine);
  // Each `parallel` call joins its step to the one before, giving two beats of 0.45 s: the ring
  // fades while the chip dims to normal, then both return. One shared tween keeps them from
  // drifting apart.
  loop->tween_property(*ring, &Control::modulate, &Control::set_modulate, WHITE.with_alpha(0.25f), 0.45);
  loop->parallel().tween_property(*chip, &Control::modulate, &Control::set_modulate, WHITE, 0.45);
  loop->tween_property(*ring, &Control::modulate, &Control::set_modulate, WHITE, 0.45);
  loop->parallel().tween_property(*chip, &Control::modulate, &Control::set_modulate, AIM_BRIGHT, 0.45);
}

// Adds the state effects over a piece. An empty portrait skips the status lights and strips, but
// the alarm for a dying piece is still drawn.
void BattleScreen::_piece_marks(Control& piece, const Rect2& portrait, const std::map<std::string, int>& status,
                                bool dying) {
  if (!portrait.empty()) {
    // The table's order decides and the loop stops at the first status found, so washes never
    // stack. Strips are handled separately and do stack: a piece both frozen and burning gets the
    // frozen wash with both strips.
    for (const StatusLight& light : STATUS_LIGHT) {
      if (!status.count(std::string(light.status))) continue;
      ColorRect* wash = UiKit::fill_rect(piece, portrait, light.light.with_alpha(0.3f), "StatusLight");
      wash->set_tag("status", std::string(light.status));
      if (!instant) {
        std::shared_ptr<Tween> loop = wash->create_tween();
        loop->set_loops(0);
        loop->tween_property(*wash, &ColorRect::color, &ColorRect::set_color, light.light.with_alpha(0.55f), 0.4);
        loop->tween_property(*wash, &ColorRect::color, &ColorRect::set_color, light.light.with_alpha(0.1f), 0.5);
      }
      break;
    }
    if (!instant)
      for (const StatusLight& light : STATUS_LIGHT)
        if (!light.strip.empty() && status.count(std::string(light.status)))
          _status_strip(piece, light.strip, portrait.position() + light.point);
  }
  // The tag guards against a second alarm when the marks are applied to the same piece again.
  if (dying && !piece.has_tag("alarm")) {
    piece.set_tag("alarm", true);
    const Rect2 whole({}, piece.size());
    Control* alarm = piece.make_child<Control>("Alarm");
    alarm->set_rect(whole);
    alarm->set_mouse_filter(MouseFilter::ignore);
    UiKit::fill_rect(*alarm, whole, ALARM_RED.with_alpha(0.3f));
    UiKit::outline_box(*alarm, whole, ALARM_RED, 2);
    if (!instant) _breathe_alpha(*alarm, 0.08f, 0.26, 0.2);
  }
}

void BattleScreen::_status_strip(Control& piece, std::string_view strip, Vec2 at) {
  // The spawn can come back with nothing, in which case the piece simply goes without the strip.
  if (SpriteStrip* mark = Fx::spawn(piece, strip, at)) {
    mark->set_name("StatusStrip");
    mark->set_tag("strip", std::string(strip));
    mark->set_mouse_filter(MouseFilter::ignore);
  }
}

// ---- treasure badges --------------------------------------------------------------------------

void BattleScreen::_relic_slots() {
  Control& board = *_layer.get();
  const bool english = GameText::is_english();
  for (int side = 0; side < 2; ++side) {
    const RelicState& relic = battle.side(side).relic;
    const bool spent = relic.used;
    const Rect2 rect = side == 0 ? LAYOUT.relic_ours : LAYOUT.relic_theirs;
    Button* badge = side == 0 ? UiKit::box(board, rect, "", UiKit::NAME_PLATE, UiKit::NAME_PLATE, UiKit::TEXT, 0)
                              : UiKit::plate(board, rect, "wood_thin");
    badge->set_name(side == 0 ? "RelicSlot0" : "RelicSlot1");
    std::string caption = side == 0 ? GameText::lookup("G:src/ui/battle_screen:1404:0", "宝物位")
                                    : GameText::lookup("G:src/ui/battle_screen:1404:1", "宝");
    Color ink = UiKit::TEXT;
    // Filled in by one of the branches below and copied into both handlers, so it outlives this
    // loop and keeps the state the badge was drawn with.
    InfoRecord record;
    if (relic.empty()) {
      record.name = side == 0 ? GameText::lookup("G:src/ui/battle_screen:1405:0", "我方宝物位")
                              : GameText::lookup("G:src/ui/battle_screen:1405:1", "对方宝物位");
      record.sub = GameText::lookup("G:src/ui/battle_screen:1405:2", "空位");
      record.body = GameText::lookup("G:src/ui/battle_screen:1405:3", "出阵前可选一件宝物，开战即生效，本阵有效。");
    } else {
      ink = spent ? UiKit::DIM : UiKit::GOLD;
      // The treasure's name goes on our own badge alone. The opposing badge keeps its general
      // caption, and its treasure is named in the info box.
      if (side == 0) {
        const CardDef& def = Content::cards().get(relic.id);
        caption = english ? Content::card_caption(relic.id)
                          : GameText::format_id("G:src/ui/battle_screen:1406:0", "宝·%s",
                                                {def.short_name.value_or(def.name)});
      }
      record = _card_info(relic.id);
      record.sub = GameText::lookup("G:src/ui/battle_screen:1406:1", "宝物 · ") +
                   (spent ? GameText::lookup("G:src/ui/battle_screen:1406:2", "本阵已用")
                          : GameText::lookup("G:src/ui/battle_screen:1406:3", "本阵生效"));
    }
    // The opposing badge in English carries an icon, with the caption moved to the tooltip.
    if (side == 1 && english) {
      UiKit::picture(*badge, {5, 6, 10, 10}, UiKit::icon("relic", spent))->set_name("RelicIcon");
      badge->set_tooltip(GameText::lookup("G:src/ui/battle_screen:1404:1", "宝"));
    } else {
      // Centred on its ink: the badge lies on the canvas's last rows, where a descender would fall off.
      const std::string shown = UiKit::plain(GameText::display(caption));
      UiKit::shown_label(*badge, {0, UiKit::ink_centred_top(shown, 0, rect.h), rect.w, UiKit::CENTRED_LABEL_HEIGHT},
                         shown, ink, HAlign::center)
          ->set_name("RelicCaption");
    }
    badge->mouse_entered.connect(*this, [this, record] { _show_info(record); });
    // A press shows the same record as hovering, so the information can also be reached by a tap.
    badge->pressed.connect(*this, [this, record] { _show_info(record); });
    if (side == 0) badge->set_tag("touch_role", "own_relic");
  }
}

// ---- menus and highlights ---------------------------------------------------------------------

void BattleScreen::_set_highlights_off() {
  if (_bar_label.alive()) _set_bar_line(_bar_label.get(), "");
}

// Removes whatever menu or question is open, whether its nodes are known by tag or by the stored
// references. The references are cleared even when the layer is gone, so nothing keeps pointing at
// an old panel.
void BattleScreen::_fold_menus() {
  if (_layer.alive()) {
    for (const auto& child : _layer->children()) {
      // A node already waiting to be freed can still be among the children, for instance when
      // menus are folded twice in a row.
      if (child->is_being_freed()) continue;
      const bool panel_part = (ask_title.exists() && child.get() == ask_title.get()) ||
                              (ask_veil.exists() && child.get() == ask_veil.get()) ||
                              std::any_of(ask_buttons.begin(), ask_buttons.end(), [&](const NodeRef<Button>& b) {
                                return b.exists() && b.get() == child.get();
                              });
      if (child->has_tag("action_menu") || child->has_tag("action") || panel_part) {
        // Freeing is queued so that the child list does not change while it is being walked.
        // Hiding first takes the node off the screen at once.
        child->hide();
        child->queue_free();
      }
    }
  }
  // Must follow the loop, which compares each child with these references.
  ask_title.reset();
  ask_veil.reset();
  ask_buttons.clear();
}

// ---- card face --------------------------------------------------------------------------------

Button* BattleScreen::_card_face(Node& parent, Vec2 at, const std::string& card_id, const Color& mark,
                                 std::string_view stamp, bool foot) {
  const Vec2 size = LAYOUT.card;
  Button* face = UiKit::plate(parent, Rect2(at, size), "card");
  face->set_name("CardFace");
  // An unknown id gives null and still yields a usable face: the id serves as caption, and art,
  // cost, tooltip and type line are left out.
  const CardDef* def = Content::cards().find(card_id);
  const bool english = GameText::is_english();
  std::string caption = def ? Content::card_caption(card_id) : card_id;
  // The caption labels are 64 px wide, so a longer English caption is split in two and the art
  // shrinks to make room.
  const bool two_lines = english && UiKit::text_width(caption) > 64;
  // Art.
  const Vec2 art_size = two_lines ? Vec2{40, 28} : Vec2{56, 40};
  const Rect2 art(std::round((size.x - art_size.x) / 2), 4, art_size.x, art_size.y);
  UiKit::panel(*face, art.grown(1), PARCHMENT, GOLD_BROWN)->set_name("ArtFrame");
  if (def && _art_name(card_id)) {
    // Troops reuse their portrait, while other types have a picture of their own named after the
    // card id.
    if (def->type == "troop")
      UiKit::picture(*face, art, UiKit::portrait(card_id), TROOP_ART)->set_name("Art");
    else
      UiKit::picture(*face, art, UiKit::texture(format_text(CARD_ART, {card_id})))->set_name("Art");
  }
  if (def && def->type != "treasure") {
    Panel* seal = UiKit::panel(*face, {art.x, art.y, 13, 13}, UiKit::CINNABAR, UiKit::darkened(UiKit::CINNABAR, 0.3f));
    seal->set_name("CostSeal");
    UiKit::shown_label(*seal, {0, 0, 13, 13}, std::to_string(def->cost), UiKit::TEXT, HAlign::center, VAlign::center);
  }
  // Caption.
  const Color ink = def && !def->hero.empty() ? UiKit::CINNABAR : UiKit::INK;
  if (!two_lines) {
    UiKit::shown_label(*face, {1, 45, 64, 14}, caption, ink, HAlign::center, VAlign::center)->set_name("FaceTitle");
  } else {
    const std::string wrapped = UiKit::wrap_lines(caption, 64, true);
    const size_t cut = wrapped.find('\n');
    const std::string head = wrapped.substr(0, cut);
    std::string tail = cut == std::string::npos ? "" : wrapped.substr(cut + 1);
    // Everything after the first line is joined into one, since there is room for just two: lines
    // "A", "B" and "C" become the head "A" and the tail "B C", which is then cut to the width.
    std::replace(tail.begin(), tail.end(), '\n', ' ');
    tail = utf8_text::trim(tail);
    tail = _cut_to(tail, 64);
    UiKit::shown_label(*face, {1, 32, 64, 14}, head, ink, HAlign::center, VAlign::center)->set_name("FaceTitle");
    UiKit::shown_label(*face, {1, 45, 64, 14}, tail, ink, HAlign::center, VAlign::center)->set_name("FaceTitleTail");
  }
  // The full name is offered as a tooltip when the caption is split over two lines or differs from
  // that name.
  if (def && (two_lines || caption != Content::card_text(card_id, "name")))
    face->set_tooltip(Content::card_text(card_id, "name"));
  // Foot.
  if (foot) {
    // One thing fits at the foot, in this order: the stamp, a troop's hit points and attack, the
    // special note, the type name. A stamp therefore hides a troop's numbers.
    if (!stamp.empty()) {
      Panel* plate = UiKit::panel(*face, {4, 58, 58, 13}, UiKit::CINNABAR, UiKit::darkened(UiKit::CINNABAR, 0.3f));
      plate->set_name("Stamp");
      UiKit::label(*plate, {0, 0, 58, 13}, stamp, UiKit::TEXT, HAlign::center, VAlign::center);
    } else if (def && def->type == "troop" && def->unit) {
      UiKit::stat(*face, {9, 57}, "heart", std::to_string(def->unit->hp), UiKit::INK)->set_name("TroopHp");
      UiKit::stat(*face, {36, 57}, "sword",
                  GameText::format_id("G:src/ui/battle_screen:1403:1:fmt", "%+d", {int64_t{def->unit->atk}}),
                  UiKit::INK)
          ->set_name("TroopAtk");
    } else if (def && def->special) {
      UiKit::label(*face, {1, 56, 64, 15}, GameText::lookup("G:src/ui/battle_screen:1407:0", "特殊牌"), UiKit::GOLD_INK,
                   HAlign::center, VAlign::center)
          ->set_name("Foot");
    } else if (def) {
      // A type without a row in the table leaves the foot empty.
      for (const TextRow& row : TYPE_NAMES)
        if (row.key == def->type)
          UiKit::label(*face, {1, 56, 64, 15}, GameText::lookup(row.id, row.zh), UiKit::type_ink(def->type),
                       HAlign::center, VAlign::center)
              ->set_name("Foot");
    }
  }
  // A mark colour with zero alpha is the caller's way of asking for no outline.
  if (mark.a > 0) UiKit::outline_box(*face, {-1, -1, size.x + 2, size.y + 2}, mark, 2)->set_name("Mark");
  return face;
}
