/*
 * Lists the collection's levels, each with the exp it needs, its rewards and a received mark. The
 * list is built once on opening, from the record as it stands then, and levelRows decides which
 * levels appear, in what order, and which count as received. The rows only display: a tap on a
 * reward icon opens the item's tips and claims nothing.
 */
#include "views/city/collection/collection_level_reward.h"

#include <string>

#include "app/game_ui.h"
#include "base/format.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/tips_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/collection/collection_rules.h"
#include "views/common/collection_service.h"

namespace {

const mvc::ViewRegistration<CollectionLvRewardsPanel> kRegistration{
    CollectionLvRewardsPanel::kViewName};

}  // namespace

void CollectionLvRewardsPanel::bindNodes() {
    list_ = bind<engine::ListView>("panel_bg.list_level");
    template_ = bind<engine::Widget>("template_level");
    title_ = bind<engine::Widget>("panel_bg.sm_active_item_lv");
}

void CollectionLvRewardsPanel::onCreate(Args) {
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    doEnterAni();
    template_->setVisible(false);
    if (auto* title = dynamic_cast<engine::Text*>(title_))
        title->enableOutline(uieasy::parts::color4(ui::OUTLINE_COLOR[12]), 3);
    const Value record = collection::record();
    const Value levels = tsv::common("tujian_level");
    // The number of configured levels; 0 when the table is missing.
    const int64_t max = levels.isTable() ? static_cast<int64_t>(levels.asTable().length()) : 0;
    const int64_t level = collection::numberOr0(record.get("level"));
    const int64_t exp = collection::numberOr0(record.get("exp"));
    list_->removeAllItems();
    list_->setItemsMargin(kRowGap);
    for (const collection_rules::LevelRow& r : collection_rules::levelRows(level, max)) {
        Ref<engine::Widget> row = refCast<engine::Widget>(template_->clone());
        row->setVisible(true);
        row->setName("level_" + std::to_string(r.level));
        // Row N takes its exp and reward from config entry N - 1, so the row for level 5 reads
        // entry 4.
        const Value levelRow = levels.get(r.level - 1);
        if (auto* label = dynamic_cast<engine::Text*>(row->getChildByName("lab_level")))
            label->setString(langtool::formatStr(Value("tujian_level"), r.level));
        if (auto* label = dynamic_cast<engine::Text*>(row->getChildByName("lab_exp")))
            label->setString(formatText("%s/%s", exp, collection::numberOr0(levelRow.get("exp"))));
        row->getChildByName("img_received")->setVisible(r.received);
        engine::Node* holder = row->getChildByName("node_reward");
        double x = 0;
        for (const auto& [id, count] : uieasy::rewardItems(levelRow.get("reward"))) {
            Ref<engine::Node> icon = uieasy::createItem(id, count);
            // Skipped before x advances, so a missing icon leaves no hole.
            if (!icon) continue;
            icon->setScale(kIconScale);
            // The content size ignores the scale, so it is applied by hand. x is the left edge of
            // the next icon: for a scaled width of 80 and a gap of 10, the centres fall at 40 and
            // 130.
            const double w = icon->getContentSize().width * kIconScale;
            icon->setPosition({x + w / 2, 0});
            x += w + kIconGap;
            holder->addChild(icon);
            if (auto* widget = dynamic_cast<engine::Widget*>(icon.get())) {
                widget->setTouchEnabled(true);
                // A plain pointer, because a Ref held by the icon's own click handler would keep
                // the icon alive through itself.
                engine::Node* at = icon.get();
                const Value itemId = id;
                widgetex::onClick(*widget, [itemId, at](const widgetex::ClickPayload&) {
                    uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]), itemId, at);
                });
            }
        }
        list_->pushBackCustomItem(row);
    }
}
