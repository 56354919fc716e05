// Content checks of the shipped battle tables: every skill a card names has its row and nodes,
// node rows of one skill never run into another's, every stage's map has its row, every look a
// battle unit wears has a loaded event-time table, every skill's timeline finds its events, and
// every skill a treasure suit grants has its common skill row.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "battle/battle_data_check.h"
#include "battle/buff/add_buffs.h"
#include "battle/buff/buff_effects.h"
#include "battle/event.h"
#include "battle/gate/gate.h"
#include "battle/map_info.h"
#include "battle/scene.h"
#include "battle/skill/skill.h"
#include "battle/spine_events/spine_event_cache.h"
#include "battle/unit/object_attrs.h"
#include "battle/unit/object_model.h"
#include "battle/view.h"
#include "config/treasure.h"
#include "config/tsv.h"
#include "log_capture.h"
#include "shipped_tables.h"
#include "utils/easy/config.h"
#include "utils/foo/func.h"

namespace {

// The shared base of the checks below, on top of the shipped tables. The checks gather their
// findings as lines of text and hand them to expectClean() at the end, so one run names all the
// bad rows instead of stopping at the first.
class BattleContent : public ShippedTables {
protected:
    static Value skill(const Value& id) { return tsv::dataRow("skill", id); }
    static void expectClean(const std::vector<std::string>& failures) {
        EXPECT_TRUE(failures.empty()) << joinLines(failures);
    }
};

TEST_F(BattleContent, EveryCardSkillHasARowThatFitsItsSlot) {
    std::vector<std::string> bad;
    table("card").asTable().forEach([&](const Value& cardId, const Value& card) {
        const Table* lists = card.get("skills").tablePtr();
        if (!lists) return;
        lists->forEachIndex([&](int64_t, const Value& list) {
            list.asTable().forEachIndex([&](int64_t pos, const Value& id) {
                // An id of 0 is an empty place. It is passed over without shifting the others,
                // because the position decides which slot a skill belongs to.
                if (id.toInt() == 0) return;
                const std::string where = "card " + cardId.describe() + " skill " + id.describe();
                Value row = skill(id);
                if (!row.isTable()) {
                    bad.push_back(where + ": no skill row");
                    return;
                }
                // Positions count from 1 and slots from 0, so the fifth entry is slot 4 and must
                // be of type 4. Slot 0 needs type 0, slot 1 type 1, and the remaining slots take
                // type 0 or 2.
                const int64_t slot = pos - 1, type = row.getInt("skillType");
                const bool fits = slot == 0   ? type == 0
                                  : slot == 1 ? type == 1
                                  : slot == 4 ? type == 4
                                              : type == 0 || type == 2;
                if (!fits) bad.push_back(where + ": skill type " + std::to_string(type));
                if (slot >= 1 && row.getInt("orderIdx") != slot)
                    bad.push_back(where + ": orderIdx is not its slot");
                Value star7 = row.get("star7Skill");
                // The default of -1 matches no type that fits a slot, so a star-7 id without a row
                // fails here as well as one whose type differs.
                if (!star7.isNil() && skill(star7).getInt("skillType", -1) != type)
                    bad.push_back(where + ": its star-7 form has no row of its type");
                if (type == 4 && !battle::attrOf(row.getString("pSkillEffectArgs")))
                    bad.push_back(where + ": a halo of no attribute");
            });
        });
    });
    expectClean(bad);
}

TEST_F(BattleContent, ActiveSkillsHaveNodesThatNeverRunIntoAnotherSkills) {
    std::vector<std::string> bad;
    const Value nodes = tsv::data("skill_node");
    std::set<int64_t> skills;
    tsv::data("skill").asTable().forEach(
        [&](const Value& id, const Value&) { skills.insert(id.toInt()); });
    std::set<int64_t> owned;
    for (int64_t id : skills) {
        // Type 4 skills need no node and claim none. A node keyed by such a skill's id is
        // therefore reported as belonging to no skill, unless another skill's run reaches it.
        if (skill(Value(id)).getInt("skillType") == 4) continue;
        if (!nodes.get(id).isTable()) bad.push_back("skill " + std::to_string(id) + ": no node");
        // A skill's nodes are its id and the keys after it up to the first gap.
        for (int64_t key = id; key < id + 100 && nodes.get(key).isTable(); ++key) {
            if (key != id && skills.contains(key))
                bad.push_back("skill " + std::to_string(id) + " runs into skill " +
                              std::to_string(key));
            owned.insert(key);
        }
    }
    // The opposite direction: a node that no run reached, for example one behind a gap in the
    // keys, could never be played and is most likely a wrong key.
    nodes.asTable().forEach([&](const Value& key, const Value&) {
        if (!owned.contains(key.toInt())) bad.push_back("node " + key.describe() + ": no skill");
    });
    expectClean(bad);
}

TEST_F(BattleContent, EveryStageMapHasItsRow) {
    std::vector<std::string> bad;
    table("instance").asTable().forEach([&](const Value& id, const Value& row) {
        Value map = row.get("mapRes");
        // A stage may leave its map out; only a map that is named must have a row.
        if (!map.isNil() && !tsv::dataRow("map_info", map).isTable())
            bad.push_back("stage " + id.describe() + ": no map_info row " + map.describe());
    });
    expectClean(bad);
}

TEST_F(BattleContent, EveryBuffANodeOrStageAddsHasARowOfAKnownType) {
    std::vector<std::string> bad;
    auto check = [&](const std::string& where, const Value& list) {
        // formatBuffDatas() turns a single id into a list of one and nil into an empty list, so
        // the same check serves fields that hold one id, a list or nothing.
        battle::formatBuffDatas(list).asTable().forEachIndex([&](int64_t, const Value& id) {
            if (id.isTable()) return;  // rand and bond options
            const Value row = tsv::dataRow("buff", id);
            if (!row.isTable()) {
                bad.push_back(where + ": no buff row " + id.describe());
            } else if (!battle::buffHandlerOf(row.getString("buffType")) &&
                       !battle::isMarkBuffType(row.getString("buffType"))) {
                // Mark types are accepted without a handler, since they have no effect of their
                // own. Any other type without one would land a buff that does nothing.
                bad.push_back(where + ": buff " + id.describe() + " has no effect type");
            }
        });
    };
    tsv::data("skill_node").asTable().forEach([&](const Value& id, const Value& row) {
        check("node " + id.describe(), row.get("addBuffs"));
    });
    table("instance").asTable().forEach([&](const Value& id, const Value& row) {
        check("stage " + id.describe(), row.get("sceneBuffs").get("buff"));
    });
    // The loop variable hides the fixture's table() function, so the rows are fetched through
    // tsv::data() here.
    for (const char* table : {"skill_common", "skill_combo"})
        tsv::data(table).asTable().forEach([&](const Value& id, const Value& row) {
            check(std::string(table) + " " + id.describe(), row.get("addBuffs"));
            check(std::string(table) + " " + id.describe(), row.get("comboBuff"));
        });
    check("the heavy hit", Value(2));
    expectClean(bad);
}

TEST_F(BattleContent, EverySuitSkillHasACommonSkillThatListensWithItsShortText) {
    std::vector<std::string> bad;
    size_t skills = 0;
    table("treasure_suit").asTable().forEach([&](const Value& key, const Value& suit) {
        for (const char* n : {"2", "4"}) {
            // The value next to the id is a skill only for suits that grant one. For the others it
            // means something else and must not be looked up as a skill.
            if (!config::treasureSuitGrantsSkill(suit.get(std::string("suit") + n + "Id")))
                continue;
            ++skills;
            const Value id = suit.get(std::string("suit") + n + "Value");
            const std::string where = "suit row " + key.describe() + " skill " + id.describe();
            const Value row = tsv::dataRow("skill_common", id);
            if (!row.isTable()) {
                bad.push_back(where + ": no skill_common row");
                continue;
            }
            // With -1 as the default, a row that lacks the field is not mistaken for one of event
            // type 0.
            if (!battle::eventTypeOf(row.getInt("pSkillType", -1)))
                bad.push_back(where + ": no known event type");
            const Value text = row.get("desc_short");
            if (text.isString() && !tsv::dataRow("card_string_map", text).get("en").isString())
                bad.push_back(where + ": no text for " + text.describe());
        }
    });
    // Guards the loop itself: if no suit were recognised as granting a skill, the list of failures
    // would be empty and the test would pass without checking anything.
    EXPECT_GT(skills, 0u);
    expectClean(bad);
}

// The looks of battle units: the cardAni of every card that has attributes, and every skin's.
std::set<std::string> battleLooks() {
    std::set<std::string> looks;
    tsv::common("card").asTable().forEach([&](const Value& id, const Value& card) {
        bool unit = false;
        // The attribute rows are not keyed by card, so they are searched for one whose id field
        // equals the card's. Cards without such a row never become battle units and their looks
        // are left out.
        tsv::common("card_attr").asTable().forEach([&](const Value&, const Value& row) {
            unit = unit || row.get("id") == id;
        });
        if (unit) looks.insert(card.getString("cardAni"));
    });
    tsv::common("card_skin").asTable().forEach([&](const Value&, const Value& skin) {
        if (skin.get("aniName").isString()) looks.insert(skin.getString("aniName"));
    });
    return looks;
}

const std::string kEventTables = std::string(GAME_RES_DIR) + "/battle/spine_events";

TEST_F(BattleContent, EveryBattleLookHasATableOnTheLoadersList) {
    auto cache = battle::spine_events::include(kEventTables);
    ASSERT_TRUE(cache.ok()) << cache.error().message;
    std::vector<std::string> bad;
    for (const std::string& look : battleLooks())
        if (!cache->table(look)) bad.push_back(look + ": no event-time table is loaded");
    expectClean(bad);
}

TEST_F(BattleContent, EverySkillsTimelineFindsItsEventsWithinItsAnimations) {
    easy::loadConfig();
    auto cache = battle::spine_events::include(kEventTables);
    ASSERT_TRUE(cache.ok()) << cache.error().message;
    // The cache is handed to the battle code for the whole process and has to be in place before
    // units are made, because their skill timelines are built from it. The check above returns
    // before this line on failure, so there is nothing to undo then.
    battle::setSpineEventCache(std::move(*cache));
    battle::Scene scene;
    scene.init(makeMap({{"sceneID", 10085}}));
    test::LogCapture logs;
    std::vector<std::string> bad;
    size_t made = 0;
    // Every card, and every hero in each of its skins.
    std::vector<std::pair<Value, Value>> looks;
    tsv::common("card").asTable().forEach(
        [&](const Value& cardId, const Value&) { looks.emplace_back(cardId, Value(0)); });
    tsv::common("card_skin").asTable().forEach([&](const Value&, const Value& skin) {
        // Skin 0 is the card's plain look, which the loop above has already added for every card.
        if (skin.getInt("skinId") != 0) looks.emplace_back(skin.get("id"), skin.get("skinId"));
    });
    for (const auto& [cardId, skinId] : looks) {
        Value card = makeMap({{"cfgId", cardId},
                              {"star", 1},
                              {"skin", skinId},
                              {"faction", 1},
                              {"skills", makeList({1, 1, 1, 1})},
                              {"dataTb", makeMap({{"hp", 1000}, {"attack", 100}})}});
        battle::ObjectModel* u = scene.gate->createRoleObjAndInit(1, card);
        // A card that cannot become a unit gives null and is skipped. That is why the units made
        // are counted and compared with 40 at the end: otherwise a run that made none would pass.
        if (!u) continue;
        ++made;
        for (const auto& [skillId, skill] : u->slots.skills) {
            for (const battle::Skill::Node& node : skill->getTimeline()->nodes) {
                // A node without an event name waits for nothing in the animation. The others need
                // their event in the very action they play; the same name in another action does
                // not count.
                if (node.event.empty() || skill->getTimeline()->hasEvent(node.action, node.event))
                    continue;
                bad.push_back(u->identity.aniName + " skill " + std::to_string(skillId) + " node " +
                              std::to_string(node.nodeId) + ": no \"" + node.event + "\" in " +
                              node.action);
            }
        }
        // Empties the side so that the next look does not join the units before it. The unit
        // pointer must not be used after this.
        scene.clearFactionObjs(1);
    }
    EXPECT_GT(made, 40u);
    expectClean(bad);
    EXPECT_FALSE(logs.contains("[skill] [error]")) << "a node before the node before it";
    EXPECT_FALSE(logs.contains("[skill] [warning]")) << "nodes past their animation's end";
    // Both resets clear state that outlives the test; the next test in the process would otherwise
    // run with this cache and these lookups.
    battle::resetSpineEvents();
    easy::resetDerivedLookups();
}

// The sample battles of the shipped content that show the engine's rarer paths, each to its end
// with the recording view: hero 65's second skill calls a summon into the battle, hero 24's
// normal attack breaks the "combo_break" mark that hero 22's normal attack lays (the combo's
// effect shows on its target), and hero 2's treasure suit stuns on a hit: the same battle without
// the suit's skill shows fewer stuns.
class SampleBattles : public BattleContent {
protected:
    void SetUp() override {
        BattleContent::SetUp();
        easy::loadConfig();
        auto cache = battle::spine_events::include(kEventTables);
        ASSERT_TRUE(cache.ok()) << cache.error().message;
        battle::setSpineEventCache(std::move(*cache));
    }
    // GoogleTest calls this even when SetUp() stopped at its failed check, so the resets also have
    // to work when no cache was set. The base is torn down last, as its tables were loaded first.
    void TearDown() override {
        battle::resetSpineEvents();
        easy::resetDerivedLookups();
        BattleContent::TearDown();
    }
    // The battle of a fixture to its end; its record as read, in data.
    Ref<battle::RecordingBattleView> fight(const char* file, Value* data = nullptr) {
        auto text = readWholeFile(std::string(GAME_FIXTURES_DIR) + "/battle/" + file);
        EXPECT_TRUE(text) << file;
        // EXPECT is used throughout because an ASSERT cannot stand in a function that returns a
        // value. An unreadable file therefore goes on as an empty text and is reported by the
        // checks that follow.
        auto decoded = jsonDecodeStrict(text ? *text : "");
        EXPECT_TRUE(decoded) << file;
        // The data argument works both ways. If it holds a record, that one is fought instead of
        // the file's; if it is nil, it receives the record read. JSON keys are always text, so
        // keyToNumber() is needed before places such as 1 and 3 can be found by number.
        Value record = data && !data->isNil() ? *data : keyToNumber(decoded.valueOr(Value()));
        if (data) *data = record;
        EXPECT_TRUE(battle::checkBattleData(record)) << file;
        auto view = makeRef<battle::RecordingBattleView>();
        battle::Scene scene;
        scene.init(battle::withMapInfo(record), battle::ViewProxy(view));
        // The tick limit ends a battle that never comes to a decision, and the check after the
        // loop then fails instead of the run hanging.
        for (int64_t tick = 0; !scene.isBattleEnd && tick < battle::kMaxHeadlessTicks; ++tick)
            scene.update(game::FRAME_TICK);
        EXPECT_TRUE(scene.isBattleEnd) << file;
        // Counted anew for each battle and before onClean(), while the scene still has its units.
        // The view is what the function returns, so this number is left in a member for the test
        // to read.
        summons_ = 0;
        for (const Ref<battle::ObjectModel>& u : scene.allHerosList())
            if (u->identity.isSummonObj) ++summons_;
        scene.onClean();
        return view;
    }
    static size_t count(const battle::RecordingBattleView& view, std::string_view method,
                        std::string_view argument = {}) {
        // Counts the calls of the method whose arguments, written as text, contain the given part.
        // If the part is left out, each call of the method counts.
        size_t n = 0;
        for (const battle::ViewCall& c : view.calls())
            if (c.method == method && c.text().find(argument) != std::string::npos) ++n;
        return n;
    }
    size_t summons_ = 0;
};

TEST_F(SampleBattles, ASkillOfTheShippedContentSummons) {
    test::LogCapture logs;
    auto view = fight("summon.json");
    EXPECT_GT(summons_, 0u);
    // An exact match, not a minimum: a summon that the view is told of twice, or not at all, fails
    // here.
    EXPECT_EQ(count(*view, "onViewAddObj"), 6 + summons_) << "six units and the summons";
    // The shadow strikes along with every skill its master casts, the normal attack included.
    EXPECT_EQ(logs.count(LogLevel::Warn, "no skill can use"), 0u);
}

TEST_F(SampleBattles, TwoSampleHeroesCombine) {
    auto view = fight("combo.json");
    EXPECT_GT(count(*view, "showComboEffect", "eff_combo_break"), 0u);
}

TEST_F(SampleBattles, ATreasureSuitsSkillFights) {
    Value record;
    auto withSuit = fight("treasure_suit.json", &record);
    // A deep copy, since the unit taken from it is edited in place and a shared table would change
    // the first record too. Setting the field on the unit is enough to change the copy that the
    // second battle uses.
    Value without = record.deepCopy();
    Value unit = without.getPath({"roleData", "cards", 1, 3});
    // Makes sure the unit at this place really carries the suit's skill. If the fixture were
    // reordered, removing nothing would make both battles the same and the comparison would say
    // nothing about the suit.
    ASSERT_EQ(unit.get("treasureSuitSkillId"), Value(20));
    unit.set("treasureSuitSkillId", Value());
    auto plain = fight("treasure_suit.json", &without);
    // The stun effect may also come from other skills, so its mere presence proves nothing. The
    // two battles differ only in the removed field, so the surplus is due to it.
    EXPECT_GT(count(*withSuit, "addBuffEffect", "eff_stun"),
              count(*plain, "addBuffEffect", "eff_stun"));
}

}  // namespace
