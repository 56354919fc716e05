// GameNet without a server: reply decoding and routing, the delayed-request merge, the signed
// post body, address splitting and the start values.

#include "app/game_net.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/clock.h"
#include "base/error_hook.h"
#include "base/json.h"
#include "net/encrpyt.h"
#include "net/protocol.h"
#include "net_fakes.h"

namespace {

using ::testing::ElementsAre;

// Decodes with jsonDecode alone, so number-like strings stay strings, unlike in a successful reply
// that has gone through GameNet. A decode failure is recorded without ending the test, and the
// caller goes on with a nil Value.
Value decoded(std::string_view json) {
    Result<Value> v = jsonDecode(json);
    if (!v) ADD_FAILURE() << v.error().message << " in " << json;
    return v.valueOr(Value());
}

// The model and the callbacks write into the same order_ list, so one ElementsAre check proves
// both what ran and in which order, for example "merge" before "success".
class GameNetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The app settings have to be loaded before GameNet is built further down, because its
        // constructor takes start values such as the reply time-out from them.
        test::loadTestApp();
        timetool::load();
        // setErrorHook hands back the hook it replaces, which is kept for TearDown. The lambda
        // captures this, so it must not stay installed after the fixture is gone.
        oldHook_ = setErrorHook(
            [this](std::string_view message, std::string_view) { errors_.emplace_back(message); });
        net_ = std::make_unique<GameNet>();
        net_->setUi(&ui_);
        model_.order = &order_;
        net_->setModel(model_.link());
    }
    void TearDown() override {
        // net_ is declared before order_ and errors_, so left to the destructor it would outlive
        // them. Ending it here, while the recording hook is still installed, means its shutdown
        // still finds every list alive.
        net_.reset();
        setErrorHook(std::move(oldHook_));
    }

    // Handlers that record into order_; onError answers showPanel.
    GameNet::ReplyHandlers recording(bool withError = true, bool showPanel = true) {
        GameNet::ReplyHandlers h;
        h.onSuccess = [this](const Value& reply) {
            order_.push_back("success");
            replies_.push_back(reply);
        };
        if (withError) {
            // The returned bool decides whether the standard error panel follows. The code is
            // empty when the reply held no whole number, which keeps that case apart from code 0.
            h.onError = [this, showPanel](std::optional<int64_t> code,
                                          const std::optional<std::string>& message,
                                          const Value& reply) {
                order_.push_back("error");
                errorCodes_.push_back(code);
                errorMessages_.push_back(message);
                replies_.push_back(reply);
                return showPanel;
            };
        }
        return h;
    }

    test::FakeNetUi ui_;
    test::FakeModel model_;
    std::unique_ptr<GameNet> net_;
    std::vector<std::string> order_;
    std::vector<Value> replies_;
    std::vector<std::optional<int64_t>> errorCodes_;
    std::vector<std::optional<std::string>> errorMessages_;
    std::vector<std::string> errors_;

private:
    ErrorHook oldHook_;
};

