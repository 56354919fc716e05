/*
 * Shows the trials as a horizontal strip of cards with their remaining times, and opens the one
 * tapped. onCreate has the cards cloned from a template, fills them from fresh data, and can then
 * centre a requested card and open it a little later. trialRows, nodeFuncs_ and rows_ share one
 * order, so an index means the same trial in each. Messages about resets, ended dungeons and
 * changed times refill the existing cards without building new ones.
 */
#include "views/city/liliansuo/liliansuo_view.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "app/uieasy_link.h"
#include "base/clock.h"
#include "base/format.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "uieasy/ani_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/screen_host.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/richtext.h"
#include "utils_ui/ui/uitool.h"

namespace {

constexpr int64_t kChaosTrial = 27;

}  // namespace

namespace liliansuo {

const std::vector<TrialRow>& trialRows() {
    // The order here is the order of the cards from left to right. The vector is static and const,
    // so the row pointers that resetData stores stay valid.
    static const std::vector<TrialRow> rows{
        {22, "city.liliansuo.liliansuo_preview", 7, 10076, "tip_today_times"},
        {23, "city.liliansuo.liliansuo_wdsy_entrance", 8, 10081, "tip_today_clear_times"},
        {24, "city.liliansuo.liliansuo_cbdk_preview", 1, 10074, "tip_today_times"},
        {25, "city.liliansuo.liliansuo_preview", 2, 10075, "tip_today_times"},
        {26, "city.liliansuo.liliansuo_preview", 6, 10077, "tip_today_times"},
        {kChaosTrial, "city.liliansuo.liliansuo_ggzj", 4, 10123, "tip_today_times"},
    };
    return rows;
}

std::string resetHour(int64_t unixSeconds) {
    // The hour follows the device's time zone. Hours keep two digits, so five o'clock gives "05",
    // and midnight is written "24" instead of "00".
    const std::tm local = clocks::deviceLocalTime(unixSeconds);
    char hour[8];
    std::snprintf(hour, sizeof hour, "%02d", local.tm_hour);
    return std::string(hour) == "00" ? "24" : std::string(hour);
}

}  // namespace liliansuo

namespace {

using liliansuo::TrialRow;

const mvc::ViewRegistration<LiLianSuoView> kRegistration{LiLianSuoView::kViewName};

constexpr double kPressScale = 0.98;
constexpr double kCountBoxHeight = 45;
constexpr double kCountBoxShift = 5;
constexpr double kResetFontSize = 32;
constexpr double kLockGap = 20;
// The first number is the row's resId, the second is 0 for the open face and 1 for the closed one:
// resId 7 gives shilian_7_0 and shilian_7_1.
constexpr const char* kFacePicture = "junjichu_yq/shilian_%d_%d.astc";

// The counter entry of record 40 when it is a record; nil otherwise.
Value counterEntry(int64_t timesId) {
    const Value entry = uieasy::hostModule(recordNumber(ModulesRecord::timesModule)).get(timesId);
    return entry.isTable() ? entry : Value();
}

template <class T>
T* childOf(engine::Node& node, std::string_view path) {
    return dynamic_cast<T*>(node.getChildByPath(path));
}

// The daily reset line: the hour in the highlight colour inside the line's text.
Ref<engine::RichText> resetLine(const std::string& hour, double fontSize) {
    const ui::Color highlight = ui::TEXT_COLOR[6];
    const ui::Color plain = ui::TEXT_COLOR[2];
    // Going through a number drops the leading zero of resetHour, so "05" is shown as 5.
    const double number = std::strtod(hour.c_str(), nullptr);
    const std::string markup = langtool::formatStr(
        "pvp_tip_open_time",
        uieasy::rgbToHex(engine::Color3B{highlight.r, highlight.g, highlight.b}, "#C%s#"),
        static_cast<int64_t>(number), "#R#");
    Ref<engine::RichText> line =
        richtext::createByStr(markup, fontSize, engine::Color3B{plain.r, plain.g, plain.b});
    if (!line) return line;
    line->setName("lab_count");
    line->setAnchorPoint({0.5, 0.5});
    // Moves the line down by two thirds of the font size, about 21 at size 32.
    line->setPosition({0, -fontSize * 2 / 3});
    return line;
}

}  // namespace

void LiLianSuoView::bindNodes() {
    strip_ = bind<engine::ScrollView>("sc_trials");
    template_ = bind<engine::Widget>("node_template");
    btnClose_ = bind<engine::Button>("btn_close");
}

