/*
 * Lets the player drill down from an item into its ingredients and find or make them. chain_ holds
 * the path of item ids and its last one is current; changes of path or style end in showCurrent,
 * which recomputes plan_ and shows one of three panels: recipe, needed materials or sources.
 * Source rows refer to entries_ by index, and a tap runs through tapEntry and runEntry to another
 * screen. Synthesis checks plan_, sends a request and animates on the reply; until the closing
 * light effect ends, animating_ holds off itemRefresh redraws and cuts of the chain.
 */
#include "views/common/obtain_way/obtain_way_main.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "uieasy/activity_easy.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/btn_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/sound_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/richtext.h"
#include "utils_ui/ui/uitool.h"
#include "views/common/host_request.h"

namespace {

const mvc::ViewRegistration<ObtainWayMain> kRegistration{ObtainWayMain::kViewName};

// Values of itemType this view branches on. kEquipment and kSkin admit an item to the recipe and
// material panels; kEquipment and the two fragment types steer the sweep target.
constexpr int64_t kSkin = 11;
constexpr int64_t kEquipment = 26;
constexpr int64_t kEquipmentFragment = 27;
constexpr int64_t kHeroFragment = 2;
constexpr double kIconScale = 0.8;
constexpr double kEntryIconScale = 0.4;
constexpr double kLevelBackScale = 0.94;
constexpr double kSynthTapInterval = 1;
constexpr int kCountColour = 9;
// Used as a number inside the markup text, while the other two colours are looked up through
// colour3.
constexpr int kShortColour = 18;
constexpr int kCostColour = 13;
constexpr std::string_view kLevelBack = "res/img/function_icon/function_huoqu_db.astc";
constexpr std::string_view kSweep = "common.sweep";
constexpr std::string_view kChapter = "city.zone.chapter";
constexpr std::string_view kLevel = "city.zone.level";
constexpr std::string_view kDrawEvent = "activity.activity152";
constexpr std::string_view kGuildExplore = "city.guild.guild_tansuo";

// A missing row or column reads as 0, which matches none of the types above.
int64_t itemType(const Value& itemId) {
    return tsv::commonRow("item", itemId).getInt("itemType", 0);
}

Ref<engine::Node> itemIcon(const Value& itemId, double scale) {
    uieasy::ItemIconParams p;
    p.iconScale = scale;
    return uieasy::createItem(itemId, Value(0), Value(0), p);
}

// A null node or one that is not a Text is ignored, so results of getChildByName can be passed
// straight in.
void setText(engine::Node* node, std::string_view text) {
    if (auto* t = dynamic_cast<engine::Text*>(node)) t->setString(text);
}

engine::Color3B colour3(int entry) {
    const ui::Color c = ui::TEXT_COLOR[entry];
    return {c.r, c.g, c.b};
}

}  // namespace

namespace obtain_way {

// Only the owned count is coloured, and only while it is short: 3 of 5 gives "#C18#3#R#/5", 5 of 5
// gives plain "5/5".
std::string countMarkup(int64_t own, int64_t max) {
    if (own < max) return formatText("#C%s#%s#R#/%s", kShortColour, own, max);
    return formatText("%s/%s", own, max);
}

// Zero or one ingredient takes the single picture, two or more the multiple one. The disabled
// picture has the same name with "_s" before the extension.
RecipePicture recipePicture(size_t ingredients) {
    const std::string base =
        ingredients > 1 ? "3_lingsansucai_yq/hecheng_duo" : "3_lingsansucai_yq/hecheng_dan";
    return {base + ".astc", base + "_s.astc"};
}

// Picks how many pieces a sweep should aim for. An equipment fragment of which the previous chain
// item needs 20 gives 20; the same fragment opened directly has no previous need and gives 1. Hero
// fragments ignore the previous need and take their number from getCurrShowCardFrag.
int64_t sweepTargetCount(const Value& itemId, std::optional<int64_t> previousNeed) {
    const int64_t type = itemType(itemId);
    if (type == kHeroFragment) return uieasy::getCurrShowCardFrag(itemId).toInt(0);
    if ((type == kEquipment || type == kEquipmentFragment) && previousNeed) return *previousNeed;
    return 1;
}

}  // namespace obtain_way

