/*
 * Drives one ServerExInfo through a fixed series of server updates and deletions, checking the
 * formatted activity list and its refresh flag as it goes. The steps build on one another, so
 * their order matters. The flag is lowered by hand before each later change, so that a raised flag
 * can come only from the call just made.
 */
#include "models/server_ex_info.h"

#include <gtest/gtest.h>

#include "model_json.h"

namespace {

using test::json;

TEST(ServerExInfo, RunningActivitiesAreKeptFormatted) {
    ServerExInfo info;
    EXPECT_FALSE(info.getActivityRefresh());
    info.setActivityRefresh(true);  // no list yet: nothing to flag
    EXPECT_FALSE(info.getActivityRefresh());
    info.syncUpdate(json(R"({"11": {"1": [100, 200]}})"));
    EXPECT_FALSE(info.getActivityRefresh());

    // Entries arrive as positional lists and are kept under names. The tenth value, "x", has no
    // place in the expected record, and the cost text "1,2" becomes the list [1, 2].
    info.syncUpdate(json(R"({"8": {
        "501": [501, 9, 1, "t1", 2, 0, 100, 200, 150, "x", {"1": {"id": 1, "cost": "1,2"}}],
        "502": [502, 9, 2, "t2"]}})"));
    EXPECT_TRUE(info.getActivityRefresh());
    EXPECT_VALUE(info.activityList().get(501),
                 R"({"id": 501, "uniqid": 9, "order": 1, "title": "t1", "timeType": 2,
                     "beforeTime": 0, "beginTime": 100, "endTime": 200, "clientShowTime": 150,
                     "itemDatas": {"1": {"id": 1, "cost": [1, 2]}}})");
    info.setActivityRefresh(false);
    EXPECT_FALSE(info.getActivityRefresh());

    // An update replaces the activity's entry; the record merges at depth 2.
    info.syncUpdate(json(R"({"8": {"502": [502, 9, 3]}})"));
    EXPECT_VALUE(info.activityList().get(502), R"({"id": 502, "uniqid": 9, "order": 3})");
    // The raw record still holds 501, though this update named only 502.
    EXPECT_TRUE(info.record(ServerExRecord::activityListModule).get(501).isTable());
    EXPECT_TRUE(info.getActivityRefresh());

    info.setActivityRefresh(false);
    info.syncDel(json(R"({"8": {"501": 1}})"));
    EXPECT_TRUE(info.activityList().get(501).isNil());
    EXPECT_TRUE(info.activityList().get(502).isTable());
    EXPECT_TRUE(info.getActivityRefresh());

    // The whole record goes with its formatted activities.
    info.setActivityRefresh(false);
    info.syncDel(json(R"({"8": 1})"));
    EXPECT_TRUE(info.record(ServerExRecord::activityListModule).isNil());
    EXPECT_VALUE(info.activityList(), "{}");
    EXPECT_TRUE(info.getActivityRefresh());
}

}  // namespace
