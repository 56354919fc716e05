/*
 * Carries out what a buff does to its holder and to other units, as free functions that take the
 * buff, a value and isOver. BuffModel asks buffHandlerOf for the function once and calls it from
 * takeEffect. The functions keep nothing of their own: what the end branch or other code needs
 * later is stored on the buff (recordDataTb, buffArgs, doAction, the transfer targets) or on the
 * units. Area and transfer effects first ask the finder for units, then push, hurt, heal or buff
 * them. A handler may call over() on its own buff, which runs the same handler again with isOver
 * before that call returns.
 */
#include "battle/buff/buff_effects.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "battle/buff/add_buffs.h"
#include "battle/buff/buff_model.h"
#include "battle/damage_handler.h"
#include "battle/formula_env.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "battle/skill/skill.h"
#include "battle/unit/finder.h"
#include "battle/unit/object_attrs.h"
#include "battle/unit/object_model.h"

namespace battle {

namespace {

// Handed to the finder as the count option of the searches made by nearestEnemies.
constexpr double kAreaCount = 6;
constexpr double kDefaultRadius = 100;
constexpr double kDefaultHidden = 0.2;
constexpr double kDefaultLastWords = 1000;
// Only the number shown over the head by killTarget. The death itself comes from setDead, so this
// is not taken from the hp.
constexpr double kKillNumber = 999999;

// def is used where the argument gives no number, so callers need not check for a missing key.
double arg(const BuffModel& b, const char* key, double def) {
    return b.buffArgs.get(key).toNumber(def);
}

// Dereferences without a check: the handlers rely on the buff having a holder. The caster, in
// contrast, may be null and is tested where it is used.
ObjectModel& H(BuffModel& b) {
    return *b.holder;
}

// The flag runs against the usual "enabled" sense: false raises the state, true lifts it. Handlers
// can therefore pass their own isOver straight through.
void state(BuffModel& b, const char* name, bool isOver) {
    H(b).setSpecialState(name, isOver);
}

void interrupt(BuffModel& b, bool isOver) {
    if (isOver) {
        H(b).onBeInterruptedDone();
    } else {
        H(b).onBeInterrupted();
    }
}

// The view gets the buff rather than the name, so doAction has to be written before the call. At
// the end the name given here is ignored and the stored doAction stays as it was.
void action(BuffModel& b, const char* name, bool isOver) {
    if (!isOver) b.doAction = name;
    H(b).setBuffViewAction(b, isOver);
}

// Shaders are added and removed by name, so both branches of a handler must give the same one.
void shader(BuffModel& b, const Value& name, bool isOver) {
    H(b).body.vproxy.call(isOver ? "removeShaderState" : "addShaderState", name);
}

// The units a point-like seeker of side `faction` finds with the options.
finder::Units findAround(BuffModel& b, int64_t faction, Point at, const Value& options) {
    // A virtual caster lets a search start from any point, such as the shifted centre of
    // blackHole, and not just from where a unit stands.
    const finder::Caster seeker = finder::getVirtualCaster(*b.scene, faction, at.x, at.y);
    return finder::getTargets(seeker, std::nullopt, options);
}

// The caster's enemies; the holder's own side without a caster.
int64_t enemySideOf(BuffModel& b) {
    // The sides are 1 and 2, so 3 - faction gives the other one: 3 - 1 = 2 and 3 - 2 = 1.
    return b.caster ? 3 - b.caster->identity.faction : H(b).identity.faction;
}

// The seeker is put on the side that is to be hit, which is why the options ask for faction 1, its
// own side. With a caster of side 1 the seeker belongs to side 2 and finds units of side 2.
finder::Units nearestEnemies(BuffModel& b, Point at, double radius) {
    return findAround(
        b, enemySideOf(b), at,
        makeMap({{"count", kAreaCount}, {"faction", 1}, {"range", 1}, {"distance", radius}}));
}

// Units of the holder's other side carrying a buff of the marker row id.
finder::Units markedEnemies(BuffModel& b, bool all) {
    // For the transfer types the buff's value is no amount but the row id of the marker buff to
    // look for.
    Value options = makeMap({{"faction", 2}, {"noCaster", true}, {"buffId", b.value}});
    if (!all) options.set("count", 1);
    return finder::getTargets(finder::casterOf(H(b)), std::nullopt, options);
}

// Called once a transfer is done, so that the same marker is not found again. A value that is no
// integer names no row, and nothing is cleared.
void endMarkers(BuffModel& b, ObjectModel& u) {
    if (b.value.isIntegral()) u.clearBuff({}, b.value.asInt());
}

// The marked enemy; without one the buff ends at once.
ObjectModel* markedEnemyOrEnd(BuffModel& b) {
    // over() runs the calling handler's end branch before this returns, so a caller that gets null
    // must stop there and leave the units alone.
    const finder::Units found = markedEnemies(b, false);
    if (found.empty()) b.over();
    return found.empty() ? nullptr : found.front();
}

double dist(Point a, Point c) {
    return std::sqrt((a.x - c.x) * (a.x - c.x) + (a.y - c.y) * (a.y - c.y));
}

// --- Attribute changes -------------------------------------------------------------------------

void addAttr(BuffModel& b, const Value& v, bool isOver) {
    // The attrName argument wins over the type name. A row can thus be of type "addAttr" with an
    // attrName, or simply have the attribute as its type.
    std::string name = b.buffArgs.getString("attrName");
    if (name.empty()) name = b.buffType();
    if (name.empty()) return;
    const bool per = b.buffArgs.get("buffValuePer").truthy();
    if (isOver) {
        // Takes back the recorded sum and not v, which covers the amount of one call only.
        H(b).onBuffAddAttr(name, -b.recordDataTb.getNumber("addAttrVal", 0), per);
        return;
    }
    const double amount = v.toNumber(0);
    if (!b.recordDataTb.isTable()) b.recordDataTb = makeTable();
    // The add branch also runs on repeats, so the amounts are summed. A value of 5 that is applied
    // on adding and on two intervals records 15, and the end gives -15.
    b.recordDataTb.set("addAttrVal", b.recordDataTb.getNumber("addAttrVal", 0) + amount);
    H(b).onBuffAddAttr(name, amount, per);
}

// --- Control -----------------------------------------------------------------------------------

void invincible(BuffModel& b, const Value&, bool isOver) {
    state(b, "noDamage", isOver);
    state(b, "noDebuff", isOver);
}

void stun(BuffModel& b, const Value&, bool isOver) {
    state(b, "cantAction", isOver);
    interrupt(b, isOver);
    action(b, "dizziness", isOver);
}

// Common to frozen and stone, which differ in the shader alone. Unlike stun it calls no
// interruption; it bars actions and sets the "pause" action.
void frozenAs(BuffModel& b, const char* shaderName, bool isOver) {
    state(b, "cantAction", isOver);
    shader(b, shaderName, isOver);
    action(b, "pause", isOver);
}

void frozen(BuffModel& b, const Value&, bool isOver) {
    frozenAs(b, "frozen", isOver);
}

void stone(BuffModel& b, const Value&, bool isOver) {
    frozenAs(b, "stone", isOver);
}

// Borrows the "frozen" shader for its look but leaves the holder free to act.
void wet(BuffModel& b, const Value&, bool isOver) {
    shader(b, "frozen", isOver);
}

void blow(BuffModel& b, const Value& v, bool isOver) {
    state(b, "cantAction", isOver);
    state(b, "cantBeChoosen", isOver);
    interrupt(b, isOver);
    if (!isOver) {
        // No offset is given, and v goes in the place where hitBack passes hitUp, 100 if it is no
        // number. The move lasts the buff's whole lifeTime. floatTime stays unset unless the
        // argument is a number, so that setBeHitBackMove can tell "not given" from 0.
        H(b).setBeHitBackMove(b.lifeTime, std::nullopt, v.toNumber(kDefaultRadius),
                              b.buffArgs.get("floatTime").isNumber()
                                  ? std::optional<double>(arg(b, "floatTime", 0))
                                  : std::nullopt);
        H(b).body.vproxy.call("aniShiver", b.lifeTime);
    }
    action(b, "dizziness", isOver);
}

void hitBack(BuffModel& b, const Value& v, bool isOver) {
    if (isOver) {
        action(b, "hitBackAnis", true);
        state(b, "cantAction", true);
        interrupt(b, true);
        return;
    }
    // A deep copy, because fromHitBuff is meant for this one move and must not end up in the
    // buff's own arguments.
    Value options = b.buffArgs.isTable() ? b.buffArgs.deepCopy() : makeTable();
    options.set("fromHitBuff", true);
    state(b, "cantAction", false);
    interrupt(b, false);
    const double distance = v.toNumber(0);
    // Pushes the way the caster faces, or backwards from the holder's own facing without a caster.
    // With distance 80 and a faceTo of 1, the offset is 80 with a caster and -80 without.
    const double dir = b.caster ? double(b.caster->body.faceTo) : -double(H(b).body.faceTo);
    std::optional<Point> offset;
    // A distance of 0 leaves the offset unset instead of passing a zero move.
    if (distance != 0) offset = Point{distance * dir, 0};
    auto opt = [&](const char* key) {
        return b.buffArgs.get(key).isNumber() ? std::optional<double>(arg(b, key, 0))
                                              : std::nullopt;
    };
    H(b).setBeHitBackMove(arg(b, "t", 0), offset, opt("hitUp"), opt("floatTime"), options);
    action(b, "hitBackAnis", false);
}

// The two branches mirror each other: the pose is set last on adding and taken off first at the
// end, so it lies inside the span of the state and the interruption.
void hitDown(BuffModel& b, const Value&, bool isOver) {
    if (isOver) action(b, "hurt2_5", true);
    state(b, "cantAction", isOver);
    interrupt(b, isOver);
    if (!isOver) action(b, "hurt2_5", false);
}

void pullPeople(BuffModel& b, const Value& v, bool isOver) {
    if (isOver) return;
    // The gap that is to remain between caster and holder, not the distance to pull.
    const double keep = v.toNumber(kDefaultRadius);
    const double t = std::max(50.0, arg(b, "t", 100));
    ObjectModel& h = H(b);
    if (!b.caster) {
        // Without a caster there is nothing to be pulled towards, so the holder moves by keep in
        // the direction it faces.
        h.setBeHitBackMove(t, Point{keep * h.body.faceTo, 0}, std::nullopt, std::nullopt);
        return;
    }
    const double dx = std::trunc(std::fabs(b.caster->motion.curPos.x - h.motion.curPos.x));
    // A holder already within the gap stays where it is; pulling it would push it away from the
    // caster.
    if (!(dx > keep)) return;
    const double dy = b.caster->motion.curPos.y - h.motion.curPos.y;
    // Height differences of up to 5 are ignored; larger ones are made up in full, cut to a whole
    // number.
    const double rows = std::fabs(dy) <= 5 ? 0 : std::trunc(dy);
    // With the caster at x 100 and faceTo 1, the holder at x 400 and keep 100, dx is 300 and the
    // offset is 200 * -1 = -200. The holder lands at x 200, which is 100 in front of the caster.
    h.setBeHitBackMove(t, Point{(dx - keep) * -b.caster->body.faceTo, rows}, std::nullopt,
                       std::nullopt);
}

void hurtBreak(BuffModel& b, const Value&, bool isOver) {
    if (!isOver) {
        interrupt(b, false);
        action(b, "hurt", false);
        return;
    }
    // The stagger may last longer than the buff. With a staggerTime of 500 and a lifeTime of 300,
    // the remaining 200 is handed to onBeInterruptedDone together with the buff's id and action,
    // since the action must then be ended later. Otherwise both end here at once.
    const double wait = H(b).identity.staggerTime - b.lifeTime;
    if (wait > 0) {
        H(b).onBeInterruptedDone(wait, makeMap({{"id", b.id}, {"action", Value(b.doAction)}}));
        return;
    }
    H(b).onBeInterruptedDone();
    H(b).setBuffViewAction2(b.id, b.doAction, true);
}

void cantAction(BuffModel& b, const Value&, bool isOver) {
    state(b, "cantAction", isOver);
}

// A running skill of the barred damage type is interrupted once.
void barSkills(BuffModel& b, const char* stateName, bool isOver) {
    // Ending lifts the state and nothing more; a skill that was interrupted on adding is not
    // started again.
    state(b, stateName, isOver);
    if (!isOver) H(b).checkBuffInterruptSkill(stateName);
}

void silent(BuffModel& b, const Value&, bool isOver) {
    barSkills(b, "cantMagicSkill", isOver);
}

void disarm(BuffModel& b, const Value&, bool isOver) {
    barSkills(b, "cantAttackSkill", isOver);
}

void confuse(BuffModel& b, const Value&, bool isOver) {
    state(b, "beConfused", isOver);
}

void bewitch(BuffModel& b, const Value&, bool isOver) {
    state(b, "bewitch", isOver);
    // The same call serves both branches, so the state set just before is all that tells them
    // apart. Keep this order.
    b.scene->objChangeFaction(H(b));
}

void imprison(BuffModel& b, const Value&, bool isOver) {
    state(b, "cantAction", isOver);
    // pauseObjAni takes true for "pause", the reverse of the flag that state() takes.
    H(b).pauseObjAni(!isOver);
}

void net(BuffModel& b, const Value&, bool isOver) {
    state(b, "cantMove", isOver);
}

void sheep(BuffModel& b, const Value& v, bool isOver) {
    state(b, "cantAction", isOver);
    interrupt(b, isOver);
    // v is the animation to change into. The end goes back to identity.aniName, so no earlier
    // animation has to be remembered.
    H(b).changeAni(isOver ? Value(H(b).identity.aniName) : v);
    action(b, "stand", isOver);
}

void changeCard(BuffModel& b, const Value& v, bool isOver) {
    // A value that is no text has the same effect as the end of the buff: the card goes back
    // through nullopt.
    if (isOver || !v.isString()) {
        H(b).changeCard(std::nullopt);
        return;
    }
    H(b).changeCard(std::string(v.asString()), b.buffArgs.get("skills"));
}

// --- Movement ----------------------------------------------------------------------------------

void blast(BuffModel& b, const Value& v, bool isOver) {
    if (isOver) return;
    const double t = arg(b, "t", 200), d = arg(b, "dis", 100);
    const Point at = H(b).motion.curPos;
    for (ObjectModel* u : nearestEnemies(b, at, v.toNumber(kDefaultRadius))) {
        // Pushes away from the holder along x only. A unit at exactly the holder's x goes to the
        // left.
        const double dir = u->motion.curPos.x > at.x ? 1 : -1;
        u->setBeHitBackMove(t, Point{d * dir, 0}, std::nullopt, std::nullopt);
    }
}

void blackHole(BuffModel& b, const Value& v, bool isOver) {
    if (isOver) return;
    const double t = arg(b, "t", 200), d = arg(b, "dis", 100);
    // offx is turned with the holder's facing, so a positive one lies in front of it for a faceTo
    // of 1 and of -1 alike; offy is used as it is.
    const Point centre{H(b).motion.curPos.x + arg(b, "offx", 0) * H(b).body.faceTo,
                       H(b).motion.curPos.y + arg(b, "offy", 0)};
    for (ObjectModel* u : nearestEnemies(b, centre, v.toNumber(kDefaultRadius))) {
        // At least 1, so that a unit standing on the centre causes no division by zero.
        const double len = std::max(1.0, dist(u->motion.curPos, centre));
        // The step stays no longer than the way to the centre, so no unit is thrown past it. With
        // dis 100, a unit 250 away moves 100, one 60 away moves 20, one 30 away moves 5 and one 10
        // away moves 1.
        const double stepLen = d < len ? d : len > 50 ? 20 : len > 20 ? 5 : 1;
        const Point off{(centre.x - u->motion.curPos.x) / len * stepLen,
                        (centre.y - u->motion.curPos.y) / len * stepLen};
        u->setBeHitBackMove(t, off, std::nullopt, std::nullopt);
    }
}

void absorb(BuffModel& b, const Value&, bool isOver) {
    ObjectModel& h = H(b);
    if (isOver) {
        action(b, "walk", true);
        h.onBeInterruptedDone();
        return;
    }
    // A unit that cannot move or act is still pulled and interrupted; it just gets no walk action.
    const bool stuck =
        h.hasSpecialState(Special::cantMove) || h.hasSpecialState(Special::cantAction);
    // The caster's place is the centre, or the holder's own without one. A pos argument replaces
    // either, with x counted from the gate's screen position.
    Point centre = b.caster ? b.caster->motion.curPos : h.motion.curPos;
    if (const Value pos = b.buffArgs.get("pos"); pos.isTable()) {
        const double left = h.gate ? h.gate->getScreenPos(false) : 0;
        centre = {left + pos.get(1).toNumber(0), pos.get(2).toNumber(0)};
    }
    const double reach = arg(b, "range", 80);
    const double d = std::max(1.0, dist(h.motion.curPos, centre));
    // One step of length reach, and none for a holder already that near. With range 80 and the
    // centre 120 across and 160 down, d is 200 and the offset is (48, 64), which is 80 long.
    if (d > reach) {
        h.changeFaceToPos(centre);
        h.setBeHitBackMove(arg(b, "t", 300),
                           Point{(centre.x - h.motion.curPos.x) / d * reach,
                                 (centre.y - h.motion.curPos.y) / d * reach},
                           std::nullopt, std::nullopt);
    }
    if (!stuck) action(b, "walk", false);
    h.onBeInterrupted();
}

void selfExchangePos(BuffModel& b, const Value&, bool isOver) {
    // The end does not swap back; the units stay where the exchange and their later moves have put
    // them.
    if (isOver || !b.caster) return;
    std::swap(b.caster->motion.curPos, H(b).motion.curPos);
}

void exchangePos(BuffModel& b, const Value&, bool isOver) {
    if (isOver) return;
    ObjectModel* other = markedEnemyOrEnd(b);
    if (!other) return;
    std::swap(other->motion.curPos, H(b).motion.curPos);
    const double fade = arg(b, "t", kDefaultHidden);
    H(b).briefHideShow(0, fade);
    other->briefHideShow(0, fade);
    if (b.value.isIntegral()) other->clearBuff({}, b.value.asInt());
}

// --- Damage and healing ------------------------------------------------------------------------

Value hitRecord(BuffModel& b, int64_t defType) {
    // defType applies only where the row gives no dmgType of its own.
    return makeMap({{"fromBuff", true},
                    {"dmgType", b.buffArgs.getInt("dmgType", defType)},
                    {"calcComboAdd", b.buffArgs.get("combo")},
                    {"poison", b.buffArgs.get("poison")}});
}

void damage(BuffModel& b, const Value& v, bool isOver) {
    if (isOver) return;
    double amount = v.toNumber(0);
    // The limit may be a number or a formula, worked out anew on every call. A value of 500 with a
    // limit of 300 deals 300. A limit that yields no number counts as 0.
    if (const Value limit = b.buffArgs.get("limitVal"); !limit.isNil()) {
        const Value cap = limit.isNumber() ? limit : getFormulaVal(limit, b.getEnvData());
        amount = std::min(amount, cap.toNumber(0));
    }
    Value record = hitRecord(b, 1);
    // Written after the cap, so that the record and the amount passed to beAttack agree.
    record.set("damage", amount);
    H(b).beAttack(b.caster, amount, record);
}

void damageCalc(BuffModel& b, const Value& v, bool isOver) {
    if (isOver) return;
    const int64_t dmgType = b.buffArgs.getInt("dmgType", 1);
    // Unlike damage, v is only an input here: getDamageArgs works out the hit, and the "damage"
    // entry of its record is what the holder takes. The buff's marks are added to that record
    // afterwards.
    Value record = damageHandler::getDamageArgs(b.caster, b.holder, v.toNumber(0), dmgType,
                                                makeMap({{"dmgType", dmgType}}));
    record.set("fromBuff", true);
    record.set("calcComboAdd", b.buffArgs.get("combo"));
    record.set("poison", b.buffArgs.get("poison"));
    H(b).beAttack(b.caster, record.getNumber("damage", 0), record);
}

void nearbyTargetsEffect(BuffModel& b, const Value& v, bool isOver) {
    if (isOver) return;
    FormulaEnv env = b.getEnvData();
    // The default radius is 0 here, not 100 as in the other area effects.
    for (ObjectModel* u : nearestEnemies(b, H(b).motion.curPos, v.toNumber(0))) {
        // Set before the formulas below are read, so that each one is worked out for the unit
        // being hit. The buffs added to the unit get the same environment.
        env.setUnit("target", u);
        if (const Value dmg = b.buffArgs.get("damage"); !dmg.isNil()) {
            const double amount = (dmg.isNumber() ? dmg : getFormulaVal(dmg, env)).toNumber(0);
            u->beAttack(b.caster, amount,
                        makeMap({{"fromBuff", true}, {"poison", b.buffArgs.get("poison")}}));
        }
        if (const Value ids = b.buffArgs.get("buffId"); !ids.isNil())
            targetAddBuffs(b.caster, *u, ids, Value(), &env);
    }
    env.setUnit("target", nullptr);
}

void healTransfer(BuffModel& b, const Value& v, bool isOver) {
    // v is the amount that heal has just given the holder and hands on through takeEffect.
    if (isOver || !v.isNumber()) return;
    const Value share = getFormulaVal(b.buffArgs.get("per"), b.getEnvData());
    if (!share.isNumber()) return;
    const double amount = std::max(0.0, v.asNumber() * share.asNumber());
    // A share of zero or less, or one that is not a number, ends here before any unit is searched
    // for.
    if (!(amount > 0)) return;
    // noCaster leaves out the holder, which has already had its healing.
    const finder::Units mates = finder::getTargets(finder::casterOf(H(b)), std::nullopt,
                                                   makeMap({{"faction", 1}, {"noCaster", true}}));
    for (ObjectModel* u : mates)
        u->resumeHp(amount, makeMap({{"fromBuffEffect", true}}), b.holder);
}

void heal(BuffModel& b, const Value& v, bool isOver) {
    if (isOver) return;
    // cureEffect is a percentage: 25 gives a factor of 1.25. Without a caster the value is used
    // unchanged.
    const double factor = b.caster ? 1 + b.caster->cureEffect() / 100 : 1;
    const double amount = v.toNumber(0) * factor;
    H(b).resumeHp(amount, makeTable(), b.caster);
    // Hands on the raised amount and not v: a heal of 200 with cureEffect 25 gives 250, of which a
    // per of 0.5 passes 125 to each teammate found. The call is marked as a repeat so that
    // takeEffect does not record the buff state again.
    for (BuffModel* t : H(b).getBuffStateBuffs(buffState<"healTransfer">()))
        t->takeEffect(Value(amount), false, true);
}

// Shields: value 0 and dmgType 0 when absent.
void shieldDefaults(BuffModel& b, const Value&, bool isOver) {
    if (isOver) return;
    // Set on the buff and not just used locally, because other code reads these fields while the
    // shield lives.
    if (b.value.isNil()) b.value = 0;
    if (b.buffArgs.get("dmgType").isNil()) b.ownArgs().set("dmgType", 0);
}

void immuneDamage(BuffModel& b, const Value&, bool) {
    if (b.buffArgs.get("dmgType").isNil()) b.ownArgs().set("dmgType", 0);
}

void shareShield(BuffModel& b, const Value& v, bool isOver) {
    shieldDefaults(b, v, isOver);
    const Value targetArgs = b.buffArgs.get("targetArgs");
    const Value link = b.buffArgs.get("SSLinkBuffId");
    if (!isOver) {
        if (!targetArgs.isTable()) {
            // over() enters the end branch below, which returns early because there is no target
            // table.
            b.over();
            return;
        }
        // The holder, not the buff's caster, counts as the giver of the link buffs.
        for (ObjectModel* u : finder::getTargets(finder::casterOf(H(b)), std::nullopt, targetArgs))
            if (!u->isAlreadyDead()) targetAddOneBuff(b.holder, *u, link);
        return;
    }
    // The end does not repeat the search, whose result may have changed by now. It goes through
    // whole sides and ends the buffs of the link's row there.
    if (!targetArgs.isTable() || !link.isIntegral()) return;
    // The same numbers as in the finder's options: 0 for both sides, 2 for the other side,
    // anything else for the holder's own. A holder of side 1 with faction 2 gives side 2.
    const int64_t side = targetArgs.getInt("faction", 1);
    std::vector<int64_t> factions;
    if (side == 0) {
        factions = {b.scene->getFirstFactionOrder(), 3 - b.scene->getFirstFactionOrder()};
    } else {
        factions = {side == 2 ? 3 - H(b).identity.faction : H(b).identity.faction};
    }
    for (int64_t f : factions) {
        const IdMap<ObjectModel>& map = b.scene->getHerosMap(f);
        for (int64_t uid : map.keys()) {
            ObjectModel* u = map.find(uid);
            if (!u || u->isAlreadyDead()) continue;
            // Ended as broken, so the link row's abortSkillOnOver applies.
            for (BuffModel* l : u->liveBuffs())
                if (l->cfgId == link.asInt()) l->over(true);
        }
    }
}

void iceShield(BuffModel& b, const Value& v, bool isOver) {
    H(b).changeSpeed(isOver ? -v.toNumber(0) : v.toNumber(0));
    shader(b, "frozen", isOver);
}

void setShader(BuffModel& b, const Value& v, bool isOver) {
    if (v.isNil() || (v.isString() && v.asString().empty())) return;
    shader(b, v, isOver);
}

void addMp(BuffModel& b, const Value& v, bool isOver) {
    if (!isOver) H(b).resumeMp(v.toNumber(0), true);
}

void cantAddMp(BuffModel& b, const Value&, bool isOver) {
    state(b, "cantAddMp", isOver);
}

void suckBlood(BuffModel& b, const Value&, bool isOver) {
    if (isOver) return;
    const Value per = b.buffArgs.get("dmgPer");
    // Only an explicit false is kept. A missing dmgPer, or any other value, becomes true.
    if (!(per.isBool() && !per.asBool())) b.ownArgs().set("dmgPer", true);
}

void suckMp(BuffModel& b, const Value& v, bool isOver) {
    // Without a numeric per nothing happens at all, not even for the holder. With v -40 and per
    // -0.5 the holder gets -40 and the caster 20.
    if (isOver || !b.buffArgs.get("per").isNumber()) return;
    const double amount = v.toNumber(0);
    H(b).resumeMp(amount, true);
    if (b.caster) b.caster->resumeMp(amount * arg(b, "per", 0));
}

void doSneer(BuffModel& b, const Value&, bool isOver) {
    const IdMap<ObjectModel>& others = b.scene->getHerosMap(3 - H(b).identity.faction);
    for (int64_t uid : others.keys()) {
        ObjectModel* u = others.find(uid);
        if (!u) continue;
        if (!isOver) {
            // The latest taunt replaces an earlier one.
            u->fight.curSneerAtMeTarget = b.holder;
        } else if (u->fight.curSneerAtMeTarget == b.holder) {
            // Cleared only where it still points at this holder, so the end of an old taunt does
            // not wipe out a newer one by another unit.
            u->fight.curSneerAtMeTarget = nullptr;
        }
    }
}

void changeSpeed(BuffModel& b, const Value& v, bool isOver) {
    // The end negates the value it is given, so it cancels the add branch only if both calls get
    // the same value.
    H(b).changeSpeed(isOver ? -v.toNumber(0) : v.toNumber(0));
}

void changeSpeedAll(BuffModel& b, const Value& v, bool isOver) {
    // Tells addAttr what to change; without attrName it would take the type name "changeSpeedAll"
    // for an attribute.
    b.ownArgs().set("attrName", "attackSpeed");
    b.ownArgs().set("buffValuePer", false);
    changeSpeed(b, v, isOver);
    // The attribute is on a scale 100 times larger: a v of 0.2 adds 0.2 to the speed and 20 to
    // attackSpeed. At the end addAttr ignores this amount and takes back its recorded sum.
    addAttr(b, Value(v.toNumber(0) * 100), isOver);
}

void changeSpeedIce(BuffModel& b, const Value& v, bool isOver) {
    changeSpeedAll(b, v, isOver);
    shader(b, "frozen", isOver);
}

void changeScale(BuffModel& b, const Value& v, bool isOver) {
    H(b).changeScale(isOver ? -v.toNumber(0) : v.toNumber(0), true);
}

void hidden(BuffModel& b, const Value& v, bool isOver) {
    if (!isOver) H(b).briefHideShow(v.toNumber(kDefaultHidden), arg(b, "fadeTime", 0));
    state(b, "cantBeChoosen", isOver);
}

// --- Transfers ---------------------------------------------------------------------------------

void hpTransfer(BuffModel& b, const Value&, bool isOver) {
    if (isOver) return;
    ObjectModel* u = markedEnemyOrEnd(b);
    if (!u) return;
    // Read before the attack, which lowers the hp. A unit with 800 hp and a per of 0.25 gives 200;
    // without per it gives all it has. The holder is healed by this amount whatever beAttack makes
    // of it.
    const double amount = u->hpNow() * arg(b, "per", 1);
    u->beAttack(b.caster, amount, makeMap({{"fromBuff", true}}));
    H(b).resumeHp(amount, makeTable(), b.holder);
    endMarkers(b, *u);
}

void mpTransfer(BuffModel& b, const Value&, bool isOver) {
    if (isOver) return;
    ObjectModel* u = markedEnemyOrEnd(b);
    if (!u) return;
    const double amount = u->mpNow() * arg(b, "per", 1);
    // Mana is taken by resuming a negative amount.
    u->resumeMp(-amount, true);
    H(b).resumeMp(amount, true);
    endMarkers(b, *u);
}

void dmgTransfer(BuffModel& b, const Value&, bool isOver) {
    if (isOver) return;
    // Only notes the unit for the damage intake to read. Without a marked enemy the buff ends and
    // the target is null.
    b.dmgTransferTarget = markedEnemyOrEnd(b);
}

void dmg2HpTransfer(BuffModel& b, const Value& v, bool isOver) {
    if (isOver || v.isNil()) return;
    const finder::Units found = markedEnemies(b, true);
    if (found.empty()) {
        b.over();
        return;
    }
    // Replaces the earlier list, so a repeat refreshes the targets instead of piling them up.
    b.dmg2HpTransferTargets.assign(found.begin(), found.end());
}

void mpTransferOnce(BuffModel& b, const Value& v, bool isOver) {
    // Works the other way round from most handlers: nothing happens on adding, and the transfer is
    // made when the buff ends.
    if (!isOver || !b.caster) return;
    const Value find = b.buffArgs.get("findTarget");
    const Value type = find.get(1);
    const finder::Units found = finder::getTargets(
        finder::casterOf(*b.caster),
        type.isIntegral() ? std::optional<int64_t>(type.asInt()) : std::nullopt, find.get(2));
    // Without a receiver the holder keeps its mana. Otherwise a v of 30 gives the unit 30 and the
    // holder -30.
    if (found.empty()) return;
    found.front()->resumeMp(v.toNumber(0), true);
    H(b).resumeMp(-v.toNumber(0), true);
}

// --- Life and death ----------------------------------------------------------------------------

void killTarget(BuffModel& b, const Value&, bool isOver) {
    if (isOver) return;
    ObjectModel* h = b.holder;
    ObjectModel* killer = b.caster;
    // The kill waits for the next frame. The function captures the two units and not the buff,
    // which may have ended by then, and checks isDeath because the holder may have died in the
    // meantime.
    h->addNextFrameFunc([h, killer] {
        if (h->isDeath()) return;
        h->scene->vproxy.notify("mainarea", "onShowHeadNumber", Value(h->body.viewKey), kKillNumber,
                                "damage");
        h->setDead(killer);
    });
}

void reborn(BuffModel& b, const Value&, bool isOver) {
    if (isOver) return;
    const Value mp = b.buffArgs.get("rebornMp");
    // A formula is worked out now and replaced by its number, so the later rebirth uses the values
    // from the time of adding. On a repeat the argument is already a number and is left alone.
    if (mp.isString()) b.ownArgs().set("rebornMp", getFormulaVal(mp, b.getEnvData()).toNumber(0));
}

void lastWords(BuffModel& b, const Value& v, bool isOver) {
    if (isOver) return;
    H(b).setLastWordsTime(v.toNumber(kDefaultLastWords), b.buffArgs.get("deathSkillId"),
                          b.skillLevel.toInt(1));
}

void suicide(BuffModel& b, const Value&, bool isOver) {
    // Skipped if the holder is already dead, as when its death is what ended the buff; otherwise
    // it would die twice.
    if (isOver && !H(b).isDeath()) H(b).setDead(b.holder);
}

void fuhuoTeammate(BuffModel& b, const Value& v, bool isOver) {
    ObjectModel* c = b.caster;
    if (isOver || !c || c->isAlreadyDead()) return;
    // The first such buff sets the caster's number of revivals; later ones find it set and do not
    // refill it.
    if (!c->life.fuhuoTeammateTimes) c->life.fuhuoTeammateTimes = v.toInt(0);
    if (*c->life.fuhuoTeammateTimes <= 0) return;
    // Only leaves a note on the dead holder for the revival to use. On adding, a dead holder gets
    // this far only if the row has canAdd2Dead, which BuffModel::init checks.
    if (H(b).isDeath() && !H(b).identity.isSummonObj)
        H(b).life.myEnrenInfoTb =
            makeMap({{"enren", c->id}, {"skillId", b.buffArgs.get("skillId")}});
}

void conditionBuff(BuffModel& b, const Value& v, bool isOver) {
    if (isOver) return;
    // v decides which of the two lists is added. A list the row does not have adds nothing.
    const Value list = v.truthy() ? b.buffArgs.get("trueBuffIds") : b.buffArgs.get("failBuffIds");
    if (list.isNil()) return;
    const FormulaEnv env = b.getEnvData();
    targetAddBuffs(b.caster, H(b), list, Value(), &env);
}

void countDown(BuffModel& b, const Value&, bool isOver) {
    // The end branch runs on any call of over(), so the buffs are also added when this one is
    // dispelled and not only when its time is up.
    if (!isOver) return;
    const FormulaEnv env = b.getEnvData();
    targetAddBuffs(b.holder, H(b), b.buffArgs.get("buffs"), Value(), &env);
}

void jtBossShield(BuffModel& b, const Value& v, bool isOver) {
    if (isOver) {
        if (const Value sub = b.buffArgs.get("dmgSubBuff"); sub.isIntegral())
            H(b).clearBuff({}, sub.asInt());
        targetAddOneBuff(b.holder, H(b), b.buffArgs.get("stunBuff"));
        return;
    }
    // The add branch runs again on every value change, so the flag keeps the second buff from
    // being added more than once.
    if (b.onFirstFlag()) targetAddOneBuff(b.holder, H(b), b.buffArgs.get("dmgSubBuff"));
    // A shield of 200 changed by -300 arrives here as -100 and ends, which clears the second buff
    // and adds the stun. The check comes after the adding above, so a shield that starts at 0 is
    // cleaned up too.
    if (v.toNumber(0) <= 0) b.over();
}

// For types that work through their buff state alone. They still need a handler: without one
// takeEffect returns before it records the state.
void none(BuffModel&, const Value&, bool) {}

const std::map<std::string_view, BuffHandler>& handlers() {
    // Built on the first call and kept for the whole run. The keys are views of string literals,
    // so they stay valid as long as the table does.
    static const std::map<std::string_view, BuffHandler> table{
        {"addAttr", addAttr},
        {"invincible", invincible},
        {"stun", stun},
        {"frozen", frozen},
        {"stone", stone},
        {"wet", wet},
        {"blow", blow},
        {"hitBack", hitBack},
        {"hitDown", hitDown},
        {"pullPeople", pullPeople},
        {"hurtBreak", hurtBreak},
        {"cantAction", cantAction},
        {"silent", silent},
        {"disarm", disarm},
        {"confuse", confuse},
        {"bewitch", bewitch},
        {"imprison", imprison},
        {"net", net},
        {"sheep", sheep},
        {"changeCard", changeCard},
        {"blast", blast},
        {"blackHole", blackHole},
        {"selfExchangePos", selfExchangePos},
        {"exchangePos", exchangePos},
        {"damage", damage},
        {"damageCalc", damageCalc},
        {"heal2damage", none},
        {"shareShield", shareShield},
        {"shareShieldLink", shieldDefaults},
        {"shield", shieldDefaults},
        {"healShield", shieldDefaults},
        {"limitDmgShield", shieldDefaults},
        {"reboundDamageShield", none},
        {"reboundDamage", none},
        {"reboundDebuff", none},
        {"iceShield", iceShield},
        {"setShader", setShader},
        {"addMp", addMp},
        {"cantAddMp", cantAddMp},
        {"immuneDamage", immuneDamage},
        {"lockBlood", none},
        {"killTarget", killTarget},
        {"immuneKillTarget", none},
        {"reborn", reborn},
        {"nearbyTargetsEffect", nearbyTargetsEffect},
        {"heal", heal},
        {"suckBlood", suckBlood},
        {"suckMp", suckMp},
        {"doSneer", doSneer},
        {"changeSpeed", changeSpeed},
        {"changeSpeedAll", changeSpeedAll},
        {"changeSpeedIce", changeSpeedIce},
        {"limitHeal", none},
        {"comboEffectDmgAdd", none},
        {"comboDmgAdd", none},
        {"blind", none},
        {"conditionBuff", conditionBuff},
        {"suicide", suicide},
        {"hpTransfer", hpTransfer},
        {"mpTransfer", mpTransfer},
        {"dmgTransfer", dmgTransfer},
        {"dmg2HpTransfer", dmg2HpTransfer},
        {"hidden", hidden},
        {"lastWords", lastWords},
        {"changeScale", changeScale},
        {"counterAttack", none},
        {"mpTransferOnce", mpTransferOnce},
        {"absorb", absorb},
        {"jtBossShield", jtBossShield},
        {"countDown", countDown},
        {"fuhuoTeammate", fuhuoTeammate},
        {"healTransfer", healTransfer},
    };
    return table;
}

// These names get no attribute handler even though attrOf may know them.
bool isStateless(std::string_view type) {
    return type == "hp" || type == "mp" || type == "hpMax" || type == "mpMax";
}

}  // namespace

bool isMarkBuffType(std::string_view type) {
    return type == "mark" || type == "comboMark";
}

BuffHandler buffHandlerOf(std::string_view type) {
    const auto& table = handlers();
    // The table is asked first, so a handler of its own wins over an attribute of the same name.
    if (auto it = table.find(type); it != table.end()) return it->second;
    if (!isStateless(type) && attrOf(type)) return addAttr;
    return nullptr;
}

std::vector<std::string_view> buffHandlerTypes() {
    std::vector<std::string_view> out;
    // The views point into the static table and stay valid after the return.
    for (const auto& [name, handler] : handlers())
        out.push_back(name);
    return out;
}

bool isAttrBuffType(std::string_view type) {
    // Has to match the fallback in buffHandlerOf. BuffModel uses it to skip the buff state, so a
    // type accepted here would record none even with a handler of its own.
    return type == "addAttr" || (!isStateless(type) && attrOf(type).has_value());
}

}  // namespace battle
