#include "app/to_city.h"

#include "def/app_def.h"

void toCity(GameNet& net, GameNet::OnSuccess preloadCity, GameNet::OnError onError,
            ReplyOwner owner) {
    // The callback is kept by the link itself, so it never outlives it.
    GameNet* link = &net;
    net.doServerLogicWithErrorHandle(
        "player/getLoginData",
        [link, preloadCity = std::move(preloadCity)](const Value& reply) {
            // Login ran with the long time-out; the game itself uses the ordinary one.
            if (app::IS_LONG_NET_CONNECT) link->setConnectTimeOut(app::NET_CONNECT_TIME_OUT);
            if (preloadCity) preloadCity(reply);
        },
        std::move(onError), {}, std::move(owner));
}
