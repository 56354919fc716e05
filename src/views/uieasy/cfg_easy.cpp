/*
 * Builds the derived lookups one per frame, config first, then cumulative lookups, then the
 * attribute calculator, unless alterConfigs is already set.
 */
#include "views/uieasy/cfg_easy.h"

#include "utils/easy/calc_attr.h"
#include "utils/easy/config.h"
#include "utils/easy/config_acc.h"

namespace uieasy {

engine::Task preloadCfgEasy() {
    if (alterConfigs) co_return;
    co_await engine::yieldFrame();
    easy::loadConfig();
    co_await engine::yieldFrame();
    easy::loadConfigAcc();
    co_await engine::yieldFrame();
    easy::loadCalcAttr();
    co_await engine::yieldFrame();
}

}  // namespace uieasy
