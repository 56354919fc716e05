/*
 * Runs a three-page picker in which pages count from 1 while the per-page tables and arrays are
 * read at page - 1. onCreate reads the look state first and derives the entries of all three pages
 * from it, and showPage then builds a page's cells when they are first needed. Within a page one
 * index addresses both the entry and its cell, so the two vectors must keep the same order. choose
 * moves the selection and redraws the shared detail panel from that page's entry. use checks the
 * entry, sends the change, and on success markCell refreshes the look state and the ticks without
 * rebuilding the list.
 */
#include "views/city/myinfo/choose_head_settings.h"

#include <string>

#include "base/format.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "def/game_def.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"

namespace {

const mvc::ViewRegistration<ChooseHeadSettings> kRegistration{"city.myinfo.choose_head_settings"};

using myinfo::LookCandidate;
using myinfo::LookKind;

constexpr std::string_view kTip = "city.myinfo.choose_head_tip";
// This and the per-page arrays below hold one value per page in the order heads, frames, titles; a
// new page needs a value in each of them.
constexpr const char* kHeadings[] = {"bt_genghuantouxiang", "bt_genghuantouxiangkuang",
                                     "bt_genghuanchenghao"};
constexpr const char* kTables[] = {"item", "card_avatar_box", "card_title"};
constexpr const char* kNameFields[] = {"itemName", "frameName", "titleName"};
// Also sets the cell width, the list width divided by this: 1040 / 5 = 208 for heads, 1040 / 4 =
// 260 for frames, 1040 for titles.
constexpr int kPerRow[] = {5, 4, 1};
constexpr double kTopInset[] = {22, 39, 10};
constexpr double kRowSpacing[] = {30, 35, 10};
// Counted in entries, not rows: a row starts visible when its first entry's index is below this.
// With four frames to a row, the row starting at 24 is still visible and the one starting at 28 is
// not, which makes seven rows.
constexpr size_t kFirstHidden[] = {25, 25, 10};
constexpr double kCellHeight[] = {150, 170, 150};
constexpr double kListWidth = 1040;
constexpr double kPreviewScale = 1.4;
constexpr double kValueGap = 12;
constexpr double kUnlockShift = 50;
constexpr int64_t kHeadFunction = 193;
constexpr int64_t kFrameFunction = 194;
const engine::Color3B kDark{110, 110, 110};
const engine::Color3B kGreyText{150, 150, 150};

// The picture and every node below it drawn darker.
void darken(engine::Node& node) {
    // Sets the same grey on the node and recurses into its children, so it must run after the
    // content is complete; a child added later keeps its own colour.
    node.setColor(kDark);
    for (const Ref<engine::Node>& child : node.getChildren())
        darken(*child);
}

// Starts hidden and is found again by its name: choose looks for "img_select" and markCell for
// "img_used", so those names must stay in step. The Size argument is used as a position inside the
// cell.
Ref<engine::ImageView> mark(std::string_view name, std::string_view picture, engine::Size at) {
    Ref<engine::ImageView> image = engine::ImageView::create();
    image->loadTexture(std::string(picture));
    image->setName(std::string(name));
    image->setPosition(at.width, at.height);
    image->setVisible(false);
    return image;
}

// The item names of the ids, joined by a blank; ids without an item row are left out.
std::string itemNames(const Value& ids) {
    std::string out;
    const Table* list = ids.tablePtr();
    // A value that is not a table gives an empty text.
    if (!list) return out;
    list->forEachIndex([&](int64_t, const Value& id) {
        const Value row = tsv::commonRow("item", id);
        if (!row.isTable()) return;
        // The blank depends on what was already written, not on the position, so a skipped first
        // id leaves no leading blank.
        if (!out.empty()) out += " ";
        out += langtool::getStr(row.get("itemName"));
    });
    return out;
}

// The result also becomes the tail of a language key in unlockText, so another number format would
// change which key is looked up there.
std::string numberText(double v) {
    return formatText("%s", v);
}

}  // namespace

