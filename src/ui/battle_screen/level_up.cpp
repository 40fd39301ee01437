// The level-up panel after the result: one row per risen hero with its new level on a pulsing
// badge, the numbers the levels changed and the experience still missing to the next one.
#include <algorithm>
#include <cmath>

#include "core/content/content.h"
#include "core/growth.h"
#include "i18n/game_text.h"
#include "platform/gfx/color_rect.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/sound.h"
#include "ui/text_measure.h"
#include "ui/ui_kit.h"
#include "ui/widgets.h"

namespace {

// Layout in panel pixels. The text column starts at 84, right of the 40 px portrait and its ring,
// and ends at 84 + 232 = 316, which leaves 24 px on the right, the same margin the portrait has on
// the left.
constexpr float PANEL_WIDTH = 340;
constexpr float TEXT_LEFT = 84;
constexpr float TEXT_WIDE = 232;
constexpr float NAME_WIDE_ZH = 130;
// Upper bound of a text line's height. A squeezed row gets a smaller line, so positions below are
// computed from the row's own line value and not from this constant.
constexpr float LINE_STEP = 15;
constexpr float CELL_GAP = 10;
constexpr Color BADGE_HALO = UiKit::rgb(0x5fd06a);
constexpr Color BADGE_SHINE = UiKit::rgb(0xd8f5c8);
constexpr Color BADGE_EDGE = UiKit::rgb(0xf0dc98);

}  // namespace

std::vector<ChangeCell> BattleScreen::_change_cells(const std::vector<Growth::StatChangeRow>& changes, float wide) {
  std::vector<ChangeCell> cells;
  float x = 0;
  int line = 0;
  for (const Growth::StatChangeRow& change : changes) {
    const std::string words = GameText::format_id("G:src/ui/battle_screen:7030:6:fmt", "%s %s → %s",
                                                  {GameText::display(change[0]), change[1], change[2]});
    const float width = static_cast<float>(UiKit::text_width(words) + 2);
    // The test on x keeps a cell that is wider than the whole line on the line it starts, instead
    // of breaking again before it and leaving an empty line.
    if (!cells.empty() && x > 0 && x + width > wide) {
      x = 0;
      ++line;
    }
    cells.push_back({words, x, line, width});
    x += width + CELL_GAP;
  }
  return cells;
}

// Builds the badge leftwards from its top right corner, so longer level texts grow toward the name
// and the right edges stay aligned between rows. The halo is a child of the row and is drawn
// before the plate, so scaling the plate leaves it alone; shine, glint and label are the plate's
// children and scale with it.
LevelBadge BattleScreen::_level_badge(Control& row, Vec2 right_top, const std::string& words) {
  LevelBadge badge;
  const float w = std::ceil(UiKit::measured_width(words)) + 16;
  const Rect2 plate_rect(right_top.x - w, right_top.y, w, 16);
  ColorRect* halo = UiKit::fill_rect(row, plate_rect.grown(3), BADGE_HALO, "BadgeHalo");
  halo->set_modulate(WHITE.with_alpha(0.6f));
  Control* plate = UiKit::panel(row, plate_rect, UiKit::RAISED, BADGE_EDGE);
  plate->set_name("LevelBadge");
  plate->set_tag("level_badge", words);
  // The pivot is the middle of the plate, so the pop in _reveal_level_up shrinks it around its
  // centre and not toward a corner.
  plate->set_pivot(plate_rect.size() / 2);
  ColorRect* shine = UiKit::fill_rect(*plate, {0, 0, w, 16}, BADGE_SHINE, "Shine");
  shine->set_modulate(WHITE.with_alpha(0));
  // The window clips the glint to the inside of the 1 px edge. The glint is 7 px wide and starts
  // at x -8, so it stays hidden until the sweep moves it.
  auto window = std::make_unique<Control>("GlintWindow");
  window->set_rect({1, 1, w - 2, 14});
  window->set_clip_contents(true);
  window->set_mouse_filter(MouseFilter::ignore);
  Control* clip = plate->add_child(std::move(window));
  ColorRect* glint = UiKit::fill_rect(*clip, {-8, 0, 7, 14}, WHITE.with_alpha(0.55f), "Glint");
  Label* label = UiKit::shown_label(*plate, {0, 0, w, 16}, words, UiKit::TEXT, HAlign::center, VAlign::center);
  badge.plate = NodeRef<Control>(plate);
  badge.halo = NodeRef<Control>(halo);
  badge.shine = NodeRef<Control>(shine);
  badge.glint = NodeRef<Control>(glint);
  badge.label = NodeRef<Label>(label);
  return badge;
}

