#include "app/uieasy_net_link.h"

#include "app/game_net.h"

void uieasyDoServerLogic(std::string_view name, std::vector<Value> args,
                         std::function<void(const Value& reply)> onSuccess) {
    if (gGameNet) gGameNet->doServerLogic(name, std::move(onSuccess), std::move(args));
}

void uieasyDoServerLogicWithError(std::string_view name, std::vector<Value> args,
                                  std::function<void(const Value& reply)> onSuccess,
                                  std::function<void(const Value& reply)> onError) {
    if (!gGameNet) return;
    gGameNet->doServerLogicWithErrorHandle(
        name, std::move(onSuccess),
        [onError = std::move(onError)](std::optional<int64_t>, const std::optional<std::string>&,
                                       const Value& reply) {
            if (onError) onError(reply);
            return false;
        },
        std::move(args));
}
