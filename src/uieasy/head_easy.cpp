#include "uieasy/head_easy.h"

#include <tuple>

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "engine/label.h"
#include "engine/resource_manifest.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/image_view.h"
#include "uieasy/card_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/host.h"
#include "uieasy/member_args.h"
#include "uieasy/star_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/easy/fmt_server_data.h"
#include "utils/easy/uieasy_data.h"
#include "utils/langtool.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/node_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/node_func.h"
#include "utils_ui/ui/spritetool.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "head_easy";
constexpr std::string_view kTag = "[uieasy]";

// Player heads.
constexpr std::string_view kHeadBackground = "img/card_avatar_box/icon_di.astc";
constexpr std::string_view kHeadMask = "res/img/card_avatar_box/mask_130.astc";
constexpr std::string_view kDefaultFrame = "res/img/card_avatar_box/avatar_box_1.astc";
// No extension is appended here, unlike the animation and badge paths, so a row's frameImgName has
// to carry its own.
constexpr std::string_view kFrameImage = "res/img/card_avatar_box/%s";
constexpr std::string_view kFrameAnimation = "res/spine/card/card_avatar_box/%s.skel";
constexpr std::string_view kLevelBadge = "img/card_avatar_box/avatar_box_lv_%s.astc";
constexpr std::string_view kVipBadge = "3_lingsansucai_yq/liaotian_vip_di.astc";
constexpr std::string_view kVipMark = "chongzhi_yq/vip_1.astc";
// The VIP digits: a character map of 76 × 101 glyphs from ".", described as a bitmap font.
constexpr std::string_view kVipDigits = "res/font/viplevel.fnt";
constexpr std::string_view kFrameSpineName = "sp_head_frame_spine";
constexpr std::string_view kTitleAnimation = "res/spine/card/card_title/%s.skel";
constexpr std::string_view kTitleImage = "res/img/card_title/%s";
constexpr double kIconScale = 0.85;
constexpr double kVipDrop = 50;
constexpr double kVipMarkScale = 0.9;
constexpr double kVipDigitScale = 0.35;
constexpr double kLevelOutline = 2;
// Stands in wherever a frame id is needed but none is usable: the level badge of a frame without
// its own badge, and portraits shown without a packed avatar.
constexpr int64_t kDefaultFrameId = 1;

// Render-tag offsets of the player head's layers (5 is not used).
enum PlayerHeadTag {
    // With a base of 100 the background gets 101 and the level text 110, so two heads whose layers
    // must not share tags need bases at least 10 apart.
    kTagBg = 1,
    kTagIcon = 2,
    kTagFrame = 3,
    kTagSpineFrame = 4,
    kTagVipBg = 6,
    kTagVipLevel = 7,
    kTagVipV = 8,
    kTagLevelBg = 9,
    kTagLevelLab = 10,
};

// Hero heads; their offsets, used only when a base is given.
constexpr std::string_view kHeroAvatar = "card_avatar/%s_avatar.astc";
constexpr std::string_view kHeroFrame = "common_icon/equip_frame_%s.astc";
constexpr std::string_view kHeroFrameDefault = "common_icon/equip_frame_1.astc";
constexpr std::string_view kHeroBackground = "common_icon/equip_frame_db_%s.astc";
constexpr std::string_view kPlusMark = "common_icon/card_pinzhi_%d.astc";
constexpr std::string_view kPlusMarkDefault = "common_icon/card_pinzhi_4.astc";
constexpr std::string_view kHeroLevelBadge = "common_icon/lv_ditu.astc";
constexpr double kPlusMarkOverlap = 10;
constexpr double kHeroLevelScale = 1.2;
constexpr double kHeroLevelFont = 23;
constexpr double kStarGapOffset = -4.5;
// The frame, the plus marks, the stars and the level badge share offset 3.
enum HeroHeadTag {
    // Only the background sorts below the avatar by offset; the level text has the highest one so
    // that it stays above the badge it is written on.
    kHeroTagBg = 1,
    kHeroTagIcon = 2,
    kHeroTagFrame = 3,
    kHeroTagCombo = 4,
    kHeroTagLevelLab = 5,
};

// Portraits.
constexpr std::string_view kShowBackdrop = "ui/Resources/3_lingsansucai_yq/ggzj_avata_di.astc";
constexpr std::string_view kShowLight = "ui/Resources/battle_yq/avata_di_s.astc";
constexpr std::string_view kBattleAvatar = "res/img/card_avatar_battle/%s.astc";

// Chooser cells.
constexpr double kKuangFontSize = 30;
constexpr int kKuangTextColor = 22;
constexpr engine::Vec2 kMissingFrameLabel{40, 40};

// Accepts numbers only, so an id given as text or left out counts as missing and createPlayerHead
// falls back to the packed avatar.
std::optional<int64_t> wholeOf(const Value& v) {
    if (!v.isNumber()) return std::nullopt;
    return v.toInt();
}

// Player heads and chooser cells take the size of the default frame, not of the frame they show,
// so a row of them lines up whatever each one wears. A picture unknown to the manifest gives a
// zero size, which would place every layer around the parent's origin.
engine::Size referenceSize() {
    return engine::ResourceManifest::instance().pictureSize(kDefaultFrame).value_or(engine::Size{});
}

// A label centred on the node, naming what is missing.
void addMissingLabel(engine::Node& node, std::string_view text) {
    Ref<engine::Label> label = labeltool::newLabel(text);
    nodeex::alignCenter(*label, node);
    node.addChild(label);
}

