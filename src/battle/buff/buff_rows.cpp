/*
 * Turns each buff id's design row into a typed BuffRow once per scene, and spares repeated work on
 * its chance, life and value formulas. A formula is first matched against its kept values by
 * reading their recorded inputs again. If none match, it is evaluated with a FormulaReads record
 * collecting what it reads: NotingEnv reports environment names, while the scene's formulaReads
 * pointer lets the caster's own reads arrive. One unsuitable read clears keepable and the result
 * is returned without being kept.
 */
#include "battle/buff/buff_rows.h"

#include <bit>

#include "base/script_object.h"
#include "battle/buff/add_buffs.h"
#include "battle/formula_env.h"
#include "battle/scene.h"
#include "battle/unit/object_model.h"
#include "config/tsv.h"

namespace battle {

namespace {

// Values kept for one formula; past that it is evaluated each time.
constexpr size_t kMaxKept = 8;
// The overlays of one buff id a unit may hold without a limit in the row.
constexpr int64_t kDefaultOverlayLimit = 9999;

const Symbol& casterName() {
    static const Symbol s("caster");
    return s;
}
const Symbol& mathName() {
    static const Symbol s("math");
    return s;
}

// Relies on the order of ValueKind: the kinds up to String must be exactly the ones sameRead
// compares by content.
bool isPlain(const Value& v) {
    return v.kind() <= ValueKind::String;
}

// The same value to the formula: the same kind and the same bits (a real keeps its sign of 0).
bool sameRead(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case ValueKind::Nil:
            return true;
        case ValueKind::Boolean:
            return a.asBool() == b.asBool();
        case ValueKind::Integer:
            return a.asInt() == b.asInt();
        case ValueKind::Real:
            // Comparing bits lets a NaN match itself, which == would refuse, and tells 0.0 from
            // -0.0, which == would treat as equal.
            return std::bit_cast<uint64_t>(a.asNumber()) == std::bit_cast<uint64_t>(b.asNumber());
        case ValueKind::String:
            return a.asString() == b.asString();
        default:
            return false;
    }
}

// Hit and mana points change all battle long: a formula reading them is never kept.
bool isPointsQuery(Symbol name) {
    // Only queries are tested against these names. A new query whose value drifts during battle
    // belongs here if keeping it would just fill the few places with values that rarely match
    // again.
    const std::string_view n = name.text();
    return n == "hp" || n == "hpNow" || n == "mp" || n == "mpNow";
}

// The adder's environment, noting each name the formula looks up.
class NotingEnv final : public streval::Env {
public:
    // Both arguments are held by reference, so the object must not outlive the evaluation it is
    // made for.
    NotingEnv(const FormulaEnv& env, FormulaReads& reads) : env_(env), reads_(reads) {}
    Value lookup(Symbol name) const override {
        Value v = env_.lookup(name);
        reads_.name(name, v);
        return v;
    }

private:
    const FormulaEnv& env_;
    FormulaReads& reads_;
};

// The scene notes the caster's reads into one record while it is set.
class NotingScope {
public:
    // The previous record is put back on destruction, also when the evaluation throws, so a nested
    // evaluation cannot leave the scene pointing at a dead local record.
    NotingScope(Scene& scene, FormulaReads* reads) : scene_(scene), held_(scene.formulaReads) {
        scene.formulaReads = reads;
    }
    ~NotingScope() { scene_.formulaReads = held_; }
    NotingScope(const NotingScope&) = delete;
    NotingScope& operator=(const NotingScope&) = delete;

private:
    Scene& scene_;
    FormulaReads* held_;
};

// Checks the reads in the order they were made and stops at the first difference. The order
// matters because a later read may have happened only thanks to an earlier value, such as a field
// read after the caster was found present. The caster is fetched at most once, and only if a field
// or query needs it.
bool readsHold(const std::vector<BuffFormula::Read>& reads, const FormulaEnv& env) {
    const ScriptObject* caster = nullptr;
    bool casterLooked = false;
    for (const BuffFormula::Read& r : reads) {
        if (r.kind == BuffFormula::Read::Kind::Name) {
            if (!sameRead(env.lookup(r.name), r.value)) return false;
            continue;
        }
        if (r.kind == BuffFormula::Read::Kind::CasterPresent) {
            // Only presence is compared, not identity, so a value made for one caster also serves
            // another whose noted fields and queries read the same.
            if (env.lookup(r.name).isObject() != r.value.asBool()) return false;
            continue;
        }
        if (!casterLooked) {
            caster = env.caster();
            casterLooked = true;
        }
        if (!caster) return false;
        if (r.kind == BuffFormula::Read::Kind::CasterField) {
            if (!sameRead(caster->getMember(r.name), r.value)) return false;
        } else {
            // Asking without arguments repeats the original read exactly, since a query with
            // arguments is never kept.
            std::optional<Value> v = caster->query(r.name, {});
            if (!v || !sameRead(*v, r.value)) return false;
        }
    }
    return true;
}

std::set<int64_t> idSet(const Value& v) {
    std::set<int64_t> out;
    forEachBuffData(v, [&](int64_t, const Value& e) {
        // Elements that are not whole numbers are skipped, and duplicates collapse in the set.
        if (e.isIntegral()) out.insert(e.asInt());
    });
    return out;
}

// The cells a row is read for, their keys made once: a scene reads each of its rows once, but
// a key made from its text costs a copy, and an allocation past the short-string size.
enum class Cell : uint8_t {
    buffType,
    buffName,
    groupIds,
    immuneGroup,
    canAdd2Dead,
    onlyOneInFaction,
    notShowDiKang,
    useLimit,
    overlayLimit,
    overlayType,
    prob,
    lifeTime,
    value,
    buffArgs,
    interval,
    immuneBuffs,
    dispelBuffs,
    dispelGroup,
    noDeathClean,
};
const Value& key(Cell c) {
    // Indexed by the enum's number, so this list must keep the order of Cell; a new cell goes into
    // both at the same place.
    static const Value keys[] = {
        Value("buffType"),      Value("buffName"),    Value("groupIds"),
        Value("immuneGroup"),   Value("canAdd2Dead"), Value("onlyOneInFaction"),
        Value("notShowDiKang"), Value("useLimit"),    Value("overlayLimit"),
        Value("overlayType"),   Value("prob"),        Value("lifeTime"),
        Value("value"),         Value("buffArgs"),    Value("interval"),
        Value("immuneBuffs"),   Value("dispelBuffs"), Value("dispelGroup"),
        Value("noDeathClean"),
    };
    return keys[static_cast<size_t>(c)];
}

// Only a text cell is a formula. For a number or an empty cell the pointer stays null and the raw
// cell in the row is what remains to be read.
std::unique_ptr<BuffFormula> formulaOf(const Value& cell) {
    return cell.isString() ? std::make_unique<BuffFormula>(cell) : nullptr;
}

}  // namespace

