// The road map drawn offscreen in both languages for a person to look at, with a few pixels
// checked.
#include <gtest/gtest.h>

#include <sstream>

#include "core/campaign/campaign_texts.h"
#include "i18n/text_entry.h"
#include "main_shot_fixture.h"
#include "main_test_access.h"
#include "ui/text_layout.h"
#include "ui/text_measure.h"
#include "ui/ui_kit.h"

namespace {

class MapShot : public MainShotTest {
 protected:
  // The map of a campaign one stage down the road, hard on, with a visitor seated and two notes.
  Control& show() {
    launch();
    Campaign& c = MainTestAccess::campaign(*main);
    c.party = {"wusong", "chaijin"};
    c.node_index = 1;
    c.hard = true;
    c.renown = 35;
    c.silver = 71;
    c.xp = {{"wusong", 160}, {"chaijin", 40}};
    c.recruited = {"luzhishen"};
    using campaign_text::note;
    c._append_note(TextEntry::sentences(
        Json::array({note(campaign_text::WIN,
                          Json::array({"", campaign_text::stage_name("taohuacun"), note(campaign_text::PLAIN_WIN)})),
                     note(campaign_text::PAY, Json::array({30, 60, 100, ""}))})));
    c._append_note(note(campaign_text::CAME, Json::array({campaign_text::hero_name("luzhishen")})));
    MainTestAccess::show_map(*main);
    for (int i = 0; i < 3; ++i) tree->advance(1.0 / 30);
    return *main->current_screen();
  }
};

TEST_F(MapShot, ClearedCurrentAndUnreachedStagesAGuestTwoNotesHardOn) {
  process::set_features_override(std::vector<std::string>{"editor"});
  GameText::reset();
  for (const bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "Chinese");
    if (english) package.kit.english();
    Control& screen = show();
    ASSERT_NE(screen.find("Guest_shijin"), nullptr);
    const Image img = shot(english ? "map-en" : "map");
    // The gold outline of the current stage, on its plate's top edge.
    const Rect2 current = screen.find_as<Control>("Stage_1")->rect();
    const Rgb8 mark = rgb8(img.pixel(int(current.x + current.w / 2), int(current.y)));
    EXPECT_GT(mark.r, 200) << mark;
    EXPECT_GT(mark.g, 150) << mark;
    // The unreached stage's thumbnail is grey: its channels stay close.
    const Control* thumb = screen.find("Stage_2")->find_as<Control>("Thumb");
    ASSERT_NE(thumb, nullptr);
    const Rect2 grey = thumb->global_rect();
    int spread = 0;
    for (int x = int(grey.x) + 4; x < int(grey.right()) - 4; x += 9) {
      const Rgb8 p = rgb8(img.pixel(x, int(grey.y + grey.h / 2)));
      spread = std::max(spread, std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}));
    }
    EXPECT_LT(spread, 40);
    // The notes strip is paper.
    const Rect2 notes = screen.find_as<Control>("Behind")->rect();
    EXPECT_GT(rgb8(img.pixel(int(notes.x + 30), int(notes.y + notes.h / 2))).r, 150);
    tree.reset();
  }
}

// The last chapter has five stages: its plates narrow and their words wrap, in both languages.
TEST_F(MapShot, FiveStagesInBothLanguages) {
  process::set_features_override(std::vector<std::string>{"editor"});
  GameText::reset();
  for (const bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "Chinese");
    if (english) package.kit.english();
    show();
    const int last = int(Content::road().size()) - 1;
    MainTestAccess::campaign(*main).node_index = *Campaign::chapter_start(last) + 2;
    MainTestAccess::show_map(*main);
    for (int i = 0; i < 3; ++i) tree->advance(1.0 / 30);
    Control& screen = *main->current_screen();
    const Image img = shot(english ? "map-five-en" : "map-five");
    (void)img;
    for (int k = 0; k < 5; ++k) {
      const auto* plate = screen.find_as<Control>("Stage_" + std::to_string(*Campaign::chapter_start(last) + k));
      ASSERT_NE(plate, nullptr);
      EXPECT_LE(plate->rect().right(), 616);
      // Every row of words stays inside its plate.
      for (const auto& child : plate->children())
        if (auto* label = dynamic_cast<Label*>(child.get())) {
          SCOPED_TRACE(label->text());
          EXPECT_LE(label->rect().bottom(), plate->rect().h);
          std::stringstream rows(label->text());
          for (std::string row; std::getline(rows, row);)
            EXPECT_LE(UiKit::text_width(row), plate->rect().w - 8 + UiKit::HANG);
        }
    }
    tree.reset();
  }
}

}  // namespace
