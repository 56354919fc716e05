// The shipped weapon skill table, its formula texts compiled and evaluated by streval against a
// fake battle: units with the attribute getters and the battle-wide maximum test that the
// formulas call, and a scene that counts the living units of a side.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/script_object.h"
#include "config/tsv.h"
#include "config/weapon_skill.h"
#include "def/game_def.h"
#include "store_fixture.h"
#include "utils/easy/config.h"
#include "utils/foo/eval.h"

namespace {

class FakeScene;

// A battle unit as the formulas see it: `id` and `faction`, one getter per attribute but hp and
// mp, and isSelfAttrMaxInBattle.
class FakeUnit final : public ScriptObject {
public:
    FakeUnit(const FakeScene& scene, int64_t id, int64_t faction,
             std::map<std::string, double, std::less<>> attrs)
        : id(id), faction(faction), scene_(scene), attrs_(std::move(attrs)) {}
    int64_t id;
    int64_t faction;
    bool alive = true;

    double attr(std::string_view name) const {
        auto it = attrs_.find(name);
        return it == attrs_.end() ? 0 : it->second;
    }
    bool isSelfAttrMaxInBattle(std::string_view name) const;

    const ScriptClass* scriptClass() const override {
        static const Ref<ScriptClassOf<FakeUnit>> cls = [] {
            auto c = makeRef<ScriptClassOf<FakeUnit>>("FakeUnit");
            c->field("id", &FakeUnit::id)
                .field("faction", &FakeUnit::faction)
                .query("isSelfAttrMaxInBattle", [](const FakeUnit& u, Args a) {
                    return !a.empty() && a[0].isString() &&
                           u.isSelfAttrMaxInBattle(a[0].asString());
                });
            for (const auto& [name, rule] : game::ATTRS) {
                if (name == "hp" || name == "mp") continue;
                const std::string n(name);
                c->query(n, [n](const FakeUnit& u) { return u.attr(n); });
            }
            return c;
        }();
        return cls.get();
    }

private:
    const FakeScene& scene_;
    std::map<std::string, double, std::less<>> attrs_;
};

class FakeScene final : public ScriptObject {
public:
    std::vector<Ref<FakeUnit>> units;

    int64_t getFactionNum(int64_t faction) const {
        int64_t n = 0;
        for (const auto& u : units)
            n += u->alive && u->faction == (faction == 1 ? 1 : 2);
        return n;
    }
    const ScriptClass* scriptClass() const override {
        static const Ref<ScriptClassOf<FakeScene>> cls = [] {
            auto c = makeRef<ScriptClassOf<FakeScene>>("FakeScene");
            c->query("getFactionNum", [](const FakeScene& s, Args a) {
                return s.getFactionNum(a.empty() ? 0 : a[0].toInt());
            });
            return c;
        }();
        return cls.get();
    }
};

bool FakeUnit::isSelfAttrMaxInBattle(std::string_view name) const {
    if (name == "hp" || name == "mp" || !game::ATTRS.contains(name)) return false;
    for (const auto& other : scene_.units) {
        if (!other->alive || other.get() == this) continue;
        const double mine = attr(name), theirs = other->attr(name);
        if (theirs > mine || (theirs == mine && other->id < id)) return false;
    }
    return true;
}

// Side 1: the wearer and two allies; side 2: two enemies, the first the other unit of the
// consultation. In the strong battle the wearer leads every attribute; in the weak one it leads
// none and the other unit is above it.
struct Battle {
    Ref<FakeScene> scene = makeRef<FakeScene>();
    Ref<FakeUnit> holder, target;

    explicit Battle(bool strong) {
        const double w = strong ? 90 : 5, t = strong ? 10 : 60;
        auto add = [&](int64_t id, int64_t faction, double v) {
            auto u = makeRef<FakeUnit>(*scene, id, faction,
                                       std::map<std::string, double, std::less<>>{
                                           {"strength", v}, {"agility", v}, {"intelligence", v}});
            scene->units.push_back(u);
            return u;
        };
        holder = add(1, 1, w);
        add(2, 1, 20);
        add(3, 1, 20);
        target = add(1001, 2, t);
        add(1002, 2, 30)->alive = strong;  // a dead enemy counts for nothing
    }

