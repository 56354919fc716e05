/*
 * Fills a rating prompt from one record and routes its two answers. onCreate keeps the record in
 * params_, which the button handlers read again when tapped. A confirm closes the prompt and runs
 * its callback; a cancel only opens a message box, and the yes of that box does the closing. Both
 * paths fetch their callback before closeIfAuto and call it afterwards.
 */
#include "views/common/pingjia_box.h"

#include "app/game_ui.h"
#include "base/format.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/richtext.h"

namespace {

const mvc::ViewRegistration<PingJiaBox> kRegistration{"common.pingjia_box"};

constexpr std::string_view kCoinPath = "res/img/%s.astc";
constexpr double kRewardGap = 3;
constexpr int kTextColour = 1;

engine::Color3B textColour() {
    const ui::Color c = ui::TEXT_COLOR[kTextColour];
    return {c.r, c.g, c.b};
}

}  // namespace

void PingJiaBox::bindNodes() {
    panelText_ = bind<engine::Layout>("panel_text");
    panelReward_ = bind<engine::Layout>("panel_box.panel_reward");
    imgCoin_ = bind<engine::ImageView>("panel_box.panel_reward.img_coin");
    labCount_ = bind<engine::Text>("panel_box.panel_reward.lab_count");
    btnConfirm_ = bind<engine::Button>("btn_confirm");
    btnCancel_ = bind<engine::Button>("btn_cancel");
}

void PingJiaBox::onCreate(Args args) {
    // Without a table as first argument the record is empty: the text is blank and the reward
    // hidden, but both buttons still work.
    params_ = !args.empty() && args[0].isTable() ? args[0] : makeTable();
    showText(params_.get("content"));
    showReward(params_.get("awards"));
    widgetex::onClick(
        *btnConfirm_, [this](const widgetex::ClickPayload&) { confirm(); }, kButtonGuard);
    widgetex::onClick(
        *btnCancel_, [this](const widgetex::ClickPayload&) { decline(); }, kButtonGuard);
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    if (onFirstInitFlag()) {
        if (gGameUI) gGameUI->showUniqueDarkBGLayer();
        doEnterAni();
    }
}

void PingJiaBox::showText(const Value& content) {
    std::string markup = content.isString() ? std::string(content.asString()) : std::string();
    size_t lines = 1;
    // The search resumes just behind the new line break, so "a||b" gives two lines and "||||"
    // becomes two breaks, with lines at 3.
    for (size_t at = markup.find("||"); at != std::string::npos; at = markup.find("||", at + 1)) {
        markup.replace(at, 2, "\n");
        ++lines;
    }
    if (engine::Node* old = panelText_->getChildByName("rich_content")) old->removeFromParent();
    const engine::Size area = panelText_->getContentSize();
    Ref<engine::RichText> text = richtext::createByStr(markup, kFontSize, textColour());
    text->setName("rich_content");
    const engine::Size size = richtext::adjustWidth(*text, area.width, kLineGap);
    // Height catches a text without "||" that adjustWidth wrapped. The alignment changes after
    // that layout, hence the second formatText.
    if (lines > 1 || size.height > kOneLineHeight) {
        text->setHorizontalAlignment(engine::TextHAlignment::Center);
        text->formatText();
    }
    text->setAnchorPoint({0.5, 0.5});
    text->setPosition(area.width / 2, area.height / 2);
    panelText_->addChild(text);
    // The panel holds the text from here on; text_ is a plain pointer that must not outlive it.
    text_ = text.get();
}

void PingJiaBox::showReward(const Value& awards) {
    const Value itemId = awards.isTable() ? awards.get(1) : Value();
    if (itemId.isNil()) {
        panelReward_->setVisible(false);
        return;
    }
    panelReward_->setVisible(true);
    const std::string coin = tsv::commonRow("item", itemId).getString("itemIconCoin");
    imgCoin_->loadTexture(formatText(kCoinPath, coin));
    const Value count = awards.get(2);
    labCount_->setString("x " + (count.isNil() ? std::string("0") : count.describe()));
    // Measured after loadTexture, so a size taken from the new picture counts. An icon at x 40 and
    // 60 wide puts the label at 40 + 30 + 3 = 73.
    labCount_->setPositionX(imgCoin_->getPositionX() + imgCoin_->getContentSize().width / 2 +
                            kRewardGap);
}

bool PingJiaBox::closeIfAuto() {
    const Value autoClose = params_.get("autoClose");
    // Only a boolean false keeps the prompt open; a missing value or a number such as 0 closes it.
    if (autoClose.isBool() && !autoClose.asBool()) return false;
    removeFromParent();
    if (gGameUI) gGameUI->resetLastDarkBGLayerShow();
    return true;
}

void PingJiaBox::confirm() {
    // Removal from the parent may drop the last reference, so this one keeps the view alive until
    // the callback has returned.
    Ref<ViewBase> keep(this);
    const Value yes = params_.get("yesCb");
    closeIfAuto();
    if (yes.isFunction()) yes.call({});
}

void PingJiaBox::decline() {
    uieasy::showMessageBox(makeMap({
        {"content", langtool::getStr(Value("close_request_a_review_popup_tip"))},
        {"yesText", "sm_confirm"},
        {"noText", "sm_cancel"},
        {"yesCb", Value::function([weak = weakSelf()](Args) {
             // The prompt can disappear while the message box is up. One that is destroyed or
             // already detached is left alone, and its noCb does not run.
             Ref<ViewBase> self = weak.lock();
             auto* box = dynamic_cast<PingJiaBox*>(self.get());
             if (!box || !box->getParent()) return;
             const Value no = box->params_.get("noCb");
             box->closeIfAuto();
             if (no.isFunction()) no.call({});
         })},
        {"noCb", true},
    }));
}
