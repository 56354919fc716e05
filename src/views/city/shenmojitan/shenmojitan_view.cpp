/*
 * Runs the altar screen: choosing a god, activating it, breaking through, opening its attributes
 * and resetting them. readState copies the live record and table rows into members, and the draw
 * methods work from those, so it has to run before them whenever the god or the record changes. A
 * successful action goes through playBurst (breakthrough only) and playReveal to onActionDone,
 * which updates the labels. Two guards keep taps apart: busy_ while a request is out, and the
 * blocker panel while an animation plays. The altar functions are helpers shared with the two
 * popups.
 */
#include "views/city/shenmojitan/shenmojitan_view.h"

#include <algorithm>
#include <cmath>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/reply_owner.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/row_index.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/clipping_node.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/table_view.h"
#include "engine/ui/text.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/sound_easy.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/richtext.h"
#include "views/city/shenmojitan/shenmojitan_attribute_up.h"
#include "views/city/shenmojitan/shenmojitan_up.h"

namespace {

// Defined at namespace scope, so it is constructed during static initialisation rather than when
// the screen is first opened.
const mvc::ViewRegistration<SMJTView> kRegistration{SMJTView::kViewName};

namespace act = engine::actions;
using config::GodAction;

constexpr std::string_view kTag = "[altar]";
// Must match the text SMAttrUpPanel posts when it closes, or raised attributes would not show
// here.
constexpr std::string_view kRefreshMessage = "shenmojitan_attr_refresh_view";
constexpr std::string_view kObtainView = "common.obtain_way.obtain_way";
constexpr std::string_view kHelpView = "common.help_view";
constexpr double kPortraitScale = 0.65;
constexpr double kSkillIconScale = 0.96;
constexpr double kComboScale = 1.1;
constexpr double kPulseTime = 0.5;
constexpr double kPulseScale = 1.1;
constexpr double kBigScale = 1.2;
constexpr int kBigOpacity = 60;
constexpr double kBurstScale = 1.4;
constexpr double kBurstEndScale = 0.1;
constexpr double kSkillsOpenFrom = 0.1;
constexpr double kSkillsOpenTime = 0.2;
constexpr int kLockedIconOpacity = 80;
// The colour constants are positions in ui::TEXT_COLOR, not colour values.
constexpr int64_t kDescColour = 6;
constexpr int64_t kUnlockedNameColour = 18;
constexpr int64_t kLockedColour = 24;
constexpr int64_t kGreyColour = 24;
// The overlay carries a fixed name so that playReveal can find and remove one left from an earlier
// run.
constexpr std::string_view kBrightName = "img_frag_bright";
// Shared by the button's and the glow's endless actions, so pulse can stop those and leave other
// actions on the nodes alone.
constexpr int kPulseTag = 0x534d4a31;
constexpr double kComboFont = 24;
constexpr double kDescFont = 22;

// The entry is used as an index without a check, so callers must pass one that exists in
// ui::TEXT_COLOR.
engine::Color4B colourOf(int64_t entry) {
    const ui::Color c = ui::TEXT_COLOR[static_cast<size_t>(entry)];
    return {c.r, c.g, c.b, c.a};
}

double sparCount() {
    return uieasy::getCurrencyCount(Value(SMJTView::JSId));
}

// The picture of a god's pattern ("jitan/touxiang_%s_%d.astc" ...) for its key and number.
std::string godPicture(std::string_view pattern, const altar::GodLook& look, int64_t n) {
    return formatText(pattern, look.key, n);
}

// Returns nil both when the level has no skill and when the skill id has no row, so callers need
// just one isTable test.
Value skillRowOf(const Value& jisiRow) {
    const Value id = jisiRow.get("skillId");
    if (id.isNil()) return Value();
    const Value row = tsv::common("jisi_s_skill").get(id);
    return row.isTable() ? row : Value();
}

Ref<engine::Node> skillIcon(const Value& skillRow) {
    std::string path = skillRow.get("iconPath").toString();
    // Drops a leading "res/" from the table's path: "res/a/b.png" becomes "a/b.png".
    if (path.starts_with("res/")) path = path.substr(4);
    return uieasy::createSimpleClippingNode(SMJTView::SkillMengBan, path, kSkillIconScale);
}

// Does nothing when the holder is null, the child is absent or the child is not a text, so a
// layout without that label is tolerated.
void setLabel(engine::Node* holder, std::string_view child, std::string_view text) {
    if (!holder) return;
    if (auto* t = dynamic_cast<engine::Text*>(holder->getChildByName(child))) t->setString(text);
}

engine::Text* labelIn(engine::Node* holder, std::string_view child) {
    return holder ? dynamic_cast<engine::Text*>(holder->getChildByName(child)) : nullptr;
}

// A rich text in the holder in place of the one before.
void putRichText(engine::Node* holder, std::string_view markup, std::string_view name,
                 double fontSize) {
    if (!holder) return;
    // The old text is found by name, so repeated calls for one holder must pass the same name or
    // the texts pile up.
    if (engine::Node* old = holder->getChildByName(name)) old->removeFromParent();
    Ref<engine::RichText> text = richtext::createByStr(markup, fontSize);
    text->setName(std::string(name));
    text->setAnchorPoint({0, 0.5});
    holder->addChild(text);
}

}  // namespace