void ObtainWayMain::bindNodes() {
    imgBg_ = bind("img_bg");
    labName_ = bind<engine::Text>("img_bg.lab_name");
    labOwn_ = bind<engine::Text>("lab_yongyou");
    liItems_ = bind<engine::ListView>("li_items");
    panelGet_ = bind<engine::Widget>("img_bg.panel_get");
    liGetWay_ = bind<engine::ListView>("li_get_way");
    panelSynth_ = bind<engine::Widget>("img_bg.panel_synth");
    imgBtnSynth_ = bind<engine::Button>("img_btn_synth");
    nodeResult_ = bind("img_bg.panel_synth.node_result");
    imgLight_ = bind<engine::ImageView>("img_light");
    labResultName_ = bind<engine::Text>("lab_result_name");
    nodeItems_ = bind("node_items");
    nodeCost_ = bind("node_cost");
    panelMaterial_ = bind<engine::Widget>("img_bg.panel_material");
    nodeItem_ = bind("node_item");
    scItems_ = bind<engine::ScrollView>("sc_items");
    btnReturn_ = bind<engine::Button>("btn_return");
    btnSynth_ = bind<engine::Button>("img_bg.btn_synth");
    btnMaterial_ = bind<engine::Button>("img_bg.btn_material");
    btnSynRight_ = bind<engine::Button>("img_bg.btn_syn_right");
    inputCount_ = bind<engine::TextField>("input_daddy_count");
    btnGetEquip_ = bind<engine::Button>("img_bg.btn_get_equip");
    templateUp_ = bind<engine::Widget>("template_up");
    templateGet_ = bind<engine::Widget>("template_get");
    templateSynth_ = bind<engine::Widget>("template_synth");
}

void ObtainWayMain::onCreate(Args args) {
    // Stays the first item for the whole life of the view while the chain moves on; the exchange
    // screen is given this one, not the current item.
    openedItem_ = uieasy::margs::at(args, 0);
    params_ = uieasy::margs::at(args, 1);
    if (openedItem_.isNil() || tsv::commonRow("item", openedItem_).isNil()) {
        // This close also posts refreshEquipments, as onClose does so on each call.
        onClose();
        return;
    }
    panelGet_->setVisible(false);
    panelSynth_->setVisible(false);
    panelMaterial_->setVisible(false);
    btnSynth_->setVisible(false);
    btnReturn_->setVisible(false);
    btnSynRight_->setVisible(false);
    btnMaterial_->setVisible(true);
    if (!btnSynth_->getChildByName("spine_glow")) uieasy::addDefBtnEffect(btnSynth_);
    const bool aids = developerAids();
    inputCount_->setVisible(aids);
    btnGetEquip_->setVisible(aids);
    if (aids) inputCount_->setString("1");

    widgetex::onClick(
        *btnSynth_, [this](const widgetex::ClickPayload&) { tapSynth(); }, kSynthTapInterval);
    widgetex::onClick(*btnReturn_, [this](const widgetex::ClickPayload&) { tapReturn(); });
    widgetex::onClick(*btnMaterial_,
                      [this](const widgetex::ClickPayload&) { setStyle(Style::Materials); });
    widgetex::onClick(*btnSynRight_,
                      [this](const widgetex::ClickPayload&) { setStyle(Style::Recipe); });
    widgetex::onClick(*btnGetEquip_, [this](const widgetex::ClickPayload&) { giveForDeveloper(); });
    // A redraw during the animation would rebuild the ingredient cells and hide the light. The
    // skipped refresh is not lost, because the end of the light effect calls showCurrent itself.
    regMsg("itemRefresh", [this](std::string_view, Args) {
        if (!animating_) showCurrent();
    });

    // Path and list are emptied together, since cell i of the list stands for chain_[i]. pushChain
    // then adds the first cell and draws the panel.
    chain_.clear();
    liItems_->removeAllItems();
    pushChain(openedItem_);
}

void ObtainWayMain::onClose() {
    postMsg("refreshEquipments");
    ViewBase::onClose();
}

engine::Size ObtainWayMain::getBgSize() const {
    return imgBg_->getContentSize();
}

// --- The chain ----------------------------------------------------------------------------------

