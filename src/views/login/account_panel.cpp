/*
 * Holds what the panels with a typed account have in common before and after a request: one
 * function turns a field fault into a tip, the other posts the account and closes the panel once
 * the reply names it.
 */
#include "views/login/account_panel.h"

#include "app/game_ui.h"
#include "net/encrpyt.h"
#include "uieasy/box_easy.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "views/login/account_check.h"

namespace accountpanel {

bool refuseNewAccount(std::string_view account, std::string_view password, std::string_view again) {
    std::optional<std::string_view> fault = accountcheck::newAccountFault(account, password, again);
    if (fault) uieasy::showTip(langtool::getStr(Value(*fault)));
    return fault.has_value();
}

void postAndClose(ViewBase& panel, std::string_view request, const std::string& account,
                  const std::string& password, GameNet::OnError onError) {
    if (!gGameNet) return;
    // The reply callback holds the panel by plain reference, so the request must keep
    // ReplyOwner(&panel) as its owner.
    gGameNet->doHttpPost(
        request,
        [&panel](const Value& reply) {
            if (!accountcheck::namesTheAccount(reply)) {
                // There is neither a code nor a text to pass on here, and onError is not asked.
                if (gGameUI) gGameUI->onServerError(std::nullopt, std::nullopt);
                return;
            }
            message::postMessage("refreshLogin");
            panel.onClose();
        },
        std::move(onError), {Value(account), Value(encrpyt::base64encode(password))},
        ReplyOwner(&panel));
}

}  // namespace accountpanel
