#pragma once
// ChongZhuView ("city.baowu.chongzhu"): the recast workshop, two pages over one icon list.
// Recast (page 2): one free treasure is chosen and "treasure/dismantling" returns half of what
// went into it (its fragments, its strengthen and star costs; a socketed gem comes back whole),
// previewed before. Dismantle (page 1): up to six kinds of treasure fragments are selected and
// "items/dismantlingManyItems" turns every owned piece of them into iron (10009), whose coins fly
// into the top bar's fifth panel.
//
// Model: icons are made once per instance or item id and kept across redraws (their selected
// marks with them); after each recast or dismantling the icons are brought up to date with the
// records. The touch blocker "panel_cant_touch" stands from a recast's send (only with the link
// up) or a dismantling's success until the animations end; a refusal, or no reply within the
// link's reply time-out, lifts it.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class SkeletonAnimation;
class Widget;
}  // namespace engine

class ChongZhuView final : public ViewBase {
public:
    static constexpr ResourceFile<ChongZhuView> RESOURCE_FILENAME{"ui_chongzhu"};
    static constexpr std::string_view kViewName = "city.baowu.chongzhu";
    static constexpr int64_t kIron = 10009;
    static constexpr int kIronSlot = 12;
    static constexpr int kIronPanel = 5;
    static constexpr int kDismantlePage = 1;
    static constexpr int kRecastPage = 2;
    static constexpr int kSlots = 6;
    static constexpr int kCoinsPerKind = 17;
    static constexpr double kReturnShare = 0.5;

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 3; }
    void onCreate(Args args) override;

    void showPage(int page);
    // Recast page.
    void selectForRecast(int64_t instanceId);
    void recast();
    // Dismantle page.
    void toggleFragment(int64_t itemId);
    void quickSelect();
    void dismantle();

    // --- What tests read ------------------------------------------------------------------
    struct Preview {
        int64_t instanceId = 0;
        std::map<int64_t, double> returns;  // item id -> amount before the share
        Value gemId;
    };
    const std::optional<Preview>& recastChoice() const { return choice_; }
    const std::array<int64_t, kSlots>& slots() const { return slots_; }
    double ironTotal() const { return ironTotal_; }
    int page() const { return page_; }
    bool blocked() const;
    // The page's icon keys in display order.
    std::vector<int64_t> shownKeys() const;

private:
    struct Icon {
        Ref<engine::Widget> cell;
        bool selected = false;
    };
    void updateIcons();
    std::vector<int64_t> sortedKeys(int page) const;
    void layIcons(const std::vector<int64_t>& keys, int page);
    void refreshRecastPage();
    void refreshDismantlePage();
    void drawSlots();
    void block(bool on);
    void afterRecast(const Value& reply);
    void afterDismantle(std::vector<int64_t> kinds);
    void sendDismantle(std::vector<int64_t> ids);
    Icon* iconOf(int page, int64_t key);
    engine::SkeletonAnimation* skeleton(engine::Node* parent, std::string_view folder,
                                        std::string_view name, std::string_view anim, double scale,
                                        int z);

    engine::Button* btnEnd_ = nullptr;
    engine::Button* btnRecastTab_ = nullptr;
    engine::Button* btnDismantleTab_ = nullptr;
    engine::ScrollView* list_ = nullptr;
    engine::Node* nothing_ = nullptr;
    engine::Widget* recastPanel_ = nullptr;
    engine::Widget* dismantlePanel_ = nullptr;
    engine::Node* returnTip_ = nullptr;
    engine::Node* preview_ = nullptr;
    engine::Node* previewIcon_ = nullptr;
    engine::Node* previewReturns_ = nullptr;
    engine::Button* btnRecast_ = nullptr;
    std::array<engine::Widget*, kSlots> slotImages_{};
    engine::Node* ironLabel_ = nullptr;
    engine::Button* btnQuick_ = nullptr;
    engine::Button* btnDismantle_ = nullptr;
    engine::Button* btnExchange_ = nullptr;
    engine::Node* coinOrigin_ = nullptr;
    engine::Widget* blocker_ = nullptr;

    engine::SkeletonAnimation* recastFront_ = nullptr;
    engine::SkeletonAnimation* recastBack_ = nullptr;
    engine::SkeletonAnimation* dismantleSkeleton_ = nullptr;
    std::array<engine::SkeletonAnimation*, kSlots> slotEffects_{};

    // Icons by instance id (recast) and item id (dismantle).
    std::map<int64_t, Icon> recastIcons_;
    std::map<int64_t, Icon> fragmentIcons_;
    std::array<int64_t, kSlots> slots_{};
    std::array<int64_t, kSlots> drawnSlots_{};
    std::optional<Preview> choice_;
    double ironTotal_ = 0;
    int page_ = kRecastPage;
    int blockSerial_ = 0;
};
