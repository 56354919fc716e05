#pragma once
// Cards: the player's heroes by card id, a CMap of Card, so every walk visits them in ascending
// card id. Not a ModelBase: an update names whole heroes (card id -> 14-slot array), and a
// deletion removes whole heroes.

#include <cstddef>

#include "base/ref.h"
#include "models/card.h"
#include "utils/containers/cmap.h"

class Cards final : public RefCounted {
public:
    // card id -> cardOriginData: a held hero is updated, a new one made and inserted. With
    // Ownership::Taken, a hero's array that nothing else holds is kept as it is.
    void syncUpdate(const Value& update, Ownership ownership = Ownership::Shared);
    // The keys are card ids; each listed hero is erased.
    void syncDel(const Value& deletion);

    // Null when the hero is not owned.
    Ref<Card> getCard(const Value& cardId) const;
    bool isOwnCard(const Value& cardId) const;
    // The map itself (card id -> Card handle); walk it with order_pairs().
    const CMap& getAllCards() const { return cards_; }
    size_t getCardsNum() const { return cards_.size(); }

    // Marks one hero (nothing when not owned) or every hero for recalculation.
    void setCardDirty(const Value& cardId);
    void setAllCardsDirty();
    bool checkDirty() const;
    // Recalculates every hero in ascending card id.
    void calcAllCards();

    void clean() { cards_.clear(); }

private:
    template <class F>
    void eachCard(F&& f) const;

    CMap cards_;
};