void ObtainWayMain::pushChain(const Value& itemId) {
    // Ids without an item row never enter the chain, so the drawing code can count on a row for
    // the current item.
    if (tsv::commonRow("item", itemId).isNil()) return;
    // Ids are compared by their text form. An id already on the path cuts back to it instead of
    // being added: on the path A, B, C, pushing A leaves just A. The chain therefore holds no
    // repeats, even where recipes lead back to an earlier item.
    auto at = std::find_if(chain_.begin(), chain_.end(),
                           [&](const Value& v) { return v.describe() == itemId.describe(); });
    if (at != chain_.end()) {
        // When the match is the last item this call changes nothing, because tapChainCell ignores
        // the current cell.
        tapChainCell(static_cast<size_t>(at - chain_.begin()));
        return;
    }
    // Must come before the push_back, while size() - 1 still names the old last cell; its arrow
    // now leads to the new one.
    if (!chain_.empty())
        if (engine::Widget* last = liItems_->getItem(chain_.size() - 1))
            if (engine::Node* arrow = last->getChildByName("img_arrow")) arrow->setVisible(true);
    chain_.push_back(itemId);
    Ref<engine::Widget> cell = nodetool::cloneShown(*templateUp_);
    if (cell) {
        cell->setName("cell_" + std::to_string(chain_.size()));
        if (engine::Node* arrow = cell->getChildByName("img_arrow")) arrow->setVisible(false);
        if (Ref<engine::Node> icon = itemIcon(itemId, kIconScale)) {
            const engine::Size size = cell->getContentSize();
            icon->setName("icon");
            icon->setPosition(size.width / 2 - 5, size.height / 2);
            cell->addChild(icon);
        }
        // The captured position stays right for the life of the cell, because cells are added and
        // removed only at the end.
        const size_t index = chain_.size() - 1;
        uitool::addUITouchEventListenerEnded(
            cell.get(), [this, index](engine::Widget&) { tapChainCell(index); }, 0.9);
        liItems_->pushBackCustomItem(cell);
        // The layout must be done before the jump, so that the right edge already includes the new
        // cell.
        liItems_->forceDoLayout();
        liItems_->jumpToRight();
    }
    showCurrent();
}

// Cuts the path back to the tapped item. With three items and index 0 the chain shrinks to one,
// two cells are removed from the end, and the arrow of the remaining cell is hidden.
void ObtainWayMain::tapChainCell(size_t index) {
    // Tapping the current item does nothing. The sum is on the index side because size() - 1 would
    // wrap around on an empty chain.
    if (animating_ || index + 1 >= chain_.size()) return;
    chain_.resize(index + 1);
    while (liItems_->getItemCount() > chain_.size())
        liItems_->removeLastItem();
    if (engine::Widget* last = liItems_->getItem(index))
        if (engine::Node* arrow = last->getChildByName("img_arrow")) arrow->setVisible(false);
    showCurrent();
}

// Goes back one step, or asks the panel to close at the first item. With three items the call is
// tapChainCell(1), which drops the last.
void ObtainWayMain::tapReturn() {
    if (chain_.size() <= 1)
        postMsg("close_obtain_way");
    else
        tapChainCell(chain_.size() - 2);
}

// The style outlives the current item, so the next ingredient with a recipe opens in the same
// style.
void ObtainWayMain::setStyle(Style style) {
    style_ = style;
    btnMaterial_->setVisible(style == Style::Recipe);
    btnSynRight_->setVisible(style == Style::Materials);
    showCurrent();
}

// --- Drawing ------------------------------------------------------------------------------------

void ObtainWayMain::showCurrent() {
    const Value& item = currentItem();
    // Recomputed on each draw, so owned counts and canSynth follow the bag. tapSynth and
    // playSynthesis later work from this same plan_ and do not compute their own.
    plan_ = uieasy::getSynthEquipTree(item);
    labName_->setString(uieasy::getCurrencyName(item));
    labOwn_->setString(langtool::getStr(Value("shop_own")) + " " +
                       numberToText(uieasy::getCurrencyOrItemCount(item)));
    const int64_t type = itemType(item);
    // All panels are hidden first; the show function chosen below makes its own visible once it is
    // filled.
    panelGet_->setVisible(false);
    panelSynth_->setVisible(false);
    panelMaterial_->setVisible(false);
    // Ingredients alone are not enough: an item of another type goes to the sources list even when
    // its fusionList is filled.
    if (!plan_.fusionList.empty() && (type == kEquipment || type == kSkin)) {
        btnMaterial_->setVisible(style_ == Style::Recipe);
        btnSynRight_->setVisible(style_ == Style::Materials);
        if (style_ == Style::Recipe)
            showRecipe();
        else
            showMaterials();
    } else {
        btnMaterial_->setVisible(false);
        btnSynRight_->setVisible(false);
        showSources();
    }
}

// The style buttons are already hidden here, and the return button is shown, which the other two
// panels keep hidden.
void ObtainWayMain::showSources() {
    btnSynth_->setVisible(false);
    btnReturn_->setVisible(true);
    liGetWay_->removeAllItems();
    entries_.clear();
    // No result leaves the list empty and the panel still opens; the error tip is kept for
    // developer aids.
    if (auto found = drop_item_info::sourceEntries(currentItem())) {
        entries_ = std::move(*found);
    } else if (developerAids()) {
        uieasy::showTip(langtool::getStr(Value("frag_get_way_error")));
    }
    // Rows carry the index of their entry, so entries_ must be complete before the first row is
    // made and must not be reordered while the rows exist. A row that fails to clone is left out
    // without shifting the indices of the others.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (Ref<engine::Widget> row = sourceRow(entries_[i], i)) liGetWay_->pushBackCustomItem(row);
    liGetWay_->forceDoLayout();
    liGetWay_->jumpToTop();
    panelGet_->setVisible(true);
}

