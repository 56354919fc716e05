#pragma once
// PVPChangeMemoPanel ("city.pvp.pvp_change_memo", layout "ui_pvp_change_memo"): the popup in
// which the player writes a declaration of one kind (game::MEMO_TYPE: 1 ranked arena, 2 weather
// arena, 3 power ranking), stacked with the kind and an optional callback. The field starts with
// the stored text of the kind (record 16) in display form and stops at MaxLen characters; the
// count beside it follows every change. Confirm refuses a blank text, masks forbidden words,
// sends the masked text in wire form ("memo/setMemo", owned by the panel, once while pending)
// and on success hands the masked text in display form to the callback and closes; an error
// leaves the editor open. A kind that is missing or not 1 to 3 closes the panel a frame later.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class Text;
class TextField;
class Widget;
}  // namespace engine

class PVPChangeMemoPanel final : public ViewBase {
public:
    static constexpr ResourceFile<PVPChangeMemoPanel> RESOURCE_FILENAME{"ui_pvp_change_memo"};
    static constexpr std::string_view kViewName = "city.pvp.pvp_change_memo";
    static constexpr int MaxLen = 15;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    // Redraws the count.
    void setMemoLenNum();
    void tapConfirm();

private:
    engine::Widget* panelBox_ = nullptr;
    engine::TextField* input_ = nullptr;
    engine::Text* labCurLen_ = nullptr;
    engine::Button* btnCancel_ = nullptr;
    engine::Button* btnConfirm_ = nullptr;

    int64_t memoType_ = 0;
    Value callback_;
    bool pending_ = false;
};
