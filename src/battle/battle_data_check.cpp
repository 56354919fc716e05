#include "battle/battle_data_check.h"

#include <string>

#include "base/number.h"

namespace battle {

namespace {

std::string keyText(const Value& k) {
    return k.isString() ? std::string(k.asString()) : numberToText(k);
}

Error at(const std::string& path, std::string_view what) {
    return Error{path + ": " + std::string(what)};
}

std::string join(const std::string& path, const Value& key) {
    return path.empty() ? keyText(key) : path + "." + keyText(key);
}

// Fields that, when present, must be numbers.
Result<void> numbers(const Value& record, const std::string& path,
                     std::initializer_list<const char*> fields) {
    for (const char* f : fields) {
        Value v = record.get(f);
        if (!v.isNil() && !v.isNumber())
            return at(join(path, Value(f)), "text where a number is expected");
    }
    return {};
}

Result<void> numberList(const Value& v, const std::string& path) {
    if (v.isNil()) return {};
    const Table* t = v.tablePtr();
    if (!t) return at(path, "not a list");
    std::optional<Error> bad;
    t->forEach([&](const Value& k, const Value& e) {
        if (!bad && !e.isNumber()) bad = at(join(path, k), "text where a number is expected");
    });
    if (bad) return *bad;
    return {};
}

Result<void> checkUnit(const Value& unit, const std::string& path) {
    if (!unit.isTable()) return at(path, "a unit that is not a record");
    if (!unit.get("id").isIntegral()) return at(path, "a unit without an id");
    if (auto r = numbers(unit, path,
                         {"cfgId", "cardId", "star", "level", "quality", "skin", "faction", "posId",
                          "cp", "specialHp", "specialHpNow", "treasureSuitSkillId"});
        !r)
        return r;
    if (auto r = numberList(unit.get("skills"), join(path, Value("skills"))); !r) return r;
    if (auto r = numberList(unit.get("weaponInfo"), join(path, Value("weaponInfo"))); !r) return r;
    if (auto r = numberList(unit.get("settledPos"), join(path, Value("settledPos"))); !r) return r;
    Value attrs = unit.get("dataTb");
    if (!attrs.isNil() && !attrs.isTable()) return at(join(path, Value("dataTb")), "not a record");
    return numberList(attrs, join(path, Value("dataTb")));
}

Result<void> checkSide(const Value& side, const std::string& path) {
    if (side.isNil()) return {};
    if (!side.isTable()) return at(path, "not a record");
    Value cards = side.get("cards");
    if (cards.isNil()) return {};
    const Table* waves = cards.tablePtr();
    const std::string cardsPath = join(path, Value("cards"));
    if (!waves) return at(cardsPath, "not a record");
    std::optional<Error> bad;
    waves->forEach([&](const Value& wave, const Value& units) {
        if (bad) return;
        const std::string wavePath = join(cardsPath, wave);
        const Table* u = units.tablePtr();
        if (!u) {
            bad = at(wavePath, "not a record");
            return;
        }
        u->forEach([&](const Value& key, const Value& unit) {
            if (bad) return;
            if (auto r = checkUnit(unit, join(wavePath, key)); !r) bad = r.error();
        });
    });
    if (bad) return *bad;
    return {};
}

}  // namespace

Result<void> checkBattleData(const Value& battleData) {
    const Table* t = battleData.tablePtr();
    if (!t || (!t->empty() && t->isSequence())) return Error{"the battle record is not an object"};
    if (auto r =
            numbers(battleData, "",
                    {"randSeed", "sceneID", "gateType", "gateID", "firstFaction", "forcePVEPVP"});
        !r)
        return r;
    if (auto r = checkSide(battleData.get("roleData"), "roleData"); !r) return r;
    return checkSide(battleData.get("roleData2"), "roleData2");
}

}  // namespace battle
