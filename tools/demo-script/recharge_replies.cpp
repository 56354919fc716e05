/*
 * Sets up the recharge store and VIP gift bags, with the answers to two purchases and one gift
 * claim, and a drive through them. The login marks product 6 as bought before, the reply to
 * product 7 moves VIP experience to 410, and the drive then claims the level 5 gift which that
 * experience allows. addRechargeLogin needs the autoStore records to exist, and addRechargeReplies
 * needs a recharge reply to be in place.
 */
#include "recharge_replies.h"

#include <string>

namespace demo {

namespace {

constexpr int64_t kFlagsRecord = 3;
constexpr int64_t kGiftsRecord = 4;
constexpr const char* kStore = "city.chongzhi.chongzhi";

std::string at(const char* node) {
    return std::string(kStore) + "/" + node;
}

// The demo player's records as a merge holds them.
Value moduleMerge(int64_t record, const Value& fields) {
    // Wraps the fields under module 3 and the record number. For record 4 and {5: 1} the result is
    // {3: {4: {5: 1}}}.
    return makeMap({{"3", makeMap({{std::to_string(record), fields}})}});
}

}  // namespace

// Creates config and vipGift only if they are missing, so other settings survive. The autoStore
// part is not created here and must already be filled.
void addRechargeLogin(const Value& loginData) {
    if (!loginData.get("config").isTable()) loginData.set("config", makeTable());
    const Value config = loginData.get("config");
    if (!config.get("vipGift").isTable()) config.set("vipGift", makeTable());
    const Value gifts = config.get("vipGift");
    // Experience needed per VIP level, read at level - 1. It must have as many entries as the loop
    // has levels. With 410, level 5 (300) is reached and level 6 (500) is next, hence "410/500".
    const int need[] = {10, 50, 100, 200, 300, 500, 1000, 2000, 4000, 8000, 15000, 30000};
    for (int level = 1; level <= 12; ++level) {
        // Amounts grow with the level: level 5 gives 500 of 10002 and 10 of 901, for 500 instead
        // of 1000. The reply for level 5 repeats these two rewards.
        gifts.set(std::to_string(level), makeMap({{"vipLevel", level},
                                                  {"needVipExp", need[level - 1]},
                                                  {"itemID1", 10002},
                                                  {"itemNum1", level * 100},
                                                  {"itemID2", 901},
                                                  {"itemNum2", level * 2},
                                                  {"oldPrice", level * 200},
                                                  {"price", level * 100}}));
    }
    const Value modules = loginData.get("autoStore").get("3");
    // Replaces the whole record; only the level 1 gift counts as claimed.
    modules.set(std::to_string(kGiftsRecord), makeMap({{"1", 1}}));
    // Adds one flag to a record that must already exist. recharge7 stays unset, so cell 7 still
    // shows its "4x" badge.
    modules.get(std::to_string(kFlagsRecord)).set("recharge6", 1);
}

void addRechargeReplies(const Value& actions) {
    // The popups' answer for the time-limited gift's pack stays the pack's.
    Value gift = actions.get("recharge/recharge").deepCopy();
    // Narrows the earlier general reply to productType 6, so that it no longer answers for the
    // store's other products.
    gift.set("when", makeMap({{"productParam", makeMap({{"productType", 6}})}}));
    // Sets recharge7, which removes the badge from cell 7, and gives the new balances as totals:
    // the drive reads the 410 unchanged.
    Value product7 = makeMap(
        {{"when", makeMap({{"productParam", makeMap({{"productId", 7}})}})},
         {"code", 0},
         {"data",
          makeMap({{"orderId", "demo-order-7"},
                   {"autoStore", makeMap({{"0", makeMap({{"rechargeGold", 660},
                                                         {"vipExp", 410},
                                                         {"totalRecharge", 300.99}})},
                                          {"3", makeMap({{std::to_string(kFlagsRecord),
                                                          makeMap({{"recharge7", 1}})}})}})}})}});
    Value product1 = makeMap({{"when", makeMap({{"productParam", makeMap({{"productId", 1}})}})},
                              {"code", 5},
                              {"message", "this pack is not sold today"}});
    // Replaces the single reply with a list, so a second call would copy this list instead of a
    // reply.
    actions.set("recharge/recharge", makeList({gift, product7, product1}));

    // The merge names level 5 alone and does not repeat the level 1 claim from the login.
    Value level5 = makeMap(
        {{"when", makeMap({{"vip", 5}})},
         {"code", 0},
         {"data", makeMap({{"reward", makeMap({{"10002", 500}, {"901", 10}})},
                           {"autoStore", moduleMerge(kGiftsRecord, makeMap({{"5", 1}}))}})}});
    Value level6 = makeMap(
        {{"when", makeMap({{"vip", 6}})}, {"code", 5}, {"message", "VIP 6 is not reached"}});
    actions.set("vip/buyVipGift", makeList({level5, level6}));
}

// The recharge has to come before the gift, since it brings the experience shown as "410/500".
// btn_switch then changes from the store to the gift side, where lab_switch offers the way back as
// "Recharge".
Value rechargeDrive() {
    return makeList({
        makeMap({{"wait", "city.view/btn_vip"}}),
        makeMap({{"tap", "city.view/btn_vip"}}),
        makeMap({{"wait", at("cell_7")}}),
        makeMap({{"expect", at("cell_7/lab_badge_mul")}, {"text", "4x"}}),
        makeMap({{"tap", at("cell_7")}}),
        makeMap({{"wait", "city.chongzhi.chongzhi_buy/btn_buy"}}),
        makeMap(
            {{"expect", "city.chongzhi.chongzhi_buy/lab_tip"}, {"text", "Buy 60 recharged gold?"}}),
        makeMap({{"tap", "city.chongzhi.chongzhi_buy/btn_buy"}}),
        makeMap({{"wait", "common.message_box/btn_confirm"}}),
        makeMap({{"tap", "common.message_box/btn_confirm"}}),
        makeMap({{"wait", at("panel_thanks")}}),
        makeMap({{"frames", 90}}),  // the overlay takes taps once its first animation ended
        makeMap({{"tap", at("panel_thanks")}}),
        makeMap({{"expect", at("panel_thanks")}, {"visible", false}}),
        makeMap({{"expect", at("cell_7/img_badge_mul")}, {"visible", false}}),
        makeMap({{"tap", at("btn_switch")}}),
        makeMap({{"expect", at("lab_switch")}, {"text", "Recharge"}}),
        makeMap({{"expect", at("lab_progress")}, {"text", "410/500"}}),
        makeMap({{"expect", at("lab_gift_title")}, {"text", "VIP 5 gift bag"}}),
        makeMap({{"tap", at("btn_buy_gift")}}),
        makeMap({{"wait", "common.awards_display"}}),
        makeMap({{"frames", 90}}),  // the display takes taps after a second
        makeMap({{"tapOutside", "common.awards_display"}}),
        makeMap({{"expect", "common.awards_display"}, {"visible", false}}),
        makeMap({{"expect", at("img_bought")}}),
        makeMap({{"tap", at("btn_close")}}),
        makeMap({{"expect", kStore}, {"visible", false}}),
    });
}

}  // namespace demo
