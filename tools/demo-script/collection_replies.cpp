/*
 * Gives the demo account a partly filled collection, answers the requests that change it, and
 * drives the collection screens against both. The login part stores one record; each accepted
 * request answers with only the members of that record it changes, so the client's copy moves on
 * by merging. The page builders feed the record and, for equipment and skins, the replies too,
 * which keeps the two in step. The texts the drive expects are counted from the login record, so a
 * change to the record's ids, stages or level has to be carried into the drive.
 */
#include "collection_replies.h"

#include <string>

#include "reply_helpers.h"

namespace demo {

namespace {

constexpr const char* kMain = "city.collection.collection";
constexpr const char* kCommon = "city.collection.collection_common";
constexpr const char* kGroups = "city.collection.collection_event";
constexpr const char* kDetail = "city.collection.collection_event_detail";
constexpr const char* kUp = "city.collection.collection_event_up";
// The login record and the merged replies both use this key under autoStore's table 3; with
// different keys a reply would leave the login record unchanged.
constexpr const char* kRecord = "73";

std::string at(const char* view, const std::string& node) {
    return std::string(view) + "/" + node;
}

Value equipPage1() {
    return makeList({202, 203});
}
Value skins() {
    return makeList({8011, 8021, 8031, 8041, 8051, 8061, 8012, 8022});
}
// Maps a group id to the stage it has reached, unlike the equipment and skin pages, which are
// plain lists of activated ids.
Value groupsPage1() {
    return makeMap({{"4", 3}});
}

// The page keys are the type and subType of the atlas requests joined by an underscore: type 1
// with subType 1 is 1_1. Type 1 has two ids on each of two pages, which is the 4 in the drive's
// 4/78 and 4/157.
Value record() {
    return makeMap({{"level", 2},
                    {"exp", 150},
                    {"1_1", equipPage1()},
                    {"1_2", makeList({211, 221})},
                    {"3_14", makeList({5001})},
                    {"4_1", skins()},
                    {"5_1", groupsPage1()},
                    {"subTypeReward", makeList({})},
                    {"typeReward", makeList({})}});
}

// The reply merging these members of the collection record, with the reward when given.
Value merged(const Value& members, const Value& reward = Value()) {
    Value reply = okStore(makeMap({{"3", makeMap({{kRecord, members}})}}));
    // The reward goes beside the store inside data, because it is something to show and not part
    // of the record. Without a reward the member is absent.
    if (!reward.isNil()) reply.get("data").set("reward", reward);
    return reply;
}

}  // namespace

void addCollectionLogin(const Value& loginData) {
    tableOf(tableOf(loginData, "autoStore"), "3").set(kRecord, record());
}

void addCollectionReplies(const Value& actions) {
    // The reply carries the page's full list, here 202, 203 and 201, and not just the added id.
    // The copy is what gets extended, so the list from the page builder stays as it was.
    Value equip = equipPage1().deepCopy();
    equip.asTable().append(201);
    Value skin = skins().deepCopy();
    skin.asTable().append(8014);
    // Every reply is a fixed snapshot worked out from the login record, not from earlier
    // activations. exp is therefore the new total, starting from 150: 155 for equipment 201, 190
    // for group 4, 160 for group 3 and 250 for skin 8014. The refusal has no condition, so it has
    // to stay last.
    actions.set(
        "atlas/active",
        makeList({when(makeMap({{"type", 1}, {"subType", 1}, {"itemId", 201}}),
                       merged(makeMap({{"1_1", equip}, {"exp", 155}}), makeMap({{"10001", 1000}}))),
                  when(makeMap({{"type", 5}, {"subType", 1}, {"itemId", 4}}),
                       merged(makeMap({{"5_1", makeMap({{"4", 4}})}, {"exp", 190}}),
                              makeMap({{"602", 50}}))),
                  when(makeMap({{"type", 5}, {"subType", 1}, {"itemId", 3}}),
                       merged(makeMap({{"5_1", makeMap({{"4", 3}, {"3", 1}})}, {"exp", 160}}))),
                  when(makeMap({{"type", 4}, {"subType", 1}, {"itemId", 8014}}),
                       merged(makeMap({{"4_1", skin}, {"exp", 250}}), makeMap({{"10002", 20}}))),
                  refused("this cannot be activated")}));
    actions.set("atlas/getTypeLineReward",
                makeList({when(makeMap({{"type", 4}, {"rewardType", 1}}),
                               merged(makeMap({{"typeReward", makeList({"4_1"})}}),
                                      makeMap({{"10002", 100}}))),
                          refused("the chest is not ready")}));
    // The condition looks at the request alone, not at how full the page is: page 1 is granted
    // while the login record holds two of its ids.
    actions.set("atlas/getSubTypeFullReward",
                makeList({when(makeMap({{"type", 1}, {"subType", 1}}),
                               merged(makeMap({{"subTypeReward", makeList({"1_1"})}}),
                                      makeMap({{"4204", 5}}))),
                          refused("the page is not complete")}));
    actions.set(
        "atlas/levelUp",
        makeList({merged(makeMap({{"level", 3}, {"exp", 10}}), makeMap({{"10002", 140}}))}));
}

// Each expected hidden view confirms that a screen has closed before the next one is used. The
// stage-up depends on the atlas/active reply for type 5, item 4: it turns stage 3 into 4, which
// gives the popup its 4/7.
Value collectionDrive() {
    const std::string equip = at(kMain, "list_type/panel_type_1");
    return makeList({
        makeMap({{"wait", "city.view/btn_collection_1"}}),
        makeMap({{"scrollTo", "city.view/btn_collection_1"}}),
        makeMap({{"tap", "city.view/btn_collection_1"}}),
        makeMap({{"wait", equip}}),
        makeMap({{"expect", equip + "/node_box/box_chest1/lab_num"}, {"text", "4/78"}}),
        makeMap({{"expect", equip + "/node_box/box_chest2/lab_num"}, {"text", "4/157"}}),
        makeMap({{"expect", at(kMain, "panel_level/lab_level")}, {"text", "Lv. 2/40"}}),
        makeMap({{"frames", 40}}),
        makeMap({{"tap", equip}}),
        makeMap({{"wait", at(kCommon, "list_page/btn_page_2")}}),
        makeMap({{"expect", at(kCommon, "panel_reward/lab_progress")}, {"text", "2/19"}}),
        makeMap({{"expect", at(kCommon, "panel_center/btn_get")}}),
        makeMap({{"tap", at(kCommon, "list_page/btn_page_2")}}),
        makeMap({{"expect", at(kCommon, "panel_reward/lab_progress")}, {"text", "2/33"}}),
        makeMap({{"tap", at(kCommon, "btn_back")}}),
        makeMap({{"expect", kCommon}, {"visible", false}}),
        makeMap({{"wait", at(kMain, "list_type/panel_type_5")}}),
        makeMap({{"tap", at(kMain, "list_type/panel_type_5")}}),
        makeMap({{"wait", at(kGroups, "pv_group/view_1/group_4")}}),
        makeMap({{"expect", at(kGroups, "panel_reward/lab_progress")}, {"text", "1/17"}}),
        makeMap(
            {{"expect", at(kGroups, "pv_group/view_1/group_4/lab_stage")}, {"text", "Stage 3"}}),
        makeMap({{"tap", at(kGroups, "pv_group/view_1/group_4/lab_name")}}),
        makeMap({{"wait", at(kDetail, "panel_bg/list_info/stage_4")}}),
        makeMap({{"expect", at(kDetail, "panel_bg/panel_group/panel_up")}}),
        makeMap({{"frames", 40}}),
        makeMap({{"tap", at(kDetail, "panel_bg/panel_group/panel_up")}}),
        makeMap({{"wait", at(kUp, "panel_bg/panel_group/lab_stage")}}),
        makeMap({{"expect", at(kUp, "panel_bg/panel_group/lab_stage")}, {"text", "(4/7)"}}),
        makeMap({{"frames", 40}}),
        makeMap({{"tapOutside", kUp}}),
        makeMap({{"expect", kUp}, {"visible", false}}),
        makeMap({{"expect", at(kDetail, "panel_bg/panel_group/panel_up")}, {"visible", false}}),
        makeMap({{"expect", at(kDetail, "panel_bg/list_info/stage_1/node_content/lab_state")},
                 {"text", "Reached"}}),
        makeMap({{"tapOutside", kDetail}}),
        makeMap({{"expect", kDetail}, {"visible", false}}),
        makeMap({{"tap", at(kGroups, "btn_back")}}),
        makeMap({{"expect", kGroups}, {"visible", false}}),
        makeMap({{"wait", at(kMain, "btn_back")}}),
        makeMap({{"tap", at(kMain, "btn_back")}}),
        makeMap({{"expect", kMain}, {"visible", false}}),
    });
}

}  // namespace demo