// The filter works on text, before any decoding, so it has to keep the commas right by itself. A
// first member goes with the comma after it, a last one with the comma before it, and a lone one
// leaves {}. Only the value 1 written as such counts: 10, 1.5 and 1e3 merely start with the same
// digit and stay. The last case shows that the text need not be valid JSON.
TEST(GameNetText, FilterCutsOnlyMembersAOfTheNumberOne) {
    struct Case {
        const char* name;
        const char* text;
        const char* filtered;
    };
    const Case cases[] = {
        {"first, and nested last", R"({"a":1,"code":0,"data":{"x":"5","a":1}})",
         R"({"code":0,"data":{"x":"5"}})"},
        {"between two members", R"({"x":0,"a":1,"y":2})", R"({"x":0,"y":2})"},
        {"alone", R"({"a":1})", R"({})"},
        {"twice in a row", R"({"a":1,"a":1})", R"({})"},
        {"white space around and inside the quotes", "{ \" a \" :\t1 , \"b\":2}", R"({ "b":2})"},
        {"in objects inside a list", R"([{"a":1},{"b":1,"a":1}])", R"([{},{"b":1}])"},
        {"other values stay", R"({"a":2,"a":10,"a":1.5,"a":1e3,"a":"1","a":true})",
         R"({"a":2,"a":10,"a":1.5,"a":1e3,"a":"1","a":true})"},
        {"other keys stay", R"({"ab":1,"A":1,"b":{"c":1}})", R"({"ab":1,"A":1,"b":{"c":1}})"},
        {"texts inside strings stay", R"({"s":"\"a\":1","t":"{\"a\":1}","u":"a"})",
         R"({"s":"\"a\":1","t":"{\"a\":1}","u":"a"})"},
        {"a value a is no key", R"({"k":"a","v":1,"l":["a",1]})", R"({"k":"a","v":1,"l":["a",1]})"},
        {"broken text", R"({"a":1,"b":)", R"({"b":)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameNet::filterServerText(c.text), c.filtered);
    }
}

// The server link hands the decoder the reply's only copy of its text, and the decoder releases
// it once read, so a large reply's text is gone before anything is merged from it; what is read
// is as before: a success with its numbers, a refusal with its texts as sent.
TEST(GameNetText, DecodingReleasesTheTextBeforeAnythingIsMerged) {
    // Keys run from 10000 to 109999. The 90000 five-digit entries take 12 characters each with
    // their comma and the 10000 six-digit ones 13, about 1.21 million in all, which clears the 1
    // MiB asserted below.
    std::string items;
    for (int i = 0; i < 100000; ++i)
        items += (items.empty() ? "\"" : ",\"") + std::to_string(10000 + i) + "\":\"7\"";
    std::string ok = R"({"code":0,"a":1,"data":{"autoStore":{"1":{)" + items + "}}}}";
    // The text must be far larger than a string's built-in buffer, or the capacity check after the
    // move would prove nothing.
    ASSERT_GT(ok.size(), size_t{1} << 20);
    Result<Value> decoded = GameNet::decodeServerText(std::move(ok));
    EXPECT_TRUE(ok.empty());
    EXPECT_LT(ok.capacity(), 16u);  // no heap left: at most the string's own room
    ASSERT_TRUE(decoded) << decoded.error().message;
    // The reply spelled the keys "1" and "10005" and the value "7" as strings. In a success they
    // are reached and compared as numbers, so the conversion covers keys as well as values.
    EXPECT_EQ(decoded->getPath({"data", "autoStore", 1, 10005}), Value(7));
    EXPECT_TRUE(decoded->get("a").isNil());

    // The code counts as a refusal although it is sent as a string. Converting this reply would
    // cost "007" its leading zeros, and error texts are meant for display, so nothing in it may
    // change.
    std::string refused = R"({"code":"5","message":"007","data":{"x":"12"}})";
    Result<Value> asSent = GameNet::decodeServerText(std::move(refused));
    ASSERT_TRUE(asSent);
    EXPECT_EQ(asSent->get("message"), Value("007"));
    EXPECT_EQ(asSent->getPath({"data", "x"}), Value("12"));
    // Broken text comes back as a failed Result, not as an exception, so callers have to test the
    // result before using it.
    EXPECT_FALSE(GameNet::decodeServerText(std::string("{broken")));
}

// Numbers and numeric strings both count, including hexadecimal ("0x10" is 16) and surrounding
// blanks. 5.0 is whole and passes, while 1.5, "inf", true and a missing code give no value. They
// must not fall back to 0, because 0 is the success code.
TEST(GameNetText, CodeReadsAsAWholeNumber) {
    struct Case {
        Value code;
        std::optional<int64_t> read;
    };
    const Case cases[] = {
        {0, 0},
        {Value("0"), 0},
        {Value(" 0 "), 0},
        {-14, -14},
        {Value("-14"), -14},
        {5.0, 5},
        {Value("0x10"), 16},
        {Value("???"), std::nullopt},
        {Value(), std::nullopt},
        {1.5, std::nullopt},
        {Value("inf"), std::nullopt},
        {true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.describe());
        EXPECT_EQ(GameNet::readCode(c.code), c.read);
    }
}

