#pragma once
// Stage: the sub-module "stage" of the battle view. It draws a map from its row of the design
// table `map_info` into four nodes, one in each map layer of the view (far, middle, close,
// front), and moves the map layers and the battle world to the next battle area, the far and
// middle layers by their parallax share.
//
// A row's element fields (`close`, `mid`, `long` as ground; `closePendant`, `midPendant`,
// `longPendant`, `frontPendant` as decoration) each hold a list of elements, one element record
// or a plain text (the element {res = text}). An element is drawn frontTile + 1 times side by
// side and, when the row has `tile` {step, count} and the element is not `noTile`, again at each
// of count steps to the right. A map without a row is drawn from the fallback row (a single
// close ground "caodi2.astc"). A `res` that is not a text, is absolute or holds a ".." step is
// logged and the element skipped; an element that is neither a record nor a text likewise.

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
    static constexpr std::string_view kMissingResPath = "res/map/caodi2.astc";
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
    enum class Kind { Ground, Decoration };
    void addElements(const Value& field, Kind kind, engine::Node& into, const Value& tile);
    void addElement(const Value& element, Kind kind, engine::Node& into, const Value& tile);
    void drawCopies(const std::string& path, const Value& element, engine::Node& into, double x,
                    double y);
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
