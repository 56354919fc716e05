/*
 * Helpers for right-hand panels that read a hero's red-dot record, set a tab's badge and close a
 * panel by a delayed call.
 */
#include "views/city/card/card_info/right_panel.h"

#include "app/game_ui.h"
#include "engine/actions.h"
#include "mvc/red_dot_cards.h"
#include "mvc/ui_module.h"
#include "mvc/view_base.h"
#include "utils_ui/ui/nodetool.h"

Value heroRedDotInfo(int64_t heroId) {
    const auto* cards =
        gGameUI ? dynamic_cast<const RedDotCards*>(gGameUI->redDotManager()) : nullptr;
    return cards ? cards->getAllCardsRedDotInfo().get(Value(heroId)) : Value();
}

bool redDotFlag(const Value& info, const char* key) {
    // Only a stored boolean true counts; a missing key or the number 1 reads as false.
    const Value v = info.get(key);
    return v.isBool() && v.asBool();
}

void showTabBadge(engine::Node* button, bool on) {
    if (engine::Node* red = button ? nodetool::get(*button, "img_red") : nullptr)
        red->setVisible(on);
}

void closeRightPanelSoon(ViewBase& panel) {
    // The weak reference turns the call into nothing if the panel is gone first.
    WeakRef<ViewBase> self = panel.weakSelf();
    engine::performWithDelay(
        panel,
        [self] {
            if (Ref<ViewBase> v = self.lock()) v->onClose();
        },
        0);
}
