/*
 * Reads and merges fields of the global game model's account behind one guard, under which a
 * missing or cleaned model reads as nil and drops a merge, and builds the login address on top of
 * that read.
 */
#include "app/account_fields.h"

#include "base/log.h"
#include "def/app_def.h"
#include "models/account.h"
#include "models/game_model.h"
#include "utils/easy/server_list.h"

Value currentAccountField(std::string_view key) {
    if (!gGameModel || gGameModel->isCleaned()) return Value();
    return gGameModel->account().get(Value(key));
}

void syncAccountFields(const Value& record) {
    if (!gGameModel || gGameModel->isCleaned()) return;
    gGameModel->modelSync("account", record, RunHook::Yes);
}

std::string accountGameHost() {
    const Value userUrl = currentAccountField("userUrl");
    if (userUrl.isString() && !userUrl.asString().empty()) {
        if (serverlist::isHostPort(userUrl.asString())) return std::string(userUrl.asString());
        logWarn("[Account]", "the account's userUrl is refused; the server's address is used");
    }
    // GAME_URL may be unset, which gives the empty text.
    return app::GAME_URL.value_or("");
}
