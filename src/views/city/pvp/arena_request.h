#pragma once
// The arena screens' requests and records: a request owned by its screen, whose callbacks get
// the screen back (a late reply runs nothing), and the peak season record.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/game_net.h"
#include "base/value.h"
#include "mvc/view_base.h"
#include "uieasy/screen_host.h"

namespace arena_request {

// Sends through the server link with the screen as the reply's owner: onData gets the reply's
// data; onError answers whether the standard error panel shows.
template <class Screen>
void send(Screen& screen, std::string_view name, std::vector<Value> args,
          std::function<void(Screen&, const Value& data)> onData,
          std::function<bool(Screen&)> onError) {
    if (!gGameNet) return;
    const WeakRef<ViewBase> weak = screen.weakSelf();
    gGameNet->doServerLogicWithErrorHandle(
        name,
        [weak, onData](const Value& reply) {
            if (auto* s = dynamic_cast<Screen*>(weak.get())) onData(*s, reply.get("data"));
        },
        [weak, onError](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            auto* s = dynamic_cast<Screen*>(weak.get());
            return s ? onError(*s) : true;
        },
        std::move(args), ReplyOwner(&screen));
}

}  // namespace arena_request
