/*
 * Reads the rank, VIP level, pill count, trained values and pending result from the global game
 * model on every call, keeping no copy; modelUp() guards each read, so without a usable model the
 * panel gets 0 or nil.
 */
#include "models/cards.h"
#include "models/game_model.h"
#include "models/items.h"
#include "models/module_records.h"
#include "models/modules.h"
#include "models/plain_models.h"
#include "views/city/card/card_peiyang/card_peiyang.h"

// The training panel's reads of the data model.

namespace {
bool modelUp() {
    return gGameModel && !gGameModel->isCleaned();
}
}  // namespace

int64_t CardPYPanel::officialLevel() {
    if (!modelUp()) return 0;
    const Value level = gGameModel->modules().record(ModulesRecord::officialModule).get("level");
    return level.isNumber() ? level.toInt() : 0;
}

Value CardPYPanel::heroTrans(int64_t heroId) {
    if (!modelUp()) return Value();
    // A hero the model does not know gives nil, the same answer as having no model, so the caller
    // handles one case.
    Ref<Card> card = gGameModel->cards().getCard(Value(heroId));
    return card ? card->get(Value("trans")) : Value();
}

Value CardPYPanel::pendingEntry(int64_t heroId) {
    if (!modelUp()) return Value();
    return gGameModel->modules().record(ModulesRecord::trainingModule).get(Value(heroId));
}

int64_t CardPYPanel::vipLevel() {
    if (!modelUp()) return 0;
    return gGameModel->player().get(Value("vip")).toInt(0);
}

int64_t CardPYPanel::pillsHeld() {
    if (!modelUp()) return 0;
    return gGameModel->items().getOneItemById(Value(kPill));
}
