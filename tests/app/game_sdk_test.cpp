#include "app/game_sdk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sdk_entry_points.h"
#include "base/error_hook.h"
#include "base/json.h"
#include "def/app_def.h"
#include "engine/native_bridge.h"
#include "engine/net/io_loop.h"
#include "log_capture.h"
#include "models/account.h"
#include "models/items.h"
#include "models/plain_models.h"
#include "uieasy/table.h"

namespace {

using engine::NativeDelivery;

// What one callback received, and whether it ran before the operation returned.
struct Seen {
    bool called = false;
    bool atOnce = false;
    bool returned = false;
    Value answer;
};

using Operation = std::function<void(GameSdk&, SdkCallback)>;

// Every operation that answers through its callback, with the arguments a caller would pass.
struct Op {
    const char* name;
    Operation run;
};

const std::vector<Op>& allOperations() {
    static const std::vector<Op> ops = {
        {"checkNetState", [](GameSdk& s, SdkCallback cb) { s.checkNetState(cb); }},
        {"initSdk", [](GameSdk& s, SdkCallback cb) { s.initSdk([cb] { cb(Value()); }); }},
        {"login",
         [](GameSdk& s, SdkCallback cb) {
             s.login(cb, makeMap({{"a", 1}}));
         }},
        {"pay",
         [](GameSdk& s, SdkCallback cb) {
             s.pay(cb, makeMap({{"orderId", "A1"}}));
         }},
        {"logout", [](GameSdk& s, SdkCallback cb) { s.logout(cb); }},
        {"exit", [](GameSdk& s, SdkCallback cb) { s.exit(cb); }},
        {"eventTracking",
         [](GameSdk& s, SdkCallback cb) { s.eventTracking(cb, GameSdk::EventName::LevelUp); }},
        {"checkPermission", [](GameSdk& s, SdkCallback cb) { s.checkPermission(cb); }},
        {"deleteAccount", [](GameSdk& s, SdkCallback cb) { s.deleteAccount(cb); }},
        {"logoutAccount", [](GameSdk& s, SdkCallback cb) { s.logoutAccount(cb); }},
        {"checkOrder", [](GameSdk& s, SdkCallback cb) { s.checkOrder(cb); }},
        {"consumeProduct",
         [](GameSdk& s, SdkCallback cb) {
             s.consumeProduct(cb, makeMap({{"consume", 1}}));
         }},
        {"bindingAccount",
         [](GameSdk& s, SdkCallback cb) {
             s.bindingAccount(cb, makeMap({{"platform", "google"}}));
         }},
        {"unzipFirstRes", [](GameSdk& s, SdkCallback cb) { s.unzipFirstRes(cb, makeTable()); }},
        {"deleteFirstRes", [](GameSdk& s, SdkCallback cb) { s.deleteFirstRes(cb, makeTable()); }},
        {"testCallBack", [](GameSdk& s, SdkCallback cb) { s.testCallBack(cb); }},
        {"openURL", [](GameSdk& s, SdkCallback cb) { s.openURL(cb); }},
        {"getBattery", [](GameSdk& s, SdkCallback cb) { s.getBattery(cb); }},
        {"getWifi", [](GameSdk& s, SdkCallback cb) { s.getWifi(cb); }},
    };
    return ops;
}

const Operation& operation(std::string_view name) {
    for (const Op& op : allOperations())
        if (op.name == name) return op.run;
    throw std::logic_error("no such operation");
}

class GameSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::PLATFORM = app::Platform::Windows;
        app::CHANNEL.reset();
        app::IS_3_CHANNEL = false;
        app::RECHARGE_METHOD = Value();
        app::SERVER_ID = Value();
        app::SERVER_NAME.reset();
        app::VERSION.reset();
        app::LANGUAGE = "en";
        app::DEVICE_ID = "xx";
        app::PACKAGE_ID = Value();
        app::DEVICE_SUPER_PROPERTIES = Value();
        auto fake = std::make_unique<engine::FakeNativeBridge>();
        bridge = fake.get();
        engine::setNativeBridge(std::move(fake));
        sdk = std::make_unique<GameSdk>();
        sdk->setModelSource([this] {
            return SdkModels{hasPlayer ? &player : nullptr, hasAccount ? &account : nullptr, &items,
                             &guild};
        });
        account.set("account", "ann");
    }
    void TearDown() override {
        sdk.reset();
        uieasy::table().clear();
        engine::setNativeBridge(nullptr);
        app::PLATFORM = app::DESKTOP_PLATFORM;
        app::CHANNEL.reset();
        app::IS_3_CHANNEL = false;
    }

    // A phone build whose channel brings its own SDK: every operation asks the native side.
    void useChannelSdk(app::Platform platform = app::Platform::Android) {
        app::PLATFORM = platform;
        app::CHANNEL = "ulv";
        app::IS_3_CHANNEL = true;
    }

    Seen run(const Operation& op) {
        auto seen = std::make_shared<Seen>();
        op(*sdk, [seen](const Value& answer) {
            seen->called = true;
            seen->atOnce = !seen->returned;
            seen->answer = answer;
        });
        seen->returned = true;
        last = seen;
        return *seen;
    }
    // The last operation's callback after the io loop ran once.
    Seen afterPoll() {
        engine::IoLoop::instance().poll();
        return *last;
    }
    Value sentMessage(size_t i = 0) const {
        auto decoded = jsonDecode(bridge->calls().at(i).json);
        return decoded ? *decoded : Value();
    }

    engine::FakeNativeBridge* bridge = nullptr;
    std::unique_ptr<GameSdk> sdk;
    std::shared_ptr<Seen> last;
    Player player;
    Account account;
    Items items;
    GuildInfo guild;
    bool hasPlayer = true;
    bool hasAccount = true;
};

