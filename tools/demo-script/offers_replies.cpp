/*
 * Fakes the server side of several recharge and gift activities and scripts a walk through their
 * screens. The login function writes the activities and the player's progress into the player's
 * store, the replies function adds canned answers for claims and one purchase, and the drive lists
 * the taps and checks that rely on both. The three parts share literal data: reward lists, row
 * positions, purchase counts and activity ids recur in them, so a change in one has to be repeated
 * in the others. The store and the table of actions are changed in place through the values passed
 * in.
 */
#include "offers_replies.h"

#include <string>
#include <vector>

#include "activity_replies.h"
#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {

namespace {

constexpr int64_t kDay = 86400;
constexpr const char* k151 = "activity.activity151";
constexpr const char* k160 = "activity.activity160";
constexpr const char* k171 = "activity.activity171";
constexpr const char* k175 = "activity.activity175";
constexpr const char* k179 = "activity.activity179";
constexpr const char* k305 = "activity.activity305";
constexpr const char* kHub = "activity.activity";

// Gives an offer a window that opened two days before login and closes four days and one hour
// after it, 4 * 86400 + 3600 = 349200 seconds. With ends false the end offset is still filled in,
// but hasEnd marks the offer as having no end, as for the service page.
DemoActivity offer(int64_t id, const char* title, std::vector<std::vector<std::string>> rows,
                   bool ends = true) {
    return DemoActivity{.id = id,
                        .title = title,
                        .order = 0,
                        .rows = std::move(rows),
                        .hasBegin = true,
                        .beginFromLogin = -2 * kDay,
                        .hasEnd = ends,
                        .endFromLogin = 4 * kDay + 3600};
}

// Joins a view and a node path, so k151 and day_2/btn_get give activity.activity151/day_2/btn_get.
std::string at(const char* view, const std::string& path) {
    return std::string(view) + "/" + path;
}

}  // namespace

