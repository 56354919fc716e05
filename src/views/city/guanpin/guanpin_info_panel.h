#pragma once
// GPInfoPanel ("city.guanpin.guanpin_info", layout "ui_guanpin_xinxi"): one level of the official
// rank ladder, stacked by the ladder after "official/getList" with the ladder, the level shown,
// the held level, the players offered at that level and the top official's protection end. It
// shows what the level takes and gives, its seats and holders, a batch of players to challenge,
// and the promotion to it.
//
// Order: onCreate draws the upper, left, right and promotion parts, then the protection countdown
// runs now and once a second. A challenge or promotion asks the ladder for the challenges left
// and its purchase box; the hero selection then takes over and its `func2` closes the panel when
// the battle launches. The ladder is held weakly: the panel does nothing with it once it is gone.
// Requests are owned by the panel, so a late reply does nothing; the promotion box is a child of
// the panel and goes with it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ImageView;
class ListView;
class Node;
class Text;
class Widget;
}  // namespace engine

class GuanPinView;

class GPInfoPanel final : public ViewBase {
public:
    static constexpr ResourceFile<GPInfoPanel> RESOURCE_FILENAME{"ui_guanpin_xinxi"};
    static constexpr std::string_view kViewName = "city.guanpin.guanpin_info";
    static constexpr double kRewardScale = 0.6;
    static constexpr double kRewardGap = 10;
    static constexpr double kHeadScale = 1.2;
    static constexpr size_t kCentredBelow = 4;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    void setUpUI();
    void setLeftUI();
    void setRightUI();
    void setDownUI();
    void onDetail();
    void onChangeList();
    void onPromote();
    void onPromoteYes();
    void buyChallTimeCallBack();
    void onChallenge(const Value& entry);
    void maxLvProtectCountDown();
    void tapTest();

    int64_t shownLevel() const { return level_; }
    const Value& players() const { return list_; }
    // The promotion box while it is open; null otherwise.
    ViewBase* promotionBox() const { return promoteBox_.get(); }

private:
    GuanPinView* ladder() const;
    // Runs `then` with a challenge left, after the ladder's purchase box when none is.
    void withChallenge(std::function<void()> then);
    void launch(int64_t instanceId, Value params, std::string_view control);
    Value closeThisPanel();
    Ref<engine::Widget> makeRow(const Value& entry);

    engine::Node* nodeLimit_ = nullptr;
    engine::Text* labLimit_ = nullptr;
    engine::Button* btnDetail_ = nullptr;
    engine::Text* labProtect_ = nullptr;
    engine::ImageView* imgHead_ = nullptr;
    engine::ImageView* imgTitle_ = nullptr;
    engine::Text* labCurLevel_ = nullptr;
    engine::Text* labNeedLevel_ = nullptr;
    engine::Text* labCurRenown_ = nullptr;
    engine::Text* labNeedRenown_ = nullptr;
    engine::Node* nodeReward_ = nullptr;
    engine::ListView* listPlayers_ = nullptr;
    engine::Node* nodeNoList_ = nullptr;
    engine::Widget* rowTemplate_ = nullptr;
    engine::Button* btnChange_ = nullptr;
    engine::Button* btnPromote_ = nullptr;
    engine::Text* labDes_ = nullptr;
    engine::Node* nodeCost_ = nullptr;
    engine::Text* labCost_ = nullptr;
    engine::Text* labNoHolders_ = nullptr;
    engine::Button* btnTest_ = nullptr;

    WeakRef<ViewBase> ladder_;
    int64_t level_ = 1;
    int64_t held_ = 0;
    Value list_;
    std::optional<int64_t> protectEnd_;
    bool protectionOver_ = false;
    WeakRef<ViewBase> promoteBox_;
};
