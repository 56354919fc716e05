/*
 * Looks up design rows and settings for the battle; a nil id is answered with nil before any table
 * is consulted.
 */
#include "battle/battle_config.h"

#include "base/symbol.h"
#include "config/tsv.h"
#include "utils/easy/config.h"

namespace battle::config {

Value cardRow(const Value& cardId) {
    static const Symbol kCard("card");
    return cardId.isNil() ? Value() : tsv::commonRow(kCard, cardId);
}

Value cardAttrRow(const Value& cardId, const Value& star) {
    // The derived lookups hang on alterConfigs, which is tested before it is followed.
    if (!alterConfigs || cardId.isNil() || star.isNil()) return Value();
    return alterConfigs->card_attr.get(cardId).get(star);
}

Value skinRow(const Value& skinId) {
    if (!alterConfigs || skinId.isNil()) return Value();
    return alterConfigs->skinData.get(skinId);
}

Value instanceRow(const Value& sceneId) {
    static const Symbol kInstance("instance");
    return sceneId.isNil() ? Value() : tsv::commonRow(kInstance, sceneId);
}

Value setting(std::string_view name, const Value& def) {
    Value v = easy::settingInForce(name);
    // Only nil gives way to def; a setting of false or 0 is kept.
    return v.isNil() ? def : v;
}

}  // namespace battle::config