Ref<engine::Widget> ObtainWayMain::sourceRow(const drop_item_info::SourceEntry& e, size_t index) {
    Ref<engine::Widget> row = nodetool::cloneShown(*templateGet_);
    if (!row) return {};
    // openLevel and runForm build the same name from the instance id or form number and pass it on
    // as the control, so the three must stay in step.
    row->setName("get_" + std::to_string(e.id));
    engine::Node* name = row->getChildByName("lab_name");
    setText(name, e.name);
    setText(row->getChildByName("lab_introduce"),
            e.descKey.empty() ? std::string() : langtool::getStr(Value(e.descKey)));
    if (engine::Node* closed = row->getChildByName("img_weikaiqi")) closed->setVisible(!e.open);
    if (engine::Node* other = row->getChildByName("img_other")) other->setVisible(!e.level);
    if (engine::Node* head = row->getChildByName("img_head")) {
        const engine::Size size = head->getContentSize();
        Ref<engine::Node> icon;
        // A level gets its picture as a child of a back sprite, placed in the back's own
        // coordinates and 20 above its centre. If the picture cannot be created the back still
        // shows.
        if (e.level) {
            icon = engine::Sprite::create(std::string(kLevelBack));
            if (icon) {
                icon->setScale(kLevelBackScale);
                const engine::Size back = icon->getContentSize();
                if (Ref<engine::Sprite> picture = engine::Sprite::create(e.icon)) {
                    picture->setName("img_level");
                    picture->setPosition(back.width / 2, back.height / 2 + 20);
                    icon->addChild(picture);
                }
            }
        } else {
            icon = engine::Sprite::create(e.icon);
        }
        if (icon) {
            icon->setName("icon");
            // Multiplies the scale already set, so the back's own factor survives: a level ends at
            // 0.94 * 0.4 = 0.376, a form at 0.4.
            icon->setScale(icon->getScale() * kEntryIconScale);
            icon->setPosition(size.width / 2, size.height / 2 - 10);
            head->addChild(icon);
        }
    }
    if (engine::Node* chapter = row->getChildByName("lab_chapter")) {
        // The level test comes first because dungeonType means nothing for a form entry, where it
        // stays at its default of 0.
        const bool elite = e.level && e.dungeonType == game::DUNGEON_TYPE_NAME["elite"];
        const bool nightmare = e.level && e.dungeonType == game::DUNGEON_TYPE_NAME["nightmare"];
        chapter->setVisible(elite || nightmare);
        if (elite || nightmare) {
            setText(chapter,
                    langtool::getStr(Value(elite ? "frag_get_jinying" : "frag_get_emeng")));
            // Uses the width of the name after its text was set above, so the tag follows names of
            // different length with a gap of 10.
            if (name)
                chapter->setPositionX(name->getPositionX() + name->getContentSize().width + 10);
        }
    }
    if (engine::Node* go = row->getChildByName("img_qianwang")) {
        // An open form 31 shows no go button, though its row still takes taps. Forms 26 to 29
        // label the button as an exchange; others, and levels, use the forward text.
        const bool info = e.form && e.form->form == 31;
        go->setVisible(e.open && !info);
        const bool exchange = e.form && e.form->form >= 26 && e.form->form <= 29;
        setText(go->getChildByName("sm_qianwang"),
                langtool::getStr(Value(exchange ? "exchange" : "forward")));
    }
    // The whole row takes the tap, closed entries included, because tapEntry answers those with
    // their tip.
    uitool::addUITouchEventListenerEnded(
        row.get(), [this, index](engine::Widget&) { tapEntry(index); }, 0.95);
    return row;
}

