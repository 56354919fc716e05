/*
 * Reads the hero, the player and the held items from the game model for the level-up panel,
 * fetching them anew on each call and answering with an empty result when the model is absent or
 * already cleaned.
 */
#include "models/cards.h"
#include "models/game_model.h"
#include "models/items.h"
#include "models/plain_models.h"
#include "views/city/card/card_detail_star_skin/card_detail.h"

// The level-up panel's reads of the data model.

namespace {

Ref<Card> heroCard(int64_t heroId) {
    if (!gGameModel || gGameModel->isCleaned()) return {};
    return gGameModel->cards().getCard(Value(heroId));
}

}  // namespace

// Nothing means the hero has no Card, which callers use as their test for ownership. A Card
// without a level counts as level 1.
std::optional<CardDetailPanel::HeroState> CardDetailPanel::heroState(int64_t heroId) {
    Ref<Card> card = heroCard(heroId);
    if (!card) return std::nullopt;
    return HeroState{card->get(Value("level")).toInt(1), card->get(Value("exp")).toNumber()};
}

double CardDetailPanel::heroAttr(int64_t heroId, std::string_view attr) {
    Ref<Card> card = heroCard(heroId);
    return card ? card->getAttr(attr).toNumber() : 0;
}

Value CardDetailPanel::playerField(std::string_view name) {
    if (!gGameModel || gGameModel->isCleaned()) return Value();
    return gGameModel->player().get(Value(name));
}

Value CardDetailPanel::heldItems() {
    if (!gGameModel || gGameModel->isCleaned()) return Value();
    return gGameModel->items().getItems();
}
