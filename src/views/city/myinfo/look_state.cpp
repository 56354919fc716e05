/*
 * Copies what the look screens need out of the live model into one plain struct, and reads single
 * account texts. Both functions first check that the model exists and has not been cleaned, and
 * otherwise return empty results, so callers need no check of their own.
 */
#include "views/city/myinfo/look_state.h"

#include "models/cards.h"
#include "models/game_model.h"
#include "models/module_records.h"
#include "utils/easy/uieasy_data.h"

namespace myinfo {

LookState readLook() {
    LookState look;
    if (!gGameModel || gGameModel->isCleaned()) return look;
    const Value player = gGameModel->player().data();
    // An avatar that cannot be split leaves head and frame at 0.
    if (std::optional<uieasy::AvatarParts> parts =
            uieasy::getHeroIDAFrameID(player.get("avatar"))) {
        look.head = parts->iconId;
        look.frame = parts->frameId;
    }
    Modules& modules = gGameModel->modules();
    const Value title = modules.record(ModulesRecord::titleModule).get("playerTitle");
    // -1 stands for no title worn, also when the record holds no whole number.
    look.title = title.isIntegral() ? title.asInt() : -1;
    look.vip = player.get("vip").isNumber() ? player.getNumber("vip") : 0;
    const Value official = modules.record(ModulesRecord::officialModule).get("level");
    look.official = official.isNumber() ? official.asNumber() : 0;
    look.frames = modules.record(ModulesRecord::frameModule);
    look.titles = modules.record(ModulesRecord::titleOwnModule);
    look.skins = modules.record(ModulesRecord::skinModule);
    gGameModel->cards().getAllCards().walk([&](const Value& id, const Value&) {
        // Only whole-number card ids can be matched with handbook ids, so others are left out.
        if (id.isIntegral()) look.heroIds.push_back(id.asInt());
        return true;
    });
    return look;
}

std::string accountText(std::string_view field) {
    if (!gGameModel || gGameModel->isCleaned()) return {};
    const Value v = gGameModel->account().data().get(field);
    // A number is not turned into text here; it reads as empty.
    return v.isString() ? v.toString() : std::string();
}

}  // namespace myinfo
