#include "utils_ui/ui/process_state.h"

#include "engine/process_state.h"
#include "utils/process_state.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/ui/spritetool.h"
#include "utils_ui/ui/tap.h"

namespace utils_ui {

void resetProcessState() {
    utils::resetProcessState();
    // The held nodes go before the engine drops what no node uses.
    gCache.clean();
    engine::resetProcessState();
    setTapSoundPlayer(nullptr);
    spritetool::endCache();
    spritetool::initCache();
}

}  // namespace utils_ui
