/*
 * Puts badge sprites on nodes and works out, from the player's records and the config tables,
 * which weapons can be raised and how far a hero bond has come. The weapon lists and their
 * yes-or-no form share one walk, which judges entry by entry and can stop early. The bond
 * calculation collects the members first, then derives the next step's demands from the bond
 * level, tests the members against them and looks up the price last. addRedDotEasy wraps these and
 * the task lists as table functions that turn the structs into lists and maps.
 */
#include "uieasy/red_dot_easy.h"

#include <algorithm>
#include <string>

#include "config/tsv.h"
#include "engine/sprite.h"
#include "uieasy/condition_easy.h"
#include "uieasy/host.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "utils/easy/config.h"

namespace uieasy {

namespace {

constexpr int64_t kWeaponRecord = 20;
constexpr int64_t kFirstQualification = 14;
// Stands in for a row without maxLevel, so that such a weapon is not held back by a top level.
constexpr int64_t kNoMaxLevel = 99999;
// Stars added per bond level, and weapon levels per bond level above the third.
constexpr int64_t kHeroStarStep = 1;
constexpr int64_t kWeaponLevelStep = 10;
constexpr int64_t kWeaponBondBase = 3;
constexpr int64_t kSilver = 10001;

enum class BondKind : int64_t { Heroes = 1, Weapon = 2 };

// The level is member 1 of the weapon's record; without a record it falls back to 0, which the
// callers read as not forged.
int64_t weaponLevel(const Value& weapons, const Value& weaponId) {
    return weapons.get(weaponId).get(int64_t{1}).toInt(0);
}

// Walks the weapon lists in order, filling each entry; stops (true) at the first entry for
// which stop holds.
template <class Stop>
bool walkWeapons(WeaponLists& lists, Stop stop) {
    const Value weapons = hostModule(kWeaponRecord);
    const Value table = tsv::common("weapon");
    if (const ::Table* t = table.tablePtr()) {
        t->forEach([&](const Value& id, const Value& row) {
            if (!row.isTable() || row.getInt("hide", 0) == 1) return;
            const int64_t slot = row.getInt("weaponQualification") - kFirstQualification;
            // Only qualifications 14 to 17 have a list: 13 gives -1 and 18 gives 4, and both are
            // skipped. The test comes before the cast because a negative slot would become a huge
            // index.
            if (slot < 0 || slot >= static_cast<int64_t>(lists.size())) return;
            lists[static_cast<size_t>(slot)].push_back({id, row});
        });
    }
    for (auto& list : lists) {
        // Sorting after the gathering makes the lists, and the entry an early stop lands on,
        // independent of the order in which the table is visited.
        std::sort(list.begin(), list.end(), [](const WeaponEntry& a, const WeaponEntry& b) {
            return a.sbId.toNumber(0) < b.sbId.toNumber(0);
        });
        for (WeaponEntry& w : list) {
            w.level = weaponLevel(weapons, w.sbId);
            // An unforged weapon that passes gets both flags when its maxLevel is above 0. With
            // maxLevel 50, level 0 sets both, level 49 only canUpdate and level 50 neither.
            if (checkWeaponStrengthen(w.sbId, Value(w.level)).ok) {
                w.canActive = w.level <= 0;
                w.canUpdate = w.level < w.dLocal.getInt("maxLevel", kNoMaxLevel);
            }
            // Tested once the flags are set. After an early stop the later entries keep level 0
            // and both flags false, so the lists are complete only when stop never holds.
            if (stop(w)) return true;
        }
    }
    return false;
}

// A hero the player lacks is given the bond's activeStar as its star, but own stays false, so that
// borrowed star cannot meet the condition.
BondMember heroPartner(const Value& cardId, int64_t activeStar) {
    BondMember m;
    m.type = static_cast<int64_t>(BondKind::Heroes);
    m.id = cardId;
    const std::optional<Value> card = ownedCard(cardId);
    m.own = card && card->isTable();
    if (m.own) {
        m.star = card->getInt("star", 0);
        m.level = card->getInt("level", 0);
        m.quality = card->getInt("quality", 0);
    } else {
        m.star = activeStar;
    }
    return m;
}

// The star is the bond's activeStar whether the weapon is owned or not; a weapon is judged by its
// level instead.
BondMember weaponPartner(const Value& weaponId, int64_t activeStar) {
    BondMember m;
    m.type = static_cast<int64_t>(BondKind::Weapon);
    m.id = weaponId;
    const int64_t level = weaponLevel(hostModule(kWeaponRecord), weaponId);
    m.own = level >= 1;
    m.level = m.own ? level : 0;
    m.star = activeStar;
    return m;
}

Value memberValue(const BondMember& m) {
    Value v =
        makeMap({{"type", m.type},
                 {m.type == static_cast<int64_t>(BondKind::Weapon) ? "shenBingId" : "cardId", m.id},
                 {"own", m.own},
                 {"star", m.star},
                 {"level", m.level},
                 {"quality", m.quality}});
    return v;
}

// A flag that does not hold is left out of the map, not stored as false.
Value weaponValue(const WeaponEntry& w) {
    Value v = makeMap({{"sbId", w.sbId}, {"dLocal", w.dLocal}, {"level", w.level}});
    if (w.canActive) v.set("canActive", true);
    if (w.canUpdate) v.set("canUpdate", true);
    return v;
}

// Gives {complete} or {complete, progress, target}. Both counts must be present, so that a count
// cannot slip into the other's position.
Value judgementValue(const TaskJudgement& j) {
    Value v = makeList({j.complete});
    if (j.progress && j.target) {
        v.asTable().append(Value(*j.progress));
        v.asTable().append(Value(*j.target));
    }
    return v;
}

}  // namespace

engine::Sprite* addRedDot(engine::Node* node, std::optional<engine::Vec2> pos, bool visible,
                          int zOrder, double scale) {
    if (!node) return nullptr;
    auto* dot = dynamic_cast<engine::Sprite*>(node->getChildByName(std::string(kRedDotName)));
    if (!dot) {
        Ref<engine::Sprite> made = engine::Sprite::createOrPlaceholder(kRedDotPicture);
        made->setName(std::string(kRedDotName));
        if (!pos) {
            // With the anchor at (0, 0) and a box of 100 by 40, the badge lands at (95, 35).
            const engine::Rect box = node->getBoundingBox();
            const engine::Vec2 anchor = node->getAnchorPoint();
            pos = engine::Vec2{(1 - anchor.x) * box.size.width - 5,
                               (1 - anchor.y) * box.size.height - 5};
        }
        made->setPosition(*pos);
        node->addChild(made);
        dot = made.get();
    }
    // Applied to new and found badges alike, so a call with visible false on a bare node still
    // makes the badge, hidden.
    dot->setVisible(visible);
    dot->setLocalZOrder(zOrder);
    dot->setScale(scale);
    return dot;
}

WeaponLists getSBData() {
    WeaponLists lists;
    walkWeapons(lists, [](const WeaponEntry&) { return false; });
    return lists;
}

bool anyWeaponUpgradable() {
    WeaponLists lists;
    // The lists are scratch space here; only the walk's answer is used.
    return walkWeapons(lists, [](const WeaponEntry& w) { return w.canActive || w.canUpdate; });
}

// The members' order matters: the hero is at index 0, and the weapon checks below start at index 1
// to test the partners alone.
std::optional<BondProcess> getCardJBProcessData(const Value& bondId, const Value& heroId,
                                                const Value& bondRow) {
    if (!bondRow.isTable()) return std::nullopt;
    const std::optional<Value> hero = ownedCard(heroId);
    if (!hero || !hero->isTable()) return std::nullopt;

    BondProcess out;
    const int64_t activeStar = bondRow.getInt("activeStar", 0);
    BondMember self;
    self.id = heroId;
    self.own = true;
    self.star = hero->getInt("star", 0);
    self.level = hero->getInt("level", 0);
    self.quality = hero->getInt("quality", 0);
    out.members.push_back(self);
    // A row without connectType is a bond between heroes.
    const auto kind = static_cast<BondKind>(bondRow.getInt("connectType", 1));
    for (int i = 1; i <= 2; ++i) {
        const Value partner = bondRow.get("connectSon" + std::to_string(i));
        if (partner.isNil()) continue;
        out.members.push_back(kind == BondKind::Weapon ? weaponPartner(partner, activeStar)
                                                       : heroPartner(partner, activeStar));
    }

    BondProgress& s = out.state;
    s.level = hero->get("connections").get(bondId).toInt(0);
    s.nextLevel = s.level + 1;
    s.isActive = s.level > 0;
    const double perLevel = bondRow.getNumber("attrValue", 0);
    // Before activation the bonus is previewed at activeStar levels: with attrValue 2 and
    // activeStar 3 it is 6, and at bond level 5 it is 10.
    s.addition = perLevel * static_cast<double>(s.isActive ? s.level : activeStar);
    // The star needed for the next step. With activeStar 3, an inactive bond needs 3 stars; level
    // 3 needs 3 + 1 = 4 and level 5 needs 3 + 3 = 6.
    s.heroStar = activeStar <= s.level ? activeStar + (s.level - activeStar + 1) * kHeroStarStep
                                       : activeStar;
    // An inactive bond only needs the weapon forged (level 1). At bond level 5 the next level is
    // 6, so the weapon must reach (6 - 3) * 10 = 30.
    s.sbLevel = s.isActive ? (s.nextLevel - kWeaponBondBase) * kWeaponLevelStep : 1;

    // When the next step needs more stars than a hero can have, the bond is finished:
    // conditionMeet stays false and the price keeps its defaults.
    if (s.heroStar > easy::settingInForce("HERO_MAX_STAR").toInt(0)) {
        s.max = true;
        return out;
    }
    // The size test is needed because all_of over an empty range is true, which would count a bond
    // without partners as having its weapons.
    const bool weaponOwned = kind == BondKind::Weapon && out.members.size() > 1 &&
                             std::all_of(out.members.begin() + 1, out.members.end(),
                                         [](const BondMember& m) { return m.own; });
    if (weaponOwned) {
        s.conditionMeet = self.star >= s.heroStar &&
                          std::all_of(out.members.begin() + 1, out.members.end(),
                                      [&](const BondMember& m) { return m.level >= s.sbLevel; });
    } else {
        // A weapon partner fails the type test, so a weapon bond with a weapon still to be forged
        // is not met, whatever the hero's star.
        s.conditionMeet =
            std::all_of(out.members.begin(), out.members.end(), [&](const BondMember& m) {
                return m.own && m.type == static_cast<int64_t>(BondKind::Heroes) &&
                       m.star >= s.heroStar;
            });
    }
    // The price is looked up only when the condition is met; otherwise count stays 0, which does
    // not mean that the step is free. The row is the level to be reached: activeStar for an
    // inactive bond, else nextLevel.
    if (s.conditionMeet) {
        const Value price =
            tsv::common("card_connection_price").get(s.isActive ? s.nextLevel : activeStar);
        const Value cost = price.get("cost").get(int64_t{1});
        if (cost.isTable()) {
            s.currency = cost.get(int64_t{1}).toInt(kSilver);
            s.count = cost.get(int64_t{2}).toInt(0);
        } else {
            // A step without a cost row counts as the end of the bond. conditionMeet is still true
            // here, so a caller must look at max as well.
            s.max = true;
        }
    }
    return out;
}

void addRedDotEasy(Table& table) {
    table.setFunction("red_dot_easy", "addRedDot", [](Args args) {
        const Value scale = margs::at(args, 4);
        engine::Sprite* dot =
            addRedDot(margs::node(margs::at(args, 0)), margs::point(margs::at(args, 1)),
                      margs::at(args, 2).truthy(), static_cast<int>(margs::at(args, 3).toInt(0)),
                      scale.isNumber() ? scale.toNumber() : 1.0);
        return margs::handle(Ref<engine::Node>(dot));
    });
    table.setFunction("red_dot_easy", "getTaskData", [](Args args) {
        // A truthy first argument asks for the yes-or-no answer, which can stop at the first
        // claimable task, in place of the lists.
        if (margs::at(args, 0).truthy()) return Value(anyTaskClaimable());
        const TaskLists lists = getTaskData();
        Value dailyRows = makeTable(), daily = makeTable(), mainRows = makeTable(),
              main = makeTable();
        for (size_t i = 0; i < lists.dailyRows.size(); ++i) {
            dailyRows.asTable().append(lists.dailyRows[i]);
            daily.asTable().append(judgementValue(lists.dailyJudgements[i]));
        }
        for (size_t i = 0; i < lists.mainRows.size(); ++i) {
            mainRows.asTable().append(lists.mainRows[i]);
            main.asTable().append(judgementValue(lists.mainJudgements[i]));
        }
        return makeList({dailyRows, daily, mainRows, main});
    });
    table.setFunction("red_dot_easy", "getSBData", [](Args args) {
        if (margs::at(args, 0).truthy()) return Value(anyWeaponUpgradable());
        Value out = makeTable();
        // Empty lists are appended too, so position 1 is qualification 14 and position 4 is
        // qualification 17.
        for (const auto& list : getSBData()) {
            Value l = makeTable();
            for (const WeaponEntry& w : list)
                l.asTable().append(weaponValue(w));
            out.asTable().append(l);
        }
        return out;
    });
    table.setFunction("red_dot_easy", "getCardJBProcessData", [](Args args) {
        const std::optional<BondProcess> p =
            getCardJBProcessData(margs::at(args, 0), margs::at(args, 1), margs::at(args, 2));
        // No bond data becomes nil; otherwise the answer is {members, state}, with the hero first
        // among the members.
        if (!p) return Value();
        Value members = makeTable();
        for (const BondMember& m : p->members)
            members.asTable().append(memberValue(m));
        const BondProgress& s = p->state;
        Value state = makeMap({{"level", s.level},
                               {"nextLevel", s.nextLevel},
                               {"isActive", s.isActive},
                               {"addition", s.addition},
                               {"heroStar", s.heroStar},
                               {"sbLevel", s.sbLevel},
                               {"conditionMeet", s.conditionMeet},
                               {"max", s.max},
                               {"currency", s.currency},
                               {"count", s.count}});
        return makeList({members, state});
    });
}

}  // namespace uieasy
