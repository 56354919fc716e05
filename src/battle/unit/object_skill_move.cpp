// Skill moves and knock-backs: dashes of a skill node (modes 1 to 5, mode 5 re-aiming at its
// target every step), blinks, and the hit move of knock-back, blow-up and pull buffs.
#include <algorithm>
#include <cmath>

#include "base/number.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "battle/skill/skill.h"
#include "battle/unit/object_model.h"

namespace battle {

namespace {

constexpr double kAreaMargin = 120;
constexpr double kRowMin = 50;
// Milliseconds, as is every `t` in a skill node; setMoveToPos takes seconds.
constexpr double kDefaultMoveTime = 1000;
constexpr double kMinTrackStep = 100;
constexpr double kDefaultFlashOff = 100;

// Without a gate only the row is limited and x passes through unchanged.
Point clampToArea(const ObjectModel& u, Point p) {
    if (u.gate) p.x = u.gate->getPosXInBattleArea(p.x, kAreaMargin);
    p.y = std::clamp(p.y, kRowMin, game::BATTLE_DESIGN_HEIGHT - kRowMin);
    return p;
}

}  // namespace

// Turns the unit first, because the offsets below are mirrored by `body.faceTo`. A mode that
// yields no goal, such as 3 without a gate, still leaves the unit turned.
void ObjectModel::setSkillMove2(int64_t skillId, const Value& move, ObjectModel* target,
                                std::optional<double> fixSpeed) {
    const Value look = move.get("lookAtTarget");
    // Only an explicit false prevents the turn; a missing value counts as yes.
    if (!(look.isBool() && !look.asBool()) && target) lookAtTarget(target);
    const double offx = move.getNumber("offx", 0), offy = move.getNumber("offy", 0);
    std::optional<Point> dest;
    // A positive offx points the way the unit faces: in mode 2, with the base at x 800, offx 100
    // and facing -1, the goal is x 700. Mode 3 takes offy as the row itself, not as a shift.
    switch (move.getInt("mode", 1)) {
        case 1:
            dest = Point{motion.curPos.x + offx * body.faceTo, motion.curPos.y + offy};
            break;
        case 2:
        case 5: {
            const Point base = target ? target->getBodySpecialPos(3) : motion.curPos;
            dest = Point{base.x + offx * body.faceTo, base.y + offy};
            break;
        }
        case 3:
            if (gate) dest = Point{gate->getScreenPos(body.faceTo < 0) + offx * body.faceTo, offy};
            break;
        case 4:
            dest = motion.curPosOnSkillStart;
            break;
        default:
            break;
    }
    if (!dest) return;
    const double t = move.getNumber("t", kDefaultMoveTime);
    MoveOptions options;
    options.lookAtTarget = false;
    options.noAniMove = true;
    // When set, this speed decides the duration and `t` no longer does.
    options.useFixSpeed = fixSpeed;
    // Ends the dash on the first tick after its skill is over or another has replaced it, before
    // the unit advances again.
    options.checkStopFunc = [this, skillId] {
        return !fight.curSkill || fight.curSkill->id != skillId || fight.curSkill->isSkillOver();
    };
    // The goal is already clamped here, hence keepInArea is false.
    setMoveToPos(t / 1000, clampToArea(*this, *dest), false, std::move(options));
    if (const Value shadow = move.get("shadow"); !shadow.isNil())
        body.vproxy.call("addTailShadow", Value(body.viewKey), t, shadow);
}

void ObjectModel::setSkillMove(int64_t skillId, const Value& move, ObjectModel* target) {
    if (move.getInt("mode", 1) != 5) {
        setSkillMove2(skillId, move, target);
        return;
    }
    const double d = target && target->motion.curPos.x < motion.curPos.x ? -1 : 1;
    const Point base = target ? target->getBodySpecialPos(3) : motion.curPos;
    const Point first{base.x + move.getNumber("offx", 0) * d, base.y + move.getNumber("offy", 0)};
    const double t = move.getNumber("t", kDefaultMoveTime);
    const double len = std::hypot(first.x - motion.curPos.x, first.y - motion.curPos.y);
    // Pixels per second, fixed once from the first goal: 600 px in 500 ms gives 1200. Later
    // re-aims keep this speed, so a fleeing target lengthens the dash.
    const double speed = t > 0 ? len / t * 1000 : 0;
    // A tenth of the time but at least 100 ms: t 3000 re-aims every 300 ms, t 400 every 100 ms.
    const double step = std::max(kMinTrackStep, t / 10);
    // The copy keeps the mode change out of the caller's node.
    Value record = move.deepCopy();
    record.set("mode", 2);
    setSkillMove2(skillId, record, target, speed);
    // Shared so that the countdown persists from one call to the next.
    auto remaining = std::make_shared<double>(t);
    addIntervalFrameFunc(
        [this, skillId, record, target, speed, step, remaining] {
            // Replaces the running move with one from the current position to where the target is
            // now.
            setSkillMove2(skillId, record, target, speed);
            *remaining -= step;
            return *remaining <= 0;
        },
        step);
}

void ObjectModel::flashToTarget(const Value& type, ObjectModel* target, const Value& flash) {
    const int64_t kind = type.isNil() ? 1 : type.toInt(-1);
    std::optional<Point> dest;
    // Kind 0 returns to the place and facing held at skill start and needs no target.
    if (kind == 0) {
        dest = motion.curPosOnSkillStart;
        if (motion.curFaceToOnSkillStart != body.faceTo) changeFaceto();
    } else {
        if (!target) return;
        const double o = flash.getNumber("offObjX", kDefaultFlashOff);
        const Point p = target->motion.curPos;
        // Kind 1 lands before the target's face, kind 2 behind its back: for a target at x 500
        // facing -1 and offset 100, x is 400 or 600.
        if (kind == 1) dest = Point{p.x + o * target->body.faceTo, p.y};
        if (kind == 2) dest = Point{p.x - o * target->body.faceTo, p.y};
    }
    if (!dest) return;
    setCurPos(*dest, false);
    const Value look = flash.get("lookAtTarget");
    // Turning must follow the placement, since lookAtTarget compares the new positions.
    if (kind != 0 && !(look.isBool() && !look.asBool())) lookAtTarget(target);
}

void ObjectModel::setBeHitBackMove(std::optional<double> tIn, std::optional<Point> offset,
                                   std::optional<double> height, std::optional<double> floatTimeIn,
                                   const Value& optionsIn) {
    if (!tIn && !floatTimeIn) return;
    const Value options = optionsIn.isTable() ? optionsIn : makeTable();
    const double t = tIn.value_or(0), floatTime = floatTimeIn.value_or(0);
    const double downTime = options.getNumber("downTime", t);
    const bool hit2Round = options.get("hit2Round").truthy();
    const Value act = options.get("action");
    // A missing action slides linearly, yet `h.linear` below needs the explicit word, so the
    // height then eases.
    const bool linear = act.isNil() || act == Value("linear");
    stopMoveToPos();
    // Removing the old functions gives back the cantMove each had counted, before new ones are
    // taken below.
    setHeightUpdateFunc(nullptr);
    motion.heightChangeActionTb.clear();
    if (offset) {
        // Paired with the countedCantMove flag passed below: setMoveUpdateFunc releases this count
        // when the function is replaced or removed.
        setSpecialState("cantMove");
        const Point goal =
            clampToArea(*this, {motion.curPos.x + offset->x, motion.curPos.y + offset->y});
        // The slide lasts the whole flight: t 300, float 100 and the default downTime of 300 give
        // 700 ms.
        const double duration = height && !hit2Round ? t + floatTime + downTime : t;
        auto action = std::make_shared<MoveAction>(
            *this, linear ? MoveType::linear : MoveType::easeOut, duration, std::nullopt, goal);
        motion.curMoveAction = action;
        // Unlike a walk, this ignores cantMove, which the knock-back itself has set and which
        // would otherwise freeze it.
        setMoveUpdateFunc(
            [this, action](double dt) {
                action->update(dt);
                const Point p = action->getCurPos();
                // At an obstacle the unit stays put while the action's time runs on, so the move
                // still ends.
                if (!(gate && gate->hasObstacleInPos(p.x))) motion.curPos = p;
                return action->isMoveEnd();
            },
            true, false, true);
    }
    // A unit already in the air must still come down, as its height function was removed above.
    // Without a given height it holds its current one and then falls.
    if (height || hit2Round || motion.curHeight > 0) {
        setSpecialState("cantMove");
        HeightMoveOptions h;
        h.hit2Round = hit2Round;
        h.linear = act == Value("linear");
        h.rateUp = numberOf(options.get("rateUp"));
        h.rateDown = numberOf(options.get("rateDown"));
        h.downTime = downTime;
        h.fromHitBuff = options.get("fromHitBuff").truthy();
        setHeightMoveAction(t, height, floatTime, true, h);
    }
}

}  // namespace battle
