/*
 * Keeps the one installed Host in a function-local static, which exists from its first use, so
 * host() gives an empty Host until setHost runs; the lookups below fold a missing function, a
 * missing model and a nil record into one empty answer.
 */
#include "uieasy/host.h"

#include "uieasy/screen_host.h"

namespace uieasy {

namespace {

Host& slot() {
    static Host h;
    return h;
}

}  // namespace

void setHost(Host host) {
    slot() = std::move(host);
}

const Host& host() {
    return slot();
}

std::optional<Value> ownedCard(const Value& cardId) {
    const Host& h = slot();
    if (!h.getCard) return std::nullopt;
    std::optional<Value> card = h.getCard(cardId);
    if (!card || card->isNil()) return std::nullopt;
    return card;
}

std::optional<Value> moduleRecord(int64_t record) {
    Value r = hostModule(record);
    if (r.isNil()) return std::nullopt;
    return r;
}

int64_t ownedItemCount(const Value& itemId) {
    return itemId.isNil() ? 0 : static_cast<int64_t>(hostItemCount(itemId));
}

}  // namespace uieasy
