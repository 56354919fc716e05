/*
 * Passes the UI kit's server calls on to gGameNet, looking at the pointer on each call, so a
 * request made while it is null is dropped and neither of its callbacks runs.
 */
#include "app/uieasy_net_link.h"

#include "app/game_net.h"
#include "def/app_def.h"

void uieasyDoServerLogic(std::string_view name, std::vector<Value> args,
                         std::function<void(const Value& reply)> onSuccess) {
    // doServerLogic takes the callback before the arguments, the reverse of the order here.
    if (gGameNet) gGameNet->doServerLogic(name, std::move(onSuccess), std::move(args));
}

void uieasyDoServerLogicWithErrorHandle(
    std::string_view name, std::vector<Value> args,
    std::function<void(const Value& reply)> onSuccess,
    std::function<bool(std::optional<int64_t> code, const std::optional<std::string>& message,
                       const Value& reply)>
        onError) {
    if (gGameNet)
        gGameNet->doServerLogicWithErrorHandle(name, std::move(onSuccess), std::move(onError),
                                               std::move(args));
}

double uieasyReplyTimeOut() {
    return gGameNet ? gGameNet->getConnectTimeOut() : app::NET_CONNECT_TIME_OUT;
}

void uieasyDoServerLogicWithError(std::string_view name, std::vector<Value> args,
                                  std::function<void(const Value& reply)> onSuccess,
                                  std::function<void(const Value& reply)> onError) {
    uieasyDoServerLogicWithErrorHandle(
        name, std::move(args), std::move(onSuccess),
        [onError = std::move(onError)](std::optional<int64_t>, const std::optional<std::string>&,
                                       const Value& reply) {
            // This form of onError takes the reply alone, so the code and message are left out. An
            // empty one is skipped, because calling an empty std::function throws.
            if (onError) onError(reply);
            return false;
        });
}
