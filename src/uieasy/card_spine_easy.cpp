/*
 * Builds playing skeleton nodes for heroes, weapons and plain files, and registers the makers in
 * the member table. A hero or weapon maker turns a `card` or `item` row into a path;
 * createCommonSpine then makes the node, applies the options and starts the animation.
 * createCardSpine instead creates its skeleton directly, without the file check and placeholder.
 * SpineParams travels by reference: a maker fills in defaults, its later steps read them, and
 * makeFigure copies them to the caller's record afterwards.
 */
#include "uieasy/card_spine_easy.h"

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/placeholders.h"
#include "engine/skeleton_data.h"
#include "uieasy/member_args.h"
#include "utils/easy/config.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/node_func.h"
#include "utils_ui/ui/spinetool.h"
#include "utils_ui/ui/spritetool.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "card_spine_easy";
constexpr std::string_view kTag = "[uieasy]";
constexpr std::string_view kDefaultAnim = "stand";
constexpr std::string_view kWeaponAnim = "stand2";
constexpr std::string_view kWeaponTexture = "res/spine/weapon/%s/%s.astc";
constexpr std::string_view kRareHero = "rare_hero";

// One optional child of a hero figure: `suffix` is appended to cardAni to form the file name,
// `name` is the child's node name, and `z` places it in front of (positive) or behind (negative)
// the figure.
struct EffectLayer {
    std::string_view suffix;
    std::string_view name;
    int z;
};
constexpr EffectLayer kEffectLayers[] = {{"_up", kSpriteUp, 1}, {"_below", kSpriteBelow, -1}};

spinetool::Loop loopOf(bool loop) {
    return loop ? spinetool::Loop::Yes : spinetool::Loop::No;
}

// None and 0 both give the bare skin "01"; any other number gives "02".
std::string_view weaponSkin(const std::optional<int64_t>& weapon) {
    return weapon && *weapon != 0 ? "02" : "01";
}

// A weapon flag of data: set and not 0 (true counts as 1).
std::optional<int64_t> weaponFlag(const Value& v) {
    // Numbers are tested first so that 0 stays 0 and reads as no weapon, whatever truthy() makes
    // of it.
    if (v.isNumber()) return v.toInt();
    if (v.truthy()) return 1;
    return std::nullopt;
}

Ref<engine::SkeletonAnimation> skeletonOf(std::string_view path) {
    return refCast<engine::SkeletonAnimation>(spritetool::create(path));
}

// The hero's own animation, or that of the skin's row (alterConfigs.skinData) when it names one.
std::string skinAnimation(const Value& cardRow, const std::optional<int64_t>& skinId) {
    std::string ani = cardRow.getString("cardAni");
    // Without a skin id, or while alterConfigs is unset, the hero keeps its own animation.
    if (!skinId || *skinId == 0 || !alterConfigs) return ani;
    std::string skinAni = alterConfigs->skinData.get(Value(*skinId)).getString("aniName");
    return skinAni.empty() ? ani : skinAni;
}

// An effect layer of a figure, hidden or shown, under its name at its z order.
void addLayer(engine::SkeletonAnimation& figure, Ref<engine::SkeletonAnimation> layer,
              std::string_view name, int z, bool visible) {
    // createCommonSpine and skeletonOf can both give null, so callers pass their result on
    // unchecked. The name set here replaces the one createCommonSpine gave the layer.
    if (!layer) return;
    layer->setName(std::string(name));
    layer->setVisible(visible);
    figure.addChild(layer, z);
}

std::optional<std::string> textOf(const Value& v) {
    if (!v.isString()) return std::nullopt;
    return std::string(v.asString());
}

