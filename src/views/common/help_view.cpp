/*
 * Loads a block of help pages from config rows and markup and lays out one page at a time as rows
 * of a list. onCreate reads the reward brackets, then build loads the pages, makes the tabs and
 * shows a page, in that order, because each step uses what the one before stored. showPage marks
 * the matching tab and hands a copy of the page to a task, which passes its lines to layoutLine
 * one by one. The developer panel can run build again with another id, so build and its helpers
 * first clear what an earlier run left.
 */
#include "views/common/help_view.h"

#include <algorithm>
#include <cmath>

#include "app/game_ui.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/label.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "uieasy/common_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/tips_easy.h"
#include "utils/foo/str.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/spritetool.h"
#include "utils_ui/ui/uitool.h"
#include "views/common/package_picture.h"

namespace {

const mvc::ViewRegistration<HelpView> kRegistration{"common.help_view"};

constexpr std::string_view kTag = "[help]";
constexpr int kDarkType = 1;
constexpr double kRowsMargin = 2;
constexpr double kTitleSize = 20;
constexpr int kTitleColour = 1;
constexpr double kTabPressScale = 0.95;
constexpr double kOutlineWidth = 2;
constexpr int kShownTabColour = 1;
constexpr int kShownTabOutline = 13;
constexpr int kOtherTabColour = 8;
constexpr int kOtherTabOutline = 14;
constexpr double kBracketIconScale = 0.6;
constexpr int kRenderBudget = 100;
#ifdef GAME_DEVELOPER_BUILD
constexpr std::string_view kDefaultTestId = "100";
#endif
// The list's flag while rows are added: scroll events then hide nothing (screen_helpers.h).

engine::Color4B textColour(int index, int fallback) {
    // Markup can name any colour number, so one that the table lacks takes the fallback colour.
    const ui::Color c = ui::TEXT_COLOR.find(index).value_or(ui::TEXT_COLOR[fallback]);
    return {c.r, c.g, c.b, c.a};
}

engine::Color4B outlineColour(int index) {
    const ui::Color c = ui::OUTLINE_COLOR[index];
    return {c.r, c.g, c.b, c.a};
}

// The icon of an item that has a row, its taps showing the item's tips; null otherwise.
Ref<engine::Node> tappableIcon(const Value& itemId, double count, double scale) {
    if (!itemId.isNumber() || !tsv::commonRow("item", itemId).isTable()) return nullptr;
    Ref<engine::Node> icon = uieasy::createItem(itemId, Value(count));
    if (!icon) return nullptr;
    icon->setScale(scale);
    // Anchored at the middle of the left edge, as lineLabel does, so layoutLine can place it at
    // its running x on the row's middle line.
    icon->setAnchorPoint({0, 0.5});
    if (auto* widget = dynamic_cast<engine::Widget*>(icon.get())) {
        const Value tip = makeMap({{"itemId", itemId}, {"count", count}});
        // The widget is captured as a plain pointer, because a counted reference inside its own
        // click handler would keep it alive forever.
        widgetex::onClick(*widget, [tip, widget](const widgetex::ClickPayload&) {
            uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]), tip, widget);
        });
    }
    return icon;
}

Ref<engine::Label> lineLabel(const std::string& text, double size, int colour, int fallback) {
    Ref<engine::Label> label = labeltool::newLabel(text, size, ui::FONT_PATH);
    label->setTextColor(textColour(colour, fallback));
    label->setAnchorPoint({0, 0.5});
    return label;
}

double widthOf(const engine::Node& node) {
    // The scale is multiplied in to get the width taken up in the row: 80 at scale 0.6 counts as
    // 48. The absolute value keeps a mirrored node from moving x backwards.
    return node.getContentSize().width * std::fabs(node.getScaleX());
}

}  // namespace

