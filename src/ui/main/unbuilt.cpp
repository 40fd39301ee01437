// Plain stand-ins for the screens still to be built (hall, recruiting): each keeps to the campaign's
// own rules and the ways in and out that the other screens rely on, and draws no more than a heading, a few lines and
// buttons. Each is replaced whole by its own file once that screen is built.
#include <algorithm>

#include "core/campaign/campaign_texts.h"
#include "core/content/content.h"
#include "i18n/game_text.h"
#include "i18n/text_entry.h"
#include "platform/base/log.h"
#include "ui/main/main.h"
#include "ui/ui_kit.h"
#include "ui/widgets.h"

namespace {

std::string _hero_name(const std::string& hero_id) { return TextEntry::render(campaign_text::hero_name(hero_id)); }

}  // namespace

void Main::hall_from_title() {
  if (!campaign._take_save()) {
    show_title();
    return;
  }
  _hall_from_title = true;
  Control* screen = _fresh("bg_title", 0.4f);
  screen->set_name("Hall");
  screen->set_tag_function("back", [this] { show_title(); });
  _heading(*screen, MENU[2].caption);
  const std::vector<std::string> company = campaign.company();
  for (size_t i = 0; i < company.size() && i < 40; ++i) {
    const Rect2 rect(40 + static_cast<float>(i % 5) * 114, 50 + static_cast<float>(i / 5) * 30, 106, 24);
    const std::string id = company[i];
    _button(*screen, rect, _hero_name(id), [this, id] { (void)_open_sheet(id); })->set_name("Hero_" + id);
  }
  _button(*screen, {260, 316, 120, 26}, GameText::lookup("G:src/ui/main:115:0", "回主菜单"), [this] {
    show_title();
  })->set_name("BackToTitle");
}

void Main::show_recruit(const Market::RecruitDraw& /*drawn*/, int /*page*/) {}
