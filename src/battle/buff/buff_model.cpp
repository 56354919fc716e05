/*
 * Runs the life of one buff from its row and adding arguments to its end. Construction only fills
 * the fields; init() then dispels other buffs, applies the effect and starts the view effects.
 * updateNow() counts the time, repeats the effect on its interval and ends the buff when its time,
 * its holder or a bonded buff is over. All effect calls go through takeEffect(), which also keeps
 * the holder's record of buff states, and over() undoes the effect before the buff leaves the
 * holder and the scene.
 */
#include "battle/buff/buff_model.h"

#include "battle/buff/add_buffs.h"
#include "battle/buff/buff_effects.h"
#include "battle/buff/buff_rows.h"
#include "battle/scene.h"
#include "battle/skill/skill.h"
#include "battle/unit/object_model.h"

namespace battle {

namespace {

constexpr double kBondChildDelay = 100;
constexpr double kAbortRecover = 1000;

std::set<int64_t> idSet(const Value& v) {
    std::set<int64_t> out;
    // Entries that are no integers are dropped, and duplicates fall together in the set.
    forEachBuffData(v, [&](int64_t, const Value& e) {
        if (e.isIntegral()) out.insert(e.asInt());
    });
    return out;
}

// An effect or text cell; an empty text counts as absent.
bool present(const Value& v) {
    return !(v.isNil() || (v.isString() && v.asString().empty()));
}

}  // namespace

// Only these rows get an icon call, which also passes how many such buffs the holder has.
bool isComboElementBuff(int64_t cfgId) {
    return cfgId == 50 || cfgId == 51 || cfgId == 52;
}

BuffModel::BuffModel(Scene& s, int64_t row, ObjectModel* h, ObjectModel* c, BuffAddArgs&& a,
                     Value cfgRow)
    : BuffModel(s, row, h, c, std::move(cfgRow), nullptr) {
    takeArgs(std::move(a));
}

BuffModel::BuffModel(Scene& s, const BuffRow& row, ObjectModel* h, ObjectModel* c, BuffAddArgs&& a,
                     Value cfgRow)
    : BuffModel(s, row.id, h, c, std::move(cfgRow), &row) {
    takeArgs(std::move(a));
}

void BuffModel::takeArgs(BuffAddArgs&& a) {
    // Seconds become milliseconds: 1.5 gives 1500. A missing time gives 0, and the buff then ends
    // on its first update.
    lifeTime = a.lifeTime.toNumber(0) * 1000;
    delOnSkillEnd = a.delOnSkillEnd;
    value = std::move(a.value);
    skillId = std::move(a.skillId);
    skillLevel = std::move(a.skillLevel);
    skillRealLevel = std::move(a.skillRealLevel);
    addPower = std::move(a.addPower);
    fromReboundDebuff = a.fromReboundDebuff;
}

// Both public constructors come through here and call takeArgs afterwards. The scene's counter is
// raised before use, so ids ascend, which lets BuffMap add at the end.
BuffModel::BuffModel(Scene& s, int64_t row, ObjectModel* h, ObjectModel* c, Value cfgRow,
                     const BuffRow* typed)
    : id(++s.buffIDCounter),
      cfgId(row),
      buffCfg(std::move(cfgRow)),
      scene(&s),
      holder(h),
      caster(c) {
    static const Value kBuffArgs("buffArgs"), kInterval("interval");
    // A row that is no table becomes an empty one, so the reads below find nothing instead of
    // needing checks.
    if (!buffCfg.isTable()) buffCfg = makeTable();
    // The typed row's cells stand for the row's only when the row is its row.
    if (typed && typed->row.tablePtr() == buffCfg.tablePtr()) typed_ = typed;
    // The row is shared and stays as it is; the arguments are the buff's own.
    const Value rowArgs = typed_ ? typed_->rowArgs : buffCfg.get(kBuffArgs);
    if (rowArgs.isTable()) buffArgs = rowArgs.deepCopy();
    // A copied table cell is the buff's own; another cell is the row's value.
    tickInterval =
        typed_ && !typed_->interval.isTable() ? typed_->interval : buffArgs.get(kInterval);
    if (tickInterval.isNumber()) tickIntervalMs = tickInterval.asNumber();
    // Takes the values worked out beforehand and skips the parsing below, which fills the same
    // fields from the row. It tests typed and not typed_, so this also holds when the buff was
    // given a different row table.
    if (typed) {
        groupIdHash = typed->groupIds;
        immuneGroupIdHash = typed->immuneGroupIds;
        buffType_ = typed->buffType;
        buffTypeState_ = typed->buffTypeState;
        buffName_ = typed->buffName;
        handler_ = typed->handler;
        attrType_ = typed->attrType;
        return;
    }
    groupIdHash = idSet(buffCfg.get("groupIds"));
    immuneGroupIdHash = idSet(buffCfg.get("immuneGroup"));
    buffType_ = buffCfg.getString("buffType");
    buffTypeState_ = Symbol(buffType_);
    buffName_ = buffCfg.getString("buffName");
    // Looked up once per buff. Null is allowed and means that takeEffect does nothing.
    handler_ = buffHandlerOf(buffType_);
    attrType_ = isAttrBuffType(buffType_);
}

Value BuffModel::immuneBuffs() const {
    static const Value kImmuneBuffs("immuneBuffs");
    return typed_ ? typed_->immuneBuffs : buffCfg.get(kImmuneBuffs);
}

bool BuffModel::canAdd2Dead() const {
    return typed_ ? typed_->canAdd2Dead : rowFlag("canAdd2Dead");
}

bool BuffModel::noDeathClean() const {
    return typed_ ? typed_->noDeathClean : rowFlag("noDeathClean");
}

void BuffModel::init() {
    if (isOver_ || isInited) return;
    if (holder->isDeath() && !canAdd2Dead()) return;
    // Set before dispelBuff, which returns at once on a buff that is not initialised.
    isInited = true;
    // Dispelling comes first, so the effects of the ended buffs are undone before this one applies
    // its own.
    dispelBuff();
    takeEffect(value, false);
    playAniEffect();
}

void BuffModel::dispelBuff() {
    if (!isInited || (typed_ && !typed_->dispels)) return;
    auto endMatching = [&](const auto& matches) {
        // Walks by index and reads the size each round, because over() runs effects that may
        // change the list. Ids without an entry in the map are skipped, and so is this buff, which
        // may belong to a group it dispels.
        for (size_t i = 0; i < holder->buffs.buffIdTb.size(); ++i) {
            auto it = holder->buffs.buffMap.find(holder->buffs.buffIdTb[i]);
            if (it == holder->buffs.buffMap.end() || it->second == this) continue;
            if (matches(*it->second)) it->second->over();
        }
    };
    forEachBuffData(buffCfg.get("dispelBuffs"), [&](int64_t, const Value& e) {
        if (!e.isIntegral()) return;
        endMatching([&](const BuffModel& b) { return b.cfgId == e.asInt(); });
    });
    forEachBuffData(buffCfg.get("dispelGroup"), [&](int64_t, const Value& e) {
        if (!e.isIntegral()) return;
        endMatching([&](const BuffModel& b) { return b.groupIdHash.contains(e.asInt()); });
    });
}

void BuffModel::updateNow(double dtMs) {
    // noDeathClean keeps the buff running on a dead holder.
    if (holder->isDeath() && !noDeathClean()) {
        over();
        return;
    }
    if (bond2Master && bond2Master->judgeOver()) {
        over();
        return;
    }
    // Bonded buffs end together: one that is over takes this one with it on its next update.
    for (BuffModel* partner : bondBuffs) {
        if (partner->judgeOver()) {
            over();
            return;
        }
    }
    nowTick += dtMs;
    // Checked before the interval, so no repeat falls on the last update. With a lifeTime of 1000,
    // an interval of 500 and steps of 100, the effect repeats at 500 but not at 1000.
    if (nowTick >= lifeTime) {
        over();
        return;
    }
    const Value& interval = tickInterval;
    if (interval.isNumber()) {
        intervalTick += dtMs;
        if (intervalTick >= interval.asNumber()) {
            // The excess is dropped, and there is at most one repeat per update. With an interval
            // of 250 and steps of 100 the effect comes at 300 and 600.
            intervalTick = 0;
            takeEffect(value, false, true);
        }
    }
}

void BuffModel::takeEffect(const Value& v, bool ending, bool isRepeat) {
    if (!handler_) return;
    // Read before the handler runs, since the handler may end the buff itself.
    const bool wasOver = isOver_;
    handler_(*this, v, ending);
    // A repeat finds the state already recorded, and attribute types keep none.
    if (isRepeat || attrType_) return;
    // A buff that ended inside its own add effect leaves no state behind.
    if (!ending && !wasOver && isOver_) return;
    holder->setBuffStateRecord(buffTypeState_, ending, id);
}

void BuffModel::over(bool broken) {
    if (isOver_) return;
    // Set before the end effect, so that a further over() from inside it returns at once and the
    // effect is undone only once.
    isOver_ = true;
    takeEffect(value, true);
    // Erased after the end effect, so the handler still finds the buff on its holder. The members
    // are read further below, so deleteBuff must leave the object alive until this method returns.
    holder->buffs.buffMap.erase(id);
    scene->deleteBuff(id);
    // The children end a little later through the scene's timer. One that has ended by itself
    // before then is left alone by the check at the top of over().
    for (BuffModel* child : bondChildBuffs)
        scene->addFuncTimer(kBondChildDelay, [child] { child->over(); });
    // Keys past the short-string size, made once.
    static const Value kOnceEffectResOnOver("onceEffectResOnOver"),
        kAbortSkillOnOver("abortSkillOnOver");
    // Headless, these view calls do nothing: the row is not read for them.
    if (holder->body.vproxy.hasView() || scene->vproxy.hasView()) {
        if (const Value e = buffCfg.get(kOnceEffectResOnOver); present(e))
            scene->vproxy.notify("mainarea", "onBuffPlayOnceEffect", Value(holder->body.viewKey),
                                 e);
        deleteBuffEffect();
        deleteBuffIcon();
        deleteBuffEffectIcon();
    }
    if (broken && buffCfg.get(kAbortSkillOnOver).truthy()) {
        Skill* s = holder->fight.curSkill;
        // Interrupts only if the holder is still in the very skill this buff came from; another
        // skill started since is not disturbed.
        if (s && !s->isSkillOver() && Value(s->id) == skillId)
            holder->onOnceBeInterrupted(kAbortRecover);
    }
}

void BuffModel::playAniEffect() {
    if (isOver_) return;
    // Set even without a view. deleteBuffEffect uses it to tell whether there is anything to
    // remove.
    aniPlaying = true;
    // Headless, every call below does nothing: the row is not read for them.
    if (!holder->body.vproxy.hasView() && !scene->vproxy.hasView()) return;
    const Value key(holder->body.viewKey);
    if (const Value e = buffCfg.get("effectRes"); present(e))
        holder->body.vproxy.call("addBuffEffect", e, true);
    if (isComboElementBuff(cfgId))
        holder->body.vproxy.call("addBuffIcon", cfgId, holder->getBuffCfgIdCount(cfgId));
    if (const Value e = buffCfg.get("onceEffectRes"); present(e))
        scene->vproxy.notify("mainarea", "onBuffPlayOnceEffect", key, e);
    if (const Value t = buffCfg.get("textRes"); present(t)) {
        scene->vproxy.notify("mainarea", "onShowBattleText", key, Value(), t);
        // Side 1 has its icons in the skill panel, the other side on the unit's body.
        // deleteBuffEffectIcon must choose in the same way.
        if (holder->identity.faction == 1) {
            scene->vproxy.notify("skillinfo", "onAddBuffEffectIcon", holder->id, t);
        } else {
            holder->body.vproxy.call("addBuffEffectIcon", t);
        }
    }
}

void BuffModel::deleteBuffEffect() {
    if (!aniPlaying) return;
    if (const Value e = buffCfg.get("effectRes"); present(e))
        holder->body.vproxy.call("deleteBuffEffect", e);
}

void BuffModel::deleteBuffIcon() {
    if (!isComboElementBuff(cfgId)) return;
    holder->body.vproxy.call("deleteBuffIcon", cfgId, holder->getBuffCfgIdCount(cfgId));
}

void BuffModel::deleteBuffEffectIcon() {
    const Value t = buffCfg.get("textRes");
    if (!present(t)) return;
    if (holder->identity.faction == 1) {
        scene->vproxy.notify("skillinfo", "onDeleteBuffEffectIcon", holder->id, t);
    } else {
        holder->body.vproxy.call("deleteBuffEffectIcon", t);
    }
}

void BuffModel::onPlayRunningEffect() {
    if (!scene->vproxy.hasView()) return;  // only the scene's view is told
    const Value key(holder->body.viewKey);
    if (const Value e = buffCfg.get("onceEffectResOnRunning"); present(e))
        scene->vproxy.notify("mainarea", "onBuffPlayOnceEffect", key, e);
    if (const Value t = buffCfg.get("textResOnRunning"); present(t))
        scene->vproxy.notify("mainarea", "onShowBattleText", key, Value(), t);
}

// Builds a new environment on every call, so a handler may add units of its own, such as the
// target, without affecting later formulas.
FormulaEnv BuffModel::getEnvData() const {
    FormulaEnv env(scene, caster);
    env.setUnit("holder", holder);
    env.set("skillId", skillId);
    env.set("skillLevel", skillLevel);
    env.set("skillRealLevel", skillRealLevel);
    env.set("addPower", addPower);
    return env;
}

bool BuffModel::onFirstFlag() {
    // Despite its name, isFirst is true once the first call has been made. The method gives true
    // that one time and false from then on.
    if (isFirst) return false;
    isFirst = true;
    return true;
}

void BuffModel::changebuffValue(double delta) {
    value = value.toNumber(0) + delta;
    // The handler gets the new total and not the change: 200 with a delta of -50 passes 150. It
    // counts as a repeat, so the buff state is not recorded a second time.
    takeEffect(value, false, true);
}

}  // namespace battle