void ObtainWayMain::showRecipe() {
    liGetWay_->removeAllItems();
    // A late tap from an old source row then fails the range check in tapEntry.
    entries_.clear();
    const obtain_way::RecipePicture picture = obtain_way::recipePicture(plan_.fusionList.size());
    // Normal and pressed states share one picture.
    imgBtnSynth_->loadTextures(picture.normal, picture.normal, picture.disabled);
    imgBtnSynth_->setEnabled(true);
    imgBtnSynth_->setBright(true);

    // Removes only the child named "icon", so whatever else the layout placed in the result node
    // is kept.
    if (engine::Node* old = nodeResult_->getChildByName("icon")) old->removeFromParent();
    if (Ref<engine::Node> icon = itemIcon(currentItem(), kIconScale)) {
        icon->setName("icon");
        nodeResult_->addChild(icon);
    }
    labResultName_->setString(uieasy::getCurrencyName(currentItem()));
    imgLight_->setVisible(false);

    nodeItems_->removeAllChildren();
    uieasy::Nodes cells;
    for (size_t i = 0; i < plan_.fusionList.size(); ++i) {
        const uieasy::FusionEntry& in = plan_.fusionList[i];
        Ref<engine::Widget> cell = nodetool::cloneShown(*templateSynth_);
        if (!cell) continue;
        // Numbered from 1 by position in plan_.fusionList. playSynthesis finds the cells by this
        // name, so the numbering has to match, also when a cell was skipped.
        cell->setName("synth_" + std::to_string(i + 1));
        const engine::Size size = cell->getContentSize();
        if (Ref<engine::Node> icon = itemIcon(Value(in.itemId), kIconScale)) {
            icon->setName("icon");
            icon->setPosition(size.width / 2, size.height / 2 + 15);
            cell->addChild(icon);
        }
        if (engine::Node* count = cell->getChildByName("lab_count")) {
            // The plain label is emptied and serves only as the anchor for the rich text, which
            // can colour the owned count on its own.
            setText(count, "");
            if (Ref<engine::RichText> rich = richtext::createByStr(
                    obtain_way::countMarkup(in.own, in.max), 22, colour3(kCountColour))) {
                rich->setName("rich_count");
                count->addChild(rich);
            }
        }
        // The handler keeps its own id, because the entry it comes from belongs to plan_, which
        // showCurrent replaces as soon as the chain changes.
        const Value id(in.itemId);
        uitool::addUITouchEventListenerEnded(
            cell.get(), [this, id](engine::Widget&) { pushChain(id); }, 0.75);
        cell->setAnchorPoint({0.5, 0.5});
        nodeItems_->addChild(cell);
        cells.push_back(cell.get());
    }
    uieasy::centerDistributeItems(cells, {0, 0}, {50, 0});

    panelSynth_->setVisible(true);
    btnSynth_->setVisible(true);
    // The button stays usable when ingredients are short, so that a tap can explain why; only the
    // glow tells whether plan_.canSynth holds.
    btnSynth_->setEnabled(true);
    btnReturn_->setVisible(false);
    if (engine::Node* glow = btnSynth_->getChildByName("spine_glow"))
        glow->setVisible(plan_.canSynth);
    if (plan_.cost)
        if (Ref<engine::Node> cost = uieasy::createCYNCommonUI(
                Value(plan_.cost->currencyId), Value(plan_.cost->amount),
                makeMap({{"fontSize", 30},
                         {"scale", 0.5},
                         {"node", uieasy::margs::handle(Ref<engine::Node>(nodeCost_))},
                         {"color",
                          [] {
                              const ui::Color c = ui::TEXT_COLOR[kCostColour];
                              return makeList({c.r, c.g, c.b});
                          }()},
                         {"offset", makeList({2, 0})}})))
            nodeCost_->addChild(cost);
}

// Lists the entries of plan_.needItems with owned and needed counts, where showRecipe shows those
// of fusionList. There is no synthesis from here, so that button is hidden, which also makes
// tapSynth return at once.
void ObtainWayMain::showMaterials() {
    liGetWay_->removeAllItems();
    entries_.clear();
    btnSynth_->setVisible(false);
    btnReturn_->setVisible(false);
    const Value row = tsv::commonRow("item", currentItem());
    const auto quality = ui::ITEM_QUALITY_COLOR_DARK.find(row.getInt("itemQuality", 0));
    // Stays empty when the quality has no entry in the colour table, and is handed to rgbToHex
    // that way.
    std::optional<engine::Color3B> colour;
    if (quality) colour = engine::Color3B{quality->r, quality->g, quality->b};
    // The name is escaped because it becomes part of rich text markup, where special characters in
    // it would otherwise be read as codes.
    const std::string markup =
        langtool::formatStr("synth_need_materail", uieasy::rgbToHex(colour),
                            richtext::escape(uieasy::getCurrencyName(currentItem())));
    nodeItem_->removeAllChildren();
    if (Ref<engine::RichText> rich = richtext::createByStr(markup, 32, colour3(kCountColour))) {
        rich->setName("rich_need");
        nodeItem_->addChild(rich);
    }
    scItems_->removeAllChildren();
    if (!plan_.needItems.empty()) {
        uieasy::Nodes icons;
        for (const auto& [id, need] : plan_.needItems) {
            uieasy::ItemIconParams p;
            p.iconScale = kIconScale;
            // The icon gets the owned amount as its count and the need as total, so it can compare
            // the two.
            p.cmp = true;
            p.total = static_cast<double>(need);
            Ref<engine::Node> icon = uieasy::createItem(
                Value(id), Value(uieasy::getCurrencyOrItemCount(Value(id))), Value(0), p);
            if (!icon) continue;
            icon->setName("need_" + std::to_string(id));
            // Only icons that are widgets can take a tap; others are shown without one.
            if (auto* w = dynamic_cast<engine::Widget*>(icon.get())) {
                // Copied for the handler, since the loop variables refer into plan_ and pushChain
                // leads to a new plan.
                const Value item(id);
                uitool::addUITouchEventListenerEnded(
                    w, [this, item](engine::Widget&) { pushChain(item); });
            }
            scItems_->addChild(icon);
            icons.push_back(icon.get());
        }
        uieasy::ScrollArrangeParams a;
        a.node = scItems_;
        a.items = icons;
        a.oneLine = 5;
        a.gap = {30, 55};
        a.leftPadding = 5;
        a.topPadding = 10;
        a.changeSize = true;
        a.maxSize = scItems_->getContentSize();
        uieasy::arrangeItemsForScrollView(a);
    }
    panelMaterial_->setVisible(true);
}

