#pragma once
// SkillInfo: the sub-module "skillinfo" of the battle view: the hero bar of the player's side
// along the bottom of "ui_battle": up to five entries copied from the template "avatar_skill"
// into the container "sc_avatar", each with its portrait, HP and MP bars, combo icon, full-MP
// glow, fallen marker and buff icons. A tap on a full hero casts its main skill by hand.
//
// Model:
// - The container waits 550 px below its layout place until the first round; onNewRound brings
//   it up, resetPositionDown drops it again.
// - onInit rebuilds the entries (an empty map keeps the old ones); the buff-icon lists are kept
//   per unit id for the whole battle and survive a rebuild.
// - Notifications for unit ids without an entry change nothing. The glow's completions and the
//   one-frame waits hold the view weakly.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/geometry.h"
#include "views/battle/module/battle_module.h"

namespace engine {
class Node;
class Widget;
}  // namespace engine

namespace battleview {

class BattleView;

class SkillInfo final : public BattleModule {
public:
    static constexpr double kDownDistance = 550;
    static constexpr double kSlideTime = 0.4;
    static constexpr int kMaxEntries = 5;
    static constexpr int kMaxBuffIcons = 5;
    static constexpr std::string_view kGlowName = "card_avatar_battle_man";

    explicit SkillInfo(BattleView& view);
    ~SkillInfo() override;

    std::optional<Value> notify(std::string_view method, Args args) override;

    void onInit(const Value& units);
    void onNewRound(bool slide);
    void resetPositionDown();
    void onHPMPChange(const Value& unitId, const Value& hp, const Value& mp, const Value& fallen);
    void onMainSkillMPUsedAni(const Value& unitId);
    void onAddBuffEffectIcon(const Value& unitId, const Value& name);
    void onDeleteBuffEffectIcon(const Value& unitId, const Value& name);
    // The tap on an entry's "di": the main skill by hand when every condition holds.
    void onUseSkill(int64_t unitId, int64_t cardId);
    // {x, y, width, height} of the entry's "di" in world coordinates, the entry's name and its
    // card id; nil when neither the card id nor the place names an entry.
    Value getNodeRect(const Value& cardIdOrPlace) const;

    // --- What tests read ------------------------------------------------------------------------
    engine::Widget* entry(int64_t unitId) const;
    engine::Node* glow(int64_t unitId) const;
    // The unit's buff-icon names, newest first.
    std::vector<std::string> buffIcons(int64_t unitId) const;
    engine::Vec2 originPos() const { return originPos_; }

private:
    struct Entry {
        Ref<engine::Widget> widget;
        int64_t unitId = 0;
        int64_t cardId = 0;
        Ref<engine::Node> glow;
        bool inStand2Playing = false;
    };
    struct BuffIcon {
        std::string res;
        Ref<engine::Node> sprite;
        int64_t count = 0;
        int64_t time = 0;
        uint64_t arrival = 0;
    };

    Entry* findEntryOf(const Value& unitId);
    const Entry* findEntry(int64_t unitId) const;
    engine::Node* part(const Entry& e, std::string_view name) const;
    void makeGlow(Entry& e);
    void hideGlowLater(int64_t unitId);
    void layBuffIcons(int64_t unitId);

    BattleView& view_;
    engine::Node* container_ = nullptr;
    engine::Widget* template_ = nullptr;
    engine::Vec2 originPos_;
    engine::Vec2 originPosDown_;
    std::map<int64_t, Entry> allNodes_;
    std::map<int64_t, int64_t> allNodeCardIds_;  // card id -> unit id
    std::map<int64_t, int64_t> allNodeIdxTb_;    // place 1..5 -> unit id
    std::map<int64_t, std::vector<BuffIcon>> buffEffectIcon_;
    uint64_t arrivals_ = 0;
};

}  // namespace battleview
