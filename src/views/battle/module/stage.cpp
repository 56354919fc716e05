/*
 * Draws a map's configured parts into four nodes hung in the view's map layers, and shifts those
 * layers when the battle moves on. onAddGroundByCfg keeps the map's row, from which parallax later
 * reads the layer shares, so it should run before onStageMove2NextArea. Parts go into the stage's
 * own nodes while moves act on the view's layers, so clearing the map does not undo a shift.
 */
#include "views/battle/module/stage.h"

#include "base/log.h"
#include "config/tsv.h"
#include "engine/actions.h"
#include "views/battle/module/map_placement.h"
#include "views/battle/view.h"

namespace battleview {

namespace {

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
    // Front shares this return, which also gives any value outside the enum a node.
    return *front_;
}

std::optional<std::string> Stage::groundPath(std::string_view mapName, const Value& res) {
    return map_placement::groundPath(mapName, res);
}

std::optional<std::string> Stage::decorationPath(const Value& res) {
    return map_placement::decorationPath(res);
}

void Stage::onAddGroundByCfg(std::string_view mapName) {
    Value row = tsv::dataRow("map_info", Value(mapName));
    if (!row.isTable()) {
        logf(LogLevel::Warn, "", "[warning] map_info has not mapName:{}", mapName);
        // This row has no mapWidth, longMove or midMove, so the width becomes 1920 and the far and
        // middle layers move by the full dx.
        row = makeMap({{"close", makeMap({{"res", Value(kFallbackGround)}})}});
    }
    row_ = row;
    curMapName_ = std::string(mapName);
    mapWidth_ = numberOr(row.get("mapWidth"), kDesignWidth);
    const Value tile = row.get("tile");
    for (const map_placement::Part& part : map_placement::kParts)
        map_placement::addPart(curMapName_, row.get(Value(part.field)), part.kind,
                               layerNode(part.field), tile);
}

engine::Node& Stage::layerNode(std::string_view field) const {
    if (field == "close" || field == "closePendant") return *close_;
    if (field == "mid" || field == "midPendant") return *mid_;
    if (field == "long" || field == "longPendant") return *far_;
    // Any field not listed above lands in the front node.
    return *front_;
}

// The nodes stay attached, and the map name, width and row are kept until the next
// onAddGroundByCfg.
void Stage::resetStage() {
    for (engine::Node* n : {far_.get(), mid_.get(), close_.get(), front_.get()})
        n->removeAllChildren();
}

double Stage::parallax(std::string_view field, double dx) const {
    const Value share = row_.get(Value(field));
    // With a share of 400, a dx of 960 moves the layer by 960 / 1920 x 400 = 200.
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
        // Stopping by tag leaves other actions on the layer running.
        p.layer->stopActionsByTag(kMoveTag);
        Ref<engine::ActionInterval> by = engine::actions::moveBy(seconds, {p.dx, dy});
        if (ease == StageEase::SineOut)
            by = engine::actions::ease(by, engine::Easing::of(engine::EasingKind::SineOut));
        by->setTag(kMoveTag);
        p.layer->runAction(by);
    }
}

}  // namespace battleview
