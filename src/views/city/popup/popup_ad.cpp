/*
 * Shows one picture and closes on a tap. Taps on the picture and on the layer behind it meet in
 * tapped, which drops early ones and passes the rest to onClose; that leaves the stack first and
 * then posts the message.
 */
#include "views/city/popup/popup_ad.h"

#include "base/clock.h"
#include "base/format.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "mvc/view_registry.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"

namespace {

const mvc::ViewRegistration<PopUpAD> kRegistration{"city.popup.popup_ad"};

constexpr std::string_view kPicturePath = "popup_yq/%s.astc";

}  // namespace

void PopUpAD::bindNodes() {
    panel_ = bind<engine::Layout>("panel_ad");
    picture_ = bind<engine::ImageView>("img_ad");
}

void PopUpAD::onCreate(Args args) {
    const Value name = args.empty() ? Value() : args[0];
    picture_->loadTexture(formatText(kPicturePath, name.isNil() ? Value("") : name));
    openedAt_ = clocks::frameTime();
    closed_ = false;
    picture_->setTouchEnabled(true);
    widgetex::onClick(
        *picture_, [this](const widgetex::ClickPayload&) { tapped(); }, 0);
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap([this] { tapped(); }));
}

void PopUpAD::tapped() {
    if (clocks::frameTime() - openedAt_ < kTapGuard) return;
    onClose();
}

void PopUpAD::onClose() {
    // A second close posts nothing, so one picture cannot move the queue on twice.
    if (closed_) return;
    closed_ = true;
    // Keeps the view alive while the base class closes it.
    Ref<ViewBase> keep(this);
    ViewBase::onClose();
    message::postMessage("msgOnNextPopUp");
}
