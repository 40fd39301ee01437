// Reach frames: the areas an option, a hovered piece or a menu row reaches, drawn as washed,
// rimmed boxes on the area layer (steady or pulsing), or flashed once on the effects layer.
#include <algorithm>

#include "core/content/content.h"
#include "platform/gfx/color_rect.h"
#include "platform/gfx/panel.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/layout.h"
#include "ui/sound.h"
#include "ui/ui_kit.h"
#include "ui/widgets.h"

using namespace battle_layout;

namespace {

// Drawn one pixel outside the coloured border, so the frame keeps a dark edge on a bright board.
constexpr Color AREA_RIM{0.02f, 0.05f, 0.14f, 0.92f};

constexpr Color FRAME_INNER{1, 1, 0.9f, 0.85f};
constexpr Color FRAME_BRACKET{1, 0.97f, 0.85f, 1};

// The smallest rectangle that holds both, gap included: {10,20,30,40} with {10,70,30,40} gives
// {10,20,30,90}.
Rect2 merged(const Rect2& a, const Rect2& b) {
  const float left = std::min(a.x, b.x);
  const float top = std::min(a.y, b.y);
  const float right = std::max(a.x + a.w, b.x + b.w);
  const float bottom = std::max(a.y + a.h, b.y + b.h);
  return {left, top, right - left, bottom - top};
}

// Adds a frame unless one with the same rectangle is listed already.
void add_frame(std::vector<AreaFrame>& frames, const Rect2& rect, const Color& colour) {
  // Only the rectangles are compared, so the first colour listed for a place stays. Without this
  // test the washes of equal frames would stack: two layers at 0.3 cover 0.51.
  for (const AreaFrame& frame : frames)
    if (frame.rect == rect) return;
  frames.push_back({rect, colour});
}

// The bar ignores the mouse, so that hovering and clicks still reach what lies under a frame.
ColorRect* bar(Node& parent, const Rect2& rect, const Color& colour) {
  ColorRect* r = parent.make_child<ColorRect>("", colour);
  r->set_rect(rect);
  r->set_mouse_filter(MouseFilter::ignore);
  return r;
}

// An outline of `width` pixels along the inside of `rect`.
void outline(Node& parent, const Rect2& rect, const Color& colour, float width) {
  // Top and bottom run the full width and the sides are shortened by `width` at both ends, so no
  // corner is painted twice, which would show with a translucent colour. At 100 by 60 and width 3
  // the side bars are 54 high.
  bar(parent, {rect.x, rect.y, rect.w, width}, colour);
  bar(parent, {rect.x, rect.y + rect.h - width, rect.w, width}, colour);
  bar(parent, {rect.x, rect.y + width, width, rect.h - 2 * width}, colour);
  bar(parent, {rect.x + rect.w - width, rect.y + width, width, rect.h - 2 * width}, colour);
}

}  // namespace

Rect2 BattleScreen::_row_rect(int side, std::string_view row) const { return LAYOUT.row_rect(side, row); }

// From the left edge of the first column to the right edge of the third, over the rows from camp
// to front. Side 1 has its camp on top and side 0 has it at the bottom, so each branch starts from
// the row that lies higher.
Rect2 BattleScreen::_side_rect(int side) const {
  const float left = LAYOUT.cols[0];
  const float width = LAYOUT.cols[2] + LAYOUT.slot.x - left;
  if (side == 1) {
    const float top = LAYOUT.row_y(1, "camp");
    return {left, top, width, LAYOUT.row_y(1, "front") + LAYOUT.slot.y - top};
  }
  const float top = LAYOUT.row_y(0, "front");
  return {left, top, width, LAYOUT.row_y(0, "camp") + LAYOUT.slot.y - top};
}

