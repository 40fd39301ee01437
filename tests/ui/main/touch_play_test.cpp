// Touch play on the assembled game: the root screen in touch mode with its touch layer, and a
// finger fed as the platform sends it (SDL finger events through the input mapper) over the
// real screens and their pointer filters: the title, the muster, the map, the hall, the
// settings and a battle of the road.
#include <SDL_events.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "i18n/game_text.h"
#include "i18n/mobile_mode.h"
#include "main_fixture.h"
#include "main_test_access.h"
#include "platform/base/clock.h"
#include "platform/base/process.h"
#include "platform/gfx/input.h"
#include "platform/gfx/label.h"
#include "platform/gfx/scroll_box.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/mobile_pointer.h"
#include "ui/sound.h"

namespace {

std::atomic<int64_t> clock_usec{1'000'000};

class TouchPlay : public MainTest {
 protected:
  void SetUp() override {
    MainTest::SetUp();
    process::set_args(std::vector<std::string>{"--mobile-controls"});
    MobileMode::reset();
    ASSERT_TRUE(MobileMode::enabled());
    fingers.set_window_size({640, 360});
    // No device to ask which fingers are down.
    fingers.set_finger_lister([](int64_t) { return std::optional<std::vector<int64_t>>(); });
    clock_usec = 1'000'000;
    Clock::set_fake([] { return clock_usec.load(); });
  }
  void TearDown() override {
    Clock::set_fake({});
    MainTest::TearDown();
  }

  // ---- the finger --------------------------------------------------------------------------
  void send(const SDL_Event& event) {
    for (InputEvent& mapped : fingers.map_all(event, seconds)) tree->dispatch(mapped);
  }
  static SDL_Event finger(Uint32 type, Vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.x = at.x / 640;
    e.tfinger.y = at.y / 360;
    return e;
  }
  void down(Vec2 at) { send(finger(SDL_FINGERDOWN, at)); }
  void slide(Vec2 at) { send(finger(SDL_FINGERMOTION, at)); }
  void up(Vec2 at) { send(finger(SDL_FINGERUP, at)); }
  // A second apart from the last touch, so that no two taps make a double tap.
  void pause() {
    seconds += 1;
    clock_usec += 1'000'000;
  }
  void tap(Vec2 at) {
    pause();
    down(at);
    up(at);
    frame();
  }
  void double_tap(Vec2 at) {
    pause();
    down(at);
    up(at);
    seconds += 0.1;
    down(at);
    up(at);
    frame();
  }
  // Down, held past the hold time, up.
  void hold(Vec2 at) {
    pause();
    down(at);
    frame(MobilePointer::HOLD_SECONDS + 0.05);
    up(at);
    frame();
  }
  void drag(Vec2 from, Vec2 to) {
    pause();
    down(from);
    for (int step = 1; step <= 4; ++step) slide(from + (to - from) * (static_cast<float>(step) / 4));
    up(to);
    frame();
  }