// --- Entries ------------------------------------------------------------------------------------

void ObtainWayMain::tapEntry(size_t index) {
    // entries_ is emptied whenever another panel is drawn, so an index from an earlier row can lie
    // beyond its end.
    if (index >= entries_.size()) return;
    // A copy rather than a reference, so the entry stays valid if opening a screen causes the list
    // to be rebuilt.
    const drop_item_info::SourceEntry entry = entries_[index];
    if (!entry.open) {
        uieasy::showTip(langtool::getStr(Value(entry.tipKey)));
        return;
    }
    runEntry(entry);
}

void ObtainWayMain::runEntry(const drop_item_info::SourceEntry& entry) {
    // Levels are tested first and need no form. An entry with neither does nothing.
    if (entry.level)
        openLevel(entry);
    else if (entry.form)
        runForm(*entry.form);
}

void ObtainWayMain::openLevel(const drop_item_info::SourceEntry& entry) {
    const std::string control = "get_" + std::to_string(entry.id);
    // Three stars allow the sweep screen directly; with fewer the player is led through the
    // chapter screen to the level.
    if (entry.stars >= 3) {
        std::optional<int64_t> previousNeed;
        // The item before the current one is the one it is wanted for. If the chain is A, B and
        // A's plan needs 20 of B, previousNeed becomes 20. With a single item, or one that plan
        // does not list, it stays empty.
        if (chain_.size() > 1) {
            const uieasy::SynthPlan previous = uieasy::getSynthEquipTree(chain_[chain_.size() - 2]);
            const int64_t id = currentItem().toInt(0);
            if (auto it = previous.needItems.find(id); it != previous.needItems.end())
                previousNeed = it->second;
        }
        const int64_t target = obtain_way::sweepTargetCount(currentItem(), previousNeed);
        stackFromControl(
            control, kSweep,
            {Value(entry.id), makeMap({{"targetId", currentItem()}, {"targetCount", target}})});
        return;
    }
    // The level screen goes on top of the chapter screen, so nothing more is opened when the
    // chapter fails. The scroll message comes last, after the call that stacks the level screen.
    if (!stackFromControl(control, kChapter, {Value(entry.dungeonType)})) return;
    stackFromControl(control, kLevel, {Value(entry.dungeonType), Value(entry.chapter)});
    postMsg("scroll2TargetLevel", Value(entry.id));
}

