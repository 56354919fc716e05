#pragma once
// ObjectModel: one fighter on the battlefield, made by the battle mode from a `battleCard` of
// the battle record, kept by the scene in its faction map and its storage, and updated by the
// scene once per tick.
//
// Behaviour is a state machine over BehaviorState with a handler per state (the state table of
// object_states.cpp). Two rules hold for every change: nothing leaves "over", and nothing leaves
// "die" except a change to "reborn"; a refused change runs no handler. A state's handler runs on
// entry and again every 5th tick (checkState); it may install one per-tick update function.
//
// One tick, in order: nothing in "over"; the attribute set's recomputation report is cleared;
// the next-frame functions queued before this tick (those they queue wait a tick); the interval
// functions in the order added (at most one run each per tick, the surplus carried); the
// periodic handler run; the update function; the move and height functions; the timed special
// states; the buffs in instance-id order; the sprite's update; the triggered passive skills.
// Lists that grow during their walk are walked by position, so an appended entry is reached in
// the same walk.
//
// The unit owns its skills for its whole life: a skill replaced in the skill map stays alive, so
// a cast in progress never refers to a freed skill. The screen reads the unit through the const
// reference it was announced with and never writes.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/script_object.h"
#include "base/symbol.h"
#include "base/value.h"
#include "battle/buff/buff_map.h"
#include "battle/event.h"
#include "battle/forward.h"
#include "battle/unit/move_action.h"
#include "battle/unit/object_attrs.h"
#include "battle/view.h"

namespace battle {

namespace damageHandler {
struct DamageInfo;
struct HitInfo;
}  // namespace damageHandler

enum class BehaviorState : uint8_t {
    standby,
    init,
    stand,
    moveForward,
    move,
    attack,
    forbid,
    die,
    over,
    run2next,
    reborn,
    moveToField,
    die0,  // declared by the design, never entered
    move2,
};
inline constexpr size_t kBehaviorStateCount = static_cast<size_t>(BehaviorState::move2) + 1;

// The state's name ("standby" ...), "" for none.
std::string_view stateName(std::optional<BehaviorState> state);

// The 19 special-state counters, in their fixed order.
inline constexpr std::array<std::string_view, 19> kSpecialStateNames{
    "armor",           "beConfused",    "bewitch",    "cantAction", "cantAddMp",
    "cantAttackSkill", "cantBeChoosen", "cantBeMove", "cantFight",  "cantFindTarget",
    "cantMagicSkill",  "cantMove",      "cantPass",   "cantSkill",  "jump",
    "noCollision",     "noDamage",      "noDebuff",   "quickFight"};

// The special states by index into kSpecialStateNames, for the engine's own checks.
enum class Special : uint8_t {
    armor,
    beConfused,
    bewitch,
    cantAction,
    cantAddMp,
    cantAttackSkill,
    cantBeChoosen,
    cantBeMove,
    cantFight,
    cantFindTarget,
    cantMagicSkill,
    cantMove,
    cantPass,
    cantSkill,
    jump,
    noCollision,
    noDamage,
    noDebuff,
    quickFight,
};
static_assert(kSpecialStateNames[static_cast<size_t>(Special::quickFight)] == "quickFight" &&
              kSpecialStateNames[static_cast<size_t>(Special::cantMove)] == "cantMove" &&
              kSpecialStateNames[static_cast<size_t>(Special::armor)] == "armor" &&
              kSpecialStateNames.size() == static_cast<size_t>(Special::quickFight) + 1);

// A unit's place. Each assignment of a whole point (a move's step, a swap of places, a test
// placing a unit) counts in the scene's unit changes of the unit's side, so the searches may keep
// their answers until some unit moves. NOTE: assign the point whole; a write of x or y alone is
// not counted.
class UnitPos : public Point {
public:
    UnitPos() = default;
    UnitPos(const UnitPos&) = default;
    UnitPos& operator=(const UnitPos& other) { return *this = static_cast<const Point&>(other); }
    UnitPos& operator=(const Point& p) {
        Point::operator=(p);
        if (changes_) ++(*changes_)[sideIndex(*side_)];
        return *this;
    }
    // changes: the scene's counts by side index (sideIndex); side: the unit's side.
    void countChangesIn(std::array<uint64_t, 3>* changes, const int64_t* side) {
        changes_ = changes;
        side_ = side;
    }

private:
    std::array<uint64_t, 3>* changes_ = nullptr;
    const int64_t* side_ = nullptr;
};

class ObjectModel : public ScriptObject {
public:
    using UpdateFunc = std::function<bool(double dtMs)>;  // true ends it
    using FrameFunc = std::function<void()>;
    using IntervalFunc = std::function<bool()>;  // true ends it

    // id absent: the scene's next drawn id (2002, 2003 ...).
    ObjectModel(Scene* scene, std::optional<UnitId> id);
    ~ObjectModel() override;

    // --- Creation ------------------------------------------------------------------------------
    // Builds the unit from a battle card; false when the card row, the card_attr row of the card
    // and star, or an animation name is missing (logged). The scene's gate adds the unit only on
    // true.
    virtual bool init(const Value& battleCard, const Value& summonData = Value());
    void setBattlePos();
    void initAttributes();