  // ---- the screens -------------------------------------------------------------------------
  Control* control(std::string_view name) const { return screen().find_as<Control>(name); }
  Vec2 centre(std::string_view name) const {
    const Control* c = control(name);
    EXPECT_NE(c, nullptr) << name;
    return c ? c->global_rect().center() : Vec2{-100, -100};
  }
  void tap(std::string_view name) { tap(centre(name)); }
  BattleScreen* board() const {
    if (screen().child_count() == 0) return nullptr;
    return dynamic_cast<BattleScreen*>(screen().child(0));
  }
  // A battle of the road's first stage at a pinned seed, the adviser off, at the opening hand.
  BattleScreen& battle_start(std::vector<std::string> party = {"luzhishen", "wusong", "chaijin"}) {
    start();
    MainTestAccess::sound(*main)->coach = false;
    MainTestAccess::campaign(*main).party = std::move(party);
    MainTestAccess::start_battle(*main, 5);
    frame();
    BattleScreen* b = board();
    EXPECT_NE(b, nullptr);
    settle();
    EXPECT_EQ(b->engine().state().phase, "mulligan");
    return *b;
  }
  // The same on the player's first turn: the opening hand kept and the challenge passed, by taps.
  BattleScreen& battle_turn(std::vector<std::string> party = {"luzhishen", "wusong", "chaijin"}) {
    BattleScreen& b = battle_start(std::move(party));
    tap("EndTurn");  // keeps the hand
    // The challenge: passed, and the enemy's declined.
    for (int round = 0; round < 4 && b.engine().state().phase == "parley"; ++round) {
      until([&] {
        return b.engine().state().active == 0 && !BattleScreenTestAccess::busy(b) &&
               !BattleScreenTestAccess::_playing(b);
      });
      if (b.engine().state().phase != "parley") break;
      tap(control("Parley_pass") ? "Parley_pass" : "Parley_decline");
    }
    until([&] {
      return b.engine().state().phase == "main" && b.engine().state().active == 0 && !BattleScreenTestAccess::busy(b) &&
             !BattleScreenTestAccess::_playing(b);
    });
    return b;
  }
  // Frames until the test holds (at most a minute of game time).
  void until(const std::function<bool()>& done) {
    for (int i = 0; i < 1200 && !done(); ++i) frame(0.05);
    EXPECT_TRUE(done());
  }
  void settle() {
    until([this] {
      return !board() || (!BattleScreenTestAccess::_playing(*board()) && !BattleScreenTestAccess::busy(*board()));
    });
  }
  // A point of the board area where the finger finds nothing but the ground.
  Vec2 ground() const {
    for (float y = 40; y < 330; y += 10)
      for (float x = 190; x < 450; x += 10)
        if (MainTestAccess::mobile_pointer(*main)->target_at({x, y}) == &screen()) return {x, y};
    ADD_FAILURE() << "no bare ground on the board";
    return {};
  }
  std::string unit_of(int uid) const { return "Unit_" + std::to_string(uid); }
  static const UnitRecord* hero_on_board(const BattleScreen& b, const std::string& id) {
    for (const auto& [uid, unit] : b.engine().state().units)
      if (unit.side == 0 && unit.id == id && unit.row != "reserve") return &unit;
    return nullptr;
  }
  // Edits the engine's state as a battle would have left it, and redraws.
  void edit(BattleScreen& b, const std::function<void(BattleState&)>& change) {
    BattleState state = b.engine().snapshot();
    change(state);
    BattleScreenTestAccess::battle(b).restore(state);
    BattleScreenTestAccess::_refresh(b);
    frame();
  }
  // The language of the run, in a build that offers English.
  static void language(bool english) {
    process::set_features_override(std::vector<std::string>{"editor"});
    GameText::reset();
    ASSERT_EQ(GameText::remember(english ? GameText::ENGLISH : GameText::CHINESE), LanguageError::ok);
    GameText::reset();
    ASSERT_EQ(GameText::is_english(), english);
  }
  void back() {
    tree->dispatch(InputEvent::app_request(AppRequest::back));
    frame();
  }

