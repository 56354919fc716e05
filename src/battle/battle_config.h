#pragma once
// The design data the battle reads: rows of the design tables and the derived lookups. Rows are
// shared and read-only; whoever keeps one copies it. A missing table, lookup or row reads as nil.

#include <string_view>

#include "base/value.h"

namespace battle::config {

// `card` row of a card id.
Value cardRow(const Value& cardId);
// `card_attr` row of a card id and star (the derived lookup).
Value cardAttrRow(const Value& cardId, const Value& star);
// The skin row of a skin id (the derived lookup `skinData`).
Value skinRow(const Value& skinId);
// `instance` row of a scene id.
Value instanceRow(const Value& sceneId);
// A value in force of the design table config, or def when it has none.
Value setting(std::string_view name, const Value& def = Value());

}  // namespace battle::config
