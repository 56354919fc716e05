#pragma once
// Push: the dispatch of server pushes by their functionType, and the chat lines received by push.
//
// Model: the data model merges a push first and hands what is left of it to getPushData, which
// dispatches it kDispatchDelay seconds later through the host's scheduleOnce (the application's
// runs it on a timer of GameUI's base layer), so the "data_change" of the merge and the screens'
// reactions to it come first. Removing that node (a reload) or dropping the Push cancels the
// dispatches still waiting. Types 3 (scrolling notice), 4 (global chat) and 12 (server-run
// battle) are handled here; every other type is posted as "push_functionType_" followed by the
// number, with the push record. The model sees no engine and no screen: the delay, the notice,
// the tip and the background battle are the host's. Engine thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "base/value.h"
#include "utils/easy/calc_attr.h"

class Account;

// What the dispatch needs of the application and the screens; they install it at start-up
// (app/model_link.h), tests their own. An empty member counts as absent.
struct PushHost {
    // Runs the call once, that many seconds of frame time later, on a timer the host owns (the
    // application's belongs to GameUI's base layer). Absent: no push is dispatched.
    std::function<void(std::function<void()> call, double seconds)> scheduleOnce;
    // The view name of the root view; nothing while no root view is shown.
    std::function<std::optional<std::string>()> rootViewName;
    // The application's background battle (startBackupBattleCoroutine of GameApp).
    std::function<void(const Value& battleInput)> startBackupBattle;
    // Whether the developer aids are in force (EDITOR_ENABLE); only a developer build asks.
    std::function<bool()> editorEnabled;
    // The UI kit's scrolling notice of a server text (uieasy::showPaoMaDengNotice) and its
    // floating tip (uieasy::showTip); absent: not shown.
    std::function<void(const Value& text)> showPaoMaDengNotice;
    std::function<void(std::string_view text)> showTip;
    // Where saved battles go; the working directory when empty.
    std::string replayFolder;
};

class Push final : public RefCounted {
public:
    static constexpr double kDispatchDelay = 0.05;
    // The battle id of every server-run battle; only the background battle reads it.
    static constexpr int64_t SERVER_RUN_BATTLE_ID = 900000001;
    static constexpr int64_t SERVER_RUN_BATTLE_SEED = FIXED_RAND_SEED;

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
