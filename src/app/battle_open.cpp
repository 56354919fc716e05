#include "app/battle_open.h"

#include <string>

#include "app/game_ui.h"
#include "base/log.h"
#include "battle/battle_data_check.h"
#include "uieasy/preload_easy.h"

engine::Task enterBattleAsync(Value battleData) {
    if (auto checked = battle::checkBattleData(battleData); !checked) {
        logf(LogLevel::Error, "[GameUI]", "battle refused: {}", checked.error().message);
        co_return;
    }
    if (!gGameUI) co_return;
    const std::string root = gGameUI->getUIRoot() ? gGameUI->getUIRootName() : std::string();
    // The root goes at once, before the first yield: nobody sees it as the root any more.
    gGameUI->closeUIRoot();
    engine::Task clean = uieasy::onClean2BattleAsync(root);
    while (clean.resume() == engine::TaskStep::Yielded)
        co_await engine::yieldFrame();
    if (gGameUI) gGameUI->switchUI(GameUI::kBattleView, {battleData});
}