// Turns each op's "to" into a frame; an op without one counts as "target" and an unknown word adds
// nothing. `side` is the acting side, against which the colours are chosen. `owner` may be null,
// and then "self" adds nothing.
std::vector<AreaFrame> BattleScreen::_area_frames(const Json& move, const UnitRecord* owner, int side,
                                                  const Command& option) const {
  std::vector<AreaFrame> frames;
  const int target_uid = static_cast<int>(json::integer(option, "target"));
  const UnitRecord* target = target_uid > 0 ? battle.find_unit(target_uid) : nullptr;
  // Null for a piece that has no rectangle on the board. The pointer leads into `_unit_rects` and
  // holds only while that entry stays.
  const auto drawn = [this](int uid) -> const Rect2* {
    const auto found = _unit_rects.find(uid);
    return found == _unit_rects.end() ? nullptr : &found->second;
  };
  const auto side_of = [this](int uid, int fallback) {
    const auto found = _unit_sides.find(uid);
    return found == _unit_sides.end() ? fallback : found->second;
  };
  const int foe = 1 - side;
  const Json& ops = json::arr(move, "ops");
  for (const Json& op : ops) {
    const std::string to = json::str(op, "to", "target");
    if (to == "target") {
      if (const Rect2* rect = target_uid > 0 ? drawn(target_uid) : nullptr)
        add_frame(frames, *rect, side_of(target_uid, side) != side ? AREA_HOSTILE : AREA_FRIENDLY);
    } else if (to == "self") {
      if (const Rect2* rect = owner ? drawn(owner->uid) : nullptr) add_frame(frames, *rect, AREA_FRIENDLY);
    } else if (to == "row") {
      const std::string row = json::str(option, "row");
      if (!row.empty()) add_frame(frames, _row_rect(foe, row), AREA_HOSTILE);
    } else if (to == "column") {
      const Rect2* rect = target_uid > 0 ? drawn(target_uid) : nullptr;
      if (!rect) continue;
      Rect2 area = *rect;
      // A column reaches on to the back square only from a front target and only when somebody
      // stands there; a back target is framed alone.
      if (target && target->row == "front")
        if (battle.unit_at(target->side, "back", target->col))
          area = merged(area, LAYOUT.square(target->side, "back", target->col));
      add_frame(frames, area, side_of(target_uid, side) != side ? AREA_HOSTILE : AREA_FRIENDLY);
    } else if (to == "ally_row") {
      if (target && target->side == side) add_frame(frames, _row_rect(side, target->row), AREA_FRIENDLY);
    } else if (to == "allies") {
      add_frame(frames, _side_rect(side), AREA_FRIENDLY);
    } else if (to == "field") {
      // The field is the other side's two fighting rows as one box, without its camp.
      add_frame(frames, merged(_row_rect(foe, "front"), _row_rect(foe, "back")), AREA_HOSTILE);
    }
  }
  return frames;
}

std::vector<AreaFrame> BattleScreen::_frames_for(const Command& option) const {
  const std::string kind = json::str(option, "kind");
  if (kind == "skill" || kind == "ultimate") {
    const UnitRecord* unit = battle.find_unit(static_cast<int>(json::integer(option, "unit")));
    if (!unit) return {};
    // A skill is looked up with the whole option, while the ultimate is a single optional field of
    // the unit. Either may be missing, which gives no frames.
    const SkillRecord* move =
        kind == "skill" ? battle.skill_of(*unit, option) : (unit->ultimate ? &*unit->ultimate : nullptr);
    if (!move) return {};
    return _area_frames(move->json(), unit, unit->side, option);
  }
  if (kind == "play") {
    const std::optional<CardInstance> card = _hand_card(static_cast<int>(json::integer(option, "card")));
    const CardDef* def = card ? Content::cards().find(card->id) : nullptr;
    if (!def || def->type == "troop") return {};
    // The hand belongs to side 0. A card whose signature names no owner passes null, so its "self"
    // ops draw nothing.
    const CardSignature signed_by = battle.signature(0, def->raw, nullptr);
    return _area_frames(_card_move(*def), signed_by.owner ? battle.find_unit(signed_by.owner) : nullptr, 0, option);
  }
  return {};
}

// Replaces the frames on show, so an empty list is the way to clear them. Children of the layer
// without the "area" tag are left alone.
void BattleScreen::_draw_frames(const std::vector<AreaFrame>& frames) {
  if (!_built() || !_area_layer.alive()) return;
  for (const auto& child : _area_layer->children())
    if (child->has_tag("area")) child->queue_free();
  for (const AreaFrame& frame : frames) _frame_box(*_area_layer.get(), frame.rect, frame.color, !instant);
}

