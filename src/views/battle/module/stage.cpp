#include "views/battle/module/stage.h"

#include "base/format.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/content_files.h"
#include "engine/particle_system.h"
#include "settings/build_settings.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/ui/node_func.h"
#include "utils_ui/ui/spinetool.h"
#include "utils_ui/ui/spritetool.h"
#include "views/battle/battle_res.h"
#include "views/battle/view.h"

namespace battleview {

namespace {

constexpr std::string_view kTag = "[Stage]";

std::optional<std::string> checkedRes(const Value& res) {
    return confinedRes(res, kTag, "element");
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

}  // namespace

Stage::Stage(BattleView& view)
    : view_(view),
      far_(engine::Node::create()),
      mid_(engine::Node::create()),
      close_(engine::Node::create()),
      front_(engine::Node::create()) {
    view.stageLongLayer().addChild(far_);
    view.stageMidLayer().addChild(mid_);
    view.stageLayer().addChild(close_);
    view.frontStageLayer().addChild(front_);
}

engine::Node& Stage::node(StageLayer layer) const {
    switch (layer) {
        case StageLayer::Far:
            return *far_;
        case StageLayer::Mid:
            return *mid_;
        case StageLayer::Close:
            return *close_;
        case StageLayer::Front:
            break;
    }
    return *front_;
}

std::optional<std::string> Stage::groundPath(std::string_view mapName, const Value& res) {
    std::optional<std::string> name = checkedRes(res);
    if (!name) return std::nullopt;
    const std::string_view pattern = hasDot(*name) ? ui::MAP_PATH0 : ui::MAP_PATH;
    const std::string own = formatText(pattern, std::string(mapName) + "/" + *name);
    if (!mapName.empty() && engine::content::isConfined(own) && isImageExist(own)) return own;
    return formatText(pattern, *name);
}

std::optional<std::string> Stage::decorationPath(const Value& res) {
    std::optional<std::string> name = checkedRes(res);
    if (!name) return std::nullopt;
    if (!hasDot(*name)) return formatText(ui::PARTICLE_PATH, *name);
    if (!isSkeletonFile(*name)) return formatText(ui::PARTICLE_PATH0, *name);
    return formatText(ui::SPINE_PATH0, *name);
}

void Stage::onAddGroundByCfg(std::string_view mapName) {
    Value row = tsv::dataRow("map_info", Value(mapName));
    if (!row.isTable()) {
        logf(LogLevel::Warn, "", "[warning] map_info has not mapName:{}", mapName);
        row = makeMap({{"close", makeMap({{"res", Value(kFallbackGround)}})}});
    }
    row_ = row;
    curMapName_ = std::string(mapName);
    mapWidth_ = numberOr(row.get("mapWidth"), kDesignWidth);
    const Value tile = row.get("tile");
    addElements(row.get("close"), Kind::Ground, *close_, tile);
    addElements(row.get("mid"), Kind::Ground, *mid_, tile);
    addElements(row.get("long"), Kind::Ground, *far_, tile);
    addElements(row.get("closePendant"), Kind::Decoration, *close_, tile);
    addElements(row.get("midPendant"), Kind::Decoration, *mid_, tile);
    addElements(row.get("longPendant"), Kind::Decoration, *far_, tile);
    addElements(row.get("frontPendant"), Kind::Decoration, *front_, tile);
}

void Stage::addElements(const Value& field, Kind kind, engine::Node& into, const Value& tile) {
    if (field.isNil()) return;
    // A list of elements, or one element (a record or a plain text).
    const bool isList = field.isTable() && field.asTable().length() > 0;
    if (!isList) {
        addElement(field, kind, into, tile);
        return;
    }
    for (size_t i = 1; i <= field.asTable().length(); ++i)
        addElement(field.get(static_cast<int64_t>(i)), kind, into, tile);
}

void Stage::addElement(const Value& element, Kind kind, engine::Node& into, const Value& tile) {
    Value e = element;
    if (e.isString()) e = makeMap({{"res", element}});
    if (!e.isTable()) {
        logf(LogLevel::Warn, kTag, "map {}: element skipped, no record: {}", curMapName_,
             element.describe());
        return;
    }
    const Value res = e.get("res");
    std::optional<std::string> path;
    if (res.isNil()) {
        path = std::string(kMissingResPath);
    } else {
        path = kind == Kind::Ground ? groundPath(curMapName_, res) : decorationPath(res);
    }
    if (!path) return;
    const double x = numberOr(e.get("x"), 0);
    const double y = numberOr(e.get("y"), 0);
    drawCopies(*path, e, into, x, y);
    if (!tile.isTable() || e.get("noTile").truthy()) return;
    const double step = numberOr(tile.get(1), 0);
    const Value count = tile.get(2);
    const int64_t n = count.isNumber() ? count.toInt(1) : 1;
    for (int64_t i = 1; i <= n; ++i)
        drawCopies(*path, e, into, x + static_cast<double>(i) * step, y);
}

void Stage::drawCopies(const std::string& path, const Value& element, engine::Node& into, double x,
                       double y) {
    const double scale = numberOr(element.get("s"), 1);
    const int z = static_cast<int>(numberOr(element.get("z"), 0));
    const int64_t extra =
        element.get("frontTile").isNumber() ? element.get("frontTile").toInt(0) : 0;
    const bool mirrored = element.get("f").truthy();
    for (int64_t k = 1; k <= extra + 1; ++k) {
        // The preload's node of the path when it made one.
        Ref<engine::Node> copy = gCache.getBattleSprite(path);
        if (!copy) copy = spritetool::create(path);
        if (!copy) continue;
        copy->setAnchorPoint({0, 0});
        copy->setScale(scale);
        into.addChild(copy, z);
        const double w = copy->getBoundingBox().size.width;
        double at = x + static_cast<double>(k - 1) * w;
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
            spinetool::play(
                copy.get(), action.isString() ? action.asString() : "play",
                loop.isBool() && !loop.asBool() ? spinetool::Loop::No : spinetool::Loop::Yes);
        }
        if (developerAids()) {
            const engine::Size size = copy->getContentSize();
            logf(LogLevel::Debug, kTag, "{}: {} x {}, {} KB", path, size.width, size.height,
                 size.width * size.height * 4 / 1024);
        }
    }
}

void Stage::resetStage() {
    for (engine::Node* n : {far_.get(), mid_.get(), close_.get(), front_.get()})
        n->removeAllChildren();
}

double Stage::parallax(std::string_view field, double dx) const {
    const Value share = row_.get(Value(field));
    return share.isNumber() ? dx / kDesignWidth * share.asNumber() : dx;
}

void Stage::onStageMove2NextArea(double seconds, double dx, double dy, StageEase ease,
                                 StageMove move) {
    struct Part {
        engine::Node* layer;
        double dx;
    };
    const Part parts[] = {
        {&view_.stageLongLayer(), parallax("longMove", dx)},
        {&view_.stageMidLayer(), parallax("midMove", dx)},
        {&view_.stageLayer(), dx},
        {&view_.frontStageLayer(), dx},
        {&view_.gameNode(), dx},
    };
    for (const Part& p : parts) {
        if (move == StageMove::Instant) {
            p.layer->setPositionX(p.layer->getPositionX() + p.dx);
            continue;
        }
        p.layer->stopActionsByTag(kMoveTag);
        Ref<engine::ActionInterval> by = engine::actions::moveBy(seconds, {p.dx, dy});
        if (ease == StageEase::SineOut)
            by = engine::actions::ease(by, engine::Easing::of(engine::EasingKind::SineOut));
        by->setTag(kMoveTag);
        p.layer->runAction(by);
    }
}

}  // namespace battleview
