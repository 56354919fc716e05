// Random bytes as a battle record from outside (a replay, another player's record) over the
// shipped content: the JSON reader, the record check, and for an accepted record a bounded run of
// the engine. A refusal is one line naming a field; no crash, no hang, no sanitizer report.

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
#include "utils/easy/config.h"
#include "utils/foo/func.h"

namespace {

// Ticks of engine run per accepted record: enough for the first casts, short enough to fuzz.
constexpr int kTicks = 300;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool loaded = [] {
        setLogSink([](LogLevel, std::string_view) {});
        if (!tsv::load(std::string(GAME_SOURCE_ROOT) + "/res/config")) std::abort();
        easy::loadConfig();
        battle::setSpineEventRoot(GAME_SOURCE_ROOT);
        return true;
    }();
    (void)loaded;
    Result<Value> decoded = jsonDecode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!decoded) return 0;
    Value record = keyToNumber(*decoded);
    Result<void> checked = battle::checkBattleData(record);
    if (!checked) {
        if (checked.error().message.empty() ||
            checked.error().message.find('\n') != std::string::npos)
            std::abort();
        return 0;
    }
    battle::Scene scene;
    scene.init(battle::withMapInfo(record));
    for (int i = 0; i < kTicks && !scene.isBattleEnd; ++i)
        scene.update(game::FRAME_TICK);
    return 0;
}
