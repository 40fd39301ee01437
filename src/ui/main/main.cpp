// The root screen's shell: start-up, screens and sheets, the back action and the touch hooks.
#include "ui/main/main.h"

#include <algorithm>
#include <cmath>

#include "core/growth.h"
#include "core/stars.h"
#include "i18n/game_text.h"
#include "i18n/mobile_mode.h"
#include "platform/base/files.h"
#include "platform/base/process.h"
#include "platform/base/text_util.h"
#include "platform/gfx/app.h"
#include "platform/gfx/color_rect.h"
#include "platform/gfx/scene_tree.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/hero_sheet.h"
#include "ui/main/main_layout.h"
#include "ui/sound.h"
#include "ui/text_layout.h"
#include "ui/ui_kit.h"
#include "ui/widgets.h"

using namespace main_layout;

namespace {

constexpr Color SHADE{0.07f, 0.045f, 0.035f, 1};  // the veils' near-black brown
constexpr float SHEET_VEIL = 0.6f;
// The sheet's width of 344 less 12 on both sides, the width of the reason's label.
constexpr int CONFIRM_WRAP = 320;
// Heights for one line of reason. The language row adds 36, and either way 14 stay free under the
// lowest button: 76 + 28 + 14 = 118, 112 + 28 + 14 = 154.
constexpr float CONFIRM_WIDE = 344, CONFIRM_TALL = 118, CONFIRM_TALL_LANGUAGE = 154;
constexpr float MORE_LINE = 17;
// The layers the back action knows, topmost first among the screen's children.
constexpr std::array<std::string_view, 3> BACK_FREES = {"MobileConfirm", "ChooseTreasure", "SaveNotice"};
// Sheets closed by pressing their own "Close" button, so that whatever the button does beyond
// freeing the sheet happens on back too. The names above are freed directly.
constexpr std::array<std::string_view, 5> BACK_CLOSES = {"HeroSheet", "Recruit", "Drills", "Wares", "Pack"};

constexpr std::string_view CLOSE_ID = "G:src/ui/main:121:0";
constexpr std::string_view CLOSE_TEXT = "合上";

// A control filling the window that lets the pointer through.
Control* _layer(Node& parent, std::string name) {
  Control* layer = parent.make_child<Control>(std::move(name));
  layer->set_rect({0, 0, UiKit::CANVAS_WIDTH, UiKit::CANVAS_HEIGHT});
  layer->set_mouse_filter(MouseFilter::ignore);
  return layer;
}

// The opacity takes the place of the shade's own alpha. The filter decides what the veil does to
// the pointer: stop keeps presses from what lies beneath, ignore only darkens.
ColorRect* _veil(Node& parent, Color shade, float opacity, MouseFilter filter) {
  ColorRect* veil = parent.make_child<ColorRect>("Veil", Color(shade.r, shade.g, shade.b, opacity));
  veil->set_rect({0, 0, UiKit::CANVAS_WIDTH, UiKit::CANVAS_HEIGHT});
  veil->set_mouse_filter(filter);
  return veil;
}

}  // namespace

Main::Main() : Control("Main") { set_mouse_filter(MouseFilter::ignore); }

Main::~Main() = default;

void Main::on_ready() {
  UiKit::theme();
  set_rect({0, 0, UiKit::CANVAS_WIDTH, UiKit::CANVAS_HEIGHT});
  ColorRect* backdrop = make_child<ColorRect>("Backdrop", UiKit::BACKDROP);
  backdrop->set_rect({0, 0, UiKit::CANVAS_WIDTH, UiKit::CANVAS_HEIGHT});
  backdrop->set_mouse_filter(MouseFilter::ignore);
  if (MobileMode::enabled()) mobile_pointer = make_child<MobilePointer>(*this);
  auto made = std::make_unique<Sound>();
  if (App* app = App::current()) made->set_window(&app->window());
  sound = add_child(std::move(made));
  campaign.save_path = Campaign::default_save_path();
  journal_folder = (files::user_dir() / "logs" / "battles").string();
  // The self-check run blanks the paths before the title is built, so that the title and all after
  // it run with the game's saving off.
  const bool smoke = process::has_switch("--smoke");
  if (smoke) {
    campaign.save_path.clear();
    journal_folder.clear();
    sound->settings_path.clear();
  }
  set_input_hook(true);
  show_title();
  if (smoke) {
    if (SceneTree* now = tree()) {
      // Deferred so that on_ready has returned before the check starts; the NodeRef covers a root
      // freed in between.
      NodeRef<Main> self(this);
      now->call_deferred([self] {
        if (Main* main = self.get()) main->_start_self_check();
      });
    }
  }
}

