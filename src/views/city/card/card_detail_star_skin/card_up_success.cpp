/*
 * Compares a hero at its present star with the star below and then reveals the result piece by
 * piece on timers. The present star and level come from the game model when the popup is created,
 * so it must be opened after the star-up has reached the model; the growth figures come from the
 * hero's config rows for the two stars. bindNodes has to run first, since onCreate writes into the
 * bound nodes without testing them. Closing tells the rest of the interface to drop the hero's
 * highlight.
 */
#include "views/city/card/card_detail_star_skin/card_up_success.h"

#include <cmath>

#include "base/format.h"
#include "base/number.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/head_easy.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/card/card_detail_star_skin/card_star_up.h"

namespace {

const mvc::ViewRegistration<CardUpSuccessPanel> kRegistration{CardUpSuccessPanel::kViewName};

void setText(engine::Widget& row, std::string_view name, std::string_view text) {
    if (engine::Node* node = nodetool::get(row, name)) labeltool::setString(*node, text);
}

}  // namespace

void CardUpSuccessPanel::bindNodes() {
    touch_ = bind<engine::Widget>("panel_touch");
    icons_ = bind<engine::Widget>("panel_bg.node_icon");
    headOld_ = bind<engine::Widget>("panel_bg.node_icon.node_head_old");
    headNew_ = bind<engine::Widget>("panel_bg.node_icon.node_head_new");
    // The order matters twice: it is the order of appearance, and onCreate fills entries 1 to 3 by
    // index as the strength, intelligence and agility rows.
    parts_ = {icons_, bind<engine::Widget>("panel_bg.node_str"),
              bind<engine::Widget>("panel_bg.node_wis"), bind<engine::Widget>("panel_bg.node_agi")};
}

void CardUpSuccessPanel::onCreate(Args args) {
    const int64_t heroId = args.empty() ? 0 : args[0].toInt();
    touch_->setTouchEnabled(true);
    touch_->setSwallowTouches(true);
    widgetex::onClick(*touch_, [this](const widgetex::ClickPayload&) { close(); });
    const std::optional<CardStarUpPanel::HeroStars> hero = CardStarUpPanel::heroStars(heroId);
    const int64_t star = hero ? hero->star : 1;
    const int64_t level = CardStarUpPanel::heroLevel(heroId);
    const Value stars = alterConfigs ? alterConfigs->card_attr.get(Value(heroId)) : Value();
    const Value now = stars.get(Value(star));
    Value before = stars.get(Value(star - 1));
    // Without a row for the star below, the present row stands on both sides, so each gain reads
    // as 0 instead of the whole growth value.
    if (!before.isTable()) before = now;
    addHead(*headOld_, heroId, star - 1, level);
    addHead(*headNew_, heroId, star, level);
    fillRow(*parts_[1], "strength", "strGrow", before, now);
    fillRow(*parts_[2], "intelligence", "intGrow", before, now);
    fillRow(*parts_[3], "agility", "agiGrow", before, now);
    WeakRef<ViewBase> self = weakSelf();
    // The parts appear at 0.15, 0.3, 0.45 and 0.6 seconds, the heads first.
    for (size_t i = 0; i < parts_.size(); ++i) {
        parts_[i]->setVisible(false);
        engine::Widget* part = parts_[i];
        engine::performWithDelay(
            *this,
            [self, part] {
                // The part is a bare pointer into this view's node tree, so it is touched only if
                // the view can still be locked.
                if (self.lock()) part->setVisible(true);
            },
            kPartGap * static_cast<double>(i + 1));
    }
}

void CardUpSuccessPanel::addHead(engine::Widget& slot, int64_t heroId, int64_t star,
                                 int64_t level) {
    slot.removeAllChildren();
    Ref<engine::Widget> head =
        uieasy::createOtherHeroHead(Value(heroId), makeMap({{"star", star}, {"level", level}}));
    if (!head) return;
    head->setScale(kHeadScale);
    if (engine::Node* bg = nodetool::get(*head, ui::HeadName["ImgBg"])) bg->setVisible(false);
    slot.addChild(head);
}

void CardUpSuccessPanel::fillRow(engine::Widget& row, std::string_view attr, std::string_view grow,
                                 const Value& before, const Value& now) {
    const double was = before.getNumber(grow, 0);
    const double is = now.getNumber(grow, 0);
    const std::string name = langtool::getStr(Value(attr));
    setText(row, "lab_name", name);
    setText(row, "lab_old", numberToText(was));
    setText(row, "lab_new", numberToText(is));
    // Rounding to four decimals removes binary noise: 2.3 - 2.1 comes out just below 0.2, and is
    // scaled to 2000, rounded and divided back to 0.2.
    setText(row, "lab_add",
            formatText("(%s+%s)", name, numberToText(std::round((is - was) * 1e4) / 1e4)));
}

void CardUpSuccessPanel::close() {
    postMsg("card_info_highlight_hero", Value(false));
    onClose();
}
