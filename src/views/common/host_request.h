#pragma once
// A request through the kit's screen host whose reply reaches the screen only while it is shown:
// the callback holds the screen weakly, and a reply after it closed runs nothing.

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "mvc/view_base.h"
#include "uieasy/screen_host.h"

namespace views {

// `screen` is the screen's weakSelf(); the request is sent whether or not it still stands.
template <class Screen>
void sendFromScreen(WeakRef<ViewBase> screen, std::string_view name, std::vector<Value> args,
                    std::function<void(Screen&, const Value&)> onReply) {
    const uieasy::ScreenHost& host = uieasy::screenHost();
    if (!host.doServerLogic) return;
    host.doServerLogic(
        name, std::move(args),
        [weak = std::move(screen), onReply = std::move(onReply)](const Value& reply) {
            Ref<ViewBase> self = weak.lock();
            if (self && self->getParent()) onReply(static_cast<Screen&>(*self), reply);
        });
}

}  // namespace views
