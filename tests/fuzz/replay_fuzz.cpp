// Random bytes as a replay from another player's client, read as a reply is (keys and
// numeric-looking texts made numbers), over the shipped content: the input check, the battle
// input builder and the battle check, and for an accepted record a bounded run of the engine. A
// refusal is one line naming a member; no crash, no hang, no sanitizer report.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/log.h"
#include "battle/battle_data_check.h"
#include "battle/map_info.h"
#include "battle/scene.h"
#include "battle/spine_events/spine_event_cache.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "utils/easy/calc_attr.h"
#include "utils/easy/config.h"
#include "utils/foo/func.h"

namespace {

// Ticks of engine run per accepted record: enough for the first casts, short enough to fuzz.
constexpr int kTicks = 300;

void oneLine(const Result<void>& refused) {
    if (refused.error().message.empty() || refused.error().message.find('\n') != std::string::npos)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool loaded = [] {
        setLogSink([](LogLevel, std::string_view) {});
        if (!tsv::load(std::string(GAME_SOURCE_ROOT) + "/res/config")) std::abort();
        easy::loadCalcAttr();
        battle::setSpineEventRoot(GAME_SOURCE_ROOT);
        return true;
    }();
    (void)loaded;
    Result<Value> decoded = jsonDecode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!decoded) return 0;
    const Value replay = fmtTableKV2Number(*decoded);
    if (Result<void> checked = battle::checkBattleInput(replay); !checked) {
        oneLine(checked);
        return 0;
    }
    const Value record = calcAttrHelper->getNormalBattleData(replay);
    if (Result<void> checked = battle::checkBattleData(record); !checked) {
        oneLine(checked);
        return 0;
    }
    battle::Scene scene;
    scene.init(battle::withMapInfo(record));
    for (int i = 0; i < kTicks && !scene.isBattleEnd; ++i)
        scene.update(game::FRAME_TICK);
    return 0;
}
