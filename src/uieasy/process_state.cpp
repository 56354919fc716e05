/*
 * Runs the lower library's reset first, then empties the function table, installs empty hosts and
 * calls the reset functions of the UI services that keep state of their own.
 */
#include "uieasy/process_state.h"

#include "uieasy/chat_easy.h"
#include "uieasy/guanpin_easy.h"
#include "uieasy/host.h"
#include "uieasy/pub_easy.h"
#include "uieasy/recharge_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "uieasy/table.h"
#include "utils_ui/ui/process_state.h"

namespace uieasy {

void resetProcessState() {
    utils_ui::resetProcessState();
    table().clear();
    setHost({});
    setScreenHost({});
    clearVoiceRecords();
    resetDrawService();
    resetGuanpinConfig();
    resetRechargeState();
    resetGlobalChatSet();
}

}  // namespace uieasy
