#pragma once
// WorldBossView ("city.world_boss.world_boss", layout "ui_world_boss"): the world boss lobby.
// Stacked by the kit's feature entry with the data of "worldBoss/get". It shows the boss's head
// and HP, the player's own avatar, the crowd, and by phase the fight controls with the rankings
// (battle state) or the countdown with the podium (wait state); the states live in
// world_boss_states.h.
//
// Model:
// - data_ is the last "worldBoss/get" data, updated by pushes; a refresh replaces it. One
//   refresh runs at a time (request_).
// - The lobby owns the crowd, the own avatar and both states; the own and podium avatars name
//   the lobby (or its wait state) as owner and are detached before the lobby goes.
// - The state follows the world boss event (serverExInfo record 11, entry 1, else the copy the
//   last status push left in the data).

#include <cstdint>
#include <optional>
#include <string>

#include "base/ref.h"
#include "base/value.h"
#include "mvc/view_base.h"
#include "utils/state_machine.h"
#include "views/city/world_boss/world_boss_crowd.h"
#include "views/city/world_boss/world_boss_npc.h"

namespace engine {
class Button;
class ImageView;
class LoadingBar;
class Node;
class Text;
class Widget;
}  // namespace engine

class WorldBossView final : public ViewBase, public WorldBossCrowdHost, public WorldBossNPCOwner {
public:
    static constexpr ResourceFile<WorldBossView> RESOURCE_FILENAME{"ui_world_boss"};
    static constexpr std::string_view kViewName = "city.world_boss.world_boss";
    static constexpr std::string_view kWaitBg = "shijieboss_yq/hezhanmoshen_zhunbei.astc";
    static constexpr std::string_view kBattleBg = "shijieboss_yq/hezhanmoshen_kaizhan.astc";
    static constexpr double kDetailWrap = 860;
    static constexpr double kSlideSeconds = 0.3;
    static constexpr double kHeadScale = 0.75;
    static constexpr int64_t kGold = 10002;
    static constexpr double kEntranceSeconds = 1.5;

    WorldBossView();
    ~WorldBossView() override;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onViewCleanup() override;
    void onClose() override;
    // The entrance: the first seconds of the crowd and a ranking refresh under way.
    bool isOpening() const override;

    // Controls.
    void goToFight();
    void tapRevive();
    void tapBonus();
    void tapRankSlide();
    void tapArrange();

    // What the states call.
    void refreshMyState();
    void refreshBossHP();
    // One "worldBoss/get" at a time; done runs after the data was replaced.
    void refreshViewData(std::function<void()> done);
    void resetBoss();
    void setWeatherEffect();
    void hideWeatherEffect();
    Value getCurrWorldBossStatus() const;
    std::optional<int64_t> getCurrBossId() const;
    // (n x guildAdd, n) for the guild fighters of the player's guild.
    std::pair<double, int64_t> getGuildAddAndLen() const;
    void checkCurrStateAccData();
    // Battle or wait by the event's status; nothing (after a check) otherwise.
    std::optional<int64_t> getCurrStateCodeAccData();
    void refreshGRAddition();
    void onStatusPush(const Value& data);
    void onRoomPush(const Value& data);
    // The tick, once a second.
    void updatePerSecond();
    void updateMyBackTime();

    // WorldBossCrowdHost.
    engine::Node* avatarLayer() override;
    Value roomData() override { return data_; }
    Value lobbyStateCode() override { return fsm.getCurrStateCode(); }
    WorldBossCrowdState* crowdState() override;
    void startTask(AsyncLoad::Body body, AsyncLoad::DoneFn done, int budget,
                   int stepsPerFrame) override;
    engine::Node* comeGoPanel() override;
    engine::Node* comeGoTemplate() override;
    Value ownPlayerId() override;

    // WorldBossNPCOwner (the own avatar).
    Value lobbyStateCode() const override { return fsm.getCurrStateCode(); }
    void addChangeZOrderNPC(WorldBossNPC*) override {}
    void removeChangeZOrderNPC(WorldBossNPC*) override {}
    void removeNPC(WorldBossNPC* npc) override;

    const Value& data() const { return data_; }
    Value& data() { return data_; }
    WorldBossCrowd& crowd() { return *crowd_; }
    WorldBossNPC* nodeMy() const { return nodeMy_.get(); }
    bool requesting() const { return request_; }
    bool fightLocked() const { return fightLocked_; }
    double subTime() const { return subTime_; }
    double backCost() const { return backCost_; }
    std::optional<int64_t> builtWeather() const { return builtWeather_; }
    // The layout part by path.
    engine::Node* part(std::string_view path) const { return getResourceNode(path); }

    StateMachine fsm;
    WeakRef<ViewBase> hangUpView;
    WeakRef<ViewBase> selectHerosView;
    Ref<State> waitState;
    Ref<State> battleState;

private:
    double boughtBonuses() const;
    void openSelection();
    void launchFight();
    engine::Task buildWeather(Value row, std::string mapName);

    engine::Button* btnEnd_ = nullptr;
    engine::Button* btnFight_ = nullptr;
    engine::Widget* panelBack_ = nullptr;
    engine::Node* backCost_Node_ = nullptr;
    engine::Text* labBackTime_ = nullptr;
    engine::Widget* imgHangUp_ = nullptr;
    engine::Widget* imgHangUpBg_ = nullptr;
    engine::Widget* panelGr_ = nullptr;
    engine::Node* grCost_ = nullptr;
    engine::Text* labAddition_ = nullptr;
    engine::Button* btnGj_ = nullptr;
    engine::Button* btnArrange_ = nullptr;
    engine::Button* btnRank_ = nullptr;
    engine::Widget* imgArrow_ = nullptr;
    engine::Widget* panelFightRank_ = nullptr;
    engine::Widget* rankBg_ = nullptr;
    engine::Button* btnRule_ = nullptr;
    engine::Button* btnAward_ = nullptr;
    engine::Node* panelSpine_ = nullptr;
    engine::Node* nodeHead_ = nullptr;
    engine::LoadingBar* barHp_ = nullptr;
    engine::Text* labPercent_ = nullptr;
    engine::Widget* panelBg_ = nullptr;
    engine::Node* panelBgLayers_[3] = {nullptr, nullptr, nullptr};
    engine::Widget* panelWeather_ = nullptr;
    engine::ImageView* imgWeather_ = nullptr;
    engine::Text* labDetail_ = nullptr;
    engine::Widget* panelCantTouch_ = nullptr;
    engine::Node* panelMsg_ = nullptr;
    engine::Node* templateHead_ = nullptr;
    engine::Node* nodeTest_ = nullptr;

    Value data_;
    double subTime_ = 0;
    double backCost_ = 20;
    double attackAdd_ = 5;
    double guildAdd_ = 1;
    Value dWorldBoss_;
    std::unique_ptr<WorldBossCrowd> crowd_;
    Ref<WorldBossNPC> nodeMy_;
    bool request_ = false;
    bool beginCountDown_ = false;
    bool fightLocked_ = false;
    bool rankOut_ = false;
    std::optional<int64_t> builtWeather_;
    bool weatherBuiltOnce_ = false;
    bool opening_ = false;
};
