/*
 * Puts a column of test buttons and a time scale slider on the battle view's UI layer. Some
 * buttons call the view directly, others send an operation code to the battle model through
 * sendOp. The toggles keep their state in this object and pass on the flipped value. Since the
 * taps capture this, the object must live as long as its buttons can be tapped.
 */
#include "views/battle/dev_controls.h"

#include "battle/battle_model.h"
#include "engine/director.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/battle/view.h"

namespace battleview {

namespace {

constexpr double kButtonWidth = 170;
constexpr double kButtonHeight = 48;
constexpr double kTop = 860;
constexpr double kMaxTimeScale = 2;

void sendOp(BattleView& view, int64_t code, std::initializer_list<Value> args) {
    const std::vector<Value> list(args);
    view.operateToModel(code, list);
}

}  // namespace

DevControls::DevControls(BattleView& view) : view_(view), root_(engine::Node::create()) {
    root_->setName("devControls");
    view.uiLayer().addChild(root_, kZOrder);
    addButton("pause", [this] { view_.battlePause(); });
    addButton("resume", [this] { view_.battleResume(); });
    addButton("kill enemies",
              [this] { sendOp(view_, battle::BattleOperate["killAll"], {Value(2)}); });
    addButton("kill own", [this] { sendOp(view_, battle::BattleOperate["killAll"], {Value(1)}); });
    addButton("own MP", [this] {
        sendOp(view_, battle::BattleOperate["addMp"], {Value(1), Value(false)});
    });
    addButton("enemy MP", [this] {
        sendOp(view_, battle::BattleOperate["addMp"], {Value(2), Value(false)});
    });
    // The flag is flipped first and then published on the view's blackboard under kShowAddMp, so
    // readers get the new state.
    addButton("MP gains", [this] {
        showAddMp_ = !showAddMp_;
        view_.setBlackboard(kShowAddMp, Value(showAddMp_));
    });
    addButton("half map", [this] {
        halfMap_ = !halfMap_;
        const double scale = halfMap_ ? 0.5 : 1;
        // Scenery and units have to shrink together or they would no longer line up. The scale is
        // set outright, not multiplied, so repeated taps don't add up.
        for (engine::Node* layer :
             {&view_.stageLongLayer(), &view_.stageMidLayer(), &view_.stageLayer(),
              &view_.gameNode(), &view_.frontStageLayer()})
            layer->setScale(scale);
    });
    addButton("role info", [this] {
        roleInfo_ = !roleInfo_;
        sendOp(view_, battle::BattleOperate["roleInfo"], {Value(roleInfo_)});
    });

    Ref<engine::Slider> slider = engine::Slider::create();
    slider->setName("timeScale");
    slider->setContentSize({kButtonWidth, 30});
    // Uses the buttons' row formula, so it must come after the last addButton: a count_ of 9 gives
    // 860 - 9 x 54 = 374.
    slider->setPosition(20 + kButtonWidth / 2, kTop - count_ * (kButtonHeight + 6));
    // Starts from the director's current scale, which may already have been changed; 1 shows as 1
    // / 2 x 100 = 50.
    slider->setPercent(engine::Director::instance().getTimeScale() / kMaxTimeScale * 100);
    slider->setTouchEnabled(true);
    slider->addEventListener([](engine::Slider& s, engine::SliderEventType type) {
        if (type != engine::SliderEventType::PercentChanged) return;
        // The director's scale is global: it affects everything the director runs and outlasts
        // this object.
        engine::Director::instance().setTimeScale(s.getPercent() / 100 * kMaxTimeScale);
    });
    root_->addChild(slider);
}

DevControls::~DevControls() = default;

void DevControls::addButton(const char* title, std::function<void()> onTap) {
    Ref<engine::Button> button = engine::Button::create();
    button->setName(title);
    button->setContentSize({kButtonWidth, kButtonHeight});
    button->setTitleText(title);
    button->setTitleFontSize(24);
    button->setTouchEnabled(true);
    // Rows are 48 + 6 = 54 apart, so counts 0 and 1 give y 860 and 806. The centre x of 20 + 85 =
    // 105 leaves a margin of 20.
    button->setPosition(20 + kButtonWidth / 2, kTop - count_ * (kButtonHeight + 6));
    widgetex::onClick(*button,
                      [onTap = std::move(onTap)](const widgetex::ClickPayload&) { onTap(); });
    root_->addChild(button);
    // Raised only after placing the button, so count_ is the next free row.
    ++count_;
}

}  // namespace battleview