// The reply mixes the awkward forms: a code sent as "0", a nested "a":1 that is filtered out next
// to an "a":2 that survives, and numbers sent as strings. Both the model and the callback must see
// the cleaned and converted data.
TEST_F(GameNetTest, SuccessMergesConvertedDataBeforeTheCallback) {
    const std::string text = R"({"a":1,"code":"0","requestTag":3,"data":{"x":"5","a":1,"a":2,)"
                             R"("big":"12345678901234567","name":"Lin","time":"1700000000"}})";
    net_->handleServerText(recording(), {}, Value(), text, Push::No);

    EXPECT_THAT(order_, ElementsAre("merge", "success"));
    ASSERT_EQ(model_.merges.size(), 1u);
    const Value& data = model_.merges[0].data;
    EXPECT_EQ(model_.merges[0].push, Push::No);
    EXPECT_EQ(data.get("x"), Value(5));
    EXPECT_EQ(data.get("a"), Value(2));
    // This number lies above 2^53 and is odd, so a double cannot hold it. The conversion has to go
    // straight to a 64-bit integer to keep the last digit.
    EXPECT_EQ(data.get("big"), Value(int64_t{12345678901234567}));
    EXPECT_EQ(data.get("name"), Value("Lin"));
    ASSERT_EQ(replies_.size(), 1u);
    EXPECT_EQ(replies_[0].get("code"), Value(0));
    EXPECT_EQ(replies_[0].getPath({"data", "x"}), Value(5));
    EXPECT_TRUE(ui_.events.empty());
    // The "time" member of the data also sets the login server time, as a side effect of handling
    // the reply.
    EXPECT_EQ(timetool::loginServerTime(), 1700000000.0);
}

