#include "app/uieasy_link.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/game_ui.h"
#include "app/lib.h"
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
    host.rootView = []() -> engine::Node* { return gGameUI ? gGameUI->getUIRoot() : nullptr; };
    host.stackUI = [](std::string_view name, const std::vector<Value>& args) -> engine::Node* {
        return gGameUI ? gGameUI->stackUI(name, args).get() : nullptr;
    };
    host.switchUIWith = [](std::string_view name, const std::vector<Value>& args) {
        if (gGameUI) gGameUI->switchUI(name, args);
    };
    host.finishedGuides = []() -> Value {
        if (!gGameModel || gGameModel->isCleaned()) return Value();
        return gGameModel->modules().record(ModulesRecord::guideModule).get(1);
    };
    host.gvars = [] { return gvars; };
    uieasy::setHost(std::move(host));
}
