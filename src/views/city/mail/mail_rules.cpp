/*
 * Turns the type and state numbers of a mail into yes-or-no rules, and a server reply into the
 * sorted list the mailbox shows. The rules build on typeOf and stateOf, which read odd values as
 * 0, so a malformed mail counts as unread text mail.
 */
#include "views/city/mail/mail_rules.h"

#include <algorithm>

#include "utils/easy/uieasy_data.h"
#include "utils/foo/str.h"
#include "utils/foo/time.h"

namespace mail_rules {
namespace {

int64_t numberOr0(const Value& v) {
    return v.isNumber() ? static_cast<int64_t>(v.toNumber()) : 0;
}

}  // namespace

int64_t typeOf(const Value& mail) {
    return mail.isTable() ? numberOr0(mail.get("type")) : 0;
}

int64_t stateOf(const Value& mail) {
    return mail.isTable() ? numberOr0(mail.get("state")) : 0;
}

// Together with itemMailTaken this splits type 1 at state 2, so an item mail meets exactly one of
// the two.
bool itemMailNotTaken(const Value& mail) {
    return typeOf(mail) == 1 && stateOf(mail) < 2;
}

bool itemMailTaken(const Value& mail) {
    return typeOf(mail) == 1 && stateOf(mail) >= 2;
}

bool showsDot(const Value& mail) {
    return (typeOf(mail) == 0 && stateOf(mail) == 0) || itemMailNotTaken(mail);
}

bool deletable(const Value& mail) {
    return typeOf(mail) == 0 || itemMailTaken(mail);
}

bool removedAfterDeleteAll(const Value& mail) {
    return (typeOf(mail) == 0 && stateOf(mail) >= 1) || itemMailTaken(mail);
}

bool leftOut(const Value& mail) {
    return typeOf(mail) == 1 && stateOf(mail) > 2;
}

std::vector<Value> mailList(const Value& data) {
    std::vector<Value> out;
    const Value list = data.isTable() ? data.get("mailList") : Value();
    if (const ::Table* t = list.tablePtr())
        t->forEach([&](const Value&, const Value& mail) {
            if (!mail.isTable() || !mail.get("id").isNumber() || leftOut(mail)) return;
            const Value date = mail.get("date");
            std::string ymd;
            if (date.isString() && timetool::getLocalTimestamp2ByStr(date.asString())) {
                const std::string_view text = date.asString();
                // Without a blank, find returns npos and substr keeps the whole text.
                ymd = std::string(text.substr(0, text.find(' ')));
            }
            // Tables are shared by their values, so `ymd` is written into the reply's own mail.
            mail.set("ymd", ymd);
            out.push_back(mail);
        });
    // The order is set here whatever order the container was walked in; mails with equal ids keep
    // their relative order.
    std::stable_sort(out.begin(), out.end(), [](const Value& a, const Value& b) {
        return a.get("id").toNumber() > b.get("id").toNumber();
    });
    return out;
}

std::string lineSubject(const Value& subject) {
    const std::string text = uieasy::fmtServerPushStr(subject);
    if (string::utf8len(text) <= kSubjectBytes) return text;
    return string::utf8limit(text, kSubjectBytes) + "...";
}

}  // namespace mail_rules
