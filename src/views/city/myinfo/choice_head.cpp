/*
 * Builds one scrolling picker that serves heads, frames and titles, with kind_ choosing the
 * entries, the row shape and the cell contents. buildList reads the player's current look, fills
 * the list and collects the countdown labels of timed entries. A one-second tick rewrites those
 * labels and rebuilds the list when an entry runs out. Tapping an owned entry requests the change
 * and closes the picker on success, while tapping another one shows how to unlock it.
 */
#include "views/city/myinfo/choice_head.h"

#include <algorithm>
#include <string>

#include "config/tsv.h"
#include "engine/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "mvc/view_registry.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/item_easy.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "views/city/myinfo/look_rules.h"

namespace {

const mvc::ViewRegistration<ChoiceHeadIcons> kHeads{"city.myinfo.choose_head"};
const mvc::ViewRegistration<ChoiceHeadFrames> kFrames{"city.myinfo.choose_frame"};
const mvc::ViewRegistration<ChoiceTitlePanel> kTitles{"city.myinfo.choose_title"};

using myinfo::LookKind;

constexpr double kRowWidth = 1000;
constexpr double kHeadingHeight = 60;
constexpr double kFrameScale = 0.9;
constexpr double kCountdownFont = 24;
constexpr double kTitleNameFont = 26;

// Divides the row width into cells: four give 250 each, three give about 333.
int perRow(LookKind kind) {
    return kind == LookKind::Title ? 3 : 4;
}
double rowHeight(LookKind kind) {
    return kind == LookKind::Head ? 150 : kind == LookKind::Frame ? 220 : 170;
}

}  // namespace

void ChoiceHead::bindNodes() {
    panelBox_ = bind("panel_box");
    list_ = bind<engine::ListView>("panel_box.list_items");
}

void ChoiceHead::onBeforeInit() {
    useParentAsBg_ = 1;
}

void ChoiceHead::onCreate(Args) {
    addSwallowTouchLayer();
    showDarkBackGroundLayer_(true, 0);
    uieasy::playCommonPopupAni(panelBox_);
    // Must be cleared before buildList, which starts a timer only while this is false.
    ticking_ = false;
    buildList();
}

// Rebuilds everything from a fresh reading of the look, both on opening and when tick finds an
// expired entry. The countdowns are cleared together with the rows that held their labels.
void ChoiceHead::buildList() {
    look_ = myinfo::readLook();
    list_->removeAllItems();
    owned_.clear();
    notOwned_.clear();
    countdowns_.clear();
    // One reading of the time serves the whole build, so owned and not owned entries are judged at
    // the same moment.
    const double now = timetool::getTime();
    // Heads have no headings, no unowned part and no expiries, so this branch ends before the
    // timer code.
    if (kind_ == LookKind::Head) {
        owned_ = myinfo::pickerHeads(look_.heroIds, look_.skins);
        addRows(owned_, true, {});
        list_->forceDoLayout();
        list_->jumpToTop();
        return;
    }
    const myinfo::PickerSets sets =
        kind_ == LookKind::Frame
            ? myinfo::pickerFrames(look_.vip, look_.frames, now)
            : myinfo::pickerTitles(look_.official, look_.vip, look_.titles, now);
    // Runs parallel to owned_: the same index means the same entry, and an empty value means no
    // expiry.
    std::vector<std::optional<double>> expiries;
    for (const myinfo::LookEntry& e : sets.owned) {
        owned_.push_back(e.id);
        expiries.push_back(e.expiry);
    }
    notOwned_ = sets.notOwned;
    addHeading(kind_ == LookKind::Frame ? "item_have_kuang" : "panel_own");
    addRows(owned_, true, expiries);
    if (!notOwned_.empty()) {
        addHeading(kind_ == LookKind::Frame ? "item_no_kuang" : "panel_not_own");
        addRows(notOwned_, false, {});
    }
    list_->forceDoLayout();
    list_->jumpToTop();
    // The flag is raised before the first tick, because that tick may itself call buildList, which
    // would otherwise schedule a second timer. The direct call fills the labels at once instead of
    // leaving them for a second.
    if (!countdowns_.empty() && !ticking_) {
        ticking_ = true;
        tick();
        viewSchedule([this] { return tick(); }, 1);
    }
}

void ChoiceHead::addHeading(std::string_view key) {
    Ref<engine::Layout> row = engine::Layout::create();
    row->setContentSize({kRowWidth, kHeadingHeight});
    Ref<engine::Label> label = labeltool::newLabel(langtool::getStr(key));
    label->setName("lab_heading");
    label->setPosition(kRowWidth / 2, kHeadingHeight / 2);
    row->addChild(label);
    list_->pushBackCustomItem(row);
}

