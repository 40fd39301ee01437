// The seven-star strip on the busy mid-battle board: the chips, ring and catchers by the state of
// the stars, the strip's words for five and four dark stars and for stars not yet drawn or lost, a
// star's rarity by its sources, the star choice's order, and the strike's flashes falling with the show's blast at the
// pace.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board_scene.h"
#include "i18n/game_text.h"
#include "i18n/mobile_mode.h"
#include "platform/base/process.h"
#include "platform/base/text_util.h"
#include "platform/gfx/panel.h"
#include "shot_fixture.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/seven_show.h"
#include "ui/sound.h"

namespace {

// The tests put the stars into a chosen state by changing a copy of the battle state and restoring
// it into the screen's battle. Nodes on the layer need a refresh after that, as light() does,
// while the words, sources and ranks are read straight after a restore.
class StarsTest : public ShotTest {
 protected:
  // Lights the first `lit` kinds of the element order and redraws.
  void light(BattleScreen& screen, size_t lit, bool used = false) {
    BattleState st = screen.engine().snapshot();
    const std::vector<std::string>& order = Content::elements().order;
    // Writes both true and false over the whole order, so calls don't build on each other: after
    // light(screen, 5) the kinds at 0 to 4 are lit and the rest dark, whatever was lit before. The
    // used flag is likewise set anew on each call.
    for (size_t i = 0; i < order.size(); ++i) st.sides[0].kinds[order[i]] = i < lit;
    st.sides[0].seven_used = used;
    BattleScreenTestAccess::battle(screen).restore(st);
    BattleScreenTestAccess::_refresh(screen);
    tree->advance(0.01);
  }
  static Control* named(BattleScreen& screen, const std::string& name) {
    return BattleScreenTestAccess::_layer(screen)->find_as<Control>(name);
  }
  // Picks the lines that stand for one star each; the opening and closing sentences don't start
  // with the bold mark. The all-lit text starts with it too, so this is for texts with dark stars.
  static std::vector<std::string> kind_lines(const std::string& words) {
    std::vector<std::string> lines;
    for (const std::string& line : split_lines(words))
      if (line.starts_with("**")) lines.push_back(line);
    return lines;
  }
};

TEST_F(StarsTest, ChipsRingAndCatchersFollowTheStars) {
  BattleScreen& screen = board();
  const std::vector<std::string>& order = Content::elements().order;
  ASSERT_FALSE(screen.engine().seven_rule(0).empty());
  // Five lit: five waving chips, two dark, no ring, a catcher per star.
  light(screen, 5);
  EXPECT_NE(named(screen, "SevenStrip"), nullptr);
  for (size_t i = 0; i < order.size(); ++i) {
    Control* chip = named(screen, "Star_" + order[i]);
    ASSERT_NE(chip, nullptr) << order[i];
    // The waving wash marks a lit star and a red part under 0.5 marks a dimmed, dark one. Both are
    // checked on each chip, so a chip can't show the two states at once or neither.
    EXPECT_EQ(chip->find_as<Control>("StarWash") != nullptr, i < 5) << order[i];
    EXPECT_EQ(chip->modulate().r < 0.5f, i >= 5) << order[i];
    EXPECT_NE(named(screen, "StarCatch_" + order[i]), nullptr);
  }
  EXPECT_EQ(named(screen, "SevenReady"), nullptr);
  // A dark star's tag names its best source; the tag stays inside the board.
  BattleScreenTestAccess::_star_tag(screen, order[6]);
  ASSERT_TRUE(BattleScreenTestAccess::star_tag(screen).alive());
  // The tag may move sideways but must keep within x 188 to 452, while its top stays fixed at 331.
  const Rect2 tag = BattleScreenTestAccess::star_tag(screen)->rect();
  EXPECT_GE(tag.x, 188);
  EXPECT_LE(tag.right(), 452);
  EXPECT_EQ(tag.y, 331);
  // All lit and unused: the ring, and the all-lit words.
  light(screen, order.size());
  EXPECT_NE(named(screen, "SevenReady"), nullptr);
  std::vector<std::string> roles;
  // rfind with start position 0 can match at the very beginning and nowhere else, so this is a
  // test of the prefix.
  EXPECT_EQ(BattleScreenTestAccess::seven_words(screen, roles).rfind("**七星全亮**", 0), 0u);
  // Used: lit chips grey and still, no ring, every tag ends with the strike spent.
  light(screen, order.size(), true);
  EXPECT_EQ(named(screen, "SevenReady"), nullptr);
  for (const std::string& kind : order) {
    EXPECT_EQ(named(screen, "Star_" + kind)->find_as<Control>("StarWash"), nullptr);
    EXPECT_TRUE(BattleScreenTestAccess::star_tag_words(screen, kind).ends_with("北斗已发")) << kind;
  }
  roles.clear();
  EXPECT_EQ(BattleScreenTestAccess::seven_words(screen, roles), "「天罡北斗·诛邪」这一阵已经发过，每阵一次。");
  // With the stars all lit and the strike spent, a card has no star left to announce.
  EXPECT_TRUE(BattleScreenTestAccess::card_stars(screen, CardInstance{0, "huogong", false}).empty());
}

TEST_F(StarsTest, FiveDarkStarsNameOneSourceEachFourNameTwo) {
  BattleScreen& screen = board();
  const std::vector<std::string>& order = Content::elements().order;
  // Five and four are the two sides of the limit at which the strip changes from one source per
  // star to two.
  for (size_t dark : {5u, 4u}) {
    SCOPED_TRACE(dark);
    light(screen, order.size() - dark);
    std::vector<std::string> roles;
    const std::string words = BattleScreenTestAccess::seven_words(screen, roles);
    const std::vector<std::string> lines = kind_lines(words);
    ASSERT_EQ(lines.size(), dark) << words;
    ASSERT_EQ(roles.size(), dark);
    for (size_t i = 0; i < dark; ++i) {
      // light() fills from the front, so the dark kinds are the tail of the order. With seven
      // kinds and five dark, the first line belongs to order[2] and the last to order[6].
      const std::string& kind = order[order.size() - dark + i];
      EXPECT_EQ(roles[i], "element/" + kind);
      const std::vector<StarSource> sources = BattleScreenTestAccess::_sorted_sources(screen, kind);
      // A star with fewer than two sources reads the same under both rules and has no second
      // source to look for.
      if (sources.size() < 2) continue;
      const std::string two =
          GameText::list_text({BattleScreen::source_words(sources[0]), BattleScreen::source_words(sources[1])});
      // The joined pair must appear with four dark stars and must be absent with five. Searching
      // for the pair and not for the second source alone also checks their order, best first.
      EXPECT_EQ(lines[i].find(two) != std::string::npos, dark == 4) << lines[i];
    }
  }
}

TEST_F(StarsTest, AStarOnlyInTheDeckIsNotYetDrawnAndOneWithNoSourceIsLost) {
  BattleScreen& screen = board();
  const std::vector<std::string>& order = Content::elements().order;
  // No cards and no seats: only the pieces on the board light stars; those they light are lit.
  BattleState st = screen.engine().snapshot();
  st.sides[0].hand.clear();
  st.sides[0].deck.clear();
  st.sides[0].discard.clear();
  st.sides[0].reserve.clear();
  // The sources are worked out from the screen's battle, so the stripped side must be restored
  // before they are asked for. The loop below then changes just the local copy, and marking one
  // kind as lit doesn't affect the answers for the next.
  BattleScreenTestAccess::battle(screen).restore(st);
  std::vector<std::string> sourceless;
  for (const std::string& kind : order) {
    const bool none = BattleScreenTestAccess::_sorted_sources(screen, kind).empty();
    // Kinds that the board can still light are marked as lit, which leaves the sourceless ones as
    // the sole dark stars and so the sole lines in the text.
    st.sides[0].kinds[kind] = !none;
    if (none) sourceless.push_back(kind);
  }
  ASSERT_GE(sourceless.size(), 2u) << "two stars the board's pieces cannot light";
  // One card in the deck that lights the first of them.
  std::string card;
  // Tries each card as the entire deck, starting from the same stripped state. The wanted card
  // lights the first sourceless star from the deck and none of the others, which gives one star
  // still to be drawn beside at least one that is lost. The card is searched for, not named, so
  // the test doesn't hang on a particular card's content.
  for (const std::string& id : Content::cards().ids()) {
    BattleState trial = st;
    // The new card takes the next uid of the trial copy, and keeping that copy as the state later
    // keeps the raised counter with it.
    trial.sides[0].deck = {CardInstance{++trial.uid, id, false}};
    BattleScreenTestAccess::battle(screen).restore(trial);
    const std::vector<StarSource> sources = BattleScreenTestAccess::_sorted_sources(screen, sourceless[0]);
    bool alone = true;
    for (size_t i = 1; i < sourceless.size(); ++i)
      alone = alone && BattleScreenTestAccess::_sorted_sources(screen, sourceless[i]).empty();
    if (alone && !sources.empty() && sources.front().where == "deck") {
      card = id;
      st = trial;
      break;
    }
  }
  ASSERT_FALSE(card.empty()) << "a card lighting " << sourceless[0] << " alone";
  BattleScreenTestAccess::battle(screen).restore(st);
  std::vector<std::string> roles;
  const std::string words = BattleScreenTestAccess::seven_words(screen, roles);
  const std::vector<std::string> lines = kind_lines(words);
  ASSERT_EQ(lines.size(), sourceless.size()) << words;
  EXPECT_TRUE(lines[0].ends_with("（还没抽到）")) << lines[0];
  std::vector<std::string> lost;
  for (size_t i = 1; i < lines.size(); ++i) {
    EXPECT_TRUE(lines[i].ends_with("没有来源了")) << lines[i];
    lost.push_back(Content::element_text(sourceless[i]));
  }
  // The closing line lists the lost stars in element order and leaves out the one that can still
  // be drawn.
  EXPECT_TRUE(words.ends_with(GameText::format_id("G:src/ui/battle_screen:4502:8",
                                                  "这一阵亮不满：阵容和牌组里都没有%s了。换将时看右上角的七星一栏。",
                                                  {GameText::list_text(lost)})))
      << words;
  // On a touch device the strip says only what lights each star: no count, no suffix, no closing line.
  process::set_args(std::vector<std::string>{"--mobile-controls"});
  MobileMode::reset();
  ASSERT_TRUE(MobileMode::enabled());
  roles.clear();
  const std::string touch = BattleScreenTestAccess::seven_words(screen, roles);
  EXPECT_TRUE(touch.starts_with("点亮余下的星：")) << touch;
  const std::vector<std::string> touch_lines = kind_lines(touch);
  ASSERT_EQ(touch_lines.size(), sourceless.size()) << touch;
  EXPECT_EQ(touch_lines[0].find("（还没抽到）"), std::string::npos) << touch_lines[0];
  for (size_t i = 1; i < touch_lines.size(); ++i) EXPECT_TRUE(touch_lines[i].ends_with("没有来源了")) << touch_lines[i];
  EXPECT_EQ(touch.find("这一阵亮不满"), std::string::npos) << touch;
}

TEST_F(StarsTest, RarityFollowsTheSourcesAndOrdersTheStarChoice) {
  BattleScreen& screen = board();
  // Nothing of ours left but the guards in camp: every kind without a source but their answers.
  BattleState st = screen.engine().snapshot();
  auto& ours = st.sides[0];
  for (size_t r = 0; r < 2; ++r)
    for (int& square : ours.board[r]) {
      // The square holds the unit's uid, which is the key into units, so the erase has to come
      // before the square is cleared.
      st.units.erase(square);
      square = 0;
    }
  ours.hand.clear();
  ours.deck.clear();
  ours.discard.clear();
  ours.ambush.clear();
  ours.reserve.clear();
  for (auto& [kind, lit] : ours.kinds) lit = false;
  BattleScreenTestAccess::battle(screen).restore(st);
  const std::vector<std::string>& order = Content::elements().order;
  std::string none, answered;
  // Keeps the first kind without a source and the last one lit by answers alone. The emptiness
  // check before all_of matters: all_of is true for an empty list, and a sourceless star would
  // then count as answered.
  for (const std::string& kind : order) {
    const auto sources = BattleScreenTestAccess::_sorted_sources(screen, kind);
    if (sources.empty() && none.empty()) none = kind;
    if (!sources.empty() &&
        std::all_of(sources.begin(), sources.end(), [](const StarSource& s) { return s.what == "answer"; }))
      answered = kind;
  }
  ASSERT_FALSE(none.empty());
  EXPECT_EQ(BattleScreenTestAccess::star_rarity(screen, none), "别无来源");
  // Not each guard need answer with a star, so this half is checked when such a kind was found and
  // passed over otherwise.
  if (!answered.empty()) {
    EXPECT_EQ(BattleScreenTestAccess::star_rarity(screen, answered), "自己能亮") << "a guard's answer is our own";
  }
  // A card in hand that names that kind is then its only way.
  std::string card;
  // Takes the first card that isn't a troop and names the sourceless kind in its own record, so
  // putting it in the hand gives that star a card as its one source.
  for (const CardDef& def : Content::cards())
    if (card.empty() && def.type != "troop") {
      const auto kinds = Battle::kinds_named(def.raw);
      if (std::find(kinds.begin(), kinds.end(), none) != kinds.end()) card = def.id;
    }
  ASSERT_FALSE(card.empty()) << none;
  st = screen.engine().snapshot();
  st.sides[0].hand.push_back(CardInstance{++st.uid, card, false});
  BattleScreenTestAccess::battle(screen).restore(st);
  EXPECT_EQ(BattleScreenTestAccess::star_rarity(screen, none), "只靠牌") << card;
  // The choice lists the sourceless stars first.
  std::vector<Command> options;
  // The options are handed over in reverse element order, so the sorted result below has to come
  // from the sorting in _ask_star and not from the order of the input.
  for (auto it = order.rbegin(); it != order.rend(); ++it) options.push_back(Command{{"kind", "fate"}, {"star", *it}});
  BattleScreenTestAccess::_ask_star(screen, options, Vec2{300, 300});
  ASSERT_EQ(BattleScreenTestAccess::ask(screen).options.size(), order.size());
  EXPECT_TRUE(BattleScreenTestAccess::ask(screen).star);
  EXPECT_EQ(BattleScreenTestAccess::ask(screen).columns, 2);
  // Starts below the lowest rank, so the first option passes; after that the ranks may stay equal
  // or rise but not fall.
  int last = -1;
  for (const Command& option : BattleScreenTestAccess::ask(screen).options) {
    const int rank = BattleScreenTestAccess::_star_rank(screen, json::str(option, "star"));
    EXPECT_GE(rank, last);
    last = rank;
  }
  // Integer division puts ranks 0 to 99 into group 0, so the first option must come from the
  // lowest hundred.
  EXPECT_EQ(BattleScreenTestAccess::_star_rank(screen,
                                               json::str(BattleScreenTestAccess::ask(screen).options.front(), "star")) /
                100,
            0);
  EXPECT_TRUE(BattleScreenTestAccess::ask(screen).clear.has_value());
}

TEST_F(StarsTest, TheStrikesFlashesFallWithTheBlastAtThePace) {
  BattleScreen& screen = board();
  light(screen, Content::elements().order.size());
  auto made = std::make_unique<Sound>();
  made->settings_path.clear();
  Sound* sound = tree->root().add_child(std::move(made));
  sound->fast = true;
  sound->save();
  // The fast setting gives this pace, and each duration expected below is divided by it.
  ASSERT_DOUBLE_EQ(BattleScreenTestAccess::_pace(screen), 1.6);
  // In instant mode there would be no show to time, so it is switched off before the strike
  // starts.
  BattleScreenTestAccess::instant(screen) = false;
  int target = 0;
  // Any living unit of side 1 will do; the last one met is taken. Zero stands for none found.
  for (const auto& [uid, node] : BattleScreenTestAccess::_unit_nodes(screen))
    if (node.alive() && BattleScreenTestAccess::_unit_sides(screen)[uid] == 1) target = uid;
  ASSERT_GT(target, 0);
  const UnitRecord* leader = screen.engine().leader_unit(0);
  ASSERT_NE(leader, nullptr);
  const BattleEvent event{{"e", "seven"},
                          {"side", 0},
                          {"unit", leader->uid},
                          {"name", "天罡北斗·诛邪"},
                          {"targets", Json::array({target})}};
  bool over = false;
  tree->run_detached(screen, [](BattleScreen& s, BattleEvent e, bool& done) -> Task<> {
    co_await BattleScreenTestAccess::_seven_falls(s, std::move(e));
    done = true;
  }(screen, event, over));
  // Checked before time moves, so the great cast must already be recorded in the first stretch of
  // the task.
  EXPECT_TRUE(json::boolean(BattleScreenTestAccess::_cast(screen), "great"));
  const double blast = SevenShow::T_BLAST / 1.6;
  double t = 0, flashed = -1;
  const double step = 1.0 / 240;
  while (!over && t < 6) {
    tree->advance(step);
    t += step;
    Control* token = BattleScreenTestAccess::_token(screen, target);
    // A red part above 1.2 is brighter than any normal tint, which ends at 1, so it can be read as
    // the flash. The negative start value makes sure the first such moment is kept. The token is
    // looked up again on each step and may be null.
    if (flashed < 0 && token && token->modulate().r > 1.2f) flashed = t;
  }
  EXPECT_TRUE(over);
  // The tolerance is about seven of the 1/240 s steps.
  EXPECT_NEAR(flashed, blast, 0.03);
  // After the blast the show's remaining time counts for 0.6 of its length and is then divided by
  // the pace, so one second of it takes 0.6 / 1.6 = 0.375 s here.
  EXPECT_NEAR(t, blast + (SevenShow::SECONDS - SevenShow::T_BLAST) * 0.6 / 1.6, 0.2);
  sound->queue_free();
}

}  // namespace
