/*
 * Scripts a guild warehouse session: it seeds the login with stock, requests, coins and counters,
 * registers answers for taking out, donating, approving and reading the journal, and lists the UI
 * steps that use them. Login and replies build the guild record with the same helpers, so a change
 * shows only in the arguments. The merges are worked out beforehand from the login's figures, not
 * from the reply before. The journal shares its request name with the guild's other logs, so those
 * must be in `actions` before `addWarehouseReplies` runs.
 */
#include "guild_warehouse_replies.h"

#include <string>

#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {

namespace {

constexpr const char* kScene = "city.guild.guild";
constexpr const char* kWarehouse = "city.guild.guild_warehouse";
constexpr const char* kExtract = "city.guild.guild_extract_item";
constexpr const char* kApply = "city.guild.guild_warehouse_apply";
constexpr const char* kDonation = "city.guild.guild_warehouse_donation";
constexpr const char* kJournal = "city.guild.guild_warehouse_journal";
// Enough for one item at 300 but not for two at 600, which is why the drive expects the extraction
// dialog to show a count of 1.
constexpr int64_t kCoins = 400;
constexpr int64_t kCorvin = kPlayerId + 3;
constexpr int64_t kHour = 3600;

std::string at(const char* view, const std::string& node) {
    return std::string(view) + "/" + node;
}

// Mind the argument order, 101, 105, then 103, which differs from the map's. The login's store(5,
// 8, 2) means five of 101, eight of 105 and two of 103. Item 5005 stays at 1 in every variant.
Value store(int64_t fragments101, int64_t items105, int64_t items103) {
    return makeMap({{"101", fragments101}, {"103", items103}, {"105", items105}, {"5005", 1}});
}

Value request(int64_t playerId, const char* name, int64_t itemId, int64_t num, int64_t level) {
    return makeMap({{"playerId", playerId},
                    {"itemId", itemId},
                    {"num", num},
                    {"name", name},
                    {"avatar", 2 + 100000},
                    {"level", level}});
}

// The keys matter outside this function: the approval sends "k1" as applyKey, and the drive looks
// for rows apply_k1 and apply_k2. The player's own request is in both variants; Corvin's is left
// out once agreed.
Value requests(bool withCorvin) {
    Value apply = makeMap({{"k2", request(kPlayerId, "Demo Player", 105, 2, 30)}});
    if (withCorvin) apply.set("k1", request(kCorvin, "Corvin", 103, 1, 27));
    return apply;
}

// Returns record 4 without the guild key around it; the replies place it under "5", which gives
// the path 5/4 the login fills. Stock and requests go out together, so a reply that changes one
// must pass the other as well.
Value warehouse(const Value& storeMap, const Value& apply) {
    return makeMap({{"4", makeMap({{"store", storeMap}, {"apply", apply}})}});
}

// One moment serves as both start and end of the entry. The parameter `at` hides the path helper
// of that name in here.
Value journalEntry(int64_t itemId, int64_t num, const char* name, int64_t type, int64_t at) {
    return makeMap({{"itemId", itemId},
                    {"itemNum", num},
                    {"playerName", name},
                    {"type", type},
                    {"logTimer", at},
                    {"logEndTimer", at}});
}

// The fourth entry is a plain string, so whoever reads the journal also meets a value that is not
// a record; the other three are the ones meant to show.
Value journal() {
    // Two entries of the day before the login and one of two days before; a member name that
    // holds markup characters shows as typed.
    return makeMap({{"1", journalEntry(101, 5, "Aldren", 1, kLoginTime - 3 * kHour)},
                    {"2", journalEntry(103, 1, "Brisa #C3#\\n#R#", 2, kLoginTime - 5 * kHour)},
                    {"3", journalEntry(105, 2, "Corvin", 3, kLoginTime - 30 * kHour)},
                    {"4", "not a record"}});
}

}  // namespace

void addWarehouseLogin(const Value& loginData) {
    const Value autoStore = tableOf(loginData, "autoStore");
    tableOf(autoStore, "0").set("guildStoreCoin", kCoins);
    // Two running totals in coins: 10083 for what donations earned and 10084 for what was spent on
    // taking out. Both start at 0, so the replies can set them to 900 and 300 outright.
    const Value times = tableOf(tableOf(autoStore, "3"), "40");
    times.set("10083", makeList({0}));
    times.set("10084", makeList({0}));
    const Value guild = tableOf(autoStore, "5");
    guild.set("4", makeMap({{"store", store(5, 8, 2)}, {"apply", requests(true)}}));
}

