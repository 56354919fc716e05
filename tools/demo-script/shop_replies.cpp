/*
 * Sets up the demo's shops in the login data, answers their listing, refresh, buying and selling
 * requests, and drives one visit. Purchases are matched by the goods sign, which ties each buy
 * reply to the list it came from: a list with a new sign needs a buy reply of its own or the
 * purchase is refused. Merged values are new totals, not differences, so they have to follow from
 * what the login stored. The drive addresses goods by their place in the lists built here.
 */
#include "shop_replies.h"

#include <string>

#include "demo_player.h"

namespace demo {

namespace {

constexpr const char* kShop = "city.shop.shop";
constexpr int64_t kToken = 983;
// Holds how often a limited item was bought; the login and the buy reply both write it.
constexpr int64_t kLimitRecord = 74;
constexpr int64_t kTimesRecord = 40;

std::string at(const std::string& node) {
    return std::string(kShop) + "/" + node;
}

Value reply(const Value& data) {
    return makeMap({{"code", 0}, {"message", ""}, {"data", data}});
}

// The condition is written into the record itself. Choices that share data therefore need separate
// outer replies, which reply() gives by building a new one on each call.
Value choice(const Value& when, Value record) {
    record.set("when", when);
    return record;
}

// The row is positional, and the limit is a fifth entry present only when given. The token becomes
// 983, 1, a map of 10002 to 50, false, and then the list 1, 1, 3.
Value goods(int64_t item, int64_t count, int64_t currency, int64_t price, bool soldOut,
            const Value& limit = Value()) {
    Value row = makeList({item, count, makeMap({{std::to_string(currency), price}}), soldOut});
    if (!limit.isNil()) row.asTable().append(limit);
    return row;
}

Value shopList(const Value& rows, const char* sign, int64_t endTimer) {
    return makeMap(
        {{"shop", makeMap({{"goods", rows}, {"goodsSign", sign}, {"shopEndTimer", endTimer}})}});
}

// Shop 1's goods: a hero fragment, the plain equipment piece, a daily-limited token (1 of 3
// bought at login), equipment 201 in two rows, a sold-out gift and a hero.
Value commonGoods() {
    // The order matters to the drive: the view shows two goods to a row, so the token, third here,
    // is row 2, item 1.
    return makeList({goods(984, 5, 10002, 100, false), goods(450, 1, 10001, 2000, false),
                     goods(kToken, 1, 10002, 50, false, makeList({1, 1, 3})),
                     goods(201, 1, 10001, 3000, false), goods(201, 2, 10001, 5800, false),
                     goods(960, 1, 10002, 20, true), goods(1, 1, 10002, 999, false)});
}

Value moduleStore(int64_t record, const Value& fields) {
    return makeMap({{"3", makeMap({{std::to_string(record), fields}})}});
}

}  // namespace

// The "autoStore" table and its tables "1" and "3" must already exist; only "config" is created
// when missing.
void addShopLogin(const Value& loginData) {
    if (!loginData.get("config").isTable()) loginData.set("config", makeTable());
    const Value config = loginData.get("config");
    // One entry for each of the shops 1 to 7, read with shop - 1; adding a shop to the loop needs
    // a value here as well.
    const int modes[] = {1, 0, 2, 3, 0, 1, 0};
    Value shops = makeTable();
    Value prices = makeTable();
    for (int shop = 1; shop <= 7; ++shop) {
        shops.set(std::to_string(shop),
                  makeList({makeList({shop, "shop", 0, 0, 0, modes[shop - 1], kToken})}));
        // Shop 1 gets price id 11 and shop 7 gets 17, each with the same three costs of 20, 50 and
        // 100.
        const int id = 10 + shop;
        prices.set(std::to_string(id),
                   makeMap({{"priceId", id},
                            {"cost", makeList({makeList({10002, 20}), makeList({10002, 50}),
                                               makeList({10002, 100})})}}));
    }
    config.set("shop", shops);
    config.set("price", prices);
    config.set("shopPrice", makeMap({{"960", makeMap({{"itemId", 960}, {"10002", 10}})},
                                     {"972", makeMap({{"itemId", 972}, {"10011", 60}})},
                                     {"973", makeMap({{"itemId", 973}, {"10002", 80}})}}));
    const Value store = loginData.get("autoStore");
    const Value items = store.get("1");
    // The count of 3 is also the condition of the junk sale's reply below, so the two must stay
    // equal.
    items.set("691", 3);
    items.set("692", 5);
    items.set(std::to_string(kToken), 2);
    // One purchase is already counted, which the drive sees as "1/3".
    store.get("3").set(std::to_string(kLimitRecord),
                       makeMap({{"1", makeMap({{"1_3", 1}, {"sign", "demo-74"}})}}));
}

void addShopReplies(const Value& actions) {
    // Shop 2's goods run out 30 seconds after login, soon enough to happen during a demo, while
    // the other lists last a day.
    const int64_t renewal = kLoginTime + 30;
    actions.set("shop/get",
                makeList({choice(makeMap({{"shopId", 1}}),
                                 reply(shopList(commonGoods(), "demo-1a", kLoginTime + 86400))),
                          choice(makeMap({{"shopId", 2}}),
                                 reply(shopList(makeList({goods(901, 10, 10005, 300, false),
                                                          goods(984, 2, 10005, 500, false)}),
                                                "demo-2a", renewal))),
                          reply(shopList(makeList({goods(901, 5, 10001, 1000, false)}), "demo-x",
                                         kLoginTime + 86400))}));
    // The refreshed list has its own sign, and the token is now second, so the drive looks for it
    // at row 1, item 2.
    Value flushed = shopList(makeList({goods(902, 3, 10001, 1500, false),
                                       goods(kToken, 1, 10002, 50, false, makeList({1, 1, 3}))}),
                             "demo-1b", kLoginTime + 86400);
    flushed.set("autoStore", moduleStore(kTimesRecord, makeMap({{"10086", makeMap({{"1", 1}})}})));
    actions.set("shop/flush", reply(flushed));

    // Totals after one token is bought: 2 at login become 3, and the limit count goes from 1 to 2,
    // shown as "2/3".
    Value bought = makeMap(
        {{"autoStore",
          makeMap(
              {{"0", makeMap({{"gold", 4950}})},
               {"1", makeMap({{std::to_string(kToken), 3}})},
               {"3",
                makeMap({{std::to_string(kLimitRecord),
                          makeMap({{"1", makeMap({{"1_3", 2}, {"sign", "demo-74b"}})}})}})}})}});
    // Without a condition and last in the list, it answers purchases whose sign is none of the
    // three above it, such as "demo-x".
    Value stale = makeMap({{"code", 5}, {"message", "the goods list has changed"}});
    actions.set("shop/buy",
                makeList({choice(makeMap({{"goodsSign", "demo-1a"}}), reply(bought)),
                          choice(makeMap({{"goodsSign", "demo-1b"}}), reply(bought)),
                          choice(makeMap({{"goodsSign", "demo-2a"}}), reply(makeTable())), stale}));

    // The junk sale goes before the bag's own sales.
    Value sold = reply(
        makeMap({{"autoStore",
                  makeMap({{"0", makeMap({{"silver", 100000}})},
                           {"1", makeMap({{"601", 0}, {"691", 0}, {"692", 0}, {"991", 0}})}})}}));
    // A new list is built with the junk sale first and any existing sale replies after it in their
    // old order, then stored in place of the old one. When there were none, the junk sale stands
    // alone.
    Value sales = makeList({choice(makeMap({{"items", makeMap({{"691", 3}})}}), sold)});
    if (const ::Table* bag = actions.get("items/sell").tablePtr())
        bag->forEachIndex([&](int64_t, const Value& r) { sales.asTable().append(r); });
    actions.set("items/sell", sales);

    actions.set("buySomeThing/buyHaremGfItem", reply(makeMap({{"reward", makeMap({{"960", 1}})}})));
    actions.set("buySomeThing/buyDrawCardToken",
                makeList({choice(makeMap({{"drawCardId", 7}}),
                                 reply(makeMap({{"reward", makeMap({{"972", 1}})}}))),
                          makeMap({{"code", 5}, {"message", "this draw page sells no tokens"}})}));
}

// The junk sale's window comes up before the shop and must be confirmed first. The token is then
// bought, the limit text is checked against the merged count, and the refresh is recognised by the
// token's new place.
Value shopDrive() {
    return makeList({
        makeMap({{"wait", "city.view/btn_jishi_1"}}),
        makeMap({{"tap", "city.view/btn_jishi_1"}}),
        makeMap({{"wait", "city.shop.shop_sell_useless/btn_confirm"}}),
        makeMap(
            {{"expect", "city.shop.shop_sell_useless/node_silver/lab_count"}, {"text", "32200"}}),
        makeMap({{"tap", "city.shop.shop_sell_useless/btn_confirm"}}),
        makeMap({{"expect", "city.shop.shop_sell_useless"}, {"visible", false}}),
        makeMap({{"wait", at("li_items/row_2/node_item_1")}}),
        makeMap({{"expect", at("li_items/row_2/node_item_1/lab_limit_times")}, {"text", "1/3"}}),
        makeMap({{"tap", at("li_items/row_2/node_item_1")}}),
        makeMap({{"wait", "city.shop.shop_buy/btn_buy"}}),
        makeMap({{"tap", "city.shop.shop_buy/btn_buy"}}),
        makeMap({{"expect", "city.shop.shop_buy"}, {"visible", false}}),
        makeMap({{"expect", at("li_items/row_2/node_item_1/lab_limit_times")}, {"text", "2/3"}}),
        makeMap({{"tap", at("btn_refresh")}}),
        makeMap({{"wait", at("li_items/row_1/node_item_2/lab_limit_times")}}),
        makeMap({{"tap", at("btn_yw")}}),
        makeMap({{"tap", at("btn_end")}}),
        makeMap({{"expect", kShop}, {"visible", false}}),
    });
}

}  // namespace demo
