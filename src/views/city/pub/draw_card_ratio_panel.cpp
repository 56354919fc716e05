/*
 * Lists reward groups with their items and rates text, built step by step in a coroutine. onCreate
 * picks the rows by its first argument, counts the item lines for the step budget and starts
 * build, which walks the groups again. Both loops stop at the first number without a table, so a
 * gap in the numbering hides the groups after it.
 */
#include "views/city/pub/draw_card_ratio_panel.h"

#include "app/game_ui.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rich_text.h"
#include "mvc/view_registry.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/ui/richtext.h"
#include "views/city/pub/pub_item_lines.h"
#include "views/city/pub/pub_rules.h"

namespace {

const mvc::ViewRegistration<DrawCardRatioPanel> kRegistration{DrawCardRatioPanel::kViewName};

constexpr int64_t kRatesPage = 1;
constexpr int64_t kActivityRates = 2;
constexpr double kDescSize = 28;

// A group of the rows by its number; an activity's rows may key it by its text.
Value groupOf(const Value& rows, int64_t group) {
    // The number is tried first, then its text, so group 3 is found under 3 or "3". The result may
    // be no table, which the callers take as the end.
    const Value row = rows.get(group);
    return row.isTable() ? row : rows.get(std::to_string(group));
}

}  // namespace

void DrawCardRatioPanel::bindNodes() {
    list_ = bind<engine::ListView>("pl_card_info.li_reward");
}

Value DrawCardRatioPanel::pageRows(const Value& pageShowId, const Value& extra) {
    const Value page = alterConfigs ? alterConfigs->draw_card_detal.get(pageShowId) : Value();
    // A missing page gives an empty table, which shows as a list without groups.
    Value rows = page.isTable() ? page.deepCopy() : makeTable();
    // The lookup is shared: only the copy takes the featured lists.
    auto replace = [&](int64_t group, const Value& list) {
        const Value row = rows.get(group);
        if (pub::hasEntries(list) && !row.get("itemId").isNil()) row.set("itemId", list);
    };
    // Only groups 1 and 3 can be replaced, and only by a list with entries; otherwise the
    // configured items stay.
    replace(1, extra.get("up1"));
    replace(3, extra.get("up2"));
    return rows;
}

void DrawCardRatioPanel::onCreate(Args args) {
    if (onFirstInitFlag()) {
        addSwallowTouchLayer();
        if (gGameUI) gGameUI->showUniqueDarkBGLayer();
        doEnterAni();
    }
    const Value kind = args.empty() ? Value() : args[0];
    Value rows;
    if (kind.isIntegral() && kind.asInt() == kRatesPage)
        rows = pageRows(args.size() > 1 ? args[1] : Value(), args.size() > 2 ? args[2] : Value());
    else if (kind.isIntegral() && kind.asInt() == kActivityRates && args.size() > 1)
        rows = args[1];
    list_->removeAllItems();
    // One item a step, five steps a frame; past the budget the rest is built at once.
    int lines = 0;
    for (int64_t group = 1; groupOf(rows, group).isTable(); ++group) {
        const size_t n = pub::itemIds(groupOf(rows, group).get("itemId")).size();
        // Rounds up to whole lines: 15 items give (15 + 6) / 7 = 3, and an empty group gives 0.
        lines += static_cast<int>((n + kItemsPerLine - 1) / kItemsPerLine);
    }
    asyncFor([this, rows] { return build(rows); }, {}, lines + 5, 5);
}

// Takes the rows by value because the coroutine goes on after onCreate has returned; its own copy
// lives as long as it does.
engine::Task DrawCardRatioPanel::build(Value rows) {
    pub::ItemLines items(*list_, kItemsPerLine, 1);
    for (int64_t group = 1; groupOf(rows, group).isTable(); ++group) {
        const Value row = groupOf(rows, group);
        pub::appendTitle(*list_, langtool::getStr(row.get("title")));
        items.endGroup();
        for (const Value& id : pub::itemIds(row.get("itemId"))) {
            items.add(id);
            co_await asyncYeild();
        }
        const richtext::RichBlock desc =
            richtext::createWithWidth(langtool::getStr(row.get("desc")), kDescSize, kTextWidth);
        // The wrapper spans the list's width, so the text can be centred in it by its bottom
        // middle; the height is the text's own.
        Ref<engine::Layout> block = engine::Layout::create();
        block->setName("desc");
        block->setContentSize({list_->getContentSize().width, desc.size.height});
        desc.widget->setName("rich_desc");
        desc.widget->setAnchorPoint({0.5, 0});
        desc.widget->setPosition(list_->getContentSize().width / 2, 0);
        block->addChild(desc.widget);
        list_->pushBackCustomItem(block);
    }
}
