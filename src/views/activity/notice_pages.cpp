/*
 * Fills four announcement pages from their activity's rows. NoticePage::onCreate takes the
 * arguments, reads the records, starts the countdown and then calls the page's initView, which
 * therefore finds rows() ready. Three pages put one number from the rows into a text and bind a
 * button to another screen. Activity92 instead builds a list with a text line and a row of item
 * icons per dungeon type, its look and wording chosen by activity id through the notice functions.
 */
#include "views/activity/notice_pages.h"

#include <cmath>
#include <map>

#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/activity_easy_rows.h"
#include "uieasy/common_easy.h"
#include "uieasy/item_easy.h"
#include "utils/foo/func.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/richtext.h"
#include "utils_ui/ui/spritetool.h"
#include "views/activity/event_pieces.h"

namespace {

const mvc::ViewRegistration<Activity20> kRegistration20{Activity20::kViewName};
const mvc::ViewRegistration<Activity43> kRegistration43{Activity43::kViewName};
const mvc::ViewRegistration<Activity92> kRegistration92{Activity92::kViewName};
const mvc::ViewRegistration<Activity148> kRegistration148{Activity148::kViewName};

constexpr std::string_view kTag = "[activity]";
constexpr double kDescFontSize = 22;
constexpr int64_t kExchangeStaminaTab = 10003;
constexpr double kDropScale = 0.9;
constexpr double kSlotExtraWidth = 25;
constexpr double kSlotExtraHeight = 30;
constexpr double kDropLift = 10;
constexpr int64_t kBonusOutline = 6;
constexpr double kBonusOutlineSize = 3;

const std::string kDropBackground = "activity_yq/huodong/hd_92/hd_92_bj.astc";
const std::string kDropTitle = "activity_yq/huodong/hd_92/hd_92.astc";

// Gives null for a missing parent, a missing child or a child that is no Text, so callers need a
// single check.
engine::Text* textIn(engine::Node* node, std::string_view name) {
    return node ? dynamic_cast<engine::Text*>(nodetool::get(*node, name)) : nullptr;
}

}  // namespace

namespace notice {

std::optional<double> firstValue(const Value& rows) {
    return numberOf(rows.get(1).get(1));
}

// A multiplier of 1.5 gives "50", and 1 gives "0".
std::string bonusPercent(double multiplier) {
    return numberToText((multiplier - 1) * 100);
}

double dropIconX(size_t n, size_t i, double slotWidth) {
    // Without this, n - 1 would wrap around, since size_t is unsigned.
    if (n == 0) return 0;
    // With slots 100 wide, three icons stand at 100, 0 and -100, and four at 200, 100, 0 and -100.
    // An even count moves the start one slot to the right.
    const double first =
        slotWidth * std::floor(static_cast<double>(n - 1) / 2) + (n % 2 == 0 ? slotWidth : 0);
    return first - slotWidth * static_cast<double>(i);
}

// The looks are function statics, so the returned reference stays valid after the call. The table
// stores pointers to them, which lets 208 and 408 share one look.
const DropLook& dropLook(int64_t activityId) {
    static const DropLook own{std::nullopt, std::nullopt, "activity92_item_text"};
    static const DropLook shared{kDropBackground, kDropTitle, "activity92_item_text"};
    static const DropLook look104{kDropBackground, kDropTitle, "activity104_item_text"};
    static const DropLook look182{kDropBackground, "activity_yq/huodong/hd_182.astc",
                                  "activity182_item_text", true};
    static const std::map<int64_t, const DropLook*> table = {
        {92, &own}, {104, &look104}, {182, &look182}, {208, &shared}, {408, &shared}};
    const auto it = table.find(activityId);
    return it == table.end() ? own : *it->second;
}

std::string dropRowText(int64_t activityId, int64_t position, const Value& row) {
    const DropLook& look = dropLook(activityId);
    // Position 3 of activity 182 reads the text key "activity182_item_text3"; the row's own fields
    // play no part here.
    if (look.byPosition) return langtool::getStr(Value(look.rowKey + std::to_string(position)));
    // A numeric type 2 gives the key "dungeon_type_2". Going through numberToText keeps the number
    // in its shortest form, so a type stored as a floating-point number finds the same key. Other
    // kinds of value use their description.
    const Value type = row.get(1);
    const Value name(langtool::getStr(
        Value("dungeon_type_" + (numberOf(type) ? numberToText(type) : type.describe()))));
    return formatText(langtool::getStr(Value(look.rowKey)), Args(&name, 1), MissingArg::Empty);
}

}  // namespace notice

