// The root screen's internals that the screen tests set up and read. The game reaches `Main`
// only through its public surface; tests write `MainTestAccess::campaign(main)`,
// `MainTestAccess::show_map(main)` and the like.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ui/main/main.h"

// A field of the root screen, by reference.
#define MAIN_TEST_FIELD(name)                         \
  static auto& name(Main& main) { return main.name; } \
  static const auto& name(const Main& main) { return main.name; }

// A call on the root screen, by the name of the member it calls.
#define MAIN_TEST_CALL(name)                               \
  template <class Root, class... Args>                     \
  static decltype(auto) name(Root& main, Args&&... args) { \
    return main.name(std::forward<Args>(args)...);         \
  }

struct MainTestAccess {
  static std::vector<std::string> place_lines(const std::string& path, int width) {
    return Main::place_lines(path, width);
  }
  MAIN_TEST_FIELD(_draw_drawn)
  MAIN_TEST_FIELD(_draw_queue)
  MAIN_TEST_FIELD(_draw_show)
  MAIN_TEST_FIELD(_draw_up)
  MAIN_TEST_FIELD(_hall_from_title)
  MAIN_TEST_FIELD(_hall_page)
  MAIN_TEST_FIELD(_hall_pick)
  MAIN_TEST_FIELD(_hall_word)
  MAIN_TEST_FIELD(_map_chapter)
  MAIN_TEST_FIELD(_muster_label)
  MAIN_TEST_FIELD(_muster_page)
  MAIN_TEST_FIELD(_recruit_pick)
  MAIN_TEST_FIELD(_smoke_exit)
  MAIN_TEST_FIELD(campaign)
  MAIN_TEST_FIELD(journal_folder)
  MAIN_TEST_FIELD(mobile_pointer)
  MAIN_TEST_FIELD(sound)

  MAIN_TEST_CALL(_after_draw)
  MAIN_TEST_CALL(_battle_finished)
  MAIN_TEST_CALL(_carry_treasure)
  MAIN_TEST_CALL(_drill_finished)
  MAIN_TEST_CALL(_mobile_confirm)
  MAIN_TEST_CALL(_muster_line)
  MAIN_TEST_CALL(_name_star)
  MAIN_TEST_CALL(_pick_stage)
  MAIN_TEST_CALL(_pick_ware)
  MAIN_TEST_CALL(_pick_word)
  MAIN_TEST_CALL(_sheet)
  MAIN_TEST_CALL(_show_came)
  MAIN_TEST_CALL(_star_clauses)
  MAIN_TEST_CALL(_star_sheet)
  MAIN_TEST_CALL(_start_self_check)
  MAIN_TEST_CALL(_toggle_hard)
  MAIN_TEST_CALL(_toggle_hero)
  MAIN_TEST_CALL(_turn_chapter)
  MAIN_TEST_CALL(load_game)
  MAIN_TEST_CALL(mobile_back)
  MAIN_TEST_CALL(show_demo_end)
  MAIN_TEST_CALL(show_draw)
  MAIN_TEST_CALL(show_hall)
  MAIN_TEST_CALL(show_map)
  MAIN_TEST_CALL(show_pack)
  MAIN_TEST_CALL(show_party)
  MAIN_TEST_CALL(show_recruit)
  MAIN_TEST_CALL(show_settings)
  MAIN_TEST_CALL(show_title)
  MAIN_TEST_CALL(show_wares)
  MAIN_TEST_CALL(star_lines)
  MAIN_TEST_CALL(start_battle)
  MAIN_TEST_CALL(start_drill)

  // The calls the tests give braced lists, which a forwarding template cannot take.
  static void show_draw(Main& main, const Market::RecruitDraw& drawn, bool then_sheet) {
    main.show_draw(drawn, then_sheet);
  }
  static void show_recruit(Main& main, const Market::RecruitDraw& drawn, int page) { main.show_recruit(drawn, page); }
  static void _show_came(Main& main, const std::vector<std::string>& came) { main._show_came(came); }
  static void _battle_finished(Main& main, bool won, const std::vector<std::string>& captured, const Json& reward) {
    main._battle_finished(won, captured, reward);
  }
  static void _drill_finished(Main& main, bool won, const std::vector<std::string>& captured, const Json& reward,
                              const std::string& lesson) {
    main._drill_finished(won, captured, reward, lesson);
  }

  static std::vector<Rect2> stage_plates(int stages) { return Main::stage_plates(stages); }
};

#undef MAIN_TEST_FIELD
#undef MAIN_TEST_CALL
