/*
 * Shows agreement texts and asks for the player's consent. The xieyi functions hold what the views
 * build on: the stored answer, the table that leads from a mode number to title and text, and the
 * opening of the viewer. XieYiPanel takes a mode, collects its paragraphs and adds them to a list
 * in a coroutine, a batch at a time. LoginXieYiPanel stores the consent and calls the function it
 * was given, or ends the application once a refusal is confirmed.
 */
#include "views/login/xieyi_panel.h"

#include <utility>

#include "app/game_main.h"
#include "app/game_ui.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "utils/langtool.h"
#include "utils_storage/user_data.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/richtext.h"
#include "views/login/login_hooks.h"

namespace {

const mvc::ViewRegistration<XieYiPanel> kViewerRegistration{"login.xieyi"};
const mvc::ViewRegistration<LoginXieYiPanel> kPopupRegistration{"login.xieyi_login"};

constexpr std::string_view kTag = "[XieYiPanel]";

struct ModeRow {
    int mode;
    std::string_view titleKey;
    std::string_view table;
};
constexpr ModeRow kModes[] = {
    {1, "user_xieyi", "yd_yonghuxieyi"},
    {2, "yinsi_xieyi", "yd_yinsizhengce"},
    {3, "ertong_xieyi", "yd_ertong"},
    {4, "sanfang_xieyi", "yd_disanfang"},
};

// Null for a mode that kModes does not list; titleKey and paragraphs turn that into an empty
// result.
const ModeRow* rowOf(int mode) {
    for (const ModeRow& row : kModes)
        if (row.mode == mode) return &row;
    return nullptr;
}

}  // namespace

namespace xieyi {

// A missing entry and "not_ok" both count as not accepted.
bool accepted() {
    return userdata::getLocalData(kAgreedKey) == Value("ok");
}

void store(bool ok) {
    userdata::setLocalData(kAgreedKey, Value(ok ? "ok" : "not_ok"));
}

std::vector<std::string> paragraphs(int mode) {
    std::vector<std::string> out;
    const ModeRow* row = rowOf(mode);
    if (!row) return out;
    // Rows are numbered from 1 and reading stops at the first number without a text, so a gap at 3
    // would leave 1 and 2 and hide everything after it.
    for (int64_t n = 1;; ++n) {
        const Value text = tsv::dataRow(row->table, Value(n)).get("text");
        if (!text.isString()) break;
        out.emplace_back(text.asString());
    }
    return out;
}

std::string_view titleKey(int mode) {
    const ModeRow* row = rowOf(mode);
    return row ? row->titleKey : std::string_view();
}

void openViewer(int mode) {
    if (!gGameUI || !mvc::findView(kViewer)) {
        logf(LogLevel::Warn, kTag, "{} is not built yet", kViewer);
        return;
    }
    gGameUI->stackUI(kViewer, {Value(mode)});
}

}  // namespace xieyi

// --- The viewer --------------------------------------------------------------------------------

void XieYiPanel::bindNodes() {
    labTitle_ = bind<engine::Text>("lab_title");
    list_ = bind<engine::ListView>("list");
    btnConfirm_ = bind<engine::Button>("panel_box.btn_confirm");
}

void XieYiPanel::onCreate(Args args) {
    addSwallowTouchLayer();
    doEnterAni();
    widgetex::onClick(*btnConfirm_, [this](const widgetex::ClickPayload&) { onClose(); });
    // Without an argument the mode is 0, which has no row, so the page opens with an empty title
    // and list.
    initContent(static_cast<int>(args.empty() ? 0 : args[0].toNumber(0)));
}

void XieYiPanel::initContent(int mode) {
    const std::string_view key = xieyi::titleKey(mode);
    labTitle_->setString(key.empty() ? std::string() : langtool::getStr(key));
    list_->setScrollBarEnabled(false);
    list_->setItemsMargin(kItemsMargin);
    list_->removeAllItems();
    std::vector<std::string> texts = xieyi::paragraphs(mode);
    // Counted before the move below, which takes the texts away.
    const int budget = static_cast<int>(texts.size());
    asyncFor([this, texts = std::move(texts)]() -> engine::Task { return buildBlocks(texts); }, {},
             budget);
}

// Takes the texts by value: the copy lives in the coroutine's frame, so it survives the pauses.
engine::Task XieYiPanel::buildBlocks(std::vector<std::string> texts) {
    const ui::Color c = ui::TEXT_COLOR[kTextColour];
    const double width = list_->getContentSize().width;
    co_await asyncYeild();
    for (size_t i = 0; i < texts.size(); ++i) {
        richtext::RichBlock block = richtext::createWithWidth(
            texts[i], kFontSize, width, {c.r, c.g, c.b}, std::nullopt, kLineSpacing);
        block.widget->setAnchorPoint({0, 1});
        list_->pushBackCustomItem(block.widget);
        // Counting from i + 1 makes each batch full: with batches of 5, the first pause here would
        // follow the fifth block, not the first.
        if ((i + 1) % kBlocksPerPause == 0) co_await asyncYeild();
    }
}

// --- The consent popup -------------------------------------------------------------------------

void LoginXieYiPanel::bindNodes() {
    panelBox_ = bind("panel_box");
    labNotice_ = bind<engine::Text>("lab_notice");
    btnOk_ = bind<engine::Button>("panel_box.btn_ok");
    btnNo_ = bind<engine::Button>("panel_box.btn_no");
    btnXieyi_ = bind<engine::Button>("panel_box.btn_xieyi");
    btnYinsi_ = bind<engine::Button>("panel_box.btn_yinsi");
}

void LoginXieYiPanel::onCreate(Args args) {
    onAccept_ = !args.empty() && args[0].isFunction() ? args[0] : Value();
    labNotice_->setString(langtool::getStr("xieyi_login_tip"));
    addSwallowTouchLayer(SwallowTap::ignore(), ui::Color{0, 0, 0, kCoverOpacity}, UseColour::Yes);
    doEnterAni();
    widgetex::onClick(*btnOk_, [this](const widgetex::ClickPayload&) {
        // The consent is stored first so that accepted() already holds when the callback runs. The
        // callback is copied out and the popup held, because onClose may release both.
        Ref<ViewBase> keep(this);
        xieyi::store(true);
        const Value accept = onAccept_;
        onClose();
        if (accept.isFunction()) accept.call({});
    });
    widgetex::onClick(*btnNo_, [this](const widgetex::ClickPayload&) { onDecline(); });
    widgetex::onClick(*btnXieyi_,
                      [](const widgetex::ClickPayload&) { xieyi::openViewer(xieyi::kUserMode); });
    widgetex::onClick(
        *btnYinsi_, [](const widgetex::ClickPayload&) { xieyi::openViewer(xieyi::kPrivacyMode); });
}

void LoginXieYiPanel::onDecline() {
    Value params = makeTable();
    params.set("content", langtool::getStr("xieyi_no_agree"));
    // A plain true, not a function: cancelling runs no code of this view, and nothing here closes
    // the consent popup.
    params.set("noCb", Value(true));
    // The box may outlive the popup, so it holds a weak reference and goes on to end the
    // application either way. No answer is stored for a refusal, so accepted() reads as before.
    params.set("yesCb", Value::function([weak = weakSelf()](Args) {
                   if (Ref<ViewBase> self = weak.lock()) self->onClose();
                   if (loginHooks().endApplication) {
                       loginHooks().endApplication();
                   } else {
                       exitGame();
                   }
                   return Value();
               }));
    uieasy::showMessageBox(params);
}