void ChooseHeadSettings::bindNodes() {
    // The array slots follow the page order, which lets the other methods reach a page's tab and
    // list at page - 1.
    panelBox_ = bind("panel_box");
    imgHeading_ = bind<engine::ImageView>("panel_box.img_heading");
    tabs_[0] = bind<engine::Button>("panel_box.btn_head_icon");
    tabs_[1] = bind<engine::Button>("panel_box.btn_head_frame");
    tabs_[2] = bind<engine::Button>("panel_box.btn_title");
    lists_[0] = bind<engine::ListView>("panel_box.list_head");
    lists_[1] = bind<engine::ListView>("panel_box.list_frame");
    lists_[2] = bind<engine::ListView>("panel_box.list_title");
    nodePreview_ = bind("node_preview");
    labName_ = bind<engine::Text>("lab_name");
    labLasting_ = bind<engine::Text>("lab_lasting");
    for (int k = 0; k < kAttrLines; ++k)
        attrLines_[k] = bind("panel_box.panel_detail.node_attr_" + std::to_string(k + 1));
    labUnlock_ = bind<engine::Text>("lab_unlock");
    imgUsed_ = bind("img_used");
    btnUse_ = bind<engine::Button>("panel_box.panel_detail.btn_use");
    btnAttrTip_ = bind<engine::Button>("btn_shuxingjiacheng");
    bind<engine::Button>("btn_end");
}

void ChooseHeadSettings::onBeforeInit() {
    useParentAsBg_ = 1;
}

void ChooseHeadSettings::onCreate(Args args) {
    // Only the close button leaves.
    addSwallowTouchLayer(SwallowTap::ignore());
    showDarkBackGroundLayer_(true, 0);
    // Must be read before the first showPage, because showAttributes moves this label and measures
    // from the saved height.
    unlockY_ = labUnlock_->getPositionY();
    // candidates works from look_, so this read has to come before the loop below.
    look_ = myinfo::readLook();
    pages_ = {};
    for (int p = 1; p <= 3; ++p) {
        // Entries are taken for all pages now, while their cells wait for the first showing; later
        // only markCell updates an entry's state.
        pages_[p - 1].entries = candidates(p);
        engine::ListView* list = listOf(p);
        list->removeAllItems();
        list->setItemsMargin(kRowSpacing[p - 1]);
        uieasy::hideListItemsWhileScrolling(*list);
    }
    widgetex::onClick(*tabs_[0], [this](const widgetex::ClickPayload&) {
        // The tap asks functionOn first and stays on the present page if the function is not open;
        // the title tab has no such condition.
        if (uieasy::functionOn(Value(kHeadFunction), uieasy::ShowTip::Yes).open) showPage(1);
    });
    widgetex::onClick(*tabs_[1], [this](const widgetex::ClickPayload&) {
        if (uieasy::functionOn(Value(kFrameFunction), uieasy::ShowTip::Yes).open) showPage(2);
    });
    widgetex::onClick(*tabs_[2], [this](const widgetex::ClickPayload&) { showPage(3); });
    widgetex::onClick(*btnUse_, [this](const widgetex::ClickPayload&) { use(); });
    widgetex::onClick(*btnAttrTip_, [this](const widgetex::ClickPayload&) {
        const uieasy::ScreenHost& host = uieasy::screenHost();
        // Both host callbacks must be set and the layer must exist, otherwise the tap does
        // nothing.
        if (!host.createView || !host.messageLayer) return;
        if (engine::Node* layer = host.messageLayer())
            host.createView(kTip, *layer, {Value(page_)});
    });
    widgetex::onClick(
        *bind<engine::Button>("btn_end"), [this](const widgetex::ClickPayload&) { onClose(); },
        kClickInterval, TapSound("back"));
    // A missing argument means page 1, and so does one out of range: 5 fails the check below and
    // opens the heads. The range is tested before the value is narrowed to int.
    const int64_t page = !args.empty() ? args[0].toInt(1) : 1;
    showPage(page >= 1 && page <= 3 ? static_cast<int>(page) : 1);
}