// Plays its animation in a loop; head frames and titles both go through here.
Ref<engine::SkeletonAnimation> loopingStand(std::string_view path) {
    SpineParams p;
    p.loop = true;
    return createCommonSpine(path, p);
}

// The flag travels with the node because callers treat the two kinds differently: createPlayerHead
// picks the name, the placement and the render tag by it, and createHeadFrame clears the name of
// an animation.
struct FrameLayer {
    Ref<engine::Node> node;
    bool animated = false;
};

// The frame of a `card_avatar_box` row (nil for a frame id without one): its animation when it
// names one, else its image, else the default frame with the missing file's name on it.
FrameLayer frameLayer(const Value& frameId, const Value& row) {
    // The name is read before the check that the row is a table, so this relies on a nil row
    // giving an empty string. An animation wins over an image when a row names both, and its file
    // is not checked for existence here.
    const std::string ani = row.getString("frameAniName");
    if (!ani.empty()) {
        Ref<engine::SkeletonAnimation> spine = loopingStand(formatText(kFrameAnimation, ani));
        spine->setName(std::string(kFrameSpineName));
        return {spine, true};
    }
    if (row.isTable()) {
        const std::string image = row.getString("frameImgName");
        const std::string path = formatText(kFrameImage, image);
        if (isImageExist(path)) return {parts::pictureImage(path), false};
        logError(kTag, formatText(" [head][error]: cant find frameImg, frameId:%s frameImgName:%s",
                                  frameId, image));
        // The fallback keeps the widget complete while the label on it shows which file name the
        // row asked for.
        Ref<engine::ImageView> fallback = parts::pictureImage(kDefaultFrame);
        addMissingLabel(*fallback, image);
        return {fallback, false};
    }
    // A missing row is not logged here. The chooser functions test the row first and use
    // missingFrame instead, so this path serves createPlayerHead.
    return {parts::pictureImage(kDefaultFrame), false};
}

// The chooser's placeholder for a frame id without a row.
Ref<engine::Node> missingFrame(const Value& frameId) {
    logError(kTag, formatText(" [item][error]: cant find card_avatar_boxId:%s", frameId));
    Ref<engine::ImageView> placeholder = parts::pictureImage(ui::TEXTURE_UNKNOWN_PATH);
    Ref<engine::Label> label = labeltool::newLabel(numberToText(frameId));
    label->setAnchorPoint({0.5, 0.5});
    label->setPosition(kMissingFrameLabel);
    placeholder->addChild(label);
    return placeholder;
}

// The level badge of a frame (frame 1's when the frame has none) with the level on it.
Ref<engine::ImageView> levelBadge(int64_t frameId, const Value& level, double scale) {
    // The frame id goes straight into the file name: frame 7 asks for avatar_box_lv_7, and if that
    // picture does not exist the badge of frame 1 is used.
    std::string badge = formatText(kLevelBadge, frameId);
    if (!isImageExist(badge)) badge = formatText(kLevelBadge, kDefaultFrameId);
    Ref<engine::ImageView> bg = parts::pictureImage(badge);
    bg->setScale(scale);
    // Three digits need a smaller font to fit the badge: level 99 is written at 25, level 100 at
    // 20.
    const double size = level.asNumber() >= 100 ? 20 : 25;
    Ref<engine::Label> text = labeltool::newLabel(numberToText(level), size);
    text->enableOutline(parts::color4(ui::OUTLINE_COLOR[1]), kLevelOutline);
    // createPlayerHead finds the text again by this name to give it a render tag, so the two
    // places must use the same key.
    text->setName(std::string(ui::PlayerHeadName["LabLevel"]));
    nodeex::alignCenter(*text, *bg, 0, -1);
    bg->addChild(text);
    return bg;
}

// Level 0 counts as a level and gets a badge; an absent, textual or negative one does not.
bool isLevel(const Value& level) {
    return level.isNumber() && level.asNumber() >= 0;
}

// The avatar icon of an icon id: the item row's icon, else the hero's; nothing without either.
Ref<engine::ImageView> avatarIcon(int64_t iconId) {
    std::string frame;
    // The item table is asked first, so an id present in both tables shows the item's icon.
    if (const Value item = tsv::commonRow("item", iconId); item.isTable()) {
        frame = formatText(ui::IMG_PLIST_PATH, item.getString("itemIcon"));
    } else if (const Value card = tsv::commonRow("card", iconId); card.isTable()) {
        frame = formatText("card_avatar/%s.astc", card.getString("cardIcon"));
    } else {
        return nullptr;
    }
    // A row whose picture is not loaded still yields an image, the unknown icon. Only an id
    // without any row returns null, and createPlayerHead then leaves the icon layer out.
    if (!parts::frameLoaded(frame)) {
        logError(kTag, formatText(" [item][error]: cant find iconRes, itemId:%s iconRes:%s", iconId,
                                  frame));
        frame = ui::UNKNOWN_COMMON_ICON;
    }
    return parts::frameImage(frame);
}

