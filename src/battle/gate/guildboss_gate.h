#pragma once
// GuildbossGate: the guild boss (dungeon type 13). The corrections come from the battle's
// guild_instance record; always 3 stars; the end view shows the boss's HP left, and the result
// request "guildInstance/end" reports the own side's damage.

#include "battle/gate/normal_gate.h"

namespace battle {

class GuildbossGate final : public NormalGate {
public:
    using NormalGate::NormalGate;

    int64_t calcStar() const override { return 3; }
    void forceAttrFix(ObjectModel& unit) override;
    Value getEndViewInfos() const override;
    ResultLink::Posted postEndResultToServer(ResultLink::OnOk onOk,
                                             ResultLink::OnErr onErr) override;

protected:
    void newRoundAddObjs() override { addBothFirstWaves(); }
    void onNewRoundOther() override;
};

}  // namespace battle
