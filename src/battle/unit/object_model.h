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
#include "base/value.h"
#include "battle/event.h"
#include "battle/forward.h"
#include "battle/unit/object_attrs.h"
#include "battle/view.h"

namespace battle {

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

// The state's name ("standby" ...), "" for none.
std::string_view stateName(std::optional<BehaviorState> state);

// The 19 special-state counters, in their fixed order.
inline constexpr std::array<std::string_view, 19> kSpecialStateNames{
    "armor",           "beConfused",    "bewitch",    "cantAction", "cantAddMp",
    "cantAttackSkill", "cantBeChoosen", "cantBeMove", "cantFight",  "cantFindTarget",
    "cantMagicSkill",  "cantMove",      "cantPass",   "cantSkill",  "jump",
    "noCollision",     "noDamage",      "noDebuff",   "quickFight"};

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
    bool init(const Value& battleCard, const Value& summonData = Value());
    void setBattlePos();
    void initAttributes();

    // --- Behaviour -----------------------------------------------------------------------------
    // Enters state, or with none re-runs the current state's handler.
    void changeState(std::optional<BehaviorState> state, const Value& arg1 = Value(),
                     const Value& arg2 = Value());
    void update(double dtMs);
    void checkState(double dtMs);
    void setUpdateFunc(UpdateFunc fn, bool onlyIfNone = false);
    void addNextFrameFunc(FrameFunc fn);
    int64_t addIntervalFrameFunc(IntervalFunc fn, double intervalMs);
    // Removes the entry with that tag, and with it every finished entry.
    void delIntervalFrameFunc(int64_t tag);
    void addPSkillTrigger(int64_t pSkillId);
    void setViewAction(std::string_view action, bool playOnce = false,
                       std::string_view nextAction = {});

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
    void changeFaceto() { faceTo = -faceTo; }
    // The lane 1..4 of the unit's slot.
    int64_t getOriginPath() const;

    // --- Attributes ----------------------------------------------------------------------------
    double hp() const;
    double hpNow() const;
    double mp() const;
    double mpNow() const;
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

    // --- Life (the least the scene needs; death and rebirth complete it) ---------------------
    bool isAlreadyDead() const {
        return isRealDead || isDead || hpNow() <= 0;
    }
    bool isDeath() const {
        return isRealDead || isDead;
    }
    bool isRealDeath() const {
        return isRealDead;
    }
    void setMP(double value, bool quiet = false);
    // FIXME: damage intake; until it exists a blow changes nothing.
    void beAttack(ObjectModel* attacker, double damage);
    // FIXME: the fall's end (fake death, revival by a teammate or final death).
    void processDeath2(bool noDeathAni);
    // FIXME: completing a rebirth.
    void processReborn();

    // --- Events, special states, animation -------------------------------------------------
    // Raises the event with this unit as subject, unless the unit has fallen and force is unset.
    void onSelfEvent(BEventType eventType, const Value& args = Value(), bool force = false);
    void addAttrChangeListener(std::string_view attrName);
    // Raises objAttrChange when the name is watched, also for a fallen unit.
    void onAttrChange(std::string_view attrName, double cur, double old, double max);
    // Count + 1, or - 1 when lower is set, never below 0; other names do nothing.
    void setSpecialState(std::string_view state, bool lower = false);
    bool hasSpecialState(std::string_view state) const;
    int specialState(std::string_view state) const;
    // FIXME: the animation pause counts, buff effects and summons; here only the sprite.
    void pauseAni(bool pause);
    // The unit's proxy lets go of its sprite.
    void cleanAni() {
        vproxy.cleanView();
    }
    // FIXME: the round start of a unit (round MP gain).
    void onNewRound() {}

    // --- Movement, targeting and casting (least forms; later parts complete them) ------------
    // FIXME: movement. A move is planned but the unit stays where it is; times below 0 mean
    // "at walking speed".
    void setMoveByDis(double timeS, double dx, double dy, bool keepInArea, const Value& options);
    void setMoveToPos(Point pos, double timeS, bool keepInArea, const Value& options);
    void stopMove();
    bool isMoving() const {
        return false;
    }
    // Side 1 has arrived more than 100 px right of the battle area's left edge, side 2 more
    // than 100 px left of its right edge.
    bool isArrivedMapStartPoint() const;
    void changeSpeed(double ratioDelta = 0);
    void setCurPos(Point p, bool relative);
    // FIXME: targeting and the attack cadence.
    void checkSkillRangeTargets();
    bool checkAttackInterval() const {
        return curAtkIntervalCd <= 0;
    }
    bool hasOnceAttack() const {
        return false;
    }
    void updateAtkIntervalCd(double dtMs);
    bool canFight() const;
    bool canAttack() const;
    bool canUseCurSkill() const;
    bool isInAttackRange(const ObjectModel* target) const;
    Point getAttackTargetPos(const ObjectModel* target) const;
    std::optional<Point> checkHasSelfForceObjNearby2() const;
    // FIXME: skill choice and casting.
    void castSKill();  // NOTE: the design's spelling
    bool updateSkill(double dtMs);
    bool toAttackWithSkill(int64_t slot);
    bool hasTargetAlive() const;
    // FIXME: summons.
    void removeSummonObjs(bool followOnly = false);

