#include "models/account.h"

#include <optional>
#include <string>

#include "base/number.h"

namespace {

// Names and passwords that look like numbers may arrive as numbers.
std::optional<std::string> textOf(const Value& v) {
    if (v.isString()) return std::string(v.asString());
    if (v.isNumber()) return numberToText(v);
    return std::nullopt;
}

}  // namespace

void Account::handleAfterSync(const Value&, SyncKind kind) {
    if (kind != SyncKind::Update) return;
    userdata::saveLoginAccount(textOf(get("account")).value_or(std::string()),
                               textOf(get("password")));
}

userdata::SavedAccount Account::getLastSaveAccount() const {
    return userdata::getAccount(1);
}
