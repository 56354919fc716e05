/*
 * Turns hero and item ids into small pictures, coloured labels and sort values. Most functions
 * look up a design row by id, bring its loose values into a fixed form through the helpers at the
 * top, and then build nodes or return plain data. Hero qualities are turned into a grade and plus
 * level by qualityStep, which both the label colouring and the sorting use. Nothing is cached
 * here: each call reads the design tables and the owned hero again. addCardEasy publishes the
 * functions and supplies defaults for absent arguments.
 */
#include "uieasy/card_easy.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "base/format.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "engine/clipping_node.h"
#include "engine/sprite.h"
#include "uieasy/host.h"
#include "uieasy/log_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/foo/func.h"
#include "utils/langtool.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/node_func.h"
#include "utils_ui/ui/spritetool.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "card_easy";
constexpr std::string_view kUserDataField = "_userData";
// Space between neighbouring labels or badges before scaling; both row builders multiply it by the
// row's scale.
constexpr double kBadgeGap = 3;
// The combo types whose bonus an attribute holds ("combo1Add" to "combo11Add").
constexpr int64_t kComboTypes = 11;
constexpr double kTalentStencilThreshold = 0.1;
constexpr engine::Size kDefaultBodyArea{0, 213};
// The `kind` value with which getSortQuality reads its id as a hero id instead of an item id.
constexpr int64_t kHeroKind = 3;

// Handbook role numbers to the names of their labels.
constexpr std::string_view kRoleNames[] = {"attack", "defence", "control", "assistant"};

std::optional<std::string_view> roleName(const Value& role) {
    const int64_t n = role.toInt(0);
    // Roles count from 1 and the array from 0, so role 2 gives "defence". Role 0, role 5 and
    // values that are no number give nothing, which keeps the index below in bounds.
    if (!role.isNumber() || n < 1 || n > static_cast<int64_t>(std::size(kRoleNames)))
        return std::nullopt;
    return kRoleNames[n - 1];
}

// A number or a list of them, as a list.
std::vector<Value> listOf(const Value& v) {
    std::vector<Value> out;
    // Nil ends here as an empty list, so callers can loop over an absent column without a check of
    // their own.
    if (v.isNil()) return out;
    const Value list = checkTableData(v).data;
    list.asTable().forEachIndex([&](int64_t, const Value& e) { out.push_back(e); });
    return out;
}

size_t countOf(size_t size, std::optional<int64_t> count) {
    if (!count) return size;
    // Clamped before the cast to size_t, where a negative count would turn huge. With 3 entries, a
    // count of 5 gives 3 and -1 gives 0.
    return static_cast<size_t>(std::clamp<int64_t>(*count, 0, static_cast<int64_t>(size)));
}

// The badge of a combo type; null when its picture is not loaded.
Ref<engine::ImageView> comboBadge(const Value& type) {
    const std::string frame = formatText("combo/%s.astc", type);
    if (!parts::frameLoaded(frame)) return nullptr;
    return parts::frameImage(frame);
}

std::optional<QualityColors> colorsOf(const Value& v) {
    const ::Table* list = v.tablePtr();
    if (!list) return std::nullopt;
    // Starts from a copy of the default colours and replaces just the grades for which the table
    // holds a readable colour, so a partial table is enough. Only a value that is no table gives
    // nothing, and the callers then use the defaults.
    QualityColors colors = ui::QUALITY_COLOR_2;
    for (auto& entry : colors.entries) {
        if (auto c = labeltool::colorOf(list->get(entry.key)))
            entry.value = ui::Color{c->r, c->g, c->b, c->a};
    }
    return colors;
}

std::pair<Value, Value> stepValues(const Value& quality) {
    const ui::QualityStep step = qualityStep(quality);
    return {Value(static_cast<int64_t>(step.tier)), Value(static_cast<int64_t>(step.plus))};
}

const std::pair<Value, Value> kNoSortQuality{Value(false), Value(false)};

// A hero's sort quality: the given one, else the owned hero's.
std::pair<Value, Value> heroSortQuality(const Value& heroId, const Value& quality) {
    // A given quality wins without asking whether the player owns the hero; ownership matters only
    // when the quality has to be read from the owned card.
    if (!quality.isNil()) return stepValues(quality);
    if (!isHaveCard(heroId)) return kNoSortQuality;
    return stepValues(ownedCard(heroId).value_or(Value()).get("quality"));
}

}  // namespace