void LiLianSuoView::onBeforeInit() {
    useParentAsBg_ = 1;
}

void LiLianSuoView::onCreate(Args args) {
    const Value functionId = args.size() > 0 ? args[0] : Value();
    const Value openNow = args.size() > 1 ? args[1] : Value();
    showDarkBackGroundLayer_(true, 0);
    widgetex::onClick(
        *btnClose_,
        [this](const widgetex::ClickPayload&) {
            // Holds the view over onClose, which may drop the last other reference, because
            // postMsg is still called on it afterwards.
            Ref<ViewBase> keep(this);
            onClose();
            postMsg("MsgGuideClick", Value("btn_shop"));
        },
        kClickInterval, TapSound("back"));
    // The order matters: initView creates the cards, resetView fills them and fastOpen searches
    // among them. This is the one call that passes true, and it must stay so because the count box
    // is shifted from its current x.
    initView();
    resetView(true);
    if (onFirstInitFlag()) {
        std::vector<engine::Node*> cards;
        for (const Ref<engine::Widget>& card : nodeFuncs_)
            cards.push_back(card.get());
        uieasy::stripViewEnterAni(cards);
    }
    fastOpen(functionId, openNow);
}

void LiLianSuoView::initView() {
    // Read before the strip is rebuilt, so that the same scroll position can be restored at the
    // end.
    const double before = strip_->getScrolledPercentHorizontal();
    template_->setVisible(false);
    for (const Ref<engine::Widget>& card : nodeFuncs_)
        card->removeFromParent();
    nodeFuncs_.clear();
    const engine::Size view = strip_->getContentSize();
    const double width = template_->getContentSize().width;
    const auto& trials = liliansuo::trialRows();
    for (size_t i = 0; i < trials.size(); ++i) {
        Ref<engine::Node> copy = template_->clone();
        auto* card = dynamic_cast<engine::Widget*>(copy.get());
        if (!card) return;
        card->setVisible(true);
        card->setName("node_template");
        // cardOf and openViewHandler find the trial by `_func_id`. `_idx` is the position counted
        // from 1, used for centring and in the guide message.
        card->setUserField("_func_id", Value(trials[i].funcId));
        card->setUserField("_idx", Value(static_cast<int64_t>(i + 1)));
        card->setAnchorPoint({0.5, 0.5});
        // The centre of card i. Neighbours are one width less the overlap apart, and the half
        // width puts the first card's left edge at 0.
        card->setPosition(
            {static_cast<double>(i) * (width - kCardOverlap) + width / 2, view.height / 2});
        strip_->addChild(copy);
        nodeFuncs_.emplace_back(card);
    }
    // Counts full card widths without the overlap, and is at least the view's width.
    // setFuncItemCenter relies on the same total.
    strip_->setInnerContainerSize(
        {std::max(width * static_cast<double>(trials.size()), view.width), view.height});
    // A percentage that is not finite falls back to the left end.
    strip_->jumpToPercentHorizontal(std::isfinite(before) ? before : 0);
    const auto refresh = [this](std::string_view, Args) { resetView(false); };
    regMsg("liliansuo_reset", refresh);
    regMsg("onDungeonEnd", refresh);
    regMsg("refreshBattleUIOnTimesChange", refresh);
}

void LiLianSuoView::resetData() {
    rows_.clear();
    for (const TrialRow& row : liliansuo::trialRows()) {
        RowData data;
        data.row = &row;
        data.total = uieasy::getFunctionTimesData(Value(row.timesId));
        data.remain = uieasy::getLastTimeById(Value(row.timesId));
        const uieasy::FeatureOpen open = uieasy::functionOn(Value(row.funcId));
        data.isOpen = open.open;
        data.openTip = open.reason;
        // A missing entry or field, or one of the wrong kind, reads as time 0.
        const Value next = counterEntry(row.timesId).get(3);
        // With time 0 the hour is that of the Unix epoch in local time, so a device at UTC+8 shows
        // 08.
        data.resetTime = liliansuo::resetHour(next.isNumber() ? next.toInt(0) : 0);
        rows_.push_back(std::move(data));
    }
}

void LiLianSuoView::resetView(bool firstTime) {
    resetData();
    for (size_t i = 0; i < nodeFuncs_.size(); ++i)
        resetOneItem(i < rows_.size() ? &rows_[i] : nullptr, *nodeFuncs_[i], firstTime);
}

