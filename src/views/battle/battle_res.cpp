/*
 * Turns config values into names and paths for battle skeletons, logging and dropping those that
 * fail the checks. A unit's look pairs a folder with a file name; unitLook checks both, and
 * unitSkeletons builds the main path and two optional layer paths from them.
 */
#include "views/battle/battle_res.h"

#include "base/format.h"
#include "base/log.h"
#include "battle/battle_config.h"
#include "def/ui_def.h"
#include "engine/content_files.h"
#include "engine/skeleton_data.h"

namespace battleview {

namespace {

constexpr std::string_view kLookTag = "[BattleSprite]";

// The name becomes one part of a path, so separators are refused, and so is ".." anywhere in it,
// even in "a..b".
std::optional<std::string> plainName(const Value& name, std::string_view what) {
    if (!name.isString() || name.asString().empty()) {
        logf(LogLevel::Warn, kLookTag, "{} is no name: {}", what, name.describe());
        return std::nullopt;
    }
    const std::string_view text = name.asString();
    if (text.find('/') != std::string_view::npos || text.find('\\') != std::string_view::npos ||
        text.find("..") != std::string_view::npos) {
        logf(LogLevel::Warn, kLookTag, "{} refused as a file name: \"{}\"", what, text);
        return std::nullopt;
    }
    return std::string(text);
}

// Tries the look's own name first, then the folder's: name "a_s1" in folder "a" with "_up" looks
// for "a_s1_up", then "a_up". A skin without its own layer thus uses the one named after the
// folder.
std::optional<std::string> layer(const UnitLook& look, std::string_view suffix) {
    for (const std::string& base : {look.name, look.folder}) {
        std::string path = formatText(ui::SPINE_HERO_PATH, look.folder, base + std::string(suffix));
        if (engine::skeletonExists(path)) return path;
    }
    return std::nullopt;
}

}  // namespace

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

std::optional<UnitLook> unitLook(const Value& folder, const Value& aniName, int64_t skinId) {
    Value name = aniName;
    if (skinId != 0) {
        const Value skin = battle::config::skinRow(Value(skinId));
        // A skin replaces only the file name, never the folder. If its name fails the check below,
        // the result is nothing; aniName is not tried again.
        if (const Value own = skin.get("aniName"); !own.isNil()) name = own;
    }
    std::optional<std::string> dir = plainName(folder, "folder");
    std::optional<std::string> file = plainName(name, "aniName");
    if (!dir || !file) return std::nullopt;
    return UnitLook{std::move(*dir), std::move(*file)};
}

UnitSkeletons unitSkeletons(const UnitLook& look) {
    // The main path is returned without testing that it exists, unlike the layers.
    return {formatText(ui::SPINE_HERO_PATH, look.folder, look.name), layer(look, "_up"),
            layer(look, "_below")};
}

}  // namespace battleview
