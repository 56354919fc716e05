/*
 * Pure checks for the login screens that return a verdict or the text key of the first fault
 * found, and leave showing it to the caller.
 */
#include "views/login/account_check.h"

#include "utils/wordtool.h"

namespace accountcheck {

namespace {

// An empty string, a zero and a fractional number all count as missing.
bool usableField(const Value& v) {
    if (v.isString()) return !v.asString().empty();
    return v.isNumber() && v.isIntegral() && v.asInt() != 0;
}

}  // namespace

bool isAccountField(std::string_view text) {
    return wordtool::checkAccountValid(text, kMinLength, kMaxLength).ok;
}

std::optional<std::string_view> newAccountFault(std::string_view account, std::string_view password,
                                                std::string_view again) {
    if (!isAccountField(account)) return "account_check_tip";
    if (password.empty() || again.empty()) return "password_check_tip";
    if (!isAccountField(password)) return "password_check_tip";
    // Compared last, so the repeated password needs no length check of its own: equal to a valid
    // one, it is valid too.
    if (password != again) return "password_check_tip2";
    return std::nullopt;
}

bool namesTheAccount(const Value& reply) {
    const Value data = reply.get("data");
    return usableField(data.get("accountId")) && usableField(data.get("accountSign"));
}

}  // namespace accountcheck
