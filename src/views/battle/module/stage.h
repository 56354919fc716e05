#pragma once
// Stage: the sub-module "stage" of the battle view. It draws a map from its row of the design
// table `map_info` into four nodes, one in each map layer of the view (far, middle, close,
// front), and moves the map layers and the battle world to the next battle area, the far and
// middle layers by their parallax share.
//
// The map's parts are placed by map_placement (map_placement.h): ground and decoration of the
// close and front layers on their nodes, the middle and far ones on theirs. A map without a row
// is drawn from the fallback row (a single close ground "caodi2.astc").

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/node.h"
#include "views/battle/module/battle_module.h"

namespace battleview {

class BattleView;

enum class StageLayer { Far, Mid, Close, Front };
enum class StageEase { Linear, SineOut };
enum class StageMove { Animated, Instant };

class Stage final : public BattleModule {
public:
    static constexpr std::string_view kFallbackGround = "caodi2.astc";
    static constexpr std::string_view kMissingResPath = "res/map/caodi2.astc";  // no res
    static constexpr double kDesignWidth = 1920;
    // The action tag of the layers' moves: a new move stops only the move before it.
    static constexpr int kMoveTag = 0x5354;

    // The view's map layers must exist.
    explicit Stage(BattleView& view);

    // Builds the map into the four nodes, over what they hold.
    void onAddGroundByCfg(std::string_view mapName);
    // Removes everything the four nodes hold.
    void resetStage();
    // Moves the far layer by dx / 1920 x longMove, the middle one by dx / 1920 x midMove (each dx
    // when the map's row has none), the close and front layers and the battle world by dx.
    // Instant: at once, dy ignored; else by (distance, dy) over the seconds, from where each
    // layer is.
    void onStageMove2NextArea(double seconds = 1, double dx = 0, double dy = 0,
                              StageEase ease = StageEase::Linear,
                              StageMove move = StageMove::Animated);

    const std::string& curMapName() const { return curMapName_; }
    double mapWidth() const { return mapWidth_; }
    engine::Node& node(StageLayer layer) const;

    // The path of a ground element's res on a map: the map's own folder first, when the picture
    // is there. Nothing for a res refused as a path.
    static std::optional<std::string> groundPath(std::string_view mapName, const Value& res);
    // The path of a decoration's res: a particle system, or a skeleton file under res/spine/.
    static std::optional<std::string> decorationPath(const Value& res);

private:
    // The node of a row's part: close and closePendant the close layer, mid and midPendant the
    // middle, long and longPendant the far, frontPendant the front.
    engine::Node& layerNode(std::string_view field) const;
    double parallax(std::string_view field, double dx) const;

    BattleView& view_;
    Ref<engine::Node> far_;
    Ref<engine::Node> mid_;
    Ref<engine::Node> close_;
    Ref<engine::Node> front_;
    std::string curMapName_;
    double mapWidth_ = kDesignWidth;
    Value row_ = makeTable();
};

}  // namespace battleview
