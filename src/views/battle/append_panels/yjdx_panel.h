#pragma once
// YjdxPanel: the race panel "battle.append_panels.yjdx_panel" (layout "ui_yjdx_panel"), an append
// panel the race mode asks the battle view for. It shows the count-down that opens the race,
// the time left, and a bar along which the player's head follows the foremost own unit, with
// marks where the stage's marked enemies stand.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/geometry.h"
#include "mvc/view_base.h"
#include "views/battle/module/battle_module.h"

namespace engine {
class LoadingBar;
class Node;
class Text;
}  // namespace engine

namespace yjdx {

// The course on the map: from the first start offset to the goal of the race settings.
struct Course {
    double startX = 200;
    double endX = 6000;
    // (x - startX) / run length, clamped to 0..1; a course of no length gives 0.
    double fraction(double x) const;
};
Course raceCourse();

struct Mark {
    std::string templateName;  // "img_dl" or "img_lz"
    double x = 0;
};
// The marks of a stage's round1Monsters (entries {card id, star, quality, level, kind, x, y}):
// one per entry whose hero's animation code is in the table `yjdx_mark`, at its x (1000 when
// absent or not a number). Entries that are not lists are skipped.
std::vector<Mark> marksOf(const Value& round1Monsters);

}  // namespace yjdx

class YjdxPanel final : public ViewBase, public battleview::BattleModule {
public:
    static constexpr ResourceFile<YjdxPanel> RESOURCE_FILENAME{"ui_yjdx_panel"};
    static constexpr std::string_view kViewName = "battle.append_panels.yjdx_panel";
    static constexpr double kMarkY = -20;
    static constexpr double kHeadScale = 0.3;
    static constexpr double kHeadOffsetY = -26;
    static constexpr int kTimeOutline = 3;

    std::optional<Value> notify(std::string_view method, Args args) override;

    void bindNodes() override;
    // (battle view); opened alone, (nothing, stage id) takes the marks of that stage.
    void onCreate(Args args) override;

    void onPlayStartAni();
    void setBattleTime(const Value& ms);
    void resetBarAndHeadPos(const Value& x);

    double barWidth() const { return barWidth_; }
    double startPosX() const { return startPosX_; }
    double playerPosY() const { return playerPosY_; }
    const yjdx::Course& course() const { return course_; }

private:
    void addHead();
    void addMarks(const Value& sceneId);
    void dropNumber(engine::Node& image, engine::Vec2 from, double delay);

    WeakRef<ViewBase> battleView_;
    yjdx::Course course_;
    double barWidth_ = 0;
    double startPosX_ = 0;
    double playerPosY_ = 0;

    engine::LoadingBar* bar_ = nullptr;
    engine::Node* nodeBar_ = nullptr;
    engine::Node* imgPlayer_ = nullptr;
    engine::Node* imgNpc_ = nullptr;
    engine::Node* startTip_ = nullptr;
    engine::Node* img3_ = nullptr;
    engine::Node* img2_ = nullptr;
    engine::Node* img1_ = nullptr;
    engine::Node* imgStart_ = nullptr;
    engine::Text* labTime_ = nullptr;
    // Where the count-down numbers stand in the layout; each drops from there to y 0.
    std::array<engine::Vec2, 3> numberPos_{};
};
