// Battle events: what the engine reports of everything it does, in the order it happened.
// An event is a JSON record whose key "e" names its kind; the screens play them, the battle
// report words them and the journal writes them. The engine only appends events, never
// reads one back. `EVENT_KINDS` is the whole catalogue: no other kind is ever emitted.
#pragma once

#include <array>
#include <string_view>

#include "core/dice.h"
#include "platform/base/json.h"

using BattleEvent = Json;

inline constexpr std::array<std::string_view, 74> EVENT_KINDS = {
    // opening, parley and turns
    "initiative", "draw", "burn", "mulligan", "relic", "parley", "challenge", "pass", "accept", "decline", "morale",
    "turn_start", "stalled", "turn_end", "retreat", "retreat_tick", "fled", "defeat", "wrath", "line_broken",
    "leader_free", "guards_lost", "over",
    // units, cards and skills
    "deploy", "play", "equip", "ambush_set", "ambush", "ambush_revealed", "scout", "skill", "mended", "command_gain",
    "stall", "pilfer", "refresh", "all_out", "move", "seated", "sortie", "guard", "guard_redirect",
    // strikes, damage and statuses
    "attack", "counter", "reflect", "fate_used", "combo", "unite", "damage", "immune", "shield", "camp_ward", "share",
    "rescue", "stood_fast", "last_stand", "relic_ward", "heal", "posture", "break", "recover", "momentum", "status",
    "status_end", "ward", "save", "buff", "buff_used",
    // duels
    "duel_start", "duel_round", "duel_end",
    // stars
    "star", "fate_call", "seven"};

bool is_event_kind(std::string_view kind);

// An event of `kind` with the given keys, "e" first.
BattleEvent make_event(std::string_view kind, Json keys = Json::object());

// A d20 result as events carry it: {"rolls", "value", "mode"}.
Json roll_json(const D20Roll& roll);