    streval::Environment env(int64_t level) const {
        streval::Environment e;
        e.set("holder", Value::object(holder));
        e.set("caster", Value::object(holder));
        e.set("target", Value::object(target));
        e.set("scene", Value::object(scene));
        e.set("gate", makeTable());
        e.set("math", streval::mathLibrary());
        e.set("random", Value::function([](Args) { return Value(0.5); }));
        e.set("skillLevel", 1);
        e.set("skillRealLevel", 1);
        e.set("weaponLevel", level);
        return e;
    }
};

class WeaponSkillFormulas : public fixture::ShippedPack {
protected:
    void SetUp() override {
        ShippedPack::SetUp();
        streval::setFormulaCache(&cache_);
        easy::loadConfig();
    }
    void TearDown() override {
        easy::resetDerivedLookups();
        streval::setFormulaCache(nullptr);
        ShippedPack::TearDown();
    }
    streval::FormulaCache cache_;
};

TEST_F(WeaponSkillFormulas, EveryRowTakesEffectAsItsSkillSays) {
    struct Skill {
        int64_t triggerPoint;
        int64_t targetType;
        bool strongOnly;  // the condition holds in the strong battle only
        const char* key;  // the effect's quantity; empty: buffs
        double values[3];
    };
    // Skills 9 and 10 count the living units: three on the wearer's side; two, then one, on
    // the other.
    const std::map<int64_t, Skill> skills = {
        {1, {1, 1, true, "addDmg", {0.12, 0.18, 0.3}}},
        {2, {4, 1, true, "addMp", {150, 200, 250}}},
        {3, {2, 1, true, "", {100, 101, 102}}},
        {4, {2, 1, true, "subDmg", {0.1, 0.15, 0.2}}},
        {5, {1, 1, true, "addDmg", {0.12, 0.18, 0.3}}},
        {6, {1, 1, false, "addDmg", {0.1, 0.15, 0.25}}},
        {7, {1, 1, false, "addDmg", {0.1, 0.15, 0.25}}},
        {8, {1, 1, false, "addDmg", {0.1, 0.15, 0.25}}},
        {9, {2, 2, false, "subDmg", {0.01 * 3, 0.02 * 3, 0.03 * 3}}},
        {10, {1, 1, false, "addDmg", {0.02 * 2, 0.04 * 2, 0.06 * 2}}},
    };
    const Battle strong(true), weak(false);
    const Value& lookup = alterConfigs->weapon_skill;
    ASSERT_EQ(lookup.asTable().size(), skills.size());
    for (const auto& [id, skill] : skills) {
        for (int64_t level = 1; level <= 3; ++level) {
            SCOPED_TRACE("skill " + std::to_string(id) + " level " + std::to_string(level));
            Value row = lookup.get(id).get(level);
            ASSERT_TRUE(row.isTable());
            EXPECT_EQ(row.getInt("triggerPoint", 1), skill.triggerPoint);
            EXPECT_EQ(row.getInt("targetType"), skill.targetType);
            EXPECT_EQ(row.getInt("openLevel"), 10 * level);
            EXPECT_EQ(row.getString("name"), "sb_jn_name_" + std::to_string(id));
            EXPECT_EQ(row.getString("desc"),
                      "sb_jn_miaoshu_" + std::to_string(id) + "_" + std::to_string(level));

            // The condition, when there is one, compiles and decides as the skill says.
            Value condition = row.get("conditon");
            EXPECT_EQ(condition.isNil(), !skill.strongOnly);
            for (const Battle* b : {&strong, &weak}) {
                const bool holds =
                    condition.isNil() || streval::getFormulaVal(condition, b->env(level)).truthy();
                EXPECT_EQ(holds, b == &strong || !skill.strongOnly);
            }

            // The effect: one quantity with a number or a formula text, or buffs for the target.
            if (*skill.key) {
                const Table& add = row.get("attrAdd").asTable();
                ASSERT_EQ(add.size(), 1u);
                Value value = add.get(skill.key);
                ASSERT_TRUE(value.isNumber() || value.isString());
                Value got = streval::getFormulaVal(value, strong.env(level));
                ASSERT_TRUE(got.isNumber()) << got.describe();
                EXPECT_DOUBLE_EQ(got.asNumber(), skill.values[level - 1]);
                EXPECT_TRUE(row.get("enemyBuffs").isNil());
            } else {
                EXPECT_TRUE(row.get("attrAdd").isNil());
                EXPECT_EQ(row.getNumber("enemyBuffs"), skill.values[level - 1]);
            }
        }
        // A weapon at level 9 has no skill in battle; from 10, 20 and 30 levels 1 to 3; past the
        // last open level it keeps level 3.
        const std::pair<int64_t, int64_t> levels[] = {{9, 0}, {10, 1}, {39, 3}, {40, 3}, {60, 3}};
        for (auto [weaponLevel, expected] : levels)
            EXPECT_EQ(config::weaponSkillLevel(lookup.get(id), weaponLevel), expected)
                << "skill " << id << " at weapon level " << weaponLevel;
    }
    // The weapons name skills of the table, or none.
    tsv::common("weapon").asTable().forEach([&](const Value& weapon, const Value& row) {
        const int64_t skill = row.getInt("skill");
        EXPECT_TRUE(skill == 0 || skills.count(skill)) << "weapon " << weapon.describe();
    });
}

}  // namespace
