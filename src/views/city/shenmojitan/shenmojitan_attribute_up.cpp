/*
 * Shows one attribute of one god and sends the request that raises it. onCreate stores the slot
 * and god id and calls draw, which leaves the attribute in entry_ and its table row in row_; tapUp
 * reads both, so a draw has to come first. The server's reply runs draw again, which leaves the
 * panel open for further taps. The level seen by the first successful draw is kept until onClose,
 * which uses it to decide whether the altar view must be told.
 */
#include "views/city/shenmojitan/shenmojitan_attribute_up.h"

#include <cmath>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/reply_owner.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "engine/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "settings/display.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/screen_host.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/shenmojitan/shenmojitan_view.h"

namespace {

// The altar view passes this same constant to stackUI to open the panel.
const mvc::ViewRegistration<SMAttrUpPanel> kRegistration{SMAttrUpPanel::kViewName};

constexpr std::string_view kTag = "[altar]";
constexpr std::string_view kRefreshMessage = "shenmojitan_attr_refresh_view";
// Pip k is centred at kPipGap * (k - 0.5), so the first three sit at x = 22, 66 and 110.
constexpr double kPipGap = 44;

}  // namespace

void SMAttrUpPanel::bindNodes() {
    rightName_ = bind<engine::Text>("panel_right.lab_attr_name");
    rightDetail_ = bind<engine::Text>("panel_right.lab_attr_detail");
    itemHolder_ = bind("panel_right.node_icon");
    labCount_ = bind<engine::Text>("panel_right.lab_count");
    btnUp_ = bind<engine::Button>("panel_right.btn_up");
    leftName_ = bind<engine::Text>("panel_left.lab_attr_name");
    pipHolder_ = bind("panel_left.panel_fragment");
    labCurrLevel_ = bind<engine::Text>("panel_left.lab_curr_level");
    labNextLevel_ = bind<engine::Text>("panel_left.lab_next_level");
    attrName_ = bind<engine::Text>("panel_left.node_attr.lab_attr_name");
    labCurrValue_ = bind<engine::Text>("panel_left.lab_curr_value");
    labNextValue_ = bind<engine::Text>("panel_left.lab_next_value");
    arrowLevel_ = bind("panel_left.img_arrow_level");
    arrowValue_ = bind("panel_left.img_arrow_value");
}

void SMAttrUpPanel::onCreate(Args args) {
    // args[0] is the altar's layout root, so the values used here start at index 1. A missing slot
    // becomes 0, which draw rejects as out of range.
    slot_ = args.size() > 1 ? args[1].toInt() : 0;
    godId_ = args.size() > 2 ? args[2].toInt() : 0;
    key_ = args.size() > 3 && args[3].isString()
               ? std::string(args[3].asString())
               : altar::godLook(godId_).value_or(altar::GodLook{}).key;
    // Must be empty before draw, which records the opening level only while there is none.
    openingLevel_.reset();
    closing_ = false;
    addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    doEnterAni();
    widgetex::onClick(*btnUp_, [this](const widgetex::ClickPayload&) { tapUp(); });
    draw();
}

