/*
 * Turns the parts of a map row into nodes. addPart splits a part into its elements, addElement
 * settles an element's path and tile steps, and drawCopies makes the nodes and places them side by
 * side. Both path functions run a res through the same check before choosing a pattern, and a
 * refused res draws nothing. No state is kept here between calls, so the result depends on the
 * arguments, the files present and the sprite cache.
 */
#include "views/battle/module/map_placement.h"

#include "base/format.h"
#include "base/log.h"
#include "def/ui_def.h"
#include "engine/content_files.h"
#include "engine/node.h"
#include "engine/particle_system.h"
#include "settings/build_settings.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/ui/node_func.h"
#include "utils_ui/ui/spinetool.h"
#include "utils_ui/ui/spritetool.h"
#include "views/battle/battle_res.h"

namespace map_placement {

namespace {

constexpr std::string_view kTag = "[Stage]";

std::optional<std::string> checkedRes(const Value& res) {
    return battleview::confinedRes(res, kTag, "element");
}

bool hasDot(std::string_view s) {
    return s.find('.') != std::string_view::npos;
}

bool isSkeletonFile(std::string_view s) {
    return s.find(".skel") != std::string_view::npos || s.find(".json") != std::string_view::npos;
}

double numberOr(const Value& v, double def) {
    return v.isNumber() ? v.asNumber() : def;
}

void drawCopies(const std::string& path, const Value& element, engine::Node& into, double x,
                double y) {
    const double scale = numberOr(element.get("s"), 1);
    const int z = static_cast<int>(numberOr(element.get("z"), 0));
    // The number of copies beyond the first: frontTile 2 gives three copies, a missing or
    // non-number value gives one, and -1 gives none.
    const int64_t extra =
        element.get("frontTile").isNumber() ? element.get("frontTile").toInt(0) : 0;
    const bool mirrored = element.get("f").truthy();
    for (int64_t k = 1; k <= extra + 1; ++k) {
        // The preload's node of the path when it made one.
        Ref<engine::Node> copy = gCache.getBattleSprite(path);
        if (!copy) copy = spritetool::create(path);
        // A copy that cannot be made leaves its place empty; the later ones keep theirs, since the
        // place follows from k.
        if (!copy) continue;
        copy->setAnchorPoint({0, 0});
        copy->setScale(scale);
        into.addChild(copy, z);
        // Measured after the scale is set, so a picture 100 wide at scale 0.5 steps by 50: with x
        // = 10 the third copy stands at 110.
        const double w = copy->getBoundingBox().size.width;
        double at = x + static_cast<double>(k - 1) * w;
        // The negative scale makes the picture extend to the left of its anchor at the corner.
        // Moving it right by its width puts it over the same span as an unmirrored copy.
        if (mirrored) {
            copy->setScaleX(-scale);
            at += w;
        }
        copy->setPosition(at, y);
        if (auto* particles = dynamic_cast<engine::ParticleSystem*>(copy.get()))
            particles->setPositionType(engine::ParticleSystem::PositionType::Grouped);
        if (isSpineSprite(copy.get())) {
            const Value action = element.get("action");
            const Value loop = element.get("loop");
            // Only an explicit false stops the loop; a missing value or a number such as 0 still
            // loops.
            spinetool::play(
                copy.get(), action.isString() ? action.asString() : "play",
                loop.isBool() && !loop.asBool() ? spinetool::Loop::No : spinetool::Loop::Yes);
        }
        if (developerAids()) {
            // The unscaled size at four bytes per pixel: 512 x 256 is logged as 512 KB.
            const engine::Size size = copy->getContentSize();
            logf(LogLevel::Debug, kTag, "{}: {} x {}, {} KB", path, size.width, size.height,
                 size.width * size.height * 4 / 1024);
        }
    }
}

void addElement(std::string_view mapName, const Value& element, PartKind kind, engine::Node& into,
                const Value& tile) {
    Value e = element;
    if (e.isString()) e = makeMap({{"res", element}});
    if (!e.isTable()) {
        logf(LogLevel::Warn, kTag, "map {}: element skipped, no record: {}", mapName,
             element.describe());
        return;
    }
    const Value res = e.get("res");
    std::optional<std::string> path;
    if (res.isNil()) {
        // Already a full path, so it goes through neither the check nor the patterns.
        path = std::string(kMissingResPath);
    } else {
        path = kind == PartKind::Ground ? groundPath(mapName, res) : decorationPath(res);
    }
    if (!path) return;
    const double x = numberOr(e.get("x"), 0);
    const double y = numberOr(e.get("y"), 0);
    drawCopies(*path, e, into, x, y);
    // The element has been drawn once by now, so noTile only keeps it from being repeated.
    if (!tile.isTable() || e.get("noTile").truthy()) return;
    const double step = numberOr(tile.get(1), 0);
    const Value count = tile.get(2);
    // A tile without a number as its count repeats the element once. With step 800, count 2 and x
    // = 10 the element stands at 10, 810 and 1610, each time with its full row of frontTile
    // copies.
    const int64_t n = count.isNumber() ? count.toInt(1) : 1;
    for (int64_t i = 1; i <= n; ++i)
        drawCopies(*path, e, into, x + static_cast<double>(i) * step, y);
}

}  // namespace

std::optional<std::string> groundPath(std::string_view mapName, const Value& res) {
    std::optional<std::string> name = checkedRes(res);
    if (!name) return std::nullopt;
    const std::string_view pattern = hasDot(*name) ? ui::MAP_PATH0 : ui::MAP_PATH;
    const std::string own = formatText(pattern, std::string(mapName) + "/" + *name);
    // The joined path is checked again because mapName has become part of it. On map "forest" the
    // res "tree" is looked for as "forest/tree" and falls back to "tree", whose existence is not
    // tested here.
    if (!mapName.empty() && engine::content::isConfined(own) && isImageExist(own)) return own;
    return formatText(pattern, *name);
}

std::optional<std::string> decorationPath(const Value& res) {
    std::optional<std::string> name = checkedRes(res);
    if (!name) return std::nullopt;
    // The name alone picks the pattern: "fire" and "fire.plist" are particle systems, the second
    // bringing its own extension, and "fire.skel" is a skeleton.
    if (!hasDot(*name)) return formatText(ui::PARTICLE_PATH, *name);
    if (!isSkeletonFile(*name)) return formatText(ui::PARTICLE_PATH0, *name);
    return formatText(ui::SPINE_PATH0, *name);
}

void addPart(std::string_view mapName, const Value& part, PartKind kind, engine::Node& into,
             const Value& tile) {
    if (part.isNil()) return;
    // A list of elements, or one element (a record or a plain text).
    const bool isList = part.isTable() && part.asTable().length() > 0;
    if (!isList) {
        addElement(mapName, part, kind, into, tile);
        return;
    }
    for (size_t i = 1; i <= part.asTable().length(); ++i)
        addElement(mapName, part.get(static_cast<int64_t>(i)), kind, into, tile);
}

}  // namespace map_placement
