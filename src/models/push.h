#pragma once
// Push: the dispatch of server pushes by their functionType, and the chat lines received by push.
//
// Model: the data model merges a push first and hands what is left of it to getPushData, which
// dispatches it kDispatchDelay seconds later on a timer owned by the host's dispatch node
// (GameUI's base layer), so the "data_change" of the merge and the screens' reactions to it come
// first. Removing that node (a reload) or dropping the Push cancels the dispatches still waiting.
// Types 3 (scrolling notice), 4 (global chat) and 12 (server-run battle) are handled here; every
// other type is posted as "push_functionType_" followed by the number, with the push record.
// Engine thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/ref.h"
#include "base/value.h"

class Account;
namespace engine {
class Node;
}

// What the dispatch needs of the application and the screens; they install it at start-up,
// tests their own. An empty member counts as absent.
struct PushHost {
    // The node that carries the delayed dispatch (GameUI's base layer); null or absent: the
    // frame scheduler alone.
    std::function<engine::Node*()> dispatchNode;
    // The view name of the root view; nothing while no root view is shown.
    std::function<std::optional<std::string>()> rootViewName;
    // The application's background battle (startBackupBattleCoroutine of GameApp).
    std::function<void(const Value& battleInput)> startBackupBattle;
    // Whether the developer aids are in force (EDITOR_ENABLE); only a developer build asks.
    std::function<bool()> editorEnabled;
    // Where saved battles go; the working directory when empty.
    std::string replayFolder;
};

class Push final : public RefCounted {
public:
    static constexpr double kDispatchDelay = 0.05;
    // The battle id of every server-run battle; only the background battle reads it.
    static constexpr int64_t SERVER_RUN_BATTLE_ID = 900000001;
    static constexpr int64_t SERVER_RUN_BATTLE_SEED = 123456;

    static void setHost(PushHost host);
    static const PushHost& host();

    // The account whose global chat type-4 pushes change.
    explicit Push(WeakRef<Account> account);

    // Schedules the dispatch of the push; nil does nothing.
    void getPushData(const Value& push);
    // Dispatches at once (what the delayed call runs).
    void dispatch(const Value& push);

    // Appends the line to the list of that type; nothing for a nil type.
    void saveChatMessage(const Value& type, const Value& line);
    // Removes every line of that type whose `key` equals the key, keeping the order of the rest.
    void removeChatMessage(const Value& type, const Value& key);
    // functionType -> list of lines, oldest first (4 global chat, 3 system lines of notices).
    const Value& messages() const { return messages_; }

private:
    void onNotice(const Value& push);
    void onGlobalChat(const Value& push);
    void onServerRunBattle(const Value& push);

    WeakRef<Account> account_;
    Value messages_;
};
