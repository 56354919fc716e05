#include "views/battle/battle_res.h"

#include "base/log.h"
#include "engine/content_files.h"

namespace battleview {

std::optional<std::string> confinedRes(const Value& res, std::string_view tag,
                                       std::string_view what) {
    if (!res.isString()) {
        logf(LogLevel::Warn, tag, "{} res is no text: {}", what, res.describe());
        return std::nullopt;
    }
    const std::string_view text = res.asString();
    if (text.empty() || !engine::content::isConfined(text)) {
        logf(LogLevel::Warn, tag, "{} res refused as a path: \"{}\"", what, text);
        return std::nullopt;
    }
    return std::string(text);
}

}  // namespace battleview