void FormulaReads::name(Symbol name, const Value& value) {
    if (name == casterName()) {
        // Whether there is a caster; what the formula sees of it is read through it.
        if (!value.isNil() && !value.isObject()) keepable = false;
        reads.push_back({BuffFormula::Read::Kind::CasterPresent, name, Value(value.isObject())});
        return;
    }
    if (name == mathName()) return;  // the fixed functions of battle/bmath.h
    if (!isPlain(value)) {
        keepable = false;
        return;
    }
    reads.push_back({BuffFormula::Read::Kind::Name, name, value});
}

// Units are compared by address. With a null caster_, a member read of any unit makes the result
// unkeepable.
void FormulaReads::member(const ObjectModel& unit, Symbol name, const Value& value) {
    if (&unit != caster_ || !isPlain(value)) {
        keepable = false;
        return;
    }
    reads.push_back({BuffFormula::Read::Kind::CasterField, name, value});
}

void FormulaReads::query(const ObjectModel& unit, Symbol name, bool withArgs,
                         const std::optional<Value>& value) {
    if (&unit != caster_ || withArgs || isPointsQuery(name) || !value || !isPlain(*value)) {
        keepable = false;
        return;
    }
    reads.push_back({BuffFormula::Read::Kind::CasterQuery, name, *value});
}

