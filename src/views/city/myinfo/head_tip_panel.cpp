/*
 * Fills one of two blocks of a tip popup, picked by the page number in the first start argument.
 * bindNodes looks up the nodes; onCreate then hides both blocks, fills the chosen one and shows it
 * last. The attribute sums come from the ownership rules of the frame picker. They are read once
 * at creation, so an open tip does not follow later changes.
 */
#include "views/city/myinfo/head_tip_panel.h"

#include <array>
#include <map>
#include <string>

#include "base/format.h"
#include "def/game_def.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "views/city/myinfo/look_rules.h"
#include "views/city/myinfo/look_state.h"

namespace {

const mvc::ViewRegistration<HeadTipPanel> kRegistration{"city.myinfo.choose_head_tip"};

// hp, attack, magicAttack, defence, magicDefence.
constexpr std::array<int64_t, HeadTipPanel::kAttrLines> kAttrIds{4, 5, 6, 7, 8};
constexpr double kValueGap = 12;

}  // namespace

void HeadTipPanel::bindNodes() {
    panelBox_ = bind("panel_box");
    nodeFrames_ = bind("panel_box.node_frames");
    nodeTitles_ = bind("panel_box.node_titles");
    bind<engine::Text>("lab_frame_tip");
    bind<engine::Text>("lab_title_tip");
    // The layout counts its lines from 1 while kAttrIds counts from 0, hence the k + 1 in
    // onCreate.
    for (int k = 1; k <= kAttrLines; ++k)
        bind("panel_box.node_frames.node_attr_" + std::to_string(k));
}

void HeadTipPanel::onCreate(Args args) {
    addSwallowTouchLayer();
    // Without arguments the page is 0, which matches no branch, so both blocks stay hidden.
    const int64_t page = !args.empty() ? args[0].toInt(0) : 0;
    nodeFrames_->setVisible(false);
    nodeTitles_->setVisible(false);
    if (page == 2) {
        const myinfo::LookState look = myinfo::readLook();
        const std::map<int64_t, double> sums =
            myinfo::frameAttrSums(look.vip, look.frames, timetool::getTime());
        bind<engine::Text>("lab_frame_tip")->setString(langtool::getStr("head_settings_frame_tip"));
        for (int k = 0; k < kAttrLines; ++k) {
            engine::Node* line = bind("panel_box.node_frames.node_attr_" + std::to_string(k + 1));
            auto* name = dynamic_cast<engine::Text*>(line->getChildByName("lab_attr_name"));
            auto* value = dynamic_cast<engine::Text*>(line->getChildByName("lab_attr_value"));
            if (!name || !value) continue;
            const auto attr = game::ATTR_NUM.find(kAttrIds[k]);
            name->setString(attr ? langtool::getStr(*attr) : std::string());
            // An attribute that no owned frame raises has no entry in the sums and is shown as 0.
            const auto sum = sums.find(kAttrIds[k]);
            value->setString(formatText("+%s", sum == sums.end() ? 0.0 : sum->second));
            // Placed only after the name is set, because its width depends on the translated text:
            // a name at x 100 and 80 wide puts the value at 192.
            value->setPositionX(name->getPositionX() + name->getContentSize().width + kValueGap);
        }
        nodeFrames_->setVisible(true);
    } else if (page == 3) {
        bind<engine::Text>("lab_title_tip")->setString(langtool::getStr("head_settings_title_tip"));
        nodeTitles_->setVisible(true);
    }
}