namespace altar {

// Maps god ids 1 to 5 to a picture key and a name colour. Id 2 gives "yulei" and 7, while 0 or 6
// gives nullopt; callers here then fall back to a default GodLook.
std::optional<GodLook> godLook(int64_t godId) {
    static const std::array<GodLook, 5> kLooks{
        {{"shentu", 17}, {"yulei", 7}, {"fenghuo", 10}, {"qibing", 8}, {"fuzhu", 6}}};
    if (godId < 1 || godId > static_cast<int64_t>(kLooks.size())) return std::nullopt;
    return kLooks[static_cast<size_t>(godId - 1)];
}

// Yields an empty table when the record holds none, so callers can look up a god without testing
// first.
Value godRecord() {
    const Value gods = uieasy::getModelModulesData(
        Value(static_cast<int64_t>(ModulesRecord::godModule)), Value("god"));
    return gods.isTable() ? gods : makeTable();
}

// Both tables are read as id, then level: jisi.get(2).get(3) is god 2 at level 3. alterConfigs,
// when set, takes the place of the common tables and is used as it stands, so it must already have
// that shape.
config::GodTables godTables() {
    if (alterConfigs) return {alterConfigs->jisi, alterConfigs->jisi_skill};
    return {config::indexRows(tsv::common("jisi"), {{"id"}, {"level"}}),
            config::indexRows(tsv::common("jisi_skill"), {{"id"}, {"level"}})};
}

// Fetches the record on each call instead of using the view's members, which lets a popup see a
// change as soon as the record has it.
std::optional<config::GodState> liveGodState(int64_t godId) {
    return config::currGodDataHandler(godRecord(), Value(godId), godTables());
}

// The number is a translated word looked up by key: level 3 uses "number_3".
std::string levelText(int64_t level) {
    return formatText("%s%s", langtool::getStr(Value("level")),
                      langtool::getStr(Value("number_" + std::to_string(level))));
}

// The description is itself the format pattern and receives the colour first and the value second,
// so a translation has to keep that order. Without asPercent the value is upValue times level, so
// 3 at level 4 gives 12.
std::string skillDescText(const Value& skillRow, int64_t level, int64_t colourEntry,
                          bool asPercent) {
    const ui::Color c = ui::TEXT_COLOR[static_cast<size_t>(colourEntry)];
    const std::string colour = uieasy::rgbToHex(engine::Color3B{c.r, c.g, c.b});
    const std::string value =
        asPercent ? config::godSkillValueText(skillRow, level)
                  : numberToText(skillRow.getNumber("upValue") * static_cast<double>(level));
    return formatText(langtool::getStr(skillRow.get("desc")), colour, value);
}

std::string respecConfirmText(int64_t count, int64_t resetTimes, double amount,
                              const std::string& currencyName) {
    // The free wording needs both no earlier reset and a zero price. With resetTimes 1 and amount
    // 0 the currency wording is used and shows 0. The amount is cut to a whole number, so 20.9
    // shows as 20.
    if (resetTimes == 0 && amount == 0) return langtool::formatStr("tip_xidian_cost_free", count);
    return langtool::formatStr("tip_xidian_cost_currency", count,
                               formatText("%d%s", static_cast<int64_t>(amount), currencyName));
}

}  // namespace altar

// Resolves the layout nodes once so the other methods can use the pointers directly; it must
// therefore run before onCreate.
void SMJTView::bindNodes() {
    btnEnd_ = bind<engine::Button>("btn_end");
    btnRespec_ = bind<engine::Button>("btn_xidian");
    btnAddSpar_ = bind<engine::Button>("btn_add_jingshi");
    btnRule_ = bind<engine::Button>("btn_rule");
    btnTest_ = bind<engine::Button>("btn_test");
    labSpar_ = bind<engine::Text>("node_jingshi.lab_jingshi_count");
    imgBg_ = bind<engine::ImageView>("img_bg");
    iconRow_ = bind("node_shenmo_icon");
    iconTemplate_ = bind<engine::Widget>("template_shenmo_icon");
    labName_ = bind<engine::Text>("lab_shenmo_name");
    nodeCombo_ = bind("node_combo");
    listSkill_ = bind<engine::Widget>("li_shenmo_skill");
    tipNoSkill_ = bind("sm_tip_inactivated_skill");
    skillTemplate_ = bind<engine::Widget>("template_shenmo_skill");
    listBonus_ = bind<engine::Widget>("li_attr_addition");
    bonusTemplate_ = bind<engine::Widget>("template_attr_detail");
    actionNode_ = bind("node_active_or_up");
    actionButton_ = bind<engine::ImageView>("node_active_or_up.img_active_or_up");
    actionBig_ = bind<engine::ImageView>("node_active_or_up.img_active_or_up.img_big");
    tipBg_ = bind("node_active_or_up.img_tip_bg");
    board_ = bind<engine::Widget>("node_fragment");
    // Node names count from 1 and the array from 0, so img_frag_1 lands in fragments_[0].
    for (int64_t k = 1; k <= MaxLevel; ++k)
        fragments_[static_cast<size_t>(k - 1)] =
            bind<engine::ImageView>(formatText("node_fragment.img_frag_%d", k));
    blocker_ = bind<engine::Widget>("panel_cant_touch");
    skillPanel_ = bind<engine::Widget>("panel_skill_detail");
    skillsBg_ = bind("panel_skill_detail.img_skills_bg");
    skillsArea_ = bind("panel_skill_detail.img_skills_bg.tv_skills");
    // Every attribute shares one node structure under a numbered path; slot 2 is bound below
    // node_attr_2 and stored in attrs_[1].
    for (int64_t slot = 1; slot <= MaxAttr; ++slot) {
        AttrNode& a = attrs_[static_cast<size_t>(slot - 1)];
        const std::string path = formatText("node_attr_level.node_attr_%d", slot);
        a.node = bind<engine::Widget>(path);
        a.selected = bind(path + ".img_selected");
        a.action = bind(path + ".img_action");
        a.name = bind<engine::Text>(path + ".lab_name");
        a.level = bind<engine::Text>(path + ".lab_level");
        a.pipHolder = bind(path + ".node_attr_jingshi");
        for (int64_t k = 1; k <= MaxFragment; ++k)
            a.pips[static_cast<size_t>(k - 1)] = bind<engine::ImageView>(
                formatText("%s.node_attr_jingshi.node_jingshi_%d", path, k));
    }
}

