/*
 * Builds four kinds of card and skill tip, each on its own panel, with onCreate choosing by type.
 * The skill kinds gather Line records (node, height, gap above) that layLines stacks from the top
 * and uses to size the panel; the hero and talent kinds size the node first and then grow the
 * panel by the text they add. The first skill slot also gets a second panel, and both are then
 * stacked as one tip. Star and level of the player's own card decide which skill lines appear. A
 * panel must be loaded before its fill method runs, since that dereferences uiWidget().
 */
#include "views/common/tips/tips_hero.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/hero_card.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/ui/text.h"
#include "uieasy/card_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/host.h"
#include "uieasy/member_args.h"
#include "uieasy/process_data_easy_lookups.h"
#include "utils/easy/config.h"
#include "utils/easy/uieasy_data.h"
#include "utils/foo/str.h"
#include "utils/langtool.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/richtext.h"

namespace {

constexpr std::string_view kTag = "[TipsHero]";
constexpr double kGapExtra = 10;
constexpr double kTalentTipGap = 5;
constexpr double kComboGap = 3;
constexpr double kComboTextGap = 16;
constexpr double kTopMargin = 44;
constexpr std::string_view kWrongHitKind = "_? 命中数字类型错误";

// Text colours of the lines.
constexpr int kWhite = 1;
constexpr int kGreen = 2;
constexpr int kBlue = 4;
constexpr int kGold = 6;
constexpr int kPlain = 8;
constexpr int kGrey = 24;

const TipNodeRegistration kRegistration{
    TipsHero::kNodeName, [](const Value& type, const Value& data) -> Ref<engine::Node> {
        return TipsHero::create(type, data);
    }};

// The kind check comes first, so asNumber runs only on a number, and a nil or text type matches
// nothing.
bool isType(const Value& type, std::string_view name) {
    return type.isNumber() && ui::TIPS_TYPE.find(name) == type.asNumber();
}

// A design cell that must be a number: nothing when absent, logged and nothing when of another
// kind.
std::optional<double> numberCell(const Value& row, std::string_view column, const Value& id) {
    const Value v = row.get(column);
    if (v.isNil()) return std::nullopt;
    if (!v.isNumber()) {
        logf(LogLevel::Warn, kTag, "skill {}: {} is not a number ({}), read as absent",
             id.describe(), column, v.describe());
        return std::nullopt;
    }
    return v.asNumber();
}

// `skillDesc` with its "desc" replaced by the part name ("info", "eff").
std::string descKey(const Value& row, std::string_view part) {
    std::string key = row.getString("skillDesc");
    // Only the first "desc" is replaced: "skill_desc_7" with "eff" gives "skill_eff_7". A key
    // without it gives an empty string, which heroStringHas turns down.
    const size_t at = key.find("desc");
    if (at == std::string::npos) return {};
    key.replace(at, 4, part);
    return key;
}

// Lets callers leave a line out when its text has no entry, instead of asking langtool for a key
// that is not there.
bool heroStringHas(const std::string& key) {
    return !key.empty() && !tsv::data("card_string_map").get(key).isNil();
}

// Makes a wrapped rich text block anchored at its top left, as the layout code here expects. The
// block's height goes out through the pointer, which is written unconditionally and so must not be
// null.
Ref<engine::Node> richBlock(const richtext::RichContent& content, double fontSize, double width,
                            engine::Color3B colour, double* height,
                            std::optional<double> lineSpacing = std::nullopt) {
    richtext::RichBlock block =
        richtext::createWithWidth(content, fontSize, width, colour, std::nullopt, lineSpacing);
    block.widget->setAnchorPoint({0, 1});
    *height = block.size.height;
    return block.widget;
}

}  // namespace

Ref<TipsHero> TipsHero::create(const Value& type, const Value& data) {
    return make<TipsHero>({type, data});
}

void TipsHero::onCreate(Args args) {
    const Value type = uieasy::margs::at(args, 0);
    const Value data = uieasy::margs::at(args, 1);
    if (isType(type, "hero")) {
        if (loadResNode("panel_hero")) initHero(data);
    } else if (isType(type, "talent")) {
        if (loadResNode("panel_talent")) initTalent(data);
    } else if (isType(type, "skill")) {
        if (loadResNode("panel_skill")) initSkill(data);
    } else if (isType(type, "enemySkill")) {
        if (loadResNode("panel_enemy_skill")) initEnemySkill(data);
    }
    // Width 0 means nothing has sized the node yet, as after an unmatched type or a failed load.
    // The test leaves alone the size that setItemSizeAndPosForChildren gave a two-panel tip.
    if (getContentSize().width == 0) setItemSizeAndPos();
}