// Works on look_ as it stands, so a caller wanting current data must refresh look_ first, as
// markCell does. Any page other than 1 or 2 is treated as titles.
std::vector<LookCandidate> ChooseHeadSettings::candidates(int page) const {
    switch (page) {
        case 1:
            return myinfo::lookHeads(look_.heroIds, look_.skins);
        case 2:
            return myinfo::lookFrames(look_.vip, look_.frames);
        default:
            return myinfo::lookTitles(look_.official, look_.vip, look_.titles,
                                      app::CHANNEL.value_or(""));
    }
}

// The page is not checked here; it must be 1 to 3.
engine::ListView* ChooseHeadSettings::listOf(int page) const {
    return lists_[page - 1];
}

bool ChooseHeadSettings::isWorn(int page, int64_t id) const {
    return page == 1 ? id == look_.head : page == 2 ? id == look_.frame : id == look_.title;
}

void ChooseHeadSettings::showPage(int page) {
    page_ = page;
    // Page 2, for instance, loads "text_yq/biaoti/bt_genghuantouxiangkuang.astc".
    imgHeading_->loadTexture(formatText("text_yq/biaoti/%s.astc", kHeadings[page - 1]));
    for (int p = 1; p <= 3; ++p) {
        // The current page's tab is disabled and the other two are enabled, so a tab tap normally
        // means a change of page.
        tabs_[p - 1]->setEnabled(p != page);
        tabs_[p - 1]->setBright(p != page);
        listOf(p)->setVisible(p == page);
    }
    btnAttrTip_->setVisible(page != 1);
    Page& current = pages_[page - 1];
    // On the first showing the first entry is chosen, and choose draws the detail itself, hence
    // the early return. On later showings the page's earlier choice is kept and only the shared
    // panel has to be redrawn. An empty page has no choice and falls through to a cleared panel.
    if (!current.built) {
        buildList(page);
        current.built = true;
        if (!current.entries.empty()) {
            choose(0);
            return;
        }
    }
    showDetail();
}

void ChooseHeadSettings::buildList(int page) {
    Page& p = pages_[page - 1];
    engine::ListView* list = listOf(page);
    const int n = kPerRow[page - 1];
    // Entries fill rows from the left. With seven heads, row 0 takes indexes 0 to 4 and row 1
    // takes 5 and 6; index 6 sits at 208 * (6 % 5) = 208.
    const double cellWidth = kListWidth / n;
    const double height = kCellHeight[page - 1];
    list->setPadding(0, kTopInset[page - 1], 0, 0);
    Ref<engine::Layout> row;
    p.cells.clear();
    for (size_t i = 0; i < p.entries.size(); ++i) {
        // The row enters the list while still empty; its cells are added to the same object
        // afterwards, and the forced layout at the end takes them in.
        if (i % n == 0) {
            row = engine::Layout::create();
            row->setContentSize({kListWidth, height});
            row->setVisible(i < kFirstHidden[page - 1]);
            list->pushBackCustomItem(row);
        }
        Ref<engine::Layout> cell = engine::Layout::create();
        cell->setName("cell_" + std::to_string(p.entries[i].id));
        cell->setContentSize({cellWidth, height});
        cell->setPosition(cellWidth * static_cast<double>(i % n), 0);
        cell->setTouchEnabled(true);
        // An entry without content still gets a cell, marks and a click handler, so cell indexes
        // keep matching entry indexes.
        if (Ref<engine::Node> content = makeEntry(page, p.entries[i])) {
            content->setName("entry");
            content->setPosition(page == 3 ? 200 : cellWidth / 2, height / 2);
            cell->addChild(content);
            if (!p.entries[i].unlocked) darken(*content);
        }
        // Titles have one wide cell per row, with the title picture centred at 200 and the unlock
        // text at 700.
        if (page == 3) {
            Ref<engine::Text> desc = labeltool::newText(langtool::getStr(
                tsv::commonRow("card_title", Value(p.entries[i].id)).get("unlockWay")));
            desc->setName("lab_title_desc");
            desc->setPosition(700, height / 2);
            if (!p.entries[i].unlocked) desc->setColor(kGreyText);
            cell->addChild(desc);
        }
        const engine::Size size = cell->getContentSize();
        cell->addChild(
            mark("img_select", "common_yq/img_selected.astc", {size.width / 2, size.height / 2}));
        Ref<engine::ImageView> used =
            mark("img_used", "common_yq/check_tick.astc", {size.width - 30, size.height - 30});
        used->setVisible(isWorn(page, p.entries[i].id));
        cell->addChild(used);
        Ref<engine::ImageView> limit =
            mark("img_limit", "common_yq/js_xx.astc", {30, size.height - 30});
        // Heads never show the time mark, whatever their entry holds.
        limit->setVisible(page != 1 && p.entries[i].expiry.has_value());
        // The mark is a child of the cell, not of the content darkened above, so it needs its own
        // call.
        if (!p.entries[i].unlocked) darken(*limit);
        cell->addChild(limit);
        // The handler keeps the index, not the entry, so the entries must not be reordered once
        // the cells exist. The page test drops a tap from a list that is no longer the current
        // page.
        widgetex::onClick2(*cell, [this, page, i](const widgetex::ClickPayload&) {
            if (page == page_) choose(i);
        });
        // Only a weak reference is kept, so users of p.cells must lock it and cope with a cell
        // that is gone.
        p.cells.push_back(WeakRef<engine::Node>(cell.get()));
        row->addChild(cell);
    }
    list->forceDoLayout();
    list->jumpToTop();
}

