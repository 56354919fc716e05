#pragma once
// TeambossGate: the team boss mode (dungeon type 10). Its own rules are not designed yet: it
// fights both sides' wave 1 with the chapter mode's settings and stars, and sends no result
// request, so its end view follows at once.

#include "battle/gate/normal_gate.h"

namespace battle {

class TeambossGate final : public NormalGate {
public:
    using NormalGate::NormalGate;

    ResultLink::Posted postEndResultToServer(ResultLink::OnOk onOk,
                                             ResultLink::OnErr onErr) override {
        return Gate::postEndResultToServer(std::move(onOk), std::move(onErr));
    }

protected:
    void newRoundAddObjs() override { addBothFirstWaves(); }
};

}  // namespace battle