Value BuffFormula::evaluate(const FormulaEnv& env) {
    // A hit returns before the counter, so evaluations_ counts real runs only. For example, a
    // formula reading skillLevel 3 and then 4 runs twice and keeps two values; a third add at
    // level 3 is answered from the first.
    for (const Kept& k : kept_)
        if (readsHold(k.reads, env)) return k.value;
    ++evaluations_;
    Scene* scene = env.scene();
    ObjectModel* caster = env.caster();
    // The caster's reads are noted through its own scene only.
    if (!scene || (caster && caster->scene != scene)) return getFormulaVal(formula_, env);
    FormulaReads reads(caster);
    Value v;
    {
        // The inner block ends the noting before the record is examined and moved into kept_.
        const NotingScope scope(*scene, &reads);
        v = streval::getFormulaVal(formula_, NotingEnv(env, reads));
    }
    // Text results are not kept, although text may be among the reads. Once kMaxKept values are
    // stored nothing is evicted: the first eight go on serving and other inputs are evaluated each
    // time.
    if (reads.keepable && v.kind() <= ValueKind::Real && kept_.size() < kMaxKept)
        kept_.push_back({std::move(reads.reads), v});
    return v;
}

const BuffRow* BuffRows::find(int64_t buffId) {
    return findMutable(buffId);
}

BuffRow* BuffRows::findMutable(int64_t buffId) {
    // The test of lastRow_ keeps the initial lastId_ of 0 from answering for buff id 0 before
    // anything was found.
    if (lastRow_ && buffId == lastId_) return lastRow_;
    // The empty entry made here stays when the design table has no row, so an unknown id is looked
    // up in the table once and gives null from then on. Rows are held by unique_ptr, so their
    // addresses do not change as the map grows.
    auto [it, added] = rows_.try_emplace(buffId);
    if (!added) {
        lastId_ = buffId;
        lastRow_ = it->second.get();
        return lastRow_;
    }
    const Value row = tsv::dataRow("buff", Value(buffId));
    if (!row.isTable()) return nullptr;
    auto r = std::make_unique<BuffRow>();
    r->id = buffId;
    r->row = row;
    r->buffType = row.getString(key(Cell::buffType));
    r->buffTypeState = Symbol(r->buffType);
    r->buffName = row.getString(key(Cell::buffName));
    r->handler = buffHandlerOf(r->buffType);
    r->attrType = isAttrBuffType(r->buffType);
    const Value groupIds = row.get(key(Cell::groupIds));
    r->debuff = isDebuffGroup(groupIds);
    r->groupIds = idSet(groupIds);
    r->immuneGroupIds = idSet(row.get(key(Cell::immuneGroup)));
    r->canAdd2Dead = row.get(key(Cell::canAdd2Dead)).truthy();
    r->hasGroupIds = !groupIds.isNil();
    r->onlyOneInFaction = row.get(key(Cell::onlyOneInFaction)).truthy();
    r->showsResist = row.getInt(key(Cell::notShowDiKang), 0) != 1;
    // A cell that is not a number leaves useLimit without a value, which stays distinct from a
    // limit of 0.
    if (const Value limit = row.get(key(Cell::useLimit)); limit.isNumber())
        r->useLimit = limit.asNumber();
    r->overlayLimit = row.getInt(key(Cell::overlayLimit), kDefaultOverlayLimit);
    r->overlayType = row.getInt(key(Cell::overlayType), 0);
    r->prob = row.get(key(Cell::prob));
    r->lifeTime = row.get(key(Cell::lifeTime));
    r->value = row.get(key(Cell::value));
    r->probFormula = formulaOf(r->prob);
    r->lifeFormula = formulaOf(r->lifeTime);
    r->valueFormula = formulaOf(r->value);
    r->rowArgs = row.get(key(Cell::buffArgs));
    r->interval = r->rowArgs.get(key(Cell::interval));
    r->immuneBuffs = row.get(key(Cell::immuneBuffs));
    r->dispels =
        !row.get(key(Cell::dispelBuffs)).isNil() || !row.get(key(Cell::dispelGroup)).isNil();
    r->noDeathClean = row.get(key(Cell::noDeathClean)).truthy();
    it->second = std::move(r);
    lastId_ = buffId;
    lastRow_ = it->second.get();
    return lastRow_;
}

BuffRows& buffRowsOf(Scene& scene) {
    if (!scene.buffRows) scene.buffRows = std::make_unique<BuffRows>();
    return *scene.buffRows;
}

}  // namespace battle
