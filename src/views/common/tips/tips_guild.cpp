/*
 * Fills one of two guild panels, chosen by the tips type. The card is drawn from the record passed
 * in, while the contribution panel ignores that record and reads the player's guild module and the
 * settings. A missing name or level shows as empty text on the card, whereas a missing
 * contribution shows as 0. The card's steps are ordered: the declaration is wrapped and measured,
 * the panel grows by the result, and only then do the placement calls run.
 */
#include "views/common/tips/tips_guild.h"

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "def/ui_def.h"
#include "engine/ui/text.h"
#include "models/module_records.h"
#include "uieasy/guild_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/screen_host.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"

namespace {

constexpr std::string_view kTag = "[TipsGuild]";

const TipNodeRegistration kRegistration{
    TipsGuild::kNodeName, [](const Value& type, const Value& data) -> Ref<engine::Node> {
        return TipsGuild::create(type, data);
    }};

// A record's text field: its text, a number's digits, "" for anything else.
std::string fieldText(const Value& v) {
    if (v.isString()) return std::string(v.asString());
    if (v.isNumber()) return numberToText(v);
    return {};
}

// A number of the settings (0 when absent).
double settingNumber(std::string_view name) {
    return easy::settingInForce(name).toNumber(0);
}

}  // namespace

Ref<TipsGuild> TipsGuild::create(const Value& type, const Value& data) {
    return make<TipsGuild>({type, data});
}

void TipsGuild::onCreate(Args args) {
    const Value type = uieasy::margs::at(args, 0);
    const Value data = uieasy::margs::at(args, 1);
    if (type == Value(ui::TIPS_TYPE["guild"])) {
        if (loadResNode("panel_guild_desc")) initGuild(data);
    } else if (type == Value(ui::TIPS_TYPE["guildCoin"])) {
        if (loadResNode("panel_guild_coin")) initGuildCoin(data);
    }
    // Reached on every path, including an unmatched type or a failed load; for a filled card it
    // follows the setItemSizeAndPos2 call made in initGuild.
    setItemSizeAndPos();
}

void TipsGuild::initGuild(const Value& data) {
    engine::Node& panel = *uiWidget();
    if (!data.isTable()) return;
    if (engine::Node* holder = panel.getChildByName("node_icon")) {
        holder->removeAllChildren();
        if (Ref<engine::Node> icon = uieasy::crateGuildIcon(data.get("avatar")))
            holder->addChild(icon);
    }
    // An absent count is silently shown as empty, and only a value of the wrong kind is logged.
    // With 12 members of 30 the text is "12/30"; without a maximum it is "12/".
    const Value members = data.get("membersNum");
    if (!members.isNil() && !members.isNumber())
        logf(LogLevel::Warn, kTag, "membersNum is not a number ({}), shown empty",
             members.describe());
    const std::string count = members.isNumber() ? formatText("%s/%s", numberToText(members),
                                                              fieldText(data.get("maxMembersNum")))
                                                 : std::string();
    const std::pair<std::string_view, std::string> values[] = {
        {"sm_jtname", fieldText(data.get("name"))},
        {"sm_jtz", fieldText(data.get("headName"))},
        {"sm_jtlevel", fieldText(data.get("level"))},
        {"sm_jtnumber", count},
    };
    // Runs parallel to values: entry i here shows the text of entry i there, so both lists must
    // keep the same order and length.
    const std::string_view labels[] = {"lab_name", "lab_jtz_name", "lab_guild_lv", "lab_count"};
    for (size_t i = 0; i < std::size(values); ++i) {
        engine::Node* caption = panel.getChildByName(values[i].first);
        engine::Text* value = textAt(panel, labels[i]);
        if (!value) continue;
        value->setString(values[i].second);
        // Puts the value 15 right of the caption's right edge, whatever the caption's anchor. A
        // caption at x 100, 80 wide with anchor 0.5, ends at 140, so the value goes to 155.
        if (caption)
            value->setPositionX(
                caption->getPositionX() +
                caption->getContentSize().width * (1 - caption->getAnchorPoint().x) + kValueGap);
    }
    engine::Text* desc = textAt(panel, "lab_desc");
    engine::Node* caption = panel.getChildByName("sm_guild_declaration");
    engine::Node* line = panel.getChildByName("img_fgx_1");
    double h = 0;
    if (desc) {
        // Text, wrap width and line height are all set before refreshSize, because the height read
        // below has to count the wrapped lines.
        desc->setString(uieasy::getGuildNotice(data.get("outNotice")));
        desc->getLabel()->setMaxLineWidth(kDescWidth);
        setLineHeight(*desc->getLabel(), desc->getFontSize() + kDescLineExtra);
        desc->refreshSize();
        // Empty text counts as height 0 whatever the widget reports; that 0 is what hides the
        // caption and the dividing line below.
        if (!desc->getString().empty()) h = desc->getContentSize().height;
    }
    if (h > 0) h += kValueGap;
    if (caption) caption->setVisible(h > 0);
    if (line) line->setVisible(h > 0);
    const engine::Size size = panel.getContentSize();
    // A declaration 100 high makes h 115, so a panel of 300 becomes 408. With no declaration h is
    // 0 and the panel ends at 293.
    panel.setContentSize({size.width, size.height + h - kDescLineExtra});
    setItemSizeAndPos2(panel, h);
}

void TipsGuild::initGuildCoin(const Value&) {
    engine::Node& panel = *uiWidget();
    const Value record =
        uieasy::hostModule(static_cast<int64_t>(ModulesRecord::guildPersonalModule));
    const std::string cap = numberToText(settingNumber("GUILD_DAILY_PLAYER_CTBT"));
    // Anything but a number, or a module record that is not a table, is shown as "0", so the lines
    // stay complete before guild data exists.
    const auto number = [&](std::string_view field) {
        const Value v = record.isTable() ? record.get(field) : Value();
        return numberToText(v.isNumber() ? v.asNumber() : 0);
    };
    if (engine::Text* t = textAt(panel, "lab_donation1")) t->setString(cap);
    if (engine::Text* t = textAt(panel, "lab_donation2"))
        t->setString(number("ctbtDaily") + "/" + cap);
    if (engine::Text* t = textAt(panel, "lab_donation3"))
        t->setString(langtool::formatStr(Value("ui_guild_donation_tl"),
                                         numberToText(settingNumber("COST_PVE_STAMINA_ADD_CTBT"))));
    if (engine::Text* t = textAt(panel, "lab_donation4")) t->setString(number("ctbtOtherDaily"));
}
