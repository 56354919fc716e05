/*
 * Drives the card-draw kit through a fake screen host and checks what leaves it: a server request,
 * an opened screen or a toast. A draw is paid by a free draw or by tokens; if it can go ahead, the
 * kit records the owned heroes and weapons, sends the request and later hands the reply or refusal
 * to the caller's callbacks. That record outlives a call, so the fixture resets the draw service
 * before and after each test.
 */
#include "uieasy/pub_easy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "config/tsv.h"
#include "screen_host_fake.h"
#include "uieasy/include.h"
#include "uieasy/table.h"
#include "utils/langtool.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Draw 2 is paid with 969, draw 3 with 970 and draw 7 with 972; 971 pays the time-limited draws,
// whose price the caller supplies.
constexpr int64_t kCommonToken = 969;
constexpr int64_t kGoldToken = 970;
constexpr int64_t kHeroToken = 972;
constexpr int64_t kLimitToken = 971;
constexpr int64_t kMaterial = 633;

// Tests change the inherited fakes, such as items_, modules_ and activities_, and read the effects
// from requests_ and viewLines().
class PubEasy : public KitScreens {
protected:
    void SetUp() override {
        KitScreens::SetUp();
        uieasy::resetDrawService();
        // A standard weapon row priced in a plain item: the not-enough prompt's case.
        tsv::common("draw_card")
            .set(5, makeMap({{"drawType", 5},
                             {"drawTimes", 1},
                             {"costItem", makeList({makeList({kMaterial, 1})})}}));
    }
    void TearDown() override {
        uieasy::resetDrawService();
        KitScreens::TearDown();
    }
    // Writes the used count under key 1 of the counter's record. Counters written earlier stay, so
    // 10066 and 10067 can be set side by side.
    void usedFree(int64_t timesId, const Value& used) {
        Value times = modules_.get(40);
        // The new table is stored and kept in times at once, so that the write below reaches the
        // module and not a detached table.
        if (!times.isTable()) modules_.set(40, times = makeTable());
        times.set(timesId, makeMap({{1, used}}));
    }
    // What a press did: the request with its arguments, else the screens it opened, else the
    // toasts it showed.
    std::vector<std::string> outcome() const {
        std::vector<std::string> lines;
        for (const Request& r : requests_) {
            std::string line = "send " + r.name;
            for (const Value& a : r.args)
                line += " " + jsonEncode(a);
            lines.push_back(line);
        }
        // Views are appended after the requests, so a case that expects only a send also fails if
        // a screen or toast came with it.
        for (const std::string& v : viewLines())
            lines.push_back(v);
        return lines;
    }
};

