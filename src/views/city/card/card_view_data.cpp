/*
 * Gathers what the roster's entries are built from into one Sources value, with the two per-hero
 * lookups handed over as functions. Without a live game model the owned and held tables stay
 * empty, while the design tables are still read.
 */
#include "views/city/card/card_view.h"

#include "config/tsv.h"
#include "models/cards.h"
#include "models/game_model.h"
#include "models/items.h"
#include "uieasy/process_data_easy_lookups.h"
#include "utils/easy/config.h"

// The roster's sources: the design tables and the player's heroes and bag.

Value CardView::starOneQualification(int64_t heroId) {
    if (!alterConfigs) return Value();
    const Value row = alterConfigs->card_attr.get(Value(heroId)).get(1);
    if (!row.isTable()) return Value();
    const Value q = row.get("qualification");
    return q.isNil() ? Value(int64_t{1}) : q;
}

card_roster::Sources CardView::sources() const {
    card_roster::Sources s;
    s.handbook = tsv::common("card_handbook");
    s.cards = tsv::common("card");
    s.items = tsv::common("item");
    s.owned = makeTable();
    s.held = makeTable();
    if (gGameModel && !gGameModel->isCleaned()) {
        gGameModel->cards().getAllCards().walk([&](const Value& id, const Value& handle) {
            // A handle that holds no Card gives a null reference, and that hero is left out of the
            // owned table.
            if (Ref<Card> card = handle.isObject() ? handle.asObjectOf<Card>() : Ref<Card>())
                s.owned.set(id, card->kvData());
            return true;
        });
        // Replaces the empty table made above, which remains only when there is no live model.
        s.held = gGameModel->items().getItems();
    }
    s.fragmentsNeeded = [](int64_t id) { return uieasy::getFragCountAccCardId(Value(id)); };
    s.qualification = starOneQualification;
    return s;
}
