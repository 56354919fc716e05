/*
 * Judges battle data before a battle is made from it and reports the first fault with its dotted
 * path. readBattleRecord decodes a file, turns its keys into numbers, runs checkBattleData and
 * then asks for at least one unit. checkBattleData walks both sides wave by wave, and the ids
 * gathered from roleData are handed on to the check of roleData2. checkBattleInput is the separate
 * entry for player-versus-player input, whose heroes are fixed arrays of slots. Both entries look
 * into the design tables, so those must be loaded first.
 */
#include "battle/battle_data_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "base/file.h"
#include "base/json.h"
#include "base/number.h"
#include "battle/battle_config.h"
#include "battle/gate/gate.h"
#include "utils/foo/func.h"

namespace battle {

namespace {

// Text keys are taken as they are; any other key goes through numberToText, so callers pass
// strings and numbers.
std::string keyText(const Value& k) {
    return k.isString() ? std::string(k.asString()) : numberToText(k);
}

Error at(const std::string& path, std::string_view what) {
    return Error{path + ": " + std::string(what)};
}

// An empty path adds no dot, so a top-level field reads "randSeed" and a nested one
// "roleData.cards".
std::string join(const std::string& path, const Value& key) {
    return path.empty() ? keyText(key) : path + "." + keyText(key);
}

// The bounds of the checked numbers: whole numbers in [lo, hi], or any finite number.
struct Range {
    double lo;
    double hi;
    bool whole = true;
};

constexpr double kMaxId = 2147483647;  // ids fit a 32-bit index
constexpr Range kIdRange{0, kMaxId};
constexpr Range kLevelRange{0, 1000};
constexpr Range kStarRange{0, 20};
// Up to this size every whole number has an exact double, which matters because inRange compares
// the bounds as doubles.
constexpr double kMaxSeed = 9007199254740992;  // 2^53
constexpr Range kAnyFinite{-1e15, 1e15, false};

// The faction size: 6, and 9 in the world boss mode; the larger one bounds every wave.
constexpr size_t kMaxUnitsPerWave = 9;
// round1Monsters to round3Monsters.
constexpr size_t kMaxWaves = 3;

Result<void> inRange(const Value& v, const std::string& path, Range r) {
    if (!v.isNumber()) return at(path, "text where a number is expected");
    const double d = v.asNumber();
    // Written as a negated "inside" test so that NaN, for which both comparisons are false, is
    // refused as well.
    if (!(d >= r.lo && d <= r.hi)) return at(path, "a number out of range");
    if (r.whole && !v.isIntegral()) return at(path, "a fraction where a whole number is expected");
    return {};
}

struct Field {
    const char* name;
    Range range;
};

// Fields that, when present, must be numbers within their range.
Result<void> numbers(const Value& record, const std::string& path,
                     std::initializer_list<Field> fields) {
    for (const Field& f : fields) {
        Value v = record.get(f.name);
        // An absent field passes here; a caller that needs the field has to ask for it separately,
        // as checkUnit does for id.
        if (v.isNil()) continue;
        if (auto r = inRange(v, join(path, Value(f.name)), f.range); !r) return r;
    }
    return {};
}

// Only the values are held to the range, so the same check serves lists and records with named
// keys, such as dataTb. Nil passes as an absent list.
Result<void> numberList(const Value& v, const std::string& path, Range range) {
    if (v.isNil()) return {};
    const Table* t = v.tablePtr();
    if (!t) return at(path, "not a list");
    std::optional<Error> bad;
    t->forEach([&](const Value& k, const Value& e) {
        // The callback has no way to end forEach, so after the first fault the remaining entries
        // are passed over and that fault is the one reported.
        if (bad) return;
        if (auto r = inRange(e, join(path, k), range); !r) bad = r.error();
    });
    if (bad) return *bad;
    return {};
}

// Judges the shape and number ranges of a unit from the record alone; whether its ids lead to
// design rows is left to checkUnitRows.
Result<void> checkUnit(const Value& unit, const std::string& path) {
    if (!unit.isTable()) return at(path, "a unit that is not a record");
    // The id is asked for first because numbers would let a missing one pass, and checkIdFree
    // later reads it as an integer.
    if (!unit.get("id").isIntegral()) return at(path, "a unit without an id");
    if (auto r = numbers(unit, path,
                         {{"id", kIdRange},
                          {"cfgId", kIdRange},
                          {"cardId", kIdRange},
                          {"star", kStarRange},
                          {"level", kLevelRange},
                          {"quality", kStarRange},
                          {"skin", kIdRange},
                          {"faction", {1, 2}},
                          {"posId", {1, kMaxUnitsPerWave}},
                          {"cp", kAnyFinite},
                          {"specialHp", {0, 1e15, false}},
                          {"specialHpNow", {0, 1e15, false}},
                          {"treasureSuitSkillId", kIdRange}});
        !r)
        return r;
    if (auto r = numberList(unit.get("skills"), join(path, Value("skills")), kLevelRange); !r)
        return r;
    if (auto r = numberList(unit.get("weaponInfo"), join(path, Value("weaponInfo")), kIdRange); !r)
        return r;
    if (auto r = numberList(unit.get("settledPos"), join(path, Value("settledPos")), kAnyFinite);
        !r)
        return r;
    Value attrs = unit.get("dataTb");
    // Tested ahead of numberList so that the fault reads "not a record". A missing dataTb passes
    // here and is refused by checkUnitRows.
    if (!attrs.isNil() && !attrs.isTable()) return at(join(path, Value("dataTb")), "not a record");
    return numberList(attrs, join(path, Value("dataTb")), kAnyFinite);
}

// A unit whose hp starts at 0 or below is never fought to its end: the battle would not end. A
// boss whose hit points are its specialHp is not judged by its hp.
Result<void> checkUnitHp(const Value& unit, const std::string& path) {
    // Any number in specialHp ends the check, 0 included, whatever hp says.
    if (unit.get("specialHp").isNumber()) return {};
    const Value hp = unit.get("dataTb").get("hp");
    // A missing hp passes; only a number at or below 0 is refused. With hp 0 and no specialHp the
    // fault is reported at "dataTb.hp" under the unit's path.
    if (hp.isNumber() && hp.asNumber() <= 0)
        return at(join(path, Value("dataTb.hp")), "a unit that starts without hit points");
    return {};
}

// What the unit is made from: its card (cfgId, else cardId) with its card row, the card_attr row
// of its star and an animation name, its skin's row, and its attributes. A unit without one of
// them would be dropped when the battle makes it.
Result<void> checkUnitRows(const Value& unit, const std::string& path) {
    Value card = unit.get("cfgId");
    // cardId counts only when cfgId is absent: with cfgId 12 and cardId 30 the rows of card 12 are
    // looked up, and cardId is not tried when card 12 has none.
    if (card.isNil()) card = unit.get("cardId");
    if (card.isNil()) return at(path, "a unit without cardId or cfgId");
    if (!unit.get("dataTb").isTable()) return at(path, "a unit without dataTb");
    const std::string cardText = keyText(card);
    const Value row = config::cardRow(card);
    if (!row.isTable()) return at(path, "card " + cardText + " has no design row");
    // A unit without a star is looked up as star 1, so its card needs a card_attr row at that
    // star.
    const Value star = unit.get("star").isNil() ? Value(1) : unit.get("star");
    if (!config::cardAttrRow(card, star).isTable())
        return at(path, "card " + cardText + " has no card_attr row at star " + keyText(star));
    // The kind is tested before the text is read; a missing name and an empty one give the same
    // fault.
    if (!row.get("cardAni").isString() || row.get("cardAni").asString().empty())
        return at(path, "card " + cardText + " has no animation name");
    const Value skin = unit.get("skin");
    // A missing skin and skin 0 both need no row; any other number must have one.
    if (skin.isNumber() && skin.asNumber() != 0 && !config::skinRow(skin).isTable())
        return at(path, "skin " + keyText(skin) + " has no design row");
    return {};
}

// A side's unit keys: firstId to lastId.
struct Keys {
    // Both ends are included. With a faction size of 6, roleData holds keys 1 to 6 and roleData2
    // holds Gate::factionStepNumber + 1 to Gate::factionStepNumber + 6.
    int64_t firstId;
    int64_t lastId;
};

// The unit ids met so far, each with the path of its unit: the battle finds a unit by its id, so
// a second unit of an id would take the first one's place.
struct SeenIds {
    std::map<int64_t, std::string> side;  // of the other side, every wave
    std::map<int64_t, std::string> wave;  // of this wave
};

Result<void> checkIdFree(SeenIds& seen, int64_t id, const std::string& path) {
    // The other side's ids and this wave's ids both count as taken, and the message names the path
    // of the unit that holds the id.
    for (const std::map<int64_t, std::string>* ids : {&seen.side, &seen.wave}) {
        auto it = ids->find(id);
        if (it != ids->end())
            return at(path, fmt::format("a unit whose id {} is the id of {}", id, it->second));
    }
    // Reached only when the id is free, so the entry is new and keeps the path of its first
    // holder.
    seen.wave.emplace(id, path);
    return {};
}

// Checks the side's units; ids collects the ids of all its waves.
Result<void> checkSide(const Value& side, const std::string& path, Keys keys,
                       const std::map<int64_t, std::string>& otherSide,
                       std::map<int64_t, std::string>& ids) {
    if (side.isNil()) return {};
    if (!side.isTable()) return at(path, "not a record");
    Value cards = side.get("cards");
    // A side without cards passes as empty; readBattleRecord decides afterwards whether the record
    // may go without units.
    if (cards.isNil()) return {};
    const Table* waves = cards.tablePtr();
    const std::string cardsPath = join(path, Value("cards"));
    if (!waves) return at(cardsPath, "not a record");
    if (waves->size() > kMaxWaves) return at(cardsPath, "more waves than a battle has");
    // Shared by both nested callbacks: a fault in one unit stops the work on the rest of its wave
    // and on the waves after it.
    std::optional<Error> bad;
    waves->forEach([&](const Value& wave, const Value& units) {
        if (bad) return;
        const std::string wavePath = join(cardsPath, wave);
        const Table* u = units.tablePtr();
        if (!u) {
            bad = at(wavePath, "not a record");
            return;
        }
        if (u->size() > kMaxUnitsPerWave) {
            bad = at(wavePath, "more units than a faction holds");
            return;
        }
        // Made anew for each wave, so an id may return in a later wave of the same side. Id 7 in
        // waves 1 and 2 of roleData passes, while id 7 twice in one wave, or on both sides, is
        // refused.
        SeenIds seen{otherSide, {}};
        u->forEach([&](const Value& key, const Value& unit) {
            if (bad) return;
            const std::string unitPath = join(wavePath, key);
            // The key must be known to be whole before asInt is compared with the side's bounds.
            if (!key.isIntegral() || key.asInt() < keys.firstId || key.asInt() > keys.lastId) {
                bad = at(unitPath, fmt::format("a unit keyed outside its side ({} to {})",
                                               keys.firstId, keys.lastId));
                return;
            }
            // This check comes first because the later ones build on it: checkUnitRows reads
            // fields of a record, checkUnitHp compares a number already held to its range, and
            // checkIdFree needs a whole id.
            if (auto r = checkUnit(unit, unitPath); !r) {
                bad = r.error();
                return;
            }
            if (auto r = checkUnitRows(unit, unitPath); !r) {
                bad = r.error();
                return;
            }
            if (auto r = checkUnitHp(unit, unitPath); !r) {
                bad = r.error();
                return;
            }
            if (auto r = checkIdFree(seen, unit.get("id").asInt(), unitPath); !r) bad = r.error();
        });
        // Merged only after the wave is done, so its ids do not count against the side's next
        // wave. For an id that returns, insert keeps the path from the earlier wave.
        ids.insert(seen.wave.begin(), seen.wave.end());
    });
    if (bad) return *bad;
    return {};
}

// Whether some wave of the side holds a unit.
bool hasUnit(const Value& side) {
    // Waves that are empty or not records do not count, so a side whose cards hold only empty
    // waves has no unit.
    bool found = false;
    if (const Table* waves = side.get("cards").tablePtr())
        waves->forEach([&](const Value&, const Value& units) {
            if (const Table* u = units.tablePtr(); u && !u->empty()) found = true;
        });
    return found;
}

// --- Player-versus-player input ------------------------------------------------------------

constexpr int64_t kFirstPvpDungeon = 100;
constexpr int64_t kLastPvpDungeon = 105;
// The slots of a hero array (utils/easy/fmt_server_data.h): card id, star, star step, quality,
// level, experience, skills, equipment, power, bonds, transformations, transformers, skin, state.
constexpr int64_t kHeroSlots = 14;
// The slots that hold a list of numbers: skills, equipment, bonds, transformations and
// transformers. Each other slot holds a single number, and heroArray picks its check by this list.
constexpr std::array<int64_t, 5> kRecordSlots{7, 8, 10, 11, 12};

// Unlike inRange this sets no bounds and accepts fractions; it refuses only what is not a number,
// NaN and the infinities.
Result<void> finite(const Value& v, const std::string& path) {
    if (!v.isNumber()) return at(path, "text where a number is expected");
    if (!std::isfinite(v.asNumber())) return at(path, "a number that is not finite");
    return {};
}

Result<void> heroArray(const Value& hero, const std::string& path) {
    const Table* t = hero.tablePtr();
    if (!t) return at(path, "a hero that is not a list");
    // The count must match exactly, since the slots are told apart by position alone; 13 or 15
    // entries are refused before any slot is read.
    if (!t->isSequence() || t->size() != static_cast<size_t>(kHeroSlots))
        return at(path, fmt::format("{} slots where a hero has {}", t->size(), kHeroSlots));
    for (int64_t n = 1; n <= kHeroSlots; ++n) {
        const Value slot = t->get(n);
        const std::string slotPath = join(path, Value(n));
        if (std::find(kRecordSlots.begin(), kRecordSlots.end(), n) == kRecordSlots.end()) {
            if (auto r = finite(slot, slotPath); !r) return r;
            continue;
        }
        const Table* entries = slot.tablePtr();
        if (!entries) return at(slotPath, "not a list");
        std::optional<Error> bad;
        entries->forEach([&](const Value& k, const Value& e) {
            if (!bad)
                if (auto r = finite(e, join(slotPath, k)); !r) bad = r.error();
        });
        if (bad) return *bad;
    }
    // The loop has only shown slot 1 to be finite, so a card id of 3.5 gets this far and is
    // refused here.
    if (!t->get(int64_t{1}).isIntegral()) return at(join(path, Value(1)), "no whole card id");
    return {};
}

// A record of whole numbers, keys and values, where present.
Result<void> wholeMap(const Value& v, const std::string& path) {
    if (v.isNil()) return {};
    const Table* t = v.tablePtr();
    if (!t) return at(path, "not a record");
    std::optional<Error> bad;
    t->forEach([&](const Value& k, const Value& e) {
        if (bad) return;
        // The key is judged before its value, so an entry with both wrong is reported for its key.
        if (!k.isIntegral())
            bad = at(join(path, k), "a key that is no whole number");
        else if (!e.isIntegral())
            bad = at(join(path, k), "no whole number");
    });
    if (bad) return *bad;
    return {};
}

// Checks one player's heroes, positions, plan and ext. heroes is a running total over both sides,
// so a side with an empty heros record passes here and the caller judges the sum.
Result<void> playerSide(const Value& side, const std::string& path, int64_t size, size_t& heroes) {
    if (side.isNil()) return at(path, "missing");
    if (!side.isTable()) return at(path, "not a record");
    const Value heros = side.get("heros");
    const std::string herosPath = join(path, Value("heros"));
    const Table* h = heros.tablePtr();
    if (!h) return at(herosPath, heros.isNil() ? "missing" : "not a record");
    // Compared before the heroes are walked, so an oversized record is refused without looking at
    // a single hero.
    if (h->size() > static_cast<size_t>(size))
        return at(herosPath, fmt::format("{} heroes where a side holds {}", h->size(), size));
    std::optional<Error> bad;
    h->forEach([&](const Value& k, const Value& hero) {
        if (bad) return;
        if (!k.isIntegral()) {
            bad = at(join(herosPath, k), "a hero keyed by no whole card id");
            return;
        }
        if (auto r = heroArray(hero, join(herosPath, k)); !r) bad = r.error();
    });
    if (bad) return *bad;
    // Added once the heroes of this side have all passed; a side that fails leaves the total
    // unchanged.
    heroes += h->size();
    if (auto r = wholeMap(side.get("posIds"), join(path, Value("posIds"))); !r) return r;
    const Value plan = side.get("plan");
    if (!plan.isNil()) {
        if (!plan.isTable()) return at(join(path, Value("plan")), "not a record");
        // The plan may lack an id, but one that is given must be whole.
        const Value id = plan.get("id");
        if (!id.isNil() && !id.isIntegral())
            return at(join(path, Value("plan.id")), "no whole number");
    }
    const Value ext = side.get("ext");
    // Only the kind of ext is tested; its contents are not looked into.
    if (!ext.isNil() && !ext.isTable()) return at(join(path, Value("ext")), "not a record");
    return {};
}

}  // namespace

Result<void> checkBattleData(const Value& battleData) {
    const Table* t = battleData.tablePtr();
    // An empty table is let through this test, since it may come from an empty object as well as
    // an empty list; it then fails below for having neither side.
    if (!t || (!t->empty() && t->isSequence())) return Error{"the battle record is not an object"};
    if (auto r = numbers(battleData, "",
                         {{"randSeed", {-kMaxSeed, kMaxSeed}},
                          {"sceneID", kIdRange},
                          {"gateType", kIdRange},
                          {"gateID", kIdRange},
                          {"firstFaction", {1, 2}},
                          {"forcePVEPVP", kIdRange}});
        !r)
        return r;
    // One side is enough at this point, because checkSide accepts a missing one.
    if (battleData.get("roleData").isNil() && battleData.get("roleData2").isNil())
        return Error{"the battle record has neither roleData nor roleData2"};
    // The gate type sets the faction size, which bounds the unit keys of both sides. It is read
    // after gateType has passed its range check above.
    const int64_t size = factionSizeOf(gateTypeOf(battleData));
    std::map<int64_t, std::string> ownIds;
    std::map<int64_t, std::string> enemyIds;
    // roleData goes first with no ids to compare against; the ids it fills in are what roleData2
    // is then held to.
    if (auto r = checkSide(battleData.get("roleData"), "roleData", {1, size}, {}, ownIds); !r)
        return r;
    if (auto r = checkSide(battleData.get("roleData2"), "roleData2",
                           {Gate::factionStepNumber + 1, Gate::factionStepNumber + size}, ownIds,
                           enemyIds);
        !r)
        return r;
    return {};
}

// Each error starts with the file name. The steps run from reading to decoding to checking, and
// the first that fails ends the call, so a returned record has passed checkBattleData.
Result<Value> readBattleRecord(const std::string& file, StoryUnits story) {
    auto text = readWholeFile(file);
    if (!text) return Error{file + ": " + text.error().message};
    // Strict: a member named twice would otherwise let the later one win and a unit vanish.
    JsonFault fault;
    auto decoded = jsonDecodeStrict(*text, &fault);
    if (!decoded) {
        // Text that is not valid JSON is reported with the decoder's own message; the other faults
        // are described by the path of the member they concern.
        if (fault.kind == JsonFault::Kind::Invalid)
            return Error{file + ": " + decoded.error().message};
        std::string where;
        // Joins the keys by dots, giving a place such as "roleData.cards.1"; an empty path leaves
        // the place out of the message.
        for (const Value& key : fault.path)
            where += (where.empty() ? "" : ".") +
                     (key.isString() ? std::string(key.asString()) : numberToText(key));
        const char* what = fault.kind == JsonFault::Kind::Null ? "null" : "a member named twice";
        return Error{file + ": " + (where.empty() ? "" : where + ": ") + what};
    }
    // JSON member names are text, while checkSide asks for whole-number keys, so the conversion
    // has to come before the checks.
    Value data = keyToNumber(*decoded);
    if (auto checked = checkBattleData(data); !checked)
        return Error{file + ": " + checked.error().message};
    // Without a unit on either side no round ever starts (one side alone ends in its round),
    // unless the stage's story brings the units, as the opening battle's does on the battle
    // screen.
    const bool storyUnits = story == StoryUnits::Counted &&
                            !config::instanceRow(data.get("sceneID")).get("storyId").isNil();
    if (!storyUnits && !hasUnit(data.get("roleData")) && !hasUnit(data.get("roleData2")))
        return Error{file + ": " + (data.get("roleData").isNil() ? "roleData2" : "roleData") +
                     ": no unit on either side"};
    return data;
}

Result<void> checkBattleInput(const Value& input) {
    const Table* t = input.tablePtr();
    if (!t || (!t->empty() && t->isSequence())) return Error{"the battle input is not an object"};
    // battleId only has to be present; its kind and value are not judged.
    if (input.get("battleId").isNil()) return at("battleId", "missing");
    const Value seed = input.get("randSeed");
    if (seed.isNil()) return at("randSeed", "missing");
    if (auto r = inRange(seed, "randSeed", {-kMaxSeed, kMaxSeed}); !r) return r;
    const Value instance = input.get("instanceID");
    if (instance.isNil()) return at("instanceID", "missing");
    if (auto r = inRange(instance, "instanceID", kIdRange); !r) return r;
    // An instance without a row and a row without a dungeonType both read as nil here and share
    // the message below.
    const Value type = config::instanceRow(instance).get("dungeonType");
    if (type.isNil()) return at("instanceID", "instance " + keyText(instance) + " has no row");
    // Both ends belong to the range: 100 and 105 pass, 99 and 106 are refused. The whole-number
    // test stands first so that asInt is reached only for such a value.
    if (!type.isIntegral() || type.asInt() < kFirstPvpDungeon || type.asInt() > kLastPvpDungeon)
        return at("instanceID",
                  "instance " + keyText(instance) + " is no player-versus-player stage");
    const Value scene = input.get("sceneID");
    // sceneID may be left out, but when given it must be a number equal to instanceID.
    if (!scene.isNil() && !(scene.isNumber() && scene.asNumber() == instance.asNumber()))
        return at("sceneID", "a stage other than instanceID's");
    // The dungeon type, now known to lie within the accepted range, serves as the gate type, and
    // its faction size caps the heroes of each player.
    const int64_t size = factionSizeOf(static_cast<GateType>(type.asInt()));
    size_t heroes = 0;
    if (auto r = playerSide(input.get("playerData1"), "playerData1", size, heroes); !r) return r;
    if (auto r = playerSide(input.get("playerData2"), "playerData2", size, heroes); !r) return r;
    // Both players must be present, yet one of them may field nobody: 3 heroes against 0 pass, 0
    // against 0 do not.
    if (heroes == 0) return Error{"playerData1.heros: no hero on either side"};
    return {};
}

}  // namespace battle
