/*
 * Shows one or more reward sets as groups of icon rows, with an optional separator above each
 * group and an optional timed entrance. onCreate reads the parameters into options_ and the sets
 * into groups_, and the later steps work from these two. applyBig and showTitle prepare the frame;
 * then layoutGroups, at once or at the end of a delay sequence, starts the coroutine buildGroups
 * that adds separators, icons and hero figures. bindNodes must come first, as it also records the
 * layout's measures that applyBig starts from.
 */
#include "views/common/awards_display2.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/item_easy.h"
#include "utils/foo/func.h"
#include "utils/langtool.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/spinetool.h"
#include "utils_ui/ui/spritetool.h"
#include "views/common/package_picture.h"

namespace {

const mvc::ViewRegistration<AwardsView2> kRegistration{"common.awards_display2"};

constexpr std::string_view kTag = "[awards]";
constexpr ui::Color kBackdrop{0, 0, 0, 150};
// Only the height is used; applyBig keeps the layout's width.
constexpr engine::Size kBigBg{0, 450};
constexpr engine::Size kBigList{800, 360};
constexpr double kBigTitleRaise = 75;
constexpr double kBigBottomDrop = 100;
constexpr double kTitleLineGap = 50;
constexpr double kTagLineGap = 50;
constexpr double kListPadding = 10;
constexpr double kRowsMargin = 2;
// Rows of more than five icons divide this width among their columns; see columnStep.
constexpr double kRowWidth = 800;
constexpr double kShortStep = 160;
constexpr double kTitleStartScale = 5;
constexpr double kTitleWait = 0.2;
constexpr double kEffectDrop = 10;
constexpr double kGroupsDelay = 0.3;
constexpr double kHintDelay = 0.1;
constexpr double kFadeSeconds = 0.5;
constexpr double kFigureScale = 0.8;
constexpr double kFigureDrop = 30;
constexpr double kFigureNameSize = 18;
constexpr double kFigureNameDrop = 17;
constexpr int kMarkerZ = 100;

// Strict on purpose of the option defaults: a number 1 or a text "true" counts as false.
bool isTrue(const Value& v) {
    return v.isBool() && v.asBool();
}

// Gives an empty table for a missing or wrongly typed one, so the lookups that follow find nothing
// and the defaults stand.
Value recordOr(const Value& v) {
    return v.isTable() ? v : makeTable();
}

// The models are hidden in onCreate, so a copy has to be made visible. Cascading lets the list's
// fade reach what is put into the copy.
Ref<engine::Widget> copyOf(const engine::Widget& model) {
    Ref<engine::Widget> copy = refCast<engine::Widget>(model.clone());
    copy->setVisible(true);
    copy->setCascadeOpacity(engine::Cascade::On);
    return copy;
}

}  // namespace

// Starts from the defaults in Options and overwrites a field only when its value passes the check,
// so one bad field does not spoil the others.
AwardsView2::Options AwardsView2::readOptions(const Value& params) {
    Options o;
    const Value p = recordOr(params);
    o.big = isTrue(p.get("big"));
    o.ani = isTrue(p.get("ani"));
    if (p.get("func").isFunction()) o.func = p.get("func");

    const Value title = recordOr(p.get("title"));
    const Value style = title.get("style");
    // A style of 4 or 2.5 fails here and leaves style 1. showTitle relies on the range 1 to 3 when
    // it picks the node and the branch.
    if (style.isIntegral() && style.asInt() >= 1 && style.asInt() <= 3)
        o.titleStyle = static_cast<int>(style.asInt());
    if (title.get("text").isString()) o.titleText = title.get("text");
    if (title.get("img").isString()) o.titleImg = title.get("img");

    const Value center = recordOr(p.get("center"));
    const Value lineNum = center.get("lineNum");
    // Fractions are cut: 7.9 gives 7, while 0.5 is below 1 and leaves 5. The upper bound keeps the
    // cast within int, and the lower one keeps buildGroups and columnStep from dividing by zero.
    if (lineNum.isNumber() && lineNum.asNumber() >= 1 && lineNum.asNumber() < 1e6)
        o.lineNum = static_cast<int>(std::floor(lineNum.asNumber()));
    // On unless it is explicitly false; nil or another kind of value leaves it on.
    o.showBottomCount =
        !(center.get("showBottomCount").isBool() && !center.get("showBottomCount").asBool());
    o.separatorLine = isTrue(center.get("separatorLine"));
    if (center.get("separatorLineText").isString())
        o.separatorLineText = center.get("separatorLineText");
    o.showCardSpine = isTrue(center.get("showCardSpine"));

    const Value tag = recordOr(center.get("specailTag"));
    if (tag.get("data").isTable()) o.tagData = tag.get("data");
    if (!tag.get("res").isNil()) o.tagRes = tag.get("res");
    const Value offPos = tag.get("offPos");
    // Both fractions must be numbers, otherwise the default pair stays whole.
    if (offPos.get(1).isNumber() && offPos.get(2).isNumber())
        o.tagOffPos = {offPos.get(1).asNumber(), offPos.get(2).asNumber()};
    if (tag.get("scale").isNumber()) o.tagScale = tag.get("scale").asNumber();
    return o;
}

