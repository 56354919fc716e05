#pragma once
// SkillInfo: the sub-module "skillinfo" of the battle view: the hero bar of the player's side. It
// takes no notification yet; every one sent to it is ignored.

#include "views/battle/module/battle_module.h"

namespace battleview {

class BattleView;

class SkillInfo final : public BattleModule {
public:
    explicit SkillInfo(BattleView& view) { (void)view; }
};

}  // namespace battleview
