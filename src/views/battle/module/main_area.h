#pragma once
// MainArea: the sub-module "mainarea" of the battle view: the round and timer, the numbers over
// heads, the battle texts, the drops and the boss HP. It takes no notification yet; every one
// sent to it is ignored.

#include "views/battle/module/battle_module.h"

namespace battleview {

class BattleView;

class MainArea final : public BattleModule {
public:
    explicit MainArea(BattleView& view) { (void)view; }
};

}  // namespace battleview
