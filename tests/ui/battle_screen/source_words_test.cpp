// The words of a star source: who or what lights the kind, and whether it waits in the reserve or
// in the cards.
#include <gtest/gtest.h>

#include "screen_fixture.h"

namespace {

class SourceWords : public ScreenTest {};

TEST_F(SourceWords, EachKindOfSourceAndWhereItWaits) {
  struct Case {
    StarSource source;
    const char* words;
  };
  const Case cases[] = {
      {{"blow", "", "武松", "board"}, "武松交锋"},
      {{"blow", "", "武松", "seat"}, "武松上阵后交锋"},
      {{"answer", "", "", "board"}, "亲卫还手"},
      {{"skill", "醉拳", "武松", "board"}, "武松的「醉拳」"},
      {{"skill", "醉拳", "武松", "seat"}, "武松上阵后的「醉拳」"},
      {{"order", "托塔", "晁盖", "board"}, "将令「托塔」"},
      {{"great", "景阳冈打虎", "武松", "board"}, "武松的绝技「景阳冈打虎」"},
      {{"troop", "喽啰", "", "hand"}, "手牌「喽啰」上阵交锋"},
      {{"troop", "喽啰", "", "deck"}, "牌堆里的「喽啰」上阵交锋"},
      {{"card", "火攻", "", "hand"}, "手牌「火攻」"},
      {{"card", "火攻", "", "deck"}, "牌堆里的「火攻」"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    EXPECT_EQ(BattleScreen::source_words(c.source), c.words);
  }
  english();
  EXPECT_EQ(BattleScreen::source_words({"card", "Fire Attack", "", "deck"}), "the deck's \"Fire Attack\"");
}

}  // namespace
