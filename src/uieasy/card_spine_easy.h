#pragma once
// The UI kit's skeletal figures (module card_spine_easy): heroes standing on screens (normal and
// large, in their skin and weapon look, with optional front and back effect layers), weapons, and
// any other skeleton file, each a playing node with the client's defaults. A missing skeleton file
// shows the default figure (logged), a missing weapon texture the default weapon, a missing effect
// layer nothing; only an absent path or a hero without a `card` row gives no node.
//
// Hero skeletons carry the skins "01" (without the hero's own weapon) and "02" (with it). The
// effect layers are children named kSpriteUp (z 1, in front) and kSpriteBelow (z -1, behind);
// screens that change a figure's animation play it on them too.

#include <optional>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "base/value.h"
#include "engine/geometry.h"
#include "engine/skeleton_animation.h"
#include "uieasy/table.h"

namespace uieasy {

inline constexpr std::string_view kSpriteUp = "sprite_up";
inline constexpr std::string_view kSpriteBelow = "sprite_below";
inline constexpr std::string_view kDefaultWeapon = "weapon_11011";

// The options of the figure makers; each maker writes the defaults it applies into the record.
struct SpineParams {
    std::optional<std::string> anim;  // "stand"
    // Plain figures loop only when it is true, hero figures unless it is false.
    std::optional<bool> loop;
    std::optional<std::string> name;  // "anim"; "spineHero" and "spineBigHero" for the heroes
    std::optional<engine::Vec2> anchor;
    std::optional<double> scale;      // the normal hero figure multiplies it by `cardScale`
    std::optional<std::string> skin;  // a skeleton skin to switch to
    std::optional<int64_t> skinId;    // a hero skin; 0 or none: the hero's own look
    std::optional<int64_t> weapon;    // hero figures: not 0 wears the weapon skin "02"
    bool effect = false;              // hero figures: add the effect layers
    std::optional<double> dir;        // hero figures: -1 mirrors horizontally
    // The text of the label that figures whose path contains "rare_hero" carry.
    std::optional<std::string> spineName;
};

// The path of a common skeleton: SPINE_COMMON_PATH filled with the name in both places.
std::string commonSpinePath(std::string_view name);
// The path of a draw screen's skeleton: SPINE_DRAW_PATH filled the same way.
std::string drawSpinePath(std::string_view name);
// The skeleton of the file playing `anim`; null for an empty path.
Ref<engine::SkeletonAnimation> createCommonSpine(std::string_view path, SpineParams& params);
// The hero figure ("res/spine/hero/<cardAni>/<animation>.skel"), the animation being that of the
// skin's row when it names one.
Ref<engine::SkeletonAnimation> createHeroSpine(const Value& cardId, SpineParams& params);
// The large hero figure (folder and file with "_big").
Ref<engine::SkeletonAnimation> createBigHeroSpine(const Value& cardId, SpineParams& params);
// A plain hero figure looping "stand", at the hero's `cardScale`, the skin looked up among the
// hero's own skins only.
Ref<engine::SkeletonAnimation> createCardSpine(const Value& cardId, const Value& skinId = Value(),
                                               const Value& weapon = Value());
// The weapon figure of an item ("weapon_<attribute2>") looping "stand2".
Ref<engine::SkeletonAnimation> createWeaponSpine(const Value& itemId);

// The module's members in the table.
void addCardSpineEasy(Table& table);

}  // namespace uieasy