void TipsHero::initHero(const Value& data) {
    engine::Node& panel = *uiWidget();
    const Value heroId = data.get("cardId");
    const Value row = tsv::commonRow("card", heroId);
    // Done before the row check, so a card without a row still gives a sized tip. growPanel at the
    // end then has only the description's height to add.
    setItemSizeAndPos();
    if (!row.isTable()) return;
    if (engine::Node* holder = panel.getChildByName("node_icon")) {
        const Value head = makeMap({{"quality", data.get("quality")}, {"star", data.get("star")}});
        if (Ref<engine::Widget> icon = uieasy::createOtherHeroHead(heroId, head)) {
            icon->setScale(kHeadScale);
            holder->addChild(icon);
        }
    }
    // The name colour needs a number, so any other quality counts as 0; the head icon above gets
    // the record's value unchanged.
    const Value quality = data.get("quality").isNumber() ? data.get("quality") : Value(0);
    uieasy::setColorByQuality(panel.getChildByName("lab_name"), row.get("cardName"), quality);
    if (auto* level = dynamic_cast<engine::Text*>(panel.getChildByName("lab_level"))) {
        // A missing level is shown as 1, and a level that is not a number is shown as its text.
        const Value lv = data.get("level").isNil() ? Value(1) : data.get("level");
        level->setString(formatText("%s %s", langtool::getStr(Value("level")),
                                    lv.isNumber() ? numberToText(lv) : lv.toString()));
    }
    engine::Node* holder = panel.getChildByName("node_desc");
    if (!holder) return;
    Ref<engine::Label> desc =
        labeltool::newLabel(langtool::getStr(row.get("cardDesc")), kHeroDescFontSize);
    desc->setTextColor(textColour(kWhite));
    desc->setMaxLineWidth(kWrapWidth);
    desc->setAnchorPoint({0, 1});
    desc->setName("lab_desc");
    holder->addChild(desc);
    // The height is read only after the wrap width is set; read earlier, it would miss the extra
    // lines of a long description.
    growPanel(panel, desc->getContentSize().height);
}

void TipsHero::initTalent(const Value& data) {
    engine::Node& panel = *uiWidget();
    setItemSizeAndPos();
    const Value heroId = data.get("cardId");
    if (!data.isTable() || heroId.isNil()) return;
    const Value row = uieasy::getTalentCfg(heroId, data.get("idx"));
    engine::Node* holder = panel.getChildByName("node_desc");
    engine::Node* caption = panel.getChildByName("sm_hero_talent_effect");
    if (!row.isTable() || !holder || !caption) return;
    // The description starts 10 under the caption.
    const double captionBottom =
        caption->getPositionY() - caption->getContentSize().height * caption->getAnchorPoint().y;
    // Converts from panel to holder coordinates, as the text is added to the holder. A caption
    // bottom at 185 with the holder at 150 gives 185 - 10 - 150 = 25.
    double y = captionBottom - kGapExtra - holder->getPositionY();
    double used = 0;
    double h = 0;
    Ref<engine::Node> desc = richBlock(uieasy::getTalentDetailByCfg(row), kTalentFontSize,
                                       kTalentWidth, colour3(ui::TEXT_COLOR[kWhite]), &h);
    desc->setName("rich_desc");
    desc->setPosition(0, y);
    holder->addChild(desc);
    // used gathers the height the panel must grow by, while y falls to where the next block
    // starts; the two must be updated together.
    used += h;
    y -= h;
    const std::optional<Value> own = uieasy::ownedCard(heroId);
    // A card the player does not own counts as one star, so a talent needing 3 stars gets the grey
    // unlock line. A row without needStar defaults to 0 and does not get it.
    const double star = own ? own->getNumber("star", 1) : 1;
    const double needStar = row.getNumber("needStar", 0);
    if (star < needStar) {
        Ref<engine::Node> tip =
            richBlock(langtool::formatStr(Value("hero_talent_open_tip"), numberToText(needStar)),
                      kTalentFontSize, kTalentWidth, colour3(ui::TEXT_COLOR[kGrey]), &h);
        tip->setName("rich_open_tip");
        tip->setPosition(0, y - kTalentTipGap);
        holder->addChild(tip);
        used += kTalentTipGap + h;
    }
    growPanel(panel, used);
}