// Up to five columns keep a step of 160, and 5 * 160 fills the 800 exactly. Beyond that the step
// shrinks: 6 columns give floor(133.3) = 133, and 8 give 100.
double AwardsView2::columnStep(int lineNum) {
    return lineNum > 5 ? std::floor(kRowWidth / lineNum) : kShortStep;
}

void AwardsView2::bindNodes() {
    imgBg_ = bind<engine::ImageView>("img_bg");
    nodeTitle_ = bind("node_title");
    titleStyles_[0] = bind("node_title.style1");
    titleStyles_[1] = bind("node_title.style2");
    titleStyles_[2] = bind("node_title.style3");
    labTitle1_ = bind<engine::Text>("node_title.style1.lab_title");
    labTitle2_ = bind<engine::Text>("node_title.style2.lab_title");
    title2Line1_ = bind("node_title.style2.img_line1");
    title2Line2_ = bind("node_title.style2.img_line2");
    imgTitle3_ = bind<engine::ImageView>("node_title.style3.img_title");
    nodeCenter_ = bind("node_center");
    list_ = bind<engine::ListView>("node_center.list");
    nodeDown_ = bind("node_dowm");
    hint_ = bind("node_dowm.style1");
    bind("node_dowm.style1.sm_empty_close_tip");
    nodeTag_ = bind<engine::Widget>("node_tag");
    bind("node_tag.lab_tag");
    bind("node_tag.img_line1");
    bind("node_tag.img_line2");
    nodeItem_ = bind<engine::Widget>("node_item");
    // Taken while the nodes still have the layout's own values, before applyBig changes them. If
    // one of the four is absent, the measures stay at their defaults.
    if (imgBg_ && list_ && nodeTitle_ && nodeDown_)
        layoutGeometry_ = {imgBg_->getContentSize(), list_->getContentSize(),
                           nodeTitle_->getPositionY(), nodeDown_->getPositionY()};
}

void AwardsView2::onCreate(Args args) {
    const Value itemData = args.size() > 0 ? args[0] : Value();
    options_ = readOptions(args.size() > 1 ? args[1] : Value());
    groups_.clear();
    // Anything but a table leaves groups_ empty, and the dialog opens without icons.
    if (itemData.isTable()) {
        checkTable2Data(itemData).data.asTable().forEach([&](const Value&, const Value& group) {
            // A group that is no reward set is left out; the others keep their order.
            if (group.isTable()) groups_.push_back(awards::entries(group));
        });
    }
    closed_ = false;

    tapReady_ = false;
    addSwallowTouchLayer(SwallowTap([this] {
                             if (tapReady_) close();
                         }),
                         kBackdrop, UseColour::Yes);
    engine::performWithDelay(
        *this, [this] { tapReady_ = true; }, kTapGuardSeconds);

    nodeTag_->setVisible(false);
    nodeItem_->setVisible(false);
    applyBig();
    // Has to precede the entrance below: for style 3 it stops the picture's actions and resets it
    // to scale 1 and full opacity, which would undo the start values and cancel the entrance.
    showTitle();
    hint_->setVisible(true);
    hint_->setCascadeOpacity(engine::Cascade::On);
    hint_->stopAllActions();
    hint_->setOpacity(options_.ani ? 0 : 255);
    list_->removeAllItems();

    if (!options_.ani) {
        layoutGroups();
    } else {
        // Only the picture title has an entrance, so the other styles start the effect without
        // waiting.
        const double wait = options_.titleStyle == 3 ? kTitleWait : 0;
        if (options_.titleStyle == 3) {
            imgTitle3_->setScale(kTitleStartScale);
            imgTitle3_->setOpacity(0);
            awards::runTitleEntrance(*imgTitle3_);
        }
        using namespace engine::actions;
        // Runs by time and not by the effect's event, hence the empty callback. With style 3 the
        // effect starts at 0.2 s, the groups at 0.5 s and the hint at 0.6 s; with styles 1 and 2
        // each comes 0.2 s sooner. The title entrance lasts 0.47 s, so the effect begins while it
        // is still running.
        runAction(
            sequence({delay(wait), call([this] {
                          const engine::Size size = nodeCenter_->getContentSize();
                          awards::addItemGetEffect(
                              *nodeCenter_, {size.width / 2, size.height / 2 - kEffectDrop}, {});
                      }),
                      delay(kGroupsDelay), call([this] { layoutGroups(); }), delay(kHintDelay),
                      call([this] { hint_->runAction(fadeIn(kFadeSeconds)); })}));
    }
    doEnterAni();
}

