// The seven-star strip under the player's camp: its chips, lighting wave and ready ring, the name
// tag of a star, the strip's words and a star's sources, the stars a hand card would light, the
// star choice of a fate call, and the shows of a star lit and of the seven-star strike. The strip
// keeps nothing between redraws: everything is drawn again from the engine's state.
#include <algorithm>
#include <cmath>

#include "core/content/content.h"
#include "i18n/game_text.h"
#include "i18n/mobile_mode.h"
#include "platform/gfx/color_rect.h"
#include "ui/battle_screen/await_show.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/layout.h"
#include "ui/game_plates.h"
#include "ui/mobile_pointer.h"
#include "ui/seven_show.h"
#include "ui/sound.h"
#include "ui/text_measure.h"
#include "ui/widgets.h"

using namespace battle_layout;

namespace {

// Draws the strip from the engine's lit kinds and spent flag, and answers what each star still
// needs. _seven_strip rebuilds the chips and their hover areas; hovering one shows the info record
// and the star's tag, whose words come from the sources ranked by _source_rank. _star_rank serves
// the fate call's choice, where it puts the stars that are hardest to light by other means first.
// _star_lit and _seven_falls play from battle events; the second is a coroutine that times its
// flashes to SevenShow. The strip's position is written as plain numbers in several methods, so
// the chips, ring, hover areas, tag pointer and sparks have to move together.
constexpr double STAR_WAVE_STEP = 0.16;
constexpr double STAR_WAVE_REST = 1.5;

// Breaks ties between sources that are equally near: the earlier in this list, the sooner it is
// named. The list must stay under ten entries, as _source_rank explains.
constexpr std::array<std::string_view, 7> WHAT_ORDER = {"card", "order", "skill", "blow", "great", "troop", "answer"};
constexpr Color DARK_CHIP{0.32f, 0.3f, 0.3f, 0.9f};
constexpr Color SPENT_CHIP{0.7f, 0.68f, 0.62f, 1};
constexpr Color BRIGHT_RIM = UiKit::rgb(0xffd24a);
// Channels above 1 brighten the struck token beyond its own colours, where the chip colours above
// dim theirs.
constexpr Color STRIKE_FLASH{1.9f, 1.8f, 1.5f, 1};

std::string say(std::string_view id, std::string_view chinese) { return GameText::lookup(id, chinese); }
std::string say(std::string_view id, std::string_view chinese, const FmtArgs& args) {
  return GameText::format_id(id, chinese, args);
}

// An unknown kind gives the size of the order list, one past the last place; _star_lit uses that
// to drop such an event.
int place_of(const std::string& kind) {
  const std::vector<std::string>& order = Content::elements().order;
  return static_cast<int>(std::find(order.begin(), order.end(), kind) - order.begin());
}

// The smallest rectangle that holds both, including any space between them.
Rect2 merged(const Rect2& a, const Rect2& b) {
  const float left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  return {left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
}

bool lit_now(const std::vector<std::string>& lit, const std::string& kind) {
  return std::find(lit.begin(), lit.end(), kind) != lit.end();
}

}  // namespace

// ---- the strip ----------------------------------------------------------------------------------

Rect2 BattleScreen::seven_strip_rect() { return LAYOUT.seven_strip; }

void BattleScreen::_seven_strip() {
  // The map holds chips of the previous drawing, so it is emptied before the early return below;
  // otherwise a redraw that shows no strip would keep the old entries. The empty kind removes the
  // old tag.
  star_chips.clear();
  _star_tag("");
  if (!_layer.alive() || battle.seven_rule(0).empty() || battle.state().phase == "mulligan") return;
  Control& board = *_layer.get();
  const std::vector<std::string> lit = battle.kinds_lit(0);
  const bool used = battle.side(0).seven_used;
  const std::vector<std::string>& order = Content::elements().order;
  for (size_t i = 0; i < order.size(); ++i) {
    const std::string& kind = order[i];
    // The chips stand 12 pixels apart: star 0 at x 280, star 6 at 352. Dark ones and those whose
    // strike is spent are merely tinted; a lit star with the strike unspent gets the moving wave.
    Panel* chip = UiKit::element_chip(board, {280 + 12 * static_cast<float>(i), 349}, kind);
    chip->set_name("Star_" + kind);
    chip->set_mouse_filter(MouseFilter::ignore);
    star_chips[kind] = chip;
    if (!lit_now(lit, kind)) {
      chip->set_modulate(DARK_CHIP);
    } else if (used) {
      chip->set_modulate(SPENT_CHIP);
    } else {
      // The place comes from the list of lit kinds, not from the fixed order, so the wave runs
      // from one lit star to the next without pausing for dark ones.
      const int place = static_cast<int>(std::find(lit.begin(), lit.end(), kind) - lit.begin());
      _star_alive(*chip, kind, place, static_cast<int>(lit.size()));
    }
  }
  if (battle.seven_ready(0)) {
    Panel* ring = UiKit::outline_box(board, {278, 347, 83, 13}, UiKit::GOLD, 1);
    ring->set_name("SevenReady");
    ring->set_mouse_filter(MouseFilter::ignore);
    if (!instant) {
      std::shared_ptr<Tween> breathe = ring->create_tween();
      breathe->set_loops(0);
      breathe->tween_property(*ring, &Control::modulate, &Control::set_modulate, WHITE.with_alpha(0.2f), 0.5);
      breathe->tween_property(*ring, &Control::modulate, &Control::set_modulate, WHITE, 0.4);
    }
  }
  // The handlers keep a copy of this record. Its refresh_text builds a new one, so the words can
  // follow the battle while the info is open.
  const InfoRecord record = _seven_info();
  Button* strip = UiKit::box(board, {279, 348, 82, 11}, "", TRANSPARENT, TRANSPARENT);
  strip->set_name("SevenStrip");
  strip->mouse_entered.connect(*this, [this, record] { _show_info(record); });
  // Touch has no hovering, so here a press on the strip shows the info and the method ends before
  // the hover areas for single stars are made.
  if (MobileMode::enabled()) {
    strip->set_tag("touch_role", "seven");
    strip->pressed.connect(*this, [this, record] { _show_info(record); });
    return;
  }
  for (size_t i = 0; i < order.size(); ++i) {
    const std::string kind = order[i];
    // Each area is as wide as the spacing, so neighbours touch and there is no dead strip between
    // two stars. Together they span x 278 to 362 and cover the strip's own box, which is why each
    // shows the strip's info as well as its tag.
    Button* catcher = UiKit::box(board, {278 + 12 * static_cast<float>(i), 347, 12, 13}, "", TRANSPARENT, TRANSPARENT);
    catcher->set_name("StarCatch_" + kind);
    catcher->mouse_entered.connect(*this, [this, record, kind] {
      _show_info(record);
      _star_tag(kind);
    });
    catcher->mouse_exited.connect(*this, [this] { _star_tag(""); });
  }
}

InfoRecord BattleScreen::_seven_info() const {
  const std::vector<std::string> lit = battle.kinds_lit(0);
  InfoRecord record;
  record.name = say("G:src/ui/battle_screen:4500:0", "七星盘");
  record.sub = say("G:src/ui/battle_screen:4500:1", "已亮 %d / %d%s",
                   {static_cast<int64_t>(lit.size()), static_cast<int64_t>(Content::elements().order.size()),
                    battle.side(0).seven_used ? say("G:src/ui/battle_screen:4500:2", " · 已发") : std::string()});
  // seven_words also fills record.roles, adding one entry for each star it lists as dark.
  record.body = seven_words(record.roles);
  record.refresh_text = [this] { return _seven_info(); };
  return record;
}

void BattleScreen::_star_alive(Control& chip, const std::string& kind, int place, int lit_count) {
  // The parts drawn here are children of the chip and go with it. StarRim stays visible, while the
  // wash, bright rim and glint start transparent; in instant mode no tween follows, so a lit star
  // is a still chip with its rim.
  ColorRect* wash = chip.make_child<ColorRect>("StarWash", WHITE.lerp(UiKit::element_colour(kind), 0.55f));
  wash->set_rect({1, 1, 7, 7});
  wash->set_mouse_filter(MouseFilter::ignore);
  // Moved to the first child place so that the colour lies beneath the chip's other children
  // instead of over them.
  chip.move_child(*wash, 0);
  UiKit::outline_box(chip, {-1, -1, 11, 11}, UiKit::element_rim(kind), 1)->set_name("StarRim");
  Panel* bright = UiKit::outline_box(chip, {-1, -1, 11, 11}, BRIGHT_RIM, 1);
  bright->set_name("StarBright");
  Picture* glint = UiKit::picture(chip, {5, -2, 5, 5}, UiKit::icon("glint"));
  glint->set_name("StarGlint");
  for (Control* part : std::initializer_list<Control*>{wash, bright, glint}) {
    part->set_mouse_filter(MouseFilter::ignore);
    part->set_modulate(WHITE.with_alpha(0));
  }
  if (instant) return;
  // All lit chips share this cycle length, and each starts 0.16 s after the one before. With three
  // lit, a cycle is 1.98 s and the stars begin at 0.01, 0.17 and 0.33 s.
  const double run = STAR_WAVE_STEP * std::max(1, lit_count) + STAR_WAVE_REST;
  const double before = 0.01 + STAR_WAVE_STEP * place;
  std::shared_ptr<Tween> wave = chip.create_tween();
  wave->set_loops(0);
  wave->tween_interval(before);
  wave->tween_property(*wash, &Control::modulate, &Control::set_modulate, WHITE.with_alpha(0.85f), 0.14)
      .set_trans(Trans::sine)
      .set_ease(Ease::out);
  wave->parallel()
      .tween_property(*bright, &Control::modulate, &Control::set_modulate, WHITE, 0.14)
      .set_trans(Trans::sine)
      .set_ease(Ease::out);
  wave->parallel()
      .tween_property(*glint, &Control::modulate, &Control::set_modulate, WHITE, 0.14)
      .set_trans(Trans::sine)
      .set_ease(Ease::out);
  wave->tween_interval(0.06);
  wave->tween_property(*wash, &Control::modulate, &Control::set_modulate, WHITE.with_alpha(0), 0.5)
      .set_trans(Trans::sine)
      .set_ease(Ease::in);
  wave->parallel()
      .tween_property(*bright, &Control::modulate, &Control::set_modulate, WHITE.with_alpha(0), 0.5)
      .set_trans(Trans::sine)
      .set_ease(Ease::in);
  // The glint fades sooner than the wash and rim, but it runs beside them, so the step still lasts
  // 0.5 s.
  wave->parallel().tween_property(*glint, &Control::modulate, &Control::set_modulate, WHITE.with_alpha(0), 0.3);
  // Fills the cycle up to run after the 0.7 s of rise, hold and fade (0.14 + 0.06 + 0.5). With
  // three lit, star 0 waits 1.27 s and star 2 waits 0.95 s. Unless the cycles are equally long,
  // the stars drift apart and the wave breaks up. Changing one of those three times means changing
  // the 0.7.
  wave->tween_interval(std::max(0.05, run - before - 0.7));
}

// ---- the name tag and the words -----------------------------------------------------------------

std::string BattleScreen::star_tag_words(const std::string& kind) const {
  // The tests run from the strongest fact down: a spent strike comes first, then a star already
  // lit, then one with no source left. What remains is a dark star, described by its best-ranked
  // source.
  const std::string named = say("G:src/ui/battle_screen:4501:0", "%s属性", {Content::element_text(kind)});
  const bool lit = lit_now(battle.kinds_lit(0), kind);
  if (battle.side(0).seven_used)
    return say("G:src/ui/battle_screen:4501:1:fmt", "%s·%s",
               {named, lit ? say("G:src/ui/battle_screen:4501:2", "已亮，北斗已发")
                           : say("G:src/ui/battle_screen:4501:3", "未亮，北斗已发")});
  if (lit) return say("G:src/ui/battle_screen:4501:4", "%s·已亮", {named});
  const std::vector<StarSource> sources = _sorted_sources(kind);
  if (sources.empty()) return say("G:src/ui/battle_screen:4501:5", "%s·未亮，没有来源了", {named});
  return say("G:src/ui/battle_screen:4501:6", "%s·未亮：%s", {named, source_words(sources.front())});
}

void BattleScreen::_star_tag(const std::string& kind) {
  // The old tag goes before anything is tested, so an empty kind just clears it, and a kind
  // without a living chip leaves no tag behind.
  if (star_tag.alive()) star_tag->queue_free();
  star_tag.reset();
  const auto found = star_chips.find(kind);
  if (kind.empty() || found == star_chips.end() || !found->second.alive() || !_sheet_layer.alive()) return;
  const Control& chip = *found->second.get();
  const std::string words = star_tag_words(kind);
  const float width = static_cast<float>(UiKit::text_width(words)) + 12;
  // The chip is 9 pixels wide, so this is its centre: star 2 stands at x 304 and its middle is
  // 308.5. The value is used as it stands on _sheet_layer, which works as long as both layers
  // share an origin.
  const float middle = chip.position().x + 4.5f;
  const float lowest = LAYOUT.cols[0] + 2, highest = LAYOUT.cols[2] + LAYOUT.slot.x - 2 - width;
  // std::clamp is undefined when its upper bound is below the lower one, which happens when the
  // words are wider than the columns. The max then makes both bounds equal and pins the tag to the
  // left edge.
  const float left = std::clamp(std::round(middle - width / 2), lowest, std::max(lowest, highest));
  const float top = chip.position().y - 18;
  Panel* tag = UiKit::panel(*_sheet_layer.get(), {left, top, width, 15}, UiKit::element_plate(kind),
                            UiKit::element_colour(kind));
  tag->set_name("StarTag");
  tag->set_mouse_filter(MouseFilter::ignore);
  UiKit::shown_label(*tag, {3, 0, width - 6, 15}, words, UiKit::TEXT, HAlign::center, VAlign::center)
      ->set_name("StarTagWords");
  ColorRect* point = tag->make_child<ColorRect>("StarTagPoint", UiKit::element_colour(kind));
  // Placed relative to the tag, so it keeps pointing at the star even when the clamp has moved the
  // tag aside. With the chip at y 349 the tag's top is 331 and the point lies at 15, just under
  // the tag's 15 pixels.
  point->set_rect({std::round(middle) - 1 - left, 346 - top, 2, 2});
  point->set_mouse_filter(MouseFilter::ignore);
  star_tag = tag;
}

std::vector<StarSource> BattleScreen::_sorted_sources(const std::string& kind) const {
  const auto all = battle.star_sources(0);
  const auto found = all.find(kind);
  std::vector<StarSource> sources = found == all.end() ? std::vector<StarSource>{} : found->second;
  // Stable, so sources of equal rank keep the engine's order and the words don't change between
  // redraws of the same state. A kind the engine doesn't list gives an empty result.
  std::stable_sort(sources.begin(), sources.end(),
                   [](const StarSource& a, const StarSource& b) { return _source_rank(a) < _source_rank(b); });
  return sources;
}

std::string BattleScreen::seven_words(std::vector<std::string>& roles) const {
  const SideRecord& ours = battle.side(0);
  // With the strike spent or all seven stars lit there is nothing to list, so these two cases
  // return early and leave roles untouched.
  if (ours.seven_used) return say("G:src/ui/battle_screen:4502:0", "「天罡北斗·诛邪」这一阵已经发过，每阵一次。");
  const std::vector<std::string> lit = battle.kinds_lit(0);
  std::vector<std::string> dark;
  for (const std::string& kind : Content::elements().order)
    if (!lit_now(lit, kind)) dark.push_back(kind);
  if (dark.empty())
    return GameText::input_text(
        "G:src/ui/battle_screen:4502:1",
        "**七星全亮**：点晁盖，选金色的「天罡北斗·诛邪」，攻打对方全体（列阵过后含帅帐），无视距离与遮挡。每阵一次，"
        "不花令，不占将令。");
  const bool touch = MobileMode::enabled();
  std::vector<std::string> lines;
  if (touch) {
    lines.push_back(say("G:src/ui/battle_screen:4502:2", "点亮余下的星："));
  } else {
    lines.push_back(
        say("G:src/ui/battle_screen:4502:3", "我方用出过哪种属性，那颗星就亮；七颗全亮，晁盖可发「天罡北斗·诛邪」。"));
    lines.push_back(say("G:src/ui/battle_screen:4502:4", "还差 %d 颗：", {static_cast<int64_t>(dark.size())}));
  }
  std::vector<std::string> lost;
  for (const std::string& kind : dark) {
    // Appended even for a star with no source, and never cleared here, so the caller should pass a
    // fresh list.
    roles.push_back("element/" + kind);
    const std::string name = Content::element_text(kind);
    const std::vector<StarSource> sources = _sorted_sources(kind);
    if (sources.empty()) {
      lost.push_back(name);
      lines.push_back(say("G:src/ui/battle_screen:4502:5", "**%s**：没有来源了", {name}));
      continue;
    }
    std::string named = source_words(sources.front());
    // A second source is named while at most four stars are dark, which bounds the length: four
    // dark stars name up to eight sources, five dark stars name no more than five. Touch keeps to
    // one source each.
    if (!touch && dark.size() <= 4 && sources.size() > 1)
      named = GameText::list_text({named, source_words(sources[1])});
    // Looks at the best source alone. The sources are sorted, so the remark that it hasn't been
    // drawn yet appears when nothing ranked ahead of the deck can light the star.
    const bool unseen = !touch && sources.front().where == "deck";
    lines.push_back(say("G:src/ui/battle_screen:4502:6:fmt", "**%s**：%s%s",
                        {name, named, unseen ? say("G:src/ui/battle_screen:4502:7", "（还没抽到）") : std::string()}));
  }
  // One star without a source is enough to put seven out of reach, so the closing line names those
  // stars together. Touch leaves it out, though the star's own line above still says so.
  if (!touch && !lost.empty())
    lines.push_back(say("G:src/ui/battle_screen:4502:8",
                        "这一阵亮不满：阵容和牌组里都没有%s了。换将时看右上角的七星一栏。",
                        {GameText::list_text(lost)}));
  std::string body;
  for (const std::string& line : lines) body += (body.empty() ? "" : "\n") + line;
  return body;
}

std::string BattleScreen::source_words(const StarSource& source) {
  // A seat source has to come onto the field first, which changes the wording for blows and
  // skills; the other branches don't ask.
  const bool waits = source.where == "seat";
  const std::string place = source.where == "hand" ? GameText::lookup("G:src/ui/battle_screen:4990:0", "手牌")
                                                   : GameText::lookup("G:src/ui/battle_screen:4990:1", "牌堆里的");
  if (source.what == "blow")
    return waits ? GameText::format_id("G:src/ui/battle_screen:4991:0", "%s上阵后交锋", {source.who})
                 : GameText::format_id("G:src/ui/battle_screen:4991:1", "%s交锋", {source.who});
  if (source.what == "answer") return GameText::lookup("G:src/ui/battle_screen:4992:0", "亲卫还手");
  if (source.what == "skill")
    return waits ? GameText::format_id("G:src/ui/battle_screen:4993:0", "%s上阵后的「%s」", {source.who, source.name})
                 : GameText::format_id("G:src/ui/battle_screen:4993:1", "%s的「%s」", {source.who, source.name});
  if (source.what == "order") return GameText::format_id("G:src/ui/battle_screen:4994:0", "将令「%s」", {source.name});
  if (source.what == "great")
    return GameText::format_id("G:src/ui/battle_screen:4995:0", "%s的绝技「%s」", {source.who, source.name});
  if (source.what == "troop")
    return GameText::format_id("G:src/ui/battle_screen:4996:0", "%s「%s」上阵交锋", {place, source.name});
  // Reached by plain cards and by any kind of source not named above. Here, as for troops, a place
  // other than the hand is worded as the draw pile.
  return GameText::format_id("G:src/ui/battle_screen:4997:0:fmt", "%s「%s」", {place, source.name});
}

int BattleScreen::_source_rank(const StarSource& source) {
  const auto& near = Battle::SOURCE_NEAR();
  const auto found = near.find(source.where);
  // A place missing from the table counts as 3.
  const int nearness = found == near.end() ? 3 : found->second;
  const int what = static_cast<int>(std::find(WHAT_ORDER.begin(), WHAT_ORDER.end(), source.what) - WHAT_ORDER.begin());
  // The tens hold nearness and the units hold the kind of source, which runs from 0 to 7, with 7
  // for one not in WHAT_ORDER. Nearness therefore wins: an order at nearness 1 ranks 11 and comes
  // before a card at nearness 2, which ranks 20.
  return nearness * 10 + what;
}

// ---- the stars a card would light ---------------------------------------------------------------

std::vector<std::string> BattleScreen::card_stars(const CardInstance& card) const {
  const SideRecord& ours = battle.side(0);
  const CardDef* def = Content::cards().find(card.id);
  // No stars are promised for an unknown card, a troop card, a spent strike or a battle without
  // the seven-star rule.
  if (!def || def->type == "troop" || ours.seven_used || battle.seven_rule(0).empty()) return {};
  const CardSignature signed_by = battle.signature(0, def->raw, nullptr);
  const UnitRecord* owner = signed_by.owner ? battle.find_unit(signed_by.owner) : nullptr;
  const std::vector<std::string> lit = battle.kinds_lit(0);
  std::vector<std::string> dark;
  // The card's kinds depend on who signs it: the owner's element is passed in, or metal when no
  // owner is found. Kinds already lit are dropped, so the result is what playing the card would
  // add.
  for (const std::string& kind : Battle::kinds_named(def->raw, owner ? owner->element : "metal", signed_by.boosted))
    if (!lit_now(lit, kind)) dark.push_back(kind);
  return dark;
}

// ---- the star choice ----------------------------------------------------------------------------

int BattleScreen::_star_rank(const std::string& kind) const {
  const auto all = battle.star_sources(0);
  const auto found = all.find(kind);
  const int place = place_of(kind);
  if (found == all.end() || found->second.empty()) return place;
  const bool cards_only = std::all_of(found->second.begin(), found->second.end(),
                                      [](const StarSource& source) { return source.what == "card"; });
  // The hundreds are the class star_rarity reads back and the rest is the place in the fixed
  // order, which settles ties. For the star at place 3: no source gives 3, sources that are all
  // cards give 103, and any other source gives 203. Low numbers are the scarcest.
  return (cards_only ? 100 : 200) + place;
}

std::string BattleScreen::star_rarity(const std::string& kind) const {
  switch (_star_rank(kind) / 100) {
    case 0:
      return say("G:src/ui/battle_screen:4504:0", "别无来源");
    case 1:
      return say("G:src/ui/battle_screen:4504:1", "只靠牌");
    default:
      return say("G:src/ui/battle_screen:4504:2", "自己能亮");
  }
}

void BattleScreen::_ask_star(const std::vector<Command>& options, Vec2 at) {
  if (options.empty()) return;
  _end_drag();
  std::vector<Command> sorted = options;
  // Scarcest first, so the stars the player has no other way to light head the list.
  std::stable_sort(sorted.begin(), sorted.end(), [this](const Command& a, const Command& b) {
    return _star_rank(json::str(a, "star")) < _star_rank(json::str(b, "star"));
  });
  pending = {};
  Rect2 clear = seven_strip_rect();
  // The area the choice should leave clear grows to take in the leader's square, but only while
  // the leader stands in the camp; elsewhere the strip alone counts.
  if (const UnitRecord* leader = battle.leader_unit(0); leader && leader->row == "camp")
    clear = merged(clear, LAYOUT.square(0, "camp", leader->col));
  ask = {};
  ask.kind = "choose";
  ask.star = true;
  ask.columns = 2;
  ask.options = sorted;
  // Labels are built from the sorted list, never from options, because label and command are
  // matched by position; mixing the two would light a star other than the one named.
  for (const Command& option : sorted) ask.labels.push_back(_option_caption(option));
  ask.at = at;
  ask.title_entry = _said("G:src/ui/battle_screen:4505:0", "借天命：点亮哪一颗星");
  ask.clear = clear;
  set_hint(_device_said("G:src/ui/battle_screen:4505:1", "指一颗星看它的来历，点一下就借它点亮；右键或点空处取消"));
  Sound::play("click");
  // Redraws last, once ask, pending and the hint are all in place.
  _refresh();
}

InfoRecord BattleScreen::_star_info(const std::string& kind) const {
  InfoRecord record;
  const std::string name = Content::element_text(kind);
  record.name = say("G:src/ui/battle_screen:4506:0", "借一颗星 · %s", {name});
  record.sub = star_rarity(kind);
  record.roles = {"element/" + kind};
  const std::vector<StarSource> sources = _sorted_sources(kind);
  std::string rest;
  if (sources.empty()) {
    rest = say("G:src/ui/battle_screen:4506:1", "这一阵里，我方再没有别的东西能点亮它。");
  } else {
    std::vector<std::string> named;
    // At most three sources are named, and since they are sorted these are the nearest.
    for (size_t i = 0; i < sources.size() && i < 3; ++i) named.push_back(source_words(sources[i]));
    rest = say("G:src/ui/battle_screen:4506:2", "不借的话，它还能靠：%s。", {GameText::list_text(named)});
  }
  record.body = say("G:src/ui/battle_screen:4506:3",
                    "借天命的同时，把七星盘上的**%s**点亮。%s\n七颗全亮，晁盖可发「天罡北斗·诛邪」。", {name, rest});
  record.refresh_text = [this, kind] { return _star_info(kind); };
  return record;
}

// ---- the shows ----------------------------------------------------------------------------------

void BattleScreen::_star_lit(const BattleEvent& event) {
  const std::string kind = json::str(event, "kind");
  const int place = place_of(kind);
  // place_of gives the list's size for an unknown kind, which would put the sparks beyond the last
  // star.
  if (place >= static_cast<int>(Content::elements().order.size())) return;
  const Vec2 at{284 + 12 * static_cast<float>(place), 353};
  const int64_t lit = json::integer(event, "lit");
  // The pitch climbs with the count: 1.06 for the first star, 1.42 for the seventh.
  _sound("tally", 1 + 0.06 * static_cast<double>(lit));
  _sparks(at, UiKit::element_colour(kind), 8);
  // The first test keeps an event with both numbers at zero from announcing a full strip.
  if (lit > 0 && lit >= json::integer(event, "of")) {
    _sound("charged");
    _floater({at.x - 40, at.y - 30, 80, 20}, say("G:src/ui/battle_screen:4507:0", "七星全亮！"), UiKit::GOLD, 1, 30);
  }
}

// The event is taken by value because the coroutine still needs it after its first wait, when a
// caller's object could be gone.
Task<> BattleScreen::_seven_falls(BattleEvent event) {
  // Set before the early return, so the cast is marked as a great one even when no show is played.
  _cast = Json{{"great", true}};
  if (instant || !_fx.alive()) co_return;
  const int side = static_cast<int>(json::integer(event, "side"));
  const int opposing = 1 - (side & 1);
  const std::string row = json::str(event, "row");
  // An empty row means the strike covers the opposing side as a whole; otherwise it is limited to
  // that row.
  const Rect2 area = row.empty() ? _side_rect(opposing) : _row_rect(opposing, row);
  std::vector<int> targets;
  if (event.contains("targets") && event["targets"].is_array())
    for (const Json& one : event["targets"])
      if (one.is_number()) targets.push_back(static_cast<int>(json::as_int(one)));
  std::vector<Vec2> impacts;
  // Targets without a token on the board have no centre to aim at and are left out of the impacts.
  for (int uid : targets)
    if (_token(uid)) impacts.push_back(_centre_of(uid));
  const int leader = _uid_of(event, "unit");
  const UnitRecord* striker = battle.find_unit(leader);
  // The striker may no longer be found among the units; the side's leader then supplies the id.
  const std::string leader_id = striker ? striker->id : battle.side(side).leader.id;
  // The callback runs later in the show, when a redraw may have replaced the layer. It keeps its
  // own reference to this one and shakes nothing once that is gone.
  NodeRef<Control> board = _layer;
  SevenShow::play(
      *_fx.get(), leader_id, _name(leader), {320, 353.5f}, area, _pace(), json::str(event, "name"),
      [this, board](double strength) {
        if (board.alive()) _shake(static_cast<float>(strength));
      },
      impacts);
  // Holds the flashes back until the blast, so they fall together with the picture SevenShow
  // draws.
  AWAIT_SHOW(_wait(SevenShow::T_BLAST));
  // Started without being awaited, so the flashes below begin during the hit stop and not after
  // it.
  _run(_hit_stop(0.12));
  const Rect2 grown = area.grown(2);
  for (const auto& [uid, node] : _unit_nodes) {
    if (!node.alive()) continue;
    const auto drawn_side = _unit_sides.find(uid);
    if (drawn_side == _unit_sides.end() || drawn_side->second != opposing) continue;
    // A target list in the event decides who flashes. Without one, position does: a token whose
    // centre lies in the struck area, widened by 2 pixels so that one right on the edge still
    // counts.
    const bool struck = targets.empty() ? grown.contains(_centre_of(uid))
                                        : std::find(targets.begin(), targets.end(), uid) != targets.end();
    if (struck) _flash(node.get(), STRIKE_FLASH);
  }
  // Waits for 60 percent of what is left after the blast, so the battle moves on while the show's
  // tail is still fading: with 1 s left it goes on after 0.6 s.
  AWAIT_SHOW(_wait((SevenShow::SECONDS - SevenShow::T_BLAST) * 0.6));
}
