#pragma once
// The UI kit's button states (module btn_easy): the chosen tab of a group, plus/minus buttons by
// their state and the button glow.

#include <functional>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/node.h"
#include "uieasy/table.h"

namespace uieasy {

// Marks the chosen tab of a group (by node or name): markField names a child shown only for the
// chosen one; else buttons and images are disabled when chosen, other nodes shown when chosen.
void btnTheChosenOne(const std::vector<engine::Node*>& buttons, const Value& chosen,
                     std::string_view markField = {},
                     std::function<void(engine::Node&, bool)> cb = {});
// Touch enabling and the normal texture: the format filled with "n" or "d".
void setBtnStateND(engine::Node* button, std::string_view textureFormat, bool enabled);
// The looping button glow "spine_glow" centred on the node.
Ref<engine::Node> addDefBtnEffect(engine::Node* node);

void addBtnEasy(Table& table);

}  // namespace uieasy