    // --- Script surface ------------------------------------------------------------------------
    std::string_view typeName() const override {
        return "ObjectModel";
    }
    const ScriptClass* scriptClass() const override;

    // --- Identity and configuration -----------------------------------------------------------
    Scene* scene;
    Gate* gate;
    UnitId id;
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
    Value cfg;      // the card row, a copy
    Value attrCfg;  // the card_attr row of the card and star, a copy
    bool isBoss = false;
    bool isWorldBoss = false;
    bool isGuildBoss = false;
    bool isMonster = false;
    bool isSummonObj = false;
    double orgCardScale = 1;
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
    int64_t faceTo = 1;
    std::array<double, 2> bodyArea{80, 80};
    std::array<double, 2> collisionArea{80, 80};
    double bodyWidth = 80;
    double bodyHeight = 100;
    std::array<double, 3> specialPosY{100, 50, 0};
    std::array<double, 2> nowCollisionArea{80, 80};
    std::optional<std::array<double, 2>> cantPassArea;
    double staggerTime = 0;
    int64_t posId = 0;
    std::optional<Point> settledPos;
    double orgScale = 1;
    double scale = 1;
    double tempScaleRatio = 1;
    double originSpeed;
    double curSpeed;
    double vpf;
    double tempSpeedRatio = 1;
    ViewKey viewKey;
    SpriteProxy vproxy;
    bool noPlayDeathAni = false;

    // --- Behaviour and bookkeeping ---------------------------------------------------------
    std::optional<BehaviorState> curState;
    std::optional<BehaviorState> lastState;
    int64_t checkTick = 0;
    // The state's per-tick function; shared so that one replaced while it runs finishes safely.
    std::shared_ptr<const UpdateFunc> updateFunc;
    std::vector<FrameFunc> nextFrameFuncs;
    struct IntervalFrameFunc {
        bool isOver = false;
        double now = 0;
        int64_t tag = 0;
        IntervalFunc func;
        double interval = 0;
    };
    std::vector<IntervalFrameFunc> intervalFrameFuncs;
    int64_t intervalFrameFuncId = 0;
    std::vector<int64_t> pSkillUpdateTb;
    std::array<int, kSpecialStateNames.size()> SpecialStates{};
    std::map<int64_t, BuffModel*> buffMap;
    std::vector<int64_t> buffIdTb;
    std::set<std::string, std::less<>> attrListeners;
    bool isDead = false;
    bool isRealDead = false;
    Skill* curSkill = nullptr;
    ObjectModel* curTarget = nullptr;
    ObjectModel* curAttacker = nullptr;
    ObjectModel* curAttackTarget = nullptr;
    ObjectModel* curAttackMeTarget = nullptr;
    Skill* curDeathSkill = nullptr;
    Skill* curRebornSkill = nullptr;
    double lastWordsTime = 0;
    double curAtkIntervalCd = 0;
    double sklillUpdateDelta;  // NOTE: the design's spelling
    int64_t beInterruptedCount = 0;
    bool isAutoMainSkillObj = false;
    double specialHp = 0;
    double specialHpNow = 0;
    int64_t pauseObjAniCount = 0;
    double curHeight = 0;
    bool inCtrlMode = false;
    bool inSkill = false;
    Point curPos{0, 0};
    std::shared_ptr<const UpdateFunc> moveUpdateFunc;
    std::shared_ptr<const UpdateFunc> heightUpdateFunc;

    // --- Skill list --------------------------------------------------------------------------
    Value skillLevels;  // the card's levels of slots 1 to 4
    std::map<int64_t, Skill*> skills;
    std::map<int64_t, PSkill*> pSkills;
    std::map<int64_t, int64_t> skillIdx2IdTb;  // slot -> skill id
    std::map<int64_t, int64_t> orgSkillIdxTb;
    std::vector<int64_t> skillsOrder;
    int64_t startSkillsCount = 0;
    int64_t curSkillOrderIdx = 0;
    std::array<int64_t, 4> skillLevel{};  // skill1Level .. skill4Level
    std::array<int64_t, 4> skillRealLevel{};
    std::array<double, 4> skillDamage{};

    ObjectAttrs attrs;

private:
    void runStateHandler(const Value& arg1, const Value& arg2);
    // Makes skill the current one, casts it and advances it by the tick until it is over; then
    // removes the update function and runs then (the death and rebirth skills).
    void castThen(Skill* skill, std::function<void()> then);
    Skill* adoptSkill(std::unique_ptr<Skill> skill);

    std::vector<std::unique_ptr<Skill>> skillStore_;  // every skill made, for the unit's life
};

}  // namespace battle
