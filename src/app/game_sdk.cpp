/*
 * Sends the game's SDK requests (login, payment, events and the like) to the native side of a
 * phone or tablet and hands the answers back to callbacks as Value records. Nearly every operation
 * builds a message and gives it to send, which answers at once with a ready-made record on the
 * null channel, answers a failure where no native side exists, or else calls the native bridge. A
 * bridge answer is decoded, passed through the operation's adapter if it has one, and then
 * delivered. Player data is read from the model source afresh for each message, so setModelSource
 * has to come first for messages to carry it.
 */
#include "app/game_sdk.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "base/clock.h"
#include "base/error_hook.h"
#include "base/json.h"
#include "base/log.h"
#include "base/number.h"
#include "def/app_def.h"
#include "engine/native_bridge.h"
#include "models/account.h"
#include "models/guild_helpers.h"
#include "models/items.h"
#include "models/plain_models.h"

// Destroying the object also expires its life token, so answers still under way are dropped.
std::unique_ptr<GameSdk> gGameSdk;

namespace {

constexpr std::string_view kTag = "[SDK]";
constexpr std::string_view kCallbackTag = "[SDK][CallBack]";
constexpr int64_t kGoldItemId = 10002;
// The guild name of a player without a guild ("no guild"), as the SDK expects it.
constexpr std::string_view kNoGuildName = "无帮派";

bool isApplePlatform() {
    return app::PLATFORM == app::Platform::IPhone || app::PLATFORM == app::Platform::IPad;
}

// Only phones and tablets have a native side that answers.
bool hasNativeSide() {
    return isApplePlatform() || app::PLATFORM == app::Platform::Android;
}

// An empty callback is allowed and simply skipped.
void deliver(const SdkCallback& cb, const Value& answer) {
    if (cb) guard("gGameSdk.callback", [&] { cb(answer); });
}

// The deep copy keeps the message apart from the caller's table; anything that is no table becomes
// an empty record.
Value copyOrEmpty(const Value& params) {
    return params.isTable() ? params.deepCopy() : makeTable();
}

// Lays every member of `from` over `into`.
void copyMembers(const Value& into, const Value& from) {
    const Table* t = from.tablePtr();
    if (!t) return;
    t->forEach([&](const Value& k, const Value& v) { into.set(k, v); });
}

// An empty text and a JSON null both count as an empty record, while broken JSON or a bare value
// such as 5 becomes the failure record. Adapters therefore always receive a table.
Value decodeAnswer(std::string_view text) {
    if (text.empty()) return makeTable();
    Result<Value> decoded = jsonDecode(text);
    if (!decoded) {
        // The text may hold login or purchase data: only the position is worth logging.
        logWarn(kTag, "an undecodable answer counts as a failure: " + decoded.error().message);
        return GameSdk::failureAnswer();
    }
    if (decoded->isNil()) return makeTable();
    if (!decoded->isTable()) {
        logWarn(kTag, "an answer that is no record counts as a failure");
        return GameSdk::failureAnswer();
    }
    return *decoded;
}

// "year-month-day hour:minute:second" read in the device's zone; -1 for anything else.
int64_t createTimeSeconds(const Value& text) {
    if (!text.isString()) return -1;
    std::string s(text.asString());
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, used = 0;
    // %n stores the number of characters read and is not counted in the result, so 6 means that
    // all fields matched. Comparing it with the length rejects trailing text: "2024-03-05
    // 10:20:30" reads 19 of 19 characters, but with a "Z" added it is 19 of 20 and gives -1.
    if (std::sscanf(s.c_str(), "%d-%d-%d %d:%d:%d%n", &y, &mo, &d, &h, &mi, &sec, &used) != 6 ||
        static_cast<size_t>(used) != s.size()) {
        return -1;
    }
    if (y < 1900 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 ||
        sec < 0 || sec > 60) {
        return -1;
    }
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so 2024-03 is stored as 124 and 2.
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = sec;
    return clocks::fromDeviceLocal(tm);
}

// Only nil is passed over: an empty string, 0 or false counts as present and is returned.
Value firstPresent(std::initializer_list<Value> values, Value fallback) {
    for (const Value& v : values)
        if (!v.isNil()) return v;
    return fallback;
}

}  // namespace

// Only the token's lifetime matters, not its value: bridge callbacks hold it weakly to learn
// whether this object still exists.
GameSdk::GameSdk() : life_(std::make_shared<int>(0)) {}

GameSdk::~GameSdk() = default;

void GameSdk::setModelSource(std::function<SdkModels()> source) {
    modelSource_ = std::move(source);
}

// Without a source every caller gets a default SdkModels, so each model has to be checked before
// use.
SdkModels GameSdk::models() const {
    return modelSource_ ? modelSource_() : SdkModels{};
}