    // --- Behaviour -----------------------------------------------------------------------------
    // Enters state, or with none re-runs the current state's handler.
    void changeState(std::optional<BehaviorState> state, const Value& arg1 = Value(),
                     const Value& arg2 = Value());
    virtual void update(double dtMs);
    // Every 5th tick re-runs the current state's handler (recheckState).
    void checkState(double) {
        if (++behaviour.checkTick >= 5) recheckState();
    }
    void recheckState();
    void setUpdateFunc(UpdateFunc fn, bool onlyIfNone = false);
    void addNextFrameFunc(FrameFunc fn);
    int64_t addIntervalFrameFunc(IntervalFunc fn, double intervalMs);
    // Removes the entry with that tag, and with it every finished entry.
    void delIntervalFrameFunc(int64_t tag);
    void addPSkillTrigger(int64_t pSkillId);
    // The tick's walk over the triggered passive skills, in the order triggered; those over leave.
    [[gnu::noinline]] void updateTriggeredPSkills(double dtMs);
    void setViewAction(std::string_view action, bool playOnce = false,
                       std::string_view nextAction = {});
    // The state table: one row per BehaviorState, in the enum's order. A handler gets entry false
    // on the periodic re-run and when its caller skips the entry work (arg1 true), and arg2. The
    // states the design declares but never enters (die0, move2) have none.
    using StateHandler = void (ObjectModel::*)(bool entry, const Value& arg2);
    struct StateRow {
        BehaviorState state;
        StateHandler handler;
    };
    static const std::array<StateRow, kBehaviorStateCount>& stateTable();

    // --- Skill list ----------------------------------------------------------------------------
    void initSkills();
    // Position p of the list is slot p - 1; 0 entries are skipped. Adds and overwrites only.
    void setSkills(const Value& slotList);
    void updateSkillsOrder();
    // Slots 0 to 10 to skill ids (missing or 0: keep).
    void setReplaceSkills(const Value& slotMap);
    void resetOriginSkills();
    // The skill id in slot x when that slot is filled; else x when a skill row x exists.
    std::optional<int64_t> getSkillId(int64_t x) const;
    Skill* getSkillBySkillId(int64_t skillId) const;

    // --- Body ----------------------------------------------------------------------------------
    // point 1 top (default), 2 middle, 3 feet, anything else the feet.
    Point getBodySpecialPos(int point = 1, bool withHeight = false) const;
    Point getOriginBodySpecialPos(int point = 1, bool withHeight = false) const;
    // The interval of the battle line the unit blocks: [x1, x2].
    std::array<double, 2> getCantPassArea() const;
    void changeScale(double delta, bool animate = false);
    void changeFaceto() { body.faceTo = -body.faceTo; }
    // The lane 1..4 of the unit's slot.
    int64_t getOriginPath() const;

    // --- Attributes ----------------------------------------------------------------------------
    double hp() const;
    double hpNow() const {  // read on every hit and search: inline
        return identity.isWorldBoss || identity.isGuildBoss ? life.specialHpNow : attrs.hpNow;
    }
    double mp() const;
    double mpNow() const { return attrs.mpNow; }
#define BATTLE_ATTR_GETTER(n)      \
    double n() const {             \
        return attrValue(Attr::n); \
    }
    BATTLE_ATTR_GETTER(strength)
    BATTLE_ATTR_GETTER(agility)
    BATTLE_ATTR_GETTER(intelligence)
    BATTLE_ATTR_GETTER(attack)
    BATTLE_ATTR_GETTER(magicAttack)
    BATTLE_ATTR_GETTER(defence)
    BATTLE_ATTR_GETTER(magicDefence)
    BATTLE_ATTR_GETTER(hpRecoverOnBattleEnd)
    BATTLE_ATTR_GETTER(mpRecoverOnBattleEnd)
    BATTLE_ATTR_GETTER(defenceBroken)
    BATTLE_ATTR_GETTER(magicThrough)
    BATTLE_ATTR_GETTER(hit)
    BATTLE_ATTR_GETTER(dmg2Mp)
    BATTLE_ATTR_GETTER(crit)
    BATTLE_ATTR_GETTER(critResistance)
    BATTLE_ATTR_GETTER(cureEffect)
    BATTLE_ATTR_GETTER(damageAdd)
    BATTLE_ATTR_GETTER(damageSub)
    BATTLE_ATTR_GETTER(critDamageAdd)
    BATTLE_ATTR_GETTER(critDamageSub)
    BATTLE_ATTR_GETTER(dodge)
    BATTLE_ATTR_GETTER(combo1Add)
    BATTLE_ATTR_GETTER(combo2Add)
    BATTLE_ATTR_GETTER(combo3Add)
    BATTLE_ATTR_GETTER(combo4Add)
    BATTLE_ATTR_GETTER(combo5Add)
    BATTLE_ATTR_GETTER(combo6Add)
    BATTLE_ATTR_GETTER(combo7Add)
    BATTLE_ATTR_GETTER(combo8Add)
    BATTLE_ATTR_GETTER(combo9Add)
    BATTLE_ATTR_GETTER(combo10Add)
    BATTLE_ATTR_GETTER(combo11Add)
    BATTLE_ATTR_GETTER(attackSpeed)
    BATTLE_ATTR_GETTER(initMpPer)
    BATTLE_ATTR_GETTER(mpRecoverPer)
    BATTLE_ATTR_GETTER(hpDeductPer)
    BATTLE_ATTR_GETTER(mpDeductPer)
    BATTLE_ATTR_GETTER(poisonDmgAdd)
#undef BATTLE_ATTR_GETTER
    // The final value, 0 when absent (staggerTime has no getter: the unit's field is the card's).
    double attrValue(Attr a) const {
        return attrs.finalValue(a).value_or(0);
    }
    void addOriginAttrPerAdd(std::string_view name, double fraction);
    // A battle mode's enemy correction: `damageC` multiplies attack and magic attack, `hpC` hp;
    // the unit then starts at its corrected full HP.
    void objAttrsCorrect(const Value& settings);