ui::QualityStep qualityStep(const Value& quality) {
    if (quality.isNumber())
        if (auto step = ui::QUALITY_MAP.find(quality.toInt())) return *step;
    // The fallback is dereferenced unchecked, so ui::QUALITY_MAP must keep its entry for quality
    // 1.
    return *ui::QUALITY_MAP.find(1);
}

void createHeroPosSign(engine::Node* parent, const Value& heroId, double scale) {
    const Value row = tsv::commonRow("card_handbook", heroId);
    if (!parent || !row.isTable()) return;
    double x = 0;
    for (const Value& role : listOf(row.get("location"))) {
        auto name = roleName(role);
        if (!name) continue;
        Ref<engine::Sprite> sign =
            engine::Sprite::createWithSpriteFrameName(formatText("combo/label_%s.astc", *name));
        if (!sign) continue;
        // With a centred anchor, x is the middle of a label and not its left edge.
        sign->setAnchorPoint({0.5, 0.5});
        sign->setScale(scale);
        sign->setPosition(x, 0);
        parent->addChild(sign);
        // The content size ignores the node's scale, so width and gap are both scaled here: a 40
        // wide label at scale 0.5 moves x by (40 + 3) × 0.5 = 21.5. A skipped role never reaches
        // this line and leaves no hole.
        x += (sign->getContentSize().width + kBadgeGap) * scale;
    }
}

double createHeroCombo(engine::Node* parent, const Value& types, double scale,
                       std::optional<int64_t> count, engine::Vec2 start) {
    const std::vector<Value> list = listOf(types);
    if (!parent || list.empty()) return 0;
    double x = start.x;
    // The count limits the entries looked at, not the badges drawn: an entry whose picture is
    // missing still uses up one of them.
    for (size_t i = 0; i < countOf(list.size(), count); ++i) {
        Ref<engine::ImageView> badge = comboBadge(list[i]);
        if (!badge) continue;
        badge->setScale(scale);
        badge->setPosition(x, start.y);
        parent->addChild(badge);
        // The bounding box already includes the scale set above, so only the gap is multiplied: 40
        // wide at scale 0.5 gives 20 + 1.5 = 21.5. Reading the box before setScale would give the
        // wrong step.
        x += badge->getBoundingBox().size.width + kBadgeGap * scale;
    }
    // This is where a next badge would go, with the trailing gap included. If no picture was
    // loaded it is start.x, unlike the 0 of the early return.
    return x;
}

std::vector<Ref<engine::ImageView>> createHeroComboNew(const Value& types,
                                                       std::optional<int64_t> count) {
    const std::vector<Value> list = listOf(types);
    std::vector<Ref<engine::ImageView>> badges;
    for (size_t i = 0; i < countOf(list.size(), count); ++i)
        if (Ref<engine::ImageView> badge = comboBadge(list[i])) badges.push_back(badge);
    return badges;
}

std::optional<std::vector<Ref<engine::ImageView>>> createHeroTalent(const Value& heroId,
                                                                    const TalentOptions& o) {
    // No hero id gives nothing, whereas a hero without talents gives an empty list; the table
    // function keeps the two apart as nil and a list.
    if (heroId.isNil()) return std::nullopt;
    const std::optional<Value> owned = ownedCard(heroId);
    std::vector<Ref<engine::ImageView>> icons;
    for (const Value& id : listOf(tsv::commonRow("card", heroId).get("talents"))) {
        const Value row = tsv::commonRow("card_masteries", id);
        if (!row.isTable()) continue;
        // With needStar 4, an owned hero at star 3 gets a grey icon and one at star 4 a coloured
        // one. A hero the player does not own is never greyed, because there is no star to compare
        // with.
        const bool grey =
            !o.isLight && owned && row.getNumber("needStar") > owned->getNumber("star");
        Ref<engine::ImageView> icon =
            createOneHearoTalent(row.getString("icon"), o.scale, grey ? Grey::Yes : Grey::No);
        // Carrying the row lets whoever holds the icon reach the talent's data without a second
        // lookup.
        icon->setUserField(kUserDataField, row);
        icons.push_back(icon);
    }
    return icons;
}