Control* BattleScreen::_frame_box(Node& parent, const Rect2& rect, const Color& colour, bool flashing) {
  // Grown by 3 pixels for the border: {100,50,40,60} becomes {97,47,46,66}. The bars below are
  // placed within this box, where the framed area starts at (3,3).
  const Rect2 outer{rect.x - 3, rect.y - 3, rect.w + 6, rect.h + 6};
  Control* box = parent.make_child<Control>("AreaFrame");
  box->set_rect(outer);
  box->set_mouse_filter(MouseFilter::ignore);
  box->set_tag("area", true);
  const Vec2 size = outer.size();
  bar(*box, {3, 3, rect.w, rect.h}, colour.with_alpha(0.3f));
  outline(*box, {-1, -1, size.x + 2, size.y + 2}, AREA_RIM, 1);
  outline(*box, {0, 0, size.x, size.y}, colour, 3);
  outline(*box, {3, 3, size.x - 6, size.y - 6}, FRAME_INNER, 1);
  // The corner brackets come last so that they lie over the border: four flat and four upright
  // strips of 10 by 2.
  for (const float x : {0.0f, size.x - 10})
    for (const float y : {0.0f, size.y - 2}) bar(*box, {x, y, 10, 2}, FRAME_BRACKET);
  for (const float x : {0.0f, size.x - 2})
    for (const float y : {0.0f, size.y - 10}) bar(*box, {x, y, 2, 10}, FRAME_BRACKET);
  if (flashing) {
    std::shared_ptr<Tween> loop = box->create_tween();
    loop->set_loops(0);
    // One pulse takes 0.28 + 0.22 = 0.5 seconds and ends at full strength, where the next one
    // starts.
    loop->tween_property(*box, &Control::modulate, &Control::set_modulate, WHITE.with_alpha(0.68f), 0.28);
    loop->tween_property(*box, &Control::modulate, &Control::set_modulate, WHITE, 0.22);
  }
  return box;
}

void BattleScreen::_flash_frames(const std::vector<AreaFrame>& frames) {
  if (instant || frames.empty() || !_fx.alive()) return;
  const double speed = Sound::speed();
  for (const AreaFrame& frame : frames) {
    Control* box = _frame_box(*_fx.get(), frame.rect, frame.color, false);
    box->set_modulate(WHITE.with_alpha(0));
    std::shared_ptr<Tween> show = box->create_tween();
    show->tween_property(*box, &Control::modulate, &Control::set_modulate, WHITE, 0.05);
    show->tween_interval(0.35 / speed);
    show->tween_property(*box, &Control::modulate, &Control::set_modulate, WHITE.with_alpha(0), 0.3 / speed);
    // The box may be gone before its tween ends, hence the weak reference. This call also removes
    // the box after its flash, so that spent frames do not pile up on the layer.
    show->tween_callback([node = NodeRef<Control>(box)] {
      if (node.alive()) node->queue_free();
    });
  }
}

void BattleScreen::_hover_area(const HitZone& zone) {
  // Remembered even during a drag, so that the next `_show_reach` starts from the zone under the
  // pointer.
  _area_focus = zone;
  if (!drag.empty()) return;
  _show_reach();
  _unite_hover(zone);
}

// Puts the hovered option's words in the bar while a unite is being chosen, and the plain hint
// again once the zone offers no unite.
void BattleScreen::_unite_hover(const HitZone& zone) {
  if (pending.kind != "unit" || pending.mode != "unite" || pending.with.empty() || !_bar_label.alive()) return;
  const Command option = _zone_option(zone);
  _set_bar_line(_bar_label.get(), json::str(option, "kind") == "unite" ? unite_words(option, true) : hint_text());
}

// While something is dragged the frames stay untouched. Otherwise a choice that is not being
// aimed, or a busy screen, clears them; a focused option shows its own reach, and with no focus
// all candidates are shown together.
void BattleScreen::_show_reach() {
  if (!drag.empty()) return;
  const bool aimed =
      pending.kind == "play" || (pending.kind == "unit" && (pending.mode == "skill" || pending.mode == "ultimate"));
  if (!aimed || busy) {
    _draw_frames({});
    return;
  }
  if (const Command focus = _zone_option(_area_focus); focus.is_object() && !focus.empty()) {
    _draw_frames(_frames_for(focus));
    return;
  }
  std::vector<AreaFrame> all;
  for (const Command& option : _candidates())
    for (const AreaFrame& frame : _frames_for(option)) add_frame(all, frame.rect, frame.color);
  _draw_frames(all);
}

// Works from the legal commands rather than from `pending.mode`, so a menu row can show its reach
// before it is chosen. A row without a legal command clears the frames.
void BattleScreen::_preview_reach(const std::string& kind, int order) {
  if (pending.kind != "unit") return;
  std::vector<AreaFrame> all;
  for (const Command& option : battle.legal_commands()) {
    if (json::str(option, "kind") != kind || json::integer(option, "unit") != pending.unit ||
        json::integer(option, "order") != order)
      continue;
    for (const AreaFrame& frame : _frames_for(option)) add_frame(all, frame.rect, frame.color);
  }
  _draw_frames(all);
}