    // --- Life (object_life.cpp) -----------------------------------------------------------------
    bool isAlreadyDead() const {
        return life.isRealDead || life.isDead || hpNow() <= 0;
    }
    bool isDeath() const {
        return life.isRealDead || life.isDead;
    }
    bool isRealDeath() const {
        return life.isRealDead;
    }
    // HP clamped to [floor, maximum] (floor 1 under the buff state "lockBlood"; a boss's own
    // pool for world and guild bosses), with its attribute change and notices.
    void setHP(double hp);
    void setMP(double value, bool quiet = false);
    void setSpecialHp(double value) {
        life.specialHp = value;
    }
    void setSpecialHpNow(double value);
    // A heal of amount (else the record's healHp), floored, shown, credited to the healer (its
    // master for a summon); turned into damage under "heal2damage" and into 0 under
    // "limitHeal", except for heals from a buff effect. Nothing while fallen, except in
    // "reborn".
    void resumeHp(std::optional<double> amount, const Value& healRecord = Value(),
                  ObjectModel* healer = nullptr);
    // A heal by the heal formula of the healer's skill record.
    void resumeHpFrom(ObjectModel* healer, const Value& skillDamageArgs);
    // MP gained (raised by mpRecoverPer, floored; none under "cantAddMp") or lost (raised by
    // mpDeductPer, ceiled). Nothing while fallen, except in "reborn". A unit that casts its main
    // skill by itself and is now full ends its chosen skill.
    void resumeMp(double amount = 0, bool showNumber = false);
    // With a skill reference the death skill, else the time the fallen unit lingers.
    void setLastWordsTime(double ms, const Value& deathSkill = Value(), int64_t level = 1);
    // The fall: killer and death info {skillType, skillId}; the killer and the teammates hear of
    // it at the unit's next update (processDeath).
    void setDead(ObjectModel* killer, const Value& deathInfo = Value());
    void onDeathClean();
    void processDeath(ObjectModel* killer, const Value& deathInfo);
    // After the wait, the last words or the death skill: a rebirth, a teammate's revival, or
    // death for good.
    void processDeath2(bool noDeathAni = false);
    // A "reborn" buff, in instance-id order, whose chance (drawn whenever it has one) and count
    // hold; it fills rebornInfoTb.
    bool canReborn();
    void processFakeDeath();
    void processReborn();
    bool canTemateFuhuo();  // NOTE: the design's spelling
    void processTeamteFuhuo();
    void toTeamteFuhuoReborn();
    void processRealDeath();

    // --- Hit resolution and damage intake ------------------------------------------------------
    // (hit, blindMiss): a blind attacker misses without a draw; otherwise the hit test.
    std::pair<bool, bool> checkIsHit(ObjectModel& target, int64_t dmgType);
    // The attacker's side of one hit: events, the damage formula, once-per-attack bonuses.
    void damageTo(ObjectModel* target, const Value& skillDamageArgs, bool force,
                  const Value& hitInfo);
    void damageTo(ObjectModel* target, const Value& skillDamageArgs, bool force,
                  const damageHandler::HitInfo& hitInfo);
    // The skill's record already read; its record member is needed only when a screen shows
    // the hit.
    void damageTo(ObjectModel* target, const damageHandler::DamageInfo& skillDamageInfo, bool force,
                  const damageHandler::HitInfo& hitInfo);
    // The target's side of one hit (the steps in object_damage.cpp); amount absent: the
    // record's damage.
    void beAttack(ObjectModel* attacker, std::optional<double> amount = std::nullopt,
                  const Value& damageInfo = Value());
    void beAttack(ObjectModel* attacker, std::optional<double> amount,
                  const damageHandler::DamageInfo& damageInfo);
    // The buff reactions of a hit that cost HP: life steal, reflection, counter attack, ice
    // shield; and the damage-to-heal transfer of the HP lost.
    void reactTo(ObjectModel* attacker, double dmg);
    void transferLostHp(double hpLost);
    // amount at the attacker's next update, counted as dealt by this unit.
    void reflectTo(ObjectModel* attacker, double amount);
    // The unit has attrName and is the first of both sides for the highest attrName.
    bool isSelfAttrMaxInBattle(std::string_view attrName) const;
    // The nearest enemy (type 2) within distance exists.
    bool hasEnemyInRange(double distance = 0) const;
    // Wears another look (aniName) and, with skills, that card's skill slots; without arguments
    // the own look and slots come back.
    void changeCard(const std::optional<std::string>& look, const Value& skills = Value());

