#pragma once
// The UI kit's skin members (module skin_easy): the grade name of a hero skin.

#include <string>

#include "base/value.h"
#include "uieasy/table.h"

namespace uieasy {

// The grade text of a skin quality: 1 and 2, 3 and 4, 5 and 6 (1 when absent, other values 1).
std::string getSkinQualityName(const Value& quality = Value());

void addSkinEasy(Table& table);

}  // namespace uieasy
