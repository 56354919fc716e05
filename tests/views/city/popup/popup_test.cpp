/*
 * Checks the popups that greet the player in the city, first the rules for order, dates and levels
 * on small tables, then the whole queue on the view stack. A queue case writes the popup rows and
 * the activity or event state to the store before the city opens, because opening the city starts
 * the queue. After that the case moves time on with advance and finds the queue and its popups by
 * view name, so a null lookup means the view is gone. A flag in gvars decides whether the queue
 * opens at all, and it is shared by all cases.
 */
#include "views/city/popup/popup_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/lib.h"
#include "base/json.h"
#include "def/app_def.h"
#include "engine/ui/image_view.h"
#include "settings/build_settings.h"
#include "utils/message.h"
#include "views/city/city_fixture.h"
#include "views/city/popup/popup_ad.h"
#include "views/city/popup/popup_rules.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Turns literal JSON into a store value. Bad JSON marks the test as failed and yields an empty
// table, so the caller can go on without a crash.
Value rows(const char* json) {
    auto decoded = jsonDecode(json);
    EXPECT_TRUE(decoded) << json;
    return decoded ? *decoded : makeTable();
}

// The device zone for the life of the object.
class ScopedZone {
public:
    // The old value is copied before setenv, which may invalidate the pointer from getenv. tzset
    // makes the C library take up the new zone.
    explicit ScopedZone(const char* zone) {
        if (const char* previous = std::getenv("TZ")) saved_ = previous;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // A TZ that was not set before is removed again, since an empty string would be a different
    // setting from none.
    ~ScopedZone() {
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    std::optional<std::string> saved_;
};

TEST(PopupRules, RowsWithAPriorityComeFirstThenTheRestByIdWhateverTheMix) {
    struct Case {
        const char* name;
        const char* table;
        std::vector<int64_t> order;
    };
    // In the mixed table 3 and 5 share priority 1 and go by id, 2 follows with priority 3, and
    // then come 1 and 4. The text "x" counts as no priority, so row 4 is sorted by id behind the
    // others.
    const Case cases[] = {
        {"priorities 2 and 1 on ids 5 and 9",
         R"({"5": {"priority": 2}, "9": {"priority": 1}})",
         {9, 5}},
        {"rows without a priority after every row with one",
         R"({"1": {}, "2": {"priority": 3}, "3": {"priority": 1}, "4": {"priority": "x"},
             "5": {"priority": 1}})",
         {3, 5, 2, 1, 4}},
        {"keys that are not ids are left out", R"({"a": {"priority": 1}, "7": {}})", {7}},
        {"no table", "null", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(popup::order(rows(c.table)), c.order);
    }
}

// The window runs from the device's midnight that starts startTime to the one that starts
// endTime, that moment included, in the device zone whatever the server's.
TEST(PopupRules, TheDateWindowIsTheDeviceZonesMidnightsOfItsTwoDates) {
    // Dates are written as one number, year, month and day: 20260301 is 1 March 2026.
    const Value row = rows(R"({"startTime": 20260301, "endTime": 20260331})");
    struct Zone {
        const char* tz;
        double offset;  // seconds east of UTC
    };
    for (const Zone& z : {Zone{"UTC", 0}, Zone{"Asia/Tokyo", 9 * 3600}}) {
        SCOPED_TRACE(z.tz);
        ScopedZone zone(z.tz);
        // Midnight comes earlier in a zone east of UTC, so the offset is subtracted: for Tokyo
        // 1772323200 - 32400 = 1772290800.
        const double start = 1772323200 - z.offset;  // 2026-03-01 00:00 on the device
        const double end = 1774915200 - z.offset;    // 2026-03-31 00:00 on the device
        EXPECT_FALSE(popup::inDateWindow(row, start - 1));
        EXPECT_TRUE(popup::inDateWindow(row, start));
        // The window closes as 31 March begins, so that day is not part of it apart from its very
        // first second.
        EXPECT_TRUE(popup::inDateWindow(row, end));
        EXPECT_FALSE(popup::inDateWindow(row, end + 1));
    }
    // A missing end, a start of only seven digits and a text each switch the window off, and the
    // row then shows at any time. The moment 0 lies long before both dates, so true cannot come
    // from the dates themselves.
    for (const char* loose : {R"({"startTime": 20260301})", R"({"startTime": 2026031,
                              "endTime": 20260331})",
                              R"({"startTime": "soon", "endTime": 20260331})"}) {
        SCOPED_TRACE(loose);
        EXPECT_TRUE(popup::inDateWindow(rows(loose), 0));
    }
}

