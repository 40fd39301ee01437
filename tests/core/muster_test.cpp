/*
 * Checks how the heroes a stage binds are put into the player's party, against the muster fixture
 * data. The bound heroes come first: they push out seated ones, count as guests when the player
 * doesn't own them, and decide which parties are allowed. A party has three seats, and a stage
 * that is unknown binds nobody.
 */
#include "core/muster.h"

#include <gtest/gtest.h>

#include "content/content_fixture.h"

namespace {

using Ids = std::vector<std::string>;
using Swaps = std::vector<std::pair<std::string, std::string>>;

class MusterTest : public ContentFixture {
 protected:
  // The base fixture has to be set up before the muster data is chosen on top of it.
  void SetUp() override {
    ContentFixture::SetUp();
    use("muster");
  }
};

TEST_F(MusterTest, SeatingTable) {
  struct Case {
    const char* stage;
    Ids party;
    Ids seated;
    Swaps swaps;
  };
  // Seats are given up from the back. In bind_four w takes c's seat, x takes b's and y takes a's,
  // so the party reads y, x, w. A bound hero already seated stays put: with c bound, x replaces b.
  // An empty second name in a swap means a free seat was filled.
  const Case cases[] = {
      {"bind_x", {"a", "b", "c"}, {"a", "b", "x"}, {{"x", "c"}}},
      {"bind_cx", {"a", "b", "c"}, {"a", "x", "c"}, {{"x", "b"}}},
      {"bind_x", {"a", "b"}, {"a", "b", "x"}, {{"x", ""}}},
      {"bind_four", {"a", "b", "c"}, {"y", "x", "w"}, {{"w", "c"}, {"x", "b"}, {"y", "a"}}},
      {"bind_x", {}, {"x"}, {{"x", ""}}},
      {"bind_x", {"x", "a"}, {"x", "a"}, {}},
      {"free", {"a", "b", "c"}, {"a", "b", "c"}, {}},
      {"unknown_stage", {"a", "b", "c"}, {"a", "b", "c"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stage) + " " + ::testing::PrintToString(c.party));
    const Ids given = c.party;
    Muster::Seating seating = Muster::seated(given, c.stage);
    EXPECT_EQ(seating.party, c.seated);
    EXPECT_EQ(seating.swaps, c.swaps);
    EXPECT_EQ(given, c.party);
  }
}

TEST_F(MusterTest, BoundHeroesAreKnownAndCountedOnce) {
  EXPECT_EQ(Muster::bound("bind_repeat"), (Ids{"x"}));
  EXPECT_EQ(Muster::bound("bind_cx"), (Ids{"c", "x"}));
  EXPECT_TRUE(Muster::bound("free").empty());
  EXPECT_TRUE(Muster::bound("unknown_stage").empty());
  // The stage binds w, x and y; x is owned, so w and y are the guests.
  EXPECT_EQ(Muster::guests("bind_four", {"x", "a", "z"}), (Ids{"w", "y"}));
  EXPECT_TRUE(Muster::guests("bind_cx", {"a", "c", "x"}).empty());
}

TEST_F(MusterTest, GuestExperienceIsTheStartOfTheStagesLevel) {
  const std::pair<const char*, int64_t> cases[] = {
      {"free", 0}, {"level2", 100}, {"level9", 250}, {"level0", 0}, {"unknown_stage", 0}};
  for (auto [stage, xp] : cases) {
    SCOPED_TRACE(stage);
    EXPECT_EQ(Muster::guest_xp(stage), xp);
  }
}

TEST_F(MusterTest, AllowedAndEveryPartyThatHoldsTheBound) {
  EXPECT_TRUE(Muster::allowed({"a", "b", "c"}, "level2"));
  EXPECT_FALSE(Muster::allowed({"a", "c", "d"}, "level2"));
  // Both bound heroes are here, but two heroes don't make a full party.
  EXPECT_FALSE(Muster::allowed({"a", "b"}, "level2"));
  EXPECT_TRUE(Muster::allowed({"c", "d", "w"}, "free"));

  // The heroes come in mixed order and the parties come out sorted, so the result doesn't depend
  // on the order they are owned in.
  EXPECT_EQ(Muster::parties({"c", "a", "d", "b"}, "level2"), (std::vector<Ids>{{"a", "b", "c"}, {"a", "b", "d"}}));
  EXPECT_EQ(Muster::parties({"a", "b", "c", "d"}, "free"),
            (std::vector<Ids>{{"a", "b", "c"}, {"a", "b", "d"}, {"a", "c", "d"}, {"b", "c", "d"}}));
  // Guests fill the seats of a player who owns just one hero; without bound heroes, as on the next
  // line, one hero makes no party.
  EXPECT_EQ(Muster::parties({"a"}, "bind_four"), (std::vector<Ids>{{"w", "x", "y"}}));
  EXPECT_TRUE(Muster::parties({"a"}, "free").empty());
}

}  // namespace
