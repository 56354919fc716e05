#pragma once
// The item icon's variants for treasures, gems and weapons (module item_easy): createItem builds
// the base icon and these add the layers drawn from the player's instance (level, stars, sockets,
// attribute marks, lock, the wearing hero, the weapon's level). The count argument of createItem
// is the treasure's or gem's instance id; a weapon's is ignored, and none of them shows a count.

#include "base/value.h"
#include "engine/ui/widget.h"
#include "uieasy/item_easy.h"

namespace uieasy {

void addTreasureLayers(engine::Widget& icon, const Value& itemId, const Value& instanceId,
                       const ItemIconParams& params);
void addGemLayers(engine::Widget& icon, const Value& itemId, const Value& gemId,
                  const ItemIconParams& params);
void addWeaponLayers(engine::Widget& icon, const Value& itemId, const ItemIconParams& params);

// The gem's attribute marks on an icon (node "img_attr_sign", replaced on every call): one per
// line beyond the base lines, at most five, showing the line's quality once the level opens it.
void createEveryGemAttr(engine::Node* icon, const Value& gemId, const Value& level,
                        std::optional<int> renderTag = std::nullopt);

// The variants' fields of an itemIconParams record.
void readGearIconParams(const Value& record, ItemIconParams& params);

}  // namespace uieasy
