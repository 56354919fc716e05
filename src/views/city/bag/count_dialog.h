#pragma once
// The frame the bag's count dialogs share: the captured background, a tap beside the dialog
// closing it, the dark shade and the opening animation, and the count within its limits with
// the step buttons' enabled looks redrawn after every change.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/value.h"
#include "mvc/view_base.h"
#include "views/city/bag/bag_rules.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace bag {

class CountDialog : public ViewBase {
public:
    void onBeforeInit() override { useParentAsBg_ = 1; }

    int64_t count() const { return count_; }
    const Limits& limits() const { return limits_; }
    // Changes the count by delta within the limits and redraws.
    void step(int64_t delta);
    void toMax();

protected:
    enum class CountLabel { OverUpper, Alone };
    struct Controls {
        engine::Button* minus = nullptr;
        engine::Button* plus = nullptr;
        engine::Button* ten = nullptr;  // may be absent
        engine::Button* max = nullptr;  // may be absent
        engine::Text* label = nullptr;
        CountLabel form = CountLabel::OverUpper;
    };
    // The frame, the limits and the wired controls; the count starts at the limits' start.
    void setUp(const Limits& limits, const Controls& controls);
    // Closes the dialog in the next frame (an opening check that failed).
    // Redraws what the count shows beyond the label (the sale's total).
    virtual void onCountChanged() {}
    // The use and sale dialogs' nodes under "panel_box": the four step buttons, OK, the count,
    // the icon, the name and the owned line.
    void bindStepperNodes();
    Controls stepperControls() const {
        return {btnJian_, btnJia_, btn10_, btnZuida_, labShuliang_, CountLabel::OverUpper};
    }

    engine::Button* btnJian_ = nullptr;
    engine::Button* btnJia_ = nullptr;
    engine::Button* btn10_ = nullptr;
    engine::Button* btnZuida_ = nullptr;
    engine::Button* btnOk_ = nullptr;
    engine::Text* labShuliang_ = nullptr;
    engine::Text* labName_ = nullptr;
    engine::Text* labHas_ = nullptr;
    engine::Node* nodeIcon_ = nullptr;

    Value itemId_;
    Value itemRow_;

private:
    void redraw();

    Limits limits_;
    Controls controls_;
    int64_t count_ = 0;
};

// The item's icon, name in its quality colour and owned line, into a dialog's nodes.
void fillItemHeader(const Value& itemId, double owned, engine::Node* iconHolder, engine::Text* name,
                    engine::Text* has);

}  // namespace bag
