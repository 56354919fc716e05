/*
 * Sets up a unit called in by a skill and runs its limited life. Set-up places it and puts it in
 * the stand state; from then on each tick runs the shared unit tick before the death checks. A
 * master's attack bypasses target search: it picks the skill and target, then enters the attack
 * state.
 */
#include "battle/unit/summon_obj_model.h"

#include "base/log.h"
#include "battle/gate/gate.h"
#include "battle/skill/skill.h"
#include "def/game_def.h"

namespace battle {

namespace {

constexpr std::string_view kTag = "[battle][summon]";
constexpr int64_t kReferMaster = 1;
constexpr int64_t kReferAreaEdge = 2;

}  // namespace

bool SummonObjModel::init(const Value& battleCard, const Value& summonArgs) {
    identity.isSummonObj = true;
    identity.isMonster = battleCard.get("isMonster").truthy();
    if (!ObjectModel::init(battleCard, summonArgs)) return false;
    const Value follow = summonArgs.get("isFollowFight");
    // A missing isFollowFight counts as true.
    identity.isFollowMasterFight = follow.isNil() || follow.truthy();
    const Value life = summonArgs.get("lifeTime");
    lifeTime = life.isNumber() ? life.asNumber() : kDefaultLifeTime;
    motion.originSpeed = 2 * game::BATTLE_CARD_MOVE_SPEED;
    changeSpeed();

    const Value pos = summonArgs.get("pos");
    const int64_t refer = pos.isTable() ? pos.getInt("refer", kReferMaster) : kReferMaster;
    const double x = pos.isTable() ? pos.getNumber("x", 0) : 0;
    const double y = pos.isTable() ? pos.getNumber("y", 0) : 0;
    if (refer == kReferMaster && identity.masterObj) {
        // x counts along the master's facing: with the master at 400, faceTo -1 and x 50, the
        // summon lands at 350.
        motion.curPos = {identity.masterObj->motion.curPos.x +
                             static_cast<double>(identity.masterObj->body.faceTo) * x,
                         identity.masterObj->motion.curPos.y + y};
    } else if (refer == kReferAreaEdge && gate) {
        // Here y is an absolute map position, and x is added unmirrored for both sides.
        motion.curPos = {gate->getBattleAreaPosX(identity.faction == 1) + x, y};
    }
    // Runs the stand handler at once, which can test the battle area, so the position must be set
    // first.
    changeState(BehaviorState::stand);
    return true;
}

void SummonObjModel::update(double dtMs) {
    ObjectModel::update(dtMs);
    // With 30 ms left and 16 ms ticks, the second tick still acts, then reaches -2 and dies.
    lifeTime -= dtMs;
    if (lifeTime <= 0 || (identity.masterObj && identity.masterObj->life.isRealDead))
        setDead(nullptr);
}

void SummonObjModel::onMasterStartAttack(int64_t skillOrderIdx, ObjectModel* target) {
    if (fight.curSkill && !fight.curSkill->isSkillOver()) fight.curSkill->onSkillEnd();
    endAttack();
    Skill* skill = getNewTempSkill(Value(skillOrderIdx));
    if (!skill) {
        logf(LogLevel::Warn, kTag,
             " [warning] summonObj attack, but no skill can use! summonObjId:{}, skillOrderIdx: {}",
             id, skillOrderIdx);
        return;
    }
    if (!setCurSkill(skill)) return;
    setCurTarget(target);
    // The attack handler casts at once, or returns to stand if the skill cannot be used.
    changeState(BehaviorState::attack);
}

}  // namespace battle