TEST_F(GameSdkTest, TheNullChannelIsTheDesktopABuildWithoutChannelOrAChannelWithoutItsOwnSdk) {
    struct Case {
        app::Platform platform;
        std::optional<std::string> channel;
        bool ownSdk;
        bool isNull;
    };
    using P = app::Platform;
    const Case cases[] = {
        {P::Windows, "ulv", true, true},  {P::Android, "ulv", true, false},
        {P::IPhone, "ulv", true, false},  {P::Android, std::nullopt, true, true},
        {P::Android, "ulv", false, true}, {P::IPad, "kev", false, true},
        {P::Linux, "ulv", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(app::platformName(c.platform)) + " " + c.channel.value_or("-") +
                     (c.ownSdk ? " own sdk" : ""));
        app::PLATFORM = c.platform;
        app::CHANNEL = c.channel;
        app::IS_3_CHANNEL = c.ownSdk;
        EXPECT_EQ(sdk->isNullChannel(), c.isNull);
    }
}

TEST_F(GameSdkTest, OnTheDesktopEveryOperationAnswersBeforeItReturnsAndNothingWaitsForever) {
    const Value empty = makeTable();
    const Value failure = GameSdk::failureAnswer();
    struct Case {
        const char* op;
        Value answer;
    };
    const Case cases[] = {
        {"checkNetState", "success"},
        {"initSdk", Value()},
        {"login", empty},
        {"pay", failure},
        {"logout", empty},
        {"exit", empty},
        {"eventTracking", empty},
        {"checkPermission", empty},
        {"deleteAccount", empty},
        {"logoutAccount", empty},
        {"checkOrder", empty},
        {"consumeProduct", empty},
        {"bindingAccount", empty},
        {"testCallBack", empty},
        {"openURL", failure},
        {"unzipFirstRes", failure},
        {"deleteFirstRes", failure},
        {"getBattery", failure},
        {"getWifi", failure},
    };
    ASSERT_EQ(std::size(cases), allOperations().size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        Seen seen = run(operation(c.op));
        EXPECT_TRUE(seen.called);
        EXPECT_TRUE(seen.atOnce);
        EXPECT_TRUE(deepEquals(seen.answer, c.answer)) << seen.answer.describe();
    }
    EXPECT_TRUE(bridge->calls().empty());
}

