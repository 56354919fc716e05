/*
 * Passes a picture path on only when config::serverPicture accepts it; a value that isn't text
 * skips that check and gets the logged placeholder too.
 */
#include "views/common/package_picture.h"

#include "base/format.h"
#include "base/log.h"
#include "config/server_picture.h"
#include "def/ui_def.h"

namespace views {

std::string packagePicture(const Value& path, std::string_view logTag) {
    if (path.isString()) {
        if (std::optional<std::string> inside = config::serverPicture(path.asString()))
            return *inside;
    }
    logWarn(logTag, formatText("picture outside the package: %s", path));
    return std::string(ui::TEXTURE_UNKNOWN_PATH);
}

}  // namespace views
