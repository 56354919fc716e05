/*
 * Builds a checkbox for each usable configuration key and keeps the boxes, the flags in the table
 * and the two counts behind the select-all box in step. onCreate clones the options,
 * qualifications before combos, then runs a counting pass through resetBtnState. Later taps go
 * through pressOptHander, which moves the selected count by one, so they rely on that pass having
 * set the totals.
 */
#include "views/city/card/card_filter_panel.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/game_ui.h"
#include "base/number.h"
#include "engine/resource_manifest.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/scroll_view.h"
#include "mvc/view_registry.h"
#include "uieasy/arrange_easy.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"

namespace {

const mvc::ViewRegistration<CardFilterPanel> kRegistration{"city.card.card_filter"};

constexpr std::string_view kFilterMessage = "card_reset_view_from_card_filter";
constexpr engine::Color3B kGrey{100, 100, 100};
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Vec2 kComboGap{25, 10};

bool sameState(const engine::CheckBox& box, bool state) {
    return box.isSelected() == state;
}

}  // namespace

void CardFilterPanel::bindNodes() {
    liQualification_ = bind<engine::ListView>("li_qualification");
    scAttributes_ = bind<engine::ScrollView>("sc_attributes");
    chkAll_ = bind<engine::CheckBox>("chk_selected");
    btnOk_ = bind<engine::Widget>("btn_ok");
    template_ = bind<engine::Widget>("panel_choice");
}

void CardFilterPanel::onCreate(Args args) {
    config_ = !args.empty() && args[0].isTable() ? args[0] : Value(makeTable());
    // A missing group becomes an empty table, so addGroup can iterate it and pressOptHander can
    // write into it without testing first.
    for (const char* group : {"ZZ", "Combo", "ComboZZ"})
        if (!config_.get(group).isTable()) config_.set(group, makeTable());
    addSwallowTouchLayer(SwallowTap([this] { apply(); }));
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    doEnterAni();
    template_->setVisible(false);
    widgetex::onClick(*btnOk_, [this](const widgetex::ClickPayload&) { apply(); });
    chkAll_->addEventListener([this](engine::CheckBox& box, engine::CheckBoxEventType) {
        resetBtnState(box.isSelected());
    });
    for (Option& o : options_)
        o.node->removeFromParent();
    options_.clear();
    liQualification_->removeAllItems();
    scAttributes_->getInnerContainer()->removeAllChildren();
    liQualification_->setScrollBarEnabled(false);
    scAttributes_->setScrollBarEnabled(false);
    addGroup("ZZ", "text_yq/saixuan_{}.astc");
    addGroup("Combo", "text_yq/combo/{}.astc");
    // The combo nodes are collected after both groups exist, in sorted order. Seven of them would
    // make a row of five and a row of two.
    uieasy::Nodes combos;
    for (const Option& o : options_)
        if (o.group == "Combo") combos.push_back(o.node.get());
    uieasy::ScrollArrangeParams p;
    p.node = scAttributes_;
    p.items = combos;
    p.oneLine = kComboPerRow;
    p.gap = kComboGap;
    p.changeSize = true;
    p.maxSize = scAttributes_->getContentSize();
    uieasy::arrangeItemsForScrollView(p);
    resetBtnState();
}

