/*
 * Runs the shared part of a count dialog: setUp shows the frame, stores the limits and controls
 * and wires the buttons, and from then on a tap goes through step or toMax into redraw. redraw
 * takes the button states from stepStates, writes the label and ends in onCountChanged, where a
 * derived dialog adds its own display. fillItemHeader stands apart and keeps no state.
 */
#include "views/city/bag/count_dialog.h"

#include <algorithm>

#include "app/game_ui.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "mvc/close_soon.h"
#include "uieasy/btn_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"

namespace bag {
namespace {

constexpr std::string_view kMinusLook = "2_anniusucai_ty_yq/button_js_1_%s.astc";
constexpr std::string_view kPlusLook = "2_anniusucai_ty_yq/button_tj_1_%s.astc";
constexpr std::string_view kSmallLook = "2_anniusucai_ty_yq/button_xiao_%s.astc";
constexpr int64_t kTen = 10;

}  // namespace

// The first redraw happens in here and calls onCountChanged, so a derived dialog must have
// whatever that override reads ready before calling this.
void CountDialog::setUp(const Limits& limits, const Controls& controls) {
    // The lookup by name keeps a second swallow layer from being added when one is already there.
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    doEnterAni();
    limits_ = limits;
    controls_ = controls;
    count_ = limits.start;
    auto wire = [this](engine::Button* button, int64_t delta) {
        if (button)
            widgetex::onClick(*button,
                              [this, delta](const widgetex::ClickPayload&) { step(delta); });
    };
    wire(controls_.minus, -1);
    wire(controls_.plus, 1);
    wire(controls_.ten, kTen);
    if (controls_.max)
        widgetex::onClick(*controls_.max, [this](const widgetex::ClickPayload&) { toMax(); });
    redraw();
}

// Must run before stepperControls, which copies these pointers as they stand at that moment.
void CountDialog::bindStepperNodes() {
    btnJian_ = bind<engine::Button>("panel_box.btn_jian");
    btnJia_ = bind<engine::Button>("panel_box.btn_jia");
    btn10_ = bind<engine::Button>("panel_box.btn_10");
    btnZuida_ = bind<engine::Button>("panel_box.btn_zuida");
    btnOk_ = bind<engine::Button>("panel_box.btn_ok");
    labShuliang_ = bind<engine::Text>("panel_box.lab_shuliang");
    labName_ = bind<engine::Text>("panel_box.lab_name");
    labHas_ = bind<engine::Text>("panel_box.lab_has");
    nodeIcon_ = bind<engine::Node>("panel_box.node_icon");
}

void CountDialog::step(int64_t delta) {
    // A tap on ten at count 3 hands 13 to clampCount, so the limits apply to the result and not to
    // the step.
    count_ = clampCount(limits_, count_ + delta);
    redraw();
}

void CountDialog::toMax() {
    count_ = clampCount(limits_, limits_.upper);
    redraw();
}

void CountDialog::redraw() {
    const StepStates s = stepStates(limits_, count_);
    // At count 3 with an upper limit of 7 the label reads 3/7, or just 3 for CountLabel::Alone.
    if (controls_.label)
        controls_.label->setString(controls_.form == CountLabel::Alone
                                       ? std::to_string(count_)
                                       : std::to_string(count_) + "/" +
                                             std::to_string(limits_.upper));
    uieasy::setBtnStateND(controls_.minus, kMinusLook, s.minus);
    uieasy::setBtnStateND(controls_.plus, kPlusLook, s.plus);
    if (controls_.ten) uieasy::setBtnStateND(controls_.ten, kSmallLook, s.ten);
    if (controls_.max) uieasy::setBtnStateND(controls_.max, kSmallLook, s.max);
    onCountChanged();
}

void fillItemHeader(const Value& itemId, double owned, engine::Node* iconHolder, engine::Text* name,
                    engine::Text* has) {
    const Value row = tsv::commonRow("item", itemId);
    if (iconHolder) {
        // Clearing first keeps a repeated fill from stacking icons.
        iconHolder->removeAllChildren();
        if (Ref<engine::Node> icon = uieasy::createItem(itemId)) {
            icon->setName("node_item");
            iconHolder->addChild(icon);
        }
    }
    if (name) {
        name->setString(langtool::getStr(row.get("itemName")));
        // A row without itemQuality looks up -1; a quality missing from the dark table takes entry
        // 0 of ITEM_QUALITY_COLOR instead.
        name->setTextColor(
            uieasy::parts::color4(ui::ITEM_QUALITY_COLOR_DARK.find(row.getInt("itemQuality", -1))
                                      .value_or(ui::ITEM_QUALITY_COLOR[0])));
    }
    if (has) has->setString(langtool::formatStr(Value("has_count"), numberToText(owned)));
}

}  // namespace bag
