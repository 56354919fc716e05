/*
 * Builds the canned data and tap scripts that let a demo player run two shops, a mall and a
 * mystery shop, without a live server. For each shop one function writes a starting record into
 * the login data, a second registers replies by action name, and a third returns a list of steps.
 * Replies carry store updates in the same nesting as the login record, under module "3" and a
 * record number. Nothing is calculated at run time from a request: the texts the steps expect
 * agree with the login numbers, prices and replies because they were chosen together, so changing
 * one means changing the others.
 */
#include "mall_replies.h"

#include <string>

#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {

namespace {

constexpr const char* kMall = "city.shop.shop_mall";
constexpr int64_t kMallRecord = 27;
// Serves both as the pageId of row 120 and as the key of the gift entry inside record 27, so the
// row and its progress are tied by this one value.
constexpr int64_t kGiftPage = 10000000;

std::string at(const std::string& node) {
    return std::string(kMall) + "/" + node;
}

// Turns {id, count} pairs into a list of two-element lists, not a map keyed by id, so the order is
// kept and a repeated id would stay as a separate entry.
Value pairs(std::initializer_list<std::pair<int64_t, int64_t>> list) {
    Value out = makeTable();
    for (const auto& [id, count] : list)
        out.asTable().append(makeList({id, count}));
    return out;
}

// One goods row with the fields every row carries; `extra` adds or overrides.
Value goods(int64_t id, int64_t page, const char* pageName, int64_t sort, const char* name,
            const char* price, const Value& items, const Value& extra = Value()) {
    // Fields with no value are empty strings rather than absent, so each row has the same set of
    // keys whatever the caller passes.
    Value row =
        makeMap({{"goodsId", id},  {"pageId", page},    {"pageName", pageName}, {"sort", sort},
                 {"name", name},   {"itemId", ""},      {"goods", items},       {"price", price},
                 {"payType", 1},   {"discount", ""},    {"maxBuyTimes", ""},    {"flushType", 0},
                 {"emptyHide", 0}, {"beginTime", ""},   {"endTime", ""},        {"timeType", 1},
                 {"pageVip", 0},   {"vipShow", 0},      {"offline", 0},         {"detailId", 0},
                 {"batch", 0},     {"buyActiveType", 0}});
    // Runs after the defaults are in place, so a key in extra replaces the default: row 102 ends
    // with discount 0.8 instead of "". The default argument holds no table, and the row is then
    // returned as built.
    if (const ::Table* t = extra.tablePtr())
        t->forEach([&](const Value& k, const Value& v) { row.set(k, v); });
    return row;
}

// Keys each row by its goodsId as text, so row 101 is found under "101". Ids must stay unique,
// since a second row with the same id would take the first one's place.
Value mallRows() {
    // The rows are picked to differ in state and lean on the login record: 102 starts there at 2
    // against a maxBuyTimes of 3, 103 names 102 in beforeGoodsId, and 104 starts at 1 of 1 with
    // emptyHide set. Row 106 begins 30 seconds after kLoginTime, so it starts outside its time
    // window.
    const std::initializer_list<Value> rows = {
        goods(101, 1, "Daily", 1, "Daily silver", "10002,0", pairs({{10001, 1000}}),
              makeMap({{"maxBuyTimes", 1}, {"flushType", 1}})),
        goods(102, 1, "Daily", 2, "Weekly scrolls", "10002,50", pairs({{901, 5}}),
              makeMap({{"maxBuyTimes", 3}, {"flushType", 2}, {"discount", 0.8}})),
        goods(103, 1, "Daily", 3, "After the scrolls", "10002,80", pairs({{901, 10}}),
              makeMap({{"beforeGoodsId", 102}})),
        goods(104, 1, "Daily", 4, "Bought up", "10002,30", pairs({{10001, 500}}),
              makeMap({{"maxBuyTimes", 1}, {"emptyHide", 1}})),
        goods(105, 2, "Timed", 1, "Opening week", "10002,60", pairs({{901, 8}}),
              makeMap({{"beginTime", 1}, {"endTime", 400}, {"timeType", 2}})),
        goods(106, 2, "Timed", 2, "Half a minute in", "10002,40", pairs({{10001, 2000}}),
              makeMap({{"beginTime", kLoginTime + 30}, {"endTime", kLoginTime + 3 * 86400}})),
        goods(107, 3, "Packs", 1, "Gold pack", "6", pairs({{10002, 300}, {901, 20}}),
              makeMap({{"payType", 2}, {"buyActiveType", 1}})),
        goods(108, 3, "Packs", 2, "Fragments by the batch", "10002,20", pairs({{984, 1}}),
              makeMap({{"batch", 1}})),
        goods(109, 1001, "Showcase", 1, "Skin bundle", "10002,300",
              pairs({{18011, 10}, {10001, 500}}), makeMap({{"detailId", 18011}})),
        goods(110, 1, "Daily", 5, "Withdrawn", "10002,10", pairs({{10001, 100}}),
              makeMap({{"offline", 1}})),
        goods(111, 3, "Packs", 3, "VIP 8 pack", "10002,500", pairs({{901, 50}}),
              makeMap({{"vipShow", 8}})),
        goods(120, kGiftPage, "", 1, "Spend gift", "10002,100", pairs({{10002, 50}, {901, 5}}),
              makeMap({{"maxBuyTimes", 5}, {"itemId", 960}})),
    };
    Value out = makeTable();
    for (const Value& r : rows)
        out.set(std::to_string(r.getInt("goodsId")), r);
    return out;
}

// Wraps entries as "3" / "27" / entries, the same path addMallLogin writes to, so a reply's update
// addresses the record seeded at login.
Value record27(const Value& entries) {
    return makeMap({{"3", makeMap({{std::to_string(kMallRecord), entries}})}});
}

}  // namespace

