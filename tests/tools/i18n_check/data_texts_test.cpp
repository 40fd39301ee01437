/*
 * Feeds small JSON files to data_texts and compares the ids it builds and the Chinese texts it
 * pairs with them, in order.
 */
#include "data_texts.h"

#include <gtest/gtest.h>

namespace {

// The name picks the id rules, so the same JSON under another name may give other ids.
std::vector<std::string> ids_of(std::string_view name, const char* file) {
  std::vector<std::string> ids;
  for (const auto& text : data_texts(name, Json::parse(file))) ids.push_back(text.id + "=" + text.chinese);
  return ids;
}

TEST(DataTexts, IdsFollowTheFileShape) {
  // The number and the plain "fire" give no entry; list items are addressed by index, as in
  // ops.0.say.
  EXPECT_EQ(ids_of("cards", R"({"fire": {"name": "火攻", "cost": 2, "id": "fire", "ops": [{"say": "烧"}]}})"),
            (std::vector<std::string>{"D:cards:fire:name=火攻", "D:cards:fire:ops.0.say=烧"}));
  // Entries under "heroes" drop that key and get their own id part, while leaders and roles keep
  // theirs inside the dotted path.
  EXPECT_EQ(ids_of("heroes", R"({"heroes": {"wusong": {"name": "武松", "stars": {"5": {"text": "醉"}}}},
                                 "leaders": {"songjiang": {"name": "宋江", "guards": {"name": "亲卫"}}},
                                 "roles": {"tank": "坚守"}})"),
            (std::vector<std::string>{"D:heroes:wusong:name=武松", "D:heroes:wusong:stars.5.text=醉",
                                      "D:heroes:leaders.songjiang.name=宋江",
                                      "D:heroes:leaders.songjiang.guards.name=亲卫", "D:heroes:roles.tank=坚守"}));
  EXPECT_EQ(ids_of("encounters", R"({"road": [{"title": "上山"}], "hard": {"name": "险"}, "seed": "abc"})"),
            (std::vector<std::string>{"D:encounters:road.0.title=上山", "D:encounters:hard.name=险"}));
  // A post's name is filed under its index alone, without a trailing ".name".
  EXPECT_EQ(ids_of("formation", R"({"posts": {"front": [{"name": "先锋", "branch": ["infantry"]}]},
                                    "branches": {"cavalry": "骑兵"}})"),
            (std::vector<std::string>{"D:formation:posts.front.0=先锋", "D:formation:branches.cavalry=骑兵"}));
  EXPECT_TRUE(ids_of("cards", R"({"fire": "火"})").empty());
}

}  // namespace