Value TipsHero::skillIdOf(const Value& data) {
    if (!data.isTable()) return Value();
    // An explicit skillId wins over the slot. Otherwise the index is shifted by one: index 1 reads
    // entry 2 of the card's skills. A nil result tells the callers to add no lines.
    if (!data.get("skillId").isNil()) return data.get("skillId");
    const Value index = data.get("index");
    if (!index.isNumber()) return Value();
    return uieasy::getCardSkills(data.get("cardId"), data.get("skinId"))
        .get(Value(index.asNumber() + 1));
}

TipsHero::Line TipsHero::textLine(std::string_view text, int colour, double gapAbove) {
    Ref<engine::Label> label = createSkillLab(text, colour);
    // The height is taken once, after createSkillLab has set wrapping and line height. Changing
    // the label's text or width later would leave this figure stale, and layLines places
    // everything below by it.
    return {label, label->getContentSize().height, gapAbove};
}

Ref<engine::Label> TipsHero::createSkillLab(std::string_view text, int colour) {
    Ref<engine::Label> label = labeltool::newLabel(text, kFontSize);
    label->setTextColor(textColour(colour));
    label->setMaxLineWidth(kWrapWidth);
    setLineHeight(*label, kLineHeight);
    // layLines puts each node at the upper left of its line, so a label with another anchor would
    // overlap its neighbours.
    label->setAnchorPoint({0, 1});
    return label;
}

TipsHero::ComboLine TipsHero::createSkillAndCombo(const Value& heroId) {
    Ref<engine::Node> node = engine::Node::create();
    node->setName("node_combo_line");
    Ref<engine::Label> caption =
        labeltool::newLabel(langtool::getStr(Value("skill_attribute_title")), kFontSize);
    caption->setTextColor(textColour(kPlain));
    caption->setAnchorPoint({0, 1});
    node->addChild(caption);
    const double height = caption->getContentSize().height;
    // x runs along the row. A caption 100 wide puts the first badge at 103, and if that badge is
    // drawn 40 wide the next one goes to 146.
    double x = caption->getContentSize().width + kComboGap;
    for (const Ref<engine::ImageView>& badge :
         uieasy::createHeroComboNew(tsv::commonRow("card", heroId).get("comboType"))) {
        badge->setScale(kComboScale);
        badge->setAnchorPoint({0, 0.5});
        // With the anchor at half height, this centres the badge on the caption, which hangs down
        // from y 0.
        badge->setPosition(x, -height / 2);
        node->addChild(badge);
        // The bounding box includes the scale, so setScale has to come before this; the plain
        // content size would space the badges for their unscaled width.
        x += badge->getBoundingBox().size.width + kComboGap;
    }
    // The row reports 4 less than the caption's height, which pulls the next line up by that much:
    // a caption of 30 counts as 26.
    return {node, height - 4};
}

// Stacks the lines downward from y 0 and derives the panel height from where the last one ends.
// Without node_lines it returns early, adding no line and leaving the panel's size as it was.
void TipsHero::layLines(engine::Node& panel, const std::vector<Line>& lines) {
    engine::Node* holder = panel.getChildByName("node_lines");
    if (!holder) return;
    double y = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The common gap goes between lines only, while a line's own gapAbove also applies to the
        // first. Heights 30 and 40 with no own gaps put the second line at -(30 + kLineGap).
        if (i > 0) y -= kLineGap;
        y -= lines[i].gapAbove;
        lines[i].node->setPosition(0, y);
        holder->addChild(lines[i].node);
        y -= lines[i].height;
    }
    // y is zero or negative here, so -y is the total height of the lines. The holder is then moved
    // to 44 under the new top edge, which is why the height must be known first.
    const double height = -y + kMargin;
    panel.setContentSize({panel.getContentSize().width, height});
    holder->setPosition(kInset, height - kTopMargin);
    if (engine::Node* bg = panel.getChildByName("img_bg"))
        bg->setContentSize(panel.getContentSize());
}

