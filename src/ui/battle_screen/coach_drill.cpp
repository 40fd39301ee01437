// Drills: the scripted steps of a lesson, the panel that talks the player through them, a step
// that cannot be played, and the drill's end panel.
#include <algorithm>
#include <cmath>

#include "core/content/content.h"
#include "core/drill.h"
#include "i18n/game_text.h"
#include "platform/base/log.h"
#include "platform/gfx/color_rect.h"
#include "platform/gfx/scene_tree.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/sound.h"
#include "ui/text_layout.h"
#include "ui/widgets.h"

namespace {

constexpr Color END_DIM{0.05f, 0.04f, 0.05f, 0.5f};
// The paper is centred by hand on the 640-wide cover: (640 - 340) / 2 = 150, so this must change
// together with END_WIDTH.
constexpr float END_X = 150;
constexpr float END_WIDTH = 340;
// Wrap width of the end text. The words start at x 68 in the paper, so 68 + 252 = 320 leaves 20
// before its right edge; the label itself is wider by UiKit::HANG.
constexpr int END_WORDS = 252;

// Enemy steps are left out even when they carry words, so they do not add to the progress count.
bool _talks(const Json& step) { return step.is_object() && step.contains("say") && !step.contains("enemy"); }

}  // namespace

// False before the first step (a negative index) and once the index has run past the last one. The
// other methods test this before they index `drill`.
bool BattleScreen::_drill_on() const { return drill_step >= 0 && drill_step < static_cast<int>(drill.size()); }

// Resolves the step's "do" against the battle as it stands at each call. An empty object stands
// for no step, no command, or a command that resolve could not match.
Command BattleScreen::_drill_expected() const {
  if (!_drill_on()) return Json::object();
  const Json& step = drill[static_cast<size_t>(drill_step)];
  if (!step.is_object() || !step.contains("do")) return Json::object();
  return Drill::resolve(battle, step["do"]);
}

bool BattleScreen::_drill_panel_up() const {
  if (!_drill_on() || _drill_done) return false;
  const Json& step = drill[static_cast<size_t>(drill_step)];
  const BattleState& st = battle.state();
  return step.is_object() && step.contains("say") && !busy && st.phase == "main" && st.active == 0;
}

// Example: with steps say, enemy, say + do and drill_step 2, one talking step lies before the
// current one and there are two in total, giving 2/2.
std::pair<int, int> BattleScreen::_drill_progress() const {
  int before = 0, all = 0;
  for (size_t i = 0; i < drill.size(); ++i) {
    if (!_talks(drill[i])) continue;
    ++all;
    if (static_cast<int>(i) < drill_step) ++before;
  }
  return {before + 1, all};
}

std::string BattleScreen::_drill_words(const Json& step, int index, std::string_view key) const {
  return GameText::device_field(step, key,
                                "D:drill:" + encounter_id + ".steps." + std::to_string(index) + "." + std::string(key));
}

// Returns an empty string when the drill can go on. An empty `legal` list is not judged at all,
// and a step with words alone passes, since the player leaves it with the button.
std::string BattleScreen::_drill_stuck_cause(const std::vector<Command>& legal) const {
  if (!_drill_on() || _drill_done || !_my_turn() || legal.empty()) return "";
  const Json& step = drill[static_cast<size_t>(drill_step)];
  const bool says = step.is_object() && step.contains("say");
  const bool asks = step.is_object() && step.contains("do");
  if (!says && !asks) return "the step has neither words nor a command for the player";
  if (asks) {
    const Command expected = _drill_expected();
    if (!expected.is_object() || expected.empty()) return "its command matches nothing the player may do";
  }
  return "";
}

void BattleScreen::_drill_draw(const std::vector<Command>& legal) {
  // A step that cannot be played ends the drill once the redraw is over.
  if (const std::string cause = _drill_stuck_cause(legal); !cause.empty() && _drill_stuck.empty()) {
    // Setting the cause before the deferred call stops later redraws from logging and scheduling
    // again, and makes _drill_finish take the losing branch.
    _drill_stuck = cause;
    Log::error("battle screen: the drill " + encounter_id + " cannot go on at step " + std::to_string(drill_step) +
               ": " + cause);
    if (tree()) {
      // The call runs later, when the screen may already be gone or being left, so it holds a
      // NodeRef and tests it instead of capturing `this`.
      NodeRef<BattleScreen> self(this);
      tree()->call_deferred([self] {
        if (self.alive() && !self->_leaving_battle) self->_drill_finish();
      });
    }
  }
  if (!_drill_panel_up()) return;
  const Json& step = drill[static_cast<size_t>(drill_step)];
  const bool asks = step.contains("do");
  GuideSpec spec;
  std::tie(spec.coach_id, spec.coach_name) = _coach();
  spec.words = _drill_words(step, drill_step, "say");
  if (step.contains("then")) spec.then = _drill_words(step, drill_step, "then");
  const auto [at, of] = _drill_progress();
  spec.count = GameText::format_id("G:src/ui/battle_screen:8000:0:fmt", "%d/%d", {at, of});
  // The same resolved command drives the arrow and the steps shown by the guide. Without it the
  // guide has no chain and can only point at the "focus" places.
  if (asks) spec.command = _drill_expected();
  for (const Json& name : json::arr(step, "focus"))
    if (name.is_string()) spec.look.push_back(name.get<std::string>());
  spec.told = !asks;
  if (!asks) {
    spec.next = GameText::lookup("G:src/ui/battle_screen:8000:1", "明白");
    spec.next_call = [this] { _drill_next(); };
    spec.next_name = "DrillNext";
  }
  spec.stop = GameText::lookup("G:src/ui/battle_screen:8200:0", "退出演练");
  spec.stop_call = [this] { _drill_quit(); };
  _guide_show(spec, legal);
}

