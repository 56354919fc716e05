#include "views/city/mail/mail_badge.h"

#include "base/value.h"
#include "models/game_model.h"

namespace mail_badge {

void setMailFlag(bool unread) {
    if (!gGameModel || gGameModel->isCleaned()) return;
    // data() first: the record read must be the model's own, not a table it still shares.
    Value record = gGameModel->account().data().get("redDot");
    if (!record.isTable()) {
        record = makeTable();
        gGameModel->account().set("redDot", record);
    }
    record.set("mail", unread);
}

}  // namespace mail_badge