// A field of the wrong kind stays unset, so the maker's default applies: a `loop` of 1 is no bool
// and counts as not given. Only `effect` accepts any truthy value.
SpineParams spineParams(const Value& v) {
    SpineParams p;
    p.anim = textOf(v.get("anim"));
    if (v.get("loop").isBool()) p.loop = v.get("loop").asBool();
    p.name = textOf(v.get("name"));
    p.anchor = margs::point(v.get("anchor"));
    p.scale = numberOf(v.get("scale"));
    p.skin = textOf(v.get("skin"));
    if (v.get("skinId").isNumber()) p.skinId = v.get("skinId").toInt();
    p.weapon = weaponFlag(v.get("weapon"));
    p.effect = v.get("effect").truthy();
    p.dir = numberOf(v.get("dir"));
    p.spineName = textOf(v.get("spineName"));
    return p;
}

// The defaults a maker applied, back into the caller's record.
void writeBack(const SpineParams& p, const Value& record) {
    // Only the fields a maker may fill in go back; anchor, skin, skinId, weapon and effect are
    // read only. The hero scale goes back as the product: scale 2 with a cardScale of 0.5 leaves 1
    // in the record.
    if (!record.isTable()) return;
    if (p.anim) record.set("anim", Value(*p.anim));
    if (p.loop) record.set("loop", Value(*p.loop));
    if (p.name) record.set("name", Value(*p.name));
    if (p.scale) record.set("scale", Value(*p.scale));
    if (p.dir) record.set("dir", Value(*p.dir));
    if (p.spineName) record.set("spineName", Value(*p.spineName));
}

// `maker` takes the first argument and the params by reference. It has to run before writeBack,
// which otherwise would have no defaults to copy.
template <class Maker>
Value makeFigure(Args args, Maker maker) {
    const Value record = margs::at(args, 1);
    SpineParams p = spineParams(record);
    Ref<engine::SkeletonAnimation> node = maker(margs::at(args, 0), p);
    writeBack(p, record);
    return margs::handle(node);
}

}  // namespace

std::string commonSpinePath(std::string_view name) {
    return formatText(ui::SPINE_COMMON_PATH, name, name);
}

std::string drawSpinePath(std::string_view name) {
    return formatText(ui::SPINE_DRAW_PATH, name, name);
}

Ref<engine::SkeletonAnimation> createCommonSpine(std::string_view path, SpineParams& p) {
    if (path.empty()) return nullptr;
    // `file` may become the placeholder while `path` keeps the requested name, so the "rare_hero"
    // test below still sees what was asked for.
    std::string file(path);
    if (!engine::skeletonExists(file)) {
        logWarn(kTag, formatText("[warning] card spine cant find !! path: %s", file));
        file = engine::placeholders().skeleton;
    }
    // These defaults are stored in `p` and so reach the record; the default animation is only used
    // in the play call, and p.anim stays unset.
    p.loop = p.loop.value_or(false);
    p.name = p.name.value_or("anim");
    Ref<engine::SkeletonAnimation> node = skeletonOf(file);
    if (!node) return nullptr;
    node->setName(*p.name);
    if (p.anchor) node->setAnchorPoint(*p.anchor);
    if (p.scale) node->setScale(*p.scale);
    if (p.skin) node->setSkin(*p.skin);
    spinetool::play(node.get(), p.anim.value_or(std::string(kDefaultAnim)), loopOf(*p.loop));
    // The label is added even without a spineName, then with an empty text.
    if (path.find(kRareHero) != std::string_view::npos)
        node->addChild(labeltool::newLabel(p.spineName.value_or("")));
    return node;
}

