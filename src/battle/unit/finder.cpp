#include "battle/unit/finder.h"

#include <algorithm>

#include "base/log.h"
#include "base/script_object.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "battle/unit/object_model.h"
#include "utils/foo/arraytool.h"

namespace battle::finder {

namespace {

constexpr Point kLeftEdge{0, 540};
constexpr Point kRightEdge{1920, 540};

// The options of one search, read once from the preset of its target type and then from the
// caller's arguments, whose entries win. Each field is the option's value, nil when absent.
struct Options {
    bool any = false;  // an entry of any key, even one no field reads
    Value faction, includeDead, noCaster, noSummon, range, rangex, distance, faceTo, count, attr,
        attrName, attrVal, isPer, sex, buffId, buffType, row, tag, tagVal, random, complete,
        targetIdx;

    void set(const Value& key, const Value& v) {
        any = true;
        if (!key.isString()) return;
        const std::string_view k = key.asString();
        Value* field = k == "faction"       ? &faction
                       : k == "includeDead" ? &includeDead
                       : k == "noCaster"    ? &noCaster
                       : k == "noSummon"    ? &noSummon
                       : k == "range"       ? &range
                       : k == "rangex"      ? &rangex
                       : k == "distance"    ? &distance
                       : k == "faceTo"      ? &faceTo
                       : k == "count"       ? &count
                       : k == "attr"        ? &attr
                       : k == "attrName"    ? &attrName
                       : k == "attrVal"     ? &attrVal
                       : k == "isPer"       ? &isPer
                       : k == "sex"         ? &sex
                       : k == "buffId"      ? &buffId
                       : k == "buffType"    ? &buffType
                       : k == "row"         ? &row
                       : k == "tag"         ? &tag
                       : k == "tagVal"      ? &tagVal
                       : k == "random"      ? &random
                       : k == "complete"    ? &complete
                       : k == "targetIdx"   ? &targetIdx
                                            : nullptr;
        if (field) *field = v;
    }
};

Options preset(std::optional<int64_t> type) {
    Options o;
    if (!type) return o;
    auto side = [&](int64_t faction) {
        o.any = true;
        o.faction = Value(faction);
    };
    switch (*type) {
        case 2:
            side(2);
            o.range = Value(1);
            break;
        case 3:
            side(2);
            break;
        case 4:
            side(2);
            o.random = Value(1);
            break;
        case 5:
            side(1);
            break;
        case 6:
            side(1);
            o.noCaster = Value(true);
            break;
        case 7:
        case 8:
            side(2);
            o.attr = Value(*type - 6);
            break;
        case 9:
        case 10:
            side(1);
            o.attr = Value(*type - 8);
            break;
        default:
            break;
    }
    return o;
}

bool hasState(const Caster& c, Special state) {
    return c.unit && c.unit->hasSpecialState(state);
}

// The living units of a side map in ascending id, or all of them with dead.
Units sideUnits(const Scene& scene, int64_t side, bool withDead) {
    Units out;
    const IdMap<ObjectModel>& map = scene.getHerosMap(side);
    out.reserve(map.size() + 1);  // + 1: a confused caster joins the other side
    map.forEach([&](UnitId, ObjectModel* u) {
        if (u && (withDead || !u->isAlreadyDead())) out.push_back(u);
    });
    return out;
}

Units candidatesOf(const Caster& c, int64_t faction) {
    const Scene& scene = *c.scene;
    if (faction == 0) return scene.getObjsAll();
    const int64_t own = c.faction, other = 3 - c.faction;
    if (!hasState(c, Special::beConfused))
        return sideUnits(scene, faction == 1 ? own : other, true);
    if (faction == 1) {
        Units out = sideUnits(scene, other, false);
        out.push_back(c.unit);
        std::sort(out.begin(), out.end(),
                  [](const ObjectModel* a, const ObjectModel* b) { return a->id < b->id; });
        return out;
    }
    Units out = sideUnits(scene, own, false);
    std::erase(out, c.unit);
    return out;
}

// A unit any search may pick: alive (unless the dead are asked for), choosable, in the
// battle area.
bool choosable(const ObjectModel& u, const Gate* gate, bool includeDead) {
    return (includeDead || !u.isAlreadyDead()) && !u.hasSpecialState(Special::cantBeChoosen) &&
           (!gate || gate->isXInBattleArea(u.motion.curPos.x));
}

struct DistanceEntry {
    ObjectModel* unit;
    double d;  // squared, one less (not below 0) for a unit in front of the reference unit
};

// u's entry from a unit (with its facing) or a point (without); none when the facing filter
// leaves u out, or u is the reference unit.
std::optional<DistanceEntry> distanceEntry(ObjectModel* u, const ObjectModel* refUnit, Point ref,
                                           bool onlyInFront, bool onlyBehind) {
    if (refUnit && u->id == refUnit->id) return std::nullopt;
    const double dx = u->motion.curPos.x - ref.x, dy = u->motion.curPos.y - ref.y;
    double d = dx * dx + dy * dy;
    const bool front = refUnit && refUnit->isObjInFront(u);
    if (front) d = std::max(0.0, d - 1);
    if (onlyInFront && !front) return std::nullopt;
    if (onlyBehind && front) return std::nullopt;
    return DistanceEntry{u, d};
}

// A stable insertion sort by distance: the lists are a side's few units, and std::stable_sort
// would ask for a buffer on every search.
void sortByDistance(std::vector<DistanceEntry>& entries) {
    for (size_t i = 1; i < entries.size(); ++i) {
        const DistanceEntry e = entries[i];
        size_t j = i;
        for (; j > 0 && e.d < entries[j - 1].d; --j)
            entries[j] = entries[j - 1];
        entries[j] = e;
    }
}

// The distance order from a unit (with its facing) or a point (without), into out, which may be
// list itself.
void distanceOrder(const Units& list, const ObjectModel* refUnit, Point ref, int64_t mode,
                   const Value& distance, const Value& faceTo, Units& out) {
    // One buffer for every search: nothing below searches again while it is filled.
    static thread_local std::vector<DistanceEntry> entries;
    entries.clear();
    const bool onlyInFront = faceTo == Value(1), onlyBehind = faceTo == Value(2);
    for (ObjectModel* u : list)
        if (auto e = distanceEntry(u, refUnit, ref, onlyInFront, onlyBehind)) entries.push_back(*e);
    sortByDistance(entries);
    out.clear();
    const bool limited = distance.isNumber();
    const double limit = limited ? distance.asNumber() * distance.asNumber() : 0;
    for (const DistanceEntry& e : entries)
        if (!limited || e.d <= limit) out.push_back(e.unit);
    if (mode == 2) std::reverse(out.begin(), out.end());
}

// unitMember by a name interned once for a whole list.
std::optional<Value> memberOf(const ObjectModel& unit, Symbol name) {
    const ScriptClass* cls = unit.scriptClass();
    const ScriptClass::Member* m = cls ? cls->find(name) : nullptr;
    if (!m) return std::nullopt;
    if (m->kind == ScriptClass::Kind::Field) return m->field(unit);
    if (m->kind == ScriptClass::Kind::Query) return m->query(unit, {});
    return std::nullopt;
}

double attrValue(const ObjectModel& u, Symbol symbol, const std::string& name, bool isPer) {
    std::optional<Value> v = memberOf(u, symbol);
    if (!v) {
        logf(LogLevel::Error, "", " !!! finder error: getAttrValue() attrName={}", name);
        return 0;
    }
    double value = v->isNumber() ? v->asNumber() : 0;
    if (isPer && (name == "hpNow" || name == "mpNow")) {
        // NOTE: a maximum of 0 gives the share 0, so the order never compares a NaN.
        const double max = name == "hpNow" ? u.hp() : u.mp();
        value = max > 0 ? value / max : 0;
    }
    return value;
}

// The attribute order, into out, which may be list itself.
void attributeOrder(const Units& list, const Value& attr, const std::string& name,
                    const Value& attrVal, bool isPer, Units& out) {
    const bool lowestFirst = attr == Value(1);
    struct Entry {
        ObjectModel* unit;
        double v;
    };
    std::vector<Entry> kept;
    kept.reserve(list.size());
    std::optional<double> threshold;
    const Symbol symbol(name);
    if (attrVal.isNumber()) threshold = attrVal.asNumber();
    for (ObjectModel* u : list) {
        const double v = attrValue(*u, symbol, name, isPer);
        if (!threshold) threshold = lowestFirst ? v + 1 : v - 1;
        if (lowestFirst ? v < *threshold : v > *threshold) kept.push_back({u, v});
    }
    std::sort(kept.begin(), kept.end(), [lowestFirst](const Entry& a, const Entry& b) {
        if (a.v != b.v) return lowestFirst ? a.v < b.v : a.v > b.v;
        return a.unit->id < b.unit->id;
    });
    out.clear();
    for (const Entry& e : kept)
        out.push_back(e.unit);
}

// The random pick of k units, in place on list when it is the caller's; the result.
Units randomPick(Scene& scene, Units& list, int64_t k, bool complete) {
    if (k < 1 || list.empty()) return {};
    const int64_t n = static_cast<int64_t>(list.size());
    if (k == 1) return {list[static_cast<size_t>(scene.myrandom.random(1, n) - 1)]};
    if (n <= k) {
        if (!complete) return list;
        Units out = list;
        for (int64_t i = n; i < k; ++i)
            out.push_back(list[static_cast<size_t>(scene.myrandom.random(1, n) - 1)]);
        return out;
    }
    for (int64_t i = 0; i < n - k; ++i) {
        const int64_t length = static_cast<int64_t>(list.size());
        const int64_t r = scene.myrandom.random(1, length);
        list[static_cast<size_t>(r - 1)] = list.back();
        list.pop_back();
    }
    return list;
}

}  // namespace

Caster getVirtualCaster(Scene& scene, int64_t faction, double x, double y) {
    return {&scene, faction, {x, y}, nullptr};
}

std::optional<Value> unitMember(const ObjectModel& unit, std::string_view name) {
    return memberOf(unit, Symbol(name));
}

namespace {

// The search once its options are read; targetArgs gives the fallback search (exType, exArgs).
Units search(const Caster& caster, const Options& opts, const Value& targetArgs,
             Units* candidates) {
    const int64_t faction = opts.faction.toInt(1);
    Units own;
    Units* list = candidates;
    if (!list) {
        own = candidatesOf(caster, faction);
        list = &own;
    }

    const Gate* gate = caster.scene->gate.get();
    const bool includeDead = opts.includeDead.truthy();
    const bool noCaster = opts.noCaster.truthy();
    const bool noSummon = opts.noSummon.truthy();
    std::erase_if(*list, [&](const ObjectModel* u) {
        return !choosable(*u, gate, includeDead) ||
               (noCaster && caster.unit && u->id == caster.unit->id) ||
               (noSummon && u->identity.isSummonObj);
    });

    // An order is written over the list, but for the caller's, which it leaves as it is.
    Units made;
    auto orderInto = [&]() -> Units& {
        Units& out = list == candidates ? made : *list;
        list = &out;
        return out;
    };
    const Value& range = opts.range;
    const Value& rangex = opts.rangex;
    if (!range.isNil()) {
        const Units& in = *list;
        distanceOrder(in, caster.unit, caster.curPos, range.toInt(1), opts.distance, opts.faceTo,
                      orderInto());
    } else if (!rangex.isNil()) {
        const Units& in = *list;
        distanceOrder(in, nullptr, faction == 1 ? kLeftEdge : kRightEdge, rangex.toInt(1),
                      opts.distance, opts.faceTo, orderInto());
    }
    Value count = opts.count;
    const Value byDistance = range.isNil() ? rangex : range;
    if (count.isNil() && (byDistance == Value(1) || byDistance == Value(2))) count = Value(1);
    if (const Value& attr = opts.attr; !attr.isNil()) {
        const Units& in = *list;
        attributeOrder(in, attr, opts.attrName.toString(), opts.attrVal, opts.isPer.truthy(),
                       orderInto());
        if (count.isNil()) count = Value(1);
    }

    if (const Value& sex = opts.sex; !sex.isNil())
        std::erase_if(*list, [&](const ObjectModel* u) { return Value(u->identity.sex) != sex; });
    if (const std::vector<Value> ids = arraytool::listOrOne(opts.buffId); !ids.empty()) {
        std::erase_if(*list, [&](const ObjectModel* u) {
            return std::none_of(ids.begin(), ids.end(),
                                [&](const Value& id) { return u->hasLiveBuffCfgId(id); });
        });
    } else if (const std::vector<Value> types = arraytool::listOrOne(opts.buffType);
               !types.empty()) {
        std::erase_if(*list, [&](const ObjectModel* u) {
            return std::none_of(types.begin(), types.end(), [&](const Value& type) {
                return type.isString() && u->hasBuffState(type.asString());
            });
        });
    }
    if (const Value& row = opts.row; !row.isNil())
        std::erase_if(*list,
                      [&](const ObjectModel* u) { return Value(u->identity.teamPos) != row; });
    if (const Value& tag = opts.tag; tag.isString()) {
        const Value& tagVal = opts.tagVal;
        const Symbol name(tag.asString());
        std::erase_if(*list, [&](const ObjectModel* u) {
            std::optional<Value> v = memberOf(*u, name);
            if (!v || !v->truthy()) return true;
            return !tagVal.isNil() && *v != tagVal;
        });
    }

    Units result;
    if (const Value& random = opts.random; !random.isNil()) {
        result = randomPick(*caster.scene, *list, random.toInt(0), opts.complete.truthy());
    } else if (count.isNumber()) {
        const size_t n =
            std::min(static_cast<size_t>(std::max<int64_t>(0, count.toInt(0))), list->size());
        if (list == candidates) {
            result.assign(list->begin(), list->begin() + static_cast<ptrdiff_t>(n));
        } else {
            list->resize(n);
            result = std::move(*list);
        }
    } else if (list == candidates) {
        result = *list;
    } else {
        result = std::move(*list);
    }
    if (const Value& idx = opts.targetIdx; !idx.isNil()) {
        const int64_t i = idx.toInt(0);
        result = i >= 1 && static_cast<size_t>(i) <= result.size()
                     ? Units{result[static_cast<size_t>(i - 1)]}
                     : Units{};
    }
    if (result.empty() && targetArgs.isTable() &&
        (!targetArgs.get("exType").isNil() || !targetArgs.get("exArgs").isNil())) {
        const Value exType = targetArgs.get("exType");
        return getTargets(
            caster, exType.isNumber() ? std::optional<int64_t>(exType.toInt(0)) : std::nullopt,
            targetArgs.get("exArgs"), candidates);
    }
    return result;
}

}  // namespace

Units getTargets(const Caster& caster, std::optional<int64_t> targetType, const Value& targetArgs,
                 Units* candidates) {
    if (targetType == 1) return caster.unit ? Units{caster.unit} : Units{};
    if (hasState(caster, Special::cantFindTarget) || !caster.scene) return {};

    Options opts = preset(targetType);
    if (const Table* t = targetArgs.tablePtr())
        t->forEach([&](const Value& k, const Value& v) { opts.set(k, v); });
    if (!opts.any) return candidates ? *candidates : Units{};
    return search(caster, opts, targetArgs, candidates);
}

Units getNearest(const Caster& caster, std::optional<double> distance) {
    ObjectModel* u = getNearestOne(caster, distance);
    return u ? Units{u} : Units{};
}

ObjectModel* getNearestOne(const Caster& caster, std::optional<double> distance) {
    if (hasState(caster, Special::cantFindTarget) || !caster.scene) return nullptr;
    // The steps of getTargets for type 2: the other side's units that can be chosen, in the
    // distance order from the caster, the first of them within the distance. The first of that
    // order is the first nearest in walk order (the sort is stable), so one pass finds it.
    auto withinDistance = [&](ObjectModel* u, double d) -> ObjectModel* {
        return u && (!distance || d <= *distance * *distance) ? u : nullptr;
    };
    const Gate* gate = caster.scene->gate.get();
    // A unit's search keeps its answer (ObjectModel::Fight::NearestAt); a confused one's
    // candidates are both sides, so it searches anew.
    const bool confused = hasState(caster, Special::beConfused);
    ObjectModel* keeper = confused ? nullptr : caster.unit;
    const IdMap<ObjectModel>& others = caster.scene->getHerosMap(3 - caster.faction);
    using NearestAt = ObjectModel::Fight::NearestAt;
    if (keeper) {
        const std::optional<NearestAt>& kept = keeper->fight.nearestAt;
        if (kept && nearestReadsHold(caster, kept->reads) &&
            (!kept->unit || choosable(*kept->unit, gate, false)))
            return withinDistance(kept->unit, kept->d);
    }
    // The distance first: a unit no nearer than the one found needs no choosable check, and one
    // whose plain distance less the front bonus is no nearer needs no facing check either.
    ObjectModel* found = nullptr;
    double d = 0;
    const ObjectModel* self = caster.unit;
    auto consider = [&](ObjectModel* u) {
        const double dx = u->motion.curPos.x - caster.curPos.x;
        const double dy = u->motion.curPos.y - caster.curPos.y;
        double e = dx * dx + dy * dy;
        if (found && e - 1 >= d) return;
        if (self && u->id == self->id) return;  // left out, whatever its distance
        if (self && self->isObjInFront(u)) e = std::max(0.0, e - 1);
        if ((!found || e < d) && choosable(*u, gate, false)) {
            found = u;
            d = e;
        }
    };
    if (confused) {
        // candidatesOf(caster, 2) walked in place: the own side's living units but the caster.
        caster.scene->getHerosMap(caster.faction).forEach([&](UnitId, ObjectModel* u) {
            if (u && !u->isAlreadyDead() && u != caster.unit) consider(u);
        });
    } else {
        others.forEach([&](UnitId, ObjectModel* u) {
            if (u) consider(u);
        });
    }
    if (keeper) {
        const NearestAt::Reads reads{caster.scene->unitChanges(3 - caster.faction),
                                     others.version(),
                                     caster.faction,
                                     keeper->body.faceTo,
                                     caster.curPos,
                                     gate ? gate->getBattleAreaPosX(false) : 0,
                                     gate ? gate->getBattleAreaPosX(true) : 0};
        keeper->fight.nearestAt = NearestAt{reads, found, d};
    }
    return withinDistance(found, d);
}

}  // namespace battle::finder
