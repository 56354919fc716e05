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

constexpr const char* kTriggerNames[] = {"onCollision", "onCycle", "onOver"};
constexpr const char* kTriggerTargetNames[] = {"onCollisionTarget", "onCycleTarget",
                                               "onOverTarget"};

// A box size: a number, or the texts naming the design width and height.
double boxSize(const Value& v) {
    if (v.isString()) {
        if (v.asString() == "designWidth") return kDesignWidthBox;
        if (v.asString() == "designHeight") return kDesignHeightBox;
    }
    return v.toNumber(0);
}

Value defaultTrigger(size_t i) {
    if (i == 0) return makeMap({{"interval", kDefaultCollisionInterval}});
    if (i == 1)
        return makeMap({{"count", kDefaultCycleCount}, {"interval", kDefaultCycleInterval}});
    return makeTable();
}

std::shared_ptr<const FlyObjRow> readRow(const Value& id, const FlyObjRows::Triggers& defaults) {
    auto r = std::make_shared<FlyObjRow>();
    const Value found = tsv::dataRow("skill_flyobj", id);
    r->row = found.isTable() ? found : makeTable();
    const Value& row = r->row;

    const Value res = row.get("aniRes");
    r->useParent = res.isString() && res.asString() == "useParent";
    r->useAttrsCopy = row.get("useAttrsCopy");
    r->forceDmg = row.get("forceDmg");

    r->addTo = row.getInt("addTo", 1);
    const Value pos = row.get("pos");
    r->posRefer = pos.getInt("refer", 1);
    r->posOffx = pos.get("offx").toNumber(0);
    r->posOffy = pos.get("offy").toNumber(0);
    const Value other = row.get("otherInfo");
    r->scaleXByDis = other.get("scaleXByDis");
    r->rotate = other.get("rotate").truthy();

    if (const Value life = row.get("lifeInfo"); life.isTable()) {
        if (const Value t = life.get("lifeTime"); t.isNumber()) r->lifeTime = t.asNumber();
        r->limitFlyTime = life.get("limitFlyTime").truthy();
    }

    if (const Value area = row.get("colliderArea"); area.isTable()) {
        r->hasCollider = true;
        r->colliderW = boxSize(area.get("w1"));
        r->colliderH = boxSize(area.get("w2"));
        r->colliderOffx = area.get("offx").toNumber(0);
        r->colliderOffy = area.get("offy").toNumber(0);
        const Value info = row.get("colliderInfo");
        r->colliderPene = !(info.get("penetration") == Value(false));
        r->colliderRep = info.get("rep").truthy();
    }

    for (const char* name : {"flyMode", "flyEndPos", "flySpeed", "flyArgs"})
        r->hasFlight = r->hasFlight || !row.get(name).isNil();
    if (r->hasFlight) {
        const Value endPos = row.get("flyEndPos");
        const Value args = row.get("flyArgs");
        if (const Value d = args.get("delay"); d.isNumber()) r->flyDelayMs = d.asNumber() * 1000;
        r->endEx = endPos.get("ex").toNumber(0);
        r->endEy = endPos.get("ey").toNumber(0);
        r->endEox = endPos.get("eox").toNumber(0);
        r->endEoy = endPos.get("eoy").toNumber(0);
        r->endBodyPos = endPos.getInt("bodyPos", 2);
        const Value curve = args.get("curve");
        r->isParaCurve = !curve.isNil();
        r->curveHeight = curve.toNumber(1);
        r->onlyColliderFly = args.get("onlyColliderFly").truthy();
        r->noRotateAni = args.get("noRotateAni").truthy();
        r->flyMode = row.getInt("flyMode", 1);
        r->flySpeed = std::max(1.0, row.get("flySpeed").toNumber(kDefaultFlySpeed));
    }

    for (size_t i = 0; i < kFlyTriggerCount; ++i) {
        const Value trigger = row.get(kTriggerNames[i]);
        r->targets[i] = row.get(kTriggerTargetNames[i]);
        r->anyTrigger = r->anyTrigger || !trigger.isNil() || !r->targets[i].isNil();
        if (!trigger.isNil()) r->triggers[i] = std::make_shared<const FlyTriggerReads>(trigger);
    }
    if (r->anyTrigger) r->defaultTriggers = defaults;  // only a row with a trigger reads them
    if (r->triggers[1]) {
        const Value& cycle = r->triggers[1]->record;
        r->cycleDelay = cycle.get("delay").toNumber(0);
        r->cycleCount = cycle.getInt("count", kDefaultCycleCount);
    }
    return r;
}

}  // namespace

FlyTriggerReads::FlyTriggerReads(const Value& trigger) : record(trigger) {
    interval = trigger.get("interval");
    if (const Value find = trigger.get("findTarget"); find.isTable()) {
        findTarget = find;
        targetType = find.get("targetType");
        targetArgs = find.get("targetArgs");
    }
    pSkillIds = arraytool::listOrOne(trigger.get("pSkillId"));
    flyObjIds = arraytool::listOrOne(trigger.get("flyObjId"));
    delself = trigger.get("delself").truthy();
    checkCollision = trigger.get("checkCollision").truthy();
}

std::shared_ptr<const FlyObjRow> FlyObjRows::find(const Value& id) {
    if (!defaultTriggers_[0])
        for (size_t i = 0; i < kFlyTriggerCount; ++i)
            defaultTriggers_[i] = std::make_shared<const FlyTriggerReads>(defaultTrigger(i));
    const bool keyed = id.isString() || (id.isNumber() && !std::isnan(id.asNumber()));
    if (!keyed) return readRow(id, defaultTriggers_);
    auto [it, added] = rows_.try_emplace(id);
    if (added) it->second = readRow(id, defaultTriggers_);
    return it->second;
}

FlyObjRows& flyObjRowsOf(Scene& scene) {
    if (!scene.flyObjRows) scene.flyObjRows = std::make_unique<FlyObjRows>();
    return *scene.flyObjRows;
}

}  // namespace battle