Ref<engine::SkeletonAnimation> createHeroSpine(const Value& cardId, SpineParams& p) {
    const Value row = tsv::commonRow("card", cardId);
    // Returning before any default is set leaves the caller's record with the values it came with.
    if (cardId.isNil() || !row.isTable()) return nullptr;
    const std::string cardAni = row.getString("cardAni");
    const std::string ani = skinAnimation(row, p.skinId);
    p.anim = p.anim.value_or(std::string(kDefaultAnim));
    p.loop = p.loop.value_or(true);
    p.name = p.name.value_or("spineHero");
    // All of these are set before createCommonSpine, whose own defaults (no loop, name "anim")
    // would otherwise win. With scale 1.5 and cardScale 0.8 the figure gets 1.2.
    p.scale = p.scale.value_or(1) * row.getNumber("cardScale", 1);
    // Replaces any spineName of the caller. It must be set before the node is made, since the
    // "rare_hero" label reads it there.
    p.spineName = ani;
    Ref<engine::SkeletonAnimation> node =
        createCommonSpine(formatText(ui::SPINE_HERO_PATH, cardAni, ani), p);
    if (!node) return nullptr;
    node->setTwoColorTint(true);
    spinetool::setWeapon(*node, weaponSkin(p.weapon));
    // Again from the start, in the new skin.
    spinetool::play(node.get(), *p.anim, loopOf(*p.loop));
    // Must stay ahead of the `dir` step: setScale sets both axes and would undo the mirroring.
    node->setScale(*p.scale);
    if (p.effect) {
        // The layer files follow cardAni, not the skin's animation, so a skinned hero shares the
        // layers of its own look. They are added hidden and no animation is started on them here.
        for (const EffectLayer& l : kEffectLayers) {
            const std::string layer =
                formatText(ui::SPINE_HERO_PATH, cardAni, cardAni + std::string(l.suffix));
            if (engine::skeletonExists(layer))
                addLayer(*node, skeletonOf(layer), l.name, l.z, false);
        }
    }
    p.dir = p.dir.value_or(1);
    // Multiplies rather than sets, to keep the size: scale 1.2 with dir -1 gives -1.2 across and
    // 1.2 upright.
    node->setScaleX(node->getScaleX() * *p.dir);
    return node;
}

// Unlike the normal figure this one ignores cardScale, and leaves p.anim, p.scale and p.dir unset
// when the caller gave none.
Ref<engine::SkeletonAnimation> createBigHeroSpine(const Value& cardId, SpineParams& p) {
    const Value row = tsv::commonRow("card", cardId);
    if (cardId.isNil() || !row.isTable()) return nullptr;
    // The folder comes from the hero and the file from the skin, so skins lie in the hero's own
    // folder.
    const std::string folder = row.getString("cardAni") + "_big";
    const std::string file = skinAnimation(row, p.skinId) + "_big";
    // Set before the params are copied for the layers; with loop unset, createCommonSpine would
    // make them play once.
    p.loop = p.loop.value_or(true);
    p.name = p.name.value_or("spineBigHero");
    // The layers take the same options, so their scale applies again inside the figure.
    const SpineParams layerParams = p;
    Ref<engine::SkeletonAnimation> node =
        createCommonSpine(formatText(ui::SPINE_HERO_BIG_PATH, folder, file), p);
    if (!node) return nullptr;
    node->setTwoColorTint(true);
    spinetool::setWeapon(*node, weaponSkin(p.weapon));
    if (p.scale) node->setScale(*p.scale);
    if (p.dir) node->setScaleX(node->getScaleX() * *p.dir);
    if (p.effect) {
        const std::string anim = p.anim.value_or(std::string(kDefaultAnim));
        const std::string up = formatText(ui::SPINE_HERO_BIG_PATH, folder, folder + "_up");
        // Checked here because createCommonSpine would put the placeholder figure in place of a
        // missing layer.
        if (engine::skeletonExists(up)) {
            // A fresh copy, because createCommonSpine writes into its params. With scale 0.5 the
            // layer ends up at 0.25 of its size, its own 0.5 inside the figure's.
            SpineParams lp = layerParams;
            Ref<engine::SkeletonAnimation> layer = createCommonSpine(up, lp);
            // Shown only while it has the figure's animation.
            const bool found = layer && spinetool::play(layer.get(), anim, loopOf(*p.loop));
            addLayer(*node, layer, kSpriteUp, 1, found);
        }
        const std::string below = formatText(ui::SPINE_HERO_BIG_PATH, folder, folder + "_below");
        // This layer is shown in any case, with the animation createCommonSpine started on it.
        if (engine::skeletonExists(below)) {
            SpineParams lp = layerParams;
            addLayer(*node, createCommonSpine(below, lp), kSpriteBelow, -1, true);
        }
    }
    return node;
}

