#pragma once
// The demo's guild warehouse: guild record 4 with four items in store and two requests (one the
// player's, one Corvin's), 400 warehouse coins, nothing donated or taken out today; the
// extraction of one item 105, the donation of three fragments 101 and the approval of Corvin's
// request, each with a refusal (code 5); the journal (type 1) of three entries over two dates,
// one name holding markup characters; and warehouse-drive.json.

#include "base/value.h"

namespace demo {

void addWarehouseLogin(const Value& loginData);
void addWarehouseReplies(const Value& actions);

// From the city: the guild scene's warehouse button, one item taken out, three fragments
// donated, Corvin's request agreed and the journal.
Value warehouseDrive();

}  // namespace demo