// Writes through a const Value: set works on const, so the parameter type does not mean loginData
// stays unchanged. The function relies on tableOf giving the nested table itself, not a copy.
void addMallLogin(const Value& loginData) {
    const Value store = tableOf(loginData, "autoStore");
    const Value modules = tableOf(store, "3");
    // Sets the whole record 27 at once, so anything already stored under that key is replaced. For
    // goods 102 and 104, "1" holds a count that compares with maxBuyTimes; for the gift page, "3"
    // and "1" are the two numbers behind the progress bar, 250 and 0.
    modules.set(std::to_string(kMallRecord),
                makeMap({{"102", makeMap({{"1", 2}})},
                         {"104", makeMap({{"1", 1}})},
                         {std::to_string(kGiftPage), makeMap({{"3", 250}, {"1", 0}})}}));
}

void addMallReplies(const Value& actions) {
    actions.set("mall/get", ok(makeMap({{"mallTsvData", mallRows()}})));
    // The reward repeats the goods of row 101, 1000 of item 10001, and the store update puts its
    // count at 1, which equals its maxBuyTimes.
    Value daily = ok(makeMap({{"reward", makeMap({{"10001", 1000}})},
                              {"autoStore", record27(makeMap({{"101", makeMap({{"1", 1}})}}))}}));
    // The two replies with a goodsId condition stand ahead of the refusal, which is given none.
    // Goods 108 succeeds with an empty body, so it brings neither a reward nor a store change.
    actions.set("mall/buy", makeList({when(makeMap({{"goodsId", 101}}), daily),
                                      when(makeMap({{"goodsId", 108}}), ok(makeTable())),
                                      refused("this goods is not on sale now")}));
    // Row 120 costs 100 and gives 50 of 10002 and 5 of 901. With 250 against 0 that makes two
    // whole gifts, hence a reward of 100 and 10. Raising "1" from 0 to 200 leaves 250 - 200 = 50,
    // the "50/100" that mallDrive expects afterwards.
    actions.set(
        "mall/getBoxReward",
        ok(makeMap({{"reward", makeMap({{"10002", 100}, {"901", 10}})},
                    {"autoStore", record27(makeMap({{std::to_string(kGiftPage),
                                                     makeMap({{"3", 250}, {"1", 200}})}}))}})));

    // The real-money pack 107 on the local path: the order's reply, then its delivery by push 13.
    Value recharges = actions.get("recharge/recharge");
    // Tests for a first element that is a table to tell a list of replies from a single reply or
    // none. In the other cases a new empty list is registered, dropping a single reply that was
    // there. The assignment inside the call keeps recharges on the list just registered, so the
    // later insert reaches it.
    if (!recharges.isTable() || !recharges.get(int64_t{1}).isTable())
        actions.set("recharge/recharge", recharges = makeList({}));
    Value pack = ok(makeMap({{"orderId", "demo-order-mall-107"},
                             {"autoStore", record27(makeMap({{"107", makeMap({{"1", 1}})}}))}}));
    // The condition is nested because the goods id travels inside productParam, not at the top
    // level of the request as in mall/buy.
    pack.set("when", makeMap({{"productParam", makeMap({{"mallGoodsId", 107}})}}));
    // The push repeats the reply's orderId, and its mallReward matches the goods of row 107: 300
    // of 10002 and 20 of 901. Keep all three places in step.
    pack.set("push",
             makeMap({{"code", 0},
                      {"data",
                       makeMap({{"functionType", 13},
                                {"orderId", "demo-order-mall-107"},
                                {"productId", 6},
                                {"mall", makeMap({{"mallReward",
                                                   makeMap({{"10002", 300}, {"901", 20}})}})}})}}));
    // Goes in front of the recharge replies already present, which are kept. Code that sets
    // "recharge/recharge" afresh after this call would lose the pack.
    recharges.asTable().insertAt(0, pack);
}

