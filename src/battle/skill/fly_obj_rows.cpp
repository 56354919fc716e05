/*
 * Turns a skill_flyobj design row into typed cells once per scene, so that launches and changes of
 * configuration need no further table lookups by name. A lookup goes from flyObjRowsOf to the
 * scene's cache and, on a miss, to readRow, which fills in the defaults and wraps the trigger and
 * target records in their own read structures. Results are shared pointers to const data, so
 * objects using the same id share one row. The default triggers must exist before a row is read,
 * because rows with triggers copy the pointers to them.
 */
#include "battle/skill/fly_obj_rows.h"

#include <algorithm>
#include <cmath>

#include "battle/scene.h"
#include "config/tsv.h"
#include "utils/foo/arraytool.h"

namespace battle {

namespace {

constexpr double kDefaultFlySpeed = 1000;
constexpr double kDefaultCollisionInterval = 200;
constexpr double kDefaultCycleInterval = 1000;
constexpr int64_t kDefaultCycleCount = 999;
constexpr double kDesignWidthBox = 2400;
constexpr double kDesignHeightBox = 1400;

// The cells read of a row and of its triggers, made once.
struct Keys {
    Value aniRes{"aniRes"}, useAttrsCopy{"useAttrsCopy"}, forceDmg{"forceDmg"}, addTo{"addTo"},
        pos{"pos"}, refer{"refer"}, offx{"offx"}, offy{"offy"}, otherInfo{"otherInfo"},
        scaleXByDis{"scaleXByDis"}, rotate{"rotate"}, lifeInfo{"lifeInfo"}, lifeTime{"lifeTime"},
        limitFlyTime{"limitFlyTime"}, colliderArea{"colliderArea"}, w1{"w1"}, w2{"w2"},
        colliderInfo{"colliderInfo"}, penetration{"penetration"}, rep{"rep"},
        flyEndPos{"flyEndPos"}, flyArgs{"flyArgs"}, delay{"delay"}, ex{"ex"}, ey{"ey"}, eox{"eox"},
        eoy{"eoy"}, bodyPos{"bodyPos"}, curve{"curve"}, onlyColliderFly{"onlyColliderFly"},
        noRotateAni{"noRotateAni"}, flyMode{"flyMode"}, flySpeed{"flySpeed"}, count{"count"},
        interval{"interval"}, findTarget{"findTarget"}, targetType{"targetType"},
        targetArgs{"targetArgs"}, pSkillId{"pSkillId"}, flyObjId{"flyObjId"}, delself{"delself"},
        checkCollision{"checkCollision"}, damage{"damage"}, addBuffs{"addBuffs"}, combo{"combo"},
        force{"force"};
    // Both name arrays follow the order of FlyTrigger, since one index picks the trigger, its
    // target record and its default; reordering one alone would pair a trigger with another's
    // targets.
    Value triggers[kFlyTriggerCount] = {Value("onCollision"), Value("onCycle"), Value("onOver")};
    Value triggerTargets[kFlyTriggerCount] = {Value("onCollisionTarget"), Value("onCycleTarget"),
                                              Value("onOverTarget")};
};

// Built on the first call and shared by all later ones, which spares making the key texts again
// for each row.
const Keys& keys() {
    static const Keys k;
    return k;
}

// A box size: a number, or the texts naming the design width and height.
double boxSize(const Value& v) {
    if (v.isString()) {
        if (v.asString() == "designWidth") return kDesignWidthBox;
        if (v.asString() == "designHeight") return kDesignHeightBox;
    }
    return v.toNumber(0);
}

// The index is a FlyTrigger value. The end trigger fires once and has no timing, so its default is
// an empty table.
Value defaultTrigger(size_t i) {
    if (i == 0) return makeMap({{"interval", kDefaultCollisionInterval}});
    if (i == 1)
        return makeMap({{"count", kDefaultCycleCount}, {"interval", kDefaultCycleInterval}});
    return makeTable();
}

// An id without a table row still yields a usable result: an empty table stands in, and the cells
// keep their defaults.
std::shared_ptr<const FlyObjRow> readRow(const Value& id, const FlyObjRows::Triggers& defaults) {
    const Keys& K = keys();
    auto r = std::make_shared<FlyObjRow>();
    const Value found = tsv::dataRow("skill_flyobj", id);
    r->row = found.isTable() ? found : makeTable();
    const Value& row = r->row;

    const Value res = row.get(K.aniRes);
    r->useParent = res.isString() && res.asString() == "useParent";
    r->useAttrsCopy = row.get(K.useAttrsCopy);
    r->forceDmg = row.get(K.forceDmg);

    r->addTo = row.getInt(K.addTo, 1);
    const Value pos = row.get(K.pos);
    r->posRefer = pos.getInt(K.refer, 1);
    r->posOffx = pos.get(K.offx).toNumber(0);
    r->posOffy = pos.get(K.offy).toNumber(0);
    const Value other = row.get(K.otherInfo);
    r->scaleXByDis = other.get(K.scaleXByDis);
    r->rotate = other.get(K.rotate).truthy();

    if (const Value life = row.get(K.lifeInfo); life.isTable()) {
        // Stays unset when the cell holds no number, so a reader can tell a missing life time from
        // a life time of 0.
        if (const Value t = life.get(K.lifeTime); t.isNumber()) r->lifeTime = t.asNumber();
        r->limitFlyTime = life.get(K.limitFlyTime).truthy();
    }

    if (const Value area = row.get(K.colliderArea); area.isTable()) {
        r->hasCollider = true;
        // The two sizes resolve separately: w1 "designWidth" with w2 300 gives a box of 2400 by
        // 300.
        r->colliderW = boxSize(area.get(K.w1));
        r->colliderH = boxSize(area.get(K.w2));
        r->colliderOffx = area.get(K.offx).toNumber(0);
        r->colliderOffy = area.get(K.offy).toNumber(0);
        const Value info = row.get(K.colliderInfo);
        // Only an explicit false turns penetration off; a missing cell leaves it on, whereas rep
        // has to be switched on.
        r->colliderPene = !(info.get(K.penetration) == Value(false));
        r->colliderRep = info.get(K.rep).truthy();
    }

    // One of the four cells is enough for a flight: a row giving only flySpeed still flies, with
    // mode 1 and zero end offsets.
    for (const Value* name : {&K.flyMode, &K.flyEndPos, &K.flySpeed, &K.flyArgs})
        r->hasFlight = r->hasFlight || !row.get(*name).isNil();
    if (r->hasFlight) {
        const Value endPos = row.get(K.flyEndPos);
        const Value args = row.get(K.flyArgs);
        // The table gives seconds and the object counts milliseconds, so 0.5 becomes 500.
        if (const Value d = args.get(K.delay); d.isNumber()) r->flyDelayMs = d.asNumber() * 1000;
        r->endEx = endPos.get(K.ex).toNumber(0);
        r->endEy = endPos.get(K.ey).toNumber(0);
        r->endEox = endPos.get(K.eox).toNumber(0);
        r->endEoy = endPos.get(K.eoy).toNumber(0);
        r->endBodyPos = endPos.getInt(K.bodyPos, 2);
        const Value curve = args.get(K.curve);
        // The presence of the cell makes the arc, not its value: a curve of 0 is still an arc, of
        // height 0.
        r->isParaCurve = !curve.isNil();
        r->curveHeight = curve.toNumber(1);
        r->onlyColliderFly = args.get(K.onlyColliderFly).truthy();
        r->noRotateAni = args.get(K.noRotateAni).truthy();
        r->flyMode = row.getInt(K.flyMode, 1);
        // The floor of 1 keeps the speed positive: a cell of 0 or -50 gives 1, a missing one gives
        // 1000.
        r->flySpeed = std::max(1.0, row.get(K.flySpeed).toNumber(kDefaultFlySpeed));
    }

    for (size_t i = 0; i < kFlyTriggerCount; ++i) {
        const Value trigger = row.get(K.triggers[i]);
        if (const Value target = row.get(K.triggerTargets[i]); !target.isNil())
            r->targets[i] = std::make_shared<const FlyTargetReads>(target);
        // A target record alone counts too, so a row with onCycleTarget but no onCycle still
        // receives the defaults below.
        r->anyTrigger = r->anyTrigger || !trigger.isNil() || r->targets[i];
        if (!trigger.isNil()) r->triggers[i] = std::make_shared<const FlyTriggerReads>(trigger);
    }
    if (r->anyTrigger) r->defaultTriggers = defaults;  // only a row with a trigger reads them
    // Filled from the row's own onCycle only. With just a target record both cells stay 0 here,
    // and the count of 999 is found in the default trigger's record.
    if (r->triggers[1]) {
        const Value& cycle = r->triggers[1]->record;
        r->cycleDelay = cycle.get(K.delay).toNumber(0);
        r->cycleCount = cycle.getInt(K.count, kDefaultCycleCount);
    }
    return r;
}

}  // namespace

// The interval stays a raw value, so that a missing one remains distinguishable from 0. A
// findTarget that is no table is left nil, along with its type and arguments.
FlyTriggerReads::FlyTriggerReads(const Value& trigger) : record(trigger) {
    const Keys& K = keys();
    interval = trigger.get(K.interval);
    if (const Value find = trigger.get(K.findTarget); find.isTable()) {
        findTarget = find;
        targetType = find.get(K.targetType);
        targetArgs = find.get(K.targetArgs);
    }
    pSkillIds = arraytool::listOrOne(trigger.get(K.pSkillId));
    flyObjIds = arraytool::listOrOne(trigger.get(K.flyObjId));
    delself = trigger.get(K.delself).truthy();
    checkCollision = trigger.get(K.checkCollision).truthy();
}

std::shared_ptr<const FlyObjRow> FlyObjRows::find(const Value& id) {
    // Testing the first slot is enough, as the loop fills all of them together.
    if (!defaultTriggers_[0])
        for (size_t i = 0; i < kFlyTriggerCount; ++i)
            defaultTriggers_[i] = std::make_shared<const FlyTriggerReads>(defaultTrigger(i));
    // NaN is unequal to itself, so as a key it would never be found again and each lookup would
    // add another entry.
    const bool keyed = id.isString() || (id.isNumber() && !std::isnan(id.asNumber()));
    if (!keyed) return readRow(id, defaultTriggers_);
    // One lookup serves both cases: a new id gets an empty slot, filled at once, and a known id
    // returns its stored row without touching the design table.
    auto [it, added] = rows_.try_emplace(id);
    if (added) it->second = readRow(id, defaultTriggers_);
    return it->second;
}

FlyTargetReads::FlyTargetReads(const Value& target) : record(target) {
    const Keys& K = keys();
    damage = target.get(K.damage);
    addBuffs = target.get(K.addBuffs);
    combo = target.get(K.combo);
    force = target.get(K.force);
}

// The scene owns the cache, so the returned reference must not outlive it.
FlyObjRows& flyObjRowsOf(Scene& scene) {
    if (!scene.flyObjRows) scene.flyObjRows = std::make_unique<FlyObjRows>();
    return *scene.flyObjRows;
}

}  // namespace battle
