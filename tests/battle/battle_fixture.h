#pragma once
// Battle test fixtures: a small design-table store of cards, card attributes, skins and skills,
// battle records built in the test, scenes stepped tick by tick with a watchdog, a recording view
// and a result link that tests drive.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/json.h"
#include "battle/digest.h"
#include "battle/gate/gate.h"
#include "battle/result_link.h"
#include "battle/scene.h"
#include "battle/spine_events/spine_event_cache.h"
#include "battle/unit/object_model.h"
#include "battle/view.h"
#include "def/game_def.h"
#include "log_capture.h"
#include "store_fixture.h"
#include "utils/easy/config.h"
#include "utils/foo/func.h"

namespace battle_test {

// A JSON text with numeric-looking keys turned into numbers, as the loaders make them.
inline Value json(std::string_view text) {
    auto v = jsonDecode(text);
    EXPECT_TRUE(v.ok()) << text;
    return v.ok() ? keyToNumber(*v) : Value();
}

// Cards: 1 a hero of seven stars with a skin variant list; 2 a blocker with odd body cells; 3
// without an animation name; 4 a hero without skills. Skills 1000..1400 of card 1 (1100 has a
// star-7 form 1170 and attaches passive 1400), 1050 and 1250 its skin variants.
inline constexpr std::string_view kCards = R"({
    "1": {"cardAni": "hero1", "cardScale": 1, "camp": 2, "classes": 1, "sex": 0, "pos": 1,
          "comboType": [1, 2], "bodyArea": [80, 120], "collisionArea": [60, 70],
          "skills": [[1000, 1100, 1200, 1300, 1400], [1050, 0, 1250]]},
    "2": {"cardAni": "hero2", "cardScale": 1.5, "comboType": 3, "bodyArea": 90,
          "skills": [[1000]], "speState": ["cantPass", "armor"], "cantPassArea": [-20, 40]},
    "3": {"cardScale": 1, "skills": [[1000]]},
    "4": {"cardAni": "hero4", "bodyArea": [80, 120], "collisionArea": [80, 80]}
})";

inline std::string cardAttrs() {
    std::string rows = "{";
    int key = 1;
    for (int star = 1; star <= 7; ++star) {
        rows += "\"" + std::to_string(key++) + "\": {\"id\": 1, \"star\": " + std::to_string(star) +
                ", \"qualification\": 14, \"realQuality\": 2, \"staggerTime\": 300, " +
                "\"originSkills\": [1, 2], \"orderSkills\": [0, 0, 1, 0, 2, 0, 3]},";
    }
    rows += R"("20": {"id": 2, "star": 1, "qualification": 15, "originSkills": 1},)";
    rows += R"("21": {"id": 3, "star": 1, "qualification": 15},)";
    rows += R"("22": {"id": 4, "star": 1, "qualification": 16, "originSkills": [1],
                      "orderSkills": [0]}})";
    return rows;
}

inline constexpr std::string_view kSkins = R"({
    "1": {"id": 1, "skinId": 0, "aniName": "hero1"},
    "2": {"id": 1, "skinId": 8011, "aniName": "hero1_skin1"},
    "3": {"id": 1, "skinId": 8012}
})";

inline constexpr std::string_view kConfig = R"({
    "HERO_BOSS_BATTLE_SCALE": {"val": 1.1},
    "HERO_MAX_SKILL_CLEVEL": {"val": [0, 0, 20, 40]}
})";

inline constexpr std::string_view kInstances = R"({
    "10": {"dungeonType": 100},
    "11": {"dungeonType": 1, "damageC": 2, "hpC": 3, "enemyMP": 300, "playerMP": 200},
    "12": {"dungeonType": 2},
    "13": {"dungeonType": 1, "round2Monsters": [1], "mapRes": "map_wide",
           "sceneBuffs": [{"buff": 9001, "interval": 1}, {"buff": 9002, "faction": 2}]},
    "40": {"dungeonType": 4},
    "90": {"dungeonType": 9},
    "130": {"dungeonType": 13},
    "5": {"dungeonType": 12, "chapter": 2}
})";