Ref<engine::ImageView> createOneHearoTalent(std::string_view icon, double scale, Grey grey) {
    Ref<engine::ImageView> frame = parts::pictureImage("juese_yq/card_tianfu.astc");
    Ref<engine::Node> stencil = spritetool::create("juese_yq/card_tianfu_mengban.astc");
    // Stencil and icon are both anchored at their centre, so they overlap on the clipping node's
    // origin, which is then placed in the middle of the frame.
    stencil->setAnchorPoint({0.5, 0.5});
    Ref<engine::ClippingNode> clip = engine::ClippingNode::create(stencil);
    clip->setName("clipping");
    clip->setAlphaThreshold(kTalentStencilThreshold);
    Ref<engine::Node> content = spritetool::create(formatText("res/img/masteries/%s.astc", icon));
    content->setName("sp_icon");
    content->setAnchorPoint({0.5, 0.5});
    // Only the icon is greyed; the frame around it keeps its colours.
    if (grey == Grey::Yes) gCache.setHSLGrayShader(*content);
    clip->addChild(content);
    const engine::Size size = frame->getContentSize();
    clip->setPosition(size.width / 2, size.height / 2);
    frame->addChild(clip);
    // Scaling the frame scales the clipping node and the icon with it, so neither gets a scale of
    // its own.
    frame->setScale(scale);
    return frame;
}

int64_t getCardQualification(const Value& heroId) {
    // The derived lookups may not exist yet, which counts as having no qualification.
    if (heroId.isNil() || !alterConfigs) return -1;
    const ::Table* stars = alterConfigs->card_attr.get(heroId).tablePtr();
    if (!stars) return -1;
    Value first;
    double lowest = std::numeric_limits<double>::infinity();
    // Searches for the smallest numeric key instead of relying on the walk order: keys 3, 1, 2
    // pick the row of star 1. Starting from infinity lets the first number win, and without a
    // numeric key `first` stays nil and the result is -1.
    stars->forEach([&](const Value& star, const Value& row) {
        if (star.isNumber() && star.asNumber() < lowest) {
            lowest = star.asNumber();
            first = row;
        }
    });
    const Value q = first.get("qualification");
    return q.isNumber() ? q.toInt() : -1;
}

std::string getQualificationAlphabet(const Value& qualification) {
    static constexpr auto kLetters =
        def::makeMap<int64_t, std::string_view>({{14, "B"}, {15, "A"}, {16, "S"}, {17, "SS"}});
    // Whole numbers only, so that 14.5 gives "?" and is not cut down to 14 and shown as "B".
    if (!qualification.isNumber() || !qualification.isIntegral()) return "?";
    return std::string(kLetters.find(qualification.toInt()).value_or("?"));
}

std::string getQualificationString(const Value& qualification) {
    return formatText("%s%s", langtool::getUIStr("sm_zizhi"),
                      getQualificationAlphabet(qualification));
}

bool loadQualificationImage(engine::ImageView* widget, const Value& qualification) {
    if (!widget) return false;
    const std::string path =
        formatText("text_yq/zz_%s.astc", qualification.isNil() ? Value(-1) : qualification);
    // Checked before the widget is touched, so on false it keeps the picture it had.
    if (!isImageExist(path)) return false;
    // The same path may name a loaded sprite frame or a separate file, and the widget has to be
    // told which; the frame is preferred.
    widget->loadTexture(path, parts::frameLoaded(path) ? engine::PictureSource::Frame
                                                       : engine::PictureSource::File);
    return true;
}

Ref<engine::ImageView> loadItemQualityImage(const Value& quality) {
    // Quality 3 is the lowest with a mark and gives "common_icon/card_suipian_pz_3.astc".
    if (!quality.isNumber() || quality.asNumber() <= 2) return nullptr;
    const std::string frame = formatText("common_icon/card_suipian_pz_%s.astc", quality);
    if (!parts::frameLoaded(frame)) return nullptr;
    return parts::frameImage(frame);
}

