/*
 * Reads the hero and the player's "cp" from the global game model; when that model is absent or
 * cleaned, they come back as an empty reference and 0.
 */
#include "models/card.h"
#include "models/cards.h"
#include "models/game_model.h"
#include "models/plain_models.h"
#include "views/city/card/card_equip/card_equip.h"

// The equipment panel's reads of the data model.

Ref<Card> CardEquipPanel::heroOf(int64_t heroId) {
    if (!gGameModel || gGameModel->isCleaned()) return {};
    return gGameModel->cards().getCard(Value(heroId));
}

double CardEquipPanel::playerCp() {
    if (!gGameModel || gGameModel->isCleaned()) return 0;
    return gGameModel->player().get(Value("cp")).toNumber();
}
