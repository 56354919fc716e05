/*
 * Builds the token draw's result screen from its four arguments and hands the dragon souls on when
 * it closes. onCreate flattens the reward groups, turns the entries into icons, centres them
 * around the result node and keeps the souls in souls_. onClose reads that member for its message,
 * so onCreate has to run first.
 */
#include "views/city/pub/pub_draw_card.h"

#include <utility>
#include <vector>

#include "base/number.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/item_easy.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/activity/event_pieces.h"

namespace {

const mvc::ViewRegistration<PubDrawCardPanel> kRegistration{PubDrawCardPanel::kViewName};

constexpr double kIconScale = 0.9;
constexpr double kGap = 20;
constexpr double kTokenScale = 0.5;

Value argAt(Args args, size_t i) {
    return i < args.size() ? args[i] : Value();
}

// The entries of every group of a list of groups; nothing for anything else.
std::vector<std::pair<Value, Value>> resultEntries(const Value& results) {
    // Entries keep the order of the groups and are not merged, so an item won in two groups is
    // listed twice. A group that is no table is skipped without ending the walk.
    std::vector<std::pair<Value, Value>> entries;
    const ::Table* list = results.tablePtr();
    if (!list) return entries;
    for (size_t i = 1; i <= list->length(); ++i) {
        const Value group = list->get(static_cast<int64_t>(i));
        if (!group.isTable()) continue;
        for (const auto& [itemId, count] : uieasy::rewardItems(group))
            entries.emplace_back(numericKey(itemId), count);
    }
    return entries;
}

}  // namespace

void PubDrawCardPanel::bindNodes() {
    results_ = bind("node_result");
    labSouls_ = bind<engine::Text>("lab_longhun");
    labCount_ = bind<engine::Text>("lab_count");
    nodeToken_ = bind("node_token");
    btnSure_ = bind<engine::Button>("btn_sure");
}

void PubDrawCardPanel::onCreate(Args args) {
    closed_ = false;
    // The layer is looked up by name first, so a second onCreate on the same view does not stack
    // another one.
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    const std::optional<double> souls = numberOrNumericText(argAt(args, 1));
    souls_ = souls.value_or(0);
    const std::optional<double> count = numberOrNumericText(argAt(args, 2));
    const Value token = argAt(args, 3);

    results_->removeAllChildren();
    const std::vector<std::pair<Value, Value>> entries = resultEntries(argAt(args, 0));
    std::vector<Ref<engine::Node>> icons;
    for (const auto& [itemId, amount] : entries) {
        uieasy::ItemIconParams params;
        params.light = true;
        if (Ref<engine::Node> icon = activity::tipItemIcon(itemId, amount, params)) {
            icon->setScale(kIconScale);
            icons.push_back(std::move(icon));
        }
    }
    // Counts the icons that were made, so an entry without an icon leaves neither a gap in the
    // grid nor a place in this count.
    shown_ = icons.size();
    if (!icons.empty()) {
        const engine::Size box = icons.front()->getContentSize();
        const double stepX = box.width * kIconScale + kGap;
        const double stepY = box.height * kIconScale + kGap;
        // Rounds up: 7 icons give (7 + 4) / 5 = 2 lines, the first with 5 and the last with the
        // remaining 2.
        const size_t lines = (icons.size() + kPerLine - 1) / kPerLine;
        for (size_t i = 0; i < icons.size(); ++i) {
            const size_t line = i / kPerLine;
            const size_t inLine = line + 1 < lines ? kPerLine : icons.size() - line * kPerLine;
            // Each line is centred on x = 0 by its own length: the 2 icons of a short last line
            // stand at -0.5 and +0.5 steps.
            const double x =
                (static_cast<double>(i % kPerLine) - static_cast<double>(inLine - 1) / 2) * stepX;
            const double y =
                (static_cast<double>(lines - 1) / 2 - static_cast<double>(line)) * stepY;
            icons[i]->setName("result_" + std::to_string(i + 1));
            icons[i]->setPosition({x, y});
            results_->addChild(icons[i]);
        }
    }
    labSouls_->setString(numberToText(souls_));
    labCount_->setString(
        langtool::formatStr(Value("pub_draw_card_count"), numberToText(count.value_or(0))));
    nodeToken_->removeAllChildren();
    if (!token.isNil()) {
        uieasy::ItemIconParams params;
        params.iconScale = kTokenScale;
        if (Ref<engine::Node> icon = uieasy::createItem(token, Value(0), Value(0), params))
            nodeToken_->addChild(icon);
    }
    widgetex::onClick(*btnSure_, [this](const widgetex::ClickPayload&) { onClose(); });
}

void PubDrawCardPanel::onClose() {
    if (closed_) return;
    closed_ = true;
    // Copied before the base class closes the view, so the message needs no member afterwards.
    const double souls = souls_;
    ViewBase::onClose();
    message::postMessage("pub_draw_card_panel_close", Value(souls));
}
