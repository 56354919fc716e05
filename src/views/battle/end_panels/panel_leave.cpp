/*
 * Takes a result panel off the battle and hands control to battleview::backToCity, or opens the
 * statistics screen above the panel.
 */
#include "views/battle/end_panels/panel_leave.h"

#include <utility>

#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/log.h"
#include "uieasy/preload_easy.h"
#include "views/battle/end_panels/end_flow.h"

namespace endpanel {

namespace {
constexpr std::string_view kTag = "[EndPanel]";
}

void leavePanel(ViewBase& panel, std::function<void()> done, std::string thenStack) {
    // Keeps the panel alive through removeFromParent; its root parent is read first, while it is
    // still attached.
    Ref<engine::Node> keep(&panel);
    engine::Node* battle = panel.getRootParent();
    if (!dynamic_cast<uieasy::BattleRelease*>(battle) && gGameUI) battle = gGameUI->getUIRoot();
    battleview::BackToCity way;
    way.battleView = WeakRef<engine::Node>(battle);
    way.rootName = gGameUI ? gGameUI->getUIRootName() : std::string();
    way.thenStack = std::move(thenStack);
    way.done = std::move(done);
    panel.removeFromParent();
    if (!battleview::backToCity(std::move(way))) logWarn(kTag, "no way back to the city");
}

void openStatsOverlay(std::vector<Value> args) {
    // Pads or cuts to four, so true is the fifth argument, which PVPEndPanel reads as
    // closeNo2City_.
    args.resize(4);
    args.emplace_back(true);
    stackFromControl("btn_stats", battleview::kPvpEndPanel, std::move(args));
}

}  // namespace endpanel