void ObtainWayMain::runForm(const drop_item_info::DropForm& form) {
    using drop_item_info::Action;
    const std::string control = "get_" + std::to_string(form.form);
    // Nil stands for no page, so an arg of 0 is never passed on as a page number.
    const Value page = form.arg > 0 ? Value(form.arg) : Value();
    switch (form.action) {
        case Action::None:
            return;
        case Action::Shop:
            stackFromControl(control, "city.shop.shop", {Value(form.arg)});
            return;
        case Action::Enter: {
            std::vector<Value> extra;
            if (!page.isNil()) extra.push_back(page);
            // Only the first function id is used for entering. front() needs a non-empty list, and
            // the open rule counts an empty one as closed.
            uieasy::functionEnterMainView(Value(form.funcId.front()), {}, std::move(extra),
                                          control);
            return;
        }
        case Action::CheckPub:
            // Checked at the time of the tap, with a tip when function 181 is closed; the screen
            // is not opened then.
            if (!uieasy::functionOn(Value(181), uieasy::ShowTip::Yes).open) return;
            stackFromControl(control, "city.pub.pub_new", {page});
            return;
        case Action::Pub:
            stackFromControl(control, "city.pub.pub_new");
            return;
        case Action::Trial:
            stackFromControl(control, "city.liliansuo.liliansuo_preview",
                             {Value(form.arg), Value(true)});
            return;
        case Action::Towers:
            stackFromControl(control, "city.liliansuo.liliansuo_wdsy_entrance");
            return;
        case Action::Chapters:
            if (!stackFromControl(control, kChapter, {Value(form.arg)})) return;
            stackFromControl(control, kLevel, {Value(form.arg)});
            return;
        case Action::TimedDraw:
            // Both tests come before the request: without a running activity a tip ends it here,
            // and without the screen nothing is sent whose reply could not be shown.
            if (!uieasy::checkCityHasDLActivityShow(Value(form.arg)).truthy()) {
                uieasy::showTip(langtool::getStr(Value("net_server_error_185")));
                return;
            }
            if (!viewBuilt(kDrawEvent, control, MissingView::Tip)) return;
            // The reply comes after runForm has returned, so the activity id is captured by value.
            views::sendFromScreen<ObtainWayMain>(
                weakSelf(), "timeLimitDrawCard/get", {Value(0)},
                [id = form.arg](ObtainWayMain&, const Value& reply) {
                    stackFromControl("timeLimitDrawCard/get", kDrawEvent,
                                     {Value(id), reply.get("data"), Value(0)});
                });
            return;
        case Action::Recharge:
            stackFromControl(control, "city.chongzhi.chongzhi");
            return;
        case Action::Recast:
            stackFromControl(control, "city.baowu.chongzhu");
            return;
        case Action::Exchange:
            stackFromControl(control, "common.universal_prop_exchange",
                             {Value(form.arg), openedItem_});
            return;
        case Action::GuildExplore: {
            auto weak = weakSelf();
            // The guild view may finish opening after this one has closed, so the callback holds a
            // weak reference and a copy of the control name. The second screen is stacked only
            // when the first opened and this view still exists.
            uieasy::functionEnterMainView(
                Value(101),
                [weak, control](bool opened) {
                    Ref<ViewBase> self = weak.lock();
                    if (opened && self) stackFromControl(control, kGuildExplore);
                },
                {}, control);
            return;
        }
        case Action::Collection:
            stackFromControl(control, "city.collection.collection", {Value(1)});
            return;
    }
}

// --- Synthesis ----------------------------------------------------------------------------------

void ObtainWayMain::tapSynth() {
    // Taps are dropped during the animation and whenever the recipe is not on display, because
    // plan_ may then belong to an item that cannot be made here.
    if (animating_ || !panelSynth_->isVisible() || !btnSynth_->isVisible()) return;
    // The cost is tested before the ingredients, so the equip_not_enough tip appears only when the
    // currency suffices or there is no cost.
    if (plan_.cost &&
        !uieasy::isCurrencyEnough(Value(plan_.cost->currencyId), Value(plan_.cost->amount)))
        return;
    if (!plan_.canSynth) {
        uieasy::showTip(langtool::getStr(Value("equip_not_enough")));
        return;
    }
    if (!plan_.cost) {
        synthesize();
        return;
    }
    // The callback can outlive the view, hence the weak reference. The static_cast is valid
    // because the reference was taken from this very object.
    auto weak = weakSelf();
    uieasy::checkCurrencyEnoughAndCall(Value(plan_.cost->currencyId), Value(plan_.cost->amount),
                                       [weak] {
                                           if (Ref<ViewBase> self = weak.lock())
                                               static_cast<ObtainWayMain&>(*self).synthesize();
                                       });
}

// Skins and other items use different requests. The animation starts in the reply handler, not at
// the tap, so the flight is not shown for a request still under way.
void ObtainWayMain::synthesize() {
    const bool skin = itemType(currentItem()) == kSkin;
    views::sendFromScreen<ObtainWayMain>(
        weakSelf(), skin ? "skin/fusion" : "items/whileFusion", {currentItem()},
        [](ObtainWayMain& self, const Value&) { self.playSynthesis(); });
}