void setColorByQuality(engine::Node* label, const Value& nameKey, const Value& quality,
                       const QualityColors& colors) {
    if (!label) return;
    const ui::QualityStep step = qualityStep(quality);
    // A grade without a colour leaves the label's colour as it was, but the text below is still
    // set.
    if (auto c = colors.find(step.tier)) labelEffect::color(*label, {c->r, c->g, c->b, c->a});
    std::string text = langtool::getStr(nameKey);
    // A name "Abc" with plus level 2 reads "Abc+2"; with level 0 it stays "Abc".
    if (step.plus > 0) text += formatText("+%d", static_cast<int64_t>(step.plus));
    labeltool::setString(*label, text);
}

void setQualityLab(const Value& heroId, engine::Node* label, const Value& nameKey,
                   const QualityColors& colors) {
    // The label is tested first, so a null label skips the ownership check. For an unowned hero
    // the label keeps its old text and colour.
    if (!label || !isHaveCard(heroId)) return;
    setColorByQuality(label, nameKey, ownedCard(heroId).value_or(Value()).get("quality"), colors);
}

std::pair<Value, Value> getSortQuality(const Value& id, const Value& quality, const Value& kind) {
    // Both conditions are needed: kind 3 without a quality falls through, and the id is then read
    // as an item id.
    if (kind.isNumber() && kind.toInt() == kHeroKind && !quality.isNil()) {
        if (!tsv::commonRow("card", id).isTable()) return kNoSortQuality;
        return stepValues(quality);
    }
    const Value row = tsv::commonRow("item", id);
    if (!row.isTable()) return kNoSortQuality;
    const int64_t type = row.getInt("itemType");
    if (type == game::ITEM_TYPE["Card"]) return heroSortQuality(id, quality);
    if (type == game::ITEM_TYPE["CardFragments"])
        return heroSortQuality(row.get("attribute1"), quality);
    return {row.get("itemQuality"), Value(false)};
}

Ref<engine::ImageView> createSkillItem(std::string_view icon) {
    std::string lower(icon);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return parts::pictureImage(formatText("res/img/skill_icon/%s.astc", lower));
}

engine::Size getCardBodyArea(const Value& heroId) {
    const Value area = tsv::commonRow("card", heroId).get("bodyArea");
    if (!area.isTable()) return kDefaultBodyArea;
    // The list counts from 1: the first element is the width, the second the height.
    return {area.getNumber(1), area.getNumber(2)};
}

Value getCardResConfig() {
    // The map is built on each call. The values are formats still to be filled: "Icon" takes two
    // values, the mask paths none.
    return makeMap({
        {"Bg", "juese_yq/card_kuang_diban_%s.astc"},
        {"Frame", "juese_yq/card_kuang_%s.astc"},
        {"Icon", "res/img/card_bag/card_bag_%s_%s.astc"},
        {"Mask", "juese_yq/card_mengban.astc"},
        {"MaskShader", "res/ui/Resources/3_lingsansucai_yq/card_mengban.astc"},
        {"SkillIcon", "res/img/skill_icon/%s.astc"},
        {"combo", "combo/%s.astc"},
    });
}

Value getCardConfig() {
    return makeMap({{"skillLvLimit", makeList({0, 0, 20, 40})}});
}

namespace {

// A badge count: all of them when it is no number.
std::optional<int64_t> countOf(const Value& v) {
    // The number is passed on as it is; the other countOf clamps it to the length of the list.
    return v.isNumber() ? std::optional(v.toInt()) : std::nullopt;
}

}  // namespace

std::optional<std::string> combo2ComboAdd(const Value& comboType) {
    // Checked before asInt so that 2.5 is refused and not cut to 2. Type 3 gives "combo3Add"; 0
    // and 12 give nothing.
    if (!comboType.isIntegral()) return std::nullopt;
    const int64_t n = comboType.asInt();
    if (n < 1 || n > kComboTypes) return std::nullopt;
    return "combo" + std::to_string(n) + "Add";
}