// ---- The frame

void NoticePage::onCreate(Args args) {
    // The arguments are taken before activityId() is used for the two lookups below. initView
    // comes last because the pages read rows() in it.
    takePageArgs(args);
    info_ = uieasy::activityRecord(activityId());
    rows_ = uieasy::activityRows(activityId());
    countdown_.start(*this, getResourceNode("panel_time"), info_.get("endTime"));
    initView();
}

// A layout without "btn_go" simply gets no handler. The handler runs after this call has returned,
// so it owns a string copy of the view name and a copy of the arguments; a captured string_view
// could dangle by then.
void NoticePage::bindGo(std::string_view view, std::vector<Value> args) {
    auto* go = dynamic_cast<engine::Button*>(getResourceNode("btn_go"));
    if (!go) return;
    widgetex::onClick(*go, [view = std::string(view), args](const widgetex::ClickPayload&) {
        stackFromControl("btn_go", view, args);
    });
}

// ---- The pages

void Activity20::initView() {
    // The count enters the text only as a number; anything else counts 0.
    const Value count(notice::firstValue(rows()).value_or(0));
    const std::string text =
        formatText(langtool::getStr(Value("activity20_desc")), Args(&count, 1), MissingArg::Empty);
    if (engine::Node* holder = getResourceNode("node_desc")) {
        // The holder's width sets where the text wraps.
        richtext::RichBlock block =
            richtext::createWithWidth(text, kDescFontSize, holder->getContentSize().width);
        if (block.widget) {
            block.widget->setName("rich_desc");
            // Anchored at the middle of its left edge, so the block starts at the holder's x = 0
            // and extends evenly above and below y = 0.
            block.widget->setAnchorPoint({0, 0.5});
            holder->addChild(block.widget);
        }
    }
    bindGo("city.chongzhi.jiaoyisuo", {Value(kExchangeStaminaTab)});
}

void Activity43::initView() {
    if (engine::Text* times = textIn(getResourceNode(), "lab_times"))
        times->setString(numberToText(notice::firstValue(rows()).value_or(0)) +
                         langtool::getStr(Value("times")));
    bindGo("city.chongzhi.chongzhi");
}

void Activity148::initView() {
    if (engine::Text* desc = textIn(getResourceNode(), "label_desc")) {
        // The fallback is 1 and not 0, because bonusPercent subtracts 1: a missing value then
        // reads as a bonus of 0 percent, not -100.
        const Value percent(notice::bonusPercent(notice::firstValue(rows()).value_or(1)));
        desc->setString(formatText(langtool::getStr(Value("activity148_activity_desc")),
                                   Args(&percent, 1), MissingArg::Empty));
        const ui::Color o = ui::OUTLINE_COLOR[kBonusOutline];
        desc->enableOutline({o.r, o.g, o.b, o.a}, kBonusOutlineSize);
    }
    bindGo("common.gold.get_gold");
}

