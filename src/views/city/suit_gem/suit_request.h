#pragma once
// A side panel's request: the panel owns the reply, so a reply after it closed runs nothing, and
// it is held while its callback runs, since a message the callback posts may make the suit
// screen replace it. A refusal shows the standard error panel, then runs onRefused.

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/game_net.h"
#include "app/reply_owner.h"
#include "base/value.h"
#include "mvc/view_base.h"
#include "uieasy/screen_host.h"

namespace suit {

template <class Panel>
void send(Panel& panel, std::string_view name, std::vector<Value> args,
          std::function<void(Panel&, const Value& reply)> onSuccess,
          std::function<void(Panel&)> onRefused = {}) {
    if (!gGameNet) return;
    const WeakRef<ViewBase> weak = panel.weakSelf();
    gGameNet->doServerLogicWithErrorHandle(
        name,
        [weak, onSuccess = std::move(onSuccess)](const Value& reply) {
            Ref<ViewBase> self = weak.lock();
            if (auto* p = dynamic_cast<Panel*>(self.get())) onSuccess(*p, reply);
        },
        [weak, onRefused = std::move(onRefused)](std::optional<int64_t>,
                                                 const std::optional<std::string>&, const Value&) {
            Ref<ViewBase> self = weak.lock();
            if (auto* p = dynamic_cast<Panel*>(self.get()); p && onRefused) onRefused(*p);
            return true;
        },
        std::move(args), ReplyOwner(&panel));
}

// Takes treasures off one request at a time, in the order of the panel's `queue` (a member, so the
// panel can tell a chain is running): each reply drops the first and sends the next; a refusal
// ends the chain, and what came off stays off. `done` runs once at the end either way.
template <class Panel>
void unwearInTurn(Panel& panel, std::vector<Value> Panel::*queue, void (Panel::*done)()) {
    const Value id = (panel.*queue).front();
    send<Panel>(
        panel, "treasure/unWear", {id},
        [queue, done](Panel& p, const Value&) {
            std::vector<Value>& left = p.*queue;
            left.erase(left.begin());
            if (left.empty())
                (p.*done)();
            else
                unwearInTurn(p, queue, done);
        },
        [queue, done](Panel& p) {
            (p.*queue).clear();
            (p.*done)();
        });
}

// The player's total combat power as the server last sent it.
inline Value playerCp() {
    return uieasy::hostPlayer().get("cp");
}

}  // namespace suit