void LiLianSuoView::resetOneItem(const RowData* data, engine::Widget& card, bool firstTime) {
    if (!data || !data->row) {
        card.setVisible(false);
        return;
    }
    card.setUserField("_userData", Value(data->row->funcId));
    engine::Node* open = card.getChildByName("node_open");
    engine::Node* closed = card.getChildByName("node_close");
    // Both faces must exist; otherwise the card gets neither pictures nor a touch listener.
    if (!open || !closed) return;
    open->setVisible(data->isOpen);
    closed->setVisible(!data->isOpen);
    if (auto* img = childOf<engine::ImageView>(*open, "img_open"))
        img->loadTexture(formatText(kFacePicture, data->row->resId, 0));
    if (auto* img = childOf<engine::ImageView>(*closed, "img_close"))
        img->loadTexture(formatText(kFacePicture, data->row->resId, 1));
    // Closed cards take taps as well, so that openViewHandler can show why the trial is not open.
    card.setTouchEnabled(true);
    const WeakRef<ViewBase> weak = weakSelf();
    engine::Widget* target = &card;
    uitool::addUITouchEventListenerEnded(
        &card,
        [weak, target](engine::Widget&) {
            // The locked reference makes the tap do nothing once the view is gone, and keeps the
            // view alive until the message after openViewHandler is posted.
            Ref<ViewBase> self = weak.lock();
            if (!self) return;
            auto& hall = static_cast<LiLianSuoView&>(*self);
            const Value idx = target->getUserField("_idx");
            hall.openViewHandler(target);
            hall.postMsg("MsgGuideClick", Value("node_template"), idx);
        },
        kPressScale);
    if (data->isOpen) {
        engine::Node* box = open->getChildByName("node_count");
        auto* tip = box ? childOf<engine::Text>(*box, "lab_tip") : nullptr;
        auto* num = box ? childOf<engine::Text>(*box, "lab_num") : nullptr;
        if (box && tip && num) {
            tip->setString(
                langtool::getStr(data->row->tip.empty() ? "tip_today_times" : data->row->tip));
            num->setString(formatText(" %d/%d", static_cast<int64_t>(data->remain),
                                      static_cast<int64_t>(data->total)));
            // Measured after both texts are set, since the widths depend on them. The number
            // starts where the tip ends, and the box becomes as wide as the two together.
            const double tipWidth = tip->getContentSize().width;
            const double jointWidth = tipWidth + num->getContentSize().width;
            tip->setAnchorPoint({0, 0.5});
            tip->setPosition({0, kCountBoxHeight / 2});
            num->setAnchorPoint({0, 0.5});
            num->setPosition({tipWidth, kCountBoxHeight / 2});
            box->setContentSize({jointWidth, kCountBoxHeight});
            // The shift is relative to the box's present x, so repeating it on each refresh would
            // push the box further left every time. A joint width of 205 moves it by 102.5 - 5 =
            // 97.5.
            if (firstTime)
                box->setPositionX(box->getPositionX() - (jointWidth / 2 - kCountBoxShift));
        }
        if (engine::Node* reset = open->getChildByName("node_reset_time")) {
            // Without this each refresh would lay another line over the old one.
            reset->removeAllChildren();
            if (Ref<engine::RichText> line = resetLine(data->resetTime, kResetFontSize))
                reset->addChild(line);
        }
    } else if (auto* condition = childOf<engine::Text>(*closed, "lab_open_condition")) {
        condition->setString(data->openTip);
        if (engine::Node* lock = closed->getChildByName("img_lock")) {
            // The text's left edge, worked out from its anchor once the new text is set: x 200,
            // width 120 and anchor 0.5 give 140, which puts the lock at 120.
            const double left = condition->getPositionX() -
                                condition->getContentSize().width * condition->getAnchorPoint().x;
            lock->setPositionX(left - kLockGap);
        }
    }
}

