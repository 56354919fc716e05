/*
 * Keeps one mark per platform slot saying whether it is bound, and draws the two button labels
 * from those marks. Opening loads the marks and then adds those the account record shows. A tap
 * runs two steps in order: the SDK answers first, and a successful answer is passed by sendBinding
 * to the server. Marks and labels change only after the server accepts.
 */
#include "views/city/myinfo/account_binding_panel.h"

#include <string>

#include "app/game_net.h"
#include "app/game_sdk.h"
#include "app/game_ui.h"
#include "def/app_def.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "utils/langtool.h"
#include "utils_storage/user_data.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/myinfo/look_state.h"

namespace {

const mvc::ViewRegistration<AccountBindingPanel> kRegistration{"city.myinfo.account_binding"};

constexpr int64_t kAlreadyBound = 409;

// Reads the marks and not the account record, so the marks must be filled before refreshLabels
// runs.
bool slotBound(int slot) {
    return userdata::accountBindingRuntime().get(Value(slot)).truthy();
}

}  // namespace

void AccountBindingPanel::bindNodes() {
    panelBox_ = bind("panel_box");
    labGoogle_ = bind<engine::Text>("lab_google");
    labFacebook_ = bind<engine::Text>("lab_facebook");
    bind<engine::Button>("panel_box.btn_google");
    bind<engine::Button>("panel_box.btn_facebook");
}

void AccountBindingPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

void AccountBindingPanel::onCreate(Args) {
    addSwallowTouchLayer();
    showDarkBackGroundLayer_(true, 0);
    uieasy::playCommonPopupAni(panelBox_);
    userdata::setSDKAccountBindingRuntime();
    // Folds the account record into the marks, so the labels need one source. With
    // "externalAccount" filled and "externalAccount2" empty, this loop marks slot 1 and leaves
    // slot 2 as loaded.
    for (const Platform* p : {&kGoogle, &kFacebook})
        if (!myinfo::accountText(p->accountField).empty())
            userdata::accountBindingRuntime().set(Value(p->slot), Value(true));
    refreshLabels();
    widgetex::onClick(*bind<engine::Button>("panel_box.btn_google"),
                      [this](const widgetex::ClickPayload&) { tapPlatform(kGoogle); });
    widgetex::onClick(*bind<engine::Button>("panel_box.btn_facebook"),
                      [this](const widgetex::ClickPayload&) { tapPlatform(kFacebook); });
}

void AccountBindingPanel::refreshLabels() {
    labGoogle_->setString(slotBound(kGoogle.slot) ? langtool::getStr("yi_bang_ding")
                                                  : std::string(kGoogle.name));
    labFacebook_->setString(slotBound(kFacebook.slot) ? langtool::getStr("yi_bang_ding")
                                                      : std::string(kFacebook.name));
}

// The callbacks keep a reference to the platform until the replies arrive, so callers must pass an
// object that outlives them, as the static kGoogle and kFacebook do.
void AccountBindingPanel::tapPlatform(const Platform& platform) {
    if (!myinfo::accountText(platform.accountField).empty() || !gGameSdk) return;
    // The SDK may answer after the panel has closed. The weak reference lets the callback drop
    // such an answer.
    auto weak = weakSelf();
    gGameSdk->bindingAccount(
        [weak, &platform](const Value& answer) {
            Ref<ViewBase> self = weak.lock();
            if (!self) return;
            if (!answer.isTable() || answer.get("state") != Value("success")) {
                uieasy::showTip(langtool::getStr("account_binding_failed"));
                return;
            }
            // sendBinding edits the answer, so it gets its own deep copy.
            static_cast<AccountBindingPanel&>(*self).sendBinding(platform, answer.deepCopy());
        },
        makeMap({{"platform", platform.name}}));
}

void AccountBindingPanel::sendBinding(const Platform& platform, Value answer) {
    if (!gGameNet) return;
    answer.set("state", Value());
    // An unset channel goes out as empty text, which keeps the answer in second place among the
    // arguments.
    const Value channel = app::CHANNEL ? Value(*app::CHANNEL) : Value("");
    gGameNet->doServerLogicWithErrorHandle(
        "player/bindAccount",
        [this, &platform](const Value&) {
            userdata::setSDKAccountBindingRuntime();
            // The mark must be set before refreshLabels, which reads it.
            userdata::accountBindingRuntime().set(Value(platform.slot), Value(true));
            userdata::setSDKAccountBindingLocal(platform.slot, Value("ok"));
            refreshLabels();
            uieasy::showTip(langtool::getStr("account_binding_success"));
        },
        [&platform](std::optional<int64_t> code, const std::optional<std::string>&, const Value&) {
            // A failure without a code compares unequal to 409 and so opens no box here.
            if (code == kAlreadyBound && gGameUI)
                gGameUI->showErrorMessagePanel(
                    makeMap({{"content", langtool::getStr(platform.alreadyBound)}}));
            return false;
        },
        {channel, answer}, ReplyOwner(this));
}
