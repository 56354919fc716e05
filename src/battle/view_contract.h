#pragma once
// Everything the battle sends across the view seam (battle/view.h), by target and method, with
// the number of arguments it passes: notifications to the battle view itself ("view") and to its
// modules, the two announcements that hand sprites back, and the sprite methods of units and fly
// objects ("sprite"). Trailing arguments past minArgs may be left out. A display implements the
// methods it shows; the engine never reads what a call returns, except the announced sprites.

#include <array>
#include <string_view>

namespace battle {

struct ViewContractEntry {
    std::string_view target;  // "view", a module name, or "sprite"
    std::string_view method;
    int minArgs;
    int maxArgs;
};

inline constexpr std::array kViewContract{
    // The battle view itself.
    ViewContractEntry{"view", "addAppendPanels", 1, 1},
    ViewContractEntry{"view", "showBattleTime", 2, 2},
    ViewContractEntry{"view", "onCheckMeetBoss", 1, 1},
    ViewContractEntry{"view", "onCheckJuqing", 2, 2},
    ViewContractEntry{"view", "toNextMapArea", 4, 4},
    ViewContractEntry{"view", "showWeatherAni", 1, 1},
    ViewContractEntry{"view", "onNewGuideCheck", 0, 0},
    ViewContractEntry{"view", "bulletTimeShow", 0, 0},
    ViewContractEntry{"view", "plaEndMusic", 1, 1},
    ViewContractEntry{"view", "showEndViewError", 1, 1},
    ViewContractEntry{"view", "showEndView", 2, 2},
    ViewContractEntry{"view", "onViewEffect", 3, 3},
    ViewContractEntry{"view", "onWorldTimePause", 0, 0},
    ViewContractEntry{"view", "onWorldTimeResume", 0, 0},
    ViewContractEntry{"view", "setRoleInfoShow", 1, 1},  // developer builds' operation 15
    // "mainarea": texts, numbers, rounds and banners.
    ViewContractEntry{"mainarea", "setRoundNumber", 2, 2},
    ViewContractEntry{"mainarea", "initWeather", 1, 1},
    ViewContractEntry{"mainarea", "initGuildBoss", 0, 0},
    ViewContractEntry{"mainarea", "initWorldBoss", 1, 1},
    ViewContractEntry{"mainarea", "onBuffPlayOnceEffect", 2, 2},
    ViewContractEntry{"mainarea", "onShowBattleText", 2, 3},
    ViewContractEntry{"mainarea", "onShowHeadNumber", 3, 4},
    ViewContractEntry{"mainarea", "showAccDmg", 1, 1},
    ViewContractEntry{"mainarea", "onBeHitShowDrop", 1, 1},
    ViewContractEntry{"mainarea", "onDropShow", 1, 1},
    ViewContractEntry{"mainarea", "setWorldBossHp", 1, 1},
    ViewContractEntry{"mainarea", "setGuildBossHp", 2, 2},
    // "skillinfo": the hero bar of side 1.
    ViewContractEntry{"skillinfo", "onInit", 1, 1},
    ViewContractEntry{"skillinfo", "onNewRound", 1, 1},
    ViewContractEntry{"skillinfo", "onHPMPChange", 2, 4},
    ViewContractEntry{"skillinfo", "resetPositionDown", 0, 0},
    ViewContractEntry{"skillinfo", "onMainSkillMPUsedAni", 1, 1},
    ViewContractEntry{"skillinfo", "onAddBuffEffectIcon", 2, 2},
    ViewContractEntry{"skillinfo", "onDeleteBuffEffectIcon", 2, 2},
    // Sprites, buttons and the race panel.
    ViewContractEntry{"objmanager", "onViewAddObj", 2, 2},
    ViewContractEntry{"objmanager", "onViewDelDeadObj", 2, 2},
    ViewContractEntry{"flyobjmanager", "onViewAddFlyObj", 3, 4},
    ViewContractEntry{"flyobjmanager", "onViewDelFlyObj", 1, 1},
    ViewContractEntry{"settings", "setOperatorBtns", 1, 1},
    ViewContractEntry{"yjdx_panel", "onPlayStartAni", 0, 0},
    ViewContractEntry{"yjdx_panel", "resetBarAndHeadPos", 1, 1},
    ViewContractEntry{"yjdx_panel", "onBattleEnd", 0, 0},
    // Unit sprites.
    ViewContractEntry{"sprite", "update", 0, 0},
    ViewContractEntry{"sprite", "setVisible", 1, 1},
    ViewContractEntry{"sprite", "playAniAction", 2, 2},
    ViewContractEntry{"sprite", "setActionState", 1, 3},
    ViewContractEntry{"sprite", "setNewScale", 1, 1},
    ViewContractEntry{"sprite", "showLifeBar", 0, 0},
    ViewContractEntry{"sprite", "setAniMoveToPos", 0, 2},
    ViewContractEntry{"sprite", "useMainSkillEvent", 0, 0},
    ViewContractEntry{"sprite", "playSkillStartEffect", 1, 1},
    ViewContractEntry{"sprite", "showComboEffect", 1, 1},
    ViewContractEntry{"sprite", "onDead", 2, 2},
    ViewContractEntry{"sprite", "onBeAttackPlayAni", 1, 1},
    ViewContractEntry{"sprite", "addTailShadow", 3, 3},
    ViewContractEntry{"sprite", "addBuffEffect", 1, 2},
    ViewContractEntry{"sprite", "deleteBuffEffect", 1, 1},
    ViewContractEntry{"sprite", "addBuffIcon", 2, 2},
    ViewContractEntry{"sprite", "deleteBuffIcon", 2, 2},
    ViewContractEntry{"sprite", "addBuffEffectIcon", 1, 1},
    ViewContractEntry{"sprite", "deleteBuffEffectIcon", 1, 1},
    ViewContractEntry{"sprite", "setShaderState", 1, 2},
    ViewContractEntry{"sprite", "aniShiver", 0, 1},
    ViewContractEntry{"sprite", "pauseAnimation", 0, 0},
    ViewContractEntry{"sprite", "resumeAnimation", 0, 0},
    ViewContractEntry{"sprite", "pauseBuffEffect", 0, 0},
    ViewContractEntry{"sprite", "resumeBuffEffect", 0, 0},
    ViewContractEntry{"sprite", "setAniLightDown", 1, 1},
    ViewContractEntry{"sprite", "changeAni", 1, 2},
    ViewContractEntry{"sprite", "setPlaySpeed", 1, 1},
    ViewContractEntry{"sprite", "aniHideAndShow", 2, 2},
    // Fly object sprites.
    ViewContractEntry{"sprite", "reset", 0, 0},
};

// The entry of a call, or null when the call is outside the contract.
constexpr const ViewContractEntry* findViewContract(std::string_view target,
                                                    std::string_view method) {
    if (target.starts_with("sprite")) target = "sprite";
    for (const ViewContractEntry& e : kViewContract)
        if (e.target == target && e.method == method) return &e;
    return nullptr;
}

}  // namespace battle
