#pragma once
// WDSYFightPanel ("city.liliansuo.liliansuo_wdsy_fight"): the preview of one tower floor, opened
// by the floor screen's guard with (instance id, floor, floor row, tower). It shows the floor,
// its enemy heads, its win rewards, how many entered the tower and passed the floor
// ("tower/getEnterPassInfo"), its immunity and its hero-type limit; the fire button hands the
// floor to the hero selection, whose launch closes this popup through func2.

#include <cstdint>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ListView;
class Text;
}  // namespace engine

namespace liliansuo {

// A floor's `heroType` as a list: 0 (or anything that is no list) becomes {0}.
Value heroTypeList(const Value& heroType);

}  // namespace liliansuo

class WDSYFightPanel final : public ViewBase {
public:
    static constexpr ResourceFile<WDSYFightPanel> RESOURCE_FILENAME{"ui_liliansuo_shenyuan_fight"};
    static constexpr std::string_view kViewName = "city.liliansuo.liliansuo_wdsy_fight";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    void tapFire();
    // The pass line from a "tower/getEnterPassInfo" reply's data.
    void showPassInfo(const Value& data);

private:
    void drawEnemies();
    void drawRewards();
    void drawLines();

    engine::Text* labFloor_ = nullptr;
    engine::Node* nodeHeroes_ = nullptr;
    engine::ListView* listItems_ = nullptr;
    engine::Node* nodePass_ = nullptr;
    engine::Node* nodeBuff_ = nullptr;
    engine::Text* labBuff_ = nullptr;
    engine::Node* nodeCombo_ = nullptr;
    engine::Text* labCombo_ = nullptr;
    engine::Button* btnFire_ = nullptr;
    engine::Button* btnFastFight_ = nullptr;

    Value instanceId_;
    int64_t floor_ = 0;
    Value row_;
    int64_t tower_ = 1;
};
