// The roster's looks: every person the screens draw, by the id their pictures are named by.
// `heroes.md` beside this file says in words what each picture shows.
#pragma once

#include <string>
#include <vector>

#include "people.h"

namespace artgen {

enum class Kind { Hero, Leader, Guard, Troop };

struct Person {
  std::string id;
  Kind kind;
  Look look;
  Prop weapon = Prop::None;  // troops and guards: what the group holds up
  bool mounted = false;      // troops: horsemen
  bool chained = false;      // horsemen: the horses masked in iron and chained together
};

const std::vector<Person>& roster();

}  // namespace artgen
