#pragma once
// BattleSprite: the drawn unit (hero, monster, boss or summon), pooled by the unit manager
// (module/object_manager.h). The engine owns the unit; the sprite shows what the unit's model says
// and what the engine asks through the sprite's seam object.
//
// Model:
// - Node tree (built at binding, discarded by clean): the sprite at the foot, z -posZ; bossEffect
//   (z -1, the boss circle, kept across units); roleNode (y = jump height) with aniNode (x-scale =
//   facing) > sprNode (scale = unit scale) > the body skeleton (card scale) and its "_up" (z 1)
//   and "_below" (z -1) layers; iconNode (combo marks) and buffEffectIconNode (five status slots),
//   both lifted with the scale; the life bar (z 1, kept across units). Hit effects and skill
//   circles go into roleNode, unmirrored. Opacity cascades through the tree.
// - Actions (setActionState): "win" and "fail" are final; "pause"/"resume" pause; the knock-up
//   rules of "hurt2_1"; "hurt2_5" holds until it completes; a looping action equal to the current
//   one is not restarted. A once-action is followed by its follow-up (default "stand") when it
//   completes. Layers play the action and show only while they have it.
// - State shaders are counted per name; the newest name held is in force ("normal" for none).
// - Every fade, move and delayed call runs as an action of the sprite (or of its roleNode), so
//   it pauses with the sprite and stops at clean, never reaching a later unit.
// - Skeletons come from the battle view's pool and go back to it; a skeleton taken is reset to
//   white, the "normal" program, time scale 1 and rotation 0 first.
// Every read of the unit's fields is in this file and in life_bar.cpp.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "battle/forward.h"
#include "engine/geometry.h"
#include "views/battle/battle_res.h"
#include "views/battle/battle_sprite/seam_sprite.h"

namespace engine {
class ImageView;
class SkeletonAnimation;
class TrackEntry;
}  // namespace engine

namespace battleview {

class BattleView;
class CLifeBar;
class FlySprite;

class BattleSprite : public SeamSprite {
public:
    // Pixels the icon rows rise per unit of scale above the unit's base scale.
    static constexpr double kIconHeightRatio = 200;
    static constexpr std::string_view kBossCircle = "circle_boss";
    static constexpr std::string_view kSkillCircle =
        "res/spine/common/circle_skill/circle_skill.skel";
    static constexpr std::string_view kIconSlotPicture = "res/img/buff_icon/bingdong.astc";
    static constexpr int kIconSlots = 5;

    explicit BattleSprite(BattleView& view);
    ~BattleSprite() override;
    const char* typeName() const override { return "BattleSprite"; }

    // Whether the developer labels show (developer builds only).
    static bool showRoleInfo() { return showRoleInfo_; }
    static void setRoleInfoShow(bool show) { showRoleInfo_ = show; }

    // --- The unit manager's operations ----------------------------------------------------------
    virtual void init(const battle::ObjectModel& unit);
    virtual void clean();
    // Plays the death and calls done when the sprite has faded; dieOnly stops in the pose.
    virtual void onDead(std::function<void()> done, bool dieOnly = false);
    void pauseAnimation() override;
    void resumeAnimation() override;
    // A projectile inside the mirrored body node, and one in the role node at body point 2.
    virtual void addFlyObjAni(FlySprite& fly);
    virtual void addFlyObjAni2(FlySprite& fly);

    // --- The engine's operations ----------------------------------------------------------------
    void update();
    void setActionState(std::string_view action, bool once = false, std::string_view followUp = {});
    void playAniAction(std::string_view action, bool loop);
    void setNewScale(bool animate);
    void setPlaySpeed(double speed);
    void setAniLightDown(bool dim);
    void setShaderState(std::string_view name, bool remove = false);
    // Another look (folder, skeleton name); both nothing: the unit's own.
    void changeAni(const Value& folder, const Value& name);
    virtual void onBeAttackPlayAni(const Value& hit);
    void playSkillStartEffect(int64_t skillType);
    void showComboEffect(const Value& effect);
    void addTailShadow(const Value& key, double durationMs, const Value& shadow);
    void useMainSkillEvent();
    void aniHideAndShow(std::optional<double> total, std::optional<double> fade);
    void aniShiver(std::optional<double> durationMs);

    // --- Buff marks and the life bar ------------------------------------------------------------
    void addBuffEffect(const Value& effect, bool loop);
    void deleteBuffEffect(const Value& effect);
    void deleteAllBuffEffs();
    void pauseBuffEffect();
    void resumeBuffEffect();
    void addBuffIcon(const Value& cfgId, const Value& count);
    void deleteBuffIcon(const Value& cfgId, const Value& count);
    void deleteAllBuffIcon();
    void rearrangeBuffIcon();
    void addBuffEffectIcon(const Value& name);
    void deleteBuffEffectIcon(const Value& name);
    void deleteAllBuffEffectIcon();
    void rearrangeBuffEffectIcon();
    void setLifeBar(bool show);
    void showLifeBar();

    void onSeamCall(std::string_view method, Args args) override;