// Reads one text that lists several effects joined by "+", where the last character of a piece
// gives its kind and the rest is a string key. For "a1+b2" that is key "a" of kind 1 and key "b"
// of kind 2. No such text means no lines.
std::vector<TipsHero::Line> TipsHero::effectLines(const Value& row, double level,
                                                  const Value& slot) const {
    std::vector<Line> lines;
    const std::string key = descKey(row, "eff");
    if (!heroStringHas(key)) return lines;
    // Looked up by skill slot and added to the level in kind 2 lines: level 10 with a bonus of 2
    // is shown as 12.
    const double bonus = easy::settingInForce("HERO_MAX_SKILL_CLEVEL").getNumber(slot, 0);
    for (const std::string& piece : string::split(langtool::getStr(Value(key)), "+")) {
        // An empty piece, as from a doubled "+", has no last character for back() to read.
        if (piece.empty()) continue;
        const char kind = piece.back();
        const std::string body = piece.substr(0, piece.size() - 1);
        std::string text;
        if (kind == '1') {
            text = langtool::getStr(Value(body)) +
                   langtool::getStr(Value("skill_common_desc_effect_hit"));
        } else if (kind == '2') {
            const std::string name = langtool::getStr(Value(body));
            text = langtool::formatStr(Value("skill_common_desc_effect_lv"), name,
                                       numberToText(level + bonus), name);
        } else {
            // An unknown kind does not stop the tip: the key is shown with a marker appended, so
            // the bad entry can be seen in place.
            text = body + std::string(kWrongHitKind);
        }
        lines.push_back(textLine(text, kGreen));
    }
    return lines;
}

std::vector<TipsHero::Line> TipsHero::masteryLines(const Value& heroId, double star) const {
    std::vector<Line> lines;
    Value mastery;
    const Value talents = tsv::commonRow("card", heroId).get("talents");
    if (talents.isTable()) {
        // forEachIndex visits the whole list, so the isNil test is what makes the first talent
        // with propertyType 0 win; without it a later match would replace it.
        talents.asTable().forEachIndex([&](int64_t, const Value& id) {
            const Value row = tsv::commonRow("card_masteries", id);
            if (mastery.isNil() && row.isTable() && row.get("propertyType") == Value(0))
                mastery = row;
        });
    }
    if (mastery.isNil()) return lines;
    const double needStar = mastery.getNumber("needStar", 0);
    const bool attained = star >= needStar;
    // The text is split at "|" into a head and a tail, and the tail is a format that takes the
    // needed star count. A text without "|" leaves the tail empty.
    const std::vector<std::string> parts =
        string::split(langtool::getStr(Value(attained ? "skill_common_desc_mastery_yes"
                                                      : "skill_common_desc_mastery_no")),
                      "|");
    richtext::RichRecord head;
    // Only the head changes colour with attainment, and the tail stays gold. Two colours in one
    // wrapped line are the reason for a rich block instead of a plain label.
    head.color = colour3(ui::TEXT_COLOR[attained ? kGold : kGrey]);
    head.text = parts.empty() ? std::string() : parts[0];
    richtext::RichRecord tail;
    tail.color = colour3(ui::TEXT_COLOR[kGold]);
    tail.text = parts.size() > 1 ? formatText(parts[1], numberToText(needStar)) : std::string();
    double h = 0;
    Ref<engine::Node> first = richBlock(richtext::RichItems{head, tail}, kFontSize, kWrapWidth,
                                        colour3(ui::TEXT_COLOR[kGold]), &h);
    first->setName("rich_mastery");
    lines.push_back({first, h, 0});
    lines.push_back(textLine(uieasy::getTalentDetailByCfg(mastery), attained ? kWhite : kGrey));
    lines.back().node->setName("lab_mastery_desc");
    return lines;
}