void addOffersLogin(const Value& player) {
    const DemoActivity first = offer(14, "First Recharge", {{"", "", "", "", "10002,300|969,2"}});
    // Rows count through the whole list, not within a tier: 1 to 3 are the days of the 6 tier, 4
    // to 6 those of the 30 tier, and row 7 is the chest at 100. The claim replies use these
    // positions, so inserting a row shifts them.
    const DemoActivity tiered = offer(151, "First Recharge Gifts",
                                      {{"1", "6", "6 USD Gift", "", "10002,100|10001,5000"},
                                       {"1", "6", "", "", "10002,100|969,1"},
                                       {"1", "6", "", "", "10002,200|970,1"},
                                       {"2", "30", "30 USD Gift", "", "10002,300|969,2"},
                                       {"2", "30", "", "", "10002,300|970,1"},
                                       {"2", "30", "", "", "10002,500|972,2"},
                                       {"10", "100", "Grand Chest", "", "10002,1000|972,5"}});
    const DemoActivity gift =
        offer(160, "A Gift for You", {{"", "", "", "", "10002,200|10001,20000"}});
    // Here the first cell is the product, 0 for the free pack, and the third is the purchase
    // limit. Pack 2 is product 8 with a limit of 2, which the drive reads as Purchases: 1/2 and
    // later 2/2.
    const DemoActivity packs = offer(171, "Gift Packs",
                                     {{"0", "3", "1", "1", "10001,5000", "Daily Gift"},
                                      {"8", "", "2", "0", "10002,120|969,1", "Starter Pack"},
                                      {"9", "", "1", "0", "10002,260|970,1", "Growth Pack"}});
    const DemoActivity bundles =
        offer(175, "Value Bundles",
              {{"0", "3", "1", "1", "10001,3000", ""}, {"8", "", "1", "0", "10002,120", ""}});
    // The limit of 3 on the first row matters: one purchase of it is recorded below, and the drive
    // checks that the row does not show as bought out.
    const DemoActivity listed = offer(179, "Recharge Gifts",
                                      {{"8", "3", "3", "0", "10002,120|969,1", ""},
                                       {"9", "", "1", "0", "10002,260", "Hero Pack"}});
    const DemoActivity service =
        offer(305, "Customer Service",
              {{"100", "", "Our VIP service is here for you.", "", "10002,500"}}, false);
    const DemoActivity tiered3 = offer(306, "First Recharge Heroes",
                                       {{"1", "6", "6 USD", "4,1", "1,1|10002,100"},
                                        {"2", "30", "30 USD", "2", "10002,300|969,2"},
                                        {"2", "30", "", "3", "10002,300|970,1"},
                                        {"2", "30", "", "", "10002,500|972,2"},
                                        {"10", "100", "Top", "", "972,5"}});
    const Value store = tableOf(player, "autoStore");
    const Value running = tableOf(tableOf(store, "4"), "8");
    // kLoginTime turns the offsets of each offer into times, so the windows move along with the
    // login. Entries are keyed by id, so the order of this list is free, but an offer left out of
    // it does not reach the login data.
    for (const DemoActivity* a :
         {&first, &tiered, &tiered3, &gift, &packs, &bundles, &listed, &service})
        running.set(std::to_string(a->id), activityArray(*a, kLoginTime));
    // The cells of 175's titles and 179's showcase are lists, which the text cells cannot hold.
    Value bundleRows = running.get("175").get(int64_t{11});
    // Position 11 of the activity array holds its rows, and rows and cells count from 1. These
    // sets have to follow the loop, since they replace the empty sixth cell in arrays it has just
    // stored.
    bundleRows.get(int64_t{1}).set(int64_t{6}, makeList({"Daily Chest", "stand_1"}));
    bundleRows.get(int64_t{2}).set(int64_t{6}, makeList({"Gold Chest", "stand_2"}));
    // The cell becomes a list of names followed by a list of pictures. The drive finds Starter
    // Gift as the title of the first item, while row 2 keeps its plain text.
    running.get("179")
        .get(int64_t{11})
        .get(int64_t{1})
        .set(int64_t{6}, makeList({makeList({"Starter Gift"}), makeList({"gift_1", "gift_2"})}));
    const Value progress = tableOf(tableOf(store, "3"), "12");
    progress.set("14", makeMap({{"totalRecharge", 6}, {"rewardLine", makeList({})}}));
    // A total of 6 reaches the 6 tier but neither 30 nor 100. rewardLine holds row 1, which leaves
    // row 2 for the drive to claim. The activeLine text is a fixed day, unlike the windows built
    // from kLoginTime, so moving the login day means changing it here, for 306 and in the claim
    // reply.
    progress.set("151", makeMap({{"totalRecharge", 6},
                                 {"rewardLine", makeList({1})},
                                 {"activeLine", makeList({"2025-12-31"})}}));
    progress.set("306", makeMap({{"totalRecharge", 6}, {"activeLine", makeList({"2025-12-31"})}}));
    progress.set("160", makeMap({{"rewardLine", makeList({})}}));
    // Pack 2 starts with one of its two purchases used; pack 1 has no entry, which the drive sees
    // as 0/1.
    progress.set("171", makeMap({{"recordBuy", makeMap({{"2", 1}})}}));
    progress.set("175", makeMap({{"recordBuy", makeTable()}}));
    progress.set("179", makeMap({{"recordBuy", makeMap({{"1", 1}})}}));
    progress.set("305", makeMap({{"rewardLine", makeList({})}}));
}

