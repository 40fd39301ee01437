// The engine's internal steps that the tests check one by one. The screens and the other rules
// modules never reach them; tests call `BattleTestAccess::crit_from(battle, unit)` and the like.
#pragma once

#include <utility>

#include "core/battle/battle.h"

// One forwarding read of the engine, by the name of the member it calls.
#define BATTLE_TEST_READ(name)                                       \
  template <class... Args>                                           \
  static decltype(auto) name(const Battle& battle, Args&&... args) { \
    return battle.name(std::forward<Args>(args)...);                 \
  }

struct BattleTestAccess {
  static constexpr int STAND_IN_UID = Battle::STAND_IN_UID;

  BATTLE_TEST_READ(dice)
  BATTLE_TEST_READ(hard_rule)
  BATTLE_TEST_READ(can_retreat)
  BATTLE_TEST_READ(crit_dice)
  BATTLE_TEST_READ(crit_from)
  BATTLE_TEST_READ(status_power)
  BATTLE_TEST_READ(_equipment_has)
  BATTLE_TEST_READ(can_cover)
  BATTLE_TEST_READ(role_fate)
  BATTLE_TEST_READ(unit_level)
  BATTLE_TEST_READ(wrath)
  BATTLE_TEST_READ(last_stand_ready)
  BATTLE_TEST_READ(overheal_room)
  BATTLE_TEST_READ(depth)
  BATTLE_TEST_READ(_adjacent)
  BATTLE_TEST_READ(_spared)
  BATTLE_TEST_READ(camp_wall)
  BATTLE_TEST_READ(middles_held)
  BATTLE_TEST_READ(may_all_out)
  BATTLE_TEST_READ(formation_moves)
  BATTLE_TEST_READ(unite_pairing)
  BATTLE_TEST_READ(ailment_of)
  BATTLE_TEST_READ(heal_scale)
  BATTLE_TEST_READ(_difficulty)
  BATTLE_TEST_READ(seven_targets)
  BATTLE_TEST_READ(wanted_stars)
  BATTLE_TEST_READ(card_kinds)
  BATTLE_TEST_READ(fate_stars)
  BATTLE_TEST_READ(fated)
  BATTLE_TEST_READ(_op_units)
};

#undef BATTLE_TEST_READ
