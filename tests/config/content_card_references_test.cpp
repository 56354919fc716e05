// Cross-table content check: every card id that a shipped table names (companions, favour
// levels, bonds, talents, skins, the handbook and its hero groups, god figures, stage waves, boss
// introductions and recommended heroes) has its `card` row and the rows that the readers of that
// use need.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "config/row_index.h"
#include "config/stage.h"
#include "shipped_tables.h"

namespace {

// What a naming table does with the card; each use needs the rows of the ones before it.
enum class Use {
    Figure,     // shown by its card row (and its handbook row below 1000): god figures, boss panels
    Unit,       // built as a battle unit: its attributes at the named star
    Hero,       // a hero of the roster: open in the handbook, qualities, aptitude rows
    Companion,  // also a companion: its companion row and its favour levels
};

struct Named {
    Use use;
    std::string by;  // the naming cell, for the failure line
};

template <typename F>
void eachRow(const Value& table, F&& f) {
    if (const Table* t = table.tablePtr()) t->forEach(f);
}

std::string cellName(const char* table, const Value& key, const char* cell = nullptr) {
    return std::string(table) + "[" + key.describe() + "]" + (cell ? std::string(".") + cell : "");
}

// The card ids the store names, by (card id, star); of two namings the stronger use is kept.
std::map<std::pair<int64_t, int64_t>, Named> namedCards() {
    std::map<std::pair<int64_t, int64_t>, Named> out;
    auto add = [&](const Value& id, Use use, std::string by, int64_t star = 1) {
        if (!id.isIntegral()) return;  // the row checks report a missing or mistyped cell
        auto [it, fresh] = out.try_emplace({id.toInt(), star}, Named{use, by});
        if (!fresh && it->second.use < use) it->second = Named{use, std::move(by)};
    };
    eachRow(tsv::common("harem_princess"), [&](const Value& key, const Value&) {
        add(key, Use::Companion, cellName("harem_princess", key));
    });
    eachRow(tsv::common("harem_exp"), [&](const Value& key, const Value& r) {
        add(r.get("id"), Use::Companion, cellName("harem_exp", key, "id"));
    });
    eachRow(tsv::common("card_connection"), [&](const Value& key, const Value& r) {
        add(r.get("heroId"), Use::Hero, cellName("card_connection", key, "heroId"));
        if (r.getInt("connectType") == 1)
            for (const char* son : {"connectSon1", "connectSon2"})
                add(r.get(son), Use::Hero, cellName("card_connection", key, son));
    });
    eachRow(tsv::common("card_masteries"), [&](const Value& key, const Value& r) {
        add(r.get("heroId"), Use::Hero, cellName("card_masteries", key, "heroId"));
    });
    eachRow(tsv::common("card_skin"), [&](const Value& key, const Value& r) {
        add(r.get("id"), Use::Hero, cellName("card_skin", key, "id"));
    });
    eachRow(tsv::common("card_handbook"), [&](const Value& key, const Value& r) {
        add(key, r.getInt("isOpen") >= 1 ? Use::Hero : Use::Figure, cellName("card_handbook", key));
    });
    eachRow(tsv::common("tujian_card"), [&](const Value& key, const Value& r) {
        if (const Table* heroes = r.get("heroIds").tablePtr())
            heroes->forEachIndex([&](int64_t, const Value& id) {
                add(id, Use::Hero, cellName("tujian_card", key, "heroIds"));
            });
    });
    eachRow(tsv::common("god"), [&](const Value& key, const Value& r) {
        add(r.get("showId"), Use::Figure, cellName("god", key, "showId"));
    });
    eachRow(tsv::common("instance"), [&](const Value& key, const Value& r) {
        for (const char* cell : {"round1Monsters", "round2Monsters", "round3Monsters"})
            for (const auto& u : config::waveOf(r.get(cell)).units)
                add(Value(u.cardId), Use::Unit, cellName("instance", key, cell), u.star);
    });
    eachRow(tsv::data("instance_info"), [&](const Value& key, const Value& r) {
        add(r.get("new_card"), Use::Figure, cellName("instance_info", key, "new_card"));
        // The coin trial reads its place cell as the heroes it recommends.
        if (tsv::commonRow("instance", key).getInt("dungeonType") == 4)
            if (const Table* heroes = r.get("guanqia_xpos").tablePtr())
                heroes->forEachIndex([&](int64_t, const Value& id) {
                    add(id, Use::Hero, cellName("instance_info", key, "guanqia_xpos"));
                });
    });
    return out;
}

// One line per need that a named card lacks: "<card id> (<naming cell>): <what is missing>".
std::vector<std::string> unmetNeeds() {
    Value attrs = config::indexRows(tsv::common("card_attr"), {{"id"}, {"star"}});
    Value qualities = config::indexRows(tsv::common("card_adv"), {{"id"}, {"advanced"}});
    Value aptitudes = config::indexRows(tsv::common("card_star"), {{"id"}, {"star"}});
    Value steps = config::indexRows(tsv::common("card_star_attr"),
                                    {{"id"}, {"classes"}, {"star"}, {"starStep"}});
    Value favour = config::indexRows(tsv::common("harem_exp"), {{"id"}, {"level"}});
    std::vector<std::string> out;
    for (const auto& entry : namedCards()) {
        const int64_t id = entry.first.first, star = entry.first.second;
        const Named& named = entry.second;
        auto lacks = [&](const std::string& what) {
            out.push_back(std::to_string(id) + " (" + named.by + "): " + what);
        };
        Value card = tsv::commonRow("card", id), handbook = tsv::commonRow("card_handbook", id);
        if (!card.isTable()) {
            lacks("no card row");
            continue;
        }
        if (id < 1000 && !handbook.isTable()) lacks("no card_handbook row");
        if (named.use == Use::Figure) continue;
        if (!attrs.getPath({id, star}).isTable())
            lacks("no card_attr row at star " + std::to_string(star));
        if (named.use == Use::Unit) continue;
        if (handbook.getInt("isOpen") < 1) lacks("not open in card_handbook");
        if (!qualities.getPath({id, 1}).isTable()) lacks("no card_adv row at quality 1");
        const int64_t aptitude = attrs.getPath({id, 1}).getInt("qualification");
        if (!aptitudes.getPath({aptitude, 1}).isTable())
            lacks("no card_star row for aptitude " + std::to_string(aptitude));
        if (!steps.getPath({aptitude, card.getInt("classes", 1), 1, 1}).isTable())
            lacks("no card_star_attr row for its aptitude and class");
        if (named.use == Use::Hero) continue;
        if (!tsv::commonRow("harem_princess", id).isTable()) lacks("no harem_princess row");
        if (!favour.getPath({id, 1}).isTable()) lacks("no harem_exp row at level 1");
    }
    return out;
}

class CardReferences : public ShippedTables {};

TEST_F(CardReferences, EveryNamedCardHasTheRowsItsReadersNeed) {
    auto unmet = unmetNeeds();
    EXPECT_TRUE(unmet.empty()) << joinLines(unmet);
}

// Each naming table and each need: a small store in which every card misses one row.
TEST(CardReferencesCheck, NamesTheCardTheCellAndTheMissingRow) {
    fixture::ScopedStore store(
        {{"card", R"({"1": {"classes": 1}, "2": {"classes": 2}, "6": {"classes": 3},
                      "1201": {"classes": 1}})"},
         {"card_handbook", R"({"1": {"isOpen": 1}, "2": {"isOpen": 1}, "3": {"isOpen": 2},
                               "6": {"isOpen": 0}, "91": {"isOpen": 0}})"},
         {"card_attr", R"({"1": {"id": 1, "star": 1, "qualification": 14},
                           "2": {"id": 2, "star": 1, "qualification": 15},
                           "3": {"id": 1201, "star": 1, "qualification": 14}})"},
         {"card_adv", R"({"1": {"id": 1, "advanced": 1}, "2": {"id": 2, "advanced": 1},
                          "3": {"id": 6, "advanced": 1}})"},
         {"card_star", R"({"1": {"id": 14, "star": 1}, "2": {"id": 15, "star": 1}})"},
         {"card_star_attr", R"({"1": {"id": 14, "classes": 1, "star": 1, "starStep": 1}})"},
         {"card_connection",
          R"({"101": {"heroId": 1, "connectType": 1, "connectSon1": 4},
              "102": {"heroId": 1, "connectType": 2, "connectSon1": 9}})"},
         {"card_masteries", R"({"601": {"heroId": 6}})"},
         {"card_skin", R"({"1": {"id": 7, "skinId": 0}})"},
         {"god", R"({"1": {"id": 1, "level": 0, "showId": 92}})"},
         {"tujian_card", R"({"2": {"id": 1, "groupId": 1, "heroIds": [1, 9]}})"},
         {"harem_princess", R"({"1": {"number": 1}, "5": {"number": 2}})"},
         {"harem_exp", R"({"1": {"id": 1, "level": 1}, "2": {"id": 2, "level": 1}})"},
         {"instance", R"({"10101": {"dungeonType": 1, "round1Monsters": [[1201, 2, 1, 1, 1]]},
                          "40101": {"dungeonType": 4}})"}},
        {{"instance_info", R"({"10101": {"new_card": 1208}, "40101": {"guanqia_xpos": [1, 8]}})"}});
    EXPECT_EQ(unmetNeeds(),
              (std::vector<std::string>{
                  "2 (harem_exp[2].id): no card_star_attr row for its aptitude and class",
                  "2 (harem_exp[2].id): no harem_princess row",
                  "3 (card_handbook[3]): no card row",
                  "4 (card_connection[101].connectSon1): no card row",
                  "5 (harem_princess[5]): no card row",
                  "6 (card_masteries[601].heroId): no card_attr row at star 1",
                  "6 (card_masteries[601].heroId): not open in card_handbook",
                  "6 (card_masteries[601].heroId): no card_star row for aptitude 0",
                  "6 (card_masteries[601].heroId): no card_star_attr row for its aptitude and "
                  "class",
                  "7 (card_skin[1].id): no card row",
                  "8 (instance_info[40101].guanqia_xpos): no card row",
                  "9 (tujian_card[2].heroIds): no card row",
                  "91 (card_handbook[91]): no card row",
                  "92 (god[1].showId): no card row",
                  "1201 (instance[10101].round1Monsters): no card_attr row at star 2",
                  "1208 (instance_info[10101].new_card): no card row",
              }));
}

}  // namespace