Value GameSdk::failureAnswer() {
    return makeMap({{"state", "fail"}, {"result", "fail"}});
}

// One reason is enough: an Android build with a channel but without its own SDK is still a null
// channel.
bool GameSdk::isNullChannel() const {
    bool windows = app::PLATFORM == app::Platform::Windows;
    bool result = windows || !app::CHANNEL || !app::IS_3_CHANNEL;
    logf(LogLevel::Info, kTag, "isNullChannel: windows {}, channel {}, own sdk {}: {}", windows,
         app::CHANNEL.value_or("(none)"), app::IS_3_CHANNEL, result);
    return result;
}

// Without an account model the record stays empty. With an account but no player, the player's
// fields fall back to the account's value or a default, for example level 1 and createTime -1.
Value GameSdk::getPlayerInfo() const {
    SdkModels m = models();
    Value info = makeTable();
    if (!m.account) return info;
    Value player = m.player ? m.player->data() : Value();
    Value account = m.account->data();

    info.set("createTime", createTimeSeconds(player.get("createTime")));
    std::string guildName(kNoGuildName);
    // The no-guild name stays unless the player is in a guild and the guild record has a usable
    // name; a numeric name is turned into text so that the field is always a string.
    if (m.player && uieasy::amIInGuild(*m.player) && m.guildInfo) {
        Value name = m.guildInfo->get("name");
        if (name.isString()) guildName = name.asString();
        if (name.isNumber()) guildName = numberToText(name);
    }
    info.set("guildName", guildName);
    info.set("account", firstPresent({account.get("account")}, ""));
    info.set("accountId", firstPresent({account.get("accountId")}, ""));
    info.set("guest", firstPresent({account.get("guest")}, false));
    info.set("serverId", firstPresent({app::SERVER_ID}, ""));
    info.set("serverName", app::SERVER_NAME.value_or(std::string()));
    info.set("playerName", firstPresent({player.get("name"), account.get("name")}, ""));
    info.set("id", firstPresent({player.get("playerId"), account.get("playerId")}, 0));
    info.set("level", firstPresent({player.get("level")}, 1));
    info.set("vipLevel", firstPresent({player.get("vip")}, 0));
    info.set("balance", m.items ? m.items->getOneItemById(kGoldItemId) : 0);
    info.set("cp", firstPresent({player.get("cp")}, 0));
    info.set("uid", firstPresent({account.get("uid")}, ""));
    // Version and totalRecharge are left out when unknown instead of getting a default.
    if (app::VERSION) info.set("version", *app::VERSION);
    info.set("language", app::LANGUAGE);
    info.set("platform", app::platformName(app::PLATFORM));
    Value total = player.get("totalRecharge");
    if (!total.isNil()) info.set("totalRecharge", total);
    return info;
}

// The null answer is tried before the native side: on Windows, login gets its empty record, while
// unzipFirstRes, which has no null answer, gets the failure. Both early answers run the callback
// before send returns and bypass the adapter.
void GameSdk::send(std::string_view name, const Value& message, std::optional<Value> nullAnswer,
                   SdkCallback cb, AnswerAdapter adapt) {
    std::string json = jsonEncode(message);
    logInfo(kTag, name);
    if (nullAnswer && isNullChannel()) {
        deliver(cb, *nullAnswer);
        return;
    }
    if (!hasNativeSide()) {
        logWarn(kTag, std::string(name) + " needs a native side, and this platform has none");
        deliver(cb, failureAnswer());
        return;
    }
    std::weak_ptr<int> life = life_;
    engine::nativeBridge().call(
        name, json,
        [life, op = std::string(name), cb = std::move(cb),
         adapt = std::move(adapt)](std::string_view text) {
            // This check must precede the adapter, because initSdk's adapter uses the object
            // through a captured `this`.
            if (life.expired()) {
                logInfo(kTag, op + ": the answer came after a reload and is dropped");
                return;
            }
            logInfo(kCallbackTag, op);
            Value answer = decodeAnswer(text);
            // The adapter runs even when the caller gave no callback, so initSdk still stores its
            // values.
            if (adapt) answer = adapt(std::move(answer));
            deliver(cb, answer);
        });
}

// The callback gets a bare state value, not a record: SUCCESS at once off Apple devices, otherwise
// the "state" member of the native answer, which is "fail" for an undecodable one.
void GameSdk::checkNetState(SdkCallback cb) {
    if (!isApplePlatform()) {
        logInfo(kTag, "checkNetState");
        deliver(cb, Value(SUCCESS));
        return;
    }
    send("checkNetState", makeTable(), std::nullopt, std::move(cb),
         [](Value answer) { return answer.get("state"); });
}