// An error reply never merges. The panel appears when there is no error callback or when the
// callback returns true. A code that is missing or is no number takes the same path with an empty
// code, and a message sent as the number 7 arrives as the text "7".
TEST_F(GameNetTest, ErrorCodesReachTheErrorCallbackAndThePanel) {
    struct Case {
        const char* name;
        const char* text;
        bool withError;
        bool showPanel;
        std::optional<int64_t> code;
        std::optional<std::string> message;
        bool panel;
    };
    const Case cases[] = {
        {"panel asked for", R"({"code":5,"message":"no gold"})", true, true, 5, "no gold", true},
        {"panel declined", R"({"code":"5","message":"no gold"})", true, false, 5, "no gold", false},
        {"no error callback", R"({"code":-14,"message":"ban@@1700003600"})", false, false, -14,
         "ban@@1700003600", true},
        {"code of no number", R"({"code":"???","message":"???"})", true, true, std::nullopt, "???",
         true},
        {"without code", R"({"message":7})", true, true, std::nullopt, "7", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so each recorder is emptied first; otherwise the
        // single-element checks would count entries of earlier cases.
        ui_.clear();
        order_.clear();
        errorCodes_.clear();
        errorMessages_.clear();
        replies_.clear();
        model_.merges.clear();
        net_->handleServerText(recording(c.withError, c.showPanel), {}, Value(), c.text, Push::No);
        EXPECT_TRUE(model_.merges.empty());
        if (c.withError) {
            EXPECT_THAT(order_, ElementsAre("error"));
            EXPECT_THAT(errorCodes_, ElementsAre(c.code));
            EXPECT_THAT(errorMessages_, ElementsAre(c.message));
            // The callback sees the reply as decoded, before numeric conversion.
            EXPECT_TRUE(deepEquals(replies_.at(0), decoded(c.text)));
        }
        if (c.panel) {
            ASSERT_EQ(ui_.serverErrors.size(), 1u);
            EXPECT_EQ(ui_.serverErrors[0].code, c.code);
            EXPECT_EQ(ui_.serverErrors[0].message, c.message);
        } else {
            EXPECT_TRUE(ui_.serverErrors.empty());
        }
    }
}

// The fields sent with an account request fill the gaps in its reply, and the result is merged
// under the wrap key. A value in the reply wins over the sent one unless it is missing or false.
TEST_F(GameNetTest, AccountRepliesMergeUnderAccountWithTheSentFields) {
    GameNet::ProtocolData sent = net_->getProtocolData(
        "player/beforeLogin", std::vector<Value>{Value(5), Value(10086), Value("3f2a9c")});
    ASSERT_EQ(sent.wrapKey, "account");
    // The reply carries its own accountId, a false member and no serverId.
    net_->handleServerText(
        recording(), sent.wrapKey, sent.keptParams,
        R"({"code":0,"data":{"accountId":"777","accountSign":false,"reconnectSign":"r9x"}})",
        Push::No);

    ASSERT_EQ(model_.merges.size(), 1u);
    const Value account = model_.merges[0].data.get("account");
    // The reply's "777" beats the 10086 that was sent, and it has been converted to a number.
    EXPECT_EQ(account.get("accountId"), Value(777));
    // The reply said false here, which counts as missing, so the sent sign takes its place.
    EXPECT_EQ(account.get("accountSign"), Value("3f2a9c"));
    EXPECT_EQ(account.get("serverId"), Value(5));
    EXPECT_EQ(account.get("reconnectSign"), Value("r9x"));
    // The record's action is not one of the sent fields.
    EXPECT_TRUE(account.get("action").isNil());
    ASSERT_EQ(replies_.size(), 1u);
    // The gaps are filled in the reply's own data, so the success callback sees the sent fields
    // too, but without the "account" level that only the merge gets.
    EXPECT_EQ(replies_[0].getPath({"data", "serverId"}), Value(5));
}

// Three rules are pinned: the kept parameters do not contain the action that the record gets, they
// are cut off from the caller's table, and a request without a wrap key keeps nothing.
TEST_F(GameNetTest, KeptParametersAreACopyTakenBeforeTheAction) {
    Value param = makeMap({{"uid", "x"}});
    GameNet::ProtocolData sent =
        net_->getProtocolData("authAccount/externalLogin", std::vector<Value>{Value("gp"), param});
    EXPECT_EQ(sent.record.get("action"), Value("authAccount/externalLogin"));
    EXPECT_TRUE(sent.keptParams.get("action").isNil());
    // The change is made inside a nested table after the call. A shallow copy would share that
    // table and show "changed later" in the kept parameters.
    param.set("uid", "changed later");
    EXPECT_EQ(sent.keptParams.getPath({"channelParam", "uid"}), Value("x"));

    GameNet::ProtocolData plain = net_->getProtocolData("player/changeName", {});
    EXPECT_TRUE(plain.keptParams.isNil());
    EXPECT_TRUE(plain.wrapKey.empty());
    // A name without a builder throws on both routes, the link and the HTTP post, instead of
    // yielding an empty request.
    EXPECT_THROW(net_->getProtocolData("player/noSuchRequest", {}), protocol::ProtocolError);
    EXPECT_THROW(net_->getProtocolData4Http("player/noSuchRequest", {}), protocol::ProtocolError);
}

// Pushes answer no request, so they arrive with empty handlers. With no error callback to decline
// it, a push that carries an error code shows the panel.
TEST_F(GameNetTest, PushesMergeAsPushesAndTheirErrorsShowThePanel) {
    net_->handleServerText({}, {}, Value(), R"({"code":0,"data":{"functionType":7}})", Push::Yes);
    net_->handleServerText({}, {}, Value(), R"({"code":-6,"message":"kicked"})", Push::Yes);
    ASSERT_EQ(model_.merges.size(), 1u);
    EXPECT_EQ(model_.merges[0].push, Push::Yes);
    EXPECT_EQ(model_.merges[0].data.get("functionType"), Value(7));
    ASSERT_EQ(ui_.serverErrors.size(), 1u);
    EXPECT_EQ(ui_.serverErrors[0].code, -6);
}

// A reply that does not decode still ends its request, on the error path without a code, so
// the caller is never left waiting; a push that does not decode runs nothing.
TEST_F(GameNetTest, TextThatDoesNotDecodeIsAnErrorWithoutCode) {
    // The brackets balance, so this is well-formed JSON that fails only because it nests 8 levels
    // beyond kJsonMaxDepth. The other text fails because it is cut short.
    const std::string deep = R"({"code":0,"data":)" + std::string(kJsonMaxDepth + 8, '[') +
                             std::string(kJsonMaxDepth + 8, ']') + "}";
    for (const std::string& text : {std::string(R"({"code":0,"data":)"), deep}) {
        SCOPED_TRACE(text.substr(0, 24));
        order_.clear();
        errors_.clear();
        ui_.clear();
        errorCodes_.clear();
        net_->handleServerText(recording(), {}, Value(), text, Push::No);
        EXPECT_EQ(errors_.size(), 1u);
        ASSERT_THAT(order_, ElementsAre("error"));
        EXPECT_THAT(errorCodes_, ElementsAre(std::nullopt));
        // errorMessages_ is not cleared between the two texts, so the last entry is read. The
        // assertion on order_ above guarantees that the callback has just added one.
        EXPECT_EQ(errorMessages_.back(), "???");
        ASSERT_EQ(ui_.serverErrors.size(), 1u);
        EXPECT_EQ(ui_.serverErrors[0].code, std::nullopt);

        order_.clear();
        ui_.clear();
        // Handlers are passed on purpose: for a push they must stay unused even though they are
        // there, and no panel may appear either.
        net_->handleServerText(recording(), {}, Value(), text, Push::Yes);
        EXPECT_TRUE(order_.empty());
        EXPECT_TRUE(ui_.events.empty());
    }
    EXPECT_TRUE(model_.merges.empty());
}

// A screen as the link sees it: something reference-counted that may go away.
class Screen : public RefCounted {};

// A reply may arrive after the screen that asked for it has closed. Its callbacks are then
// skipped, since they may refer to the dead screen, but the data still belongs to the player and
// is merged.
TEST_F(GameNetTest, CallbacksOfAGoneOwnerAreDroppedButTheMergeRuns) {
    struct Case {
        const char* name;
        const char* text;
        bool ownerGone;
        std::vector<std::string> order;
        size_t panels;
    };
    const Case cases[] = {
        {"success, owner alive", R"({"code":0,"data":{}})", false, {"merge", "success"}, 0},
        {"success, owner gone", R"({"code":0,"data":{}})", true, {"merge"}, 0},
        {"error, owner alive", R"({"code":5})", false, {"error"}, 0},
        // Nobody is left to decide: the standard panel tells the player.
        {"error, owner gone", R"({"code":5})", true, {}, 1},
    };
    for (const Case& c : cases) {
        // An owner can be a reference-counted object or a ReplyToken held by a plain one. Both
        // kinds must give the same results in every case.
        for (bool token : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (token ? " (token)" : " (screen)"));
            ui_.clear();
            order_.clear();
            // The callback declines the panel, so a panel in the results can only mean that the
            // callback did not run.
            GameNet::ReplyHandlers h = recording(true, false);
            Ref<Screen> screen = makeRef<Screen>();
            auto tokenOwner = std::make_unique<ReplyToken>();
            // ReplyOwner must only watch the screen, not hold it. With a strong reference the
            // reset below would not end the screen, and the "owner gone" cases would still run
            // their callbacks.
            h.owner = token ? ReplyOwner(*tokenOwner) : ReplyOwner(screen);
            if (c.ownerGone) {
                screen.reset();
                tokenOwner.reset();
            }
            net_->handleServerText(h, {}, Value(), c.text, Push::No);
            EXPECT_EQ(order_, c.order);
            EXPECT_EQ(ui_.serverErrors.size(), c.panels);
        }
    }
}

