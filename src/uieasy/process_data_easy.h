#pragma once
// The UI kit's data lookups (module process_data_easy): members that answer at once from the
// design tables and the player's records. The lookups that lower libraries need too live in
// utils/easy/uieasy_data.h; this module puts them in the table.

#include "uieasy/table.h"

namespace uieasy {

// The module's members in the table: getCardSkills (card id, skin id), the avatar id packing and
// the server of a player id.
void addProcessDataEasy(Table& table);

}  // namespace uieasy
