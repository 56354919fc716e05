#pragma once
// Items: owned count by item id, kept in the inner map `allItems`.

#include <cstdint>

#include "models/model_base.h"

class Items final : public ModelBase {
public:
    Items();

    using ModelBase::syncUpdate;
    // With Ownership::Taken, a first update becomes the map without a copy.
    void syncUpdate(const Value& update, Ownership ownership) override;
    void syncDel(const Value& deletion) override;

    // The whole map item id -> count (an empty table before the first update).
    Value getItems() const;
    // The count; 0 for an item not owned.
    int64_t getOneItemById(const Value& itemId) const;
};
