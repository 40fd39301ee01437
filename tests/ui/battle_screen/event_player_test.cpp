// The event player: every kind of event ends, shows something or (the quiet kinds) nothing at
// all, at the pace of the setting and the rush; instant batches never suspend; shows never touch
// the engine; what follows a strike; the great impact; leaving mid-show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/battle/battle_events.h"
#include "platform/base/log.h"
#include "show_scene.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/battle_screen/layout.h"
#include "ui/cut_in.h"

namespace {

// Builds the dice object that attack, save and duel events carry. With no list given the value is
// the single roll, so roll(12) gives rolls [12], value 12 and mode plain; a list of two or more
// makes the mode advantage.
Json roll(int value, std::vector<int> rolls = {}) {
  if (rolls.empty()) rolls = {value};
  return Json{{"rolls", rolls}, {"value", value}, {"mode", rolls.size() > 1 ? "advantage" : "plain"}};
}

// Supplies the events that the tests below feed to the player. The cast method picks uids from the
// tokens now on the screen, and rows fills one event of each catalogued kind with them, so a cast
// must be taken from the same screen that plays the events.
class EventPlayerTest : public ShowTest {
 protected:
  // The units the rows act on.
  struct Cast {
    // Zero means that no such unit was found, which is why the first test asserts that the five
    // uids are nonzero before using them.
    int ours = 0, theirs = 0, our_leader = 0, their_leader = 0, mate = 0;
  };
  // Prefers a hero on each side and falls back to whatever unit is drawn there. The mate is the
  // last living side 0 token met that is not ours, so it can also be the leader.
  Cast cast(BattleScreen& screen) {
    Cast c;
    c.ours = drawn(screen, 0, "hero") ? drawn(screen, 0, "hero") : drawn(screen, 0);
    c.theirs = drawn(screen, 1, "hero") ? drawn(screen, 1, "hero") : drawn(screen, 1);
    c.our_leader = drawn(screen, 0, "leader");
    c.their_leader = drawn(screen, 1, "leader");
    // The token is checked for life first, because the map can still hold references to freed
    // nodes. The engine is asked for the unit's side only after that.
    for (const auto& [uid, node] : BattleScreenTestAccess::_unit_nodes(screen))
      if (node.alive() && uid != c.ours && screen.engine().find_unit(uid)->side == 0) c.mate = uid;
    return c;
  }