// Wires the taps and messages, builds the god icons and the skill table, then selects the first
// god. Selection comes last because it draws into everything prepared before it.
void SMJTView::onCreate(Args) {
    busy_ = false;
    icons_.clear();
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        // Holds a reference to the view across onClose, since closing could otherwise release it
        // while this handler is still running.
        Ref<ViewBase> keep(this);
        onClose();
    });
    // Sent after an attribute was raised. Only the parts that depend on attributes or spent spar
    // are redrawn; the name, skill and board follow the god's level and stay as they are.
    regMsg(kRefreshMessage, [this](std::string_view, Args) {
        readState();
        drawSpar();
        drawAttrNodes(false);
        drawBonusLines();
        drawAction();
    });
    // A changed balance can make activation affordable or not, so the action button is worked out
    // again.
    regMsg("currencyRefresh", [this](std::string_view, Args) {
        readState();
        drawAttrNodes(false);
        drawAction();
    });
    widgetex::onClick(*btnRespec_, [this](const widgetex::ClickPayload&) { tapRespec(); });
    widgetex::onClick(*btnAddSpar_, [](const widgetex::ClickPayload&) {
        stackFromControl("btn_add_jingshi", kObtainView, {Value(JSId)});
    });
    drawSpar();

    // The template stays hidden, and each clone has to be made visible because it copies that
    // state.
    iconTemplate_->setVisible(false);
    const config::GodTables tables = altar::godTables();
    for (int64_t slot = 1; slot <= kIconSlots; ++slot) {
        engine::Node* holder = iconRow_->getChildByName(formatText("node_%d", slot));
        if (!holder) continue;
        holder->removeAllChildren();
        Ref<engine::Widget> icon = refCast<engine::Widget>(iconTemplate_->clone());
        icon->setName("template_shenmo_icon");
        icon->setVisible(true);
        icon->setPosition({0, 0});
        holder->addChild(icon);
        // The mark starts hidden on each icon; selectGod later shows it on one.
        if (engine::Node* sel = icon->getChildByName("img_selected")) sel->setVisible(false);
        const Value row = tables.jisi.get(slot).get(DefLevel);
        const Value modelId = row.get("modelId");
        // A slot without a row or a modelId keeps its icon but gets no tap and no entry in icons_.
        // Positions in icons_ can therefore differ from slot - 1: with no row for slot 2, slot 3
        // would be at index 1.
        if (!row.isTable() || modelId.isNil()) continue;
        if (engine::Node* lock = icon->getChildByName("img_lock")) lock->setVisible(false);
        const Value card = tsv::commonRow("card", modelId);
        const std::string portrait = formatText(ui::ITEM_ICON, card.get("cardIcon").toString());
        if (Ref<engine::ClippingNode> clip =
                uieasy::createSimpleClippingNode(MengBan, portrait, kPortraitScale)) {
            clip->setName("node_portrait");
            clip->setPosition(
                {icon->getContentSize().width / 2, icon->getContentSize().height / 2});
            icon->addChild(clip);
        }
        // Taken before the push below, so it equals the position this icon is about to get; the
        // handler captures it by value.
        const size_t index = icons_.size();
        icon->setTouchEnabled(true);
        widgetex::onClick(*icon,
                          [this, index](const widgetex::ClickPayload&) { selectGod(index); });
        icons_.push_back({icon.get(), slot});
    }

    for (int64_t slot = 1; slot <= MaxAttr; ++slot) {
        AttrNode& a = attrs_[static_cast<size_t>(slot - 1)];
        a.selected->setVisible(false);
        a.action->setVisible(false);
        a.node->setTouchEnabled(true);
        widgetex::onClick(*a.node, [this, slot](const widgetex::ClickPayload&) { tapAttr(slot); });
    }

    // Cleared so that the first pulse(true) is not taken for a repeat and skipped.
    pulsing_ = false;
    actionButton_->setTouchEnabled(true);
    widgetex::onClick(*actionButton_, [this](const widgetex::ClickPayload&) { tapAction(); });

    // Starts with input open; the animations close it for as long as they run.
    block(false);
    skillPanel_->setVisible(false);
    skillPanel_->setTouchEnabled(true);
    // The whole panel is the close button: a tap on it hides the skill list.
    widgetex::onClick(*skillPanel_,
                      [this](const widgetex::ClickPayload&) { skillPanel_->setVisible(false); });
    skillTemplate_->setVisible(false);
    bonusTemplate_->setVisible(false);
    // Removes the table of an earlier onCreate so that two do not lie on top of each other.
    if (skillTable_) skillTable_->removeFromParent();
    uieasy::TableViewOptions options;
    options.node = skillsArea_;
    options.size = skillsArea_->getContentSize();
    options.name = "tv_skills_table";
    // One row for each god level, including those not reached yet, which skillCell draws as
    // locked.
    options.fCell = [](engine::TableView&) { return static_cast<int>(MaxLevel); };
    const engine::Size rowSize = skillTemplate_->getContentSize();
    options.fSize = [rowSize](engine::TableView&, int) { return rowSize; };
    // Rows are built from skillRow_ and state_ when the table asks for them, so a change to either
    // needs a reloadData.
    options.fRefresh = [this](engine::TableView& t, int idx) { return skillCell(t, idx); };
    skillTable_ = uieasy::createTableView(options);

    widgetex::onClick(*btnRule_, [](const widgetex::ClickPayload&) {
        stackFromControl("btn_rule", kHelpView, {makeMap({{"startId", std::string(kHelpStart)}})});
    });
    btnTest_->setVisible(developerAids());
    // Plays the burst alone; the empty function is accepted because playBurst tests it before
    // calling.
    if (developerAids())
        widgetex::onClick(*btnTest_, [this](const widgetex::ClickPayload&) { playBurst({}); });
    board_->setTouchEnabled(true);
    widgetex::onClick(*board_, [this](const widgetex::ClickPayload&) { tapBoard(); });

    // With no usable god icon nothing is selected, and the god-specific parts are left undrawn.
    if (!icons_.empty()) selectGod(0);
}

