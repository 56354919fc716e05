/*
 * Shows the possible draw rewards as titled groups of item icons. onCreate empties the list and
 * starts build as a cooperative task, which reads the design rows in key order and fills the list
 * piece by piece through one ItemLines.
 */
#include "views/city/pub/pub_reward_info.h"

#include "app/game_ui.h"
#include "config/tsv.h"
#include "engine/ui/list_view.h"
#include "mvc/view_registry.h"
#include "uieasy/table.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/pub/pub_item_lines.h"
#include "views/city/pub/pub_rules.h"

namespace {

const mvc::ViewRegistration<PubRewardInfo> kRegistration{PubRewardInfo::kViewName};

}  // namespace

void PubRewardInfo::bindNodes() {
    panel_ = bind<engine::Widget>("pl_card_info");
    list_ = bind<engine::ListView>("pl_card_info.li_reward");
}

void PubRewardInfo::onCreate(Args) {
    if (onFirstInitFlag()) {
        addSwallowTouchLayer();
        if (gGameUI) gGameUI->showUniqueDarkBGLayer();
        doEnterAni();
        panel_->setTouchEnabled(true);
        widgetex::onClick(*panel_, [this](const widgetex::ClickPayload&) {
            Ref<ViewBase> keep(this);
            onClose();
        });
    }
    // Emptied before the task starts, because ItemLines counts the rows it finds and would
    // otherwise number on from the old ones.
    list_->removeAllItems();
    // One line a step, two steps a frame, within a budget of 80 steps.
    asyncFor([this] { return build(); }, {}, kBudget, 2);
}

engine::Task PubRewardInfo::build() {
    pub::ItemLines items(*list_, kItemsPerLine, kItemScale,
                         uieasy::table().get("showItemInfoStyle4"));
    for (int64_t key = 1; key <= kRows; ++key) {
        const Value row = tsv::dataRow("draw_card_detal", key);
        // Gaps in the keys are allowed: a missing row is passed over without a title or a step.
        if (!row.isTable()) continue;
        pub::appendTitle(*list_, langtool::getStr(row.get("title")));
        // Without this the new group's first icons would fill up the previous group's row, above
        // their own title.
        items.endGroup();
        int inLine = 0;
        for (const Value& id : pub::itemIds(row.get("itemId"))) {
            items.add(id);
            if (++inLine % kItemsPerLine == 0) co_await asyncYeild();
        }
        co_await asyncYeild();
    }
}