// Computes each value from the recorded layout and not from the current one, so a repeated call
// does not add the shifts up, and turning big off restores the layout.
void AwardsView2::applyBig() {
    const Geometry& g = layoutGeometry_;
    const bool big = options_.big;
    imgBg_->setContentSize({g.bg.width, big ? kBigBg.height : g.bg.height});
    list_->setContentSize(big ? kBigList : g.list);
    nodeTitle_->setPositionY(g.titleY + (big ? kBigTitleRaise : 0));
    nodeDown_->setPositionY(g.bottomY - (big ? kBigBottomDrop : 0));
}

// Exactly one style node ends up visible, as styles count from 1 and the array from 0.
void AwardsView2::showTitle() {
    for (int i = 0; i < 3; ++i)
        titleStyles_[i]->setVisible(i + 1 == options_.titleStyle);
    const std::string text = langtool::getStr(options_.titleText);
    switch (options_.titleStyle) {
        case 1:
            labTitle1_->setString(text);
            break;
        case 2:
            labTitle2_->setString(text);
            // Comes after the text is set, because the placing of the two lines depends on the
            // label's width.
            uieasy::setNodesInOneLineCenter(*labTitle2_, *title2Line1_, *title2Line2_,
                                            kTitleLineGap);
            break;
        default:
            // Without a picture the one from the layout stays.
            if (!options_.titleImg.isNil())
                spritetool::loadTextureEx(imgTitle3_,
                                          views::packagePicture(options_.titleImg, kTag));
            imgTitle3_->stopAllActions();
            imgTitle3_->setScale(1);
            imgTitle3_->setOpacity(255);
            imgTitle3_->setVisible(true);
            break;
    }
}

// Hides the list before the task starts, so the first rows fade in with it instead of flashing up.
void AwardsView2::layoutGroups() {
    list_->setPadding(0, kListPadding, 0, kListPadding);
    list_->setItemsMargin(kRowsMargin);
    list_->setBounceEnabled(true);
    list_->setScrollBarEnabled(false);
    list_->setCascadeOpacity(engine::Cascade::On);
    list_->setOpacity(0);
    list_->runAction(engine::actions::fadeIn(kFadeSeconds));
    // Counts entries only, matching buildGroups, which yields once per entry and not for
    // separators.
    int total = 0;
    for (const auto& group : groups_)
        total += static_cast<int>(group.size());
    asyncFor([this]() -> engine::Task { return buildGroups(); }, {}, total);
}

// Holds references into groups_ across its yields, so groups_ must not be changed while the task
// runs.
engine::Task AwardsView2::buildGroups() {
    const int lineNum = options_.lineNum;
    const double step = columnStep(lineNum);
    const double width = nodeItem_->getContentSize().width;
    int number = 0;
    for (const std::vector<awards::Entry>& group : groups_) {
        // Numbers the groups that were kept: if the second of three was no table, the third is
        // shown as 2. A kept group without entries still takes a number and a separator, but gets
        // no row.
        ++number;
        if (options_.separatorLine) {
            Ref<engine::Widget> tag = copyOf(*nodeTag_);
            engine::Node* lab = nodetool::get(*tag, "lab_tag");
            engine::Node* line1 = nodetool::get(*tag, "img_line1");
            engine::Node* line2 = nodetool::get(*tag, "img_line2");
            if (lab) labeltool::setString(*lab, separatorText(number));
            if (lab && line1 && line2)
                uieasy::setNodesInOneLineCenter(*lab, *line1, *line2, kTagLineGap);
            list_->pushBackCustomItem(tag);
        }
        // Each group is centred by its own fullest row. With five per row, 7 entries start at
        // width / 2 - 320 and the remaining two align left below; a group of 3 starts at width / 2
        // - 160.
        const int m = std::min(lineNum, static_cast<int>(group.size()));
        const double firstX = awards::firstColumnX(width, m, step);
        Ref<engine::Widget> row;
        for (size_t i = 0; i < group.size(); ++i) {
            const int column = static_cast<int>(i % static_cast<size_t>(lineNum));
            // Every lineNum-th entry from the first starts a row (a row of one too).
            if (column == 0) {
                row = copyOf(*nodeItem_);
                list_->pushBackCustomItem(row);
            }
            const awards::Entry& entry = group[i];
            const Value itemRow = tsv::commonRow("item", entry.itemId);
            const double rowHeight = row->getContentSize().height;
            Ref<engine::Node> shown;
            // The figure places itself vertically, so y is set only for the icon. A null result
            // falls through to the icon, which keeps a hero without a figure visible.
            if (options_.showCardSpine && itemRow.getInt("itemType") == game::ITEM_TYPE["Card"])
                shown = makeHeroFigure(entry, itemRow, rowHeight);
            if (!shown) {
                shown = makeIcon(entry);
                if (shown) shown->setPositionY(rowHeight / 2);
            }
            if (shown) {
                shown->setPositionX(firstX + column * step);
                row->addChild(shown);
            }
            // Yields for an entry that showed nothing as well, so the number of steps stays equal
            // to the total.
            co_await asyncYeild();
        }
    }
}