void SMAttrUpPanel::draw() {
    const std::optional<config::GodState> state = altar::liveGodState(godId_);
    entry_.reset();
    // Slots count from 1 and attr from 0, so slot 3 reads attr[2]; the range test has to pass
    // before the index is formed.
    if (state && state->isActive && slot_ >= 1 && slot_ <= config::kGodAttrCount)
        entry_ = state->attr[static_cast<size_t>(slot_ - 1)];
    if (!entry_) {
        logf(LogLevel::Warn, kTag, "{}: god {} slot {} has no attribute to raise", kViewName,
             godId_, slot_);
        const WeakRef<ViewBase> weak = weakSelf();
        // The close is deferred because draw may still be running inside onCreate. The weak
        // reference turns the callback into a no-op if the panel has gone by then.
        engine::performWithDelay(
            *this,
            [weak] {
                if (Ref<ViewBase> self = weak.lock()) self->onClose();
            },
            0);
        return;
    }
    // Later draws leave this alone: a panel opened at level 3 and raised to 5 still holds 3 when
    // onClose compares.
    if (!openingLevel_) openingLevel_ = entry_->attrLv;
    const config::GodTables tables = altar::godTables();
    row_ = config::godAttrRow(tables, *entry_);
    const std::string name = langtool::getStr(row_.get("attrName"));

    rightName_->setString(name);
    rightDetail_->setString(langtool::getStr(row_.get("attrDesc")));
    const Value material = row_.get("materialId1");
    const int64_t need = row_.getInt("materialCount1");
    itemHolder_->removeAllChildren();
    if (!material.isNil()) {
        uieasy::ItemIconParams params;
        params.iconScale = kItemScale;
        if (Ref<engine::Node> icon = uieasy::createItem(material, Value(0), Value(), params))
            itemHolder_->addChild(icon);
    }
    // The held amount is rounded down, so 12.7 held against a need of 5 reads "12/5".
    labCount_->setString(formatText(
        "%d/%d", static_cast<int64_t>(std::floor(uieasy::getCurrencyCount(material))), need));

    leftName_->setString(name);
    attrName_->setString(name);
    if (entry_->attrLv >= 1) {
        const int64_t pips = config::godAttrPips(*entry_);
        for (int64_t k = 1; k <= pips; ++k) {
            const std::string pipName = formatText("node_jingshi_%d", k);
            // Draw runs again after each raise, so a pip already present is recognised by its name
            // and only the missing ones are added.
            if (pipHolder_->getChildByName(pipName)) continue;
            Ref<engine::ImageView> pip =
                engine::ImageView::create(formatText("jitan/baoshi_%s_%d.astc", key_, k));
            pip->setName(pipName);
            pip->setPosition({kPipGap * (static_cast<double>(k) - 0.5),
                              pipHolder_->getContentSize().height / 2});
            pipHolder_->addChild(pip);
        }
    }
    const int64_t level = row_.getInt("level");
    labCurrLevel_->setString("Lv." + std::to_string(level));
    labNextLevel_->setString("Lv." + std::to_string(level + 1));
    labCurrValue_->setString(numberToText(row_.getNumber("upValue")));
    labNextValue_->setString(
        numberToText(config::godAttrRowAt(tables, entry_->id, level + 1).getNumber("upValue")));
    // At the cap there is no further level to show, so the next level, its value and both arrows
    // are hidden together.
    const bool capped = entry_->isEnough;
    for (engine::Node* n : {static_cast<engine::Node*>(labNextLevel_),
                            static_cast<engine::Node*>(labNextValue_), arrowLevel_, arrowValue_})
        n->setVisible(!capped);
}

void SMAttrUpPanel::tapUp() {
    if (!entry_ || !gGameNet) return;
    if (!uieasy::isCurrencyEnough(row_.get("materialId1"), Value(row_.getInt("materialCount1"))))
        return;
    if (entry_->isEnough) {
        uieasy::showTip(langtool::getStr(Value("tip_attr_level_is_max")));
        return;
    }
    // Taken before the request, because the reply handler needs the figure from before the raise.
    const Value fromCp = uieasy::hostPlayer().get("cp");
    const WeakRef<ViewBase> weak = weakSelf();
    gGameNet->doServerLogic(
        "god/worship",
        [weak, fromCp](const Value&) {
            auto* panel = dynamic_cast<SMAttrUpPanel*>(weak.get());
            if (!panel) return;
            // Comes first so that entry_ and row_ hold the new level and cost before another tap
            // reads them.
            panel->draw();
            const engine::Size screen = gDisplay.newFrameSize;
            uieasy::showZDLChange(makeMap(
                {{"fromCp", fromCp},
                 {"pos", makeMap({{"x", screen.width / 2 - kZdlBelowCentre}, {"y", kZdlY}})}}));
        },
        {Value(godId_), Value(slot_ - 1)}, ReplyOwner(this));
}

void SMAttrUpPanel::onClose() {
    // The deferred close from draw can coincide with another close; the flag keeps the message and
    // the base close from running twice.
    if (closing_) return;
    closing_ = true;
    if (entry_ && openingLevel_ && entry_->attrLv != *openingLevel_) postMsg(kRefreshMessage);
    ViewBase::onClose();
}
