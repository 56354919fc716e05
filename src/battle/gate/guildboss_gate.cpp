/*
 * Fights one wave a side on NormalGate's settings and works from the battle's guild_instance
 * record. forceAttrFix corrects each unit it is given by that record, and the end request sends
 * the record's boss id and round back with the damage.
 */
#include "battle/gate/guildboss_gate.h"

#include "battle/gate/gate_records.h"
#include "battle/scene.h"
#include "battle/unit/object_model.h"

namespace battle {

namespace {

constexpr int64_t kOwnHerosMax = 6;

}  // namespace

void GuildbossGate::forceAttrFix(ObjectModel& unit) {
    fixAttrsBy(unit, data.getPath({"battleExInfo", "guild_instance"}));
}

void GuildbossGate::onNewRoundOther() {
    scene.vproxy.notify("mainarea", "initGuildBoss");
}

Value GuildbossGate::getEndViewInfos() const {
    Value info = NormalGate::getEndViewInfos();
    double bossHp = 0;
    // The first enemy guild boss that is no summon gives the figure; with none in the list the
    // view gets 0.
    for (const Ref<ObjectModel>& u : scene.allHerosList()) {
        if (u->identity.faction != 1 && !u->identity.isSummonObj && u->identity.isGuildBoss) {
            bossHp = u->hpNow();
            break;
        }
    }
    info.set("bossHpNow", bossHp);
    return info;
}

ResultLink::Posted GuildbossGate::postEndResultToServer(ResultLink::OnOk onOk,
                                                        ResultLink::OnErr onErr) {
    const Value guild = data.getPath({"battleExInfo", "guild_instance"});
    // Damage is summed over the own side, so it does not depend on finding the boss unit.
    const double damage = ownTotalDamage(scene);
    return postRequest("guildInstance/end",
                       {guild.get("bossId"), guild.get("round"),
                        ownWaveCardIds(*this, kOwnHerosMax, false), Value(damage)},
                       std::move(onOk), std::move(onErr));
}

}  // namespace battle
