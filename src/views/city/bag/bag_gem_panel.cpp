#include "views/city/bag/bag_gem_panel.h"

#include <string>
#include <vector>

#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "mvc/view_registry.h"
#include "uieasy/gem_easy.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/common/host_request.h"

namespace {

const mvc::ViewRegistration<BagGemPanel> kRegistration{BagGemPanel::kViewName};

bool isLocked(const Value& gem) {
    return gem.getInt(8) == 1;
}

}  // namespace

void BagGemPanel::bindNodes() {
    btnLock_ = bind<engine::Button>("panel_gem.btn_lock");
    smLock_ = bind<engine::Node>("panel_gem.btn_lock.sm_lock");
    smUnlock_ = bind<engine::Node>("panel_gem.btn_lock.sm_unlock");
    background_ = bind<engine::Widget>("panel_gem.img_ditu");
    nodeBase_ = bind<engine::Node>("panel_gem.img_ditu.node_base");
    nodeXl_ = bind<engine::Node>("panel_gem.img_ditu.node_xl");
}

void BagGemPanel::onCreate(Args args) {
    widgetex::onClick(*btnLock_, [this](const widgetex::ClickPayload&) { lockUnLockGem(); });
    if (args.size() >= 2) resetView(args[0], args[1]);
}

void BagGemPanel::resetView(const Value& gemId, const Value&) {
    std::optional<Value> gem = uieasy::gemGetOneData(gemId);
    if (!gem || gem->get(5).isNil()) return;
    gemId_ = gemId;
    std::vector<uieasy::GemBaseLabels> base;
    for (int i = 1; i <= 2; ++i) {
        const std::string n = std::to_string(i);
        base.push_back({nodeBase_->getChildByName("lab_name_" + n),
                        nodeBase_->getChildByName("lab_value_" + n),
                        nodeBase_->getChildByName("lab_max_" + n)});
    }
    std::vector<uieasy::GemExtraLabels> extra;
    for (int i = 1; i <= 5; ++i)
        extra.push_back({nodeXl_->getChildByName("lab_" + std::to_string(i)), nullptr, nullptr});
    uieasy::GemLabelStyle bright;
    bright.fontSize = 34;
    bright.defColor = ui::TEXT_COLOR[24];
    bright.unActiveColor = ui::TEXT_COLOR[21];
    bright.xlColorStyle = uieasy::NameColors::Bright;
    uieasy::gemRefreshAttr(gemId, base, extra, bright);
    uieasy::gemRefreshAttrArrange(gemId, background_, nodeXl_);
    showLock();
}

void BagGemPanel::showLock() {
    std::optional<Value> gem = uieasy::gemGetOneData(gemId_);
    const bool locked = gem && isLocked(*gem);
    smLock_->setVisible(!locked);
    smUnlock_->setVisible(locked);
}

void BagGemPanel::lockUnLockGem() {
    std::optional<Value> gem = uieasy::gemGetOneData(gemId_);
    if (!gem) return;
    const Value id = gemId_;
    views::sendFromScreen<BagGemPanel>(weakSelf(), isLocked(*gem) ? "gem/unLock" : "gem/lock", {id},
                                       [id](BagGemPanel& panel, const Value&) {
                                           panel.postMsg("gem_lock_unlock", id);
                                           panel.showLock();
                                       });
}
