#include "app/uieasy_link.h"

#include <optional>
#include <set>
#include <string>

#include "app/game_ui.h"
#include "engine/layer.h"
#include "models/cards.h"
#include "models/game_model.h"
#include "models/modules.h"
#include "views/uieasy/host.h"

void installUieasyHost() {
    uieasy::Host host;
    host.closeUIRoot = [] {
        if (gGameUI) gGameUI->closeUIRoot();
    };
    host.switchUI = [](std::string_view name) {
        if (gGameUI) gGameUI->switchUI(name);
    };
    host.cityPlistFiles = [] {
        return gGameUI ? gGameUI->cityPlistFilesTb() : std::set<std::string>{};
    };
    host.timerNode = []() -> engine::Node* { return gGameUI ? &gGameUI->baseLayer() : nullptr; };
    host.getCard = [](const Value& cardId) -> std::optional<Value> {
        if (!gGameModel || gGameModel->isCleaned()) return std::nullopt;
        Ref<Card> card = gGameModel->cards().getCard(cardId);
        return card ? card->kvData() : Value();
    };
    host.timedItem = [](const Value& instanceId) -> std::optional<Value> {
        if (!gGameModel || gGameModel->isCleaned()) return std::nullopt;
        return gGameModel->modules().record(ModulesRecord::timedItemModule).get(instanceId);
    };
    uieasy::setHost(std::move(host));
}
