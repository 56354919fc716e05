/*
 * Shows the next unclaimed milestone of one dungeon type and sends its claim. Opening the panel
 * and the claim's reply both run draw, which reads the milestone afresh and either fills the
 * widgets or closes the panel. chapter_ links drawing to claiming: it is set only while the drawn
 * milestone can be claimed, and a tap without it sends nothing.
 */
#include "views/city/zone/chapter_reward.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/format.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/tips_easy.h"
#include "uieasy/zone_easy.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/common/host_request.h"
#include "views/common/reward_row.h"

namespace {

const mvc::ViewRegistration<ChapterRewardPanel> kRegistration{"city.zone.chapter_reward"};

}  // namespace

void ChapterRewardPanel::bindNodes() {
    items_ = bind("panel_box.node_items");
    txtTip_ = bind<engine::Text>("panel_box.txt_tip");
    txtProgress_ = bind<engine::Text>("panel_box.txt_progress");
    bar_ = bind<engine::LoadingBar>("panel_box.bar_progress");
    btnReceive_ = bind<engine::Button>("panel_box.btn_receive");
}

void ChapterRewardPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

void ChapterRewardPanel::onCreate(Args args) {
    type_ = args.empty() ? Value() : args[0];
    closed_ = false;
    addSwallowTouchLayer();
    showDarkBackGroundLayer_(true, 1);
    doEnterAni();
    widgetex::onClick(*btnReceive_, [this](const widgetex::ClickPayload&) { tapReceive(); });
    draw();
}

void ChapterRewardPanel::onClose() {
    // draw can close the panel as well as the player, so the flag keeps the refresh message to one
    // per opening.
    if (closed_) return;
    closed_ = true;
    postMsg("refresh_chapter_reward");
    ViewBase::onClose();
}

void ChapterRewardPanel::draw() {
    const uieasy::Milestone m = uieasy::nextMilestone(type_);
    if (m.allClaimed || m.row.isNil()) {
        // Emptied before closing, so a later tap finds nothing to claim.
        chapter_.reset();
        onClose();
        return;
    }
    const int64_t passed = uieasy::getDungeonTypePassChapter(type_).value_or(0);
    const int64_t next = m.row.getInt("chapter", 0);
    std::vector<std::pair<Value, Value>> items;
    for (const Value& pair : uieasy::entryList(m.row.get("reward")))
        items.emplace_back(pair.get(1), pair.get(2));
    uieasy::ItemIconParams p;
    p.light1 = true;
    reward_row::fill(*items_, items, p, 1, kItemGap);
    // With 7 chapters passed and a milestone at 10, the button is off, the tip gets 3, the text
    // reads 7/10 and the bar stands at 70.
    const bool claimable = next <= passed;
    txtTip_->setString(claimable ? langtool::getStr("can_receive_chapter_reward")
                                 : langtool::formatStr("pass_x_chapter_can_receive_reward",
                                                       std::max<int64_t>(next - passed, 0)));
    btnReceive_->setEnabled(claimable);
    btnReceive_->setBright(claimable);
    chapter_ = claimable ? std::optional<int64_t>(next) : std::nullopt;
    txtProgress_->setString(formatText("%s/%s", passed, next));
    // The divisor is at least 1 because a row without a chapter gives 0; 12 passed of 10 is capped
    // at 100.
    bar_->setPercent(std::min(100.0, 100.0 * static_cast<double>(passed) /
                                         static_cast<double>(std::max<int64_t>(next, 1))));
}

void ChapterRewardPanel::tapReceive() {
    if (!chapter_) return;
    views::sendFromScreen<ChapterRewardPanel>(
        weakSelf(), "instance/getChapterReward", {type_, Value(*chapter_)},
        [](ChapterRewardPanel& panel, const Value& reply) {
            // draw closes the panel after the last milestone, so this reference holds it until the
            // callback ends.
            Ref<ViewBase> keep(&panel);
            panel.draw();
            if (const Value reward = reply.get("data").get("reward"); reward.truthy())
                uieasy::showAwards(reward);
        });
}
