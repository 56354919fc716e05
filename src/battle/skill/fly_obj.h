#pragma once
// FlyObj: a projectile or area object a skill places on the battlefield: an arrow flying to its
// target, a beam, a ground area striking every second, an aura attached to a unit.
//
// Model. A fly object follows one row of the design table skill_flyobj (its configuration) and
// may change into another row marked "useParent" while it lives, keeping its place, its hit
// memory, its first addTo, its origin and its forceDmg. Applying a row places the object (the
// start-place table of pos.refer and addTo), sets its life, its collision box, its flight
// (straight, to the target, to a screen point or back to its origin; an arc is drawn only) and
// its three triggers: onCollision (a box check every interval), onCycle (after a delay, count
// runs every interval) and onOver (at its end). A trigger finds its targets (the hit units, the
// finder, or the object's target), and per target makes the hit test, adds buffs, runs the
// launching skill's combo check and deals that skill's damage times the row's factor; then it
// fires passive skills, launches or changes into further rows and may end the object.
//
// One update, once per tick from the scene: life, flight, collision countdown, cycle countdown,
// then the end check. An ended object asks the scene to remove it; the scene frees it with the
// battle, so pointers to it (a child's parent) stay valid. Draws, per trigger: the finder's
// random picks, then per target in order the hit test, the buff chances, the combo check and
// the damage formula.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/value.h"
#include "battle/forward.h"
#include "battle/skill/fly_obj_rows.h"
#include "battle/unit/finder.h"
#include "battle/view.h"

namespace battle {

class FlyObj {
public:
    // master is looked up including dead units; without one the object is unusable and init
    // refuses it. skillDamageArgs is the launching skill's record, shared with the children.
    FlyObj(Scene* scene, int64_t index, UnitId masterId, int64_t skillId, Value skillDamageArgs,
           FlyObj* parent = nullptr);
    FlyObj(const FlyObj&) = delete;
    FlyObj& operator=(const FlyObj&) = delete;

    // Makes the object of each id of flyObjIds (one id counts as a list of one) and hands every
    // object that is ready to the scene, in order.
    static void launch(Scene* scene, const Value& flyObjIds, UnitId masterId, int64_t skillId,
                       const Value& skillDamageArgs, FlyObj* parent, ObjectModel* target,
                       const Value& exArgs, const Value& nodeCfg);

    // True when the object is ready for the scene's addFlyObj.
    bool init(const Value& cfgId, ObjectModel* target, const Value& exArgs, const Value& nodeCfg);
    void update(double dtMs);
    // Ends the object once: its end trigger, then the scene's removal.
    void over();
    void pauseAni(bool pause);
    void cleanAni() { vproxy.cleanView(); }
    bool isFlyEnd() const { return hasFlight && flyTime <= 0; }
    // The drawn point: the ground point raised by the height.
    Point getSelfCurPos() const { return {curPos.x, curPos.y + curPosFixHeight}; }
    // The point on the battlefield: the drawn point, or the ground point with the flag; an
    // attached object's point is added to its holder's feet (with the holder's jump height).
    Point getWorldSpaceCurPos(bool ground = false) const;
    ObjectModel* getHolder() const;

    // --- Identity --------------------------------------------------------------------------
    Scene* scene;
    int64_t id = 0;
    int64_t index = 1;  // among the objects of one launch
    UnitId masterId;
    ObjectModel* master = nullptr;
    int64_t masterSkillId;
    Skill* masterSkill = nullptr;  // absent for a passive skill
    FlyObj* pFlyObj;
    int64_t faceTo = 1;
    int64_t faction = 1;
    Value skillDamageArgs;
    ViewKey viewKey;  // empty in a scene without a view
    SpriteProxy vproxy;
    bool usable = false;
    // The scene's trigger depth at the launch (battle/nesting.h); the scene's walk reads it.
    int nestDepth = 0;
    // Set and cleared by the scene: the object runs while world time is stopped.
    bool canUpdateOnWorldTimePause = false;

    // --- Configuration -----------------------------------------------------------------------
    Value cfgId;
    Value curCfgId;
    Value curCfg;  // the design row, shared with the scene's rows: read only
    std::shared_ptr<const FlyObjRow> curRow;  // never null once applied
    int64_t cfgApplyCount = 0;
    ObjectModel* curTarget = nullptr;
    Value exArgs;
    Value curExArgs;
    Value nodeCfg;
    Value useAttrsCopy;
    Value forceDmg;
    int64_t addToFlag = 1;

    // --- Place, life, flight -----------------------------------------------------------------
    Point curPos{0, 0};
    double curPosZ = 0;
    double curPosFixHeight = 0;
    Point originPos{0, 0};
    double originFixHeight = 0;
    double lifeTime = 0;
    bool hasRealLifeTime = false;
    bool limitFlyTime = false;
    bool hasFlight = false;
    double flyTime = 0;
    double flyDelayTime = 0;
    struct PosFlight {
        Point start, end;
        double time = 0;
    } flyStartEndPosTb;
    struct HeightFlight {
        double start = 0, end = 0, time = 0;
    } flyHeightChangeTb;
    double flyMaxDis = 0;
    double flyHalfTime = 0;
    bool isParaCurve = false;
    double maxParaCurveHeight = 1;
    double paraCurveA = 0;
    double paraCurveV0 = 0;
    double paraCurveTime = 0;
    double paraCurveHeight = 0;
    bool noRotateAni = false;
    std::optional<double> scaleXByDis;
    std::optional<Point> orgRotatePos;
    bool onlyColliderFly = false;
    bool hasFlyEndPosOffxAniMove = false;

    // --- Collision and triggers --------------------------------------------------------------
    bool hasCollider = false;
    struct Box {
        double w = 0, h = 0;
    } colliderArea;
    Point curColliderPos{0, 0};  // the box centre's offset from the object's point
    bool colliderPene = true;
    bool colliderRep = false;
    std::vector<UnitId> collisionedTargets;
    bool collisionCheckClosed = false;
    // onCollision, onCycle, onOver and their target records, by FlyTrigger (setTriggers alone
    // changes them); null and nil for none.
    std::array<std::shared_ptr<const FlyTriggerReads>, kFlyTriggerCount> triggers;
    std::array<std::shared_ptr<const FlyTargetReads>, kFlyTriggerCount> triggerTargets;
    double colliderInterval = 0;
    double cycleDelay = 0;
    double cycleInterval = 0;
    int64_t cycleCount = 999;
    bool isOver = false;

private:
    static void launchOne(Scene* scene, int64_t k, const Value& cfgId, UnitId masterId,
                          int64_t skillId, const Value& skillDamageArgs, FlyObj* parent,
                          ObjectModel* target, const Value& exArgs, const Value& nodeCfg);
    void applyCfg(const Value& id, ObjectModel* target, const Value& exArgs);
    void place(const FlyObjRow& row);
    void setFlight(const FlyObjRow& row);
    void setTriggers(const FlyObjRow& row);
    void updateFlight(double dtMs);
    void checkCollision(FlyTrigger which);
    void fireTrigger(FlyTrigger which, const finder::Units* hits);
    void hitTarget(const FlyTargetReads& record, ObjectModel& target);
    double screenEdge(bool rightEdge) const;
};

}  // namespace battle
