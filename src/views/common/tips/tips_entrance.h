#pragma once
// UITipsPanel: the tips host "common.tips.tips_entrance" (layout "ui_tips_entrance"), which the
// kit's showTips stacks for every tip that has no screen of its own, with the arguments
// (tips type, data record, touched node, placement function, parameter record).
//
// Order of events:
// - onCreate: a see-through view (the screens below stay drawn). A transparent full-screen
//   layer "touchLayer_" lies under the layout and lets every touch go on: a touch that begins on
//   it plays the close sound and its end closes the host, and the view stack's blocking layer
//   under the host then takes the same touch, so it never reaches the screen below. The tips
//   node of the type (the kit's getTipsAccType) goes into the layout root and is placed: by the
//   placement function when one is callable, the skill tip beside its icon, any other tip by the
//   kit's common style; a touched node that is gone (or none) puts the tip at the screen centre.
// - The next frame the tip pops in (playCommonPopupAni: from 0.5 to its scale in 0.2 s).
// - For its first 0.4 s the view stack's input guard swallows every touch. A tap on the tip stays
//   with the tip (its own tappable icons open further tips, each a host stacked over this one);
//   a tap anywhere else closes only this host.
// A type without a node gives an empty host that closes at the next tap. The host keeps nothing
// but its layout and the one node it made.

#include <string_view>

#include "base/ref.h"
#include "base/value.h"
#include "engine/node.h"
#include "mvc/view_base.h"

class UITipsPanel final : public ViewBase {
public:
    static constexpr ResourceFile<UITipsPanel> RESOURCE_FILENAME{"ui_tips_entrance"};
    static constexpr std::string_view kViewName = "common.tips.tips_entrance";

    // The skill tip's centre sits W - 160 left of its icon (W the tip's width), and with the
    // parameter record's index 1, H / 3 - 20 lower (H its height).
    static constexpr double kSkillShiftX = 160;
    static constexpr double kSkillDropLess = 20;

    void onBeforeInit() override { useParentAsBg_ = 0; }
    void onCreate(Args args) override;

    // The tips node the host made; null for a type without one.
    engine::Node* tip() const { return tip_.lock().get(); }

private:
    void addCloseLayer();
    void place(engine::Node& tip, const Value& type, engine::Node* touched, const Value& placeFn,
               const Value& params);

    WeakRef<engine::Node> tip_;
    bool closing_ = false;
};
