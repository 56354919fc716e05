#pragma once
// BattleResourceVisitor: the battle screen's module that gathers and creates a battle's
// resources before the battle view opens (views/battle/preload_res.h, module
// "battle.preload_res"). The application loads it by name and runs its task behind the
// preloading screen.

#include "base/value.h"
#include "engine/task.h"
#include "mvc/ui_module.h"

namespace mvc {

class BattleResourceVisitor : public UiModule {
public:
    // The run for the record; it ends with a task break when a needed file is missing.
    virtual engine::Task visit(const Value& battleData) = 0;
};

}  // namespace mvc