TEST(PopupRules, ALevelLimitHidesTheRowBelowItUnlessItIsNoNumber) {
    struct Case {
        const char* row;
        int64_t level;
        bool shown;
    };
    // The limit itself is enough: 10 passes at level 10 and 9 does not. A missing or non-numeric
    // limit lets every level through.
    const Case cases[] = {
        {R"({"limitLv": 10})", 9, false},
        {R"({"limitLv": 10})", 10, true},
        {R"({})", 1, true},
        {R"({"limitLv": "ten"})", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " at " + std::to_string(c.level));
        EXPECT_EQ(popup::levelAllows(rows(c.row), c.level), c.shown);
    }
}

// Helpers that write popup rows, activities, events and claimed rewards into the store in the form
// the server sends, and that find the queue and its picture on the stack.
class PopupQueue : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        // Clears the mark that the queue has already been shown in this run; left over from an
        // earlier case it would keep the queue from opening.
        gvars.set("popupViewShowed", Value());
    }
    // Replaces the popup table in the shared store. It has to happen before openCity.
    void setRows(const char* json) { tsv::store().get("data").set("popup", rows(json)); }
    // A running activity: its raw array with the item rows in slot 11 and, when given, the
    // tenth slot.
    void runActivity(int64_t id, const Value& itemRows, const Value& tenth = Value()) {
        // Slots count from 1, so tenth is the second last member and itemRows the eleventh. A nil
        // tenth still takes its place, which keeps the item rows in slot 11.
        Value raw = makeList({id, 1, 1, "title", 1, 0, 0, 0, 0, tenth, itemRows});
        merge(
            makeMap({{"autoStore",
                      makeMap({{"4", makeMap({{"8", makeMap({{std::to_string(id), raw}})}})}})}}));
    }
    void serverEvent(int64_t entry, const Value& event) {
        merge(makeMap(
            {{"autoStore",
              makeMap({{"4", makeMap({{"11", makeMap({{std::to_string(entry), event}})}})}})}}));
    }
    // Records the reward lines already taken from an activity, given as line numbers.
    void claimed(int64_t activity, const Value& lines) {
        setRecord(ModulesRecord::activityModule,
                  makeMap({{std::to_string(activity), makeMap({{"rewardLine", lines}})}}));
    }
    // Null when the view is not on the stack, which is how the cases test that the queue has
    // closed.
    PopUpM* queue() const {
        return dynamic_cast<PopUpM*>(ui_->getStackViewByName("city.popup.popup"));
    }
    PopUpAD* picture() const {
        return dynamic_cast<PopUpAD*>(ui_->getStackViewByName("city.popup.popup_ad"));
    }
    void tapPicture() {
        PopUpAD* ad = picture();
        ASSERT_TRUE(ad);
        engine::touch::tap(engine::touch::centreOf(*ad->picture()));
    }
};

