/*
 * Routes a server push from its delayed arrival to one handler chosen by functionType. getPushData
 * queues the record on the host's timer, dispatch picks the handler, and the handlers fill the
 * per-type line lists in messages_ or call out through the host. The host is one process-wide set
 * of callbacks, each tested before use, so a push handed to getPushData before setHost has run is
 * dropped.
 */
#include "models/push.h"

#include <ctime>
#include <string_view>

#include "base/clock.h"
#include "base/file.h"
#include "base/log.h"
#include "base/msgpack.h"
#include "base/number.h"
#include "models/account.h"
#include "utils/easy/uieasy_data.h"
#include "utils/message.h"

namespace {

constexpr int64_t kNoticeType = 3;
constexpr int64_t kGlobalChatType = 4;
constexpr int64_t kServerBattleType = 12;
constexpr std::string_view kBattleViewName = "battle.view";

PushHost& hostSlot() {
    static PushHost host;
    return host;
}

#ifdef GAME_DEVELOPER_BUILD
// The developer test panel loads these files. The name is built from the clock and a whole
// number only, so no server text reaches the path.
void saveServerBattle(const Value& battleInput, int64_t instanceId) {
    const PushHost& host = Push::host();
    if (!host.editorEnabled || !host.editorEnabled()) return;
    std::tm local = clocks::deviceLocalTime(clocks::deviceSeconds());
    char stamp[32];
    // The stamp takes 13 characters and a terminator, well within the 32 bytes.
    std::strftime(stamp, sizeof stamp, "%y%m%d-%H%M%S", &local);
    std::string name = std::string(stamp) + "-instance" + std::to_string(instanceId) + ".replay";
    std::string folder = host.replayFolder.empty() ? std::string(".") : host.replayFolder;
    auto written = writeFileAtomic(folder + "/" + name, msgpackEncode(battleInput));
    if (!written) {
        logf(LogLevel::Warn, "[push]", "server battle not saved: {}", written.error().message);
        return;
    }
    if (host.showTip) host.showTip("服务器push战斗数据已保存, 请在左上方测试按钮 加载战斗 中查看~");
}
#endif

}  // namespace

void Push::setHost(PushHost host) {
    // Replaces the whole host, so a member left empty in the new one is absent from then on.
    hostSlot() = std::move(host);
}

const PushHost& Push::host() {
    return hostSlot();
}

Push::Push(WeakRef<Account> account) : account_(std::move(account)), messages_(makeTable()) {}

void Push::getPushData(const Value& push) {
    if (push.isNil() || !host().scheduleOnce) return;
    WeakRef<Push> self(this);
    host().scheduleOnce(
        [self, push] {
            // The strong reference keeps the Push alive until dispatch returns, even if a handler
            // releases its last owner.
            if (Ref<Push> protector{self.get()}) protector->dispatch(push);
        },
        kDispatchDelay);
}

void Push::dispatch(const Value& push) {
    Value type = push.get("functionType");
    if (type.isNil()) return;
    if (!type.isIntegral()) {
        logf(LogLevel::Warn, "[push]", "push without a numeric functionType: {}", type.describe());
        return;
    }
    switch (type.asInt()) {
        case kNoticeType:
            onNotice(push);
            return;
        case kGlobalChatType:
            onGlobalChat(push);
            return;
        case kServerBattleType:
            onServerRunBattle(push);
            return;
        default:
            // A type without a case above, say 7, goes out as "push_functionType_7"; giving it a
            // case here would stop that message for its listeners.
            message::postMessage("push_functionType_" + std::to_string(type.asInt()), push);
    }
}

void Push::onNotice(const Value& push) {
    Value msg = push.get("msg");
    if (host().showPaoMaDengNotice) host().showPaoMaDengNotice(msg);
    // The line is kept even when no host shows the notice, and it holds the formatted text where
    // the host gets the raw one.
    saveChatMessage(kNoticeType, makeMap({{"time", push.get("time")},
                                          {"content", Value(uieasy::fmtServerPushStr(msg))}}));
}

void Push::onGlobalChat(const Value& push) {
    const Value inType = push.get("functionInType");
    // A functionInType of 0 adds a chat line and 1 deletes by key; other values change nothing.
    if (inType == Value(0)) {
        saveChatMessage(kGlobalChatType, push.get("chat"));
        return;
    }
    const Value key = push.get("key");
    if (inType != Value(1) || key.isNil()) return;
    Ref<Account> account{account_.get()};
    // The account's table may be shared with the reply it came in, so it is replaced, not
    // changed in place.
    if (key == Value("all")) {
        messages_.set(kGlobalChatType, makeTable());
        if (account && account->get("globalChat").isTable())
            account->set("globalChat", makeTable());
        return;
    }
    removeChatMessage(kGlobalChatType, key);
    // The pushed lines are already updated here, so a vanished account only skips its own table.
    if (!account) return;
    if (const Table* chat = account->get("globalChat").tablePtr(); chat && chat->has(key)) {
        Ref<Table> kept = chat->shallowCopy();
        kept->set(key, Value());
        account->set("globalChat", Value(std::move(kept)));
    }
}

void Push::onServerRunBattle(const Value& push) {
    const PushHost& h = host();
    std::optional<std::string> root = h.rootViewName ? h.rootViewName() : std::nullopt;
    // The battle starts only over a root view that is not itself a battle.
    if (!root || *root == kBattleViewName) return;
    Value instanceId = push.get("battleParam").get("instanceId");
    if (instanceId.isNil()) {
        logWarn("[push]", "server-run battle without battleParam.instanceId");
        return;
    }
    // The instance id names a stage row and, in developer builds, a file: a whole number only.
    if (!instanceId.isIntegral()) {
        logf(LogLevel::Warn, "[push]",
             "server-run battle refused: instanceId {} is no whole number", instanceId.describe());
        return;
    }
    const int64_t id = instanceId.asInt();
    // The battle id and the seed are the same for each push; only the stage and the two sides'
    // data differ.
    Value input = makeMap({{"battleId", SERVER_RUN_BATTLE_ID},
                           {"isServerRunBattle", true},
                           {"randSeed", SERVER_RUN_BATTLE_SEED},
                           {"sceneID", id},
                           {"playerData1", push.get("battleData1")},
                           {"playerData2", push.get("battleData2")}});
    if (h.startBackupBattle) h.startBackupBattle(input);
#ifdef GAME_DEVELOPER_BUILD
    saveServerBattle(input, id);
#endif
}

void Push::saveChatMessage(const Value& type, const Value& line) {
    if (type.isNil()) return;
    Value list = messages_.get(type);
    // The new table goes into both messages_ and `list`, so the append below reaches the stored
    // one.
    if (!list.isTable()) messages_.set(type, list = makeTable());
    list.asTable().append(line);
}

void Push::removeChatMessage(const Value& type, const Value& key) {
    if (type.isNil()) return;
    const Table* list = messages_.get(type).tablePtr();
    if (!list) return;
    // Building a new list closes the gaps: removing key "a" from lines keyed a, b, a leaves b as
    // the first line.
    Ref<Table> kept = Table::make();
    list->forEachIndex([&](int64_t, const Value& line) {
        if (!(line.get("key") == key)) kept->append(line);
    });
    messages_.set(type, Value(std::move(kept)));
}
