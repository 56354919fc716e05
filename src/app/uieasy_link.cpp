#include "app/uieasy_link.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/game_ui.h"
#include "app/lib.h"
#include "base/log.h"
#include "def/game_def.h"
#include "engine/layer.h"
#include "models/cards.h"
#include "models/game_model.h"
#include "models/items.h"
#include "models/modules.h"
#include "models/plain_models.h"
#include "mvc/view_registry.h"
#include "views/uieasy/host.h"

namespace {

bool viewBuilt(std::string_view name) {
    if (mvc::findView(name)) return true;
    logf(LogLevel::Warn, "[GameUI]", "no screen {}: not opened", name);
    return false;
}

}  // namespace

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
    // The kit opens screens that may not be built yet (the tips, the battle): those are skipped
    // with a warning rather than raised.
    host.stackUI = [](std::string_view name, const std::vector<Value>& args) -> engine::Node* {
        if (!gGameUI || !viewBuilt(name)) return nullptr;
        return gGameUI->stackUI(name, args).get();
    };
    host.switchUIWith = [](std::string_view name, const std::vector<Value>& args) {
        if (gGameUI && viewBuilt(name)) gGameUI->switchUI(name, args);
    };
    host.finishedGuides = []() -> Value {
        if (!gGameModel || gGameModel->isCleaned()) return Value();
        return gGameModel->modules().record(ModulesRecord::guideModule).get(1);
    };
    host.gvars = [] { return gvars; };
    host.moduleRecord = [](int64_t record) -> std::optional<Value> {
        if (!gGameModel || gGameModel->isCleaned()) return std::nullopt;
        return gGameModel->modules().record(static_cast<ModulesRecord>(record));
    };
    host.itemCount = [](const Value& itemId) -> int64_t {
        if (!gGameModel || gGameModel->isCleaned()) return 0;
        return gGameModel->items().getOneItemById(itemId);
    };
    host.playerCurrency = [](const Value& currencyId) -> std::optional<double> {
        if (!gGameModel || gGameModel->isCleaned() || !currencyId.isNumber()) return std::nullopt;
        const Value field = game::genericCurrencyKey(currencyId.toInt());
        const Value amount = field.isNil() ? Value() : gGameModel->player().get(field);
        if (!amount.isNumber()) return std::nullopt;
        return amount.asNumber();
    };
    uieasy::setHost(std::move(host));
}
