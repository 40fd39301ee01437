// The settings screen: the six settings of the sound service as toggles, and the language.
#include "i18n/game_text.h"
#include "i18n/mobile_mode.h"
#include "platform/base/log.h"
#include "platform/gfx/scene_tree.h"
#include "ui/main/main.h"
#include "ui/main/main_layout.h"
#include "ui/sound.h"
#include "ui/text_layout.h"
#include "ui/ui_kit.h"
#include "ui/widgets.h"

using namespace main_layout;

namespace {

// Builds the settings screen from one table of rows, each tying a key to a boolean of the sound
// service and to its texts. Pressing a row's button passes the key to _toggle_setting, which flips
// that boolean, saves and builds the whole screen anew. Nothing on the screen is updated in place:
// words, colours and column widths are read while building, so a language change ends in the same
// rebuild.
constexpr Rect2 SETTINGS_PAPER{88, 82, 464, 214};
constexpr Rect2 SETTINGS_PAPER_EN{12, 82, 616, 214};
constexpr Vec2 SETTINGS_SCROLL{220, 4};
// Rows start 27 apart and are 22 high, leaving 5 between them. Six rows start at 116 to 251 and
// end at 273, inside the paper, whose lower edge is 296; a seventh would end at 300 and overrun
// it.
constexpr float SETTINGS_TOP = 116, SETTINGS_PITCH = 27;
constexpr Vec2 SETTING_BUTTON{64, 22};
constexpr Rect2 SETTINGS_BACK{260, 302, 120, 26};
constexpr Vec2 LANGUAGE_AT{402, 302};
constexpr float LANGUAGE_WIDE = 138, LANGUAGE_WIDE_EN = 182;

}  // namespace

// Row order is screen order. Keys must stay unique, because a press acts on the first row with its
// key and node names are built from it. The Chinese texts are passed to the lookup along with
// their ids.
const std::array<main_layout::SettingRow, 6> main_layout::SETTINGS = {{
    {"music_on", &Sound::music_on, "G:src/ui/main:111:0", "音乐", "G:src/ui/main:112:0", "开", "G:src/ui/main:113:0",
     "关", "G:src/ui/main:114:0", "主界面、对战和结算的配乐。"},
    {"sfx_on", &Sound::sfx_on, "G:src/ui/main:111:1", "音效", "G:src/ui/main:112:1", "开", "G:src/ui/main:113:1", "关",
     "G:src/ui/main:114:1", "出牌、骰子、交锋和结算的声音。"},
    {"fast", &Sound::fast, "G:src/ui/main:111:2", "战斗演出", "G:src/ui/main:112:2", "加快", "G:src/ui/main:113:2",
     "常速", "G:src/ui/main:114:2", "骰子和交锋动画的快慢。演出中点一下也能加快。"},
    {"fullscreen", &Sound::fullscreen, "G:src/ui/main:111:3", "画面", "G:src/ui/main:112:3", "全屏",
     "G:src/ui/main:113:3", "窗口", "G:src/ui/main:114:3", "全屏时按整数倍放大，像素不糊。"},
    {"coach", &Sound::coach, "G:src/ui/main:111:4", "军师指点", "G:src/ui/main:112:4", "开", "G:src/ui/main:113:4",
     "关", "G:src/ui/main:114:4", "吴用讲解玩法：每样机制头一回碰上时说一句。"},
    {"motion", &Sound::motion, "G:src/ui/main:111:5", "动态背景", "G:src/ui/main:112:5", "开", "G:src/ui/main:113:5",
     "关", "G:src/ui/main:114:5", "主菜单背后的对局录像；关上是一张静画。"},
}};

