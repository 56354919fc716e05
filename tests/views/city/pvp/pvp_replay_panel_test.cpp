// The replay list on the real view stack against the loopback server: the lines newest first and
// two a frame, what a line shows by kind, the newest key recorded once per player with its red
// dot, and the play button's one request and the check of what it brings.

#include "views/city/pvp/pvp_replay_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "log_capture.h"
#include "stub_views.h"
#include "uieasy/common_easy_guide.h"
#include "utils/easy/config.h"
#include "utils/foo/func.h"
#include "utils/foo/time.h"
#include "utils/message.h"
#include "utils_storage/user_data.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::string_view kList = PVPReplayPanel::kViewName;
constexpr int64_t kMe = 500012;  // the city fixture's player
// The number at the end is kMe, so the two have to change together.
constexpr const char* kSeenKey = "PVP_ZQDJ_REPLAY_MAX_ID_500012";
// The warning logged when playback asks for the stubbed preloading screen. Its presence shows that
// a record passed the checks and its absence that the record was refused, so a test that looks for
// it puts a stub in that screen's place.
constexpr const char* kPreloading = "common.preloading is no preloading screen";

Value me() {
    return makeMap({{"playerId", kMe}, {"name", "Me"}, {"avatar", 100001}});
}
Value rival(const Value& rank = Value(3)) {
    return makeMap({{"playerId", 9}, {"name", "Rival"}, {"avatar", 100003}, {"rank", rank}});
}
// The first player is the challenger, and win is counted from the challenger's side: with win 1 a
// line that has me() first shows img_win, while one with me() second shows img_fail.
Value summary(int64_t replayId, const Value& first, const Value& second, const Value& facts) {
    return makeMap({{"replayId", replayId},
                    {"playerData1", first},
                    {"playerData2", second},
                    {"serverData", facts}});
}

// Keys 1, 2 and 10 as in the demo: a won challenge up to rank 3, a lost defence without change
// and a lost defence down to 10; a key that is no number and a line that is no record.
Value rankedData() {
    // The keys are text, and a text comparison would put 2 ahead of 10, so the order 10, 2, 1
    // needs a comparison as numbers. Record x is otherwise complete, which leaves its key as the
    // reason to drop it; 7 has a good key but text where a record belongs.
    return makeMap(
        {{"10", summary(10, me(), rival(),
                        makeMap({{"win", 1}, {"oldRank", 10}, {"newRank", 3}, {"time", 0}}))},
         {"2", summary(2, rival(), me(), makeMap({{"win", 1}, {"oldRank", 10}, {"newRank", 10}}))},
         {"1", summary(1, rival(), me(), makeMap({{"win", 1}, {"oldRank", 8}, {"newRank", 10}}))},
         {"x", summary(5, me(), rival(), makeMap({{"win", 1}}))},
         {"7", "gone"}});
}

// Runs the panel over the city with a loopback server and collects the red dot updates. A test
// calls start() first, then puts the panel up with the replay data and the list's kind: 1 is the
// ranked list, 2 the weather list and 4 the official one.
class PVPReplayPanelTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        userdata::setLocalData(kSeenKey, Value());
        // The fixture itself is the message target, so TearDown() has to take it off again before
        // the object goes away. A post without arguments is kept as nil and still counts as one
        // update.
        message::regMessage("red_dot_update", this,
                            [](PVPReplayPanelTest& t, std::string_view, Args args) {
                                t.redDots_.push_back(args.empty() ? Value() : args[0]);
                            });
    }
    void TearDown() override {
        message::unRegMessage("red_dot_update", this);
        CityFixture::TearDown();
    }
    void start(Value actions = makeTable()) {
        startServer(std::move(actions));
        openCity();
    }
    // Lets time pass after stacking, because the lines are added over several frames. The result
    // is null when another view is on top, for instance after the panel has closed itself.
    PVPReplayPanel* open(const Value& data, int64_t kind, double seconds = 0.8) {
        ui_->stackUI(kList, {data, Value(kind)});
        advance(seconds);
        return dynamic_cast<PVPReplayPanel*>(ui_->getStackTopView());
    }
    // The list node and its type are not checked, so the panel has to be open and built. The
    // vector is a copy: to see lines added later, call this again.
    static std::vector<engine::Widget*> lines(PVPReplayPanel& v) {
        return dynamic_cast<engine::ListView*>(v.getResourceNode("panel_box.list_replay"))
            ->getItems();
    }
    static std::string textOf(engine::Node& line, std::string_view name) {
        auto* t = dynamic_cast<engine::Text*>(nodetool::get(line, name));
        return t ? t->getString() : "<none>";
    }
    static bool shown(engine::Node& line, std::string_view name) {
        engine::Node* n = nodetool::get(line, name);
        return n && n->isVisible();
    }
    size_t sent(std::string_view action) const {
        size_t n = 0;
        for (const std::string& a : received())
            n += a == action;
        return n;
    }

    // The first argument of each update in order of arrival: 3 comes from the ranked list and 4
    // from the weather list.
    std::vector<Value> redDots_;
};

