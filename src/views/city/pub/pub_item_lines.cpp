/*
 * Fills a list view with title rows and rows of item icons. ItemLines keeps one open row and a
 * running row number between calls; add puts a cell on that row or opens the next one, and
 * endGroup makes the next add start afresh.
 */
#include "views/city/pub/pub_item_lines.h"

#include <algorithm>

#include "def/ui_def.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "uieasy/item_easy.h"
#include "uieasy/tips_easy.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"

namespace pub {

namespace {

constexpr double kTitleSize = 34;
constexpr double kTitleHeight = 56;
constexpr double kCellGap = 12;

}  // namespace

void appendTitle(engine::ListView& list, const std::string& text) {
    Ref<engine::Layout> line = engine::Layout::create();
    line->setName("title");
    line->setContentSize({list.getContentSize().width, kTitleHeight});
    Ref<engine::Text> label = labeltool::newText(text, kTitleSize);
    label->setName("lab_title");
    label->setPosition(list.getContentSize().width / 2, kTitleHeight / 2);
    line->addChild(label);
    list.pushBackCustomItem(line);
}

ItemLines::ItemLines(engine::ListView& list, int perLine, double scale, Value placement)
    : list_(list), perLine_(std::max(perLine, 1)), scale_(scale), placement_(std::move(placement)) {
    // Rows already in the list are counted, so a second ItemLines on the same list continues the
    // numbering; title rows have another name and do not count.
    for (const engine::Widget* item : list_.getItems())
        if (item->getName().starts_with("line_")) ++lines_;
}

void ItemLines::add(const Value& itemId) {
    Ref<engine::Node> icon = uieasy::createItem(itemId, Value(0));
    // Leaves before a row is opened, so an item without an icon makes neither an empty row nor a
    // gap.
    if (!icon) return;
    const engine::Size size = icon->getContentSize();
    const engine::Size cellSize{size.width * scale_, size.height * scale_};
    if (!line_ || inLine_ >= perLine_) {
        Ref<engine::Layout> line = engine::Layout::create();
        line->setName("line_" + std::to_string(++lines_));
        line->setContentSize({list_.getContentSize().width, cellSize.height});
        line_ = line.get();
        inLine_ = 0;
        list_.pushBackCustomItem(line);
    }
    Ref<engine::Layout> cell = engine::Layout::create();
    cell->setName("item_" + itemId.describe());
    cell->setContentSize(cellSize);
    cell->setTouchEnabled(true);
    icon->setScale(scale_);
    icon->setAnchorPoint({0, 0});
    icon->setPosition(0, 0);
    cell->addChild(icon);
    // Cells run from the left edge: with cells 80 wide, the third one starts at 2 * (80 + 12) =
    // 184.
    cell->setPosition(inLine_ * (cellSize.width + kCellGap), 0);
    engine::Layout* target = cell.get();
    // The handler captures copies instead of this, because a tap can come long after the ItemLines
    // object is gone.
    widgetex::onClick2(
        *cell, [itemId, target, placement = placement_](const widgetex::ClickPayload&) {
            uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]),
                                 makeMap({{"itemId", itemId}, {"count", 0}}), target, placement);
        });
    line_->addChild(cell);
    ++inLine_;
}

}  // namespace pub
