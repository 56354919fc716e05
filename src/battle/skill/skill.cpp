/*
 * Turns a skill's config row and its node rows into a timeline of timed steps, and plays it. A
 * cast resets its state, then each update adds to a clock and fires the nodes whose time has come;
 * a fired node picks targets, tests conditions, then damages, heals, buffs, summons or starts a
 * further skill through the caster and the scene. Built timelines are shared within a scene and
 * stay unchanged, so what belongs to one cast is held by the skill itself. Passive skills reuse
 * the same nodes but start from an event or at once, and halos skip the nodes and add attributes
 * to units instead.
 */
#include "battle/skill/skill.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/log.h"
#include "base/script_object.h"
#include "battle/battle_config.h"
#include "battle/buff/add_buffs.h"
#include "battle/buff/buff_model.h"
#include "battle/damage_handler.h"
#include "battle/gate/gate.h"
#include "battle/nesting.h"
#include "battle/scene.h"
#include "battle/skill/fly_obj.h"
#include "battle/spine_events/spine_event_cache.h"
#include "battle/unit/object_model.h"
#include "config/tsv.h"
#include "def/game_def.h"

namespace battle {

namespace {

// A skill's node rows sit at consecutive keys from its own id, and this bounds the scan: skill
// 1001 reads at most the rows 1001 to 1100.
constexpr int64_t kMaxNodeRows = 100;
constexpr double kDefaultRange = 150;
// Used by getRangeTarget when the row has no range, while range_ falls back to kDefaultRange for
// the same empty cell: 400 against 150.
constexpr double kRangeTargetDistance = 400;
constexpr int64_t kTeamRebornSkillId = 5000000;

// The pSkillType that makes a passive a halo, which registers no event. The target type 9999 in
// nodeTargets is a separate use of the same number.
constexpr int64_t kHaloType = 9999;

// The names a cast sets in its environment, interned once at start-up (the interner is made at
// its first use), so a name is an array read without a guard.
enum class CastName { curTarget, target, loopIdx, targetsCount, teammateCount, enemyCount };
// The order must follow CastName, since castName() indexes this array by the enumerator's value; a
// new name goes at the same place in both.
const Symbol kCastNames[] = {Symbol("curTarget"),    Symbol("target"),        Symbol("loopIdx"),
                             Symbol("targetsCount"), Symbol("teammateCount"), Symbol("enemyCount")};
inline const Symbol& castName(CastName which) {
    return kCastNames[static_cast<size_t>(which)];
}

// Makes the scene's store on first demand, so callers need no set-up step.
SkillTimelines& timelinesOf(Scene& scene) {
    if (!scene.skillTimelines) scene.skillTimelines = std::make_unique<SkillTimelines>();
    return *scene.skillTimelines;
}

// What read() gives, read once per scene into its slot of the scene's timelines (every time
// without a scene).
template <class Read>
Value keptInScene(Scene* scene, std::optional<Value> SkillTimelines::*slot, Read&& read) {
    if (!scene) return read();
    std::optional<Value>& kept = timelinesOf(*scene).*slot;
    // The optional is filled even when read() gives nil, so a lookup that found nothing is not
    // repeated in this scene.
    if (!kept) kept = read();
    return *kept;
}

// The setting of the added levels by skill order.
Value maxSkillLevels(Scene* scene) {
    return keptInScene(scene, &SkillTimelines::maxSkillLevels,
                       [] { return config::setting("HERO_MAX_SKILL_CLEVEL"); });
}

// The skill_node table.
Value skillNodeRows(Scene* scene) {
    return keptInScene(scene, &SkillTimelines::nodeRows, [] { return tsv::data("skill_node"); });
}

// The result is a view into s, so the text must outlive it; blank text gives an empty view. For "
// atk " b is 1 and e is 3, which gives the three letters from index 1.
std::string_view trimmed(std::string_view s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The skill as formulas see it: a few read-only fields. It refers to the skill only while the
// skill lives.
class SkillScript final : public ScriptObject {
public:
    explicit SkillScript(const Skill* skill) : skill_(skill) {}
    // Called by the skill's destructor. A formula environment may still hold a reference to this
    // object then, and the null pointer makes each later field read give an empty value.
    void detach() { skill_ = nullptr; }
    std::string_view typeName() const override { return "Skill"; }
    const ScriptClass* scriptClass() const override {
        // One class object, built at the first call, serves every instance. Its fields go through
        // get(), so they keep working on a detached object.
        static const Ref<ScriptClassOf<SkillScript>> cls = [] {
            auto c = makeRef<ScriptClassOf<SkillScript>>("Skill");
            c->field("id", [](const SkillScript& s) { return s.get(&Skill::id); })
                .field("level", [](const SkillScript& s) { return s.get(&Skill::level); })
                .field("realLevel", [](const SkillScript& s) { return s.get(&Skill::realLevel); })
                .field("skillType", [](const SkillScript& s) { return s.get(&Skill::skillType); })
                .field("skillDamageType",
                       [](const SkillScript& s) { return s.get(&Skill::skillDamageType); })
                .field("isPassiveSkill",
                       [](const SkillScript& s) { return s.get(&Skill::isPassiveSkill); })
                .field("curSkillTime",
                       [](const SkillScript& s) { return s.get(&Skill::curSkillTime); });
            return c;
        }();
        return cls.get();
    }

private:
    template <class T>
    Value get(T Skill::*field) const {
        return skill_ ? Value(skill_->*field) : Value();
    }

    const Skill* skill_;
};

}  // namespace

// A missing row gives a new empty table, so callers can read cells without a test and get their
// defaults; hasSkillCfg is the way to tell a missing row from an empty one.
Value Skill::getSkillCfg(int64_t id) {
    Value row = tsv::dataRow("skill", Value(id));
    return row.isTable() ? row : makeTable();
}

bool Skill::hasSkillCfg(int64_t id) {
    return tsv::dataRow("skill", Value(id)).isTable();
}

// The cells that set-up and halos need, gathered in one walk over the row. A key the row lacks
// leaves its member nil, so the default given at the point of reading applies.
struct Skill::RowCells {
    explicit RowCells(const Value& row) {
        const Table* t = row.tablePtr();
        if (!t) return;
        t->forEach([this](const Value& key, const Value& v) {
            if (!key.isString()) return;
            if (Value RowCells::*member = cellOf(key.asString())) this->*member = v;
        });
    }
    // The member a row key fills, or null: by the key's length and a letter that tells the keys
    // of that length apart, then one compare of the whole text (a row has many other keys).
    static Value RowCells::*cellOf(std::string_view key) {
        using Member = Value RowCells::*;
        auto is = [key](std::string_view name, Member member) -> Member {
            return key == name ? member : nullptr;
        };
        // A new key needs a member and a case under its exact length, with a first letter that no
        // other key of that length has. "addMp" is found under 5 and 'a', "addPower" under 8 and
        // 'a'.
        switch (key.size()) {
            case 5:
                switch (key[0]) {
                    case 'p':
                        return is("power", &RowCells::power);
                    case 'r':
                        return is("range", &RowCells::range);
                    case 'a':
                        return is("addMp", &RowCells::addMp);
                    default:
                        return nullptr;
                }
            case 6:
                return is("dmg2Mp", &RowCells::dmg2Mp);
            case 8:
                switch (key[0]) {
                    case 'o':
                        return is("orderIdx", &RowCells::orderIdx);
                    case 'a':
                        return is("addPower", &RowCells::addPower);
                    case 'f':
                        return is("fixPower", &RowCells::fixPower);
                    case 'i':
                        return is("interval", &RowCells::interval);
                    default:
                        return nullptr;
                }
            case 9:
                return is("skillType", &RowCells::skillType);
            case 10:
                return is("awakePower", &RowCells::awakePower);
            case 15:
                return is("skillDamageType", &RowCells::skillDamageType);
            case 16:
                return is("pSkillEffectArgs", &RowCells::pSkillEffectArgs);
            case 18:
                return is("pSkillEffectTarget", &RowCells::pSkillEffectTarget);
            default:
                return nullptr;
        }
    }
    Value skillType, skillDamageType, orderIdx, addPower, awakePower, fixPower, power, range,
        interval, dmg2Mp, addMp;
    Value pSkillEffectTarget, pSkillEffectArgs;  // a halo's
};

// Uses the given row when it is a table, else looks the row up by id.
Skill::Skill(Scene* ownScene, ObjectModel* owner, int64_t skillId, int64_t skillLevel, Value cfg)
    : scene(ownScene),
      gate(ownScene ? ownScene->gate.get() : nullptr),
      caster(owner),
      id(skillId),
      level(skillLevel),
      skillCfg(cfg.isTable() ? std::move(cfg) : getSkillCfg(skillId)),
      env(ownScene, owner) {
    const RowCells cells(skillCfg);
    skillType = cells.skillType.toInt(0);
    skillDamageType = cells.skillDamageType.toInt(1);
    // Must be known before the timeline is asked for: it is part of the shared timeline's key, and
    // it makes the event times 0.
    isPassiveSkill = isPassiveSkillType(skillType);
    // Order 5 takes the added levels of order 1. An order that is missing or not a whole number
    // leaves orderIdx unset, and realLevel then equals level.
    if (const Value& o = cells.orderIdx; o.isIntegral()) orderIdx = o.asInt() == 5 ? 1 : o.asInt();
    realLevel = level;
    // With level 3 and a setting of 2 for this order, realLevel is 5 while level stays 3;
    // getSkillDamage multiplies by level, not by this sum.
    if (orderIdx) realLevel += maxSkillLevels(scene).get(*orderIdx).toInt(0);
    readRowValues(cells);

    script_ = makeRef<SkillScript>(this);
    static const Symbol kSkill("skill"), kSkillId("skillId"), kSkillLevel("skillLevel"),
        kSkillRealLevel("skillRealLevel");
    env.reserve(8);  // these, addPower and the names a cast sets
    // Formulas evaluated before a node has fired read a loopIdx of 1.
    env.set(castName(CastName::loopIdx), 1);
    env.set(kSkill, Value::object(Ref<RefCounted>(script_.get())));
    env.set(kSkillId, id);
    env.set(kSkillLevel, level);
    env.set(kSkillRealLevel, realLevel);
    // Comes last because the power cells may be formulas that read the names set above.
    initSkillPowers(cells);
}

// Makes a skill without nodes: the timeline is set at once to a shared empty one, so no node rows
// are looked up. The level is 1, a missing row is not looked up by id, and the type and power
// cells are not read.
Skill::Skill(Bare, Scene* ownScene, ObjectModel* owner, int64_t skillId, Value cfg)
    : scene(ownScene),
      gate(ownScene ? ownScene->gate.get() : nullptr),
      caster(owner),
      id(skillId),
      level(1),
      skillCfg(cfg.isTable() ? std::move(cfg) : makeTable()),
      env(ownScene, owner) {
    static const std::shared_ptr<const Timeline> kNoNodes = std::make_shared<Timeline>();
    timeline = kNoNodes;
    readRowValues(RowCells(skillCfg));
    script_ = makeRef<SkillScript>(this);
    env.set("skill", Value::object(Ref<RefCounted>(script_.get())));
    env.set("skillId", id);
}

Skill::~Skill() {
    // The script object is reference counted and may outlive the skill, so its pointer back must
    // be cut here.
    static_cast<SkillScript*>(script_.get())->detach();
}

void Skill::readRowValues(const RowCells& cells) {
    range_ = cells.range.toNumber(kDefaultRange);
    // Kept a thousand times larger than the cell: 1.5 becomes 1500.
    endInterval_ = cells.interval.toNumber(0) * 1000;
    dmg2Mp_ = cells.dmg2Mp.toNumber(0);
    addMp_ = cells.addMp.toNumber(0);
}

// A power cell may be a number or a formula string; a string is evaluated once, here, with the
// environment as the constructor has filled it. Factors default to 1 and added amounts to 0, so
// empty cells leave the caster's plain attack as the damage.
void Skill::initSkillPowers(const RowCells& cells) {
    auto coefficient = [&](const Value& v, double def) {
        if (v.isString()) return getFormulaVal(v, env).toNumber(def);
        return v.toNumber(def);
    };
    skillPowerTb.addPower = coefficient(cells.addPower, 0);
    skillPowerTb.awakePower = coefficient(cells.awakePower, 1);
    skillPowerTb.fixPower = coefficient(cells.fixPower, 0);
    skillPowerTb.power = coefficient(cells.power, 1);
    static const Symbol kAddPower("addPower");
    // Set after the four cells are read, so node formulas can use this entry but the power
    // formulas above were evaluated without it.
    env.set(kAddPower, skillPowerTb.addPower);
}

// --- The timeline --------------------------------------------------------------------------------

namespace {

// The ms of the occurrence-th event of that name (the first when there are fewer).
double eventTime(const Skill::Timeline& timeline, bool passive, std::string_view action,
                 std::string_view event, int64_t occurrence) {
    // Passives take no time from animations: an event name in their rows counts as 0, which lets a
    // passive end up with a total time of 0 and fire at once.
    if (passive) return 0;
    const SpineEventList* list = timeline.eventsOf(action);
    if (!list) return 0;
    const SpineEvent* first = nullptr;
    int64_t seen = 0;
    for (const SpineEvent& e : *list) {
        if (e.name != event) continue;
        // Event times are scaled by 1000 to the clock's milliseconds. With "hit" at 0.2 and 0.5,
        // occurrence 2 gives 500; occurrence 3 does not exist and gives the first, 200.
        if (++seen == occurrence) return e.time * 1000;
        if (!first) first = &e;
    }
    return first ? first->time * 1000 : 0;
}

// Notes the animation's events of the look's table, once per animation; an animation the table
// lacks is left out (it reads as one without events).
void noteEvents(Skill::Timeline& timeline, const ObjectModel* caster, std::string_view action) {
    if (!caster || timeline.eventsOf(action)) return;
    const SpineEventTable* table = spineEventCache().table(caster->identity.aniName);
    if (!table) return;
    // The timeline keeps a pointer to the list in the cache's table, not a copy, so that table
    // must stay in place as long as a timeline made from it is in use.
    if (auto at = table->find(action); at != table->end())
        timeline.events.emplace_back(at->first, &at->second);
}

}  // namespace

// Null means that no events were noted for the animation; a list without a given event is a
// different case, which callers test for themselves.
const SpineEventList* Skill::Timeline::eventsOf(std::string_view action) const {
    for (const auto& [name, list] : events)
        if (name == action) return list;
    return nullptr;
}

bool Skill::Timeline::hasEvent(std::string_view action, std::string_view event) const {
    const SpineEventList* list = eventsOf(action);
    return list && std::any_of(list->begin(), list->end(),
                               [&](const SpineEvent& e) { return e.name == event; });
}

// Knows just the animations that the node rows name, as those are the ones noted while the
// timeline was built; another animation gives 0.
double Skill::getActionEventTime(const std::string& action, const std::string& event,
                                 int64_t occurrence) const {
    return eventTime(*getTimeline(), isPassiveSkill, action, event, occurrence);
}

// The key holds what a build depends on besides the node table: the id, the caster's look and the
// passive flag. The skill level is not in it, so nothing that depends on the level may be stored
// in a node.
std::shared_ptr<const Skill::Timeline> Skill::sharedTimeline() const {
    if (!scene) return buildTimeline();
    std::shared_ptr<const Timeline>& slot =
        timelinesOf(*scene).built[{id, caster ? caster->identity.aniName : "", isPassiveSkill}];
    // The slot reference outlives the build call because buildTimeline adds no entry to this map;
    // a build that asked for another shared timeline could break that.
    if (!slot) slot = buildTimeline();
    return slot;
}

// Walks the node rows and gives each repeat of a row its time. Example: the first row has action
// "atk" and runTime 0, the second has runTime "hit", with "hit" at 0.3 and "endani" at 0.8. The
// nodes land at 0 and 300, then an end node is added at 800, which becomes the timeline's total
// time.
std::shared_ptr<const Skill::Timeline> Skill::buildTimeline() const {
    auto built = std::make_shared<Timeline>();
    std::vector<Node>& allNodes = built->nodes;
    allNodes.reserve(8);  // room for most skills' nodes without growing
    auto timeOf = [&](std::string_view action, std::string_view event, int64_t occurrence) {
        return eventTime(*built, isPassiveSkill, action, event, occurrence);
    };
    std::string current;
    double start = 0, last = 0;  // B and T: the current animation's start, the last node's time
    // Starts one below the id so that a skill without rows gives its added end node the key id.
    int64_t lastKey = id - 1;
    const Value nodeRows = skillNodeRows(scene);  // looked up once for all the rows
    for (int64_t key = id; key < id + kMaxNodeRows; ++key) {
        const Value row = nodeRows.get(key);
        // The first missing key ends the skill, so a gap in the rows cuts off those after it.
        if (!row.isTable()) break;
        lastKey = key;
        const auto reads = std::make_shared<const NodeReads>(row);
        // With a list of actions the first one is used for timing, while onNodeTrigger draws the
        // one that is played.
        const Value action = reads->action.isTable() ? reads->action.get(1) : reads->action;
        const Value& runTime = reads->runTime;
        // A new animation starts just on rows with a numeric runTime and an action name. A row
        // timed by an event name keeps the current animation, so its event is looked up there.
        if (runTime.isNumber() && action.isString()) {
            // runTime 1 starts at the previous animation's end, read before it is replaced.
            if (runTime.asNumber() == 0) {
                // runTime 0 starts the animation at the time of the node placed last, not at 0.
                start = last;
            } else if (runTime.asNumber() == 1) {
                start += timeOf(current, "endani", 1);
            }
            if (const std::string_view name = trimmed(action.asString()); !name.empty())
                current = name;
            noteEvents(*built, caster, current);
        }

        // The row's loop entries in their order, else one entry 0.
        const Table* loop = reads->loop.tablePtr();
        // A loop that is no table, or has no list entries, still gives one node.
        const size_t listed = loop ? loop->length() : 0;
        const size_t repeats = listed ? listed : 1;
        std::shared_ptr<const NodeReads> notGranting;  // the reads of the repeats before the last
        double offset = 0;
        // Places the k-th repeat. A text entry names its own event; a number is added to offset,
        // which adds up over the repeats. An event's k-th occurrence serves the k-th repeat:
        // runTime "hit" with hits at 0.2, 0.4 and 0.6 and the loop 0, 0, 0 gives the times 200,
        // 400 and 600.
        auto placeRepeat = [&](size_t k, const Value& entry) {
            const Value source = entry.isString() ? entry : (runTime.isNil() ? Value(0) : runTime);
            if (entry.isNumber()) offset += entry.asNumber();
            std::string event;
            double base = start;
            if (source.isString()) {
                event = source.asString();
                base += timeOf(current, event, static_cast<int64_t>(k));
            } else {
                // A numeric runTime also counts as milliseconds after start, even where it chose
                // the start above: a start of 800 with runTime 1 gives 801.
                base += source.toNumber(0);
            }
            // updateNodes walks the nodes in list order and stops at the first one not yet due, so
            // a base earlier than the node before is raised to that node's time: last 500 and base
            // 300 give 500.
            if (base < last) {
                logf(LogLevel::Error, "",
                     " [skill] [error]: skill node runTime error, skillId={}, nodeId={}, event={}",
                     id, key, event);
                base = last;
            }
            last = base + offset;
            std::shared_ptr<const NodeReads> nodeReads = reads;
            // MP is to be granted at the last repeat. addMp works once per cast, so leaving the
            // cell in the earlier repeats would grant it at the first one.
            if (k != repeats && !reads->addMpHere.isNil()) {
                if (!notGranting) {
                    // Copied because the last repeat shares the original reads; one copy serves
                    // all the earlier repeats.
                    auto copy = std::make_shared<NodeReads>(*reads);
                    copy->addMpHere = Value();
                    notGranting = std::move(copy);
                }
                nodeReads = notGranting;
            }
            allNodes.push_back(
                {key, last, current, event, static_cast<int64_t>(k), std::move(nodeReads)});
        };
        if (listed)
            loop->forEachIndex(
                [&](int64_t k, const Value& entry) { placeRepeat(static_cast<size_t>(k), entry); });
        else
            placeRepeat(1, Value(0));
    }
    // Keeps an active skill running until its animation ends, even when its last effect comes
    // earlier. The added node has no reads, so firing it does nothing but let the node list run
    // out.
    if (!isPassiveSkill && (allNodes.empty() || allNodes.back().event != "endani")) {
        const double end = start + timeOf(current, "endani", 1);
        if (last < end) {
            allNodes.push_back({lastKey + 1, end, current, "endani", 1, nullptr});
            last = end;
        } else if (end < last) {
            logf(LogLevel::Warn, "", " [skill] [warning]: nodeTime > aniTime, check it!!!");
        }
    }
    // onTriggerPSkill tests this total against 0 to choose between firing at once and running on
    // the clock.
    built->time = last;
    // A node's reads with another view pause, copied: repeats of a row share theirs.
    auto withPause = [](std::shared_ptr<const NodeReads>& reads, const Value& pause) {
        auto copy = std::make_shared<NodeReads>(*reads);
        copy->viewPause = pause;
        reads = std::move(copy);
    };
    // Moves the first view pause one node later, so the world resumes when the next node fires. If
    // the next node has no reads, or there is none, the pause is dropped and onSkillEnd does the
    // resuming. Later nodes with a view pause keep theirs.
    for (size_t i = 0; i < allNodes.size(); ++i) {
        if (!allNodes[i].reads || allNodes[i].reads->viewPause.isNil()) continue;
        const Value pause = allNodes[i].reads->viewPause;
        withPause(allNodes[i].reads, Value());
        if (i + 1 < allNodes.size() && allNodes[i + 1].reads)
            withPause(allNodes[i + 1].reads, pause);
        break;
    }
    return built;
}

// --- The cast ------------------------------------------------------------------------------------

void Skill::cleanData() {
    curSkillTime = 0;
    // Counts from 1, so the node itself is at this index minus one.
    curNodeOrderIdx = 1;
    isStart = false;
    nextNodeTime_ = -std::numeric_limits<double>::infinity();
    isOver = false;
    mainSkillPauseStarted = false;
    addMpOver = false;
    delBuffOnEndTb.clear();
    curChangeScale.reset();
    teammateCount.reset();
    enemyCount.reset();
    env.setUnit(castName(CastName::curTarget), nullptr);
}

// Fires nothing yet; the first updateNodes call marks the start. The target is set after
// cleanData, which clears curTarget, and a type 1 skill pays its MP here as a negative gain.
void Skill::startSkill(ObjectModel* target) {
    cleanData();
    defCurTarget = target;
    env.setUnit(castName(CastName::curTarget), target);
    if (skillType == 1 && caster) caster->resumeMp(-costMp);
}

// Notes when the next node is due. Minus infinity stands for no such time (no timeline, not
// started, or no nodes left), and since each clock value lies above it, it cannot make a due
// update look early.
void Skill::noteNextNode() {
    constexpr double kNone = -std::numeric_limits<double>::infinity();
    if (!timeline) {
        nextNodeTime_ = kNone;
        return;
    }
    const std::vector<Node>& nodes = timeline->nodes;
    nextNodeTime_ =
        isStart && curNodeOrderIdx <= nodes.size() ? nodes[curNodeOrderIdx - 1].time : kNone;
}

void Skill::updateNodes(double dtMs) {
    // Whatever a node does, a nested update comes here, and the next tick's test is made anew.
    nextNodeTime_ = -std::numeric_limits<double>::infinity();
    // The destructor refreshes the noted time on every way out, including the early return when a
    // node has ended the skill.
    struct Note {
        Skill& skill;
        ~Note() { skill.noteNextNode(); }
    } note{*this};
    if (!isStart) {
        isStart = true;
        if (skillType == 1 && caster && !caster->identity.isMonster &&
            !caster->identity.isSummonObj) {
            // Marks that this cast stopped the world. Whoever resumes it clears the mark, so the
            // resume is done once, either by a view pause node or by onSkillEnd.
            mainSkillPauseStarted = true;
            scene->setTheWorldTimeStop(caster->id);
            if (caster->identity.faction == 1)
                scene->vproxy.notify("skillinfo", "onMainSkillMPUsedAni", caster->id);
        }
        if ((skillType == 1 || skillType == 2) && caster)
            caster->body.vproxy.call("playSkillStartEffect", skillType);
    }
    // Added before the test, so nodes at time 0 fire in the first update, even one with a step of
    // 0.
    curSkillTime += dtMs;
    const std::vector<Node>& allNodes = getTimeline()->nodes;
    // A long step fires several nodes in order: a first step of 100 reaches nodes at 0, 40 and 90
    // in one call. The clock is read anew on each round because a node may move it.
    while (curNodeOrderIdx <= allNodes.size() &&
           curSkillTime >= allNodes[curNodeOrderIdx - 1].time) {
        // Moved on before firing, so a nested update caused by the node does not fire the same
        // node again.
        const size_t index = curNodeOrderIdx++;
        onNodeTrigger(index);
        // A follow-up skill may have ended this one inside the node; going on would fire nodes and
        // grant MP for a finished cast.
        if (isOver) return;
    }
    if (curNodeOrderIdx > allNodes.size()) {
        // Does nothing if a node with addMpHere has granted the MP already.
        addMp();
        onSkillEnd();
    }
}

void Skill::onSkillEnd() {
    // Set before anything else is undone, so a second call, also one caused by ending a buff
    // below, returns at once until cleanData clears it.
    if (isOver) return;
    isOver = true;
    // The list holds plain pointers that this skill does not own, so the noted buffs must still
    // exist here, even those that are over by now.
    for (BuffModel* buff : delBuffOnEndTb)
        if (!buff->isOver()) buff->over();
    delBuffOnEndTb.clear();
    // changeScale works by difference, so the opposite amount takes it back: a change of 0.2 is
    // undone with -0.2.
    if (curChangeScale && caster) caster->changeScale(-*curChangeScale);
    curChangeScale.reset();
    env.setUnit(castName(CastName::curTarget), nullptr);
    if (mainSkillPauseStarted) {
        mainSkillPauseStarted = false;
        scene->setTheWorldTimeResume();
    }
    onEnd2();
}

void Skill::addMp() {
    if (!caster || addMpOver) return;
    addMpOver = true;
    if (addMp_ > 0) caster->resumeMp(addMp_, game::BATTLE_UI_SHOW.skillAddMp);
}

// --- Firing a node -------------------------------------------------------------------------------

finder::Units Skill::nodeTargets(size_t index, const NodeReads& reads) {
    const std::vector<Node>& allNodes = getTimeline()->nodes;
    const Value& typeValue = reads.targetType;
    const Value& args = reads.targetArgs;
    if (typeValue.isNil() || !caster) return {};
    const finder::Caster from = finder::casterOf(*caster);
    switch (const int64_t type = typeValue.toInt(0)) {
        case 0:
            // Prefers the target the cast began with; if it is missing or dead, the finder's type
            // 2 search takes over.
            if (defCurTarget && !defCurTarget->isAlreadyDead()) return {defCurTarget};
            return finder::getTargets(from, 2);
        case 9998:
            return caster->fight.curAttackTarget ? finder::Units{caster->fight.curAttackTarget}
                                                 : finder::Units{};
        // Starts from the targets an earlier node noted: the node named by nodeId, else the one
        // just before in firing order. For index 3 that is allNodes[1], which may be an earlier
        // repeat of the same row.
        case 9999: {
            int64_t source = 0;
            if (!args.get("nodeId").isNil()) {
                source = args.getInt("nodeId");
            } else if (index >= 2) {
                source = allNodes[index - 2].nodeId;
            }
            return finder::getTargets(from, type, args, &targetsOfNode(source));
        }
        default:
            return finder::getTargets(from, type, args);
    }
}

namespace {

// The member of a node's reads that a row key fills, or null: by the key's length and a letter
// that tells the keys of that length apart, then one compare of the whole text.
Value Skill::NodeReads::*readsMember(std::string_view key) {
    using R = Skill::NodeReads;
    using Member = Value R::*;
    auto is = [key](std::string_view name, Member member) -> Member {
        return key == name ? member : nullptr;
    };
    switch (key.size()) {
        case 4:
            return is("loop", &R::loop);
        case 5:
            return is("combo", &R::combo);
        case 6:
            switch (key[0]) {
                case 'a':
                    return is("action", &R::action);
                case 'n':
                    return is("newObj", &R::newObj);
                case 'd':
                    return is("damage", &R::damage);
                default:
                    return nullptr;
            }
        case 7:
            switch (key[0]) {
                case 'o':
                    return is("objMove", &R::objMove);
                case 'r':
                    return is("runTime", &R::runTime);
                default:
                    return nullptr;
            }
        case 8:
            // Some of these keys share their first three letters, so the fourth is the first that
            // tells them all apart.
            switch (key[3]) {
                case 'S':
                    return is("objScale", &R::objScale);
                case 'F':
                    return is("objFlash", &R::objFlash);
                case 'B':
                    return is("addBuffs", &R::addBuffs);
                case 'O':
                    return is("flyObjId", &R::flyObjId);
                default:
                    return nullptr;
            }
        case 9:
            // The three view keys agree up to the fifth letter's "S" or "P", so the sixth letter
            // is tested; a new key of nine letters must differ from the others there.
            switch (key[5]) {
                case 'a':
                    return is("viewPause", &R::viewPause);
                case 'o':
                    return is("viewSound", &R::viewSound);
                case 'h':
                    return is("viewShake", &R::viewShake);
                case 'k':
                    return is("castSkill", &R::castSkill);
                case 'H':
                    return is("addMpHere", &R::addMpHere);
                default:
                    return nullptr;
            }
        case 10:
            switch (key[6]) {
                case 'T':
                    return is("targetType", &R::targetType);
                case 'A':
                    return is("targetArgs", &R::targetArgs);
                case 'i':
                    return is("conditions", &R::conditions);
                case 'f':
                    return is("viewEffect", &R::viewEffect);
                case 'u':
                    return is("viewSound2", &R::viewSound2);
                default:
                    return nullptr;
            }
        case 11:
            return is("objSpeState", &R::objSpeState);
        case 13:
            switch (key[0]) {
                case 'j':
                    return is("jump2NextNode", &R::jump2NextNode);
                case 'f':
                    return is("fuhuoTeammate", &R::fuhuoTeammate);
                default:
                    return nullptr;
            }
        case 15:
            return is("objFaceToTarget", &R::objFaceToTarget);
        case 16:
            return is("targetConditions", &R::targetConditions);
        default:
            return nullptr;
    }
}

}  // namespace

// Finds or adds the entry of a node. Repeats of a row share its id and so one entry, which holds
// the targets of the latest repeat. The reference is good only until an added entry makes the list
// grow.
finder::Units& Skill::targetsOfNode(int64_t nodeId) {
    for (auto& [id, units] : allNodeTargets)
        if (id == nodeId) return units;
    // Room for an entry per node at the first, so the list does not grow node by node.
    if (allNodeTargets.empty()) allNodeTargets.reserve(getTimeline()->nodes.size());
    return allNodeTargets.emplace_back(nodeId, finder::Units{}).second;
}

// Sorts a row's cells into members once, so that firing the node needs no lookups by name. With a
// list of actions actionName stays empty, which tells onNodeTrigger to draw one.
Skill::NodeReads::NodeReads(const Value& nodeRow) : row(nodeRow) {
    // The members by their key, read in one walk over the row.
    if (const Table* t = row.tablePtr())
        t->forEach([this](const Value& key, const Value& v) {
            if (!key.isString()) return;
            if (Value NodeReads::*member = readsMember(key.asString())) this->*member = v;
        });
    if (action.isString()) actionName = trimmed(action.asString());
    // A plain number is a damage share: 1.2 gives mode 1 with value 1.2. A table such as val 0.5
    // with mode 2 heals instead; any other mode counts as 1.
    if (damage.isNumber()) {
        damageVal = damage;
        damageMode = 1;
    } else if (damage.isTable()) {
        static const Value kVal("val"), kMode("mode"), kForce("force");
        damageVal = damage.get(kVal);
        damageMode = damage.get(kMode) == Value(2) ? 2 : 1;
        damageForce = damage.get(kForce).truthy();
    }
}

// Carries out one node; index counts from 1. The order matters: targets are noted first,
// conditions may stop the rest, and a follow-up skill comes after the effects because it can end
// this skill.
void Skill::onNodeTrigger(size_t index) {
    const std::vector<Node>& allNodes = getTimeline()->nodes;  // never changed once built
    const Node& node = allNodes[index - 1];
    if (!node.reads || !caster) return;
    const NodeReads& r = *node.reads;
    const Value& row = r.row;
    env.set(castName(CastName::loopIdx), node.loopIdx);

    finder::Units targets;
    if (!r.targetType.isNil() || !r.targetArgs.isNil()) targets = nodeTargets(index, r);
    // Noted before the conditions are tested, so a later node can still build on these targets
    // when this node's conditions fail.
    targetsOfNode(node.nodeId) = targets;

    if (const Value& cond = r.conditions; !cond.isNil()) {
        // These counts exist just for the condition formula and are cleared right after it, so
        // later formulas do not read old numbers.
        env.set(castName(CastName::targetsCount), static_cast<int64_t>(targets.size()));
        env.set(castName(CastName::teammateCount), teammateCount.value_or(0));
        env.set(castName(CastName::enemyCount), enemyCount.value_or(0));
        const Value passed = getFormulaVal(cond, env);
        for (CastName name :
             {CastName::targetsCount, CastName::teammateCount, CastName::enemyCount})
            env.set(castName(name), Value());
        // The result is compared with false itself, unlike targetConditions, where truthiness
        // decides.
        if (passed == Value(false)) {
            if (r.jump2NextNode.truthy())
                curSkillTime = index < allNodes.size() ? allNodes[index].time : 0;
            return;
        }
    }
    if (!r.viewPause.isNil() && mainSkillPauseStarted) {
        mainSkillPauseStarted = false;
        scene->setTheWorldTimeResume();
    }
    if (!isPassiveSkill) {
        if (!r.actionName.empty()) {
            caster->setViewAction(r.actionName);
        } else if (const Table* list = r.action.tablePtr(); list && list->length() > 0) {
            // Takes one draw from the scene's generator; an added or dropped draw would shift what
            // later draws from it give.
            const Value drawn =
                list->get(scene->myrandom.random(1, static_cast<int64_t>(list->length())));
            if (drawn.isString())
                if (const std::string_view name = trimmed(drawn.asString()); !name.empty())
                    caster->setViewAction(name);
        }
    }
    // Takes back the scale of the earlier node first, so scales do not add up from node to node. A
    // node without objScale thus restores the former size.
    if (curChangeScale) {
        caster->changeScale(-*curChangeScale);
        curChangeScale.reset();
    }
    if (const Value& scale = r.objScale; scale.isNumber()) {
        caster->changeScale(scale.asNumber());
        curChangeScale = scale.asNumber();
    }
    // Built only when a view listens. The cells are deep copies because the reads belong to a
    // timeline that other skills of the scene may share.
    if (scene->vproxy.hasView() && (!r.viewEffect.isNil() || !r.viewSound.isNil() ||
                                    !r.viewSound2.isNil() || !r.viewShake.isNil())) {
        Value units = makeTable();
        for (ObjectModel* t : targets)
            units.asTable().append(unitValue(t));
        scene->vproxy.notify("", "onViewEffect",
                             makeMap({{"spriteEffect", r.viewEffect.deepCopy()},
                                      {"sound", r.viewSound.deepCopy()},
                                      {"sound2", r.viewSound2.deepCopy()},
                                      {"shaker", r.viewShake.deepCopy()}}),
                             unitValue(caster), units);
    }
    // Facing gets null when the node found nobody, whereas the move below falls back to the cast's
    // own target.
    if (const Value& face = r.objFaceToTarget; !face.isNil())
        caster->setFaceToTarget(targets.empty() ? nullptr : targets.front(), face);
    ObjectModel* first = targets.empty() ? defCurTarget : targets.front();
    if (const Value& move = r.objMove; move.isTable()) caster->setSkillMove(id, move, first);
    if (const Value& flash = r.objFlash; flash.isTable()) {
        const Value type = flash.get(1).isNil() ? flash.get("flashType") : flash.get(1);
        caster->flashToTarget(type, targets.empty() ? nullptr : targets.front(), flash);
    }
    if (const Value& states = r.objSpeState; states.isTable()) {
        std::vector<std::pair<std::string, double>> byName;
        states.asTable().forEach([&](const Value& k, const Value& v) {
            if (k.isString()) byName.emplace_back(std::string(k.asString()), v.toNumber(0));
        });
        // Sorted by name, so the states are added in an order that does not hang on how the table
        // is walked.
        std::sort(byName.begin(), byName.end());
        for (const auto& [name, ms] : byName)
            caster->addIntervalSpecialState(name, ms);
    }
    if (!r.newObj.isNil()) makeSummons(row);
    onNodeTriggerTargets(r, std::move(targets));  // not read below
    if (const Value& follow = r.castSkill; follow.isTable()) {
        const bool stop = castFollowUp(follow);
        // Skips this node's MP grant and revival; castFollowUp gives true when the chance of mode
        // 3 fails.
        if (stop) return;
    }
    if (r.addMpHere.truthy()) addMp();
    if (const Value& revival = r.fuhuoTeammate; revival.isTable()) reviveTeammates(revival);
}

// For callers that hold a raw row; the row is parsed anew at each call.
void Skill::onNodeTriggerTargets(const Value& row, finder::Units targets) {
    onNodeTriggerTargets(NodeReads(row), std::move(targets));
}

// Applies a node's effects target by target: hit test, buffs, combo, then damage or healing.
// Flying objects start in a second loop, after every target has been dealt with.
void Skill::onNodeTriggerTargets(const NodeReads& node, finder::Units targets) {
    const bool damages = node.damageMode != 0;
    if (const Value& cond = node.targetConditions; !cond.isNil()) {
        // The whole list is filtered before anything is applied, so an effect on one target cannot
        // change whether another one passes.
        std::erase_if(targets, [&](ObjectModel* t) {
            env.setUnit(castName(CastName::target), t);
            return !getFormulaVal(cond, env).truthy();
        });
        env.setUnit(castName(CastName::target), nullptr);
    }
    for (ObjectModel* target : targets) {
        bool hit = true, blindMiss = false;
        // The hit test is made only on nodes with a damage cell, healing ones included. Without
        // one hit stays true and the buffs are given; after a miss the buffs are withheld, but
        // damageTo still runs and is told of the miss.
        if (damages) std::tie(hit, blindMiss) = caster->checkIsHit(*target, skillDamageType);
        if (!node.addBuffs.isNil() && hit) addBuffsToTarget(*target, node.addBuffs);
        damageHandler::HitInfo hitInfo =
            node.combo.isNil()
                ? damageHandler::HitInfo{}
                : damageHandler::HitInfo::from(onSkillComboEffect(*target, node.combo));
        if (damages && node.damageMode == 2) {
            target->resumeHpFrom(caster, getSkillDamageArgs(node.damageVal));
        } else if (damages) {
            hitInfo.isHit = hit;
            hitInfo.isBlindMiss = blindMiss;
            caster->damageTo(target, getSkillDamageInfo(node.damageVal), node.damageForce, hitInfo);
        }
        if (const Table* fired = hitInfo.comboIds.tablePtr(); fired && fired->length() > 0)
            onSkillComboEffect2Others(*target, hitInfo.comboIds, node.row);
    }
    if (const Value& fly = node.flyObjId; !fly.isNil())
        for (ObjectModel* target : targets)
            createFlyObj(fly, target, Value(), node.row);
}

// Starts the skill that a node leads to. True tells onNodeTrigger to leave out the rest of the
// node.
bool Skill::castFollowUp(const Value& follow) {
    const int64_t mode = follow.getInt("mode", 1);
    if (mode == 2) {
        // Only notes the skill on the caster; the current cast goes on.
        if (follow.get("skillId").isNumber())
            caster->fight.tempNextOrderSkillId = follow.getInt("skillId");
        return false;
    }
    if (mode == 3 || mode == 4) {
        Value skillId = follow.get("skillId");
        if (mode == 3) {
            const Value rand = follow.get("rand");
            // With rand 0.3 a draw of 0.7 stops here and a draw of 0.2 goes on. Without rand
            // nothing is drawn and the skill follows.
            if (!rand.isNil() && scene->myrandom.random() > rand.toNumber(0)) return true;
        } else if (const Table* list = skillId.tablePtr(); list && list->length() > 0) {
            skillId = list->get(scene->myrandom.random(1, static_cast<int64_t>(list->length())));
        }
        // Ends this skill before the caster takes the new one, so that its buffs, scale and world
        // stop are undone first. updateNodes then sees isOver and fires no further node.
        onSkillEnd();
        if (caster->setUseNewSkill(skillId, level)) caster->castSKill();
        return false;
    }
    if (const Value skillId = follow.get("skillId"); skillId.isIntegral())
        PSkill::makeOnSpot(scene, caster, skillId.asInt(), level, true);
    return false;
}

void Skill::reviveTeammates(const Value& revival) {
    const IdMap<ObjectModel>& side = scene->getHerosMap(caster->identity.faction);
    for (UnitId uid : side.keys()) {
        ObjectModel* u = side.find(uid);
        // Only the dead who are marked as waiting for a teammate's revival are taken.
        if (!u || !u->isDeath() || !u->life.waitTeammateFuhuo) continue;
        // The cost is a share of the caster's HP at that moment, paid again for each one revived.
        // At 1000 HP and a share of 0.2 the first costs 200; if that is taken in full, the second
        // costs 160. A negative share counts as 0.
        const double cost = std::max(0.0, getFormulaVal(revival.get("costHp"), env).toNumber(0));
        caster->beAttack(caster, caster->hpNow() * cost, makeMap({{"fromBuff", true}}));
        auto share = [&](const char* name) {
            // An empty cell means the full share, and results above 1 are cut to 1.
            return std::min(1.0, getFormulaVal(revival.get(name), env).toNumber(1));
        };
        u->life.rebornInfoTb = makeMap({{"rebornSkillId", kTeamRebornSkillId},
                                        {"rebornHp", share("rebornHp")},
                                        {"rebornMp", share("rebornMp")}});
        u->toTeamteFuhuoReborn();
    }
}

void Skill::makeSummons(const Value& row) {
    // A summoned unit does not summon in turn, which keeps such nodes from setting off endless
    // chains.
    if (caster->identity.isSummonObj || !gate) return;
    const Value newObj = row.get("newObj");
    const Value attrs = row.get("newObjAttrs");
    if (attrs.isTable()) (void)getFormulaVal(attrs.get("rate"), env);
    const int64_t count = newObj.getInt("count", 1);
    for (int64_t i = 0; i < count; ++i) {
        // A deep copy for each summon, because the writes below must not reach the caster's own
        // data or another summon's card.
        Value card =
            caster->identity.data.isTable() ? caster->identity.data.deepCopy() : makeTable();
        card.set("faction", caster->identity.faction);
        card.set("cfgId", newObj.get("cardId"));
        card.set("cardId", newObj.get("cardId"));
        card.set("skin", Value());
        if (attrs.isTable()) {
            const double rate1 = getFormulaVal(attrs.get("rate1"), env).toNumber(1);
            const double rate2 = getFormulaVal(attrs.get("rate2"), env).toNumber(1);
            Value dataTb = card.get("dataTb");
            if (!dataTb.isTable()) {
                dataTb = makeTable();
                card.set("dataTb", dataTb);
            }
            // dataTb shares its table with the card, so these writes land in the card. The base is
            // the caster's card data, not its present battle values: hp 1000 with rate1 0.3 gives
            // 300, and rate2 scales the other four.
            dataTb.set("hp", dataTb.getNumber("hp", 0) * rate1);
            for (const char* name : {"attack", "defence", "magicAttack", "magicDefence"})
                dataTb.set(name, dataTb.getNumber(name, 0) * rate2);
        }
        const Value follow = newObj.get("isFollowFight");
        const Value options = makeMap({{"lifeTime", newObj.get("lifeTime")},
                                       {"master", unitValue(caster)},
                                       {"isFollowFight", follow.isNil() ? Value(true) : follow},
                                       {"pos", newObj.get("pos")}});
        gate->createSummonObjAndInit(caster->id, card, options);
    }
}

// --- Effects -------------------------------------------------------------------------------------

void Skill::addBuffsToTarget(ObjectModel& target, const Value& buffList, const Value& extraArgs) {
    // Buffs flagged delOnSkillEnd are noted here, and onSkillEnd ends those not yet over.
    for (BuffModel* buff : targetAddBuffs(caster, target, buffList, extraArgs, &env))
        if (buff->delOnSkillEnd) delBuffOnEndTb.push_back(buff);
}

void Skill::createFlyObj(const Value& flyObjIds, ObjectModel* target, const Value& extraArgs,
                         const Value& nodeCfg) {
    if (!scene || !caster) return;
    // The damage values are worked out at launch, with a share of 1; the node row goes along with
    // the object.
    FlyObj::launch(scene, flyObjIds, caster->id, id, getSkillDamageArgs(Value(1)), nullptr, target,
                   extraArgs, nodeCfg);
}

// --- Values --------------------------------------------------------------------------------------

bool Skill::isTargetingSkill() const {
    return skillCfg.get("isTargeting") == Value(1);
}

// With attack 200, power 1.5, level 3, addPower 10 and fixPower 20 this gives 300 + 30 + 20 = 350;
// an awake caster with awakePower 1.2 gets 420.
double Skill::getSkillDamage() const {
    if (!caster) return 0;
    const double base = skillDamageType == 2 ? caster->magicAttack() : caster->attack();
    double value = base * skillPowerTb.power + static_cast<double>(level) * skillPowerTb.addPower +
                   skillPowerTb.fixPower;
    if (caster->identity.isAwake) value *= skillPowerTb.awakePower;
    return value;
}

// Hands out the same record again while its inputs are unchanged, so callers must treat it as
// read-only. A value added to the record must join the test below, or an outdated record would be
// returned.
Value Skill::getSkillDamageArgs(const Value& percentage) const {
    const double skillDmg = getSkillDamage();
    const Value per = percentage.isNumber() ? percentage : Value(1);
    const double dmg2Mp = getDmg2Mp();
    DamageArgs& last = lastDamageArgs_;
    // The same kind too: an integer and a real of one value are written differently.
    if (last.record.isTable() && last.skillDmg == skillDmg &&
        last.percentage.kind() == per.kind() && last.percentage == per && last.dmg2Mp == dmg2Mp &&
        last.skillType == skillType && last.dmgType == skillDamageType && last.level == level &&
        last.realLevel == realLevel)
        return last.record;
    last = {makeMap({{"skillDmg", skillDmg},
                     {"skillId", id},
                     {"skillType", skillType},
                     {"dmgType", skillDamageType},
                     {"skillPer", per},
                     {"weatherDmgAddPer", 1},
                     {"dmg2Mp", dmg2Mp},
                     {"skillLevel", level},
                     {"skillRealLevel", realLevel}}),
            skillDmg,
            per,
            dmg2Mp,
            skillType,
            skillDamageType,
            level,
            realLevel};
    return last.record;
}

damageHandler::DamageInfo Skill::getSkillDamageInfo(const Value& percentage) const {
    damageHandler::DamageInfo d;
    d.skillDmg = getSkillDamage();
    d.skillId = Value(id);
    d.skillType = Value(skillType);
    d.dmgType = skillDamageType;
    d.skillPer = percentage.isNumber() ? percentage.asNumber() : 1;
    d.dmg2Mp = getDmg2Mp();
    // The table form is made only when a view listens; without one the plain fields carry the
    // numbers and no table is built.
    if (scene && scene->vproxy.hasView()) d.record = getSkillDamageArgs(percentage);
    return d;
}

finder::Units Skill::getRangeTarget() const {
    if (!caster) return {};
    return finder::getNearest(finder::casterOf(*caster),
                              skillCfg.get("range").toNumber(kRangeTargetDistance));
}

PSkill::PSkill(Scene* ownScene, ObjectModel* owner, int64_t skillId, int64_t skillLevel,
               bool onSpot)
    : Skill(ownScene, owner, skillId, skillLevel), madeOnSpot(onSpot) {
    // Runs after the base constructor, as registering reads skillCfg and evaluates formulas in
    // env.
    registerTrigger();
}

// Gives null without an owner or a config row. The owner takes the passive over, so the returned
// pointer is only borrowed.
PSkill* PSkill::makeOnSpot(Scene* scene, ObjectModel* owner, int64_t skillId, int64_t level,
                           bool leavesAfterTrigger) {
    if (!owner || !hasSkillCfg(skillId)) return nullptr;
    auto made = std::make_unique<PSkill>(scene, owner, skillId, level, leavesAfterTrigger);
    PSkill* passive = made.get();
    // Handed over before it fires, so the owner already holds the passive while its nodes run.
    owner->adoptSkill(std::move(made));
    // Without a pSkillType there is no event to wait for, so it fires at once; with one it waits
    // for the event registered in the constructor.
    if (passive->skillCfg.get("pSkillType").isNil()) passive->onTriggerPSkill();
    return passive;
}

void PSkill::registerTrigger() {
    const Value type = skillCfg.get("pSkillType");
    if (!type.isIntegral() || !scene || !caster) return;
    if (type.asInt() == kHaloType) {
        caster->addHalo(id);
        return;
    }
    pSkillType = eventTypeOf(type.asInt());
    if (!pSkillType) return;
    // The callback holds a bare this, so the passive must not go away while the event is
    // registered. An eventIdx of 0 stands for no registration.
    eventIdx = scene->getEventManager().registEvent(
        caster, *pSkillType, eventArgsWith(skillCfg.get("pSkillProb")), skillCfg.get("pSkillFunc"),
        [this](const Value&) { onTriggerPSkill(); });
}

Value PSkill::eventArgsWith(const Value& prob) {
    const Value given = skillCfg.get("pSkillEventArgs");
    // Copied before prob and val are written, so the config row keeps its own values.
    Value args = given.isTable() ? given.deepCopy() : makeTable();
    args.set("prob", prob);
    if (pSkillType == BEventType::objAttrChange)
        args.set("val", getFormulaVal(args.get("val"), env).toNumber(0));
    return args;
}

void PSkill::onTriggerPSkill() {
    // Dropped before the nodes run, so a passive made on the spot fires once, even if its own
    // nodes cause the same event.
    if (madeOnSpot && eventIdx != 0 && pSkillType) {
        scene->getEventManager().dropEvent(*pSkillType, eventIdx);
        eventIdx = 0;
    }
    const std::vector<Node>& allNodes = getTimeline()->nodes;
    if (allNodes.empty() || !scene) return;
    cleanData();
    // Nodes with times need a clock, so the caster is told to run the passive; only a timeline
    // with total time 0 is fired right here.
    if (getTimeline()->time != 0) {
        if (caster) caster->addPSkillTrigger(id);
        return;
    }
    // Nodes fired here can set off more passives inside this call. The scene's depth count limits
    // that: beyond the limit the skill ends without firing its nodes.
    const NestedTrigger level(scene->nestedTriggerDepth, 0, "a passive skill fired at once");
    if (!level.entered()) {
        onSkillEnd();
        return;
    }
    // Fires each node in order without looking at its time. Unlike updateNodes this path does not
    // grant MP at the end, only at a node with addMpHere.
    for (size_t i = 1; i <= allNodes.size(); ++i)
        onNodeTrigger(i);
    onSkillEnd();
}

namespace {

// level x addPower + fixPower, of the row's cells.
double passiveAddVal(int64_t level, const Value& addPower, const Value& fixPower) {
    return static_cast<double>(level) * addPower.toNumber(0) + fixPower.toNumber(0);
}

}  // namespace

// At level 4 with addPower 5 and fixPower 10 this gives 30. The cells are read as plain numbers,
// not evaluated as formulas as initSkillPowers does.
double PSkill::getPSkillAddVal() const {
    static const Value kAddPower("addPower"), kFixPower("fixPower");
    return passiveAddVal(level, skillCfg.get(kAddPower), skillCfg.get(kFixPower));
}

// Names the halo in a receiver's records by caster and skill, as in "caster:7__pSkillId:5001". Two
// passives of the same caster and id share the key, so the bonus is not added twice. The text is
// rebuilt only when the caster's id changes.
const Value& PSkill::haloKey() {
    const std::optional<UnitId> casterId =
        caster ? std::optional<UnitId>(caster->id) : std::nullopt;
    if (haloKey_.isNil() || haloKeyCaster_ != casterId) {
        haloKey_ = Value(fmt::format("caster:{}__pSkillId:{}",
                                     casterId ? std::to_string(*casterId) : "scene", id));
        haloKeyCaster_ = casterId;
    }
    return haloKey_;
}

// Meant to be called again and again: each pass gives the bonus to units not reached so far, so
// one that joins or comes back to life later gets it then.
void PSkill::onHaloEffect() {
    if (!scene) return;
    // Read at the first pass and kept, so a later change of the level or the row does not alter
    // the bonus.
    if (!haloReads_) {
        HaloReads& r = haloReads_.emplace(HaloReads{});
        const RowCells cells(skillCfg);
        r.effectTarget = cells.pSkillEffectTarget.toInt(1);
        const Value& effectArgs = cells.pSkillEffectArgs;
        if (effectArgs.isString()) {
            r.names.emplace_back(effectArgs.asString());
        } else if (const Table* list = effectArgs.tablePtr()) {
            for (size_t i = 1; i <= list->length(); ++i) {
                const Value name = list->get(static_cast<int64_t>(i));
                if (name.isString()) r.names.emplace_back(name.asString());
            }
        }
        r.value = passiveAddVal(level, cells.addPower, cells.fixPower);
    }
    const HaloReads& reads = *haloReads_;
    const std::pair<std::optional<UnitId>, int64_t> mark{
        caster ? std::optional<UnitId>(caster->id) : std::nullopt, id};
    auto reached = [&mark](const ObjectModel& u) {
        const auto& marks = u.records.haloMarks;
        return std::find(marks.begin(), marks.end(), mark) != marks.end();
    };
    const int64_t effectTarget = reads.effectTarget;
    const IdMap<ObjectModel>* sideMap = nullptr;
    if ((effectTarget == 2 || effectTarget == 3) && caster)
        sideMap = &scene->getHerosMap(effectTarget == 2 ? caster->identity.faction
                                                        : 3 - caster->identity.faction);
    // Most passes find every receiver reached already: that is answered without a list.
    bool allReached = true;
    if (effectTarget == 1) {
        allReached = !caster || reached(*caster);
    } else if (sideMap) {
        sideMap->forEach([&](int64_t, ObjectModel* u) {
            if (u && !u->isDeath() && !reached(*u)) allReached = false;
        });
    }
    // Also the way out for an unknown effectTarget or a missing caster, as allReached stays true
    // then. Below this line the caster, or the side map, is therefore not null.
    if (allReached) return;

    // Collected first, so that what the bonus sets off in a unit does not disturb the walk over
    // the side.
    std::vector<ObjectModel*> receivers;
    if (effectTarget == 1) {
        receivers.push_back(caster);
    } else {
        receivers.reserve(sideMap->size());
        for (UnitId uid : sideMap->keys()) {
            ObjectModel* u = sideMap->find(uid);
            if (u && !u->isDeath()) receivers.push_back(u);
        }
    }
    static const Value kRecord("pskillAddAttr");
    const Value& key = haloKey();
    const double value = reads.value;
    for (ObjectModel* u : receivers) {
        if (reached(*u)) continue;
        const bool recorded = !u->getSomeRecord(kRecord, key).isNil();
        // The mark is a quick note for later passes, while the text record decides whether the
        // bonus was given. The mark is therefore set even when the record exists, and the unit
        // then counts as reached.
        u->records.haloMarks.push_back(mark);
        if (recorded) continue;
        u->addSomeRecord(kRecord, key, Value(true));
        for (const std::string& name : reads.names) {
            u->onBuffAddAttr(name, value, false);
            // The current HP rises by the same amount as the attribute, and after it, so setHP
            // already sees the raised attribute; MP is treated alike.
            if (name == "hp") u->setHP(u->hpNow() + value);
            if (name == "mp") u->setMP(u->mpNow() + value);
        }
    }
}

}  // namespace battle