TEST_F(PVPReplayPanelTest, ListsNewestFirstAndRecordsTheNewestKeyOnce) {
    start();
    test::LogCapture log;
    PVPReplayPanel* v = open(rankedData(), 1);
    ASSERT_NE(v, nullptr);
    std::vector<int> tags;
    for (engine::Widget* line : lines(*v))
        tags.push_back(line->getTag());
    EXPECT_THAT(tags, ElementsAre(10, 2, 1));
    EXPECT_TRUE(log.contains("key x is no whole number"));
    EXPECT_TRUE(log.contains("line 7 is no record"));
    EXPECT_EQ(userdata::getLocalData(kSeenKey), Value(10));
    EXPECT_THAT(redDots_, ElementsAre(Value(3)));

    // A second opening without a newer line stores and posts nothing.
    v->onClose();
    advance(0.2);
    ASSERT_NE(open(rankedData(), 1), nullptr);
    EXPECT_THAT(redDots_, ElementsAre(Value(3)));
    ui_->getStackTopView()->onClose();
    advance(0.2);

    // Another player's stored key, and a stored key that is no number, count for nothing here.
    userdata::setLocalData("PVP_ZQDJ_REPLAY_MAX_ID_500013", Value(99));
    userdata::setLocalData(kSeenKey, Value("ten"));
    ASSERT_NE(open(rankedData(), 1), nullptr);
    EXPECT_EQ(userdata::getLocalData(kSeenKey), Value(10));
    EXPECT_EQ(redDots_.size(), 2u);
    ui_->getStackTopView()->onClose();
    advance(0.2);

    // The weather list records under its own key with its own red dot; official lists store
    // nothing.
    userdata::setLocalData("PVP_FYYW_REPLAY_MAX_ID_500012", Value());
    ASSERT_NE(open(rankedData(), 2), nullptr);
    EXPECT_EQ(userdata::getLocalData("PVP_FYYW_REPLAY_MAX_ID_500012"), Value(10));
    EXPECT_EQ(redDots_.back(), Value(4));
    ui_->getStackTopView()->onClose();
    advance(0.2);
    ASSERT_NE(open(rankedData(), 4), nullptr);
    EXPECT_EQ(redDots_.size(), 3u);
}

TEST_F(PVPReplayPanelTest, LinesAreAddedTwoAFrame) {
    start();
    Value data = makeTable();
    for (int64_t key = 1; key <= 7; ++key)
        data.set(key, summary(key, me(), rival(), makeMap({{"win", 1}})));
    // Stacked directly, because open() would let 0.8 s pass and the growth of the list could no
    // longer be watched.
    ui_->stackUI(kList, {data, Value(1)});
    auto* v = dynamic_cast<PVPReplayPanel*>(ui_->getStackTopView());
    ASSERT_NE(v, nullptr);
    std::vector<size_t> counts;
    for (int frame = 0; frame < 5; ++frame) {
        test::pumpFrames(1, 0.02);
        counts.push_back(lines(*v).size());
    }
    // At two lines a frame the seven lines need at least four frames, for example 2, 4, 6 and 7.
    // The check is an upper limit, so a frame that adds nothing passes too.
    for (size_t i = 1; i < counts.size(); ++i)
        EXPECT_LE(counts[i] - counts[i - 1], 2u) << "frame " << i;
    advance(0.5);
    EXPECT_EQ(lines(*v).size(), 7u);
    EXPECT_EQ(userdata::getLocalData(kSeenKey), Value(7));
}

