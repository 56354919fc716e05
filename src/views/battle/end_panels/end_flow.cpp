/*
 * Decides what follows a battle and starts the way back to the city. chooseEnd picks the route and
 * takes the panel's name from endPanelOf, while seriesAfter and endErrorText prepare a score and a
 * message. backToCity only hands a request to the preloading screen; the work is done in the
 * backLoad coroutine, which the screen runs as its load.
 */
#include "views/battle/end_panels/end_flow.h"

#include <cmath>
#include <functional>
#include <vector>

#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/log.h"
#include "def/game_def.h"
#include "engine/task.h"
#include "uieasy/host.h"
#include "uieasy/preload_easy.h"
#include "utils/langtool.h"

namespace battleview {

namespace {

constexpr std::string_view kTag = "[BattleView]";
constexpr int64_t kMissingCode = -9999;

// A whole number of the value (a number or a numeric text), else nothing.
std::optional<int64_t> wholeNumber(const Value& v) {
    double d = 0;
    if (v.isNumber()) {
        d = v.toNumber(0);
    } else if (v.isString()) {
        const std::string text(v.asString());
        char* end = nullptr;
        d = std::strtod(text.c_str(), &end);
        // The whole text has to be a number: "12" passes, "12a" and an empty text do not.
        if (text.empty() || end != text.c_str() + text.size()) return std::nullopt;
    } else {
        return std::nullopt;
    }
    // Infinity, not-a-number and fractions are refused. The limit of 1e15 keeps the cast in range,
    // and below it a double holds whole numbers exactly.
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 1e15) return std::nullopt;
    return static_cast<int64_t>(d);
}

int64_t scoreOf(const Value& list, int64_t index) {
    const Value v = list.isTable() ? list.get(Value(index)) : Value();
    return v.isNumber() ? v.toInt(0) : 0;
}

// The parameters are taken by value because a coroutine goes on after its caller has returned;
// references could dangle after the first yield.
engine::Task backLoad(WeakRef<engine::Node> battleView, std::string rootName, std::string thenStack,
                      bool buildTables) {
    // Each step's task is made only once the one before it has finished.
    std::vector<std::function<engine::Task()>> steps;
    if (buildTables) steps.emplace_back([] { return uieasy::preloadCfgEasy(); });
    steps.emplace_back([battleView, rootName = std::move(rootName)] {
        return uieasy::onBattleCleanThen2CityAsync(battleView, rootName);
    });
    for (const std::function<engine::Task()>& make : steps) {
        engine::Task step = make();
        engine::TaskStep how;
        // The inner task is driven by hand: each time it yields, this task gives up one frame and
        // then resumes it. A break or failure is passed on below, so later steps and the stacking
        // of thenStack are not reached.
        while ((how = step.resume()) == engine::TaskStep::Yielded)
            co_await engine::yieldFrame();
        if (how == engine::TaskStep::Broken) co_await engine::taskBreak();
        if (how == engine::TaskStep::Failed) co_await engine::taskFailed();
    }
    if (!thenStack.empty() && gGameUI && viewBuilt(thenStack)) gGameUI->stackUI(thenStack);
}

}  // namespace

std::string_view endPanelOf(int64_t dungeonType) {
    if (dungeonType == game::DUNGEON_TYPE_NAME["coin"]) return kCoinEndPanel;
    if (dungeonType == game::DUNGEON_TYPE_NAME["guildBoss"]) return kGuildBossEndPanel;
    // The range includes both ends and relies on the numeric order of the dungeon types. Coin and
    // guild-boss battles are matched first.
    if (dungeonType >= game::DUNGEON_TYPE_NAME["friendPVP"] &&
        dungeonType <= game::DUNGEON_TYPE_NAME["guanpinPVP"])
        return kPvpEndPanel;
    return kNormalEndPanel;
}

EndChoice chooseEnd(int64_t dungeonType, const Value& battleData) {
    const bool flagged = battleData.get("isBattleRecord").truthy() ||
                         battleData.get("isTest").truthy() ||
                         battleData.get("isServerRunBattle").truthy();
    const bool guildBoss = dungeonType == game::DUNGEON_TYPE_NAME["guildBoss"];
    // The flags are tested before the world boss, so a recorded world-boss battle gets the
    // tap-to-return label, not the city. A recorded guild-boss battle passes this test and gets
    // its panel.
    if ((dungeonType == game::DUNGEON_TYPE_NAME["test"] || flagged) && !guildBoss)
        return {EndRoute::TapToReturn, {}};
    if (dungeonType == game::DUNGEON_TYPE_NAME["worldBoss"]) return {EndRoute::City, {}};
    return {EndRoute::Panel, std::string(endPanelOf(dungeonType))};
}

SeriesScore seriesAfter(const Value& preData, bool won) {
    const Value score = preData.isTable() ? preData.get("matchScore") : Value();
    SeriesScore s{scoreOf(score, 1), scoreOf(score, 2)};
    if (won) {
        ++s.own;
    } else {
        ++s.enemy;
    }
    return s;
}

std::string endErrorText(const Value& code) {
    const int64_t c = wholeNumber(code).value_or(kMissingCode);
    const std::string key = "net_server_error_" + std::to_string(c);
    std::string text = langtool::getStr(Value(key));
    // A key without a text comes back unchanged, which is how a code without its own message is
    // recognised.
    if (text == key) text = langtool::formatStr("net_server_error", c);
    return text;
}

bool isGuideRelevant(int64_t dungeonType) {
    return dungeonType < game::DUNGEON_TYPE_NAME["friendPVP"] ||
           dungeonType == game::DUNGEON_TYPE_NAME["guanpinUpPVP"];
}

bool backToCity(BackToCity way) {
    const uieasy::Host& host = uieasy::host();
    if (!host.showPreloading) {
        logWarn(kTag, "the way back to the city: no preloading screen");
        // Nothing has been started at this point, and done will not be called; the caller has to
        // act on false.
        return false;
    }
    uieasy::Host::Preloading p;
    p.load = [view = way.battleView, root = std::move(way.rootName),
              then = std::move(way.thenStack),
              tables = way.buildTables] { return backLoad(view, root, then, tables); };
    p.finish = std::move(way.done);
    p.budget = way.budget;
    p.minSeconds = way.minSeconds;
    p.afterError = [] {
        if (gGameUI) gGameUI->reload();
    };
    host.showPreloading(std::move(p));
    return true;
}

}  // namespace battleview