void LiLianSuoView::openViewHandler(engine::Widget* card) {
    if (!card) return;
    const Value funcId = card->getUserField("_func_id");
    const TrialRow* row = nullptr;
    for (const TrialRow& r : liliansuo::trialRows())
        if (funcId.isNumber() && funcId.toInt() == r.funcId) row = &r;
    if (!row || row->openView.empty()) return;
    // The chaos trial goes through the shared function entry, so the open check and the stacking
    // below apply to the other rows only.
    if (row->funcId == kChaosTrial) {
        uieasy::functionEnterMainView(Value(kChaosTrial), {}, {}, "node_template");
        return;
    }
    // Asked again at the tap, this time with the tip, rather than relying on the state from the
    // last refresh.
    if (!uieasy::functionOn(Value(row->funcId), uieasy::ShowTip::Yes).open) return;
    stackFromControl("node_template", row->openView, {Value(row->funcId)});
}

engine::Widget* LiLianSuoView::cardOf(const Value& functionId) const {
    if (!functionId.isNumber()) return nullptr;
    for (const Ref<engine::Widget>& card : nodeFuncs_)
        if (card->getUserField("_func_id") == Value(functionId.toInt())) return card.get();
    return nullptr;
}

void LiLianSuoView::fastOpen(const Value& functionId, const Value& openNow) {
    if (nodeFuncs_.empty() || functionId.isNil()) return;
    // Centring happens for any id given; openNow decides only whether the card is opened too.
    setFuncItemCenter(functionId);
    if (!openNow.truthy()) return;
    const WeakRef<ViewBase> weak = weakSelf();
    // Opening is put off by a zero delay so that it does not run inside onCreate. The view is held
    // weakly and the card is looked up again when the delay ends; if there is none,
    // openViewHandler returns on null.
    engine::performWithDelay(
        *this,
        [weak, functionId] {
            Ref<ViewBase> self = weak.lock();
            if (!self) return;
            auto& hall = static_cast<LiLianSuoView&>(*self);
            hall.openViewHandler(hall.cardOf(functionId));
        },
        0);
}

void LiLianSuoView::setFuncItemCenter(const Value& functionId) {
    engine::Widget* card = cardOf(functionId);
    if (!card || nodeFuncs_.empty()) return;
    const int64_t position = card->getUserField("_idx").toInt(1);
    const double w = nodeFuncs_.front()->getContentSize().width;
    // Six is the number of rows in trialRows, so this equals the inner width set by initView.
    // Adding or removing a trial means changing it here too.
    const double total = 6 * w;
    const double view = strip_->getContentSize().width;
    // A strip that fits the view needs no scrolling, and the return keeps total - view above 0 for
    // the division below.
    if (total <= view) {
        strip_->jumpToPercentHorizontal(0);
        return;
    }
    // The card's centre less half the view, as a share of the scrollable width. With w 300 and
    // view 1000, card 4 gives (900 + 150 - 500) / 800 * 100 = 68.75; card 1 gives -43.75, which
    // becomes 0.
    const double offset =
        (static_cast<double>(position - 1) * w + w / 2 - view / 2) / (total - view) * 100;
    strip_->jumpToPercentHorizontal(offset < 0 ? 0 : offset);
}

std::optional<std::pair<engine::Rect, std::string>> LiLianSuoView::setGuideLiliansuoInView(
    const Value& position) {
    if (!position.isNumber()) return std::nullopt;
    const int64_t i = position.toInt();
    if (i < 1 || i > static_cast<int64_t>(nodeFuncs_.size())) return std::nullopt;
    engine::Widget& card = *nodeFuncs_[static_cast<size_t>(i - 1)];
    // The bounding box includes the card's scale, unlike its content size.
    const engine::Size size = card.getBoundingBox().size;
    engine::Node* parent = card.getParent();
    // The position is the card's centre because initView anchors it at 0.5, so half the size is
    // taken off to reach the rectangle's corner. A centre of (400, 300) and a size of 200 by 400
    // give the corner (300, 100).
    const engine::Vec2 centre =
        parent ? parent->convertToWorldSpace(card.getPosition()) : card.getPosition();
    return std::pair{engine::Rect{centre.x - size.width / 2, centre.y - size.height / 2, size.width,
                                  size.height},
                     std::string("node_template")};
}

std::optional<newbie_guide::Focus> LiLianSuoView::guideFocus(std::string_view kind, const Value& x,
                                                             const Value&) {
    // Other kinds of guide step get no focus here; for this one, x is the card's position counted
    // from 1.
    if (kind != "liliansuo") return std::nullopt;
    const auto focus = setGuideLiliansuoInView(x);
    if (!focus) return std::nullopt;
    return newbie_guide::Focus{focus->first, Value(focus->second), x};
}
