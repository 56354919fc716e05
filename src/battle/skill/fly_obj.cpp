#include "battle/skill/fly_obj.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "base/log.h"
#include "battle/buff/add_buffs.h"
#include "battle/damage_handler.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "battle/skill/skill.h"
#include "battle/unit/object_model.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "utils/foo/arraytool.h"

namespace battle {

namespace {

constexpr double kDefaultLife = 500;
constexpr double kLongTime = 5000;
constexpr double kDefaultFlyDistance = 1100;
constexpr double kDefaultFlySpeed = 1000;
constexpr double kDefaultCollisionInterval = 200;
constexpr double kDefaultCycleInterval = 1000;
constexpr int64_t kDefaultCycleCount = 999;
constexpr double kBlockedFlyFinish = 60;
constexpr double kDesignWidthBox = 2400;
constexpr double kDesignHeightBox = 1400;
constexpr double kScreenMiddleY = game::BATTLE_DESIGN_HEIGHT / 2;
constexpr double kDefaultStretchStep = 10;
constexpr const char* kUseParent = "useParent";

constexpr const char* kTriggerNames[] = {"onCollision", "onCycle", "onOver"};
// Each trigger's name with "Target" after it, in the order of kTriggerNames.
constexpr const char* kTriggerTargetNames[] = {"onCollisionTarget", "onCycleTarget",
                                               "onOverTarget"};

bool isUseParent(const Value& row) {
    const Value res = row.get("aniRes");
    return res.isString() && res.asString() == kUseParent;
}

// A box size: a number, or the texts naming the design width and height.
double boxSize(const Value& v) {
    if (v.isString()) {
        if (v.asString() == "designWidth") return kDesignWidthBox;
        if (v.asString() == "designHeight") return kDesignHeightBox;
    }
    return v.toNumber(0);
}

double middleHeight(const ObjectModel* unit) {
    return unit ? unit->getOriginBodySpecialPos(2, true).y : 0;
}

}  // namespace

FlyObj::FlyObj(Scene* ownScene, int64_t k, UnitId master_, int64_t skillId, Value damageArgs,
               FlyObj* parent)
    : scene(ownScene),
      index(k),
      masterId(master_),
      masterSkillId(skillId),
      pFlyObj(parent),
      skillDamageArgs(std::move(damageArgs)) {
    id = ++scene->flyObjIDCounter;
    nestDepth = scene->nestedTriggerDepth;
    master = scene->getObjIncludeDead(masterId);
    if (!master) {
        logf(LogLevel::Warn, "",
             "[Warning] create flyobj:{}, but master:{} is not ObjectModel! why ?", id, masterId);
        return;
    }
    usable = true;
    masterSkill = master->getSkillBySkillId(masterSkillId);
    faceTo = master->body.faceTo;
    faction = master->hasSpecialState(Special::beConfused) ? 3 - master->identity.faction
                                                           : master->identity.faction;
    if (pFlyObj) {
        curPos = pFlyObj->curPos;
        curPosFixHeight = pFlyObj->curPosFixHeight;
    }
}

void FlyObj::launch(Scene* scene, const Value& flyObjIds, UnitId masterId, int64_t skillId,
                    const Value& skillDamageArgs, FlyObj* parent, ObjectModel* target,
                    const Value& exArgs, const Value& nodeCfg) {
    int64_t k = 0;
    for (const Value& cfgId : arraytool::listOrOne(flyObjIds))
        launchOne(scene, ++k, cfgId, masterId, skillId, skillDamageArgs, parent, target, exArgs,
                  nodeCfg);
}

void FlyObj::launchOne(Scene* scene, int64_t k, const Value& cfgId, UnitId masterId,
                       int64_t skillId, const Value& skillDamageArgs, FlyObj* parent,
                       ObjectModel* target, const Value& exArgs, const Value& nodeCfg) {
    auto fly = std::make_unique<FlyObj>(scene, k, masterId, skillId, skillDamageArgs, parent);
    if (fly->init(cfgId, target, exArgs, nodeCfg)) scene->addFlyObj(std::move(fly));
}

bool FlyObj::init(const Value& firstCfgId, ObjectModel* target, const Value& args,
                  const Value& node) {
    if (!usable) return false;
    cfgId = firstCfgId;
    exArgs = args;
    nodeCfg = node;
    viewKey = scene->newViewKey(id);
    applyCfg(firstCfgId, target, args);
    return true;
}

// --- Configurations ------------------------------------------------------------------------------

void FlyObj::applyCfg(const Value& newCfgId, ObjectModel* target, const Value& args) {
    ++cfgApplyCount;
    const bool first = cfgApplyCount == 1;
    curCfgId = newCfgId;
    const Value row = tsv::dataRow("skill_flyobj", newCfgId);
    curCfg = row.isTable() ? row.deepCopy() : makeTable();
    if (first) {
        useAttrsCopy = curCfg.get("useAttrsCopy");
        forceDmg = curCfg.get("forceDmg");
    }
    if (target) curTarget = target;
    if (!args.isNil()) curExArgs = args;
    collisionCheckClosed = false;
    hasFlyEndPosOffxAniMove = false;

    if (!isUseParent(curCfg)) place(curCfg);

    hasRealLifeTime = false;
    limitFlyTime = false;
    if (const Value life = curCfg.get("lifeInfo"); life.isTable()) {
        if (const Value t = life.get("lifeTime"); t.isNumber()) {
            lifeTime = t.asNumber();
            hasRealLifeTime = true;
            if (lifeTime > kLongTime)
                logf(LogLevel::Warn, "",
                     " !!! flyObj's lifeTime >= 5000, check it !!! cfgId:{}  lifeTime:{} ",
                     curCfgId.describe(), lifeTime);
        }
        limitFlyTime = life.get("limitFlyTime").truthy();
    }

    if (const Value area = curCfg.get("colliderArea"); area.isTable()) {
        hasCollider = true;
        colliderArea = {boxSize(area.get("w1")), boxSize(area.get("w2"))};
        curColliderPos = {area.get("offx").toNumber(0) * static_cast<double>(faceTo),
                          area.get("offy").toNumber(0)};
        const Value info = curCfg.get("colliderInfo");
        colliderPene = !(info.get("penetration") == Value(false));
        colliderRep = info.get("rep").truthy();
    }

    for (const char* name : {"flyMode", "flyEndPos", "flySpeed", "flyArgs"}) {
        if (!curCfg.get(name).isNil()) {
            setFlight(curCfg);
            break;
        }
    }
    setTriggers(curCfg);

    if (!hasRealLifeTime && !(flyTime > 0)) lifeTime = kDefaultLife;

    if (first) {
        const ViewKey masterKey = master ? master->body.viewKey : ViewKey();
        const ViewKey targetKey = curTarget ? curTarget->body.viewKey : ViewKey();
        vproxy =
            SpriteProxy(scene->vproxy.view().onViewAddFlyObj(viewKey, *this, masterKey, targetKey));
    } else {
        vproxy.call("reset");
    }
}

double FlyObj::screenEdge(bool rightEdge) const {
    if (scene->gate) return scene->gate->getScreenPos(rightEdge);
    return rightEdge ? game::BATTLE_DESIGN_WIDTH : 0;
}

void FlyObj::place(const Value& row) {
    if (cfgApplyCount == 1) addToFlag = row.getInt("addTo", 1);
    const Value pos = row.get("pos");
    const int64_t refer = pos.getInt("refer", 1);
    const double offx = pos.get("offx").toNumber(0);
    const double offy = pos.get("offy").toNumber(0);
    const double face = static_cast<double>(faceTo);
    if (addToFlag == 2 || addToFlag == 3) {
        ObjectModel* holder = addToFlag == 2 ? master : curTarget;
        curPos = {offx * face, 0};
        curPosFixHeight = offy + middleHeight(holder);
    } else if (refer == 2) {
        curPos = curTarget
                     ? Point{curTarget->motion.curPos.x + offx * face, curTarget->motion.curPos.y}
                     : Point{0, 0};
        curPosFixHeight = offy + middleHeight(curTarget);
    } else if (refer == 3) {
        curPos.x += offx * face;
        curPosFixHeight += offy;
    } else if (refer == 4 || refer == 5) {
        // 4 the screen edge behind the object's side, 5 the one ahead.
        const bool right = (refer == 5) == (faceTo > 0);
        curPos = {screenEdge(right) + offx * face, kScreenMiddleY + offy};
    } else {
        curPos = master ? Point{master->motion.curPos.x + offx * face, master->motion.curPos.y}
                        : Point{0, 0};
        curPosFixHeight = offy + middleHeight(master);
    }
    curPosZ = curPos.y;
    if (cfgApplyCount == 1) {
        originPos = curPos;
        originFixHeight = curPosFixHeight;
    }

    const Value other = row.get("otherInfo");
    const Value step = other.get("scaleXByDis");
    if (step.isNil()) return;
    const double per = step.toNumber(kDefaultStretchStep);
    Point aim{screenEdge(faceTo > 0), curPos.y};
    if (curTarget) {
        aim = curTarget->motion.curPos;
    } else if (const Value p = curExArgs.get("targetPos"); p.isTable()) {
        aim = {p.get("x").toNumber(0), p.get("y").toNumber(0)};
    }
    double distance = std::abs(aim.x - curPos.x);
    if (other.get("rotate").truthy()) {
        orgRotatePos = Point{aim.x - curPos.x, aim.y - curPos.y};
        distance = std::hypot(aim.x - curPos.x, aim.y - curPos.y);
    }
    scaleXByDis = std::floor(distance / per * 100) / 100;
}

void FlyObj::setFlight(const Value& row) {
    hasFlight = true;
    const Value endPos = row.get("flyEndPos");
    const Value args = row.get("flyArgs");
    const double face = static_cast<double>(faceTo);
    if (const Value d = args.get("delay"); d.isNumber()) flyDelayTime = d.asNumber() * 1000;
    hasFlyEndPosOffxAniMove = endPos.get("eox").toNumber(0) > 0;
    isParaCurve = !args.get("curve").isNil();
    onlyColliderFly = args.get("onlyColliderFly").truthy();
    noRotateAni = args.get("noRotateAni").truthy();

    Point start = curPos;
    if (onlyColliderFly && hasCollider)
        start = {curPos.x + curColliderPos.x, curPos.y + curColliderPos.y};
    const double startHeight = curPosFixHeight;
    const double ex = endPos.get("ex").toNumber(0);
    const double ey = endPos.get("ey").toNumber(0);
    Point end = start;
    double endHeight = startHeight;
    switch (row.getInt("flyMode", 1)) {
        case 2: {
            std::optional<Point> aim;
            if (curTarget) {
                aim = curTarget->motion.curPos;
            } else {
                for (const Value& a : {curExArgs, exArgs}) {
                    if (const Value p = a.get("targetPos"); p.isTable()) {
                        aim = Point{p.get("x").toNumber(0), p.get("y").toNumber(0)};
                        break;
                    }
                }
            }
            if (aim) {
                end = {aim->x + endPos.get("eox").toNumber(0) * face, aim->y};
                if (curTarget) {
                    const int point = static_cast<int>(endPos.getInt("bodyPos", 2));
                    endHeight = curTarget->getOriginBodySpecialPos(point, true).y +
                                endPos.get("eoy").toNumber(0);
                }
            } else {
                end = {screenEdge(faceTo > 0), start.y};
            }
            break;
        }
        case 3:
            end = faceTo > 0 ? Point{screenEdge(false) + ex, ey} : Point{screenEdge(true) - ex, ey};
            endHeight = 0;
            break;
        case 4:
            end = originPos;
            endHeight = originFixHeight;
            break;
        default:
            end = ex == 0 && ey == 0 ? Point{start.x + kDefaultFlyDistance * face, start.y}
                                     : Point{start.x + ex * face, start.y + ey};
            break;
    }

    const double speed = std::max(1.0, row.get("flySpeed").toNumber(kDefaultFlySpeed));
    const double distance = std::abs(end.x - start.x);
    double time = std::floor(distance / speed * 1000 * 10000) / 10000;
    flyMaxDis = distance;
    if (time > kLongTime)
        logf(LogLevel::Warn, "", " [warning] flyObj's flyTime:{} > 5000, check it !!! ", time);
    if (!hasRealLifeTime) lifeTime = time + flyDelayTime;
    if (limitFlyTime) time = std::min(time, lifeTime);
    flyTime = time;
    flyStartEndPosTb = {start, end, time};
    flyHeightChangeTb = {startHeight, endHeight, time};
    const Value curve = args.get("curve");
    maxParaCurveHeight = curve.toNumber(1);
    flyHalfTime = time / 2;
    paraCurveTime = 0;
    paraCurveHeight = 0;
    if (isParaCurve && flyHalfTime > 0) {
        paraCurveA = maxParaCurveHeight / (0.5 * flyHalfTime * flyHalfTime);
        paraCurveV0 = paraCurveA * flyHalfTime;
    }
}

void FlyObj::setTriggers(const Value& row) {
    bool any = false;
    for (size_t i = 0; i < std::size(kTriggerNames); ++i)
        any = any || !row.get(kTriggerNames[i]).isNil() || !row.get(kTriggerTargetNames[i]).isNil();
    if (!any) return;
    for (size_t i = 0; i < std::size(kTriggerNames); ++i) {
        const char* target = kTriggerTargetNames[i];
        if (const Value v = row.get(kTriggerNames[i]); !v.isNil())
            curTriggerArgs.set(kTriggerNames[i], v);
        if (const Value v = row.get(target); !v.isNil()) curTriggerArgs.set(target, v);
    }
    // A target record without its trigger gets the default trigger, made only then.
    auto defaultTrigger = [](size_t i) {
        if (i == 0) return makeMap({{"interval", kDefaultCollisionInterval}});
        if (i == 1)
            return makeMap({{"count", kDefaultCycleCount}, {"interval", kDefaultCycleInterval}});
        return makeTable();
    };
    for (size_t i = 0; i < std::size(kTriggerNames); ++i) {
        if (!curTriggerArgs.get(kTriggerTargetNames[i]).isNil() &&
            curTriggerArgs.get(kTriggerNames[i]).isNil())
            curTriggerArgs.set(kTriggerNames[i], defaultTrigger(i));
    }
    collisionTrigger = curTriggerArgs.get("onCollision");
    cycleTrigger = curTriggerArgs.get("onCycle");
    if (!row.get("onCollision").isNil()) {
        colliderInterval = 0;
    } else if (const Value cycle = row.get("onCycle"); !cycle.isNil()) {
        cycleInterval = 0;
        cycleDelay = cycle.get("delay").toNumber(0);
        cycleCount = cycle.getInt("count", kDefaultCycleCount);
    }
}

// --- The tick ------------------------------------------------------------------------------------

void FlyObj::update(double dtMs) {
    if (isOver) return;
    lifeTime -= dtMs;
    updateFlight(dtMs);

    if (hasCollider) {
        if (const Value& trigger = collisionTrigger; !trigger.isNil()) {
            colliderInterval -= dtMs;
            if (colliderInterval <= 0) {
                colliderInterval = trigger.get("interval").toNumber(kDefaultCollisionInterval);
                checkCollision("onCollision");
            }
        }
    }
    if (const Value& trigger = cycleTrigger; !trigger.isNil()) {
        bool waiting = false;
        if (cycleDelay > 0) {
            cycleDelay -= dtMs;
            waiting = cycleDelay > 0;
        }
        if (!waiting) {
            cycleInterval -= dtMs;
            if (cycleInterval <= 0 && cycleCount > 0) {
                --cycleCount;
                cycleInterval = trigger.get("interval").toNumber(kDefaultCycleInterval);
                fireTrigger("onCycle", nullptr);
            }
        }
    }
    if (lifeTime <= 0) over();
}

void FlyObj::updateFlight(double dtMs) {
    if (!(flyTime > 0)) return;
    if (flyDelayTime > 0) {
        flyDelayTime -= dtMs;
        return;
    }
    flyTime = std::max(0.0, flyTime - dtMs);
    const double r = flyStartEndPosTb.time > 0 ? flyTime / flyStartEndPosTb.time : 0;
    auto mix = [r](double a, double b) { return std::floor((a * r + b * (1 - r)) * 1000) / 1000; };
    const Point p{mix(flyStartEndPosTb.start.x, flyStartEndPosTb.end.x),
                  mix(flyStartEndPosTb.start.y, flyStartEndPosTb.end.y)};
    if (onlyColliderFly && hasCollider) {
        // NOTE: the box offset stays relative to the object's point while the box flies.
        curColliderPos = {p.x - curPos.x, p.y - curPos.y};
    } else {
        curPos = p;
        curPosZ = p.y;
    }
    curPosFixHeight = std::floor(flyHeightChangeTb.start * r + flyHeightChangeTb.end * (1 - r));
    if (isParaCurve) {
        paraCurveTime += dtMs;
        const double t = paraCurveTime;
        paraCurveHeight = std::floor(std::max(0.0, paraCurveV0 * t - 0.5 * paraCurveA * t * t));
    }
}

void FlyObj::over() {
    if (isOver) return;
    isOver = true;
    if (const Value trigger = curTriggerArgs.get("onOver"); !trigger.isNil()) {
        if (hasCollider && trigger.get("checkCollision").truthy()) {
            checkCollision("onOver");
        } else {
            fireTrigger("onOver", nullptr);
        }
    }
    collisionCheckClosed = true;
    scene->delFlyObj(*this);
}

void FlyObj::pauseAni(bool pause) {
    vproxy.call(pause ? "pauseAnimation" : "resumeAnimation");
    vproxy.call("setAniLightDown", pause);
}

ObjectModel* FlyObj::getHolder() const {
    if (addToFlag == 2) return master;
    if (addToFlag == 3) return curTarget;
    return nullptr;
}

Point FlyObj::getWorldSpaceCurPos(bool ground) const {
    Point p = ground ? curPos : getSelfCurPos();
    if (addToFlag == 2 || addToFlag == 3) {
        const ObjectModel* holder = getHolder();
        const Point feet = holder ? holder->getBodySpecialPos(3, true) : Point{0, 0};
        p = {p.x + feet.x, p.y + feet.y};
    }
    return p;
}

// --- Collisions and triggers ---------------------------------------------------------------------

void FlyObj::checkCollision(const std::string& name) {
    if (collisionCheckClosed) return;
    const Point at = getWorldSpaceCurPos();
    const double cx = at.x + curColliderPos.x, cy = at.y + curColliderPos.y;
    const double left = cx - colliderArea.w / 2, right = cx + colliderArea.w / 2;
    const double bottom = cy - colliderArea.h / 2, top = cy + colliderArea.h / 2;
    finder::Units hits;
    for (ObjectModel* u : scene->getFactionObjsExceptId(3 - faction, masterId)) {
        if (u->hasSpecialState(Special::noCollision)) continue;
        const bool before = std::find(collisionedTargets.begin(), collisionedTargets.end(),
                                      u->id) != collisionedTargets.end();
        if (before && !colliderRep) continue;
        const Point g = u->getCurPos();
        const double w = u->body.nowCollisionArea[0], h = u->body.nowCollisionArea[1];
        const double uLeft = g.x - w / 2, uRight = g.x + w / 2, uBottom = g.y, uTop = g.y + h;
        if (uRight < left || right < uLeft || uTop < bottom || top < uBottom) continue;
        if (!before) collisionedTargets.push_back(u->id);
        hits.push_back(u);
    }
    if (hits.empty()) return;
    fireTrigger(name, &hits);
    if (colliderPene) return;
    collisionCheckClosed = true;
    if (hasFlyEndPosOffxAniMove && flyMaxDis > 0) {
        // NOTE: never longer than the flight left, so the finish does not step back.
        flyTime = std::min(flyTime, kBlockedFlyFinish);
    } else {
        flyTime = 0;
    }
    if (!hasRealLifeTime) lifeTime = flyTime;
}

void FlyObj::fireTrigger(const std::string& name, const finder::Units* hits) {
    if (scene->isBattleEnd) return;
    const Value trigger = curTriggerArgs.get(name);
    finder::Units targets;
    if (const Value find = trigger.get("findTarget"); find.isTable()) {
        const Point p = getWorldSpaceCurPos(true);
        const finder::Caster from = finder::getVirtualCaster(*scene, faction, p.x, p.y);
        const Value type = find.get("targetType");
        finder::Units candidates = hits ? *hits : finder::Units{};
        targets =
            finder::getTargets(from, type.isIntegral() ? std::optional(type.asInt()) : std::nullopt,
                               find.get("targetArgs"), hits ? &candidates : nullptr);
    } else if (hits) {
        targets = *hits;
    } else if (curTarget) {
        targets.push_back(curTarget);
    }

    if (const Value record = curTriggerArgs.get(name + "Target"); record.isTable())
        for (ObjectModel* t : targets)
            hitTarget(record, *t);

    for (const Value& pSkillId : arraytool::listOrOne(trigger.get("pSkillId")))
        if (pSkillId.isIntegral() && master)
            PSkill::makeOnSpot(scene, master, pSkillId.asInt(), 1, false);

    int64_t k = 0;
    for (const Value& flyId : arraytool::listOrOne(trigger.get("flyObjId"))) {
        ++k;
        if (isUseParent(tsv::dataRow("skill_flyobj", flyId))) {
            applyCfg(flyId, nullptr, Value());
        } else {
            launchOne(scene, k, flyId, masterId, masterSkillId, skillDamageArgs, this, curTarget,
                      Value(), Value());
        }
    }
    if (trigger.get("delself").truthy()) lifeTime = 0;
}

void FlyObj::hitTarget(const Value& record, ObjectModel& target) {
    const Value damage = record.get("damage");
    bool hit = true, blindMiss = false;
    if (!damage.isNil() && master)
        std::tie(hit, blindMiss) = master->checkIsHit(target, skillDamageArgs.getInt("dmgType", 1));
    if (const Value buffs = record.get("addBuffs"); !buffs.isNil() && hit) {
        if (masterSkill) {
            masterSkill->addBuffsToTarget(target, buffs);
        } else {
            targetAddBuffs(master, target, buffs);
        }
    }
    const Value combo = record.get("combo");
    damageHandler::HitInfo hitInfo =
        masterSkill && !combo.isNil()
            ? damageHandler::HitInfo::from(masterSkill->onSkillComboEffect(target, combo))
            : damageHandler::HitInfo{};
    if (!damage.isNil()) {
        hitInfo.isHit = hit;
        hitInfo.isBlindMiss = blindMiss;
        Value args = skillDamageArgs.isTable() ? skillDamageArgs.deepCopy() : makeTable();
        args.set("skillDmg", args.getNumber("skillDmg", 0) * damage.toNumber(0));
        const Value force = record.get("force");
        master->damageTo(&target, args, force.isNil() ? forceDmg.truthy() : force.truthy(),
                         hitInfo);
    }
    if (const Table* fired = hitInfo.comboIds.tablePtr();
        masterSkill && fired && fired->length() > 0)
        masterSkill->onSkillComboEffect2Others(target, hitInfo.comboIds, nodeCfg);
}

}  // namespace battle