    // --- Events, special states, animation -------------------------------------------------
    // Raises the event with this unit as subject, unless the unit has fallen and force is unset.
    void onSelfEvent(BEventType eventType, const Value& args = Value(), bool force = false);
    void addAttrChangeListener(std::string_view attrName);
    // Raises objAttrChange when the name is watched, also for a fallen unit. Inline: most units
    // watch no attribute, and every HP change asks.
    void onAttrChange(std::string_view attrName, double cur, double old, double max) {
        if (!buffs.attrListeners.empty()) raiseAttrChange(attrName, cur, old, max);
    }
    // Raises the count event of that name (its `e`) with the arguments.
    void onSelfCount(std::string_view name, const Value& args);
    // A battle text ("miss", "dodge", "resist" ...) or a number of a kind over the unit.
    void showBattleText(std::string_view kind);
    void showHeadNumber(double number, std::string_view kind, const Value& record);
    // Count + 1, or - 1 when lower is set, never below 0; other names do nothing.
    void setSpecialState(std::string_view state, bool lower = false);
    bool hasSpecialState(std::string_view state) const;
    int specialState(std::string_view state) const;
    bool hasSpecialState(Special state) const {
        return buffs.SpecialStates[static_cast<size_t>(state)] > 0;
    }
    // The counted pause of the sprite, its buff effects and colour; a unit that is not a summon
    // passes it on to each of its summons.
    void pauseAni(bool pause);
    // A summon in its master's list while the master is in the battle: the master's pauseAni
    // reaches it, so a walk over every unit passes it by.
    bool pausedWithMaster() const;
    // The unit's proxy lets go of its sprite.
    void cleanAni() {
        body.vproxy.cleanView();
    }
    // The round's MP: initMpPer of 1000 plus the weapon bonuses.
    void onNewRound();
    // The skill ends, targets clear, every running buff ends, the unit stands by and recovers.
    void onRoundEnd();
    // A running buff of that row id (a number or a text of one).
    bool hasLiveBuffCfgId(const Value& cfgId) const;
    // Appends a halo passive's id to the unit's halos.
    void addHalo(int64_t pSkillId) {
        slots.haloEffectTb.push_back(pSkillId);
    }
    // Each halo of the unit, in order, applies to its receivers.
    void halohalo();
    // --- Weapon skill, common skill, summons (weapon_skill.cpp) ------------------------------
    // The weapon's skill row at the weapon's skill level; shared with the side for targetType 2.
    void initWeaponSkill();
    // The treasure suit's common skill joins the passive skills.
    void initCommonSkill();
    // The sum of the attribute's values of the weapon skills that apply at the trigger point
    // (1 dealing damage, 2 taking it, 3 the first round start, 4 every round start): the unit's
    // own first, then the side's shared ones in the order they were added.
    double checkWeaponSkillEffect(int point, std::string_view attrName, ObjectModel* target);
    double getWeaponSkillAdd(std::string_view attrName, int point, ObjectModel* target) {
        return checkWeaponSkillEffect(point, attrName, target);
    }
    void addSummonObj(ObjectModel& summon);
    // Every following summon starts an attack with its own skill of the slot on the target.
    void callSummonObjAttack(int64_t slot, ObjectModel* target);

    // --- Buffs, special states, records (object_buffs.cpp) ---------------------------------
    struct BuffStateRecord {
        int count = 0;
        std::set<int64_t> buffIds;
        Symbol state;  // the state's name, interned
    };
    // Each query walks buffIdTb in order over the buffs still in buffMap and not over.
    BuffModel* getBuff(int64_t instanceId) const;
    bool hasBuff(int64_t instanceId) const {
        return getBuff(instanceId) != nullptr;
    }
    BuffModel* getBuffByType(std::string_view type) const;
    BuffModel* getBuffByName(std::string_view name) const;
    bool hasBuffCfgId(std::optional<int64_t> cfgId) const;
    bool hasBuffName(std::string_view name) const;
    int64_t getBuffCount(int64_t cfgId) const;
    // Buffs still in buffMap, over or not, of that row id or that name.
    int64_t getBuffCfgIdCount(std::optional<int64_t> cfgId, std::string_view name = {}) const;
    bool hasBuffGroup(int64_t group) const;
    // The running buffs in the order of adding.
    std::vector<BuffModel*> liveBuffs() const;
    // Ends buffs of that type ("allOnDeath": every one without noDeathClean), row id or name.
    void clearBuff(std::string_view type, std::optional<int64_t> cfgId = std::nullopt,
                   std::string_view name = {}, bool onlyFirst = false);
    void setBuffStateRecord(std::string_view state, bool ending, int64_t instanceId);
    // The buff ids of a state some buff holds, ascending; null when none holds it.
    const std::set<int64_t>* liveBuffStateIds(std::string_view state) const;
    bool hasBuffState(std::string_view state) const;
    std::vector<int64_t> getBuffState(std::string_view state) const;
    // The running buffs of the state, ascending id.
    std::vector<BuffModel*> getBuffStateBuffs(std::string_view state) const;
    using BuffValueFunc = std::function<std::optional<double>(const BuffModel&)>;
    double getBuffStateValue(std::string_view state, const BuffValueFunc& fn = {}) const;
    BuffModel* getBuffStateBuff(std::string_view state) const;
    // The same queries by the state's interned name: an integer compare per record.
    void setBuffStateRecord(Symbol state, bool ending, int64_t instanceId);
    const std::set<int64_t>* liveBuffStateIds(Symbol state) const;
    bool hasBuffState(Symbol state) const {
        return liveBuffStateIds(state) != nullptr;
    }
    std::vector<BuffModel*> getBuffStateBuffs(Symbol state) const;
    double getBuffStateValue(Symbol state, const BuffValueFunc& fn = {}) const;
    BuffModel* getBuffStateBuff(Symbol state) const;
    void setBuffViewAction(const BuffModel& buff, bool ending);
    void setBuffViewAction2(int64_t instanceId, std::string_view action, bool ending);
    void onBuffAddAttr(std::string_view name, double amount, bool asPer);
    void onBuffAttrEffectedHolder(std::string_view name, double amount);
    // Nothing for a fallen unit; else args.e = name (in place) and the count event.
    void countEventCheck(std::string_view name, const Value& args = makeTable());

