/*
 * Checks who can hit whom, and which reason is given when a blow is refused. The depth model
 * counts occupied rows between attacker and target, while the column model looks at what stands
 * before the target in its own column. The same enemy line serves most tests, and attack_targets
 * and attack_block_reason are both asked about it, so a change in a reach rule usually shows in
 * the lists and in the texts. The expected texts are compared word for word.
 */
#include <algorithm>

#include "combat_fixture.h"

namespace {

class ReachTest : public CombatFixture {
 protected:
  // The enemy stands with one unit in its front row (column 0) and one in its back row
  // (column 1), its leader and two guards in camp.
  void enemy_line() {
    // Call this after begin, which makes the board that the camp uids are read from, and before
    // load. Each call overwrites the uids, so those of an earlier board must not be used after it.
    front = put(1, "front", 0, "前卒");
    back = put(1, "back", 1, "后卒");
    guard0 = at(1, "camp", 0);
    leader = at(1, "camp", 1);
    guard2 = at(1, "camp", 2);
  }
  UnitRecord with(const std::string& name, std::vector<std::string> words) {
    UnitRecord unit = plain(name);
    unit.keywords = std::move(words);
    return unit;
  }
  int front = 0, back = 0, guard0 = 0, leader = 0, guard2 = 0;
};

// Reach in the depth model shrinks with the attacker's own rows in front of it. Melee in the back
// row reaches nothing behind a friend, but reaches the enemy front as soon as its own front row is
// empty.
TEST_F(ReachTest, DepthModelTargets) {
  struct Case {
    const char* what;
    int turn;
    const char* row;
    std::vector<std::string> words;
    bool own_front_taken;
    // The camp can be hit only through a gap in the rows before it, and this closes the front one.
    bool enemy_front_full;
    std::vector<std::string> expect;  // names of the enemy units, in board order
  };
  // Camp columns 0 to 2 hold a guard, the leader and a guard. Lists are compared in order: front
  // row, back row, then camp, each from left to right.
  const std::vector<std::string> camp = {"庄客", "曾头", "庄客"};
  auto plus = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {"melee in front reaches the front row and the open camp", 5, "front", {}, false, false, plus({"前卒"}, camp)},
      {"reach also gets the back row", 5, "front", {"reach"}, false, false, plus({"前卒", "后卒"}, camp)},
      {"melee behind its own front has reach 0", 5, "back", {}, true, false, {}},
      {"melee in an empty back row still reaches", 5, "back", {}, false, false, plus({"前卒"}, camp)},
      {"ranged behind its own front", 5, "back", {"ranged"}, true, false, plus({"前卒", "后卒"}, camp)},
      {"grace keeps the camp shut", 4, "front", {"reach"}, false, false, {"前卒", "后卒"}},
      {"a full front row walls the camp", 5, "front", {"ranged"}, false, true, {"前卒", "墙", "墙", "后卒"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin("depth", c.turn);
    enemy_line();
    if (c.enemy_front_full) {
      put(1, "front", 1, "墙");
      put(1, "front", 2, "墙");
    }
    // The friend stands in column 1 and the attacker in column 0: in this model a taken row counts
    // whatever the column.
    if (c.own_front_taken) put(0, "front", 1, "友");
    const int me = put(0, c.row, 0, with("我", c.words));
    load();
    std::vector<std::string> names;
    for (int uid : battle.attack_targets(live(me))) names.push_back(live(uid).name);
    EXPECT_EQ(names, c.expect);
  }
}

// A hidden unit cannot be aimed at but still fills its row: the melee attacker gets neither it nor
// the back unit behind it.
TEST_F(ReachTest, DepthModelStealthAndTheGap) {
  begin("depth");
  enemy_line();
  unit(front).status["stealth"] = 1;
  const int me = put(0, "front", 0, "我");
  load();
  const std::vector<int> targets = battle.attack_targets(live(me));
  EXPECT_EQ(std::count(targets.begin(), targets.end(), front), 0);
  // The two guards and the leader. A fourth target would mean that the hidden front unit no longer
  // shields the back row.
  EXPECT_EQ(targets.size(), 3u);  // the camp through the gap

  // In a drill the gap rule reads 0: only camp squares within reach count.
  begin("depth", 5, "drill");
  enemy_line();
  const int reacher = put(0, "front", 0, with("我", {"ranged"}));
  load();
  std::vector<std::string> names;
  for (int uid : battle.attack_targets(live(reacher))) names.push_back(live(uid).name);
  EXPECT_EQ(names, (std::vector<std::string>{"前卒", "后卒", "庄客", "曾头", "庄客"}));
  begin("depth", 5, "drill");
  enemy_line();
  const int melee = put(0, "front", 0, "我");
  load();
  names.clear();
  for (int uid : battle.attack_targets(live(melee))) names.push_back(live(uid).name);
  EXPECT_EQ(names, (std::vector<std::string>{"前卒"}));
}

// Here a target counts as exposed when nothing stands before it in its own column, and an attacker
// in the front row may pick any column. Camp squares 0 and 1 are covered by the front and the back
// unit, so only the guard in column 2 is bare, and only for ranged units.
TEST_F(ReachTest, ColumnModelTargets) {
  struct Case {
    const char* what;
    int turn;
    const char* row;
    std::vector<std::string> words;
    std::vector<std::string> expect;
  };
  const Case cases[] = {
      // Column 1's back unit has an empty front square; column 2's camp guard stands bare.
      {"melee in front: exposed field units, no camp", 5, "front", {}, {"前卒", "后卒"}},
      {"ranged in front also hits the bare camp column", 5, "front", {"ranged"}, {"前卒", "后卒", "庄客"}},
      {"ranged in the back never hits the camp", 5, "back", {"ranged"}, {"前卒", "后卒"}},
      {"melee in the back has no targets", 5, "back", {}, {}},
      {"reach (range 1 here) in the back has no targets", 5, "back", {"reach"}, {}},
      {"the camp is hidden during the grace", 4, "front", {"ranged"}, {"前卒", "后卒"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin("column", c.turn);
    enemy_line();
    const int me = put(0, c.row, 0, with("我", c.words));
    load();
    std::vector<std::string> names;
    for (int uid : battle.attack_targets(live(me))) names.push_back(live(uid).name);
    EXPECT_EQ(names, c.expect);
  }
}

// Once the line counts as broken, cover in the columns no longer protects the camp.
TEST_F(ReachTest, ColumnModelBrokenLineBaresTheWholeCamp) {
  begin("column");
  enemy_line();
  state.sides[1].reserve.clear();  // its one hero is gone
  const int me = put(0, "front", 1, with("我", {"ranged"}));
  load();
  EXPECT_TRUE(battle.line_broken(1));
  // Two units in the field and all three in the camp.
  EXPECT_EQ(battle.attack_targets(live(me)).size(), 5u);
  // The front unit still stands in column 0, but it no longer counts as a blocker for the camp
  // square behind it.
  EXPECT_EQ(battle.column_blocker(1, "camp", 0), nullptr);
}

// The refusal text names round 3, which begins with turn 5, and that agrees with the turn from
// which the order may be given.
TEST_F(ReachTest, SeatedLeaderHasNoTargets) {
  begin("depth");
  enemy_line();
  load();
  const UnitRecord* own_leader = battle.leader_unit(0);
  ASSERT_NE(own_leader, nullptr);
  EXPECT_TRUE(battle.attack_targets(*own_leader).empty());
  EXPECT_EQ(battle.attack_block_reason(*own_leader, live(front)),
            "宋江坐镇帅帐时不交锋；第 3 回合起可下令「全军出击」，和亲卫一齐出帐");
}

// Several refusals can hold at once, and only the first in a fixed order is told: stealth, then
// grace, then a walled camp, then the attacker's own reach. The second row has a hidden leader on
// turn 3, where both stealth and grace apply, and expects the text about stealth.
TEST_F(ReachTest, DepthModelRefusalOrder) {
  struct Case {
    const char* what;
    int turn;
    const char* me_row;
    int me_col;
    std::vector<std::string> words;
    std::string target;  // "front", "back", "leader"
    bool stealthy_target;
    // A wall matters only for a target in the camp. The last row fills the front but aims at the
    // back row, and must get the text about the front row instead.
    const char* wall;  // "", "front", "back": fill that enemy row
    const char* reason;
  };
  const Case cases[] = {
      {"in reach", 5, "front", 1, {}, "front", false, "", ""},
      {"stealth first, before the grace", 3, "front", 1, {}, "leader", true, "", "曾头潜行着，看不见"},
      {"grace", 3, "front", 1, {}, "leader", false, "", "两军列阵未毕：第 3 回合起才打得到帅帐"},
      {"grace, on its last turn", 4, "front", 1, {}, "leader", false, "", "两军列阵未毕：第 3 回合起才打得到帅帐"},
      {"walled by the front row",
       5,
       "front",
       1,
       {"ranged"},
       "leader",
       false,
       "front",
       "对方前军三格站满，打不到帅帐；两排都有空位才打得到"},
      {"walled by the back row",
       5,
       "front",
       1,
       {"ranged"},
       "leader",
       false,
       "back",
       "对方后军三格站满，打不到帅帐；两排都有空位才打得到"},
      {"melee behind its own front", 5, "back", 1, {}, "front", false, "", "我是近战，站在后军够不着，先调到前军"},
      {"reach from the camp behind two rows",
       5,
       "camp",
       0,
       {"reach"},
       "front",
       false,
       "",
       "我在后军，只够得着对方最前一排"},
      {"melee in front against the back row", 5, "front", 1, {}, "back", false, "", "对方前军还在，我够不着后军"},
      {"a walled camp does not explain a miss elsewhere",
       5,
       "front",
       1,
       {},
       "back",
       false,
       "front",
       "对方前军还在，我够不着后军"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin("depth", c.turn);
    enemy_line();
    // The enemy line already holds front 0 and back 1, so the two squares that are left complete
    // the chosen row.
    if (std::string(c.wall) == "front") {
      put(1, "front", 1);
      put(1, "front", 2);
    } else if (std::string(c.wall) == "back") {
      put(1, "back", 0);
      put(1, "back", 2);
    }
    // Friends fill a square in both rows, so an attacker in the back has one taken row before it
    // and one in the camp has two. They use column 0, which leaves column 1 free for the attacker.
    put(0, "front", 0, "友");
    put(0, "back", 0, "友");
    const int me = put(0, c.me_row, c.me_col, with("我", c.words));
    const int target = c.target == "front" ? front : c.target == "back" ? back : leader;
    if (c.stealthy_target) unit(target).status["stealth"] = 1;
    load();
    EXPECT_EQ(battle.attack_block_reason(live(me), live(target)), c.reason);
  }
}

// The column model has its own texts, and the attacker's place decides among them: the camp first,
// then the back row.
TEST_F(ReachTest, ColumnModelRefusalOrder) {
  struct Case {
    const char* what;
    const char* me_row;
    std::vector<std::string> words;
    std::string target;
    const char* reason;
  };
  const Case cases[] = {
      {"in reach", "front", {}, "front", ""},
      {"from the camp", "camp", {"ranged"}, "front", "我守在帅帐，出帐后才能交锋"},
      {"covered in its column", "front", {}, "covered", "被前军左翼的前卒挡住"},
      {"back row against the camp", "back", {"ranged"}, "guard2", "我在后军，交锋打帅帐要先调到前军"},
      {"melee in the back row", "back", {}, "front", "我是近战，站在后军打不到人，先调到前军"},
      {"melee in front against a bare camp square", "front", {}, "guard2", "此目标无法交锋"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin("column");
    enemy_line();
    // Stands right behind the front unit of column 0, and the refusal names that unit and its
    // square as the blocker.
    const int covered = put(1, "back", 0, "后卫");
    // For the camp case an existing guard is used instead of a new unit, since the camp squares
    // are taken.
    const int me = c.me_row == std::string("camp") ? at(0, "camp", 0) : put(0, c.me_row, 2, with("我", c.words));
    if (c.me_row == std::string("camp")) {
      // The refusal text opens with the attacker's name, so the guard takes the name used in the
      // other rows.
      unit(me).name = "我";
      unit(me).keywords = c.words;
    }
    const int target = c.target == "front" ? front : c.target == "covered" ? covered : guard2;
    load();
    EXPECT_EQ(battle.attack_block_reason(live(me), live(target)), c.reason);
  }
}

// A shooter is screened by its own side. In the depth model a friend anywhere in the row before it
// will do; in the column model the friend must stand in the same column.
TEST_F(ReachTest, ScreeningAndDepth) {
  begin("depth");
  UnitRecord archer = with("弓", {"ranged"});
  const int shooter = put(0, "back", 1, archer);
  const int target = put(1, "front", 1);
  load();
  EXPECT_FALSE(battle.screened(live(shooter), live(target)));
  put(0, "front", 2, "友");
  load();
  // The friend is in column 2 and the shooter in column 1, yet the row counts as standing before
  // it.
  EXPECT_EQ(BattleTestAccess::depth(battle, live(shooter)), (std::vector<std::string>{"front"}));
  EXPECT_TRUE(battle.screened(live(shooter), live(target)));

  begin("column");
  const int column_shooter = put(0, "back", 1, archer);
  const int column_target = put(1, "front", 1);
  put(0, "front", 2, "友");  // not in its own column
  const int front_shooter = put(0, "front", 0, archer);
  load();
  EXPECT_FALSE(battle.screened(live(column_shooter), live(column_target)));
  EXPECT_FALSE(battle.screened(live(front_shooter), live(column_target))) << "nothing stands before the front row";
  // The only change is a friend in the shooter's own column, and this turns the answer to true.
  put(0, "front", 1, "友");
  load();
  EXPECT_TRUE(battle.screened(live(column_shooter), live(column_target)));
}

TEST_F(ReachTest, DepthModelExposure) {
  // The field is always bare; the camp once it is open.
  for (const auto& [turn, camp] : {std::pair{4, false}, std::pair{5, true}}) {
    SCOPED_TRACE(turn);
    begin("depth", turn);
    enemy_line();
    load();
    EXPECT_TRUE(battle.exposed(live(front)));
    EXPECT_TRUE(battle.exposed(live(back)));
    // The leader's answer changes exactly with the end of the grace, between turn 4 and turn 5.
    EXPECT_EQ(battle.exposed(live(leader)), camp);
  }
}

TEST_F(ReachTest, RangeKindsAndAdjacency) {
  // A dual unit counts as ranged even without that keyword, and "ranged" wins over "reach" when a
  // unit has both.
  EXPECT_EQ(Battle::range_kind({"dual"}), "ranged");
  EXPECT_EQ(Battle::range_kind({"reach", "ranged"}), "ranged");
  EXPECT_EQ(Battle::range_kind({"reach"}), "reach");
  EXPECT_EQ(Battle::range_kind({}), "melee");
  begin("depth");
  const int middle = put(0, "front", 1);
  const int left = put(0, "front", 0);
  const int right = put(0, "front", 2);
  const int behind = put(0, "back", 1);
  load();
  std::vector<int> next;
  for (const UnitRecord* u : BattleTestAccess::_adjacent(battle, live(middle))) next.push_back(u->uid);
  // Neighbours come in the order left, right, then the other row of the same column.
  EXPECT_EQ(next, (std::vector<int>{left, right, behind}));
  // The leader has guards on both sides and a unit before it in back 1, but a square in the camp
  // has no neighbours.
  EXPECT_TRUE(BattleTestAccess::_adjacent(battle, *battle.leader_unit(0)).empty());
}

}  // namespace
