#pragma once
// toCity: the first story battle's return to the city, as far as the server link goes. The
// battle screen calls it; it owns what happens around it.

#include "app/game_net.h"

// Sends "player/getLoginData". On success a long-connection channel gets its in-game reply
// time-out back, and then preloadCity runs with the reply; an error goes to onError.
void toCity(GameNet& net, GameNet::OnSuccess preloadCity, GameNet::OnError onError,
            ReplyOwner owner = {});
