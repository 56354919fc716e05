/*
 * Turns design-table buff rows into live buffs on a unit. targetAddBuffs sorts a list into ids and
 * options, then takes the ids one at a time through evaluateBuffAddArgs, which turns row cells
 * into arguments, and addBuffToHero, which lets canAddBuff refuse or adjust them before it builds
 * the buff. The scene's store owns the buff, while the holder and the scene's map keep plain
 * pointers to it. The random pick and the chance rolls draw from the scene's one generator, so
 * moving a check across a draw changes the rest of the battle.
 */
#include "battle/buff/add_buffs.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "battle/buff/buff_model.h"
#include "battle/buff/buff_rows.h"
#include "battle/formula_env.h"
#include "battle/gate/gate.h"
#include "battle/nesting.h"
#include "battle/scene.h"
#include "battle/unit/object_model.h"
#include "config/tsv.h"
#include "utils/foo/eval.h"
#include "utils/foo/func.h"

namespace battle {

namespace {

// Still gets extra.lifeTime added on top, so it is a starting value and not a cap.
constexpr double kEndWithSkillSeconds = 9999;
constexpr double kLevelChanceStep = 0.05;
constexpr size_t kFirstRoom = 8;  // a unit's buff lists at its first buff
// The stats key that canAddBuff reads and addBuffToHero writes; the limit works only while both
// use the same one.
const std::string kUseLimit = "buffUseLimit";

// Callers pass the position as a bare number (0 skillId, 1 skillLevel, 2 skillRealLevel, 3
// addPower) without a range check, so the order of the list is fixed by them.
const Symbol& envSymbol(int which) {
    static const Symbol names[] = {Symbol("skillId"), Symbol("skillLevel"),
                                   Symbol("skillRealLevel"), Symbol("addPower")};
    return names[which];
}

// Tells a bare token from a formula: "20" and "abc_1" are words, while "1.5", "-3" and an empty
// text are not and go to the formula evaluator.
bool isWord(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

// The adder's name, def (an integer) where it has none.
Value envName(const FormulaEnv& env, int which, int64_t def) {
    Value v = env.lookup(envSymbol(which));
    if (v.isNil()) v = Value(def);
    return v;
}

// A formula cell's value: through the row's kept values where the scene has the row.
Value cellValue(const Value& cell, BuffFormula* formula, const FormulaEnv& env) {
    return formula ? formula->evaluate(env) : getFormulaVal(cell, env);
}

}  // namespace

Value formatBuffDatas(const Value& x) {
    if (x.isNil()) return makeTable();
    // Only the list itself is new; option records inside it are still shared with x.
    if (x.isTable()) return Value(x.asTable().shallowCopy());
    return makeList({x});
}

bool isDebuffGroup(const Value& groupIds) {
    bool debuff = false;
    forEachBuffData(groupIds, [&](int64_t, const Value& g) {
        debuff = debuff || (g.isIntegral() && g.asInt() == -1);
    });
    return debuff;
}

BuffAddArgs evaluateBuffAddArgs(int64_t buffId, const FormulaEnv& env, const Value& extra,
                                const Value& override, const ObjectModel* target) {
    Scene* scene = env.scene();
    // Null without a scene or when the scene has no such row; each cell below then comes from the
    // design table and its formula is evaluated from the text.
    BuffRow* typed = scene ? buffRowsOf(*scene).findMutable(buffId) : nullptr;
    Value row = typed ? typed->row : tsv::dataRow("buff", Value(buffId));
    if (!row.isTable()) row = makeTable();
    // A record that is not a table reads as an empty one: nil at every key.
    BuffAddArgs args;

    // An override is taken as given: no formula runs and extra.prob is not added. Likewise a plain
    // number in the row stays as it is, since extra reaches text cells only.
    Value prob = typed ? typed->prob : row.get("prob");
    if (override.isTable() && !override.get("prob").isNil()) {
        prob = override.get("prob");
    } else if (prob.isString()) {
        if (prob.asString() == "calcWithLevel") {
            const double level = target ? double(target->identity.level) : 0;
            const double real = envName(env, 2, 0).toNumber(0);
            // A target at level 50 against a real level of 44 gives 1 - 6 * 0.05 = 0.7. A target
            // at or below the real level gives 1; from 20 levels above, the result is 0 or
            // negative and is not clamped.
            prob = 1 - std::max(0.0, level - real) * kLevelChanceStep;
        } else {
            prob = cellValue(prob, typed ? typed->probFormula.get() : nullptr, env);
        }
        prob = prob.toNumber(0) + extra.getNumber("prob", 0);
    } else if (prob.isNil()) {
        prob = 1;
    }
    args.prob = std::move(prob);

    Value life = typed ? typed->lifeTime : row.get("lifeTime");
    if (life.isString()) {
        if (life.asString() == "endWithSkill") {
            life = kEndWithSkillSeconds;
            args.delOnSkillEnd = true;
        } else {
            life = cellValue(life, typed ? typed->lifeFormula.get() : nullptr, env).toNumber(0);
        }
        // Both branches above leave a number, which asNumber relies on.
        life = life.asNumber() + extra.getNumber("lifeTime", 0);
    } else if (!life.isNumber()) {
        life = 0;
    }
    args.lifeTime = std::move(life);

    Value value = typed ? typed->value : row.get("value");
    if (value.isString()) {
        const std::string_view text = value.asString();
        if (isWord(text)) {
            // A word that reads as a number becomes one; any other word stays text and is handed
            // on unevaluated.
            if (std::optional<double> d = streval::numberToken(text)) value = *d;
        } else {
            value = cellValue(value, typed ? typed->valueFormula.get() : nullptr, env);
        }
    }
    args.value = std::move(value);
    // Stays nil when the adder has no skill, unlike the three members below, which fall back to 1,
    // 0 and 0.
    args.skillId = env.lookup(envSymbol(0));
    args.skillLevel = envName(env, 1, 1);
    args.skillRealLevel = envName(env, 2, 0);
    args.addPower = envName(env, 3, 0);
    return args;
}

// Not a plain query: it can draw a random number, change args, end buffs the holder has and clear
// a whole side's buffs. Call it only when the buff is to be added at once on a non-nil answer.
Value canAddBuff(Scene& scene, int64_t buffId, ObjectModel* holder, ObjectModel* caster,
                 BuffAddArgs& args) {
    if (!holder) return Value();
    // Read in place; a buff that lands shares the row and copies only its arguments.
    const BuffRow* typed = buffRowsOf(scene).find(buffId);
    if (!typed) return Value();
    const Value& row = typed->row;
    if (holder->isDeath() && !typed->canAdd2Dead) return Value();
    if (caster && caster->hasBuffState(buffState<"blind">())) return Value();
    const bool debuff = typed->debuff;
    // Sends the debuff back with holder and caster swapped. The flag travels in args, so two units
    // that both rebound cannot pass it back and forth. The caller gets nil even if the buff lands
    // on the caster, and without a caster it is simply dropped.
    if (debuff && holder->hasBuffState(buffState<"reboundDebuff">()) && !args.fromReboundDebuff) {
        args.fromReboundDebuff = true;
        if (caster) addBuffToHero(scene, buffId, caster, holder, args);
        return Value();
    }
    const double prob = args.prob.toNumber(1);
    // A chance of 1 or more draws nothing from the generator, so a certain buff leaves later rolls
    // unchanged.
    if (prob < 1) {
        const double r = scene.myrandom.random();
        if (r > prob) {
            if (typed->showsResist)
                scene.vproxy.notify("mainarea", "onShowBattleText", Value(holder->body.viewKey),
                                    Value(), "dikang");
            return Value();
        }
    }
    // Uses are recorded only after a buff lands, so with a limit of 2 the third is refused. A
    // holder without a gate has no limit.
    if (typed->useLimit && holder->gate) {
        if (holder->gate->getInfoFromStats(kUseLimit, holder->identity.faction, Value(buffId)) >=
            *typed->useLimit)
            return Value();
    }
    // Comes after the roll, so an immune holder still uses up the draw.
    if (typed->hasGroupIds && holder->hasSpecialState(Special::noDebuff) && debuff) return Value();

    static const Value kGroupIds("groupIds");
    const Value groups = typed->hasGroupIds ? row.get(kGroupIds) : Value();
    BuffModel* existing = nullptr;
    int64_t sameCount = 0;
    for (size_t i = 0; i < holder->buffs.buffIdTb.size(); ++i) {
        BuffModel* b = holder->getBuff(holder->buffs.buffIdTb[i]);
        if (!b || !b->isInited) continue;
        // Leaves existing at the last started copy in list order and counts them all. The continue
        // also means a buff's own immunity lists never refuse another copy of itself.
        if (b->cfgId == buffId) {
            existing = b;
            ++sameCount;
            continue;
        }
        bool refused = false;
        forEachBuffData(b->immuneBuffs(),
                        [&](int64_t, const Value& e) { refused = refused || e == Value(buffId); });
        forEachBuffData(groups, [&](int64_t, const Value& g) {
            refused = refused || (g.isIntegral() && b->immuneGroupIdHash.contains(g.asInt()));
        });
        if (refused) return Value();
    }

    // Type 1 keeps the old copy, 2 replaces it, 3 replaces it only with a better one, 4 adds up
    // values, 5 lets copies stand side by side up to the limit, and other types do so without one.
    if (existing) {
        const int64_t limit = typed->overlayLimit;
        switch (typed->overlayType) {
            case 1:
                return Value();
            case 2:
                existing->over();
                break;
            case 3: {
                const Value& v = args.value;
                // Value and life must both be strictly larger. The new life is in seconds and the
                // existing one in milliseconds: 5 s counts as 5000 and beats 4000.
                const bool larger = v.isNumber() && existing->value.isNumber() &&
                                    v.asNumber() > existing->value.asNumber() &&
                                    args.lifeTime.toNumber(0) * 1000 > existing->lifeTime;
                if (!larger) return Value();
                existing->over();
                break;
            }
            case 4:
                if (sameCount >= limit) return Value();
                // The new copy carries the running total: 5 added over an existing 10 arrives as
                // 15. The earlier copy is not ended here.
                if (args.value.isNumber() && existing->value.isNumber())
                    args.value = args.value.asNumber() + existing->value.asNumber();
                break;
            case 5:
                if (sameCount >= limit) return Value();
                break;
            default:
                break;
        }
    }

    // Clears by buff type, not id, on every unit of the holder's side. It stands after the last
    // refusal, so a buff that is turned away strips nobody.
    if (typed->onlyOneInFaction) {
        const std::string& type = typed->buffType;
        const IdMap<ObjectModel>& side = scene.getHerosMap(holder->identity.faction);
        for (int64_t uid : side.keys())
            if (ObjectModel* u = side.find(uid)) u->clearBuff(type);
    }
    return row;
}

BuffModel* addBuffToHero(Scene& scene, int64_t buffId, ObjectModel* holder, ObjectModel* caster,
                         BuffAddArgs args) {
    const BuffRow* typed = buffRowsOf(scene).find(buffId);
    if (!typed) return nullptr;
    // A buff whose effect adds buffs in turn (its own id, say) is one level deeper each time.
    const NestedTrigger level(scene.nestedTriggerDepth, 0, "a buff added by a buff's effect");
    // Too deep a nesting counts as a refusal, so the caller sees null as for any other.
    if (!level.entered()) return nullptr;
    Value row = canAddBuff(scene, buffId, holder, caster, args);
    if (row.isNil()) return nullptr;
    scene.buffStore.push_back(std::make_unique<BuffModel>(scene, *typed, holder, caster,
                                                          std::move(args), std::move(row)));
    // Taken before init, because effects started there may add buffs and change what back() gives.
    BuffModel* buff = scene.buffStore.back().get();
    ObjectModel::Buffs& held = holder->buffs;
    if (held.buffIdTb.capacity() == 0) {
        // Room for a few at the first: a unit comes to hold several, one by one.
        held.buffIdTb.reserve(kFirstRoom);
        held.buffMap.reserve(kFirstRoom);
    }
    held.buffMap[buff->id] = buff;
    held.buffIdTb.push_back(buff->id);
    scene.allBuffMap.insert(buff->id, buff);
    if (typed->useLimit && holder->gate)
        holder->gate->recordStats(kUseLimit, holder->identity.faction, Value(buffId));
    // Must come last: effects that run here then find the buff in the holder's lists and its use
    // already counted.
    buff->init();
    return buff;
}

std::vector<BuffModel*> targetAddBuffs(ObjectModel* caster, ObjectModel& target,
                                       const Value& buffList, const Value& extra,
                                       const FormulaEnv* envIn) {
    Scene& scene = *target.scene;
    std::optional<int64_t> pick;
    int64_t bond = 0;
    // The ids, copied out of the list (adding runs effects that may change where it came from):
    // a few in place, a table only for a random pick or a long list.
    constexpr size_t kFew = 8;
    std::array<Value, kFew> few;
    size_t fewCount = 0;
    bool many = false;
    forEachBuffData(buffList, [&](int64_t, const Value& e) {
        if (e.isTable()) {
            // Options may stand anywhere in the list; when one is repeated, the last wins.
            if (e.get("rand").isNumber()) pick = e.getInt("rand");
            if (e.get("bond").isNumber()) bond = e.getInt("bond");
            return;
        }
        if (fewCount < kFew) {
            few[fewCount++] = e;
        } else {
            many = true;
        }
    });
    Value ids;
    if (pick || many) {
        ids = makeTable();
        forEachBuffData(buffList, [&](int64_t, const Value& e) {
            if (!e.isTable()) ids.asTable().append(e);
        });
        // Drawn once, before any id's formulas or chance roll.
        if (pick) ids = tableGetRandom(scene.myrandom, ids, *pick);
    }
    std::vector<BuffModel*> result;
    if (ids.isTable() ? ids.asTable().length() == 0 : fewCount == 0) return result;

    // The environment's target and holder are the adder's only for this call.
    FormulaEnv env = envIn ? FormulaEnv(FormulaEnv::Over{*envIn}) : FormulaEnv(&scene, caster);
    static const Symbol kTarget("target"), kHolder("holder");
    env.setUnit(kTarget, &target);
    env.setUnit(kHolder, &target);
    Value override;
    bool stop = false;
    // Here i is the position among the ids left after options are removed and any pick is made, so
    // a bond's first buff is the first one picked.
    auto addOne = [&](int64_t i, const Value& id) {
        if (stop || !id.isIntegral()) return;
        BuffModel* buff =
            addBuffToHero(scene, id.asInt(), &target, caster,
                          evaluateBuffAddArgs(id.asInt(), env, extra, override, &target));
        if (buff) result.push_back(buff);
        if (bond && i == 1) {
            if (!buff) {
                stop = true;
                return;
            }
            // Later ids skip their own chance and its draw, but the other checks can still refuse
            // them.
            override = makeMap({{"prob", 1}});
        }
    };
    if (ids.isTable()) {
        ids.asTable().forEachIndex(addOne);
    } else {
        for (size_t i = 0; i < fewCount; ++i)
            addOne(static_cast<int64_t>(i) + 1, few[i]);
    }
    if (stop) return {};
    // The first buff lists the others, and each of them points back to it; only these others are
    // marked bonded.
    if (bond == 1 && !result.empty()) {
        BuffModel* master = result.front();
        for (size_t i = 1; i < result.size(); ++i) {
            master->bondChildBuffs.push_back(result[i]);
            result[i]->bond2Master = master;
            result[i]->bonded = true;
        }
    } else if (bond == 2) {
        // Links each pair both ways: three buffs get two partners each, and a lone one stays
        // unbonded.
        for (BuffModel* b : result)
            for (BuffModel* other : result)
                if (other != b) {
                    b->bondBuffs.push_back(other);
                    b->bonded = true;
                }
    }
    return result;
}

void targetAddOneBuff(ObjectModel* caster, ObjectModel& target, const Value& buffId) {
    // An id is a list of itself; a table in a list of one is an option record.
    if (buffId.isTable()) {
        targetAddBuffs(caster, target, makeList({buffId}));
    } else {
        targetAddBuffs(caster, target, buffId);
    }
}

}  // namespace battle