// Adds the badge to the head, then the mark and the digits to the badge, so both children move and
// scale with it. The caller has already checked that the level is 1 or more and not hidden.
void addVipBadge(engine::Node& head, double vip, const PlayerHeadParams& p) {
    Ref<engine::ImageView> badge = parts::pictureImage(kVipBadge);
    badge->setName(std::string(ui::PlayerHeadName["ImgVipBg"]));
    badge->setScale(p.vipScale);
    // The drop follows the icon scale so that the badge keeps its place relative to the
    // background: at a scale of 0.8 the offset is -40 instead of -50.
    nodeex::alignCenter(*badge, head, 0, -kVipDrop * p.iconScale);
    parts::setRenderTag(*badge, p.renderTag, kTagVipBg);
    head.addChild(badge);
    // A second digit makes the number wider, so mark and digits both shift left from 10 on. On a
    // badge 100 wide the mark sits at x = 40 + 5 = 45 for VIP 9 and at 35 for VIP 10, the digits
    // at 63 and 55.
    const double markNudge = vip < 10 ? 5 : -5;
    const double digitNudge = vip < 10 ? 3 : -5;
    const engine::Size b = badge->getContentSize();

    Ref<engine::ImageView> mark = parts::pictureImage(kVipMark);
    mark->setName(std::string(ui::PlayerHeadName["ImgVipV"]));
    mark->setScale(kVipMarkScale);
    mark->setPosition(b.width / 2.5 + markNudge, b.height / 2.2 + 1);
    parts::setRenderTag(*mark, p.renderTag, kTagVipV);
    badge->addChild(mark);

    const std::string digits = numberToText(vip);
    Ref<engine::Label> number = engine::Label::createWithBMFont(kVipDigits, digits);
    // Without the bitmap font the same digits come from an ordinary label, so the calls below have
    // a node to work on.
    if (!number) number = labeltool::newLabel(digits);
    number->setName(std::string(ui::PlayerHeadName["ImgVipLevel"]));
    number->setScale(kVipDigitScale);
    number->setAnchorPoint({0.5, 0.5});
    number->setPosition(b.width * 0.6 + digitNudge, b.height / 2 - 1);
    parts::setRenderTag(*number, p.renderTag, kTagVipLevel);
    badge->addChild(number);
}

// The avatar image of a hero (the skin's animation, else cardAni), named "img_icon".
Ref<engine::ImageView> heroAvatar(std::string_view cardAni, const Value& heroId,
                                  const Value& skinId) {
    std::string ani(cardAni);
    // An absent skin is looked up as skin 0, so a row with skinId 0 can also replace cardAni.
    const Value skin = skinId.isNil() ? Value(0) : skinId;
    if (alterConfigs) {
        if (const ::Table* skins = alterConfigs->skin.get(heroId).tablePtr()) {
            bool found = false;
            skins->forEachIndex([&](int64_t, const Value& row) {
                // The first matching row decides; the flag makes the callback skip the rest. A
                // match with an empty aniName still ends the search and leaves cardAni in force.
                if (found || row.get("skinId") != skin) return;
                found = true;
                if (const std::string name = row.getString("aniName"); !name.empty()) ani = name;
            });
        }
    }
    std::string frame = formatText(kHeroAvatar, ani);
    // The unknown icon replaces a picture that is not loaded, so callers get an image and can take
    // its size.
    if (!parts::frameLoaded(frame)) frame = ui::UNKNOWN_COMMON_ICON;
    Ref<engine::ImageView> avatar = parts::frameImage(frame);
    avatar->setName(std::string(ui::HeadName["ImgIcon"]));
    return avatar;
}

// Picks between two atlas frames by whether the first is loaded. The fallback itself is not
// checked.
std::string frameOr(std::string_view frame, std::string_view fallback) {
    return std::string(parts::frameLoaded(frame) ? frame : fallback);
}

// Lays the marks from the right edge leftwards along the top of the head. They hang on one named
// node left at the head's origin, so their positions are in the head's own coordinates and a
// screen can reach the whole group at once.
void addPlusMarks(engine::Widget& head, const ui::QualityStep& step, std::optional<int> renderTag) {
    Ref<engine::Node> marks = engine::Node::create();
    marks->setName(std::string(ui::HeadName["NodeStarStep"]));
    const engine::Size size = head.getContentSize();
    // The mark's picture number is one below the tier: tier 5 uses card_pinzhi_4, which is also
    // the fallback.
    const std::string frame =
        frameOr(formatText(kPlusMark, static_cast<int64_t>(step.tier - 1)), kPlusMarkDefault);
    double x = size.width - 17;
    for (int i = 0; i < step.plus; ++i) {
        Ref<engine::ImageView> mark = parts::frameImage(frame);
        mark->setPosition(x, size.height - 20);
        parts::setRenderTag(*mark, renderTag, kHeroTagFrame);
        marks->addChild(mark);
        // Each step is the mark's width less the overlap. On a head 200 wide with marks 30 wide,
        // three marks stand at x = 183, 163 and 143.
        x -= mark->getContentSize().width - kPlusMarkOverlap;
    }
    head.addChild(marks);
}

// Leaves the star row to createHeroOwnStars, which gets the head as its parent and a row centred
// on the head's width.
void addHeroStars(engine::Widget& head, int64_t star, std::optional<int> renderTag) {
    StarRowParams row;
    row.node = &head;
    row.star = star;
    row.starPos = {head.getContentSize().width / 2, 20};
    row.pos = engine::Vec2{0, 0};
    row.offset = engine::Vec2{kStarGapOffset, 0};
    createHeroOwnStars(row);
    // The row carries no render tag of its own here, so the stars are tagged afterwards through
    // the named node. The lookup has to follow createHeroOwnStars, and a missing node is
    // tolerated.
    if (engine::Node* stars = head.getChildByName(ui::HeadName["NodeStar"]))
        for (const Ref<engine::Node>& s : stars->getChildren())
            parts::setRenderTag(*s, renderTag, kHeroTagFrame);
}

