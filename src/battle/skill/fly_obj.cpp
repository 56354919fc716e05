/*
 * Runs one flying object or effect area of a battle, from launch to removal. A launch builds the
 * object, applies a configuration row and hands it to the scene; each update then spends its life,
 * moves it, and fires its collision and cycle triggers, and over fires the last trigger and queues
 * the removal. A trigger can hit units, start passive skills, launch child objects or apply
 * another row to the same object. applyCfg may therefore run several times, and what a row does
 * not set carries over from the one before. Times are in milliseconds.
 */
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
#include "def/game_def.h"
#include "utils/foo/arraytool.h"

namespace battle {

namespace {

constexpr double kDefaultLife = 500;
// Only a threshold for warnings: longer lives and flights are logged, not shortened.
constexpr double kLongTime = 5000;
constexpr double kDefaultFlyDistance = 1100;
constexpr double kDefaultCollisionInterval = 200;
constexpr double kDefaultCycleInterval = 1000;
constexpr double kBlockedFlyFinish = 60;
constexpr double kScreenMiddleY = game::BATTLE_DESIGN_HEIGHT / 2;
constexpr double kDefaultStretchStep = 10;

size_t slot(FlyTrigger which) {
    return static_cast<size_t>(which);
}

// A missing unit counts as height 0, so an object can be placed without a target.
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
    // Dead units are looked up too, so an object launched by a unit that has just died still gets
    // its master.
    master = scene->getObjIncludeDead(masterId);
    if (!master) {
        logf(LogLevel::Warn, "",
             "[Warning] create flyobj:{}, but master:{} is not ObjectModel! why ?", id, masterId);
        return;
    }
    usable = true;
    masterSkill = master->getSkillBySkillId(masterSkillId);
    faceTo = master->body.faceTo;
    // The factions are 1 and 2, so 3 minus one gives the other. A confused master of faction 1
    // launches for faction 2, and checkCollision, which searches 3 - faction, then hits units of
    // faction 1.
    faction = master->hasSpecialState(Special::beConfused) ? 3 - master->identity.faction
                                                           : master->identity.faction;
    if (pFlyObj) {
        // A child starts where its parent is now; place keeps this as the base for posRefer 3 and
        // overwrites it for most other references.
        curPos = pFlyObj->curPos;
        curPosFixHeight = pFlyObj->curPosFixHeight;
    }
}

void FlyObj::launch(Scene* scene, const Value& flyObjIds, UnitId masterId, int64_t skillId,
                    const Value& skillDamageArgs, FlyObj* parent, ObjectModel* target,
                    const Value& exArgs, const Value& nodeCfg) {
    // The index counts from 1 within one launch, so objects launched together can be told apart.
    int64_t k = 0;
    for (const Value& cfgId : arraytool::listOrOne(flyObjIds))
        launchOne(scene, ++k, cfgId, masterId, skillId, skillDamageArgs, parent, target, exArgs,
                  nodeCfg);
}

void FlyObj::launchOne(Scene* scene, int64_t k, const Value& cfgId, UnitId masterId,
                       int64_t skillId, const Value& skillDamageArgs, FlyObj* parent,
                       ObjectModel* target, const Value& exArgs, const Value& nodeCfg) {
    auto fly = std::make_unique<FlyObj>(scene, k, masterId, skillId, skillDamageArgs, parent);
    // The scene takes ownership only after init succeeds; a refused object is freed here, though
    // its id stays used up.
    if (fly->init(cfgId, target, exArgs, nodeCfg)) scene->addFlyObj(std::move(fly));
}

bool FlyObj::init(const Value& firstCfgId, ObjectModel* target, const Value& args,
                  const Value& node) {
    // An object without a master stops here and is not added to the scene, which is why hitTarget
    // can call damageTo through master without a check.
    if (!usable) return false;
    cfgId = firstCfgId;
    exArgs = args;
    nodeCfg = node;
    // Only a view reads the key, and a scene without one never gets one later.
    if (scene->vproxy.hasView()) viewKey = scene->newViewKey(id);
    applyCfg(firstCfgId, target, args);
    return true;
}

// --- Configurations ------------------------------------------------------------------------------

void FlyObj::applyCfg(const Value& newCfgId, ObjectModel* target, const Value& args) {
    ++cfgApplyCount;
    const bool first = cfgApplyCount == 1;
    curCfgId = newCfgId;
    curRow = flyObjRowsOf(*scene).find(newCfgId);
    const FlyObjRow& row = *curRow;
    curCfg = row.row;
    if (first) {
        useAttrsCopy = row.useAttrsCopy;
        forceDmg = row.forceDmg;
    }
    // A null target and nil arguments keep the earlier ones; fireTrigger relies on this when it
    // changes the row of a running object.
    if (target) curTarget = target;
    if (!args.isNil()) curExArgs = args;
    // Opens the checks again after a blocking hit under an earlier row. collisionedTargets is
    // kept, so a unit already hit is hit again only if the new row sets colliderRep.
    collisionCheckClosed = false;
    hasFlyEndPosOffxAniMove = false;

    // A row with useParent goes on from the object's present position.
    if (!row.useParent) place(row);

    hasRealLifeTime = false;
    limitFlyTime = false;
    if (row.lifeTime) {
        lifeTime = *row.lifeTime;
        hasRealLifeTime = true;
        if (lifeTime > kLongTime)
            logf(LogLevel::Warn, "",
                 " !!! flyObj's lifeTime >= 5000, check it !!! cfgId:{}  lifeTime:{} ",
                 curCfgId.describe(), lifeTime);
    }
    limitFlyTime = row.limitFlyTime;

    // The collider must be set before the flight, because setFlight may start from the collider's
    // position. A row without a collider leaves the earlier one in force.
    if (row.hasCollider) {
        hasCollider = true;
        colliderArea = {row.colliderW, row.colliderH};
        curColliderPos = {row.colliderOffx * static_cast<double>(faceTo), row.colliderOffy};
        colliderPene = row.colliderPene;
        colliderRep = row.colliderRep;
    }

    // Comes after the life time fields: setFlight reads them to decide whether the flight sets the
    // life or the life limits the flight.
    if (row.hasFlight) setFlight(row);
    setTriggers(row);

    // With neither a life of its own nor a flight under way, the object would have no end to count
    // down to, so it gets the default life.
    if (!hasRealLifeTime && !(flyTime > 0)) lifeTime = kDefaultLife;

    if (first) {
        const ViewKey masterKey = master ? master->body.viewKey : ViewKey();
        const ViewKey targetKey = curTarget ? curTarget->body.viewKey : ViewKey();
        // The view is told last, when position, collider and flight are already set. Later rows
        // keep the same sprite and only reset it.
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

void FlyObj::place(const FlyObjRow& row) {
    // Fixed by the first row; later rows cannot attach the object to a holder or detach it.
    if (cfgApplyCount == 1) addToFlag = row.addTo;
    const int64_t refer = row.posRefer;
    const double offx = row.posOffx;
    const double offy = row.posOffy;
    const double face = static_cast<double>(faceTo);
    if (addToFlag == 2 || addToFlag == 3) {
        ObjectModel* holder = addToFlag == 2 ? master : curTarget;
        // For an attached object curPos is an offset from the holder, not a place in the world;
        // getWorldSpaceCurPos adds the holder's feet on each call, so the object follows a moving
        // holder.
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
        // Kept from the first row only, as the point a later row with flyMode 4 flies back to.
        originPos = curPos;
        originFixHeight = curPosFixHeight;
    }

    const Value& step = row.scaleXByDis;
    if (step.isNil()) return;
    const double per = step.toNumber(kDefaultStretchStep);
    // The stretch reaches to the target, else to the targetPos argument, else to the screen edge
    // ahead.
    Point aim{screenEdge(faceTo > 0), curPos.y};
    if (curTarget) {
        aim = curTarget->motion.curPos;
    } else if (const Value p = curExArgs.get("targetPos"); p.isTable()) {
        aim = {p.get("x").toNumber(0), p.get("y").toNumber(0)};
    }
    double distance = std::abs(aim.x - curPos.x);
    if (row.rotate) {
        orgRotatePos = Point{aim.x - curPos.x, aim.y - curPos.y};
        // A rotated object is stretched along the slanted line: 300 across and 400 up give 500,
        // where an unrotated one uses 300.
        distance = std::hypot(aim.x - curPos.x, aim.y - curPos.y);
    }
    // Cut to two decimals: a distance of 333 with a step of 7 gives 47.57.
    scaleXByDis = std::floor(distance / per * 100) / 100;
}

void FlyObj::setFlight(const FlyObjRow& row) {
    hasFlight = true;
    const double face = static_cast<double>(faceTo);
    if (row.flyDelayMs) flyDelayTime = *row.flyDelayMs;
    hasFlyEndPosOffxAniMove = row.endEox > 0;
    isParaCurve = row.isParaCurve;
    onlyColliderFly = row.onlyColliderFly;
    noRotateAni = row.noRotateAni;

    Point start = curPos;
    if (onlyColliderFly && hasCollider)
        start = {curPos.x + curColliderPos.x, curPos.y + curColliderPos.y};
    const double startHeight = curPosFixHeight;
    const double ex = row.endEx;
    const double ey = row.endEy;
    Point end = start;
    double endHeight = startHeight;
    switch (row.flyMode) {
        case 2: {
            std::optional<Point> aim;
            if (curTarget) {
                aim = curTarget->motion.curPos;
            } else {
                // The arguments of the latest row that had some come first, then those of the
                // launch.
                for (const Value& a : {curExArgs, exArgs}) {
                    if (const Value p = a.get("targetPos"); p.isTable()) {
                        aim = Point{p.get("x").toNumber(0), p.get("y").toNumber(0)};
                        break;
                    }
                }
            }
            if (aim) {
                end = {aim->x + row.endEox * face, aim->y};
                // Only a unit gives an end height, at the body point the row names; a flight to a
                // bare position stays at its starting height.
                if (curTarget) {
                    const int point = static_cast<int>(row.endBodyPos);
                    endHeight = curTarget->getOriginBodySpecialPos(point, true).y + row.endEoy;
                }
            } else {
                end = {screenEdge(faceTo > 0), start.y};
            }
            break;
        }
        case 3:
            // The end is measured from the screen edge behind the object, so ex is mirrored with
            // the facing while ey is used as it stands.
            end = faceTo > 0 ? Point{screenEdge(false) + ex, ey} : Point{screenEdge(true) - ex, ey};
            endHeight = 0;
            break;
        case 4:
            end = originPos;
            endHeight = originFixHeight;
            break;
        default:
            // Two zero offsets mean "not given" and select the default distance ahead.
            end = ex == 0 && ey == 0 ? Point{start.x + kDefaultFlyDistance * face, start.y}
                                     : Point{start.x + ex * face, start.y + ey};
            break;
    }

    const double speed = row.flySpeed;
    // Only the horizontal distance sets the time, with speed in units per second: 1100 at speed
    // 900 takes 1222.2222 ms.
    const double distance = std::abs(end.x - start.x);
    double time = std::floor(distance / speed * 1000 * 10000) / 10000;
    flyMaxDis = distance;
    if (time > kLongTime)
        logf(LogLevel::Warn, "", " [warning] flyObj's flyTime:{} > 5000, check it !!! ", time);
    // Life runs down during the delay as well, so the delay is added: a 1000 ms flight after a 200
    // ms delay needs 1200 ms.
    if (!hasRealLifeTime) lifeTime = time + flyDelayTime;
    // A shorter time does not shorten the path, since positions are mixed over this time; the
    // object flies faster to arrive within its life.
    if (limitFlyTime) time = std::min(time, lifeTime);
    flyTime = time;
    flyStartEndPosTb = {start, end, time};
    flyHeightChangeTb = {startHeight, endHeight, time};
    maxParaCurveHeight = row.curveHeight;
    flyHalfTime = time / 2;
    paraCurveTime = 0;
    paraCurveHeight = 0;
    if (isParaCurve && flyHalfTime > 0) {
        // Chosen so that V0 * t - A * t * t / 2 peaks at half time and is back at 0 at the end.
        // For height 200 and 1000 ms, A is 0.0016 and V0 0.8: at 500 ms that gives 400 - 200 =
        // 200, at 1000 ms 800 - 800 = 0.
        paraCurveA = maxParaCurveHeight / (0.5 * flyHalfTime * flyHalfTime);
        paraCurveV0 = paraCurveA * flyHalfTime;
    }
}

void FlyObj::setTriggers(const FlyObjRow& row) {
    if (!row.anyTrigger) return;
    // The row's triggers and target records replace those it gives; the others stay.
    for (size_t i = 0; i < kFlyTriggerCount; ++i) {
        if (row.triggers[i]) triggers[i] = row.triggers[i];
        if (row.targets[i]) triggerTargets[i] = row.targets[i];
    }
    // A target record without its trigger gets the default trigger.
    for (size_t i = 0; i < kFlyTriggerCount; ++i)
        if (triggerTargets[i] && !triggers[i]) triggers[i] = row.defaultTriggers[i];
    if (row.triggers[slot(FlyTrigger::Collision)]) {
        // Zero makes the next update check at once instead of waiting a full interval first.
        colliderInterval = 0;
    } else if (row.triggers[slot(FlyTrigger::Cycle)]) {
        cycleInterval = 0;
        cycleDelay = row.cycleDelay;
        cycleCount = row.cycleCount;
    }
}

// --- The tick ------------------------------------------------------------------------------------

void FlyObj::update(double dtMs) {
    if (isOver) return;
    // Life is spent first but tested last, so movement and triggers still run in the tick that
    // uses it up, and a trigger that sets lifeTime to 0 ends the object in the same update.
    lifeTime -= dtMs;
    updateFlight(dtMs);

    if (hasCollider) {
        if (const FlyTriggerReads* trigger = triggers[slot(FlyTrigger::Collision)].get()) {
            colliderInterval -= dtMs;
            if (colliderInterval <= 0) {
                // Read before the check, because a hit may apply another row and release this
                // trigger. The overshoot is not carried over: with 30 ms ticks an interval of 200
                // fires every seventh tick, at 210 ms.
                colliderInterval = trigger->interval.toNumber(kDefaultCollisionInterval);
                checkCollision(FlyTrigger::Collision);
            }
        }
    }
    if (const FlyTriggerReads* trigger = triggers[slot(FlyTrigger::Cycle)].get()) {
        bool waiting = false;
        if (cycleDelay > 0) {
            cycleDelay -= dtMs;
            // The tick that uses up the delay goes straight on to the cycle.
            waiting = cycleDelay > 0;
        }
        if (!waiting) {
            cycleInterval -= dtMs;
            if (cycleInterval <= 0 && cycleCount > 0) {
                // Counted before firing: the trigger may apply a row that sets a new cycleCount,
                // which must not lose one.
                --cycleCount;
                cycleInterval = trigger->interval.toNumber(kDefaultCycleInterval);
                fireTrigger(FlyTrigger::Cycle, nullptr);
            }
        }
    }
    if (lifeTime <= 0) over();
}

void FlyObj::updateFlight(double dtMs) {
    if (!(flyTime > 0)) return;
    if (flyDelayTime > 0) {
        // The tick that ends the delay does not move the object yet; flight begins with the next
        // one.
        flyDelayTime -= dtMs;
        return;
    }
    flyTime = std::max(0.0, flyTime - dtMs);
    // r is the share of the flight still left, 1 at the start and 0 at the end, so a is weighted
    // by r and b by the rest.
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
        // This clock runs forward while flyTime runs down; the clamp below keeps the last tick's
        // overshoot from taking the height under 0.
        paraCurveTime += dtMs;
        const double t = paraCurveTime;
        paraCurveHeight = std::floor(std::max(0.0, paraCurveV0 * t - 0.5 * paraCurveA * t * t));
    }
}

void FlyObj::over() {
    if (isOver) return;
    // Set before the trigger fires, so a call that comes back here during it returns at once.
    isOver = true;
    if (const FlyTriggerReads* trigger = triggers[slot(FlyTrigger::Over)].get()) {
        // With checkCollision the last trigger fires only if the box touches a unit, and not at
        // all when an earlier hit has closed the checks.
        if (hasCollider && trigger->checkCollision) {
            checkCollision(FlyTrigger::Over);
        } else {
            fireTrigger(FlyTrigger::Over, nullptr);
        }
    }
    collisionCheckClosed = true;
    // This only queues the id; the scene takes the object out at the start of the next tick.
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
        // The offset counts from the holder's feet; without a holder it counts from the origin.
        const Point feet = holder ? holder->getBodySpecialPos(3, true) : Point{0, 0};
        p = {p.x + feet.x, p.y + feet.y};
    }
    return p;
}

// --- Collisions and triggers ---------------------------------------------------------------------

void FlyObj::checkCollision(FlyTrigger which) {
    if (collisionCheckClosed) return;
    const Point at = getWorldSpaceCurPos();
    // The object's box is centred on its collider position, while a unit's box below stands on the
    // unit's position and reaches up from it.
    const double cx = at.x + curColliderPos.x, cy = at.y + curColliderPos.y;
    const double left = cx - colliderArea.w / 2, right = cx + colliderArea.w / 2;
    const double bottom = cy - colliderArea.h / 2, top = cy + colliderArea.h / 2;
    finder::Units hits;
    // The living enemies but the master, in id order, read in place (nothing here changes the
    // map).
    scene->getHerosMap(3 - faction).forEach([&](int64_t uid, ObjectModel* u) {
        if (!u || u->isAlreadyDead() || uid == masterId) return;
        if (u->hasSpecialState(Special::noCollision)) return;
        const bool before = std::find(collisionedTargets.begin(), collisionedTargets.end(),
                                      u->id) != collisionedTargets.end();
        if (before && !colliderRep) return;
        const Point g = u->getCurPos();
        const double w = u->body.nowCollisionArea[0], h = u->body.nowCollisionArea[1];
        const double uLeft = g.x - w / 2, uRight = g.x + w / 2, uBottom = g.y, uTop = g.y + h;
        // Touching edges count as a hit: a box from 450 to 550 meets a unit that is 60 wide at x
        // 580, whose left edge is 550.
        if (uRight < left || right < uLeft || uTop < bottom || top < uBottom) return;
        if (!before) collisionedTargets.push_back(u->id);
        hits.push_back(u);
    });
    if (hits.empty()) return;
    fireTrigger(which, &hits);
    // Tested after the whole batch has fired, so an object that does not pierce still hits every
    // unit found in this check and stops only then.
    if (colliderPene) return;
    collisionCheckClosed = true;
    if (hasFlyEndPosOffxAniMove && flyMaxDis > 0) {
        // NOTE: never longer than the flight left, so the finish does not step back.
        flyTime = std::min(flyTime, kBlockedFlyFinish);
    } else {
        // Without flight time updateFlight returns at once, and the object stays where it hit.
        flyTime = 0;
    }
    // A life taken from the flight ends with it; a row's own lifeTime runs on.
    if (!hasRealLifeTime) lifeTime = flyTime;
}

void FlyObj::fireTrigger(FlyTrigger which, const finder::Units* hits) {
    if (scene->isBattleEnd) return;
    // Held here: a change of configuration below replaces the object's triggers.
    static const FlyTriggerReads kNone{Value()};
    const std::shared_ptr<const FlyTriggerReads> held = triggers[slot(which)];
    const FlyTriggerReads& trigger = held ? *held : kNone;
    finder::Units targets;
    // A search by the trigger comes first, then the units hit, then the current target. The search
    // starts from the object's ground point and faction instead of the master's, and units hit are
    // passed to it as candidates.
    if (!trigger.findTarget.isNil()) {
        const Point p = getWorldSpaceCurPos(true);
        const finder::Caster from = finder::getVirtualCaster(*scene, faction, p.x, p.y);
        const Value& type = trigger.targetType;
        finder::Units candidates = hits ? *hits : finder::Units{};
        targets =
            finder::getTargets(from, type.isIntegral() ? std::optional(type.asInt()) : std::nullopt,
                               trigger.targetArgs, hits ? &candidates : nullptr);
    } else if (hits) {
        targets = *hits;
    } else if (curTarget) {
        targets.push_back(curTarget);
    }

    if (const std::shared_ptr<const FlyTargetReads> record = triggerTargets[slot(which)];
        record && record->record.isTable())
        for (ObjectModel* t : targets)
            hitTarget(*record, *t);

    for (const Value& pSkillId : trigger.pSkillIds)
        if (pSkillId.isIntegral() && master)
            PSkill::makeOnSpot(scene, master, pSkillId.asInt(), 1, false);

    int64_t k = 0;
    for (const Value& flyId : trigger.flyObjIds) {
        // Rows applied to this object count too, so the second entry of a list gets index 2 even
        // if the first launched nothing.
        ++k;
        if (flyObjRowsOf(*scene).find(flyId)->useParent) {
            // The row replaces this object's own configuration; target and arguments stay.
            applyCfg(flyId, nullptr, Value());
        } else {
            launchOne(scene, k, flyId, masterId, masterSkillId, skillDamageArgs, this, curTarget,
                      Value(), Value());
        }
    }
    // Comes after the list above, since a row applied there may have set a new life.
    if (trigger.delself) lifeTime = 0;
}

void FlyObj::hitTarget(const FlyTargetReads& record, ObjectModel& target) {
    const Value& damage = record.damage;
    // The launching skill's record, read once for the hit test and the damage: nothing writes
    // into it.
    std::optional<damageHandler::DamageInfo> info;
    if (!damage.isNil()) info = damageHandler::DamageInfo::from(skillDamageArgs);
    // Without damage there is no hit test, and the buffs are added to every target.
    bool hit = true, blindMiss = false;
    if (info && master) std::tie(hit, blindMiss) = master->checkIsHit(target, info->dmgType);
    if (const Value& buffs = record.addBuffs; !buffs.isNil() && hit) {
        if (masterSkill) {
            masterSkill->addBuffsToTarget(target, buffs);
        } else {
            targetAddBuffs(master, target, buffs);
        }
    }
    const Value& combo = record.combo;
    damageHandler::HitInfo hitInfo =
        masterSkill && !combo.isNil()
            ? damageHandler::HitInfo::from(masterSkill->onSkillComboEffect(target, combo))
            : damageHandler::HitInfo{};
    if (info) {
        // Written after the combo result, which has just filled the whole hitInfo.
        hitInfo.isHit = hit;
        hitInfo.isBlindMiss = blindMiss;
        // The record with skillDmg times the factor; the copy is made only for a screen to show.
        info->skillDmg *= damage.toNumber(0);
        if (scene->vproxy.hasView()) {
            info->record = skillDamageArgs.isTable() ? skillDamageArgs.deepCopy() : makeTable();
            info->record.set("skillDmg", info->skillDmg);
        } else {
            info->record = Value();
        }
        const Value& force = record.force;
        // The target record's own force wins even when it is false; the value from the first row
        // counts only when the record has none.
        master->damageTo(&target, *info, force.isNil() ? forceDmg.truthy() : force.truthy(),
                         hitInfo);
    }
    // Runs after the damage, and only when the combo above returned ids to pass on.
    if (const Table* fired = hitInfo.comboIds.tablePtr();
        masterSkill && fired && fired->length() > 0)
        masterSkill->onSkillComboEffect2Others(target, hitInfo.comboIds, nodeCfg);
}

}  // namespace battle