// ---- screens and sheets -----------------------------------------------------------------------

Control* Main::_fresh(std::string_view picture, float veil) {
  if (Control* old = _screen.get()) {
    // A touch in progress may hold on to a control of the screen that is going, so it is cancelled
    // first.
    if (mobile_pointer) mobile_pointer->cancel();
    old->queue_free();
  }
  _mobile_tip.reset();
  _gloss.reset();
  Control* screen = _layer(*this, "Screen");
  if (mobile_pointer) {
    screen->set_tag(MobilePointer::MOBILE_POINTER, true);
    // The touch layer sees input first when it is the last child.
    move_child(*mobile_pointer, -1);
  }
  _screen = screen;
  if (!picture.empty()) {
    const std::string path = format_text(BACKGROUNDS, {std::string(picture)});
    // A picture that does not load leaves the screen bare, and the veil is left out with it. One
    // that loads becomes the screen's first child, under everything the caller adds.
    if (TextureHandle texture = UiKit::texture(path)) {
      Picture* back = UiKit::picture(*screen, {0, 0, UiKit::CANVAS_WIDTH, UiKit::CANVAS_HEIGHT}, texture);
      back->set_name("Background");
      if (veil > 0) _veil(*screen, SHADE, veil, MouseFilter::ignore);
    }
  }
  return screen;
}

Button* Main::_button(Node& screen, const Rect2& rect, std::string_view text, std::function<void()> action,
                      std::string_view kind, bool enabled) {
  Button* button = UiKit::button(screen, rect, text, kind, enabled);
  // A disabled button, or one without an action, gets no connection, so it makes no click sound
  // either. The sound plays before the action, which may discard the button's screen.
  if (enabled && action) {
    button->pressed.connect(*button, [action = std::move(action)] {
      Sound::play("click");
      action();
    });
  }
  return button;
}

// Answers a null layer when there is no screen, so callers test it before they build. Sheets are
// children of the screen and go when _fresh discards it.
std::pair<Control*, Rect2> Main::_sheet(std::string_view node_name, std::string_view heading, float wide, float tall) {
  Control* screen = _screen.get();
  if (!screen) return {nullptr, {}};
  for (Node* old : screen->children_named(node_name)) {
    old->set_name(std::string(node_name) + "_old");
    // Off the screen at once, so the name is free; deleted at the frame's end, since the press
    // that opens the new sheet may run inside the old one.
    std::shared_ptr<Node> taken(screen->remove_child(*old));
    // The empty call exists for what it captures: it holds the last share of the old layer until
    // the tree has run it. Without a tree the share ends with this pass of the loop and the layer
    // is deleted here.
    if (SceneTree* now = tree()) {
      now->call_deferred([taken] {});
    }
  }
  Control* layer = _layer(*screen, std::string(node_name));
  // Stops the pointer, which is what makes the sheet modal: presses beside the paper do not reach
  // the screen below.
  _veil(*layer, {0.03f, 0.02f, 0.02f, 1}, SHEET_VEIL, MouseFilter::stop);
  // Rounded to whole pixels: a leftover of 279 would otherwise put the paper's edge at 139.5.
  const Rect2 frame(std::round((UiKit::CANVAS_WIDTH - wide) / 2), std::round((UiKit::CANVAS_HEIGHT - tall) / 2), wide,
                    tall);
  UiKit::frame(*layer, frame, "paper")->set_name("Paper");
  UiKit::big(*layer, {frame.x, frame.y + 12, wide, 28}, heading, UiKit::CINNABAR, 2);
  return {layer, frame};
}