// The kind of picture depends on the page, and buildList accepts a null result.
Ref<engine::Node> ChooseHeadSettings::makeEntry(int page, const LookCandidate& entry) {
    if (page == 1) {
        uieasy::ItemIconParams params;
        params.hideQualitySign = true;
        return uieasy::createItem(Value(entry.id), Value(0), Value(0), params);
    }
    if (page == 2) return uieasy::createHeadFrame(Value(entry.id));
    return uieasy::createCommonTitle(Value(entry.id));
}

void ChooseHeadSettings::choose(size_t index) {
    Page& p = pages_[page_ - 1];
    // An index past the end leaves the present choice untouched, which also covers an empty page.
    if (index >= p.entries.size()) return;
    // The old mark is hidden before the new one is shown; in this order, choosing the same entry
    // again ends with its mark visible.
    if (p.chosen && *p.chosen < p.cells.size())
        if (Ref<engine::Node> old = p.cells[*p.chosen].lock())
            if (engine::Node* select = old->getChildByName("img_select")) select->setVisible(false);
    p.chosen = index;
    if (Ref<engine::Node> cell = p.cells[index].lock())
        if (engine::Node* select = cell->getChildByName("img_select")) select->setVisible(true);
    showDetail();
}

void ChooseHeadSettings::showDetail() {
    const Page& p = pages_[page_ - 1];
    // The panel serves all pages, so the last preview and attribute lines are cleared first;
    // without this, previews would pile up and old lines would stay visible.
    nodePreview_->removeAllChildren();
    for (engine::Node* line : attrLines_)
        line->setVisible(false);
    if (!p.chosen) {
        labName_->setString("");
        labLasting_->setString("");
        labUnlock_->setString("");
        imgUsed_->setVisible(false);
        btnUse_->setVisible(false);
        return;
    }
    const LookCandidate& entry = p.entries[*p.chosen];
    const Value row = tsv::commonRow(kTables[page_ - 1], Value(entry.id));
    labName_->setString(row.isTable() ? langtool::getStr(row.get(kNameFields[page_ - 1])) : "");

    Ref<engine::Node> preview;
    if (page_ == 3) {
        preview = uieasy::createCommonTitle(Value(entry.id));
    } else {
        // The preview pairs the chosen part with the other part now worn: with frame 7 worn,
        // choosing head 42 shows head 42 in frame 7, and choosing frame 9 shows the worn head in
        // frame 9.
        const int64_t head = page_ == 1 ? entry.id : look_.head;
        const int64_t frame = page_ == 1 ? look_.frame : entry.id;
        preview = uieasy::createPlayerHead(makeMap({{"itemId", head}, {"frameId", frame}}));
    }
    if (preview) {
        preview->setScale(kPreviewScale);
        nodePreview_->addChild(preview);
    }

    if (page_ == 1) {
        labLasting_->setString(langtool::getStr("head_settings_desc_yongjiu"));
        // Called even though heads pass no attributes, because it also places labUnlock_, which
        // may still stand where another page left it.
        showAttributes(Value(), false);
        labUnlock_->setString(langtool::getStr("head_settings_desc_jiesuotiaojian"));
    } else {
        // The locked state is tested before the expiry, so a locked entry shows the locked text
        // even if it carries an expiry.
        if (!entry.unlocked) {
            labLasting_->setString(langtool::getStr("head_settings_desc_weijuesuo"));
        } else if (entry.expiry) {
            const timetool::DateRecord d = timetool::getDate(static_cast<int64_t>(*entry.expiry));
            labLasting_->setString(
                langtool::formatStr("head_settings_desc_youxiaoqi", d.month, d.day, d.hour, d.min));
        } else {
            labLasting_->setString(langtool::getStr("head_settings_desc_yongjiu"));
        }
        // The last argument selects percentages, which only titles use.
        showAttributes(row.get(page_ == 2 ? "frameAttrs" : "titleAttrs"), page_ == 3);
        labUnlock_->setString(unlockText(page_, row));
    }
    const bool worn = isWorn(page_, entry.id);
    imgUsed_->setVisible(worn);
    // Exactly one of the worn mark and the use button is visible. The button also appears on
    // locked entries, where use answers with a tip.
    btnUse_->setVisible(!worn);
}