// Starts the endless loops of a badge. Both the pop's last callback and _level_up_finish call this
// for the same badge; the "pulsing" tag makes the second call return, as two sets of loops would
// fight over the same properties.
void BattleScreen::_pulse_level_badge(LevelBadge& badge) {
  Control* plate = badge.plate.get();
  if (instant || !plate || plate->has_tag("pulsing")) return;
  // A pop cut short leaves the plate enlarged and the shine partly visible, so the tween is
  // stopped first and both are then set to their resting values.
  if (badge.pop && badge.pop->is_running()) badge.pop->kill();
  plate->set_tag("pulsing", true);
  plate->set_scale({1, 1});
  Control* halo = badge.halo.get();
  Control* shine = badge.shine.get();
  if (shine) shine->set_modulate(WHITE.with_alpha(0));
  if (halo && shine) {
    // One beat lasts 0.28 + 0.42 = 0.7 s. Each parallel() step runs beside the halo step before
    // it, so halo and shine brighten and fade together.
    std::shared_ptr<Tween> beat = plate->create_tween();
    beat->set_loops();
    beat->tween_property(*halo, &Control::modulate, &Control::set_modulate, WHITE, 0.28);
    beat->parallel().tween_property(*shine, &Control::modulate, &Control::set_modulate, WHITE.with_alpha(0.3f), 0.28);
    beat->tween_property(*halo, &Control::modulate, &Control::set_modulate, WHITE.with_alpha(0.12f), 0.42);
    beat->parallel().tween_property(*shine, &Control::modulate, &Control::set_modulate, WHITE.with_alpha(0), 0.42);
  }
  if (Control* glint = badge.glint.get()) {
    const float w = plate->size().x;
    std::shared_ptr<Tween> sweep = glint->create_tween();
    sweep->set_loops();
    // from() puts the glint back at the left at the start of each loop. The window is w - 2 wide,
    // so the end position w + 2 lies past its right edge and the jump back is not seen. The
    // interval then holds it out of sight for 0.7 s.
    sweep->tween_property(*glint, &Control::position, &Control::set_position, Vec2{w + 2, 0}, 0.42).from(Vec2{-8, 0});
    sweep->tween_interval(0.7);
  }
}