// From the city, the item sources of a mall item opened by name, its mall row's go button, the
// mall on its first page: the free daily goods bought and its reward closed, the spend-gift box
// claimed, the real-money pack of page 3 bought and delivered by push, then the mall closed.
Value mallDrive() {
    constexpr const char* kPanel = "common.obtain_way.obtain_way";
    const std::string row = std::string(kPanel) + "/common.obtain_way.obtain_way_main/get_32";
    const std::string card = at("sc_items/item_101");
    // The order matters: "x 2" and "250/100" hold only until the gift is claimed, and item_107 is
    // waited for after tab_3 is tapped. The awards panel opens three times under one name, so each
    // must be closed before the next wait, or that wait could be met by the old panel.
    return makeList({
        makeMap({{"open", kPanel}, {"args", makeList({901})}}),
        makeMap({{"wait", row}}),
        makeMap({{"tap", row}}),
        makeMap({{"wait", card + "/btn_buy"}}),
        makeMap({{"expect", at("panel_gift/panel_item/lab_count")}, {"text", "x 2"}}),
        makeMap({{"expect", at("panel_gift/bar_cost/lab_bar")}, {"text", "250/100"}}),
        makeMap({{"tap", card + "/btn_buy"}}),
        makeMap({{"wait", "common.awards_display"}}),
        makeMap({{"frames", 90}}),
        makeMap({{"tapOutside", "common.awards_display"}}),
        makeMap({{"expect", "common.awards_display"}, {"visible", false}}),
        makeMap({{"expect", card + "/panel_mask"}, {"visible", true}}),
        makeMap({{"tap", at("panel_gift/panel_item")}}),
        makeMap({{"wait", "common.awards_display"}}),
        makeMap({{"frames", 90}}),
        makeMap({{"tapOutside", "common.awards_display"}}),
        makeMap({{"expect", at("panel_gift/bar_cost/lab_bar")}, {"text", "50/100"}}),
        makeMap({{"tap", at("li_tags/tab_3")}}),
        makeMap({{"wait", at("sc_items/item_107/btn_buy")}}),
        makeMap({{"tap", at("sc_items/item_107/btn_buy")}}),
        makeMap({{"wait", "common.message_box/panel_box/btn_confirm"}}),
        makeMap({{"tap", "common.message_box/panel_box/btn_confirm"}}),
        makeMap({{"wait", "common.awards_display"}}),
        makeMap({{"frames", 90}}),
        makeMap({{"tapOutside", "common.awards_display"}}),
        makeMap({{"tap", at("btn_end")}}),
        makeMap({{"expect", kMall}, {"visible", false}}),
    });
}

