#pragma once
// The tiered first-recharge screens of activities 151 and 306, opened with (activity id, -,
// isPopUP). Rows are grouped into tiers by field 1 (10 is the maximum-award row); a tier is
// reached once `totalRecharge` reaches its threshold, and its day k opens k - 1 days after the
// tier's activation date. One tab per shown tier:
// - Activity151 ("activity.activity151"): one claim button per day row, and a chest tab for the
//   maximum-award row, claimed when its opening animation reaches "open";
// - Activity306 ("activity.activity306"): one claim button per tier that claims its first open
//   day, a reward panel for tiers of 1 or 3 rows, the showcase animation and the featured hero.
// Both refresh on "push_functionType_13" (and "currencyRefresh" on the desktop build).

#include <cstdint>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"
#include "views/activity/offer_rules.h"

namespace engine {
class Button;
class ListView;
class Node;
class SkeletonAnimation;
class Widget;
}  // namespace engine

class TierScreen : public ViewBase {
public:
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onClose() override;

    const offers::Tiers& tiers() const { return tiers_; }
    const std::vector<engine::Button*>& tabs() const { return tabs_; }
    // The chosen tab, from 1; 0 when there is none.
    size_t chosenTab() const { return chosen_; }
    void chooseTab(size_t position);

protected:
    void openCommon(Args args, engine::Button& close, engine::ListView& tabs,
                    engine::Button& tabTemplate);
    void derive();
    void buildTabs(bool chestTab);
    void claim(int64_t index, std::function<void(const Value&)> done);
    void refreshTab();
    void listenForRefresh();
    virtual void showTab(size_t position) = 0;
    virtual void onRefresh() = 0;
    virtual std::vector<std::string_view> tabLabels() const { return {"lab_name"}; }
    virtual void beforeClose() {}
    // The top tip in `node_tip`: the shortfall when short, else the reached text.
    void showTip(engine::Node& holder, double difference, std::string_view reachedKey,
                 int64_t reachedColour);
    // The tier of a tab; nothing for the chest tab.
    std::optional<int64_t> tierOfTab(size_t position) const;

    Value activityId_;
    bool isPopUP_ = false;
    bool closed_ = false;
    Value progress_;
    offers::Tiers tiers_;
    size_t chosen_ = 0;
    std::vector<engine::Button*> tabs_;
    engine::ListView* liTag_ = nullptr;
    engine::Button* btnTemplate_ = nullptr;
};

class Activity151 final : public TierScreen {
public:
    static constexpr ResourceFile<Activity151> RESOURCE_FILENAME{"ui_activity_dl_151"};
    static constexpr std::string_view kViewName = "activity.activity151";

    void bindNodes() override;
    void onCreate(Args args) override;
    void tapChest();
    engine::SkeletonAnimation* chest() const { return chest_; }

protected:
    void showTab(size_t position) override;
    void onRefresh() override;
    void beforeClose() override;

private:
    void buildChest();
    void refreshChest();

    bool opening_ = false;
    engine::SkeletonAnimation* chest_ = nullptr;
    engine::Node* light_ = nullptr;
    engine::Button* btnClose_ = nullptr;
    engine::Widget* panelReward_ = nullptr;
    engine::Widget* panelMax_ = nullptr;
    engine::ListView* liAwards_ = nullptr;
    engine::Widget* templateReward_ = nullptr;
    engine::Node* nodeTip_ = nullptr;
    engine::Node* nodeBoxSpine_ = nullptr;
    engine::Node* maxReceived_ = nullptr;
    engine::Button* panelGo_ = nullptr;
};

class Activity306 final : public TierScreen {
public:
    static constexpr ResourceFile<Activity306> RESOURCE_FILENAME{"ui_activity_dl_306"};
    static constexpr std::string_view kViewName = "activity.activity306";

    void bindNodes() override;
    void onCreate(Args args) override;
    void touchHero();
    // The showcase id now shown in `node_big`; nil when none.
    const Value& shownShowcase() const { return showcase_; }

protected:
    void showTab(size_t position) override;
    void onRefresh() override { refreshTab(); }
    std::vector<std::string_view> tabLabels() const override {
        return {"lab_name", "sm_first_charge"};
    }

private:
    void showPanel1(const offers::TierRow& row);
    void showPanel3(const std::vector<offers::TierRow>& rows);
    void showShowcase(const Value& id);

    Value showcase_;
    engine::Button* btnClose_ = nullptr;
    engine::Button* btnGet_ = nullptr;
    engine::Button* btnGo_ = nullptr;
    engine::Widget* panel1_ = nullptr;
    engine::Widget* panel3_ = nullptr;
    engine::Node* nodeTip_ = nullptr;
    engine::Node* nodeBig_ = nullptr;
    engine::Node* lightBg_ = nullptr;
    engine::Widget* touch_ = nullptr;
};
