// The title screen: where every run starts and a new game begins.
#include <algorithm>
#include <cstdlib>

#include "core/content/content.h"
#include "i18n/game_text.h"
#include "i18n/text_entry.h"
#include "platform/base/files.h"
#include "platform/gfx/color_rect.h"
#include "platform/gfx/video_player.h"
#include "ui/lantern.h"
#include "ui/main/main.h"
#include "ui/main/main_layout.h"
#include "ui/sound.h"
#include "ui/text_layout.h"
#include "ui/text_measure.h"
#include "ui/ui_kit.h"
#include "ui/widgets.h"

using namespace main_layout;

namespace {

// The menu rows, the text lines and the English scroll share the centre x 320: 252 + 136 / 2, 170
// + 300 / 2 and 181 + 278 / 2. Moving or widening one of them alone pulls it out of the column.
constexpr Rect2 MENU_FIRST{252, 144, 136, 26};
// Rows are 26 tall, so 6 units stay free between them. Row 4 runs from 144 + 4 * 32 = 272 to 298,
// just above GLOSS at 302; a sixth row would start at 304 and cover the gloss.
constexpr float MENU_PITCH = 32;
constexpr Rect2 GLOSS{170, 302, 300, 16};
constexpr Rect2 MOTTO{170, 114, 300, 16};
constexpr Rect2 FOOT{170, 340, 300, 16};
constexpr Rect2 TITLE_SCROLL_EN{181, 36, 278, 74};
constexpr Vec2 TITLE_SCROLL{220, 36};
constexpr float MOVIE_SHADE = 0.2f;
// The notice of a save set aside: a sheet of its words, the old file's place and one button.
constexpr std::string_view NOTICE = "SaveNotice";
constexpr float NOTICE_WIDE = 440;
constexpr int NOTICE_WRAP = 392;
constexpr float NOTICE_TOP = 48, NOTICE_LINE = 17, NOTICE_GAP = 8, NOTICE_FOOT = 14;
constexpr Vec2 NOTICE_BUTTON{120, 28};
struct LanternSpot {
  std::string_view name;
  Vec2 at;
  double swing, period, phase;
};
constexpr std::array<LanternSpot, 2> LANTERNS = {{
    {"LanternLeft", {14, 0}, 3.2, 3.7, 0.0},
    {"LanternRight", {570, 0}, 2.4, 4.6, 1.9},
}};

std::string _title() { return GameText::lookup("G:src/ui/main:100:0", "云旗照野"); }

}  // namespace

