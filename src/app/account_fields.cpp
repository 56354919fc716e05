#include "app/account_fields.h"

#include "def/app_def.h"
#include "models/account.h"
#include "models/game_model.h"

Value currentAccountField(std::string_view key) {
    if (!gGameModel || gGameModel->isCleaned()) return Value();
    return gGameModel->account().get(Value(key));
}

std::string accountGameHost() {
    const Value userUrl = currentAccountField("userUrl");
    if (userUrl.isString() && !userUrl.asString().empty()) return std::string(userUrl.asString());
    return app::GAME_URL.value_or("");
}
