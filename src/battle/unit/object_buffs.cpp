// A unit's buffs, buff states and buff view actions; its special-state counters, timed states,
// animation control, attack speed, round start and end, records, interruptions and rebirth.
#include <algorithm>
#include <cmath>

#include "battle/buff/buff_model.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "battle/skill/skill.h"
#include "battle/unit/object_model.h"
#include "def/game_def.h"

namespace battle {

namespace {

// What initSpecialState writes into a state's counter; it is assigned, not added to the count
// there.
constexpr int kFullBattle = 999;
constexpr int kNoAction = 99;

// The lower number wins: "pause" (1) goes before "hurt" (6). A name outside the table gets
// kNoAction and loses to each listed one.
int actionPriority(std::string_view a) {
    static constexpr std::pair<std::string_view, int> order[] = {
        {"pause", 1},     {"resume", 2}, {"hitBackAnis", 3}, {"hurt2_5", 4},
        {"dizziness", 5}, {"hurt", 6},   {"walk", 7},        {"stand", 8}};
    for (const auto& [name, p] : order)
        if (name == a) return p;
    return kNoAction;
}

// f on each live buff of u in buffIdTb order, walked in place: f must not add or end a buff.
template <class F>
void forEachLiveBuff(const ObjectModel& u, F&& f) {
    for (int64_t id : u.buffs.buffIdTb)
        if (BuffModel* b = u.getBuff(id)) f(*b);
}

// The first live buff of u, in buffIdTb order, that pred takes; walked in place, so pred must
// not add or end a buff.
template <class Pred>
BuffModel* findLiveBuff(const ObjectModel& u, Pred&& pred) {
    for (int64_t id : u.buffs.buffIdTb)
        if (BuffModel* b = u.getBuff(id); b && pred(*b)) return b;
    return nullptr;
}

}  // namespace

// --- Buff queries ------------------------------------------------------------------------------

BuffModel* ObjectModel::getBuff(int64_t instanceId) const {
    // Null for an id that is unknown, has no object or whose buff is over. The walks built on
    // getBuff thus pass over ended buffs that are still listed in buffIdTb.
    auto it = buffs.buffMap.find(instanceId);
    return it != buffs.buffMap.end() && it->second && !it->second->isOver() ? it->second : nullptr;
}

// A separate list, for callers that may add or end buffs while they walk it. Its raw pointers hold
// no reference to the buffs.
std::vector<BuffModel*> ObjectModel::liveBuffs() const {
    std::vector<BuffModel*> out;
    for (int64_t id : buffs.buffIdTb)
        if (BuffModel* b = getBuff(id)) out.push_back(b);
    return out;
}

BuffModel* ObjectModel::getBuffByType(std::string_view type) const {
    return findLiveBuff(*this, [&](const BuffModel& b) { return b.buffType() == type; });
}

BuffModel* ObjectModel::getBuffByName(std::string_view name) const {
    return findLiveBuff(*this, [&](const BuffModel& b) { return b.buffName() == name; });
}

bool ObjectModel::hasBuffCfgId(std::optional<int64_t> cfgId) const {
    return cfgId && getBuffCount(*cfgId) > 0;
}

// A string is compared with the id's decimal text, so "101" finds id 101 and "0101" doesn't. A
// value that is neither integral nor a string finds nothing.
bool ObjectModel::hasLiveBuffCfgId(const Value& cfgId) const {
    if (cfgId.isIntegral()) return hasBuffCfgId(cfgId.asInt());
    if (cfgId.isString()) {
        return findLiveBuff(*this, [&](const BuffModel& b) {
                   return std::to_string(b.cfgId) == cfgId.asString();
               }) != nullptr;
    }
    return false;
}

bool ObjectModel::hasBuffName(std::string_view name) const {
    // The empty name is refused first, as it would otherwise equal the name of a buff that has
    // none.
    return !name.empty() && getBuffByName(name) != nullptr;
}

int64_t ObjectModel::getBuffCount(int64_t cfgId) const {
    int64_t n = 0;
    forEachLiveBuff(*this, [&](const BuffModel& b) { n += b.cfgId == cfgId; });
    return n;
}

// Counts ended buffs too while they are still in buffMap, unlike getBuffCount: with one live and
// one ended buff of an id this gives 2 and getBuffCount 1. A buff matching by both id and name
// counts once.
int64_t ObjectModel::getBuffCfgIdCount(std::optional<int64_t> cfgId, std::string_view name) const {
    int64_t n = 0;
    for (int64_t id : buffs.buffIdTb) {
        auto it = buffs.buffMap.find(id);
        if (it == buffs.buffMap.end()) continue;
        const BuffModel& b = *it->second;
        n += (cfgId && b.cfgId == *cfgId) || (!name.empty() && b.buffName() == name);
    }
    return n;
}

bool ObjectModel::hasBuffGroup(int64_t group) const {
    return findLiveBuff(*this, [&](const BuffModel& b) { return b.groupIdHash.contains(group); });
}

void ObjectModel::clearBuff(std::string_view type, std::optional<int64_t> cfgId,
                            std::string_view name, bool onlyFirst) {
    // Walked by index against the current size, so the loop stays within buffIdTb if over()
    // changes its length.
    for (size_t i = 0; i < buffs.buffIdTb.size(); ++i) {
        auto it = buffs.buffMap.find(buffs.buffIdTb[i]);
        if (it == buffs.buffMap.end()) continue;
        BuffModel* b = it->second;
        // The criteria are alternatives: meeting one is enough. The type "allOnDeath" takes the
        // buffs that noDeathClean does not exempt, whatever their own type.
        const bool match = (type == "allOnDeath" && !b->noDeathClean()) ||
                           (!type.empty() && b->buffType() == type) ||
                           (cfgId && b->cfgId == *cfgId) ||
                           (!name.empty() && b->buffName() == name);
        if (!match) continue;
        b->over();
        if (onlyFirst) return;
    }
}

// --- Buff states -------------------------------------------------------------------------------

namespace {

template <class Records>
auto* stateRecord(Records& records, std::string_view stateName) {
    for (auto& record : records)
        if (record.state.text() == stateName) return &record;
    // The return type is deduced and must be the same in both returns, const for a const list,
    // hence the typed null. decltype doesn't evaluate front(), so an empty list is fine.
    return static_cast<decltype(&records.front())>(nullptr);
}

template <class Records>
auto* stateRecord(Records& records, Symbol state) {
    for (auto& record : records)
        if (record.state == state) return &record;
    return static_cast<decltype(&records.front())>(nullptr);
}

}  // namespace

void ObjectModel::setBuffStateRecord(std::string_view stateName, bool ending, int64_t instanceId) {
    setBuffStateRecord(Symbol(stateName), ending, instanceId);
}

void ObjectModel::setBuffStateRecord(Symbol state, bool ending, int64_t instanceId) {
    BuffStateRecord* found = stateRecord(buffs.buffStateRecords, state);
    // A state's record is made at its first use and stays in the list with count 0 after its last
    // buff ends; readers therefore test the count, not just the record.
    if (!found) {
        found = &buffs.buffStateRecords.emplace_back();
        found->state = state;
    }
    BuffStateRecord& r = *found;
    if (ending) {
        // liveStateCount is the sum of all the records' counts, so it drops only when this count
        // does; an end without a start changes neither. With buffs 7 and 9 holding a state, the
        // end of 7 leaves count 1 and ids {9}.
        if (r.count > 0) --buffs.liveStateCount;
        r.count = std::max(0, r.count - 1);
        r.buffIds.erase(instanceId);
    } else {
        ++r.count;
        ++buffs.liveStateCount;
        r.buffIds.insert(instanceId);
    }
    // The state's bit: set while any record that shares it has a count.
    const uint64_t bit = buffStateBit(state);
    // The bit can't simply be cleared at count 0, because another live state may map to it; it is
    // cleared first and then rebuilt from the records.
    buffs.liveStateBits &= ~bit;
    for (const BuffStateRecord& record : buffs.buffStateRecords)
        if (record.count > 0 && buffStateBit(record.state) == bit) buffs.liveStateBits |= bit;
}

// Null unless the state's count is above 0. The set is the record's own, so it must not be kept
// across a call of setBuffStateRecord.
const std::set<int64_t>* ObjectModel::liveBuffStateIds(std::string_view stateName) const {
    if (buffs.liveStateCount == 0) return nullptr;
    const BuffStateRecord* r = stateRecord(buffs.buffStateRecords, stateName);
    return r && r->count > 0 ? &r->buffIds : nullptr;
}

const std::set<int64_t>* ObjectModel::liveBuffStateIds(Symbol state) const {
    // A clear bit proves the state is not held. A set bit may belong to another state, so the
    // record still has to be looked up.
    if ((buffs.liveStateBits & buffStateBit(state)) == 0) return nullptr;
    const BuffStateRecord* r = stateRecord(buffs.buffStateRecords, state);
    return r && r->count > 0 ? &r->buffIds : nullptr;
}

bool ObjectModel::hasBuffState(std::string_view stateName) const {
    return liveBuffStateIds(stateName) != nullptr;
}

std::vector<int64_t> ObjectModel::getBuffState(std::string_view stateName) const {
    const std::set<int64_t>* ids = liveBuffStateIds(stateName);
    return ids ? std::vector<int64_t>(ids->begin(), ids->end()) : std::vector<int64_t>{};
}

namespace {

// Can be shorter than the state's id set, since ids whose buff is over or gone are left out; null
// ids give an empty list.
std::vector<BuffModel*> liveOf(const ObjectModel& u, const std::set<int64_t>* ids) {
    std::vector<BuffModel*> out;
    if (ids)
        for (int64_t id : *ids)
            if (BuffModel* b = u.getBuff(id)) out.push_back(b);
    return out;
}

// The sum of the buffs' values in ascending id, fn giving a buff's value where it gives one.
// Without fn the set is walked in place; fn may touch the buffs, so it walks a list of them.
double valueOf(const ObjectModel& u, const std::set<int64_t>* ids,
               const ObjectModel::BuffValueFunc& fn) {
    double sum = 0;
    if (!fn) {
        if (ids)
            for (int64_t id : *ids)
                if (const BuffModel* b = u.getBuff(id)) sum += b->num();
        return sum;
    }
    for (BuffModel* b : liveOf(u, ids)) {
        // Only a missing result falls back to num(); a returned 0 counts as 0. For buffs of 10 and
        // 20 where fn gives 5 for the first and nothing for the second, the sum is 25.
        std::optional<double> v = fn(*b);
        sum += v ? *v : b->num();
    }
    return sum;
}

BuffModel* firstOf(const ObjectModel& u, const std::set<int64_t>* ids) {
    if (ids)
        for (int64_t id : *ids)
            if (BuffModel* b = u.getBuff(id)) return b;
    return nullptr;
}

}  // namespace

std::vector<BuffModel*> ObjectModel::getBuffStateBuffs(std::string_view stateName) const {
    return liveOf(*this, liveBuffStateIds(stateName));
}

std::vector<BuffModel*> ObjectModel::getBuffStateBuffs(Symbol state) const {
    return liveOf(*this, liveBuffStateIds(state));
}

double ObjectModel::getBuffStateValue(std::string_view stateName, const BuffValueFunc& fn) const {
    return valueOf(*this, liveBuffStateIds(stateName), fn);
}

double ObjectModel::getBuffStateValue(Symbol state, const BuffValueFunc& fn) const {
    if (buffs.liveStateCount == 0) return 0;  // no state held: no buff to sum
    return valueOf(*this, liveBuffStateIds(state), fn);
}

// The live buff with the lowest id. It can be null although hasBuffState is true, as that goes by
// the count and this by buffs that are not over.
BuffModel* ObjectModel::getBuffStateBuff(std::string_view stateName) const {
    return firstOf(*this, liveBuffStateIds(stateName));
}

BuffModel* ObjectModel::getBuffStateBuff(Symbol state) const {
    return firstOf(*this, liveBuffStateIds(state));
}

// --- Buff view actions -------------------------------------------------------------------------

void ObjectModel::setBuffViewAction(const BuffModel& buff, bool ending) {
    setBuffViewAction2(buff.id, buff.doAction, ending);
}

// Picks the animation to show when a buff's action starts or ends, from that action and the
// strongest one among the other live buffs. The buff itself is left out of the comparison, so it
// doesn't matter whether it is already, or still, in the list.
void ObjectModel::setBuffViewAction2(int64_t instanceId, std::string_view act, bool ending) {
    if (act.empty()) return;
    const int p = actionPriority(act);
    std::string competing;
    int q = kNoAction;
    forEachLiveBuff(*this, [&](const BuffModel& b) {
        if (b.id == instanceId || b.doAction.empty()) return;
        const int bp = actionPriority(b.doAction);
        // The test for empty lets an action outside the table be taken, whose priority equals the
        // starting q. Among equals the earlier buff in buffIdTb stays.
        if (competing.empty() || bp < q) {
            competing = b.doAction;
            q = bp;
        }
    });
    std::string show;
    if (!ending) {
        // The new action must be strictly stronger: "dizziness" (5) replaces "hurt" (6), while
        // "walk" (7) leaves "hurt" showing. With no competitor q is 99, so a listed action shows.
        show = p < q ? std::string(act) : competing;
    } else {
        // The end of the last "pause" sends "resume" before the next animation is set; while
        // another buff still pauses, it is not sent.
        if (act == "pause" && competing != "pause") setViewAction("resume");
        // When "hitBackAnis", "hurt2_5" or "dizziness" ends and "hurt" would be next, the view is
        // left as it is and "hurt" is not set again.
        if (competing == "hurt" && p >= 3 && p <= 5) return;
        show = competing;
    }
    if (show.empty()) show = "stand";
    setViewAction(show, show == "hurt" || show == "hurt2_5");
}

void ObjectModel::onBuffAddAttr(std::string_view attrNameIn, double amount, bool asPer) {
    if (!attrOf(attrNameIn)) return;
    // As a percentage the amount is a fraction, 0.1 for 10%. Both kinds go into sums, so adding
    // the negated amount takes a change back.
    if (asPer) {
        attrs.addOriginPer(attrNameIn, amount);
    } else {
        attrs.addTempAttr(attrNameIn, amount);
    }
    // Called after attrs has changed, so that the play rate is worked out with the change in
    // place. An unknown name returns earlier and never gets here.
    onBuffAttrEffectedHolder(attrNameIn, amount);
}

void ObjectModel::onBuffAttrEffectedHolder(std::string_view attrNameIn, double) {
    if (attrNameIn == "attackSpeed") changeAttackSpeed();
}

void ObjectModel::halohalo() {
    for (size_t i = 0; i < slots.haloEffectTb.size(); ++i) {
        auto it = slots.pSkills.find(slots.haloEffectTb[i]);
        if (it != slots.pSkills.end()) it->second->onHaloEffect();
    }
}

void ObjectModel::countEventCheck(std::string_view eventName, const Value& args) {
    if (isDeath()) return;
    Value record = args.isTable() ? args : makeTable();
    // Tables are shared, so when args is a table the caller's own one gets the key "e".
    record.set("e", Value(eventName));
    onSelfEvent(BEventType::count, record);
}

// --- Special states and animation --------------------------------------------------------------

void ObjectModel::initSpecialState(std::string_view stateName) {
    for (size_t i = 0; i < kSpecialStateNames.size(); ++i)
        if (kSpecialStateNames[i] == stateName) buffs.SpecialStates[i] = kFullBattle;
    // Moves the side's change count, which finder::nearestReadsHold compares, so a nearest unit
    // kept by the other side is searched again.
    if (scene) scene->countUnitChange(identity.faction);
}

void ObjectModel::addIntervalSpecialState(std::string_view stateName, double ms) {
    buffs.intervalSpeStateTb.push_back({std::string(stateName), ms, 0, false});
    setSpecialState(stateName);
}

// Adds the tick to each timed state and releases those that have run their length. A state of 500
// ms under ticks of 33 ms ends on the 16th, at 528.
void ObjectModel::updateIntervalSpecialState(double dtMs) {
    if (buffs.intervalSpeStateTb.empty()) return;
    bool ended = false;
    for (size_t i = 0; i < buffs.intervalSpeStateTb.size(); ++i) {
        IntervalSpeState& e = buffs.intervalSpeStateTb[i];
        if (e.over) continue;
        // The time left is kept as the summed ticks against the length, as every battle clock.
        e.elapsed += dtMs;
        if (e.elapsed < e.time) continue;
        // Marked before the call, so the entry already counts as ended if setSpecialState leads
        // back here. Entries are erased after the walk, which keeps the indices valid.
        e.over = true;
        ended = true;
        setSpecialState(buffs.intervalSpeStateTb[i].stateType, true);
    }
    if (ended) cleanIntervalSpecialState();
}

void ObjectModel::cleanIntervalSpecialState() {
    std::erase_if(buffs.intervalSpeStateTb, [](const IntervalSpeState& e) { return e.over; });
}

// Pauses nest: after two of them the first resume only lowers the count and the second restarts
// the animation. A resume without a pause is ignored.
void ObjectModel::pauseObjAni(bool pause) {
    if (pause) {
        ++body.pauseObjAniCount;
        body.vproxy.call("pauseAnimation");
        return;
    }
    if (body.pauseObjAniCount == 0) return;
    if (--body.pauseObjAniCount == 0) body.vproxy.call("resumeAnimation");
}

void ObjectModel::pauseAni(bool pause) {
    pauseObjAni(pause);
    body.vproxy.call(pause ? "pauseBuffEffect" : "resumeBuffEffect");
    body.vproxy.call("setAniLightDown", pause);
    // A summoned unit passes nothing on, so the recursion goes one level deep, from a master to
    // its summons.
    if (identity.isSummonObj) return;
    for (ObjectModel* s : identity.summonObjTb)
        s->pauseAni(pause);
}

// True when a pauseAni call on the master would reach this unit: the master is no summon itself,
// and its list still holds this one. The scene's map must also return that very object for its id,
// not another unit under the same id.
bool ObjectModel::pausedWithMaster() const {
    const ObjectModel* m = identity.masterObj;
    if (!identity.isSummonObj || !m || m->identity.isSummonObj) return false;
    if (scene->getHerosMap(m->identity.faction).find(m->id) != m) return false;
    const auto& list = m->identity.summonObjTb;
    return std::find(list.begin(), list.end(), this) != list.end();
}

void ObjectModel::changeAni(const Value& ani, const Value& ani2) {
    body.vproxy.call("changeAni", ani, ani2);
}

void ObjectModel::briefHideShow(double seconds, double fadeSeconds) {
    body.vproxy.call("aniHideAndShow", seconds, fadeSeconds);
}

void ObjectModel::changeAttackSpeed() {
    const double s = attackSpeed();
    // The speed is a percentage on top of 1, cut to two decimals and never negative: 25 gives
    // 1.25, 12.345 gives 1.12 and -150 gives 0.
    const double rate = std::floor(std::max(0.0, 1 + s / 100) * 100) / 100;
    fight.sklillUpdateDelta = game::FRAME_TICK * rate;
    body.vproxy.call("setPlaySpeed", rate);
}

// --- Rounds --------------------------------------------------------------------------------------

void ObjectModel::onNewRound() {
    // A percentage of 1000, the mp that setOriginCalcTbs gives: 15 adds 150.
    double total = std::floor(1000 * initMpPer() / 100);
    // The flag lets this part in at the first round only; the "addMp" sum below it is asked for at
    // each round.
    if (!slots.weaponOnceAddMp_) {
        total += getWeaponSkillAdd("addMp", 3, nullptr);
        slots.weaponOnceAddMp_ = true;
    }
    total += getWeaponSkillAdd("addMp", 4, nullptr);
    if (total > 0) setMP(mpNow() + total);
}

// --- Records -------------------------------------------------------------------------------------

void ObjectModel::addSomeRecord(const Value& key, const Value& subKey, const Value& value) {
    if (subKey.isNil()) {
        records.someRecords.set(key, value);
        return;
    }
    Value inner = records.someRecords.get(key);
    if (!inner.isTable()) {
        inner = makeTable();
        // inner shares its table with the stored value, so the set below also reaches the record.
        // A value under key that is no table is replaced.
        records.someRecords.set(key, inner);
    }
    inner.set(subKey, value);
}

// A subKey asked of a value that is no table gives nil.
Value ObjectModel::getSomeRecord(const Value& key, const Value& subKey) const {
    const Value v = records.someRecords.get(key);
    if (subKey.isNil()) return v;
    return v.isTable() ? v.get(subKey) : Value();
}

void ObjectModel::addOnceAttackRecord(const Value& key, double value, bool multiply) {
    const Value old = records.onceAttackRecords.get(key);
    records.onceAttackRecords.set(key,
                                  multiply ? old.toNumber(1) * value : old.toNumber(0) + value);
}

// Nothing for a key without a number, which callers can tell from a recorded 0.
std::optional<double> ObjectModel::getOnceAttackRecord(const Value& key) const {
    const Value v = records.onceAttackRecords.get(key);
    return v.isNumber() ? std::optional<double>(v.asNumber()) : std::nullopt;
}

}  // namespace battle
