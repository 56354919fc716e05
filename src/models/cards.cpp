#include "models/cards.h"

namespace {

// Every object in the map is a card that syncUpdate made: no cast needs checking.
Ref<Card> cardOf(const Value& handle) {
    if (!handle.isObject()) return Ref<Card>();
    const Ref<RefCounted> object = handle.asObject();
    return Ref<Card>(static_cast<Card*>(object.get()));
}

}  // namespace

template <class F>
void Cards::eachCard(F&& f) const {
    for (const auto& entry : cards_.order_pairs()) {
        if (Ref<Card> card = cardOf(entry.second)) f(*card);
    }
}

void Cards::syncUpdate(const Value& update, Ownership ownership) {
    const Table* u = update.tablePtr();
    if (!u) return;
    u->forEach([&](const Value& cardId, const Value& origin) {
        // The update alone holds the array.
        const Ownership kept = ownership == Ownership::Taken && heldOnlyBy(origin, 1)
                                   ? Ownership::Taken
                                   : Ownership::Shared;
        if (Ref<Card> card = getCard(cardId)) {
            card->syncUpdate(origin, kept);
            return;
        }
        Ref<Card> card = makeRef<Card>();
        card->syncUpdate(origin, kept);
        cards_.insert(cardId, Value::object(card));
    });
}

void Cards::syncDel(const Value& deletion) {
    if (const Table* d = deletion.tablePtr()) {
        d->forEach([&](const Value& cardId, const Value&) { cards_.erase(cardId); });
    }
}

Ref<Card> Cards::getCard(const Value& cardId) const {
    return cardOf(cards_.find(cardId));
}

bool Cards::isOwnCard(const Value& cardId) const {
    return cards_.isHave(cardId);
}

void Cards::setCardDirty(const Value& cardId) {
    if (Ref<Card> card = getCard(cardId)) card->setDirty();
}

void Cards::setAllCardsDirty() {
    eachCard([](Card& c) { c.setDirty(); });
}

bool Cards::checkDirty() const {
    bool any = false;
    eachCard([&](const Card& c) { any = any || c.isDirty(); });
    return any;
}

void Cards::calcAllCards() {
    eachCard([](Card& c) { c.calcAttrs(); });
}