  // One minimal event of every kind, in the catalogue's order.
  std::vector<BattleEvent> rows(const Cast& c) {
    const int a = c.ours, b = c.theirs;
    // The table is looked up by kind, so the order of its rows does not matter; the order of the
    // result comes from the loop over EVENT_KINDS below.
    const std::map<std::string, Json> keys = {
        {"initiative", {{"totals", {10, 8}}, {"first", 0}}},
        {"draw", {{"side", 0}, {"uid", 1}, {"card", "soldier"}}},
        {"burn", {{"side", 0}, {"card", "soldier"}}},
        {"mulligan", {{"count", 1}}},
        {"relic", {{"side", 0}, {"card", "x"}}},
        {"parley", {{"side", 0}, {"step", "call"}}},
        {"challenge", {{"side", 1}, {"names", {"甲", "乙"}}}},
        {"pass", {{"side", 0}}},
        {"accept", {{"side", 0}, {"name", "甲"}}},
        {"decline", {{"side", 0}, {"name", "甲"}}},
        {"morale", {{"side", 0}, {"change", 1}, {"value", 1}}},
        {"turn_start", {{"side", 0}, {"turn", 1}}},
        {"stalled", {{"side", 1}}},
        {"turn_end", {{"side", 0}}},
        {"retreat", {{"side", 1}, {"unit", c.their_leader}, {"turns", 2}}},
        {"retreat_tick", {{"side", 1}, {"turns", 1}}},
        {"fled", {{"side", 1}, {"unit", c.their_leader}}},
        {"defeat", {{"unit", b}, {"side", 1}, {"captured", false}}},
        {"wrath", {{"side", 0}, {"value", 1}}},
        {"line_broken", {{"side", 1}}},
        {"leader_free", {{"side", 1}, {"unit", c.their_leader}}},
        {"guards_lost", {{"side", 0}, {"change", -1}}},
        {"over", {{"winner", 0}, {"reason", "target_defeated"}}},
        {"deploy", {{"side", 0}, {"unit", a}}},
        {"play", {{"side", 1}, {"uid", 0}, {"card", "arrows"}, {"target", a}, {"row", ""}, {"col", -1}}},
        {"equip", {{"unit", a}, {"card", "banner"}, {"boosted", true}}},
        {"ambush_set", {{"side", 1}}},
        {"ambush", {{"side", 1}, {"card", "trap"}, {"unit", a}}},
        {"ambush_revealed", {{"side", 1}, {"card", "trap"}}},
        {"scout", {{"unit", a}, {"found", true}}},
        {"skill", {{"unit", a}, {"name", "技"}, {"kind", "support"}, {"target", 0}}},
        {"mended", {{"side", 0}, {"hero", "lin"}}},
        {"command_gain", {{"side", 0}, {"amount", 1}}},
        {"stall", {{"side", 1}}},
        {"pilfer", {{"side", 0}, {"card", ""}}},
        {"refresh", {{"unit", a}}},
        {"all_out", {{"step", "ready"}, {"side", 0}, {"unit", c.our_leader}}},
        {"move", {{"unit", a}}},
        {"seated", {{"side", 0}, {"unit", c.our_leader}}},
        {"sortie", {{"side", 0}, {"unit", a}}},
        {"guard", {{"unit", c.mate}, {"target", a}}},
        {"guard_redirect", {{"from", a}, {"to", c.mate}, {"camp", true}}},
        {"attack",
         {{"unit", a}, {"target", b}, {"roll", roll(12)}, {"bonus", 2}, {"total", 14}, {"ac", 12}, {"tier", "hit"}}},
        {"counter", {{"unit", b}, {"target", a}, {"tier", "graze"}}},
        {"reflect", {{"unit", b}, {"to", a}, {"amount", 1}}},
        {"fate_used", {{"unit", a}}},
        {"combo", {{"unit", b}, {"name", "连环"}}},
        {"unite", {{"unit", a}, {"with", {c.mate}}, {"target", b}, {"name", "合"}, {"kinds", {"fire", "poison"}}}},
        {"damage", {{"unit", b}, {"amount", 2}, {"hp", 5}, {"why", "attack"}}},
        {"immune", {{"unit", a}}},
        {"shield", {{"unit", a}}},
        {"camp_ward", {{"unit", a}, {"side", 0}, {"share", 0.5}}},
        {"share", {{"unit", a}, {"guards", {c.mate}}}},
        {"rescue", {{"unit", a}, {"saved", c.mate}}},
        {"stood_fast", {{"unit", a}}},
        {"last_stand", {{"unit", a}}},
        {"relic_ward", {{"side", 0}, {"unit", a}}},
        {"heal", {{"unit", a}, {"amount", 2}, {"hp", 5}}},
        {"posture", {{"unit", a}, {"loss", 1}}},
        {"break", {{"unit", b}, {"tamed", true}}},
        {"recover", {{"unit", a}}},
        {"momentum", {{"unit", a}, {"value", 1}, {"full", 3}}},
        {"status", {{"unit", b}, {"name", "frozen"}}},
        {"status_end", {{"unit", a}, {"name", "poisoned"}, {"cured", true}}},
        {"ward", {{"unit", a}}},
        {"save", {{"unit", b}, {"ability", "con"}, {"roll", roll(9)}, {"total", 11}, {"dc", 12}, {"passed", false}}},
        {"buff", {{"unit", a}, {"stat", "ac"}, {"amount", 1}}},
        {"buff_used", {{"unit", a}, {"name", "酒"}}},
        {"duel_start", {{"challenger", a}, {"defender", b}, {"leader", false}}},
        {"duel_round", {{"round", 1}, {"rolls", {roll(12), roll(7)}}, {"totals", {14, 8}}, {"winner", 0}}},
        {"duel_end", {{"result", "challenger"}, {"captured", true}}},
        {"star", {{"side", 0}, {"kind", "fire"}}},
        {"fate_call", {{"side", 0}, {"left", 1}}},
        {"seven", {{"side", 0}, {"unit", c.our_leader}, {"name", "七星"}}},
    };
    std::vector<BattleEvent> out;
    // A kind added to the catalogue without a row fails here by name. An event with no keys is
    // still pushed for it, so the result keeps one entry per kind and the other rows are still
    // tested.
    for (std::string_view kind : EVENT_KINDS) {
      auto it = keys.find(std::string(kind));
      EXPECT_NE(it, keys.end()) << "no row for " << kind;
      out.push_back(make_event(kind, it == keys.end() ? Json::object() : it->second));
    }
    return out;
  }
};

// The quiet kinds, and the two whose shows belong to the seven-star strip.
const std::vector<std::string> QUIET = {"ambush_revealed", "burn",       "draw",     "initiative",
                                        "relic",           "relic_ward", "turn_end", "sortie"};
// These two are held to neither rule in the first test: they must end in time, but they need not
// be silent and need not show anything on this screen.
const std::vector<std::string> STRIP_SHOWS = {"star", "seven"};

bool listed(const std::vector<std::string>& list, const std::string& kind) {
  return std::find(list.begin(), list.end(), kind) != list.end();
}

// Plays the rows one by one on a freshly drawn board and looks for three signs of a show: a sound,
// a new node on the effects layer, or a rebuilt board. A quiet kind must give none of them, and
// other kinds outside the strip must give at least one.
TEST_F(EventPlayerTest, EveryKindEndsAndShowsSomethingUnlessItIsQuiet) {
  BattleScreen& screen = shown();
  const Cast c = cast(screen);
  ASSERT_TRUE(c.ours && c.theirs && c.our_leader && c.their_leader && c.mate);
  // The engine state and the state of the AI's random generator are both kept, because a show that
  // drew a random number would change later enemy choices without touching the battle state.
  const BattleState before = screen.engine().snapshot();
  const uint64_t ai_state = BattleScreenTestAccess::rng(screen).state();
  for (const BattleEvent& event : rows(cast(screen))) {
    const std::string kind = json::str(event, "e");
    SCOPED_TRACE(kind);
    BattleScreenTestAccess::_refresh(screen);
    frame(2.0);  // earlier shows are over
    // Reading the sounds also empties the record, so what is heard after the play belongs to this
    // event alone.
    heard(screen);
    const int fx_before = BattleScreenTestAccess::_fx(screen)->child_count();
    // A redraw replaces the children of the layer, so this reference going dead during the play
    // shows that the board was rebuilt, even if nothing sounded or was added to the effects.
    NodeRef<Node> board_child = BattleScreenTestAccess::_layer(screen)->child(0);
    const double took = play(screen, event);
    EXPECT_TRUE(finished);
    EXPECT_LT(took, 6.0);
    const bool sounded = !heard(screen).empty();
    // The peak count is compared, not the count at the end, because an effect may already be gone
    // when its event finishes.
    const bool drew = peak_fx > fx_before;
    const bool redrawn = !board_child.alive();
    if (listed(QUIET, kind)) {
      EXPECT_LT(took, 0.01) << "quiet kinds end at once";
      EXPECT_FALSE(sounded || drew || redrawn);
    } else if (!listed(STRIP_SHOWS, kind)) {
      EXPECT_TRUE(sounded || drew || redrawn) << "a shown kind acts";
    }
  }
  EXPECT_EQ(screen.engine().state(), before) << "shows never touch the engine";
  EXPECT_EQ(BattleScreenTestAccess::rng(screen).state(), ai_state);
}

// Goes through the catalogue twice, first with empty events and then with uids and a card that
// match nothing. Each event must still run to its end, so the player has to cope with missing keys
// and with lookups that find no unit.
TEST_F(EventPlayerTest, EventsWithoutTheirKeysOrWithUnknownUidsStillEnd) {
  BattleScreen& screen = shown();
  const BattleState before = screen.engine().snapshot();
  for (const bool unknown : {false, true}) {
    for (std::string_view kind : EVENT_KINDS) {
      SCOPED_TRACE(std::string(kind) + (unknown ? " of unknown uids" : " without keys"));
      Json keys = Json::object();
      // The dice are broken on purpose too: one duel roll is an empty object, the other has an
      // empty list of rolls, and the single roll has two dice but no value.
      if (unknown)
        keys = Json{{"unit", 424242},
                    {"target", 434343},
                    {"to", 444444},
                    {"card", "no_such_card"},
                    {"rolls", {Json::object(), {{"rolls", Json::array()}}}},
                    {"roll", {{"rolls", {3, 4}}}},
                    {"challenger", 454545},
                    {"defender", 464646},
                    {"leader", true},
                    {"winner", 1},
                    {"with", {474747, 484848}}};
      BattleScreenTestAccess::_refresh(screen);
      play(screen, make_event(kind, keys));
      EXPECT_TRUE(finished);
    }
  }
  EXPECT_EQ(screen.engine().state(), before) << "nothing reached the engine";
}

TEST_F(EventPlayerTest, AKindOutsideTheCatalogueLogsItsNameAndReturns) {
  BattleScreen& screen = shown();
  std::vector<std::string> lines;
  // The callback writes into the local vector by reference, so it must be taken off again before
  // the test returns. It is removed right after the play, which also keeps later log lines out of
  // the count.
  Log::set_capture([&](Log::Channel, std::string_view line) { lines.emplace_back(line); });
  const double took = play(screen, Json{{"e", "juggle"}});
  Log::set_capture({});
  EXPECT_TRUE(finished);
  EXPECT_LT(took, 0.01);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("juggle"), std::string::npos);
}