    void initSpecialState(std::string_view state);
    void addIntervalSpecialState(std::string_view state, double ms);
    void updateIntervalSpecialState(double dtMs);
    void cleanIntervalSpecialState();
    void pauseObjAni(bool pause);
    void changeAni(const Value& ani, const Value& ani2 = Value());
    void briefHideShow(double seconds, double fadeSeconds);
    // sklillUpdateDelta and the sprite's play speed from attackSpeed, cut to two decimals.
    void changeAttackSpeed();
    double getCurAttackSpeed() const {
        return 1 + attackSpeed() / 100;
    }
    void addSomeRecord(const Value& key, const Value& subKey, const Value& value);
    Value getSomeRecord(const Value& key, const Value& subKey = Value()) const;
    void addOnceAttackRecord(const Value& key, double value, bool multiply);
    std::optional<double> getOnceAttackRecord(const Value& key) const;
    void clearOnceAttackRecord() {
        records.onceAttackRecords = makeTable();
    }

    // The hit move of knock-backs, blow-ups and pulls (object_skill_move.cpp).
    void setBeHitBackMove(std::optional<double> t, std::optional<Point> offset,
                          std::optional<double> height, std::optional<double> floatTime,
                          const Value& options = Value());
    void setSkillMove(int64_t skillId, const Value& move, ObjectModel* target);
    void setSkillMove2(int64_t skillId, const Value& move, ObjectModel* target,
                       std::optional<double> fixSpeed = std::nullopt);
    void flashToTarget(const Value& type, ObjectModel* target, const Value& flash);

    // --- Movement -------------------------------------------------------------------------------
    // Moves the unit's position to goal (Algorithms of the movement in object_move.cpp). timeS
    // absent: at walking speed. keepInArea keeps the goal 120 px inside the battle area's edges
    // and on the rows 50 to 1030.
    void setMoveToPos(std::optional<double> timeS, Point goal, bool keepInArea,
                      MoveOptions options = {}, MoveActionArgs actionArgs = {});
    void setMoveByDis(std::optional<double> timeS, double dx, double dy, bool keepInArea,
                      MoveOptions options = {}, MoveActionArgs actionArgs = {});
    // Ends the running move, if any, and tells the sprite.
    void stopMoveToPos();
    // Install (fn) or remove (none) the move or height function. Removing one installed with
    // countedCantMove lowers the cantMove counter, which its caller raised when it began.
    void setMoveUpdateFunc(UpdateFunc fn, bool keepOnInterrupt = false, bool end2StandAni = false,
                           bool countedCantMove = false);
    void setHeightUpdateFunc(UpdateFunc fn, bool countedCantMove = false);
    // Throws the unit up to height over upTimeMs, holds it holdMs and lets it fall; the height
    // function counts as a cantMove, which the caller raised first.
    void setHeightMoveAction(double upTimeMs, std::optional<double> height,
                             std::optional<double> holdMs, bool restart,
                             HeightMoveOptions options = {});
    bool isMoving() const {
        return motion.moveUpdateFunc != nullptr;
    }
    bool canMove() const;
    // A current target that is not within attack range.
    bool needMove() const;
    // Seconds to walk straight to the point at the current speed.
    double getMove2PosTime(Point p) const;
    // Turns the unit when the point is behind it.
    void changeFaceToPos(Point p);
    // Side 1 has arrived more than 100 px right of the battle area's left edge, side 2 more
    // than 100 px left of its right edge; other sides never arrive.
    bool isArrivedMapStartPoint() const;
    void changeSpeed(double ratioDelta = 0);
    void setCurPos(Point p, bool relative);
    Point getCurPos() const {
        return motion.curPos;
    }
    // The height above the ground; 0 when absent.
    void setCurHeight(std::optional<double> height) {
        motion.curHeight = height.value_or(0);
    }
    // The crowd check: the (dx, dy) that moves the unit to its row around its target, when units
    // of its side crowd the same target; it hands out the rows of the crowd.
    std::optional<Point> checkHasSelfForceObjNearby2();

    // --- Place and facing --------------------------------------------------------------------
    // Without other: the unit faces the enemy side. With other: faceTo * (other x - x) >= 0.
    bool isObjInFront(const ObjectModel* other = nullptr) const {
        if (!other)
            return (identity.faction == 1 && body.faceTo == 1) ||
                   (identity.faction == 2 && body.faceTo == -1);
        return static_cast<double>(body.faceTo) * (other->motion.curPos.x - motion.curPos.x) >= 0;
    }
    bool isPosInFront(std::optional<Point> p) const;
    void lookAtTarget(const ObjectModel* other);
    // Faces right when the point is at or right of the unit; nothing without a point.
    void lookAtTargetPos(std::optional<Point> p);
    void noLookAtTarget(const ObjectModel* other);
    // mode 1 looks at the other unit, any other mode turns away from it.
    void setFaceToTarget(const ObjectModel* other, const Value& mode);

    // --- Targeting and attack cadence (object_fight.cpp) ----------------------------------------
    // The current skill's range, else the normal attack's, else 50 px.
    double getCurAttackRange() const;
    // dx^2 + dy^2 < range^2 (strict); false without a target.
    bool isTargetInAttackRange(const ObjectModel* target) const;
    bool isLastTargetStillInTrackRange(const ObjectModel* target) const {
        return isTargetInAttackRange(target);
    }
    // The point 10 px inside the reach on the way to target; along the own row while the round
    // is young and the target more than 200 px away in x.
    std::optional<Point> getAttackTargetPos(const ObjectModel* target) const;
    // Chooses the skill and the target (the nearest enemy within the skill's range, else the
    // nearest in the battle area; a taunter for a targeting skill).
    void checkSkillRangeTargets();
    std::vector<ObjectModel*> getSkillRangeTargets() const;
    std::vector<ObjectModel*> getViewRangeTarget() const;
    bool canFight() const;
    bool canAttack() const;
    bool canBeAttack() const {
        return !isAlreadyDead();
    }
    bool checkAttackInterval() const {
        return fight.curAtkIntervalCd <= 0;
    }
    void updateAtkIntervalCd(double dtMs);
    void resetAttackInterval(double ms) {
        fight.curAtkIntervalCd = ms;
    }
    bool hasTargetAlive() const;
    // Sets fight.curTarget; a change counts in the scene's unit changes (the crowd check reads
    // the targets of a side).
    void setCurTarget(ObjectModel* target);