void Main::_heading(Node& screen, std::string_view text) { UiKit::plaque(screen, 320, 2, text); }

Control* Main::_open_sheet(const std::string& hero_id) {
  Control* screen = _screen.get();
  if (!screen) return nullptr;
  HeroSheetOptions options;
  options.xp = campaign.xp_shown(hero_id);
  options.level = Growth::level_for(options.xp);
  options.boon = campaign.boons.of(hero_id);
  options.star = Stars::of(campaign.stars, hero_id);
  return HeroSheet::open(*screen, hero_id, options);
}

// ---- the touch hooks --------------------------------------------------------------------------

Control* Main::current_screen() { return _screen.alive() ? _screen.get() : nullptr; }

// Looks at the first child alone, so a battle has to be the first thing added to its screen.
MobileBoard* Main::mobile_board() {
  Control* screen = current_screen();
  if (!screen || screen->child_count() == 0) return nullptr;
  Node* first = screen->child(0);
  if (first->is_being_freed()) return nullptr;
  return dynamic_cast<MobileBoard*>(first);
}

BattleScreen* Main::_battle_screen() const {
  Control* screen = _screen.alive() ? _screen.get() : nullptr;
  if (!screen || screen->child_count() == 0 || screen->child(0)->is_being_freed()) return nullptr;
  return dynamic_cast<BattleScreen*>(screen->child(0));
}

void Main::mobile_clear_inspection() {
  // Taken from its parent at once, not queued, so an old tip does not stand beside the one
  // mobile_inspect makes next.
  if (Control* tip = _mobile_tip.get()) {
    if (Node* parent = tip->parent()) (void)parent->remove_child(*tip);
  }
  _mobile_tip.reset();
}

// A hero tag wins over a tooltip. A target with neither returns before the clearing, so a tip
// already shown stays.
void Main::mobile_inspect(Control& target) {
  Control* screen = current_screen();
  if (!screen) return;
  const Json& hero = target.tag(MobilePointer::INSPECT_HERO);
  if (hero.is_string()) {
    Sound::play("click");  // as every button that opens a sheet
    (void)_open_sheet(hero.get<std::string>());
    return;
  }
  if (target.tooltip().empty()) return;
  mobile_clear_inspection();
  _mobile_tip = MobilePointer::inspection_tip(*screen, target);
}

// Walks the children backwards because later ones are drawn on top. The battle's children come
// last, as the screen's sheets lie over the battle: a screen of battle and MobileConfirm, the
// battle holding a and b, gives MobileConfirm, battle, b, a.
std::vector<Node*> Main::_back_layers() const {
  std::vector<Node*> out;
  auto add_from = [&](const Node* parent) {
    for (int i = parent->child_count() - 1; i >= 0; --i) {
      Node* child = parent->child(i);
      if (!child->is_being_freed()) out.push_back(child);
    }
  };
  Control* screen = _screen.alive() ? _screen.get() : nullptr;
  if (!screen) return out;
  add_from(screen);
  if (screen->child_count() > 0) {
    Node* first = screen->child(0);
    if (!first->is_being_freed() && dynamic_cast<BattleScreen*>(first)) add_from(first);
  }
  return out;
}

