#pragma once
// TrickUpPanel ("city.trick.trick_update"): the popup after a star-up: the trick with its name and
// new stars and the effect of its new star, over a blurred capture of the detail. A tap outside
// closes it once the entrance ended or once 2 s of the server clock passed since it opened; an
// earlier tap does nothing.

#include <string_view>

#include "views/city/trick/trick_result_popup.h"

class TrickUpPanel final : public TrickResultPopup {
public:
    static constexpr ResourceFile<TrickUpPanel> RESOURCE_FILENAME{"ui_trick_update"};
    static constexpr std::string_view kViewName = "city.trick.trick_update";
    static constexpr double kGuardSeconds = 2;

protected:
    int64_t defaultStar() const override { return 1; }
    void fillContents() override;
    void showContents(bool shown) override;
    bool tapCloses() const override;
    void onOpened(Args args) override;

private:
    double openedAt_ = 0;
};