namespace {

constexpr int64_t kMysteryRecord = 49;

// The entry is positional, so the argument order is the format. Price is the amount before
// discount, and a discount of 1 leaves it whole.
Value mysteryGoods(int64_t item, int64_t count, int64_t price, bool soldOut, double discount) {
    return makeList({item, count, makeMap({{"10002", price}}), soldOut, discount});
}

// Pages 3, 1 and 2 as the server lists them: page 1 with a goods at 0.8 of 999, page 2 from
// VIP 6, page 3 refreshed by a token; the opening ends two hours after login and the goods are
// renewed a minute after it.
Value mysteryRecord(const char* sign) {
    // Login and renewal share this builder and the sign tells the two records apart. The order in
    // "pages" is separate from the page keys, and flushItemId is present just on page 3, whose
    // flushType is 1.
    return makeMap(
        {{"pages", makeList({3, 1, 2})},
         {"1", makeMap({{"pageName", "smsd_page1_%s.astc"},
                        {"pageAni", ""},
                        {"vipLimit", 0},
                        {"flushType", 0},
                        {"goods", makeList({mysteryGoods(901, 5, 999, false, 0.8),
                                            mysteryGoods(984, 1, 100, false, 1)})}})},
         {"2", makeMap({{"pageName", "smsd_page2"},
                        {"vipLimit", 6},
                        {"flushType", 0},
                        {"goods", makeList({mysteryGoods(901, 20, 3000, false, 0.5)})}})},
         {"3", makeMap({{"pageName", "smsd_page3"},
                        {"vipLimit", 0},
                        {"flushType", 1},
                        {"flushItemId", 983},
                        {"goods", makeList({mysteryGoods(10001, 5000, 50, true, 1)})}})},
         {"goodsSign", sign},
         {"endTimer", kLoginTime + 7200},
         {"nextFlushTimer", kLoginTime + 60}});
}

}  // namespace

// Adds record 49 beside the other records of module "3", so it does not disturb the mall's record
// 27.
void addMysteryLogin(const Value& loginData) {
    const Value modules = tableOf(tableOf(loginData, "autoStore"), "3");
    modules.set(std::to_string(kMysteryRecord), mysteryRecord("demo-49a"));
}

void addMysteryReplies(const Value& actions) {
    Value renewed = mysteryRecord("demo-49b");
    // The builder sets the next renewal to kLoginTime + 60, the moment that has already come when
    // this reply is used. Moving it to 86400 seconds puts it past endTimer at 7200, so no second
    // renewal falls due during the opening.
    renewed.set("nextFlushTimer", kLoginTime + 86400);
    actions.set("shopMystery/flush",
                okStore(makeMap({{"3", makeMap({{std::to_string(kMysteryRecord), renewed}})}})));
    // Has no condition on the goods, and its reward is that of page 1's first entry, 5 of item
    // 901. The gold is a fixed total, and record 49 is not part of the update.
    actions.set("shopMystery/buy",
                ok(makeMap({{"reward", makeMap({{"901", 5}})},
                            {"autoStore", makeMap({{"0", makeMap({{"gold", 4201}})}})}})));
    actions.set("buySomeThing/openMysteryShop",
                okStore(makeMap({{"3", makeMap({{"3", makeMap({{"shopMystery", 1}})}})}})));
}

// From the city, the mystery shop's building (its overlay, which lies over btn_smsd), page 2 and
// back to page 1, the discounted goods bought from
// the buy panel at its discounted price, then the shop closed.
Value mysteryDrive() {
    constexpr const char* kShop = "city.shop.shop_mystery";
    const std::string cell = std::string(kShop) + "/li_items/row_1/node_item_1";
    // Page 2 is opened first so that the return to page 1 is a real switch. The first cell then
    // shows 999 at 0.8, which is 799.2 and is expected as "799" both there and in the buy panel.
    return makeList({
        makeMap({{"wait", "city.view/btn_smsd_1"}}),
        makeMap({{"tap", "city.view/btn_smsd_1"}}),
        makeMap({{"wait", std::string(kShop) + "/btn_tag_2"}}),
        makeMap({{"tap", std::string(kShop) + "/btn_tag_2"}}),
        makeMap({{"tap", std::string(kShop) + "/btn_tag_1"}}),
        makeMap({{"wait", cell + "/lab_discounted"}}),
        makeMap({{"expect", cell + "/lab_discounted"}, {"text", "799"}}),
        makeMap({{"tap", cell}}),
        makeMap({{"wait", "city.shop.shop_buy/btn_buy"}}),
        makeMap(
            {{"expect", "city.shop.shop_buy/node_price/node_currency/lab_count"}, {"text", "799"}}),
        makeMap({{"tap", "city.shop.shop_buy/btn_buy"}}),
        makeMap({{"expect", "city.shop.shop_buy"}, {"visible", false}}),
        makeMap({{"tap", std::string(kShop) + "/btn_end"}}),
        makeMap({{"expect", kShop}, {"visible", false}}),
    });
}

}  // namespace demo
