/*
 * Clears the shared UI state, then the kit's function table, both installed hosts (emptied, not
 * removed) and the voice records.
 */
#include "views/uieasy/process_state.h"

#include "utils/ui/process_state.h"
#include "views/uieasy/host.h"
#include "views/uieasy/screen_host.h"
#include "views/uieasy/sound_easy.h"
#include "views/uieasy/table.h"

namespace uieasy {

void resetProcessState() {
    utils_ui::resetProcessState();
    table().clear();
    setHost({});
    setScreenHost({});
    clearVoiceRecords();
}

}  // namespace uieasy
