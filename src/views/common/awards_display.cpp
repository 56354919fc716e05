/*
 * Shows a reward set as rows of icons, either at once or after a timed title and effect. onCreate
 * turns the arguments into entries_ and picks the path; both paths end in layoutIcons, which
 * starts the coroutine buildIcons to fill the list step by step. bindNodes has to run first, since
 * onCreate uses the bound nodes without null checks. Two flags govern the end: tapReady_ holds off
 * early taps, and closed_ lets the closing steps run once per opening.
 */
#include "views/common/awards_display.h"

#include <algorithm>
#include <string>

#include "app/game_ui.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/item_easy.h"
#include "uieasy/tips_easy.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/spritetool.h"
#include "views/common/package_picture.h"

namespace {

const mvc::ViewRegistration<AwardsView> kRegistration{"common.awards_display"};

constexpr std::string_view kTag = "[awards]";
constexpr int kRevealDarkType = 1;
constexpr double kRowsMargin = 40;
constexpr double kBottomPadding = 20;
// Works as a pair with the leading spacer row: -30 and 70 for a single row of icons, 10 and 10 for
// more, so padding and spacer add up to 40 or 20. Change them together.
constexpr double kShortTopPadding = -30;
constexpr double kLongTopPadding = 10;
constexpr double kShortSpacer = 70;
constexpr double kLongSpacer = 10;
constexpr double kTitleStartScale = 5;
constexpr double kEffectDelay = 0.2;
constexpr double kIconsDelay = 0.1;
constexpr double kHintDelay = 0.1;
constexpr double kFadeSeconds = 0.5;

}  // namespace

void AwardsView::bindNodes() {
    labTitle_ = bind<engine::Text>("sm_title_reward");
    imgTitle_ = bind<engine::ImageView>("img_title");
    imgBg_ = bind<engine::ImageView>("img_bg");
    imgShine_ = bind<engine::ImageView>("img_shine");
    labHint_ = bind<engine::Text>("sm_empty_close_tip");
    list_ = bind<engine::ListView>("list");
    nodeItem_ = bind<engine::Widget>("node_item");
    nodeCenter_ = bind("node_center");
}

// Missing trailing arguments read as nil. isClose counts only as a boolean true, so a number 1
// leaves the view below open.
void AwardsView::onCreate(Args args) {
    const Value rewards = args.size() > 0 ? args[0] : Value();
    const Value title = args.size() > 2 ? args[2] : Value();
    entries_ = awards::entries(rewards);
    isClose_ = args.size() > 1 && args[1].isBool() && args[1].asBool();
    boxType_ = args.size() > 3 ? args[3] : Value();
    boxIndex_ = args.size() > 4 ? args[4] : Value();
    closed_ = false;

    tapReady_ = false;
    addSwallowTouchLayer(SwallowTap([this] {
        if (tapReady_) close();
    }));
    engine::performWithDelay(
        *this, [this] { tapReady_ = true; }, kTapGuardSeconds);
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(kRevealDarkType);

    labTitle_->setString(langtool::getUIStr("sm_title_reward"));
    // The list grows downwards from its top edge.
    const engine::Vec2 anchor = list_->getAnchorPoint();
    // Raising y by the part of the height above the old anchor keeps an unscaled list in place:
    // with anchor 0.5 and height 400, y goes up by 200 while the anchor moves to 1.
    if (anchor.y != 1) {
        list_->setPositionY(list_->getPositionY() +
                            (1 - anchor.y) * list_->getContentSize().height);
        list_->setAnchorPoint({anchor.x, 1});
    }
    list_->removeAllItems();
    list_->setScrollBarEnabled(false);
    list_->setItemsMargin(kRowsMargin);
    // Five entries still fit one row, so the list does not bounce; the sixth starts a second row
    // and switches both padding and bounce.
    const bool shortSet = entries_.size() <= static_cast<size_t>(kColumns);
    list_->setPadding(0, shortSet ? kShortTopPadding : kLongTopPadding, 0, kBottomPadding);
    list_->setBounceEnabled(!shortSet);
    // The icons are made on render tag base 0, so their layers draw grouped by tag.
    list_->setDrawGroups(engine::DrawGroups::On);
    nodeItem_->setVisible(false);

    // Only a text title asks for the plain dialog; nil, false and other kinds reveal.
    reveal_ = !(title.isString() && title.asString().find(".astc") == std::string_view::npos);
    if (reveal_) {
        showReveal(title.isString() ? title : Value());
    } else {
        showPlain();
    }
    doEnterAni();
}

void AwardsView::showPlain() {
    labTitle_->setVisible(true);
    imgBg_->setVisible(true);
    labHint_->setVisible(true);
    labHint_->setOpacity(255);
    imgTitle_->setVisible(false);
    imgShine_->setVisible(false);
    layoutIcons(false);
}

