/*
 * Builds a row of treasure icons in a holder, greys those not lit and lays a touch widget over
 * each icon to open the item's sources.
 */
#include "views/common/treasure_pieces.h"

#include <string>

#include "app/uieasy_link.h"
#include "engine/ui/widget.h"
#include "uieasy/item_easy.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/widget_ex.h"

namespace views {

void addTreasurePieces(engine::Node& holder, const Value& suitRow, const TreasurePieceRow& row) {
    holder.removeAllChildren();
    const ::Table* pieces = suitRow.get("allSuitId").tablePtr();
    if (!pieces) return;
    double x = 0;
    pieces->forEachIndex([&](int64_t, const Value& piece) {
        Ref<engine::Node> icon = uieasy::createItem(piece);
        if (!icon) return;
        icon->setName("icon_" + piece.describe());
        icon->setScale(row.scale);
        // x is the left edge of the next icon: at scale 0.5 and gap 10, icons 100 wide are centred
        // at 25 and 85. An icon that cannot be made takes no room.
        const double width = icon->getContentSize().width * row.scale;
        icon->setPosition({x + width / 2, 0});
        x += width + row.gap;
        if (row.lit && !row.lit(piece)) gCache.setHSLGrayShader(*icon);
        holder.addChild(icon);
        Ref<engine::Widget> hit = engine::Widget::create();
        hit->setName("btn_piece");
        // Unscaled, as the widget inherits the icon's scale.
        hit->setContentSize(icon->getContentSize());
        hit->setTouchEnabled(true);
        icon->addChild(hit);
        const Value source = row.source ? row.source(piece) : Value();
        widgetex::onClick(*hit, [source](const widgetex::ClickPayload&) {
            if (source.isNil()) return;
            stackFromControl("btn_piece", "common.obtain_way.obtain_way", {source});
        });
    });
}

}  // namespace views