// Returns null for an index past the end instead of reading outside icons_.
engine::Node* SMJTView::iconNode(size_t index) const {
    return index < icons_.size() ? icons_[index].widget : nullptr;
}

// The blocker's visibility is the state itself, so there is no separate flag to keep in step.
bool SMJTView::blocked() const {
    return blocker_->isVisible();
}

// Visibility and touch change together: a visible blocker catches the taps meant for the controls,
// and a hidden one must not.
void SMJTView::block(bool on) {
    blocker_->setVisible(on);
    blocker_->setTouchEnabled(on);
}

// Switches the screen to another god. godId_ is set before readState, which reads by it, and
// readState runs before the drawing. The skill table is reloaded last because its rows still show
// the previous god.
void SMJTView::selectGod(size_t index) {
    if (index >= icons_.size()) return;
    for (size_t i = 0; i < icons_.size(); ++i) {
        engine::Widget* icon = icons_[i].widget;
        if (engine::Node* sel = icon->getChildByName("img_selected")) sel->setVisible(i == index);
        // The chosen icon stops taking taps, so tapping the current god again does not redraw the
        // screen.
        icon->setTouchEnabled(i != index);
    }
    godId_ = icons_[index].godId;
    readState();
    redraw();
    drawAttrNodes(true);
    if (skillTable_) skillTable_->reloadData();
}

// Refreshes the members the draw methods share. It draws nothing itself, which lets tapAction load
// the new state while the old labels stay up during the animation.
void SMJTView::readState() {
    gods_ = altar::godRecord();
    state_ = config::currGodDataHandler(gods_, Value(godId_), altar::godTables());
    look_ = altar::godLook(godId_).value_or(altar::GodLook{});
    // Without a state the level is 0, so the name, the blessing and the activation cost come from
    // the god's level 0 row.
    const int64_t level = state_ ? state_->godLv : 0;
    row_ = altar::godTables().jisi.get(godId_).get(level);
    skillRow_ = skillRowOf(row_);
    // Entries are emptied when there is no state, so the previous god's attributes do not linger.
    for (size_t i = 0; i < attrs_.size(); ++i)
        attrs_[i].entry = state_ ? state_->attr[i] : std::nullopt;
}

// Draws all that depends on the god except the skill table, which callers reload themselves.
// Passing false to drawAttrNodes keeps the selection mark.
void SMJTView::redraw() {
    imgBg_->loadTexture(formatText(BgRes, godId_));
    drawSpar();
    drawIconLabels();
    drawName();
    drawBless();
    drawSkill();
    drawBonusLines();
    drawAttrNodes(false);
    drawBoard();
    drawAction();
}

void SMJTView::drawSpar() {
    labSpar_->setString(numberToText(sparCount()));
}

void SMJTView::drawIconLabels() {
    for (const Icon& icon : icons_) {
        // Labels cover all the listed gods, so the level comes from the whole record and not from
        // state_, which holds the selected god alone. An entry that is no table, or whose first
        // value is no number, counts as level 0 and is labelled as inactive.
        const Value entry = gods_.get(icon.godId);
        const int64_t level =
            entry.isTable() && entry.get(int64_t{1}).isNumber() ? entry.get(int64_t{1}).toInt() : 0;
        setLabel(icon.widget, "lab_shenmo_level",
                 level > 0 ? altar::levelText(level) : langtool::getStr(Value("inactivated")));
    }
}

void SMJTView::drawName() {
    const bool active = state_ && state_->isActive;
    const std::string name = langtool::getStr(row_.get("name"));
    labName_->setString(active
                            ? formatText("%s - %s", name, altar::levelText(state_->godLv))
                            : formatText("%s - %s", name, langtool::getStr(Value("inactivated"))));
    // A look without a colour has 0 here, and entry 1 is used in its place.
    labName_->setTextColor(colourOf(look_.nameColour ? look_.nameColour : 1));
}

void SMJTView::drawBless() {
    // Cleared before the early returns, so a god without a blessing does not keep the previous
    // one's icons.
    nodeCombo_->removeAllChildren();
    const Value bless = row_.get("blessId");
    if (bless.isNil()) return;
    if (!bless.isNumber() && !bless.isTable()) {
        logf(LogLevel::Warn, kTag, "god {}: blessId is neither a number nor a list", godId_);
        return;
    }
    // The returned width places the caption just right of the icons: a width of 200 puts the text
    // at x = 210.
    const double width = uieasy::createHeroCombo(nodeCombo_, bless, kComboScale);
    Ref<engine::Text> text =
        engine::Text::create(langtool::getStr(Value("shenmo_combo_addition")), "", kComboFont);
    text->setName("lab_combo_addition");
    text->setAnchorPoint({0, 0.5});
    text->setPosition({width + 10, 0});
    nodeCombo_->addChild(text);
}