    // --- What the other modules read ------------------------------------------------------------
    battle::UnitId id() const { return id_; }
    int64_t faction() const { return faction_; }
    // The facing last applied; 1 before any.
    int64_t faceTo() const { return faceTo_ == 0 ? 1 : faceTo_; }
    double bodyHeight() const { return bodyHeight_; }
    double curHeight() const { return curHeight_; }
    double posZ() const { return posZ_; }
    engine::Vec2 lifeBarPos() const { return lifeBarPos_; }
    engine::Vec2 getCurPos() const { return posxy_; }
    // The unit's body point (1 top, 2 middle, 3 foot) from the foot; the foot without a unit.
    engine::Vec2 originBodyPoint(int point) const;
    const std::optional<std::string>& actionState() const { return actionState_; }
    // The shader in force: the newest held, "normal" for none.
    std::string getShaderState() const;
    // The node that effects on the unit go into (the sprite itself between units).
    virtual engine::Node& sprNode() { return sprNode_ ? *sprNode_ : *this; }
    engine::Node* roleNode() const { return roleNode_.get(); }
    engine::Node* aniNode() const { return aniNode_.get(); }
    engine::Node* iconNode() const { return iconNode_.get(); }
    engine::Node* buffEffectIconNode() const { return buffEffectIconNode_.get(); }
    engine::SkeletonAnimation* body() const { return sprite_.get(); }
    engine::SkeletonAnimation* layerUp() const { return spriteUp_.get(); }
    engine::SkeletonAnimation* layerBelow() const { return spriteBelow_.get(); }
    engine::SkeletonAnimation* bossEffect() const { return bossEffect_.get(); }
    CLifeBar* lifebar() const { return lifebar_.get(); }
    // Buff effect nodes by key (resource "_" action) with their holders.
    size_t buffEffectCount() const { return buffEffectsMap_.size(); }
    engine::Node* buffEffectNode(std::string_view key) const;
    int buffEffectHolders(std::string_view key) const;
    engine::ImageView* buffIcon(int64_t cfgId) const;
    const std::vector<std::string>& buffEffectIconOrder() const { return buffEffctIconOrder_; }

    // The unit's model while the sprite holds one and the unit lives.
    const battle::ObjectModel* model() const { return unit(); }

    // The object key of a unit the engine hands over as a value, nothing for another value.
    static std::optional<std::string> unitKey(const Value& unit);

protected:
    BattleView& view() const { return *view_; }
    // The unit while the sprite holds one and the unit lives.
    const battle::ObjectModel* unit() const { return unit_.get(); }

private:
    struct BuffEffect {
        Ref<engine::Node> node;
        std::string res;
        int count = 0;
    };
    struct StatusIcon {
        int count = 0;
        std::string res;
        std::string resPath;
    };

    void buildTree();
    void attachSkeletons(const std::optional<UnitLook>& look);
    void releaseSkeletons();
    Ref<engine::SkeletonAnimation> takeSkeleton(const std::string& path);
    void giveSkeleton(const std::string& path, engine::Node* node);
    // Plays on the body and the layers; the body's track entry.
    void playOnSkeletons(std::string_view action, bool loop);
    void onBodyComplete(engine::TrackEntry& entry);
    void setCurPos(engine::Vec2 at);
    void setFaceTo();
    void applyShader(std::string_view name);
    // A transient skeleton of roleNode that plays once and then goes back to the pool.
    void playOnceInRole(std::string_view nodeName, const std::string& path, std::string_view action,
                        int z, engine::Vec2 at, engine::Vec2 scale);
    void addOverlays();
    void updateOverlays();
    void removeOverlays();

    static bool showRoleInfo_;

    BattleView* view_;
    WeakRef<const battle::ObjectModel> unit_;
    battle::UnitId id_ = 0;
    int64_t faction_ = 1;
    std::optional<std::string> actionState_;
    // The once-action's entry and its follow-up.
    Ref<engine::TrackEntry> onceEntry_;
    std::string followUp_;
    int64_t faceTo_ = 0;           // 0: none applied
    std::optional<double> scale_;  // none applied
    engine::Vec2 posxy_{0, 0};
    double posZ_ = 0;
    double curHeight_ = 0;
    double bodyHeight_ = 0;
    engine::Vec2 lifeBarPos_{0, 0};
    bool hasLifeBar_ = false;
    bool dimmed_ = false;

    Ref<engine::Node> roleNode_;
    Ref<engine::Node> aniNode_;
    Ref<engine::Node> sprNode_;
    Ref<engine::Node> iconNode_;
    Ref<engine::Node> buffEffectIconNode_;
    Ref<engine::SkeletonAnimation> sprite_;
    Ref<engine::SkeletonAnimation> spriteUp_;
    Ref<engine::SkeletonAnimation> spriteBelow_;
    std::string spriteRes_;
    std::string spriteUpRes_;
    std::string spriteBelowRes_;
    Ref<engine::SkeletonAnimation> bossEffect_;
    Ref<CLifeBar> lifebar_;
    // Hit effects and skill circles still playing, with their paths.
    std::vector<std::pair<std::string, Ref<engine::Node>>> transient_;

    std::map<std::string, int64_t, std::less<>> shaderStateMap_;
    int64_t shaderStateId_ = 0;
    std::map<std::string, int, std::less<>> shaderCount_;

    std::map<std::string, BuffEffect, std::less<>> buffEffectsMap_;
    std::map<int64_t, Ref<engine::ImageView>> buffIconsMap_;
    std::map<std::string, StatusIcon, std::less<>> buffEffctIconMap_;
    std::vector<std::string> buffEffctIconOrder_;
    std::array<Ref<engine::ImageView>, kIconSlots> iconSlots_;

    // Developer overlays.
    std::vector<Ref<engine::Node>> overlays_;
    Ref<engine::Node> stateLabel_;
};

}  // namespace battleview
