/*
 * Turns a tap on either of two buttons into a single exit from the announcement. Both taps meet in
 * closeWith, which closes the view once and then either reports back to the popup chain or enters
 * the peak arena directly. The first argument of onCreate decides which of the two applies.
 */
#include "views/city/pvp/dfyw/dfyw_popup_view.h"

#include "app/game_ui.h"
#include "engine/ui/button.h"
#include "mvc/view_registry.h"
#include "uieasy/function_enter_easy.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"

namespace {

const mvc::ViewRegistration<DFYWPopUpView> kRegistration{DFYWPopUpView::kViewName};

constexpr int kBlackShade = 1;

void enterPeakArena() {
    uieasy::functionEnterMainView(Value(DFYWPopUpView::kPeakArena));
}

}  // namespace

void DFYWPopUpView::bindNodes() {
    btnClose_ = bind<engine::Button>("btn_close");
    btnGo_ = bind<engine::Button>("btn_go");
}

void DFYWPopUpView::onBeforeInit() {
    useParentAsBg_ = 1;
}

void DFYWPopUpView::onCreate(Args args) {
    isPopUP_ = !args.empty() && args[0].truthy();
    closed_ = false;
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(kBlackShade);
    widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) { tapClose(); });
    widgetex::onClick(*btnGo_, [this](const widgetex::ClickPayload&) { tapGo(); });
}

void DFYWPopUpView::tapClose() {
    closeWith(Go::No);
}

void DFYWPopUpView::tapGo() {
    // The hub is checked first, so when both features are locked only the hub's tip appears.
    if (!uieasy::functionOn(Value(kArenaHub), uieasy::ShowTip::Yes).open) return;
    if (!uieasy::functionOn(Value(kPeakArena), uieasy::ShowTip::Yes).open) return;
    closeWith(Go::Yes);
}

void DFYWPopUpView::closeWith(Go go) {
    if (closed_) return;
    closed_ = true;
    const bool popup = isPopUP_;
    // The reference holds the view until this function returns, and popup is copied beforehand, so
    // nothing after onClose depends on the view's fields.
    Ref<ViewBase> keep(this);
    onClose();
    if (popup) {
        if (go == Go::Yes)
            message::postMessage("msgOnClosePopUp", Value::function([](Args) -> Value {
                                     enterPeakArena();
                                     return Value();
                                 }));
        else
            message::postMessage("msgOnNextPopUp");
        return;
    }
    if (go == Go::Yes) enterPeakArena();
}
