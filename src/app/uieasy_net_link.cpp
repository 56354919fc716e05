#include "app/uieasy_net_link.h"

#include "app/game_net.h"

void uieasyDoServerLogic(std::string_view name, std::vector<Value> args,
                         std::function<void(const Value& reply)> onSuccess) {
    if (gGameNet) gGameNet->doServerLogic(name, std::move(onSuccess), std::move(args));
}