void Main::show_title() {
  _reset();
  Sound::music("title");
  Control* screen = _fresh("bg_title");
  screen->set_name("Title");
  // The movie goes in before the lanterns, the title and the menu, so that these later children
  // lie over it.
  _movie(*screen);
  // Without a sound object there is no motion setting to read, and the lanterns hang still. _movie
  // applies the same test.
  const bool still = !sound || !sound->motion;
  for (const LanternSpot& spot : LANTERNS)
    Lantern::hang(*screen, spot.at, spot.swing, spot.period, spot.phase, still)->set_name(std::string(spot.name));

  if (GameText::is_english()) {
    UiKit::picture(*screen, TITLE_SCROLL_EN, UiKit::ui("scroll_title"));
    const Rect2 paper = TITLE_SCROLL_EN;
    // The strip for the words is 36 tall and starts 19 down, which centres it in the 74 of the
    // paper: 19 + 36 + 19.
    UiKit::big(*screen, {paper.x, paper.y + 19, paper.w, 36}, _title(), UiKit::CINNABAR, 2)->set_name("TitleText");
  } else {
    UiKit::scroll(*screen, TITLE_SCROLL, _title(), GameText::lookup("G:src/ui/main:100:1:fmt", "CORVALEN"));
  }
  UiKit::outline(*UiKit::label(*screen, MOTTO, GameText::lookup("G:src/ui/main:101:0", "八方共域，异姓一家。"),
                               UiKit::TEXT, HAlign::center, VAlign::center));

  // An empty result stands for no save. It turns off the rows marked needs_save and makes rows 1
  // and 2 say that there is no progress yet.
  const Json saved = campaign._read_save();
  const bool has_save = !saved.empty();
  Label* gloss = UiKit::shown_label(*screen, GLOSS, "", UiKit::GOLD, HAlign::center, VAlign::center);
  gloss->set_name("MenuMeaning");
  UiKit::outline(*gloss);
  _gloss = gloss;
  // The hover handlers hold this reference instead of the raw pointer, so an event that comes
  // after the label is gone finds null and does nothing.
  NodeRef<Label> gloss_ref(gloss);

  const std::string no_save = GameText::lookup("G:src/ui/main:104:0", "还没有进度");
  // Meanings and actions go by row index, so a change to the order of MENU needs the same change
  // in the two overrides and in the switch. An index of 4 or more quits.
  for (size_t i = 0; i < MENU.size(); ++i) {
    const MenuRow& row = MENU[i];
    std::string meaning = GameText::lookup(row.gloss_id, row.gloss);
    if (i == 1)
      meaning = has_save ? GameText::format_id("G:src/ui/main:104:1", "载入进度：已到第 %d 关",
                                               {int64_t{Campaign::saved_stage_number(saved)}})
                         : no_save;
    if (i == 2)
      meaning = has_save ? GameText::format_id("G:src/ui/main:104:2", "聚义厅：入伙的好汉 %d 位",
                                               {int64_t{Campaign::saved_company_size(saved)}})
                         : no_save;
    std::function<void()> action;
    switch (i) {
      case 0:
        action = [this] { show_party(false); };
        break;
      case 1:
        // The save may have gone since the title read it.
        action = [this] {
          if (!load_game()) show_title();
        };
        break;
      case 2:
        action = [this] { hall_from_title(); };
        break;
      case 3:
        action = [this] { show_settings(); };
        break;
      default:
        action = [this] { _quit(); };
        break;
    }
    const bool enabled = !row.needs_save || has_save;
    const Rect2 rect = MENU_FIRST.moved({0, MENU_PITCH * static_cast<float>(i)});
    Button* button = _button(*screen, rect, GameText::lookup(row.id, row.caption), std::move(action),
                             i == 0 ? "red" : "jade", enabled);
    button->set_name("Menu_" + std::to_string(i));
    // A disabled row still explains itself when the pointer rests on it.
    button->mouse_entered.connect(*button, [gloss_ref, meaning] {
      if (Label* g = gloss_ref.get()) g->set_text(meaning);
    });
    // Leaving clears the gloss only while it still shows this row's words. If the next row's enter
    // event came first, its different text stays.
    button->mouse_exited.connect(*button, [gloss_ref, meaning] {
      if (Label* g = gloss_ref.get(); g && g->text() == meaning) g->set_text("");
    });
  }

  const std::string version = Content::release().version.empty() ? "?" : Content::release().version;
  // The demo tag brings its own trailing space, so the format has none before the v: version 1.2
  // ends in "试玩版 v1.2" for the demo and in "v1.2" otherwise.
  const std::string foot = GameText::format_id(
      "G:src/ui/main:105:0:fmt", "%s · %sv%s",
      {GameText::lookup("G:src/ui/main:105:1", "梁山泊书坊 制"),
       Content::demo_enabled() ? GameText::lookup("G:src/ui/main:105:2", "试玩版 ") : std::string(), version});
  UiKit::outline(*UiKit::shown_label(*screen, FOOT, foot, UiKit::DIM, HAlign::center, VAlign::center)).set_name("Foot");

  // A save set aside is told once, over the menu, until the player closes the notice.
  if (!campaign.save_notice.is_null()) {
    _save_notice(TextEntry::render(campaign.save_notice), campaign.save_kept_at);
    // Clearing the notice keeps the next show_title from raising it again; the path goes with it
    // because it belongs to the same message.
    campaign.save_notice = nullptr;
    campaign.save_kept_at.clear();
  }
}

