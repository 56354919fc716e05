/*
 * Fills in two parts of a buy panel from data the caller hands over: the note on a real-money row,
 * and a grid of icons in a scroll list. The two functions are independent and keep nothing between
 * calls.
 */
#include "views/city/shop/mall_panel_parts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/number.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "uieasy/shop_easy_mall.h"
#include "utils/langtool.h"

namespace mall {

void showRechargeNote(engine::Text* label, const Value& row) {
    if (!label) return;
    // Hidden first, so a label reused for goods of another pay type doesn't keep the earlier note.
    label->setVisible(false);
    if (row.getInt("payType", 0) != uieasy::mallGetConfig().Pay.RMB) return;
    const std::optional<double> kind = numberOrNumericText(row.get("buyActiveType"));
    label->setString(langtool::getStr("buy_active_type_" + numberToText(kind.value_or(0))));
    label->setVisible(true);
}

void layoutIcons(engine::ScrollView* list, const std::vector<Ref<engine::Node>>& icons,
                 double across, double down) {
    if (!list) return;
    const engine::Size view = list->getContentSize();
    // The largest icon sets one cell size for the whole grid, so mixed sizes still line up.
    double cellW = 0, cellH = 0;
    for (const auto& icon : icons) {
        cellW = std::max(cellW, icon->getBoundingBox().size.width);
        cellH = std::max(cellH, icon->getBoundingBox().size.height);
    }
    const size_t lines = (icons.size() + 2) / 3;
    const double height = std::max(view.height, static_cast<double>(lines) * (cellH + down) + down);
    list->setInnerContainerSize({view.width, height});
    for (size_t i = 0; i < icons.size(); ++i) {
        const size_t line = i / 3;
        const size_t inLine = std::min<size_t>(3, icons.size() - line * 3);
        const double rowWidth =
            static_cast<double>(inLine) * cellW + static_cast<double>(inLine - 1) * across;
        // With a view 400 wide, cells of 100 and a gap of 20, two icons stand at 140 and 260.
        const double x = view.width / 2 - rowWidth / 2 + cellW / 2 +
                         static_cast<double>(i % 3) * (cellW + across);
        const double y =
            lines == 1 ? height / 2
                       : height - down - cellH / 2 - static_cast<double>(line) * (cellH + down);
        icons[i]->setPosition(x, y);
        list->getInnerContainer()->addChild(icons[i]);
    }
    list->jumpToTop();
}

}  // namespace mall
