/*
 * Works out a battle's map record by arithmetic on the stage row and the map_info table.
 * withMapInfo looks the row up by sceneID and passes it to mapInfo without a round limit, so there
 * the monster lists decide the number of rounds.
 */
#include "battle/map_info.h"

#include <cmath>

#include "battle/battle_config.h"
#include "config/tsv.h"
#include "def/game_def.h"

namespace battle {

namespace {

constexpr const char* kDefaultMap = "jingjichang";

}  // namespace

Value mapInfo(const Value& sceneCfg, std::optional<int64_t> roundLimit) {
    int64_t rounds = 1;
    if (roundLimit) {
        rounds = *roundLimit;
    } else if (!sceneCfg.get("round3Monsters").isNil()) {
        rounds = 3;
    } else if (!sceneCfg.get("round2Monsters").isNil()) {
        rounds = 2;
    }
    Value map = sceneCfg.get("mapRes");
    if (map.isNil()) map = Value(kDefaultMap);
    const Value width = tsv::dataRow("map_info", map).get("mapWidth");
    const double mapWidth = width.isNumber() ? width.asNumber() : game::BATTLE_DESIGN_WIDTH;
    const double total = static_cast<double>(rounds) * mapWidth;
    // Three rounds on a map 2000 wide give a total of 6000 and a move of (6000 - 1920) / 2 = 2040.
    const double move = rounds > 1 ? std::floor((total - game::BATTLE_DESIGN_WIDTH) / 2) : 0;
    return makeMap({{"mapWidth", mapWidth},
                    {"roundLimit", rounds},
                    {"totalMapWidth", total},
                    {"move2NextRunDis", move}});
}

Value withMapInfo(const Value& battleData) {
    Value data = battleData.isTable() ? battleData.deepCopy() : makeTable();
    if (!data.get("mapInfo").isTable())
        data.set("mapInfo", mapInfo(config::instanceRow(data.get("sceneID"))));
    return data;
}

}  // namespace battle