void addHeroLevel(engine::Widget& head, const Value& level, std::optional<int> renderTag) {
    Ref<engine::ImageView> badge = parts::frameImage(kHeroLevelBadge);
    badge->setName(std::string(ui::HeadName["ImgLevelBg"]));
    // Anchoring at the left edge keeps the badge's start at x = 8 whatever its width or scale. On
    // a head 200 high its middle is at y = 50 + 10 = 60.
    badge->setAnchorPoint({0, 0.5});
    badge->setPosition(8, head.getContentSize().height / 4 + 10);
    badge->setScale(kHeroLevelScale);
    parts::setRenderTag(*badge, renderTag, kHeroTagFrame);
    Ref<engine::Label> text = parts::numberLabel(numberToText(level), kHeroLevelFont);
    text->setName(std::string(ui::HeadName["LabLevel"]));
    nodeex::alignCenter(*text, *badge, 0, 1);
    parts::setRenderTag(*text, renderTag, kHeroTagLevelLab);
    badge->addChild(text);
    head.addChild(badge);
}

void addHeroCombo(engine::Widget& head, const Value& comboType, std::optional<int> renderTag) {
    // A hero may list several combo types; only the first one, at index 1, is shown.
    const Value type = comboType.isTable() ? comboType.get(1) : comboType;
    const std::string frame = formatText("combo/%s.astc", type);
    if (type.isNil() || !parts::frameLoaded(frame)) return;
    Ref<engine::ImageView> badge = parts::frameImage(frame);
    badge->setName(std::string(ui::HeadName["ImgCombo"]));
    badge->setPosition(25, head.getContentSize().height - 25);
    parts::setRenderTag(*badge, renderTag, kHeroTagCombo);
    head.addChild(badge);
}

// Keeps an absent tag apart from 0. A base of 0 still adds each layer's offset, while no base
// turns the offsets off for hero heads.
std::optional<int> tagOf(const Value& v) {
    if (!v.isNumber()) return std::nullopt;
    return static_cast<int>(v.toInt());
}

PlayerHeadParams playerHeadParams(const Value& v) {
    PlayerHeadParams p;
    // Unlike hero heads, player heads have no state without a base: an absent tag becomes 0 and
    // the layers get 1 to 10.
    p.renderTag = static_cast<int>(v.getInt("renderTag", 0));
    p.iconScale = v.getNumber("iconScale", 1);
    p.vipScale = v.getNumber("vipScale", 1);
    p.levelScale = v.getNumber("levelScale", 1);
    p.hideVip = v.get("hideVip").truthy();
    p.hideLevel = v.get("hideLevel").truthy();
    p.test = v.get("test").truthy();
    return p;
}

// (heroId, quality, star, level, plus-marks flag, combo flag, skinId, renderTag)
HeroHeadParams heroHeadParams(Args args) {
    HeroHeadParams s;
    // The positions here are the argument order of the module function createHeroHead, so a new
    // argument belongs at the end. Flags go by truthiness, while the other values pass through
    // unchanged and keep nil distinct from 0.
    s.heroId = margs::at(args, 0);
    s.quality = margs::at(args, 1);
    s.star = margs::at(args, 2);
    s.level = margs::at(args, 3);
    s.plusMarks = margs::at(args, 4).truthy();
    s.combo = margs::at(args, 5).truthy();
    s.skinId = margs::at(args, 6);
    s.renderTag = tagOf(margs::at(args, 7));
    return s;
}

PlayerNameStyle playerNameStyle(const Value& v) {
    PlayerNameStyle s;
    // The defaults come from the freshly built style, so PlayerNameStyle stays the one place that
    // defines them. A colour that cannot be read or a ConfigStyle that is not a string leaves its
    // default in place.
    s.fontSize = v.getNumber("fontSize", s.fontSize);
    if (auto c = labeltool::colorOf(v.get("fontColor"))) s.fontColor = {c->r, c->g, c->b, c->a};
    if (v.get("ConfigStyle").isString()) s.configStyle = v.getString("ConfigStyle");
    return s;
}

}  // namespace

