/*
 * Connects the application object to the data model through free functions and callbacks. Server
 * data flows through syncModelFromServer into gGameModel, while the push host's callbacks look up
 * gGameUI and gGameApp at each call, so they follow a reload without being installed again.
 */
#include "app/model_link.h"

#include <optional>
#include <string>

#include "app/game_app.h"
#include "app/game_ui.h"
#include "engine/director.h"
#include "models/card.h"
#include "models/game_model.h"
#include "models/push.h"
#include "settings/build_settings.h"
#include "uieasy/box_easy.h"
#include "utils/easy/calc_attr.h"
#include "utils/easy/derived_build.h"

std::shared_ptr<GameModel> makeGameModel() {
    auto model = std::make_shared<GameModel>();
    // Hero attributes come from the attribute calculator, built by the start-up preload (or at
    // once through the same build, should a hero be read before it).
    CardAttrSource source = Card::attrSource();
    // Only this function is replaced; the rest of the source read above goes back unchanged.
    source.calcTotalKV = [](const Value& kvData, const Value& extData) {
        return easy::calcAttrHelperNow().calcTotalKV(kvData, extData);
    };
    Card::setAttrSource(std::move(source));
    return model;
}

void updateGameModel(GameModel& model, double dt) {
    model.update(dt);
}

void cleanGameModel(GameModel& model) {
    model.clean();
}

void syncModelFromServer(const Value& data, bool isPush) {
    // A cleaned model counts as absent, so data arriving late is dropped instead of merged into
    // it.
    if (!gGameModel || gGameModel->isCleaned()) return;
    gGameModel->syncFromServer(data, isPush ? ServerData::Push : ServerData::Reply);
}

SdkModels runningSdkModels() {
    SdkModels m;
    if (!gGameModel || gGameModel->isCleaned()) return m;
    // These pointers borrow from the running model, so they must not be kept beyond its life.
    m.player = &gGameModel->player();
    m.account = &gGameModel->account();
    m.items = &gGameModel->items();
    m.guildInfo = &gGameModel->guildInfo();
    return m;
}

void installPushHost(std::string replayFolder) {
    PushHost host;
    host.scheduleOnce = [](std::function<void()> call, double seconds) {
        engine::Node* node = gGameUI ? &gGameUI->baseLayer() : nullptr;
        engine::Director::instance().getScheduler().scheduleOnce(std::move(call), seconds, node);
    };
    host.rootViewName = []() -> std::optional<std::string> {
        // getUIRootName treats a missing root as a programming error, so that case is answered
        // here with no name.
        if (!gGameUI || !gGameUI->getUIRoot()) return std::nullopt;
        return gGameUI->getUIRootName();
    };
    host.startBackupBattle = [](const Value& input) {
        if (gGameApp) gGameApp->startBackupBattleCoroutine(input);
    };
    host.editorEnabled = [] { return editorEnabled(); };
    host.showPaoMaDengNotice = [](const Value& text) { uieasy::showPaoMaDengNotice(text); };
    host.showTip = [](std::string_view text) { uieasy::showTip(text); };
    host.replayFolder = std::move(replayFolder);
    Push::setHost(std::move(host));
}
