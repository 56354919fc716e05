#include "views/uieasy/standin.h"

#include "base/log.h"
#include "utils/message.h"

namespace uieasy {

void showPaoMaDengNotice(const Value& text) {
    message::postMessage("paomadeng_refresh", text);
}

void showTip(std::string_view text) {
    logInfo("[tip]", text);
}

}  // namespace uieasy
