/*
 * Turns hero records and monster lists into numbered battle units with their total attributes. For
 * one unit, calcBlockTb() gathers base, percent and flat records from the separate sources and
 * calcTotalAttrs() joins them, deriving the combat stats from strength, agility and intelligence.
 * Whole sides start in sideData() for players or in monsterWave() and the boss methods for
 * enemies, and pass through getFactionCardBattleData(), which computes each unit and then sorts
 * and numbers them. Sources may also write weaponInfo and treasureSuitSkillId into the hero
 * record. calcAttrHelper stays empty until easy::loadCalcAttr() runs.
 */
#include "utils/easy/calc_attr.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "base/log.h"
#include "base/number.h"
#include "base/value_order.h"
#include "config/hero_advance.h"
#include "config/hero_bond.h"
#include "config/hero_card.h"
#include "config/treasure.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "utils/easy/config.h"
#include "utils/easy/config_acc.h"
#include "utils/easy/fmt_server_data.h"
#include "utils/easy/uieasy_data.h"
#include "utils/foo/func.h"

std::optional<CalcAttrHelper> calcAttrHelper;

namespace {

constexpr std::string_view kTag = "[warning]";
// Side 2's unit ids follow this number.
constexpr int64_t kEnemyIdBase = 1000;
constexpr int64_t kWorldBossStar = 5;
constexpr int kMonsterWaves = 3;
// A side of more units than this is no real line-up; the rest is left out so that a bad
// snapshot cannot make a battle of unbounded size.
constexpr size_t kMaxUnitsPerSide = 64;
// The five combat stats in the order training values and skin bonuses name them.
constexpr std::string_view kCombatStats[] = {"hp", "attack", "magicAttack", "defence",
                                             "magicDefence"};
// The fields a computation writes into the hero record.
constexpr std::string_view kOutputs[] = {"weaponInfo", "treasureSuitSkillId"};

std::optional<std::string_view> attrName(const Value& id) {
    if (!id.isIntegral()) return std::nullopt;
    return game::ATTR_NUM.find(id.asInt());
}

// record is const only as a handle: set() writes into the table it refers to, so the caller sees
// the new sum.
void addTo(const Value& record, std::string_view name, double v) {
    Value key(name);
    record.set(key, Value(record.getNumber(key) + v));
}

// Adds every numeric entry of from into record, name by name, in the sorted key order so the
// sums do not depend on the order a server wrote its keys in.
void addRecord(const Value& record, const Value& from) {
    const Table* t = from.tablePtr();
    if (!t) return;
    for (const Value& k : sortedKeys(*t)) {
        Value v = t->get(k);
        if (k.isString() && v.isNumber()) addTo(record, k.asString(), v.asNumber());
    }
}

// A bonus record's member as a partial record of its own.
Value partOf(const Value& attrs) {
    Value out = makeTable();
    addRecord(out, attrs);
    return out;
}

Value starOf(const Value& card) {
    Value star = card.get("star");
    return star.isNil() ? Value(int64_t{1}) : star;
}

Value cardRow(const Value& cardId) {
    return tsv::commonRow("card", cardId);
}

// The hero id of a position map's entry or a unit's `cardId`, as a table key.
Value heroKey(const Value& id) {
    // Ids must pass through here both when a map is filled and when it is read, as heroPos is in
    // getFactionCardBattleData(), or the keys may not match.
    return numericKey(id).normalizedKey();
}

// The unit records of a list or of a wave keyed by unit id, in walk order; entries that are no
// record are left out.
std::vector<Value> unitsOf(const Value& units) {
    std::vector<Value> out;
    if (const Table* t = units.tablePtr())
        t->forEach([&](const Value&, const Value& u) {
            if (u.isTable()) out.push_back(u);
        });
    return out;
}

Value listOf(const std::vector<Value>& units) {
    Value out = makeTable();
    for (const Value& u : units)
        out.asTable().append(u);
    return out;
}

// Whether numberUnits() also overwrites posId with the place. A sort by posId must not: positions
// 2 and 5 get ids 1 and 2 but remain positions 2 and 5.
enum class SetPos { No, Yes };

// Orders the units by the number in field `key`, equal numbers by card id, units without a
// number last (by card id too), and numbers them from 1 (side 1) or 1001 (side 2). The sort
// keys are plain finite numbers compared as one tuple, so the order is total whatever mix of
// units comes in, and the stable sort keeps the input order of full ties.
Value numberUnits(std::vector<Value> units, std::string_view key, int64_t faction, SetPos setPos) {
    if (units.empty()) return Value();
    struct Keyed {
        bool unplaced;
        double place;
        double cardId;
        Value unit;
    };
    // NaN has to be kept out of the sort keys, as it compares false with everything and would
    // break the strict ordering std::stable_sort needs. Such a place becomes unplaced with 0, such
    // a card id just 0.
    auto finite = [](const Value& v) { return v.isNumber() && std::isfinite(v.asNumber()); };
    std::vector<Keyed> keyed;
    keyed.reserve(units.size());
    for (Value& u : units) {
        Value place = u.get(key), cardId = u.get("cardId");
        keyed.push_back({!finite(place), finite(place) ? place.asNumber() : 0,
                         finite(cardId) ? cardId.asNumber() : 0, std::move(u)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return std::tie(a.unplaced, a.place, a.cardId) < std::tie(b.unplaced, b.place, b.cardId);
    });
    Value out = makeTable();
    int64_t place = 0;
    for (Keyed& k : keyed) {
        ++place;
        const int64_t id = faction == 1 ? place : kEnemyIdBase + place;
        k.unit.set("id", id);
        if (setPos == SetPos::Yes) k.unit.set("posId", place);
        out.set(id, k.unit);
    }
    return out;
}

// The derived combat stats before the clamp, each written as its formula reads, left to right:
// (base + M x 4) + agility x 1.6 is not base + (M x 4 + agility x 1.6) in the last bit.
using Mains = CalcAttrHelper::MainTotals;

// The percent scales the share from strength as well as the base, but not flat. Base 1000,
// strength 50, percent 0.1 and flat 200 give (1000 + 1200) x 1.1 + 200 = 2620.
double hpTotal(double base, double percent, double flat, const Mains& m) {
    return (base + m.strength * 24) * (1 + percent) + flat;
}

// m.main is the total of the hero's main stat, so agility counts twice for a hero whose main stat
// is agility: 4 + 1.6 = 5.6 attack a point before the percent.
double attackTotal(double base, double percent, double flat, const Mains& m) {
    return (base + m.main * 4 + m.agility * 1.6) * (1 + percent) + flat;
}

double defenceTotal(double base, double percent, double flat, const Mains& m) {
    return (base + (m.strength / 7 + m.agility / 14) * 15) * (1 + percent) + flat;
}

double magicAttackTotal(double base, double percent, double flat, const Mains& m) {
    return (base + m.intelligence * 2.4 * 4) * (1 + percent) + flat;
}

double magicDefenceTotal(double base, double percent, double flat, const Mains& m) {
    return (base + m.intelligence * 3) * (1 + percent) + flat;
}

}  // namespace

CalcAttrHelper::CalcAttrHelper(const AlterConfigs& alter, const AccConfigs& acc)
    : cardAttr_(alter.card_attr),
      cardAdv_(alter.card_adv),
      skinData_(alter.skinData),
      treasureStrengthen_(alter.treasure_strengthen),
      treasureStar_(alter.treasure_star),
      treasureSuit_(alter.treasure_suit),
      starSums_(acc.card_star_attr),
      equipSums_(acc.card_equip_attr),
      weaponSums_(acc.weapon_attr) {}

const def::ConstMap<std::string_view, CalcAttrHelper::DerivedFormula, 5>
    CalcAttrHelper::attrADHCalcFuncs = def::makeMap<std::string_view, DerivedFormula>({
        {"hp", hpTotal},
        {"attack", attackTotal},
        {"defence", defenceTotal},
        {"magicAttack", magicAttackTotal},
        {"magicDefence", magicDefenceTotal},
    });

// Reads the card_attr row for the hero id and star and adds it to the default attributes. Without
// a row the defaults come back alone, after a warning, so the calculation can go on.
Value CalcAttrHelper::calcBase(const Value& card) const {
    Value out = game::defaultAttrs();
    Value cardId = card.get("cardId"), star = starOf(card);
    const double level = card.getNumber("level", 1);
    Value row = cardAttr_.get(cardId).get(star);
    const Table* t = row.tablePtr();
    if (!t) {
        logf(LogLevel::Warn, kTag,
             "tsv.commom.card_attr has not cardId when calcBase() !! cardId={} star={}",
             cardId.describe(), star.describe());
        return out;
    }
    // Growth counts the levels above the first: level 10 with strGrow 2.5 adds 9 x 2.5 = 22.5
    // strength. Everything is added, not set, so it makes no difference whether strGrow comes
    // before or after strength in the walk. Other names are left out.
    t->forEach([&](const Value& k, const Value& v) {
        if (!k.isString() || !v.isNumber()) return;
        std::string_view name = k.asString();
        if (game::ATTRS.contains(name)) {
            addTo(out, name, v.asNumber());
        } else if (name == "strGrow") {
            addTo(out, "strength", (level - 1) * v.asNumber());
        } else if (name == "agiGrow") {
            addTo(out, "agility", (level - 1) * v.asNumber());
        } else if (name == "intGrow") {
            addTo(out, "intelligence", (level - 1) * v.asNumber());
        }
    });
    return out;
}

// connections maps a bond id to its level. The result is a fraction: attrValue 5 at level 3 gives
// 0.15, which calcTotalAttrs() uses as 1 + 0.15. The test !(level > 0) also drops NaN.
Value CalcAttrHelper::calcJiBanAttrPer(const Value& card, const Value&) const {
    Value out = makeTable();
    const Table* bonds = card.get("connections").tablePtr();
    if (!bonds) return out;
    for (const Value& bondId : sortedKeys(*bonds)) {
        const double level = bonds->get(bondId).toNumber();
        if (!(level > 0)) continue;
        Value row = tsv::commonRow("card_connection", bondId);
        auto name = attrName(row.get("attrType"));
        if (row.isTable() && name) addTo(out, *name, row.getNumber("attrValue") * level / 100);
    }
    return out;
}

// One share goes to all five combat stats. It is already a fraction, unlike attrValue of the
// bonds: 0.05 means 5 percent and is not divided by 100.
Value CalcAttrHelper::calcSkinAttrPer(const Value& card, const Value&) const {
    Value out = makeTable();
    Value skin = card.get("skin");
    if (!(skin.toNumber() > 0)) return out;
    const double share = skinData_.get(skin).getNumber("skinAttr");
    if (!(share > 0)) return out;
    for (std::string_view stat : kCombatStats)
        out.set(Value(stat), Value(share));
    return out;
}

// The sums are found by qualification, class, star and star step, where the qualification comes
// from the card_attr row of the same star. calcBlockTb() fills in cls beforehand; the class lookup
// below serves a card without one.
Value CalcAttrHelper::calcStarAttrs(const Value& card, const Value&) const {
    Value out = makeTable();
    Value cardId = card.get("cardId"), star = starOf(card);
    Value cls = card.get("cls");
    if (cls.isNil()) cls = Value(getCardMainCls(cardId).cls);
    Value qualification = cardAttr_.get(cardId).get(star).get("qualification");
    Value sums = starSums_.getPath({qualification, cls, star, card.get("starStep")});
    if (const Table* t = sums.tablePtr()) {
        for (const Value& id : sortedKeys(*t)) {
            if (auto name = attrName(id)) addTo(out, *name, t->get(id).toNumber());
        }
    }
    return out;
}

Value CalcAttrHelper::calcTalentAttr(const Value& card, const Value&) const {
    Value out = makeTable();
    Value row = cardRow(card.get("cardId"));
    if (!row.isTable()) return out;
    const int64_t star = starOf(card).toInt(1);
    for (const config::TalentState& s :
         config::talentStates(row, tsv::common("card_masteries"), star)) {
        auto name = game::ATTR_NUM.find(s.attrId);
        if (s.inForce && name) addTo(out, *name, s.value);
    }
    return out;
}

Value CalcAttrHelper::calcEquipAttrs(const Value& card, const Value&) const {
    Value cardId = card.get("cardId"), quality = card.get("quality");
    if (quality.isNil()) quality = Value(int64_t{1});
    Value advRow = cardAdv_.get(cardId).get(quality);
    if (advRow.isTable()) {
        return config::equipmentAttrs(advRow, card.get("equips"), tsv::common("equip"), equipSums_);
    }
    // Without a row for the quality the lower qualities still count.
    Value out = makeTable();
    // For quality 3 this is the entry of quality 2. The subtraction works on a double, hence the
    // normalizedKey() before the lookup.
    addRecord(out, equipSums_.getPath({cardId, Value(quality.toNumber() - 1).normalizedKey()}));
    return out;
}

// The entry for the hero is {weapon id, record}; in the record, slot 1 is the level and slot 5 the
// washed lines. Without a numeric weapon id the method leaves early, so weaponInfo is not written.
Value CalcAttrHelper::calcWeaponAttrs(const Value& card, const Value& ext) const {
    Value out = makeTable();
    Value worn = ext.get("weapon").get(heroKey(card.get("cardId")));
    Value weaponId = worn.get(int64_t{1}), record = worn.get(int64_t{2});
    if (!weaponId.isNumber()) return out;
    Value level = record.get(int64_t{1});
    if (!level.isNumber()) level = Value(int64_t{0});
    addRecord(out, weaponSums_.get(weaponId.normalizedKey()).get(level.normalizedKey()));
    // Washed lines by line number, each {attribute id, value}.
    if (const Table* lines = record.get(int64_t{5}).tablePtr()) {
        for (const Value& n : sortedKeys(*lines)) {
            Value line = lines->get(n);
            if (auto name = attrName(line.get(int64_t{1})))
                addTo(out, *name, line.getNumber(int64_t{2}));
        }
    }
    // A side output besides the attributes: calcBlockTb() clears the field before the sources run
    // and carries it to the caller's record afterwards.
    if (card.isTable()) card.set("weaponInfo", makeList({weaponId, level}));
    return out;
}

// Slot i of trans belongs to entry i of kCombatStats, counted from 1, so slot 3 raises
// magicAttack. Zero and negative values are ignored.
Value CalcAttrHelper::calcPeiyangAttrs(const Value& card, const Value&) const {
    Value out = makeTable();
    Value trans = card.get("trans");
    for (size_t i = 0; i < std::size(kCombatStats); ++i) {
        const double v = trans.getNumber(Value(static_cast<int64_t>(i + 1)));
        if (v > 0) addTo(out, kCombatStats[i], v);
    }
    return out;
}

Value CalcAttrHelper::calcPlanAttrs(const Value&, const Value& ext) const {
    return partOf(ext.get("planAttrs"));
}

Value CalcAttrHelper::calcHaremAttrs(const Value&, const Value& ext) const {
    return partOf(ext.get("haremAttrs"));
}

Value CalcAttrHelper::calcSmAttrs(const Value& card, const Value& ext) const {
    Value out = makeTable();
    Value godAttrs = ext.get("godAttrs");
    if (!godAttrs.isTable()) return out;
    for (int64_t combo : config::comboTypes(cardRow(card.get("cardId"))))
        addRecord(out, godAttrs.get(combo));
    return out;
}

Value CalcAttrHelper::calcTreasures(const Value& card, const Value& ext) const {
    Value out = makeTable();
    Value records = ext.get("treasure").get(heroKey(card.get("cardId")));
    if (!records.isTable()) return out;
    const config::TreasureTables tables{tsv::common("treasure"), treasureStrengthen_, treasureStar_,
                                        treasureSuit_, tsv::common("treasure_strengthen_master")};
    config::TreasureBonus bonus = config::treasureHeroBonus(records, tables);
    for (const config::AttrAmount& a : bonus.amounts) {
        if (auto name = attrName(a.attrId)) addTo(out, *name, a.amount);
    }
    if (bonus.suitSkillId && card.isTable()) card.set("treasureSuitSkillId", *bonus.suitSkillId);
    return out;
}

Value CalcAttrHelper::calcGemAttrs(const Value& card, const Value& ext) const {
    return partOf(ext.get("gemAttrs").get(heroKey(card.get("cardId"))));
}

Value CalcAttrHelper::calcTechAttrs(const Value&, const Value& ext) const {
    return partOf(ext.get("techAttrs"));
}

Value CalcAttrHelper::calcHeadFrameAttrs(const Value&, const Value& ext) const {
    return partOf(ext.get("frameAttrs"));
}

Value CalcAttrHelper::calcTitleAttrs(const Value&, const Value& ext) const {
    return partOf(ext.get("titleAttrs"));
}

Value CalcAttrHelper::calcCollectionAttrs(const Value&, const Value& ext) const {
    return partOf(ext.get("collectionAttrs"));
}

// Gathers the three records calcTotalAttrs() needs. The order of the steps matters: clear the
// outputs, complete the class, run the sources, copy the outputs back.
CalcAttrHelper::Blocks CalcAttrHelper::calcBlockTb(const Value& given, const Value& ext) const {
    using Source = Value (CalcAttrHelper::*)(const Value&, const Value&) const;
    static constexpr Source kPercentSources[] = {&CalcAttrHelper::calcJiBanAttrPer,
                                                 &CalcAttrHelper::calcSkinAttrPer};
    // A source counts only when it is listed here or among the percent ones. The order matters
    // too, since floating-point sums can differ in the last bit when it changes.
    static constexpr Source kFlatSources[] = {
        &CalcAttrHelper::calcStarAttrs,    &CalcAttrHelper::calcTalentAttr,
        &CalcAttrHelper::calcEquipAttrs,   &CalcAttrHelper::calcWeaponAttrs,
        &CalcAttrHelper::calcPeiyangAttrs, &CalcAttrHelper::calcPlanAttrs,
        &CalcAttrHelper::calcHaremAttrs,   &CalcAttrHelper::calcSmAttrs,
        &CalcAttrHelper::calcTreasures,    &CalcAttrHelper::calcGemAttrs,
        &CalcAttrHelper::calcTechAttrs,    &CalcAttrHelper::calcHeadFrameAttrs,
        &CalcAttrHelper::calcTitleAttrs,   &CalcAttrHelper::calcCollectionAttrs};

    for (std::string_view field : kOutputs) {
        // Otherwise a weapon taken off since the last computation would leave its old weaponInfo
        // in the record.
        if (given.isTable()) given.set(Value(field), Value());
    }
    // The class is looked up once, on a copy, so the caller's record gains only the outputs.
    Value card = given;
    if (given.isTable() && (given.get("cls").isNil() || !given.get("mainClass").isString())) {
        MainCls m = getCardMainCls(given.get("cardId"));
        // A shallow copy is enough, as only top-level fields are written to it.
        card = Value(given.asTable().shallowCopy());
        if (card.get("cls").isNil()) card.set("cls", m.cls);
        if (!card.get("mainClass").isString()) card.set("mainClass", m.mainStat);
    }
    Blocks b;
    b.base = calcBase(card);
    b.percent = makeTable();
    for (Source source : kPercentSources)
        addRecord(b.percent, (this->*source)(card, ext));
    b.flat = game::defaultAttrs();
    for (Source source : kFlatSources)
        addRecord(b.flat, (this->*source)(card, ext));
    // After a copy was made the sources wrote their outputs there, so they are brought back;
    // without one, card and given are the same record.
    if (card != given) {
        for (std::string_view field : kOutputs)
            given.set(Value(field), card.get(Value(field)));
    }

    Value mainClass = card.get("mainClass");
    b.mainStat = mainClass.isString() ? std::string(mainClass.asString())
                                      : getCardMainCls(card.get("cardId")).mainStat;
    return b;
}

// Works in two passes. Strength, agility and intelligence are totalled first because the combat
// formulas take their finished values: base 100, percent 0.1 and flat 20 make 130 strength, and hp
// then gains 130 x 24 before its own percent.
Value CalcAttrHelper::calcTotalAttrs(const Value& base, const Value& percent, const Value& flat,
                                     std::string_view mainStat) const {
    Value out = game::defaultAttrs();
    auto b = [&](std::string_view n) { return base.getNumber(Value(n)); };
    auto p = [&](std::string_view n) { return percent.getNumber(Value(n)); };
    auto f = [&](std::string_view n) { return flat.getNumber(Value(n)); };

    for (std::string_view stat : game::SAI)
        out.set(Value(stat), Value(b(stat) * (1 + p(stat)) + f(stat)));
    MainTotals mains;
    mains.strength = out.getNumber("strength");
    mains.agility = out.getNumber("agility");
    mains.intelligence = out.getNumber("intelligence");
    // A main stat outside the three counts as 0, which removes its share of attack.
    mains.main = game::SAI_HASH.contains(mainStat) ? out.getNumber(Value(mainStat)) : 0;

    for (const auto& [name, rule] : game::ATTRS) {
        // Already done in the first pass; the plain rule would overwrite them with another result.
        if (game::SAI_HASH.contains(name)) continue;
        double total;
        // Without a formula, base 5, percent 0.2 and flat 10 give 10 x 1.2 + 5 = 17, not 18.
        if (auto formula = attrADHCalcFuncs.find(name)) {
            total = (*formula)(b(name), p(name), f(name), mains);
        } else {
            // The percent scales the flat part only; the base is added as it is.
            total = f(name) * (1 + p(name)) + b(name);
        }
        // The order of the arguments matters: std::max(0.0, total) gives 0 when total is NaN, as
        // the comparison is false. The three main stats above are not clamped.
        out.set(Value(name), Value(std::max(0.0, total)));
    }
    return out;
}

Value CalcAttrHelper::calcTotalKV(const Value& card, const Value& ext) const {
    Blocks b = calcBlockTb(card, ext);
    return calcTotalAttrs(b.base, b.percent, b.flat, b.mainStat);
}

Value CalcAttrHelper::calcTotal(const Value& cardOriginData, const Value& bonusSources) const {
    Value card = formatCardData(cardOriginData);
    MainCls m = getCardMainCls(card.get("cardId"));
    card.set("cls", m.cls);
    card.set("mainClass", m.mainStat);
    return calcTotalKV(card, formatExtData(bonusSources));
}

// Gives a usable class whatever comes in: a class outside 1 to the size of SAI becomes 1 after a
// warning, which keeps the index cls - 1 below in range. Class 2 picks the second name in SAI.
CalcAttrHelper::MainCls CalcAttrHelper::getCardMainCls(const Value& cardId) const {
    MainCls m;
    Value row = cardRow(cardId);
    if (!row.isTable()) {
        logf(LogLevel::Warn, kTag,
             "tsv.commom.card has not cardId when getCardMainCls() !! cardId={}",
             cardId.describe());
    } else {
        m.cls = row.getInt("classes", 1);
    }
    if (m.cls < 1 || m.cls > static_cast<int64_t>(game::SAI.size())) {
        logf(LogLevel::Warn, kTag, "card {} has no class {}, taken as class 1", cardId.describe(),
             m.cls);
        m.cls = 1;
    }
    m.mainStat = std::string(game::SAI[static_cast<size_t>(m.cls - 1)]);
    return m;
}

Value CalcAttrHelper::getCardSkills(const Value& cardId, const Value& skinId) const {
    return uieasy::getCardSkills(cardId, skinId);
}

// Packs two sort levels into one number: pos 2 with range 350 gives 200350. pos decides as long as
// range stays below 100000. A row without pos counts as pos 1.
int64_t CalcAttrHelper::calcCardStandingPos(const Value& cardId) const {
    Value row = cardRow(cardId);
    return static_cast<int64_t>(
        std::floor(row.getNumber("pos", 1) * 100000 + row.getNumber("range", 0)));
}

// entry is a bare hero id or a list of id, star, quality, level, boss mark, x and y. Missing star,
// quality and level become 1, so {12, 3} is hero 12 with star 3, quality 1 and level 1; a boss
// mark of 2 sets isBoss.
Value CalcAttrHelper::formatMonsterKVData(const Value& entry, const Value& skills) const {
    Value e = entry.isTable() ? entry : makeList({entry});
    auto slot = [&](int64_t n, int64_t def) {
        Value v = e.get(n);
        return v.isNil() ? Value(def) : v;
    };
    Value out = makeMap({{"cardId", e.get(int64_t{1})},
                         {"star", slot(2, 1)},
                         {"quality", slot(3, 1)},
                         {"level", slot(4, 1)},
                         {"isBoss", e.get(int64_t{5}).toInt() == 2},
                         {"exp", int64_t{0}},
                         {"starStep", int64_t{1}},
                         {"isMonster", true}});
    out.set("skills", skills.isTable()
                          ? skills.deepCopy()
                          : makeList({int64_t{1}, int64_t{1}, int64_t{1}, int64_t{0}}));
    Value x = e.get(int64_t{6}), y = e.get(int64_t{7});
    // One coordinate is enough, the other becomes 0; with neither, the field is left out
    // altogether.
    if (!x.isNil() || !y.isNil()) {
        out.set("settledPos", makeMap({{"x", x.isNil() ? Value(int64_t{0}) : x},
                                       {"y", y.isNil() ? Value(int64_t{0}) : y}}));
    }
    return out;
}

// Computes dataTb for each unit, writing into the unit records passed in, and returns them keyed
// by battle id. Places come from standingPos when no positions are given and keep is No, otherwise
// from posId. The result is nil when there are no units.
Value CalcAttrHelper::getFactionCardBattleData(int64_t faction, const Value& units,
                                               const Value& ext, const Value& posIds,
                                               KeepPos keep) const {
    std::vector<Value> list = unitsOf(units);
    if (list.empty()) return Value();

    const Table* positions = posIds.tablePtr();
    if (keep == KeepPos::No && !(positions && !positions->empty())) {
        for (Value& u : list) {
            u.set("dataTb", calcTotalKV(u, ext));
            u.set("standingPos", calcCardStandingPos(u.get("cardId")));
        }
        return sortPosForAllCards2(listOf(list), faction);
    }
    // posIds maps a position to a hero; this is the reverse. For a hero listed twice the last
    // position in key order wins, since it overwrites the earlier one.
    Value heroPos = makeTable();
    if (positions) {
        for (const Value& pos : sortedKeys(*positions))
            heroPos.set(heroKey(positions->get(pos)), numericKey(pos));
    }
    for (Value& u : list) {
        Value fromMap = heroPos.get(heroKey(u.get("cardId")));
        // With KeepPos::Yes a posId already on the unit beats the map; with No the map replaces
        // it. A unit missing from the map keeps what it has, and without a posId it sorts last.
        if (!(keep == KeepPos::Yes && !u.get("posId").isNil()) && !fromMap.isNil())
            u.set("posId", fromMap);
        u.set("dataTb", calcTotalKV(u, ext));
    }
    return sortPosForAllCards(listOf(list), faction);
}

Value CalcAttrHelper::sortPosForAllCards(const Value& units, int64_t faction) {
    return numberUnits(unitsOf(units), "posId", faction, SetPos::No);
}

Value CalcAttrHelper::sortPosForAllCards2(const Value& units, int64_t faction) {
    return numberUnits(unitsOf(units), "standingPos", faction, SetPos::Yes);
}

// Builds one player's side: units under cards, plus the plan and player fields. A nil or malformed
// record yields an empty side, so the battle data keeps its shape.
Value CalcAttrHelper::sideData(const Value& playerData, int64_t faction) const {
    Value side = makeTable();
    if (playerData.isNil()) return side;
    if (!playerData.isTable()) {
        logf(LogLevel::Warn, kTag, "battle side {} is no record: {}", faction,
             playerData.kindName());
        return side;
    }

    // The snapshot itself stays as it came, so that it goes back to the server and into the
    // replay unchanged; the additions below work on a copy of its sources.
    Value ext = playerData.get("ext");
    ext = ext.isTable() ? ext.deepCopy() : makeTable();
    if (faction == 2) {
        if (Value title = playerData.get("title"); !title.isNil()) ext.set("title", title);
        Value frames = ext.get("avatarFrames");
        if (frames.isTable()) {
            // Adds the frames that come with the VIP level, leaving those already held at their
            // own value. This and the changes around it must be done before formatExtData() reads
            // ext.
            for (const Value& id : uieasy::framesOfVip(playerData.getNumber("vip"))) {
                if (!frames.get(id).truthy()) frames.set(id, int64_t{1});
            }
        }
        // Each side carries the bonuses of its own record only: a collection source makes the
        // bonus formatter add this client's own collection bonus, which is not the opponent's.
        ext.set("collection", Value());
    }
    Value bonus = formatExtData(ext);

    Value heros = playerData.get("heros");
    if (const Table* h = heros.tablePtr()) {
        Value units = makeTable();
        size_t count = 0;
        h->forEach([&](const Value& key, const Value& origin) {
            Value kv = formatCardData(origin);
            if (!kv.get("cardId").isIntegral()) {
                logf(LogLevel::Warn, kTag, "battle side {}: hero {} has no card id", faction,
                     key.describe());
                return;
            }
            // Counting goes on past the limit so that the warning below can name the full number:
            // of 70 heroes with a card id, 64 are kept and 70 reported.
            if (++count > kMaxUnitsPerSide) return;
            kv.set("faction", faction);
            units.asTable().append(kv);
        });
        if (count > kMaxUnitsPerSide) {
            logf(LogLevel::Warn, kTag, "battle side {}: {} heroes, only {} kept", faction, count,
                 kMaxUnitsPerSide);
        }
        Value cards = makeTable();
        // A player side has a single wave, stored under 1. With no valid hero the wave is nil and
        // cards stays an empty table.
        Value wave =
            getFactionCardBattleData(faction, units, bonus, playerData.get("posIds"), KeepPos::No);
        if (!wave.isNil()) cards.set(int64_t{1}, wave);
        side.set("cards", cards);
    } else if (!heros.isNil()) {
        logf(LogLevel::Warn, kTag, "battle side {}: heros is no record", faction);
    }

    Value planId = playerData.get("plan").get("id");
    if (!planId.isNil()) {
        // The level comes from the formatted bonus, not from the snapshot's plan; one that is
        // absent or no number becomes 0.
        Value level = bonus.get("plan").get(numericKey(planId));
        side.set("plan", makeMap({{"id", planId}, {"level", level.isNumber() ? level : Value(0)}}));
    }

    Value player = makeTable();
    for (const char* field : {"playerId", "level", "name", "cp"})
        player.set(field, playerData.get(field));
    side.set("player", player);
    return side;
}

Value CalcAttrHelper::getNormalBattleData(const Value& input) const {
    Value out = makeTable();
    if (!input.isTable()) {
        if (!input.isNil()) logf(LogLevel::Warn, kTag, "battle input is no record");
        out.set("roleData", makeTable());
        out.set("roleData2", makeTable());
        return out;
    }
    for (const char* field :
         {"battleId", "randSeed", "gateID", "isServerRunBattle", "isBattleRecord", "isTest"})
        out.set(field, input.get(field));
    Value scene = input.get("sceneID");
    out.set("sceneID", scene.isNil() ? input.get("instanceID") : scene);
    out.set("roleData", sideData(input.get("playerData1"), 1));
    out.set("roleData2", sideData(input.get("playerData2"), 2));
    return out;
}

// Builds one enemy wave. The position is the place in the list, so when entry 2 of three is
// skipped the others keep posId 1 and 3 while their ids run 1001, 1002.
Value CalcAttrHelper::monsterWave(const Value& list, const std::string& context,
                                  const Value& bossFields) const {
    CheckedData entries = checkTable2Data(list);
    if (!entries.isTable)
        logf(LogLevel::Warn, kTag, "dungeon monster data format maybe error! {}", context);
    Value units = makeTable();
    entries.data.asTable().forEachIndex([&](int64_t place, const Value& entry) {
        Value cardId = entry.isTable() ? entry.get(int64_t{1}) : entry;
        if (!cardId.isIntegral()) {
            logf(LogLevel::Warn, kTag, "monster {} names no hero ({})", place, context);
            return;
        }
        Value unit = formatMonsterKVData(entry);
        unit.set("faction", int64_t{2});
        unit.set("posId", place);
        units.asTable().append(unit);
    });
    // The boss fields go to the first unit that was kept, not necessarily the first entry, and
    // overwrite fields of the same name.
    if (const Table* extra = bossFields.tablePtr(); extra && units.asTable().length() > 0) {
        Value first = units.get(int64_t{1});
        extra->forEach([&](const Value& k, const Value& v) { first.set(k, v); });
    }
    return getFactionCardBattleData(2, units, Value(), Value(), KeepPos::Yes);
}

// Waves keep their round number as key, so a missing round 2 leaves cards 1 and 3. Without any
// wave the side has no cards field at all.
Value CalcAttrHelper::getMonsterBattleData(const Value& instanceId) const {
    Value side = makeTable();
    Value row = tsv::commonRow("instance", instanceId);
    if (!row.isTable()) return side;
    Value cards = makeTable();
    for (int w = 1; w <= kMonsterWaves; ++w) {
        Value list = row.get("round" + std::to_string(w) + "Monsters");
        if (list.isNil()) continue;
        if (!list.isTable())
            logf(LogLevel::Warn, "", " ---- sceneID:{} monsters i:{} is num data ?!!",
                 instanceId.describe(), w);
        Value wave = monsterWave(list, "dungeonId=" + instanceId.describe(), Value());
        if (!wave.isNil()) cards.set(int64_t{w}, wave);
    }
    if (!cards.asTable().empty()) side.set("cards", cards);
    return side;
}

// Two lookups: the instance row names another table in useOtherCfg, and the row floorId of that
// table holds the enemy list, which forms wave 1.
Value CalcAttrHelper::getMonsterBattleData2(const Value& instanceId, const Value& floorId) const {
    Value side = makeTable();
    Value table = tsv::commonRow("instance", instanceId).get("useOtherCfg");
    if (!table.isString()) return side;
    Value list = tsv::commonRow(table.asString(), floorId).get("enemy");
    if (list.isNil()) return side;
    Value wave = monsterWave(
        list, "dungeonId=" + instanceId.describe() + " gateID=" + floorId.describe(), Value());
    if (!wave.isNil()) side.set("cards", makeMap({{int64_t{1}, wave}}));
    return side;
}

// A one-unit wave, so the boss gets id 1001. Only id and star are given, which leaves quality and
// level at 1. hp and hpNow are carried along and do not enter the attribute calculation.
Value CalcAttrHelper::getWorldBossBattleData(const Value& bossId, const Value& hp,
                                             const Value& hpNow) const {
    Value unit = formatMonsterKVData(makeList({bossId, kWorldBossStar}));
    unit.set("faction", int64_t{2});
    unit.set("isWorldBoss", true);
    unit.set("specialHp", hp);
    unit.set("specialHpNow", hpNow);
    unit.set("posId", int64_t{1});
    Value wave = getFactionCardBattleData(2, makeList({unit}), Value(), Value(), KeepPos::Yes);
    return makeMap({{"cards", makeMap({{int64_t{1}, wave}})}});
}

Value CalcAttrHelper::getGuildBossBattleData(const Value& monsters, const Value& hp,
                                             const Value& hpNow) const {
    Value side = makeTable();
    Value boss = makeMap({{"isGuildBoss", true}, {"specialHp", hp}, {"specialHpNow", hpNow}});
    Value wave = monsterWave(monsters, "guild boss", boss);
    if (!wave.isNil()) side.set("cards", makeMap({{int64_t{1}, wave}}));
    return side;
}

// Only a nil seed falls back; a recorded seed of 0 is kept.
Value replyRandSeed(const Value& replyData, int64_t fallback) {
    Value seed = replyData.get("randSeed");
    return seed.isNil() ? Value(fallback) : seed;
}

Value getDefaultAttrsTb() {
    return game::defaultAttrs();
}

namespace easy {

// Both configs are dereferenced below, so each is loaded first if absent. The helper itself is
// replaced on each call, so references to the members of an earlier one do not carry over.
void loadCalcAttr() {
    if (!alterConfigs) loadConfig();
    if (!accConfigs) loadConfigAcc();
    calcAttrHelper.emplace(*alterConfigs, *accConfigs);
}

}  // namespace easy