TEST_F(PVPReplayPanelTest, ALineShowsItsMarkHeadTextsChangeAndTime) {
    start();
    // Both ages are taken from one reading of the game clock. 59 s stays below a minute and reads
    // in seconds, while 3600 s is a full hour and reads as 1 h.
    const double now = timetool::getTime();
    PVPReplayPanel* ranked = open(
        makeMap(
            {{"10",
              summary(10, me(), rival(),
                      makeMap({{"win", 1}, {"oldRank", 10}, {"newRank", 3}, {"time", now - 59}}))},
             {"2", summary(2, rival(), me(), makeMap({{"win", 1}, {"time", now - 3600}}))},
             {"1", makeMap({{"replayId", 1}, {"playerData2", me()}})}}),
        1);
    ASSERT_NE(ranked, nullptr);
    const std::vector<engine::Widget*> r = lines(*ranked);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_TRUE(shown(*r[0], "img_win"));
    EXPECT_FALSE(shown(*r[0], "img_fail"));
    EXPECT_EQ(textOf(*r[0], "lab_challenge"), "You challenged Rival (rank 3)");
    EXPECT_EQ(textOf(*r[0], "lab_result"), "Won! Rank rose to 3");
    EXPECT_EQ(textOf(*r[0], "lab_time"), "59 s ago");
    EXPECT_TRUE(shown(*r[0], "btn_lingqu"));
    EXPECT_FALSE(shown(*r[0], "lab_gain"));
    EXPECT_EQ(nodetool::get(*r[0], "node_head")->getChildrenCount(), 1u);
    EXPECT_TRUE(shown(*r[1], "img_fail"));
    // This line carries neither oldRank nor newRank, and the loss then reads as one that left the
    // rank alone.
    EXPECT_EQ(textOf(*r[1], "lab_result"), "Lost, rank unchanged");
    EXPECT_EQ(textOf(*r[1], "lab_time"), "1 h ago");
    // No challenger: no head and an empty name; no serverData: the challenger's loss, and the
    // time reads 104 days.
    EXPECT_EQ(nodetool::get(*r[2], "node_head")->getChildrenCount(), 0u);
    EXPECT_TRUE(shown(*r[2], "img_win"));
    EXPECT_EQ(textOf(*r[2], "lab_challenge"), " challenged You (rank 0)");
    EXPECT_EQ(textOf(*r[2], "lab_time"), "104 d ago");
    ranked->onClose();
    advance(0.2);

    PVPReplayPanel* weather =
        open(makeMap({{"1", summary(1, me(), rival(),
                                    makeMap({{"win", 1}, {"scoreA", 100}, {"aGetScore", 5}}))}}),
             2);
    ASSERT_NE(weather, nullptr);
    engine::Widget& w = *lines(*weather).at(0);
    EXPECT_FALSE(shown(w, "btn_lingqu"));
    // The score is scoreA plus aGetScore, 100 + 5 = 105, and aGetScore alone makes the +5 of the
    // gain.
    EXPECT_EQ(textOf(w, "lab_result"), "Won, score 105");
    EXPECT_EQ(textOf(w, "lab_gain"), "+5");
    auto* gain = dynamic_cast<engine::Text*>(nodetool::get(w, "lab_gain"));
    const ui::Color green = ui::TEXT_COLOR[10];
    EXPECT_EQ(gain->getTextColor().r, green.r);
    EXPECT_EQ(gain->getTextColor().g, green.g);
    // The gain stands behind the result text.
    auto* result = dynamic_cast<engine::Text*>(nodetool::get(w, "lab_result"));
    EXPECT_GT(gain->getPositionX(), result->getPositionX() + result->getContentSize().width);
    weather->onClose();
    advance(0.2);

    PVPReplayPanel* official =
        open(makeMap({{"2", summary(2, me(), rival(), makeMap({{"win", 1}, {"getRenown", 35}}))},
                      {"1", summary(1, rival(), me(), makeMap({{"win", 1}, {"costRenown", 20}}))}}),
             4);
    ASSERT_NE(official, nullptr);
    const std::vector<engine::Widget*> o = lines(*official);
    ASSERT_EQ(o.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        engine::Node* arrow = nodetool::get(*o[i], "node_arrow.img_arrow");
        ASSERT_NE(arrow, nullptr);
        EXPECT_DOUBLE_EQ(arrow->getScale(), 0.6);
        EXPECT_TRUE(shown(*o[i], "btn_lingqu"));
    }
    EXPECT_EQ(textOf(*o[0], "lab_gain"), "35");
    EXPECT_EQ(textOf(*o[1], "lab_gain"), "20");
    EXPECT_EQ(textOf(*o[1], "lab_result"), "Lost, renown lost");
}

