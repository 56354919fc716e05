#include "battle/buff/add_buffs.h"

namespace battle {

std::vector<BuffModel*> targetAddBuffs(ObjectModel*, ObjectModel&, const Value&, const Value&,
                                       const FormulaEnv*) {
    return {};
}

}  // namespace battle
