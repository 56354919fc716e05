/*
 * Shows the help as pages picked by a column of buttons: the first page holds the rule text, and
 * each later page holds the award blocks of one day. onCreate collects the reward tables and
 * texts, and initView then makes one button per title and opens page 1. From there onChangePage
 * restyles the buttons, empties the content list and rebuilds it from cloned templates. The reward
 * tables are read once, while the day rows are fetched from the host each time a day page opens.
 */
#include "views/city/world_boss/world_boss_rule.h"

#include <algorithm>

#include "app/game_ui.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/close_soon.h"
#include "mvc/view_registry.h"
#include "uieasy/screen_host.h"
#include "uieasy/widget_parts.h"
#include "utils/foo/str.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/world_boss/world_boss_config.h"
#include "views/common/reward_row.h"

namespace {

const mvc::ViewRegistration<WorldBossRulePanel> kRegistration{WorldBossRulePanel::kViewName};

namespace wbc = world_boss_config;

constexpr int kDarkStyle = 1;
constexpr double kContentPadding = 10;
constexpr double kRuleLineHeight = 60;
constexpr double kRuleWidth = 1213;
constexpr double kRuleFont = 30;
constexpr double kRowGap = 20;
constexpr double kItemScale = 0.6;
constexpr double kItemGap = 2;
// Indexes into ui::TEXT_COLOR and ui::OUTLINE_COLOR: the On pair is for the selected page's
// button, the Off pair for the rest.
constexpr int kOnText = 1;
constexpr int kOnOutline = 13;
constexpr int kOffText = 8;
constexpr int kOffOutline = 14;
constexpr double kOutline = 2;

// The reward set's {item, count} pairs by ascending item id.
std::vector<std::pair<Value, Value>> itemsOf(const Value& set) {
    std::vector<std::pair<Value, Value>> items;
    if (const ::Table* t = set.tablePtr())
        t->forEach([&](const Value& id, const Value& count) { items.emplace_back(id, count); });
    // Ids are compared as numbers, with 0 for one that does not convert. The stable sort keeps
    // equal ids in their stored order.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return a.first.toNumber(0) < b.first.toNumber(0);
    });
    return items;
}

// The sets are sorted separately and joined, a before b. Nothing is merged, so an item present in
// both appears twice.
std::vector<std::pair<Value, Value>> itemsOf(const Value& a, const Value& b) {
    std::vector<std::pair<Value, Value>> items = itemsOf(a);
    for (auto& item : itemsOf(b))
        items.push_back(std::move(item));
    return items;
}

// The day's rows of the server's world boss table, in stored order.
std::vector<Value> dayRows(int64_t day) {
    const uieasy::ScreenHost& host = uieasy::screenHost();
    // A host without the serverTsv hook gives nil, which ends as an empty list and so a page
    // without blocks.
    const Value rows = host.serverTsv ? host.serverTsv("worldBoss") : Value();
    std::vector<Value> out;
    if (const ::Table* t = rows.tablePtr())
        t->forEach([&](const Value&, const Value& row) {
            const Value d = row.isTable() ? row.get(1) : Value();
            if (d.isNumber() && d.toInt() == day) out.push_back(row);
        });
    return out;
}

}  // namespace

// Turns columns 1 and 2 into a label: 1 and 1 give "1:", 4 and 10 give "4-10:", and a last rank of
// -1 means open-ended, so the first rank is followed by the ui_help_future text. A non-numeric or
// descending pair gives an empty label. The -1 test must come before the less-than test, since 11
// and -1 would otherwise count as descending.
std::string WorldBossRulePanel::rankRange(const Value& row) {
    const Value first = row.get(1);
    const Value last = row.get(2);
    if (!first.isNumber() || !last.isNumber()) return std::string();
    if (first.asNumber() == last.asNumber()) return textOrNumberText(first) + ":";
    if (last.asNumber() == -1)
        return formatText("%s%s:", textOrNumberText(first), langtool::getStr("ui_help_future"));
    if (first.asNumber() < last.asNumber())
        return formatText("%s-%s:", textOrNumberText(first), textOrNumberText(last));
    return std::string();
}

void WorldBossRulePanel::bindNodes() {
    pages_ = bind<engine::ListView>("panel_bg.li_pages");
    content_ = bind<engine::ListView>("panel_bg.li_content");
    templateBtn_ = bind<engine::Widget>("template_btn");
    templateRule_ = bind<engine::Widget>("template_rule");
    templateAwards_ = bind<engine::Widget>("template_awards");
    templateOneAward_ = bind<engine::Widget>("template_one_award");
}