Ref<engine::Widget> createPlayerHead(const Value& player, const PlayerHeadParams& p) {
    if (!player.isTable()) return nullptr;
    std::optional<AvatarParts> ids;
    // Both ids must be present; with only one of them the pair is ignored and both come from the
    // packed avatar. An avatar of 300012, for example, stands for frame 3 and icon 12.
    if (auto item = wholeOf(player.get("itemId")), frame = wholeOf(player.get("frameId"));
        item && frame)
        ids = AvatarParts{*item, *frame};
    else
        ids = getHeroIDAFrameID(player.get("avatar"));
    if (!ids) return nullptr;

    Ref<engine::Widget> head = engine::Widget::create();
    head->setName("node_player_head");
    // The size must be set before the first layer, since each one below is centred on or measured
    // against it.
    head->setContentSize(referenceSize());
    Ref<engine::ImageView> bg = parts::pictureImage(kHeadBackground);
    bg->setName(std::string(ui::PlayerHeadName["ImgBg"]));
    bg->setScale(p.iconScale);
    nodeex::alignCenter(*bg, *head);
    parts::setRenderTag(*bg, p.renderTag, kTagBg);
    head->addChild(bg);
    if (Ref<engine::ImageView> icon = avatarIcon(ids->iconId)) {
        icon->setName(std::string(ui::PlayerHeadName["ImgIcon"]));
        icon->setScale(kIconScale);
        // Cuts the icon to the mask's shape, so that a square picture does not show outside the
        // frame.
        gCache.setShaderCutOut(*icon, kHeadMask);
        nodeex::alignCenter(*icon, *head);
        parts::setRenderTag(*icon, p.renderTag, kTagIcon);
        head->addChild(icon);
    }
    FrameLayer frame =
        frameLayer(Value(ids->frameId), tsv::commonRow("card_avatar_box", Value(ids->frameId)));
    // Replaces the name that frameLayer gave to an animation, so that screens find the frame under
    // the player-head names in either case.
    frame.node->setName(std::string(frame.animated ? ui::PlayerHeadName["SpineFrame"]
                                                   : ui::PlayerHeadName["ImgFrame"]));
    if (frame.animated) {
        // A skeleton is placed by its origin at the middle of the head rather than aligned by its
        // size as an image is.
        frame.node->setPosition(head->getContentSize().width / 2,
                                head->getContentSize().height / 2);
    } else {
        nodeex::alignCenter(*frame.node, *head);
    }
    parts::setRenderTag(*frame.node, p.renderTag, frame.animated ? kTagSpineFrame : kTagFrame);
    head->addChild(frame.node);

    const Value vip = player.get("vip");
    // A record without privacy is treated like privacy 0, so the badge stays off unless the record
    // explicitly allows it.
    if (player.getNumber("privacy", 0) != 0 && vip.isNumber() && vip.asNumber() >= 1 && !p.hideVip)
        addVipBadge(*head, vip.asNumber(), p);

    const Value level = player.get("level");
    if (isLevel(level) && !p.hideLevel) {
        Ref<engine::ImageView> badge = levelBadge(ids->frameId, level, p.levelScale);
        badge->setName(std::string(ui::PlayerHeadName["ImgLevelBg"]));
        const engine::Size size = head->getContentSize();
        // The badge sits towards the lower left: on a head of 200 × 200 it is at (40, 57).
        badge->setPosition(size.width * 2 / 10, size.height / 4 + 7);
        parts::setRenderTag(*badge, p.renderTag, kTagLevelBg);
        // levelBadge also serves the portraits, which use no render tags, so the text inside the
        // badge is tagged here.
        if (engine::Node* text = badge->getChildByName(ui::PlayerHeadName["LabLevel"]))
            parts::setRenderTag(*text, p.renderTag, kTagLevelLab);
        head->addChild(badge);
    }
    if (p.test) parts::addTestBackdrop(*head, head->getContentSize());
    return head;
}

// Puts an optional title in a slot of fixed width and the name right after it. Title and label
// both have their vertical middle at y = 0 and so share one midline.
Ref<engine::Widget> createPlayerName(const Value& record, const PlayerNameStyle& style) {
    Ref<engine::Widget> line = engine::Widget::create();
    line->setAnchorPoint({0, 0});
    std::string text = record.getString("name");
    if (!record.get("playerId").isNil()) text += getActualServerIDString(record.get("playerId"));
    Ref<engine::Label> label = labeltool::newLabel(text, style.fontSize);
    label->setName("lab_name");
    label->setAnchorPoint({0, 0.5});
    label->setTextColor(parts::color4(style.fontColor));
    line->addChild(label);
    // Stays 0 without a title, so the name starts at the left edge and the line is only as wide as
    // the text.
    double slot = 0;
    const Value title = record.get("title");
    if (title.isNumber() && title.asNumber() > 0) {
        Value setting = easy::settingInForce(style.configStyle);
        // A setting name that gives no table falls back to the default style's setting, so a
        // mistyped ConfigStyle still yields a slot.
        if (!setting.isTable()) setting = easy::settingInForce(PlayerNameStyle{}.configStyle);
        slot = setting.getNumber(1);
        if (Ref<engine::Node> badge = createCommonTitle(title)) {
            badge->setAnchorPoint({0.5, 0.5});
            badge->setScale(setting.getNumber(2, 1));
            // With a slot of 120 the title is centred at x = 60, a name 200 wide starts at 120 and
            // the line becomes 320 wide. The title's own width plays no part, so names under each
            // other stay aligned whatever titles they have.
            badge->setPosition(slot / 2, 0);
            line->addChild(badge);
        }
        label->setPositionX(slot);
    }
    line->setContentSize({label->getContentSize().width + slot, style.fontSize});
    return line;
}

// Tries the row's animation, then its image, then the placeholder. Only a nil id returns null, so
// an unknown id still shows something.
Ref<engine::Node> createCommonTitle(const Value& titleId) {
    if (titleId.isNil()) return nullptr;
    const Value row = tsv::commonRow("card_title", titleId);
    if (const std::string ani = row.getString("titleAniName"); !ani.empty()) {
        Ref<engine::SkeletonAnimation> spine = loopingStand(formatText(kTitleAnimation, ani));
        // The same node name as a head-frame animation, so a search by this name does not tell the
        // two apart.
        spine->setName(std::string(kFrameSpineName));
        return spine;
    }
    if (row.isTable()) {
        const std::string path = formatText(kTitleImage, row.getString("titleImgName"));
        if (isImageExist(path)) return parts::pictureImage(path);
    }
    Ref<engine::ImageView> placeholder = parts::pictureImage(ui::TEXTURE_UNKNOWN_PATH);
    // Only a row can supply a name to write; for an id without a row the placeholder stays bare.
    if (row.isTable()) addMissingLabel(*placeholder, langtool::getStr(row.get("titleName")));
    return placeholder;
}

