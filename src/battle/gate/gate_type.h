#pragma once
// The battle modes by their dungeon type: the numbers of game::DUNGEON_TYPE_NAME.

#include <cstdint>

#include "def/game_def.h"

namespace battle {

// Every named dungeon type with its number, in the order of game::DUNGEON_TYPE_NAME.
// clang-format off
#define BATTLE_GATE_TYPES(X) \
    X(test, 0) X(normal, 1) X(elite, 2) X(nightmare, 3) X(coin, 4) X(poison, 5) X(yjdx, 6) \
    X(wushuang, 7) X(ggzj, 8) X(worldBoss, 9) X(teamBoss, 10) X(mapCity, 11) X(wdsy, 12) \
    X(guildBoss, 13) X(friendPVP, 100) X(PVP, 101) X(fengyunPVP, 102) X(dianfengPVP, 103) \
    X(guanpinUpPVP, 104) X(guanpinPVP, 105) X(firstStory, 999)
// clang-format on

// A battle record may carry any number: one that names no mode keeps its number and runs as an
// arena battle (newGate).
enum class GateType : int64_t {
#define BATTLE_GATE_TYPE_ENUM(n, v) n = v,
    BATTLE_GATE_TYPES(BATTLE_GATE_TYPE_ENUM)
#undef BATTLE_GATE_TYPE_ENUM
    // An arena type that the constant table does not name.
    unnamedPVP = 106,
};

constexpr int64_t toNumber(GateType type) {
    return static_cast<int64_t>(type);
}

namespace detail {
constexpr bool gateTypesAreDungeonTypes() {
    size_t i = 0;
#define BATTLE_GATE_TYPE_CHECK(n, v)                                                           \
    if (i >= game::DUNGEON_TYPE_NAME.size() || game::DUNGEON_TYPE_NAME.entries[i].key != #n || \
        game::DUNGEON_TYPE_NAME.entries[i].value != toNumber(GateType::n))                     \
        return false;                                                                          \
    ++i;
    BATTLE_GATE_TYPES(BATTLE_GATE_TYPE_CHECK)
#undef BATTLE_GATE_TYPE_CHECK
    return i == game::DUNGEON_TYPE_NAME.size();
}
}  // namespace detail
static_assert(detail::gateTypesAreDungeonTypes(),
              "BATTLE_GATE_TYPES must list game::DUNGEON_TYPE_NAME in its order");

}  // namespace battle
