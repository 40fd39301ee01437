// The hall and the recruiting sheet drawn offscreen for a person to look at, with a few things
// checked: nothing of the paper or the sheet past its frame.
#include <gtest/gtest.h>

#include "main_shot_fixture.h"
#include "main_test_access.h"
#include "platform/base/text_util.h"
#include "platform/gfx/scroll_box.h"
#include "ui/main/main_layout.h"
#include "ui/text_measure.h"
#include "ui/ui_kit.h"

namespace {

namespace fs = std::filesystem;

class HallShot : public MainShotTest {
 protected:
  // The party is set after the launch, because the campaign belongs to the main object the launch
  // creates. Call this before touching the campaign.
  Main& start() {
    launch();
    const auto& roster = Content::player_setup().roster;
    MainTestAccess::campaign(*main).party = {roster[0], roster[1], roster[2]};
    return *main;
  }
  // Every label under the node lies inside the rectangle (canvas coordinates).
  void inside(Node& node, const Rect2& frame, const std::string& what) {
    // Walks the tree with its own stack and reports each label that fails, so one run lists all
    // the misfits.
    std::vector<Node*> todo{&node};
    while (!todo.empty()) {
      Node* n = todo.back();
      todo.pop_back();
      // Children are queued before the label test below, so labels under a plain container or an
      // empty label are still reached.
      for (int i = 0; i < n->child_count(); ++i) todo.push_back(n->child(i));
      auto* label = dynamic_cast<Label*>(n);
      if (!label || label->text().empty() || !label->is_visible_in_tree()) continue;
      const Rect2 at = label->global_rect();
      EXPECT_TRUE(frame.encloses(at)) << what << ": " << label->text() << " at " << at.x << "," << at.y << " " << at.w
                                      << "x" << at.h;
      // No line is cut by its own label.
      for (const std::string& line : split_lines(label->text()))
        EXPECT_LE(UiKit::text_width(line), static_cast<int>(at.w) + 1) << what << ": " << line;
    }
  }
};

TEST_F(HallShot, TheHallOfTenWithAThreeStarHerosLockedRowPicked) {
  // english() sets this same override later, so the two pictures differ in language and not in
  // features.
  process::set_features_override(std::vector<std::string>{"editor"});
  GameText::reset();
  start();
  // Two recruits beyond the roster bring the company to ten.
  MainTestAccess::campaign(*main).recruited = {"linchong", "shijin"};
  MainTestAccess::campaign(*main).xp["wusong"] = 260;
  MainTestAccess::campaign(*main).renown = 90;
  MainTestAccess::show_hall(*main, false, "wusong");
  // Row 2 is the one that opens at four stars, so it is locked for a hero of three.
  MainTestAccess::_pick_word(*main, 2);
  run(0.3);
  shot("hall");
  // In Chinese a hero of five rows fits the paper: nothing scrolls, nothing passes its edge.
  EXPECT_EQ(screen().find("HallDetailsScroll"), nullptr);
  Node* page = screen().find("HallPaper");
  ASSERT_NE(page, nullptr);
  inside(*page, main_layout::HALL_INFO, "paper");
  EXPECT_NE(screen().find("Word_4"), nullptr);

  package.kit.english();
  // The hall is built again because labels already made keep their Chinese text. The English rows
  // are taller than the paper, so here a scroll box is expected.
  MainTestAccess::show_hall(*main, false, "wusong");
  MainTestAccess::_pick_word(*main, 2);
  run(0.3);
  shot("hall-en");
  EXPECT_NE(screen().find_as<ScrollBox>("HallDetailsScroll"), nullptr);
}

TEST_F(HallShot, PageOneOfSeventeenWithAPickAndAnOutcome) {
  edit_data(package.kit.package / "pool_data", "market.json", [](Json& market) {
    Json& list = market["recruit"]["pool"];
    // Keeps the first 17 heroes, enough for two pages. The pool must hold at least 17, or the
    // iterator would pass its end.
    list.erase(list.begin() + 17, list.end());
  });
  process::set_features_override(std::vector<std::string>{"editor"});
  GameText::reset();

  start();
  MainTestAccess::campaign(*main).recruited = {"linchong", "zhangshun", "huarong"};
  MainTestAccess::campaign(*main).stars["linchong"] = 4;
  MainTestAccess::campaign(*main).renown = 200;
  MainTestAccess::campaign(*main).rights_used = 1;
  MainTestAccess::campaign(*main).silver = 180;
  MainTestAccess::show_map(*main);
  // The pick and the hero of the outcome are different people, so the picture shows both marks at
  // once.
  MainTestAccess::_recruit_pick(*main) = "linchong";
  MainTestAccess::show_recruit(*main, {"zhangshun", "star", 4, 0}, -1);
  run(0.3);
  shot("recruit");
  Control* sheet = screen().find_as<Control>("Recruit", false);
  ASSERT_NE(sheet, nullptr);
  const Rect2 frame = sheet->find_as<Control>("Paper")->global_rect();
  // The paper's lower edge may not pass 356, whichever language fills it.
  EXPECT_LE(frame.bottom(), 356.0f);
  inside(*sheet, frame, "sheet");

  package.kit.english();
  MainTestAccess::show_recruit(*main, {"zhangshun", "star", 4, 0}, -1);
  run(0.3);
  shot("recruit-en");
  // Showing the sheet again builds a new one, so the earlier pointer must not be used for the
  // English measurements.
  sheet = screen().find_as<Control>("Recruit", false);
  const Rect2 frame_en = sheet->find_as<Control>("Paper")->global_rect();
  EXPECT_LE(frame_en.bottom(), 356.0f);
  // Longer English text makes the paper taller, so its top edge is checked here too.
  EXPECT_GE(frame_en.y, 4.0f);
  inside(*sheet, frame_en, "sheet in English");
}

}  // namespace
