/*
 * Puts one configured picture in the centre of a dimmed page. The touch layer and the shade go up
 * before the setting is read, so a missing or empty setting still leaves a page that a tap can
 * close.
 */
#include "views/city/myinfo/vip_kefu_panel.h"

#include <string>

#include "engine/ui/image_view.h"
#include "mvc/view_registry.h"
#include "utils/easy/config.h"

namespace {

const mvc::ViewRegistration<VipKefuPanel> kRegistration{"city.vip_kefu"};

constexpr double kDesignWidth = 1920;
constexpr double kDesignHeight = 1080;

}  // namespace

void VipKefuPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

void VipKefuPanel::onCreate(Args) {
    // Any tap closes the page: the picture takes no touch, so every tap reaches the layer.
    addSwallowTouchLayer();
    showDarkBackGroundLayer_(true, 0);
    const Value picture = easy::settingInForce("MEINV_VIP_KEFU_PNG");
    if (!picture.isString() || picture.asString().empty()) return;
    // Removed by name first, so a repeated onCreate replaces the picture instead of stacking a
    // second one.
    removeChildByName("img_kefu");
    Ref<engine::ImageView> image = engine::ImageView::create();
    image->loadTexture(picture.toString() + ".astc");
    image->setName("img_kefu");
    image->setPosition(kDesignWidth / 2, kDesignHeight / 2);
    addChild(image);
}