std::vector<HelpView::Bracket> HelpView::readBrackets(const Value& serverTsv) {
    std::vector<Bracket> out;
    const ::Table* list = serverTsv.tablePtr();
    // Without a table the list stays empty, and layoutLine then leaves out lines with brackets.
    if (!list) return out;
    list->forEachIndex([&](int64_t, const Value& row) {
        const Value min = numericKey(row.get("min"));
        const Value max = numericKey(row.get("max"));
        if (!min.isNumber() || !max.isNumber()) return;
        Bracket b;
        b.min = min.asNumber();
        if (max.asNumber() != -1) b.max = max.asNumber();
        if (const ::Table* rewards = row.get("rewards").tablePtr()) {
            rewards->forEachIndex([&](int64_t, const Value& reward) {
                const Value id = numericKey(reward.get(1));
                // Only this reward is skipped, its bracket stays. A count that is no number
                // becomes 0.
                if (!id.isNumber()) return;
                b.rewards.emplace_back(id, numericKey(reward.get(2)).toNumber(0));
            });
        }
        out.push_back(std::move(b));
    });
    return out;
}

// Brackets of 1 to 1 and 2 to 10 read "1" and "2 - 10".
std::string HelpView::rangeText(const Bracket& b) {
    const std::string min = numberToText(Value(b.min));
    if (!b.max) return min + " - " + langtool::getStr("ui_help_future");
    if (*b.max == b.min) return min;
    return min + " - " + numberToText(Value(*b.max));
}

void HelpView::bindNodes() {
    list_ = bind<engine::ListView>("listView_content");
    nodeItem_ = bind<engine::Widget>("node_item");
    titleArea_ = bind("panel_title");
    labTitle_ = bind<engine::Text>("panel_title.lab_title");
    tabRow_ = bind("panel_tabs");
    tabModel_ = bind<engine::Button>("panel_tabs.btn");
    bind<engine::Text>("panel_tabs.btn.sm_rule");
    choice_ = bind<engine::Button>("choice1");
    testPanel_ = bind<engine::Widget>("panel_test1");
    testInput_ = bind<engine::TextField>("panel_test1.test_helpid1");
    testOk_ = bind<engine::Button>("panel_test1.close1");
}

void HelpView::onCreate(Args args) {
    // Anything but a record is replaced by an empty table, so the fields read below are simply
    // absent.
    args_ = !args.empty() && args[0].isTable() ? args[0] : makeTable();
    addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(kDarkType);
    doEnterAni();

    list_->setScrollBarEnabled(false);
    list_->setItemsMargin(kRowsMargin);
    uieasy::hideListItemsWhileScrolling(*list_);
    // This node and the tab button below are templates. They stay hidden, and newRow and buildTabs
    // make their clones visible.
    nodeItem_->setVisible(false);
    tabModel_->setVisible(false);
    // Has to come before build, which starts the rendering that uses the brackets.
    brackets_ = readBrackets(args_.get("serverTsv"));
    build(args_.get("startId"));
    addDeveloperPanel();
}

void HelpView::build(const Value& startId) {
    // A title element or the tabs of an earlier build may have changed the title and swapped the
    // two areas, so both go back to their starting state here.
    labTitle_->setString(langtool::getStr("ui_help_default_title"));
    labTitle_->setFontSize(kTitleSize);
    labTitle_->setTextColor(textColour(kTitleColour, kTitleColour));
    labTitle_->setAnchorPoint({0.5, 0.5});
    titleArea_->setVisible(true);
    tabRow_->setVisible(false);

    const Value id = numericKey(startId);
    // An id that is no whole number leaves startId_ unset. Then no pages or tabs are built, and
    // the call at the end asks for page 1, finds nothing and shows an empty list.
    startId_.reset();
    if (id.isIntegral()) startId_ = id.asInt();
    logInfo(kTag, formatText("help startId: %s", startId));
    buildPages();
    buildTabs();
    // Asks for the row after the start row. With rows 100 to 102 this shows 101; with row 100
    // alone showPage falls back to 100.
    showPage(startId_.value_or(0) + 1);
}

