// The lessons: their sheet, the end of a lesson, the queue of draw shows of heroes who came,
// and the demo edition's closing screen.
#include <algorithm>

#include "core/campaign/campaign_texts.h"
#include "core/content/content.h"
#include "i18n/game_text.h"
#include "i18n/text_entry.h"
#include "platform/base/log.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/main/main.h"
#include "ui/text_layout.h"
#include "ui/ui_kit.h"
#include "ui/widgets.h"

namespace {

// Paper widths; the text inside loses 48 for the side margins, so the intro wraps at 312 pixels,
// or at 552 in English.
constexpr float DRILLS_WIDE = 360, DRILLS_WIDE_EN = 600;
constexpr float LESSON_PITCH = 34;
// A fixed seed, so a lesson played again is set up with the same one.
constexpr int LESSON_SEED = 16;
constexpr Rect2 DEMO_PAPER{120, 68, 400, 224};
// The paper's 400 less a margin of 32 on both sides; the body text starts at that same 32.
constexpr int DEMO_WRAP = 336;
constexpr Rect2 DEMO_BACK{260, 242, 120, 28};
constexpr float DEMO_VEIL = 0.3f;

}  // namespace

// Measures before it builds: _sheet centres the paper by its full height, so the intro is wrapped
// and its lines counted first, and the rows are then placed from the same list_top.
void Main::start_drill() {
  const bool english = GameText::is_english();
  const float wide = english ? DRILLS_WIDE_EN : DRILLS_WIDE;
  const int wrap = static_cast<int>(wide) - 48;
  const std::string intro =
      UiKit::wrap(GameText::lookup("G:src/ui/main:130:1", "军师吴用在沙盘上手把手教。演练不赏不罚，可以重演。"), wrap);
  const float lines = 1 + static_cast<float>(std::count(intro.begin(), intro.end(), '\n'));
  const float intro_h = lines * UiKit::LINE_HEIGHT;
  const float list_top = 48 + intro_h + 8;
  // Below the rows come a gap of 8, the Close button's 28 and a bottom margin of 14. The button is
  // placed upwards from the paper's bottom with the same 14 and 28, so change both together.
  const float tall = list_top + LESSON_PITCH * static_cast<float>(Campaign::DRILLS.size()) + 8 + 28 + 14;
  auto [layer, frame] = _sheet("Drills", GameText::lookup("G:src/ui/main:130:0", "兵法演练"), wide, tall);
  if (!layer) return;
  UiKit::shown_label(*layer, {frame.x + 24, frame.y + 48, wide - 48 + UiKit::HANG, intro_h}, intro, UiKit::INK);
  // The 52 kept free at the right is a gap of 8 and the 44 of the done mark: 360 - 48 - 52 leaves
  // a row of 260, in English 500.
  const float row_w = wide - 48 - 52;
  float y = frame.y + list_top;
  for (const Campaign::Lesson& lesson : Campaign::DRILLS) {
    const std::string id(lesson.encounter);
    const EncounterDef* encounter = Content::encounters().find(id);
    // A lesson that cannot be fought keeps its row, grey and disabled, and _button then connects
    // no action. An unknown encounter shows chapter 0 in the caption.
    const bool ready = Campaign::lesson_ready(id);
    if (!ready) Log::error("lesson \"" + id + "\" cannot be fought: unknown encounter or a party not of three heroes");
    const bool won =
        std::find(campaign.drills_done.begin(), campaign.drills_done.end(), id) != campaign.drills_done.end();
    const std::string caption = GameText::format_id(
        "G:src/ui/main:130:2", "第 %d 回 %s · %s",
        {int64_t{encounter ? encounter->chapter : 0}, TextEntry::render(campaign_text::stage_name(id), true),
         GameText::lookup(lesson.word_id, lesson.word)});
    Button* row = _button(
        *layer, {frame.x + 24, y, row_w, UiKit::LACQUER_HEIGHT}, caption, [this, id] { start_lesson(id); },
        ready ? (won ? "jade" : "gold") : "grey", ready);
    row->set_name("Lesson_" + id);
    UiKit::label(
        *layer, {frame.x + 24 + row_w + 8, y, 44, UiKit::LACQUER_HEIGHT},
        won ? GameText::lookup("G:src/ui/main:130:3", "演过") : GameText::lookup("G:src/ui/main:130:4", "未演"),
        won ? UiKit::JADE_INK : UiKit::INK_SOFT, HAlign::left, VAlign::center)
        ->set_name("Done_" + id);
    y += LESSON_PITCH;
  }
  // The press may come when the layer is already gone, so the button holds a NodeRef and asks it
  // first.
  NodeRef<Control> sheet(layer);
  _button(*layer, {frame.x + (wide - 120) / 2, frame.bottom() - 14 - 28, 120, 28},
          GameText::lookup("G:src/ui/main:121:0", "合上"),
          [sheet] {
            if (Control* s = sheet.get()) s->queue_free();
          })
      ->set_name("Close");
}

