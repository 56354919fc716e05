// Content of the settings, unlock, allowance, task, price and companion tables: the rows as the
// game fixes them, the cells that identify a row, and the cross-table references.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "config/task_judgment.h"
#include "content_check.h"
#include "store_fixture.h"

namespace {

// Compares the settings, unlock, allowance, task, price and companion tables with fixed ids, sizes
// and sums, and follows the references between them. Rules that cover many rows gather their
// faults in a list of strings, which is joined into the message of a single expectation; other
// checks name the row in the streamed text or a trace. Each test loads the tables it needs itself,
// so the tests share no data and can run in any order.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

// A macro keeps the reported position at the caller. The argument is evaluated again for the
// message when the check fails, so an expression passed here must give the same result twice.
#define EXPECT_CLEAN(failures) EXPECT_TRUE((failures).empty()) << joined(failures)

// Keys come back in the table's own walking order, without sorting, and keys that are not integers
// are skipped. A value that is not a table gives an empty list, on which front() and back() must
// not be called.
std::vector<int64_t> intKeys(const Value& table) {
    std::vector<int64_t> out;
    if (const Table* t = table.tablePtr()) {
        t->forEach([&](const Value& k, const Value&) {
            if (k.isInt()) out.push_back(k.asInt());
        });
    }
    return out;
}

class ContentTables1 : public fixture::ShippedPack {};

TEST_F(ContentTables1, SettingsTable) {
    Value config = tsv::common("config");
    // The size is asserted, not just expected, because front() and back() below need a table with
    // keys.
    ASSERT_EQ(config.asTable().size(), 114u);
    EXPECT_EQ(config.asTable().keys().front().asString(), "CREATE_PLAYER_AVATAR");
    EXPECT_EQ(config.asTable().keys().back().asString(), "DATA_MIGRANT");

    // A channel cell holds a value of the same kind as val; only one setting lacks val.
    static const char* const kChannels[] = {"ulv",  "ulvhw", "pordell", "kev",
                                            "kev2", "pelun", "faltrin"};
    std::vector<std::string> faults;
    std::vector<std::string> withoutVal;
    config.asTable().forEach([&](const Value& name, const Value& row) {
        Value val = row.get("val");
        if (val.isNil()) withoutVal.push_back(name.toString());
        for (const char* c : kChannels) {
            Value cell = row.get(c);
            if (cell.isNil() || val.isNil()) continue;
            // Any two numbers count as the same kind, so a channel may hold a fraction where val
            // is whole. Other values must match in kind exactly.
            bool same = (cell.isNumber() && val.isNumber()) || cell.kind() == val.kind();
            if (!same) faults.push_back(name.toString() + "." + c);
        }
    });
    EXPECT_CLEAN(faults);
    EXPECT_EQ(withoutVal, std::vector<std::string>{"MEINV_VIP_KEFU_PNG"});
}

TEST_F(ContentTables1, UnlockTables) {
    Value functionOn = tsv::common("function_on");
    // Every function id the client names has a row.
    for (int64_t id :
         {1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  21,  22,  23,  24,  25,  26,
          27,  28,  29,  30,  31,  41,  42,  43,  44,  61,  71,  81,  82,  91,  92,  101, 102,
          103, 104, 105, 106, 107, 111, 121, 122, 131, 132, 141, 151, 161, 171, 172, 173, 181,
          191, 192, 193, 194, 195, 201, 205, 207, 301, 302, 311, 401, 402, 403, 404, 405, 406}) {
        EXPECT_TRUE(functionOn.get(id).isTable()) << id;
    }

    Value rewards = tsv::common("function_on_reward");
    EXPECT_EQ(rewards.asTable().length(), 34u);
    std::set<int64_t> seen;
    rewards.asTable().forEachIndex([&](int64_t index, const Value& row) {
        int64_t id = row.getInt("functionId");
        EXPECT_TRUE(seen.insert(id).second) << "function " << id << " rewarded twice";
        // A reward may only belong to a function that exists and is open.
        EXPECT_EQ(functionOn.get(id).getInt("isOpen"), 1) << "reward row " << index;
        EXPECT_EQ(row.get("reward").getInt(1), 4204);
        // The reward is one pair of item and count: rows 1 to 10 give one of item 4204, rows 11 to
        // 34 give two.
        EXPECT_EQ(row.get("reward").getInt(2), index <= 10 ? 1 : 2) << "reward row " << index;
    });
}

TEST_F(ContentTables1, AllowanceAndResetTables) {
    Value times = tsv::common("function_times");
    std::vector<std::string> faults;
    times.asTable().forEach([&](const Value& id, const Value& row) {
        // Only flushType 1 obliges a row to carry a flushTime table; rows of other types are not
        // checked.
        if (row.getInt("flushType") == 1 && !row.get("flushTime").isTable()) {
            faults.push_back(id.describe() + ": resets without a time");
        }
    });
    EXPECT_CLEAN(faults);
    for (int64_t id :
         {48,    10051, 10052, 10053, 10055, 10056, 10057, 10058, 10059, 10060, 10061, 10062, 10064,
          10065, 10066, 10067, 10069, 10070, 10072, 10073, 10074, 10075, 10076, 10077, 10078, 10079,
          10080, 10081, 10082, 10083, 10084, 10085, 10086, 10092, 10096, 10100, 10101, 10107, 10111,
          10115, 10118, 10121, 10123, 10124, 10125, 10126, 10129, 10132, 10133, 10136}) {
        EXPECT_TRUE(times.get(id).isTable()) << id;
    }

    Value daily = tsv::common("daily_time");
    EXPECT_EQ(daily.asTable().size(), 25u);
}

TEST_F(ContentTables1, TaskTables) {
    Value daily = tsv::common("daily_task");
    // No row 17: a walk from 1 stops at 16, a walk over all entries sees 20 rows.
    size_t walked = 0;
    daily.asTable().forEachIndex([&](int64_t, const Value&) { ++walked; });
    EXPECT_EQ(walked, 16u);
    EXPECT_EQ(daily.asTable().size(), 20u);
    EXPECT_TRUE(daily.get(17).isNil());
    int64_t points = 0;
    daily.asTable().forEach([&](const Value& id, const Value& row) {
        points += row.getInt("addActivityNum");
        EXPECT_TRUE(task_judgment::isDailyCondition(row.getInt("type"))) << id.describe();
    });
    EXPECT_EQ(points, 230);

    Value chests = tsv::common("daily_task_activity");
    EXPECT_EQ(chests.asTable().length(), 4u);
    // The first chest's maxNum repeats the points that the last chest needs, so the two cells must
    // be changed together.
    EXPECT_EQ(chests.get(4).getInt("needNum"), chests.get(1).getInt("maxNum"));

    Value pool = tsv::common("activity_task_lib");
    EXPECT_CLEAN(content::checkKeyFields("activity_task_lib", pool, {"id", "taskId"}));
    // The first and last keys span 4 to 45, which is 42 keys, and the two lists counted below add
    // up to the same 42 rows.
    EXPECT_EQ(intKeys(pool).front(), 4);
    EXPECT_EQ(intKeys(pool).back(), 45);
    std::map<int64_t, int64_t> perList;
    pool.asTable().forEach([&](const Value& key, const Value& row) {
        ++perList[row.getInt("id")];
        EXPECT_TRUE(task_judgment::isDailyCondition(row.getInt("recordType"))) << key.describe();
    });
    EXPECT_EQ(perList, (std::map<int64_t, int64_t>{{1, 30}, {2, 12}}));

    Value task = tsv::common("task");
    EXPECT_CLEAN(content::checkKeyFields("task", task, {"type", "typeId"}));
    // Each chain's steps run from 1 without gaps.
    std::map<int64_t, std::set<int64_t>> chains;
    task.asTable().forEach([&](const Value&, const Value& row) {
        chains[row.getInt("type")].insert(row.getInt("typeId"));
    });
    for (auto& [type, steps] : chains) {
        EXPECT_EQ(*steps.begin(), 1) << "chain " << type;
        // In a sorted set that begins at 1, the last step equals the size only when nothing is
        // missing: steps 1, 2 and 4 end at 4 but number 3.
        EXPECT_EQ(*steps.rbegin(), static_cast<int64_t>(steps.size())) << "chain " << type;
    }
    // Every chain has a condition, and every target the form its condition reads: a count of at
    // least 1, or a list of that many whole numbers.
    const std::map<int64_t, size_t> targetLength = {
        {1, 0},  {2, 0},  {3, 2},  {4, 3},  {5, 2},  {6, 2},  {7, 0},  {8, 3}, {9, 2},
        {10, 2}, {11, 0}, {12, 0}, {14, 0}, {15, 0}, {16, 2}, {17, 2}, {19, 0}};
    task.asTable().forEach([&](const Value& id, const Value& row) {
        SCOPED_TRACE(id.describe());
        auto length = targetLength.find(row.getInt("type"));
        // This guards the use of the iterator below, since a type that is not in the map yields
        // end(). It leaves only the lambda, so the remaining rows are still checked.
        ASSERT_NE(length, targetLength.end()) << "type " << row.getInt("type");
        Value target = row.get("target");
        if (length->second == 0) {
            EXPECT_TRUE(target.isIntegral() && target.asInt() >= 1);
        } else {
            ASSERT_TRUE(target.isTable());
            EXPECT_EQ(target.asTable().length(), length->second);
            target.asTable().forEachIndex(
                [&](int64_t, const Value& v) { EXPECT_TRUE(v.isIntegral()); });
        }
    });
}

TEST_F(ContentTables1, PriceAndDrawTables) {
    Value silver = tsv::common("buy_silver");
    // Every purchase number up to 300 falls in a tier.
    for (int64_t n = 1; n <= 300; ++n) {
        bool covered = false;
        silver.asTable().forEach([&](const Value& key, const Value& row) {
            // A row's key is the first purchase number of its tier and timesMax the last, both
            // inclusive. Trying every number from 1 to 300 finds gaps whatever the order of the
            // rows.
            covered = covered || (key.asInt() <= n && row.getInt("timesMax") >= n);
        });
        EXPECT_TRUE(covered) << "purchase " << n;
    }
    EXPECT_EQ(silver.asTable().size(), 9u);

    Value stone = tsv::common("buy_strong_stone");
    EXPECT_EQ(stone.asTable().length(), 100u);

    Value draws = tsv::common("draw_card");
    // The derived lookup keys rows by draw type, so a type names one row.
    EXPECT_CLEAN(content::checkKeyFields("draw_card", draws, {"drawType"}));
    EXPECT_EQ(intKeys(draws), (std::vector<int64_t>{1, 2, 3, 4, 7, 8, 9, 10}));
    // A press the player cannot pay opens the token purchase only for a draw token.
    draws.asTable().forEach([&](const Value& key, const Value& row) {
        // costItem is a list of pairs, so the first get picks the first cost and the second its
        // item id.
        const Value token = row.get("costItem").get(1).get(1);
        EXPECT_EQ(tsv::commonRow("item", token).getInt("itemType"), 15)
            << "draw_card " << key.describe() << " costs " << token.describe();
    });
}

TEST_F(ContentTables1, CompanionTables) {
    Value princess = tsv::common("harem_princess");
    EXPECT_CLEAN(content::checkKeyFields("harem_princess", princess, {"number"}));
    // The order is part of the check: 18, 24 and 65 come after 30 in the table and must not be
    // sorted into place here.
    EXPECT_EQ(intKeys(princess), (std::vector<int64_t>{3, 10, 13, 16, 19, 22, 30, 18, 24, 65}));

    Value exp = tsv::common("harem_exp");
    EXPECT_CLEAN(content::checkKeyFields("harem_exp", exp, {"id", "level"}));
    // Each companion's levels run from 1 without gaps, and every row names a companion.
    std::map<int64_t, std::set<int64_t>> levels;
    exp.asTable().forEach([&](const Value& key, const Value& row) {
        levels[row.getInt("id")].insert(row.getInt("level"));
        EXPECT_TRUE(princess.get(row.getInt("id")).isTable()) << key.describe();
    });
    EXPECT_EQ(levels.size(), 10u);
    int64_t highestTotal = 0;
    for (auto& [id, lv] : levels) {
        EXPECT_EQ(*lv.begin(), 1) << id;
        EXPECT_EQ(*lv.rbegin(), static_cast<int64_t>(lv.size())) << id;
        // Levels run from 1 without gaps, so the size of each set is that companion's highest
        // level. The sum is the total reached when all of them are at their highest.
        highestTotal += static_cast<int64_t>(lv.size());
    }
    EXPECT_EQ(levels[3].size(), 28u);

    Value bonus = tsv::common("harem_attribute");
    // Every total favour level a player can reach has its bonus row, in the screens' order.
    EXPECT_EQ(static_cast<int64_t>(bonus.asTable().length()), highestTotal);
    bonus.asTable().forEachIndex([&](int64_t total, const Value& row) {
        // The expected value is the attribute's number plus 3, so attr1 holds 4 and attr5 holds 8
        // in every row.
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(row.getInt("attr" + std::to_string(i)), 3 + i) << total;
    });
}

}  // namespace