void HelpView::buildPages() {
    // Cleared before the id is checked, so an unusable id does not leave the former block in
    // place.
    pages_.clear();
    tabNames_.clear();
    if (!startId_) return;
    // Both ends are included, so up to 101 rows are read. The first gap ends the block, which
    // makes the page ids consecutive.
    for (int64_t id = *startId_; id <= *startId_ + kMaxPages; ++id) {
        const Value row = tsv::dataRow("help_page", Value(id));
        if (!row.isTable()) break;
        Page page;
        page.id = id;
        page.rewardPage = row.getInt("isReadTsv", 0) == 1;
        page.leftOffset = row.getNumber("leftOffset", 0);
        page.spacing = row.getNumber("spacing", 0);
        const std::string explain = row.getString("explain");
        const int64_t number = row.getInt("number", 0);
        // The number is the last index and not a count: 0 reads one text, 2 reads three, and a
        // negative one reads none.
        for (int64_t j = 0; j <= number; ++j) {
            const std::string key = formatText(explain, j);
            const std::string text = langtool::getStr(Value(key));
            // A lookup that returns the key itself is taken to mean that no text exists for it.
            if (text == key) {
                logWarn(kTag,
                        formatText("[help] 帮助文本 key: %s 未配置！ 请检查是否需要它！", key));
                continue;
            }
            std::vector<help::Line> lines;
            for (const std::string& piece : string::split(text, "|")) {
                help::Line line = help::parseLine(piece);
                // Wrapping happens here and not while rendering, so showing a page again needs no
                // new measuring. layoutLine chooses between one shared row and several rows by the
                // number of lines stored here.
                for (help::Element& e : line.elements)
                    if (e.kind == help::ElementKind::Text)
                        e.lines = uieasy::widthlimitArray(e.text, kWrapFontSize, kWrapWidth);
                if (line.tabs) tabNames_ = *line.tabs;
                lines.push_back(std::move(line));
            }
            page.texts.push_back(std::move(lines));
        }
        pages_.push_back(std::move(page));
    }
}

void HelpView::buildTabs() {
    // The list holds plain pointers to children of the tab row, so it is emptied together with
    // their removal. Otherwise a second build would leave old buttons in the row and updateTabs
    // would touch them.
    for (engine::Button* b : tabButtons_)
        b->removeFromParent();
    tabButtons_.clear();
    if (tabNames_.empty() || !startId_) return;
    titleArea_->setVisible(false);
    tabRow_->setVisible(true);
    const engine::Vec2 origin = tabModel_->getPosition();
    for (size_t i = 0; i < tabNames_.size(); ++i) {
        // Names map to pages by position, starting one after the start row: with start id 100,
        // names 0, 1 and 2 belong to pages 101, 102 and 103.
        const int64_t pageId = *startId_ + static_cast<int64_t>(i) + 1;
        // A tab whose page does not exist gets no button.
        if (!findPage(pageId)) continue;
        Ref<engine::Button> button = refCast<engine::Button>(tabModel_->clone());
        // The name carries the page id, and updateTabs compares it with the shown page to find the
        // active tab.
        button->setName(numberToText(Value(pageId)));
        button->setVisible(true);
        // Spaced by the buttons made so far and not by i, so a skipped name leaves no hole: the
        // third button sits 420 to the right of the template.
        button->setPosition(origin.x + kTabGap * static_cast<double>(tabButtons_.size()), origin.y);
        if (engine::Node* label = nodetool::get(*button, "sm_rule"))
            labeltool::setString(*label, langtool::getStr(Value(tabNames_[i])));
        uitool::addUITouchEventListenerEnded(
            button.get(), [this, pageId](engine::Widget&) { showPage(pageId); }, kTabPressScale);
        tabRow_->addChild(button);
        tabButtons_.push_back(button.get());
    }
}

void HelpView::updateTabs() {
    for (engine::Button* b : tabButtons_) {
        const bool shown = b->getName() == numberToText(Value(shownPage_));
        // The tab of the shown page is disabled, so a tap on it cannot start the same rendering
        // again.
        b->setEnabled(!shown);
        b->setBright(!shown);
        auto* label = dynamic_cast<engine::Text*>(nodetool::get(*b, "sm_rule"));
        if (!label) continue;
        label->setTextColor(textColour(shown ? kShownTabColour : kOtherTabColour, 1));
        label->enableOutline(outlineColour(shown ? kShownTabOutline : kOtherTabOutline),
                             kOutlineWidth);
    }
}

// The pointer leads into pages_ and is valid only until buildPages next clears that list.
const HelpView::Page* HelpView::findPage(int64_t id) const {
    for (const Page& page : pages_)
        if (page.id == id) return &page;
    return nullptr;
}

