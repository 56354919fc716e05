/*
 * Answers the skins panel's two questions to the data model, giving nil or false when the model is
 * absent or already cleaned.
 */
#include "models/cards.h"
#include "models/game_model.h"
#include "models/module_records.h"
#include "models/modules.h"
#include "views/city/card/card_detail_star_skin/card_skin.h"

// The skins panel's reads of the data model.

Value CardSkinPanel::heroField(int64_t heroId, const char* field) {
    if (!gGameModel || gGameModel->isCleaned()) return Value();
    Ref<Card> card = gGameModel->cards().getCard(Value(heroId));
    return card ? card->get(Value(field)) : Value();
}

bool CardSkinPanel::skinActivated(int64_t skinId) {
    // Skin 0 counts as activated even with no model loaded, so this test must stay first.
    if (skinId == 0) return true;
    if (!gGameModel || gGameModel->isCleaned()) return false;
    const Value skins = gGameModel->modules().record(ModulesRecord::skinModule);
    return skins.isTable() && !skins.get(Value(skinId)).isNil();
}
