#include "views/city/pub/pub_reward_info.h"

#include "app/game_ui.h"
#include "config/tsv.h"
#include "engine/ui/list_view.h"
#include "mvc/view_registry.h"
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
    list_->removeAllItems();
    for (int64_t key = 1; key <= kRows; ++key) {
        const Value row = tsv::dataRow("draw_card_detal", key);
        if (!row.isTable()) continue;
        pub::appendTitle(*list_, langtool::getStr(row.get("title")));
        pub::appendItemLines(*list_, pub::itemIds(row.get("itemId")), kItemsPerLine, kItemScale);
    }
}
