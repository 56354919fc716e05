// Content checks of the shipped battle tables: every skill a card names has its row and nodes,
// node rows of one skill never run into another's, and every stage's map has its row.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/unit/object_attrs.h"
#include "config/tsv.h"
#include "content_check.h"
#include "shipped_tables.h"

namespace {

using content::Cell;
using content::Keys;

class BattleContent : public ShippedTables {
protected:
    static Value skill(const Value& id) { return tsv::dataRow("skill", id); }
    static void expectClean(const std::vector<std::string>& failures) {
        EXPECT_TRUE(failures.empty()) << joinLines(failures);
    }
};

TEST_F(BattleContent, RowsHaveTheCellsTheirReadersNeed) {
    expectClean(content::checkTable("skill", tsv::data("skill"), Keys::Ids,
                                    {{"skillType", Cell::Int},
                                     {"skillDamageType", Cell::Int, true},
                                     {"orderIdx", Cell::Int, true},
                                     {"power", Cell::Number, true},
                                     {"addPower", Cell::Number, true},
                                     {"fixPower", Cell::Number, true},
                                     {"range", Cell::Number, true},
                                     {"interval", Cell::Number, true},
                                     {"addMp", Cell::Number, true},
                                     {"star7Skill", Cell::Int, true},
                                     {"pSkillType", Cell::Int, true},
                                     {"pSkillEffectTarget", Cell::Int, true},
                                     {"pSkillEffectArgs", Cell::Text, true}}));
    expectClean(content::checkTable("skill_node", tsv::data("skill_node"), Keys::Ids,
                                    {{"action", Cell::Text, true},
                                     {"runTime", Cell::Any},
                                     {"targetType", Cell::Int, true},
                                     {"targetArgs", Cell::Record, true},
                                     {"damage", Cell::Any, true}}));
    expectClean(content::checkTable("map_info", tsv::data("map_info"), Keys::Names,
                                    {{"mapWidth", Cell::Number}}));
}

TEST_F(BattleContent, EveryCardSkillHasARowThatFitsItsSlot) {
    std::vector<std::string> bad;
    table("card").asTable().forEach([&](const Value& cardId, const Value& card) {
        const Table* lists = card.get("skills").tablePtr();
        if (!lists) return;
        lists->forEachIndex([&](int64_t, const Value& list) {
            list.asTable().forEachIndex([&](int64_t pos, const Value& id) {
                if (id.toInt() == 0) return;
                const std::string where = "card " + cardId.describe() + " skill " + id.describe();
                Value row = skill(id);
                if (!row.isTable()) {
                    bad.push_back(where + ": no skill row");
                    return;
                }
                const int64_t slot = pos - 1, type = row.getInt("skillType");
                const bool fits = slot == 0   ? type == 0
                                  : slot == 1 ? type == 1
                                  : slot == 4 ? type == 4
                                              : type == 0 || type == 2;
                if (!fits) bad.push_back(where + ": skill type " + std::to_string(type));
                if (slot >= 1 && row.getInt("orderIdx") != slot)
                    bad.push_back(where + ": orderIdx is not its slot");
                Value star7 = row.get("star7Skill");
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
    nodes.asTable().forEach([&](const Value& key, const Value&) {
        if (!owned.contains(key.toInt())) bad.push_back("node " + key.describe() + ": no skill");
    });
    expectClean(bad);
}

TEST_F(BattleContent, EveryStageMapHasItsRow) {
    std::vector<std::string> bad;
    table("instance").asTable().forEach([&](const Value& id, const Value& row) {
        Value map = row.get("mapRes");
        if (!map.isNil() && !tsv::dataRow("map_info", map).isTable())
            bad.push_back("stage " + id.describe() + ": no map_info row " + map.describe());
    });
    expectClean(bad);
}

}  // namespace