    // --- Skill choice and casting (object_fight.cpp) -------------------------------------------
    // Chooses curSkill: the normal attack under "cantSkill", the main skill on full MP when the
    // unit casts it by itself, the kept skill, a queued skill, else the rotation.
    bool checkSkillState();
    // The unit casts its main skill by itself (auto, side 2 or isAutoMainSkillObj) and its MP
    // is full.
    bool checkCanUseMainSkill() const;
    // The next usable skill of the rotation: the opening sequence once, then the loop sequence;
    // one call looks at every position at most once.
    Skill* getNextSkill(int64_t stop);
    Skill* getCurSkill() const {
        return fight.curSkill;
    }
    bool setCurSkill(Skill* skill);
    // The skill in a slot, or null.
    Skill* slotSkill(int64_t slot) const;
    // The unit's skill of the reference (a slot or a skill id), made at level when it has none.
    Skill* getNewTempSkill(const Value& reference, int64_t level = 1);
    bool setUseNewSkill(const Value& reference, int64_t level);
    bool canUseSkillDamageType(const Skill* skill) const;
    bool canUseCurSkill() const;
    bool canSkill() const {
        return !hasSpecialState(Special::cantSkill);
    }
    // The player's or the story's order to cast the skill of a slot; false when refused.
    bool toAttackWithSkill(int64_t slot);
    void castSKill();  // NOTE: the design's spelling
    // Advances the cast; ends the attack when it is over. True when the attack has ended.
    bool updateSkill(double dtMs);
    void endAttack(bool interrupted = false);
    void onBeInterrupted();
    // With a delay, releases one interruption after it (and restores the buff's action);
    // without one, releases it now.
    void onBeInterruptedDone(double delayMs = 0, const Value& viewAction = Value());
    void onOnceBeInterrupted(double ms = 1000);
    void checkBuffInterruptSkill(std::string_view state);
    // The following summons fall, and the list is dropped.
    void removeSummonObjs();
    // Keeps a skill for the unit's whole life; the skill kept.
    Skill* adoptSkill(std::unique_ptr<Skill> skill);

    // --- Script surface ------------------------------------------------------------------------
    std::string_view typeName() const override {
        return "ObjectModel";
    }
    const ScriptClass* scriptClass() const override;
    // As a script object reads them; while a buff row's formula runs, noted for its cache.
    Value getMember(Symbol name) const override;
    std::optional<Value> query(Symbol name, Args args) const override;

    // --- State ----------------------------------------------------------------------------------
    // The unit's fields by concern, one struct each; the scene, the gate, the unit's key and its
    // attribute set stand alone.
    Scene* scene;
    Gate* gate;
    UnitId id;

    // Who the unit is: its card and design rows, its kind and its side.
    struct Identity {
        const bool isObjectModel = true;
        Value data;  // the battle card
        Value summonData;
        Value cfgId;
        Value cardId;
        int64_t star = 1;
        int64_t level = 1;
        bool isAwake = false;
        int64_t quality = 1;
        int64_t skinId = 0;
        int64_t skinIdx = 0;
        Value cfg;      // the card row, shared with the design table: read only
        Value attrCfg;  // the card_attr row of the card and star, shared likewise
        bool isBoss = false;
        bool isWorldBoss = false;
        bool isGuildBoss = false;
        bool isMonster = false;
        bool isSummonObj = false;
        double qualification = 0;
        double realQuality = 0;
        std::string name;
        std::string aniName;
        int64_t camp = 1;
        int64_t classes = 1;
        int64_t teamPos = 1;
        int64_t sex = 1;
        std::vector<int64_t> comboTypes;
        int64_t faction = 1;
        double staggerTime = 0;
        double cp = 0;                     // the server's combat power of the card, 0 without one
        ObjectModel* masterObj = nullptr;  // a summon's master
        bool isFollowMasterFight = false;  // a summon that attacks only with its master
        std::vector<ObjectModel*> summonObjTb;  // in the order they were created
    };
    Identity identity;

    // The body: facing, areas, scale and body points, and the sprite that shows it.
    struct Body {
        int64_t faceTo = 1;
        std::array<double, 2> bodyArea{80, 80};
        std::array<double, 2> collisionArea{80, 80};
        double bodyWidth = 80;
        double bodyHeight = 100;
        std::array<double, 3> specialPosY{100, 50, 0};
        std::array<double, 2> nowCollisionArea{80, 80};
        std::optional<std::array<double, 2>> cantPassArea;
        double orgCardScale = 1;
        double orgScale = 1;
        double scale = 1;
        double tempScaleRatio = 1;
        ViewKey viewKey;
        SpriteProxy vproxy;
        int64_t pauseObjAniCount = 0;
        bool inChangeCardState = false;  // wears another hero's look
    };
    Body body;

