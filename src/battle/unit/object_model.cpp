#include "battle/unit/object_model.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "battle/battle_config.h"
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
double num(const Value& row, const char* key, double def) {
    Value v = row.get(key);
    return v.isNumber() ? v.asNumber() : def;
}

int64_t whole(const Value& row, const char* key, int64_t def) {
    Value v = row.get(key);
    return v.isIntegral() ? v.asInt() : def;
}

// One value or a list of values, as a list of whole numbers (others left out).
std::vector<int64_t> intList(const Value& v) {
    std::vector<int64_t> out;
    if (v.isIntegral()) {
        out.push_back(v.asInt());
    } else if (const Table* t = v.tablePtr()) {
        t->forEachIndex([&](int64_t, const Value& e) {
            if (e.isIntegral()) out.push_back(e.asInt());
        });
    }
    return out;
}

// A [width, height] pair of a card row: missing is [80, 80], a single number n [n, 80], missing
// entries 80; the first two cases are logged.
std::array<double, 2> areaOf(const Value& row, const char* key, const Value& cardId) {
    Value v = row.get(key);
    if (v.isNumber()) {
        logf(LogLevel::Warn, kTag, "card {}: {} is a single number", cardId.describe(), key);
        return {v.asNumber(), 80};
    }
    if (!v.isTable()) {
        logf(LogLevel::Warn, kTag, "card {}: no {}", cardId.describe(), key);
        return {80, 80};
    }
    return {v.get(1).toNumber(80), v.get(2).toNumber(80)};
}

// A point given as {x, y} or [x, y].
std::optional<Point> pointOf(const Value& v) {
    if (!v.isTable()) return std::nullopt;
    Value x = v.get("x"), y = v.get("y");
    if (x.isNil() && y.isNil()) {
        x = v.get(1);
        y = v.get(2);
    }
    if (!x.isNumber() || !y.isNumber()) return std::nullopt;
    return Point{x.asNumber(), y.asNumber()};
}

// The card row's skill lists: a single id is one list of one, a flat list the base list alone.
std::vector<std::vector<int64_t>> skillLists(const Value& v) {
    std::vector<std::vector<int64_t>> out;
    if (v.isNumber()) {
        out.push_back({v.toInt()});
        return out;
    }
    const Table* t = v.tablePtr();
    if (!t || t->length() == 0) return out;
    if (!t->get(1).isTable()) {
        out.push_back(intList(v));
        return out;
    }
    t->forEachIndex([&](int64_t, const Value& list) { out.push_back(intList(list)); });
    return out;
}

}  // namespace

