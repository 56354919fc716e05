#pragma once
// Settings: the sub-module "settings" of the battle view: the auto and speed buttons. It takes no
// notification yet; every one sent to it is ignored.

#include "views/battle/module/battle_module.h"

namespace battleview {

class BattleView;

class Settings final : public BattleModule {
public:
    explicit Settings(BattleView& view) { (void)view; }
};

}  // namespace battleview