    // The running move and height functions with their flags; counted (not atomically: one
    // thread) so that one replaced while it runs finishes safely.
    struct MoveFunc : RefCounted {
        MoveFunc(UpdateFunc f, bool keep, bool end2Stand, bool counted)
            : fn(std::move(f)),
              keepOnInterrupt(keep),
              end2StandAni(end2Stand),
              countedCantMove(counted) {}
        UpdateFunc fn;
        bool keepOnInterrupt = false;
        bool end2StandAni = false;
        bool countedCantMove = false;
    };
    // The state's per-tick function, counted as a move function is.
    struct StateFunc : RefCounted {
        explicit StateFunc(UpdateFunc f) : fn(std::move(f)) {}
        UpdateFunc fn;
    };
    // The row offset (-2 to 2) the crowd check gave the unit around its target.
    struct NearPosInfo {
        UnitId targetId;
        int64_t posId;
    };
    // Place, height, speed and the running moves.
    struct Motion {
        int64_t posId = 0;
        std::optional<Point> settledPos;
        UnitPos curPos;
        double curHeight = 0;
        double originSpeed = game::BATTLE_CARD_MOVE_SPEED;
        double curSpeed = game::BATTLE_CARD_MOVE_SPEED;
        double vpf = game::BATTLE_CARD_MOVE_SPEED / 60.0;
        double tempSpeedRatio = 1;
        Ref<const MoveFunc> moveUpdateFunc;
        Ref<const MoveFunc> heightUpdateFunc;
        std::shared_ptr<MoveAction> curMoveAction;
        std::vector<std::shared_ptr<MoveAction>> heightChangeActionTb;
        std::optional<NearPosInfo> curTargetNearPosInfo;
        Point curPosOnSkillStart{0, 0};
        int64_t curFaceToOnSkillStart = 1;
        // The crowd check found nobody beside the unit at this count (the scene's unit changes
        // of its side plus the side map's version, each of which only grows) with this target
        // and side; it answers so again until one of them changes. The first never matches.
        struct LoneAt {
            uint64_t changes = UINT64_MAX;
            UnitId targetId = 0;
            int64_t faction = 0;
            bool operator==(const LoneAt&) const = default;
        };
        LoneAt crowdLoneAt;
        // Move function objects that nothing holds any more, emptied, for the next moves.
        std::array<Ref<MoveFunc>, 2> spareMoveFuncs;
        // The last stopped move's action once nothing else holds it, stop test dropped, for
        // the next move to start over instead of a new allocation.
        std::shared_ptr<MoveAction> spareMoveAction;
    };
    Motion motion;

    struct IntervalFrameFunc {
        bool isOver = false;
        double now = 0;
        int64_t tag = 0;
        IntervalFunc func;
        double interval = 0;
    };
    // The state machine and the functions the tick runs.
    struct Behaviour {
        std::optional<BehaviorState> curState;
        std::optional<BehaviorState> lastState;
        int64_t checkTick = 0;
        // The state's per-tick function; counted so that one replaced while it runs finishes
        // safely.
        Ref<const StateFunc> updateFunc;
        std::vector<FrameFunc> nextFrameFuncs;
        std::vector<IntervalFrameFunc> intervalFrameFuncs;
        int64_t intervalFrameFuncId = 0;
        // State function objects that nothing holds any more, emptied, for the next states.
        std::array<Ref<StateFunc>, 2> spareStateFuncs;
        // Set by addNextFrameFunc, addIntervalFrameFunc and addPSkillTrigger, the only writers
        // that add to nextFrameFuncs, intervalFrameFuncs and slots.pSkillUpdateTb; the tick
        // looks at those lists only while it is set and clears it once all three are empty.
        bool hasQueuedFuncs = false;
    };
    Behaviour behaviour;

    // Death and revival.
    struct Life {
        bool isDead = false;
        bool isRealDead = false;
        bool noPlayDeathAni = false;
        Value deathKillerInfo;           // {attackerId, skillId, faceTo}
        bool waitTeammateFuhuo = false;  // _waitTeammateFuhuo
        Value myEnrenInfoTb;             // {enren, skillId}: a teammate that can revive the unit
        std::optional<int64_t> fuhuoTeammateTimes;  // on a reviver: revivals it may still grant
        Value rebornInfoTb;
        Skill* curDeathSkill = nullptr;
        Skill* curRebornSkill = nullptr;
        double lastWordsTime = 0;
        bool inTrickDeathProtect = false;  // a team trick has just saved the unit
        double specialHp = 0;
        double specialHpNow = 0;
    };
    Life life;

    // Targets, the skill being cast and the attack cadence.
    struct Fight {
        Skill* curSkill = nullptr;
        ObjectModel* curTarget = nullptr;
        ObjectModel* curAttacker = nullptr;
        ObjectModel* curAttackTarget = nullptr;
        ObjectModel* curAttackMeTarget = nullptr;
        ObjectModel* curAttackMeObj = nullptr;
        ObjectModel* curSneerAtMeTarget = nullptr;  // the enemy that taunts the unit
        std::optional<UnitId> dmgTargetId;
        double curAtkIntervalCd = 0;
        double sklillUpdateDelta = game::FRAME_TICK;  // NOTE: the design's spelling
        int64_t beInterruptedCount = 0;
        bool isAutoMainSkillObj = false;
        bool inCtrlMode = false;
        bool inSkillState = false;
        Skill* curHandleSkill = nullptr;
        bool inHandleSkillState = false;
        bool hasOnceAttack = false;
        std::optional<int64_t> tempNextOrderSkillId;
        // The nearest enemy search's last answer (finder::getNearestOne) and what it read: it
        // holds while no place, life or special state of a unit of the other side (its unit
        // changes and map version), the battle area, the unit's place or facing changed, and
        // its unit can still be chosen (a death or a unit turning unchoosable only takes a
        // candidate away).
        struct NearestAt {
            struct Reads {
                uint64_t unitChanges;
                uint64_t sideVersion;
                int64_t faction;
                int64_t faceTo;
                Point from;
                double areaLeft, areaRight;
                bool operator==(const Reads&) const = default;
            };
            Reads reads;
            ObjectModel* unit;  // null: nobody
            double d;           // its squared distance as the search orders it
        };
        std::optional<NearestAt> nearestAt;
        // checkSkillRangeTargets' last pass through the search: the search's reads and the
        // target it left (none: 0) and whether the search found that target. A pass again at the
        // same reads, while the skill choice would keep its skill, writes nothing, so it is
        // skipped (the other conditions are checked anew).
        struct RangeTargetsAt {
            NearestAt::Reads reads;
            UnitId targetId = 0;
            bool found = false;
        };
        std::optional<RangeTargetsAt> rangeTargetsAt;
    };
    Fight fight;