void WorldBossRulePanel::onCreate(Args args) {
    addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(kDarkStyle);
    doEnterAni();
    // The templates serve only as sources for cloneShown, so the originals are hidden before
    // anything is built.
    for (engine::Widget* t : {templateBtn_, templateRule_, templateAwards_, templateOneAward_})
        t->setVisible(false);
    const Value rewards = args.empty() ? Value() : args[0];
    const Value row = tsv::dataRow("help_page", Value(kHelpRow));
    if (!row.isTable() || !rewards.isTable()) {
        logWarn("[world_boss]", "rules without their help row or reward tables");
        closeViewSoon(*this);
        return;
    }
    gr_ = rewards.get(wbc::AwardType::Person);
    jt_ = rewards.get(wbc::AwardType::JunTuan);
    killPerson_ = rewards.get(wbc::AwardType::KillPerson);
    killAll_ = rewards.get(wbc::AwardType::KillAll);
    // The explain column is a pattern for text keys with two arguments. Filled with 1, 1 it names
    // the page titles; filled with 2, i it names rule line i.
    const std::string explain = row.getString("explain");
    Value titleArgs[] = {Value(1), Value(1)};
    const std::string titleKey = formatText(explain, Args(titleArgs, 2), MissingArg::Empty);
    const std::string titles = titleKey.empty() ? std::string() : langtool::getStr(Value(titleKey));
    // Without a title there would be no button, and onChangePage rejects every page when there are
    // no buttons, so the panel closes instead of staying blank.
    if (titles.empty()) {
        logWarn("[world_boss]", "rules whose title pattern gives no text");
        closeViewSoon(*this);
        return;
    }
    // The separator is a single backslash, and the number of titles sets the number of pages.
    // Three titles give the rules page plus the pages for days 1 and 2.
    titles_ = string::split(titles, "\\");
    std::vector<std::string> lines;
    // A missing number counts as 0, which leaves the rule text empty but still shows the panel.
    for (int64_t i = 1; i <= row.getInt("number", 0); ++i) {
        Value lineArgs[] = {Value(2), Value(i)};
        lines.push_back(
            langtool::getStr(Value(formatText(explain, Args(lineArgs, 2), MissingArg::Empty))));
    }
    for (size_t i = 0; i < lines.size(); ++i)
        ruleText_ += (i ? "\n" : "") + lines[i];
    initView();
}

void WorldBossRulePanel::onClose() {
    // The flag keeps a repeated close from posting the message again; the base close still runs
    // each time.
    if (!closed_) {
        closed_ = true;
        message::postMessage("world_boss_show_view");
    }
    ViewBase::onClose();
}

void WorldBossRulePanel::initView() {
    pages_->setScrollBarEnabled(false);
    pages_->removeAllItems();
    buttons_.clear();
    for (size_t i = 0; i < titles_.size(); ++i) {
        Ref<engine::Widget> button = nodetool::cloneShown(*templateBtn_);
        if (!button) continue;
        button->setName("btn_page_" + std::to_string(i + 1));
        if (engine::Node* label = button->getChildByName("sm_rule"))
            labeltool::setString(*label, titles_[i]);
        // Pages count from 1 while i counts from 0. Both the handler and the button's name use i +
        // 1.
        widgetex::onClick(*button,
                          [this, i](const widgetex::ClickPayload&) { onChangePage(i + 1); });
        pages_->pushBackCustomItem(button);
        // Kept beside the list so that onChangePage can restyle every button by index.
        buttons_.push_back(button);
    }
    content_->setScrollBarEnabled(false);
    content_->setPadding(0, kContentPadding, 0, kContentPadding);
    onChangePage(1);
}