// The callback drops the last outside reference to its own owner. The link therefore has to hold
// the owner for the length of the call and let go afterwards; aliveInside proves the first and the
// expired weak reference the second, while h still exists.
TEST_F(GameNetTest, ACallbackThatDropsItsScreenFinishesSafely) {
    Ref<Screen> screen = makeRef<Screen>();
    WeakRef<Screen> weak(screen);
    bool aliveInside = false;
    GameNet::ReplyHandlers h;
    h.owner = screen;
    h.onSuccess = [&](const Value&) {
        screen.reset();  // the screen closes itself
        aliveInside = !weak.expired();
    };
    net_->handleServerText(h, {}, Value(), R"({"code":0})", Push::No);
    EXPECT_TRUE(aliveInside);
    EXPECT_TRUE(weak.expired());
}

// Entries are keyed by request name and id, joined with "@". Calls with the same key fold into one
// entry: for key 7 the lists {1,0,0,0}, {1,0,0,0} and {0,0,1,0} add up to {2,0,1,0}, while the
// leading 7 is an id and is not summed.
TEST_F(GameNetTest, DelayedRequestsMergeByKey) {
    std::vector<std::string> calls;
    auto onQueued = [&](int i) {
        return [&calls, i] { calls.push_back("queued" + std::to_string(i)); };
    };
    auto onSuccess = [&](int i) {
        return [&calls, i](const Value&) { calls.push_back("success" + std::to_string(i)); };
    };
    // This list is kept in a variable so that the end of the test can check that merging added
    // into a copy and not into the caller's own table.
    Value firstSteps = makeList({1, 0, 0, 0});
    net_->doServerLogic2("heros/skillLevelUp", onQueued(1), onSuccess(1), {}, 7,
                         {Value(7), firstSteps});
    net_->doServerLogic2("heros/skillLevelUp", onQueued(2), onSuccess(2), {}, 7,
                         {Value(7), makeList({1, 0, 0, 0})});
    net_->doServerLogic2("heros/skillLevelUp", onQueued(3), onSuccess(3), {}, 9,
                         {Value(9), makeList({0, 1, 0, 0})});
    net_->doServerLogic2("heros/skillLevelUp", onQueued(4), onSuccess(4), {}, 7,
                         {Value(7), makeList({0, 0, 1, 0})});
    // A request of one argument sends the sum.
    net_->doServerLogic2("dailyTask/scoreReward", {}, {}, {}, 1, {Value(2)});
    net_->doServerLogic2("dailyTask/scoreReward", {}, {}, {}, 1, {Value(3)});

    // The queued callback runs at once for every call, including those folded into an existing
    // entry. No success callback has run, because nothing has been sent.
    EXPECT_THAT(calls, ElementsAre("queued1", "queued2", "queued3", "queued4"));
    EXPECT_TRUE(net_->needWaitRequest());
    const auto& list = net_->requestList();
    ASSERT_EQ(list.size(), 3u);
    // Entries keep the place of their first call, so the later request for 7 does not move behind
    // the one for 9.
    EXPECT_EQ(list[0].key, "heros/skillLevelUp@7");
    EXPECT_TRUE(deepEquals(list[0].params, makeList({7, makeList({2, 0, 1, 0})})));
    EXPECT_EQ(list[1].key, "heros/skillLevelUp@9");
    EXPECT_TRUE(deepEquals(list[1].params, makeList({9, makeList({0, 1, 0, 0})})));
    EXPECT_EQ(list[2].key, "dailyTask/scoreReward@1");
    EXPECT_TRUE(deepEquals(list[2].params, makeList({5})));
    // The entry keeps the first call's callbacks, and the caller's list is left as it was.
    list[0].cb(Value());
    EXPECT_EQ(calls.back(), "success1");
    EXPECT_TRUE(deepEquals(firstSteps, makeList({1, 0, 0, 0})));

    // Nothing ages or goes out while the link is down.
    net_->update(5);
    EXPECT_EQ(net_->requestList().size(), 3u);
    EXPECT_EQ(net_->requestList()[0].tick, GameNet::kDelayedTickMs);
}

