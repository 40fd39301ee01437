// The self-check ("--smoke"): a task of the root screen that checks the package, walks the screens,
// plays one whole battle without a player, prints one result line on the console and quits.
// Every lookup may fail: a missing screen, sheet or button is written down as a problem and what
// needs it is skipped, never touched. A frame passes after each screen change and each battle
// step, so queued frees happen and every screen is drawn once; the battle screen is held by a
// weak handle, since it is freed at the end of the frame in which it hands its battle back.
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/ai/ai.h"
#include "core/content/content.h"
#include "core/growth.h"
#include "core/market.h"
#include "i18n/game_text.h"
#include "platform/base/clock.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/rng.h"
#include "platform/base/text_util.h"
#include "platform/gfx/scene_tree.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/layout.h"
#include "ui/fx.h"
#include "ui/main/main.h"
#include "ui/main/main_layout.h"
#include "ui/sound.h"
#include "ui/ui_kit.h"
#include "vfx/vfx.h"

using namespace main_layout;

namespace {

constexpr int SMOKE_DEMO_SEED = 51;
constexpr int SMOKE_AI_SEED = 1;
constexpr int SMOKE_STEPS = 3000;
constexpr int SMOKE_PRESSES = 6;
constexpr double SMOKE_HOLD = 0.25;  // real seconds between the last line and the quit
// Pins the full edition's battle seed (the demo's is fixed), so a failed run can be replayed.
constexpr std::string_view SMOKE_SEED_VARIABLE = "CORVALEN_SMOKE_SEED";
constexpr std::array<std::string_view, 2> SMOKE_PARTY = {"wusong", "chaijin"};

constexpr size_t MIN_HEROES = 4, MIN_CARDS = 20, MIN_ENCOUNTERS = 4;
constexpr size_t MIN_TIPS = 10, MIN_STRIPS = 12, MIN_LOG_LINES = 10;
constexpr int64_t FRESH_SEEDS = 1000000007;

std::string _joined(const std::vector<std::string>& parts, std::string_view glue) {
  std::string out;
  for (const std::string& part : parts) {
    if (!out.empty()) out += glue;
    out += part;
  }
  return out;
}

// The pinned seed of the full edition, or none when the variable is unset or not a whole
// number of 0 or more.
std::optional<int64_t> _pinned_seed() {
  const char* text = std::getenv(std::string(SMOKE_SEED_VARIABLE).c_str());
  if (!text || !*text) return std::nullopt;
  const std::string_view digits(text);
  int64_t seed = -1;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
  if (error != std::errc() || end != digits.data() + digits.size() || seed < 0) {
    Log::error("smoke: " + std::string(SMOKE_SEED_VARIABLE) + " is not a seed: " + std::string(digits));
    return std::nullopt;
  }
  return seed;
}

bool _in_party(const std::vector<std::string>& party, std::string_view hero) {
  for (const std::string& id : party)
    if (id == hero) return true;
  return false;
}

}  // namespace

std::vector<std::string> Main::smoke_files() {
  auto named = [](std::string_view pattern, std::string_view name) {
    return format_text(pattern, {std::string(name)});
  };
  return {
      UiKit::portrait_path("luzhishen"), UiKit::portrait_path("wuyong"),
      named(BACKGROUNDS, "bg_title"),    named(battle_layout::CARD_ART, "huogong"),
      std::string(UiKit::DIE_PATH),      named(UiKit::UI, "panel_paper"),
      named(UiKit::UI, "button_jade"),   Sound::sfx_path("dice_roll"),
      Sound::sfx_path("clang"),          Sound::sfx_path("levelup"),
      Sound::music_path("battle"),       Fx::strip_path("px_parry"),
      Fx::strip_path("px_slash"),        Fx::strip_path("px_frost_mark"),
      Vfx::shader_path("flame"),         std::string(MOVIE),
  };
}

void Main::_start_self_check() {
  if (SceneTree* now = tree()) now->run_detached(*this, _self_check());
}