  InputMapper fingers;
  double seconds = 100;
};

TEST_F(TouchPlay, FromTheTitleToABattleByTaps) {
  start();
  ASSERT_NE(MainTestAccess::mobile_pointer(*main), nullptr);
  tap("Menu_0");
  ASSERT_EQ(screen().name(), "NewParty");
  const auto& roster = Content::player_setup().roster;
  for (size_t i = 0; i < roster.size() && !MainTestAccess::campaign(*main).party_ready(); ++i) tap("Hero_" + roster[i]);
  EXPECT_TRUE(MainTestAccess::campaign(*main).party_ready());
  tap("Depart");
  ASSERT_EQ(screen().name(), "Map");
  tap("Stage_0");
  ASSERT_EQ(screen().name(), "Battle");
  ASSERT_NE(board(), nullptr);
  EXPECT_EQ(BattleScreenTestAccess::encounter_id(*board()), Campaign::stage_at(0));
}

TEST_F(TouchPlay, ATapOnTheGroundCancelsTheSelection) {
  BattleScreen& b = battle_turn();
  const UnitRecord* leader = b.engine().leader_unit(0);
  ASSERT_NE(leader, nullptr);
  tap(unit_of(leader->uid));
  ASSERT_EQ(BattleScreenTestAccess::pending(b).kind, "unit");
  EXPECT_EQ(BattleScreenTestAccess::pending(b).unit, leader->uid);
  tap(ground());
  EXPECT_TRUE(BattleScreenTestAccess::pending(b).empty());
  EXPECT_TRUE(BattleScreenTestAccess::ask(b).empty());
}

TEST_F(TouchPlay, HoldsInspectAPieceAndAHero) {
  BattleScreen& b = battle_turn();
  // A piece: its info in the box, and nothing selected.
  const UnitRecord* foe = b.engine().leader_unit(1);
  ASSERT_NE(foe, nullptr);
  hold(centre(unit_of(foe->uid)));
  const Label* name = b.find_as<Label>("InfoName");
  ASSERT_NE(name, nullptr);
  EXPECT_NE(name->text().find(foe->name), std::string::npos) << name->text();
  EXPECT_TRUE(BattleScreenTestAccess::pending(b).empty());
  EXPECT_EQ(b.find("HeroSheet"), nullptr);

  // A hero's face on the map: his sheet, with the click of every button that opens one.
  MainTestAccess::show_map(*main);
  frame();
  const std::string head = "Head_" + MainTestAccess::campaign(*main).party.back();
  ASSERT_NE(control(head), nullptr);
  const int64_t before = Clock::msec();
  hold(centre(head));
  EXPECT_NE(screen().find("HeroSheet"), nullptr);
  EXPECT_GT(MainTestAccess::sound(*main)->started_at("click").value_or(0), before);
}

TEST_F(TouchPlay, DragsDeployAHeroAndPlayACard) {
  BattleScreen& b = battle_turn();
  const auto is_troop = [](const CardInstance& card) {
    const CardDef* def = Content::cards().find(card.id);
    return def && def->unit;
  };
  edit(b, [&](BattleState& st) {
    st.sides[0].command = 8;
    // A troop card in the hand, whatever the draw brought: one from the deck takes a card's place.
    std::vector<CardInstance>& hand = st.sides[0].hand;
    std::vector<CardInstance>& deck = st.sides[0].deck;
    if (std::none_of(hand.begin(), hand.end(), is_troop)) {
      auto from_deck = std::find_if(deck.begin(), deck.end(), is_troop);
      ASSERT_NE(from_deck, deck.end()) << "no troop card in the deck";
      ASSERT_FALSE(hand.empty());
      std::swap(hand.front(), *from_deck);
    }
  });
  drag(centre("Seat_wusong"), centre("Slot_0_front_1"));
  settle();
  const UnitRecord* wusong = hero_on_board(b, "wusong");
  ASSERT_NE(wusong, nullptr);
  EXPECT_EQ(wusong->row, "front");
  EXPECT_EQ(wusong->col, 1);

  // A troop card from the hand onto an empty post.
  std::optional<CardInstance> troop;
  for (const CardInstance& card : b.engine().side(0).hand)
    if (is_troop(card)) troop = card;
  ASSERT_TRUE(troop.has_value());
  const std::size_t units = b.engine().state().units.size();
  std::string post;
  for (const Command& option : b.engine().legal_commands())
    if (json::str(option, "kind") == "play" && json::integer(option, "card") == troop->uid && option.contains("row"))
      post = "Slot_0_" + json::str(option, "row") + "_" + std::to_string(json::integer(option, "col"));
  ASSERT_FALSE(post.empty());
  drag(centre("Card_" + std::to_string(troop->uid)), centre(post));
  settle();
  EXPECT_EQ(b.engine().state().units.size(), units + 1);
  for (const CardInstance& card : b.engine().side(0).hand) EXPECT_NE(card.uid, troop->uid) << "still in the hand";
  EXPECT_TRUE(BattleScreenTestAccess::drag(b).empty());
}

TEST_F(TouchPlay, ADoubleTapUsesAPieceOnItself) {
  BattleScreen& b = battle_turn({"luzhishen", "wusong", "andaoquan"});
  edit(b, [](BattleState& st) { st.sides[0].command = 8; });
  drag(centre("Seat_andaoquan"), centre("Slot_0_back_1"));
  settle();
  const UnitRecord* doctor = hero_on_board(b, "andaoquan");
  ASSERT_NE(doctor, nullptr);
  const int uid = doctor->uid;
  // Hurt and ready to act.
  edit(b, [uid](BattleState& st) {
    UnitRecord& unit = st.units.at(uid);
    unit.hp = unit.max_hp - 8;
    unit.acted = false;
    unit.fresh = false;
  });
  const int hurt = b.engine().find_unit(uid)->hp;
  double_tap(centre(unit_of(uid)));
  settle();
  EXPECT_GT(b.engine().find_unit(uid)->hp, hurt) << BattleScreenTestAccess::hint_text(b);
  EXPECT_TRUE(b.engine().find_unit(uid)->acted);
}

TEST_F(TouchPlay, TheBackActionClosesASheetThenAsksToLeave) {
  BattleScreen& b = battle_turn();
  hold(centre("Seat_wusong"));
  ASSERT_NE(b.find("SheetButton"), nullptr);
  tap("SheetButton");
  ASSERT_NE(b.find("HeroSheet"), nullptr);
  back();
  EXPECT_EQ(b.find("HeroSheet"), nullptr);
  EXPECT_EQ(screen().find("MobileConfirm"), nullptr);
  tap(ground());
  ASSERT_TRUE(BattleScreenTestAccess::pending(b).empty());
  back();
  ASSERT_NE(screen().find("MobileConfirm"), nullptr);
  EXPECT_EQ(screen().name(), "Battle");
  // "Stay" closes the question and the battle goes on.
  tap("Stay");
  EXPECT_EQ(screen().find("MobileConfirm"), nullptr);
  EXPECT_EQ(board(), &b);
}

TEST_F(TouchPlay, ATouchCutByLosingTheFocusIsCancelled) {
  BattleScreen& b = battle_turn();
  edit(b, [](BattleState& st) { st.sides[0].command = 8; });
  const Vec2 seat = centre("Seat_wusong"), post = centre("Slot_0_front_1");
  pause();
  down(seat);
  slide(seat + Vec2{0, -20});
  slide(post);
  ASSERT_FALSE(BattleScreenTestAccess::drag(b).empty());
  SDL_Event away{};
  away.type = SDL_WINDOWEVENT;
  away.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  send(away);
  EXPECT_TRUE(BattleScreenTestAccess::drag(b).empty());
  EXPECT_TRUE(BattleScreenTestAccess::pending(b).empty());
  EXPECT_EQ(MainTestAccess::mobile_pointer(*main)->finger(), MobilePointer::IDLE);
  // The finger's late release drops nothing.
  up(post);
  settle();
  EXPECT_EQ(hero_on_board(b, "wusong"), nullptr);
}

// In English the hall's page of words is a scroll box (in Chinese only a page that overflows, and
// none of the shipped heroes' does).
TEST_F(TouchPlay, AWordRowInTheHallsScrollBoxTakesATapAndADragScrollsIt) {
  language(true);
  start();
  MainTestAccess::campaign(*main).recruited = {"luzhishen", "linchong", "songjiang"};
  MainTestAccess::show_map(*main);
  frame();
  tap("HallDoor");
  ASSERT_EQ(screen().name(), "Hall");
  tap("Seat_luzhishen");
  ScrollBox* box = screen().find_as<ScrollBox>("HallDetailsScroll");
  ASSERT_NE(box, nullptr);
  ASSERT_GT(box->max_scroll(), 0);
  ASSERT_EQ(MainTestAccess::_hall_word(*main), 0);
  // A tap on a row picks it (the hall is built again).
  const Control* row = control("Word_1");
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(box->global_rect().contains(row->global_rect().center())) << "the row is in view";
  tap(row->global_rect().center());
  EXPECT_EQ(MainTestAccess::_hall_word(*main), 1);
  // A drag that starts on a row scrolls the page one to one and picks nothing.
  box = screen().find_as<ScrollBox>("HallDetailsScroll");
  ASSERT_NE(box, nullptr);
  box->set_scroll(0);
  frame();
  const Vec2 from = control("Word_0")->global_rect().center();
  drag(from, from - Vec2{0, 12});
  EXPECT_EQ(box->scroll(), std::min(12, box->max_scroll()));
  EXPECT_EQ(MainTestAccess::_hall_word(*main), 1);
}

TEST_F(TouchPlay, TheLanguageButtonsTipSpeaksOfATap) {
  for (const bool in_english : {false, true}) {
    SCOPED_TRACE(in_english ? "English" : "Chinese");
    language(in_english);
    start();
    tap("Menu_3");
    ASSERT_EQ(screen().name(), "Settings");
    const Control* language = control("LanguageSwitch");
    ASSERT_NE(language, nullptr);
    hold(language->global_rect().center());
    const Control* tip = screen().find_as<Control>("InspectionTip");
    ASSERT_NE(tip, nullptr);
    std::string text;
    for (const auto& child : tip->children())
      if (const auto* label = dynamic_cast<const Label*>(child.get())) text += label->text();
    EXPECT_EQ(text, in_english ? "Tap to switch · zh-CN / English" : "轻点切换 · 中文 / English");
    // Over the button when there is room, else under it, never on it.
    const Rect2 at = tip->global_rect(), over = language->global_rect();
    EXPECT_TRUE(at.bottom() <= over.y || at.y >= over.bottom()) << at.y << " " << over.y;
  }
}

TEST_F(TouchPlay, TheBoardsHintsSpeakOfTaps) {
  struct Case {
    bool english;
    std::string mulligan, deploy;
  };
  const Case cases[] = {
      {false, "轻点要换掉的手牌，再点「擂鼓开战」", "武松：轻点一个空阵位上阵"},
      {true, "Tap the cards you want to swap, then tap \"Sound the Drums\"", "Wu Song: tap an empty post to deploy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english ? "English" : "Chinese");
    language(c.english);
    EXPECT_EQ(BattleScreenTestAccess::hint_text(battle_start()), c.mulligan);
    BattleScreen& b = battle_turn();
    tap("Seat_wusong");
    EXPECT_EQ(BattleScreenTestAccess::hint_text(b), c.deploy);
  }
}

}  // namespace
