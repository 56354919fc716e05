/*
 * Runs the editor for one of a guild's two notices. The kind taken from the view arguments settles
 * both the title and the record field, which is read to fill the input and written again on
 * confirm. Input events keep the counter in step with the text, and confirm closes the panel only
 * once the server has replied.
 */
#include "views/city/guild/guild_notice_panel.h"

#include <string>

#include "app/game_net.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "mvc/close_soon.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/chat_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/screen_host.h"
#include "utils/langtool.h"
#include "utils/wordtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/wordtool_input.h"
#include "views/city/guild/guild_hall_rules.h"
#include "views/city/guild/guild_panel.h"

namespace {

const mvc::ViewRegistration<GuildGGPanel> kRegistration{GuildGGPanel::kViewName};

// One name serves as the key in the host's guild info and in the save request, so loading and
// saving stay on the same field.
const char* fieldOf(int64_t kind) {
    return kind == 1 ? "outNotice" : "inNotice";
}

}  // namespace

void GuildGGPanel::bindNodes() {
    labTitle_ = bind<engine::Text>("panel_box.lab_title");
    input_ = bind<engine::TextField>("panel_box.img_input_bg.input_notice");
    labCount_ = bind<engine::Text>("panel_box.lab_count");
    btnCancel_ = bind<engine::Button>("panel_box.btn_cancel");
    btnConfirm_ = bind<engine::Button>("panel_box.btn_confirm");
}

void GuildGGPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

void GuildGGPanel::onCreate(Args args) {
    if (onFirstInitFlag()) guild_panel::open(*this);
    // Only a numeric 1 selects the outer notice; a missing, non-numeric or different argument
    // falls back to 0.
    kind_ = !args.empty() && args[0].isNumber() && args[0].toInt() == 1 ? 1 : 0;
    labTitle_->setString(
        langtool::getStr(kind_ == 1 ? "ui_guild_out_notice" : "ui_guild_internal_notice"));
    input_->setMaxLengthEnabled(true);
    input_->setMaxLength(static_cast<int>(guild_hall::kNoticeMax));
    const uieasy::ScreenHost& h = uieasy::screenHost();
    const Value info = h.guildInfo ? h.guildInfo() : Value();
    input_->setString(guild_hall::noticeEditText(info.get(fieldOf(kind_))));
    wordtool::addListener(*input_, std::nullopt,
                          [this](const std::string&, engine::TextFieldEventType event) {
                              if (event != engine::TextFieldEventType::AttachWithIme) drawCounter();
                          });
    widgetex::onClick(*btnCancel_, [this](const widgetex::ClickPayload&) { closeViewSoon(*this); });
    widgetex::onClick(*btnConfirm_, [this](const widgetex::ClickPayload&) { confirm(); });
    drawCounter();
}

void GuildGGPanel::drawCounter() {
    labCount_->setString(guild_hall::noticeCounter(input_->getString()));
}

void GuildGGPanel::confirm() {
    const std::string text = input_->getString();
    if (uieasy::isStringAllSpaceOrEmpty(Value(text))) {
        uieasy::showTip(langtool::getStr("pvp_change_memo_tip_1"));
        return;
    }
    // Without a network object nothing is sent and the editor stays open with its text.
    if (!gGameNet) return;
    // Masking runs on the typed text alone, before the marker is added; noticeEditText takes the
    // marker off when the notice is next loaded.
    const std::string stored =
        uieasy::chatMsgHandler(Value(wordtool::replacewordtool(text)), false);
    gGameNet->doServerLogic(
        "guild/changeGuildBaseData", [this](const Value&) { closeViewSoon(*this); },
        {makeMap({{fieldOf(kind_), stored}})}, ReplyOwner(this));
}