void SMJTView::drawSkill() {
    auto* list = dynamic_cast<engine::ListView*>(listSkill_);
    // The skill shows only for an active god whose level row has a skill; in all other cases the
    // tip takes its place.
    const bool shown = state_ && state_->isActive && skillRow_.isTable();
    tipNoSkill_->setVisible(!shown);
    listSkill_->setVisible(shown);
    if (!list) return;
    // Emptied before the early return so that an inactive god does not leave the last skill in the
    // list.
    list->removeAllItems();
    if (!shown) return;
    Ref<engine::Widget> entry = refCast<engine::Widget>(skillTemplate_->clone());
    entry->setName("template_shenmo_skill");
    entry->setVisible(true);
    if (engine::Node* holder = entry->getChildByName("node_icon"))
        if (Ref<engine::Node> icon = skillIcon(skillRow_)) holder->addChild(icon);
    setLabel(entry.get(), "lab_skill_name", langtool::getStr(skillRow_.get("name")));
    putRichText(entry->getChildByName("node_skill_desc"),
                altar::skillDescText(skillRow_, state_->godLv, kDescColour, true), "rich_desc",
                kDescFont);
    // This entry is the skill already in force, so the unlock note meant for locked rows is
    // hidden.
    if (engine::Node* limit = entry->getChildByName("lab_skill_limit")) limit->setVisible(false);
    list->pushBackCustomItem(entry);
}

// Rebuilds one line per slot, including locked ones, so the list keeps its length whichever god is
// shown.
void SMJTView::drawBonusLines() {
    auto* list = dynamic_cast<engine::ListView*>(listBonus_);
    if (!list) return;
    list->removeAllItems();
    const config::GodTables tables = altar::godTables();
    const bool active = state_ && state_->isActive;
    for (int64_t slot = 1; slot <= MaxAttr; ++slot) {
        Ref<engine::Widget> line = refCast<engine::Widget>(bonusTemplate_->clone());
        line->setName(formatText("node_attr_%d", slot));
        line->setVisible(true);
        const auto& entry = attrs_[static_cast<size_t>(slot - 1)].entry;
        // An attribute at level 0 borrows the level 1 row to have a name to show; the attrLv test
        // below still keeps its value locked.
        const Value row =
            entry ? config::godAttrRowAt(tables, entry->id, std::max<int64_t>(1, entry->attrLv))
                  : Value();
        engine::Text* name = labelIn(line.get(), "lab_attr_name");
        engine::Text* value = labelIn(line.get(), "lab_attr_value");
        if (name) name->setString(langtool::getStr(row.get("attrName")));
        // The default of -1 makes a missing upValue fail the test, while a real value of 0 still
        // counts as unlocked.
        const bool unlocked =
            active && entry && entry->attrLv >= 1 && row.getNumber("upValue", -1) >= 0;
        if (value)
            value->setString(unlocked ? config::godAttrBonusText(row)
                                      : langtool::getStr(Value("not_unlocked")));
        // Only the locked case sets a colour; the lines are fresh clones, so unlocked ones keep
        // the template's own.
        if (!unlocked) {
            if (name) name->setTextColor(colourOf(kGreyColour));
            if (value) value->setTextColor(colourOf(kGreyColour));
        }
        list->pushBackCustomItem(line);
    }
}

// Redraws names, levels and pips in place. Passing true also drops the selection mark, which
// belongs to the god shown before.
void SMJTView::drawAttrNodes(bool switched) {
    const config::GodTables tables = altar::godTables();
    for (AttrNode& a : attrs_) {
        if (switched) a.selected->setVisible(false);
        // playBurst hides the pip holders, and this is where they come back.
        a.pipHolder->setVisible(true);
        // Level 0 uses the level 1 row for the name, while the counter below still prints 0.
        const Value row = a.entry ? config::godAttrRowAt(tables, a.entry->id,
                                                         std::max<int64_t>(1, a.entry->attrLv))
                                  : Value();
        a.name->setString(langtool::getStr(row.get("attrName")));
        a.level->setString(
            formatText("%d/%d", a.entry ? a.entry->attrLv : 0, a.entry ? a.entry->attrMax : 0));
        const int64_t pips = a.entry ? config::godAttrPips(*a.entry) : 0;
        for (int64_t k = 1; k <= MaxFragment; ++k) {
            engine::ImageView* pip = a.pips[static_cast<size_t>(k - 1)];
            // Pips fill from the first: with 2 pips, numbers 1 and 2 show and the rest are hidden.
            // Textures are loaded for the visible ones alone.
            pip->setVisible(k <= pips);
            if (k <= pips) pip->loadTexture(godPicture("jitan/baoshi_%s_%d.astc", look_, k));
        }
    }
}

// Shows fragments 1 up to the god's level: at level 3 the first three are visible, at level 0
// none.
void SMJTView::drawBoard() {
    const int64_t level = state_ ? state_->godLv : 0;
    for (int64_t k = 1; k <= MaxLevel; ++k) {
        engine::ImageView* frag = fragments_[static_cast<size_t>(k - 1)];
        frag->setVisible(k <= level);
        // playReveal makes a fragment transparent before fading it in, so full opacity is restored
        // here.
        frag->setOpacity(255);
        if (k <= level) frag->loadTexture(godPicture("jitan/touxiang_%s_%d.astc", look_, k));
    }
}