// Weapon 7 carries weapon skill 500 (level 1 from weapon level 10, level 2 from 20), shared with
// the side; weapon 8 skill 600, its holder's own, on taking damage, against a target above
// level 5. Tower floor 5 corrects the enemies.
inline constexpr std::string_view kWeapons = R"({"7": {"skill": 500}, "8": {"skill": 600}})";
inline constexpr std::string_view kWeaponSkills = R"({
    "1": {"id": 500, "level": 1, "triggerPoint": 1, "attrAdd": {"addDmg": 0.1}, "targetType": 2},
    "2": {"id": 500, "level": 2, "triggerPoint": 1, "attrAdd": {"addDmg": "weaponLevel * 0.1"},
          "targetType": 2},
    "3": {"id": 600, "level": 1, "triggerPoint": 2, "conditon": "target.level > 5",
          "attrAdd": {"subDmg": 0.25}, "targetType": 1}
})";
inline constexpr std::string_view kTower = R"({"5": {"enemyMP": 400, "damageC": 2}})";

inline constexpr std::string_view kSkills = R"({
    "1000": {"skillType": 0, "power": 1, "range": 150},
    "1100": {"skillType": 1, "orderIdx": 1, "power": 2, "addPower": 10, "fixPower": 5,
             "star7Skill": 1170, "pSkillAttachIds": 1400},
    "1170": {"skillType": 1, "orderIdx": 1, "power": 3},
    "1200": {"skillType": 2, "orderIdx": 2, "skillDamageType": 2, "power": 1.5},
    "1300": {"skillType": 2, "orderIdx": 3, "power": 1, "awakePower": 2},
    "1400": {"skillType": 4, "orderIdx": 4},
    "1050": {"skillType": 0, "power": 1.2},
    "1250": {"skillType": 2, "orderIdx": 5}
})";

inline constexpr std::string_view kMapInfo = R"({"map_wide": {"mapWidth": 2400}})";
inline constexpr std::string_view kWeather = R"({"3": {"addBuffs": [9003], "damageAdd": 0.1}})";

// The text of the shipped buff rows: the sample rows of every effect type.
inline std::string shippedBuffRows() {
    std::ifstream in(GAME_RES_DIR "/config/data/buff.json");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A list of the values, in order.
inline Value listOf(const std::vector<Value>& values) {
    Value list = makeTable();
    for (const Value& v : values)
        list.asTable().append(v);
    return list;
}

// Installs the store and the derived lookups for the life of a test.
class BattleStore : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string skillRows = skills(), nodeRows = skillNodes(), flyRows = flyObjs();
        store_.emplace(fixture::Tables{{"card", kCards},
                                       {"card_attr", cardAttrs()},
                                       {"card_skin", kSkins},
                                       {"config", kConfig},
                                       {"instance", kInstances},
                                       {"weapon", kWeapons},
                                       {"tower_1", kTower}},
                       fixture::Tables{{"skill", skillRows},
                                       {"skill_node", nodeRows},
                                       {"skill_flyobj", flyRows},
                                       {"buff", buffs()},
                                       {"map_info", kMapInfo},
                                       {"weather", kWeather},
                                       {"weapon_skill", kWeaponSkills}});
        easy::loadConfig();
    }
    // The skill and skill_node rows of the store.
    virtual std::string skills() const { return std::string(kSkills); }
    virtual std::string skillNodes() const { return "{}"; }
    // The skill_flyobj rows of the store.
    virtual std::string flyObjs() const { return "{}"; }
    // The buff rows: the shipped sample rows (one or more per effect type).
    virtual std::string buffs() const { return shippedBuffRows(); }
    void TearDown() override {
        easy::resetDerivedLookups();
        store_.reset();
        battle::resetSpineEvents();
    }