// Undoes one thing per call, from the most passing to the most lasting: a drag or inspection, a
// known layer, a choice in the battle, then the screen's way back or the question before leaving.
void Main::mobile_back() {
  Control* screen = current_screen();
  if (!screen) return;
  MobileBoard* board = mobile_board();
  // Both states are read before the cancel and the clearing below, which put an end to them; read
  // afterwards, the same back would go on to close a layer as well.
  const bool dragging = board && board->is_dragging();
  auto star_sheet = [&] { return screen->find("StarSheet", false); };
  const bool inspecting = _mobile_tip.alive() || star_sheet() != nullptr;
  if (mobile_pointer) mobile_pointer->cancel();
  mobile_clear_inspection();
  if (inspecting) {
    // Looked up again instead of kept from above, since the cancel in between may have changed the
    // screen's children.
    if (Node* sheet = star_sheet()) sheet->queue_free();
  }
  if (dragging || inspecting) return;
  // Layers with other names are passed over, so a new kind of sheet answers the back action only
  // once its name is listed.
  for (Node* layer : _back_layers()) {
    const std::string& name = layer->name();
    if (std::find(BACK_FREES.begin(), BACK_FREES.end(), name) != BACK_FREES.end()) {
      layer->queue_free();
      return;
    }
    if (std::find(BACK_CLOSES.begin(), BACK_CLOSES.end(), name) != BACK_CLOSES.end()) {
      // The back action is used up here even when the sheet has no "Close" button.
      if (auto* close = layer->find_as<Button>("Close")) close->press();
      return;
    }
    if (name == "StarSheet") {
      layer->queue_free();
      return;
    }
    if (name == "DrawShow") {
      _draw_click();
      return;
    }
  }
  if (BattleScreen* battle = _battle_screen()) {
    // An open order dialog goes first, then a pending choice or question; the leave question comes
    // up only when neither is there.
    if (battle->order_dialog_open()) {
      battle->close_order_dialog();
    } else if (battle->has_pending() || battle->is_asking()) {
      battle->cancel_choice();
    } else {
      _mobile_confirm(false);
    }
    return;
  }
  if (screen->has_tag("back")) {
    // The tag follows the button: while "BackToMap" is disabled, back does nothing either.
    if (auto* back_to_map = screen->find_as<Button>("BackToMap"); back_to_map && back_to_map->disabled()) return;
    if (TagFunction back = screen->tag_function("back")) back();
    return;
  }
  // A screen without a way back is an outermost one, so back asks about quitting the game.
  _mobile_confirm(true);
}

void Main::_mobile_confirm(bool leaving) {
  BattleScreen* battle = leaving ? nullptr : _battle_screen();
  // The language button needs a battle still being fought. When leaving, battle is null and the
  // button is left out.
  const bool language = battle && GameText::available() && battle->engine().state().phase != "over";
  std::string reason;
  if (leaving) {
    // Without a save there is nothing to continue from, so the reason stays empty.
    if (campaign.has_save()) reason = GameText::lookup("G:src/ui/main:120:2", "下次可从「再聚好汉」继续。");
  } else {
    reason = GameText::lookup("G:src/ui/main:120:3", "本场进度将丢失，下次从战前地图继续。");
  }
  // Extra height for a wrapped English reason, added to the sheet and to whatever stands below the
  // text. Two line breaks give 34, and a sheet of 118 becomes 152.
  float more = 0;
  if (GameText::is_english() && !reason.empty()) {
    reason = UiKit::wrap_lines(reason, CONFIRM_WRAP, true);
    more = MORE_LINE * static_cast<float>(std::count(reason.begin(), reason.end(), '\n'));
  }
  const std::string heading = leaving ? GameText::lookup("G:src/ui/main:120:0", "退出游戏？")
                                      : GameText::lookup("G:src/ui/main:120:1", "回主菜单？");
  auto [layer, frame] =
      _sheet("MobileConfirm", heading, CONFIRM_WIDE, (language ? CONFIRM_TALL_LANGUAGE : CONFIRM_TALL) + more);
  if (!layer) return;
  const float x = frame.x, y = frame.y;
  UiKit::shown_label(*layer, {x + 12, y + 48, 320, 18 + more}, reason, UiKit::INK, HAlign::center);
  NodeRef<Control> sheet(layer);
  // The two buttons sit evenly: 43 free at the left, 120, a gap of 18, 120, and 43 again make the
  // 344.
  _button(*layer, {x + 43, y + 76 + more, 120, 28}, GameText::lookup("G:src/ui/main:120:4", "留下"), [sheet] {
    if (Control* s = sheet.get()) s->queue_free();
  })->set_name("Stay");
  const std::string leave = leaving ? GameText::lookup("G:src/ui/main:120:5", "退出游戏")
                                    : GameText::lookup("G:src/ui/main:115:0", "回主菜单");
  Button* leave_button = _button(
      *layer, {x + 181, y + 76 + more, 120, 28}, leave,
      [this, leaving] {
        if (leaving) {
          _quit();
        } else {
          show_title();
        }
      },
      "red");
  leave_button->set_name("Leave");
  if (language) {
    // The battle may end or be replaced while the sheet is open, so the button keeps a NodeRef to
    // it, not the pointer.
    NodeRef<BattleScreen> board(battle);
    _button(*layer, {x + 112, y + 112 + more, 120, 28}, GameText::lookup("G:src/ui/main:115:1", "中文 → English"),
            [board, sheet] {
              if (BattleScreen* b = board.get()) b->battle_language();
              if (Control* s = sheet.get()) s->queue_free();
            })
        ->set_name("BattleLanguage");
  }
}