void BattleScreen::_drill_next() {
  Sound::play("click");
  // A step with a "do" is not advanced from here; the button moves on from steps that are only
  // read. The redraw follows in either case.
  if (_drill_on() && !_drill_done && !drill[static_cast<size_t>(drill_step)].contains("do")) ++drill_step;
  _refresh();
}

void BattleScreen::_drill_quit() {
  if (_left) return;
  // The latch is shared with the end panel's button, so whichever is pressed first emits
  // `finished` and a later press does nothing.
  _left = true;
  Sound::play("click");
  // The owner may replace the whole screen here: nothing of this object is touched afterwards.
  finished.emit(false, std::vector<std::string>{}, Json{{"drill", true}});
}

void BattleScreen::_drill_finish() {
  if (_drill_done || _left) return;
  // Set before the rest, because _drill_panel_up reads it: a redraw from now on puts up no
  // adviser's panel under the end.
  _drill_done = true;
  _stop_timer();
  busy = false;
  const BattleState& st = battle.state();
  // A drill whose steps ran out while the battle still goes on counts as won. It is lost if a step
  // got stuck, or if the battle is over with a winner other than side 0.
  const bool won = _drill_stuck.empty() && (st.phase == "over" ? st.winner == 0 : true);
  // No adviser's panel stands under the end.
  if (_coach_layer.alive())
    for (const auto& child : _coach_layer->children())
      if (!child->is_queued_for_deletion()) child->queue_free();
  // Clears the published layout too, so that it no longer names marks of the panel that is being
  // freed.
  guide = {};
  const Json& script = Drill::script_for(encounter_id);
  const std::string key = won ? "end_say" : "lose_say";
  // An empty text in the script means no words: the label is left out further down and the paper
  // keeps its bare height of 110.
  const std::string words = json::str(script, key).empty()
                                ? std::string()
                                : GameText::device_field(script, key, "D:drill:" + encounter_id + "." + key);
  const std::string lines = words.empty() ? std::string() : UiKit::wrap(words, END_WORDS);
  const int count = lines.empty() ? 0 : 1 + static_cast<int>(std::count(lines.begin(), lines.end(), '\n'));
  const float height = 110 + static_cast<float>(count * UiKit::LINE_HEIGHT);

  Control* cover = make_child<Control>("DrillEnd");
  cover->set_rect({0, 0, 640, 360});
  // The cover takes the mouse over the whole screen, so the board below cannot be played while the
  // end panel stands. The dim ignores the mouse and leaves it to the cover.
  cover->set_mouse_filter(MouseFilter::stop);
  ColorRect* dim = cover->make_child<ColorRect>("DrillDim", END_DIM);
  dim->set_rect({0, 0, 640, 360});
  dim->set_mouse_filter(MouseFilter::ignore);
  // Rounded to keep the paper on whole pixels: a height of 161 would give 99.5, which becomes 100.
  const Rect2 frame{END_X, std::round((360 - height) / 2), END_WIDTH, height};
  Panel* paper = UiKit::frame(*cover, frame, "paper");
  paper->set_name("DrillPaper");
  std::string title;
  if (won) {
    const std::string written = json::str(script, "end_title");
    title = written.empty() ? GameText::lookup("G:src/ui/battle_screen:8200:1", "以弱胜强")
                            : GameText::lookup("D:drill:" + encounter_id + ".end_title", written);
  } else {
    title = GameText::lookup("G:src/ui/battle_screen:8200:2", "再演一遍");
  }
  UiKit::big(*paper, {0, 14, END_WIDTH, 30}, title, won ? UiKit::CINNABAR : UiKit::INK)->set_name("DrillTitle");
  const std::string face = json::str(json::obj(script, "coach"), "id", "wuyong");
  // The default covers a missing id, and this second test covers one that is present but empty.
  UiKit::face(*paper, {30, 56, 28, 28}, face.empty() ? std::string("wuyong") : face)->set_name("DrillFace");
  if (!lines.empty())
    UiKit::shown_label(*paper, {68, 58, static_cast<float>(END_WORDS + UiKit::HANG), count * 17.0f}, lines, UiKit::INK)
        ->set_name("DrillWords");
  // Placed from the bottom edge, so it follows the number of text lines: 43 up with a height of 26
  // leaves 17 below it.
  Button* back = UiKit::button(*paper, {110, height - 43, 120, 26},
                               GameText::lookup("G:src/ui/battle_screen:8200:3", "回到地图"), "red");
  back->set_name("DrillBack");
  back->pressed.connect(*this, [this, won] {
    if (_left) return;
    _left = true;
    Sound::play("click");
    // The owner may replace the whole screen here: nothing of this object is touched afterwards.
    finished.emit(won, std::vector<std::string>{}, Json{{"drill", true}});
  });
  _drill_end = NodeRef<Control>(cover);
  Sound::music(won ? "victory" : "defeat");
}
