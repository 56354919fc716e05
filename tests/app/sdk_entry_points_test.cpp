/*
 * Calls the native entry points by name with JSON text and checks what each one lets through. One
 * opens a view through sdkUiRoutes(), where the fixture puts a recorder in place of a view stack;
 * one runs a member of the uieasy table; one merges a record into app::SDK_INFOS. The routes, the
 * table and the infos are shared across the process, so the fixture resets them around the tests.
 * Refused input shows up as a log line and as nothing recorded.
 */
#include "app/sdk_entry_points.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error_hook.h"
#include "base/json.h"
#include "def/app_def.h"
#include "engine/native_bridge.h"
#include "log_capture.h"
#include "uieasy/include.h"

namespace {

class SdkEntryPointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        installSdkEntryPoints();
        sdkUiRoutes().clear();
        // The recorder captures the fixture, so TearDown has to clear the routes before the
        // fixture is destroyed.
        sdkUiRoutes().setStackUI([this](const std::string& name, const Value& options) {
            opened.push_back({name, options});
        });
        app::SDK_INFOS = makeTable();
    }
    void TearDown() override {
        sdkUiRoutes().clear();
        uieasy::table().clear();
    }

    struct Opened {
        std::string name;
        Value options;
    };
    std::vector<Opened> opened;
};

TEST_F(SdkEntryPointsTest, TheNativeSideOpensOnlyAllowedViewsWithTheRestOfItsRecord) {
    struct Case {
        const char* text;
        bool opens;
        Value options;
    };
    // The options are the record without its viewName, so a record holding nothing else gives an
    // empty table. The name must match exactly: "city.gonggao.." is refused. The last rows cover a
    // name that is no string, a missing name, JSON that is no record, cut-off JSON and empty text.
    const Case cases[] = {
        {R"({"viewName":"city.gonggao"})", true, makeTable()},
        {R"({"viewName":"city.gonggao","notices":[1,2],"fromCity":true})", true,
         makeMap({{"notices", makeList({1, 2})}, {"fromCity", true}})},
        {R"({"viewName":"city.cheat_panel"})", false, Value()},
        {R"({"viewName":"login.view","reload":1})", false, Value()},
        {R"({"viewName":"city.gonggao.."})", false, Value()},
        {R"({"viewName":5})", false, Value()},
        {R"({"notices":[]})", false, Value()},
        {R"(["city.gonggao"])", false, Value()},
        {R"("city.gonggao")", false, Value()},
        {"{\"viewName\":", false, Value()},
        {"", false, Value()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        opened.clear();
        test::LogCapture log;
        // True is expected for refused text as well, so a refusal has to be read from the recorder
        // and the log, not from this result.
        EXPECT_TRUE(engine::callNativeEntryPoint("show_panel_for_sdk", c.text));
        ASSERT_EQ(opened.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(opened[0].name, "city.gonggao");
            EXPECT_TRUE(deepEquals(opened[0].options, c.options)) << jsonEncode(opened[0].options);
        } else {
            EXPECT_EQ(log.count(LogLevel::Warn, "[SDK] show_panel_for_sdk"), 1u);
        }
    }
}

TEST_F(SdkEntryPointsTest, AnAllowedViewBeforeTheViewStackExistsIsIgnored) {
    // Removes the recorder that SetUp installed, leaving no handler for an allowed name.
    sdkUiRoutes().clear();
    test::LogCapture log;
    engine::callNativeEntryPoint("show_panel_for_sdk", R"({"viewName":"city.gonggao"})");
    EXPECT_TRUE(log.contains("no view stack yet"));
}

TEST_F(SdkEntryPointsTest, TheNativeSideRunsOnlyAllowedUiKitMembersThatExist) {
    std::vector<Value> calls;
    // Loading comes first, then the recorder replaces the loaded member. The other way round,
    // load() would put the kit's own function back, as the second load further down does on
    // purpose.
    uieasy::load();
    uieasy::table().setFunction("recharge_easy", "postPurchaseInfoToServer",
                                [&](Args args) { calls.push_back(args[0]); });
    // These members are planted so that they do exist; their refusal therefore comes from the list
    // of allowed names and not from a failed lookup.
    std::vector<Value> others;
    for (const char* name : {"reloadGame", "setLocalData", "fmtServerPushStr"})
        uieasy::table().setFunction("test", name, [&](Args args) { others.push_back(args[0]); });

    engine::callNativeEntryPoint("sdk_call_uieasy_func",
                                 R"({"funcName":"postPurchaseInfoToServer","orderId":"A1",)"
                                 R"("verifyParam":"{}"})");
    // funcName is taken out before the call, and verifyParam arrives as the string "{}", not
    // parsed into a table.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(deepEquals(calls[0], makeMap({{"orderId", "A1"}, {"verifyParam", "{}"}})));

    struct Case {
        const char* text;
        const char* logged;
    };
    // The name with a line break is logged as "a?b", so text from the native side cannot start a
    // log line of its own.
    const Case refused[] = {
        {R"({"funcName":"reloadGame"})", "uieasy.reloadGame is not allowed"},
        {R"({"funcName":"setLocalData","key":"KEY","value":1})", "uieasy.setLocalData is not"},
        {R"({"funcName":"fmtServerPushStr","text":"x"})", "uieasy.fmtServerPushStr is not"},
        {R"({"funcName":"playMusic","name":"music/main_scene"})", "uieasy.playMusic is not"},
        {"{\"funcName\":\"a\\nb\"}", "uieasy.a?b is not allowed"},
        {R"({"funcName":7})", "no funcName"},
        {R"({"orderId":"A1"})", "no funcName"},
        {"not json", "the text is no record"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.text);
        test::LogCapture log;
        engine::callNativeEntryPoint("sdk_call_uieasy_func", c.text);
        EXPECT_TRUE(log.contains(c.logged));
    }
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(others.empty());

    // The kit's own member: a report without a record of its receipt sends nothing.
    uieasy::load();
    test::LogCapture log;
    engine::callNativeEntryPoint("sdk_call_uieasy_func",
                                 R"({"funcName":"postPurchaseInfoToServer","orderId":"A1"})");
    // Still 1: the reload replaced the recorder, so this call reached the kit's own member, which
    // logs the missing receipt record.
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(log.contains("verifyParam is no record"));
}

// The merge goes member by member: a keeps 1, b changes from 2 to 3 and c is added with its nested
// record.
TEST_F(SdkEntryPointsTest, InformationFromTheNativeSideReplacesMembersOfTheSameName) {
    app::SDK_INFOS = makeMap({{"a", 1}, {"b", 2}});
    engine::callNativeEntryPoint("sdk_send_msg_app", R"({"b":3,"c":{"d":4}})");
    EXPECT_TRUE(
        deepEquals(app::SDK_INFOS, makeMap({{"a", 1}, {"b", 3}, {"c", makeMap({{"d", 4}})}})));
    // The first two do not parse and "17" parses to a number, not a record; each leaves the three
    // members in place.
    for (const char* bad : {"", "[", "17"}) {
        SCOPED_TRACE(bad);
        engine::callNativeEntryPoint("sdk_send_msg_app", bad);
        EXPECT_EQ(app::SDK_INFOS.asTable().size(), 3u);
    }
}

}  // namespace
