#pragma once
// RedDotCards: what the application reads of the red-dot manager (views/common), which lies
// above it: the manager's per-hero cache.

#include <optional>

#include "base/value.h"

class RedDotCards {
public:
    // The hero's cached state, whose `params` lists the {`id`, `count`} costs of its next star
    // step (its fragments first); nothing for a hero not cached.
    virtual std::optional<Value> getCardCache(const Value& cardId) const = 0;
    // Hero id -> the hero's badge flags (`up1`, `up5`, `upStar`, `skillLvUp`, `equip`,
    // `jibanUp`, and `skin`: skin id -> state); an empty table while no hero is cached.
    virtual Value getAllCardsRedDotInfo() const = 0;

protected:
    ~RedDotCards() = default;
};
