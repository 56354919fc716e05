/*
 * Builds reward icons through uieasy::createItem, scales them and opens the item's tips on a tap.
 * A single icon can be marked as taken, while a row collects its icons first and places them once
 * their total width is known.
 */
#include "views/common/reward_row.h"

#include "base/ref.h"
#include "def/ui_def.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/ui/widget.h"
#include "uieasy/item_easy_widgets.h"
#include "uieasy/tips_easy.h"
#include "utils_ui/extends/widget_ex.h"

namespace reward_row {

namespace {
constexpr std::string_view kTick = "activity_yq/duli/dl_142/tzl_gou.astc";
}  // namespace

Ref<engine::Node> icon(const Value& itemId, const Value& count,
                       const uieasy::ItemIconParams& params, double scale, bool taken) {
    Ref<engine::Node> icon = uieasy::createItem(itemId, count, Value(0), params);
    if (!icon) return icon;
    icon->setScale(scale);
    if (auto* w = dynamic_cast<engine::Widget*>(icon.get())) {
        const Value tip = makeMap({{"itemId", itemId}, {"count", count}});
        // The closure belongs to the widget it points to, so it keeps a raw pointer; an owning Ref
        // would make the widget hold itself alive.
        widgetex::onClick(*w, [tip, w](const widgetex::ClickPayload&) {
            uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]), tip, w);
        });
    }
    if (taken) {
        uieasy::itemYaAnEnabled(icon.get(), uieasy::Dark::Yes);
        Ref<engine::Sprite> tick = engine::Sprite::create(kTick);
        const engine::Size size = icon->getContentSize();
        // Child coordinates are unscaled: a 100 by 100 icon gets its tick at 50, 50 whatever the
        // scale.
        tick->setPosition({size.width / 2, size.height / 2});
        tick->setName("img_tick");
        icon->addChild(tick);
    }
    return icon;
}

void fill(engine::Node& holder, const std::vector<std::pair<Value, Value>>& items,
          const uieasy::ItemIconParams& params, double scale, double gap) {
    holder.removeAllChildren();
    std::vector<Ref<engine::Node>> icons;
    for (const auto& [itemId, count] : items) {
        Ref<engine::Node> icon = uieasy::createItem(itemId, count, Value(0), params);
        if (!icon) continue;
        icon->setScale(scale);
        icon->setName("item_" + itemId.describe());
        if (auto* w = dynamic_cast<engine::Widget*>(icon.get())) {
            // A C++17 lambda cannot capture a structured binding, so the id is copied first.
            const Value id = itemId;
            widgetex::onClick(*w, [id, w](const widgetex::ClickPayload&) {
                uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]), makeMap({{"itemId", id}}), w);
            });
        }
        icons.push_back(icon);
    }
    double width = 0;
    for (const Ref<engine::Node>& icon : icons)
        width += icon->getContentSize().width * scale;
    // Two icons 100 wide at scale 0.5 with a gap of 10 give 50 + 50 + 10 = 110, so x starts at -55
    // and the centres fall at -30 and 30. Without the empty test, size() - 1 would wrap around.
    width += gap * static_cast<double>(icons.empty() ? 0 : icons.size() - 1);
    double x = -width / 2;
    for (const Ref<engine::Node>& icon : icons) {
        const double w = icon->getContentSize().width * scale;
        icon->setPosition({x + w / 2, 0});
        x += w + gap;
        holder.addChild(icon);
    }
}

}  // namespace reward_row