// Feature conditions: each feature popup shows only while its activity or event asks for it.
TEST_F(PopupQueue, EachFeatureHoldsOnlyWhileItsActivityOrEventAsksForIt) {
    // High enough for the level gate of feature 43, so that up to the change to level 30 below
    // only activities and events decide.
    setPlayer({{"level", 35}});
    for (int64_t id : {152, 153, 171, 179, 181}) {
        // Maps each activity to its feature: 152 to 5, 153 to 6, 171 to 7, 179 to 11 and 181 to
        // 12. The check comes before the activity is stored, so every feature is seen hidden first
        // and shown later.
        EXPECT_FALSE(popup::featureShown(id == 152   ? 5
                                         : id == 153 ? 6
                                         : id == 171 ? 7
                                         : id == 179 ? 11
                                                     : 12));
        runActivity(id, makeList({makeList({1, 2})}));
    }
    for (int64_t f : {5, 6, 7, 11, 12}) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(popup::featureShown(f));
    }

    // More item rows than claimed lines.
    runActivity(151, makeList({makeList({1, 2}), makeList({2, 3})}));
    runActivity(306, makeList({makeList({1, 2})}));
    // Activity 151 has two item rows and one claimed line, so feature 1 still has something to
    // offer. Activity 306 has one row, and once that is claimed feature 17 has nothing left.
    claimed(151, makeList({1}));
    EXPECT_TRUE(popup::featureShown(1));
    claimed(306, makeList({1}));
    EXPECT_FALSE(popup::featureShown(17));

    // The first reward line of 160 not claimed yet.
    runActivity(160, makeList({makeList({1, 2})}));
    EXPECT_TRUE(popup::featureShown(4));
    claimed(160, makeList({1}));
    EXPECT_FALSE(popup::featureShown(4));

    // The flag of the first item row's second member.
    const std::pair<int64_t, int64_t> flagged[] = {{8, 168},  {9, 169},  {10, 170},
                                                   {14, 178}, {15, 187}, {16, 301}};
    for (const auto& [f, activity] : flagged) {
        SCOPED_TRACE(f);
        // The item row is a line number and a pair, and the last number of the pair is the flag.
        // The same activity is stored twice with 0 and then 1, so nothing but the flag can change
        // the answer.
        runActivity(activity, makeList({makeList({1, makeList({5, 0})})}));
        EXPECT_FALSE(popup::featureShown(f));
        runActivity(activity, makeList({makeList({1, makeList({5, 1})})}));
        EXPECT_TRUE(popup::featureShown(f));
    }

    // The raw record's tenth member: a third value in its first entry.
    for (int64_t f : {200, 400}) {
        SCOPED_TRACE(f);
        // These two features carry the number of their activity. Two values in the first entry are
        // not enough; the third one is what shows the popup.
        runActivity(f, makeList({makeList({1, 2})}), makeList({makeList({1, 2})}));
        EXPECT_FALSE(popup::featureShown(f));
        runActivity(f, makeList({makeList({1, 2})}), makeList({makeList({1, 2, 3})}));
        EXPECT_TRUE(popup::featureShown(f));
    }

    // The server events: the peak season, the weather arena (with features 41 and 43), the
    // guild boss.
    EXPECT_FALSE(popup::featureShown(2));
    serverEvent(4, makeMap({{"status", 4}}));
    EXPECT_FALSE(popup::featureShown(2));
    // Status 1 is the running state; the 4 tried before it leaves the feature hidden.
    serverEvent(4, makeMap({{"status", 1}}));
    EXPECT_TRUE(popup::featureShown(2));
    // isStop overrules a running status.
    serverEvent(2, makeMap({{"status", 1}, {"isStop", 1}}));
    EXPECT_FALSE(popup::featureShown(3));
    // Running, not stopped and with 60 seconds left on the server's clock: all three hold, and
    // level 35 passes the gate.
    serverEvent(2,
                makeMap({{"status", 1}, {"isStop", 0}, {"endTimer", test::kCityServerTime + 60}}));
    EXPECT_TRUE(popup::featureShown(3));
    setPlayer({{"level", 30}});  // feature 43 opens at 33
    EXPECT_FALSE(popup::featureShown(3));
    serverEvent(11, makeMap({{"status", 2}}));
    EXPECT_FALSE(popup::featureShown(13));
    // Still marked as running, but its end passed a second ago, so the time wins over the status.
    serverEvent(11, makeMap({{"status", 1}, {"endTimer", test::kCityServerTime - 1}}));
    EXPECT_FALSE(popup::featureShown(13));
    // An endTimer of 0 stands for no end and is not read as a time long past. The player is at
    // level 30 here, so the gate at 33 does not apply to this feature.
    serverEvent(11, makeMap({{"status", 1}, {"endTimer", 0}}));
    EXPECT_TRUE(popup::featureShown(13));

    // An id that no rule covers is neither shown nor opening.
    EXPECT_FALSE(popup::featureShown(99));
    EXPECT_FALSE(popup::featureOpening(99));
}

// Pictures in order, the dim background once, the picture's first 0.4 s ignored, then the end.
TEST_F(PopupQueue, PicturesComeInOrderOverOneDimAndIgnoreTapsInTheirFirstMoment) {
    // Only rows 5 and 9 may appear, 9 first by its priority. Row 11 asks for level 31 from a
    // player of level 30, the window of row 12 ended in January 2025, and row 13 has a typeId that
    // brings no picture.
    setRows(R"({"5": {"priority": 2, "typeId": 1, "funcId": "ad_1"},
                "9": {"priority": 1, "typeId": 1, "funcId": "ad_2"},
                "11": {"typeId": 1, "funcId": "ad_3", "limitLv": 31},
                "12": {"typeId": 1, "funcId": "ad_4", "startTime": 20250101, "endTime": 20250131},
                "13": {"typeId": 3, "funcId": 1}})");
    startServer();
    openCity();
    ASSERT_TRUE(queue());
    EXPECT_TRUE(queue()->dimmed());
    std::vector<std::string> shown;
    // Each turn handles one picture, and the loop ends when no further one is on the stack.
    while (PopUpAD* ad = picture()) {
        shown.push_back(ad->picture()->getPictureName());
        tapPicture();  // within 0.4 s: ignored
        advance(0.1);
        // The same pointer means that the early tap neither closed the picture nor moved on to the
        // next.
        ASSERT_EQ(picture(), ad);
        // Brings the picture's age to 0.5 seconds, past the 0.4 in which taps are ignored.
        advance(0.4);
        tapPicture();
        advance(0.1);
    }
    // The file name is built from funcId, with a folder in front and the extension behind it.
    EXPECT_THAT(shown, ElementsAre("popup_yq/ad_2.astc", "popup_yq/ad_1.astc"));
    advance(0.2);
    EXPECT_FALSE(queue());
    EXPECT_TRUE(ui_->uiStack().empty());
}