void addOffersReplies(const Value& actions) {
    Value claims = actions.get("activity/getReward");
    // Replies already registered are kept, and a list is made when there is none. The assignment
    // inside the call lets claims and the stored entry be the same list, so the appends below
    // reach actions.
    if (!claims.isTable()) actions.set("activity/getReward", claims = makeList({}));
    // An accepted claim names an activity and a row, and returns the progress as it stands after
    // the claim together with that row's reward. For row 2 of 151 this is a rewardLine of 1 and 2
    // with 100 of 10002 and one 969, as in the login rows.
    for (const Value& c : {
             claimReply(14, 1, makeMap({{"totalRecharge", 6}, {"rewardLine", makeList({1})}}),
                        makeMap({{"10002", 300}, {"969", 2}})),
             claimReply(151, 2,
                        makeMap({{"totalRecharge", 6},
                                 {"rewardLine", makeList({1, 2})},
                                 {"activeLine", makeList({"2025-12-31"})}}),
                        makeMap({{"10002", 100}, {"969", 1}})),
             when(makeMap({{"type", 151}, {"idx", 7}}), refused("The chest is not reached yet")),
             claimReply(160, 1, makeMap({{"rewardLine", makeList({1})}}),
                        makeMap({{"10002", 200}, {"10001", 20000}})),
             claimReply(171, 1, makeMap({{"recordBuy", makeMap({{"1", 1}, {"2", 1}})}}),
                        makeMap({{"10001", 5000}})),
             claimReply(305, 1, makeMap({{"rewardLine", makeList({1})}}),
                        makeMap({{"10002", 500}})),
         })
        claims.asTable().append(c);

    Value recharges = actions.get("recharge/recharge");
    // An absent entry, an empty list or a lone reply map has no table at position 1 and is
    // replaced by a new list, not wrapped in one.
    if (!recharges.isTable() || !recharges.get(int64_t{1}).isTable())
        actions.set("recharge/recharge", recharges = makeList({}));
    // The counts are those after the purchase: pack 2 goes from 1 to 2, and pack 1 already stands
    // at 1 because the drive claims the free pack first.
    Value pack = ok(
        makeMap({{"orderId", "demo-order-171-2"},
                 {"autoStore",
                  progressMerge(171, makeMap({{"recordBuy", makeMap({{"1", 1}, {"2", 2}})}}))}}));
    // Limits the reply to pack 2 of 171, so a purchase of another pack or product does not match
    // it.
    pack.set("when", makeMap({{"productParam", makeMap({{"activityType", 171}, {"innerId", 2}})}}));
    // The reward travels in the push, not in the reply's own data, and has to agree with row 2 of
    // the gift packs: product 8, 120 of 10002 and one 969.
    pack.set(
        "push",
        makeMap(
            {{"code", 0},
             {"data", makeMap({{"functionType", 13},
                               {"productId", 8},
                               {"activity",
                                makeMap({{"activityType", 171},
                                         {"reward", makeMap({{"10002", 120}, {"969", 1}})}})}})}}));
    // insertAt counts from 0 while get above counts from 1. The front place puts this conditional
    // reply ahead of a general one already in the list.
    recharges.asTable().insertAt(0, pack);
}

