#include "app/account_fields.h"

#include "models/account.h"
#include "models/game_model.h"

Value currentAccountField(std::string_view key) {
    if (!gGameModel || gGameModel->isCleaned()) return Value();
    return gGameModel->account().get(Value(key));
}
