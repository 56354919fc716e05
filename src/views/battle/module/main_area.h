#pragma once
// MainArea: the sub-module "mainarea" of the battle view: the round and timer, the damage sum of
// the damage-race modes, the numbers over heads, the battle texts, one-shot buff effects and
// after-images, the drops of player-versus-environment battles and the bosses' HP panels. It has
// no layout of its own: it works on the nodes of "ui_battle" and the view's layers and pools.
//
// Model:
// - Every node it shows over the field is lent by the view's pools (number nodes, images,
//   skeletons by path) and given back when its animation ends; while it animates it stands in
//   the view's "screenSprites" under its identity text, so the pause and the world-time stop
//   reach it. The completions hold the view weakly: one that runs after the view went does
//   nothing.
// - An operation that names a unit by object key does nothing when the unit manager has no
//   sprite for it; a missing picture, skeleton, font or row shows nothing and changes no state.
//   Two things count all the same: a battle text once its picture is found, and a drop entry
//   whose node cannot be made (it is used up).
// - The damage sum and the drop list last the whole battle. The drop list is built at the first
//   enemy death and shuffled with the general generator; the battle's seeded one is not drawn.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/value.h"
#include "views/battle/module/battle_module.h"

namespace engine {
class Node;
}

namespace battleview {

class BattleSprite;
class BattleView;

// The battle time left as "mm:ss" of its whole seconds, "00:00" below 0; nothing for a value
// that is not a finite number.
std::optional<std::string> battleClock(const Value& ms);

class MainArea final : public BattleModule {
public:
    static constexpr int kHeadBuffTextZOrder = 100;
    static constexpr int kHeadNumberZOrder = 0;
    // Above the life bar: head numbers stand 75 px over it (plus their row's offset), battle
    // texts 80 px; each other text showing on the unit moves a new one 45 px to the left.
    static constexpr double kHeadNumberRise = 75;
    static constexpr double kBattleTextRise = 80;
    static constexpr double kBattleTextStep = 45;
    static constexpr std::string_view kBoxSpine =
        "res/spine/common/default_spine/default_spine.skel";
    static constexpr std::string_view kSilverIcon = "icon/10001_coin";
    static constexpr std::string_view kDropFont = "font/paiming.fnt";
    static constexpr std::string_view kHitSparkle = "yinliang";
    // The number node's children.
    static constexpr std::string_view kNumberLabel = "num";
    static constexpr std::string_view kNumberImage = "img";

    // One row of the head-number styles.
    struct HeadNumberStyle {
        std::string_view kind;
        std::string_view font;  // put into "font/%s.fnt"
        std::string_view sign;  // "+" for addMp only above 0
        int animation;
        std::string_view textImage;  // empty for none
        double offsetY;
    };
    // The row of a kind after the magic and crit adjustments: "damage" with damage type 2 is
    // "magicDamage"; a crit takes the kind's "Crit" row when there is one. Null for no row.
    static const HeadNumberStyle* headNumberStyle(std::string_view kind, int64_t dmgType,
                                                  bool crit);
    // The text of a head number: the row's sign and the value cut toward zero, shortest form.
    static std::string headNumberText(const HeadNumberStyle& style, double value);
    // The battle-text picture name of a kind; empty for none.
    static std::string_view battleTextName(std::string_view kind);
    // The animation styles 1, 2 and 4 (one time unit is 0.04 s); side 1 slides left, side 2
    // right. done runs at the end.
    static void setBattleTextSpriteRunAction(engine::Node& node, int style, int64_t side,
                                             std::function<void()> done);

    // The drop list of a battle input: one entry per reward id (the id of a hero-draw currency,
    // else "boxSpine"), filled up with silver shares {"silver", floor(silver / N)} to N, the
    // number of enemy units over all waves; shuffled with the general generator. Empty for N = 0.
    // rewardsData is the recorded {reward, silver} or the start reply's item id -> count (or a
    // list of [item id, count]), in which silver is item 10001.
    static Value makeDropData(const Value& battleData);

    explicit MainArea(BattleView& view);
    ~MainArea() override;

    std::optional<Value> notify(std::string_view method, Args args) override;

    void setRoundNumber(const Value& round, const Value& rounds);
    void setBattleTime(const Value& ms);
    void showAccDmg(const Value& damage);
    void onShowHeadNumber(const Value& key, const Value& value, const Value& kind,
                          const Value& record);
    void onShowBattleText(const Value& key, const Value& kind, const Value& name);
    void onBuffPlayOnceEffect(const Value& key, const Value& effect);
    void onShowShadow(const Value& key, const Value& shadow);
    void onDropShow(const Value& key);
    void onBeHitShowDrop(const Value& key);
    void initWorldBoss(const Value& exInfo);
    void setWorldBossHp(const Value& fraction);
    void initGuildBoss();
    void setGuildBossHp(const Value& hpNow, const Value& hpMax);

    // Told of every notification before it is handled (tests record the calls).
    std::function<void(std::string_view method, Args args)> onNotify;

    // --- What tests read ------------------------------------------------------------------------
    std::optional<double> accDmg() const { return accDmg_; }
    // The entries not yet dropped (item ids, "boxSpine", {"silver", amount}); nil until built.
    const Value& dropData() const { return dropData_; }
    // Copies of the battle text of that name now showing on the unit.
    int64_t battleTextCount(std::string_view key, std::string_view name) const;

private:
    BattleSprite* spriteOf(const Value& key) const;
    // Enters the node in "screenSprites"; the returned call takes it out again.
    std::function<void()> enterScreenSprites(engine::Node& node);
    // The drop node of an entry in the effect layer; false when none could be made.
    bool showDrop(const BattleSprite& sprite, const Value& entry);

    BattleView& view_;
    engine::Node* uiWidget_;
    std::map<std::string, std::map<std::string, int64_t, std::less<>>, std::less<>> buffTextPosTb_;
    std::optional<double> accDmg_;
    Value dropData_;
};

}  // namespace battleview
