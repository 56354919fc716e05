#pragma once
// PVPFYYWView ("city.pvp.pvp_fyyw", layout "ui_pvp_fyyw"): the weather arena, stacked by the
// kit's feature entry with the data of "pvpWeather/clientGetEnemyList" (`weatherEnemyList`).
// The screen shows the event's weather and allowed combos, the score board with the player's
// line and bracket rewards, the day's free challenges or the tokens, up to four opponents to
// challenge, the defence team, the time left and the battle map of the weather as background.
//
// The weather, combos and reward rows come only with a reply that carries the configuration and
// stay otherwise. The map is the screen's cooperative task, one part a step, two steps a frame;
// the static background hides once every part stands. Requests are owned by the screen. After
// a battle the stack is rebuilt (onCreate again with the old data) and onRebuild fetches the
// list anew; fight taps are ignored until its reply, and for good when it fails.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/value.h"
#include "engine/task.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ImageView;
class ListView;
class Node;
class Text;
class Widget;
}  // namespace engine

class PVPFYYWView final : public ViewBase {
public:
    static constexpr ResourceFile<PVPFYYWView> RESOURCE_FILENAME{"ui_pvp_fyyw"};
    static constexpr std::string_view kViewName = "city.pvp.pvp_fyyw";
    static constexpr int64_t Fight = 10061;
    static constexpr int64_t Buy = 10062;
    static constexpr int64_t TokenId = 981;
    static constexpr int64_t TokenPriceId = 8;
    static constexpr size_t MaxEnemy = 4;
    static constexpr double DetailWidth = 880;
    static constexpr double kDetailWrap = 860;
    static constexpr double kRewardScale = 0.5;
    static constexpr double kRewardGap = 5;
    static constexpr double kFigureScale = 1.2;
    static constexpr double kHeadScale = 0.93;
    static constexpr double kHeadGap = 22;
    static constexpr double kTokenIconScale = 0.5;
    static constexpr int64_t kHelpStart = 2900;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onRebuild() override;

    // The buttons' taps; slot counts from 1.
    void tapFight(size_t slot);
    void onAddTimes();
    void tapNewOpponents();
    void tapChangeTeam();
    void tapRecord();
    void tapRule();
    void showTeam(size_t slot);
    void showActivityTime();

    const Value& data() const { return data_; }
    int64_t weather() const { return weather_; }
    const std::vector<int64_t>& allowedCombos() const { return limitCombo_; }
    const std::vector<Value>& rewardTsv() const { return rewardTsv_; }
    int64_t myRank() const { return myRank_; }
    int64_t instanceId() const { return instanceId_; }
    bool cantFight() const { return cantFight_; }
    const std::vector<Value>& enemies() const { return enemyData_; }

private:
    struct Slot {
        engine::Widget* node = nullptr;
        engine::Text* name = nullptr;
        engine::Text* score = nullptr;
        engine::Text* power = nullptr;
        engine::Node* figure = nullptr;
        engine::Widget* showTeam = nullptr;
        engine::Node* memo = nullptr;
        engine::Text* memoText = nullptr;
        engine::Button* fight = nullptr;
    };
    void resetData(const Value& reply);
    void build();
    void showWeather();
    void refreshLeft();
    void refreshFightTimes();
    void refreshEnemy();
    void refreshMy();
    void updateRedDot();
    void createMapBg();
    engine::Task buildMap(Value row, std::string mapName);
    void showLayout();
    void buyToken();
    Value opponentAt(size_t slot) const;
    Value limitComboValue() const;

    engine::Button* btnEnd_ = nullptr;
    engine::Widget* panelBg_ = nullptr;
    engine::Node* panelBgLayers_[3] = {nullptr, nullptr, nullptr};
    engine::Widget* imgBg_ = nullptr;
    engine::Text* labDetail_ = nullptr;
    engine::Node* nodeCombo_ = nullptr;
    engine::ImageView* imgWeather_ = nullptr;
    engine::Node* nodeShow_ = nullptr;
    engine::Node* nodeRankReward_ = nullptr;
    engine::ListView* liRank_ = nullptr;
    engine::Widget* templateRank_ = nullptr;
    engine::Text* labMyRank_ = nullptr;
    engine::Text* labMyName_ = nullptr;
    engine::Text* labMyScore_ = nullptr;
    engine::Widget* panelChallenges_ = nullptr;
    engine::Text* labChallenges_ = nullptr;
    engine::Node* nodeNoTimes_ = nullptr;
    engine::Text* labTokenName_ = nullptr;
    engine::Node* nodeTokenIcon_ = nullptr;
    engine::Text* labTokenNum_ = nullptr;
    engine::Button* btnAddNum_ = nullptr;
    engine::Button* btnHyp_ = nullptr;
    engine::Button* btnChange_ = nullptr;
    engine::Button* btnRecord_ = nullptr;
    engine::Button* btnRank_ = nullptr;
    engine::Button* btnRule_ = nullptr;
    engine::Node* nodeMyTeam_ = nullptr;
    engine::Text* labMyPower_ = nullptr;
    engine::Widget* panelShowTeam_ = nullptr;
    engine::Text* labRemainTime_ = nullptr;
    std::array<Slot, MaxEnemy> slots_{};

    Value data_;
    Value pvpWeatherBegin_;
    std::vector<Value> rewardTsv_;
    int64_t weather_ = 0;
    std::vector<int64_t> limitCombo_;
    Value rankData_ = makeTable();
    Value myRankData_ = makeTable();
    std::vector<Value> enemyData_;
    int64_t myRank_ = 0;
    int64_t instanceId_ = 0;
    double freeTimes_ = 0;
    double tokenCount_ = 0;
    bool cantFight_ = false;
    bool cantFightLogged_ = false;
    bool buyPending_ = false;
    bool refreshPending_ = false;
};
