#pragma once
// Skill: one skill of a unit (the normal attack, the main skill and every other skill it casts),
// made once per unit and skill id and reused for every cast; PSkill: a passive skill, a skill
// with another trigger. The combo operations of a skill live in skill_combo.cpp.
//
// Model. A skill is a timeline of nodes, built at creation from the rows S, S + 1, ... (up to
// S + 99, to the first missing key) of the design table skill_node. Each node gets a time in ms
// on the skill clock, placed on the events of the caster's animation (the event-time tables,
// battle/spine_events): a row that names its animation with a numeric runTime starts it (runTime 0
// where the last node was, 1 where the previous animation's first "endani" is, any other number
// where the current one started); a text runTime or loop entry names an event of the current
// animation (its k-th occurrence for the k-th loop entry, the first when there are fewer); number
// loop entries add up into an offset added after the node is held to no earlier than the node
// before it. A skill that is not passive lasts at least to its animation's first "endani", by a
// closing node. The first node with viewPause hands it to the node after it.
//
// A cast: startSkill resets the cast and pays a main skill's MP; every update adds the elapsed
// time to the clock and fires every node whose time has come, in order (targets, condition,
// animation, scale, screen effects, facing, moves, special states, summons, the effects on each
// target: hit test, buffs, combos, damage or heal; fly objects, follow-up skills, the MP grant and
// team revival); after the last node the skill's addMp is granted, once per cast, and the cast
// ends. A hero's main skill stops world time from its first update until the node after the
// first viewPause node fires or the cast ends; a monster's or a summon's does not.
//
// Formulas see the skill's environment: loopIdx, scene, caster, skill, random, math, skillId,
// skillLevel, skillRealLevel, addPower, curTarget; node conditions also targetsCount,
// teammateCount and enemyCount, target conditions target. Draws, in order per node: the finder's,
// the condition's, the action choice, the summon formulas, the target conditions, then per target
// the hit test, the buff chances, the combo check and the damage, then the follow-up's and the
// revival's.

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "battle/damage_handler.h"
#include "battle/event.h"
#include "battle/formula_env.h"
#include "battle/forward.h"
#include "battle/spine_events/spine_event_cache.h"
#include "battle/unit/finder.h"

namespace battle {

class Skill {
public:
    // The entries of a node row that a trigger reads, taken from the row once (rows stay as
    // they are once the timeline is built).
    struct NodeReads {
        explicit NodeReads(const Value& row);
        Value row;  // the design row itself
        Value targetType, targetArgs, conditions, jump2NextNode, viewPause, action, objScale,
            viewEffect, viewSound, viewSound2, viewShake, objFaceToTarget, objMove, objFlash,
            objSpeState, newObj, castSkill, addMpHere, fuhuoTeammate;
        // The effects on the targets, as in the row; of the damage (a number n is {mode 1,
        // val n}) its mode (0 without a damage), value and force.
        Value damage, damageVal, targetConditions, addBuffs, combo, flyObjId;
        int64_t damageMode = 0;
        bool damageForce = false;
        // What the timeline reads of the row; the action trimmed when it is a text.
        Value runTime, loop;
        std::string actionName;
    };
    // One node of the timeline; the closing node has the event "endani" and no row.
    struct Node {
        int64_t nodeId = 0;
        double time = 0;     // ms on the skill clock
        std::string action;  // the current animation that timed it
        std::string event;   // the event that timed it, "" for a number
        int64_t loopIdx = 1;
        // The row's reads, made with the timeline: the repeats of a row share them, but for the
        // grant (addMpHere), which only the last repeat keeps, and the view pause, which moves
        // to the node after the first that has one. Null for the closing node.
        std::shared_ptr<const NodeReads> reads;
    };
    // The nodes of a skill id for one look (the caster's event-time table), with the skill's
    // length in ms and the events of the animations its rows name. Built once per scene and
    // shared by every unit of that look holding the skill (Scene::skillTimelines); never changed
    // once built.
    struct Timeline {
        std::vector<Node> nodes;
        double time = 0;
        // The animations its rows name that the look's table has, in the order named: the name
        // and the table's own event list (times in seconds). Both point into the loaded
        // event-time tables, which nothing changes while a scene lives.
        std::vector<std::pair<std::string_view, const SpineEventList*>> events;
        // The named animation's list, or null.
        const SpineEventList* eventsOf(std::string_view action) const;
        // The animation was named and fires the event.
        bool hasEvent(std::string_view action, std::string_view event) const;
    };

    // The row is used when given, else the design row is looked up.
    Skill(Scene* scene, ObjectModel* caster, int64_t id, int64_t level, Value skillCfg = Value());
    virtual ~Skill();
    Skill(const Skill&) = delete;
    Skill& operator=(const Skill&) = delete;

