/*
 * Reads the roster test data through Content and compares the resulting hero, leader, card,
 * encounter and player records with expected values. Each test first calls use("roster"). The
 * Content accessors are static, so that choice decides what the later lookups return. Typed fields
 * are checked together with a few lookups into the raw JSON that a hero record keeps. Several
 * tests look at values that are absent, too short or of the wrong type, since callers depend on
 * what a record holds in those cases. The last test compares addresses, because records are handed
 * out by reference.
 */
#include <gtest/gtest.h>

#include "content_fixture.h"

namespace {

using ContentRecords = ContentFixture;

TEST_F(ContentRecords, HeroesKeepFileOrderAndTakeTheirDefaults) {
  use("roster");
  const auto& heroes = Content::heroes();
  EXPECT_EQ(heroes.ids(), (std::vector<std::string>{"wusong", "bare", "linchong"}));
  // Positions count from zero in file order, so the third id gives 2. An unknown id gives an empty
  // optional, not a number that could be mistaken for a position.
  EXPECT_EQ(heroes.index_of("linchong"), 2u);
  EXPECT_FALSE(heroes.index_of("nobody").has_value());

  const HeroDef& wusong = heroes.get("wusong");
  EXPECT_EQ(wusong.id, "wusong");
  EXPECT_EQ(wusong.dmg, (DiceSpec{1, 8, 2}));
  EXPECT_EQ(wusong.abilities.score("str"), 16);
  EXPECT_EQ(wusong.abilities.score("con"), 10);
  EXPECT_EQ(wusong.attack_element, "metal");
  EXPECT_EQ(wusong.guard, "");
  EXPECT_EQ(wusong.actions, 1);
  EXPECT_FALSE(wusong.posture.has_value());
  EXPECT_EQ(wusong.fate, 0);
  ASSERT_TRUE(wusong.skill.has_value());
  EXPECT_EQ(wusong.skill->target, "none");
  EXPECT_EQ(wusong.skill->ops.size(), 1u);
  EXPECT_FALSE(wusong.ultimate.has_value());
  ASSERT_TRUE(wusong.passive.has_value());
  EXPECT_EQ(wusong.passive->mods.atk, 1);
  ASSERT_TRUE(wusong.active.has_value());
  EXPECT_EQ(wusong.active->cost, 2);
  EXPECT_FALSE(wusong.level.has_value());
  // The dotted path walks objects by key and arrays by index: skill, ops, entry 0, dice, then
  // element 1, the number of faces. The result is a pointer and may be dereferenced only when the
  // path exists.
  EXPECT_EQ(*Content::field(wusong.raw, "skill.ops.0.dice.1"), 6);

  // Comparing an optional with a plain number also proves that it is filled, since an empty
  // optional equals no number.
  EXPECT_EQ(heroes.get("linchong").posture, 6);
  EXPECT_EQ(heroes.get("linchong").fate, 2);
}

TEST_F(ContentRecords, WrongTypesAndShortDiceTakeSafeValues) {
  use("roster");
  const HeroDef& bare = Content::heroes().get("bare");
  EXPECT_EQ(bare.hp, 0);
  // Only the count survives here; faces and bonus fall to 0. A die without faces adds nothing to a
  // roll, so this hero's damage comes to 0.
  EXPECT_EQ(bare.dmg, (DiceSpec{1, 0, 0}));
  EXPECT_TRUE(bare.keywords.empty());
  EXPECT_FALSE(bare.skill.has_value());
  // A path that breaks off on the way gives a null pointer, so callers have to test the result
  // before using it.
  EXPECT_EQ(Content::field(bare.raw, "skill.text"), nullptr);
}

TEST_F(ContentRecords, LeadersShortNameFaceAndGuardPairs) {
  use("roster");
  const LeaderDef& song = Content::leaders().get("songjiang");
  EXPECT_EQ(song.short_name, "宋江");
  EXPECT_EQ(song.face, "songjiang");
  EXPECT_FALSE(song.guards.has_value());
  EXPECT_FALSE(song.seven.has_value());

  const LeaderDef& gao = Content::leaders().get("gao");
  EXPECT_EQ(gao.short_name, "高俅");
  EXPECT_EQ(gao.face, "gao_qiu");
  // Stops the test here if the count is off, because the next line indexes the list.
  ASSERT_EQ(gao.orders.size(), 1u);
  EXPECT_EQ(gao.orders[0].target, "all_out");
  ASSERT_TRUE(gao.guards.has_value());
  const GuardsDef& guards = *gao.guards;
  EXPECT_EQ(guards.of, "亲兵");
  // The left entry overrides column 0's guard, the right entry column 2's; the rest is shared.
  EXPECT_EQ(guards.unit(0).name, "左军");
  EXPECT_EQ(guards.unit(0).hp, 15);
  EXPECT_EQ(guards.unit(0).ac, 12);
  // The argument counts guard entries, not columns: 1 is the right guard, although it belongs to
  // column 2.
  EXPECT_EQ(guards.unit(1).name, "右军");
  EXPECT_EQ(guards.unit(1).hp, 12);
  EXPECT_EQ(guards.unit(1).ac, 14);
  EXPECT_TRUE(guards.unit(1).has_keyword("guard"));
  ASSERT_TRUE(gao.seven.has_value());
  EXPECT_EQ(gao.seven->posture, 1);
  EXPECT_EQ(gao.seven->draw, 1.0);
  EXPECT_EQ(gao.seven->dice, (DiceSpec{2, 6, 0}));
}

TEST_F(ContentRecords, CardsDefaultsAndOwnHerosMods) {
  use("roster");
  const auto& cards = Content::cards();
  EXPECT_EQ(cards.ids(), (std::vector<std::string>{"blade", "trap", "pike", "fire"}));

  const CardDef& blade = cards.get("blade");
  EXPECT_EQ(blade.boost_when, "target");
  EXPECT_EQ(blade.mods_for("linchong").stat("atk"), 1);
  EXPECT_EQ(blade.mods_for("linchong").keywords, (std::vector<std::string>{"riposte"}));
  EXPECT_EQ(blade.mods_for("linchong").posture, 1);
  // Worn by its own hero the boost replaces the mods whole.
  EXPECT_EQ(blade.mods_for("wusong").stat("atk"), 2);
  EXPECT_EQ(blade.mods_for("wusong").stat("dmg"), 1);
  // If the boost were merged into the usual mods, the riposte that linchong gets would still be
  // listed here.
  EXPECT_TRUE(blade.mods_for("wusong").keywords.empty());
  EXPECT_EQ(blade.crit, (DiceSpec{1, 8, 0}));

  const CardDef& trap = cards.get("trap");
  EXPECT_EQ(trap.conceal, 12);
  EXPECT_EQ(trap.short_name, "坑");
  EXPECT_EQ(trap.target, "none");
  // Zero dice and no bonus, so rolling this crit adds 0.
  EXPECT_EQ(trap.crit, (DiceSpec{0, 0, 0}));
  EXPECT_EQ(trap.unlock, 1);

  const CardDef& pike = cards.get("pike");
  ASSERT_TRUE(pike.unit.has_value());
  EXPECT_EQ(pike.unit->branch, "troop");
  // A card without a short name leaves the optional empty, so whoever displays it has to check
  // first.
  EXPECT_FALSE(pike.short_name.has_value());
  EXPECT_EQ(cards.get("fire").boost_when, "present");
}

TEST_F(ContentRecords, EncountersAndThePlayer) {
  use("roster");
  const EncounterDef& stage = Content::encounters().get("jingyang");
  EXPECT_EQ(stage.level, 1);
  EXPECT_EQ(stage.ai, "greedy");
  EXPECT_EQ(stage.reward.xp, 20);
  EXPECT_EQ(stage.reward_treasure, "seal");
  EXPECT_EQ(stage.background, "jingyang");
  ASSERT_TRUE(stage.leader_at.has_value());
  EXPECT_EQ(stage.leader_at->row, "front");
  EXPECT_EQ(stage.leader_at->col, 1);
  // An empty player deck still replaces the deck; an absent one does not.
  ASSERT_TRUE(stage.player_deck.has_value());
  EXPECT_TRUE(stage.player_deck->empty());
  EXPECT_FALSE(Content::encounters().get("plain").player_deck.has_value());
  EXPECT_FALSE(Content::encounters().get("plain").leader_at.has_value());

  EXPECT_EQ(Content::player_setup().leader, "songjiang");
  EXPECT_EQ(Content::player_setup().roster, (std::vector<std::string>{"wusong", "linchong"}));
  EXPECT_EQ(Content::reward_rules().capture.renown, 3);
  EXPECT_EQ(Content::reward_rules().quick_loss_rounds, 2);
  // Absent hard rules can still be asked for; the present flag tells them apart from written ones.
  EXPECT_FALSE(Content::hard_rules().present);
  // Stands last so that an error reported during any of the reads above fails the test.
  EXPECT_TRUE(errors.empty());
}

TEST_F(ContentRecords, RecordsAreSharedForTheRun) {
  use("roster");
  const HeroDef* first = Content::heroes().find("wusong");
  // Compares addresses, not contents: a second lookup has to return the same object, or a pointer
  // kept from an earlier call would refer to a different record.
  EXPECT_EQ(first, Content::heroes().find("wusong"));
  EXPECT_EQ(&Content::file("heroes"), &Content::file("heroes"));
}

}  // namespace
