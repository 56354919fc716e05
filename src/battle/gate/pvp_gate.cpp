/*
 * Runs the arena fights and picks the end request by gateType. setGateArgs lays down the common
 * settings and, for friend fights with chosen positions, other place lists; newRoundAddObjs then
 * brings in both sides' first wave. At the end the win flag goes to the server, for most types
 * along with the opponent's id and the replay record, and one type also reports the HP left of its
 * own heroes.
 */
#include "battle/gate/pvp_gate.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "battle/gate/gate_records.h"
#include "battle/scene.h"
#include "battle/unit/object_model.h"
#include "def/game_def.h"

namespace battle {

namespace {

// The card ids of every own unit of the battle that is not a summon, ascending, and each one's
// whole percent of HP left.
std::pair<Value, Value> peakHeros(const Scene& scene) {
    std::vector<std::pair<Value, double>> own;
    for (const Ref<ObjectModel>& u : scene.allHerosList()) {
        if (u->identity.faction != 1 || u->identity.isSummonObj) continue;
        // HP left is rounded down: 333 of 1000 gives 33. A maximum of 0 gives 0 instead of a
        // division by zero.
        const double max = u->hp();
        own.emplace_back(u->identity.cardId, max > 0 ? std::floor(u->hpNow() * 100 / max) : 0);
    }
    // The list is sorted before either table is filled, so ids comes out in key order; units with
    // equal card ids keep the order of allHerosList.
    std::stable_sort(own.begin(), own.end(),
                     [](const auto& a, const auto& b) { return keyOrderLess(a.first, b.first); });
    Value ids = makeTable(), hp = makeTable();
    for (const auto& [cardId, percent] : own) {
        ids.asTable().append(cardId);
        // Keyed by card id, not by position in ids: for a card id that occurs twice the later
        // unit's percent stays.
        hp.set(cardId, percent);
    }
    return {ids, hp};
}

}  // namespace

void PVPGate::setGateArgs() {
    Gate::setGateArgs();
    battleTime = 180000;
    fightModes.autoFight = true;
    operatorBtnArgs = makeMap(
        {{"canAutoSkill", makeList({true, false, true})}, {"canSpeed", makeList({true, true, 1})}});
    // Both the friend type and the build setting are needed. Otherwise factionNumber and the four
    // place lists stay as the base gate set them.
    if (gateType == GateType::friendPVP && game::ENABLE_FRIEND_PVP_POSITION_CHOSEN) {
        factionNumber = factionSizeOf(gateType);
        battleAreaPosArgs.lStartPosTb = "lStartPosChosenTb";
        battleAreaPosArgs.lRun2PosTb = "lRun2PosChosenTb";
        battleAreaPosArgs.rStartPosTb = "rStartPosChosenTb";
        battleAreaPosArgs.rRun2PosTb = "rRun2PosChosenTb";
    }
}

void PVPGate::onPlayStartAni() {
    // Of the arena types only this one shows its weather, and it does so without testing weatherId
    // first.
    if (gateType == GateType::fengyunPVP) scene.vproxy.notify("", "showWeatherAni", weatherId);
}

void PVPGate::newRoundAddObjs() {
    addCardRoles(1, 1);
    addCardRoles(2, 1);
}

// The error callback is left unnamed because every branch passes null in its place; onOk alone is
// handed on.
ResultLink::Posted PVPGate::postEndResultToServer(ResultLink::OnOk onOk, ResultLink::OnErr) {
    const Value win(winFlag(*this));
    const Value opponent = data.getPath({"serverFmtData", "playerData2", "playerId"});
    switch (gateType) {
        case GateType::friendPVP:
            return postRequest("friend/fightEnd", {opponent, win, replayRecord(data)},
                               std::move(onOk), nullptr);
        case GateType::PVP:
            return postRequest("pvp/fightEnd", {opponent, win, replayRecord(data)}, std::move(onOk),
                               nullptr);
        case GateType::fengyunPVP:
            return postRequest("pvpWeather/fightEnd", {opponent, win, replayRecord(data)},
                               std::move(onOk), nullptr);
        case GateType::dianfengPVP: {
            // ids and hp both come from one pass over the units, so they describe the same heroes.
            auto [ids, hp] = peakHeros(scene);
            return postRequest("pvpPeak/roundEnd", {ids, win, hp, replayRecord(data)},
                               std::move(onOk), nullptr);
        }
        case GateType::guanpinUpPVP:
            return postRequest("official/levelUpEnd", {win}, std::move(onOk), nullptr);
        case GateType::guanpinPVP:
            return postRequest(
                "official/fightEnd",
                {data.getPath({"extInfo", "enemyGpLevel"}), opponent, win, replayRecord(data)},
                std::move(onOk), nullptr);
        default:
            // The unnamed arena type and unknown types send nothing; the end view follows without a
            // reply.
            return Gate::postEndResultToServer(std::move(onOk), nullptr);
    }
}

}  // namespace battle