// Splits a path into lines no wider than width, as far as single characters allow. There is at
// least one line in the result, so an empty path gives one empty line.
std::vector<std::string> Main::place_lines(const std::string& path, int width) {
  std::string shown = path;
  const char* home = std::getenv("HOME");
  // The closing slash keeps a HOME of /home/a from matching /home/ab/save, while /home/a/x/save
  // becomes ~/x/save. An unset or empty HOME leaves the path as it is.
  const std::string prefix = home && *home ? std::string(home) + "/" : std::string();
  if (!prefix.empty() && prefix != "/" && shown.starts_with(prefix)) shown = "~/" + shown.substr(prefix.size());
  // Runs that end at a "/" stay whole while they fit; a longer run is cut where it must be.
  std::vector<std::string> lines(1);
  auto fits = [width](const std::string& text) { return UiKit::text_width(text) <= width; };
  size_t start = 0;
  while (start < shown.size()) {
    const size_t slash = shown.find('/', start);
    const size_t end = slash == std::string::npos ? shown.size() : slash + 1;
    const std::string run = shown.substr(start, end - start);
    start = end;
    // The test for a non-empty line keeps a run that is too long for any line from leaving a blank
    // one before it. The loop below then cuts that run.
    if (!fits(lines.back() + run) && !lines.back().empty()) lines.emplace_back();
    for (char c : run) {
      if (!lines.back().empty() && !fits(lines.back() + c)) lines.emplace_back();
      lines.back() += c;
    }
  }
  return lines;
}

// The height is added up before the sheet is made, and y later walks down through the same parts.
// One line of words and two of path give 48 + 17 + 8 + 34 + 8 + 28 + 14 = 157, with the button at
// 115. A new part has to enter both sums.
void Main::_save_notice(const std::string& said, const std::string& kept_at) {
  const std::string words = UiKit::wrap_lines(said, NOTICE_WRAP, true);
  const float word_lines = 1 + static_cast<float>(std::count(words.begin(), words.end(), '\n'));
  const std::vector<std::string> place =
      kept_at.empty() ? std::vector<std::string>{} : place_lines(kept_at, NOTICE_WRAP);
  const float place_lines_tall = NOTICE_LINE * static_cast<float>(place.size());
  const float tall = NOTICE_TOP + NOTICE_LINE * word_lines + NOTICE_GAP + place_lines_tall + NOTICE_GAP +
                     NOTICE_BUTTON.y + NOTICE_FOOT;
  auto [layer, frame] = _sheet(NOTICE, GameText::lookup("G:src/ui/main:106:0", "存档读不出来"), NOTICE_WIDE, tall);
  if (!layer) return;
  const float left = frame.x + (NOTICE_WIDE - static_cast<float>(NOTICE_WRAP)) / 2;
  float y = frame.y + NOTICE_TOP;
  UiKit::shown_label(*layer, {left, y, static_cast<float>(NOTICE_WRAP), NOTICE_LINE * word_lines + 1}, words,
                     UiKit::INK)
      ->set_name("NoticeWords");
  y += NOTICE_LINE * word_lines + NOTICE_GAP;
  if (!place.empty()) {
    std::string joined;
    for (const std::string& line : place) joined += (joined.empty() ? "" : "\n") + line;
    UiKit::shown_label(*layer, {left, y, static_cast<float>(NOTICE_WRAP), place_lines_tall + 1}, joined,
                       UiKit::CINNABAR)
        ->set_name("NoticePlace");
    y += place_lines_tall;
  }
  y += NOTICE_GAP;
  // The button is a child of the sheet it closes, so the sheet is queued for deletion and not
  // destroyed inside its own press handler.
  NodeRef<Control> sheet(layer);
  _button(*layer, {frame.x + (NOTICE_WIDE - NOTICE_BUTTON.x) / 2, y, NOTICE_BUTTON.x, NOTICE_BUTTON.y},
          GameText::lookup("G:src/ui/main:106:1", "知道了"),
          [sheet] {
            if (Control* s = sheet.get()) s->queue_free();
          })
      ->set_name("Close");
}

void Main::_movie(Control& screen) {
  if (!sound || !sound->motion || !files::packaged_exists(MOVIE)) return;
  auto* movie = screen.make_child<VideoPlayer>();
  movie->set_name("TitleMovie");
  movie->set_rect({0, 0, UiKit::CANVAS_WIDTH, UiKit::CANVAS_HEIGHT});
  // The shade hides with the movie when it cannot play.
  auto* shade = movie->make_child<ColorRect>("MovieShade", Color(0, 0, 0, MOVIE_SHADE));
  shade->set_rect({0, 0, UiKit::CANVAS_WIDTH, UiKit::CANVAS_HEIGHT});
  // The shade covers the whole canvas, so it must let the pointer through to what lies under it.
  shade->set_mouse_filter(MouseFilter::ignore);
  (void)movie->load(files::package_path(MOVIE));
}
