#pragma once
// The hero-collection bonus that every hero of the player receives: the attribute pairs of the
// stages reached by the hero groups of the collection.

#include "base/value.h"

namespace collection {

// Attribute number -> sum, over every hero group of the `tujian_card` lookup of alterConfigs
// (page, then group), of the pairs of its cells "attr1" to "attr" followed by n, n being the
// group's stage in the collection record (modules record 73: page key "5_" followed by the page
// id, then the group id; 0 when absent). Empty until the lookups are loaded.
Value getAllAddAttrs(const Value& collectionRecord);

}  // namespace collection