// A feature popup that is not built is skipped; one that leaves without a message counts as
// "next"; a go action ends the queue, and its continuation runs once the queue is gone.
TEST_F(PopupQueue, MissingAndSilentPopupsAdvanceAndAGoActionEndsTheQueueFirst) {
    setRows(R"({"1": {"priority": 1, "typeId": 2, "funcId": 13},
                "2": {"priority": 2, "typeId": 2, "funcId": 5},
                "3": {"priority": 3, "typeId": 2, "funcId": 6},
                "4": {"priority": 4, "typeId": 1, "funcId": "ad_1"}})");
    // Makes the condition of feature 13 true, so the row is passed over because its view cannot be
    // built and not because its feature is hidden.
    serverEvent(11, makeMap({{"status", 1}}));
    runActivity(152, makeList({makeList({1, 2})}));
    runActivity(153, makeList({makeList({1, 2})}));
    test::StubViews stubs({"activity.activity_limit_draw_popup"});
    const test::MissingViews missing({"city.guild.guild_fb.guild_fb_popup"});
    startServer();
    openCity();
    advance(0.1);
    // The guild boss popup is not built: the draw popup of 152 comes first.
    EXPECT_THAT(stubs.openedLines(), ElementsAre("activity.activity_limit_draw_popup 0"));
    // Closes the popup without posting any message, which is the silent exit the queue must notice
    // by itself.
    ui_->getStackTopView()->onClose();
    advance(0.1);
    // The number after the view name is the argument of the opening: 0 for feature 5 and 1 for
    // feature 6.
    EXPECT_THAT(stubs.openedLines(), ElementsAre("activity.activity_limit_draw_popup 0",
                                                 "activity.activity_limit_draw_popup 1"));
    std::vector<std::string> order;
    ViewBase* second = ui_->getStackTopView();
    // The popup closes first and the message follows at once, before time moves on. The queue must
    // take the message as its end and not treat the closing as a step to the next row.
    second->onClose();
    message::postMessage(
        "msgOnClosePopUp", Value::function([&](Args) {
            // Looks for the queue at the moment of the call, which is the only way to tell whether
            // it closed before or after the continuation.
            order.push_back(queue() ? "continuation, queue open" : "continuation, queue gone");
        }));
    advance(0.2);
    EXPECT_THAT(order, ElementsAre("continuation, queue gone"));
    // The fourth row was still waiting and must not come up after a go action.
    EXPECT_FALSE(picture());
    EXPECT_TRUE(ui_->uiStack().empty());
}

TEST_F(PopupQueue, TheWeatherPopupOpensOnItsReplyAndARefusalEndsTheQueueBeforeTheErrorPanel) {
    setPlayer({{"level", 35}});
    // No isStop and no endTimer are given, and the missing fields do not hold the popup back.
    serverEvent(2, makeMap({{"status", 1}}));
    setRows(R"({"1": {"priority": 1, "typeId": 2, "funcId": 3},
                "2": {"priority": 2, "typeId": 1, "funcId": "ad_1"}})");
    test::StubViews stubs({"city.pvp.pvp_fyyw_activity"});
    // The replies are used in turn: the first run gets the season data, the second is refused with
    // code 7.
    startServer(makeMap({{"pvpWeather/getConfig",
                          makeList({makeMap({{"code", 0}, {"data", makeMap({{"season", 3}})}}),
                                    makeMap({{"code", 7}, {"message", "closed"}})})}}));
    openCity();
    // This popup opens only after its request is answered, so the case waits for the reply before
    // it looks for the view.
    ASSERT_TRUE(settle());
    advance(0.1);
    ASSERT_EQ(stubs.opened().size(), 1u);
    // The data of the reply is handed to the popup as its first argument, with true as the second.
    EXPECT_EQ(jsonEncode(stubs.opened()[0].args[0]), R"({"season":3})");
    EXPECT_EQ(stubs.opened()[0].args[1], Value(true));
    ui_->closeAllStackUI();
    advance(0.2);

    // A second run: the refusal closes the queue, then the standard panel shows.
    gvars = makeTable();
    ui_->closeUIRoot();
    openCity();
    ASSERT_TRUE(settle());
    advance(0.2);
    EXPECT_FALSE(queue());
    // The refusal ends the whole queue, so the picture in the second row does not come up either.
    EXPECT_FALSE(picture());
    EXPECT_FALSE(ui_->lastPanelText().empty());
    EXPECT_THAT(received(), ElementsAre("pvpWeather/getConfig", "pvpWeather/getConfig"));
}