void HelpView::showPage(int64_t p) {
    // Keeps the id that was asked for, even when the page before it is the one shown. For a block
    // with the single row 100 it is 101.
    shownPage_ = p;
    updateTabs();
    const Page* page = findPage(p);
    if (!page) page = findPage(p - 1);
    // Without any page an empty one is rendered, which still clears the list and ends a rendering
    // under way.
    render(page ? *page : Page{});
}

void HelpView::render(Page page) {
    list_->removeAllItems();
    list_->jumpToTop();
    // Set before the task starts, so the flag already holds when the first row is added.
    uieasy::beginAsyncListFill(*list_);
    // The task keeps its own copy of the page, so a rebuild of the page data cannot pull it
    // from under a rendering; starting this one ends the one before.
    asyncFor([this, page = std::move(page)]() -> engine::Task { return renderLines(page); },
             [this](double, AsyncLoad::Reason reason) {
                 // A rendering that was replaced must not end the fill: by then render has begun
                 // the fill of its successor, and ending it here would clear that one's flag.
                 if (reason != AsyncLoad::Reason::Finished) return;
                 uieasy::endAsyncListFill(*list_);
             },
             kRenderBudget, 1);
}

// The page is taken by value because a coroutine keeps its parameters in its own frame. The
// references used in the loops must stay valid across each co_await.
engine::Task HelpView::renderLines(Page page) {
    for (const std::vector<help::Line>& text : page.texts) {
        // A reward page shows one line per text, but the minimum also allows for a text with no
        // lines, where index 0 would be out of range.
        const size_t shown = page.rewardPage ? std::min<size_t>(1, text.size()) : text.size();
        for (size_t i = 0; i < shown; ++i) {
            layoutLine(text[i], page);
            co_await asyncYeild();
        }
    }
}

Ref<engine::Widget> HelpView::newRow(double height) const {
    // Clones keep the width of the template; only the height is set per line.
    Ref<engine::Widget> row = refCast<engine::Widget>(nodeItem_->clone());
    row->setVisible(true);
    row->setContentSize({nodeItem_->getContentSize().width, height});
    return row;
}

