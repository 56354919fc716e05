/*
 * Small helpers for the trial popups: a lookup of the run record, a number format, a delayed close
 * and a clickable enemy head. They keep no state of their own.
 */
#include "views/city/liliansuo/liliansuo_common.h"

#include "base/format.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/widget.h"
#include "models/module_records.h"
#include "uieasy/head_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/tips_easy.h"
#include "utils_ui/extends/widget_ex.h"

namespace liliansuo {

Value chaosRun() {
    return uieasy::hostModule(recordNumber(ModulesRecord::chaosModule));
}

// The cast cuts towards zero rather than rounding: 12.9 shows as "12".
std::string wholeAmount(double amount) {
    return formatText("%s", static_cast<int64_t>(amount));
}

void closeNextFrame(ViewBase& screen) {
    engine::performWithDelay(
        screen,
        [weak = screen.weakSelf()] {
            // The screen may be gone by the next frame; then the lock fails and nothing is closed.
            if (Ref<ViewBase> self = weak.lock()) self->onClose();
        },
        0);
}

Ref<engine::Widget> enemyHead(const Value& cardId, const Value& data, double scale) {
    Ref<engine::Widget> head = uieasy::createOtherHeroHead(cardId, data);
    if (!head) return head;
    head->setScale(scale);
    head->setName("head_" + cardId.describe());
    // The handler is stored on the head itself, so it keeps a plain pointer; a Ref there would
    // make the head own itself and never be freed.
    engine::Widget* target = head.get();
    widgetex::onClick(*head, [data, target](const widgetex::ClickPayload&) {
        uieasy::showTipsView(Value(ui::TIPS_TYPE["hero"]), data, target);
    });
    return head;
}

}  // namespace liliansuo