// A battle puts the city and its stack aside; the queue comes back with its popup and goes on.
TEST_F(PopupQueue, ARebuildAfterABattleKeepsThePlaceInTheQueue) {
    setRows(R"({"1": {"priority": 1, "typeId": 2, "funcId": 5},
                "2": {"priority": 2, "typeId": 2, "funcId": 6}})");
    runActivity(152, makeList({makeList({1, 2})}));
    runActivity(153, makeList({makeList({1, 2})}));
    test::StubViews stubs({"activity.activity_limit_draw_popup"});
    startServer();
    openCity();
    advance(0.1);
    ASSERT_THAT(stubs.openedLines(), ElementsAre("activity.activity_limit_draw_popup 0"));
    // Closing the root and switching views stands for the way into a battle and back, with the
    // queue and its open popup on the stack at the time.
    ui_->closeUIRoot();
    ui_->switchUI("battle.view");
    ui_->closeUIRoot();
    ui_->switchUI("city.view");
    advance(0.2);
    ASSERT_TRUE(queue());
    // Still 1, so the rebuilt queue waits on the first popup and has neither started over nor
    // moved ahead.
    ASSERT_EQ(queue()->index(), 1u);
    ASSERT_EQ(ui_->getStackTopView()->getViewName(), "activity.activity_limit_draw_popup");
    // The popup both reports "next" and closes. Together that may count as one step only, or the
    // queue would run past the second row.
    message::postMessage("msgOnNextPopUp");
    ui_->getStackTopView()->onClose();
    advance(0.1);
    // The rebuilt popup adds no line of its own: the list holds the first opening and the step to
    // the second popup.
    EXPECT_THAT(stubs.openedLines(), ElementsAre("activity.activity_limit_draw_popup 0",
                                                 "activity.activity_limit_draw_popup 1"));
    EXPECT_EQ(queue()->index(), 2u);
}

TEST_F(PopupQueue, TheQueueOpensOncePerRunAndAgainAfterAReload) {
    setRows(R"({})");
    startServer();
    // Collects the names of the views that report being opened. An empty queue closes on its first
    // step and would be missed by a later look at the stack.
    struct Watch {
        std::vector<std::string> seen;
    } watch;
    // The name is the second argument; the size and type are checked before it is read.
    message::regMessage("MsgViewOpen", &watch, [](Watch& w, std::string_view, Args args) {
        if (args.size() > 1 && args[1].isString()) w.seen.emplace_back(args[1].asString());
    });
    openCity();
    advance(0.1);
    EXPECT_FALSE(queue());  // an empty table: closed on its first step
    ui_->closeUIRoot();
    // Same run, gvars untouched: this opening of the city must not bring the queue back.
    openCity();
    advance(0.1);
    gvars = makeTable();  // what a reload leaves
    ui_->closeUIRoot();
    openCity();
    advance(0.1);
    // The handler holds the address of a local, so it has to be removed before the case returns.
    message::unRegMessage("MsgViewOpen", &watch);
    // Three openings of the city give two queues, one for the first run and one after the reset of
    // gvars.
    EXPECT_THAT(watch.seen, ElementsAre("city.popup.popup", "city.popup.popup"));
}

#ifdef GAME_DEVELOPER_BUILD
TEST_F(PopupQueue, AnEditorBuildAskedNotToShowPopupsSkipsTheQueue) {
    setRows(R"({})");
    startServer();
    // The build setting is global, so its old value is kept and put back at the end for the cases
    // that follow.
    const bool oldEditor = gBuildSettings.EDITOR_ENABLE;
    gBuildSettings.EDITOR_ENABLE = true;
    app::NOT_SHOW_POPUP_PANEL = true;
    openCity();
    advance(0.1);
    EXPECT_FALSE(queue());
    // Skipping must leave the mark unset, since a set mark would mean that the queue had had its
    // turn.
    EXPECT_FALSE(gvars.get("popupViewShowed").truthy()) << "a later run may still show it";
    app::NOT_SHOW_POPUP_PANEL = false;
    gBuildSettings.EDITOR_ENABLE = oldEditor;
}
#endif

}  // namespace
