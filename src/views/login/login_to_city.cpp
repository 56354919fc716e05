/*
 * Describes what to load and hands that to the preloading host, which drives it. loadCity supplies
 * a coroutine that runs two tasks one after the other and then, when asked, starts the order
 * check; enterFirstScene fills a battle entry in a similar manner. Both share one error handler,
 * which reloads the client, since the login screen may already be closed when a load breaks.
 */
#include "views/login/login_to_city.h"

#include <string>
#include <utility>

#include "app/game_sdk.h"
#include "app/game_ui.h"
#include "base/log.h"
#include "engine/task.h"
#include "uieasy/host.h"
#include "uieasy/preload_easy.h"
#include "uieasy/recharge_easy.h"
#include "utils/easy/calc_attr.h"

namespace logincity {

namespace {

constexpr std::string_view kTag = "[LoginView]";
constexpr int64_t kFirstSceneSeed = 123456;

std::string rootName() {
    return gGameUI ? gGameUI->getUIRootName() : std::string();
}

// A load that breaks after the login screen closed starts the client again at the login.
void reloadAfterError() {
    logWarn(kTag, "the way into the game broke off: the client starts again");
    if (gGameUI) gGameUI->reload();
}

engine::Task cityLoad(CheckOrders checkOrders) {
    for (int part = 0; part < 2; ++part) {
        // The root is named once the derived tables are built.
        engine::Task step = part == 0 ? uieasy::preloadCfgEasy() : uieasy::on2CityAsync(rootName());
        engine::TaskStep how;
        // The inner task is resumed until it stops yielding, with one outer yield for each of its
        // own, so control returns to the driver between steps. Part 1 is created only after part 0
        // has finished.
        while ((how = step.resume()) == engine::TaskStep::Yielded)
            co_await engine::yieldFrame();
        // A broken or failed inner task ends this one in the same way, so the order check is
        // reached only after both parts have finished.
        if (how == engine::TaskStep::Broken) co_await engine::taskBreak();
        if (how == engine::TaskStep::Failed) co_await engine::taskFailed();
    }
    if (checkOrders == CheckOrders::Yes && gGameSdk)
        gGameSdk->checkOrder([](const Value& answer) { uieasy::checkHistoryOrder(answer); });
}

}  // namespace

void loadCity(CheckOrders checkOrders) {
    if (!uieasy::host().showPreloading) {
        logWarn(kTag, "loadCity: no preloading screen, the city does not open");
        return;
    }
    uieasy::Host::Preloading p;
    // The choice is captured by value because the load can run after loadCity has returned.
    p.load = [checkOrders] { return cityLoad(checkOrders); };
    p.budget = kCityBudget;
    p.minSeconds = kCitySeconds;
    p.afterError = reloadAfterError;
    uieasy::host().showPreloading(std::move(p));
}

Value firstSceneBattle() {
    // The seed is a constant, so repeated calls build the same record.
    return makeMap({{"battleId", Value(FIRST_SCENE_BATTLE_ID)},
                    {"randSeed", kFirstSceneSeed},
                    {"sceneID", FIRST_SCENE_ID},
                    {"roleData", makeTable()},
                    {"roleData2", makeTable()}});
}

bool enterFirstScene() {
    uieasy::BattleEntry entry;
    entry.battleData = firstSceneBattle();
    // The login screen closes inside the load.
    entry.closeCaller = [] {
        if (gGameUI) gGameUI->closeUIRoot();
    };
    entry.budget = kFirstSceneBudget;
    entry.minSeconds = kFirstSceneSeconds;
    entry.afterError = reloadAfterError;
    return uieasy::enterBattle(std::move(entry));
}

}  // namespace logincity