// The values are taken over in the adapter, before the callback runs, so the callback already sees
// them. On the null channel the adapter is skipped and the app's values stay unchanged.
void GameSdk::initSdk(std::function<void()> cb) {
    SdkCallback done;
    if (cb) done = [cb = std::move(cb)](const Value&) { cb(); };
    send("initSdk", makeTable(), makeTable(), std::move(done), [this](Value answer) {
        app::DEVICE_SUPER_PROPERTIES = answer;
        Value channelId = answer.get("s_channel_id");
        if (!channelId.isNil()) app::PACKAGE_ID = channelId;
        Value deviceId = answer.get("device_id");
        // The id is kept as text, so a numeric 42 becomes "42"; any other type leaves the previous
        // id in place.
        if (deviceId.isString()) app::DEVICE_ID = deviceId.asString();
        if (deviceId.isNumber()) app::DEVICE_ID = numberToText(deviceId);
        logInfo(kTag, "device id: " + app::DEVICE_ID);
        Value uid = answer.get("uid");
        SdkModels m = models();
        // From here getPlayerInfo picks up the uid for later messages.
        if (!uid.isNil() && m.account) m.account->set("uid", uid);
        return answer;
    });
}

void GameSdk::login(SdkCallback cb, const Value& params) {
    send("login", copyOrEmpty(params), makeTable(), std::move(cb), [](Value answer) {
        // On this one channel a missing account member is filled from "id"; one that the answer
        // already holds is kept.
        if (app::CHANNEL == "barnoHw" && answer.get("barnoAccount").isNil()) {
            answer.set("barnoAccount", answer.get("id"));
        }
        return answer;
    });
}

// The order is laid over the player info, so an order member with the same key replaces the
// player's value.
void GameSdk::pay(SdkCallback cb, const Value& order) {
    Value message = getPlayerInfo();
    copyMembers(message, order);
    // NOTE: the null channel answers a failure: no store took the money. One channel's own
    // payment panel works without a channel SDK once a recharge method is set.
    std::optional<Value> nullAnswer = failureAnswer();
    // Without a null answer, send skips the null channel test and the order goes to the native
    // side; a platform that has none still answers a failure.
    if (app::CHANNEL == "pordell" && app::RECHARGE_METHOD.truthy()) nullAnswer.reset();
    send("pay", message, std::move(nullAnswer), std::move(cb));
}

void GameSdk::logout(SdkCallback cb) {
    send("logout", getPlayerInfo(), makeTable(), std::move(cb));
}

void GameSdk::exit(SdkCallback cb) {
    send("exit", getPlayerInfo(), makeTable(), std::move(cb));
}

// The extra members are copied last, so an "eventName" among them replaces the argument.
void GameSdk::eventTracking(SdkCallback cb, std::string_view eventName, const Value& extra) {
    Value message = getPlayerInfo();
    message.set("eventName", eventName);
    copyMembers(message, extra);
    send("eventTracking", message, makeTable(), std::move(cb));
}

void GameSdk::checkPermission(SdkCallback cb) {
    send("checkPermission", makeTable(), makeTable(), std::move(cb));
}

void GameSdk::deleteAccount(SdkCallback cb) {
    send("deleteAccount", makeTable(), makeTable(), std::move(cb));
}

void GameSdk::logoutAccount(SdkCallback cb) {
    send("logoutAccount", makeTable(), makeTable(), std::move(cb));
}

void GameSdk::checkOrder(SdkCallback cb, const Value& params) {
    send("checkOrder", copyOrEmpty(params), makeTable(), std::move(cb));
}

void GameSdk::consumeProduct(SdkCallback cb, const Value& params) {
    send("consumeProduct", copyOrEmpty(params), makeTable(), std::move(cb));
}

void GameSdk::bindingAccount(SdkCallback cb, const Value& params) {
    send("bindingAccount", copyOrEmpty(params), makeTable(), std::move(cb));
}

// No null answer is given, so a phone or tablet passes this to its native side even on the null
// channel; deleteFirstRes does the same.
void GameSdk::unzipFirstRes(SdkCallback cb, const Value& params) {
    send("unzipFirstRes", copyOrEmpty(params), std::nullopt, std::move(cb));
}

void GameSdk::deleteFirstRes(SdkCallback cb, const Value& params) {
    send("deleteFirstRes", copyOrEmpty(params), std::nullopt, std::move(cb));
}

void GameSdk::testCallBack(SdkCallback cb, const Value& params) {
    send("testCallBack", copyOrEmpty(params), makeTable(), std::move(cb));
}

void GameSdk::openURL(SdkCallback cb) {
    // Nothing opens a store page without a channel SDK: the null answer says so.
    send("openURL", makeTable(), failureAnswer(), std::move(cb));
}

// The failure is delivered at once on every platform, without a call to the native side.
void GameSdk::getBattery(SdkCallback cb) {
    deliver(cb, failureAnswer());
}

void GameSdk::getWifi(SdkCallback cb) {
    deliver(cb, failureAnswer());
}
