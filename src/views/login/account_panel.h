#pragma once
// The steps the account panels share: the checks of a new account's fields with their tip, and
// the post of a typed account that, once it names the account, tells the login screen and closes
// the panel.

#include <string>
#include <string_view>

#include "app/game_net.h"
#include "mvc/view_base.h"

namespace accountpanel {

// Shows the tip of the first check that fails (accountcheck::newAccountFault); true when one
// does, and nothing may be sent.
bool refuseNewAccount(std::string_view account, std::string_view password, std::string_view again);

// Sends the request with the account and the Base64 of the password, owned by the panel. A reply
// that names the account posts "refreshLogin" and closes the panel; a code-0 reply that names
// none shows the standard error panel; an error goes to onError (its true, or none, shows the
// standard panel). The panel stays open as typed after every failure.
void postAndClose(ViewBase& panel, std::string_view request, const std::string& account,
                  const std::string& password, GameNet::OnError onError = {});

}  // namespace accountpanel
