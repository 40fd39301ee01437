/*
 * Asks a campaign which of the seven elements a party can bring to the road's next stage, and who
 * could fill the gaps. star_outlook sorts the elements into the party's own, those that hang on
 * cards or guards, and those with no source, while star_bringers names heroes outside the party
 * who would supply one. No battle is begun, and the last test holds both calls to changing
 * nothing.
 */
#include <gtest/gtest.h>

#include "campaign_fixture.h"

namespace {

class CampaignOutlook : public CampaignTest {
 protected:
  // Flattens the sources to "what:name" and keeps their order, so the order is tested too. A
  // source without a name leaves the colon at the end.
  static Ids whats(const StarOutlook& outlook, const std::string& kind) {
    Ids out;
    for (const StarSource& source : outlook.by.at(kind)) out.push_back(source.what + ":" + source.name);
    return out;
  }
};

// Element order: fire, water, thunder, wind, poison, metal, earth. The leader sits behind guards
// who answer with water and orders with earth; the general deck holds a poison card.
TEST_F(CampaignOutlook, SureSourcesCardsAndGaps) {
  const StarOutlook all = campaign.star_outlook({"wusong", "chaijin", "andaoquan"});
  EXPECT_EQ(all.own, (Ids{"fire", "thunder", "wind", "metal", "earth"}));
  EXPECT_EQ(all.cards, (Ids{"water", "poison"}));
  EXPECT_TRUE(all.none.empty());
  EXPECT_EQ(whats(all, "thunder"), (Ids{"great:丹书铁券"}));
  EXPECT_EQ(whats(all, "water"), (Ids{"answer:"}));
  EXPECT_EQ(whats(all, "poison"), (Ids{"card:毒酒"}));
  EXPECT_EQ(whats(all, "earth"), (Ids{"order:托塔"}));
  EXPECT_EQ(whats(all, "wind"), (Ids{"blow:", "skill:仗义疏财"}));

  // Swapping Chai Jin for Tao Zongwang loses thunder and wind. An element without sources keeps an
  // empty entry in by, so at() does not throw.
  const StarOutlook gaps = campaign.star_outlook({"wusong", "andaoquan", "taozongwang"});
  EXPECT_EQ(gaps.none, (Ids{"thunder", "wind"}));
  EXPECT_TRUE(gaps.by.at("thunder").empty());
  EXPECT_EQ(campaign.star_bringers("thunder", {"wusong", "andaoquan", "taozongwang"}), (Ids{"柴进"}));
  campaign.recruited = {"leiheng"};
  // Only heroes the campaign has can be suggested, so Lei Heng appears once recruited. The answer
  // holds display names, not ids.
  EXPECT_EQ(campaign.star_bringers("thunder", {"wusong", "andaoquan", "taozongwang"}), (Ids{"柴进", "雷横"}));
  EXPECT_EQ(campaign.star_bringers("wind", {"wusong", "andaoquan", "taozongwang"}), (Ids{"柴进"}));
  EXPECT_TRUE(campaign.star_bringers("poison", {"wusong", "andaoquan", "taozongwang"}).empty());

  // Owning a fire card or a poison ware does not add to the party's own elements.
  campaign.pool = {"f_fire"};
  campaign.charges.entries = {{"f_dujiu", 1}};
  EXPECT_EQ(campaign.star_outlook({"wusong", "andaoquan", "taozongwang"}).own, gaps.own);
}

TEST_F(CampaignOutlook, NoOutlookWithoutThreeHeroesARoadOrASevenStarRule) {
  EXPECT_TRUE(campaign.star_outlook({"wusong", "chaijin"}).empty());
  EXPECT_TRUE(campaign.star_outlook({"wusong", "chaijin", "nobody"}).empty());
  EXPECT_TRUE(campaign.star_outlook({"wusong", "chaijin", "chaijin"}).empty());
  campaign.party = {"wusong", "chaijin", "andaoquan"};
  EXPECT_FALSE(campaign.star_outlook().empty());
  // The null strips the leader's seven rule. The same party that had an outlook a line earlier
  // then has none.
  patch({{"heroes.json", {{"leaders", {{"chaogai", {{"seven", nullptr}}}}}}}});
  EXPECT_TRUE(campaign.star_outlook().empty());
}

TEST_F(CampaignOutlook, APickedReplayStillLooksAtTheRoadsNextStage) {
  // Changes the deck of the stage at index 3 so that poison has no source there. That gap tells
  // its outlook apart from the one at index 1, where poison comes from a card.
  patch({{"encounters.json", {{"encounters", {{"s_duel", {{"player_deck", {"f_jiu"}}}}}}}}});
  campaign.party = {"wusong", "chaijin", "andaoquan"};
  campaign.node_index = 1;
  EXPECT_EQ(campaign.star_outlook().cards, (Ids{"water", "poison"}));
  campaign.node_index = 3;
  EXPECT_EQ(campaign.star_outlook().none, (Ids{"poison"}));
  campaign.pick_stage(1);
  EXPECT_EQ(campaign.fight_ahead(), "s_wagun");
  EXPECT_EQ(campaign.star_outlook().none, (Ids{"poison"}));
  // Past the last stage an outlook is still given, and with 7 elements covered nothing is missing.
  campaign.node_index = 5;
  campaign._replay = -1;
  EXPECT_EQ(campaign.star_outlook().own.size() + campaign.star_outlook().cards.size(), 7u);
}

TEST_F(CampaignOutlook, AskingChangesNoStateAndNoSave) {
  campaign.party = {"wusong", "chaijin", "andaoquan"};
  campaign.node_index = 2;
  campaign.pool = {"f_fire"};
  campaign.stars = {{"chaijin", 5}};
  // The state is filled with varied values first, so that a call which reset or rewrote any of
  // them would show in the dump.
  campaign.boons.heroes["wusong"].hp = 2;
  ASSERT_TRUE(campaign._write_save());
  const std::string bytes = files::read(save_file()).value_or("");
  const std::string dump = json::canonical_dump(campaign._save_record());
  for (int k = 0; k < 2; ++k) {
    EXPECT_FALSE(campaign.star_outlook().empty());
    campaign.star_bringers("thunder");
  }
  EXPECT_EQ(json::canonical_dump(campaign._save_record()), dump);
  // read gives an optional, so a save that had vanished would not equal the stored bytes either.
  EXPECT_EQ(files::read(save_file()), bytes);
  EXPECT_EQ(campaign.node_index, 2);
  EXPECT_FALSE(campaign.battle_in_progress());
}

}  // namespace
