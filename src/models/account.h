#pragma once
// Account: the login account fields of the replies (account, accountId, accountSign, playerId,
// reconnectSign, userUrl, name, guest, openServerDate, globalChat, redDot ...), merged at depth 1.
// password, cryptPassword and token stay in memory; the logger blanks them. After every update
// the account goes on top of the saved account list.

#include "models/model_base.h"
#include "utils_storage/user_data.h"

class Account final : public ModelBase {
public:
    Account() : ModelBase(1) {}

    // After an update (not a deletion): stores the account list with the model's `account` and
    // `password`.
    void handleAfterSync(const Value& record, SyncKind kind) override;

    // The name and password of the newest saved account (slot 1).
    userdata::SavedAccount getLastSaveAccount() const;
};