// Times each row on three screens and divides the length at pace 1.0 by the other paces. An event
// of 1.2 seconds must take 0.75 at pace 1.6 and 0.25 at pace 4.8, so a wait that ignores the pace
// shows up as too long.
TEST_F(EventPlayerTest, EveryLengthIsTheLengthAtPaceOneOverThePace) {
  // Each row timed at pace 1.0, 1.6 and rushed (4.8); the break's hit-stop is real time, apart.
  struct Pace {
    bool fast, rush;
    double pace;
  };
  // The rush multiplies the fast pace by three, 1.6 × 3 = 4.8, so the third row needs both flags.
  const Pace paces[] = {{false, false, 1.0}, {true, false, 1.6}, {true, true, 4.8}};
  std::map<std::string, std::vector<double>> lengths;
  for (const Pace& p : paces) {
    BattleScreen& screen = shown();
    fast(p.fast);
    ASSERT_DOUBLE_EQ(Sound::speed(), p.fast ? 1.6 : 1.0);
    for (const BattleEvent& event : rows(cast(screen))) {
      const std::string kind = json::str(event, "e");
      if (kind == "break") continue;
      BattleScreenTestAccess::_refresh(screen);
      frame(2.0);
      BattleScreenTestAccess::_rush(screen) = p.rush;
      // Steps of 1/480 second, about 2 ms, keep the rounding to whole frames well below the 25 ms
      // tolerance used in the comparison.
      lengths[kind].push_back(play(screen, event, 12, 1.0 / 480));
    }
    // The screen is taken out before the next pace starts, so that two screens never run in the
    // tree at once and the timings stay apart.
    tree->root().remove_child(screen);
  }
  for (const auto& [kind, took] : lengths) {
    SCOPED_TRACE(kind);
    // Each pace must have added one length, as the indices below pair a length with its pace by
    // position.
    ASSERT_EQ(took.size(), 3u);
    for (size_t i = 1; i < 3; ++i) EXPECT_NEAR(took[i], took[0] / paces[i].pace, 0.025) << paces[i].pace;
  }
}