// Works in two passes: the first measures the rows, since the panel height and the squeeze depend
// on their sum; the second builds them and fills _levelup_rows, which the reveal and finish steps
// read later. It does nothing without a living result or when the panel already exists.
void BattleScreen::_show_level_up() {
  if (!_result.alive() || _levelup.exists()) return;
  _hide_result_panels();
  const bool english = GameText::is_english();
  // Measurements of one row, kept between the two passes. The pointer refers to an element of
  // _level_ups, so that list must not change while this method runs.
  struct Risen {
    const Growth::GrowthChange* change;
    std::vector<ChangeCell> cells;
    int lines;
    float height;
  };
  std::vector<Risen> risen;
  float rows_h = 0;
  for (const Growth::GrowthChange& change : _level_ups) {
    const HeroDef& hero = Content::heroes().get(change.hero);
    std::vector<ChangeCell> cells =
        _change_cells(Growth::changes(hero, change.level_before, change.level_after), TEXT_WIDE);
    // Cells are laid out in order and their line numbers do not fall, so the last cell holds the
    // highest one.
    const int cell_lines = cells.empty() ? 0 : cells.back().line + 1;
    // The two fixed lines are the name at the top and the experience note at the bottom. With one
    // line of changes a row is 3 * 15 + 8 = 53 px high; with none, 38 is raised to 50 so that the
    // portrait and its ring fit.
    const int lines = 2 + cell_lines;
    const float h = std::max(50.0f, lines * LINE_STEP + 8);
    risen.push_back({&change, std::move(cells), lines, h});
    rows_h += h;
  }
  const float head = 60, foot = 26 + 18;
  float height = head + rows_h + foot;
  // A panel that would pass the screen draws its rows closer, dropping nothing.
  float squeeze = 1;
  // Head and foot take 60 + 44 = 104 px, which leaves 252 for the rows. Four rows of 53 and two of
  // 68 make 348, so the squeeze is 252 / 348, about 0.72.
  if (height > 356 && rows_h > 0) {
    squeeze = std::max(0.6f, (356 - head - foot) / rows_h);
    height = head + rows_h * squeeze + foot;
  }
  Control* paper = _result_paper(PANEL_WIDTH, std::min(height, 356.0f), "LevelUpPanel");
  _levelup = NodeRef<Control>(paper);
  Label* title = UiKit::big(*paper, {0, 10, PANEL_WIDTH, 32},
                            GameText::lookup("G:src/ui/battle_screen:7030:0", "武艺长进"), UiKit::CINNABAR, 2);
  title->set_name("LevelUpTitle");
  UiKit::shown_label(*paper, {12, 40, PANEL_WIDTH - 24, 16},
                     GameText::format_id("G:src/ui/battle_screen:7030:1", "打过这一阵，%d 人升级",
                                         {int64_t{static_cast<int64_t>(risen.size())}}),
                     UiKit::INK_SOFT, HAlign::center);

  _levelup_rows.clear();
  float y = head;
  for (size_t i = 0; i < risen.size(); ++i) {
    const Risen& entry = risen[i];
    const Growth::GrowthChange& change = *entry.change;
    const HeroDef& hero = Content::heroes().get(change.hero);
    // Heights and lines are floored to whole pixels. At a squeeze of 0.72 a 53 px row becomes 38
    // and its three lines (38 - 4) / 3, so 11 px each; unsqueezed, 16 is capped to 15.
    const float h = std::floor(entry.height * squeeze);
    const float line = std::min(LINE_STEP, std::floor((h - 4) / static_cast<float>(entry.lines)));
    auto holder = std::make_unique<Control>("LevelUpRow_" + std::to_string(i));
    holder->set_rect({0, y, PANEL_WIDTH, h});
    holder->set_mouse_filter(MouseFilter::ignore);
    Control* row = paper->add_child(std::move(holder));
    const Rect2 face_rect(24, std::round((h - 40) / 2), 40, 40);
    UiKit::face(*row, face_rect, change.hero);
    UiKit::outline_box(*row, face_rect.grown(2), UiKit::GOLD, 2)->set_name("Ring");
    const float top = std::round((h - entry.lines * line) / 2);
    const std::string levels = GameText::format_id("G:src/ui/battle_screen:7030:3", "%d 级 → %d 级",
                                                   {int64_t{change.level_before}, int64_t{change.level_after}});
    const float badge_text = std::ceil(UiKit::measured_width(levels));
    std::string name = GameText::display(hero.name);
    // The badge is 16 px wider than its text, so the limit of 22 leaves a 6 px gap. In English the
    // nickname is dropped when the joined name would pass that limit; otherwise it is kept.
    if (!hero.nick.empty()) {
      const std::string both =
          GameText::format_id("G:src/ui/battle_screen:7030:2:fmt", "%s · %s", {hero.name, hero.nick});
      if (!english || UiKit::text_width(both) <= TEXT_WIDE - badge_text - 22) name = both;
    }
    const float name_w = english ? TEXT_WIDE - badge_text - 20 : NAME_WIDE_ZH;
    UiKit::shown_label(*row, {TEXT_LEFT, top, name_w, line}, name, UiKit::INK)->set_name("HeroName");
    LevelBadge badge = _level_badge(*row, {TEXT_LEFT + TEXT_WIDE, top}, levels);
    for (const ChangeCell& cell : entry.cells)
      UiKit::shown_label(*row, {TEXT_LEFT + cell.x, top + line * (1 + cell.line), cell.width, line}, cell.words,
                         UiKit::JADE_INK)
          ->set_name("Change");
    // A negative threshold means there is no further level. The difference is held at zero or
    // above, so the note cannot show a negative amount.
    const int64_t next = Growth::next_at(change.level_after);
    std::string ahead;
    if (next < 0)
      ahead = GameText::lookup("G:src/ui/battle_screen:7030:5", "已到最高级");
    else
      ahead =
          GameText::format_id("G:src/ui/battle_screen:7030:4", "离 %d 级还差 %d 经验",
                              {int64_t{change.level_after + 1}, int64_t{std::max<int64_t>(0, next - change.xp_after)}});
    UiKit::shown_label(*row, {TEXT_LEFT, top + line * (entry.lines - 1), TEXT_WIDE, line}, ahead, UiKit::INK_SOFT)
        ->set_name("NextLevel");
    LevelUpRow record;
    record.row = NodeRef<Control>(row);
    // The centre is stored in global coordinates, which needs the row to be in the paper already.
    // The reveal passes it to the sparks, which are given the result node and not this row.
    record.centre = face_rect.moved(row->global_position()).center();
    record.badge = badge;
    _levelup_rows.push_back(record);
    y += h;
  }

  const std::string caption = _spoils_due() ? GameText::lookup("G:src/ui/battle_screen:7010:0", "看战利品")
                                            : GameText::lookup("G:src/ui/battle_screen:7010:1", "回山");
  const float go_w = std::max(120.0f, static_cast<float>(UiKit::text_width(caption) + 80));
  Button* go =
      UiKit::button(*paper, {std::round((PANEL_WIDTH - go_w) / 2), paper->size().y - 36, go_w, 26}, caption, "jade");
  go->set_name("Continue");
  go->pressed.connect(*this, [this] { _result_pressed(); });
  _levelup_button = NodeRef<Button>(go);

  // Stays false until _level_up_finish sets it. In instant mode that happens at once, without
  // sound or entrance tweens.
  _levelup_ready = false;
  if (instant) {
    _level_up_finish();
    return;
  }
  Sound::play("levelup");
  for (LevelUpRow& record : _levelup_rows)
    if (Control* row = record.row.get()) row->set_visible(false);
  _levelup_tween = paper->create_tween();
  Tween& show = *_levelup_tween;
  title->set_scale({3, 3});
  show.tween_property(*title, &Control::scale, &Control::set_scale, Vec2{2, 2}, 0.32)
      .set_trans(Trans::back)
      .set_ease(Ease::out);
  show.tween_interval(0.2);
  // The title takes 0.32 s and the pause 0.2, so the first row appears at 0.52 s and the others
  // 0.32 s apart. With three rows the finish comes at 1.48 s. The index is captured by value
  // because the callbacks run after this loop.
  for (int i = 0; i < static_cast<int>(_levelup_rows.size()); ++i) {
    show.tween_callback([this, i] { _reveal_level_up(i); });
    show.tween_interval(0.32);
  }
  show.tween_callback([this] { _level_up_finish(); });
}