Ref<engine::Node> createHeadFrame(const Value& frameId) {
    const Value row = tsv::commonRow("card_avatar_box", frameId);
    // Tested before frameLayer, which would draw the default frame for an unknown id and hide the
    // gap in the list.
    if (!row.isTable()) return missingFrame(frameId);
    FrameLayer frame = frameLayer(frameId, row);
    // The chooser's lone frame carries no name, whether it is animated or not; an image from
    // frameLayer is not given one either.
    if (frame.animated) frame.node->setName("");
    return frame.node;
}

// Stacks the name at the bottom and the frame above it in a cell as wide as the default frame. The
// name is built first because its wrapped height decides both the cell's height and the frame's
// position.
Ref<engine::Node> createKuangItem(const Value& frameId, Countdown countdown, Backdrop backdrop) {
    const Value row = tsv::commonRow("card_avatar_box", frameId);
    if (!row.isTable()) return missingFrame(frameId);
    Ref<engine::Widget> cell = engine::Widget::create();
    const engine::Size frameSize = referenceSize();
    const double w = frameSize.width;
    auto nameLabel = [&](std::string_view text) {
        Ref<engine::Label> label = labeltool::newLabel(text, kKuangFontSize);
        label->setAnchorPoint({0.5, 0});
        label->setTextColor(parts::color4(ui::TEXT_COLOR[kKuangTextColor]));
        // Long names wrap at the cell's width, so a second line makes the label, and with it the
        // cell, taller.
        label->setMaxLineWidth(w);
        label->setHorizontalAlignment(engine::TextHAlignment::Center);
        return label;
    };
    Ref<engine::Label> name = nameLabel(langtool::getStr(row.get("frameName")));
    const double labelHeight = name->getContentSize().height;
    // With a frame 150 high and a label 36 high the cell is 150 + 36 - 5 + 30 = 211 high. The
    // frame's middle then lies at 105.5 + 36 - 5 = 136.5, so its lower edge at 61.5 clears a name
    // standing from 15 to 51.
    const double h = frameSize.height + labelHeight - 5 + 30;
    cell->setContentSize({w, h});
    if (countdown == Countdown::Yes) {
        // The question mark is only a start value. Nothing here updates it; whoever holds the cell
        // finds the label by its name and writes the time.
        Ref<engine::Label> timer = nameLabel("?");
        timer->setName("lab_count_down");
        timer->setPosition(w / 2, 30);
        cell->addChild(timer);
        // The name moves down from 15 to 0 to make room for the timer above it.
        name->setPosition(w / 2, 0);
    } else {
        name->setPosition(w / 2, 15);
    }
    cell->addChild(name);
    FrameLayer frame = frameLayer(frameId, row);
    frame.node->setPosition(w / 2, h / 2 + labelHeight - 5);
    cell->addChild(frame.node);
    if (backdrop == Backdrop::Yes) parts::addTestBackdrop(*cell, cell->getContentSize());
    return cell;
}

Ref<engine::ClippingNode> createSimpleClippingNode(std::string_view stencil, std::string_view icon,
                                                   double scale) {
    if (stencil.empty() || icon.empty()) return nullptr;
    Ref<engine::Node> shape = spritetool::create(stencil);
    // Stencil and picture are both anchored at their middle and left at the clipping node's
    // origin, so they share a centre. The scale applies to the picture alone, so it zooms inside a
    // shape of constant size.
    shape->setAnchorPoint({0.5, 0.5});
    Ref<engine::ClippingNode> clip = engine::ClippingNode::create(shape);
    clip->setName("clipping");
    // Stencil pixels above this alpha let the picture through, so transparent parts of the stencil
    // image cut it away instead of counting as a full rectangle.
    clip->setAlphaThreshold(0.1);
    // Opacity is passed down from the node to the picture, so fading the clipping node fades what
    // it shows.
    clip->setCascadeOpacity(engine::Cascade::On);
    Ref<engine::Node> picture = spritetool::create(icon);
    picture->setName(std::string(ui::IconName["ImgIcon"]));
    picture->setAnchorPoint({0.5, 0.5});
    picture->setScale(scale);
    picture->setCascadeOpacity(engine::Cascade::On);
    clip->addChild(picture);
    return clip;
}

Ref<engine::Widget> createHeroHeadBase(std::string_view cardAni, const Value& heroId,
                                       const Value& skinId, std::optional<int> renderTag) {
    Ref<engine::Widget> base = engine::Widget::create();
    Ref<engine::ImageView> avatar = heroAvatar(cardAni, heroId, skinId);
    parts::setRenderTag(*avatar, renderTag, kHeroTagIcon);
    // The widget takes the avatar's own size, so the picture must exist before it can be sized and
    // the avatar then fills it exactly.
    base->setContentSize(avatar->getContentSize());
    nodeex::alignCenter(*avatar, *base);
    base->addChild(avatar);
    return base;
}