void WorldBossRulePanel::onChangePage(size_t page) {
    // Also covers the case of no buttons, where even page 1 is out of range.
    if (page < 1 || page > buttons_.size()) return;
    page_ = page;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const bool selected = i + 1 == page;
        // The selected button is disabled, so clicking the current page cannot rebuild it.
        buttons_[i]->setEnabled(!selected);
        buttons_[i]->setBright(!selected);
        if (auto* label = dynamic_cast<engine::Text*>(buttons_[i]->getChildByName("sm_rule"))) {
            label->setTextColor(
                uieasy::parts::color4(ui::TEXT_COLOR[selected ? kOnText : kOffText]));
            label->enableOutline(
                uieasy::parts::color4(ui::OUTLINE_COLOR[selected ? kOnOutline : kOffOutline]),
                kOutline);
        }
    }
    content_->removeAllItems();
    if (page == 1) {
        Ref<engine::Widget> rule = nodetool::cloneShown(*templateRule_);
        if (auto* text = dynamic_cast<engine::Text*>(rule.get())) {
            text->setName("rule_text");
            text->setFontSize(kRuleFont);
            text->setLineSpacing(kRuleLineHeight - kRuleFont);
            // The fixed width wraps the text; height 0 sets no limit, so the text can be as tall
            // as its lines need.
            text->setTextAreaSize({kRuleWidth, 0});
            text->setString(ruleText_);
            content_->pushBackCustomItem(rule);
        }
    } else {
        // Page 1 is the rules, so page 2 shows day 1 and page 3 shows day 2.
        showAwards(static_cast<int64_t>(page) - 1);
    }
    // The new items are laid out first, so the jump works with the heights of this page and not
    // those of the previous one.
    content_->forceDoLayout();
    content_->jumpToTop();
}

// Adds one block per row of the day. The template has no room for the rank lists, so each block
// grows by the taller list: heights of 300 and 420 make it 420 taller.
void WorldBossRulePanel::showAwards(int64_t day) {
    int index = 0;
    for (const Value& row : dayRows(day)) {
        Ref<engine::Widget> block = nodetool::cloneShown(*templateAwards_);
        if (!block) continue;
        block->setName("panel_award_" + std::to_string(++index));
        engine::Node* up = block->getChildByName("panel_up");
        if (!up) continue;
        if (engine::Node* week = up->getChildByName("lab_week_num"))
            labeltool::setString(*week, langtool::getStr(Value(formatText("ui_help_day_%d", day))));
        if (engine::Node* time = up->getChildByName("lab_time")) {
            // A missing start is shown as 0, so the range still has two ends.
            const Value start = row.get(2);
            labeltool::setString(
                *time,
                formatText("%s-%s", start.isNil() ? std::string("0") : textOrNumberText(start),
                           textOrNumberText(row.get(3))));
        }
        double height = 0;
        if (engine::Node* gr = up->getChildByName("node_gr_rank_award"))
            height = std::max(height, genAwards(*gr, gr_));
        if (engine::Node* jt = up->getChildByName("node_jt_rank_award"))
            height = std::max(height, genAwards(*jt, jt_));
        // Positions count up from the bottom edge, so the upper panel rises by the added height to
        // stay at the top of the taller block, leaving the space below it for the lists.
        up->setPosition({up->getPosition().x, up->getPosition().y + height});
        const engine::Size size = block->getContentSize();
        block->setContentSize({size.width, size.height + height});
        const uieasy::ItemIconParams params;
        if (engine::Node* gr = block->getChildByName("node_gr_rank"))
            reward_row::fill(*gr, itemsOf(killPerson_.get(3)), params, kItemScale, kItemGap);
        if (engine::Node* all = block->getChildByName("node_server_rank"))
            reward_row::fill(*all, itemsOf(killAll_.get(3)), params, kItemScale, kItemGap);
        content_->pushBackCustomItem(block);
    }
}

// Stacks the lines downwards from the holder's origin and returns the height used, 0 when rows is
// not a table. Three lines of height 50 land at y -50, -120 and -190, and the result is 3 x 50 + 2
// x 20 = 190.
double WorldBossRulePanel::genAwards(engine::Node& holder, const Value& rows) {
    // Clears what the cloned template brought along, so only the generated lines remain.
    holder.removeAllChildren();
    double y = 0;
    double total = 0;
    int index = 0;
    if (const ::Table* t = rows.tablePtr())
        t->forEachIndex([&](int64_t, const Value& row) {
            Ref<engine::Widget> line = nodetool::cloneShown(*templateOneAward_);
            // Skipped rows leave before the index rises, so names stay consecutive and no gap is
            // added for them.
            if (!line || !row.isTable()) return;
            line->setName("rank_" + std::to_string(++index));
            if (engine::Node* rank = line->getChildByName("lab_rank"))
                labeltool::setString(*rank, rankRange(row));
            if (engine::Node* awards = line->getChildByName("node_awards"))
                reward_row::fill(*awards, itemsOf(row.get(3), row.get(4)), {}, kItemScale,
                                 kItemGap);
            const double h = line->getContentSize().height;
            // The gap goes between lines only, so the first line has none above it.
            if (index > 1) {
                y -= kRowGap;
                total += kRowGap;
            }
            y -= h;
            total += h;
            line->setPosition({0, y});
            holder.addChild(line);
        });
    return total;
}