void ChooseHeadSettings::showAttributes(const Value& attrs, bool title) {
    const std::vector<std::pair<int64_t, double>> pairs = myinfo::attrPairs(attrs);
    auto setLine = [](engine::Node& line, const std::string& name, const std::string& value) {
        auto* labName = dynamic_cast<engine::Text*>(line.getChildByName("lab_attr_name"));
        auto* labValue = dynamic_cast<engine::Text*>(line.getChildByName("lab_attr_value"));
        // A line lacking either label stays hidden, as showDetail left it.
        if (!labName || !labValue) return;
        labName->setString(name);
        labValue->setString(value);
        // Placed after the name is set, since the offset uses the name's new width: a name at 20
        // that is 80 wide puts the value at 20 + 80 + 12 = 112.
        labValue->setPositionX(labName->getPositionX() + labName->getContentSize().width +
                               kValueGap);
        line.setVisible(true);
    };
    // With no attributes the first line carries a notice instead, with an empty value.
    if (pairs.empty()) {
        setLine(*attrLines_[0], langtool::getStr("head_settings_desc_wushuxing"), "");
    }
    // Stops at kAttrLines, so pairs from the fifth on are not displayed.
    for (size_t k = 0; k < pairs.size() && k < static_cast<size_t>(kAttrLines); ++k) {
        const auto attr = game::ATTR_NUM.find(pairs[k].first);
        const double v = pairs[k].second;
        // Title values are fractions and are multiplied for display, 0.5 becoming 50 with a
        // percent sign; frame values are printed as they are. An attribute id that ATTR_NUM does
        // not know gets an empty name.
        setLine(*attrLines_[k], attr ? langtool::getStr(*attr) : std::string(),
                title ? formatText("+ %s%%", numberText(v * 100)) : "+" + numberText(v));
    }
    // Set from the saved height rather than the current one, so repeated calls do not add up. With
    // a saved height of 200, three pairs give 200 and two give 250.
    labUnlock_->setPositionY(pairs.size() > 2 ? unlockY_ : unlockY_ + kUnlockShift);
}