// An unknown or unready lesson leaves the current screen as it is; a refused setup goes to the
// map. The new screen is made after the setup has succeeded.
void Main::start_lesson(const std::string& lesson) {
  const EncounterDef* encounter = Content::encounters().find(lesson);
  if (!encounter || !Campaign::lesson_ready(lesson)) {
    Log::error("lesson \"" + lesson + "\" cannot be fought: unknown encounter or a party not of three heroes");
    return;
  }
  auto board = std::make_unique<BattleScreen>();
  board->coach_on = true;
  if (!board->setup(lesson, encounter->party, LESSON_SEED)) {
    Log::error("lesson \"" + lesson + "\": the battle screen refused its setup");
    show_map();
    return;
  }
  // No background picture here: it would become the screen's first child, and _battle_screen and
  // mobile_board look for the battle in that place alone.
  Control* screen = _fresh("");
  screen->set_name("Lesson");
  BattleScreen* battle = screen->add_child(std::move(board));
  // Once: a second emit of the same battle finds the connection cut.
  battle->finished.connect(
      *this,
      [this, lesson](bool won, std::vector<std::string> captured, Json reward) {
        _drill_finished(won, captured, reward, lesson);
      },
      true);
}

// A lost lesson changes nothing in the campaign. A won one is recorded and saved before the map is
// built, and the map comes before the draw shows because a show lies over the current screen and
// _fresh would discard it.
void Main::_drill_finished(bool won, const std::vector<std::string>& /*captured*/, const Json& /*reward*/,
                           const std::string& lesson) {
  std::vector<std::string> came;
  if (won) {
    came = campaign._lesson_won(lesson);
    (void)campaign._write_save();
  }
  show_map();
  _show_came(came);
}

// Shows the first hero now and queues the rest for _after_draw. With A, B and C, A is shown and
// the queue holds B, C. The empty case must leave first, since begin() + 1 and front() need an
// element.
void Main::_show_came(const std::vector<std::string>& came) {
  if (came.empty()) return;
  _draw_queue.assign(came.begin() + 1, came.end());
  show_draw(_joiner_draw(came.front()), false);
}

void Main::_after_draw() {
  if (!_draw_queue.empty()) {
    // Copied, not referenced: the erase below destroys the string at the front.
    const std::string next = _draw_queue.front();
    _draw_queue.erase(_draw_queue.begin());
    show_draw(_joiner_draw(next), false);
    return;
  }
  _draw_close();
  if (campaign._demo_end_pending) show_demo_end();
}

// Raises the pending flag itself, so it holds whichever way the screen was reached;
// _close_demo_end drops it, and load_game comes back here while it is up.
void Main::show_demo_end() {
  campaign._demo_end_pending = true;
  Control* screen = _fresh("bg_title", DEMO_VEIL);
  screen->set_name("DemoEnd");
  screen->set_tag_function("back", [this] { _close_demo_end(); });
  UiKit::frame(*screen, DEMO_PAPER, "paper")->set_name("Paper");
  const DemoRules& demo = Content::demo();
  const std::string title_id = "D:demo:end.title";
  const std::string body_id = "D:demo:end.body";
  // Doubled when it fits inside the paper's rules, else (a long English title) at its own size.
  const std::string title = GameText::lookup(title_id, demo.end_title);
  // The limit is 400 - 40 = 360, so a title 180 pixels wide is doubled and one of 181 is not.
  const int times = 2 * UiKit::text_width(title) <= DEMO_PAPER.w - 40 ? 2 : 1;
  UiKit::big(*screen, {DEMO_PAPER.x, DEMO_PAPER.y + 20, DEMO_PAPER.w, 30}, title, UiKit::CINNABAR, times)
      ->set_name("EndTitle");
  const std::string body = UiKit::wrap(GameText::lookup(body_id, demo.end_body), DEMO_WRAP);
  const float lines = 1 + static_cast<float>(std::count(body.begin(), body.end(), '\n'));
  UiKit::shown_label(*screen,
                     {DEMO_PAPER.x + 32, DEMO_PAPER.y + 64, DEMO_WRAP + UiKit::HANG, lines * UiKit::LINE_HEIGHT}, body,
                     UiKit::INK)
      ->set_name("EndBody");
  _button(*screen, DEMO_BACK, GameText::lookup("G:src/ui/main:131:0", "回地图"), [this] {
    _close_demo_end();
  })->set_name("BackToMap");
}

void Main::_close_demo_end() {
  // Dropped before the map is built, so that whatever show_map runs finds the end no longer due.
  campaign._demo_end_pending = false;
  show_map();
}
