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

int countLines(const engine::ListView& list) {
    int n = 0;
    for (const engine::Widget* child : list.getItems())
        if (child->getName().starts_with("line_")) ++n;
    return n;
}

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

void appendItemLines(engine::ListView& list, const std::vector<Value>& items, int perLine,
                     double scale) {
    int lineNumber = countLines(list);
    for (size_t start = 0; start < items.size(); start += perLine) {
        Ref<engine::Layout> line = engine::Layout::create();
        line->setName("line_" + std::to_string(++lineNumber));
        double x = 0;
        double height = 0;
        const size_t end = std::min(items.size(), start + perLine);
        for (size_t i = start; i < end; ++i) {
            Ref<engine::Node> icon = uieasy::createItem(items[i], Value(0));
            if (!icon) continue;
            const engine::Size size = icon->getContentSize();
            Ref<engine::Layout> cell = engine::Layout::create();
            cell->setName("item_" + items[i].describe());
            cell->setContentSize({size.width * scale, size.height * scale});
            cell->setTouchEnabled(true);
            icon->setScale(scale);
            icon->setAnchorPoint({0, 0});
            icon->setPosition(0, 0);
            cell->addChild(icon);
            cell->setPosition(x, 0);
            const Value id = items[i];
            engine::Layout* target = cell.get();
            widgetex::onClick2(*cell, [id, target](const widgetex::ClickPayload&) {
                uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]),
                                     makeMap({{"itemId", id}, {"count", 0}}), target);
            });
            x += size.width * scale + kCellGap;
            height = std::max(height, size.height * scale);
            line->addChild(cell);
        }
        line->setContentSize({list.getContentSize().width, height});
        list.pushBackCustomItem(line);
    }
}

}  // namespace pub