Value offersDrive() {
    Value steps = makeList({makeMap({{"wait", "city.view"}})});
    // Copies the steps of another list onto the end one by one. awardsClosedSteps returns a list
    // of its own, and appending that list as a single element would nest it.
    auto add = [&](const Value& more) {
        more.asTable().forEachIndex([&](int64_t, const Value& s) { steps.asTable().append(s); });
    };
    add(makeList({
        // The welfare hub on the first recharge: claimed at once.
        makeMap({{"open", kHub}, {"args", makeList({2, 14})}}),
        makeMap({{"wait", at(kHub, "activity.activity14/btn_ok")}}),
        makeMap(
            {{"expect", at(kHub, "activity.activity14/btn_ok/lab_btn_name")}, {"text", "Claim"}}),
        makeMap({{"tap", at(kHub, "activity.activity14/btn_ok")}}),
    }));
    // These shared steps stand between a claim and the next check, and likewise after the chest
    // preview and the purchase, so a claim added to the drive should be followed by them as well.
    add(awardsClosedSteps());
    add(makeList({
        makeMap(
            {{"expect", at(kHub, "activity.activity14/btn_ok/lab_btn_name")}, {"text", "Claimed"}}),
        makeMap({{"tap", at(kHub, "btn_end")}}),
        makeMap({{"expect", kHub}, {"visible", false}}),
        // The tiered first recharge: day 2 of tier 1 opened yesterday.
        makeMap({{"open", k151}, {"args", makeList({151})}}),
        makeMap({{"wait", at(k151, "day_2/btn_get")}}),
        makeMap({{"expect", at(k151, "day_1/img_get")}}),
        makeMap({{"expect", at(k151, "day_3/btn_get")}}),
        makeMap({{"tap", at(k151, "day_2/btn_get")}}),
    }));
    add(awardsClosedSteps());
    // Day 2 shows as claimed because the reply's rewardLine holds 1 and 2. The second tag then
    // leads to a btn_go, as the total of 6 is short of 30.
    add(makeList({
        makeMap({{"expect", at(k151, "day_2/img_get")}}),
        makeMap({{"tap", at(k151, "btn_tag_2")}}),
        makeMap({{"wait", at(k151, "day_1/btn_go")}}),
        // The chest is short of its threshold: a tap previews it.
        makeMap({{"tap", at(k151, "btn_tag_3")}}),
        makeMap({{"wait", at(k151, "node_box_spine")}}),
        makeMap({{"tap", at(k151, "node_box_spine")}}),
    }));
    add(awardsClosedSteps());
    add(makeList({
        makeMap({{"tap", at(k151, "btn_close")}}),
        makeMap({{"expect", k151}, {"visible", false}}),
        // The one-time gift: claimed, it closes.
        makeMap({{"open", k160}, {"args", makeList({160})}}),
        makeMap({{"wait", at(k160, "btn_ok")}}),
        makeMap({{"tap", at(k160, "btn_ok")}}),
    }));
    add(awardsClosedSteps());
    add(makeList({
        makeMap({{"expect", k160}, {"visible", false}}),
        // The gift packs: the free pack claimed, then pack 2 bought to its limit.
        makeMap({{"open", k171}, {"args", makeList({171})}}),
        makeMap({{"wait", at(k171, "btn_buy")}}),
        makeMap({{"expect", at(k171, "lab_times")}, {"text", "Purchases: 0/1"}}),
        makeMap({{"tap", at(k171, "btn_buy")}}),
    }));
    add(awardsClosedSteps());
    // The free pack turns bought through the count of 1 in its claim reply. The purchase of pack
    // 2, unlike the free claim, passes through a message box that has to be confirmed.
    add(makeList({
        makeMap({{"wait", at(k171, "img_bought")}}),
        makeMap({{"tap", at(k171, "btn_tag_2")}}),
        makeMap({{"wait", at(k171, "btn_buy")}}),
        makeMap({{"expect", at(k171, "lab_times")}, {"text", "Purchases: 1/2"}}),
        makeMap({{"tap", at(k171, "btn_buy")}}),
        makeMap({{"wait", "common.message_box/btn_confirm"}}),
        makeMap({{"tap", "common.message_box/btn_confirm"}}),
    }));
    add(awardsClosedSteps());
    // The purchase reply's count of 2 meets the limit. 175 and 179 are then opened to check their
    // texts and closed without a claim or a purchase, so neither has a reply of its own above.
    add(makeList({
        makeMap({{"wait", at(k171, "img_bought")}}),
        makeMap({{"expect", at(k171, "lab_times")}, {"text", "Purchases: 2/2"}}),
        makeMap({{"tap", at(k171, "btn_close")}}),
        makeMap({{"expect", k171}, {"visible", false}}),
        makeMap({{"open", k175}, {"args", makeList({175})}}),
        makeMap({{"wait", at(k175, "panel_1/btn_buy")}}),
        makeMap({{"expect", at(k175, "panel_2/btn_buy/lab_state")}, {"text", "0.99"}}),
        makeMap({{"tap", at(k175, "btn_close")}}),
        makeMap({{"expect", k175}, {"visible", false}}),
        makeMap({{"open", k179}, {"args", makeList({179})}}),
        makeMap({{"wait", at(k179, "panel_item_2/btn_buy")}}),
        makeMap({{"expect", at(k179, "panel_item_1/img_bought")}, {"visible", false}}),
        makeMap({{"expect", at(k179, "panel_item_1/lab_item_title")}, {"text", "Starter Gift"}}),
        makeMap({{"tap", at(k179, "btn_close")}}),
        makeMap({{"expect", k179}, {"visible", false}}),
        // The customer-service page: its reward claimed once.
        makeMap({{"open", k305}, {"args", makeList({305})}}),
        makeMap({{"wait", at(k305, "btn_receive")}}),
        makeMap({{"tap", at(k305, "btn_receive")}}),
    }));
    add(awardsClosedSteps());
    // The received mark rests on the claim reply, whose rewardLine holds row 1 where the login
    // data had an empty list.
    add(makeList({
        makeMap({{"expect", at(k305, "img_received")}}),
        makeMap({{"tap", at(k305, "btn_close")}}),
        makeMap({{"expect", k305}, {"visible", false}}),
    }));
    return steps;
}

}  // namespace demo