// Shows one row and pops its badge from 1.8 to normal size in 0.3 s, just under the 0.32 s between
// rows. The index and the node are checked first, as the callback runs later and either may be
// gone.
void BattleScreen::_reveal_level_up(int index) {
  if (index < 0 || index >= static_cast<int>(_levelup_rows.size())) return;
  LevelUpRow& record = _levelup_rows[static_cast<size_t>(index)];
  Control* row = record.row.get();
  if (!row) return;
  row->set_visible(true);
  Sound::play("tally", 1.1 + 0.1 * index);
  _sparks(record.centre, UiKit::GOLD, 22, 130, _result.get());
  Control* plate = record.badge.plate.get();
  Control* shine = record.badge.shine.get();
  if (!plate) return;
  plate->set_scale({1.8f, 1.8f});
  if (shine) shine->set_modulate(WHITE);
  record.badge.pop = plate->create_tween();
  record.badge.pop->tween_property(*plate, &Control::scale, &Control::set_scale, Vec2{1, 1}, 0.3)
      .set_trans(Trans::back)
      .set_ease(Ease::out);
  if (shine)
    record.badge.pop->parallel().tween_property(*shine, &Control::modulate, &Control::set_modulate, WHITE.with_alpha(0),
                                                0.3);
  // The record is looked up again by index instead of captured by reference, since a cleared or
  // refilled _levelup_rows would leave such a reference dangling.
  record.badge.pop->tween_callback([this, index] {
    if (index < static_cast<int>(_levelup_rows.size()))
      _pulse_level_badge(_levelup_rows[static_cast<size_t>(index)].badge);
  });
}

// Sets the end state directly instead of relying on how far the tweens came: title at its resting
// scale, rows visible, badges pulsing. A running entrance tween is stopped first, or it would go
// on changing the title and revealing rows. Repeating the call does not start the pulses again.
void BattleScreen::_level_up_finish() {
  if (_levelup_tween && _levelup_tween->is_running()) _levelup_tween->kill();
  if (_levelup.alive())
    if (auto* title = _levelup->find_as<Control>("LevelUpTitle")) title->set_scale({2, 2});
  for (LevelUpRow& record : _levelup_rows) {
    if (Control* row = record.row.get()) row->set_visible(true);
    _pulse_level_badge(record.badge);
  }
  _levelup_ready = true;
}
