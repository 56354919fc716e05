#pragma once
// SuitView ("city.suit_gem.suit"): one hero at a time with four treasure slots and four gem
// sockets, the list of the player's heroes with the quality marks of what each wears, and one
// side panel on the right chosen by the selection (the totals, the choice for an empty position,
// the worn treasure's detail, the gem panels). The screen sends nothing itself: its panels send
// the requests and post what it redraws, and the change of combat power each causes.

#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"
#include "views/city/suit_gem/suit_rules.h"

namespace engine {
class Button;
class ListView;
class Node;
class Widget;
}  // namespace engine

class SuitView final : public ViewBase {
public:
    static constexpr ResourceFile<SuitView> RESOURCE_FILENAME{"ui_tz"};
    static constexpr std::string_view kViewName = "city.suit_gem.suit";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 3; }
    void onCreate(Args args) override;
    void onClose() override;

    // A slot or socket, the hero list and the panel host, for the tests and the drives.
    struct Slot {
        suit::SlotKind kind = suit::SlotKind::Treasure;
        int64_t position = 1;
        suit::Status status = suit::Status::Default;
        engine::Widget* node = nullptr;
        Value treasureId;  // the icon's instance id (treasure slots)
        Value itemId;      // the icon's treasure id or gem item id
        Value gemId;       // the icon's gem id (sockets)
    };
    const Slot& slot(suit::SlotKind kind, int64_t position) const;
    const Value& currentHero() const { return heroId_; }
    engine::Node* panelHost() const { return nodeRight_; }
    engine::Node* heroCell(const Value& heroId) const;
    // The marked slot, if any.
    std::optional<std::pair<suit::SlotKind, int64_t>> markedSlot() const;
    const std::map<int64_t, int>& changes() const { return changes_; }

    void selectSlot(suit::SlotKind kind, int64_t position);
    void selectHero(const Value& heroId);

private:
    Slot& slotRef(suit::SlotKind kind, int64_t position);
    void buildHeroList(const Value& wanted);
    void drawMarks(const Value& heroId);
    void loadHero(const Value& heroId);
    void reloadWorn();
    void redrawCentre();
    void playWearEffect(int64_t position);
    void placeSlotMarker(Slot& s);
    void removeSlotMarker();
    void openPanel(std::string_view view, std::vector<Value> args);
    void onCentreTap();
    void onResetCenter(Args args);
    void onResetOneSuit();
    void onRefreshOneSign(Args args);
    void onSyncSelect(Args args);
    void onShowCp(Args args);

    engine::Button* btnEnd_ = nullptr;
    engine::ListView* heroList_ = nullptr;
    engine::Widget* centre_ = nullptr;
    engine::Node* nodeRight_ = nullptr;
    engine::Widget* panelClone_ = nullptr;
    engine::Node* tplAddSuit_ = nullptr;
    engine::Node* tplAddGem_ = nullptr;
    engine::Node* tplLock_ = nullptr;
    engine::Node* tplSelectSuit_ = nullptr;
    engine::Node* tplSelectGem_ = nullptr;
    engine::Node* tplSelectHero_ = nullptr;

    std::array<Slot, suit::kPositions> treasureSlots_{};
    std::array<Slot, suit::kPositions> gemSlots_{};
    std::map<std::string, engine::Widget*> heroCells_;
    std::vector<Value> heroOrder_;
    Value heroId_;
    std::optional<suit::WornIndex> worn_;
    std::map<int64_t, int> changes_;
    engine::Node* slotMarker_ = nullptr;
    std::optional<suit::SlotKind> markerKind_;
    engine::Node* heroMarker_ = nullptr;
    bool initialising_ = false;
    bool switchingHero_ = false;
};
