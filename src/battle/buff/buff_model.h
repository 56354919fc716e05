#pragma once
// BuffModel: one live buff on its holder.
//
// FIXME: a least form for the scene's and the unit's buff walks; the buff model (row, life,
// interval, effects, bonds, view effects) replaces it. Nothing creates buffs yet.

#include <cstdint>
#include <string>

#include "base/value.h"

namespace battle {

class BuffModel {
public:
    virtual ~BuffModel() = default;
    virtual void update(double) {}
    bool isOver() const { return over; }
    // Ends the buff.
    virtual void end() { over = true; }

    int64_t instanceId = 0;
    bool over = false;
    bool delOnSkillEnd = false;  // ends with the skill cast that added it
    std::string buffType;        // the buff state it counts in
    double value = 1;            // the buff's value
    Value buffArgs;              // the buff's own copy of its row's buffArgs
    bool noDeathClean = false;   // survives its holder's fall
};

}  // namespace battle
