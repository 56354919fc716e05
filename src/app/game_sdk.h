#pragma once
// gGameSdk: the only way from the game's logic to the native publisher SDK: account login and
// logout, payment, pending orders, account binding, analytics events and a few device functions.
//
// Model: an operation builds one record, encodes it as JSON and sends it under the operation's
// name through the engine's native bridge; the native side answers once, in some later frame,
// with a JSON text that is decoded (an empty text is the empty record) and handed to the
// operation's callback. A build whose channel brings no SDK of its own (the null channel, and
// always the desktop) answers inside the client, before the operation returns. An operation that
// has no null answer, or that needs a native side where the platform has none, answers a failure
// at once instead of never: no caller waits forever, and no purchase is reported that did not
// happen. Only operation names are logged; the records carry login and purchase data.
//
// Answers that arrive after this object was replaced (a reload) are dropped. A callback that
// captures a screen must hold it weakly: the answer may come after the screen closed. Callbacks
// may be empty; every callback runs inside the error guard. Engine thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "base/value.h"

class Player;
class Account;
class Items;
class GuildInfo;

// The models the bridge reads for the player summary and writes the SDK's user id into; any may
// be absent. The data model fills this in.
struct SdkModels {
    const Player* player = nullptr;
    Account* account = nullptr;
    const Items* items = nullptr;
    const GuildInfo* guildInfo = nullptr;
};

using SdkCallback = std::function<void(const Value& answer)>;

class GameSdk {
public:
    // Analytics event names, sent as `eventName` of "eventTracking".
    struct EventName {
        static constexpr std::string_view CheckGoods = "checkGoods";
        static constexpr std::string_view ConsumeGoods = "consumeGoods";
        static constexpr std::string_view CreateRole = "createRole";
        static constexpr std::string_view DeleteAccount = "delete_account";
        static constexpr std::string_view FirstCostGift = "firstCostGift";
        static constexpr std::string_view IsReceivedPush = "isReceivedPush";
        static constexpr std::string_view LevelUp = "levelUp";
        static constexpr std::string_view NewbieGuideEnd = "newbieGuideEnd";
        static constexpr std::string_view OpenUrl = "openUrl";
        static constexpr std::string_view PlayerLogin = "playerLogin";
        static constexpr std::string_view PlayerRecharge = "playerRecharge";
        static constexpr std::string_view RewardVipGift = "rewardVipGift";
        static constexpr std::string_view SelectServer = "select_server";
        static constexpr std::string_view VipLevelUp = "vipLevelUp";
        // Requests to one channel's payment panel, sent as event names too.
        static constexpr std::string_view GetPayMethodList = "getPayMethodList";
        static constexpr std::string_view OpenPayMethod = "openPayMethod";
    };

    // The `state` of an answer that went through.
    static constexpr std::string_view SUCCESS = "success";

    GameSdk();
    ~GameSdk();
    GameSdk(const GameSdk&) = delete;
    GameSdk& operator=(const GameSdk&) = delete;

    // Where the models come from; without a source the bridge sees no models.
    void setModelSource(std::function<SdkModels()> source);

    // A Windows build, a build without channel, or a channel without an SDK of its own.
    bool isNullChannel() const;
    // The player and account summary sent to the SDK; the empty record without an account model.
    Value getPlayerInfo() const;

    // Gives the answer's `state`; every platform but iPhone and iPad gives "success" at once.
    void checkNetState(SdkCallback cb);
    // Records the device properties, package id, device id and SDK user id, then calls cb.
    void initSdk(std::function<void()> cb);
    void login(SdkCallback cb, const Value& params = Value());
    // Sends the player summary with the order's members over it. Callers test `state`.
    void pay(SdkCallback cb, const Value& order);
    void logout(SdkCallback cb);
    void exit(SdkCallback cb);
    // Sends the player summary, then `eventName`, then every member of extra over them.
    void eventTracking(SdkCallback cb, std::string_view eventName, const Value& extra = Value());
    void checkPermission(SdkCallback cb);
    void deleteAccount(SdkCallback cb);
    void logoutAccount(SdkCallback cb);
    // The pending store purchases: `count`, `way`, and orderId<n>, sign<n>, original<n>.
    void checkOrder(SdkCallback cb, const Value& params = Value());
    void consumeProduct(SdkCallback cb, const Value& params);
    // params {platform: "google" | "facebook"}; the answer has `state` and the account data.
    void bindingAccount(SdkCallback cb, const Value& params);
    // The first resource pack; `result` "fail", or none, is a failure.
    void unzipFirstRes(SdkCallback cb, const Value& params);
    void deleteFirstRes(SdkCallback cb, const Value& params);
    void testCallBack(SdkCallback cb, const Value& params = Value());
    // Asks the native side to open the store's rating page.
    void openURL(SdkCallback cb);
    // No native operation exists for these: they answer a failure at once.
    void getBattery(SdkCallback cb);
    void getWifi(SdkCallback cb);

    // The answer of an operation that could not be done: {state: "fail", result: "fail"}.
    static Value failureAnswer();

private:
    // Turns a decoded native answer into what the callback receives.
    using AnswerAdapter = std::function<Value(Value answer)>;
    // Without a null answer the operation always needs the native side.
    void send(std::string_view name, const Value& message, std::optional<Value> nullAnswer,
              SdkCallback cb, AnswerAdapter adapt = {});
    SdkModels models() const;

    std::function<SdkModels()> modelSource_;
    // Expires with this object, so late answers of a replaced bridge are dropped.
    std::shared_ptr<int> life_;
};

// The bridge of the running client, made at start-up after the data model and again on reload.
extern std::unique_ptr<GameSdk> gGameSdk;