// The button pulses without end while it shows; a hidden one rests, so a still screen is still.
void SMJTView::pulse(bool on) {
    // drawAction asks again at each redraw; returning on no change lets a running pulse continue
    // without starting over.
    if (on == pulsing_) return;
    pulsing_ = on;
    // Stopping an action leaves the node at whatever size it had reached, so scale and opacity are
    // put back afterwards.
    actionButton_->stopActionsByTag(kPulseTag);
    actionBig_->stopActionsByTag(kPulseTag);
    actionButton_->setScale(1);
    actionBig_->setScale(1);
    actionBig_->setOpacity(0);
    if (!on) return;
    // One beat lasts twice kPulseTime: 0.5 s up to 1.1 and 0.5 s back, one second in all. The glow
    // below has the same length, which keeps the two in step.
    Ref<engine::Action> beat = act::repeatForever(
        act::sequence({act::scaleTo(kPulseTime, kPulseScale), act::scaleTo(kPulseTime, 1)}));
    beat->setTag(kPulseTag);
    actionButton_->runAction(beat);
    Ref<engine::Action> glow = act::repeatForever(act::sequence(
        {act::spawn({act::scaleTo(kPulseTime, kBigScale), act::fadeTo(kPulseTime, kBigOpacity)}),
         act::spawn({act::scaleTo(kPulseTime, 1), act::fadeTo(kPulseTime, 0)})}));
    glow->setTag(kPulseTag);
    actionBig_->runAction(glow);
}

// Chooses what the action area shows from the state config::godAction reports. When that is None
// the whole area is hidden and its contents are left untouched.
void SMJTView::drawAction() {
    const GodAction action = config::godAction(state_);
    actionNode_->setVisible(action != GodAction::None);
    // A breakthrough pulses whenever it is offered, an activation only when there is enough spar
    // for it.
    pulse(action == GodAction::Break ||
          (action == GodAction::Activate && config::godActionAvailable(action, sparCount())));
    if (action == GodAction::Activate) {
        tipBg_->setVisible(true);
        const Value cost = row_.get("activeId");
        // The amount is the second element of the activeId list, so a list ending in 50 gives a
        // need of 50. Without a number there the text shows -1.
        const int64_t need =
            cost.isTable() && cost.get(int64_t{2}).isNumber() ? cost.get(int64_t{2}).toInt() : -1;
        putRichText(tipBg_,
                    langtool::formatStr("tip_cost_js_active",
                                        static_cast<int64_t>(std::floor(sparCount())), need),
                    "rich_cost", kDescFont);
        // putRichText creates a new node each time, so the position has to be set again after it.
        if (engine::Node* text = tipBg_->getChildByName("rich_cost"))
            text->setPosition({20, tipBg_->getContentSize().height / 2});
        const bool available = config::godActionAvailable(action, sparCount());
        // Without enough spar the cost text stays up but the button is hidden, so the player sees
        // what is needed and has nothing to tap.
        actionButton_->setVisible(available);
        actionButton_->loadTexture(ActiveRes);
        actionBig_->loadTexture(ActiveRes);
    } else if (action == GodAction::Break) {
        tipBg_->setVisible(false);
        actionButton_->setVisible(true);
        actionButton_->loadTexture(UpRes);
        actionBig_->loadTexture(UpRes);
    }
}

// Builds the row for one god level; idx counts from 0, so idx 0 describes level 1. Without a skill
// row the cell is returned empty.
Ref<engine::TableViewCell> SMJTView::skillCell(engine::TableView& table, int idx) {
    Ref<engine::TableViewCell> cell = table.dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    // A dequeued cell still holds the row it showed before, which would otherwise lie under the
    // new one.
    cell->removeAllChildren();
    const int64_t n = idx + 1;
    if (!skillRow_.isTable()) return cell;
    Ref<engine::Widget> row = refCast<engine::Widget>(skillTemplate_->clone());
    row->setName("template_shenmo_skill");
    row->setVisible(true);
    row->setAnchorPoint({0, 0});
    row->setPosition({0, 0});
    cell->addChild(row);
    // At god level 3, rows 1 to 3 are unlocked, and from row 4 on they are grey with an unlock
    // note.
    const bool unlocked = state_ && n <= state_->godLv;
    if (engine::Node* holder = row->getChildByName("node_icon")) {
        if (Ref<engine::Node> icon = skillIcon(skillRow_)) {
            if (!unlocked) {
                // Applied to this row's own icon, which skillIcon has just created, so other rows
                // are not affected.
                gCache.setHSLGrayShader(*icon);
                icon->setOpacity(kLockedIconOpacity);
            }
            holder->addChild(icon);
        }
    }
    if (engine::Text* name = labelIn(row.get(), "lab_skill_name")) {
        name->setString(langtool::getStr(skillRow_.get("name")));
        name->setTextColor(colourOf(unlocked ? kUnlockedNameColour : kLockedColour));
    }
    putRichText(row->getChildByName("node_skill_desc"),
                altar::skillDescText(skillRow_, n, unlocked ? kDescColour : kLockedColour, true),
                "rich_desc", kDescFont);
    if (engine::Text* limit = labelIn(row.get(), "lab_skill_limit")) {
        // Set in both directions, because the template's own visibility should not decide whether
        // the note appears.
        limit->setVisible(!unlocked);
        limit->setString(formatText("Lv.%d %s", n, langtool::getStr(Value("unlock"))));
    }
    return cell;
}

// Opens the list of skill levels, for an active god only.
void SMJTView::tapBoard() {
    if (!state_ || !state_->isActive) return;
    skillPanel_->setVisible(true);
    // Put back to the small size on each opening, as the previous run ended at 1 and there would
    // be nothing to animate.
    skillsBg_->setScale(kSkillsOpenFrom);
    skillsBg_->runAction(act::scaleTo(kSkillsOpenTime, 1));
}