void addWarehouseReplies(const Value& actions) {
    // Of 400 coins 100 remain, one item 105 enters the bag, the stock of 105 falls from 8 to 7,
    // and 10084 stands at 300, which the drive reads as "300/1000". Another item or count gets the
    // refusal.
    actions.set(
        "guildStore/exchange",
        makeList(
            {when(makeMap({{"itemId", 105}, {"num", 1}}),
                  okStore(makeMap({{"0", makeMap({{"guildStoreCoin", kCoins - 300}})},
                                   {"1", makeMap({{"105", 1}})},
                                   {"3", makeMap({{"40", makeMap({{"10084", makeList({300})}})}})},
                                   {"5", warehouse(store(5, 7, 2), requests(true))}}))),
             refused("the warehouse cannot give that now")}));
    // Three fragments at 300 bring 900 coins, and the stock of 101 rises from 5 to 8. `ok` is used
    // in place of `okStore` because the data needs autoStoreDel beside autoStore: it names item
    // 101 of the bag, which the drive then expects to be gone.
    actions.set(
        "guildStore/donate",
        makeList(
            {when(makeMap({{"itemId", 101}, {"num", 3}}),
                  ok(makeMap(
                      {{"autoStore",
                        makeMap({{"0", makeMap({{"guildStoreCoin", kCoins + 900}})},
                                 {"3", makeMap({{"40", makeMap({{"10083", makeList({900})}})}})},
                                 {"5", warehouse(store(8, 8, 2), requests(true))}})},
                       {"autoStoreDel", makeMap({{"1", makeMap({{"101", 1}})}})}}))),
             refused("the warehouse does not take that now")}));
    // Corvin asked for one 103, so its stock falls from 2 to 1 and k1 is missing from the merged
    // requests while k2 stays. Only agree 1 matches; any other answer to the request is refused.
    actions.set(
        "guildStore/approve",
        makeList({when(makeMap({{"applyKey", "k1"}, {"agree", 1}}),
                       okStore(makeMap({{"5", warehouse(store(5, 8, 1), requests(false))}}))),
                  refused("that request is gone")}));
    // The journal beside the other logs of the guild.
    Value logs = makeList({when(makeMap({{"type", 1}}), ok(journal()))});
    // The journal already holds index 1, and `++n` counts before it writes, so the first earlier
    // reply lands at 2.
    int64_t n = 1;
    // Setting the list alone would drop the replies already registered for the other log types, so
    // they are copied in behind the journal. With no table there yet, the list holds just the
    // journal.
    if (const Table* before = actions.get("guildFunctionLog/getFunctionLog").tablePtr())
        before->forEachIndex([&](int64_t, const Value& reply) { logs.set(++n, reply); });
    // This must come after the loop, since `before` points at the old list that is replaced here.
    actions.set("guildFunctionLog/getFunctionLog", logs);
}

// Taking out comes before donating because the donation screen is expected to open with the newly
// gained 105 selected, and to return to it once the fragments are gone. The donation, request and
// journal popups are closed by a tap outside and checked as hidden before the next button is
// tapped, so no tap lands on a popup still open.
Value warehouseDrive() {
    return makeList({
        makeMap({{"wait", "city.view/btn_juntuan_1"}}),
        makeMap({{"tap", "city.view/btn_juntuan_1"}}),
        makeMap({{"wait", at(kScene, "panel_btn/btn_cangku")}}),
        makeMap({{"tap", at(kScene, "panel_btn/btn_cangku")}}),
        makeMap({{"wait", at(kWarehouse, "panel_main/btn_extract")}}),
        makeMap({{"expect", at(kWarehouse, "item_105/img_select")}}),
        // The head sees no marker on the item of the own request.
        makeMap({{"expect", at(kWarehouse, "item_105/img_apply")}, {"visible", false}}),
        // One item 105 taken out: 400 coins cover one at 300.
        makeMap({{"tap", at(kWarehouse, "panel_main/btn_extract")}}),
        makeMap({{"wait", at(kExtract, "panel_box/btn_ok")}}),
        makeMap({{"expect", at(kExtract, "panel_box/lab_count")}, {"text", "1"}}),
        makeMap({{"tap", at(kExtract, "panel_box/btn_ok")}}),
        makeMap({{"expect", kExtract}, {"visible", false}}),
        makeMap({{"expect", at(kWarehouse, "panel_main/lab_extract_times")}, {"text", "300/1000"}}),
        makeMap({{"frames", 150}}),  // the tip goes
        // Three fragments 101 donated: the allowance of 900 covers three at 300.
        makeMap({{"tap", at(kWarehouse, "panel_main/btn_donate")}}),
        makeMap({{"wait", at(kDonation, "panel_box/panel_right/btn_donate")}}),
        // The item just taken out comes first (quality 5); the fragments 101 are chosen.
        makeMap({{"expect", at(kDonation, "item_105/img_select")}}),
        makeMap({{"tap", at(kDonation, "item_101")}}),
        makeMap({{"expect", at(kDonation, "item_101/img_select")}}),
        makeMap({{"tap", at(kDonation, "panel_box/panel_right/btn_max")}}),
        makeMap({{"expect", at(kDonation, "panel_box/panel_right/lab_count")}, {"text", "3"}}),
        makeMap({{"tap", at(kDonation, "panel_box/panel_right/btn_donate")}}),
        makeMap({{"expect", at(kDonation, "item_101")}, {"visible", false}}),
        makeMap({{"expect", at(kDonation, "item_105/img_select")}}),
        makeMap({{"frames", 150}}),
        makeMap({{"tapOutside", kDonation}}),
        makeMap({{"expect", kDonation}, {"visible", false}}),
        // Corvin's request agreed.
        makeMap({{"tap", at(kWarehouse, "panel_main/btn_apply")}}),
        makeMap({{"wait", at(kApply, "apply_k1/btn_agree")}}),
        makeMap({{"tap", at(kApply, "apply_k1/btn_agree")}}),
        makeMap({{"expect", at(kApply, "apply_k1")}, {"visible", false}}),
        makeMap({{"expect", at(kApply, "apply_k2")}}),
        makeMap({{"tapOutside", kApply}}),
        makeMap({{"expect", kApply}, {"visible", false}}),
        // The journal: two dates.
        makeMap({{"tap", at(kWarehouse, "panel_main/btn_journal")}}),
        makeMap({{"wait", at(kJournal, "date_1/lab_date")}}),
        makeMap({{"expect", at(kJournal, "log_2/lab_time")}}),
        makeMap({{"tapOutside", kJournal}}),
        makeMap({{"expect", kJournal}, {"visible", false}}),
        makeMap({{"tap", at(kWarehouse, "panel_main/btn_close")}}),
        makeMap({{"expect", kWarehouse}, {"visible", false}}),
        makeMap({{"tap", at(kScene, "btn_end")}}),
        makeMap({{"expect", kScene}, {"visible", false}}),
    });
}

}  // namespace demo