    // The skill row itself, shared with the design tables (a skill only reads it), or an empty
    // record.
    static Value getSkillCfg(int64_t id);
    // A skill row exists for the id.
    static bool hasSkillCfg(int64_t id);
    static bool isPassiveSkillType(int64_t skillType) { return skillType == 4; }

    void startSkill(ObjectModel* target);
    // Inline for the usual tick of a cast, which only moves the clock: no node is due yet.
    void update(double dtMs) {
        if (isOver) return;
        const double t = curSkillTime + dtMs;
        if (t < nextNodeTime_) {
            curSkillTime = t;
            return;
        }
        updateNodes(dtMs);
    }
    bool isSkillOver() const { return isOver; }
    // Ends the cast now, once per cast.
    void onSkillEnd();
    // Hook run at the end of every cast.
    virtual void onEnd2() {}

    double getRange() const { return range_; }
    // The attack pause after the skill, ms.
    double getEndInterval() const { return endInterval_; }
    double getDmg2Mp() const { return dmg2Mp_; }
    int64_t getSkillType() const { return skillType; }
    int64_t getSkillDamageType() const { return skillDamageType; }
    bool isTargetingSkill() const;
    // The caster's attack (physical) or magic attack times power, plus level times addPower,
    // plus fixPower; times awakePower for an awakened caster.
    double getSkillDamage() const;
    // {skillDmg, skillId, skillType, dmgType, skillPer, weatherDmgAddPer, dmg2Mp, skillLevel,
    // skillRealLevel}, of the values at the call. The record is shared with the last call's when
    // every value is the same: its readers never change it (a fly object that adds to it copies
    // it first).
    Value getSkillDamageArgs(const Value& percentage = Value()) const;
    // The same record read as a hit reads it; the record itself is made only for a screen.
    damageHandler::DamageInfo getSkillDamageInfo(const Value& percentage = Value()) const;

    // The ms of that occurrence of the event (the first when there are fewer); 0 for a passive
    // skill, an animation the timeline never named or an event it lacks.
    double getActionEventTime(const std::string& action, const std::string& event,
                              int64_t occurrence = 1) const;

    void addBuffsToTarget(ObjectModel& target, const Value& buffList,
                          const Value& extraArgs = Value());
    // The combo check on one target for a combo id or a list of them (skill_combo.cpp): the
    // hit's combo outcome {comboAddPer, isComboDmgCrit, comboIds, calcComboAdd}, or nil when the
    // caster is blinded.
    Value onSkillComboEffect(ObjectModel& target, const Value& comboIds);
    // The follow-ups of the fired combos on that target: the strike on its nearest teammate and
    // the transfer of the node's effects to teammates carrying the needed buff (none without a
    // node row).
    void onSkillComboEffect2Others(ObjectModel& target, const Value& firedIds,
                                   const Value& nodeCfg);
    void createFlyObj(const Value& flyObjIds, ObjectModel* target, const Value& extraArgs,
                      const Value& nodeCfg);
    void onNodeTrigger(size_t nodeIndex);
    void onNodeTriggerTargets(const Value& nodeCfg, finder::Units targets);
    void onNodeTriggerTargets(const NodeReads& node, finder::Units targets);
    void cleanData();
    void setTeammateCount(double n) { teammateCount = n; }
    void setEnemyCount(double n) { enemyCount = n; }
    // The finder's type 2 within the skill's range (400 without one).
    finder::Units getRangeTarget() const;

    Scene* scene;
    Gate* gate;
    ObjectModel* caster;
    int64_t id;
    int64_t level;
    int64_t realLevel = 0;  // level plus the HERO_MAX_SKILL_CLEVEL entry of orderIdx
    Value skillCfg;
    // Read from the row at construction (a skill only reads its row): the getters' values and
    // the grant at the end of a cast.
    double range_ = 0, endInterval_ = 0, dmg2Mp_ = 0, addMp_ = 0;
    int64_t skillType = 0;
    int64_t skillDamageType = 1;
    std::optional<int64_t> orderIdx;  // 1 to 4; 5 reads as 1
    bool isPassiveSkill = false;
    double costMp = 1000;
    FormulaEnv env;
    struct Powers {
        double power = 1;
        double addPower = 0;
        double fixPower = 0;
        double awakePower = 1;
    } skillPowerTb;
    // The timeline, made at its first use (a skill that is never cast or fired builds none).
    const std::shared_ptr<const Timeline>& getTimeline() const {
        if (!timeline) timeline = sharedTimeline();
        return timeline;
    }