TEST_F(GameSdkTest, ANullChannelPaymentNeverReportsSuccess) {
    // The one exception: a channel whose own payment panel works without a channel SDK.
    struct Case {
        const char* what;
        app::Platform platform;
        const char* channel;
        Value method;
        bool asksNativeSide;
    };
    using P = app::Platform;
    const Case cases[] = {
        {"desktop", P::Windows, "ulv", Value(), false},
        {"desktop, pordell with a method", P::Windows, "pordell", "google", false},
        {"phone, pordell", P::Android, "pordell", Value(), false},
        {"phone, pordell with a method", P::Android, "pordell", "google", true},
        {"phone, another channel with a method", P::Android, "ulv", "google", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app::PLATFORM = c.platform;
        app::CHANNEL = c.channel;
        app::RECHARGE_METHOD = c.method;
        size_t callsBefore = bridge->calls().size();
        bridge->script("pay", R"({"state":"success"})", NativeDelivery::AtOnce);
        Seen seen = run(operation("pay"));
        EXPECT_EQ(bridge->calls().size() > callsBefore, c.asksNativeSide);
        ASSERT_TRUE(seen.called);
        EXPECT_EQ(seen.answer.getString("state") == "success", c.asksNativeSide);
    }
}

TEST_F(GameSdkTest, WithoutANativeSideTheOperationsThatNeedOneFailAtOnce) {
    // A phone without a channel SDK still unpacks its first resources natively; a platform
    // without a native side gets a failure instead of a callback that never comes.
    app::PLATFORM = app::Platform::Android;
    app::CHANNEL = "ulv";
    for (const char* op : {"unzipFirstRes", "deleteFirstRes"}) {
        SCOPED_TRACE(op);
        bridge->script(op, R"({"result":"ok"})", NativeDelivery::AtOnce);
        EXPECT_EQ(run(operation(op)).answer.getString("result"), "ok");
    }
    EXPECT_EQ(bridge->calls().size(), 2u);

    useChannelSdk(app::Platform::Linux);
    for (const Op& op : allOperations()) {
        SCOPED_TRACE(op.name);
        Seen seen = run(op.run);
        EXPECT_TRUE(seen.called && seen.atOnce);
        if (op.name != std::string_view("checkNetState") &&
            op.name != std::string_view("initSdk")) {
            EXPECT_EQ(seen.answer.getString("state"), "fail");
        }
    }
    EXPECT_EQ(bridge->calls().size(), 2u);
}

TEST_F(GameSdkTest, WithAChannelSdkEachOperationSendsItsRecordAndGetsTheDecodedAnswerLater) {
    useChannelSdk();
    account.set("accountId", 555);
    const Value info = sdk->getPlayerInfo();
    auto infoWith = [&](std::initializer_list<std::pair<Value, Value>> extra) {
        Value v = info.deepCopy();
        for (const auto& [k, val] : extra)
            v.set(k, val);
        return v;
    };
    struct Case {
        const char* op;
        Value message;
    };
    const Case cases[] = {
        {"initSdk", makeTable()},
        {"login", makeMap({{"a", 1}})},
        {"pay", infoWith({{"orderId", "A1"}})},
        {"logout", info},
        {"exit", info},
        {"eventTracking", infoWith({{"eventName", "levelUp"}})},
        {"checkPermission", makeTable()},
        {"deleteAccount", makeTable()},
        {"logoutAccount", makeTable()},
        {"checkOrder", makeTable()},
        {"consumeProduct", makeMap({{"consume", 1}})},
        {"bindingAccount", makeMap({{"platform", "google"}})},
        {"unzipFirstRes", makeTable()},
        {"deleteFirstRes", makeTable()},
        {"testCallBack", makeTable()},
        {"openURL", makeTable()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        bridge->script(c.op, R"({"state":"success","n":7})");
        size_t i = bridge->calls().size();
        Seen seen = run(operation(c.op));
        ASSERT_EQ(bridge->calls().size(), i + 1);
        EXPECT_EQ(bridge->calls()[i].funcName, c.op);
        EXPECT_TRUE(deepEquals(sentMessage(i), c.message)) << bridge->calls()[i].json;
        EXPECT_FALSE(seen.called);
        seen = afterPoll();
        ASSERT_TRUE(seen.called);
        if (c.op != std::string_view("initSdk")) {
            EXPECT_TRUE(deepEquals(seen.answer, makeMap({{"state", "success"}, {"n", 7}})));
        }
    }
}

TEST_F(GameSdkTest, AnAnswerThatIsNoRecordCountsAsEmptyWhenAbsentAndAsAFailureOtherwise) {
    useChannelSdk();
    struct Case {
        const char* text;
        Value answer;
    };
    const Case cases[] = {
        {"", makeTable()},
        {"null", makeTable()},
        {R"({"state":"cancel"})", makeMap({{"state", "cancel"}})},
        {"{\"state\":", GameSdk::failureAnswer()},
        {"42", GameSdk::failureAnswer()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bridge->script("logout", c.text, NativeDelivery::AtOnce);
        Seen seen = run(operation("logout"));
        ASSERT_TRUE(seen.called);
        EXPECT_TRUE(deepEquals(seen.answer, c.answer)) << seen.answer.describe();
    }
}

TEST_F(GameSdkTest, OnlyIPhoneAndIPadAskTheNativeSideForTheNetworkState) {
    for (app::Platform p : {app::Platform::IPhone, app::Platform::IPad}) {
        app::PLATFORM = p;
        bridge->script("checkNetState", R"({"state":"offline"})");
        run(operation("checkNetState"));
        EXPECT_EQ(afterPoll().answer, Value("offline"));
    }
    useChannelSdk(app::Platform::Android);
    EXPECT_EQ(run(operation("checkNetState")).answer, Value("success"));
    EXPECT_EQ(bridge->calls().size(), 2u);
}

TEST_F(GameSdkTest, InitSdkRecordsTheDevicePropertiesBeforeItCallsBack) {
    useChannelSdk();
    bridge->script("initSdk",
                   R"({"s_channel_id":77,"device_id":"dev-9","uid":"sdk-uid","model":"x1"})");
    test::LogCapture log;
    setDebugLevel(1);
    std::string deviceIdSeen;
    sdk->initSdk([&] { deviceIdSeen = app::DEVICE_ID; });
    engine::IoLoop::instance().poll();
    setDebugLevel(0);
    EXPECT_EQ(deviceIdSeen, "dev-9");
    EXPECT_EQ(app::PACKAGE_ID, Value(77));
    EXPECT_EQ(app::DEVICE_SUPER_PROPERTIES.getString("model"), "x1");
    EXPECT_EQ(account.getString("uid"), "sdk-uid");
    EXPECT_TRUE(log.contains("[SDK] device id: dev-9"));

    // An answer without them leaves what the build set.
    app::PACKAGE_ID = Value(3);
    bridge->script("initSdk", "{}", NativeDelivery::AtOnce);
    sdk->initSdk(nullptr);
    EXPECT_EQ(app::PACKAGE_ID, Value(3));
    EXPECT_EQ(app::DEVICE_ID, "dev-9");
    EXPECT_EQ(account.getString("uid"), "sdk-uid");
}

TEST_F(GameSdkTest, OneChannelsLoginAnswerTakesItsAccountFromTheIdWhenItHasNone) {
    useChannelSdk();
    struct Case {
        const char* channel;
        const char* answer;
        Value barnoAccount;
    };
    const Case cases[] = {
        {"barnoHw", R"({"id":5})", 5},
        {"barnoHw", R"({"id":5,"barnoAccount":"b"})", "b"},
        {"ulv", R"({"id":5})", Value()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.channel) + " " + c.answer);
        app::CHANNEL = c.channel;
        bridge->script("login", c.answer, NativeDelivery::AtOnce);
        EXPECT_EQ(run(operation("login")).answer.get("barnoAccount"), c.barnoAccount);
    }
}

TEST_F(GameSdkTest, EventExtrasOverrideThePlayerInfoAndPaymentsLayTheOrderOverIt) {
    useChannelSdk();
    player.set("level", 30);
    player.set("name", "Ann");
    bridge->script("eventTracking", "{}", NativeDelivery::AtOnce);
    bridge->script("pay", "{}", NativeDelivery::AtOnce);

    sdk->eventTracking(nullptr, GameSdk::EventName::OpenUrl,
                       makeMap({{"level", 99}, {"url", "https://example.org/fans"}}));
    Value event = sentMessage(0);
    EXPECT_EQ(event.get("eventName"), Value("openUrl"));
    EXPECT_EQ(event.get("level"), Value(99));
    EXPECT_EQ(event.get("url"), Value("https://example.org/fans"));
    EXPECT_EQ(event.get("playerName"), Value("Ann"));

    sdk->pay(nullptr, makeMap({{"productId", 7}, {"playerName", "order"}, {"orderId", "A1"}}));
    Value pay = sentMessage(1);
    EXPECT_EQ(pay.get("productId"), Value(7));
    EXPECT_EQ(pay.get("playerName"), Value("order"));
    EXPECT_EQ(pay.get("level"), Value(30));
}

TEST_F(GameSdkTest, PurchaseAndLoginDataCrossTheBridgeWithoutReachingTheLog) {
    useChannelSdk();
    setDebugLevel(2);
    test::LogCapture log;
    bridge->script("login", R"({"state":"success","token":"TOK-SECRET","uid":"UID-SECRET"})");
    bridge->script("pay", R"({"state":"success","receipt":"RCPT-SECRET"})");
    bridge->script("checkOrder",
                   R"({"count":1,"way":"google","orderId1":"ORD-1","sign1":"SIGN-SECRET",)"
                   R"("original1":"ORIG-SECRET"})");
    bridge->script("consumeProduct", "{}");
    Value reported;
    uieasy::table().setFunction("recharge_easy", "postPurchaseInfoToServer",
                                [&](Args args) { reported = args[0]; });
    installSdkEntryPoints();

    Value answers = makeTable();
    sdk->login([&](const Value& a) { answers.set("login", a); },
               makeMap({{"password", "PW-SECRET"}}));
    sdk->pay([&](const Value& a) { answers.set("pay", a); },
             makeMap({{"orderId", "ORD-1"}, {"extinfo", makeMap({{"googleSign", "GS-SECRET"}})}}));
    sdk->checkOrder([&](const Value& a) { answers.set("checkOrder", a); });
    sdk->consumeProduct(
        nullptr,
        makeMap(
            {{"consume", 1}, {"sign", "SIGN-SECRET"}, {"original", "ORIG-SECRET"}, {"pass", 1}}));
    engine::callNativeEntryPoint(
        "sdk_call_uieasy_func",
        R"({"funcName":"postPurchaseInfoToServer","orderId":"ORD-1",)"
        R"("verifyParam":"{\"rechargeMethod\":\"google\",\"googleParam\":\"GP-SECRET\"}"})");
    engine::IoLoop::instance().poll();
    setDebugLevel(0);

    // The data arrived where it belongs ...
    EXPECT_EQ(answers.getPath({"login", "token"}), Value("TOK-SECRET"));
    EXPECT_EQ(answers.getPath({"pay", "state"}), Value("success"));
    EXPECT_EQ(answers.getPath({"checkOrder", "sign1"}), Value("SIGN-SECRET"));
    EXPECT_EQ(reported.get("orderId"), Value("ORD-1"));
    EXPECT_NE(bridge->calls().at(1).json.find("GS-SECRET"), std::string::npos);
    // ... while the log names the operations only.
    EXPECT_TRUE(log.contains("[SDK] pay"));
    EXPECT_TRUE(log.contains("[SDK][CallBack] pay"));
    EXPECT_TRUE(log.contains("[SDK] sdk_call_uieasy_func: postPurchaseInfoToServer"));
    for (const char* secret : {"SECRET", "ORD-1", "google"}) {
        SCOPED_TRACE(secret);
        EXPECT_FALSE(log.contains(secret));
    }
}

TEST_F(GameSdkTest, AnAnswerThatArrivesAfterAReloadIsDropped) {
    useChannelSdk();
    bridge->script("logout", R"({"state":"success"})", NativeDelivery::Held);
    run(operation("logout"));
    sdk = std::make_unique<GameSdk>();
    EXPECT_TRUE(bridge->releaseHeld());
    EXPECT_FALSE(last->called);
}

TEST_F(GameSdkTest, ACallbackThatThrowsIsReportedAndTheOperationReturns) {
    std::vector<std::string> errors;
    ErrorHook previous = setErrorHook(
        [&](std::string_view message, std::string_view) { errors.emplace_back(message); });
    sdk->logout([](const Value&) { throw ClientError("screen gone"); });
    setErrorHook(previous);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("screen gone"), std::string::npos);
}

// The summary sent with events and payments.
class SdkPlayerInfoTest : public GameSdkTest {
protected:
    void SetUp() override {
        GameSdkTest::SetUp();
        const char* tz = std::getenv("TZ");
        if (tz) savedTz = tz;
        useZone("UTC0");
    }
    void TearDown() override {
        if (savedTz)
            setenv("TZ", savedTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        GameSdkTest::TearDown();
    }
    static void useZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    std::optional<std::string> savedTz;
};

TEST_F(SdkPlayerInfoTest, AFullRecordFromThePlayerTheAccountTheItemsAndTheGuild) {
    player.set("playerId", 100123);
    player.set("name", "Ann");
    player.set("level", 30);
    player.set("vip", 5);
    player.set("cp", 98765);
    player.set("guildId", 7);
    player.set("createTime", "2024-01-02 03:04:05");
    player.set("totalRecharge", 60);
    account.set("accountId", 555);
    account.set("guest", true);
    account.set("uid", "u-1");
    account.set("name", "acc");
    account.set("playerId", 1);
    items.syncUpdate(makeMap({{10002, 300}, {10001, 9}}));
    guild.set("name", "Blades");
    app::SERVER_ID = 12;
    app::SERVER_NAME = "S12";
    app::VERSION = "1.0.3";

    Value expected = makeMap({
        {"createTime", 1704164645},
        {"guildName", "Blades"},
        {"account", "ann"},
        {"accountId", 555},
        {"guest", true},
        {"serverId", 12},
        {"serverName", "S12"},
        {"playerName", "Ann"},
        {"id", 100123},
        {"level", 30},
        {"vipLevel", 5},
        {"balance", 300},
        {"cp", 98765},
        {"uid", "u-1"},
        {"version", "1.0.3"},
        {"language", "en"},
        {"platform", "windows"},
        {"totalRecharge", 60},
    });
    Value info = sdk->getPlayerInfo();
    EXPECT_TRUE(deepEquals(info, expected)) << jsonEncode(info);
}

TEST_F(SdkPlayerInfoTest, MissingValuesFallBackToTheAccountOrTheDefaults) {
    account.set("name", "acc");
    account.set("playerId", 1);
    struct Case {
        const char* what;
        bool hasPlayer;
        std::function<void(Player&, GuildInfo&)> setUp;
        const char* key;
        Value expected;
    };
    auto none = [](Player&, GuildInfo&) {};
    const Case cases[] = {
        {"no player: the account's name", false, none, "playerName", "acc"},
        {"no player: the account's player id", false, none, "id", 1},
        {"no player: level 1", false, none, "level", 1},
        {"no player: VIP 0", false, none, "vipLevel", 0},
        {"no player: no creation time", false, none, "createTime", -1},
        {"no player: no guild", false, none, "guildName", "无帮派"},
        {"no player: no total recharge", false, none, "totalRecharge", Value()},
        {"the player's name first", true, [](Player& p, GuildInfo&) { p.set("name", "Ann"); },
         "playerName", "Ann"},
        {"no account data", true, none, "accountId", ""},
        {"no account data", true, none, "guest", false},
        {"no account data", true, none, "uid", ""},
        {"no server", true, none, "serverId", ""},
        {"no server", true, none, "serverName", ""},
        {"no version", true, none, "version", Value()},
        {"no gold", true, none, "balance", 0},
        {"guild id 0", true,
         [](Player& p, GuildInfo& g) {
             p.set("guildId", 0);
             g.set("name", "Old");
         },
         "guildName", "无帮派"},
        {"a guild without a name", true, [](Player& p, GuildInfo&) { p.set("guildId", 7); },
         "guildName", "无帮派"},
        {"a guild named by a number", true,
         [](Player& p, GuildInfo& g) {
             p.set("guildId", 7);
             g.set("name", 2024);
         },
         "guildName", "2024"},
        {"a creation time of another form", true,
         [](Player& p, GuildInfo&) { p.set("createTime", "2024/01/02 03:04:05"); }, "createTime",
         -1},
        {"a creation time with trailing text", true,
         [](Player& p, GuildInfo&) { p.set("createTime", "2024-01-02 03:04:05x"); }, "createTime",
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player p;
        GuildInfo g;
        c.setUp(p, g);
        sdk->setModelSource([&] {
            return SdkModels{c.hasPlayer ? &p : nullptr, &account, nullptr, &g};
        });
        EXPECT_EQ(sdk->getPlayerInfo().get(c.key), c.expected)
            << sdk->getPlayerInfo().get(c.key).describe();
    }
}

TEST_F(SdkPlayerInfoTest, TheCreationTimeIsReadInTheDevicesZone) {
    player.set("createTime", "2024-01-02 03:04:05");
    useZone("CST-8");
    EXPECT_EQ(sdk->getPlayerInfo().get("createTime"), Value(1704164645 - 8 * 3600));
    useZone("EST5");
    EXPECT_EQ(sdk->getPlayerInfo().get("createTime"), Value(1704164645 + 5 * 3600));
}

TEST_F(SdkPlayerInfoTest, WithoutAnAccountModelTheRecordIsEmpty) {
    hasAccount = false;
    Value info = sdk->getPlayerInfo();
    ASSERT_TRUE(info.isTable());
    EXPECT_TRUE(info.asTable().empty());
}

}  // namespace