void ObtainWayMain::playSynthesis() {
    // Set before anything else, so an itemRefresh arriving from here on cannot rebuild the cells
    // being read below. The touch message posted next is undone at the end of the light effect.
    animating_ = true;
    postMsg("obtain_way_cant_touch", Value(true));
    uieasy::playSound(ui::SOUND_NAME["synthesis"]);
    btnSynth_->setEnabled(false);
    // The copies become children of imgBg_, so the target and their start points are converted
    // through world space into its coordinates.
    const engine::Vec2 target =
        imgBg_->convertToNodeSpace(nodeResult_->convertToWorldSpace({0, 0}));
    const double centreX = nodeItems_->convertToWorldSpace({0, 0}).x;
    std::vector<Ref<engine::Node>> copies;
    for (size_t i = 0; i < plan_.fusionList.size(); ++i) {
        engine::Node* cell = nodeItems_->getChildByName("synth_" + std::to_string(i + 1));
        engine::Node* icon = cell ? cell->getChildByName("icon") : nullptr;
        // An ingredient without an item row shows the kit's placeholder and does not fly; the
        // end then follows the last copy that does, or comes at once.
        if (!icon || tsv::commonRow("item", Value(plan_.fusionList[i].itemId)).isNil()) continue;
        // Starts at the scale of the icon it covers; the flight then brings it to the result
        // icon's scale.
        Ref<engine::Node> copy = itemIcon(Value(plan_.fusionList[i].itemId), icon->getScale());
        if (!copy) continue;
        const engine::Vec2 world = icon->convertToWorldSpaceAR({0, 0});
        copy->setName("fly_" + std::to_string(i + 1));
        copy->setPosition(imgBg_->convertToNodeSpace(world));
        imgBg_->addChild(copy, 50);
        copies.push_back(copy);
        // Icons left of the centre turn by -1080 degrees and the rest by 1080, three full turns.
        // The value is stored on the copy because the actions are built in a second loop, once the
        // number of copies is known.
        const double turn = world.x < centreX ? -1080 : 1080;
        copy->setUserField("turn", Value(turn));
    }
    // With nothing to fly no action would call endSynthesis, and animating_ and the touch lock
    // would stay on.
    if (copies.empty()) {
        endSynthesis();
        return;
    }
    namespace act = engine::actions;
    // Copy k waits k flight steps, so three copies start at 0, 1 and 2 steps. As the flight time
    // is equal, the last to start is also the last to land, and only that one ends the synthesis.
    for (size_t k = 0; k < copies.size(); ++k) {
        engine::Node& copy = *copies[k];
        const double turn = copy.getUserField("turn").toNumber(1080);
        const bool last = k + 1 == copies.size();
        auto weak = weakSelf();
        copy.runAction(act::sequence(
            {act::delay(kFlyStep * static_cast<double>(k)),
             act::call([] { uieasy::playSound(ui::SOUND_NAME["item_fly"]); }),
             act::spawn({act::scaleTo(kFlyTime, kIconScale), act::rotateBy(kFlyTime, turn),
                         act::moveTo(kFlyTime, target)}),
             act::call([weak, last] {
                 // Called on landing, 0.15 seconds before the copy removes itself, so the light
                 // starts while the last icon still lies on the result.
                 Ref<ViewBase> self = weak.lock();
                 if (last && self) static_cast<ObtainWayMain&>(*self).endSynthesis();
             }),
             act::delay(0.05), act::delay(0.1), act::removeSelf()}));
    }
}

// Reached once per synthesis, from the last copy or directly when none flew. animating_ stays set
// here, and the light effect's callback finishes the job.
void ObtainWayMain::endSynthesis() {
    namespace act = engine::actions;
    btnSynth_->setEnabled(true);
    imgLight_->setVisible(true);
    postMsg("refreshBagItems");
    postMsg("refreshEquipments");
    auto weak = weakSelf();
    // Ends whatever effect still runs on the light, so an older fade cannot run its callback into
    // the new one.
    imgLight_->stopAllActions();
    imgLight_->runAction(act::sequence(
        {act::spawn({act::fadeOut(kLightTime), act::rotateBy(kLightTime, 450)}), act::call([weak] {
             Ref<ViewBase> self = weak.lock();
             if (!self) return;
             auto& view = static_cast<ObtainWayMain&>(*self);
             view.imgLight_->setVisible(false);
             // The fade has left the opacity at 0; without this reset the light would stay unseen
             // at the next synthesis.
             view.imgLight_->setOpacity(255);
             view.animating_ = false;
             // The redraw comes before touches are allowed again, so the next tap meets a plan_
             // with the new counts.
             view.showCurrent();
             view.postMsg("obtain_way_cant_touch", Value(false));
         })}));
}

void ObtainWayMain::giveForDeveloper() {
    if (!developerAids()) return;
    const std::string typed = inputCount_->getString();
    // strtoll gives 0 for text without a leading number and max raises that to 1: an empty field,
    // "abc" and "-5" all give 1, while "25x" gives 25.
    const Value count(std::max<long long>(1, std::strtoll(typed.c_str(), nullptr, 10)));
    Value reward = makeTable();
    // The reward is a table keyed by item id with the count as its value.
    reward.set(currentItem(), count);
    views::sendFromScreen<ObtainWayMain>(
        weakSelf(), "whosYourDaddy/giveReward", {reward},
        [](ObtainWayMain& self, const Value&) { self.showCurrent(); });
}