// A nil key gives an empty format, and the empty test comes first, so asString is not reached for
// nil.
std::string AwardsView2::separatorText(int number) const {
    const Value& key = options_.separatorLineText;
    const std::string format = key.isNil() ? std::string() : langtool::getStr(key);
    // A key the string tables lack shows the number, not the key.
    if (format.empty() || format == key.asString()) return numberToText(Value(number));
    return formatText(format, number);
}

Ref<engine::Node> AwardsView2::makeHeroFigure(const awards::Entry& entry, const Value& itemRow,
                                              double rowHeight) {
    const Value cardAni = tsv::commonRow("card", entry.itemId).get("cardAni");
    // An item-only hero (no card row) shows its icon instead.
    if (!cardAni.isString() || cardAni.asString().empty()) return nullptr;
    Ref<engine::SkeletonAnimation> figure = engine::SkeletonAnimation::createWithFile(
        formatText(ui::SPINE_HERO_PATH, cardAni, cardAni));
    if (!figure) return nullptr;
    figure->setScale(kFigureScale);
    spinetool::play(figure.get(), "stand", spinetool::Loop::Yes);
    Ref<engine::Node> holder = engine::Node::create();
    holder->setPositionY(rowHeight / 2 - kFigureDrop);
    holder->addChild(figure);
    Ref<engine::Label> name =
        labeltool::newLabel(langtool::getStr(itemRow.get("itemName")), kFigureNameSize);
    // A missing quality counts as 1, and one without a colour of its own takes the colour of 1.
    // The colour table must therefore hold an entry for 1, as its lookup is dereferenced
    // unchecked.
    const int64_t quality =
        itemRow.get("itemQuality").isNumber() ? itemRow.getInt("itemQuality") : 1;
    const ui::Color c = ui::QUALITY_COLOR_1.find(quality).value_or(*ui::QUALITY_COLOR_1.find(1));
    name->setTextColor({c.r, c.g, c.b, c.a});
    // Anchored at its top centre, the name hangs down from 17 below the holder's origin.
    name->setAnchorPoint({0.5, 1});
    name->setPosition(0, -kFigureNameDrop);
    holder->addChild(name);
    return holder;
}

Ref<engine::Node> AwardsView2::makeIcon(const awards::Entry& entry) {
    // An id without an item row keeps its column empty.
    if (!tsv::commonRow("item", entry.itemId).isTable()) return nullptr;
    uieasy::ItemIconParams params;
    params.light1 = true;
    params.nameColor = true;
    // The kit shows the name alone below the icon for either caption.
    params.bottomName = true;
    Ref<engine::Node> icon = uieasy::createItem(entry.itemId, entry.count, Value(0), params);
    if (!icon) return nullptr;
    icon->setAnchorPoint({0.5, 0.5});
    // Looked up by the id and by its text, so a set keyed 101 and one keyed "101" both mark item
    // 101. A value of false does not mark.
    const Value& data = options_.tagData;
    const bool marked =
        data.get(entry.itemId).truthy() || data.get(Value(numberToText(entry.itemId))).truthy();
    if (marked && !options_.tagRes.isNil()) {
        Ref<engine::Node> marker = spritetool::create(views::packagePicture(options_.tagRes, kTag));
        if (marker) {
            const engine::Size size = icon->getContentSize();
            marker->setAnchorPoint({0.5, 0.5});
            // The offsets are fractions of the icon's size: on a 100 x 100 icon the default 0.95
            // puts the marker's centre at (95, 95), by the upper right corner.
            marker->setPosition(size.width * options_.tagOffPos.x,
                                size.height * options_.tagOffPos.y);
            marker->setScale(options_.tagScale);
            marker->setName("img_specail_tag");
            icon->addChild(marker, kMarkerZ);
        }
    }
    return icon;
}

// The flag is set before anything else, so a callback that calls close again does nothing. keep
// holds the view until the end, and the callback is copied out first because it runs after
// onClose.
void AwardsView2::close() {
    if (closed_) return;
    closed_ = true;
    Ref<ViewBase> keep(this);
    const Value func = options_.func;
    onClose();
    if (func.isFunction()) func.call({});
}
