/*
 * Rename dialog for the guild: the field starts with the current name, and confirming checks the
 * text, posts it as a "guild_change_name" message and closes the panel. It sends no server request
 * itself, so the rename depends on whoever handles that message.
 */
#include "views/city/guild/guild_change_name_panel.h"

#include "engine/ui/button.h"
#include "engine/ui/text_field.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/screen_host.h"
#include "utils/message.h"
#include "utils/wordtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/guild/guild_join_rules.h"
#include "views/city/guild/guild_panel.h"

namespace {

const mvc::ViewRegistration<GuildChangeNamePanel> kRegistration{GuildChangeNamePanel::kViewName};

}  // namespace

void GuildChangeNamePanel::bindNodes() {
    inputName_ = bind<engine::TextField>("panel_modify_name.img_name_bg.input_name");
    btnConfirm_ = bind<engine::Button>("panel_modify_name.btn_confirm");
    btnCancel_ = bind<engine::Button>("panel_modify_name.btn_cancel");
}

void GuildChangeNamePanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

void GuildChangeNamePanel::onCreate(Args) {
    // A later onCreate skips this block, so text already in the field is not overwritten by the
    // current name.
    if (onFirstInitFlag()) {
        guild_panel::open(*this);
        const uieasy::ScreenHost& h = uieasy::screenHost();
        // With no guildInfo callback, or a name that is not a string, the field starts empty.
        const Value name = h.guildInfo ? h.guildInfo().get("name") : Value();
        inputName_->setString(name.isString() ? name.asString() : std::string());
    }
    guild_panel::showOnly(*this, "panel_modify_name");
    widgetex::onClick(*btnConfirm_, [this](const widgetex::ClickPayload&) { confirm(); });
    widgetex::onClick(*btnCancel_, [this](const widgetex::ClickPayload&) {
        // Holds a reference so that closing cannot destroy the view, and this lambda with it,
        // mid-call.
        Ref<ViewBase> keep(this);
        onClose();
    });
}

void GuildChangeNamePanel::confirm() {
    const std::string name = inputName_->getString();
    // A refused name shows its reason and leaves the panel open with the typed text for
    // correction.
    if (const std::optional<std::string> refusal = guild_join::nameRefusal(name)) {
        uieasy::showTip(*refusal);
        return;
    }
    Ref<ViewBase> keep(this);
    // The check above sees the text as typed; word replacement touches only the posted copy.
    message::postMessage("guild_change_name", Value(wordtool::replacewordtool(name)));
    onClose();
}