// Sends one event of each kind through the player as a single batch. No frame is run between the
// call and the check, so the task can be done only if no event in the batch waited.
TEST_F(EventPlayerTest, AnInstantBatchNeverSuspendsAndDrawsNoShow) {
  BattleScreen& screen = shown();
  BattleScreenTestAccess::instant(screen) = true;
  std::vector<BattleEvent> batch = rows(cast(screen));
  Task<> shown_batch = BattleScreenTestAccess::_present(screen, batch);
  EXPECT_TRUE(shown_batch.done());
  EXPECT_EQ(BattleScreenTestAccess::_fx(screen)->child_count(), 0);
  EXPECT_FALSE(BattleScreenTestAccess::_playing(screen));
}

// Plays the events of a case in order but judges only the last one, since its sounds and floated
// numbers depend on what came before it. A loss right after its strike is silent, while a camp
// ward in between makes the loss sound a hit of its own.
TEST_F(EventPlayerTest, WhatFollowsAStrike) {
  BattleScreen& screen = shown();
  const Cast c = cast(screen);
  const Json strike{{"e", "attack"}, {"unit", c.ours}, {"target", c.theirs}, {"roll", roll(12)}, {"bonus", 2},
                    {"total", 14},   {"ac", 12},       {"tier", "hit"},      {"relation", 1},    {"element", "fire"}};
  const Json hurt{{"e", "damage"}, {"unit", c.theirs}, {"amount", 3}, {"hp", 40}, {"why", "attack"}, {"relation", 1}};
  // Copies the plain strike and changes only its reason, so that a difference between the two
  // cases comes from the card and not from other keys.
  const Json card_strike = [&] {
    Json e = strike;
    e["why"] = "card";
    return e;
  }();
  const Json card_hurt = [&] {
    Json e = hurt;
    e["why"] = "card";
    return e;
  }();
  const Json ward{{"e", "camp_ward"}, {"unit", c.theirs}, {"side", 1}, {"share", 0.25}};
  // This loss also follows a strike, but its reason is the poison, so it must keep its own look
  // and not be taken for the blow's damage.
  const Json tick{{"e", "damage"}, {"unit", c.theirs}, {"amount", 1}, {"hp", 39}, {"why", "poisoned"}, {"relation", 1}};
  const Json heal_none{{"e", "heal"}, {"unit", c.ours}, {"amount", 0}, {"hp", 4}};
  struct Case {
    const char* name;
    std::vector<Json> events;
    std::vector<std::string> cast_fx;  // "" for no cast, else the card look
    // The expected values describe the last event alone; the sounds of the ones before it are
    // dropped before it plays.
    bool hit_sound;                    // of the last event
    double hit_pitch;
    bool poison_look;
  };
  const Case cases[] = {
      {"strike then damage", {strike, hurt}, {}, false, 0, false},
      {"strike, camp ward, damage", {strike, ward, hurt}, {}, true, 1.1, false},
      {"strike then poison tick", {strike, tick}, {}, false, 0, true},
      {"card strike then damage", {card_strike, card_hurt}, {"snow"}, false, 0, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BattleScreenTestAccess::_refresh(screen);
    frame(2.0);
    if (!k.cast_fx.empty())
      BattleScreenTestAccess::_cast(screen) = Json{{"kind", "ranged"}, {"fx", k.cast_fx[0]}, {"side", 0}};
    // Stops one short of the end, so the last event is left for the measured play below.
    for (size_t i = 0; i + 1 < k.events.size(); ++i) play(screen, k.events[i]);
    heard(screen);
    play(screen, k.events.back());
    // Reads the record directly and leaves it in place, because the pitch of the hit is still
    // looked up afterwards. It is cleared by hand at the end of the case.
    const std::vector<std::string> last = [&] {
      std::vector<std::string> names;
      for (const auto& [n, p] : BattleScreenTestAccess::_heard(screen)) names.push_back(n);
      return names;
    }();
    EXPECT_EQ(has(last, "hit"), k.hit_sound);
    if (k.hit_sound) {
      EXPECT_DOUBLE_EQ(pitch_of(screen, "hit"), k.hit_pitch);
    }
    EXPECT_EQ(has(last, "poison"), k.poison_look);
    EXPECT_FALSE(has(last, "freeze")) << "no second look of the card";
    // The whole set is compared, so an additional word floated beside the number fails as well.
    // The poison tick has an amount of 1 and floats -1; the other cases lose 3 and float -3.
    EXPECT_EQ(floated, (std::set<std::string>{json::str(k.events.back(), "why") == "poisoned" ? "-1" : "-3"}))
        << "the floated loss alone, no relation words";
    BattleScreenTestAccess::_heard(screen).clear();
    // The card is taken away again, or the next case would be played as part of its cast.
    BattleScreenTestAccess::_cast(screen) = Json::object();
  }
  // A heal of nothing shows nothing and does not wait.
  BattleScreenTestAccess::_refresh(screen);
  frame(2.0);
  const int fx_before = BattleScreenTestAccess::_fx(screen)->child_count();
  EXPECT_LT(play(screen, heal_none), 0.01);
  EXPECT_EQ(BattleScreenTestAccess::_fx(screen)->child_count(), fx_before);
}

// Plays a loss and a heal with and without the great flag on the current cast, and reads the scale
// of the number that floats. It is 2 in an ordinary batch and 3 in a great one, and both signs
// must follow the same rule.
TEST_F(EventPlayerTest, LossesAndHealsFloatThreeTimesAsLargeInAGreatBatch) {
  BattleScreen& screen = shown();
  const Cast c = cast(screen);
  const Json hurt{{"e", "damage"}, {"unit", c.theirs}, {"amount", 3}, {"hp", 4}, {"why", "seven"}};
  const Json mend{{"e", "heal"}, {"unit", c.ours}, {"amount", 2}, {"hp", 9}};
  for (const bool great : {false, true}) {
    SCOPED_TRACE(great);
    for (const Json& event : {hurt, mend}) {
      BattleScreenTestAccess::_refresh(screen);
      frame(2.0);
      BattleScreenTestAccess::_cast(screen) = great ? Json{{"great", true}} : Json::object();
      play(screen, event);
      Label* number = nullptr;
      // Numbers of earlier rounds can still be children while they wait for deletion, so these are
      // skipped. The cast to Label relies on nodes named Floater being labels.
      for (Node* f : BattleScreenTestAccess::_fx(screen)->children_named("Floater")) {
        auto* label = static_cast<Label*>(f);
        if (!f->is_queued_for_deletion() && (label->text() == "-3" || label->text() == "+2")) number = label;
      }
      ASSERT_NE(number, nullptr);
      EXPECT_FLOAT_EQ(number->scale().x, great ? 3.0f : 2.0f);
    }
  }
}

// Runs the impact over frames that hold living tokens, over frames whose tokens are being freed,
// and over no frames. The veil and the slash must come in the first two cases, so gone units do
// not cancel the show, while an empty list gives neither.
TEST_F(EventPlayerTest, TheGreatImpactStrikesWhatIsDrawnInItsFrames) {
  BattleScreen& screen = shown();
  const Cast c = cast(screen);
  // Taken as a copy, so the cases share the same user whatever the redraws between them do.
  const UnitRecord user = *screen.engine().find_unit(c.ours);
  const Rect2 foe = BattleScreenTestAccess::_rect_of(screen, c.theirs);
  // A unit long gone whose last rect lies inside the frames too.
  BattleScreenTestAccess::_unit_rects(screen)[777777] = foe;
  BattleScreenTestAccess::_unit_sides(screen)[777777] = 1;
  struct Case {
    const char* name;
    std::vector<AreaFrame> frames;
    bool drawn_gone;  // the struck tokens are freed first
    bool veil;
  };
  const Case cases[] = {
      {"live units in the frames", {{foe.grown(4), WHITE}}, false, true},
      {"only gone units: the frames themselves", {{foe.grown(4), WHITE}}, true, true},
      {"no frames", {}, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BattleScreenTestAccess::_refresh(screen);
    frame(2.0);
    // Frees the tokens of side 1 just before the impact starts, so that the frames have no living
    // target left. The redraw at the start of the next case brings them back.
    if (k.drawn_gone)
      for (auto& [uid, node] : BattleScreenTestAccess::_unit_nodes(screen))
        if (BattleScreenTestAccess::_unit_sides(screen)[uid] == 1) node->queue_free();
    heard(screen);
    bool over = false;
    // The lambda captures nothing and takes its data as parameters. Parameters are kept in the
    // coroutine's own frame, while captures would live in the lambda object, which is gone once
    // this statement ends. The screen and the flag are passed by reference and must outlive the
    // routine.
    tree->run_detached(screen, [](BattleScreen& s, UnitRecord u, std::vector<AreaFrame> f, bool& done) -> Task<> {
      const Json move{{"element", "metal"}, {"kind", "melee"}};
      Task<> impact = BattleScreenTestAccess::_great_impact(s, std::move(u), move, std::move(f));
      co_await impact;
      done = true;
    }(screen, user, k.frames, over));
    // Checked before any frame has run, so the veil must be up by the time the routine first
    // suspends.
    EXPECT_EQ(BattleScreenTestAccess::_glow_layer(screen)->find("GreatVeil") != nullptr, k.veil);
    // Gives the impact at most 600 / 120 = 5 seconds, so a routine that never ends fails the test
    // and does not hang it.
    for (int i = 0; i < 600 && !over; ++i) frame(1.0 / 120);
    EXPECT_TRUE(over);
    const std::vector<std::string> sounds = heard(screen);
    EXPECT_EQ(has(sounds, "slash"), k.veil);
  }
  EXPECT_EQ(BattleScreenTestAccess::_uid_at(screen, foe), c.theirs)
      << "a live token is preferred to a gone unit at the same rect";
}

// Measures the time from the start of a joint attack to its first whoosh. With two partners a
// cut-in comes first and its length is divided by the pace; with one partner there is no cut-in
// and the strike sounds before a single frame has passed.
TEST_F(EventPlayerTest, AJointAttackStartsItsStrikesWhenTheCutInEnds) {
  struct Case {
    int partners;
    bool fast, rush;
    double cut;  // real seconds before the first partner strikes
  };
  const Case cases[] = {
      {2, true, false, CutIn::SECONDS / 1.6}, {2, true, true, CutIn::SECONDS / 4.8}, {1, false, false, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.partners * 10 + k.rush);
    BattleScreen& screen = shown("camp3");
    fast(k.fast);
    BattleScreenTestAccess::_rush(screen) = k.rush;
    std::vector<int> ours;
    for (const auto& [uid, node] : BattleScreenTestAccess::_unit_nodes(screen))
      if (node.alive() && screen.engine().find_unit(uid)->side == 0) ours.push_back(uid);
    // The attacker is the first unit and the partners are the next one or two, so up to three
    // living tokens of side 0 are needed.
    ASSERT_GE(ours.size(), 3u);
    Json with = Json::array();
    for (int i = 0; i < k.partners; ++i) with.push_back(ours[static_cast<size_t>(i) + 1]);
    const Json unite{{"e", "unite"},   {"unit", ours[0]},
                     {"with", with},   {"target", drawn(screen, 1)},
                     {"name", "合击"}, {"kinds", {"fire", "metal", "water"}}};
    bool over = false;
    tree->run_detached(screen, [](BattleScreen& s, Json e, bool& done) -> Task<> {
      co_await BattleScreenTestAccess::_play_event(s, e);
      done = true;
    }(screen, unite, over));
    // The cut-in is looked for by name and then by type, so the check does not depend on how the
    // node is named. It must already be there before the first frame.
    EXPECT_EQ(
        BattleScreenTestAccess::_fx(screen)->find("CutIn") != nullptr ||
            [&] {
              for (const auto& child : BattleScreenTestAccess::_fx(screen)->children())
                if (dynamic_cast<CutIn*>(child.get())) return true;
              return false;
            }(),
        k.partners == 2);
    double spent = 0;
    const double step = 1.0 / 480;
    while (!has(heard(screen), k.partners == 2 ? "whoosh" : "whoosh") && spent < 4) {
      frame(step);
      spent += step;
      // Gives up soon after the expected moment. The time then differs from the expected cut by
      // more than 0.01, so a late or missing strike fails below without waiting out the full 4
      // seconds.
      if (spent > k.cut + 0.05) break;
    }
    EXPECT_NEAR(spent, k.cut, 0.01) << "the first partner lunges right after the cut-in";
    // The rest of the attack gets up to 2000 / 480 seconds, a little over 4, to come to its end.
    for (int i = 0; i < 2000 && !over; ++i) frame(step);
    EXPECT_TRUE(over);
    tree->root().remove_child(screen);
  }
}

// With no token there is no earlier gauge to compare with, so the gain is shown as +1 even though
// the event carries the value 3. The value also equals the full mark, so the sound and the words
// for a full gauge must still come.
TEST_F(EventPlayerTest, MomentumOfAUnitWithoutATokenGainsOneAndStillShowsTheFullGauge) {
  BattleScreen& screen = shown();
  const int gone = 888888;
  // The remembered rect gives the floated words a place, as no token is there to supply one.
  BattleScreenTestAccess::_unit_rects(screen)[gone] = Rect2(186, 106, 88, 50);
  const double took = play(screen, Json{{"e", "momentum"}, {"unit", gone}, {"value", 3}, {"full", 3}});
  EXPECT_TRUE(has(heard(screen), "charged"));
  EXPECT_GE(took, 0.74);
  EXPECT_TRUE(floated.count("气势 +1"));
  EXPECT_TRUE(floated.count("气势已满"));
}

// Takes the screen out of the tree in the middle of a critical strike, with a damage and a morale
// event still to come. The playback must end there, leave no wait behind and give back the normal
// time scale.
TEST_F(EventPlayerTest, LeavingMidStrikeShowsNoLaterEventAndRestoresTheTimeScale) {
  BattleScreen& screen = shown();
  const Cast c = cast(screen);
  const std::vector<BattleEvent> batch = {
      Json{{"e", "attack"},
           {"unit", c.ours},
           {"target", c.theirs},
           {"roll", roll(20)},
           {"bonus", 2},
           {"total", 22},
           {"ac", 12},
           {"tier", "crit"}},
      Json{{"e", "damage"}, {"unit", c.theirs}, {"amount", 6}, {"hp", 1}, {"why", "attack"}},
      Json{{"e", "morale"}, {"side", 1}, {"change", -1}}};
  tree->run_detached(screen, BattleScreenTestAccess::_present(screen, batch));
  // Into the crit's hit-stop.
  for (int i = 0; i < 400 && tree->time_scale() == 1.0; ++i) frame(1.0 / 240);
  EXPECT_DOUBLE_EQ(tree->time_scale(), battle_layout::STOP_SCALE);
  heard(screen);
  // The removed screen is kept alive here, because the checks below still read its sounds and its
  // waits.
  auto kept = tree->root().remove_child(screen);
  // The time scale belongs to the tree and not to the screen, so a scale left behind would slow
  // down whatever runs next.
  EXPECT_DOUBLE_EQ(tree->time_scale(), 1.0);
  // Long enough for the damage and the morale change to show themselves if the playback were still
  // running.
  frame(3.0);
  EXPECT_TRUE(heard(screen).empty()) << "nothing more is shown";
  EXPECT_EQ(BattleScreenTestAccess::_playback_waits(screen).pending(), 0);
  tree->root().add_child(std::move(kept));
}

// Feeds the same four squares in every possible order and expects one result. Comparing tops pair
// by pair with a tolerance would not give that: 0 matches 3 and 3 matches 6, but 0 does not match
// 6, so the outcome would depend on which pair was compared first.
TEST_F(EventPlayerTest, TheGreatImpactsOrderIsTheSameWhateverTheOrderItIsGiven) {
  // Tops 0, 3 and 6 px: the first two are one row, the third the next; each row from the left.
  const std::vector<Rect2> squares = {{30, 0, 88, 50}, {20, 3, 88, 50}, {10, 6, 88, 50}, {40, 54, 88, 50}};
  // Starts in ascending order, which next_permutation needs in order to visit all 24 arrangements
  // before it returns false.
  std::vector<size_t> at = {0, 1, 2, 3};
  std::vector<Rect2> first;
  do {
    std::vector<Rect2> hits;
    for (size_t i : at) hits.push_back(squares[i]);
    BattleScreenTestAccess::_impact_order(hits);
    if (first.empty()) first = hits;
    EXPECT_EQ(hits, first);
  } while (std::next_permutation(at.begin(), at.end()));
  // Tops 0 and 3 form the first row, so x 20 comes before x 30. The square at x 10 lies furthest
  // left but has top 6, so it starts the next row, and the one at top 54 comes last.
  EXPECT_EQ(first, (std::vector<Rect2>{squares[1], squares[0], squares[2], squares[3]}));
}

// Leaves the tree while the effects layer is hidden, so the step that would show it again cannot
// run. Returning to the tree has to make the layer visible by itself.
TEST_F(EventPlayerTest, ComingBackAfterASnapshotWasCutShortShowsTheEffectsLayer) {
  BattleScreen& screen = shown();
  BattleScreenTestAccess::_fx(screen)->hide();  // as a snapshot does for one frame
  auto kept = tree->root().remove_child(screen);
  tree->root().add_child(std::move(kept));
  EXPECT_TRUE(BattleScreenTestAccess::_fx(screen)->visible()) << "floaters, banners and dice show again";
}

}  // namespace
