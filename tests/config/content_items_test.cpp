// Content check of the item table: every item id that a shipped table names has its row, and the
// attributes of each item type lead to the rows they name (a hero's fragments, a skin's hero, a
// fragment's equipment ...).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "config/item_count.h"
#include "def/game_def.h"
#include "shipped_tables.h"

namespace {

// Gathers the item ids that the tables name, then checks the item table against them and against
// the tables its attributes point to. namedItems builds a map from id to naming cell. itemFaults
// looks each of those ids up, walks all item rows with checks chosen by item type, and returns one
// text line per fault. Both read the tables through tsv, so a store must be loaded before they are
// called. One test expects no lines from the shipped tables, another expects known lines from a
// small store, and the last checks how hero and fragment ids relate.
int64_t itemType(const char* name) {
    // The name must be one that ITEM_TYPE holds, because the result of find is dereferenced at
    // once.
    return *game::ITEM_TYPE.find(name);
}

// A value that is not a table is passed over silently, so a store that lacks a table adds no ids
// and no faults. The small store below depends on this, as it holds only a few of the tables that
// are read.
template <typename F>
void eachRow(const Value& table, F&& f) {
    if (const Table* t = table.tablePtr()) t->forEach(f);
}

// Gives the label used in the fault lines: "instance" with key 10101 and cell "items" becomes
// "instance[10101].items", and without a cell "item" with key 2 becomes "item[2]".
std::string cellName(const char* table, const Value& key, const std::string& cell = {}) {
    return std::string(table) + "[" + key.describe() + "]" + (cell.empty() ? "" : "." + cell);
}

// The item ids the store names, each with the first cell that names it.
std::map<int64_t, std::string> namedItems() {
    // The map is ordered, so the lines about missing rows come out by ascending id.
    std::map<int64_t, std::string> out;
    auto add = [&](const Value& id, const std::string& by) {
        // Absent cells, lists, texts and 0 name no item and are dropped here, so callers can pass
        // a cell without testing it. try_emplace keeps the first cell that named an id, which
        // makes the order of the reads below decide the label: in the small store both daily_task
        // and peiyang name 925, and it is reported under daily_task[1].reward.
        if (id.isIntegral() && id.toInt() != 0) out.try_emplace(id.toInt(), by);
    };
    // Costs and rewards: one {id, count} pair or a list of them.
    const struct {
        const char* table;
        std::vector<const char*> cells;
    } pairCells[] = {
        {"buy_silver", {"cost"}},
        {"buy_strong_stone", {"item"}},
        {"card_connection_price", {"cost"}},
        {"card_skin_item", {"cost"}},
        {"chaos_1", {"reward"}},
        {"chaos_2", {"reward"}},
        {"daily_task", {"reward"}},
        {"daily_task_activity", {"reward"}},
        {"draw_card", {"costItem", "drawReward"}},
        {"function_on_reward", {"reward"}},
        {"god", {"activeCost"}},
        {"god_buy_spar", {"reward", "cost"}},
        {"god_skill", {"cost"}},
        {"guanpin_worship", {"cost", "reward"}},
        {"guild_donate", {"cost"}},
        {"guild_keji_item", {"cost"}},
        {"guild_tansuo_jiangli", {"reward"}},
        {"guild_tuntian", {"cost"}},
        {"guild_worship", {"cost"}},
        {"jisi", {"activeId"}},
        {"harem_princess", {"rewardMood1", "rewardMood2"}},
        {"instance_chapter_reward", {"reward"}},
        {"instance_star", {"reward"}},
        {"peiyang", {"typeCost1", "typeCost2", "typeCost3"}},
        {"pvp_peak_star", {"dailyReward", "beFightWinReward", "breakStarReward", "endReward"}},
        {"task", {"reward"}},
        {"tower_1", {"lineReward"}},
        {"tower_2", {"lineReward"}},
        {"tower_3", {"lineReward"}},
        {"treasure_star", {"cost"}},
        {"treasure_strengthen", {"cost"}},
        {"trick", {"activeCost"}},
        {"trick_part", {"cost"}},
        {"tujian_card_level", {"reward"}},
        {"tujian_config", {"reward", "subTypeReward", "type50reward", "type100reward"}},
        {"tujian_level", {"reward"}},
        {"world_map", {"reward"}},
        {"world_map_city", {"reward"}},
    };
    for (const auto& p : pairCells)
        eachRow(tsv::common(p.table), [&](const Value& key, const Value& r) {
            // itemCounts takes both forms of a cell: [925, 5] yields one id, [[10001, 5], [925,
            // 1]] yields two.
            for (const char* cell : p.cells)
                for (const auto& c : config::itemCounts(r.get(cell)))
                    add(Value(c.id), cellName(p.table, key, cell));
        });
    // Cells that hold an item id.
    const struct {
        const char* table;
        std::vector<std::string> cells;
    } idCells[] = {
        {"card_adv",
         {"equip_1", "equip_2", "equip_3", "equip_4", "equip_5", "equip_6", "costItemId"}},
        {"card_skin", {"skinId"}},
        {"card_star_attr", {"costItemId1", "finalCostItemId2", "finalCostItemId3"}},
        {"equip", {"fusionCostItem1", "fusionCostItem2", "fusionCostItem3", "fusionCostItem4"}},
        {"gem", {"washCostId"}},
        {"guanpin", {"itemId1", "itemId2", "itemId3"}},
        {"jisi_skill", {"materialId1"}},
        {"treasure", {"composeFragmentId"}},
        {"weapon", {"weaponItemId", "weaponFragmentId"}},
        {"weapon_strengthen", {"itemId1", "itemId2", "itemId3"}},
    };
    for (const auto& p : idCells)
        eachRow(tsv::common(p.table), [&](const Value& key, const Value& r) {
            // These cells hold the bare id, so they go to add directly and not through itemCounts.
            // A row that leaves one of them out, or sets it to 0, names nothing.
            for (const std::string& cell : p.cells)
                add(r.get(cell), cellName(p.table, key, cell));
        });
    // Tables keyed by the item id of what they describe.
    for (const char* keyed : {"card_skin_item", "equip", "gem", "treasure"})
        eachRow(tsv::common(keyed),
                [&](const Value& key, const Value&) { add(key, cellName(keyed, key)); });
    // Drops: entries {item id, ...}, alone or in a list; drop groups lead with a number.
    auto entries = [&](const Value& cell, const std::string& by) {
        const Table* t = cell.tablePtr();
        if (!t) return;
        // The first element tells the two forms apart. In [101, 1, 10] it is a number, so the cell
        // is one entry and 101 its item; in [[101, 1, 10], [603, 2, 40]] it is a list, so each
        // element is an entry and both 101 and 603 are added.
        if (t->get(1).isNumber()) {
            add(t->get(1), by);
            return;
        }
        t->forEachIndex([&](int64_t, const Value& e) { add(e.get(1), by); });
    };
    // Reads a list of groups, one level deeper than entries does. A cell passed to the wrong one
    // of the two would have other numbers, such as a group's leading one, taken for item ids.
    auto groups = [&](const Value& cell, const std::string& by) {
        if (const Table* t = cell.tablePtr())
            t->forEachIndex([&](int64_t, const Value& group) {
                if (const Table* g = group.tablePtr())
                    g->forEachIndex([&](int64_t at, const Value& e) {
                        // Positions count from 1 and the first holds the group's leading number,
                        // so entries start at 2: in [[1, [914, 50, 1]]] the 1 is skipped and 914
                        // is added.
                        if (at > 1) add(e.get(1), by);
                    });
            });
    };
    eachRow(tsv::common("instance"), [&](const Value& key, const Value& r) {
        entries(r.get("items"), cellName("instance", key, "items"));
        entries(r.get("firstDrops"), cellName("instance", key, "firstDrops"));
        groups(r.get("itemsLib"), cellName("instance", key, "itemsLib"));
    });
    eachRow(tsv::common("world_map_enemy"), [&](const Value& key, const Value& r) {
        entries(r.get("firstDrop"), cellName("world_map_enemy", key, "firstDrop"));
        entries(r.get("commonDrop"), cellName("world_map_enemy", key, "commonDrop"));
        groups(r.get("randLib"), cellName("world_map_enemy", key, "randLib"));
    });
    // The towers appear in pairCells too, but only for lineReward; their win rewards have the form
    // of drops and need these readers.
    for (const char* tower : {"tower_1", "tower_2", "tower_3"})
        eachRow(tsv::common(tower), [&](const Value& key, const Value& r) {
            entries(r.get("winReward"), cellName(tower, key, "winReward"));
            groups(r.get("winRewardLib"), cellName(tower, key, "winRewardLib"));
        });
    for (const char* chaos : {"chaos_1", "chaos_2"})
        eachRow(tsv::common(chaos), [&](const Value& key, const Value& r) {
            for (int level = 1; level <= 3; ++level) {
                // Builds playerLevel1Lib, playerLevel2Lib and playerLevel3Lib, the three group
                // cells of a chaos row.
                const std::string cell = "playerLevel" + std::to_string(level) + "Lib";
                groups(r.get(cell), cellName(chaos, key, cell));
            }
        });
    // The generic currencies are items too.
    for (const auto& e : game::GENERIC_CURRENCY_TYPES)
        add(Value(e.key), "GENERIC_CURRENCY_TYPES");
    // The currencies went in last, so one is labelled GENERIC_CURRENCY_TYPES only if no table cell
    // named it before, as happens to 10002 in the small store.
    return out;
}

// One line per fault: an item id named without its row, or an item whose attributes do not lead
// to the rows they name.
std::vector<std::string> itemFaults() {
    std::vector<std::string> out;
    Value items = tsv::common("item");
    // This pass asks only that the row exists. What the row says is checked in the walk over the
    // item table below, which also reaches items that nothing names.
    for (const auto& [id, by] : namedItems())
        if (!items.get(id).isTable())
            out.push_back(std::to_string(id) + " (" + by + "): no item row");

    auto item = [&](const Value& id) { return items.get(id); };
    // The type of a missing row reads as 0, so an id without a row fails this test for any type
    // whose number is not 0. The checks below therefore need no separate test for the row.
    auto isType = [&](const Value& id, const char* type) {
        return item(id).getInt("itemType") == itemType(type);
    };
    Value skinRows = tsv::common("card_skin");
    // card_skin is not keyed by the skin's item id, so the whole table is searched for a matching
    // skinId. With no match the result stays nil; with several, the one visited last is returned.
    auto skinOf = [&](const Value& skin) {
        Value found;
        eachRow(skinRows, [&](const Value&, const Value& r) {
            if (r.get("skinId") == skin) found = r;
        });
        return found;
    };
    eachRow(items, [&](const Value& id, const Value& r) {
        // The checks below do not exclude each other, so one item can add several lines.
        auto fault = [&](const std::string& what) {
            out.push_back(cellName("item", id) + ": " + what);
        };
        const int64_t type = r.getInt("itemType");
        const Value a1 = r.get("attribute1");
        bool known = false;
        // A type outside ITEM_TYPE matches none of the checks chosen by type further down, so
        // without this line such an item could pass unseen. Type 16 of item 9 is the example in
        // the small store.
        for (const auto& e : game::ITEM_TYPE)
            known = known || e.value == type;
        if (!known) fault("unknown item type " + std::to_string(type));
        // The quality cell may be absent; only a value that is there must lie in the range.
        if (Value q = r.get("itemQuality"); !q.isNil() && (q.toInt() < 0 || q.toInt() > 6))
            fault("quality out of 0 to 6");
        if (type == itemType("Currency") && !game::GENERIC_CURRENCY_TYPES.contains(id.toInt()))
            fault("a currency that GENERIC_CURRENCY_TYPES does not name");
        // The link must hold both ways. Hero 1 names fragment 101, which is of the fragment type
        // and names 1 again, so it passes. Hero 2 names 102, whose attribute1 is 3, so hero 2 is
        // at fault.
        if (type == itemType("Card") &&
            !(isType(a1, "CardFragments") && item(a1).get("attribute1") == id))
            fault("attribute1 is not the fragment item of this hero");
        // From the fragment's side only the type of the target is tested; whether hero and
        // fragment name each other is settled at the hero's row above.
        if (type == itemType("CardFragments") && !isType(a1, "Card"))
            fault("attribute1 is not a hero item");
        // The card_skin row found by the skin's id must belong to the hero that the item names.
        // For skin 8011 the row has id 1 while attribute1 is 2, which is a fault.
        if (type == itemType("Skin") && skinOf(id).get("id") != a1)
            fault("no card_skin row of this skin for the hero of attribute1");
        if (type == itemType("SkinFragments") && !isType(a1, "Skin"))
            fault("attribute1 is not a skin item");
        if (type == itemType("Equipment") && !tsv::commonRow("equip", id).isTable())
            fault("no equip row");
        // For these fragments the link is attribute3, and the equip row must lead back through
        // fusionCostItem1. Item 2211 names 211, which has no equip row in the small store, so
        // fusionFragmentNum reads as 0 and the first condition already reports it.
        if (type == itemType("EquipmentFragments")) {
            Value piece = tsv::commonRow("equip", r.get("attribute3"));
            if (piece.getInt("fusionFragmentNum") <= 0 || piece.get("fusionCostItem1") != id)
                fault("attribute3 is not an equipment made from these fragments");
        }
        if (type == itemType("Gem") && !tsv::commonRow("gem", id).isTable()) fault("no gem row");
        if (type == itemType("HeadFrame") && !tsv::commonRow("card_avatar_box", a1).isTable())
            fault("attribute1 names no card_avatar_box row");
        // Either half is enough for the one message: item 901 has an amount of 100, but its
        // attribute1, 10020, has no row.
        if (type == itemType("LimitedUse") && (!item(a1).isTable() || r.getInt("attribute2") <= 0))
            fault("a use gives no item or no amount");
        // The weapon is in attribute2 and the fragment item in attribute1. Item 5001 has a proper
        // fragment in 5101, yet is reported because weapon 3 does not exist there.
        if (type == itemType("ShenBing") &&
            (!tsv::commonRow("weapon", r.get("attribute2")).isTable() ||
             !isType(a1, "ShenBingFragments")))
            fault("attribute2 names no weapon or attribute1 no weapon fragment item");
        if (type == itemType("OptionalTC")) {
            // A plain number such as the 3 of item 921 gives an empty list, hence the first fault.
            // For a filled list each id without a row gets its own line, as 404 does for item 920.
            const std::vector<config::ItemCount> contents = config::itemCounts(a1);
            if (contents.empty()) fault("attribute1 holds no {item id, count} entry");
            for (const config::ItemCount& c : contents)
                if (!item(Value(c.id)).isTable())
                    fault("attribute1 names item " + std::to_string(c.id) + ", which has no row");
        }
        if (type == itemType("ShenBingFragments") && !tsv::commonRow("weapon", a1).isTable())
            fault("attribute1 names no weapon");
        // A companion gift's attribute1 is the key of its favour text; any other item's
        // attributes are numbers or lists.
        if (type == itemType("HGGiftProp") &&
            (!a1.isString() || !tsv::dataRow("string_map", a1).isTable()))
            fault("attribute1 is not a string_map key");
        // The counterpart of the check above: text is accepted for HGGiftProp alone, so a key left
        // in any other item's attribute1 is reported.
        if (type != itemType("HGGiftProp") && a1.isString()) fault("attribute1 is a text");
        if (type == itemType("Treasure") && !tsv::commonRow("treasure", id).isTable())
            fault("no treasure row");
        // The treasure must name this very item as its fragment. Treasure 40002 is composed from
        // 50009, so item 50002, which points at 40002, is at fault.
        if (type == itemType("TreasureFragments") &&
            tsv::commonRow("treasure", a1).get("composeFragmentId") != id)
            fault("attribute1 is not a treasure composed from these fragments");
    });
    return out;
}

// Tests on this fixture see the shipped tables; ItemContentCheck below uses no fixture and brings
// its own store.
class ItemContent : public ShippedTables {};

TEST_F(ItemContent, EveryNamedItemHasItsRowAndItsAttributesLeadSomewhere) {
    auto faults = itemFaults();
    EXPECT_TRUE(faults.empty()) << joinLines(faults);
    // Head frames as the game ships them: quality 6, running light 4, never sold.
    for (int64_t frame = 2002; frame <= 2005; ++frame) {
        Value r = row("item", frame);
        EXPECT_EQ(r.getInt("itemType"), itemType("HeadFrame")) << frame;
        EXPECT_EQ(r.getInt("itemQuality"), 6) << frame;
        EXPECT_EQ(r.getInt("itemLight"), 4) << frame;
        EXPECT_EQ(r.getInt("itemPrice"), -1) << frame;
        // A head frame's attribute1 is its own item id, and itemFaults looks that same number up
        // in card_avatar_box.
        EXPECT_EQ(r.getInt("attribute1"), frame) << frame;
    }
}

// Each kind of fault in a small store: the line names the item or the naming cell.
TEST(ItemContentCheck, NamesTheItemAndTheCell) {
    // Item 1 and its fragment 101 are the sound pair; most other rows break a single rule. A table
    // not given here counts as empty, which is why equipment 211 lacks its equip row.
    fixture::ScopedStore store({{"item", R"({"1": {"itemType": 1, "attribute1": 101},
                      "101": {"itemType": 2, "attribute1": 1},
                      "2": {"itemType": 1, "attribute1": 102},
                      "102": {"itemType": 2, "attribute1": 3},
                      "8011": {"itemType": 11, "attribute1": 2},
                      "18011": {"itemType": 12, "attribute1": 1},
                      "211": {"itemType": 26},
                      "2211": {"itemType": 27, "attribute3": 211},
                      "901": {"itemType": 4, "attribute1": 10020, "attribute2": 100},
                      "10001": {"itemType": 3},
                      "777": {"itemType": 3},
                      "9": {"itemType": 16},
                      "5001": {"itemType": 17, "attribute1": 5101, "attribute2": 3},
                      "5101": {"itemType": 18, "attribute1": 3},
                      "920": {"itemType": 7, "attribute1": [[10001, 5], [404, 1]]},
                      "921": {"itemType": 7, "attribute1": 3},
                      "40001": {"itemType": 20},
                      "40002": {"itemType": 20},
                      "50002": {"itemType": 21, "attribute1": 40002}})"},
                                {"treasure", R"({"40002": {"composeFragmentId": 50009}})"},
                                {"card_skin", R"({"2": {"id": 1, "skinId": 8011}})"},
                                {"daily_task", R"({"1": {"reward": [[10001, 5], [925, 1]]}})"},
                                {"instance", R"({"10101": {"items": [[101, 1, 10], [603, 2, 40]],
                                    "itemsLib": [[1, [914, 50, 1]]]}})"},
                                {"peiyang", R"({"1": {"typeCost1": [925, 5]}})"}});
    auto faults = itemFaults();
    for (const std::string& expected : {
             std::string("603 (instance[10101].items): no item row"),
             std::string("914 (instance[10101].itemsLib): no item row"),
             std::string("925 (daily_task[1].reward): no item row"),
             std::string("10002 (GENERIC_CURRENCY_TYPES): no item row"),
             std::string("item[2]: attribute1 is not the fragment item of this hero"),
             std::string("item[102]: attribute1 is not a hero item"),
             std::string("item[8011]: no card_skin row of this skin for the hero of attribute1"),
             std::string("item[18011]: attribute1 is not a skin item"),
             std::string("item[211]: no equip row"),
             std::string("item[2211]: attribute3 is not an equipment made from these fragments"),
             std::string("item[901]: a use gives no item or no amount"),
             std::string("item[777]: a currency that GENERIC_CURRENCY_TYPES does not name"),
             std::string("item[9]: unknown item type 16"),
             std::string("item[5001]: attribute2 names no weapon or attribute1 no weapon fragment "
                         "item"),
             std::string("item[5101]: attribute1 names no weapon"),
             std::string("item[920]: attribute1 names item 404, which has no row"),
             std::string("item[921]: attribute1 holds no {item id, count} entry"),
             std::string("item[40001]: no treasure row"),
             std::string("item[50002]: attribute1 is not a treasure composed from these fragments"),
             std::string("50009 (treasure[40002].composeFragmentId): no item row"),
         }) {
        // Each expected line must be present, but further lines are allowed, so a new check in
        // itemFaults does not break this test unless it changes one of these texts.
        EXPECT_NE(std::find(faults.begin(), faults.end(), expected), faults.end()) << expected;
    }
    // The closing bracket and the colon keep the search from matching items whose ids merely begin
    // with 1, such as item[102].
    for (const std::string& line : faults)
        EXPECT_EQ(line.find("item[1]:"), std::string::npos) << "hero 1 and its fragment are whole";
}

// The bonds tab opens a partner's fragment source by the hero item's `attribute1`; the sample
// keeps that fragment at hero id + 100, which older readers assumed.
TEST_F(ItemContent, EveryBondPartnersFragmentIsItsHeroIdPlusAHundred) {
    table("card_connection").asTable().forEach([&](const Value& bond, const Value& r) {
        for (const char* son : {"connectSon1", "connectSon2"}) {
            const Value hero = r.get(son);
            // A bond without a connectType counts as type 1. For other types, or a son cell that
            // is not a number, the son is not looked up as a hero.
            if (r.getInt("connectType", 1) != 1 || !hero.isNumber()) continue;
            EXPECT_EQ(row("item", hero).getInt("attribute1", 0), hero.toInt() + 100)
                << "bond " << bond.toString() << " " << son;
        }
        // The bond's own hero is checked whatever the connectType, since the skip above only
        // leaves the loop over the sons. Hero 1, for example, must have fragment 101.
        EXPECT_EQ(row("item", r.get("heroId")).getInt("attribute1", 0), r.getInt("heroId", 0) + 100)
            << "bond " << bond.toString();
    });
}

}  // namespace