Task<> Main::_self_check() {
  SceneTree* now = tree();
  if (!now) co_return;
  std::vector<std::string>& problems = _smoke_problems;
  problems.clear();
  const bool demo = Content::demo_enabled();
  auto settle = [now] { return now->next_frame(); };

  // The data, the adviser's lines and the effect list, the font, the package.
  if (Content::heroes().size() < MIN_HEROES || Content::cards().size() < MIN_CARDS ||
      Content::encounters().size() < MIN_ENCOUNTERS)
    problems.emplace_back("data files did not load");
  if (Content::tutorial().tips.size() < MIN_TIPS || Fx::specs().size() < MIN_STRIPS)
    problems.emplace_back("the adviser's lines or the effect list did not load");
  if (!UiKit::theme().font) problems.emplace_back("font did not load");
  for (const std::string& path : smoke_files())
    if (!files::packaged_exists(path)) problems.push_back("missing in the package: " + path);

  // The screens before the battle.
  show_settings();
  co_await settle();
  show_party(false);
  co_await settle();
  for (std::string_view hero : SMOKE_PARTY) {
    if (_in_party(campaign.party, hero)) continue;
    _toggle_hero(std::string(hero));
    co_await settle();
  }
  if (demo) {
    campaign.node_index = Campaign::road_size() - 1;
    const std::vector<int64_t>& levels = Growth::thresholds();
    const int64_t top = levels.empty() ? 0 : levels.back();
    for (const std::string& hero : campaign.party) campaign.xp[hero] = top;
  }
  show_map();
  co_await settle();

  // The demo's recruiting sheet.
  if (demo) {
    show_recruit();
    co_await settle();
    Control* current = current_screen();
    Node* sheet = current ? current->find("Recruit", false) : nullptr;
    if (!sheet || Market::pool().size() != Content::demo().pool.size())
      problems.emplace_back("demo recruit page or pool is incomplete");
    if (auto* close = sheet ? sheet->find_as<Button>("Close") : nullptr) {
      (void)close->press();
      co_await settle();
    }
  }

  // The battle.
  const int64_t seed = demo ? SMOKE_DEMO_SEED : _pinned_seed().value_or(Clock::usec() % FRESH_SEEDS);
  Log::error("smoke: seed " + std::to_string(seed) + (demo ? ", demo edition" : ", full edition"));
  start_battle(seed);
  co_await settle();
  NodeRef<BattleScreen> board(_battle_screen());
  int turn = 0, winner = -1;
  bool won = false, left = false;
  if (BattleScreen* first = board.get(); first && first->ready()) {
    Rng ai(SMOKE_AI_SEED);
    first->end_turn();
    co_await settle();
    for (int step = 0; step < SMOKE_STEPS; ++step) {
      BattleScreen* screen = board.get();
      if (!screen || screen->engine().state().phase == "over") break;
      if (screen->engine().state().active == 0) {
        screen->issue_now(Ai::choose_in_turn(screen->engine(), "greedy", ai, screen->given_this_turn()));
      } else {
        screen->enemy_step();
      }
      co_await settle();
    }
  }
  BattleScreen* screen = board.get();
  if (!screen || screen->engine().state().phase != "over") {
    problems.emplace_back("the battle did not end");
  } else {
    const BattleState& state = screen->engine().state();
    turn = state.turn;
    winner = state.winner;
    won = winner == 0;
  }
  if (screen && screen->shown_log().size() < MIN_LOG_LINES) problems.emplace_back("no log lines were produced");
  if (screen && !screen->result_shown()) {
    problems.emplace_back("the result panel did not appear");
  } else if (screen) {
    for (int press = 0; press < SMOKE_PRESSES && !left; ++press) {
      BattleScreen* panels = board.get();
      if (!panels) break;
      if (panels->spoils_open()) {
        panels->take_spoil(0);
      } else {
        panels->result_pressed();
      }
      // Read while the handle lives: the hand-back frees the screen at the frame's end.
      if (BattleScreen* after = board.get()) left = after->left();
      co_await settle();
    }
    if (!left) {
      problems.emplace_back("the result panels could not be left");
    } else {
      if (campaign.renown <= 0) problems.emplace_back("the battle paid no renown");
      const auto xp = campaign.xp.find("luzhishen");
      if (won && Growth::level_for(xp == campaign.xp.end() ? 0 : xp->second) < 2)
        problems.emplace_back("a won battle did not raise anyone's level");
    }
  }

  // The demo's end, once the battle was handed back.
  if (demo && left) co_await _smoke_demo_end();

  const int code = problems.empty() ? 0 : 1;
  if (code == 0) {
    Log::console(format_text("SMOKE_OK battle ended at turn %d, winner %d, renown %d, silver %d",
                             {int64_t{turn}, int64_t{winner}, int64_t{campaign.renown}, int64_t{campaign.silver}}));
  } else {
    Log::console("SMOKE_FAIL " + _joined(problems, "; "));
  }
  Sound::music("");
  Audio::get().stop_all();
  co_await wait_seconds(*this, SMOKE_HOLD, TimerOptions{.real_time = true});
  _smoke_exit = code;
  _quit(code);
}

// Clicks through the draw shows to the demo's end and takes its button back to the map.
Task<> Main::_smoke_demo_end() {
  SceneTree* now = tree();
  if (!now) co_return;
  std::vector<std::string>& problems = _smoke_problems;
  auto settle = [now] { return now->next_frame(); };
  const size_t clicks = 2 * campaign.party.size() + 2;
  for (size_t click = 0; click < clicks; ++click) {
    Control* current = current_screen();
    if (!current || !current->find("DrawShow", false)) break;
    _draw_click();
    co_await settle();
  }
  Control* current = current_screen();
  const Label* title = current ? current->find_as<Label>("EndTitle") : nullptr;
  const std::string end_title = GameText::lookup("D:demo:end.title", Content::demo().end_title);
  if (!title || title->text() != end_title) {
    problems.emplace_back("last demo victory did not reach the ending");
  } else {
    Button* back = current->find_as<Button>("BackToMap");
    if (back) {
      (void)back->press();
      co_await settle();
    }
    Control* map = current_screen();
    if (!back || campaign.node_index != Campaign::road_size() || !map || map->find("NextChapter")) {
      problems.emplace_back("demo ending button did not return to the last map");
    } else {
      Log::console("SMOKE_DEMO_END " + Campaign::stage_at(Campaign::road_size() - 1) + " -> " + end_title + " -> map");
    }
  }
}