// Lays the ids out left to right, opening a new row at each multiple of n. Six frames make two
// rows: indices 0 to 3 fill the first, and 4 and 5 stand at x 0 and 250 in the second. The
// expiries may be shorter than the ids or empty, and entries beyond their end count as untimed.
void ChoiceHead::addRows(const std::vector<int64_t>& ids, bool owned,
                         const std::vector<std::optional<double>>& expiries) {
    const int n = perRow(kind_);
    const double height = rowHeight(kind_);
    const double cellWidth = kRowWidth / n;
    Ref<engine::Layout> row;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i % n == 0) {
            row = engine::Layout::create();
            row->setContentSize({kRowWidth, height});
            list_->pushBackCustomItem(row);
        }
        const bool timed = i < expiries.size() && expiries[i].has_value();
        Ref<engine::Layout> cell = engine::Layout::create();
        cell->setName("cell_" + std::to_string(ids[i]));
        cell->setContentSize({cellWidth, height});
        cell->setPosition(cellWidth * static_cast<double>(i % n), 0);
        cell->setTouchEnabled(true);
        // An entry without content still gets its cell, so it keeps its place and stays tappable.
        if (Ref<engine::Node> content = makeCell(ids[i], timed)) {
            content->setPosition(cellWidth / 2, height / 2);
            cell->addChild(content);
            if (timed)
                if (engine::Node* label = content->getChildByName("lab_count_down"))
                    countdowns_.push_back({WeakRef<engine::Node>(label), *expiries[i]});
        }
        // The id and the flag are captured by value because the handler outlives the loop.
        widgetex::onClick2(*cell, [this, id = ids[i], owned](const widgetex::ClickPayload&) {
            tapEntry(id, owned);
        });
        row->addChild(cell);
    }
}

// Returns content that addRows places at the middle of the cell. A timed entry is followed by tick
// only if its content has a direct child named "lab_count_down".
Ref<engine::Node> ChoiceHead::makeCell(int64_t id, bool timed) {
    if (kind_ == LookKind::Head) {
        uieasy::ItemIconParams params;
        params.hideQualitySign = true;
        return uieasy::createItem(Value(id), Value(0), Value(0), params);
    }
    if (kind_ == LookKind::Frame) {
        Ref<engine::Node> cell = uieasy::createKuangItem(
            Value(id), timed ? uieasy::Countdown::Yes : uieasy::Countdown::No);
        if (cell) {
            cell->setAnchorPoint({0.5, 0.5});
            cell->setScale(kFrameScale);
        }
        return cell;
    }
    Ref<engine::Node> cell = engine::Node::create();
    // A title without a row gives the placeholder picture, and its name line the id.
    if (Ref<engine::Node> title = uieasy::createCommonTitle(Value(id))) {
        title->setPosition(0, 20);
        cell->addChild(title);
    }
    const Value row = tsv::commonRow("card_title", Value(id));
    Ref<engine::Label> name = labeltool::newLabel(
        row.isTable() ? langtool::getStr(row.get("titleName")) : std::to_string(id),
        kTitleNameFont);
    name->setPosition(0, -40);
    cell->addChild(name);
    if (timed) {
        // Starts empty; tick writes the remaining time.
        Ref<engine::Label> countdown = labeltool::newLabel("", kCountdownFont);
        countdown->setName("lab_count_down");
        countdown->setPosition(0, -70);
        cell->addChild(countdown);
    }
    return cell;
}

// Heads are added as owned only, so the unlock tip has just the frame and title tables to choose
// from. Tapping the frame or title already worn sends nothing.
void ChoiceHead::tapEntry(int64_t id, bool owned) {
    if (!owned) {
        const std::string_view table = kind_ == LookKind::Frame ? "card_avatar_box" : "card_title";
        uieasy::showTip(langtool::getStr(tsv::commonRow(table, Value(id)).get("unlockWay")));
        return;
    }
    if (kind_ == LookKind::Frame && id == look_.frame) return;
    if (kind_ == LookKind::Title && id == look_.title) return;
    // The picker may be gone when the change succeeds, so the callback holds it weakly.
    auto weak = weakSelf();
    myinfo::sendLookChange(kind_, id, look_, *this, [weak] {
        if (Ref<ViewBase> self = weak.lock()) self->onClose();
    });
}

// Updates the countdown labels and returns whether ticking should go on. An entry expires only
// below zero: with expiry 1000 it still shows 0 at time 1000 and triggers the rebuild at 1001.
bool ChoiceHead::tick() {
    if (countdowns_.empty()) {
        ticking_ = false;
        return false;
    }
    const double now = timetool::getTime();
    for (const Countdown& c : countdowns_) {
        const double remaining = c.expiry - now;
        if (remaining < 0) {
            // buildList clears the container being looped over, so the loop must not continue and
            // c must not be used afterwards. ticking_ is still true here, so the rebuild starts no
            // second timer and the running one serves the new labels.
            buildList();
            message::postMessage(kind_ == LookKind::Title ? "my_title_change"
                                                          : "my_head_icon_change");
            if (countdowns_.empty()) ticking_ = false;
            return ticking_;
        }
        if (Ref<engine::Node> label = c.label.lock())
            if (auto* text = dynamic_cast<engine::Label*>(label.get()))
                text->setString(myinfo::countdownText(remaining));
    }
    return true;
}

// Gives the shown texts in list order, leaving out labels that no longer exist.
std::vector<std::string> ChoiceHead::countdownTexts() const {
    std::vector<std::string> texts;
    for (const Countdown& c : countdowns_)
        if (Ref<engine::Node> label = c.label.lock())
            if (auto* text = dynamic_cast<engine::Label*>(label.get()))
                texts.push_back(text->getString());
    return texts;
}