TEST_F(PVPReplayPanelTest, AKindTheListDoesNotShowClosesIt) {
    start();
    // 3 is a whole number but none of the kinds 1, 2 and 4 that the list shows; the text and the
    // nil are no numbers at all. All three have to end in the same way.
    for (const Value& kind : {Value(3), Value("one"), Value()}) {
        SCOPED_TRACE(kind.describe());
        test::LogCapture log;
        ui_->stackUI(kList, {rankedData(), kind});
        advance(0.6);
        EXPECT_EQ(dynamic_cast<PVPReplayPanel*>(ui_->getStackTopView()), nullptr);
        EXPECT_TRUE(log.contains("not shown, the list closes"));
    }
    // rankedData() holds lines not seen before, so an update here would mean that the panel
    // recorded the newest key before it checked the kind.
    EXPECT_TRUE(redDots_.empty());
}

// The record of line 10 as the server keeps it: the sample input on the ranked arena's stage.
Value playableRecord() {
    auto text = readWholeFile(GAME_FIXTURES_DIR "/battle_input/pvp_input.json");
    EXPECT_TRUE(text);
    Value record = keyToNumber(jsonDecode(text.valueOr(std::string("{}"))).valueOr(Value()));
    // The spoiled cases below each rely on the rest of the record being good: version 1.0.0 passes
    // where 0.9.0 is refused, and instance 10086 has a row where 424242 has none.
    record.set("instanceID", 10086);
    record.set("version", "1.0.0");
    record.set("serverData", makeMap({{"win", 1}, {"oldRank", 10}, {"newRank", 3}}));
    return record;
}

// The when part ties the reply to the request with that replayId, so several replies can stand in
// one list for the same action. The record sits in replays under its id as text.
Value replayReply(int64_t id, const Value& record) {
    return makeMap({{"when", makeMap({{"replayId", id}})},
                    {"code", 0},
                    {"data", makeMap({{"replays", makeMap({{std::to_string(id), record}})}})}});
}

