#pragma once
// The mailbox's rules without nodes: what a mail's type and state mean for its line, its buttons
// and the two bulk requests, the list of a "mail/getMailList" reply and a line's subject.

#include <string>
#include <vector>

#include "base/value.h"

namespace mail_rules {

inline constexpr size_t kSubjectBytes = 27;

// `type` and `state`, 0 when they are no numbers.
int64_t typeOf(const Value& mail);
int64_t stateOf(const Value& mail);

bool itemMailNotTaken(const Value& mail);       // type 1, state below 2
bool itemMailTaken(const Value& mail);          // type 1, state 2 or more
bool showsDot(const Value& mail);               // unread text mail, or item mail not taken
bool deletable(const Value& mail);              // text mail in any state, or item mail taken
bool removedAfterDeleteAll(const Value& mail);  // read text mail, or item mail taken
bool leftOut(const Value& mail);                // item mail above state 2

// The mails of `mailList` (a list or a record; anything else gives none) with a number `id`,
// but those left out, each given `ymd` (the date before its first blank; empty for a date not in
// the server's date form), highest id first.
std::vector<Value> mailList(const Value& data);

// The subject as a line shows it: the server text, cut on a character boundary to at most 27
// bytes with "..." after it when longer.
std::string lineSubject(const Value& subject);

}  // namespace mail_rules