std::string_view stateName(std::optional<BehaviorState> state) {
    if (!state) return "";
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

ObjectModel::ObjectModel(Scene* ownScene, std::optional<UnitId> unitId)
    : scene(ownScene),
      gate(ownScene ? ownScene->gate.get() : nullptr),
      id(unitId ? *unitId : (ownScene ? ownScene->nextObjectId() : 0)),
      originSpeed(game::BATTLE_CARD_MOVE_SPEED),
      curSpeed(game::BATTLE_CARD_MOVE_SPEED),
      vpf(game::BATTLE_CARD_MOVE_SPEED / 60.0),
      sklillUpdateDelta(game::FRAME_TICK) {}

ObjectModel::~ObjectModel() = default;

Skill* ObjectModel::adoptSkill(std::unique_ptr<Skill> skill) {
    skillStore_.push_back(std::move(skill));
    return skillStore_.back().get();
}

// --- Creation ----------------------------------------------------------------------------------

bool ObjectModel::init(const Value& battleCard, const Value& summon) {
    data = battleCard;
    summonData = summon;
    cfgId = battleCard.get("cfgId");
    if (cfgId.isNil()) cfgId = battleCard.get("cardId");
    cardId = cfgId;
    star = whole(battleCard, "star", 1);
    level = whole(battleCard, "level", 1);
    isAwake = battleCard.get("isAwake").truthy();
    skinId = whole(battleCard, "skin", 0);
    quality = whole(battleCard, "quality", 1);

    Value row = config::cardRow(cfgId);
    if (!row.isTable()) {
        logf(LogLevel::Warn, kTag, "no card row for card {}", cfgId.describe());
        return false;
    }
    cfg = row.deepCopy();
    Value attrRow = config::cardAttrRow(cfgId, Value(star));
    if (!attrRow.isTable()) {
        logf(LogLevel::Warn, kTag, "no card_attr row for card {} at star {}", cfgId.describe(),
             star);
        return false;
    }
    attrCfg = attrRow.deepCopy();

    isBoss = battleCard.get("isBoss").truthy();
    isWorldBoss = battleCard.get("isWorldBoss").truthy();
    isGuildBoss = battleCard.get("isGuildBoss").truthy();
    isMonster = battleCard.get("isMonster").truthy();
    orgCardScale = num(cfg, "cardScale", 1);
    if (isBoss) orgCardScale *= config::setting("HERO_BOSS_BATTLE_SCALE", Value(1.1)).toNumber(1.1);
    qualification = num(attrCfg, "qualification", 0);
    realQuality = num(attrCfg, "realQuality", 0);

    name = cfg.getString("cardAni");
    aniName = name;
    if (skinId != 0) {
        Value skin = config::skinRow(Value(skinId));
        if (skin.get("aniName").isString()) aniName = skin.getString("aniName");
        skinIdx = skinId % 10;
    }
    if (name.empty() || aniName.empty()) {
        logf(LogLevel::Warn, kTag, "card {} has no animation name (\"{}\", \"{}\", skin {})",
             cfgId.describe(), name, aniName, skinId);
        return false;
    }

    camp = whole(cfg, "camp", 1);
    classes = whole(cfg, "classes", 1);
    teamPos = whole(cfg, "pos", 1);
    sex = whole(cfg, "sex", 1);
    comboTypes = intList(cfg.get("comboType"));

    faction = whole(battleCard, "faction", 1);
    faceTo = faction == 1 ? 1 : -1;
    curAtkIntervalCd = 0;

    bodyArea = areaOf(cfg, "bodyArea", cfgId);
    collisionArea = areaOf(cfg, "collisionArea", cfgId);
    bodyWidth = bodyArea[0] * scale;
    bodyHeight = bodyArea[1] * scale;
    specialPosY = {bodyHeight, bodyHeight / 2, 0};
    nowCollisionArea = {collisionArea[0] * scale, collisionArea[1] * scale};

    originSpeed = game::BATTLE_CARD_MOVE_SPEED;
    changeSpeed();
    setBattlePos();
    initAttributes();

    skillLevels = battleCard.get("skills");
    if (!skillLevels.isTable()) skillLevels = makeTable();
    initSkills();

    staggerTime = num(attrCfg, "staggerTime", 0);
    Value speState = cfg.get("speState");
    if (speState.isString()) {
        initSpecialState(speState.asString());
    } else if (const Table* t = speState.tablePtr()) {
        t->forEachIndex([&](int64_t, const Value& s) {
            if (s.isString()) initSpecialState(s.asString());
        });
    }
    if (Value area = cfg.get("cantPassArea"); area.isTable())
        cantPassArea = std::array<double, 2>{area.get(1).toNumber(0), area.get(2).toNumber(0)};

    viewKey = scene->newViewKey(id);
    vproxy = SpriteProxy(scene->vproxy.view().onViewAddObj(viewKey, *this));
    changeState(BehaviorState::standby);
    changeAttackSpeed();
    initCommonSkill();
    initWeaponSkill();
    onSelfEvent(BEventType::objCreated);
    return true;
}

void ObjectModel::setBattlePos() {
    if (isSummonObj) return;
    const int64_t idPos = faction == 1 ? id : id - (gate ? gate->factionStepNumber : 1000);
    if (gate && gate->battleAreaPosArgs.useObjIdAsPosId) {
        posId = idPos;
    } else {
        posId = whole(data, "posId", idPos);
    }
    settledPos = pointOf(data.get("settledPos"));
    curPos = gate ? gate->getObjBattleAreaInitPos(faction, posId, settledPos) : Point{0, 0};
    curHeight = 0;
}

void ObjectModel::initAttributes() {
    attrs.setOriginCalcTbs(data.get("dataTb"));
    if ((isWorldBoss || isGuildBoss) && data.get("specialHp").isNumber()) {
        specialHp = data.getNumber("specialHp");
        specialHpNow = std::min(data.getNumber("specialHpNow"), specialHp);
    }
    if (hpNow() <= 0) logf(LogLevel::Warn, kTag, "unit {} starts with no HP", id);
}

// --- Skill list --------------------------------------------------------------------------------

void ObjectModel::initSkills() {
    auto lists = skillLists(cfg.get("skills"));
    std::vector<int64_t> base = lists.empty() ? std::vector<int64_t>{} : lists[0];
    if (skinIdx != 0 && static_cast<size_t>(skinIdx) < lists.size()) {
        const std::vector<int64_t>& variant = lists[static_cast<size_t>(skinIdx)];
        if (base.size() < variant.size()) base.resize(variant.size(), 0);
        for (size_t p = 0; p < variant.size(); ++p)
            base[p] = variant[p];
    }
    Value list = makeTable();
    for (int64_t skillId : base)
        list.asTable().append(skillId);
    setSkills(list);
    orgSkillIdxTb = skillIdx2IdTb;
    if (skills.empty()) logf(LogLevel::Info, kTag, "unit {} has no active skill", id);
    updateSkillsOrder();
    for (int64_t slot = 1; slot <= 4; ++slot) {
        const size_t i = static_cast<size_t>(slot - 1);
        auto it = skillIdx2IdTb.find(slot);
        Skill* s = it == skillIdx2IdTb.end() ? nullptr : getSkillBySkillId(it->second);
        skillLevel[i] = s ? s->level : 0;
        skillRealLevel[i] = s ? s->realLevel : 0;
        skillDamage[i] = s ? s->getSkillDamage() : 0;
    }
}

void ObjectModel::setSkills(const Value& slotList) {
    const Table* t = slotList.tablePtr();
    if (!t) return;
    std::vector<std::pair<int64_t, int64_t>> passives;  // (id, level)
    const size_t n = t->length();
    for (size_t p = 1; p <= n; ++p) {
        const int64_t listed = t->get(static_cast<int64_t>(p)).toInt(0);
        if (listed == 0) continue;
        const int64_t slot = static_cast<int64_t>(p) - 1;
        int64_t skillLevelOf = 1;
        if (slot >= 1 && slot <= 4) {
            Value lv = skillLevels.get(slot);
            if (!lv.isNumber() || lv.asNumber() <= 0) continue;  // a locked hero skill
            skillLevelOf = lv.toInt(static_cast<int64_t>(lv.asNumber()));
        }
        Value row = tsv::dataRow("skill", Value(listed));
        if (!row.isTable()) continue;
        row = row.deepCopy();
        if (!Skill::isPassiveSkillType(row.getInt("skillType", 0))) {
            int64_t used = listed;
            Value star7 = row.get("star7Skill");
            if (star >= 7 && star7.isIntegral() && star7.asInt() != 0) used = star7.asInt();
            Skill* s = adoptSkill(std::make_unique<Skill>(scene, this, used, skillLevelOf, row));
            skills[used] = s;
            skillIdx2IdTb[slot] = used;
        } else {
            passives.emplace_back(listed, skillLevelOf);
        }
        for (int64_t attached : intList(row.get("pSkillAttachIds")))
            passives.emplace_back(attached, skillLevelOf);
    }
    for (const auto& [pid, plevel] : passives) {
        auto ps = std::make_unique<PSkill>(scene, this, pid, plevel);
        PSkill* raw = ps.get();
        adoptSkill(std::move(ps));
        pSkills[pid] = raw;
    }
}

void ObjectModel::updateSkillsOrder() {
    std::vector<int64_t> origin = intList(attrCfg.get("originSkills"));
    std::vector<int64_t> order = intList(attrCfg.get("orderSkills"));
    if (origin.empty() || order.empty())
        logf(LogLevel::Info, kTag, "card {}: empty originSkills or orderSkills", cfgId.describe());
    startSkillsCount = static_cast<int64_t>(origin.size());
    skillsOrder = origin;
    skillsOrder.insert(skillsOrder.end(), order.begin(), order.end());
}

void ObjectModel::setReplaceSkills(const Value& slotMap) {
    Value list = makeTable();
    for (int64_t slot = 0; slot <= 10; ++slot)
        list.asTable().append(slotMap.get(slot).toInt(0));
    setSkills(list);
}

void ObjectModel::resetOriginSkills() {
    skillIdx2IdTb = orgSkillIdxTb;
}

std::optional<int64_t> ObjectModel::getSkillId(int64_t x) const {
    if (auto it = skillIdx2IdTb.find(x); it != skillIdx2IdTb.end()) return it->second;
    if (Skill::hasSkillCfg(x)) return x;
    return std::nullopt;
}

Skill* ObjectModel::getSkillBySkillId(int64_t skillId) const {
    auto it = skills.find(skillId);
    return it == skills.end() ? nullptr : it->second;
}

// --- Body --------------------------------------------------------------------------------------

Point ObjectModel::getBodySpecialPos(int point, bool withHeight) const {
    Point o = getOriginBodySpecialPos(point, withHeight);
    return {curPos.x + o.x, curPos.y + o.y};
}

Point ObjectModel::getOriginBodySpecialPos(int point, bool withHeight) const {
    const double offset =
        point >= 1 && point <= 3 ? specialPosY[static_cast<size_t>(point - 1)] : specialPosY[2];
    return {0, offset + (withHeight ? curHeight : 0)};
}

std::array<double, 2> ObjectModel::getCantPassArea() const {
    const double x = curPos.x;
    if (cantPassArea) {
        const auto [a, b] = *cantPassArea;
        return faceTo == 1 ? std::array<double, 2>{x + a, x + b}
                           : std::array<double, 2>{x - b, x - a};
    }
    return {x - bodyWidth / 2, x + bodyWidth / 2};
}

void ObjectModel::changeScale(double delta, bool animate) {
    tempScaleRatio += delta;
    scale = std::max(0.0, orgScale * tempScaleRatio);
    vproxy.call("setNewScale", animate);
}

int64_t ObjectModel::getOriginPath() const {
    int64_t p = posId > 100 ? posId - 100 : posId;
    int64_t m = (p - 1) % 4;
    if (m < 0) m += 4;
    return m + 1;
}

// --- Attributes --------------------------------------------------------------------------------

double ObjectModel::hp() const {
    return isWorldBoss || isGuildBoss ? specialHp : attrValue(Attr::hp);
}

double ObjectModel::hpNow() const {
    return isWorldBoss || isGuildBoss ? specialHpNow : attrs.hpNow;
}

double ObjectModel::mp() const {
    return attrValue(Attr::mp);
}

double ObjectModel::mpNow() const {
    return attrs.mpNow;
}

void ObjectModel::addOriginAttrPerAdd(std::string_view attr, double fraction) {
    attrs.addOriginPer(attr, fraction);
}

void ObjectModel::objAttrsCorrect(const Value& settings) {
    if (!settings.isTable()) return;
    std::vector<std::pair<Attr, double>> factors;
    if (Value c = settings.get("damageC"); c.isNumber()) {
        factors.emplace_back(Attr::attack, c.asNumber());
        factors.emplace_back(Attr::magicAttack, c.asNumber());
    }
    if (Value c = settings.get("hpC"); c.isNumber()) factors.emplace_back(Attr::hp, c.asNumber());
    attrs.correct(factors);
    // NOTE: a world or guild boss keeps its own HP pool as it came; only the attribute HP is
    // refilled, so a boss's carried damage is not healed away by the correction.
    attrs.setCurHp(attrValue(Attr::hp));
    vproxy.call("showLifeBar");
    if (faction == 1) {
        const double max = hp();
        scene->vproxy.notify("skillinfo", "onHPMPChange", id, max > 0 ? hpNow() / max : 0.0);
    }
}

// --- Events, special states, animation ---------------------------------------------------------

void ObjectModel::onSelfEvent(BEventType eventType, const Value& args, bool force) {
    if (isDeath() && !force) return;
    scene->getEventManager().triggerEvent(this, eventType, args.isNil() ? makeTable() : args);
}

void ObjectModel::addAttrChangeListener(std::string_view attr) {
    attrListeners.emplace(attr);
}

void ObjectModel::onAttrChange(std::string_view attr, double cur, double old, double max) {
    if (!attrListeners.contains(attr)) return;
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
    if (!i) return;
    int& c = SpecialStates[*i];
    c = lower ? std::max(0, c - 1) : c + 1;
}

bool ObjectModel::hasSpecialState(std::string_view state) const {
    return specialState(state) > 0;
}

int ObjectModel::specialState(std::string_view state) const {
    auto i = specialIndex(state);
    return i ? SpecialStates[*i] : 0;
}

// --- Script surface ----------------------------------------------------------------------------

const ScriptClass* ObjectModel::scriptClass() const {
    static const Ref<ScriptClassOf<ObjectModel>> cls = [] {
        auto c = makeRef<ScriptClassOf<ObjectModel>>("ObjectModel");
        c->field("id", &ObjectModel::id)
            .field("faction", &ObjectModel::faction)
            .field("faceTo", &ObjectModel::faceTo)
            .field("cfgId", &ObjectModel::cfgId)
            .field("cardId", &ObjectModel::cardId)
            .field("star", &ObjectModel::star)
            .field("level", &ObjectModel::level)
            .field("isAwake", &ObjectModel::isAwake)
            .field("quality", &ObjectModel::quality)
            .field("skinId", &ObjectModel::skinId)
            .field("camp", &ObjectModel::camp)
            .field("classes", &ObjectModel::classes)
            .field("teamPos", &ObjectModel::teamPos)
            .field("sex", &ObjectModel::sex)
            .field("qualification", &ObjectModel::qualification)
            .field("realQuality", &ObjectModel::realQuality)
            .field("isBoss", &ObjectModel::isBoss)
            .field("isWorldBoss", &ObjectModel::isWorldBoss)
            .field("isGuildBoss", &ObjectModel::isGuildBoss)
            .field("isMonster", &ObjectModel::isMonster)
            .field("isSummonObj", &ObjectModel::isSummonObj)
            .field("name", &ObjectModel::name)
            .field("aniName", &ObjectModel::aniName)
            .field("posId", &ObjectModel::posId)
            .field("curHeight", &ObjectModel::curHeight)
            .field("scale", &ObjectModel::scale)
            .field("orgScale", &ObjectModel::orgScale)
            .field("orgCardScale", &ObjectModel::orgCardScale)
            .field("bodyWidth", &ObjectModel::bodyWidth)
            .field("bodyHeight", &ObjectModel::bodyHeight)
            .field("staggerTime", &ObjectModel::staggerTime)
            .field("isDead", &ObjectModel::isDead)
            .field("isRealDead", &ObjectModel::isRealDead)
            .field("curState", [](const ObjectModel& u) { return Value(stateName(u.curState)); })
            .field("curPos",
                   [](const ObjectModel& u) {
                       return makeMap({{"x", u.curPos.x}, {"y", u.curPos.y}});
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
        for (int slot = 1; slot <= 4; ++slot) {
            const size_t i = static_cast<size_t>(slot - 1);
            const std::string n = std::to_string(slot);
            c->field("skill" + n + "Level", [i](const ObjectModel& u) { return u.skillLevel[i]; })
                .field("skill" + n + "RealLevel",
                       [i](const ObjectModel& u) { return u.skillRealLevel[i]; })
                .field("skill" + n + "Damage",
                       [i](const ObjectModel& u) { return u.skillDamage[i]; });
        }
        for (int64_t t = 1; t <= 11; ++t) {
            c->field("combo" + std::to_string(t), [t](const ObjectModel& u) {
                const bool has =
                    std::find(u.comboTypes.begin(), u.comboTypes.end(), t) != u.comboTypes.end();
                return has ? Value(t) : Value();
            });
        }
        for (size_t i = 0; i < kAttrCount; ++i) {
            const Attr a = static_cast<Attr>(i);
            if (a == Attr::hp || a == Attr::mp || a == Attr::staggerTime) continue;
            c->query(attrName(a), [a](const ObjectModel& u) { return u.attrValue(a); });
        }
        return c;
    }();
    return cls.get();
}

}  // namespace battle