// A nil picture leaves the one already in imgTitle_. The rest is a chain of delays run on this
// view, each step starting the next.
void AwardsView::showReveal(const Value& picture) {
    if (!picture.isNil())
        spritetool::loadTextureEx(imgTitle_, views::packagePicture(picture, kTag));
    // Old actions would go on changing scale and opacity, so they stop before the start values are
    // set. runTitleEntrance animates from these values and does not set them itself.
    imgTitle_->stopAllActions();
    imgTitle_->setScale(kTitleStartScale);
    imgTitle_->setOpacity(0);
    labTitle_->setVisible(false);
    imgBg_->setVisible(false);
    labHint_->setVisible(false);
    imgShine_->setVisible(true);

    awards::runTitleEntrance(*imgTitle_);
    engine::performWithDelay(
        *this,
        [this] {
            // The callback can run inside this call when the effect cannot be loaded or played, so
            // icons and hint appear even then. Both delays count from the callback: 0.1 s for the
            // icons, 0.1 + 0.1 = 0.2 s for the hint.
            awards::addItemGetEffect(*nodeCenter_, {0, 0}, [this] {
                engine::performWithDelay(
                    *this, [this] { layoutIcons(true); }, kIconsDelay);
                engine::performWithDelay(
                    *this,
                    [this] {
                        using namespace engine::actions;
                        labHint_->setVisible(true);
                        labHint_->setOpacity(0);
                        labHint_->runAction(fadeIn(kFadeSeconds));
                    },
                    kIconsDelay + kHintDelay);
            });
        },
        kEffectDelay);
}

void AwardsView::layoutIcons(bool fade) {
    if (fade) {
        // With cascading on, the list's opacity also applies to the rows, including those
        // buildIcons adds while the fade is running.
        list_->setCascadeOpacity(engine::Cascade::On);
        list_->setOpacity(0);
        list_->runAction(engine::actions::fadeIn(kFadeSeconds));
    }
    const int n = static_cast<int>(entries_.size());
    asyncFor([this]() -> engine::Task { return buildIcons(); }, {}, n + 2);
}

// Resumes after each entry with n as read at the start, so entries_ must not shrink while the task
// runs.
engine::Task AwardsView::buildIcons() {
    const int n = static_cast<int>(entries_.size());
    const double width = nodeItem_->getContentSize().width;
    // Fixed by the fullest row and reused for each one: 7 entries give five columns starting at
    // width / 2 - 500, and the last two sit under the first two instead of being centred.
    const double firstX = awards::firstColumnX(width, std::min(n, kColumns), kColumnStep);
    list_->pushBackCustomItem(
        awards::rowOf(*nodeItem_, n <= kColumns ? kShortSpacer : kLongSpacer));

    uieasy::ItemIconParams params;
    params.light1 = true;
    params.bottomName = true;
    params.nameColor = true;
    params.renderTag = 0;
    Ref<engine::Widget> row;
    for (int k = 1; k <= n; ++k) {
        // k counts from 1, so rows start at 1, 6, 11 and row is set before its first use. The test
        // needs kColumns above 1, as k % 1 is never 1.
        if (k % kColumns == 1) {
            row = awards::rowOf(*nodeItem_);
            list_->pushBackCustomItem(row);
        }
        const awards::Entry& entry = entries_[k - 1];
        // An id without an item row keeps its column empty.
        if (tsv::commonRow("item", entry.itemId).isTable()) {
            if (Ref<engine::Node> icon =
                    uieasy::createItem(entry.itemId, entry.count, Value(0), params)) {
                icon->setAnchorPoint({0.5, 0.5});
                icon->setScale(1);
                icon->setPosition(firstX + ((k - 1) % kColumns) * kColumnStep,
                                  row->getContentSize().height / 2);
                row->addChild(icon);
                if (auto* widget = dynamic_cast<engine::Widget*>(icon.get())) {
                    const Value tip = makeMap({{"itemId", entry.itemId}, {"count", entry.count}});
                    widgetex::onClick(*widget, [tip, widget](const widgetex::ClickPayload&) {
                        uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]), tip, widget);
                    });
                }
            }
        }
        co_await asyncYeild();
    }
}

// A repeated call, such as a second tap, ends at the flag, so the messages are posted once.
void AwardsView::close() {
    if (closed_) return;
    closed_ = true;
    // The dialog may go with its parent's last reference while this runs.
    Ref<ViewBase> keep(this);
    if (!boxType_.isNil() || !boxIndex_.isNil()) postMsg("onRefreshBox", boxType_, boxIndex_);
    // Only a stacked view is closed with the dialog; the root stays.
    auto* below = dynamic_cast<ViewBase*>(getStackParent());
    // Looked up and held before onClose, because this view may lose its stack parent on closing
    // and the parent is closed after it.
    Ref<ViewBase> parent(isClose_ && below && below->stackIndex > 0 ? below : nullptr);
    // Read before onClose, so the backdrop decision does not depend on what closing does to
    // stackIndex.
    const bool stacked = stackIndex > 0;
    onClose();
    if (!stacked && gGameUI) gGameUI->resetLastDarkBGLayerShow();
    if (parent) parent->onClose();
    postMsg("MsgGuideEvent", 12, "awardsView");
}