// Moves the selection mark to the tapped slot and opens the attribute panel for it. The mark moves
// even if the slot has no attribute and no panel follows.
void SMJTView::tapAttr(int64_t slot) {
    if (!state_ || !state_->isActive || slot < 1 || slot > MaxAttr) return;
    for (int64_t i = 1; i <= MaxAttr; ++i)
        attrs_[static_cast<size_t>(i - 1)].selected->setVisible(i == slot);
    if (!attrs_[static_cast<size_t>(slot - 1)].entry || !gGameUI) return;
    // The order is fixed by SMAttrUpPanel::onCreate, which reads the slot from position 1, the god
    // id from 2 and the picture key from 3.
    gGameUI->stackUI(SMAttrUpPanel::kViewName,
                     {uieasy::margs::handle(Ref<engine::Node>(getResourceNode())), Value(slot),
                      Value(godId_), Value(look_.key), Value(look_.nameColour)});
}

// Sends the activation or breakthrough and starts its animation on success. A tap is ignored while
// a request is out or an animation is running.
void SMJTView::tapAction() {
    if (busy_ || blocked() || !gGameNet) return;
    // Worked out again at the tap, and the spar is counted again too, because the balance may have
    // changed since the button was drawn.
    const GodAction action = config::godAction(state_);
    std::string_view request;
    if (action == GodAction::Activate && config::godActionAvailable(action, sparCount()))
        request = "god/active";
    else if (state_ && state_->canUp && action == GodAction::Break)
        request = "god/break";
    // Empty when neither case holds, for example an activation that is no longer affordable; busy_
    // must not be set then, as no reply would clear it.
    if (request.empty()) return;
    const bool breakthrough = request == "god/break";
    busy_ = true;
    const WeakRef<ViewBase> weak = weakSelf();
    gGameNet->doServerLogicWithErrorHandle(
        request,
        [weak, breakthrough](const Value&) {
            // The strong reference keeps the view in place for the whole handler, which calls
            // several of its methods.
            Ref<ViewBase> self = weak.lock();
            if (auto* view = dynamic_cast<SMJTView*>(self.get())) {
                // The request is over, and from here the blocker raised by the animation keeps
                // further taps out.
                view->busy_ = false;
                view->actionNode_->setVisible(false);
                view->pulse(false);
                // Loads the new level before the animations, since playReveal picks its fragment
                // from state_.
                view->readState();
                // A breakthrough plays the burst first and reveals the fragment when it ends; an
                // activation goes straight to the reveal.
                if (breakthrough)
                    view->playBurst([weak] {
                        if (auto* v = dynamic_cast<SMJTView*>(weak.get())) v->playReveal(true);
                    });
                else
                    view->playReveal(false);
            }
        },
        [weak](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            // Cleared on failure as well, or the action button would ignore taps from then on.
            if (auto* view = dynamic_cast<SMJTView*>(weak.get())) view->busy_ = false;
            return true;
        },
        {Value(godId_)}, ReplyOwner(this));
}

// Lights the attribute slots one after another in kBurstOrder, then shrinks them all together, and
// calls done at the end. Input is blocked from the first moment until the last slot finishes.
void SMJTView::playBurst(std::function<void()> done) {
    block(true);
    const size_t count = kBurstOrder.size();
    const WeakRef<ViewBase> weak = weakSelf();
    for (size_t i = 0; i < count; ++i) {
        const double k = static_cast<double>(i + 1);
        // kBurstOrder holds slot numbers counted from 1, so 1 is taken off for the array.
        AttrNode& a = attrs_[static_cast<size_t>(kBurstOrder[i] - 1)];
        engine::Node* burst = a.action;
        engine::Node* pips = a.pipHolder;
        const bool last = i + 1 == count;
        // A burst cut short earlier may have left actions or an odd scale behind, so the node
        // starts afresh.
        burst->stopAllActions();
        burst->setScale(1);
        burst->setVisible(false);
        // The first wait grows with k as the second shrinks, so their sum is equal for all slots.
        // With three slots, the first waits 0 steps and then 3, the last waits 2 and then 1. That
        // is why they light up in turn but shrink at the same time.
        burst->runAction(act::sequence({
            act::delay((k - 1) * kBurstStep),
            act::call([burst, pips] {
                // Made transparent before it becomes visible, so the fade starts from nothing and
                // does not flash.
                burst->setOpacity(0);
                burst->setVisible(true);
                pips->setVisible(false);
            }),
            act::fadeIn(kBurstFade),
            act::delay((static_cast<double>(count) - k + 1) * kBurstStep + kBurstWait),
            act::scaleTo(kBurstGrow, kBurstScale),
            act::scaleTo(kBurstShrink, kBurstEndScale),
            act::hide(),
            act::call([burst, last, weak, done] {
                // Undoes the shrink to kBurstEndScale once the node is hidden.
                burst->setScale(1);
                // All slots end together, but the last one alone lifts the block and calls done,
                // so both happen once.
                if (!last) return;
                auto* view = dynamic_cast<SMJTView*>(weak.get());
                if (!view) return;
                // Lifted before done is called, because done may start playReveal, which blocks
                // again; the other way round would leave input open during the reveal.
                view->block(false);
                if (done) done();
            }),
        }));
    }
}

