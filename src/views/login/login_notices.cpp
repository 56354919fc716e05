/*
 * Fills three small panels that a button closes, and takes a ban message apart for the first of
 * them. splitBanMessage works without touching a view: it cuts the message at the separator and
 * turns the seconds behind it into a clock text, and the ban panel shows its end lines only if
 * that text exists. The memo panel builds rich text at run time, wrapped to the width of its
 * container, while the age panel sets one language text. Each onCreate relies on bindNodes having
 * run before it.
 */
#include "views/login/login_notices.h"

#include <cmath>
#include <ctime>

#include "app/game_ui.h"
#include "base/clock.h"
#include "base/number.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/richtext.h"

namespace {

const mvc::ViewRegistration<AccountBannedTip> kBannedRegistration{"login.account_banned_tip"};
const mvc::ViewRegistration<AgeAppropriatePanel> kAgeRegistration{"login.age_tips"};
const mvc::ViewRegistration<MemoPanel> kMemoRegistration{"login.memo"};

constexpr std::string_view kSeparator = "@@";
constexpr int kBlackShade = 1;
constexpr double kMemoFontSize = 35;
constexpr double kNoMemoFontSize = 30;
constexpr double kMemoTopGap = 6;
constexpr int kMemoColour = 9;

// index must lie inside ui::TEXT_COLOR; only the r, g and b parts are carried over.
engine::Color3B textColour(int index) {
    const ui::Color c = ui::TEXT_COLOR[index];
    return {c.r, c.g, c.b};
}

// A whole number of seconds; nothing for any other text.
std::optional<int64_t> wholeSeconds(std::string_view text) {
    const std::optional<Value> n = parseFiniteNumber(text);
    if (!n || !n->isNumber()) return std::nullopt;
    const double d = n->asNumber();
    // Turns away fractions such as 12.5 and sizes above 1e15. Up to that limit a double holds
    // whole numbers exactly and the cast to int64_t cannot overflow.
    if (d != std::floor(d) || std::fabs(d) > 1e15) return std::nullopt;
    return static_cast<int64_t>(d);
}

}  // namespace

namespace loginnotice {

// "Banned@@1700000000" gives the text "Banned" and a formatted end, "Banned@@soon" gives "Banned"
// alone, and "Banned" without a separator comes back whole. A message that is not a string gives
// an empty text and no end.
BanMessage splitBanMessage(const Value& message) {
    if (!message.isString()) return {};
    const std::string_view text = message.asString();
    const size_t at = text.find(kSeparator);
    if (at == std::string_view::npos) return {std::string(text), std::nullopt};
    BanMessage out{std::string(text.substr(0, at)), std::nullopt};
    const std::optional<int64_t> end = wholeSeconds(text.substr(at + kSeparator.size()));
    if (!end) return out;
    const std::tm local = clocks::deviceLocalTime(*end);
    char buffer[32];
    // The pattern makes 19 characters for a four-digit year, which fits the buffer with its
    // closing null. strftime returns 0 when the result does not fit, and endTime then stays empty.
    if (std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local) > 0) out.endTime = buffer;
    return out;
}

}  // namespace loginnotice

// --- Ban notice ----------------------------------------------------------------------------------

void AccountBannedTip::bindNodes() {
    panelBox_ = bind("panel_box");
    labNotice_ = bind<engine::Text>("lab_notice");
    labEndCaption_ = bind<engine::Text>("lab_end_caption");
    labEndTime_ = bind<engine::Text>("lab_end_time");
    btnConfirm_ = bind<engine::Button>("panel_box.btn_confirm");
}

void AccountBannedTip::onCreate(Args args) {
    const loginnotice::BanMessage ban =
        loginnotice::splitBanMessage(args.empty() ? Value() : args[0]);
    labNotice_->setString(ban.text);
    // Caption and time depend on the same test, so they appear or vanish together.
    labEndCaption_->setVisible(ban.endTime.has_value());
    labEndTime_->setVisible(ban.endTime.has_value());
    if (ban.endTime) {
        labEndCaption_->setString(langtool::getStr("account_banned_end"));
        labEndTime_->setString(*ban.endTime);
        doEnterAni();
    }
    // A tap beside the panel is swallowed without closing it, which leaves the button as the
    // player's way out.
    addSwallowTouchLayer(SwallowTap::ignore());
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(kBlackShade);
    widgetex::onClick(*btnConfirm_, [this](const widgetex::ClickPayload&) { onClose(); });
}

// --- Age rating ----------------------------------------------------------------------------------

void AgeAppropriatePanel::bindNodes() {
    labNotice_ = bind<engine::Text>("lab_notice");
    btnConfirm_ = bind<engine::Button>("panel_box.btn_confirm");
}

void AgeAppropriatePanel::onCreate(Args) {
    labNotice_->setString(langtool::getStr("age_tips_text"));
    addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    doEnterAni();
    widgetex::onClick(*btnConfirm_, [this](const widgetex::ClickPayload&) { onClose(); });
}

// --- One notice ----------------------------------------------------------------------------------

void MemoPanel::bindNodes() {
    labTitle_ = bind<engine::Text>("lab_title");
    panelNo_ = bind("panel_box.panel_no");
    nodeNoText_ = bind("node_no_text");
    panelContent_ = bind("panel_box.panel_content");
    listContent_ = bind<engine::ListView>("list_content");
    btnConfirm_ = bind<engine::Button>("panel_box.btn_confirm");
}

void MemoPanel::onCreate(Args args) {
    // Both halves start hidden and their containers empty, so the branch taken below alone decides
    // what is seen.
    panelNo_->setVisible(false);
    panelContent_->setVisible(false);
    listContent_->setScrollBarEnabled(false);
    listContent_->removeAllItems();
    nodeNoText_->removeAllChildren();
    const Value record = args.empty() ? Value() : args[0];
    // Anything but a table, a missing argument included, counts as no notice.
    if (record.isTable()) {
        labTitle_->setString(textOrNumberText(record.get("title")));
        panelContent_->setVisible(true);
        const double width = listContent_->getContentSize().width;
        richtext::RichBlock block = richtext::createWithWidth(
            textOrNumberText(record.get("content")), kMemoFontSize, width, textColour(kMemoColour));
        Ref<engine::Widget> item = engine::Widget::create();
        // The item is 6 taller than the text. For a block 100 high the item is 106, and the block,
        // anchored at its top-left corner, is placed at 100, so it fills 0 to 100 and the 6 stay
        // free above it.
        item->setContentSize({width, block.size.height + kMemoTopGap});
        block.widget->setAnchorPoint({0, 1});
        block.widget->setPosition({0, block.size.height});
        item->addChild(block.widget);
        listContent_->pushBackCustomItem(item);
    } else {
        labTitle_->setString(langtool::getUIStr("sm_tip"));
        panelNo_->setVisible(true);
        richtext::RichBlock block =
            richtext::createWithWidth(langtool::getStr("tip_no_gonggao"), kNoMemoFontSize,
                                      panelNo_->getContentSize().width, textColour(kMemoColour));
        block.widget->setAnchorPoint({0, 1});
        // With the top-left anchor and no position set, the text runs downward from the origin of
        // nodeNoText_.
        nodeNoText_->addChild(block.widget);
    }
    addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    doEnterAni();
    widgetex::onClick(*btnConfirm_, [this](const widgetex::ClickPayload&) { onClose(); });
}