void TipsHero::initSkill(const Value& data) {
    engine::Node& panel = *uiWidget();
    const Value skillId = skillIdOf(data);
    const Value row = skillId.isNil() ? Value() : tsv::dataRow("skill", skillId);
    if (!row.isTable()) {
        setItemSizeAndPos();
        return;
    }
    const Value heroId = data.get("cardId");
    const Value slot = data.get("index");
    const bool first = slot.isNumber() && slot.asNumber() == 1;
    // These starting values hold for a card the player does not own and for a record that sets
    // noUseServerData. Level 0 leaves out the passive amount, the damage figure and the effect
    // lines below.
    double star = 1;
    double level = 0;
    if (data.get("noUseServerData") != true) {
        if (const std::optional<Value> own = uieasy::ownedCard(heroId)) {
            star = own->getNumber("star", 1);
            // Clamped so that a negative stored level counts as not learned.
            level = std::max(0.0, own->get("skills").getNumber(slot, 0));
        }
    }
    const bool showName = data.get("showSkillName") == true;
    std::vector<Line> lines;
    if (showName && !row.getString("skillName").empty())
        lines.push_back(textLine(langtool::getStr(row.get("skillName")), kGold));
    lines.push_back(
        textLine(langtool::getStr(row.get("skillDesc")), kPlain, showName ? kGapExtra : 0));
    // A skill counts as passive by its slot, 4, or by the type pair in its row, so one opened by
    // id alone is recognised too. This branch returns early, without damage type, combo or mastery
    // lines.
    const bool passive =
        (slot.isNumber() && slot.asNumber() == 4) ||
        (row.getNumber("skillType", -1) == 4 && row.getNumber("pSkillType", -1) == 9999);
    const double fix = numberCell(row, "fixPower", skillId).value_or(0);
    const double add = numberCell(row, "addPower", skillId).value_or(0);
    if (passive) {
        if (level > 0) {
            Value attr = row.get("pSkillEffectArgs");
            if (!attr.isNil() && !attr.isString()) {
                logf(LogLevel::Warn, kTag,
                     "skill {}: pSkillEffectArgs is not a text ({}), read "
                     "as absent",
                     skillId.describe(), attr.describe());
                attr = Value();
            }
            // Grows linearly with level: fix 5 and add 2 at level 10 give 25. An absent or
            // unusable cell counts as 0.
            const double value = fix + add * level;
            const std::optional<game::AttrRule> rule =
                attr.isString() ? game::ATTRS.find(attr.asString()) : std::nullopt;
            // The sign is carried by the skill4_add or skill4_sub text, so the amount is formatted
            // without it: -15 shows as 15 after skill4_sub. An attribute without a format of its
            // own gets the plain number.
            const std::string amount = rule && !rule->format.empty()
                                           ? formatText(rule->format, numberToText(std::abs(value)))
                                           : numberToText(std::abs(value));
            lines.push_back(textLine(
                formatText("%s %s%s%s", langtool::getStr(Value("skill4_passive")),
                           attr.isString() ? langtool::getStr(attr) : std::string(),
                           langtool::getStr(Value(value >= 0 ? "skill4_add" : "skill4_sub")),
                           amount),
                kGreen));
        }
        layLines(panel, lines);
        setItemSizeAndPos();
        return;
    }
    const Value damageType = row.get("skillDamageType");
    // Damage type 1 is gold, 2 is blue, and anything else, including an absent value, keeps the
    // plain colour.
    const int damageColour =
        damageType == Value(1) ? kGold : (damageType == Value(2) ? kBlue : kPlain);
    lines.push_back(textLine(
        langtool::getStr(
            Value("skill_damageType_" +
                  (damageType.isNumber() ? numberToText(damageType) : damageType.toString()))),
        damageColour, kGapExtra));
    // Taken right after the damage type line, this is the index the next line will get. Which
    // optional line that is varies, so the extra gap is applied by index once all have been added.
    const size_t damageLine = lines.size();
    if (first && data.get("isLight") == true) {
        ComboLine combo = createSkillAndCombo(heroId);
        lines.push_back({combo.node, combo.height, 0});
    }
    if (level > 0) {
        const std::string key = descKey(row, "info");
        if (heroStringHas(key)) {
            std::string text = langtool::getStr(Value(key));
            // The text "default" stands for the shared damage sentence; both are formats that take
            // the computed figure.
            if (text == "default") text = langtool::getStr(Value("skill_common_desc_add_damage"));
            lines.push_back(textLine(formatText(text, numberToText(fix + add * level)), kGreen));
        }
        for (Line& line : effectLines(row, level, slot))
            lines.push_back(std::move(line));
    }
    if (first)
        for (Line& line : masteryLines(heroId, star))
            lines.push_back(std::move(line));
    // 10 below the damage type when more lines follow.
    if (lines.size() > damageLine) lines[damageLine].gapAbove += kGapExtra;
    layLines(panel, lines);
    // showDZDetail sizes the whole node itself, on its failure path too, and reads this panel's
    // height, so it has to follow layLines.
    if (first) {
        showDZDetail(data);
    } else {
        setItemSizeAndPos();
    }
}