TEST_F(PubEasy, APressSendsItsRequestOrOpensWhatThePlayerLacks) {
    const std::string notEnough =
        langtool::formatStr("shop_not_enough_1", langtool::getStr("item_name_633"));
    struct Case {
        const char* name;
        Value drawId, activityId;
        int64_t freeUsed10066, freeUsed10067;
        std::vector<std::pair<int64_t, int64_t>> held;
        Value extra;
        std::vector<std::string> outcome;
    };
    // A time-limited draw names no draw id, so its item, price and number of draws travel in this
    // record. The request then carries times and isGlobal, here 10 and 1.
    const Value limit10 =
        makeMap({{"itemId", kLimitToken}, {"count", 10}, {"isGlobal", 1}, {"times", 10}});
    // Counter 10066 allows five free draws and 10067 allows one. With 4 used, draw 1 is still
    // free; with 1 used, draw 3 must be paid. For draw 2, nine tokens against a price of ten open
    // the buy screen with the full 10, not the missing 1.
    const std::vector<Case> cases = {
        {"a free common draw without a token",
         1,
         Value(),
         4,
         1,
         {},
         Value(),
         {"send drawCard/draw 1 null"}},
        {"free draws never pay a ten-draw",
         2,
         Value(),
         0,
         0,
         {{kCommonToken, 9}},
         Value(),
         {"stack city.shop.shop_buy_item 969 10"}},
        {"a gold draw without free draws or tokens",
         3,
         Value(),
         0,
         1,
         {},
         Value(),
         {"stack city.shop.shop_buy_item 970 1"}},
        {"a gold draw paid with its token",
         3,
         Value(),
         0,
         1,
         {{kGoldToken, 1}},
         Value(),
         {"send drawCard/draw 3 null"}},
        {"a featured draw of an activity",
         7,
         168,
         0,
         0,
         {{kHeroToken, 1}},
         Value(),
         {"send drawCardUp/draw 7 168"}},
        {"a plain item price", 5, Value(), 0, 0, {}, Value(), {"message common.tip " + notEnough}},
        {"a time-limited ten-draw short of tokens",
         Value(),
         153,
         0,
         0,
         {{kLimitToken, 9}},
         limit10,
         {"stack common.obtain_way.obtain_way 971"}},
        {"a time-limited ten-draw",
         Value(),
         153,
         0,
         0,
         {{kLimitToken, 10}},
         limit10,
         {"send timeLimitDrawCard/draw 10 1"}},
        {"a draw id without a row", 99, Value(), 0, 0, {}, Value(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture serves the whole table, so what a case sent, opened or held has to go before
        // the next one runs.
        requests_.clear();
        views_.clear();
        items_ = makeTable();
        for (auto [id, n] : c.held)
            items_.set(id, n);
        usedFree(10066, c.freeUsed10066);
        usedFree(10067, c.freeUsed10067);
        uieasy::drawCardToServer(c.drawId, c.activityId, {}, {}, c.extra);
        EXPECT_EQ(outcome(), c.outcome);
    }
}

TEST_F(PubEasy, TheBuyScreenNotBuiltYetIsAToastAndNothingIsSent) {
    // A copy of the installed host with one hook replaced; the other hooks keep working as in the
    // rest of the tests.
    uieasy::ScreenHost h = uieasy::screenHost();
    std::vector<std::string> asked;
    h.viewBuilt = [&](std::string_view name, std::string_view) {
        asked.emplace_back(name);
        return false;
    };
    uieasy::setScreenHost(std::move(h));
    uieasy::drawCardToServer(2, Value(), {}, {});
    // The kit asks once, for this screen. After the answer false, neither a request nor a view is
    // recorded.
    EXPECT_THAT(asked, ElementsAre("city.shop.shop_buy_item"));
    EXPECT_THAT(outcome(), IsEmpty());
}

TEST_F(PubEasy, ADrawHandsItsResultOrItsRefusalToTheCaller) {
    // Ten tokens cover all four draws, because nothing in this test lowers the stock.
    items_.set(kHeroToken, 10);
    std::vector<std::string> calls;
    // Tags each call with the callback that got it, so that one list proves both the order and the
    // choice of callback.
    auto record = [&calls](const char* which) {
        return [&calls, which](const Value& data, const Value& drawId, const Value& activityId) {
            calls.push_back(std::string(which) + " " + jsonEncode(data) + " " + jsonEncode(drawId) +
                            " " + jsonEncode(activityId));
        };
    };
    uieasy::drawCardToServer(7, 168, record("ok"), record("fail"));
    reply(makeMap({{"rewardShow", makeList({makeList({30, 1})})}}));
    uieasy::drawCardToServer(7, 168, record("ok"), record("fail"));
    // The fail callback gets the inner data of the refusal, here the reason. The next refusal
    // carries none and arrives as an empty record.
    refuse(5, makeMap({{"data", makeMap({{"reason", 2}})}}));
    uieasy::drawCardToServer(8, 168, record("ok"), record("fail"));
    refuse(5);
    uieasy::drawCardToServer(8, 168, record("ok"), record("fail"));
    // A reply without data hands an empty record.
    ASSERT_EQ(requests_.size(), 1u);
    // The handler is run directly because this record has to arrive with no data field at all.
    requests_.front().onSuccess(makeMap({{"code", 0}}));
    EXPECT_THAT(calls, ElementsAre(R"(ok {"rewardShow":[[30,1]]} 7 168)",
                                   R"(fail {"reason":2} 7 168)", "fail {} 8 168", "ok {} 8 168"));
    // A refusal opens nothing: no panel, no screen.
    EXPECT_THAT(viewLines(), IsEmpty());
}

TEST_F(PubEasy, ATimeLimitedDrawCallsBackOnlyWithData) {
    items_.set(kLimitToken, 10);
    const Value extra =
        makeMap({{"itemId", kLimitToken}, {"count", 1}, {"isGlobal", 0}, {"times", 1}});
    int oks = 0;
    auto ok = [&oks](const Value& data, const Value& drawId, const Value&) {
        ++oks;
        EXPECT_TRUE(data.get("rewardShow").isTable());
        EXPECT_TRUE(drawId.isNil());
    };
    // With the extra record present, -1 is not passed on as a draw id: the callback gets nil.
    uieasy::drawCardToServer(-1, 152, ok, {}, extra);
    ASSERT_EQ(requests_.size(), 1u);
    // This reply has no data, so ok must stay silent; the final count of 1 comes from the second
    // draw.
    requests_.front().onSuccess(makeMap({{"code", 0}}));
    // The direct call above left its request in the list. Clearing it leaves the second draw's
    // request as the only one for reply to answer.
    requests_.clear();
    uieasy::drawCardToServer(-1, 152, ok, {}, extra);
    reply(makeMap({{"rewardShow", makeList({makeList({30, 1})})}}));
    EXPECT_EQ(oks, 1);
}

TEST_F(PubEasy, ThePlanFetchReplacesTheTableThenCallsBack) {
    int calls = 0;
    uieasy::updateDrawCardUpPlanTsv([&calls] { ++calls; });
    reply(makeMap({{"drawCardUpPlan", makeMap({{1, makeMap({{2, makeList({30, 24})}})}})}}));
    // List positions count from 1, so the path 1, 2, 1 reads the first element of 30, 24.
    EXPECT_EQ(serverTsv_.get("drawCardUpPlan").getPath({1, 2, 1}), Value(30));
    uieasy::updateDrawCardUpPlanTsv([&calls] { ++calls; });
    // An answer without a plan still replaces the table, with an empty one, and still runs the
    // callback.
    reply();
    EXPECT_TRUE(serverTsv_.get("drawCardUpPlan").isTable());
    EXPECT_EQ(serverTsv_.get("drawCardUpPlan").asTable().size(), 0u);
    EXPECT_EQ(calls, 2);
    // A refusal (the standard panel's, outside the kit) leaves the table and skips the callback.
    serverTsv_.set("drawCardUpPlan", makeMap({{1, 1}}));
    uieasy::updateDrawCardUpPlanTsv([&calls] { ++calls; });
    refuse();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(serverTsv_.get("drawCardUpPlan").get(1), Value(1));
}

TEST_F(PubEasy, TimesAndFreeDrawsByType) {
    // The five-digit ids 15201 and 15210 count as a single and a ten-draw. The fraction 1.5 and
    // the text "1" are not rounded or converted; like 0 and 11 they give 0.
    for (auto [type, times] : {std::pair{Value(1), 1},
                               {Value(2), 10},
                               {Value(9), 1},
                               {Value(10), 10},
                               {Value(15201), 1},
                               {Value(15210), 10},
                               {Value(11), 0},
                               {Value(0), 0},
                               {Value(1.5), 0},
                               {Value("1"), 0}}) {
        SCOPED_TRACE(type.describe());
        EXPECT_EQ(uieasy::getDrawCardTimes(type), times);
    }
    usedFree(10066, 2);
    usedFree(10067, "x");  // a count of the wrong kind reads 0
    struct Case {
        int64_t type, left, allowed;
    };
    // Type 1 allows 5 and has 2 used, so 3 are left. Type 3 allows 1, and its unreadable count
    // leaves that one whole. Types 5 and 2 have no free draws.
    for (const Case& c : {Case{1, 3, 5}, Case{3, 1, 1}, Case{5, 0, 0}, Case{2, 0, 0}}) {
        SCOPED_TRACE(c.type);
        const uieasy::FreeDraws f = uieasy::getDrawFreeTimes(c.type);
        EXPECT_EQ(f.left, c.left);
        EXPECT_EQ(f.allowed, c.allowed);
    }
    const uieasy::DrawCardConfig& config = uieasy::getDrawCardConfig();
    EXPECT_EQ(config.maxTimes.at(3), 50);
    EXPECT_EQ(config.maxTimes.at(6), 50);
    // Both calls return the same address: the configuration is shared by reference, not rebuilt
    // for each caller.
    EXPECT_EQ(&config, &uieasy::getDrawCardConfig());
}

TEST_F(PubEasy, OpenFeaturedDrawsComeFromTheOpenActivitiesInIdOrder) {
    // Builds an activity with one item row: draw ids under key 1 and the two featured lists under
    // 4 and 6, which are left out when nil.
    auto row = [](Value ids, Value end, Value up1 = Value(), Value up2 = Value()) {
        Value r = makeMap({{1, ids}, {"endTime", end}});
        if (!up1.isNil()) r.set(4, up1);
        if (!up2.isNil()) r.set(6, up2);
        return makeMap({{"itemDatas", makeList({r})}});
    };
    // Activities 187 and 168 both offer draw 7, which shows which one wins. 168 also carries a
    // text among its ids and a bare number where a list belongs.
    activities_.set(187, row(makeList({7, 8}), Value(""), makeList({24})));
    activities_.set(168, row(makeList({7, "x"}), 5000, 30, makeList({})));
    activities_.set(169, row(9, 0));
    activities_.set(170, row(makeList({10}), Value("soon")));
    activities_.set(178, row(makeList({10}), 9000));  // closed
    // The order is mixed because the call sorts the caller's own vector. 301 has no record and 178
    // is turned down by the predicate, yet both stay in the vector.
    std::vector<int64_t> ids = {187, 178, 170, 169, 168, 301};
    const uieasy::OpenDrawCards open =
        uieasy::getOpenDrawCardId(ids, [](int64_t id) { return id != 178; });
    EXPECT_EQ(ids, (std::vector<int64_t>{168, 169, 170, 178, 187, 301}));
    // Going up by id, 168 claims draw 7 first and 187 then takes it over, so the highest open id
    // wins. Activity 169 gives its id as a bare 9 and is still accepted.
    for (auto [drawId, activityId] : {std::pair{7, 187}, {8, 187}, {9, 169}, {10, 170}})
        EXPECT_EQ(open.openDrawCardId.get(drawId), Value(activityId)) << drawId;
    EXPECT_EQ(open.openDrawCardId.asTable().size(), 4u);
    // 187 has no end time, so 7 keeps 168's; 0 and a text give none.
    EXPECT_EQ(jsonEncode(open.countDownTime), R"({"7":5000})");
    // Draw 7 carries the list of 187; the bare 30 and the empty list of 168 leave no trace.
    EXPECT_EQ(jsonEncode(open.activityDrawData.get(7)), R"({"up1":[24]})");
    EXPECT_EQ(jsonEncode(open.activityDrawData.get(9)), "{}");
}

TEST_F(PubEasy, TheSnapshotHoldsTheHeroesAndTheForgedWeapons) {
    cards_ = makeMap({{30, makeMap({{"cardId", 30}})}, {24, makeMap({{"cardId", 24}})}});
    // Weapon 1 counts as forged by its 3 under key 1. Weapon 2 with a 0 and weapon 3 without that
    // key stay out of the snapshot.
    modules_.set(20, makeMap({{1, makeMap({{1, 3}})}, {2, makeMap({{1, 0}})}, {3, makeTable()}}));
    EXPECT_TRUE(uieasy::getPubRecordDrawData().heroes.empty());
    items_.set(kHeroToken, 1);
    // A draw that goes ahead takes it just before it is sent.
    uieasy::drawCardToServer(7, 168, {}, {});
    EXPECT_EQ(uieasy::getPubRecordDrawData().heroes, (std::set<int64_t>{24, 30}));
    EXPECT_EQ(uieasy::getPubRecordDrawData().weapons, (std::set<int64_t>{1}));
    // Added after the snapshot was taken, so hero 65 stays unknown until the snapshot is taken
    // again.
    cards_.set(65, makeMap({{"cardId", 65}}));
    EXPECT_EQ(uieasy::getPubRecordDrawData().heroes.count(65), 0u);
    uieasy::setPubRecordDrawData();
    EXPECT_EQ(uieasy::getPubRecordDrawData().heroes.count(65), 1u);
}

}  // namespace