Ref<engine::Widget> createHeroHead(const HeroHeadParams& s) {
    const Value card = tsv::commonRow("card", s.heroId);
    // The row is needed for the avatar's animation and the combo type, so a hero without one ends
    // here before any node is made.
    if (s.heroId.isNil() || !card.isTable()) return nullptr;
    // One quality value splits into a tier, which picks the frame and background pictures, and a
    // number of plus marks.
    const ui::QualityStep step = qualityStep(s.quality.isNil() ? Value(1) : s.quality);
    Ref<engine::Widget> head = engine::Widget::create();

    Ref<engine::ImageView> frame = parts::frameImage(
        frameOr(formatText(kHeroFrame, static_cast<int64_t>(step.tier)), kHeroFrameDefault));
    frame->setName(std::string(ui::HeadName["ImgFrame"]));
    // The frame sets the size of the whole head; the stars, marks and badges added below are
    // positioned from it.
    head->setContentSize(frame->getContentSize());
    Ref<engine::ImageView> bg = parts::frameImage(frameOr(
        formatText(kHeroBackground, static_cast<int64_t>(step.tier)), ui::UNKNOWN_COMMON_ICON));
    bg->setName(std::string(ui::HeadName["ImgBg"]));
    Ref<engine::ImageView> avatar = heroAvatar(card.getString("cardAni"), s.heroId, s.skinId);
    // Depth -1 puts the background under everything else. Avatar and frame share depth 0, where
    // the order of adding decides, so the avatar must stay before the frame in this list. The Ref
    // variables above keep the nodes alive while the loop handles plain pointers.
    for (auto [layer, tag, z] :
         {std::tuple{bg.get(), kHeroTagBg, -1}, std::tuple{avatar.get(), kHeroTagIcon, 0},
          std::tuple{frame.get(), kHeroTagFrame, 0}}) {
        nodeex::alignCenter(*layer, *head);
        parts::setRenderTag(*layer, s.renderTag, tag);
        head->addChild(Ref<engine::Node>(layer), z);
    }

    if (s.plusMarks && step.plus > 0) addPlusMarks(*head, step, s.renderTag);
    // An absent star reads as 0 and skips the row, as does a star of 0.
    if (const int64_t star = s.star.toInt(0); star > 0) addHeroStars(*head, star, s.renderTag);
    if (s.level.isNumber()) addHeroLevel(*head, s.level, s.renderTag);
    if (s.combo) addHeroCombo(*head, card.get("comboType"), s.renderTag);
    return head;
}

Ref<engine::Widget> createOwnHeroHead(const Value& heroId, const Value& options,
                                      const Value& hero) {
    // A record passed in wins over the owned hero, so a caller can show a state the player's data
    // does not hold.
    const Value card = hero.isTable() ? hero : ownedCard(heroId).value_or(Value());
    if (!card.isTable()) return nullptr;
    HeroHeadParams s;
    s.heroId = heroId;
    s.quality = card.get("quality");
    s.skinId = card.get("skin");
    // Without options every layer is on and the head has no render-tag base, because the base can
    // only come in through the options.
    if (!options.isTable()) {
        s.star = card.get("star");
        s.level = card.get("level");
        s.plusMarks = true;
        s.combo = true;
        return createHeroHead(s);
    }
    if (options.get("star").truthy()) s.star = card.get("star");
    // A missing level becomes 0 here and shows a badge with 0, because the options asked for one.
    // Without options the value stays nil and createHeroHead adds no badge.
    if (options.get("level").truthy()) s.level = card.getNumber("level", 0);
    s.plusMarks = options.get("starStep").truthy();
    s.combo = options.get("combo").truthy();
    s.renderTag = tagOf(options.get("renderTag"));
    return createHeroHead(s);
}

Ref<engine::Widget> createOtherHeroHead(const Value& heroId, const Value& data,
                                        std::optional<int> renderTag) {
    if (!data.isTable()) return nullptr;
    HeroHeadParams s;
    s.heroId = heroId;
    // An absent quality is passed on as 0, so createHeroHead's own default of 1, meant for nil,
    // does not apply here.
    s.quality = data.get("quality").isNil() ? Value(0) : data.get("quality");
    s.star = data.get("star");
    s.level = data.get("level");
    s.plusMarks = data.get("starStep").truthy();
    s.combo = data.get("combo").truthy();
    s.skinId = data.get("skin");
    s.renderTag = renderTag;
    return createHeroHead(s);
}

Ref<engine::Widget> createHeroHeadByServerData(const Value& serverCard) {
    const Value card = formatCardData(serverCard);
    // The skin is not copied, so the avatar is looked up with skin 0. A record without cardId ends
    // in createHeroHead returning null.
    HeroHeadParams s;
    s.heroId = card.get("cardId");
    s.quality = card.get("quality");
    s.star = card.get("star");
    s.level = card.get("level");
    s.plusMarks = true;
    return createHeroHead(s);
}

