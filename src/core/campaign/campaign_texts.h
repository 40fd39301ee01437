// The campaign's texts, each beside its id, and the records that name data: the bodies of the
// campaign module compose notes and sentences from these as deferred texts.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/json.h"

namespace campaign_text {

// Both views point at string literals, so a Text can be kept and copied freely. note() passes on
// the id and never reads the Chinese, so editing the Chinese here does not change the record that
// note() builds.
struct Text {
  std::string_view id;
  std::string_view chinese;
};

// ---- save and notes of the company
inline constexpr Text GREETED = {"G:src/core/campaign:100:0", "%s入伙，补上了%s的位子。"};
inline constexpr Text LATE_JOINERS = {"G:src/core/campaign:101:0", "%s也已入伙。"};
// The title's notice of a save set aside; the old file's place follows each on a line of its own.
inline constexpr Text SAVE_MOVED = {"G:src/core/campaign:103:0",
                                    "存档 %s 已经损坏，读不出来，这一回从头开始。原档没有删去，挪到了："};
inline constexpr Text SAVE_NEWER = {"G:src/core/campaign:103:1",
                                    "存档 %s 出自本游戏的新版本，这一版读不了，这一回从头开始。原档没有删去，挪到了："};
// The four notices cross two cases: the save is unreadable or from a newer version, and it could
// or could not be moved. When it could not be moved, the words also say that nothing is saved this
// time, so the old file is not overwritten.
inline constexpr Text SAVE_OFF = {"G:src/core/campaign:103:2",
                                  "存档 %s 读不出来，也挪不开。为免盖掉它，这一回不存档。原档仍在："};
inline constexpr Text SAVE_NEWER_OFF = {
    "G:src/core/campaign:103:3",
    "存档 %s 出自本游戏的新版本，这一版读不了，也挪不开。为免盖掉它，这一回不存档。原档仍在："};

// ---- a battle's outcome
inline constexpr Text AT_HOME = {"G:src/core/campaign:200:0", "山上的"};
inline constexpr Text LEVEL_GROUP = {"G:src/core/campaign:201:0", "%s升到 %d 级。"};
// Takes renown, silver and experience in that order. The last mark stands right before the full
// stop, so it needs a clause that brings its own comma, as RESERVE does, or an empty text.
inline constexpr Text PAY = {"G:src/core/campaign:202:0", "得声望 %d、金银 %d、经验 %d%s。"};
inline constexpr Text RESERVE = {"G:src/core/campaign:203:0", "，%s在后备"};
inline constexpr Text PROUD = {"G:src/core/campaign:204:0", "%s单挑赢了却输了这一阵，下一阵不得出马单挑。"};
inline constexpr Text LOSS = {"G:src/core/campaign:205:0", "%s%s一战失利。"};
// Same Chinese as REPLAY_WIN but under its own id, so the two can be worded differently in another
// language. Keep them apart.
inline constexpr Text REPLAY_LOSS = {"G:src/core/campaign:206:0", "重打一回："};
inline constexpr Text REPLAY_WIN = {"G:src/core/campaign:206:1", "重打一回："};
// The third mark sits between a comma and a full stop, so it takes a bare clause such as
// PLAIN_WIN, DUEL_WIN or COMEBACK_WIN, none of which has closing punctuation.
inline constexpr Text WIN = {"G:src/core/campaign:207:0", "%s%s一战，%s。"};
inline constexpr Text FLED = {"G:src/core/campaign:208:0", "%s一战，%s弃阵而逃。"};
inline constexpr Text PLAIN_WIN = {"G:src/core/campaign:209:0", "大获全胜"};
inline constexpr Text DUEL_WIN = {"G:src/core/campaign:209:1", "阵前单挑得手，一鼓作气拿下"};
inline constexpr Text COMEBACK_WIN = {"G:src/core/campaign:209:2", "单挑失手，绝地反击得胜"};
// This id and the next start with UI:victory, unlike the G: ids around them, so the pattern of the
// neighbours cannot be used to work them out.
inline constexpr Text HARD_COMEBACK = {"UI:victory:comeback", "%s，绝地反击"};
inline constexpr Text HARD_DUEL_WON = {"UI:victory:duel_won", "%s，阵前扬威"};
inline constexpr Text TREASURE = {"G:src/core/campaign:210:0", "得了宝物「%s」。"};
inline constexpr Text LOOT_CARD = {"G:src/core/campaign:211:0", "战利品：%s。"};
inline constexpr Text LOOT_BOON = {"G:src/core/campaign:211:1", "缴获%s。"};
inline constexpr Text LOOT_DECLINED = {"G:src/core/campaign:212:0", "战利品一张没取。"};
inline constexpr Text RECRUIT_JOINS = {"G:src/core/campaign:213:0",
                                       "%s被擒，掷出 %d，加 %d 共 %d，够了 %d：%s愿意入伙。"};
// Has the same six marks in the same order as RECRUIT_JOINS, so one argument list fits both: name,
// roll, bonus, total, the number needed, and the name again. A roll of 9 with a bonus of 3 makes
// 12, which is enough for 12 but not for 13.
inline constexpr Text RECRUIT_REFUSES = {"G:src/core/campaign:213:1",
                                         "%s被擒，掷出 %d，加 %d 共 %d，不到 %d：%s不肯入伙，放他去了。"};
inline constexpr Text RECRUIT_FLED = {"G:src/core/campaign:214:0", "%s随%s逃走了。"};
inline constexpr Text RECRUIT_MISSED = {"G:src/core/campaign:215:0", "%s没有被擒，这回没能招揽。"};
inline constexpr Text VISITORS_LEAVE = {"G:src/core/campaign:216:0", "%s助战已毕，告辞而去。"};
inline constexpr Text CAME = {"G:src/core/campaign:217:0", "%s入伙。"};
// Ids ending in :fmt belong to texts made only of marks and punctuation, with no words of their
// own to translate.
inline constexpr Text QUOTED = {"G:src/core/campaign:218:0:fmt", "“%s”"};
inline constexpr Text NEW_RIGHT = {"G:src/core/campaign:219:0", "声望到了 %d，多得一道招贤令。"};
inline constexpr Text NEW_CHAPTER = {"G:src/core/campaign:220:0", "「%s」一章已了。%s"};
inline constexpr Text LESSON_JOINER = {"G:src/core/campaign:221:0", "%s在演练中结识，前来入伙。"};

// ---- the muster
inline constexpr Text MUSTER_TOP = {"G:src/core/campaign:300:0",
                                    "从 %d 位好汉中选三人下山，主帅晁盖随军坐镇。卡框颜色即交锋属性。"};
// Takes the stage and then the bound heroes. It is a whole sentence because muster_top_line sets
// it after MUSTER_TOP.
inline constexpr Text FIRST_BOUND = {"G:src/core/campaign:301:0", "头一阵%s，%s必须出阵。"};
// Takes the stage, the foes and a rule. The foes come before a full stop written here, so FOES
// must not end with one, while the rule follows it and must end its own sentence.
inline constexpr Text CHANGE_TOP = {"G:src/core/campaign:302:0", "前路%s：%s。%s"};
inline constexpr Text HALF_XP = {"G:src/core/campaign:303:0", "留在山上的人，经验得上阵的一半。"};
inline constexpr Text MUST_FIGHT = {"G:src/core/campaign:304:0", "这一回%s必须出阵。"};
// The second mark takes GUESTS_JOIN or GUESTS_GO, which are bare verbs because the sentence is
// closed here.
inline constexpr Text GUESTS_COME = {"G:src/core/campaign:305:0", "%s前来助战，必须出阵，打过%s。"};
inline constexpr Text GUESTS_JOIN = {"G:src/core/campaign:305:1", "入伙"};
inline constexpr Text GUESTS_GO = {"G:src/core/campaign:305:2", "即去"};
// The second number is the whole deck, with the general cards and spoils already counted in it, so
// the later numbers explain that total and do not add to it. The tail is COUNT_POOL, or empty when
// there are no spoils.
inline constexpr Text COUNT = {"G:src/core/campaign:306:0", "已选 %d / 3　牌组 %d 张：三人带的牌，加 %d 张通用牌%s"};
inline constexpr Text COUNT_POOL = {"G:src/core/campaign:306:1", "、%d 张战利品牌"};
inline constexpr Text CARRIES = {"G:src/core/campaign:307:0", "%s带：%s"};
inline constexpr Text OWN_CARDS = {"G:src/core/campaign:307:1", "本命牌 %s"};
inline constexpr Text OTHER_CARDS = {"G:src/core/campaign:307:2", "随身牌 %s"};
// Joins exactly two parts. Longer lists are made by semi(), which puts one result inside the next.
inline constexpr Text SEMI = {"G:src/core/campaign:308:0:fmt", "%s；%s"};
inline constexpr Text HELD = {"G:src/core/campaign:309:0", "%s这一回%s必须出阵，换不下来。"};
// Five marks: the guest, the hero he replaces, the stage he stays until, HE_JOINS or HE_GOES, and
// the replaced hero again, who then returns. The replaced hero has to be passed twice.
inline constexpr Text GUEST_STOOD_FULL = {"G:src/core/campaign:310:0", "%s前来助战，暂替%s；打过%s%s，%s归队"};
inline constexpr Text GUEST_STOOD_MIDDLE = {"G:src/core/campaign:310:1", "%s助战，暂替%s"};
// Serves as both the middle and the brief wording when the guest replaces nobody, since there is
// nothing left to shorten.
inline constexpr Text GUEST_SHORT = {"G:src/core/campaign:310:2", "%s助战"};
inline constexpr Text GUEST_FULL = {"G:src/core/campaign:311:0", "%s前来助战；打过%s%s"};
inline constexpr Text MEMBER_STOOD_FULL = {"G:src/core/campaign:312:0", "这一回%s必须出阵，暂替%s；打过%s%s归队"};
inline constexpr Text MEMBER_STOOD_MIDDLE = {"G:src/core/campaign:312:1", "%s必须出阵，暂替%s"};
inline constexpr Text MEMBER_SHORT = {"G:src/core/campaign:312:2", "%s必须出阵"};
// Names no end stage, unlike MEMBER_STOOD_FULL: with nobody replaced, there is no return to
// announce.
inline constexpr Text MEMBER_FULL = {"G:src/core/campaign:313:0", "这一回%s必须出阵"};
// Stands in for the stage name when the binding ends with the very fight ahead, so the sentence
// does not name the stage the player is already looking at.
inline constexpr Text THIS_TIME = {"G:src/core/campaign:314:0", "这一回"};
inline constexpr Text HE_JOINS = {"G:src/core/campaign:314:1", "他入伙"};
inline constexpr Text HE_GOES = {"G:src/core/campaign:314:2", "他自去"};
inline constexpr Text FOES = {"G:src/core/campaign:315:0", "敌将 %s%s"};
// Opens with its own comma because it is attached to FOES; a stage with no known follower passes
// an empty text there and leaves no stray punctuation.
inline constexpr Text FOES_HEROES = {"G:src/core/campaign:315:1", "，随将 %s"};
inline constexpr Text WITH_GUARD = {"G:src/core/campaign:316:0", "%s·护%s"};
// Supplies the semicolon and the full stop between and after its parts, so the STRIKES and STANDS
// texts below carry no closing punctuation.
inline constexpr Text MATCH = {"G:src/core/campaign:317:0:fmt", "%s：%s；%s。"};
inline constexpr Text STRIKES = {"G:src/core/campaign:317:1", "交锋%s，克%s的护势"};
inline constexpr Text STRIKES_NONE = {"G:src/core/campaign:317:2", "交锋%s，前路没有被它克的"};
inline constexpr Text NO_GUARD = {"G:src/core/campaign:317:3", "没有护势"};
// Order matters: the hero's guard, the foes to fear, then the element of their blows. The foes
// come before the element because the Chinese reads as fearing their element.
inline constexpr Text STANDS = {"G:src/core/campaign:317:4", "护势%s，怕%s的%s"};
inline constexpr Text STANDS_SAFE = {"G:src/core/campaign:317:5", "护势%s，前路没有克它的"};

// ---- the road
inline constexpr Text ROAD_BUILT = {"G:src/core/campaign:400:0", "%s后面的路还没修。"};
// A full sentence, since ROAD_BUILT puts it, or ROAD_NOBODY, at its front and goes straight on.
inline constexpr Text ROAD_JOINED = {"G:src/core/campaign:400:1", "%s入伙。"};
inline constexpr Text ROAD_NOBODY = {"G:src/core/campaign:400:2", "这一路没有人入伙。"};
// The number is everyone who joined, not those left unnamed: with five recruits, two names are
// followed by a count of 5.
inline constexpr Text ROAD_MORE = {"G:src/core/campaign:400:3", "等 %d 人"};
inline constexpr Text ROAD_DONE = {"G:src/core/campaign:400:4", "这一章打完了"};
inline constexpr Text DEMO_DONE = {"G:src/core/campaign:400:5", "点已过的关卡可重打，也可继续招贤和演练。"};
inline constexpr Text AHEAD_HEAD = {"G:src/core/campaign:401:0:fmt", "%s · %s"};
inline constexpr Text AHEAD_REPLAY = {"G:src/core/campaign:401:1", "重打"};
inline constexpr Text AHEAD_NEXT = {"G:src/core/campaign:401:2", "前路"};
inline constexpr Text AHEAD_PAY = {"G:src/core/campaign:402:0", "胜后 声望 +%d 金银 +%d 经验 +%d"};
inline constexpr Text TUTORIAL = {"G:src/core/campaign:403:0", "教学关，敌方不强"};
// Begins with a comma because it is joined directly onto TUTORIAL and is never a line by itself.
inline constexpr Text TUTORIAL_COACH = {"G:src/core/campaign:403:1", "，军师吴用随行指点"};
// The share of silver and experience is written into the words and not filled in, so a change to
// what a replay pays must change this text too.
inline constexpr Text REPLAY_LINE = {"G:src/core/campaign:404:0", "重打：不得声望，金银经验只得两成，没有战利品"};
inline constexpr Text WAY = {"G:src/core/campaign:405:0", "阵势：%s"};
inline constexpr Text PLAIN = {"G:src/core/campaign:405:1", "寻常"};

// ---- the hall
inline constexpr Text HALL_COUNT = {"G:src/core/campaign:800:0", "已入伙好汉 %d 位%s。点选一位，查看立绘与本事。"};
// A tail for HALL_COUNT, which has its mark before the full stop; hence the leading comma here and
// no stop at the end.
inline constexpr Text HALL_MORE = {"G:src/core/campaign:800:1", "，还有 %d 位可以招贤"};
inline constexpr Text WORD_SKILL = {"G:src/core/campaign:801:0", "技能"};
inline constexpr Text WORD_ULTIMATE = {"G:src/core/campaign:801:1", "绝技"};
inline constexpr Text WORD_PASSIVE = {"G:src/core/campaign:801:2", "四星 · 被动"};
inline constexpr Text WORD_ACTIVE = {"G:src/core/campaign:801:3", "五星 · 技能"};
inline constexpr Text WORD_SIGNATURE = {"G:src/core/campaign:801:4", "本命牌"};
inline constexpr Text SKILL_TEXT = {"G:src/core/campaign:802:0", "费 %d 令。%s"};
inline constexpr Text ULTIMATE_TEXT = {"G:src/core/campaign:802:1", "气势满时可用。%s"};
inline constexpr Text PASSIVE_TEXT = {"G:src/core/campaign:802:2:fmt", "%s%s"};
// The first mark comes before the cost and has no punctuation after it, so it suits a lead-in such
// as ACTIVE_LOCKED, which ends in its own colon, or an empty text.
inline constexpr Text ACTIVE_TEXT = {"G:src/core/campaign:802:3", "%s费 %d 令。%s"};
inline constexpr Text SIGNATURE_COUNT = {"G:src/core/campaign:802:4", "%d 张"};
inline constexpr Text SIGNATURE_TEXT = {"G:src/core/campaign:802:5", "%s。他在阵上打出或自己装备时，效果加倍。"};
inline constexpr Text PASSIVE_LOCKED = {"G:src/core/campaign:803:0", "四星解锁："};
inline constexpr Text ACTIVE_LOCKED = {"G:src/core/campaign:803:1", "五星解锁："};

// ---- recruiting
inline constexpr std::array<Text, 5> NUMERALS = {{{"G:src/core/campaign:850:0", "一"},
                                                  {"G:src/core/campaign:850:1", "二"},
                                                  {"G:src/core/campaign:850:2", "三"},
                                                  {"G:src/core/campaign:850:3", "四"},
                                                  {"G:src/core/campaign:850:4", "五"}}};
inline constexpr Text LEAN_HAVE = {"G:src/core/campaign:851:0", "山寨现有%s。"};
inline constexpr Text LEAN_ROLE = {"G:src/core/campaign:851:1:fmt", "%s %d"};
inline constexpr Text LEAN_EVEN = {"G:src/core/campaign:851:2", "四种一般多，招贤不偏。"};
inline constexpr Text LEAN_TOWARD = {"G:src/core/campaign:851:3", "偏向人少的：%s。"};
inline constexpr Text RESTING_PICK = {"G:src/core/campaign:852:0", "%s　再点一下看详情。"};
inline constexpr Text RESTING_PICK_BLOCKED = {"G:src/core/campaign:852:1", "%s　%s。再点一下看详情。"};
inline constexpr Text RESTING_BLOCKED = {"G:src/core/campaign:852:2", "%s。点一位已入伙的好汉，看能不能指名升星。"};
inline constexpr Text RESTING = {"G:src/core/campaign:852:3",
                                 "点选已入伙的好汉可指名升星；悬停头像查看星级与升星效果。"};
inline constexpr Text NAME_ANY = {"G:src/core/campaign:853:0", "指名升星"};
inline constexpr Text NAME_TOP = {"G:src/core/campaign:853:1", "已是五星"};
// The star is a text mark and the cost a number mark, so the star needs a worded numeral like
// those in NUMERALS, not an integer.
inline constexpr Text NAME_NEXT = {"G:src/core/campaign:853:2", "升%s星 · %d 道令"};
inline constexpr Text POOL_WHO = {"G:src/core/campaign:854:0:fmt", "%s · %s　%s·%s"};
inline constexpr Text POOL_OUT = {"G:src/core/campaign:854:1",
                                  "%s　未入伙。初招即为三星；升四星得被动「%s」，五星得技能「%s」。"};
inline constexpr Text POOL_TOP = {"G:src/core/campaign:854:2", "%s　五星：再招到他，折成 %d 金银。"};
// The last mark takes a clause such as POOL_PASSIVE or POOL_ACTIVE; the full stop is supplied
// here.
inline constexpr Text POOL_NEXT = {"G:src/core/campaign:854:3", "%s　%s星：指名或再招到他，%s。"};
inline constexpr Text POOL_PASSIVE = {"G:src/core/campaign:854:4", "四星得被动「%s」"};
inline constexpr Text POOL_ACTIVE = {"G:src/core/campaign:854:5", "五星得技能「%s」"};
inline constexpr Text SAID_JOINED = {"G:src/core/campaign:855:0", "%s入伙！三星，%d 级。到「换将」里点他上阵。"};
// Six marks: SAID_NAMED or SAID_DRAWN, the hero, the star as a worded numeral, SAID_PASSIVE or
// SAID_ACTIVE, the move's name, and a tail after the full stop that must be a whole sentence or
// empty.
inline constexpr Text SAID_STAR = {"G:src/core/campaign:855:1", "%s%s：升到%s星，%s「%s」。%s"};
inline constexpr Text SAID_NAMED = {"G:src/core/campaign:855:2", "指名"};
inline constexpr Text SAID_DRAWN = {"G:src/core/campaign:855:3", "招到"};
inline constexpr Text SAID_PASSIVE = {"G:src/core/campaign:855:4", "得被动"};
inline constexpr Text SAID_ACTIVE = {"G:src/core/campaign:855:5", "得技能"};
inline constexpr Text SAID_REFUND = {"G:src/core/campaign:855:6", "招到%s：他已是五星，折成 %d 金银。"};
inline constexpr Text RIGHTS = {"G:src/core/campaign:856:0", "声望 %d · 招贤令 %d 道可用（已用 %d）· 下一道在声望 %d"};
// The three numbers are the cost of naming for four stars, for five stars, and the silver for each
// try. The single order for a random draw is fixed in the words.
inline constexpr Text COSTS = {"G:src/core/campaign:856:1",
                               "随机招贤 1 道令；指名升四星 %d 道、五星 %d 道。每次另花 %d 金银。"};
inline constexpr Text DRAW_JOINED_NOTE = {"G:src/core/campaign:857:0", "%s应招入伙。"};
// The star is a number mark here but a text mark in SAID_STAR, so the two cannot share an argument
// list.
inline constexpr Text DRAW_STAR_NOTE = {"G:src/core/campaign:857:1", "%s%s升到 %d 星，得「%s」。"};
inline constexpr Text DRAW_NAMED_NOTE = {"G:src/core/campaign:857:2", "指名："};
inline constexpr Text DRAW_REFUND_NOTE = {"G:src/core/campaign:857:3", "又招到%s，他已是五星，折成 %d 金银。"};
// ---- wares, pack and draw show
inline constexpr Text BOUGHT = {"G:src/core/campaign:900:0", "集市买下「%s」，现可打 %d 次。"};
// Takes the hero, the item and what the item gave, in the order Campaign::use_item passes them.
inline constexpr Text ITEM_USED = {"G:src/core/campaign:901:0", "%s用了%s：%s。"};
inline constexpr Text DRAW_QUOTE = {"G:src/core/campaign:902:0:fmt", "「%s」"};
inline constexpr Text DRAW_CHAPTER = {"G:src/core/campaign:902:1", "原著第 %d 回"};
// Reads the same as CAME and ROAD_JOINED but has its own id, so a translation can suit each place.
inline constexpr Text DRAW_CAME = {"G:src/core/campaign:902:2", "%s入伙。"};
inline constexpr Text DRAW_OPENED = {"G:src/core/campaign:903:0:fmt", "%s「%s」：%s"};
inline constexpr Text DRAW_PASSIVE = {"G:src/core/campaign:903:1", "四星被动"};
inline constexpr Text DRAW_ACTIVE = {"G:src/core/campaign:903:2", "五星技能"};
inline constexpr Text DRAW_REFUND = {"G:src/core/campaign:904:0", "%s已是五星，这一次折成 %d 金银。"};

// A message record of one of the texts above.
Json note(const Text& text, const Json& args = Json::array());
// A data text by its id: a record worded when shown, or the data's Chinese itself when the
// catalogue lacks the id (shown in English when some catalogue entry has that Chinese).
Json data_text(const std::string& id, const std::string& chinese);
// Each of these six builds a catalogue id from the record's own id and passes the record's Chinese
// to data_text as the fallback. The result may therefore be a plain string or a message record.
Json hero_name(std::string_view hero_id);
Json leader_name(std::string_view leader_id);
Json stage_name(std::string_view encounter_id);
Json card_name(std::string_view card_id);
Json boon_name(std::string_view boon_id);
Json element_name(std::string_view kind);
// The parts joined by "、" (", " in English), or by "；" ("; " in English).
Json listed(const std::vector<Json>& parts);
// An empty list gives an empty string, not a message record.
Json semi(const std::vector<Json>& parts);
Json hero_list(const std::vector<std::string>& hero_ids);

}  // namespace campaign_text