void HelpView::layoutLine(const help::Line& line, const Page& page) {
    using help::ElementKind;
    const auto has = [&](ElementKind kind) {
        return std::any_of(line.elements.begin(), line.elements.end(),
                           [kind](const help::Element& e) { return e.kind == kind; });
    };
    // A reward line without brackets to show adds nothing at all.
    if (has(ElementKind::Brackets) && brackets_.empty()) return;

    // The pictures and icons first: the row is as high as the highest.
    std::vector<Ref<engine::Node>> made(line.elements.size());
    // Per element, per bracket: its reward icons.
    std::vector<std::vector<std::vector<Ref<engine::Node>>>> bracketIcons(line.elements.size());
    // The height must be settled before the second pass, since a row is created with it and its
    // nodes are centred on it. A line with only text keeps this minimum.
    double height = kMinRowHeight;
    for (size_t i = 0; i < line.elements.size(); ++i) {
        const help::Element& e = line.elements[i];
        if (e.kind == ElementKind::Image) {
            made[i] = spritetool::create(views::packagePicture(Value(e.text), kTag));
            if (made[i]) {
                made[i]->setScale(e.scale);
                made[i]->setAnchorPoint({0, 0.5});
                height = std::max(height, made[i]->getContentSize().height);
            }
        } else if (e.kind == ElementKind::Item) {
            made[i] = tappableIcon(e.itemId, e.count, e.scale);
            if (made[i]) height = std::max(height, made[i]->getContentSize().height * e.scale);
        } else if (e.kind == ElementKind::Brackets) {
            // Icons are made separately for each bracket, even for equal rewards, because a node
            // can have only one parent row.
            bracketIcons[i].resize(brackets_.size());
            for (size_t b = 0; b < brackets_.size(); ++b) {
                for (const auto& [id, count] : brackets_[b].rewards) {
                    Ref<engine::Node> icon = tappableIcon(id, count, kBracketIconScale);
                    if (!icon) continue;
                    height = std::max(height, icon->getContentSize().height * kBracketIconScale);
                    bracketIcons[i][b].push_back(icon);
                }
            }
        }
    }
    // The spacing is part of the row and the content is centred, so it splits evenly above and
    // below: a height of 50 with spacing 10 gives a row of 60 with its middle at 30.
    const double rowHeight = height + page.spacing;

    Ref<engine::Widget> row = newRow(rowHeight);
    const double midY = rowHeight / 2;
    // Turned off by a title or by text that is not exactly one line. The row is then released at
    // the end of the method without entering the list.
    bool ownRow = true;
    // The running left edge for the next element. With an offset of 20, a shift of 30 and a text
    // 100 wide, the text starts at 50 and the next element at 150.
    double x = page.leftOffset;
    for (size_t i = 0; i < line.elements.size(); ++i) {
        const help::Element& e = line.elements[i];
        switch (e.kind) {
            case ElementKind::Shift:
                x += e.shift;
                break;
            case ElementKind::Title:
                // A title goes to the fixed label above the list and adds no row, so it changes
                // when the task reaches its line.
                labTitle_->setString(e.text);
                labTitle_->setFontSize(e.size);
                labTitle_->setTextColor(textColour(e.colour, kTitleColour));
                // The title and the tab row take turns: a title element shows the one and hides
                // the other, the reverse of buildTabs.
                titleArea_->setVisible(true);
                tabRow_->setVisible(false);
                ownRow = false;
                break;
            case ElementKind::Text:
                // A single line shares the row with the elements around it and moves x on. Several
                // lines all start at the same x, and with no lines the loop below adds nothing.
                if (e.lines.size() == 1) {
                    Ref<engine::Label> label = lineLabel(e.lines[0], e.size, e.colour, 24);
                    label->setPosition(x, midY);
                    row->addChild(label);
                    x += widthOf(*label);
                } else {
                    // Each wrapped line is a row of its own; the line's own row is not shown.
                    for (const std::string& wrapped : e.lines) {
                        Ref<engine::Widget> own = newRow(rowHeight);
                        Ref<engine::Label> label = lineLabel(wrapped, e.size, e.colour, 24);
                        label->setPosition(x, midY);
                        own->addChild(label);
                        list_->pushBackCustomItem(own);
                    }
                    ownRow = false;
                }
                break;
            case ElementKind::Image:
            case ElementKind::Item:
                // A picture or icon that could not be made takes no room, so the next element
                // moves up to its place.
                if (made[i]) {
                    made[i]->setPosition(x, midY);
                    row->addChild(made[i]);
                    x += widthOf(*made[i]);
                }
                break;
            case ElementKind::Brackets:
                for (size_t b = 0; b < brackets_.size(); ++b) {
                    Ref<engine::Widget> bracketRow = newRow(rowHeight);
                    Ref<engine::Label> label = lineLabel(
                        formatText(e.text, rangeText(brackets_[b])), e.size, e.colour, 12);
                    label->setPosition(x, midY);
                    bracketRow->addChild(label);
                    // Measured from x and not from the end of the label, so the icons of all
                    // brackets line up in a column: with x at 20 and a width of 200 each row's
                    // icons start at 220.
                    double iconX = x + e.columnWidth;
                    for (const Ref<engine::Node>& icon : bracketIcons[i][b]) {
                        icon->setPosition(iconX, midY);
                        bracketRow->addChild(icon);
                        iconX += widthOf(*icon);
                    }
                    list_->pushBackCustomItem(bracketRow);
                }
                break;
        }
    }
    if (ownRow) list_->pushBackCustomItem(row);
}

void HelpView::addDeveloperPanel() {
    // Both are hidden in every build, and only the developer code below shows them again.
    choice_->setVisible(false);
    testPanel_->setVisible(false);
#ifdef GAME_DEVELOPER_BUILD
    if (!editorEnabled()) return;
    choice_->setVisible(true);
    // Taps on the panel stay on it instead of closing the screen.
    testPanel_->setTouchEnabled(true);
    testPanel_->setSwallowTouches(true);
    testInput_->setString(kDefaultTestId);
    // The same button opens and closes the panel.
    widgetex::onClick(*choice_, [this](const widgetex::ClickPayload&) {
        testPanel_->setVisible(!testPanel_->isVisible());
    });
    widgetex::onClick(*testOk_, [this](const widgetex::ClickPayload&) {
        testPanel_->setVisible(false);
        // The typed text goes through numericKey like any start id, so text that is no whole
        // number gives an empty screen. The brackets read when the screen opened stay in use.
        build(Value(testInput_->getString()));
    });
#endif
}