// The functions take their arguments by position, so the order in each block is a contract with
// the table's callers; changing a C++ signature must not shift it.
void addCardEasy(Table& table) {
    // (comboType): the attribute name, or nil
    table.setFunction(kModule, "combo2ComboAdd", [](Args args) {
        const std::optional<std::string> name = combo2ComboAdd(margs::at(args, 0));
        return name ? Value(*name) : Value();
    });
    // (parent, heroId, scale)
    table.setFunction(kModule, "createHeroPosSign", [](Args args) {
        createHeroPosSign(margs::node(margs::at(args, 0)), margs::at(args, 1),
                          margs::at(args, 2).toNumber(1));
    });
    // (parent, types, scale, count, start)
    table.setFunction(kModule, "createHeroCombo", [](Args args) {
        return createHeroCombo(margs::node(margs::at(args, 0)), margs::at(args, 1),
                               margs::at(args, 2).toNumber(1), countOf(margs::at(args, 3)),
                               margs::point(margs::at(args, 4)).value_or(engine::Vec2{0, 0}));
    });
    // (types, unused, count)
    table.setFunction(kModule, "createHeroComboNew", [](Args args) {
        return margs::handles(createHeroComboNew(margs::at(args, 0), countOf(margs::at(args, 2))));
    });
    // (heroId, {scale, isLight})
    table.setFunction(kModule, "createHeroTalent", [](Args args) -> Value {
        const Value o = margs::at(args, 1);
        auto icons = createHeroTalent(margs::at(args, 0),
                                      {o.getNumber("scale", 1), o.get("isLight").truthy()});
        return icons ? margs::handles(*icons) : Value();
    });
    // (icon, scale, grey)
    table.setFunction(kModule, "createOneHearoTalent", [](Args args) {
        return margs::handle(
            createOneHearoTalent(margs::at(args, 0).toString(), margs::at(args, 1).toNumber(1),
                                 margs::at(args, 2).truthy() ? Grey::Yes : Grey::No));
    });
    table.setFunction(kModule, "getCardQualification",
                      [](Args args) { return getCardQualification(margs::at(args, 0)); });
    table.setFunction(kModule, "getQualificationString",
                      [](Args args) { return getQualificationString(margs::at(args, 0)); });
    table.setFunction(kModule, "getQualificationAlphabet",
                      [](Args args) { return getQualificationAlphabet(margs::at(args, 0)); });
    // (image widget, qualification)
    table.setFunction(kModule, "loadQualificationImage", [](Args args) {
        // A node that is no image view becomes null in the cast, so the call returns false.
        return loadQualificationImage(
            dynamic_cast<engine::ImageView*>(margs::node(margs::at(args, 0))), margs::at(args, 1));
    });
    table.setFunction(kModule, "loadItemQualityImage", [](Args args) {
        return margs::handle(loadItemQualityImage(margs::at(args, 0)));
    });
    // (label, nameKey, quality, colours)
    table.setFunction(kModule, "setColorByQuality", [](Args args) {
        setColorByQuality(margs::node(margs::at(args, 0)), margs::at(args, 1), margs::at(args, 2),
                          colorsOf(margs::at(args, 3)).value_or(ui::QUALITY_COLOR_2));
    });
    // (heroId, label, nameKey, colours)
    table.setFunction(kModule, "setQualityLab", [](Args args) {
        // Here the hero id comes before the label, the reverse of setColorByQuality, where the
        // label is first.
        setQualityLab(margs::at(args, 0), margs::node(margs::at(args, 1)), margs::at(args, 2),
                      colorsOf(margs::at(args, 3)).value_or(ui::QUALITY_COLOR_2));
    });
    // (id, quality, kind): the two values as a list.
    table.setFunction(kModule, "getSortQuality", [](Args args) {
        auto [grade, plus] =
            getSortQuality(margs::at(args, 0), margs::at(args, 1), margs::at(args, 2));
        // For an item that is no hero the second element is false and not a plus level of 0, so
        // callers must expect both kinds of value.
        return makeList({grade, plus});
    });
    table.setFunction(kModule, "createSkillItem", [](Args args) {
        return margs::handle(createSkillItem(margs::at(args, 0).toString()));
    });
    table.setFunction(kModule, "getCardBodyArea", [](Args args) {
        const engine::Size area = getCardBodyArea(margs::at(args, 0));
        return makeList({area.width, area.height});
    });
    table.setFunction(kModule, "getCardResConfig", [](Args) { return getCardResConfig(); });
    table.setFunction(kModule, "getCardConfig", [](Args) { return getCardConfig(); });
}

}  // namespace uieasy
