// The enemy AI: picks one command for the side whose turn it is. Plain functions with no
// state: it reads the battle through the engine's public queries, scores each legal option
// and returns one of them (the engine's own record) or a fresh end command. It never applies
// or changes anything; every random choice comes from the generator the caller owns, in a
// fixed order, so the same battle, policy and generator state give the same command.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/battle/battle.h"
#include "platform/base/rng.h"

namespace Ai {

inline constexpr std::array<std::string_view, 6> POLICIES = {"random",  "greedy", "defensive",
                                                             "duelist", "novice", "casual"};
inline constexpr double NOVICE_GIVES_UP = 0.3;
inline constexpr double CASUAL_KEEPS = 0.6;
inline constexpr double CASUAL_GIVES_UP = 0.08;
// Scores this close count as equal; a score must pass it to be worth doing.
inline constexpr double TIE = 0.001;
inline constexpr double LINK_USES = 3.0;
inline constexpr double LINK_SETS = 6.0;

Command choose(const Battle& battle, std::string_view policy, Rng& rng, const std::vector<std::string>& barred = {});

// A turn's commands are capped: a free command that changes nothing could otherwise be chosen
// for ever. Past the cap the turn ends, with no draw; below it this is `choose`.
inline constexpr int MAX_TURN_COMMANDS = 40;
Command choose_in_turn(const Battle& battle, std::string_view policy, Rng& rng, int given_this_turn);
Command _parley_choice(const Battle& battle, std::string_view policy, Rng& rng, const std::vector<Command>& options);
Command _casual_choice(const Battle& battle, Rng& rng, const std::vector<Command>& options);

// The greedy choice's pool: the indices of the scores within TIE of the best of the moment,
// in order; empty when no score passes TIE.
std::vector<size_t> _kept(const std::vector<double>& scores);

// Scores: -1 never, 0 nothing to gain, higher is better.
double _score(const Battle& battle, const Command& command, std::string_view policy);
double _score_plain(const Battle& battle, const Command& command, std::string_view policy);
double _score_retreat(const Battle& battle, int index);
double _score_going_out(const Battle& battle, int index, const Command& command);
double _score_column_move(const Battle& battle, const UnitRecord& mover, const Command& command,
                          std::string_view policy);
double _score_skill(const Battle& battle, const Command& command, std::string_view policy);
double _score_all_out(const Battle& battle, int index, const Command& command);
double _score_card(const Battle& battle, const Command& command, std::string_view policy, int index,
                   const SideRecord& me);

// Shared helpers.
double _average(const DiceSpec& dice);
double _ward_keeps(const Battle& battle, const UnitRecord* target);
double _home(std::string_view branch, std::string_view row, int col);
bool _wants_front(std::string_view role, const std::vector<std::string>& words, bool column_rules);
double _keeps_camp(const Battle& battle, int index, std::string_view row, int col, bool sturdy, double counts = 1);
std::string _blow_kind(const Json& definition, const UnitRecord* actor);
std::vector<std::string> _marks_of(const Json& definition);
bool _cures(const Json& ops, const UnitRecord* subject);
bool _follows(const Battle& battle, int index, const UnitRecord* target, std::string_view mark, int spender, int left);
double _link_worth(const Battle& battle, const Json& definition, const UnitRecord* actor, const UnitRecord* subject,
                   int left);

}  // namespace Ai
