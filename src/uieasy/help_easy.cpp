/*
 * Turns the reward tables of three arena dungeon types, whose rows are laid out differently, into
 * one list of {min, max, rewards} brackets, so the reader needs to know a single shape. The
 * dungeon type picks the row layout, one walk over the rows builds a fresh list, and the input
 * table is only read. addHelpEasy puts the conversion into the kit's table.
 */
#include "uieasy/help_easy.h"

#include <string>

#include "base/number.h"
#include "def/game_def.h"
#include "uieasy/member_args.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "help_easy";
constexpr int kWeatherPlaces = 10;

// One {item id, count} per entry of the item map, in its walk order.
void addRewards(const Value& itemMap, Value& rewards) {
    if (const ::Table* t = itemMap.tablePtr())
        t->forEach([&](const Value& id, const Value& count) {
            rewards.asTable().append(makeList({id, count}));
        });
}

Value bracket(const Value& min, const Value& max, Value rewards) {
    return makeMap({{"min", min}, {"max", max}, {"rewards", std::move(rewards)}});
}

}  // namespace

Value exchangeRewardTsvInHelpView(const Value& rewardTable, const Value& dungeonType) {
    if (rewardTable.isNil() || dungeonType.isNil()) return Value();
    const Value type = numericKey(dungeonType);
    const bool ranked = type == Value(game::DUNGEON_TYPE_NAME["PVP"]);
    const bool weather = type == Value(game::DUNGEON_TYPE_NAME["fengyunPVP"]);
    const bool peak = type == Value(game::DUNGEON_TYPE_NAME["dianfengPVP"]);
    const ::Table* rows = rewardTable.tablePtr();
    // A reward table that is no table also leaves here, even for the three arena types, so `rows`
    // is not null below.
    if (!(ranked || weather || peak) || !rows) return rewardTable;

    Value brackets = makeTable();
    rows->forEach([&](const Value&, const Value& row) {
        if (!row.isTable()) return;
        Value rewards = makeTable();
        if (weather) {
            for (int n = 1; n <= kWeatherPlaces; ++n) {
                const Value id = row.get(Value("rewardItemId" + std::to_string(n)));
                // The first gap ends the list: with ids 1, 2 and 4 set, the bracket gets two
                // rewards.
                if (id.isNil()) break;
                rewards.asTable().append(
                    makeList({id, row.get(Value("rewardItemNum" + std::to_string(n)))}));
            }
            brackets.asTable().append(bracket(row.get("min"), row.get("max"), rewards));
            return;
        }
        addRewards(row.get(3), rewards);
        // The second map is appended, not merged, so an item id in both maps is listed twice.
        if (ranked) addRewards(row.get(4), rewards);
        brackets.asTable().append(bracket(row.get(1), row.get(2), rewards));
    });
    return brackets;
}

void addHelpEasy(Table& table) {
    // (reward table, dungeon type)
    table.setFunction(kModule, "exchangeRewardTsvInHelpView", [](Args args) {
        return exchangeRewardTsvInHelpView(margs::at(args, 0), margs::at(args, 1));
    });
}

}  // namespace uieasy