TEST_F(PVPReplayPanelTest, PlayFetchesOnceAndChecksTheRecordBeforeItPlays) {
    // Each case starts from a fresh playable record, and spoil breaks one thing in it. logged is
    // null where no log line is looked for.
    struct Case {
        const char* what;
        std::function<void(Value&)> spoil;
        const char* toast;
        const char* logged;
    };
    const Case cases[] = {
        {"another version", [](Value& r) { r.set("version", "0.9.0"); },
         "This replay was recorded by another version of the game.", nullptr},
        {"a 13-slot hero",
         [](Value& r) {
             // Setting slot 14 to nil removes the last slot and leaves 13. The change goes through
             // the nested tables and reaches the record itself, so the expected message names the
             // same path, playerData2.heros.4.
             r.get("playerData2").get("heros").get(4).asTable().set(int64_t{14}, Value());
         },
         "The server sent an answer the game does not understand.",
         "playerData2.heros.4: 13 slots where a hero has 14"},
        {"a text seed", [](Value& r) { r.set("randSeed", "seed"); },
         "The server sent an answer the game does not understand.",
         "randSeed: text where a number is expected"},
        {"an instance without a row", [](Value& r) { r.set("instanceID", 424242); },
         "The server sent an answer the game does not understand.",
         "instanceID: instance 424242 has no row"},
    };
    Value replies = makeList(
        {makeMap({{"when", makeMap({{"replayId", 99}})}, {"code", 0}, {"data", makeTable()}})});
    for (size_t i = 0; i < std::size(cases); ++i) {
        Value record = playableRecord();
        cases[i].spoil(record);
        // Case i is served as replay i + 1, so the ids run from 1 to 4. The tap in the loop below
        // uses the same sum, and the two have to stay in step.
        replies.asTable().append(replayReply(static_cast<int64_t>(i + 1), record));
    }
    start(makeMap({{"replay/get", replies}}));
    test::StubViews stubs({"common.preloading"});

    PVPReplayPanel* v = open(rankedData(), 1);
    ASSERT_NE(v, nullptr);
    // A reply without the record: the version tip; two taps while pending send once.
    v->tapPlay(Value(99));
    v->tapPlay(Value(99));
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent("replay/get"), 1u);
    EXPECT_THAT(toasts(), ElementsAre("This replay was recorded by another version of the game."));
    EXPECT_TRUE(v->replays().empty());
    // A replay id that is no whole number does nothing.
    test::LogCapture idLog;
    v->tapPlay(Value("ten"));
    EXPECT_TRUE(idLog.contains("without a whole replayId"));
    EXPECT_EQ(sent("replay/get"), 1u);

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        clearScreens();
        v = open(rankedData(), 1, 0.5);
        ASSERT_NE(v, nullptr);
        test::LogCapture log;
        v->tapPlay(Value(static_cast<int64_t>(i + 1)));
        ASSERT_TRUE(settle());
        advance(0.1);
        EXPECT_THAT(toasts(), Contains(c.toast));
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        EXPECT_FALSE(log.contains(kPreloading)) << "nothing loads";
        // The list stays as it was.
        EXPECT_EQ(ui_->getStackTopView(), v);
        EXPECT_EQ(lines(*v).size(), 3u);
    }

    // No reply carries a number that is not finite (the number conversion keeps such a text a
    // text); a record that holds one all the same is refused by the same check.
    clearScreens();
    Value record = playableRecord();
    record.get("playerData1")
        .get("heros")
        .get(1)
        .set(int64_t{9}, std::numeric_limits<double>::infinity());
    test::LogCapture log;
    // This goes past the panel and the server. The path in the message below is made of the keys
    // set above: hero 1 of playerData1, slot 9.
    uieasy::playReplay(record);
    advance(0.1);
    EXPECT_TRUE(log.contains("playerData1.heros.1.9: a number that is not finite"));
    EXPECT_THAT(toasts(), Contains("The server sent an answer the game does not understand."));
    EXPECT_FALSE(log.contains(kPreloading));
}

TEST_F(PVPReplayPanelTest, APlayableRecordIsFetchedOnceAndGoesToThePreloadingScreen) {
    start(makeMap({{"replay/get", replayReply(10, playableRecord())}}));
    // A stand-in takes the preloading screen's place: the host names it when the record has
    // passed both checks.
    test::StubViews stubs({"common.preloading"});
    PVPReplayPanel* v = open(rankedData(), 1);
    ASSERT_NE(v, nullptr);
    test::LogCapture log;
    v->tapPlay(Value(10));
    ASSERT_TRUE(settle());
    EXPECT_EQ(log.count(LogLevel::Warn, kPreloading), 1u);
    EXPECT_THAT(toasts(), IsEmpty());
    // The fetched record is kept under its replay id as a number, which is what lets the second
    // tap do without a request.
    ASSERT_EQ(v->replays().count(10), 1u);
    // The cached record plays at once.
    v->tapPlay(Value(10));
    advance(0.1);
    EXPECT_EQ(sent("replay/get"), 1u);
    EXPECT_EQ(log.count(LogLevel::Warn, kPreloading), 2u);
}

}  // namespace