// Without an App the tree is asked to stop instead, and the code is not passed on.
void Main::_quit(int code) {
  if (App* app = App::current()) {
    app->quit(code);
  } else if (SceneTree* t = tree()) {
    t->request_quit();
  }
}

// Acts in touch mode with a screen up; on_input tests the same before it accepts the event, so
// keep the two conditions alike.
void Main::_app_request(AppRequest request) {
  if (!mobile_pointer || !current_screen()) return;
  switch (request) {
    case AppRequest::back:
      mobile_back();
      break;
    case AppRequest::pause:
      mobile_pointer->cancel();
      // Pausing saves, as the system may end a paused app without a further call. A screen tagged
      // "new_party" is left out, so the save on disk stays as it was.
      if (!current_screen()->has_tag("new_party")) (void)campaign._write_save();
      if (sound) sound->pause_music(true);
      break;
    case AppRequest::resume:
      if (sound) sound->pause_music(false);
      break;
    default:
      break;
  }
}

void Main::on_input(InputEvent& event) {
  if (event.kind == InputKind::app) {
    // A request that is not handled here is left unaccepted for others to take.
    if (mobile_pointer && current_screen() &&
        (event.app == AppRequest::back || event.app == AppRequest::pause || event.app == AppRequest::resume)) {
      _app_request(event.app);
      event.accept();
    }
    return;
  }
  // Key releases and repeats are dropped: holding Esc takes one step back, not a whole row of
  // them.
  if (event.kind != InputKind::key || !event.pressed || event.echo) return;
  if (event.key == Key::escape && mobile_pointer && !process::has_feature("mobile")) {
    mobile_back();
    event.accept();
    return;
  }
  if (event.key == Key::f8) {
    Control* screen = current_screen();
    // Limited to the settings screen, and to games whose other language is there to switch to.
    if (screen && screen->name() == "Settings" && GameText::available()) {
      _toggle_language();
      event.accept();
    }
  }
}

// ---- campaign ---------------------------------------------------------------------------------

bool Main::load_game() {
  if (!campaign._take_save()) return false;
  // A saved index of 7 against a node_index of 5 leads to the demo end; with 5 and 5 the map
  // follows, unless the end is still pending.
  if (campaign._saved_road_index > campaign.node_index || campaign._demo_end_pending) {
    show_demo_end();
  } else {
    show_map();
  }
  return true;
}

// Every page, pick and draw remembered from the old campaign has to be emptied here, or the next
// one opens on it. A new field of that kind needs its line too.
void Main::_reset() {
  campaign.reset();
  _map_chapter = -1;
  _muster_page = 0;
  _hall_page = 0;
  _hall_pick.clear();
  _hall_from_title = false;
  _hall_word = 0;
  _recruit_page = 0;
  _recruit_drawn = {};
  _recruit_pick.clear();
  // A hero left in the queue would be shown by the next _after_draw, in a campaign he never
  // joined.
  _draw_queue.clear();
  // Stops the show's tweens and removes its layer before the draw they present is emptied.
  _draw_close();
  _draw_drawn = {};
  _draw_up = false;
  _draw_then_sheet = false;
  _ware_pick.clear();
}