// Queued requests are built only when they leave; a name without a builder fails at its sender.
TEST_F(GameNetTest, QueuedRequestsNeedABuilderAtOnce) {
    bool queued = false;
    // The name is checked before anything else happens, so a failed call neither runs its queued
    // callback nor leaves an entry behind.
    EXPECT_THROW(
        net_->doServerLogic2("player/noSuchRequest", [&] { queued = true; }, {}, {}, 1, {Value(1)}),
        protocol::ProtocolError);
    EXPECT_FALSE(queued);
    EXPECT_TRUE(net_->requestList().empty());
    EXPECT_FALSE(net_->needWaitRequest());

    // With a valid entry waiting, a failing immediate request must leave the link as it was:
    // nothing held, the waiting entry still queued and no waiting display shown.
    net_->doServerLogic2("heros/skillLevelUp", {}, {}, {}, 7, {Value(7), makeList({1, 0, 0, 0})});
    EXPECT_THROW(net_->doServerLogic("player/noSuchRequest", {}), protocol::ProtocolError);
    EXPECT_EQ(net_->heldCount(), 0u);
    EXPECT_EQ(net_->requestList().size(), 1u);
    EXPECT_EQ(ui_.showCount, 0);
}

TEST_F(GameNetTest, SignedPostBodyFillsTheAccountFieldsInOrder) {
    // A still device clock: a second passing between the sync and a post would move the stamps.
    clocks::setDeviceTimeSource([] { return 1699990000.25; });
    // The destructor restores the real clock however the test ends, including through an
    // exception, so the frozen time cannot leak into later tests.
    struct RealClock {
        ~RealClock() { clocks::setDeviceTimeSource({}); }
    } realClock;
    // The server time is 9999.75 seconds ahead of the frozen device clock. Posts stamped with
    // 1700000000 therefore show that they use the synchronised time and not the device's.
    timetool::syncServerTime(1700000000);
    struct Case {
        const char* name;
        std::vector<Value> args;
        Value account;
        // The order matters as well as the set: a post's own fields come first, then the account
        // fields it lacks, then the two stamps, and VXSign last. A field the post already carries
        // keeps its place and value, which is why the login post sends VXAccountId 0 although the
        // model holds 10086.
        std::vector<std::string> keys;
        Value playerId, accountId, accountSign;
    };
    const Case cases[] = {
        // Account posts carry 0 themselves, whatever the account model holds.
        {"authAccount/login",
         {Value("someone"), Value("cGFzcw==")},
         makeMap({{"playerId", 500012}, {"accountId", 10086}, {"accountSign", "s1"}}),
         {"account", "password", "VXAccountId", "VXAccountSign", "packageId", "deviceCode",
          "clientType", "playerId", "timeStamp", "VXTimeStamp", "VXSign"},
         500012,
         0,
         0},
        {"authAccount/bindLocalAccount",
         {Value(10086), Value("someone"), Value("cGFzcw==")},
         makeMap({{"playerId", 500012}, {"accountId", 10086}, {"accountSign", "s1"}}),
         {"accountId", "account", "password", "playerId", "VXAccountId", "VXAccountSign",
          "timeStamp", "VXTimeStamp", "VXSign"},
         500012,
         10086,
         "s1"},
        {"coopServerList/getServerListData",
         {},
         makeTable(),
         {"playerId", "VXAccountId", "VXAccountSign", "timeStamp", "VXTimeStamp", "VXSign"},
         0,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The account fields are read from the model at each call, so changing it between cases is
        // enough. An empty account table gives 0 for the player id, the account id and the sign.
        model_.account = c.account;
        GameNet::HttpProtocolData post = net_->getProtocolData4Http(c.name, c.args);
        Value body = decoded(post.body);
        EXPECT_EQ(body.asTable().keys().size(), c.keys.size());
        std::vector<std::string> keys;
        for (const Value& k : body.asTable().keys())
            keys.emplace_back(k.asString());
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(body.get("playerId"), c.playerId);
        EXPECT_EQ(body.get("VXAccountId"), c.accountId);
        EXPECT_EQ(body.get("VXAccountSign"), c.accountSign);
        EXPECT_EQ(body.get("timeStamp"), Value(1700000000));
        EXPECT_EQ(body.get("VXTimeStamp"), Value(1700000000));
        EXPECT_TRUE(body.get("action").isNil());
        // The signature covers the finished body without VXSign itself, so the check sets that
        // field to nil and signs again with the test salt. The deep copy leaves body intact, since
        // its VXSign is read in the same comparison.
        Value unsigned_ = body.deepCopy();
        unsigned_.set("VXSign", Value());
        EXPECT_EQ(body.getString("VXSign"), encrpyt::signMD5(unsigned_, test::kTestSalt));
    }
}

TEST(GameNetAddress, HostAndPortAreTheFirstHostBeforeAColonAndDigits) {
    struct Case {
        const char* address;
        std::optional<std::string> host;
        int64_t port;
    };
    const Case cases[] = {
        {"127.0.0.1:8080", "127.0.0.1", 8080},
        {"http://login-1.example.com:9001/path", "login-1.example.com", 9001},
        {"a:b:12", "b", 12},
        {"host:", std::nullopt, 0},
        {":80", std::nullopt, 0},
        {"host_name:80", "name", 80},
        {"no port", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        auto split = GameNet::splitHostPort(c.address);
        ASSERT_EQ(split.has_value(), c.host.has_value());
        // Without a host there is nothing to compare; the port 0 in those rows is only a filler.
        if (!split) continue;
        EXPECT_EQ(split->host, *c.host);
        EXPECT_EQ(split->port, c.port);
    }
}

// This is a plain TEST, without the fixture, because each case needs a GameNet built after its own
// settings and no other instance may occupy gGameNet.
TEST(GameNetStart, ReplyTimeOutAndCountsFollowTheChannel) {
    struct Case {
        const char* name;
        bool longConnect;
        std::optional<std::string> channel;
        double timeOut;
    };
    const Case cases[] = {
        {"ordinary channel", false, "ulv", 5},
        {"long-connection channel", true, "gp", 10},
        {"long-connection channel ulv", true, "ulv", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloading puts the app settings back to their test values, so that what one case sets
        // does not carry over into the next.
        test::loadTestApp();
        app::IS_LONG_NET_CONNECT = c.longConnect;
        app::CHANNEL = c.channel;
        // The constructor reads the settings above and registers the instance in gGameNet. The
        // destructor clears the pointer at the end of each pass, which the check after the loop
        // relies on.
        GameNet net;
        EXPECT_EQ(gGameNet, &net);
        EXPECT_EQ(net.getConnectTimeOut(), c.timeOut);
        EXPECT_EQ(net.NET_RECONNECT_COUNT, 2);
        EXPECT_EQ(net.NET_RECONNECT_COUNT_UI, 2);
        // Only the range is fixed, 20 to 30 with both ends allowed. The two lines call
        // checkHeartTick separately, so each tests the answer to its own call.
        EXPECT_GE(net.checkHeartTick(), 20);
        EXPECT_LE(net.checkHeartTick(), 30);
    }
    EXPECT_EQ(gGameNet, nullptr);
}

}  // namespace