Ref<engine::SkeletonAnimation> createCardSpine(const Value& cardId, const Value& skinId,
                                               const Value& weapon) {
    const Value row = tsv::commonRow("card", cardId);
    if (!row.isTable()) return nullptr;
    const std::string cardAni = row.getString("cardAni");
    std::string ani = cardAni;
    // Only the hero's own skins count here.
    if (skinId.isNumber() && skinId.asNumber() != 0 && alterConfigs) {
        if (const ::Table* skins = alterConfigs->skin.get(cardId).tablePtr()) {
            // The walk does not stop at a match, so of several entries with the same skinId the
            // last one with an aniName decides.
            skins->forEachIndex([&](int64_t, const Value& skin) {
                if (skin.get("skinId") == skinId && !skin.getString("aniName").empty())
                    ani = skin.getString("aniName");
            });
        }
    }
    Ref<engine::SkeletonAnimation> node = skeletonOf(formatText(ui::SPINE_HERO_PATH, cardAni, ani));
    if (!node) return nullptr;
    node->setScale(row.getNumber("cardScale", 1));
    spinetool::setWeapon(*node, weaponSkin(weaponFlag(weapon)));
    spinetool::play(node.get(), kDefaultAnim, spinetool::Loop::Yes);
    return node;
}

Ref<engine::SkeletonAnimation> createWeaponSpine(const Value& itemId) {
    const Value attribute = tsv::commonRow("item", itemId).get("attribute2");
    // An item without attribute2 gives "weapon_-1", which then has to pass the texture test like
    // any other name.
    std::string name = "weapon_" + (attribute.isNil()      ? std::string("-1")
                                    : attribute.isString() ? std::string(attribute.asString())
                                                           : numberToText(attribute));
    // The texture decides on the fallback; whether the skeleton file exists is checked separately
    // in createCommonSpine.
    if (!isImageExist(formatText(kWeaponTexture, name, name))) name = kDefaultWeapon;
    SpineParams p;
    p.anim = std::string(kWeaponAnim);
    p.loop = true;
    return createCommonSpine(formatText(ui::SPINE_WEAPON_PATH, name, name), p);
}

void addCardSpineEasy(Table& table) {
    // (path, spineParams)
    table.setFunction(kModule, "createCommonSpine", [](Args args) {
        // The lambda turns the first argument into text, since createCommonSpine takes a path and
        // not a Value.
        return makeFigure(args, [](const Value& path, SpineParams& p) {
            return createCommonSpine(path.toString(), p);
        });
    });
    // (cardId, spineParams)
    table.setFunction(kModule, "createHeroSpine", [](Args args) {
        return makeFigure(args,
                          [](const Value& id, SpineParams& p) { return createHeroSpine(id, p); });
    });
    table.setFunction(kModule, "createBigHeroSpine", [](Args args) {
        return makeFigure(
            args, [](const Value& id, SpineParams& p) { return createBigHeroSpine(id, p); });
    });
    // (cardId, skinId, weapon)
    table.setFunction(kModule, "createCardSpine", [](Args args) {
        // Takes plain arguments instead of a record, so nothing is written back.
        return margs::handle(
            createCardSpine(margs::at(args, 0), margs::at(args, 1), margs::at(args, 2)));
    });
    table.setFunction(kModule, "createWeaponSpine", [](Args args) {
        return margs::handle(createWeaponSpine(margs::at(args, 0)));
    });
}

}  // namespace uieasy