// Fades in the fragment for the level just reached, using a bright picture laid over it, then
// opens the SMUpPanel popup. It relies on readState having run, as it takes the new level from
// state_.
void SMJTView::playReveal(bool breakthrough) {
    const int64_t level = state_ ? state_->godLv : 0;
    engine::ImageView* frag =
        level >= 1 && level <= MaxLevel ? fragments_[static_cast<size_t>(level - 1)] : nullptr;
    // With no fragment to show the animation and popup are skipped, but the labels still have to
    // be brought up to date.
    if (!state_ || level == 0 || !frag) {
        onActionDone(breakthrough);
        return;
    }
    block(true);
    // This fragment was hidden at the old level, so its picture may belong to another god or not
    // be loaded yet.
    frag->loadTexture(godPicture("jitan/touxiang_%s_%d.astc", look_, level));
    frag->setVisible(true);
    frag->setCascadeOpacity(engine::Cascade::Off);
    // Present but transparent: the bright overlay is seen first and the fragment replaces it
    // later.
    frag->setOpacity(0);
    if (engine::Node* old = board_->getChildByName(kBrightName)) old->removeFromParent();
    Ref<engine::ImageView> bright =
        engine::ImageView::create(godPicture("jitan/touxiang_%s_%d_s.astc", look_, level));
    bright->setName(std::string(kBrightName));
    bright->setPosition(frag->getPosition());
    bright->setOpacity(0);
    board_->addChild(bright);
    const WeakRef<ViewBase> weak = weakSelf();
    // Copied so that the popup, opened after a delay, describes the god and level this animation
    // began with even if the members change meanwhile.
    const int64_t godId = godId_;
    const Value skillRow = skillRow_;
    const altar::GodLook look = look_;
    engine::ImageView* brightNode = bright.get();
    bright->runAction(act::sequence({
        act::fadeIn(kRevealFadeIn),
        act::fadeTo(kRevealFadeDown, kRevealOpacity),
        act::call([weak, frag, breakthrough] {
            // By now the overlay has faded down to kRevealOpacity, so the normal fragment shows
            // through as the labels change.
            frag->setOpacity(255);
            if (auto* view = dynamic_cast<SMJTView*>(weak.get())) view->onActionDone(breakthrough);
        }),
        act::delay(kPopupDelay),
        act::call([weak, brightNode, godId, level, skillRow, look] {
            auto* view = dynamic_cast<SMJTView*>(weak.get());
            if (!view) return;
            if (gGameUI)
                gGameUI->stackUI(SMUpPanel::kViewName,
                                 {uieasy::margs::handle(Ref<engine::Node>(view->getResourceNode())),
                                  Value(godId), Value(level), skillRow, Value(look.key),
                                  Value(look.nameColour)});
            // Kept until the popup has been stacked, so no tap reaches the altar in between.
            view->block(false);
            // The overlay has done its work; the fragment below it stays as the lasting picture.
            brightNode->removeFromParent();
        }),
    }));
}

// Updates what changes with the god's level, using the state read before the animation. The board
// is left out because playReveal has already put the new fragment on it.
void SMJTView::onActionDone(bool breakthrough) {
    drawSpar();
    drawIconLabels();
    drawName();
    drawSkill();
    drawBonusLines();
    if (skillTable_) skillTable_->reloadData();
    // The burst has hidden the pip holders, and this shows them again with the new counts.
    if (breakthrough) drawAttrNodes(false);
}

// Asks for confirmation of an attribute reset with its price, and sends the request only from the
// box's confirm callback.
void SMJTView::tapRespec() {
    if (!state_ || !state_->isActive) {
        uieasy::showTip(langtool::getStr(Value("tip_shenmo_inactivated")));
        return;
    }
    // The price is looked up with the number of resets already made, so it can differ from one
    // reset to the next.
    const std::optional<uieasy::Price> price =
        uieasy::getPriceByID(Value(kRespecPriceId), Value(state_->resetTimes));
    if (!price) {
        uieasy::showTip(langtool::getStr(Value("shop_price_unknown")));
        return;
    }
    const std::string text =
        altar::respecConfirmText(config::godRespecCount(*state_), state_->resetTimes, price->amount,
                                 uieasy::getCurrencyName(price->currency));
    const WeakRef<ViewBase> weak = weakSelf();
    const int64_t godId = godId_;
    // Copied out of the local optional, because the confirm callback runs after this method has
    // returned.
    const uieasy::Price cost = *price;
    // The view is looked up again when the player confirms, since it may have closed while the box
    // was open. The god id is the one the box was opened for.
    auto send = [weak, godId] {
        auto* view = dynamic_cast<SMJTView*>(weak.get());
        if (!view || !gGameNet) return;
        gGameNet->doServerLogic(
            "god/reset",
            [weak](const Value& reply) {
                auto* v = dynamic_cast<SMJTView*>(weak.get());
                if (!v) return;
                const Value data = reply.get("data");
                // Awards are shown only if the reply has data; a missing reward list becomes an
                // empty table.
                if (data.isTable()) {
                    const Value reward = data.get("reward");
                    uieasy::showAwards(reward.isTable() ? reward : makeTable());
                }
                // The reset changes levels and pips, so the state is read again before everything
                // is redrawn.
                v->readState();
                v->redraw();
                v->drawSpar();
            },
            {Value(godId)}, ReplyOwner(view));
    };
    uieasy::showMessageBox(makeMap(
        {{"content", text},
         {"yesText", "sm_confirm"},
         {"noText", "sm_cancel"},
         {"yesCb", Value::function([cost, send](Args) -> Value {
              // A zero price or a missing currency has nothing to check, so the request goes out
              // directly. Otherwise send is handed to the currency check, which decides whether to
              // call it.
              if (cost.amount <= 0 || cost.currency.isNil() || cost.currency == Value(0)) {
                  send();
              } else {
                  uieasy::checkCurrencyEnoughAndCall(cost.currency, Value(cost.amount), send);
              }
              return Value();
          })},
         {"noCb", Value::function([](Args) { return Value(); })}}));
}