Ref<engine::Widget> createHeroHeadShow(const Value& heroId, const HeroHeadShowOptions& o) {
    Value id = heroId;
    int64_t frameId = kDefaultFrameId;
    // A readable avatar replaces the hero id and also chooses the level badge by its frame.
    // Otherwise the given id is used with the badge of frame 1.
    if (auto avatar = getHeroIDAFrameID(o.avatar)) {
        id = Value(avatar->iconId);
        frameId = avatar->frameId;
    }
    if (id.isNil()) return nullptr;
    Ref<engine::Widget> show = engine::Widget::create();
    Ref<engine::ImageView> bg = parts::pictureImage(kShowBackdrop);
    bg->setName(std::string(ui::IconName["ImgBg"]));
    show->setContentSize(bg->getContentSize());
    nodeex::alignCenter(*bg, *show);
    show->addChild(bg);
    if (o.light) {
        Ref<engine::ImageView> light = parts::pictureImage(kShowLight);
        light->setName("img_light");
        nodeex::alignCenter(*light, *show, 0, 10);
        show->addChild(light);
    }

    // The same id is tried in both tables, since callers pass either a hero id or an item id.
    const Value item = tsv::commonRow("item", id);
    const Value card = tsv::commonRow("card", id);
    std::optional<std::string> portrait;
    // A card row is enough even when the id is no item. An item that is neither a card nor a skin
    // sets no portrait and leaves just the backdrop, the light and the badge.
    if (item.getInt("itemType") == game::ITEM_TYPE["Card"] || card.isTable()) {
        portrait = formatText(kBattleAvatar, card.getString("cardIcon"));
    } else if (item.getInt("itemType") == game::ITEM_TYPE["Skin"]) {
        const Value skin = alterConfigs ? alterConfigs->skinData.get(id) : Value();
        // Skins are named by their animation: an aniName of abc leads to abc_avatar.astc in the
        // battle avatar folder.
        portrait = formatText(kBattleAvatar, skin.getString("aniName") + "_avatar");
    }
    const engine::Size size = show->getContentSize();
    if (portrait) {
        Ref<engine::ImageView> picture = isImageExist(*portrait)
                                             ? parts::pictureImage(*portrait)
                                             : parts::frameImage(ui::UNKNOWN_COMMON_ICON);
        // Above the middle: on a backdrop 300 high the portrait is centred at y = 200.
        picture->setPosition(size.width / 2, size.height * 2 / 3);
        show->addChild(picture);
    }
    if (isLevel(o.level)) {
        Ref<engine::ImageView> badge = levelBadge(frameId, o.level, o.levelScale);
        badge->setName("sp_level_bg");
        badge->setPosition(size.width / 10, size.height / 4 + 7);
        show->addChild(badge);
    }
    if (o.test) parts::addTestBackdrop(*show, size);
    // Makes the portrait itself react to touches, so a screen can attach a click to it directly.
    show->setEnabled(true);
    show->setTouchEnabled(true);
    return show;
}

// Each entry unpacks positional arguments, counted from 0, calls the typed builder and wraps the
// returned node with margs::handle. Argument positions are part of what callers depend on, so they
// must not shift.
void addHeadEasy(Table& table) {
    // (playerShowData, playerHeadParams)
    table.setFunction(kModule, "createPlayerHead", [](Args args) {
        return margs::handle(
            createPlayerHead(margs::at(args, 0), playerHeadParams(margs::at(args, 1))));
    });
    // ({name, playerId, title}, {fontSize, fontColor, ConfigStyle})
    table.setFunction(kModule, "createPlayerName", [](Args args) {
        return margs::handle(
            createPlayerName(margs::at(args, 0), playerNameStyle(margs::at(args, 1))));
    });
    table.setFunction(kModule, "createCommonTitle", [](Args args) {
        return margs::handle(createCommonTitle(margs::at(args, 0)));
    });
    table.setFunction(kModule, "createHeadFrame",
                      [](Args args) { return margs::handle(createHeadFrame(margs::at(args, 0))); });
    // (frameId, unused, countdown flag, backdrop flag)
    table.setFunction(kModule, "createKuangItem", [](Args args) {
        // Position 1 is skipped on purpose of the argument order: the flags stay at 2 and 3, and
        // closing the gap would make callers' flags land in the wrong place.
        return margs::handle(createKuangItem(
            margs::at(args, 0), margs::at(args, 2).truthy() ? Countdown::Yes : Countdown::No,
            margs::at(args, 3).truthy() ? Backdrop::Yes : Backdrop::No));
    });
    // (stencil path, icon path, scale)
    table.setFunction(kModule, "createSimpleClippingNode", [](Args args) {
        return margs::handle(createSimpleClippingNode(margs::at(args, 0).toString(),
                                                      margs::at(args, 1).toString(),
                                                      margs::at(args, 2).toNumber(1)));
    });
    // (cardAni, heroId, skinId, renderTag)
    table.setFunction(kModule, "createHeroHeadBase", [](Args args) {
        return margs::handle(createHeroHeadBase(margs::at(args, 0).toString(), margs::at(args, 1),
                                                margs::at(args, 2), tagOf(margs::at(args, 3))));
    });
    // (heroId, quality, star, level, plus-marks flag, combo flag, skinId, renderTag)
    table.setFunction(kModule, "createHeroHead", [](Args args) {
        return margs::handle(createHeroHead(heroHeadParams(args)));
    });
    // (heroId, options, hero record)
    table.setFunction(kModule, "createOwnHeroHead", [](Args args) {
        return margs::handle(
            createOwnHeroHead(margs::at(args, 0), margs::at(args, 1), margs::at(args, 2)));
    });
    // (heroId, hero data, renderTag)
    table.setFunction(kModule, "createOtherHeroHead", [](Args args) {
        return margs::handle(
            createOtherHeroHead(margs::at(args, 0), margs::at(args, 1), tagOf(margs::at(args, 2))));
    });
    table.setFunction(kModule, "createHeroHeadByServerData", [](Args args) {
        return margs::handle(createHeroHeadByServerData(margs::at(args, 0)));
    });
    // (heroId, {avatar, light, level, levelScale, test})
    table.setFunction(kModule, "createHeroHeadShow", [](Args args) {
        const Value o = margs::at(args, 1);
        // The values are matched to HeroHeadShowOptions by position, so this list must follow the
        // order in which the struct declares its fields.
        HeroHeadShowOptions options{o.get("avatar"), o.get("light").truthy(), o.get("level"),
                                    o.getNumber("levelScale", 1), o.get("test").truthy()};
        return margs::handle(createHeroHeadShow(margs::at(args, 0), options));
    });
}

}  // namespace uieasy