    // The skill slots, the rotation, the passive skills and the weapon skill.
    struct SkillSlots {
        Value skillLevels;  // the card's levels of slots 1 to 4
        std::map<int64_t, Skill*> skills;
        std::map<int64_t, PSkill*> pSkills;
        std::vector<int64_t> haloEffectTb;
        std::map<int64_t, int64_t> skillIdx2IdTb;  // slot -> skill id
        std::map<int64_t, int64_t> orgSkillIdxTb;
        std::vector<int64_t> skillsOrder;
        int64_t startSkillsCount = 0;
        int64_t curSkillOrderIdx = 0;
        std::array<int64_t, 4> skillLevel{};  // skill1Level .. skill4Level
        std::array<int64_t, 4> skillRealLevel{};
        std::array<double, 4> skillDamage{};
        std::vector<int64_t> pSkillUpdateTb;  // the triggered passive skills the tick updates
        // {level, triggerPoint, conditon, attrAdd, enemyBuffs}, nil without a weapon skill.
        Value weaponSkillInfoTb;
        std::optional<bool> weaponOnceAddMp_;
        // The rotation's (slot, skill) a position, looked up again at a walk that meets a slot
        // other than skillsOrder's or after a write to skills or skillIdx2IdTb dropped them.
        std::vector<std::pair<int64_t, Skill*>> orderSkills;
        bool orderSkillsValid = false;
        // The last walk that found nothing: from where, to which stop, under which bars, and
        // where it left the position. The same walk again finds nothing and ends there too;
        // dropped with orderSkills, so a new skillsOrder goes through updateSkillsOrder.
        struct FailedWalk {
            int64_t from = 0, stop = 0, startSkillsCount = 0, end = 0;
            bool attackBarred = false, magicBarred = false;
            bool operator==(const FailedWalk&) const = default;
        };
        std::optional<FailedWalk> failedWalk;
    };
    SkillSlots slots;

    struct IntervalSpeState {
        std::string stateType;
        double time = 0;     // ms the state lasts
        double elapsed = 0;  // summed ticks, compared with >= time
        bool over = false;
    };
    // The buffs, the special-state counters and the watched attributes.
    struct Buffs {
        std::array<int, kSpecialStateNames.size()> SpecialStates{};
        BuffMap buffMap;
        std::vector<int64_t> buffIdTb;
        // One a state, in the order first set; a unit holds a few, so a walk finds one.
        std::vector<BuffStateRecord> buffStateRecords;
        int64_t liveStateCount = 0;  // the records' counts summed: 0 answers every query at once
        // Bit (interned id % 64) set while a record of such a state has a count: a clear bit
        // answers a query by Symbol without the walk.
        uint64_t liveStateBits = 0;
        std::vector<IntervalSpeState> intervalSpeStateTb;
        std::set<std::string, std::less<>> attrListeners;
    };
    Buffs buffs;

    // Free-form records (pskillAddAttr ...), the once-per-attack ones (damageAdd, damageAddPer:
    // cleared after an attack), and whether the unit has attacked and been attacked yet (the
    // design's fisrtAttackDone and firstBeAttackDone).
    struct Records {
        Value someRecords = makeTable();
        Value onceAttackRecords = makeTable();
        bool firstAttackDone = false;
        bool firstBeAttackDone = false;
        // The (caster id, passive id) of each halo whose pskillAddAttr record the unit holds,
        // so that a halo's pass answers a receiver it already reached without the text key.
        std::vector<std::pair<std::optional<UnitId>, int64_t>> haloMarks;
    };
    Records records;

    ObjectAttrs attrs;

private:
    // onAttrChange past its test, out of line.
    void raiseAttrChange(std::string_view attrName, double cur, double old, double max);
    // Runs the current state's row of the state table.
    void runStateHandler(const Value& arg1, const Value& arg2);
    void onStandbyState(bool entry, const Value& arg2);
    void onInitState(bool entry, const Value& arg2);
    void onStandState(bool entry, const Value& arg2);
    void onMoveForwardState(bool entry, const Value& arg2);
    void onMoveState(bool entry, const Value& arg2);
    void onAttackState(bool entry, const Value& arg2);
    void onForbidState(bool entry, const Value& arg2);
    void onDieState(bool entry, const Value& arg2);
    void onOverState(bool entry, const Value& arg2);
    void onRun2nextState(bool entry, const Value& arg2);
    void onRebornState(bool entry, const Value& arg2);
    void onMoveToFieldState(bool entry, const Value& arg2);
    // Makes skill the current one, casts it and advances it by the tick until it is over; then
    // removes the update function and runs then (the death and rebirth skills).
    void castThen(Skill* skill, std::function<void()> then);
    void prepareRebornSkill();

    std::vector<std::unique_ptr<Skill>> skillStore_;  // every skill made, for the unit's life
};

}  // namespace battle