// Sets the look first, then fills the list. The background and title therefore appear even when
// the list or its template is missing and the function stops early with a warning.
void Activity92::initView() {
    // An id that is not integral becomes 0, which is outside the look table and so gets the look
    // of 92.
    const int64_t id = activityId().isIntegral() ? activityId().asInt() : 0;
    const notice::DropLook& look = notice::dropLook(id);
    auto* bg = dynamic_cast<engine::ImageView*>(getResourceNode("img_bg"));
    auto* title = dynamic_cast<engine::ImageView*>(getResourceNode("img_title"));
    if (look.background && bg) spritetool::loadTextureEx(bg, *look.background);
    if (look.title && title) spritetool::loadTextureEx(title, *look.title);
    // Shown after the texture swap, and also when the look names no picture and the layout's own
    // one stays.
    if (bg) bg->setVisible(true);
    if (title) title->setVisible(true);

    list_ = dynamic_cast<engine::ListView*>(getResourceNode("list"));
    auto* tag = dynamic_cast<engine::Widget*>(getResourceNode("panel_tag"));
    if (!list_ || !tag) {
        logf(LogLevel::Warn, kTag, "activity {}: the drop page's layout lacks its list",
             activityId().describe());
        return;
    }
    list_->removeAllItems();
    list_->setBounceEnabled(true);
    list_->setScrollBarEnabled(false);
    uieasy::hideListItemsWhileScrolling(*list_);
    // The tag is just a template: it stays hidden and each row shows a clone, which has to be made
    // visible again.
    tag->setVisible(false);
    uieasy::activity_rows::walkRows(rows(), [&](int64_t position, const Value& row) {
        Ref<engine::Widget> line = refCast<engine::Widget>(tag->clone());
        line->setName("panel_tag_" + std::to_string(position));
        line->setVisible(true);
        if (engine::Text* desc = textIn(line.get(), "lab_desc"))
            desc->setString(notice::dropRowText(id, position, row));
        // Added before the drops are examined, so a row without usable drops still shows its text.
        list_->pushBackCustomItem(line);

        std::vector<Value> items;
        // Field 5 holds the drops as pairs. The first entry, the item, is taken and the count is
        // ignored; entries without an item are skipped.
        checkTable2Data(row.get(5)).data.asTable().forEachIndex([&](int64_t, const Value& pair) {
            if (!pair.get(1).isNil()) items.push_back(pair.get(1));
        });
        if (items.empty()) return false;
        uieasy::ItemIconParams params;
        params.light1 = true;
        std::vector<Ref<engine::Node>> icons;
        // Items that yield no icon are left out here, so the positions below are worked out from
        // the icons that exist and leave no gap.
        for (const Value& item : items)
            if (Ref<engine::Node> icon = activity::tipItemIcon(item, Value(0), params))
                icons.push_back(icon);
        if (icons.empty()) return false;
        // The first icon's size stands for all of them. An icon 100 wide gives slots of 125 before
        // the holder's scale of 0.9.
        const engine::Size iconSize = icons.front()->getContentSize();
        const double slotWidth = iconSize.width + kSlotExtraWidth;
        const double slotHeight = iconSize.height + kSlotExtraHeight;
        Ref<engine::Widget> holder = engine::Widget::create();
        holder->setName("panel_drops_" + std::to_string(position));
        holder->setScale(kDropScale);
        // With zero width the holder's left edge and centre coincide at x = 0, the point around
        // which dropIconX lays out the icons.
        holder->setContentSize({0, slotHeight});
        for (size_t i = 0; i < icons.size(); ++i) {
            icons[i]->setPosition(
                {notice::dropIconX(icons.size(), i, slotWidth), slotHeight / 2 + kDropLift});
            holder->addChild(icons[i]);
        }
        list_->pushBackCustomItem(holder);
        return false;
    });
    list_->jumpToTop();
}

void Activity92::onClose() {
    // Holds a reference to the page until the function ends, in case closing drops the last other
    // one.
    Ref<ViewBase> keep(this);
    // The list is emptied before the base class closes the page; list_ is null if the layout had
    // none.
    if (list_) list_->removeAllItems();
    ViewBase::onClose();
}