private:
    std::optional<fixture::ScopedStore> store_;
};

// Lays a data table over the installed store, for tables the store above does not carry.
inline void setDataTable(const char* name, std::string_view rows) {
    Value data = tsv::store().get("data");
    data.set(name, fixture::table(rows));
}

// A battle card of the fixture's hero 1 with the given attributes.
inline Value heroCard(int64_t id, int64_t faction, std::string_view extra = "{}") {
    Value card = json(R"({"cfgId": 1, "star": 1, "level": 10, "skills": [1, 1, 1, 1],
                          "dataTb": {"hp": 1000, "attack": 100, "magicAttack": 50,
                                     "defence": 20, "crit": 12.345}})");
    card.set("id", id);
    card.set("faction", faction);
    Value more = json(extra);
    more.asTable().forEach([&](const Value& k, const Value& v) { card.set(k, v); });
    return card;
}

// {sceneID, roleData, roleData2} with one wave per side of the given cards.
inline Value battleData(int64_t sceneId, std::vector<Value> side1, std::vector<Value> side2) {
    auto side = [](const std::vector<Value>& units) {
        Value wave = makeTable();
        for (const Value& u : units)
            wave.set(u.get("id"), u);
        return makeMap({{"cards", makeMap({{1, wave}})}});
    };
    return makeMap({{"sceneID", sceneId}, {"roleData", side(side1)}, {"roleData2", side(side2)}});
}

// A scene of map 10 holding the fixture's hero as units 1 and 2 on side 1 and 1001 on side 2.
class ThreeUnitScene : public BattleStore {
protected:
    void SetUp() override {
        BattleStore::SetUp();
        scene.init(battleData(10, {}, {}));
        for (auto [id, faction] : {std::pair{1, 1}, {2, 1}, {1001, 2}})
            units.push_back(scene.gate->createRoleObjAndInit(id, heroCard(id, faction)));
    }

    battle::Scene scene;
    std::vector<battle::ObjectModel*> units;
};

// Steps a scene until pred holds or the watchdog runs out; the ticks stepped.
inline int stepUntil(battle::Scene& scene, const std::function<bool()>& pred,
                     int watchdog = 100000) {
    int ticks = 0;
    while (!pred() && ticks < watchdog) {
        scene.update(game::FRAME_TICK);
        ++ticks;
    }
    EXPECT_TRUE(pred()) << "not reached within " << watchdog << " ticks";
    return ticks;
}

inline void step(battle::Scene& scene, int ticks) {
    for (int i = 0; i < ticks; ++i)
        scene.update(game::FRAME_TICK);
}

// The number of ticks whose summed length first reaches ms.
inline int ticksFor(double ms) {
    double sum = 0;
    int n = 0;
    while (sum < ms) {
        sum += game::FRAME_TICK;
        ++n;
    }
    return n;
}

// A result link whose connection and answers the test sets; it records every request.
class FakeResultLink final : public battle::ResultLink {
public:
    struct Request {
        std::string name;
        std::vector<Value> fields;
        OnOk onOk;
        OnErr onErr;
    };

    Posted post(std::string_view request, std::vector<Value> fields, OnOk onOk,
                OnErr onErr) override {
        ++attempts;
        if (!up) return Posted::Dropped;
        sent.push_back(
            {std::string(request), std::move(fields), std::move(onOk), std::move(onErr)});
        return Posted::Sent;
    }

    bool up = true;
    int attempts = 0;
    std::vector<Request> sent;
};

// A mode that posts one request through the scene's link, as the battle modes do.
class PostingGate final : public battle::Gate {
public:
    using Gate::Gate;
    battle::ResultLink::Posted postEndResultToServer(battle::ResultLink::OnOk onOk,
                                                     battle::ResultLink::OnErr onErr) override {
        return postRequest("instance/end", {Value(1)}, std::move(onOk), std::move(onErr));
    }
};

}  // namespace battle_test
