#pragma once
// The mail badge flag: `mail` of the account's `redDot` record, which the red-dot manager answers
// for the mail badge. Kept apart from the mailbox, whose server link and the model both name a
// `Push`.

namespace mail_badge {

// Sets the flag, making the record when the account has none; nothing without a model.
void setMailFlag(bool unread);

}  // namespace mail_badge