std::string ChooseHeadSettings::unlockText(int page, const Value& row) const {
    const bool frame = page == 2;
    const Value condition = row.get("condition");
    // The condition's type depends on enableWay: a number for ways 1 and 2, item ids for way 3.
    // Anything that is not a number counts as 0 here, though the title's way 1 falls back to 1 for
    // its key.
    const double number = condition.isNumber() ? condition.asNumber() : 0;
    switch (row.getInt("enableWay", 0)) {
        case 1:
            if (frame) return langtool::getStr("head_settings_desc_framelocktip1");
            return langtool::formatStr(
                "head_settings_desc_titlelocktip1",
                langtool::getStr("guanpin_name" + numberText(condition.isNumber() ? number : 1)));
        case 2:
            return langtool::formatStr(
                frame ? "head_settings_desc_framelocktip2" : "head_settings_desc_titlelocktip2",
                number);
        case 3:
            return langtool::formatStr(
                frame ? "head_settings_desc_framelocktip3" : "head_settings_desc_titlelocktip3",
                itemNames(condition));
        // An unlisted or missing enableWay gives an empty text.
        default:
            return {};
    }
}

void ChooseHeadSettings::use() {
    Page& p = pages_[page_ - 1];
    if (!p.chosen) return;
    const LookCandidate entry = p.entries[*p.chosen];
    if (isWorn(page_, entry.id)) {
        uieasy::showTip(langtool::getStr("head_settings_desc_alreadyused"));
        return;
    }
    if (!entry.unlocked) {
        uieasy::showTip(langtool::getStr("head_settings_desc_nojiesuotip"));
        return;
    }
    // Compared with the time of the tap, because the entry's unlocked flag dates from when the
    // entries were last read and the term may have ended since. An expiry equal to the current
    // time already counts as over.
    if (page_ != 1 && entry.expiry && *entry.expiry <= timetool::getTime()) {
        uieasy::showTip(langtool::getStr("yiguoqi"));
        return;
    }
    // Page and index are fixed before sending, since the player may change either before the reply
    // comes.
    const int page = page_;
    const size_t index = *p.chosen;
    // Held weakly, so a reply that outlives the screen marks nothing.
    auto weak = weakSelf();
    // The cast needs LookKind to number heads, frames and titles 1 to 3 like the pages.
    myinfo::sendLookChange(static_cast<LookKind>(page), entry.id, look_, *this,
                           [weak, page, index] {
                               if (Ref<ViewBase> self = weak.lock())
                                   static_cast<ChooseHeadSettings&>(*self).markCell(page, index);
                           });
}

void ChooseHeadSettings::markCell(int page, size_t index) {
    Page& p = pages_[page - 1];
    const int64_t id = p.entries[index].id;
    // Kept because look_ is overwritten next and the loop at the end still needs the id worn
    // before, to clear its tick.
    const myinfo::LookState before = look_;
    look_ = myinfo::readLook();
    // The accepted change is worn now, whether or not the reply carried it.
    if (page == 1) look_.head = id;
    if (page == 2) look_.frame = id;
    if (page == 3) look_.title = id;
    // The page's sets again from the model, in the list's order.
    const std::vector<LookCandidate> fresh = candidates(page);
    // Matched by id, and only the two state fields are copied, so order and length stay fixed and
    // the cell indexes remain valid. An entry absent from the fresh set keeps its old state.
    for (LookCandidate& e : p.entries)
        for (const LookCandidate& f : fresh)
            if (f.id == e.id) {
                e.unlocked = f.unlocked;
                e.expiry = f.expiry;
            }
    for (size_t k = 0; k < p.entries.size() && k < p.cells.size(); ++k) {
        Ref<engine::Node> cell = p.cells[k].lock();
        if (!cell) continue;
        const int64_t entryId = p.entries[k].id;
        const bool wasWorn = page == 1   ? entryId == before.head
                             : page == 2 ? entryId == before.frame
                                         : entryId == before.title;
        // Only two ticks can change: going from 3 to 8 hides the one on 3 and shows the one on 8.
        if (engine::Node* used = cell->getChildByName("img_used"))
            if (wasWorn || entryId == id) used->setVisible(entryId == id);
    }
    // If the player has switched pages meanwhile, the panel belongs to that page and is left
    // alone.
    if (page == page_) showDetail();
}
