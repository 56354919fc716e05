#pragma once
// The checks the account panels make before they send: the field rule of account names and
// passwords, the order of the checks of a new account, and what makes an account reply usable.

#include <optional>
#include <string_view>

#include "base/value.h"

namespace accountcheck {

inline constexpr size_t kMinLength = 6;
inline constexpr size_t kMaxLength = 20;

// 6 to 20 characters, each an ASCII letter, digit or "_".
bool isAccountField(std::string_view text);

// A new account's fields (registration, data migration), checked in this order: the account
// ("account_check_tip"), either password empty, the password's rule ("password_check_tip"), the
// two passwords equal ("password_check_tip2"). The tip key of the first that fails; none when
// every check passes.
std::optional<std::string_view> newAccountFault(std::string_view account, std::string_view password,
                                                std::string_view again);

// A success reply of an account request that names the account it logged in: `accountId` and
// `accountSign` each a text that is not empty or a whole number other than 0.
bool namesTheAccount(const Value& reply);

}  // namespace accountcheck