void Main::show_settings() {
  Control* screen = _fresh("bg_title", 0.25f);
  screen->set_name("Settings");
  screen->set_tag_function("back", [this] { show_title(); });
  const bool english = GameText::is_english();
  UiKit::scroll(*screen, SETTINGS_SCROLL, GameText::lookup(MENU[3].id, MENU[3].caption));
  const Rect2 paper = english ? SETTINGS_PAPER_EN : SETTINGS_PAPER;
  UiKit::frame(*screen, paper, "paper")->set_name("Paper");
  UiKit::label(*screen, {paper.x, paper.y + 12, paper.w, 16},
               GameText::lookup("G:src/ui/main:110:1", "设置会记住，下次打开还是这样"), UiKit::INK_SOFT, HAlign::center,
               VAlign::center);

  // Caption, button and explanation columns.
  const float caption_x = paper.x + (english ? 16 : 16);
  const float caption_w = english ? 96 : 76;
  const float button_x = caption_x + caption_w + 4;
  const float text_x = button_x + SETTING_BUTTON.x + 12;
  const float text_w = paper.right() - 12 - text_x;
  float y = SETTINGS_TOP;
  const bool touch = MobileMode::enabled();
  for (const SettingRow& row : SETTINGS) {
    // Skipping before y advances closes the gap, so the rows below move up by one pitch.
    if (touch && row.key == "fullscreen") continue;
    // With no sound service every row reads as off, and _toggle_setting ignores the presses.
    const bool on = sound && sound->*row.member;
    UiKit::label(*screen, {caption_x, y, caption_w, SETTING_BUTTON.y}, GameText::lookup(row.caption_id, row.caption),
                 UiKit::INK, HAlign::left, VAlign::center)
        ->set_name("Caption_" + std::string(row.key));
    const std::string word = on ? GameText::lookup(row.on_id, row.on) : GameText::lookup(row.off_id, row.off);
    // The handler keeps its own copy of the key and finds the row again when pressed.
    const std::string key(row.key);
    Button* button = _button(
        *screen, {button_x, y, SETTING_BUTTON.x, SETTING_BUTTON.y}, word, [this, key] { _toggle_setting(key); },
        on ? "jade" : "grey");
    button->set_name("Setting_" + key);
    button->set_tag(MobilePointer::TOUCH_ROLE, "setting");
    std::string text = GameText::lookup(row.text_id, row.text);
    if (english) text = UiKit::wrap_lines(text, SETTING_WRAP_EN, true);
    UiKit::shown_label(*screen, {text_x, y, text_w + UiKit::HANG, SETTING_BUTTON.y}, text, UiKit::INK, HAlign::left,
                       VAlign::center)
        ->set_name("Explain_" + key);
    y += SETTINGS_PITCH;
  }

  _button(*screen, SETTINGS_BACK, GameText::lookup("G:src/ui/main:115:0", "回主菜单"), [this] {
    show_title();
  })->set_name("BackToTitle");
  // The switch exists only when translated text is available. It starts at 402, 22 to the right of
  // the back button's end at 380, and its wider English form ends at 584.
  if (GameText::available()) {
    const float wide = english ? LANGUAGE_WIDE_EN : LANGUAGE_WIDE;
    Button* language =
        _button(*screen, {LANGUAGE_AT.x, LANGUAGE_AT.y, wide, SETTINGS_BACK.h},
                GameText::lookup("G:src/ui/main:115:1", "中文 → English"), [this] { _toggle_language(); });
    language->set_name("LanguageSwitch");
    language->set_tooltip(GameText::input_text("G:src/ui/main:115:2", "F8 · 中文 / English"));
  }
}

void Main::_toggle_setting(std::string_view key) {
  if (!sound) return;
  for (const SettingRow& row : SETTINGS) {
    if (row.key != key) continue;
    // The member pointer lets one line serve all the rows. The flip comes before the save, so the
    // new value is what gets stored, and before the rebuild, so the button shows it. An unknown
    // key changes nothing.
    sound->*row.member = !(sound->*row.member);
    sound->save();
    show_settings();
    return;
  }
}

void Main::_toggle_language() {
  const std::string_view other = GameText::is_english() ? GameText::CHINESE : GameText::ENGLISH;
  // The choice has to be stored first: if that fails, the error is logged and the current screen
  // stays as it is.
  const LanguageError error = GameText::remember(other);
  if (error != LanguageError::ok) {
    Log::error("Language preference: " + std::string(language_error_text(error)));
    return;
  }
  // The tree hears of the change before this screen is rebuilt; without a tree the rebuild still
  // happens.
  if (SceneTree* now = tree()) now->notify_language_changed();
  show_settings();
}
