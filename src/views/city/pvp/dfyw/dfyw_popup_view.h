#pragma once
// DFYWPopUpView ("city.pvp.dfyw.dfyw_popup", layout "ui_pvp_dfpvp_xuanchuan"): the peak arena
// season's announcement with a go button into the peak arena. Stacked by the start-up popup
// chain (argument true) and by the city's peak arena icon (no argument).
//
// Opened by the chain it ends with exactly one chain message: "msgOnNextPopUp" when closed,
// "msgOnClosePopUp" with the entry as continuation when the go button passed its locks (the
// arena hub and the peak arena features). A go stopped by a lock shows the lock's tip and leaves
// the announcement open. Only its buttons take taps.

#include <cstdint>
#include <string_view>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
}

class DFYWPopUpView final : public ViewBase {
public:
    static constexpr ResourceFile<DFYWPopUpView> RESOURCE_FILENAME{"ui_pvp_dfpvp_xuanchuan"};
    static constexpr std::string_view kViewName = "city.pvp.dfyw.dfyw_popup";
    static constexpr int64_t kArenaHub = 41;
    static constexpr int64_t kPeakArena = 44;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    void tapClose();
    void tapGo();
    bool isPopUp() const { return isPopUP_; }

private:
    enum class Go { No, Yes };
    void closeWith(Go go);

    engine::Button* btnClose_ = nullptr;
    engine::Button* btnGo_ = nullptr;
    bool isPopUP_ = false;
    bool closed_ = false;
};