void TipsHero::showDZDetail(const Value& data) {
    // If the second panel cannot be added, the tip is sized with the first panel alone.
    Ref<engine::Node> panel = addResNode("panel_skill_add");
    if (!panel) {
        setItemSizeAndPos();
        return;
    }
    const Value heroId = data.get("cardId");
    const Value card = tsv::commonRow("card", heroId);
    std::vector<Line> lines;
    ComboLine combo = createSkillAndCombo(heroId);
    lines.push_back({combo.node, combo.height, 0});
    const Value ani = card.get("cardAni");
    std::string text = langtool::getStr(Value(
        "skill_combo_" + (ani.isString() ? std::string(ani.asString()) : std::string("?")) + "_1"));
    // A card whose text is "default" gets one shared sentence for each of its combo types: three
    // types join the texts numbered 1 to 3, with a full stop between them but none added at the
    // end.
    if (text == "default") {
        std::vector<std::string> parts;
        const size_t types = config::comboTypes(card).size();
        for (size_t i = 1; i <= types; ++i)
            parts.push_back(
                langtool::getStr(Value("skill_common_desc_combo_" + std::to_string(i))));
        text.clear();
        for (size_t i = 0; i < parts.size(); ++i)
            text += (i ? "。" : "") + parts[i];
    }
    // Applies to the card's own text and the joined one alike: "|" marks a line break in these
    // strings.
    std::replace(text.begin(), text.end(), '|', '\n');
    double h = 0;
    Ref<engine::Node> rich =
        richBlock(text, kFontSize, kWrapWidth, colour3(ui::TEXT_COLOR[kGreen]), &h, kLineGap);
    rich->setName("rich_combo");
    // layLines adds kLineGap before every line but the first, so it is subtracted here to make the
    // distance under the combo row exactly 16.
    lines.push_back({rich, h, kComboTextGap - kLineGap});
    layLines(*panel, lines);
    setItemSizeAndPosForChildren({uiWidget(), panel.get()});
}

// Stacks the panels from top to bottom in list order, each centred across the widest. Panels of
// 400x300 and 360x200 make a node of 400x500, with the first at (0, 200) and the second at (20,
// kPanelRaise).
void TipsHero::setItemSizeAndPosForChildren(const std::vector<engine::Node*>& panels) {
    double width = 0;
    double height = 0;
    for (const engine::Node* p : panels) {
        width = std::max(width, p->getContentSize().width);
        height += p->getContentSize().height;
    }
    setContentSize({width, height});
    setAnchorPoint({0.5, 0.5});
    double top = height;
    for (size_t k = 0; k < panels.size(); ++k) {
        engine::Node& p = *panels[k];
        // The positions below are worked out for the lower left corner, so the anchor has to be
        // there.
        p.setAnchorPoint({0, 0});
        const engine::Size size = p.getContentSize();
        // Panel k is lifted by k times kPanelRaise, so the first stays put. The lift is not part
        // of the node's height.
        p.setPosition((width - size.width) / 2, top - size.height + kPanelRaise * double(k));
        top -= size.height;
    }
}

void TipsHero::initEnemySkill(const Value& data) {
    engine::Node& panel = *uiWidget();
    const Value skillId = skillIdOf(data);
    const Value row = skillId.isNil() ? Value() : tsv::dataRow("skill", skillId);
    // The enemy's tip shows only the name and description: no level, star or owned card is read.
    // Without a row the panel stays as the layout has it, yet is still sized below.
    if (row.isTable()) {
        std::vector<Line> lines;
        if (!row.getString("skillName").empty())
            lines.push_back(textLine(langtool::getStr(row.get("skillName")), kGold));
        lines.push_back(textLine(langtool::getStr(row.get("skillDesc")), kPlain));
        layLines(panel, lines);
    }
    setItemSizeAndPos();
}