// Collects the group in a local list first, because it must be sorted by number before its nodes
// are attached and its options appended to options_.
void CardFilterPanel::addGroup(const std::string& group, std::string_view pictureFormat) {
    std::vector<Option> added;
    config_.get(group).asTable().forEach([&](const Value& key, const Value& flag) {
        const std::optional<double> number = numberOrNumericText(key);
        if (!number) return;
        // Key 3 of "ZZ" gives "text_yq/saixuan_3.astc"; a numeric text key gives the same path as
        // the number.
        const std::string picture =
            fmt::format(fmt::runtime(pictureFormat), static_cast<int64_t>(*number));
        if (!engine::ResourceManifest::instance().hasPicture(picture)) return;
        Option o;
        o.node = refCast<engine::Widget>(template_->clone());
        o.node->setVisible(true);
        o.box = dynamic_cast<engine::CheckBox*>(nodetool::get(*o.node, "chk_opt"));
        o.image = dynamic_cast<engine::ImageView*>(nodetool::get(*o.node, "img_opt"));
        if (!o.box || !o.image) return;
        o.image->loadTexture(picture);
        o.box->setSelected(flag.truthy());
        o.group = group;
        // The key keeps its original type, so a later write lands on the same table entry; the
        // parsed number serves the sorting.
        o.value = key;
        o.number = *number;
        if (group == "Combo") o.qualifications = config_.get("ComboZZ").get(key);
        added.push_back(std::move(o));
    });
    std::sort(added.begin(), added.end(),
              [](const Option& a, const Option& b) { return a.number < b.number; });
    for (Option& o : added) {
        if (group == "ZZ") {
            liQualification_->pushBackCustomItem(o.node);
        } else {
            scAttributes_->addChild(o.node);
        }
        options_.push_back(std::move(o));
    }
    // The listeners find their option by node, since the list grows while they are made.
    for (Option& o : options_) {
        engine::Widget* node = o.node.get();
        o.box->addEventListener([this, node](engine::CheckBox&, engine::CheckBoxEventType) {
            for (Option& each : options_)
                if (each.node.get() == node) pressOptHander(each, Record::Tap);
        });
    }
}

// Recounts from zero. Each option passes through pressOptHander, so select-all is judged on
// partial counts until the last option settles it.
void CardFilterPanel::resetBtnState(std::optional<bool> state) {
    total_ = 0;
    selected_ = 0;
    for (Option& o : options_) {
        if (state && !sameState(*o.box, *state)) o.box->setSelected(*state);
        pressOptHander(o, Record::Counting);
    }
    // With no options the loop never runs, and 0 selected of 0 would otherwise count as all, so
    // the box is cleared here.
    if (options_.empty() && !sameState(*chkAll_, false)) chkAll_->setSelected(false);
}

// Expects the box to hold its new state already. With 2 of 3 selected, ticking the third gives 3
// of 3 and ticks select-all; unticking one returns to 2 and clears it.
void CardFilterPanel::pressOptHander(Option& option, Record record) {
    const bool on = option.box->isSelected();
    if (record == Record::Counting) {
        ++total_;
        if (on) ++selected_;
    } else {
        selected_ += on ? 1 : -1;
    }
    config_.get(option.group).set(option.value, on);
    if (option.group == "ZZ") setGrayForCombo();
    const bool all = selected_ == total_;
    if (!sameState(*chkAll_, all)) chkAll_->setSelected(all);
}

// Reads the qualification boxes, not the table. In a counting pass the qualifications come first
// in options_, so the call for the last of them already sees their final states. A combo listing
// only qualification 3 turns grey when 3 is unticked, even if 2 stays ticked.
void CardFilterPanel::setGrayForCombo() {
    const auto zz = std::count_if(options_.begin(), options_.end(),
                                  [](const Option& o) { return o.group == "ZZ"; });
    const auto combo = static_cast<long>(options_.size()) - zz;
    if (zz <= 1 || combo <= 1) return;
    for (Option& o : options_) {
        if (o.group != "Combo") continue;
        const bool any = std::any_of(options_.begin(), options_.end(), [&](const Option& q) {
            return q.group == "ZZ" && q.box->isSelected() && o.qualifications.get(q.value).truthy();
        });
        o.box->setColor(any ? kWhite : kGrey);
        o.image->setColor(any ? kWhite : kGrey);
        o.box->setEnabled(any);
        o.node->setEnabled(any);
        o.enabled = any;
    }
}

// The OK button and the tap outside both end here. pressOptHander has already written the ticks
// into the table, so nothing needs collecting before the post.
void CardFilterPanel::apply() {
    postMsg(kFilterMessage, config_);
    onClose();
}
