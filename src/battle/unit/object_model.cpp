/*
 * Builds a battle unit from its battle record and card rows, then answers questions about its
 * skills, body, attributes and special states. init runs once in a fixed order: identity and rows,
 * body size, position, attributes, skills, view, first state, and the objCreated event last. The
 * unit owns its skills in one store, while the slot tables hold plain pointers and ids into it.
 * Events and state changes go through the scene's event manager and change counters. Scripts read
 * the unit through a class table that is built once and shared by the units.
 */
#include "battle/unit/object_model.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "battle/battle_config.h"
#include "battle/buff/buff_rows.h"
#include "battle/damage_handler.h"
#include "battle/event.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "battle/skill/skill.h"
#include "config/tsv.h"
#include "def/game_def.h"

namespace battle {

namespace {

constexpr std::string_view kTag = "[battle][unit]";

// A number cell of a row, def when absent or not a number.
double num(const Value& row, const Value& key, double def) {
    // Unlike whole below, this accepts a fractional number; a text or missing cell gives def
    // instead of failing the unit.
    Value v = row.get(key);
    return v.isNumber() ? v.asNumber() : def;
}

int64_t whole(const Value& row, const Value& key, int64_t def) {
    // A number that is not integral falls back to def and is not rounded, so a level of 2.5 with
    // def 1 reads as 1.
    Value v = row.get(key);
    return v.isIntegral() ? v.asInt() : def;
}

// The entries a value counts as a list: one for a single value, a list's length.
size_t listLength(const Value& v) {
    if (const Table* t = v.tablePtr()) return t->length();
    return v.isIntegral() ? 1 : 0;
}

// Appends one value or a list of values as whole numbers (others left out).
void appendInts(std::vector<int64_t>& out, const Value& v) {
    if (v.isIntegral()) {
        out.push_back(v.asInt());
    } else if (const Table* t = v.tablePtr()) {
        t->forEachIndex([&](int64_t, const Value& e) {
            if (e.isIntegral()) out.push_back(e.asInt());
        });
    }
}

std::vector<int64_t> intList(const Value& v) {
    std::vector<int64_t> out;
    // The reserved size counts entries that appendInts then leaves out, so the result may be
    // shorter than this.
    out.reserve(listLength(v));
    appendInts(out, v);
    return out;
}

// A [width, height] pair of a card row: missing is [80, 80], a single number n [n, 80], missing
// entries 80; the first two cases are logged.
std::array<double, 2> areaOf(const Value& row, const Value& key, const Value& cardId) {
    Value v = row.get(key);
    if (v.isNumber()) {
        logf(LogLevel::Warn, kTag, "card {}: {} is a single number", cardId.describe(),
             key.asString());
        return {v.asNumber(), 80};
    }
    if (!v.isTable()) {
        logf(LogLevel::Warn, kTag, "card {}: no {}", cardId.describe(), key.asString());
        return {80, 80};
    }
    return {v.get(1).toNumber(80), v.get(2).toNumber(80)};
}

// A point given as {x, y} or [x, y].
std::optional<Point> pointOf(const Value& v) {
    if (!v.isTable()) return std::nullopt;
    Value x = v.get("x"), y = v.get("y");
    // The positional form is tried when both named cells are missing. With just one of x and y
    // present, the other stays nil and the check below rejects the point.
    if (x.isNil() && y.isNil()) {
        x = v.get(1);
        y = v.get(2);
    }
    if (!x.isNumber() || !y.isNumber()) return std::nullopt;
    return Point{x.asNumber(), y.asNumber()};
}

// The slot list of the card row's skill lists: the base list with the variant of the skin
// index over it, where the lists hold one (a 0 empties a slot). A single id is one list of one,
// a flat list the base list alone.
std::vector<int64_t> slotListOf(const Value& lists, int64_t skinIdx) {
    // A single id lands in the first position, which setSkills takes as slot 0.
    if (lists.isNumber()) return {lists.toInt()};
    const Table* t = lists.tablePtr();
    if (!t || t->length() == 0) return {};
    const Value first = t->get(1);
    // The first entry decides the shape: a table there means a list of lists, anything else means
    // the whole value is one flat slot list, for which the skin index has no effect.
    if (!first.isTable()) return intList(lists);
    std::vector<int64_t> base = intList(first);
    if (skinIdx <= 0) return base;
    Value variant;  // the list at skinIdx, counted from 0, when the lists reach it
    t->forEachIndex([&](int64_t i, const Value& list) {
        if (i == skinIdx + 1) variant = list;
    });
    // A skin index past the end of the lists keeps the base slots and is not an error.
    if (variant.isNil()) return base;
    const std::vector<int64_t> over = intList(variant);
    // The variant may be longer than the base, and the copy below needs room for it. With base
    // [11, 12, 13] and variant [0, 22] the result is [0, 22, 13]: slot 0 is emptied, slot 1
    // replaced, slot 2 kept. With a variant of four entries the base first grows by one 0.
    if (base.size() < over.size()) base.resize(over.size(), 0);
    std::copy(over.begin(), over.end(), base.begin());
    return base;
}

// The cells a unit's creation reads of its record and of its card rows, as keys made once.
struct CreationKeys {
    // The battle record (skills: also the card row).
    Value cfgId{"cfgId"}, cardId{"cardId"}, star{"star"}, level{"level"}, isAwake{"isAwake"},
        skin{"skin"}, quality{"quality"}, cp{"cp"}, isBoss{"isBoss"}, isWorldBoss{"isWorldBoss"},
        isGuildBoss{"isGuildBoss"}, isMonster{"isMonster"}, faction{"faction"}, skills{"skills"},
        posId{"posId"}, settledPos{"settledPos"}, dataTb{"dataTb"}, specialHp{"specialHp"},
        specialHpNow{"specialHpNow"};
    // The card row.
    Value cardScale{"cardScale"}, cardAni{"cardAni"}, camp{"camp"}, classes{"classes"}, pos{"pos"},
        sex{"sex"}, comboType{"comboType"}, bodyArea{"bodyArea"}, collisionArea{"collisionArea"},
        speState{"speState"}, cantPassArea{"cantPassArea"};
    // The card_attr row.
    Value qualification{"qualification"}, realQuality{"realQuality"}, staggerTime{"staggerTime"},
        originSkills{"originSkills"}, orderSkills{"orderSkills"};
};

const CreationKeys& creationKeys() {
    // Built at the first call and shared by later units, so creating a unit does not make the key
    // values again.
    static const CreationKeys keys;
    return keys;
}

}  // namespace

std::string_view stateName(std::optional<BehaviorState> state) {
    if (!state) return "";
    // There is no default case, so a compiler with switch warnings can point out a state added
    // without a name; a value outside the enumerators reaches the empty string at the end.
    switch (*state) {
        case BehaviorState::standby:
            return "standby";
        case BehaviorState::init:
            return "init";
        case BehaviorState::stand:
            return "stand";
        case BehaviorState::moveForward:
            return "moveForward";
        case BehaviorState::move:
            return "move";
        case BehaviorState::attack:
            return "attack";
        case BehaviorState::forbid:
            return "forbid";
        case BehaviorState::die:
            return "die";
        case BehaviorState::over:
            return "over";
        case BehaviorState::run2next:
            return "run2next";
        case BehaviorState::reborn:
            return "reborn";
        case BehaviorState::moveToField:
            return "moveToField";
        case BehaviorState::die0:
            return "die0";
        case BehaviorState::move2:
            return "move2";
    }
    return "";
}

// The gate pointer is read from the scene once, here, so the scene's gate must exist before its
// units are made. Without a given id the scene hands out the next one, and without a scene the id
// is 0.
ObjectModel::ObjectModel(Scene* ownScene, std::optional<UnitId> unitId)
    : scene(ownScene),
      gate(ownScene ? ownScene->gate.get() : nullptr),
      id(unitId ? *unitId : (ownScene ? ownScene->nextObjectId() : 0)) {
    // The faction is passed by address, not by value, because init fills it in later.
    if (ownScene) motion.curPos.countChangesIn(&ownScene->unitChangeCounters(), &identity.faction);
}

// Defined here, where skill.h is included, because destroying the owned skills needs the complete
// Skill type.
ObjectModel::~ObjectModel() = default;

Skill* ObjectModel::adoptSkill(std::unique_ptr<Skill> skill) {
    // The store holds owning pointers, so its growth moves the pointers and not the skills. The
    // raw pointer returned here, and the copies of it in the slot tables, stay valid as long as
    // the store keeps the entry.
    skillStore_.push_back(std::move(skill));
    return skillStore_.back().get();
}

// --- Creation ----------------------------------------------------------------------------------

bool ObjectModel::init(const Value& battleCard, const Value& summon) {
    const CreationKeys& k = creationKeys();
    identity.data = battleCard;
    identity.summonData = summon;
    identity.cfgId = battleCard.get(k.cfgId);
    // A record may name its card by cfgId or cardId; cfgId wins when both are given, and cardId is
    // then set to the same value.
    if (identity.cfgId.isNil()) identity.cfgId = battleCard.get(k.cardId);
    identity.cardId = identity.cfgId;
    identity.star = whole(battleCard, k.star, 1);
    identity.level = whole(battleCard, k.level, 1);
    identity.isAwake = battleCard.get(k.isAwake).truthy();
    identity.skinId = whole(battleCard, k.skin, 0);
    identity.quality = whole(battleCard, k.quality, 1);
    identity.cp = battleCard.get(k.cp).toNumber(0);

    Value row = config::cardRow(identity.cfgId);
    if (!row.isTable()) {
        logf(LogLevel::Warn, kTag, "no card row for card {}", identity.cfgId.describe());
        // Fields set up to here keep their values, but the unit has no skills, no view and no
        // objCreated event yet. The same holds for the two later failures, so a unit whose init
        // returned false must not be used in battle.
        return false;
    }
    identity.cfg = row;
    // The attribute row depends on the star as well as the card, so the star has to be read from
    // the record before this lookup.
    Value attrRow = config::cardAttrRow(identity.cfgId, Value(identity.star));
    if (!attrRow.isTable()) {
        logf(LogLevel::Warn, kTag, "no card_attr row for card {} at star {}",
             identity.cfgId.describe(), identity.star);
        return false;
    }
    identity.attrCfg = attrRow;

    identity.isBoss = battleCard.get(k.isBoss).truthy();
    identity.isWorldBoss = battleCard.get(k.isWorldBoss).truthy();
    identity.isGuildBoss = battleCard.get(k.isGuildBoss).truthy();
    identity.isMonster = battleCard.get(k.isMonster).truthy();
    body.orgCardScale = num(identity.cfg, k.cardScale, 1);
    // The setting is a factor on the card's own scale: with the fallback of 1.1, a boss whose
    // cardScale is 0.8 gets 0.88.
    if (identity.isBoss)
        body.orgCardScale *= config::setting("HERO_BOSS_BATTLE_SCALE", Value(1.1)).toNumber(1.1);
    identity.qualification = num(identity.attrCfg, k.qualification, 0);
    identity.realQuality = num(identity.attrCfg, k.realQuality, 0);

    identity.name = identity.cfg.getString(k.cardAni);
    // The card's name stands as the default, so a skin without a row or without an aniName keeps
    // the normal animation.
    identity.aniName = identity.name;
    if (identity.skinId != 0) {
        Value skin = config::skinRow(Value(identity.skinId));
        if (skin.get("aniName").isString()) identity.aniName = skin.getString("aniName");
        // The last digit of the skin id picks the skill variant: skin 1203 gives index 3, for
        // which slotListOf takes the fourth list. An id ending in 0 keeps the base list.
        identity.skinIdx = identity.skinId % 10;
    }
    if (identity.name.empty() || identity.aniName.empty()) {
        logf(LogLevel::Warn, kTag, "card {} has no animation name (\"{}\", \"{}\", skin {})",
             identity.cfgId.describe(), identity.name, identity.aniName, identity.skinId);
        return false;
    }

    identity.camp = whole(identity.cfg, k.camp, 1);
    identity.classes = whole(identity.cfg, k.classes, 1);
    identity.teamPos = whole(identity.cfg, k.pos, 1);
    identity.sex = whole(identity.cfg, k.sex, 1);
    identity.comboTypes = intList(identity.cfg.get(k.comboType));

    identity.faction = whole(battleCard, k.faction, 1);
    // Faction 1 faces towards larger x and the other factions towards smaller x; getCantPassArea
    // relies on this sign.
    body.faceTo = identity.faction == 1 ? 1 : -1;
    fight.curAtkIntervalCd = 0;

    body.bodyArea = areaOf(identity.cfg, k.bodyArea, identity.cfgId);
    body.collisionArea = areaOf(identity.cfg, k.collisionArea, identity.cfgId);
    body.bodyWidth = body.bodyArea[0] * body.scale;
    body.bodyHeight = body.bodyArea[1] * body.scale;
    // Heights above the feet for points 1, 2 and 3 of getOriginBodySpecialPos: top, middle and
    // bottom. A body height of 160 gives 160, 80 and 0.
    body.specialPosY = {body.bodyHeight, body.bodyHeight / 2, 0};
    body.nowCollisionArea = {body.collisionArea[0] * body.scale,
                             body.collisionArea[1] * body.scale};

    // Set before changeSpeed, so that the origin speed is in place when the current speed is
    // worked out.
    motion.originSpeed = game::BATTLE_CARD_MOVE_SPEED;
    changeSpeed();
    // Needs the faction set above, which selects both the position id and the side of the field.
    setBattlePos();
    initAttributes();

    // Must be in place before initSkills, since setSkills reads the levels of slots 1 to 4 from
    // it. A record without a skills table gets an empty one, which leaves those four slots locked.
    slots.skillLevels = battleCard.get(k.skills);
    if (!slots.skillLevels.isTable()) slots.skillLevels = makeTable();
    initSkills();

    identity.staggerTime = num(identity.attrCfg, k.staggerTime, 0);
    Value speState = identity.cfg.get(k.speState);
    if (speState.isString()) {
        initSpecialState(speState.asString());
    } else if (const Table* t = speState.tablePtr()) {
        // The row may hold one state name or a list of them; entries that are not strings are
        // passed over.
        t->forEachIndex([&](int64_t, const Value& s) {
            if (s.isString()) initSpecialState(s.asString());
        });
    }
    if (Value area = identity.cfg.get(k.cantPassArea); area.isTable())
        body.cantPassArea = std::array<double, 2>{area.get(1).toNumber(0), area.get(2).toNumber(0)};

    body.viewKey = scene->newViewKey(id);
    // The view receives the unit itself, so identity, body and position are filled in before this
    // call.
    body.vproxy = SpriteProxy(scene->vproxy.view().onViewAddObj(body.viewKey, *this));
    changeState(BehaviorState::standby);
    changeAttackSpeed();
    initCommonSkill();
    initWeaponSkill();
    // Raised last, so that a listener finds the unit with its skills, view and first state in
    // place.
    onSelfEvent(BEventType::objCreated);
    return true;
}

void ObjectModel::setBattlePos() {
    // A summoned unit keeps the position it already has; neither its position id nor its height is
    // touched.
    if (identity.isSummonObj) return;
    // Other factions' ids are offset by the gate's step, so subtracting it gives the place within
    // the side: with a step of 1000, id 1003 becomes place 3. Faction 1 uses its id directly.
    const int64_t idPos = identity.faction == 1 ? id : id - (gate ? gate->factionStepNumber : 1000);
    // When the gate asks for it, the id decides the place even if the record carries a posId;
    // otherwise the record's posId wins and the id is the fallback.
    if (gate && gate->battleAreaPosArgs.useObjIdAsPosId) {
        motion.posId = idPos;
    } else {
        motion.posId = whole(identity.data, creationKeys().posId, idPos);
    }
    // Read before curPos, because the gate takes the settled position into account. It is empty
    // when the record gives no complete point.
    motion.settledPos = pointOf(identity.data.get(creationKeys().settledPos));
    motion.curPos =
        gate ? gate->getObjBattleAreaInitPos(identity.faction, motion.posId, motion.settledPos)
             : Point{0, 0};
    motion.curHeight = 0;
}

void ObjectModel::initAttributes() {
    const CreationKeys& k = creationKeys();
    attrs.setOriginCalcTbs(identity.data.get(k.dataTb));
    // These bosses draw on a separate HP pool, which hp() reports as their maximum. The boss flags
    // must therefore be set before this runs.
    if ((identity.isWorldBoss || identity.isGuildBoss) &&
        identity.data.get(k.specialHp).isNumber()) {
        life.specialHp = identity.data.getNumber(k.specialHp);
        // The carried HP is capped at the pool's size: 700 of a pool of 500 becomes 500.
        life.specialHpNow = std::min(identity.data.getNumber(k.specialHpNow), life.specialHp);
    }
    // A unit without HP is logged but its creation goes on.
    if (hpNow() <= 0) logf(LogLevel::Warn, kTag, "unit {} starts with no HP", id);
}

// --- Skill list --------------------------------------------------------------------------------

void ObjectModel::initSkills() {
    // Uses skinIdx, which init has set from the skin by now.
    const std::vector<int64_t> base =
        slotListOf(identity.cfg.get(creationKeys().skills), identity.skinIdx);
    Value list(Table::make(base.size()));
    for (int64_t skillId : base)
        list.asTable().append(skillId);
    setSkills(list);
    // Taken right after the card's own skills are placed, before any replacement, because
    // resetOriginSkills restores the slots from this copy.
    slots.orgSkillIdxTb = slots.skillIdx2IdTb;
    if (slots.skills.empty()) logf(LogLevel::Info, kTag, "unit {} has no active skill", id);
    updateSkillsOrder();
    for (int64_t slot = 1; slot <= 4; ++slot) {
        const size_t i = static_cast<size_t>(slot - 1);
        auto it = slots.skillIdx2IdTb.find(slot);
        Skill* s = it == slots.skillIdx2IdTb.end() ? nullptr : getSkillBySkillId(it->second);
        // Level, real level and damage of slots 1 to 4 are kept at index slot - 1, where the
        // script fields skill1Level to skill4Damage read them. A slot without an active skill,
        // whether locked, empty or passive, gives 0.
        slots.skillLevel[i] = s ? s->level : 0;
        slots.skillRealLevel[i] = s ? s->realLevel : 0;
        slots.skillDamage[i] = s ? s->getSkillDamage() : 0;
    }
}

namespace {

// The cells of a skill row that the slot list reads, found in one pass over the row.
struct SlotCells {
    explicit SlotCells(const Table& row) {
        row.forEach([this](const Value& key, const Value& v) {
            // The key is checked first because the names below are compared as strings.
            if (!key.isString()) return;
            const std::string_view name = key.asString();
            if (name == "skillType")
                skillType = v.toInt(0);
            else if (name == "star7Skill")
                star7Skill = v;
            else if (name == "pSkillAttachIds")
                attachIds = v;
        });
    }
    int64_t skillType = 0;
    Value star7Skill, attachIds;
};

}  // namespace

void ObjectModel::setSkills(const Value& slotList) {
    const Table* t = slotList.tablePtr();
    // A value that is not a table changes nothing. Otherwise the list is added over what is there:
    // a 0 or a locked slot leaves that slot's earlier entry in place, and earlier skills stay in
    // the store.
    if (!t) return;
    std::vector<std::pair<int64_t, int64_t>> passives;  // (id, level)
    const Value skillTable = tsv::data("skill");        // its rows looked up below
    const size_t n = t->length();
    skillStore_.reserve(skillStore_.size() + n);
    for (size_t p = 1; p <= n; ++p) {
        const int64_t listed = t->get(static_cast<int64_t>(p)).toInt(0);
        if (listed == 0) continue;
        // List positions count from 1 and slots from 0. For [900, 101, 0, 103], 900 is slot 0, 101
        // is slot 1 and 103 is slot 3, as the 0 is skipped without moving the rest up.
        const int64_t slot = static_cast<int64_t>(p) - 1;
        int64_t skillLevelOf = 1;
        // The record's levels apply to slots 1 to 4 and can lock them; the other slots are at
        // level 1.
        if (slot >= 1 && slot <= 4) {
            Value lv = slots.skillLevels.get(slot);
            if (!lv.isNumber() || lv.asNumber() <= 0) continue;  // a locked hero skill
            skillLevelOf = lv.toInt(static_cast<int64_t>(lv.asNumber()));
        }
        // The design row itself: a skill only reads it.
        const Value row = skillTable.get(Value(listed));
        const Table* cells = row.tablePtr();
        if (!cells) continue;
        const SlotCells read(*cells);
        if (!Skill::isPassiveSkillType(read.skillType)) {
            int64_t used = listed;
            // From star 7 on, the row may name another id to use in place of the listed one. Both
            // tables below are then keyed by that id, so looking up the listed id in slots.skills
            // does not find this skill.
            if (identity.star >= 7 && read.star7Skill.isIntegral() && read.star7Skill.asInt() != 0)
                used = read.star7Skill.asInt();
            Skill* s = adoptSkill(std::make_unique<Skill>(scene, this, used, skillLevelOf, row));
            slots.skills[used] = s;
            slots.skillIdx2IdTb[slot] = used;
            // The slots have changed, so an order worked out from them earlier no longer holds.
            slots.orderSkillsValid = false;
        } else {
            passives.emplace_back(listed, skillLevelOf);
        }
        // Attached passives come from active and passive rows alike and take the level of the
        // skill they hang on. Their own attachments are not followed, so this goes one step deep.
        for (int64_t attached : intList(read.attachIds))
            passives.emplace_back(attached, skillLevelOf);
    }
    // Passives are built after the loop, when the active skills of the list are already in their
    // slots. If an id comes up twice, pSkills points to the later one while both stay owned by the
    // store.
    for (const auto& [pid, plevel] : passives) {
        auto ps = std::make_unique<PSkill>(scene, this, pid, plevel);
        PSkill* raw = ps.get();
        adoptSkill(std::move(ps));
        slots.pSkills[pid] = raw;
    }
}

void ObjectModel::updateSkillsOrder() {
    const CreationKeys& k = creationKeys();
    const Value origin = identity.attrCfg.get(k.originSkills);
    const Value order = identity.attrCfg.get(k.orderSkills);
    std::vector<int64_t> skillsOrder;
    skillsOrder.reserve(listLength(origin) + listLength(order));
    appendInts(skillsOrder, origin);
    // Marks the border between the opening part and the repeated part, so it must be taken between
    // the two appends. With originSkills [1, 2] and orderSkills [3, 1, 2], the joined list is [1,
    // 2, 3, 1, 2] and the count is 2.
    const size_t startCount = skillsOrder.size();
    appendInts(skillsOrder, order);
    if (startCount == 0 || skillsOrder.size() == startCount)
        logf(LogLevel::Info, kTag, "card {}: empty originSkills or orderSkills",
             identity.cfgId.describe());
    slots.startSkillsCount = static_cast<int64_t>(startCount);
    slots.skillsOrder = std::move(skillsOrder);
    slots.orderSkillsValid = false;
}

void ObjectModel::setReplaceSkills(const Value& slotMap) {
    Value list = makeTable();
    // The map is keyed by slot from 0, while the list counts from 1. Writing a 0 for a missing
    // slot keeps the positions aligned, so setSkills gets back the same slot numbers.
    for (int64_t slot = 0; slot <= 10; ++slot)
        list.asTable().append(slotMap.get(slot).toInt(0));
    setSkills(list);
}

void ObjectModel::resetOriginSkills() {
    // Puts back the slot mapping alone; no skill is built again, since the original ones are still
    // in the store and in slots.skills.
    slots.skillIdx2IdTb = slots.orgSkillIdxTb;
    slots.orderSkillsValid = false;
}

std::optional<int64_t> ObjectModel::getSkillId(int64_t x) const {
    // The number is tried as a slot first and as a skill id second, so a value that fits both is
    // taken as the slot.
    if (auto it = slots.skillIdx2IdTb.find(x); it != slots.skillIdx2IdTb.end()) return it->second;
    if (Skill::hasSkillCfg(x)) return x;
    return std::nullopt;
}

Skill* ObjectModel::getSkillBySkillId(int64_t skillId) const {
    auto it = slots.skills.find(skillId);
    return it == slots.skills.end() ? nullptr : it->second;
}

// --- Body --------------------------------------------------------------------------------------

Point ObjectModel::getBodySpecialPos(int point, bool withHeight) const {
    Point o = getOriginBodySpecialPos(point, withHeight);
    return {motion.curPos.x + o.x, motion.curPos.y + o.y};
}

Point ObjectModel::getOriginBodySpecialPos(int point, bool withHeight) const {
    // A point outside 1 to 3 is treated as point 3, at the feet, which also keeps the index within
    // the array.
    const double offset = point >= 1 && point <= 3
                              ? body.specialPosY[static_cast<size_t>(point - 1)]
                              : body.specialPosY[2];
    return {0, offset + (withHeight ? motion.curHeight : 0)};
}

std::array<double, 2> ObjectModel::getCantPassArea() const {
    const double x = motion.curPos.x;
    if (body.cantPassArea) {
        const auto [a, b] = *body.cantPassArea;
        // The area is given for a unit facing right and is mirrored for one facing left. At x =
        // 100 with [-10, 30], facing right gives 90 to 130 and facing left gives 70 to 110;
        // swapping a and b keeps the lower bound first.
        return body.faceTo == 1 ? std::array<double, 2>{x + a, x + b}
                                : std::array<double, 2>{x - b, x - a};
    }
    return {x - body.bodyWidth / 2, x + body.bodyWidth / 2};
}

void ObjectModel::changeScale(double delta, bool animate) {
    body.tempScaleRatio += delta;
    // The limit applies to the scale and not to the running ratio, so opposite deltas cancel out.
    // With orgScale 1, a ratio going from 1 to -0.5 shows as 0, and adding 1.5 brings the scale
    // back to 1.
    body.scale = std::max(0.0, body.orgScale * body.tempScaleRatio);
    body.vproxy.call("setNewScale", animate);
}

int64_t ObjectModel::getOriginPath() const {
    // Maps a position to one of four paths, with ids above 100 first brought down by 100: 105
    // becomes 5 and gives path 1, and 8 gives path 4.
    int64_t p = motion.posId > 100 ? motion.posId - 100 : motion.posId;
    int64_t m = (p - 1) % 4;
    // The remainder of a negative number is negative in C++, so position 0 yields -1, which
    // becomes 3 here and path 4 in the end.
    if (m < 0) m += 4;
    return m + 1;
}

// --- Attributes --------------------------------------------------------------------------------

double ObjectModel::hp() const {
    return identity.isWorldBoss || identity.isGuildBoss ? life.specialHp : attrValue(Attr::hp);
}

double ObjectModel::mp() const {
    return attrValue(Attr::mp);
}

void ObjectModel::addOriginAttrPerAdd(std::string_view attr, double fraction) {
    attrs.addOriginPer(attr, fraction);
}

void ObjectModel::objAttrsCorrect(const Value& settings) {
    if (!settings.isTable()) return;
    std::vector<std::pair<Attr, double>> factors;
    if (Value c = settings.get("damageC"); c.isNumber()) {
        // One damage factor covers both kinds of attack.
        factors.emplace_back(Attr::attack, c.asNumber());
        factors.emplace_back(Attr::magicAttack, c.asNumber());
    }
    if (Value c = settings.get("hpC"); c.isNumber()) factors.emplace_back(Attr::hp, c.asNumber());
    attrs.correct(factors);
    // NOTE: a world or guild boss keeps its own HP pool as it came; only the attribute HP is
    // refilled, so a boss's carried damage is not healed away by the correction.
    attrs.setCurHp(attrValue(Attr::hp));
    body.vproxy.call("showLifeBar");
    if (identity.faction == 1) {
        // hp() is used here so that a boss is measured against its own pool; a maximum of 0
        // reports 0 and avoids the division.
        const double max = hp();
        scene->vproxy.notify("skillinfo", "onHPMPChange", id, max > 0 ? hpNow() / max : 0.0);
    }
}

// --- Events, special states, animation ---------------------------------------------------------

namespace {

// Out of line: the usual event, of a type no one listens to, then needs no stack frame.
[[gnu::noinline]] void raiseSelfEvent(ObjectModel& unit, BEventManager& events,
                                      BEventType eventType, const Value& args) {
    events.triggerEvent(&unit, eventType, args.isNil() ? makeTable() : args);
}

}  // namespace

void ObjectModel::onSelfEvent(BEventType eventType, const Value& args, bool force) {
    // A dead unit's events are dropped unless the caller forces them.
    if (isDeath() && !force) return;
    BEventManager& events = scene->getEventManager();
    // Checking for listeners first avoids building an argument table that nobody would read.
    if (events.listened(eventType)) raiseSelfEvent(*this, events, eventType, args);
}

void ObjectModel::addAttrChangeListener(std::string_view attr) {
    buffs.attrListeners.emplace(attr);
}

void ObjectModel::raiseAttrChange(std::string_view attr, double cur, double old, double max) {
    // Attributes nobody registered through addAttrChangeListener stop here, before the map of
    // values is built.
    if (!buffs.attrListeners.contains(attr)) return;
    scene->getEventManager().triggerEvent(
        this, BEventType::objAttrChange,
        makeMap({{"attrType", Value(attr)}, {"curVal", cur}, {"oldVal", old}, {"maxVal", max}}));
}

namespace {

// By name: buff rows and scripts; the engine's own checks index by Special.
std::optional<size_t> specialIndex(std::string_view state) {
    for (size_t i = 0; i < kSpecialStateNames.size(); ++i)
        if (kSpecialStateNames[i] == state) return i;
    return std::nullopt;
}

}  // namespace

void ObjectModel::setSpecialState(std::string_view state, bool lower) {
    auto i = specialIndex(state);
    // An unknown state name is ignored, and nothing is counted as a change.
    if (!i) return;
    int& c = buffs.SpecialStates[*i];
    // The state is a counter, so several sources can hold it at once: raised twice and lowered
    // once it is 1 and still active. Lowering at 0 stays at 0, so a surplus removal cannot cancel
    // a later raise.
    c = lower ? std::max(0, c - 1) : c + 1;
    if (scene) scene->countUnitChange(identity.faction);  // a search reads the special states
}

bool ObjectModel::hasSpecialState(std::string_view state) const {
    return specialState(state) > 0;
}

int ObjectModel::specialState(std::string_view state) const {
    auto i = specialIndex(state);
    return i ? buffs.SpecialStates[*i] : 0;
}

// --- Script surface ----------------------------------------------------------------------------

// A script field named as the unit's field in its group.
// clang-format off
#define UNIT_FIELD(group, n) field(#n, [](const ObjectModel& u) -> const auto& { return u.group.n; })
// clang-format on

Value ObjectModel::getMember(Symbol name) const {
    // The value is read first, so that the recorder, when the scene has one, gets the name
    // together with what the script saw.
    Value v = ScriptObject::getMember(name);
    if (scene && scene->formulaReads) scene->formulaReads->member(*this, name, v);
    return v;
}

std::optional<Value> ObjectModel::query(Symbol name, Args args) const {
    std::optional<Value> v = ScriptObject::query(name, args);
    // Also reports whether arguments were given, and passes on the empty result of a name that is
    // not a query.
    if (scene && scene->formulaReads) scene->formulaReads->query(*this, name, !args.empty(), v);
    return v;
}

const ScriptClass* ObjectModel::scriptClass() const {
    // The accessors take the unit as a parameter, so one table built at the first call serves all
    // units.
    static const Ref<ScriptClassOf<ObjectModel>> cls = [] {
        auto c = makeRef<ScriptClassOf<ObjectModel>>("ObjectModel");
        c->field("id", &ObjectModel::id)
            .UNIT_FIELD(identity, faction)
            .UNIT_FIELD(body, faceTo)
            .UNIT_FIELD(identity, cfgId)
            .UNIT_FIELD(identity, cardId)
            .UNIT_FIELD(identity, star)
            .UNIT_FIELD(identity, level)
            .UNIT_FIELD(identity, isAwake)
            .UNIT_FIELD(identity, quality)
            .UNIT_FIELD(identity, skinId)
            .UNIT_FIELD(identity, camp)
            .UNIT_FIELD(identity, classes)
            .UNIT_FIELD(identity, teamPos)
            .UNIT_FIELD(identity, sex)
            .UNIT_FIELD(identity, qualification)
            .UNIT_FIELD(identity, realQuality)
            .UNIT_FIELD(identity, isBoss)
            .UNIT_FIELD(identity, isWorldBoss)
            .UNIT_FIELD(identity, isGuildBoss)
            .UNIT_FIELD(identity, isMonster)
            .UNIT_FIELD(identity, isSummonObj)
            .UNIT_FIELD(identity, name)
            .UNIT_FIELD(identity, aniName)
            .UNIT_FIELD(motion, posId)
            .UNIT_FIELD(motion, curHeight)
            .UNIT_FIELD(body, scale)
            .UNIT_FIELD(body, orgScale)
            .UNIT_FIELD(body, orgCardScale)
            .UNIT_FIELD(body, bodyWidth)
            .UNIT_FIELD(body, bodyHeight)
            .UNIT_FIELD(identity, staggerTime)
            .UNIT_FIELD(life, isDead)
            .UNIT_FIELD(life, isRealDead)
            .field("curState",
                   [](const ObjectModel& u) { return Value(stateName(u.behaviour.curState)); })
            .field("curPos",
                   [](const ObjectModel& u) {
                       return makeMap({{"x", u.motion.curPos.x}, {"y", u.motion.curPos.y}});
                   })
            .query("hp", &ObjectModel::hp)
            .query("hpNow", &ObjectModel::hpNow)
            .query("mp", &ObjectModel::mp)
            .query("mpNow", &ObjectModel::mpNow)
            .query("isAlreadyDead", &ObjectModel::isAlreadyDead)
            .query("isDeath", &ObjectModel::isDeath)
            .query("isRealDeath", &ObjectModel::isRealDeath)
            .query("getOriginPath", &ObjectModel::getOriginPath)
            .query("hasSpecialState",
                   [](const ObjectModel& u, Args a) {
                       // The checks run left to right: asString is reached only for an existing
                       // string argument, and a wrong call answers false.
                       return a.size() > 0 && a[0].isString() && u.hasSpecialState(a[0].asString());
                   })
            .query("isSelfAttrMaxInBattle",
                   [](const ObjectModel& u, Args a) {
                       return a.size() > 0 && a[0].isString() &&
                              u.isSelfAttrMaxInBattle(a[0].asString());
                   })
            .query("hasEnemyInRange", [](const ObjectModel& u, Args a) {
                return u.hasEnemyInRange(a.empty() ? 0 : a[0].toNumber(0));
            });
#undef UNIT_FIELD
        for (int slot = 1; slot <= 4; ++slot) {
            const size_t i = static_cast<size_t>(slot - 1);
            const std::string n = std::to_string(slot);
            // The index is captured by value, because the accessor is called long after this loop
            // has ended.
            c->field("skill" + n + "Level",
                     [i](const ObjectModel& u) { return u.slots.skillLevel[i]; })
                .field("skill" + n + "RealLevel",
                       [i](const ObjectModel& u) { return u.slots.skillRealLevel[i]; })
                .field("skill" + n + "Damage",
                       [i](const ObjectModel& u) { return u.slots.skillDamage[i]; });
        }
        for (int64_t t = 1; t <= 11; ++t) {
            c->field("combo" + std::to_string(t), [t](const ObjectModel& u) {
                const bool has =
                    std::find(u.identity.comboTypes.begin(), u.identity.comboTypes.end(), t) !=
                    u.identity.comboTypes.end();
                // A combo field gives its own number when the card has that type and nil
                // otherwise: with types [2, 5], combo2 is 2 and combo3 is nil.
                return has ? Value(t) : Value();
            });
        }
        for (size_t i = 0; i < kAttrCount; ++i) {
            const Attr a = static_cast<Attr>(i);
            // These names are already registered above: hp and mp as queries of their own, where
            // hp covers the boss pool, and staggerTime as a field taken from the card's attribute
            // row.
            if (a == Attr::hp || a == Attr::mp || a == Attr::staggerTime) continue;
            c->query(attrName(a), [a](const ObjectModel& u) { return u.attrValue(a); });
        }
        return c;
    }();
    return cls.get();
}

}  // namespace battle