    // The cast.
    size_t curNodeOrderIdx = 1;  // the next node to fire, from 1
    double curSkillTime = 0;
    bool isStart = false;
    bool isOver = true;
    bool mainSkillPauseStarted = false;
    bool addMpOver = false;
    // The targets of each node at its last firing, by node id, in the order first fired.
    std::vector<std::pair<int64_t, finder::Units>> allNodeTargets;
    // A node's entry there, made empty at the first use.
    finder::Units& targetsOfNode(int64_t nodeId);
    std::vector<BuffModel*> delBuffOnEndTb;
    std::optional<double> curChangeScale;
    ObjectModel* defCurTarget = nullptr;
    std::optional<double> teammateCount;
    std::optional<double> enemyCount;

protected:
    // The cells of a skill row that the constructor and a halo read, taken in one walk over the
    // row.
    struct RowCells;

private:
    // update's other ticks: the start, the nodes due and the end.
    void updateNodes(double dtMs);
    void initSkillPowers(const RowCells& cells);
    void readRowValues(const RowCells& cells);
    // The scene's timeline for this skill and look, built on first use.
    std::shared_ptr<const Timeline> sharedTimeline() const;
    std::shared_ptr<const Timeline> buildTimeline() const;
    finder::Units nodeTargets(size_t nodeIndex, const NodeReads& reads);
    void addMp();
    // The node's follow-up skill; true when the firing ends here.
    bool castFollowUp(const Value& castSkill);
    void reviveTeammates(const Value& revival);
    void makeSummons(const Value& nodeCfg);

    Ref<ScriptObject> script_;                         // the skill as formulas see it
    mutable std::shared_ptr<const Timeline> timeline;  // getTimeline's, null before
    // The time of the next node once the cast has started, else minus infinity: a tick before it
    // only moves the clock. Minus infinity while updateNodes runs, set again as it returns.
    double nextNodeTime_ = -std::numeric_limits<double>::infinity();
    void noteNextNode();

    // The last damage record and the values it was made of.
    struct DamageArgs {
        Value record;
        double skillDmg = 0;
        Value percentage;
        double dmg2Mp = 0;
        int64_t skillType = 0, dmgType = 0, level = 0, realLevel = 0;
    };
    mutable DamageArgs lastDamageArgs_;

protected:
    // A skill without powers or nodes, at level 1, on the given row; its environment holds
    // scene, caster, skill, random, math and skillId.
    struct Bare {};
    Skill(Bare, Scene* scene, ObjectModel* caster, int64_t id, Value skillCfg);
};

class PSkill : public Skill {
public:
    // Registers the trigger of the row's pSkillType on the event bus, or joins the owner's halos
    // for 9999; a row without one only runs when fired. A passive made on the spot leaves the
    // bus after its first trigger, so repeated follow-ups do not grow the listener lists.
    PSkill(Scene* scene, ObjectModel* owner, int64_t id, int64_t level, bool madeOnSpot = false);
    // A passive of a skill row made on the spot and kept by the owner; a row without a
    // pSkillType fires at once. With leavesAfterTrigger it is madeOnSpot. Null without a row.
    static PSkill* makeOnSpot(Scene* scene, ObjectModel* owner, int64_t id, int64_t level,
                              bool leavesAfterTrigger);

    // Runs the passive skill now: a timeline whose nodes all lie at 0 fires them at once and
    // ends; a longer one is queued on the owner (its own passive of this id, when it holds one).
    // A passive fired at once from within another counts one nested trigger deeper.
    void onTriggerPSkill();
    // Adds the halo's value to each receiver once per owner and skill.
    void onHaloEffect();
    // level x addPower + fixPower.
    double getPSkillAddVal() const;

    std::optional<BEventType> pSkillType;
    int64_t eventIdx = 0;  // the bus registration, 0 for none
    bool madeOnSpot;

protected:
    // A copy of pSkillEventArgs with prob; for objAttrChange its val evaluated (absent: 0).
    Value eventArgsWith(const Value& prob);
    PSkill(Bare, Scene* scene, ObjectModel* owner, int64_t id, Value skillCfg)
        : Skill(Bare{}, scene, owner, id, std::move(skillCfg)), madeOnSpot(false) {}

private:
    void registerTrigger();
    // The key of this halo's records on its receivers ("caster:<id>__pSkillId:<id>"), made again
    // only when the caster's id differs from the one it was made for.
    const Value& haloKey();

    Value haloKey_;
    std::optional<UnitId> haloKeyCaster_;
    // onHaloEffect's reading of the row (whom it reaches, the attributes, the value), at its first
    // pass.
    struct HaloReads {
        int64_t effectTarget = 1;
        std::vector<std::string> names;
        double value = 0;
    };
    std::optional<HaloReads> haloReads_;
};

// A scene's built skill timelines by skill id, the caster's look and whether the skill is
// passive (a passive skill reads every event time as 0).
struct SkillTimelines {
    std::map<std::tuple<int64_t, std::string, bool>, std::shared_ptr<const Skill::Timeline>> built;
    // The HERO_MAX_SKILL_CLEVEL setting, read at the scene's first skill with an order.
    std::optional<Value> maxSkillLevels;
    // The skill_node table, looked up at the scene's first timeline.
    std::optional<Value> nodeRows;
};

}  // namespace battle
